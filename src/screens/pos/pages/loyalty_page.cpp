/*
 * Builds the loyalty page's widgets: the customer strip, one option card for each active programme
 * among point and stamp, and a voucher card that switches between the code entry and the applied
 * voucher. LoyaltyController holds the state. Its `changed` signal drives `redraw`, where
 * visibility, busy state and the texts that follow from the state are set. A card tap emits
 * `loyaltyChosen` with "point" or "stamp", the app bar's "Lewati" emits `skipped`, and
 * `voucherChanged` is forwarded from the controller. Voucher checks run in `scope_`.
 */
#include "screens/pos/pages/loyalty_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/elided_label.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"

namespace {

// A whole card that reports a choice when tapped.
QPushButton* optionCard(const QString& icon, const QColor& colour, const QString& title, const QString& line,
                        QWidget* parent) {
  // The card is one push button, so it gets focus, a pointer cursor and `clicked` for the whole
  // area.
  auto* card = new QPushButton(parent);
  card->setAccessibleName(title);
  card->setCursor(Qt::PointingHandCursor);
  // The stylesheet repeats the 76 px minimum, because a style sheet can override the widget's own
  // minimum.
  card->setMinimumHeight(76);
  card->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 16px;"
                                     " min-height: 76px; padding: 0; text-align: left; }"
                                     " QPushButton:hover { background: %2; border-color: %3; }")
                          .arg(AppPalette::css(AppPalette::border),
                               AppPalette::css(AppPalette::withOpacity(colour, 0.06)), AppPalette::css(colour)));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(14);
  auto* badge = new QLabel(card);
  badge->setFixedSize(44, 44);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(AppIcons::pixmap(icon, colour, 24));
  badge->setStyleSheet(
      QStringLiteral("background: %1; border-radius: 12px;").arg(AppPalette::css(AppPalette::withOpacity(colour, 0.15))));
  // The badge, texts and chevron ignore the mouse, so a press anywhere on the card reaches the
  // button underneath.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(badge);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* heading = AppText::label(title, 15.5, QFont::Bold, AppPalette::ink, card);
  // The paragraph wraps, which is why the height-for-width policy below is needed.
  QLabel* sub = AppText::paragraph(line, 13, AppPalette::muted, 1.35, Qt::AlignLeft, card);
  heading->setAttribute(Qt::WA_TransparentForMouseEvents);
  sub->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(heading);
  texts->addWidget(sub);
  // Stretch factor 1 lets the texts take the spare width and pushes the chevron to the right edge.
  row->addLayout(texts, 1);
  auto* chevron = new QLabel(card);
  chevron->setPixmap(AppIcons::pixmap(QStringLiteral("chevron_right"), AppPalette::faint, 20));
  chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(chevron);
  // A push button sizes itself by its own text, not by the layout inside it;
  // take the layout's height for the width, so the wrapped line is not cut
  // on a narrow window.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  card->setSizePolicy(policy);
  return card;
}

}  // namespace

LoyaltyPage::LoyaltyPage(Params params, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      controller_(new LoyaltyController({.customer = params_.customer,
                                         .settings = params_.settings,
                                         .total = params_.total,
                                         .initialVoucher = params_.initialVoucher},
                                        this)) {
  // Every controller change redraws the whole page from its state.
  connect(controller_, &LoyaltyController::changed, this, [this] { redraw(); });
  // Forwarded signal to signal, so a listener on the page hears an applied or removed voucher.
  connect(controller_, &LoyaltyController::voucherChanged, this, &LoyaltyPage::voucherChanged);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pilih Tipe Loyalty"), true, this);
  outer->addWidget(scaffold);
  // The skip action sits in the app bar, so it is reachable without scrolling the card.
  skip_ = scaffold->appBar()->addTextAction(QStringLiteral("Lewati"));
  connect(skip_, &QPushButton::clicked, this, &LoyaltyPage::skipped);
  CenteredScrollArea* scroll = scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 12);
  // The content column is capped at 600 px wide.
  scroll->setMaxColumnWidth(600);

  RoundedBox* card = RoundedBox::card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);

  auto* strip = new RoundedBox(AppPalette::primaryTint, AppPalette::primaryLine, 14, card);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(14, 12, 14, 12);
  stripRow->setSpacing(12);
  auto* person = new QLabel(strip);
  person->setPixmap(AppIcons::pixmap(QStringLiteral("person"), AppPalette::primary, 26));
  stripRow->addWidget(person);
  auto* who = new QVBoxLayout;
  who->setSpacing(2);
  who->addWidget(AppText::label(params_.customer.name, 15.5, QFont::Bold, AppPalette::ink, strip));
  who->addWidget(AppText::label(params_.customer.phone, 13, QFont::Normal, AppPalette::muted, strip));
  stripRow->addLayout(who, 1);
  // The points badge shows the customer's points at this outlet.
  QLabel* points = AppText::label(QString::number(params_.customer.pointsAtOutlet()) + QStringLiteral(" poin"), 13,
                                  QFont::Bold, AppPalette::warningText, strip);
  points->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px; padding: 4px 10px;")
                            .arg(AppPalette::css(AppPalette::warningTint)));
  stripRow->addWidget(points);
  column->addWidget(strip);

  // Each option card is built only when its programme is active; otherwise that card does not
  // exist.
  if (controller_->isPointActive()) {
    pointCard_ = optionCard(QStringLiteral("star"), AppPalette::warning, QStringLiteral("Tambahkan ke Point"),
                            QStringLiteral("Transaksi ini akan menghasilkan poin untuk customer"), card);
    // The type strings emitted here are the same ones the controller looks up in the settings.
    connect(pointCard_, &QPushButton::clicked, this, [this] { emit loyaltyChosen(QStringLiteral("point")); });
    column->addWidget(pointCard_);
  }
  if (controller_->isStampActive()) {
    stampCard_ = optionCard(QStringLiteral("redeem"), AppPalette::successDark, QStringLiteral("Tambahkan ke Stamp"),
                            QStringLiteral("Transaksi ini akan menghasilkan 1 stamp untuk customer"), card);
    connect(stampCard_, &QPushButton::clicked, this, [this] { emit loyaltyChosen(QStringLiteral("stamp")); });
    column->addWidget(stampCard_);
  }

  // The voucher card: the entry while none is applied, the applied one otherwise.
  entry_ = new RoundedBox(AppPalette::white, AppPalette::border, 16, card);
  auto* entry = new QVBoxLayout(entry_);
  entry->setContentsMargins(16, 14, 16, 14);
  entry->setSpacing(10);
  auto* entryHead = new QHBoxLayout;
  auto* ticket = new QLabel(entry_);
  ticket->setPixmap(AppIcons::pixmap(QStringLiteral("redeem"), AppPalette::primary, 22));
  entryHead->addWidget(ticket);
  auto* entryTexts = new QVBoxLayout;
  entryTexts->setSpacing(2);
  entryTexts->addWidget(AppText::label(QStringLiteral("Gunakan Voucher"), 15, QFont::Bold, AppPalette::ink, entry_));
  entryTexts->addWidget(AppText::label(QStringLiteral("Masukkan kode voucher milik pelanggan"), 13, QFont::Normal,
                                       AppPalette::muted, entry_));
  entryHead->addLayout(entryTexts, 1);
  entry->addLayout(entryHead);
  auto* codeRow = new QHBoxLayout;
  codeRow->setSpacing(8);
  // Uppercase and no-prediction are only hints to the input method; the text is sent as typed, and
  // the controller trims it.
  codeField_ = new QLineEdit(entry_);
  codeField_->setPlaceholderText(QStringLiteral("Kode voucher"));
  codeField_->setAccessibleName(QStringLiteral("Kode voucher"));
  codeField_->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
  // Enter and "Pakai" start the same check, and the controller ignores either one while a check is
  // running.
  connect(codeField_, &QLineEdit::returnPressed, this,
          [this] { scope_.start(controller_->applyVoucher(codeField_->text())); });
  codeRow->addWidget(codeField_, 1);
  apply_ = new ProgressButton(QStringLiteral("Pakai"), QStringLiteral("filled"), entry_);
  apply_->setAccessibleName(QStringLiteral("Pakai"));
  apply_->setCursor(Qt::PointingHandCursor);
  connect(apply_, &QPushButton::clicked, this, [this] { scope_.start(controller_->applyVoucher(codeField_->text())); });
  codeRow->addWidget(apply_);
  entry->addLayout(codeRow);
  // The refusal row stays hidden until the controller holds a refusal.
  refusalRow_ = new QWidget(entry_);
  auto* refusal = new QHBoxLayout(refusalRow_);
  refusal->setContentsMargins(0, 0, 0, 0);
  auto* refusalIcon = new QLabel(refusalRow_);
  refusalIcon->setPixmap(AppIcons::pixmap(QStringLiteral("error"), AppPalette::dangerDark, 18));
  // The icon is aligned to the top, so it stays beside the first line when the message wraps.
  refusal->addWidget(refusalIcon, 0, Qt::AlignTop);
  refusalText_ = AppText::paragraph(QString(), 13, AppPalette::dangerDark, 1.35, Qt::AlignLeft, refusalRow_);
  refusal->addWidget(refusalText_, 1);
  entry->addWidget(refusalRow_);
  column->addWidget(entry_);

  // The applied box shows in place of the entry once a voucher is held.
  applied_ = new RoundedBox(AppPalette::successTint, AppPalette::success, 16, card);
  auto* applied = new QHBoxLayout(applied_);
  applied->setContentsMargins(16, 14, 12, 14);
  applied->setSpacing(12);
  auto* check = new QLabel(applied_);
  check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::successDark, 24));
  applied->addWidget(check);
  auto* appliedTexts = new QVBoxLayout;
  appliedTexts->setSpacing(2);
  // One line: a long voucher name ends in an ellipsis.
  appliedTitle_ = new ElidedLabel(QString(), applied_);
  appliedTitle_->setFont(AppTheme::font(15, QFont::Bold));
  AppText::setColour(appliedTitle_, AppPalette::successDeep);
  appliedDiscount_ = AppText::label(QString(), 13.5, QFont::DemiBold, AppPalette::successDark, applied_);
  appliedTexts->addWidget(appliedTitle_);
  appliedTexts->addWidget(appliedDiscount_);
  applied->addLayout(appliedTexts, 1);
  removeVoucher_ = new QPushButton(QStringLiteral("Hapus"), applied_);
  removeVoucher_->setProperty("variant", QStringLiteral("text"));
  removeVoucher_->setAccessibleName(QStringLiteral("Hapus voucher"));
  removeVoucher_->setCursor(Qt::PointingHandCursor);
  // "Hapus" goes through `clearVoucher`, which also empties the code field.
  connect(removeVoucher_, &QPushButton::clicked, this, [this] { clearVoucher(); });
  applied->addWidget(removeVoucher_);
  column->addWidget(applied_);

  scroll->column()->addWidget(card);
  // The stretch after the card keeps it at the top of a tall window.
  scroll->column()->addStretch(1);
  // The first redraw sets the starting visibility. With an initial voucher, the applied box shows
  // and the entry is hidden.
  redraw();
}

QPushButton* LoyaltyPage::applyButton() const { return apply_; }

void LoyaltyPage::clearVoucher() {
  // The field is emptied, so the entry that reappears does not offer the removed code again.
  codeField_->clear();
  controller_->clearVoucher();
}

void LoyaltyPage::redraw() {
  const std::optional<AppliedVoucher>& voucher = controller_->appliedVoucher();
  const std::optional<QString>& refusal = controller_->refusal();
  // Exactly one of the entry and the applied box is visible.
  entry_->setVisible(!voucher);
  applied_->setVisible(voucher.has_value());
  // While a check runs, the field is disabled and the button shows it is busy.
  codeField_->setEnabled(!controller_->isChecking());
  apply_->setBusy(controller_->isChecking());
  refusalRow_->setVisible(refusal.has_value());
  // When the refusal goes away only the row is hidden; its old text stays until the next refusal
  // replaces it.
  if (refusal) AppText::setParagraphText(refusalText_, *refusal);
  if (voucher) {
    QString title = voucher->code;
    // A code "ABC" with name "Promo" gives "ABC · Promo"; with an empty name, just "ABC".
    if (!voucher->name.isEmpty()) title += QStringLiteral(" · ") + voucher->name;
    appliedTitle_->setText(title);
    // A discount of 15000 reads "Potongan Rp15.000".
    appliedDiscount_->setText(QStringLiteral("Potongan ") + LoyaltyController::formatRupiah(voucher->discount));
  }
}
