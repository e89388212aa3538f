/*
 * Shows the "Laporan" tab from the state of its `DailySalesReportController`. Each `changed` only
 * asks `build_` for a build, and `rebuild` then keeps the column with its filter bar while the
 * window stays on one side of the tablet breakpoint, swapping only the content under the bar: a
 * loading view, an error view or the report. `resizeEvent` either asks for a build when the
 * breakpoint is crossed or just moves the column's width cap. The day and method boxes start
 * coroutines in `scope_` that open a picker or a sheet. Their answers go to `pickDate` or
 * `setPaymentFilter`, which lead back through `changed` to a redraw.
 */
#include "screens/sales/daily_sales_report_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/ports/screen_navigation.h"
#include "screens/sales/report_transaction_delegate.h"
#include "screens/sales/report_transaction_model.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sale_widgets.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/amount_label.h"
#include "widgets/app_text.h"
#include "widgets/build_when_shown.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/error_view.h"
#include "widgets/fitted_list_view.h"
#include "widgets/loading_view.h"
#include "widgets/option_sheet.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"
#include "widgets/widget_parts.h"

namespace {

// A card with a tinted icon square, a heading, a large value and a caption. `name` becomes the
// object name, and the value and caption labels carry the fixed names "value" and "caption".
QWidget* summaryCard(const QString& icon, const QColor& colour, const QString& title, const QString& value,
                     const QString& caption, const QString& name) {
  auto* card = RoundedBox::card();
  card->setObjectName(name);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(SaleWidgets::iconSquare(icon, colour, AppPalette::withOpacity(colour, 0.12), 36, card));
  auto* heading = new ElidedLabel(title, card);
  heading->setFont(AppTheme::font(13, QFont::DemiBold));
  heading->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  head->addWidget(heading, 1);
  column->addLayout(head);
  // The value is a count or an amount: whole, however narrow the card; the
  // heading above it yields.
  auto* shown = new AmountLabel(value, card);
  shown->setObjectName(QStringLiteral("value"));
  shown->setFont(AppTheme::font(21, QFont::Bold));
  shown->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  column->addWidget(shown);
  QLabel* small = AppText::label(caption, 12, QFont::Normal, AppPalette::faint, card);
  small->setObjectName(QStringLiteral("caption"));
  column->addWidget(small);
  return card;
}

// Returns the card and hands back its inner layout through `body`, with the heading already first
// in it.
QWidget* section(const QString& title, QVBoxLayout*& body, const QString& name) {
  auto* card = RoundedBox::card();
  card->setObjectName(name);
  body = new QVBoxLayout(card);
  body->setContentsMargins(16, 16, 16, 16);
  body->setSpacing(10);
  QLabel* heading = AppText::label(title, 15.5, QFont::Bold, AppPalette::ink, card);
  heading->setObjectName(QStringLiteral("heading"));
  body->addWidget(heading);
  return card;
}

QLabel* emptyLine(const QString& text, QWidget* parent) {
  QLabel* line = AppText::label(text, 13, QFont::Normal, AppPalette::muted, parent);
  line->setObjectName(QStringLiteral("emptyText"));
  line->setWordWrap(true);
  return line;
}

}  // namespace

DailySalesReportScreen::DailySalesReportScreen(DailySalesReportController::Clock clock, QWidget* parent)
    : ShellTabScreen(parent), controller_(std::move(clock)) {
  setObjectName(QStringLiteral("Laporan"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Laporan Harian"), false, this);
  scaffold_->addRefreshAction([this] { controller_.reload(); });
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("reportBody"));
  // The layout is parented to `body_` and later reached through `body_->layout()`, which `rebuild`
  // casts back to `QVBoxLayout`.
  new QVBoxLayout(body_);
  body_->layout()->setContentsMargins(0, 0, 0, 0);
  scaffold_->setContent(body_);
  page->addWidget(scaffold_);
  // Every `changed` from the controller only requests a build, and `rebuild` itself runs through
  // `build_`.
  build_ = new BuildWhenShown(this, [this] { rebuild(); });
  connect(&controller_, &DailySalesReportController::changed, this, [this] { build_->request(); });
}

// Startup, refresh and outlet switch all reload with the day and filter already chosen; none of
// them resets them.
void DailySalesReportScreen::startLoading() { controller_.reload(); }

void DailySalesReportScreen::refreshData() { controller_.reload(); }
void DailySalesReportScreen::refreshAfterOutletSwitch() { controller_.reload(); }

// The thresholds are checked from the widest down, so the first one met wins: a window of 1600
// gets 1160, and one of 900 keeps 900.
int DailySalesReportScreen::contentMaxWidth(int windowWidth) {
  if (windowWidth >= 1850) return 1240;
  if (windowWidth >= 1500) return 1160;
  if (windowWidth >= 1080) return 1060;
  return windowWidth;
}

void DailySalesReportScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  const int w = windowWidth();
  // Crossing the breakpoint needs a full build, because the padding and the filter boxes' last
  // flag depend on `tablet_`. Otherwise only the cap moves, for example from 1160 to 1060 when a
  // tablet-width window shrinks from 1600 to 1100, or it is lifted entirely below tablet width.
  if (isTabletWidth(w) != tablet_) build_->request();
  else if (column_) column_->setMaximumWidth(tablet_ ? contentMaxWidth(w) : QWIDGETSIZE_MAX);
}

void DailySalesReportScreen::rebuild() {
  const int w = windowWidth();
  const bool tablet = isTabletWidth(w);
  // The column and its filter bar stay while the width stays on one side of
  // the breakpoint; a redraw replaces only what is under the bar.
  if (!column_ || tablet != tablet_) {
    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    // Clearing takes the old root with it, and so the column, the filter bar and the old content
    // go too. `content_` is therefore set to null below, so the removal step after this branch
    // does not touch a deleted widget.
    WidgetParts::clearLayout(layout);
    tablet_ = tablet;
    content_ = nullptr;
    // From tablet width on, the filter bar and the content form one centred column.
    auto* root = new QWidget;
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(root);
    column->setMaximumWidth(tablet_ ? contentMaxWidth(w) : QWIDGETSIZE_MAX);
    column_ = column;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildFilterBar());
    outer->addWidget(column, 1);
    layout->addWidget(root);
  } else {
    // The kept bar only needs its two texts brought up to date with the controller.
    showFilterTexts();
  }
  if (content_) {
    // The old content is taken out of the layout and hidden at once, then deleted later, so it
    // neither holds space nor paints until the deletion runs.
    column_->layout()->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  // Loading comes before a failure, and a failure comes before the report.
  if (controller_.isLoading()) {
    content_ = new LoadingView(QString(), column_);
  } else if (const auto& error = controller_.error()) {
    content_ = new ErrorView(
        *error, [this] { controller_.reload(); }, column_);
  } else {
    content_ = buildReport();
  }
  static_cast<QVBoxLayout*>(column_->layout())->addWidget(content_, 1);
}

QString DailySalesReportScreen::dayText() const {
  return formatDayMonthYear(QDateTime(controller_.selectedDate(), QTime(0, 0)));
}

void DailySalesReportScreen::showFilterTexts() {
  const QString day = dayText();
  const QString method = controller_.activePaymentFilterLabel();
  // Each box's text lives in a child label named "boxText"; the accessible name is updated with
  // it.
  dayButton_->findChild<QLabel*>(QStringLiteral("boxText"))->setText(day);
  dayButton_->setAccessibleName(QStringLiteral("Tanggal: ") + day);
  methodButton_->findChild<QLabel*>(QStringLiteral("boxText"))->setText(method);
  methodButton_->setAccessibleName(QStringLiteral("Metode: ") + method);
}

QWidget* DailySalesReportScreen::buildFilterBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("reportFilterBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#reportFilterBar { background: white; border-bottom: 1px solid %1; }")
                         .arg(AppPalette::css(AppPalette::border)));
  auto* row = new QHBoxLayout(bar);
  // Tablet width gets 20 px of side padding, narrower widths 16.
  const int pad = tablet_ ? 20 : 16;
  row->setContentsMargins(pad, 12, pad, 12);
  row->setSpacing(12);
  const QString day = dayText();
  dayButton_ =
      SaleWidgets::filterBox({QStringLiteral("calendar"), day, QStringLiteral("dayButton"), false, !tablet_}, bar);
  dayButton_->setAccessibleName(QStringLiteral("Tanggal: ") + day);
  // The click only starts the coroutine. `pickReportDate` returns at once while a picker is
  // already open, so a second click opens nothing new.
  connect(dayButton_, &QPushButton::clicked, this, [this] { scope_.start(pickReportDate()); });
  row->addWidget(dayButton_, 1);
  const QString method = controller_.activePaymentFilterLabel();
  methodButton_ =
      SaleWidgets::filterBox({QStringLiteral("payments"), method, QStringLiteral("methodButton"), true, !tablet_}, bar);
  methodButton_->setAccessibleName(QStringLiteral("Metode: ") + method);
  connect(methodButton_, &QPushButton::clicked, this, [this] { scope_.start(showPaymentMethodOptions()); });
  row->addWidget(methodButton_, 1);
  return bar;
}

QWidget* DailySalesReportScreen::buildReport() {
  QScrollArea* scroll = WidgetParts::plainScrollArea();
  scroll->setObjectName(QStringLiteral("reportScroll"));
  // Built in its place: moved under the shown column later, the whole
  // report would be restyled once more for its new parents.
  scroll->setParent(column_);
  auto* content = new QWidget(scroll->viewport());
  auto* column = new QVBoxLayout(content);
  const int pad = tablet_ ? 20 : 16;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(16);
  // The note shows how many sales arrived against the server's count, for example 500 of 742, so
  // the sums below are known to be partial.
  if (auto total = controller_.cappedTotal()) {
    column->addWidget(
        SaleWidgets::cappedNote(QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan dan dihitung.")
                                    .arg(controller_.sales().size())
                                    .arg(*total)));
  }
  // Each derived list once per redraw, not once per place that shows it.
  const QList<SaleResponse> filtered = controller_.filteredSales();
  // The completed sales are counted here once for both the summary and the breakdown; the voided
  // ones are picked from `filtered` inside `buildSummary`.
  const QList<SaleResponse> counted = DailySalesReportController::withStatus(filtered, QStringLiteral("completed"));
  column->addWidget(buildSummary(filtered, counted));
  column->addWidget(buildBreakdown(counted));
  column->addWidget(buildTransactions(filtered));
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

QWidget* DailySalesReportScreen::buildSummary(const QList<SaleResponse>& filtered, const QList<SaleResponse>& counted) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* cards = new QHBoxLayout;
  cards->setSpacing(12);
  // The first card's caption is the active method filter's label, so the count reads as being for
  // that method.
  cards->addWidget(summaryCard(QStringLiteral("receipt_long"), AppPalette::primary, QStringLiteral("Total Transaksi"),
                               QString::number(counted.size()), controller_.activePaymentFilterLabel(),
                               QStringLiteral("totalTransactions")),
                   1);
  cards->addWidget(summaryCard(QStringLiteral("wallet"), AppPalette::successDark, QStringLiteral("Total Penjualan"),
                               formatRupiah(DailySalesReportController::sumOfTotals(counted)),
                               QStringLiteral("Tanggal terpilih"), QStringLiteral("totalSales")),
                   1);
  column->addLayout(cards);

  // The void card appears only when at least one filtered sale is voided, and its amount is kept
  // apart from the sales total.
  const QList<SaleResponse> voided = DailySalesReportController::withStatus(filtered, QStringLiteral("voided"));
  if (!voided.isEmpty()) {
    auto* card = new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 16, block);
    card->setObjectName(QStringLiteral("voidCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(
        SaleWidgets::iconSquare(QStringLiteral("cancel"), AppPalette::danger, AppPalette::dangerSoft, 36, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* count = AppText::label(QString::number(voided.size()) + QStringLiteral(" transaksi dibatalkan"), 14,
                                   QFont::DemiBold, AppPalette::dangerDeep, card);
    count->setObjectName(QStringLiteral("voidCount"));
    texts->addWidget(count);
    texts->addWidget(AppText::label(QStringLiteral("Tidak termasuk dalam Total Penjualan"), 12, QFont::Normal,
                                    AppPalette::dangerDark, card));
    row->addLayout(texts, 1);
    auto* total = new AmountLabel(formatRupiah(DailySalesReportController::sumOfTotals(voided)), card);
    total->setFont(AppTheme::font(15, QFont::Bold));
    total->setStyleSheet(AppStyles::textColour(AppPalette::danger));
    total->setObjectName(QStringLiteral("voidTotal"));
    row->addWidget(total);
    column->addWidget(card);
  }
  return block;
}

QWidget* DailySalesReportScreen::buildBreakdown(const QList<SaleResponse>& counted) {
  QVBoxLayout* body = nullptr;
  QWidget* card = section(QStringLiteral("Ringkasan Metode Pembayaran"), body, QStringLiteral("breakdown"));
  const QList<MethodAggregateRow> rows = DailySalesReportController::aggregateRows(counted);
  // The breakdown is empty when no completed sale matches the filter, even if voided sales exist.
  if (rows.isEmpty()) {
    body->addWidget(emptyLine(QStringLiteral("Belum ada transaksi untuk filter ini."), card));
    return card;
  }
  for (const MethodAggregateRow& r : rows) {
    auto* line = new QWidget(card);
    line->setObjectName(QStringLiteral("breakdownRow"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    const QColor colour = ReportLabels::paymentColor(r.method);
    auto* dot = new QLabel(line);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(AppStyles::fill(colour, 5));
    row->addWidget(dot);
    auto* label = new ElidedLabel(ReportLabels::paymentLabel(r.method), line);
    label->setFont(AppTheme::font(13.5, QFont::DemiBold));
    label->setStyleSheet(AppStyles::textColour(AppPalette::ink));
    label->setObjectName(QStringLiteral("method"));
    row->addWidget(label, 1);
    row->addWidget(AppText::label(QString::number(r.count) + QStringLiteral(" trx"), 12.5, QFont::Normal,
                                  AppPalette::muted, line));
    auto* total = new AmountLabel(formatRupiah(r.total), line);
    total->setFont(AppTheme::font(13.5, QFont::Bold));
    total->setStyleSheet(AppStyles::textColour(AppPalette::ink));
    // The minimum width keeps the amounts of the rows lined up on the right.
    total->setMinimumWidth(96);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(total);
    body->addWidget(line);
  }
  return card;
}

QWidget* DailySalesReportScreen::buildTransactions(const QList<SaleResponse>& sales) {
  QVBoxLayout* body = nullptr;
  // The count in the title is of every filtered sale, whatever its status, so voided sales are
  // listed here too.
  QWidget* card = section(QStringLiteral("Daftar Transaksi (") + QString::number(sales.size()) + QStringLiteral(")"),
                          body, QStringLiteral("transactions"));
  if (sales.isEmpty()) {
    body->addWidget(emptyLine(QStringLiteral("Tidak ada transaksi untuk kombinasi filter saat ini."), card));
    return card;
  }
  // Up to 500 entries: painted rows of one view rather than a widget tree each.
  auto* list = new FittedListView(QStringLiteral("Daftar Transaksi"), card);
  list->setObjectName(QStringLiteral("transactionList"));
  list->setItemDelegate(new ReportTransactionDelegate(list));
  auto* rows = new ReportTransactionModel(list);
  rows->setSales(sales);
  list->setModel(rows);
  body->addWidget(list);
  return card;
}

QCoro::Task<> DailySalesReportScreen::pickReportDate() {
  // The guard is checked after the await, since the screen can be destroyed while the dialog is
  // open.
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  // Without a navigator, or with a picker already open, nothing happens.
  if (!nav || picker_.isActive()) co_return;
  DatePickerDialog::Options options;
  options.mode = DatePickerDialog::Mode::Day;
  options.title = QStringLiteral("Pilih tanggal laporan");
  options.initialFirst = controller_.selectedDate();
  options.firstDay = QDate(2020, 1, 1);
  // Days run from 1 January 2020 to the controller clock's today, so a future day cannot be
  // chosen.
  options.lastDay = controller_.now().date();
  DialogOptions dialog;
  dialog.maxWidth = 420;
  picker_ = nav->openDialog(new DatePickerDialog(options), dialog);
  QCoro::Task<std::optional<DateRange>> answer = picker_.result<DateRange>();
  const std::optional<DateRange> picked = co_await std::move(answer);
  if (!alive || !picked) co_return;
  // In day mode only the first date of the answer is used; picking the same day still reloads.
  controller_.pickDate(picked->first);
}

QCoro::Task<> DailySalesReportScreen::showPaymentMethodOptions() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || sheet_.isActive()) co_return;
  QList<OptionSheet::Option> options;
  for (const auto& option : DailySalesReportController::paymentFilterOptions()) {
    // The entry matching the current filter is marked as selected.
    options.append({option.key, option.label, option.icon, option.key == controller_.paymentFilter(), false});
  }
  BottomSheetOptions sheetOptions;
  sheetOptions.maxWidth = 560;
  sheet_ = nav->openBottomSheet(new OptionSheet(QStringLiteral("Filter Metode Pembayaran"), options, true), sheetOptions);
  QCoro::Task<std::optional<QString>> answer = sheet_.result<QString>();
  const std::optional<QString> key = co_await std::move(answer);
  if (!alive || !key) co_return;
  // No request is made; `changed` leads to a redraw from the sales already loaded.
  controller_.setPaymentFilter(*key);
}
