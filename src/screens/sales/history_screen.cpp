#include "screens/sales/history_screen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/sales/history_sale_delegate.h"
#include "screens/sales/history_sale_model.h"
#include "screens/sales/sale_widgets.h"
#include "screens/sales/transaction_detail_screen.h"
#include "screens/shell/screen_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/app_text.h"
#include "widgets/build_when_shown.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/empty_view.h"
#include "widgets/error_view.h"
#include "widgets/loading_view.h"
#include "widgets/option_sheet.h"
#include "widgets/page_scaffold.h"
#include "widgets/pressable_row_list_view.h"
#include "widgets/rounded_box.h"
#include "widgets/widget_parts.h"

namespace {

const QString kCustomKey = QStringLiteral("custom");

QString countText(qsizetype count) { return QString::number(count) + QStringLiteral(" transaksi"); }

int outerMargin(int windowWidth) { return isDesktopWidth(windowWidth) ? 24 : 16; }

// The width the cards share: inside the centred column and its card from
// tablet width on, the whole window below it.
int availableWidth(int windowWidth) {
  if (!isTabletWidth(windowWidth)) return windowWidth;
  return std::min(windowWidth - 2 * outerMargin(windowWidth), HistoryScreenState::_contentMaxWidth(windowWidth)) - 28;
}

}  // namespace

HistoryScreen::HistoryScreen(HistoryScreenState::Clock clock, QWidget* parent)
    : ShellTabScreen(parent), _state(std::move(clock)) {
  setObjectName(QStringLiteral("Riwayat"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  _scaffold = new PageScaffold(QStringLiteral("Riwayat Transaksi"), false, this);
  _scaffold->addRefreshAction([this] { _state.reload(); });
  _body = new QWidget;
  _body->setObjectName(QStringLiteral("historyBody"));
  _scaffold->setContent(_body);
  page->addWidget(_scaffold);
  new QVBoxLayout(_body);
  _body->layout()->setContentsMargins(0, 0, 0, 0);

  _build = new BuildWhenShown(this, [this] { _rebuild(); });
  connect(&_state, &HistoryScreenState::changed, this, [this] { _build->request(); });
}

void HistoryScreen::startLoading() { _state.reload(); }

void HistoryScreen::refreshData() { _state.reload(); }
void HistoryScreen::refreshAfterOutletSwitch() { _state.reload(); }

void HistoryScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  // Only a change of layout needs new widgets; the rest stretches, up to a
  // cap that follows the window both ways.
  const int w = windowWidth();
  const bool tablet = isTabletWidth(w);
  const bool columnsChanged = _columns != 0 && HistoryScreenState::_gridColumns(availableWidth(w), w) != _columns;
  if (tablet != _tablet || isDesktopWidth(w) != _desktop || columnsChanged) _build->request();
  if (_column) _column->setMaximumWidth(HistoryScreenState::_contentMaxWidth(w));
}

QListView* HistoryScreen::salesList() const { return _list; }

void HistoryScreen::_rebuild() {
  const int scroll = _list ? _list->verticalScrollBar()->value() : 0;
  auto* layout = static_cast<QVBoxLayout*>(_body->layout());
  WidgetParts::clearLayout(layout);
  _filterButton = nullptr;

  const int w = windowWidth();
  _tablet = isTabletWidth(w);
  _desktop = isDesktopWidth(w);
  _column = nullptr;
  auto* root = new QWidget;
  if (!_tablet) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildFilterBar(false));
    if (auto total = _state.cappedTotal(); total && !_state.isLoading() && !_state.error()) {
      auto* holder = new QWidget(root);
      auto* h = new QVBoxLayout(holder);
      h->setContentsMargins(16, 10, 16, 0);
      h->addWidget(SaleWidgets::cappedNote(
          QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan.").arg(_state.allSales().size()).arg(*total)));
      column->addWidget(holder);
    }
    column->addWidget(_buildContent(w, false), 1);
  } else {
    const bool desktop = isDesktopWidth(w);
    const int margin = outerMargin(w);
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(margin, desktop ? 20 : 16, margin, desktop ? 20 : 16);
    auto* columnWidget = new QWidget(root);
    columnWidget->setMaximumWidth(HistoryScreenState::_contentMaxWidth(w));
    _column = columnWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(desktop ? 16 : 12);
    column->addWidget(_buildHeaderCard());
    column->addWidget(_buildFilterBar(true));
    if (auto total = _state.cappedTotal(); total && !_state.isLoading() && !_state.error()) {
      column->addWidget(SaleWidgets::cappedNote(
          QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan.").arg(_state.allSales().size()).arg(*total)));
    }
    auto* card = RoundedBox::card(columnWidget);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->addWidget(_buildContent(availableWidth(w), true));
    column->addWidget(card, 1);
    outer->addWidget(columnWidget, 1);
  }
  layout->addWidget(root);
  if (_list) _list->verticalScrollBar()->setValue(scroll);
}

QWidget* HistoryScreen::_buildFilterBar(bool tablet) {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("filterBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(tablet ? 0 : 16, tablet ? 0 : 10, tablet ? 0 : 16, tablet ? 0 : 10);
  row->setSpacing(10);
  if (!tablet) {
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#filterBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppPalette::css(AppPalette::border)));
  }

  _filterButton = SaleWidgets::filterBox({QStringLiteral("calendar"), _state.filterLabel(), QStringLiteral("rangeButton"),
                                          true, false, tablet ? AppPalette::white : AppPalette::page, 44},
                                         bar);
  _filterButton->setAccessibleName(QStringLiteral("Filter Tanggal: ") + _state.filterLabel());
  connect(_filterButton, &QPushButton::clicked, this, [this] { _scope.start(_showFilterOptions()); });
  row->addWidget(_filterButton, 1);
  if (!_state.isLoading()) {
    QWidget* count = SaleWidgets::chip(QString(), countText(_state.filteredSales().size()), AppPalette::primary,
                                       AppPalette::primaryTint, bar);
    count->setObjectName(QStringLiteral("countChip"));
    row->addWidget(count);
  }
  return bar;
}

QWidget* HistoryScreen::_buildHeaderCard() {
  auto* card = RoundedBox::card();
  card->setObjectName(QStringLiteral("headerCard"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(18, 16, 18, 16);
  row->setSpacing(14);
  row->addWidget(SaleWidgets::iconSquare(QStringLiteral("history"), AppPalette::primary, AppPalette::primaryTint, 44, card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(AppText::label(QStringLiteral("Ringkasan Riwayat"), 17, QFont::Bold, AppPalette::ink, card));
  QLabel* active = AppText::label(QStringLiteral("Filter aktif: ") + _state.filterLabel(), 13, QFont::Normal,
                                  AppPalette::muted, card);
  active->setObjectName(QStringLiteral("activeFilter"));
  texts->addWidget(active);
  row->addLayout(texts, 1);
  const QString chipText =
      _state.isLoading() ? QStringLiteral("Memuat data...") : countText(_state.filteredSales().size());
  QWidget* chip = SaleWidgets::chip(QString(), chipText, AppPalette::primary, AppPalette::primaryTint, card);
  chip->setObjectName(QStringLiteral("headerChip"));
  row->addWidget(chip);
  return card;
}

QWidget* HistoryScreen::_buildContent(int contentWidth, bool tablet) {
  _list = nullptr;
  _columns = 0;
  if (_state.isLoading()) return new LoadingView;
  if (const auto& error = _state.error()) return new ErrorView(*error, [this] { _state.reload(); });
  if (_state.filteredSales().isEmpty()) {
    return new EmptyView(QStringLiteral("receipt_long"), QStringLiteral("Belum ada transaksi"),
                         QStringLiteral("Tidak ada transaksi untuk ") + _state.filterLabel());
  }
  const int w = windowWidth();
  _columns = HistoryScreenState::_gridColumns(contentWidth, w);
  const int spacing = isDesktopWidth(w) ? 14 : 12;

  HistorySaleDelegate::Grid grid;
  grid.columns = _columns;
  grid.padding = tablet ? 14 : 16;
  grid.gap = spacing;
  grid.rowGap = _columns == 1 ? 12 : spacing;
  grid.cellHeight = _columns == 2 ? 306 : _columns == 3 ? 286 : 0;
  // Up to 100 cards: painted rows of one view, flowing into the columns.
  auto* list = new PressableRowListView(QStringLiteral("Riwayat Transaksi"));
  list->setObjectName(QStringLiteral("salesList"));
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(true);
  list->viewport()->setCursor(Qt::PointingHandCursor);
  list->setItemDelegate(new HistorySaleDelegate(grid, list));
  auto* rows = new HistorySaleModel(_state.filteredSales(), list);
  list->setModel(rows);
  connect(list, &PressableRowListView::rowPressed, this, [this, rows](int row) { _showDetail(rows->sale(row)); });
  _list = list;
  return list;
}

QCoro::Task<> HistoryScreen::_showFilterOptions() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || _sheet.isActive()) co_return;
  // "Hari Ini" chosen before midnight keeps the old day until chosen again.
  const QList<HistoryScreenState::Preset> presets = HistoryScreenState::presets(_state.now());
  QList<OptionSheet::Option> options;
  for (const auto& preset : presets) {
    options.append({preset.label, preset.label, QStringLiteral("calendar"), preset.label == _state.filterLabel(), false});
  }
  options.append({kCustomKey, QStringLiteral("Pilih Tanggal..."), QStringLiteral("calendar"), false, true});
  BottomSheetOptions sheetOptions;
  sheetOptions.maxWidth = 560;
  _sheet = nav->openBottomSheet(new OptionSheet(QStringLiteral("Filter Tanggal"), options, false), sheetOptions);
  QCoro::Task<std::optional<QString>> answer = _sheet.result<QString>();
  const std::optional<QString> key = co_await std::move(answer);
  if (!alive || !key) co_return;
  if (*key == kCustomKey) {
    QCoro::Task<> picker = _showDateRangePicker();
    co_await std::move(picker);
    co_return;
  }
  for (const auto& preset : presets) {
    if (preset.label == *key) _state._setFilter(preset.label, preset.start, preset.end);
  }
}

QCoro::Task<> HistoryScreen::_showDateRangePicker() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || _picker.isActive()) co_return;
  DatePickerDialog::Options options;
  options.mode = DatePickerDialog::Mode::Range;
  options.title = QStringLiteral("Pilih rentang tanggal");
  options.initialFirst = _state.startDate().date();
  options.initialLast = _state.endDate().date();
  options.firstDay = QDate(2020, 1, 1);
  options.lastDay = _state.now().date();
  DialogOptions dialog;
  dialog.maxWidth = 420;
  _picker = nav->openDialog(new DatePickerDialog(options), dialog);
  QCoro::Task<std::optional<DateRange>> answer = _picker.result<DateRange>();
  const std::optional<DateRange> range = co_await std::move(answer);
  if (!alive || !range) co_return;
  const HistoryScreenState::Preset custom = HistoryScreenState::customRange(range->first, range->last);
  _state._setFilter(custom.label, custom.start, custom.end);
}

void HistoryScreen::_showDetail(const SaleResponse& sale) {
  // The history neither waits for the page nor reloads when it closes.
  if (Navigator* nav = navigatorFor(this)) nav->pushRoute(new TransactionDetailScreen(sale));
}
