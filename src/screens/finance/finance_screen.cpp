#include "screens/finance/finance_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/cash_book_format.h"
#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/finance/add_transaction_sheet.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/cash_book_entry_delegate.h"
#include "screens/finance/cash_book_entry_model.h"
#include "screens/shell/screen_navigation.h"
#include "services/finance/finance_service.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/accessible_tab_bar.h"
#include "widgets/app_bar.h"
#include "widgets/elided_label.h"
#include "widgets/empty_view.h"
#include "widgets/loading_view.h"
#include "widgets/rounded_box.h"
#include "widgets/row_list_view.h"

namespace {

void plainSnack(const QWidget* from, const QString& text, SnackKind kind) {
  SnackBarOptions options;
  options.kind = kind;
  options.floating = false;
  if (Navigator* nav = navigatorFor(from)) nav->showSnackBar(text, options);
}

QLabel* label(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(AppTheme::font(size, weight));
  l->setStyleSheet(AppStyles::textColour(colour));
  return l;
}

// An amount that takes its whole width while there is room and ends in an
// ellipsis when there is not, so that one long amount cannot widen the card,
// and with it every card of the list, past the window's edge.
ElidedLabel* amountLabel(double size, const QColor& colour, QWidget* parent) {
  auto* l = new ElidedLabel(QString(), parent);
  l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  l->setFont(AppTheme::font(size, QFont::Bold));
  l->setStyleSheet(AppStyles::textColour(colour));
  return l;
}

}  // namespace

FinanceScreen::FinanceScreen(QWidget* parent) : ShellTabScreen(parent), _controller(new CashBookController(this)) {
  setObjectName(QStringLiteral("Kas"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, AppPalette::page);
  setPalette(pal);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* bar = new AppBar(QStringLiteral("Kas Operasional"), false, this);
  // A desktop has no pull-down gesture: the reload sits in the bar (and F5).
  QToolButton* reload = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Muat ulang"));
  reload->setAccessibleName(QStringLiteral("Muat ulang"));
  reload->setShortcut(QKeySequence::Refresh);
  connect(reload, &QToolButton::clicked, this, [this] { _loadTransactions(); });
  page->addWidget(bar);

  auto* tabStrip = new QWidget(this);
  tabStrip->setObjectName(QStringLiteral("financeTabs"));
  tabStrip->setStyleSheet(QStringLiteral("#financeTabs { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppPalette::css(AppPalette::border)));
  auto* stripLayout = new QHBoxLayout(tabStrip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  _tabs = new QTabBar(tabStrip);
  AccessibleTabBar::enable(_tabs);
  _tabs->addTab(QStringLiteral("Kas Keluar"));
  _tabs->addTab(QStringLiteral("Kas Masuk"));
  _tabs->setExpanding(true);
  _tabs->setDrawBase(false);
  _tabs->setAccessibleName(QStringLiteral("Jenis kas"));
  _tabs->setFont(AppTheme::font(14.5, QFont::DemiBold));
  _tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 14px 12px; border: none;"
                                      " border-bottom: 3px solid transparent; }"
                                      "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
                           .arg(AppPalette::css(AppPalette::muted), AppPalette::css(AppPalette::primary)));
  stripLayout->addWidget(_tabs, 1);
  page->addWidget(tabStrip);

  _body = new QWidget(this);
  _bodyLayout = new QHBoxLayout(_body);
  _column = new QWidget(_body);
  auto* column = new QVBoxLayout(_column);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  _bodyLayout->addWidget(_column);
  page->addWidget(_body, 1);

  // The summary card.
  auto* card = RoundedBox::card(_column);
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(18, 16, 18, 16);
  cardColumn->setSpacing(12);
  auto* totals = new QBoxLayout(QBoxLayout::LeftToRight);
  _totals = totals;
  totals->setSpacing(16);
  totals->addWidget(_buildSummaryItem(QStringLiteral("Kas Masuk"), QStringLiteral("trending_up"), AppPalette::emerald,
                                      &_incomeAmount),
                    1);
  auto* divider = new QFrame(card);
  _totalsDivider = divider;
  divider->setFixedWidth(1);
  divider->setStyleSheet(AppStyles::fill(AppPalette::border));
  totals->addWidget(divider);
  totals->addWidget(_buildSummaryItem(QStringLiteral("Kas Keluar"), QStringLiteral("trending_down"), AppPalette::danger,
                                      &_expenseAmount),
                    1);
  cardColumn->addLayout(totals);
  auto* line = new QFrame(card);
  line->setProperty("variant", "divider");
  cardColumn->addWidget(line);
  _difference = amountLabel(15, AppPalette::ink, card);
  _difference->setObjectName(QStringLiteral("financeDifference"));
  cardColumn->addWidget(_difference);
  column->addWidget(card);

  _stack = new QStackedWidget(_column);
  _spinnerPage = new LoadingView(QString(), _stack);
  _errorPage = label(QString(), 14.5, QFont::Medium, AppPalette::dangerDark, _stack);
  _errorPage->setObjectName(QStringLiteral("financeError"));
  _errorPage->setWordWrap(true);
  _errorPage->setAlignment(Qt::AlignCenter);
  _lists = new QStackedWidget(_stack);
  _lists->addWidget(new QWidget);
  _lists->addWidget(new QWidget);
  _stack->addWidget(_spinnerPage);
  _stack->addWidget(_errorPage);
  _stack->addWidget(_lists);
  column->addWidget(_stack, 1);

  _addButton = new QPushButton(this);
  _addButton->setObjectName(QStringLiteral("financeAddButton"));
  _addButton->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::white, 20));
  _addButton->setCursor(Qt::PointingHandCursor);
  _addButton->setStyleSheet(QStringLiteral("#financeAddButton { border-radius: 16px; padding: 0 20px; min-height: 52px; }"));
  SnackBarClearance::keepClear(_addButton);
  connect(_addButton, &QPushButton::clicked, this, [this] {
    _scope.start(_showAddTransactionDialog(kindOfTab(_tabs->currentIndex())));
  });
  connect(_tabs, &QTabBar::currentChanged, this, [this](int) { _refresh(); });

  connect(_controller, &CashBookController::changed, this, [this] { _refresh(); });
  connect(_controller, &CashBookController::loadFailed, this,
          [this](const QString& message) { plainSnack(this, message, SnackKind::Error); });
  _refresh();
}

void FinanceScreen::startLoading() { _loadTransactions(); }

void FinanceScreen::refreshData() { _loadTransactions(); }

void FinanceScreen::refreshAfterOutletSwitch() {
  _controller->clearForOutletSwitch();
  _loadTransactions();
}

void FinanceScreen::_loadTransactions() { _scope.start(_controller->load()); }

int FinanceScreen::_contentMaxWidth(int windowWidth) {
  if (windowWidth >= 1850) return 1220;
  if (windowWidth >= 1500) return 1140;
  if (windowWidth >= 1080) return 1020;
  return windowWidth;
}

QString FinanceScreen::addButtonText(int tabIndex) {
  return tabIndex == 1 ? QStringLiteral("Tambah Kas Masuk") : QStringLiteral("Tambah Kas Keluar");
}

QString FinanceScreen::kindOfTab(int tabIndex) {
  return tabIndex == 1 ? QStringLiteral("income") : QStringLiteral("expense");
}

QWidget* FinanceScreen::_buildSummaryItem(const QString& text, const QString& icon, const QColor& colour,
                                          QLabel** amount) {
  auto* item = new QWidget;
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  auto* badge = new QLabel(item);
  badge->setFixedSize(38, 38);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(AppIcons::pixmap(icon, colour, 20));
  badge->setStyleSheet(AppStyles::fill(AppPalette::withOpacity(colour, 0.1), 12));
  row->addWidget(badge);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(label(text, 13, QFont::Medium, AppPalette::muted, item));
  *amount = amountLabel(16.5, colour, item);
  texts->addWidget(*amount);
  row->addLayout(texts, 1);
  return item;
}

QWidget* FinanceScreen::_buildTransactionList(const QList<FinanceTransaction>& entries, const QString& type) {
  const bool income = type == QLatin1String("income");
  if (entries.isEmpty()) {
    auto* empty = new EmptyView(income ? QStringLiteral("wallet") : QStringLiteral("receipt_long"),
                                income ? QStringLiteral("Belum ada kas masuk") : QStringLiteral("Belum ada kas keluar"));
    empty->setObjectName(QStringLiteral("financeEmpty"));
    empty->setProperty("emptyText", income ? QStringLiteral("Belum ada kas masuk") : QStringLiteral("Belum ada kas keluar"));
    return empty;
  }
  // Each entry a painted row of one view, however long the book grows.
  auto* list = new RowListView(income ? QStringLiteral("Kas Masuk") : QStringLiteral("Kas Keluar"));
  list->setObjectName(QStringLiteral("financeList"));
  list->setItemDelegate(new CashBookEntryDelegate(list));
  list->setModel(new CashBookEntryModel(entries, list));
  return list;
}

void FinanceScreen::_refresh() {
  const CashBookController& c = *_controller;
  _incomeAmount->setText(CashBookFormat::money(c.totalIncome()));
  _expenseAmount->setText(CashBookFormat::money(c.totalExpense()));
  _difference->setText(QStringLiteral("Selisih (Nett): ") + CashBookFormat::money(c.difference()));

  // The spinner covers the lists while a reload runs, and a tab change only
  // turns the page: the rows are built again only when the entries changed.
  if (_listsBuiltFor != c.listChanges()) {
    _listsBuiltFor = c.listChanges();
    for (int i = 0; i < 2; ++i) {
      QWidget* old = _lists->widget(i);
      QWidget* fresh = _buildTransactionList(i == 0 ? c.expenseTransactions() : c.incomeTransactions(), kindOfTab(i));
      _lists->insertWidget(i, fresh);
      _lists->removeWidget(old);
      old->deleteLater();
    }
  }
  _lists->setCurrentIndex(_tabs->currentIndex());
  if (c.isLoading()) {
    _stack->setCurrentWidget(_spinnerPage);
  } else if (c.errorInPlace()) {
    _errorPage->setText(*c.errorInPlace());
    _stack->setCurrentWidget(_errorPage);
  } else {
    _stack->setCurrentWidget(_lists);
  }
  _addButton->setText(addButtonText(_tabs->currentIndex()));
  _addButton->setAccessibleName(addButtonText(_tabs->currentIndex()));
  _addButton->adjustSize();
  _placeAddButton();
  _applyWidth();
}

void FinanceScreen::_applyWidth() {
  const int windowWidth = window()->width();
  const bool tablet = isTabletWidth(windowWidth);
  const int side = tablet ? 20 : 16;
  const int available = width() - 2 * side;
  const int cap = tablet ? _contentMaxWidth(windowWidth) : available;
  const int spare = std::max(0, available - cap);
  _bodyLayout->setContentsMargins(side + spare / 2, 16, side + spare - spare / 2, 0);
  // Two totals side by side do not fit a phone: they stack there.
  _totals->setDirection(tablet ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  if (tablet) {
    _totalsDivider->setMinimumHeight(0);
    _totalsDivider->setMaximumHeight(QWIDGETSIZE_MAX);
    _totalsDivider->setFixedWidth(1);
  } else {
    _totalsDivider->setMinimumWidth(0);
    _totalsDivider->setMaximumWidth(QWIDGETSIZE_MAX);
    _totalsDivider->setFixedHeight(1);
  }
}

void FinanceScreen::_placeAddButton() {
  const QSize size = _addButton->sizeHint();
  _addButton->resize(size);
  _addButton->move(width() - size.width() - 20, height() - size.height() - 20);
  _addButton->raise();
}

void FinanceScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  _applyWidth();
  _placeAddButton();
}

QCoro::Task<> FinanceScreen::_showAddTransactionDialog(QString type) {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  BottomSheetOptions options;
  options.maxHeightFactor = 0.85;
  RouteHandle sheet = nav->openBottomSheet(new AddTransactionSheet(type), options);
  QCoro::Task<std::optional<FinanceTransaction>> closing = sheet.result<FinanceTransaction>();
  const std::optional<FinanceTransaction> stored = co_await std::move(closing);
  if (!alive || !stored) co_return;
  // The sheet stored the entry before it closed; only the book is left to show it.
  _loadTransactions();
  plainSnack(this,
             type == QLatin1String("income") ? QStringLiteral("Kas masuk berhasil ditambahkan")
                                             : QStringLiteral("Kas keluar berhasil ditambahkan"),
             SnackKind::Success);
}

QString FinanceScreen::incomeText() const { return _incomeAmount->text(); }
QString FinanceScreen::expenseText() const { return _expenseAmount->text(); }
QString FinanceScreen::differenceText() const { return _difference->text(); }

QStringList FinanceScreen::entryTitles(int tabIndex) const {
  QStringList titles;
  QWidget* list = _lists->widget(tabIndex);
  if (!list) return titles;
  const auto* rows = qobject_cast<const QAbstractItemView*>(list);
  for (int row = 0; rows && row < rows->model()->rowCount(); ++row) {
    titles << rows->model()->index(row, 0).data(CashBookEntryModel::TitleRole).toString();
  }
  return titles;
}

QString FinanceScreen::emptyText(int tabIndex) const {
  QWidget* list = _lists->widget(tabIndex);
  return list ? list->property("emptyText").toString() : QString();
}

bool FinanceScreen::showsSpinner() const { return _stack->currentWidget() == _spinnerPage; }

QString FinanceScreen::errorShown() const {
  return _stack->currentWidget() == _errorPage ? _errorPage->text() : QString();
}
