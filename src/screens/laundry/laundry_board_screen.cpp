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

namespace {


}  // namespace

LaundryBoardScreen::LaundryBoardScreen(QWidget* parent)
    : PageScaffold(QStringLiteral("Laundry"), true, parent), _controller(new LaundryBoardController(this)) {
  _reportButton = appBar()->addAction(QStringLiteral("assessment"), QStringLiteral("Laporan"));
  _reportButton->setAccessibleName(QStringLiteral("Laporan"));
  connect(_reportButton, &QToolButton::clicked, this, [this] { _scope.start(_openReport()); });
  addRefreshAction([this] { _scope.start(_controller->fetch()); });

  // The filter bar stays put above whatever the body shows.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, _buildFilterBar());
  scrollArea()->setMaxColumnWidth(kLaundryColumnWidth);
  scrollArea()->setOuterMargins(16, 16, 16, 96);  // room so the floating button never hides the last card
  // Each order a painted card of one list, the whole page scrolling.
  _list = new ButtonRowListView(QStringLiteral("Daftar Order"));
  _list->setObjectName(QStringLiteral("laundryOrderList"));
  _list->setItemDelegate(new LaundryOrderDelegate(_list));
  _rows = new LaundryOrderModel(_list);
  _list->setModel(_rows);
  scrollArea()->column()->addWidget(_list);
  scrollArea()->column()->addStretch(1);
  connect(_list, &ButtonRowListView::buttonPressed, this,
          [this](const QModelIndex& index, int button) { _onButton(index.row(), button); });

  _createButton = new QPushButton(QStringLiteral("Kain Masuk"), this);
  _createButton->setObjectName(QStringLiteral("laundryCreateButton"));
  _createButton->setAccessibleName(QStringLiteral("Kain Masuk"));
  _createButton->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::white, 20));
  _createButton->setCursor(Qt::PointingHandCursor);
  _createButton->setFont(AppTheme::font(15, QFont::Bold));
  _createButton->setFixedHeight(52);
  _createButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 16px;"
                                              " padding: 0 20px; }"
                                              "QPushButton:hover { background: %2; }")
                                   .arg(AppPalette::css(AppPalette::primary), AppPalette::css(AppPalette::primaryDark)));
  connect(_createButton, &QPushButton::clicked, this, [this] { _scope.start(_openCreate()); });
  _createButton->raise();
  SnackBarClearance::keepClear(_createButton);

  connect(_controller, &LaundryBoardController::changed, this, [this] { _render(); });
  connect(_controller, &LaundryBoardController::busyChanged, this,
          [this](qint64 id) { _rows->setBusy(id, _controller->isBusy(id)); });
  connect(_controller, &LaundryBoardController::snack, this, [this](const QString& message, bool error) {
    if (isMounted(this)) showLaundrySnack(this, message, error);
  });
  _render();
  _scope.start(_controller->fetch());
}

QWidget* LaundryBoardScreen::_buildFilterBar() {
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
    button->setObjectName(QStringLiteral("chip_") + (chip.status.isEmpty() ? QStringLiteral("all") : chip.status));
    button->setAccessibleName(chip.label);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::DemiBold));
    button->setFixedHeight(34);
    const QString status = chip.status;
    connect(button, &QPushButton::clicked, this, [this, status] {
      _controller->setStatus(status);
      _restyleChips();
    });
    chips->addWidget(button);
    _chips << button;
  }
  chips->addStretch(1);
  chipScroll->setWidget(chipRow);
  column->addWidget(chipScroll);

  _searchField = new QLineEdit(controls);
  _searchField->setObjectName(QStringLiteral("laundrySearch"));
  _searchField->setPlaceholderText(QStringLiteral("Cari nota / pelanggan..."));
  _searchField->setAccessibleName(QStringLiteral("Cari nota / pelanggan"));
  FieldIcons::addLeading(_searchField, AppIcons::icon(QStringLiteral("search"), AppPalette::muted, 20),
                         QStringLiteral("Cari nota / pelanggan"));
  _searchField->setMinimumHeight(44);
  _searchField->setFont(AppTheme::font(14));
  // Any change, typed, pasted, cleared or set by assistive technology.
  connect(_searchField, &QLineEdit::textChanged, _controller, &LaundryBoardController::onSearchChanged);
  column->addWidget(_searchField);
  _restyleChips();
  return bar;
}

void LaundryBoardScreen::_restyleChips() {
  for (int i = 0; i < _chips.size(); ++i) {
    const bool selected = laundryFilterChips()[i].status == _controller->statusFilter();
    _chips[i]->setChecked(selected);
    _chips[i]->setStyleSheet(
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

void LaundryBoardScreen::_render() {
  _restyleChips();
  if (_controller->isLoading()) {
    if (_shown != State::Loading) showLoading();
    _shown = State::Loading;
    return;
  }
  _rows->setOrders(_controller->orders());
  if (_controller->orders().isEmpty()) {
    showEmpty(QStringLiteral("laundry"), QStringLiteral("Belum ada order untuk filter ini."));
    _shown = State::Empty;
    return;
  }
  showContent();
  _shown = State::Content;
}

void LaundryBoardScreen::_onButton(int row, int button) {
  if (row < 0 || row >= _rows->rowCount()) return;
  const LaundryOrder order = _rows->orderAt(row);
  const QList<LaundryCardButton>& buttons = _rows->buttonsAt(row);
  if (button < 0 || button >= buttons.size()) return;
  switch (buttons[button].kind) {
    case LaundryCardButton::Kind::Next:
      _scope.start(_controller->moveStatus(order, buttons[button].status));
      break;
    case LaundryCardButton::Kind::Pay:
      _scope.start(_payOrder(order));
      break;
    case LaundryCardButton::Kind::Cancel:
      _scope.start(_cancelOrder(order));
      break;
  }
}

QRect LaundryBoardScreen::buttonArea(qint64 orderId, LaundryCardButton::Kind kind) const {
  const int row = _rows->rowOf(orderId);
  if (row < 0) return {};
  const QList<LaundryCardButton>& buttons = _rows->buttonsAt(row);
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].kind == kind) return _list->buttonRect(_rows->index(row), i);
  return {};
}

QCoro::Task<> LaundryBoardScreen::_cancelOrder(LaundryOrder order) {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || _controller->isBusy(order.id)) co_return;
  auto* dialog = new ConfirmDialog(QStringLiteral("Batalkan Order?"),
                                   QStringLiteral("Batalkan order ") + LaundryOrderModel::refOf(order) + QStringLiteral("?"),
                                   QStringLiteral("Tidak"), QStringLiteral("Ya, Batalkan"));
  dialog->setObjectName(QStringLiteral("laundryCancelDialog"));
  dialog->confirmButton()->setStyleSheet(AppStyles::dialogFilledButton(AppPalette::danger));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(dialog);
  const std::optional<bool> yes = co_await std::move(asked);
  if (!alive || !yes.value_or(false)) co_return;
  QCoro::Task<> moved = _controller->moveStatus(order, QStringLiteral("cancelled"));
  co_await std::move(moved);
}

QCoro::Task<> LaundryBoardScreen::_payOrder(LaundryOrder order) {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || _controller->isBusy(order.id)) co_return;
  QCoro::Task<std::optional<QString>> asked = showLaundryPaymentMethodSheet(nav);
  const std::optional<QString> method = co_await std::move(asked);
  if (!alive || !method) co_return;
  QCoro::Task<> paid = _controller->pay(order, *method);
  co_await std::move(paid);
}

QCoro::Task<> LaundryBoardScreen::_openCreate() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  QCoro::Task<std::optional<bool>> opened = nav->push<bool>(new LaundryCreateScreen);
  const std::optional<bool> saved = co_await std::move(opened);
  if (!alive || !saved.value_or(false)) co_return;
  _scope.start(_controller->fetch());
}

QCoro::Task<> LaundryBoardScreen::_openReport() {
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  QCoro::Task<std::optional<std::any>> opened = nav->push(new LaundryReportScreen);
  co_await std::move(opened);
}

void LaundryBoardScreen::resizeEvent(QResizeEvent* event) {
  PageScaffold::resizeEvent(event);
  _placeCreateButton();
}

void LaundryBoardScreen::_placeCreateButton() {
  if (!_createButton) return;
  const QSize hint = _createButton->sizeHint();
  const int margin = isPhoneWidth(width()) ? 16 : 24;
  _createButton->setGeometry(width() - hint.width() - margin, height() - 52 - margin, hint.width(), 52);
  _createButton->raise();
}
