/*
 * Shows the laundry orders as painted cards in one scrolling list, under a fixed filter bar of
 * status chips and a search field, with a floating create button in the lower corner.
 * LaundryBoardController owns the orders, the status filter and each order's busy flag. The screen
 * redraws through renderBoard whenever the controller emits changed. A press on a card arrives as
 * a row and a button position, and LaundryOrderModel turns it into a next-step, pay or cancel
 * action. Each asynchronous action runs in scope_, and the coroutines that wait on a dialog or a
 * pushed page check an AliveGuard before they touch the screen again.
 */
#include "screens/laundry/laundry_board_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_layout.h"
#include "screens/laundry/laundry_order_delegate.h"
#include "screens/laundry/laundry_order_model.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "screens/laundry/laundry_report_screen.h"
#include "screens/laundry/laundry_snack.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/app_bar.h"
#include "widgets/button_row_list_view.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/field_icons.h"

namespace {}  // namespace

// controller_ is created in the initializer list because buildFilterBar already connects the chips
// and the search field to it. renderBoard runs once before the first fetch, so the page reflects
// the controller's current state at once instead of waiting for the first changed signal.
LaundryBoardScreen::LaundryBoardScreen(QWidget* parent)
    : PageScaffold(QStringLiteral("Laundry"), true, parent), controller_(new LaundryBoardController(this)) {
  reportButton_ = appBar()->addAction(QStringLiteral("assessment"), QStringLiteral("Laporan"));
  reportButton_->setAccessibleName(QStringLiteral("Laporan"));
  connect(reportButton_, &QToolButton::clicked, this, [this] { scope_.start(openReport()); });
  addRefreshAction([this] { scope_.start(controller_->fetch()); });

  // The filter bar stays put above whatever the body shows.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, buildFilterBar());
  scrollArea()->setMaxColumnWidth(kLaundryColumnWidth);
  scrollArea()->setOuterMargins(16, 16, 16, 96);  // room so the floating button never hides the last card
  // Each order a painted card of one list, the whole page scrolling.
  list_ = new ButtonRowListView(QStringLiteral("Daftar Order"));
  list_->setObjectName(QStringLiteral("laundryOrderList"));
  list_->setItemDelegate(new LaundryOrderDelegate(list_));
  // The model is parented to the list view, so Qt deletes it together with the list.
  rows_ = new LaundryOrderModel(list_);
  list_->setModel(rows_);
  scrollArea()->column()->addWidget(list_);
  scrollArea()->column()->addStretch(1);
  // Only the row is passed on from the index; onButton checks both the row and the button position
  // against the model before it acts.
  connect(list_, &ButtonRowListView::buttonPressed, this,
          [this](const QModelIndex& index, int button) { onButton(index.row(), button); });

  // The button is a direct child of the screen and not part of the scroll column, so it floats
  // over the body. Its geometry is set only in placeCreateButton, which resizeEvent calls.
  createButton_ = new QPushButton(QStringLiteral("Kain Masuk"), this);
  createButton_->setObjectName(QStringLiteral("laundryCreateButton"));
  createButton_->setAccessibleName(QStringLiteral("Kain Masuk"));
  createButton_->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::white, 20));
  createButton_->setCursor(Qt::PointingHandCursor);
  createButton_->setFont(AppTheme::font(15, QFont::Bold));
  createButton_->setFixedHeight(52);
  createButton_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 16px;"
                     " padding: 0 20px; }"
                     "QPushButton:hover { background: %2; }")
          .arg(AppPalette::css(AppPalette::primary), AppPalette::css(AppPalette::primaryDark)));
  connect(createButton_, &QPushButton::clicked, this, [this] { scope_.start(openCreate()); });
  // Keeps the button stacked above the body widgets that were created before it.
  createButton_->raise();
  SnackBarClearance::keepClear(createButton_);

  connect(controller_, &LaundryBoardController::changed, this, [this] { renderBoard(); });
  // busyChanged carries only the order id. The model is handed that one order's current isBusy
  // flag instead of the whole board being rebuilt.
  connect(controller_, &LaundryBoardController::busyChanged, this,
          [this](qint64 id) { rows_->setBusy(id, controller_->isBusy(id)); });
  connect(controller_, &LaundryBoardController::snack, this, [this](const QString& message, bool error) {
    // A snack that arrives while the screen is not mounted is dropped.
    if (isMounted(this)) showLaundrySnack(this, message, error);
  });
  renderBoard();
  scope_.start(controller_->fetch());
}

// Builds the bar inside the widget returned by laundryBarColumn: a horizontally scrolling row of
// checkable chips, one for each entry of laundryFilterChips(), with the search field beneath it.
// Each chip is appended to chips_ in the same order as that list, and restyleChips depends on that
// order.
QWidget* LaundryBoardScreen::buildFilterBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("laundryFilterBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#laundryFilterBar { background: white; border-bottom: 1px solid %1; }")
                         .arg(AppPalette::css(AppPalette::border)));
  QWidget* controls = laundryBarColumn(bar);
  auto* column = new QVBoxLayout(controls);
  column->setContentsMargins(0, 10, 0, 12);
  column->setSpacing(10);

  auto* chipScroll = new QScrollArea(controls);
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setWidgetResizable(true);
  // Room for the chips and, on a narrow window, the scroll bar under them.
  chipScroll->setFixedHeight(50);
  chipScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* chipRow = new QWidget;
  chipRow->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* chips = new QHBoxLayout(chipRow);
  chips->setContentsMargins(0, 0, 0, 0);
  chips->setAlignment(Qt::AlignTop);
  chips->setSpacing(8);
  for (const LaundryFilterChip& chip : laundryFilterChips()) {
    auto* button = new QPushButton(chip.label, chipRow);
    // A chip with an empty status is the unfiltered one, so its object name becomes "chip_all".
    button->setObjectName(QStringLiteral("chip_") + (chip.status.isEmpty() ? QStringLiteral("all") : chip.status));
    button->setAccessibleName(chip.label);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::DemiBold));
    button->setFixedHeight(34);
    // The status is copied so the lambda captures its own value by copy.
    const QString status = chip.status;
    connect(button, &QPushButton::clicked, this, [this, status] {
      controller_->setStatus(status);
      // A checkable button toggles itself when clicked. restyleChips sets every chip's checked
      // state back to whether it matches statusFilter(), so clicking the selected chip again
      // leaves it checked.
      restyleChips();
    });
    chips->addWidget(button);
    chips_ << button;
  }
  chips->addStretch(1);
  chipScroll->setWidget(chipRow);
  column->addWidget(chipScroll);

  searchField_ = new QLineEdit(controls);
  searchField_->setObjectName(QStringLiteral("laundrySearch"));
  searchField_->setPlaceholderText(QStringLiteral("Cari nota / pelanggan..."));
  searchField_->setAccessibleName(QStringLiteral("Cari nota / pelanggan"));
  FieldIcons::addLeading(searchField_, AppIcons::icon(QStringLiteral("search"), AppPalette::muted, 20),
                         QStringLiteral("Cari nota / pelanggan"));
  searchField_->setMinimumHeight(44);
  searchField_->setFont(AppTheme::font(14));
  // Any change, typed, pasted, cleared or set by assistive technology.
  connect(searchField_, &QLineEdit::textChanged, controller_, &LaundryBoardController::onSearchChanged);
  column->addWidget(searchField_);
  // Marks the chip that matches the controller's starting filter before anything is fetched.
  restyleChips();
  return bar;
}

void LaundryBoardScreen::restyleChips() {
  for (int i = 0; i < chips_.size(); ++i) {
    // Pairs chips_[i] with laundryFilterChips()[i] by position; the two lists line up because
    // buildFilterBar appends the chips in that order.
    const bool selected = laundryFilterChips()[i].status == controller_->statusFilter();
    chips_[i]->setChecked(selected);
    chips_[i]->setStyleSheet(
        selected ? QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                  " border-radius: 17px; padding: 0 14px; min-height: 32px; max-height: 32px; }")
                       .arg(AppPalette::css(AppPalette::primaryTint), AppPalette::css(AppPalette::primaryDeep),
                            AppPalette::css(AppPalette::primaryLine))
                 : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                                  " border-radius: 17px; padding: 0 14px; min-height: 32px; max-height: 32px; }"
                                  "QPushButton:hover { background: %3; }")
                       .arg(AppPalette::css(AppPalette::slate), AppPalette::css(AppPalette::border),
                            AppPalette::css(AppPalette::softSurface)));
  }
}

// shown_ remembers the last view, so showLoading is called only when the board enters the loading
// state and not again on every changed signal during it. The empty and content views are set again
// on each call.
void LaundryBoardScreen::renderBoard() {
  restyleChips();
  if (controller_->isLoading()) {
    if (shown_ != State::Loading) showLoading();
    shown_ = State::Loading;
    return;
  }
  // The model receives the orders before the empty check, so a list that was filled earlier is
  // cleared when the new filter matches nothing.
  rows_->setOrders(controller_->orders());
  if (controller_->orders().isEmpty()) {
    showEmpty(QStringLiteral("laundry"), QStringLiteral("Belum ada order untuk filter ini."));
    shown_ = State::Empty;
    return;
  }
  showContent();
  shown_ = State::Content;
}

// A row or button position out of range is ignored. `button` is the position on the card, and its
// kind is read from the row's button list.
void LaundryBoardScreen::onButton(int row, int button) {
  if (row < 0 || row >= rows_->rowCount()) return;
  // The order is copied, and the coroutines take it by value, so they keep their own order while
  // they wait even if the model's rows are replaced.
  const LaundryOrder order = rows_->orderAt(row);
  const QList<LaundryCardButton>& buttons = rows_->buttonsAt(row);
  if (button < 0 || button >= buttons.size()) return;
  switch (buttons[button].kind) {
    // A Next button carries its own target status, and that status is passed on to moveStatus.
    case LaundryCardButton::Kind::Next: scope_.start(controller_->moveStatus(order, buttons[button].status)); break;
    case LaundryCardButton::Kind::Pay: scope_.start(payOrder(order)); break;
    case LaundryCardButton::Kind::Cancel: scope_.start(cancelOrder(order)); break;
  }
}

// Finds the order's row by id and returns the rectangle of the first button of that kind on its
// card. The result is empty when the order is not listed or its card has no such button.
QRect LaundryBoardScreen::buttonArea(qint64 orderId, LaundryCardButton::Kind kind) const {
  const int row = rows_->rowOf(orderId);
  if (row < 0) return {};
  const QList<LaundryCardButton>& buttons = rows_->buttonsAt(row);
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].kind == kind) return list_->buttonRect(rows_->index(row), i);
  return {};
}

// Does nothing without a navigator or while the order is busy. Only an explicit "Ya, Batalkan"
// continues: a dismissed dialog yields nullopt, and value_or(false) treats that as no.
QCoro::Task<> LaundryBoardScreen::cancelOrder(LaundryOrder order) {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || controller_->isBusy(order.id)) co_return;
  auto* dialog =
      new ConfirmDialog(QStringLiteral("Batalkan Order?"),
                        QStringLiteral("Batalkan order ") + LaundryOrderModel::refOf(order) + QStringLiteral("?"),
                        QStringLiteral("Tidak"), QStringLiteral("Ya, Batalkan"));
  dialog->setObjectName(QStringLiteral("laundryCancelDialog"));
  dialog->confirmButton()->setStyleSheet(AppStyles::dialogFilledButton(AppPalette::danger));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(dialog);
  const std::optional<bool> yes = co_await std::move(asked);
  // The screen can be destroyed while the dialog is open, so alive is checked before controller_
  // is used again.
  if (!alive || !yes.value_or(false)) co_return;
  // Cancelling is a move to the "cancelled" status, done through the same controller call as the
  // Next buttons.
  QCoro::Task<> moved = controller_->moveStatus(order, QStringLiteral("cancelled"));
  co_await std::move(moved);
}

// Runs the same guards as cancelOrder. A dismissed payment sheet gives nullopt and nothing is
// paid; otherwise the chosen method string goes to the controller.
QCoro::Task<> LaundryBoardScreen::payOrder(LaundryOrder order) {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || controller_->isBusy(order.id)) co_return;
  QCoro::Task<std::optional<QString>> asked = showLaundryPaymentMethodSheet(nav);
  const std::optional<QString> method = co_await std::move(asked);
  if (!alive || !method) co_return;
  QCoro::Task<> paid = controller_->pay(order, *method);
  co_await std::move(paid);
}

// Pushes the new-order page and refetches only when it closes with true. LaundryCreateScreen
// closes with true after a save, so a dismissed page or a back navigation leaves the board as it
// was.
QCoro::Task<> LaundryBoardScreen::openCreate() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  QCoro::Task<std::optional<bool>> opened = nav->push<bool>(new LaundryCreateScreen);
  const std::optional<bool> saved = co_await std::move(opened);
  if (!alive || !saved.value_or(false)) co_return;
  // The fetch is started in scope_ instead of awaited, so this task ends here and the fetch's life
  // follows the screen's scope.
  scope_.start(controller_->fetch());
}

// Has no AliveGuard, because nothing after the await touches the screen.
QCoro::Task<> LaundryBoardScreen::openReport() {
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  QCoro::Task<std::optional<std::any>> opened = nav->push(new LaundryReportScreen);
  co_await std::move(opened);
}

void LaundryBoardScreen::resizeEvent(QResizeEvent* event) {
  PageScaffold::resizeEvent(event);
  placeCreateButton();
}

// Anchors the button in the bottom-right corner with a 16 px margin at phone widths and 24 px
// otherwise. Example: at width 400 (phone) with a hint width of 150, x = 400 − 150 − 16 = 234 and
// y = height − 52 − 16. The 52 matches the button's fixed height.
void LaundryBoardScreen::placeCreateButton() {
  // createButton_ starts null and is set only late in the constructor, so a resize that comes
  // before that is skipped.
  if (!createButton_) return;
  const QSize hint = createButton_->sizeHint();
  const int margin = isPhoneWidth(width()) ? 16 : 24;
  createButton_->setGeometry(width() - hint.width() - margin, height() - 52 - margin, hint.width(), 52);
  // Raised again so that widgets shown later in the body do not cover the button.
  createButton_->raise();
}
