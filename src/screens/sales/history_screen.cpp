/*
 * Builds the history tab's widgets from its HistoryController and rebuilds them when the
 * controller emits changed or when a resize crosses a layout boundary. Every rebuild is requested
 * through BuildWhenShown rather than run directly. rebuild() empties the body and lays out either
 * a full-width phone column (filter bar, capped note, content) or a centred tablet column (header
 * card, filter bar, capped note, content inside a card). buildContent picks a loading, error,
 * empty or painted-card view, and records the list and the column count that resizeEvent later
 * compares against. The filter sheet and the date picker are coroutines that end by passing the
 * chosen label and bounds to the controller's setFilter.
 */
#include "screens/sales/history_screen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/ports/screen_navigation.h"
#include "screens/sales/history_sale_delegate.h"
#include "screens/sales/history_sale_model.h"
#include "screens/sales/sale_widgets.h"
#include "screens/sales/transaction_detail_screen.h"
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

// Option key that sends the sheet's answer to the date range picker instead of to the preset
// lookup, whose keys are preset labels.
const QString kCustomKey = QStringLiteral("custom");

QString countText(qsizetype count) { return QString::number(count) + QStringLiteral(" transaksi"); }

// Also the column's side margin in rebuild, so availableWidth and the built layout subtract the
// same amount.
int outerMargin(int windowWidth) { return isDesktopWidth(windowWidth) ? 24 : 16; }

// The width the cards share: inside the centred column and its card from
// tablet width on, the whole window below it.
int availableWidth(int windowWidth) {
  // Below tablet width the phone layout has no side margins, so the cards get the window's full
  // width, which matches what rebuild passes to buildContent there.
  if (!isTabletWidth(windowWidth)) return windowWidth;
  // Example: a 1600-wide window counted as desktop has margins of 24, so if contentMaxWidth gives
  // 1260 the result is min(1552, 1260) - 28 = 1232. The 28 is twice the 14-pixel grid padding used
  // at tablet width.
  return std::min(windowWidth - 2 * outerMargin(windowWidth), HistoryController::contentMaxWidth(windowWidth)) - 28;
}

}  // namespace

// Only creates the empty page and body; no widgets for the sales exist until BuildWhenShown first
// runs rebuild, and the constructor starts no load.
HistoryScreen::HistoryScreen(HistoryController::Clock clock, QWidget* parent)
    : ShellTabScreen(parent), controller_(std::move(clock)) {
  setObjectName(QStringLiteral("Riwayat"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  scaffold_ = new PageScaffold(QStringLiteral("Riwayat Transaksi"), false, this);
  scaffold_->addRefreshAction([this] { controller_.reload(); });
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("historyBody"));
  scaffold_->setContent(body_);
  page->addWidget(scaffold_);
  new QVBoxLayout(body_);
  body_->layout()->setContentsMargins(0, 0, 0, 0);

  // Created after body_ has its layout, because rebuild clears and refills that layout.
  build_ = new BuildWhenShown(this, [this] { rebuild(); });
  // Each controller change asks for a rebuild rather than rebuilding at once, so several changes
  // in a row can share one build.
  connect(&controller_, &HistoryController::changed, this, [this] { build_->request(); });
}

// The first load starts here, at the shell's call, not in the constructor.
void HistoryScreen::startLoading() { controller_.reload(); }

void HistoryScreen::refreshData() { controller_.reload(); }
// Both refresh paths reload with the filter label and range unchanged.
void HistoryScreen::refreshAfterOutletSwitch() { controller_.reload(); }

void HistoryScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  // Only a change of layout needs new widgets; the rest stretches, up to a
  // cap that follows the window both ways.
  const int w = windowWidth();
  const bool tablet = isTabletWidth(w);
  // columns_ is 0 while loading, on error and when empty, so a column change is only checked while
  // cards are shown. The width used is the same one rebuild would pass to buildContent.
  const bool columnsChanged = columns_ != 0 && HistoryController::gridColumns(availableWidth(w), w) != columns_;
  if (tablet != tablet_ || isDesktopWidth(w) != desktop_ || columnsChanged) build_->request();
  // column_ is a QPointer and is null below tablet width, so this only touches the tablet column.
  if (column_) column_->setMaximumWidth(HistoryController::contentMaxWidth(w));
}

QListView* HistoryScreen::salesList() const { return list_; }

void HistoryScreen::rebuild() {
  // The offset is read before clearLayout destroys the old list and is set on the new list at the
  // end, so a rebuild after reload or resize tries to keep the reader's place.
  const int scroll = list_ ? list_->verticalScrollBar()->value() : 0;
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  WidgetParts::clearLayout(layout);
  // A raw pointer into the widgets just cleared; buildFilterBar sets it again below.
  filterButton_ = nullptr;

  const int w = windowWidth();
  tablet_ = isTabletWidth(w);
  desktop_ = isDesktopWidth(w);
  column_ = nullptr;
  auto* root = new QWidget;
  if (!tablet_) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFilterBar(false));
    // The note appears only after a successful load in which the server reported more sales than
    // arrived, e.g. "Hanya 100 transaksi terbaru dari 340 yang ditampilkan."
    if (auto total = controller_.cappedTotal(); total && !controller_.isLoading() && !controller_.error()) {
      auto* holder = new QWidget(root);
      auto* h = new QVBoxLayout(holder);
      h->setContentsMargins(16, 10, 16, 0);
      h->addWidget(SaleWidgets::cappedNote(QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan.")
                                               .arg(controller_.allSales().size())
                                               .arg(*total)));
      column->addWidget(holder);
    }
    // Stretch 1 gives the content all the height left under the bar and the note.
    column->addWidget(buildContent(w, false), 1);
  } else {
    const bool desktop = isDesktopWidth(w);
    const int margin = outerMargin(w);
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(margin, desktop ? 20 : 16, margin, desktop ? 20 : 16);
    auto* columnWidget = new QWidget(root);
    // The same cap that resizeEvent later adjusts through column_ without a rebuild.
    columnWidget->setMaximumWidth(HistoryController::contentMaxWidth(w));
    column_ = columnWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(desktop ? 16 : 12);
    column->addWidget(buildHeaderCard());
    column->addWidget(buildFilterBar(true));
    if (auto total = controller_.cappedTotal(); total && !controller_.isLoading() && !controller_.error()) {
      column->addWidget(SaleWidgets::cappedNote(QStringLiteral("Hanya %1 transaksi terbaru dari %2 yang ditampilkan.")
                                                    .arg(controller_.allSales().size())
                                                    .arg(*total)));
    }
    auto* card = RoundedBox::card(columnWidget);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(1, 1, 1, 1);
    // The grid is sized for the width inside the centred column and its card, not for the window.
    inside->addWidget(buildContent(availableWidth(w), true));
    column->addWidget(card, 1);
    outer->addWidget(columnWidget, 1);
  }
  layout->addWidget(root);
  // list_ is now the new list, or null when buildContent returned a loading, error or empty view.
  if (list_) list_->verticalScrollBar()->setValue(scroll);
}

QWidget* HistoryScreen::buildFilterBar(bool tablet) {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("filterBar"));
  auto* row = new QHBoxLayout(bar);
  // On phones the bar needs its own margins and a white strip with a bottom border; at tablet
  // width it sits bare in the column, whose spacing separates it.
  row->setContentsMargins(tablet ? 0 : 16, tablet ? 0 : 10, tablet ? 0 : 16, tablet ? 0 : 10);
  row->setSpacing(10);
  if (!tablet) {
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#filterBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppPalette::css(AppPalette::border)));
  }

  filterButton_ =
      SaleWidgets::filterBox({QStringLiteral("calendar"), controller_.filterLabel(), QStringLiteral("rangeButton"),
                              true, false, tablet ? AppPalette::white : AppPalette::page, 44},
                             bar);
  // The label is read at build time, so the accessible name follows the filter only because each
  // change triggers a rebuild.
  filterButton_->setAccessibleName(QStringLiteral("Filter Tanggal: ") + controller_.filterLabel());
  // The sheet runs as a coroutine held by scope_, so the click handler returns at once.
  connect(filterButton_, &QPushButton::clicked, this, [this] { scope_.start(showFilterOptions()); });
  row->addWidget(filterButton_, 1);
  // No count while loading, because the sales lists do not yet hold the new range's answer.
  if (!controller_.isLoading()) {
    QWidget* count = SaleWidgets::chip(QString(), countText(controller_.filteredSales().size()), AppPalette::primary,
                                       AppPalette::primaryTint, bar);
    count->setObjectName(QStringLiteral("countChip"));
    row->addWidget(count);
  }
  return bar;
}

// Only built at tablet width; on phones the filter bar carries the count by itself.
QWidget* HistoryScreen::buildHeaderCard() {
  auto* card = RoundedBox::card();
  card->setObjectName(QStringLiteral("headerCard"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(18, 16, 18, 16);
  row->setSpacing(14);
  row->addWidget(
      SaleWidgets::iconSquare(QStringLiteral("history"), AppPalette::primary, AppPalette::primaryTint, 44, card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(AppText::label(QStringLiteral("Ringkasan Riwayat"), 17, QFont::Bold, AppPalette::ink, card));
  QLabel* active = AppText::label(QStringLiteral("Filter aktif: ") + controller_.filterLabel(), 13, QFont::Normal,
                                  AppPalette::muted, card);
  active->setObjectName(QStringLiteral("activeFilter"));
  texts->addWidget(active);
  row->addLayout(texts, 1);
  // While loading, the chip shows a loading text in place of the count.
  const QString chipText = controller_.isLoading() ? QStringLiteral("Memuat data...")
                                                   : countText(controller_.filteredSales().size());
  QWidget* chip = SaleWidgets::chip(QString(), chipText, AppPalette::primary, AppPalette::primaryTint, card);
  chip->setObjectName(QStringLiteral("headerChip"));
  row->addWidget(chip);
  return card;
}

QWidget* HistoryScreen::buildContent(int contentWidth, bool tablet) {
  // Cleared first so that after a loading, error or empty result salesList returns null and
  // resizeEvent skips the column check.
  list_ = nullptr;
  columns_ = 0;
  if (controller_.isLoading()) return new LoadingView;
  // The error view's retry runs the same reload as the refresh action.
  if (const auto& error = controller_.error()) return new ErrorView(*error, [this] { controller_.reload(); });
  if (controller_.filteredSales().isEmpty()) {
    return new EmptyView(QStringLiteral("receipt_long"), QStringLiteral("Belum ada transaksi"),
                         QStringLiteral("Tidak ada transaksi untuk ") + controller_.filterLabel());
  }
  const int w = windowWidth();
  columns_ = HistoryController::gridColumns(contentWidth, w);
  const int spacing = isDesktopWidth(w) ? 14 : 12;

  HistorySaleDelegate::Grid grid;
  grid.columns = columns_;
  grid.padding = tablet ? 14 : 16;
  grid.gap = spacing;
  // A single column keeps a 12-pixel row gap even on desktop; e.g. at desktop width two columns
  // get gap and rowGap 14, one column gets gap 14 and rowGap 12.
  grid.rowGap = columns_ == 1 ? 12 : spacing;
  // Up to 100 cards: painted rows of one view, flowing into the columns.
  auto* list = new PressableRowListView(QStringLiteral("Riwayat Transaksi"));
  list->setObjectName(QStringLiteral("salesList"));
  // Left-to-right flow with wrapping makes items sit side by side and wrap into rows, which is how
  // the columns form.
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(true);
  list->viewport()->setCursor(Qt::PointingHandCursor);
  list->setItemDelegate(new HistorySaleDelegate(grid, list));
  // Parented to the list, so the model is deleted with the list at the next rebuild.
  auto* rows = new HistorySaleModel(controller_.filteredSales(), list);
  list->setModel(rows);
  // The pressed row is mapped back to its sale through the model, so the handler needs no copy of
  // the filtered list.
  connect(list, &PressableRowListView::rowPressed, this, [this, rows](int row) { showDetail(rows->sale(row)); });
  list_ = list;
  return list;
}

QCoro::Task<> HistoryScreen::showFilterOptions() {
  // The guard is checked after the await, since the screen may be gone once the sheet answers.
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  // An open sheet blocks a second one, e.g. from a double click.
  if (!nav || sheet_.isActive()) co_return;
  // "Hari Ini" chosen before midnight keeps the old day until chosen again.
  const QList<HistoryController::Preset> presets = HistoryController::presets(controller_.now());
  QList<OptionSheet::Option> options;
  for (const auto& preset : presets) {
    options.append(
        {preset.label, preset.label, QStringLiteral("calendar"), preset.label == controller_.filterLabel(), false});
  }
  options.append({kCustomKey, QStringLiteral("Pilih Tanggal..."), QStringLiteral("calendar"), false, true});
  BottomSheetOptions sheetOptions;
  sheetOptions.maxWidth = 560;
  sheet_ = nav->openBottomSheet(new OptionSheet(QStringLiteral("Filter Tanggal"), options, false), sheetOptions);
  QCoro::Task<std::optional<QString>> answer = sheet_.result<QString>();
  // No value when the sheet is dismissed without a choice; then nothing changes.
  const std::optional<QString> key = co_await std::move(answer);
  if (!alive || !key) co_return;
  if (*key == kCustomKey) {
    QCoro::Task<> picker = showDateRangePicker();
    // The picker's own coroutine sets the filter; this one only waits for it to finish.
    co_await std::move(picker);
    co_return;
  }
  for (const auto& preset : presets) {
    // The sheet's key is a preset label, so the matching preset passes its label and bounds to
    // setFilter.
    if (preset.label == *key) controller_.setFilter(preset.label, preset.start, preset.end);
  }
}

QCoro::Task<> HistoryScreen::showDateRangePicker() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav || picker_.isActive()) co_return;
  DatePickerDialog::Options options;
  options.mode = DatePickerDialog::Mode::Range;
  options.title = QStringLiteral("Pilih rentang tanggal");
  // The picker opens on the current filter's days.
  options.initialFirst = controller_.startDate().date();
  options.initialLast = controller_.endDate().date();
  options.firstDay = QDate(2020, 1, 1);
  // The last selectable day is today by the controller's clock, so no future day can be picked.
  options.lastDay = controller_.now().date();
  DialogOptions dialog;
  dialog.maxWidth = 420;
  picker_ = nav->openDialog(new DatePickerDialog(options), dialog);
  QCoro::Task<std::optional<DateRange>> answer = picker_.result<DateRange>();
  const std::optional<DateRange> range = co_await std::move(answer);
  if (!alive || !range) co_return;
  // Turns the picked days into a label and bounds from the first day's 00:00:00 to the last day's
  // 23:59:59.
  const HistoryController::Preset custom = HistoryController::customRange(range->first, range->last);
  controller_.setFilter(custom.label, custom.start, custom.end);
}

void HistoryScreen::showDetail(const SaleResponse& sale) {
  // The history neither waits for the page nor reloads when it closes.
  if (Navigator* nav = navigatorFor(this)) nav->pushRoute(new TransactionDetailScreen(sale));
}
