/*
 * Builds the loyalty page: a customer strip with the outlet points, one card for each active
 * loyalty kind, and a voucher box that shows either the code entry or the applied voucher. The
 * page owns a LoyaltyController fed from its Params. The controller's changed() redraws the page,
 * and its voucherChanged() is forwarded to onVoucherChanged. Picking a kind and skipping go
 * straight out through onSelect and onSkip. Voucher checks run as tasks started in the page's
 * _scope.
 */
#include "screens/pos/checkout/loyalty_page.h"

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
  // The card is a button, so its whole area is one click target. Its look comes from the style
  // sheet: white with a border, tinted and outlined in the given colour on hover.
  auto* card = new QPushButton(parent);
  card->setAccessibleName(title);
  card->setCursor(Qt::PointingHandCursor);
  card->setMinimumHeight(76);
  card->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 16px;"
                                     " min-height: 76px; padding: 0; text-align: left; }"
                                     " QPushButton:hover { background: %2; border-color: %3; }")
                          .arg(AppPalette::css(AppPalette::border), AppPalette::css(AppPalette::withOpacity(colour, 0.06)),
                               AppPalette::css(colour)));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(14);
  auto* badge = new QLabel(card);
  badge->setFixedSize(44, 44);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(AppIcons::pixmap(icon, colour, 24));
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(AppPalette::css(AppPalette::withOpacity(colour, 0.15))));
  // The badge, the texts and the chevron let mouse events pass through, so a press on any of them
  // still clicks the card underneath.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(badge);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* heading = AppText::label(title, 15.5, QFont::Bold, AppPalette::ink, card);
  QLabel* sub = AppText::paragraph(line, 13, AppPalette::muted, 1.35, Qt::AlignLeft, card);
  heading->setAttribute(Qt::WA_TransparentForMouseEvents);
  sub->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(heading);
  texts->addWidget(sub);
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
      _params(std::move(params)),
      _controller(new LoyaltyController({.customer = _params.customer,
                                         .settings = _params.settings,
                                         .total = _params.total,
                                         .initialVoucher = _params.initialVoucher},
                                        this)) {
  // Every controller change is drawn through _redraw. The page keeps no voucher state of its own.
  connect(_controller, &LoyaltyController::changed, this, [this] { _redraw(); });
  // Applying a voucher and clearing one both arrive here, clearing as nullopt. They are forwarded
  // only when the caller gave a callback.
  connect(_controller, &LoyaltyController::voucherChanged, this, [this](const std::optional<AppliedVoucher>& voucher) {
    if (_params.onVoucherChanged) _params.onVoucherChanged(voucher);
  });
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pilih Tipe Loyalty"), true, this);
  outer->addWidget(scaffold);
  // Skipping only calls onSkip; closing the page is left to the caller.
  _skip = scaffold->appBar()->addTextAction(QStringLiteral("Lewati"));
  connect(_skip, &QPushButton::clicked, this, [this] {
    if (_params.onSkip) _params.onSkip();
  });
  CenteredScrollArea* scroll = scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 12);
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
  who->addWidget(AppText::label(_params.customer.name, 15.5, QFont::Bold, AppPalette::ink, strip));
  who->addWidget(AppText::label(_params.customer.phone, 13, QFont::Normal, AppPalette::muted, strip));
  stripRow->addLayout(who, 1);
  QLabel* points = AppText::label(QString::number(_params.customer.pointsAtOutlet()) + QStringLiteral(" poin"), 13,
                                  QFont::Bold, AppPalette::warningText, strip);
  points->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px; padding: 4px 10px;").arg(AppPalette::css(AppPalette::warningTint)));
  stripRow->addWidget(points);
  column->addWidget(strip);

  // A card is built only for a kind the controller reports as active. Otherwise its pointer stays
  // null, and the pointCard or stampCard accessor returns null.
  if (_controller->isPointActive()) {
    _pointCard = optionCard(QStringLiteral("star"), AppPalette::warning, QStringLiteral("Tambahkan ke Point"),
                            QStringLiteral("Transaksi ini akan menghasilkan poin untuk customer"), card);
    connect(_pointCard, &QPushButton::clicked, this, [this] {
      // The choice is reported by its string key, "point" here and "stamp" for the other card.
      if (_params.onSelect) _params.onSelect(QStringLiteral("point"));
    });
    column->addWidget(_pointCard);
  }
  if (_controller->isStampActive()) {
    _stampCard = optionCard(QStringLiteral("redeem"), AppPalette::successDark, QStringLiteral("Tambahkan ke Stamp"),
                            QStringLiteral("Transaksi ini akan menghasilkan 1 stamp untuk customer"), card);
    connect(_stampCard, &QPushButton::clicked, this, [this] {
      if (_params.onSelect) _params.onSelect(QStringLiteral("stamp"));
    });
    column->addWidget(_stampCard);
  }

  // The voucher card: the entry while none is applied, the applied one otherwise.
  _entry = new RoundedBox(AppPalette::white, AppPalette::border, 16, card);
  auto* entry = new QVBoxLayout(_entry);
  entry->setContentsMargins(16, 14, 16, 14);
  entry->setSpacing(10);
  auto* entryHead = new QHBoxLayout;
  auto* ticket = new QLabel(_entry);
  ticket->setPixmap(AppIcons::pixmap(QStringLiteral("redeem"), AppPalette::primary, 22));
  entryHead->addWidget(ticket);
  auto* entryTexts = new QVBoxLayout;
  entryTexts->setSpacing(2);
  entryTexts->addWidget(AppText::label(QStringLiteral("Gunakan Voucher"), 15, QFont::Bold, AppPalette::ink, _entry));
  entryTexts->addWidget(AppText::label(QStringLiteral("Masukkan kode voucher milik pelanggan"), 13, QFont::Normal,
                                       AppPalette::muted, _entry));
  entryHead->addLayout(entryTexts, 1);
  entry->addLayout(entryHead);
  auto* codeRow = new QHBoxLayout;
  codeRow->setSpacing(8);
  _codeField = new QLineEdit(_entry);
  _codeField->setPlaceholderText(QStringLiteral("Kode voucher"));
  _codeField->setAccessibleName(QStringLiteral("Kode voucher"));
  // These are hints to the input method only. The controller still receives the text as typed and
  // trims it.
  _codeField->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
  // Enter and "Pakai" start the same check. The controller ignores a start while a check is
  // running, so a double start never sends a second request.
  connect(_codeField, &QLineEdit::returnPressed, this,
          [this] { _scope.start(_controller->applyVoucher(_codeField->text())); });
  codeRow->addWidget(_codeField, 1);
  _apply = new ProgressButton(QStringLiteral("Pakai"), QStringLiteral("filled"), _entry);
  _apply->setAccessibleName(QStringLiteral("Pakai"));
  _apply->setCursor(Qt::PointingHandCursor);
  connect(_apply, &QPushButton::clicked, this, [this] { _scope.start(_controller->applyVoucher(_codeField->text())); });
  codeRow->addWidget(_apply);
  entry->addLayout(codeRow);
  // This row is hidden until the controller holds a refusal.
  _refusalRow = new QWidget(_entry);
  auto* refusal = new QHBoxLayout(_refusalRow);
  refusal->setContentsMargins(0, 0, 0, 0);
  auto* refusalIcon = new QLabel(_refusalRow);
  refusalIcon->setPixmap(AppIcons::pixmap(QStringLiteral("error"), AppPalette::dangerDark, 18));
  refusal->addWidget(refusalIcon, 0, Qt::AlignTop);
  _refusalText = AppText::paragraph(QString(), 13, AppPalette::dangerDark, 1.35, Qt::AlignLeft, _refusalRow);
  refusal->addWidget(_refusalText, 1);
  entry->addWidget(_refusalRow);
  column->addWidget(_entry);

  // This box takes the entry's place while a voucher is applied; _redraw keeps exactly one of the
  // two visible.
  _applied = new RoundedBox(AppPalette::successTint, AppPalette::success, 16, card);
  auto* applied = new QHBoxLayout(_applied);
  applied->setContentsMargins(16, 14, 12, 14);
  applied->setSpacing(12);
  auto* check = new QLabel(_applied);
  check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::successDark, 24));
  applied->addWidget(check);
  auto* appliedTexts = new QVBoxLayout;
  appliedTexts->setSpacing(2);
  // One line: a long voucher name ends in an ellipsis.
  _appliedTitle = new ElidedLabel(QString(), _applied);
  _appliedTitle->setFont(AppTheme::font(15, QFont::Bold));
  AppText::setColour(_appliedTitle, AppPalette::successDeep);
  _appliedDiscount = AppText::label(QString(), 13.5, QFont::DemiBold, AppPalette::successDark, _applied);
  appliedTexts->addWidget(_appliedTitle);
  appliedTexts->addWidget(_appliedDiscount);
  applied->addLayout(appliedTexts, 1);
  _removeVoucher = new QPushButton(QStringLiteral("Hapus"), _applied);
  _removeVoucher->setProperty("variant", QStringLiteral("text"));
  _removeVoucher->setAccessibleName(QStringLiteral("Hapus voucher"));
  _removeVoucher->setCursor(Qt::PointingHandCursor);
  // Removing goes through _clearVoucher so that the typed code is emptied as well.
  connect(_removeVoucher, &QPushButton::clicked, this, [this] { _clearVoucher(); });
  applied->addWidget(_removeVoucher);
  column->addWidget(_applied);

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);
  // The first draw uses the controller's initial state, so an initialVoucher shows as applied from
  // the start.
  _redraw();
}

QPushButton* LoyaltyPage::applyButton() const { return _apply; }

void LoyaltyPage::_clearVoucher() {
  // The field is emptied before the controller signals, so the entry box reappears blank.
  _codeField->clear();
  _controller->clearVoucher();
}

void LoyaltyPage::_redraw() {
  const std::optional<AppliedVoucher>& voucher = _controller->appliedVoucher();
  const std::optional<QString>& refusal = _controller->refusal();
  _entry->setVisible(!voucher);
  _applied->setVisible(voucher.has_value());
  // While a check runs, the code field is locked and "Pakai" shows as busy.
  _codeField->setEnabled(!_controller->isChecking());
  _apply->setBusy(_controller->isChecking());
  _refusalRow->setVisible(refusal.has_value());
  // The text is replaced only when there is a refusal. The old text stays in the hidden row until
  // the next refusal replaces it.
  if (refusal) AppText::setParagraphText(_refusalText, *refusal);
  if (voucher) {
    QString title = voucher->code;
    // The title is the code, plus " · name" when the voucher has a name: code "HEMAT" with name
    // "Promo" gives "HEMAT · Promo".
    if (!voucher->name.isEmpty()) title += QStringLiteral(" · ") + voucher->name;
    _appliedTitle->setText(title);
    // The amount is formatted by formatRupiah, so 15000 shows as "Potongan Rp15.000".
    _appliedDiscount->setText(QStringLiteral("Potongan ") + LoyaltyController::formatRupiah(voucher->discount));
  }
}
