/*
 * Builds the cash-book tab: a summary card with income, expense and net totals, two tabs whose
 * entry lists sit in a stacked widget, a spinner page, an error page and a floating add button.
 * CashBookController holds the data, and every changed() signal runs refresh(). refresh() rewrites
 * the totals, rebuilds the list widgets only when listChanges() has moved, and picks which page
 * shows. Loads and the add dialog run as tasks in scope_. The screen reloads only when the sheet
 * closes with a stored entry.
 */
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
#include "screens/ports/screen_navigation.h"
#include "services/finance/finance_service.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/accessible_tab_bar.h"
#include "widgets/amount_label.h"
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
  // The snack bar is not floating and shows only when a navigator is found for the widget;
  // otherwise the message is dropped.
  options.floating = false;
  if (Navigator* nav = navigatorFor(from)) nav->showSnackBar(text, options);
}

QLabel* label(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // Plain text, so a message is never interpreted as markup.
  l->setTextFormat(Qt::PlainText);
  l->setFont(AppTheme::font(size, weight));
  l->setStyleSheet(AppStyles::textColour(colour));
  return l;
}

// An amount, shown whole: the label beside it yields.
AmountLabel* amountLabel(double size, const QColor& colour, QWidget* parent) {
  auto* l = new AmountLabel(QString(), parent);
  l->setFont(AppTheme::font(size, QFont::Bold));
  l->setStyleSheet(AppStyles::textColour(colour));
  return l;
}

}  // namespace

// The controller is parented to the screen, so it lives as long as the screen does.
FinanceScreen::FinanceScreen(QWidget* parent) : ShellTabScreen(parent), controller_(new CashBookController(this)) {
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
  // The F5 shortcut, set through QKeySequence::Refresh, reaches the same load as the screen's data
  // hooks.
  connect(reload, &QToolButton::clicked, this, [this] { loadTransactions(); });
  page->addWidget(bar);

  auto* tabStrip = new QWidget(this);
  tabStrip->setObjectName(QStringLiteral("financeTabs"));
  tabStrip->setStyleSheet(QStringLiteral("#financeTabs { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppPalette::css(AppPalette::border)));
  auto* stripLayout = new QHBoxLayout(tabStrip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabBar(tabStrip);
  AccessibleTabBar::enable(tabs_);
  tabs_->addTab(QStringLiteral("Kas Keluar"));
  tabs_->addTab(QStringLiteral("Kas Masuk"));
  tabs_->setExpanding(true);
  tabs_->setDrawBase(false);
  tabs_->setAccessibleName(QStringLiteral("Jenis kas"));
  tabs_->setFont(AppTheme::font(14.5, QFont::DemiBold));
  tabs_->setStyleSheet(
      QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 14px 12px; border: none;"
                     " border-bottom: 3px solid transparent; }"
                     "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
          .arg(AppPalette::css(AppPalette::muted), AppPalette::css(AppPalette::primary)));
  stripLayout->addWidget(tabs_, 1);
  page->addWidget(tabStrip);

  body_ = new QWidget(this);
  bodyLayout_ = new QHBoxLayout(body_);
  column_ = new QWidget(body_);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  bodyLayout_->addWidget(column_);
  page->addWidget(body_, 1);

  // The summary card.
  auto* card = RoundedBox::card(column_);
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(18, 16, 18, 16);
  cardColumn->setSpacing(12);
  // A plain QBoxLayout, so applyWidth() can switch it between side by side and stacked.
  auto* totals = new QBoxLayout(QBoxLayout::LeftToRight);
  totals_ = totals;
  totals->setSpacing(16);
  totals->addWidget(
      buildSummaryItem(QStringLiteral("Kas Masuk"), QStringLiteral("trending_up"), AppPalette::emerald, &incomeAmount_),
      1);
  auto* divider = new QFrame(card);
  totalsDivider_ = divider;
  divider->setFixedWidth(1);
  divider->setStyleSheet(AppStyles::fill(AppPalette::border));
  totals->addWidget(divider);
  totals->addWidget(buildSummaryItem(QStringLiteral("Kas Keluar"), QStringLiteral("trending_down"), AppPalette::danger,
                                     &expenseAmount_),
                    1);
  cardColumn->addLayout(totals);
  auto* line = new QFrame(card);
  line->setProperty("variant", "divider");
  cardColumn->addWidget(line);
  // The amount whole; its label yields when the two do not fit.
  auto* differenceRow = new QHBoxLayout;
  differenceRow->setSpacing(0);
  differenceLabel_ = new ElidedLabel(QStringLiteral("Selisih (Nett): "), card);
  differenceLabel_->setFont(AppTheme::font(15, QFont::Bold));
  differenceLabel_->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  // Preferred rather than fixed, so the label, not the amount, shrinks and elides when the row is
  // narrow.
  differenceLabel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  differenceRow->addWidget(differenceLabel_);
  difference_ = amountLabel(15, AppPalette::ink, card);
  difference_->setObjectName(QStringLiteral("financeDifference"));
  differenceRow->addWidget(difference_);
  // The stretch after the pair keeps both packed at the left.
  differenceRow->addStretch(1);
  cardColumn->addLayout(differenceRow);
  column->addWidget(card);

  stack_ = new QStackedWidget(column_);
  spinnerPage_ = new LoadingView(QString(), stack_);
  errorPage_ = label(QString(), 14.5, QFont::Medium, AppPalette::dangerDark, stack_);
  errorPage_->setObjectName(QStringLiteral("financeError"));
  errorPage_->setWordWrap(true);
  errorPage_->setAlignment(Qt::AlignCenter);
  lists_ = new QStackedWidget(stack_);
  // Two placeholder pages, so refresh() always has a widget to replace at index 0 (expense) and
  // index 1 (income).
  lists_->addWidget(new QWidget);
  lists_->addWidget(new QWidget);
  stack_->addWidget(spinnerPage_);
  stack_->addWidget(errorPage_);
  stack_->addWidget(lists_);
  column->addWidget(stack_, 1);

  // Parented to the screen rather than added to a layout, so placeAddButton() can float it over
  // the lists at the bottom-right corner.
  addButton_ = new QPushButton(this);
  addButton_->setObjectName(QStringLiteral("financeAddButton"));
  addButton_->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::white, 20));
  addButton_->setCursor(Qt::PointingHandCursor);
  addButton_->setStyleSheet(
      QStringLiteral("#financeAddButton { border-radius: 16px; padding: 0 20px; min-height: 52px; }"));
  SnackBarClearance::keepClear(addButton_);
  connect(addButton_, &QPushButton::clicked, this,
          [this] { scope_.start(showAddTransactionDialog(kindOfTab(tabs_->currentIndex()))); });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int) { refresh(); });

  connect(controller_, &CashBookController::changed, this, [this] { refresh(); });
  connect(controller_, &CashBookController::loadFailed, this,
          [this](const QString& message) { plainSnack(this, message, SnackKind::Error); });
  // The first refresh shows the spinner, because the controller starts with isLoading_ set to
  // true.
  refresh();
}

// Start, manual refresh and outlet switch all end in loadTransactions(); the controller ignores
// the answers of any earlier load.
void FinanceScreen::startLoading() { loadTransactions(); }

void FinanceScreen::refreshData() { loadTransactions(); }

void FinanceScreen::refreshAfterOutletSwitch() {
  controller_->clearForOutletSwitch();
  // Clears first, so the previous outlet's entries never show under the new outlet while the
  // reload runs.
  loadTransactions();
}

void FinanceScreen::loadTransactions() { scope_.start(controller_->load()); }

int FinanceScreen::contentMaxWidth(int windowWidth) {
  // Caps the content width on wide windows. For example, a 1600-wide window gets 1140; below 1080
  // the whole width is used.
  if (windowWidth >= 1850) return 1220;
  if (windowWidth >= 1500) return 1140;
  if (windowWidth >= 1080) return 1020;
  return windowWidth;
}

QString FinanceScreen::addButtonText(int tabIndex) {
  // Only tab 1 is Kas Masuk (income); any other index counts as expense.
  return tabIndex == 1 ? QStringLiteral("Tambah Kas Masuk") : QStringLiteral("Tambah Kas Keluar");
}

QString FinanceScreen::kindOfTab(int tabIndex) {
  // Same index rule as addButtonText(): only index 1 means income.
  return tabIndex == 1 ? QStringLiteral("income") : QStringLiteral("expense");
}

// Returns the created amount label through `amount`, so refresh() can update that total later.
QWidget* FinanceScreen::buildSummaryItem(const QString& text, const QString& icon, const QColor& colour, QLabel** amount) {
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

QWidget* FinanceScreen::buildTransactionList(const QList<FinanceTransaction>& entries, const QString& type) {
  const bool income = type == QLatin1String("income");
  // An empty list becomes an EmptyView that carries its text in the emptyText property, which
  // emptyText() reads back.
  if (entries.isEmpty()) {
    auto* empty = new EmptyView(income ? QStringLiteral("wallet") : QStringLiteral("receipt_long"),
                                income ? QStringLiteral("Belum ada kas masuk") : QStringLiteral("Belum ada kas keluar"));
    empty->setObjectName(QStringLiteral("financeEmpty"));
    empty->setProperty("emptyText",
                       income ? QStringLiteral("Belum ada kas masuk") : QStringLiteral("Belum ada kas keluar"));
    return empty;
  }
  // Each entry a painted row of one view, however long the book grows.
  auto* list = new RowListView(income ? QStringLiteral("Kas Masuk") : QStringLiteral("Kas Keluar"));
  list->setObjectName(QStringLiteral("financeList"));
  // The delegate and model are parented to the list, so both are deleted with it when refresh()
  // replaces the list.
  list->setItemDelegate(new CashBookEntryDelegate(list));
  list->setModel(new CashBookEntryModel(entries, list));
  return list;
}

void FinanceScreen::refresh() {
  const CashBookController& c = *controller_;
  incomeAmount_->setText(CashBookFormat::money(c.totalIncome()));
  expenseAmount_->setText(CashBookFormat::money(c.totalExpense()));
  difference_->setText(CashBookFormat::money(c.difference()));

  // The spinner covers the lists while a reload runs, and a tab change only
  // turns the page: the rows are built again only when the entries changed.
  if (listsBuiltFor_ != c.listChanges()) {
    listsBuiltFor_ = c.listChanges();
    for (int i = 0; i < 2; ++i) {
      QWidget* old = lists_->widget(i);
      QWidget* fresh = buildTransactionList(i == 0 ? c.expenseTransactions() : c.incomeTransactions(), kindOfTab(i));
      // Inserting the fresh page at i pushes the old one to i + 1 before it is removed, so the
      // order stays expense then income. deleteLater() lets pending events for the old list finish
      // first.
      lists_->insertWidget(i, fresh);
      lists_->removeWidget(old);
      old->deleteLater();
    }
  }
  // Keeps the inner page on the current tab's list even while the outer stack shows the spinner or
  // the error.
  lists_->setCurrentIndex(tabs_->currentIndex());
  // Loading takes precedence over an error, and an error is in place only when no book of this
  // outlet is loaded.
  if (c.isLoading()) {
    stack_->setCurrentWidget(spinnerPage_);
  } else if (c.errorInPlace()) {
    // The text is set again on each refresh, so a later error replaces an earlier one.
    errorPage_->setText(*c.errorInPlace());
    stack_->setCurrentWidget(errorPage_);
  } else {
    stack_->setCurrentWidget(lists_);
  }
  addButton_->setText(addButtonText(tabs_->currentIndex()));
  addButton_->setAccessibleName(addButtonText(tabs_->currentIndex()));
  // Resizes to the new text, since its length differs between the two tabs.
  addButton_->adjustSize();
  placeAddButton();
  applyWidth();
}

void FinanceScreen::applyWidth() {
  const int windowWidth = window()->width();
  const bool tablet = isTabletWidth(windowWidth);
  const int side = tablet ? 20 : 16;
  // Example: on a tablet, with a 1600-wide window and the screen 1500 wide, available is 1460, cap
  // is 1140 and spare is 320. Each side margin is then 20 + 160 = 180; an odd pixel of spare goes
  // to the right.
  const int available = width() - 2 * side;
  const int cap = tablet ? contentMaxWidth(windowWidth) : available;
  const int spare = std::max(0, available - cap);
  bodyLayout_->setContentsMargins(side + spare / 2, 16, side + spare - spare / 2, 0);
  // Two totals side by side do not fit a phone: they stack there.
  totals_->setDirection(tablet ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // The divider swaps between a 1-wide vertical line and a 1-high horizontal one. The opposite
  // limit is reset first, so the earlier fixed size does not pin it.
  if (tablet) {
    totalsDivider_->setMinimumHeight(0);
    totalsDivider_->setMaximumHeight(QWIDGETSIZE_MAX);
    totalsDivider_->setFixedWidth(1);
  } else {
    totalsDivider_->setMinimumWidth(0);
    totalsDivider_->setMaximumWidth(QWIDGETSIZE_MAX);
    totalsDivider_->setFixedHeight(1);
  }
}

void FinanceScreen::placeAddButton() {
  const QSize size = addButton_->sizeHint();
  addButton_->resize(size);
  // Placed 20 from the screen's right and bottom edges; raise() keeps it above the lists.
  addButton_->move(width() - size.width() - 20, height() - size.height() - 20);
  addButton_->raise();
}

void FinanceScreen::resizeEvent(QResizeEvent* event) {
  // The margins and the button position depend on the screen size, so both are redone on every
  // resize.
  ShellTabScreen::resizeEvent(event);
  applyWidth();
  placeAddButton();
}

QCoro::Task<> FinanceScreen::showAddTransactionDialog(QString type) {
  // The guard is checked after the await, because the screen may be gone by the time the sheet
  // closes.
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  BottomSheetOptions options;
  options.maxHeightFactor = 0.85;
  RouteHandle sheet = nav->openBottomSheet(new AddTransactionSheet(type), options);
  QCoro::Task<std::optional<FinanceTransaction>> closing = sheet.result<FinanceTransaction>();
  const std::optional<FinanceTransaction> stored = co_await std::move(closing);
  // A sheet closed without storing gives nullopt, which means no reload and no success message.
  if (!alive || !stored) co_return;
  // The sheet stored the entry before it closed; only the book is left to show it.
  loadTransactions();
  plainSnack(this,
             type == QLatin1String("income") ? QStringLiteral("Kas masuk berhasil ditambahkan")
                                             : QStringLiteral("Kas keluar berhasil ditambahkan"),
             SnackKind::Success);
}

QString FinanceScreen::incomeText() const { return incomeAmount_->text(); }
QString FinanceScreen::expenseText() const { return expenseAmount_->text(); }
// The label text and the amount together, as the row reads.
QString FinanceScreen::differenceText() const { return differenceLabel_->text() + difference_->text(); }

QStringList FinanceScreen::entryTitles(int tabIndex) const {
  QStringList titles;
  QWidget* list = lists_->widget(tabIndex);
  if (!list) return titles;
  // An EmptyView is not an item view, so an empty tab gives no titles.
  const auto* rows = qobject_cast<const QAbstractItemView*>(list);
  for (int row = 0; rows && row < rows->model()->rowCount(); ++row) {
    titles << rows->model()->index(row, 0).data(CashBookEntryModel::TitleRole).toString();
  }
  return titles;
}

QString FinanceScreen::emptyText(int tabIndex) const {
  QWidget* list = lists_->widget(tabIndex);
  // Only EmptyView pages set this property; a list page gives an empty string.
  return list ? list->property("emptyText").toString() : QString();
}

bool FinanceScreen::showsSpinner() const { return stack_->currentWidget() == spinnerPage_; }

QString FinanceScreen::errorShown() const {
  return stack_->currentWidget() == errorPage_ ? errorPage_->text() : QString();
}
