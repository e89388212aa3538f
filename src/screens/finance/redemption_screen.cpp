/*
 * Builds the claim confirmation page: three filter chips over a stacked body that is rebuilt from
 * RedemptionController on each changed(). refresh() picks one of four bodies (spinner, error
 * message, empty message, or cards split into pending and handed-over sections) and swaps it in
 * for the previous page. Chip taps set the controller's filter and reload. A pending card's button
 * asks in a navigator dialog, then passes the claim to the controller's confirm(). Coroutines
 * started here run inside scope_. The test accessors read the current body page by object names
 * and properties.
 */
#include "screens/finance/redemption_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/finance/redemption_controller.h"
#include "screens/ports/screen_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/circular_progress.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/loading_view.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"

namespace {

// Plain text format keeps server-supplied names from being read as rich text. Size and weight go
// to AppTheme::font, and the colour becomes a style sheet.
QLabel* text(const QString& value, double size, int weight, const QColor& colour, QWidget* parent = nullptr) {
  auto* l = new QLabel(value, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(AppTheme::font(size, weight));
  l->setStyleSheet(AppStyles::textColour(colour));
  return l;
}

// Draws a 44 by 44 rounded square holding a 22 pixel icon, used on each card to mark the claim's
// kind.
QLabel* tintedSquare(const QString& icon, const QColor& colour, const QColor& fill, QWidget* parent) {
  auto* square = new QLabel(parent);
  square->setFixedSize(44, 44);
  square->setAlignment(Qt::AlignCenter);
  square->setPixmap(AppIcons::pixmap(icon, colour, 22));
  square->setStyleSheet(AppStyles::fill(fill, 12));
  return square;
}

}  // namespace

// The controller is a child of the screen, so it is deleted together with the screen.
RedemptionScreen::RedemptionScreen(QWidget* parent) : QWidget(parent), controller_(new RedemptionController(this)) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Konfirmasi Klaim"), true, this);
  // A desktop has no pull-down gesture: the reload sits in the bar (and F5).
  scaffold_->addRefreshAction([this] { load(); });
  page->addWidget(scaffold_);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* filterBar = new QWidget(content);
  filterBar->setObjectName(QStringLiteral("claimFilters"));
  filterBar->setStyleSheet(QStringLiteral("#claimFilters { background: white; border-bottom: 1px solid %1; }")
                               .arg(AppPalette::css(AppPalette::border)));
  auto* chips = new QHBoxLayout(filterBar);
  chips->setContentsMargins(16, 10, 16, 10);
  chips->setSpacing(8);
  // The empty value belongs to "Semua". Since the controller's filter starts as an empty QString,
  // this chip is the checked one after the first refresh().
  chips->addWidget(filterChipWidget(QStringLiteral("Semua"), QString()));
  chips->addWidget(filterChipWidget(QStringLiteral("Poin"), QStringLiteral("point")));
  chips->addWidget(filterChipWidget(QStringLiteral("Stamp"), QStringLiteral("stamp")));
  chips->addStretch(1);
  column->addWidget(filterBar);
  body_ = new QStackedWidget(content);
  column->addWidget(body_, 1);
  scaffold_->setContent(content);

  // Every controller change rebuilds the whole body. The two confirm signals only add a snack bar
  // on top of that.
  connect(controller_, &RedemptionController::changed, this, [this] { refresh(); });
  connect(controller_, &RedemptionController::confirmed, this, [this](const Redemption& claim) {
    toast(QStringLiteral("Klaim ") + claim.customerName + QStringLiteral(" berhasil dikonfirmasi"), true);
  });
  connect(controller_, &RedemptionController::confirmFailed, this,
          [this](const Redemption&) { toast(QStringLiteral("Gagal mengonfirmasi klaim. Coba lagi.")); });
  // refresh() runs before load() so a body page exists from the start. The controller begins with
  // isLoading_ set, so that first page is the spinner.
  refresh();
  load();
}

QWidget* RedemptionScreen::filterChipWidget(const QString& label, const QString& value) {
  auto* chip = new QPushButton(label);
  // filterChip() and refresh() compare this property with the controller's filter, so it must
  // equal the value passed to selectFilter().
  chip->setProperty("filterValue", value);
  chip->setAccessibleName(QStringLiteral("Filter ") + label);
  chip->setCursor(Qt::PointingHandCursor);
  // A click on a checkable chip toggles it by itself. refresh() then resets every chip from the
  // controller, which is why a tap on the selected chip still needs a refresh().
  chip->setCheckable(true);
  chip->setFont(AppTheme::font(14, QFont::DemiBold));
  chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                                     " min-height: 36px; padding: 0 18px; }"
                                     "QPushButton:checked { background: %3; color: white; }")
                          .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::inkSoft),
                               AppPalette::css(AppPalette::primary)));
  connect(chip, &QPushButton::clicked, this, [this, value] { onFilterChip(value); });
  chips_.append(chip);
  return chip;
}

QPushButton* RedemptionScreen::filterChip(const QString& value) const {
  for (QPushButton* chip : chips_)
    if (chip->property("filterValue").toString() == value) return chip;
  return nullptr;
}

void RedemptionScreen::onFilterChip(const QString& value) {
  if (controller_->selectFilter(value)) load();
  else refresh();  // a tap on the selected chip only keeps it checked
}

// The load task is not awaited here. It is started inside scope_, and the screen learns of its end
// only through changed().
void RedemptionScreen::load() { scope_.start(controller_->load()); }

// Centres an icon, a title and wrapped text in a scroll area. The stretches of 1 above and 2 below
// split the free height 1:2, so the block sits a third of the way down.
QWidget* RedemptionScreen::messageState(const QString& icon, const QString& message, const QString& title) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(10);
  column->addStretch(1);
  auto* iconLabel = new QLabel(inner);
  iconLabel->setPixmap(AppIcons::pixmap(icon, AppPalette::faint, 56));
  column->addWidget(iconLabel, 0, Qt::AlignHCenter);
  auto* titleLabel = text(title, 17, QFont::Bold, AppPalette::ink, inner);
  titleLabel->setObjectName(QStringLiteral("messageTitle"));
  column->addWidget(titleLabel, 0, Qt::AlignHCenter);
  auto* body = text(message, 14, QFont::Normal, AppPalette::muted, inner);
  body->setObjectName(QStringLiteral("messageText"));
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignCenter);
  body->setMaximumWidth(440);
  column->addWidget(body, 0, Qt::AlignHCenter);
  column->addStretch(2);
  scroll->setWidget(inner);
  return scroll;
}

// The row keeps its title in a property so sectionTitles() can read it back without looking for
// the label. The pill shows the section's claim count.
QWidget* RedemptionScreen::sectionTitle(const QString& title, int count) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("sectionTitle"));
  row->setProperty("title", title);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(text(title, 16, QFont::Bold, AppPalette::ink, row));
  auto* pill = text(QString::number(count), 12.5, QFont::DemiBold, AppPalette::slate, row);
  // Appending to the existing sheet keeps the text colour that text() set.
  pill->setStyleSheet(pill->styleSheet() + QStringLiteral(" background: %1; border-radius: 10px; padding: 2px 9px;")
                                               .arg(AppPalette::css(AppPalette::softSurface)));
  layout->addWidget(pill);
  layout->addStretch(1);
  return row;
}

// Pending claims get a primary-coloured border, a "Menunggu" badge and a confirm button.
// Handed-over ones get the plain border, a "Selesai" badge and no button. The claimId property
// ties the card to its claim.
QWidget* RedemptionScreen::buildCard(const Redemption& claim) {
  const bool pending = claim.isPending();
  auto* card = new RoundedBox(AppPalette::white, pending ? AppPalette::primaryLine : AppPalette::border, 16);
  card->setObjectName(QStringLiteral("claimCard"));
  card->setProperty("claimId", claim.id);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(12);

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(
      claim.isStamp()
          ? tintedSquare(QStringLiteral("confirmation_number"), AppPalette::warning, AppPalette::warningTint, card)
          : tintedSquare(QStringLiteral("redeem"), AppPalette::primary, AppPalette::primaryTint, card));
  auto* who = new QVBoxLayout;
  who->setSpacing(2);
  auto* name = new ElidedLabel(claim.customerName, card);
  name->setFont(AppTheme::font(15, QFont::Bold));
  who->addWidget(name);
  if (!claim.phone.isEmpty()) who->addWidget(text(claim.phone, 13, QFont::Normal, AppPalette::muted, card));
  top->addLayout(who, 1);
  auto* badge = text(pending ? QStringLiteral("Menunggu") : QStringLiteral("Selesai"), 12, QFont::DemiBold,
                     pending ? AppPalette::warningText : AppPalette::successDeep, card);
  badge->setObjectName(QStringLiteral("statusBadge"));
  badge->setStyleSheet(badge->styleSheet() +
                       QStringLiteral(" background: %1; border-radius: 10px; padding: 3px 10px;")
                           .arg(AppPalette::css(pending ? AppPalette::warningTint : AppPalette::successTint)));
  top->addWidget(badge, 0, Qt::AlignTop);
  column->addLayout(top);

  auto* reward = new RoundedBox(AppPalette::page, QColor(), 12, card);
  auto* rewardRow = new QHBoxLayout(reward);
  rewardRow->setContentsMargins(12, 10, 12, 10);
  rewardRow->setSpacing(10);
  auto* rewardTexts = new QVBoxLayout;
  rewardTexts->setSpacing(4);
  auto* rewardName = text(claim.rewardName, 14, QFont::DemiBold, AppPalette::inkSoft, reward);
  rewardName->setWordWrap(true);
  // Caps the reward name at two lines plus 2 pixels. With a line spacing of 20, the cap is 42, so
  // a long name wraps once and the rest is cut off.
  rewardName->setMaximumHeight(2 * rewardName->fontMetrics().lineSpacing() + 2);
  rewardTexts->addWidget(rewardName);
  // The quota line appears only when the claim carries a stock figure. Its text and colour come
  // from the controller.
  if (const auto stock = RedemptionController::stockLine(claim.stock)) {
    auto* stockLabel = text(stock->text, 12.5, QFont::Medium, stock->colour, reward);
    stockLabel->setObjectName(QStringLiteral("stockLine"));
    rewardTexts->addWidget(stockLabel);
  }
  rewardRow->addLayout(rewardTexts, 1);
  auto* points = text(QStringLiteral("%1 %2").arg(claim.pointsUsed).arg(claim.unitLabel()), 15, QFont::Bold,
                      AppPalette::primary, reward);
  points->setObjectName(QStringLiteral("pointsUsed"));
  rewardRow->addWidget(points);
  column->addWidget(reward);

  if (const auto date = RedemptionController::dateLine(claim)) {
    auto* dateLabel = text(*date, 12.5, QFont::Normal, AppPalette::muted, card);
    dateLabel->setObjectName(QStringLiteral("dateLine"));
    column->addWidget(dateLabel);
  }

  if (pending) {
    // The busy state is read when the card is built. The controller emits changed() when a confirm
    // starts and when it ends, so the card is rebuilt with the matching label and enabled state.
    const bool busy = controller_->isProcessing(claim.id);
    auto* confirm =
        new QPushButton(busy ? QStringLiteral("Memproses...") : QStringLiteral("Konfirmasi Penyerahan"), card);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setProperty("claimId", claim.id);
    confirm->setAccessibleName(QStringLiteral("Konfirmasi Penyerahan ") + claim.customerName);
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setFixedHeight(44);
    confirm->setEnabled(!busy);
    confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px; min-height: 44px; }"
                       "QPushButton:disabled { background: %2; color: white; }")
            .arg(AppPalette::css(AppPalette::successDark),
                 AppPalette::css(AppPalette::withOpacity(AppPalette::successDark, 0.7))));
    // The spinner is a child of the button at a fixed offset and takes the place of the check icon
    // while the claim is busy.
    if (busy) {
      auto* spinner = new CircularProgress(18, AppPalette::white, 2.0, confirm);
      spinner->move(14, 13);
    } else {
      confirm->setIcon(AppIcons::icon(QStringLiteral("check"), AppPalette::white, 18));
    }
    // The claim is captured by value, so the handler still holds it after the card's page has been
    // replaced.
    connect(confirm, &QPushButton::clicked, this, [this, claim] { scope_.start(confirmHandover(claim)); });
    column->addWidget(confirm);
  }
  return card;
}

void RedemptionScreen::refresh() {
  // The chips are re-checked from the controller first, which undoes any toggle a click made on
  // its own.
  for (QPushButton* chip : chips_) chip->setChecked(chip->property("filterValue").toString() == controller_->filter());
  // Loading outranks an error, and an error outranks the cached claims. So claims kept from an
  // earlier load are not shown while an error is.
  QWidget* fresh = nullptr;
  if (controller_->isLoading()) {
    bodyState_ = QStringLiteral("loading");
    fresh = new LoadingView;
  } else if (controller_->error()) {
    bodyState_ = QStringLiteral("error");
    fresh = messageState(QStringLiteral("cloud_off"), *controller_->error(), QStringLiteral("Gagal memuat"));
  } else if (controller_->items().isEmpty()) {
    bodyState_ = QStringLiteral("empty");
    fresh = messageState(QStringLiteral("redeem"),
                         QStringLiteral("Penukaran yang diajukan pelanggan dari aplikasi member akan muncul di sini "
                                        "untuk dikonfirmasi."),
                         QStringLiteral("Belum ada klaim"));
  } else {
    bodyState_ = QStringLiteral("list");
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(16, 16, 16, 24);
    auto* listColumn = new QWidget(canvas);
    listColumn->setMaximumWidth(720);
    auto* list = new QVBoxLayout(listColumn);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    // With both kinds present, the pending section comes first and 20 pixels separate it from the
    // handed-over one. An empty kind gets no section title at all.
    const QList<Redemption> pending = controller_->pending();
    const QList<Redemption> done = controller_->done();
    if (!pending.isEmpty()) {
      list->addWidget(sectionTitle(QStringLiteral("Menunggu Konfirmasi"), static_cast<int>(pending.size())));
      for (const Redemption& claim : pending) list->addWidget(buildCard(claim));
      list->addSpacing(20);
    }
    if (!done.isEmpty()) {
      list->addWidget(sectionTitle(QStringLiteral("Sudah Diserahkan"), static_cast<int>(done.size())));
      for (const Redemption& claim : done) list->addWidget(buildCard(claim));
    }
    list->addStretch(1);
    centre->addWidget(listColumn);
    scroll->setWidget(canvas);
    fresh = scroll;
  }
  // The new page is added and shown before the old one is removed, so the stack never shows an
  // empty page. deleteLater() frees the old page only once control is back in the event loop.
  QWidget* old = bodyPage_;
  body_->addWidget(fresh);
  body_->setCurrentWidget(fresh);
  bodyPage_ = fresh;
  if (old) {
    body_->removeWidget(old);
    old->deleteLater();
  }
}

// Refuses a busy claim, asks for confirmation in a dialog, then awaits the controller's confirm().
// A missing navigator, a dismissed or cancelled dialog, or a screen destroyed while the dialog was
// open all end without sending anything.
QCoro::Task<> RedemptionScreen::confirmHandover(Redemption claim) {
  AliveGuard alive(this);
  if (controller_->isProcessing(claim.id)) co_return;
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  auto* dialog = new ConfirmDialog(QStringLiteral("Konfirmasi Klaim"), RedemptionController::confirmText(claim),
                                   QStringLiteral("Batal"), QStringLiteral("Ya, Serahkan"));
  // Names come from the server: never read as markup.
  for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog->confirmButton()->setStyleSheet(AppStyles::dialogFilledButton(AppPalette::successDark));
  DialogOptions options;
  options.maxWidth = 440;
  QCoro::Task<std::optional<bool>> asking = nav->showDialog<bool>(dialog, options);
  const std::optional<bool> answer = co_await std::move(asking);
  // value_or(false) treats a dialog closed without an answer the same as "Batal".
  if (!alive || !answer.value_or(false)) co_return;
  // confirm() repeats the busy check before its first await. So if two dialogs for the same claim
  // are both accepted, the request is sent only once.
  QCoro::Task<> confirming = controller_->confirm(claim);
  co_await std::move(confirming);
}

// Messages default to the error style. Without a navigator the message is dropped.
void RedemptionScreen::toast(const QString& message, bool ok) {
  SnackBarOptions options;
  options.kind = ok ? SnackKind::Success : SnackKind::Error;
  options.floating = true;
  if (Navigator* nav = navigatorFor(this)) nav->showSnackBar(message, options);
}

// Searches only the current body page, so it finds nothing while the spinner, error or empty page
// is shown.
QPushButton* RedemptionScreen::confirmButton(qint64 claimId) const {
  if (!bodyPage_) return nullptr;
  for (QPushButton* button : bodyPage_->findChildren<QPushButton*>(QStringLiteral("confirmButton")))
    if (button->property("claimId").toLongLong() == claimId) return button;
  return nullptr;
}

// Reads only the current body page. Without a list page it returns an empty list.
QStringList RedemptionScreen::sectionTitles() const {
  QStringList titles;
  if (!bodyPage_) return titles;
  for (QWidget* row : bodyPage_->findChildren<QWidget*>(QStringLiteral("sectionTitle")))
    titles << row->property("title").toString();
  return titles;
}

QString RedemptionScreen::bodyState() const { return bodyState_; }
