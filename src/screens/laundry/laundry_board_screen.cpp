#include "screens/laundry/laundry_board_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/navigator.h"
#include "app/snack_bar_clearance.h"
#include "models/formatters.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_layout.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "screens/laundry/laundry_report_screen.h"
#include "screens/laundry/laundry_snack.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/app_bar.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/field_icons.h"
#include "widgets/rounded_box.h"

namespace {

const QColor kIndigo = QColor::fromRgba(0xFF6366F1u);
const QColor kPaid = QColor::fromRgba(0xFF16A34Au);
const QColor kUnpaid = QColor::fromRgba(0xFFF59E0Bu);
const QColor kCancel = QColor::fromRgba(0xFFDC2626u);

QString orderRef(const LaundryOrder& order) {
  return order.invoiceNumber.isEmpty() ? QStringLiteral("#%1").arg(order.id) : order.invoiceNumber;
}

// A tinted pill with the text (and an icon) in the full colour.
QWidget* badge(const QString& text, const QColor& colour, const QString& icon, QWidget* parent) {
  auto* box = new RoundedBox(AppPalette::withOpacity(colour, 0.12), Qt::transparent, 8, parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(8, 3, 10, 3);
  row->setSpacing(4);
  if (!icon.isEmpty()) {
    auto* mark = new QLabel(box);
    mark->setPixmap(AppIcons::pixmap(icon, colour, 14));
    row->addWidget(mark);
  }
  QLabel* label = AppText::label(text, 12, QFont::DemiBold, colour, box);
  label->setObjectName(QStringLiteral("badgeText"));
  row->addWidget(label);
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return box;
}

QWidget* infoLine(const QString& label, const QString& value, bool bold, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  QLabel* name = AppText::label(label, 13, QFont::Medium, AppPalette::muted, row);
  name->setFixedWidth(80);
  layout->addWidget(name);
  auto* shown = new ElidedLabel(value, row);
  shown->setFont(AppTheme::font(13.5, bold ? QFont::Bold : QFont::DemiBold));
  shown->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::ink)));
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(shown, 1);
  return row;
}

QPushButton* actionButton(const QString& text, const QColor& colour, bool filled, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(text);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(AppTheme::font(13.5, QFont::DemiBold));
  button->setFixedHeight(38);
  if (filled) {
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                                         " padding: 0 14px; min-height: 36px; max-height: 36px; }"
                                         "QPushButton:disabled { background: %2; }")
                              .arg(AppPalette::css(colour), AppPalette::css(AppPalette::lineStrong)));
  } else {
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                                         " border-radius: 10px; padding: 0 14px; min-height: 36px; max-height: 36px; }"
                                         "QPushButton:hover { background: %2; }"
                                         "QPushButton:disabled { color: %3; border-color: %3; }")
                              .arg(AppPalette::css(colour), AppPalette::css(AppPalette::withOpacity(colour, 0.08)),
                                   AppPalette::css(AppPalette::lineStrong)));
  }
  return button;
}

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
  _list = scrollArea()->columnWidget();
  scrollArea()->column()->setSpacing(12);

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
                                   .arg(AppPalette::css(kIndigo), AppPalette::css(AppPalette::primaryDark)));
  connect(_createButton, &QPushButton::clicked, this, [this] { _scope.start(_openCreate()); });
  _createButton->raise();
  SnackBarClearance::keepClear(_createButton);

  connect(_controller, &LaundryBoardController::changed, this, [this] { _render(); });
  connect(_controller, &LaundryBoardController::busyChanged, this, [this](qint64 id) { _renderBusy(id); });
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
        selected ? QStringLiteral("QPushButton { background: #EEF2FF; color: #4338CA; border: 1px solid #C7D2FE;"
                                  " border-radius: 17px; padding: 0 14px; min-height: 32px; max-height: 32px; }")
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
  QVBoxLayout* column = scrollArea()->column();
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  _cards.clear();
  _actions.clear();
  if (_controller->orders().isEmpty()) {
    showEmpty(QStringLiteral("laundry"), QStringLiteral("Belum ada order untuk filter ini."));
    _shown = State::Empty;
    return;
  }
  for (const LaundryOrder& order : _controller->orders()) column->addWidget(_buildOrderCard(order));
  column->addStretch(1);
  showContent();
  _shown = State::Content;
}

void LaundryBoardScreen::_renderBusy(qint64 orderId) {
  const bool busy = _controller->isBusy(orderId);
  for (const QPointer<QPushButton>& button : _actions.value(orderId))
    if (button) button->setEnabled(!busy);
}

QWidget* LaundryBoardScreen::_buildOrderCard(const LaundryOrder& order) {
  auto* card = RoundedBox::card(nullptr, 16);
  card->setObjectName(QStringLiteral("order_%1").arg(order.id));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  QLabel* ref = AppText::label(orderRef(order), 15.5, QFont::Bold, AppPalette::ink, card);
  ref->setObjectName(QStringLiteral("orderRef"));
  titles->addWidget(ref);
  titles->addWidget(AppText::label(formatLaundryDateTime(order.createdAt), 12.5, QFont::Medium, AppPalette::muted, card));
  head->addLayout(titles, 1);
  QWidget* status = badge(laundryStatusLabel(order.status), laundryStatusColor(order.status), {}, card);
  status->setObjectName(QStringLiteral("statusBadge"));
  head->addWidget(status, 0, Qt::AlignTop);
  column->addLayout(head);

  auto* info = new RoundedBox(AppPalette::page, AppPalette::border, 12, card);
  auto* infoColumn = new QVBoxLayout(info);
  infoColumn->setContentsMargins(12, 10, 12, 10);
  infoColumn->setSpacing(6);
  infoColumn->addWidget(infoLine(QStringLiteral("Pelanggan"),
                                 order.customerName.isEmpty() ? QStringLiteral("-") : order.customerName, false, info));
  if (!order.customerPhone.isEmpty()) infoColumn->addWidget(infoLine(QStringLiteral("No. HP"), order.customerPhone, false, info));
  infoColumn->addWidget(infoLine(QStringLiteral("Total"), formatRupiah(order.total), true, info));
  column->addWidget(info);

  for (const LaundryOrderItem& item : order.items) {
    auto* row = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* name = new ElidedLabel(item.serviceName, card);
    name->setFont(AppTheme::font(13.5, QFont::DemiBold));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::inkSoft)));
    names->addWidget(name);
    if (!item.note.isEmpty()) names->addWidget(AppText::label(item.note, 12.5, QFont::Medium, kIndigo, card));
    row->addLayout(names, 1);
    row->addWidget(AppText::label(formatQty(item.quantity) + QLatin1Char(' ') + item.unit, 13.5, QFont::DemiBold,
                                  AppPalette::ink, card),
                   0, Qt::AlignTop);
    column->addLayout(row);
  }

  const bool paid = order.isPaid();
  QWidget* payment = badge(paid ? QStringLiteral("Lunas") : QStringLiteral("Belum"), paid ? kPaid : kUnpaid,
                           paid ? QStringLiteral("check_circle") : QStringLiteral("pending"), card);
  payment->setObjectName(QStringLiteral("paymentBadge"));
  column->addWidget(payment, 0, Qt::AlignLeft);

  QList<QPointer<QPushButton>> actions;
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  const bool busy = _controller->isBusy(order.id);
  for (const LaundryCardButton& spec : laundryCardButtons(order.status, paid)) {
    QPushButton* button = nullptr;
    switch (spec.kind) {
      case LaundryCardButton::Kind::Next: {
        button = actionButton(spec.label, kIndigo, true, card);
        button->setObjectName(QStringLiteral("nextAction"));
        const QString target = spec.status;
        connect(button, &QPushButton::clicked, this,
                [this, order, target] { _scope.start(_controller->moveStatus(order, target)); });
        break;
      }
      case LaundryCardButton::Kind::Pay:
        button = actionButton(spec.label, kPaid, false, card);
        button->setObjectName(QStringLiteral("payAction"));
        connect(button, &QPushButton::clicked, this, [this, order] { _scope.start(_payOrder(order)); });
        break;
      case LaundryCardButton::Kind::Cancel:
        button = actionButton(spec.label, kCancel, false, card);
        button->setObjectName(QStringLiteral("cancelAction"));
        connect(button, &QPushButton::clicked, this, [this, order] { _scope.start(_cancelOrder(order)); });
        break;
    }
    buttons->addWidget(button);
    actions << button;
  }
  for (const auto& b : actions) b->setEnabled(!busy);
  buttons->addStretch(1);
  column->addLayout(buttons);
  _cards.insert(order.id, card);
  _actions.insert(order.id, actions);
  return card;
}

QCoro::Task<> LaundryBoardScreen::_cancelOrder(LaundryOrder order) {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || _controller->isBusy(order.id)) co_return;
  auto* dialog = new ConfirmDialog(QStringLiteral("Batalkan Order?"),
                                   QStringLiteral("Batalkan order ") + orderRef(order) + QStringLiteral("?"),
                                   QStringLiteral("Tidak"), QStringLiteral("Ya, Batalkan"));
  dialog->setObjectName(QStringLiteral("laundryCancelDialog"));
  dialog->confirmButton()->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; padding: 0 16px; }")
          .arg(AppPalette::css(AppPalette::danger)));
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
