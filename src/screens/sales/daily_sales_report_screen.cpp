#include "screens/sales/daily_sales_report_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/sales/report_transaction_delegate.h"
#include "screens/sales/report_transaction_model.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sale_widgets.h"
#include "screens/shell/screen_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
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
  auto* shown = new ElidedLabel(value, card);
  shown->setObjectName(QStringLiteral("value"));
  shown->setFont(AppTheme::font(21, QFont::Bold));
  shown->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  column->addWidget(shown);
  QLabel* small = AppText::label(caption, 12, QFont::Normal, AppPalette::faint, card);
  small->setObjectName(QStringLiteral("caption"));
  column->addWidget(small);
  return card;
}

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

DailySalesReportScreen::DailySalesReportScreen(DailySalesReportScreenState::Clock clock, QWidget* parent)
    : ShellTabScreen(parent), _state(std::move(clock)) {
  setObjectName(QStringLiteral("Laporan"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  _scaffold = new PageScaffold(QStringLiteral("Laporan Harian"), false, this);
  _scaffold->addRefreshAction([this] { _state.reload(); });
  _body = new QWidget;
  _body->setObjectName(QStringLiteral("reportBody"));
  new QVBoxLayout(_body);
  _body->layout()->setContentsMargins(0, 0, 0, 0);
  _scaffold->setContent(_body);
  page->addWidget(_scaffold);
  _build = new BuildWhenShown(this, [this] { _rebuild(); });
  connect(&_state, &DailySalesReportScreenState::changed, this, [this] { _build->request(); });
}

void DailySalesReportScreen::startLoading() { _state.reload(); }

void DailySalesReportScreen::refreshData() { _state.reload(); }
void DailySalesReportScreen::refreshAfterOutletSwitch() { _state.reload(); }

int DailySalesReportScreen::_contentMaxWidth(int windowWidth) {
  if (windowWidth >= 1850) return 1240;
  if (windowWidth >= 1500) return 1160;
  if (windowWidth >= 1080) return 1060;
  return windowWidth;
}

void DailySalesReportScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  const int w = windowWidth();
  if (isTabletWidth(w) != _tablet) _build->request();
  else if (_column) _column->setMaximumWidth(_tablet ? _contentMaxWidth(w) : QWIDGETSIZE_MAX);
}

void DailySalesReportScreen::_rebuild() {
  const int w = windowWidth();
  const bool tablet = isTabletWidth(w);
  // The column and its filter bar stay while the width stays on one side of
  // the breakpoint; a redraw replaces only what is under the bar.
  if (!_column || tablet != _tablet) {
    auto* layout = static_cast<QVBoxLayout*>(_body->layout());
    WidgetParts::clearLayout(layout);
    _tablet = tablet;
    _content = nullptr;
    // From tablet width on, the filter bar and the content form one centred column.
    auto* root = new QWidget;
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(root);
    column->setMaximumWidth(_tablet ? _contentMaxWidth(w) : QWIDGETSIZE_MAX);
    _column = column;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(_buildFilterBar());
    outer->addWidget(column, 1);
    layout->addWidget(root);
  } else {
    _showFilterTexts();
  }
  if (_content) {
    _column->layout()->removeWidget(_content);
    _content->hide();
    _content->deleteLater();
  }
  if (_state.isLoading()) {
    _content = new LoadingView(QString(), _column);
  } else if (const auto& error = _state.error()) {
    _content = new ErrorView(*error, [this] { _state.reload(); }, _column);
  } else {
    _content = _buildReport();
  }
  static_cast<QVBoxLayout*>(_column->layout())->addWidget(_content, 1);
}

QString DailySalesReportScreen::_dayText() const {
  return formatDayMonthYear(QDateTime(_state.selectedDate(), QTime(0, 0)));
}

void DailySalesReportScreen::_showFilterTexts() {
  const QString day = _dayText();
  const QString method = _state._activePaymentFilterLabel();
  _dayButton->findChild<QLabel*>(QStringLiteral("boxText"))->setText(day);
  _dayButton->setAccessibleName(QStringLiteral("Tanggal: ") + day);
  _methodButton->findChild<QLabel*>(QStringLiteral("boxText"))->setText(method);
  _methodButton->setAccessibleName(QStringLiteral("Metode: ") + method);
}

QWidget* DailySalesReportScreen::_buildFilterBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("reportFilterBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#reportFilterBar { background: white; border-bottom: 1px solid %1; }")
                         .arg(AppPalette::css(AppPalette::border)));
  auto* row = new QHBoxLayout(bar);
  const int pad = _tablet ? 20 : 16;
  row->setContentsMargins(pad, 12, pad, 12);
  row->setSpacing(12);
  const QString day = _dayText();
  _dayButton = SaleWidgets::filterBox({QStringLiteral("calendar"), day, QStringLiteral("dayButton"), false, !_tablet}, bar);
  _dayButton->setAccessibleName(QStringLiteral("Tanggal: ") + day);
  connect(_dayButton, &QPushButton::clicked, this, [this] { _scope.start(_pickReportDate()); });
  row->addWidget(_dayButton, 1);
  const QString method = _state._activePaymentFilterLabel();
  _methodButton = SaleWidgets::filterBox({QStringLiteral("payments"), method, QStringLiteral("methodButton"), true, !_tablet}, bar);
  _methodButton->setAccessibleName(QStringLiteral("Metode: ") + method);
  connect(_methodButton, &QPushButton::clicked, this, [this] { _scope.start(_showPaymentMethodOptions()); });
  row->addWidget(_methodButton, 1);
  return bar;
}

QWidget* DailySalesReportScreen::_buildReport() {
  QScrollArea* scroll = WidgetParts::plainScrollArea();
  scroll->setObjectName(QStringLiteral("reportScroll"));
  // Built in its place: moved under the shown column later, the whole
  // report would be restyled once more for its new parents.
  scroll->setParent(_column);
  auto* content = new QWidget(scroll->viewport());
  auto* column = new QVBoxLayout(content);
  const int pad = _tablet ? 20 : 16;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(16);
  if (auto total = _state.cappedTotal()) {
    column->addWidget(SaleWidgets::cappedNote(
        QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan dan dihitung.")
            .arg(_state.sales().size())
            .arg(*total)));
  }
  // Each derived list once per redraw, not once per place that shows it.
  const QList<SaleResponse> filtered = _state._filteredSales();
  const QList<SaleResponse> counted = DailySalesReportScreenState::withStatus(filtered, QStringLiteral("completed"));
  column->addWidget(_buildSummary(filtered, counted));
  column->addWidget(_buildBreakdown(counted));
  column->addWidget(_buildTransactions(filtered));
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

QWidget* DailySalesReportScreen::_buildSummary(const QList<SaleResponse>& filtered,
                                               const QList<SaleResponse>& counted) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* cards = new QHBoxLayout;
  cards->setSpacing(12);
  cards->addWidget(summaryCard(QStringLiteral("receipt_long"), AppPalette::primary, QStringLiteral("Total Transaksi"),
                               QString::number(counted.size()), _state._activePaymentFilterLabel(),
                               QStringLiteral("totalTransactions")),
                   1);
  cards->addWidget(summaryCard(QStringLiteral("wallet"), AppPalette::successDark, QStringLiteral("Total Penjualan"),
                               formatRupiah(DailySalesReportScreenState::sumOfTotals(counted)),
                               QStringLiteral("Tanggal terpilih"), QStringLiteral("totalSales")),
                   1);
  column->addLayout(cards);

  const QList<SaleResponse> voided = DailySalesReportScreenState::withStatus(filtered, QStringLiteral("voided"));
  if (!voided.isEmpty()) {
    auto* card = new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 16, block);
    card->setObjectName(QStringLiteral("voidCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(SaleWidgets::iconSquare(QStringLiteral("cancel"), AppPalette::danger, AppPalette::dangerSoft, 36, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* count = AppText::label(QString::number(voided.size()) + QStringLiteral(" transaksi dibatalkan"), 14,
                                   QFont::DemiBold, AppPalette::dangerDeep, card);
    count->setObjectName(QStringLiteral("voidCount"));
    texts->addWidget(count);
    texts->addWidget(AppText::label(QStringLiteral("Tidak termasuk dalam Total Penjualan"), 12, QFont::Normal,
                                    AppPalette::dangerDark, card));
    row->addLayout(texts, 1);
    QLabel* total = AppText::label(formatRupiah(DailySalesReportScreenState::sumOfTotals(voided)), 15, QFont::Bold,
                                   AppPalette::danger, card);
    total->setObjectName(QStringLiteral("voidTotal"));
    row->addWidget(total);
    column->addWidget(card);
  }
  return block;
}

QWidget* DailySalesReportScreen::_buildBreakdown(const QList<SaleResponse>& counted) {
  QVBoxLayout* body = nullptr;
  QWidget* card = section(QStringLiteral("Ringkasan Metode Pembayaran"), body, QStringLiteral("breakdown"));
  const QList<MethodAggregateRow> rows = DailySalesReportScreenState::aggregateRows(counted);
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
    const QColor colour = ReportLabels::_paymentColor(r.method);
    auto* dot = new QLabel(line);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(AppStyles::fill(colour, 5));
    row->addWidget(dot);
    QLabel* label = AppText::label(ReportLabels::_paymentLabel(r.method), 13.5, QFont::DemiBold, AppPalette::ink, line);
    label->setObjectName(QStringLiteral("method"));
    row->addWidget(label, 1);
    row->addWidget(AppText::label(QString::number(r.count) + QStringLiteral(" trx"), 12.5, QFont::Normal, AppPalette::muted, line));
    QLabel* total = AppText::label(formatRupiah(r.total), 13.5, QFont::Bold, AppPalette::ink, line);
    total->setMinimumWidth(96);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(total);
    body->addWidget(line);
  }
  return card;
}

QWidget* DailySalesReportScreen::_buildTransactions(const QList<SaleResponse>& sales) {
  QVBoxLayout* body = nullptr;
  QWidget* card = section(QStringLiteral("Daftar Transaksi (") + QString::number(sales.size()) + QStringLiteral(")"), body,
                          QStringLiteral("transactions"));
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

QCoro::Task<> DailySalesReportScreen::_pickReportDate() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || _picker.isActive()) co_return;
  DatePickerDialog::Options options;
  options.mode = DatePickerDialog::Mode::Day;
  options.title = QStringLiteral("Pilih tanggal laporan");
  options.initialFirst = _state.selectedDate();
  options.firstDay = QDate(2020, 1, 1);
  options.lastDay = _state.now().date();
  DialogOptions dialog;
  dialog.maxWidth = 420;
  _picker = nav->openDialog(new DatePickerDialog(options), dialog);
  QCoro::Task<std::optional<DateRange>> answer = _picker.result<DateRange>();
  const std::optional<DateRange> picked = co_await std::move(answer);
  if (!alive || !picked) co_return;
  _state.pickDate(picked->first);
}

QCoro::Task<> DailySalesReportScreen::_showPaymentMethodOptions() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || _sheet.isActive()) co_return;
  QList<OptionSheet::Option> options;
  for (const auto& option : DailySalesReportScreenState::paymentFilterOptions()) {
    options.append({option.key, option.label, option.icon, option.key == _state.paymentFilter(), false});
  }
  BottomSheetOptions sheetOptions;
  sheetOptions.maxWidth = 560;
  _sheet = nav->openBottomSheet(new OptionSheet(QStringLiteral("Filter Metode Pembayaran"), options, true), sheetOptions);
  QCoro::Task<std::optional<QString>> answer = _sheet.result<QString>();
  const std::optional<QString> key = co_await std::move(answer);
  if (!alive || !key) co_return;
  _state.setPaymentFilter(*key);
}
