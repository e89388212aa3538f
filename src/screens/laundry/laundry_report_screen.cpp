/*
 * Shows the laundry report: a bar with two date buttons above a scroll column. That column holds
 * the loading state, the error with a retry, or the two summary cards and the per-service table.
 * The controller holds the range and the data. Every changed signal refreshes the date labels and
 * rebuilds the column from scratch. A date button starts pickDate, which opens a day picker
 * bounded by the selectable range and passes a clamped pick to applyPick. Refresh, retry and the
 * first load all start the controller's fetch in the screen's scope.
 */
#include "screens/laundry/laundry_report_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/laundry/laundry_layout.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/amount_label.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/rounded_box.h"

namespace {

// Gives the day at midnight, which is what formatDayMonthYear is given.
QDateTime dayStart(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// The column shares of the service table: Layanan, Nota, Qty, Nilai.
constexpr int kColumnShares[] = {4, 2, 2, 3};

}  // namespace

LaundryReportScreen::LaundryReportScreen(Clock clock, QWidget* parent)
    : PageScaffold(QStringLiteral("Laporan Laundry"), true, parent),
      controller_(new LaundryReportController(std::move(clock), this)) {
  addRefreshAction([this] { scope_.start(controller_->fetch()); });
  // The date bar goes in at position 1 of the page layout, after its first item.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, buildDateBar());
  scrollArea()->setMaxColumnWidth(kLaundryColumnWidth);
  scrollArea()->setOuterMargins(16, 16, 16, 24);
  scrollArea()->column()->setSpacing(16);
  // Filled once here, so the buttons show the range before any changed signal arrives.
  refreshDateFields();
  // A page already taken off the navigator draws nothing more.
  connect(controller_, &LaundryReportController::changed, this, [this] {
    if (!isMounted(this)) return;
    refreshDateFields();
    showReportState();
  });
  connect(controller_, &LaundryReportController::fetchFinished, this, [this] {
    if (isMounted(this)) emit fetchFinished();
  });
  // The first load starts only after both connections are made, so the signals it emits reach the
  // screen.
  scope_.start(controller_->fetch());
}

QWidget* LaundryReportScreen::buildDateBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("laundryDateBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#laundryDateBar { background: white; border-bottom: 1px solid %1; }")
                         .arg(AppPalette::css(AppPalette::border)));
  auto* row = new QHBoxLayout(laundryBarColumn(bar));
  row->setContentsMargins(0, 10, 0, 12);
  row->setSpacing(12);
  startField_ = dateField(QStringLiteral("Dari"), true);
  endField_ = dateField(QStringLiteral("Sampai"), false);
  row->addWidget(startField_, 1);
  row->addWidget(endField_, 1);
  return bar;
}

QPushButton* LaundryReportScreen::dateField(const QString& label, bool start) {
  // Created without a parent; adding it to the bar's layout reparents it.
  auto* field = new QPushButton;
  field->setObjectName(start ? QStringLiteral("startDate") : QStringLiteral("endDate"));
  field->setCursor(Qt::PointingHandCursor);
  field->setMinimumHeight(56);
  field->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                      "QPushButton:hover, QPushButton:focus { border-color: %3; }")
                           .arg(AppPalette::css(AppPalette::page), AppPalette::css(AppPalette::border),
                                AppPalette::css(AppPalette::primaryLine)));
  auto* inside = new QHBoxLayout(field);
  inside->setContentsMargins(12, 6, 12, 6);
  inside->setSpacing(10);
  auto* icon = new QLabel(field);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("calendar"), AppPalette::primary, 20));
  // The icon and both labels let clicks through to the button beneath.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  QLabel* caption = AppText::label(label, 11.5, QFont::Medium, AppPalette::muted, field);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(caption);
  QLabel* value = AppText::label(QString(), 14.5, QFont::DemiBold, AppPalette::ink, field);
  // refreshDateFields finds this label again by this object name.
  value->setObjectName(QStringLiteral("dateValue"));
  value->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(value);
  inside->addLayout(texts, 1);
  // Each click starts its own picker task in the screen's scope. `start` tells which end of the
  // range the pick edits.
  connect(field, &QPushButton::clicked, this, [this, start] { scope_.start(pickDate(start)); });
  return field;
}

void LaundryReportScreen::refreshDateFields() {
  const auto set = [](QPushButton* field, const QString& label, const QDate& date) {
    const QString text = formatDayMonthYear(dayStart(date));
    // Relies on dateField having made a child named "dateValue".
    field->findChild<QLabel*>(QStringLiteral("dateValue"))->setText(text);
    // The accessible name carries both caption and date, as "Dari: " followed by the formatted
    // day.
    field->setAccessibleName(label + QStringLiteral(": ") + text);
  };
  set(startField_, QStringLiteral("Dari"), controller_->range().start);
  set(endField_, QStringLiteral("Sampai"), controller_->range().end);
}

void LaundryReportScreen::showReportState() {
  // Loading wins over an error, and an error wins over the content.
  if (controller_->isLoading()) {
    showLoading();
    return;
  }
  if (const std::optional<QString>& error = controller_->error()) {
    // The retry starts a fresh fetch, just like the refresh action.
    showError(*error, [this] { scope_.start(controller_->fetch()); });
    return;
  }
  QVBoxLayout* column = scrollArea()->column();
  // Every item is taken out, the stretch from the last build included. Widgets are deleted later
  // through deleteLater, and each emptied layout item is deleted here.
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  column->addWidget(buildSummaryCards());
  column->addWidget(buildServiceTable());
  column->addStretch(1);
  showContent();
}

QWidget* LaundryReportScreen::buildSummaryCards() {
  // The two cards share the row with equal stretch, so each takes half.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(summaryCard(AppPalette::primaryTint, AppPalette::primary, QStringLiteral("laundry"),
                                QStringLiteral("Total Kain Masuk"), QString::number(controller_->report().totalOrders),
                                QStringLiteral("totalOrders")),
                    1);
  layout->addWidget(summaryCard(AppPalette::successTint, AppPalette::successDark, QStringLiteral("wallet"),
                                QStringLiteral("Total Nilai"), formatRupiah(controller_->report().totalAmount),
                                QStringLiteral("totalAmount")),
                    1);
  return row;
}

QWidget* LaundryReportScreen::summaryCard(const QColor& tint, const QColor& colour, const QString& icon,
                                          const QString& label, const QString& value, const QString& name) {
  // Parentless until the caller adds it to a layout.
  auto* card = RoundedBox::card(nullptr, 16);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(8);
  auto* square = new QLabel(card);
  square->setFixedSize(38, 38);
  square->setAlignment(Qt::AlignCenter);
  square->setPixmap(AppIcons::pixmap(icon, colour, 20));
  square->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(AppPalette::css(tint)));
  column->addWidget(square);
  column->addWidget(AppText::label(label, 12.5, QFont::Medium, AppPalette::muted, card));
  // A count or an amount: whole, however narrow the card.
  auto* shown = new AmountLabel(value, card);
  // The caller's name ("totalOrders" or "totalAmount") lets each figure be looked up.
  shown->setObjectName(name);
  shown->setFont(AppTheme::font(20, QFont::Bold));
  shown->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::ink)));
  column->addWidget(shown);
  return card;
}

void LaundryReportScreen::tableRow(QGridLayout* grid, int row, const QStringList& cells, bool header) {
  for (int c = 0; c < cells.size(); ++c) {
    // Column 3 is Nilai, the amount column.
    const bool amount = c == 3;
    // The amount column keeps its amounts whole; the service name yields.
    QLabel* cell = amount && !header ? static_cast<QLabel*>(new AmountLabel(cells[c])) : new ElidedLabel(cells[c]);
    // Header cells are smaller and demi-bold. Body amounts are bold, and other body cells medium.
    cell->setFont(AppTheme::font(header ? 12.5 : 13.5, header ? QFont::DemiBold : (amount ? QFont::Bold : QFont::Medium)));
    cell->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(header ? AppPalette::muted : AppPalette::ink)));
    // Only the service name aligns left; counts, quantities and amounts align right.
    cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    // A zero minimum lets cells shrink below their text, so the widths follow the stretch shares.
    cell->setMinimumWidth(0);
    grid->addWidget(cell, row, c);
  }
}

QWidget* LaundryReportScreen::buildServiceTable() {
  auto* card = RoundedBox::card(nullptr, 16);
  card->setObjectName(QStringLiteral("serviceTable"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  column->addWidget(AppText::label(QStringLiteral("Rekap per Layanan"), 16, QFont::Bold, AppPalette::ink, card));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  // Shares 4:2:2:3 split the width into 11 parts: Layanan gets 4, Nota and Qty 2 each, Nilai 3.
  for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, kColumnShares[c]);
  tableRow(grid, 0, {QStringLiteral("Layanan"), QStringLiteral("Nota"), QStringLiteral("Qty"), QStringLiteral("Nilai")},
           true);
  auto* divider = new QFrame;
  divider->setProperty("variant", QStringLiteral("divider"));
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppPalette::css(AppPalette::border)));
  // The divider sits in grid row 1 across all four columns, so the data starts at row 2.
  grid->addWidget(divider, 1, 0, 1, 4);
  // With no services, the message takes row 2 and the loop below adds nothing.
  if (controller_->report().services.isEmpty()) {
    QLabel* none =
        AppText::label(QStringLiteral("Belum ada data pada rentang ini."), 13.5, QFont::Medium, AppPalette::muted);
    none->setObjectName(QStringLiteral("noServices"));
    grid->addWidget(none, 2, 0, 1, 4);
  }
  int row = 2;
  for (const LaundryServiceTotals& s : controller_->report().services) {
    // Each service fills the next grid row, in the order the report lists them.
    tableRow(grid, row++,
             {s.serviceName, QString::number(s.orderCount), formatQty(s.totalQty), formatRupiah(s.totalAmount)}, false);
  }
  column->addLayout(grid);
  return card;
}

QCoro::Task<> LaundryReportScreen::pickDate(bool start) {
  // The guard lets the coroutine tell, after the await, whether the screen still exists.
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  // Now is read once, so the initial date, the limits and the final clamp all use the same moment.
  const QDateTime now = controller_->now();
  const QDate current = start ? controller_->range().start : controller_->range().end;
  DatePickerDialog::Options options;
  options.mode = DatePickerDialog::Mode::Day;
  options.title = start ? QStringLiteral("Dari") : QStringLiteral("Sampai");
  // The current date is clamped first, so the picker opens inside its own limits. An end later
  // than the day after now opens on that day.
  options.initialFirst = LaundryReportRange::clampToSelectable(current, now);
  options.firstDay = LaundryReportRange::firstSelectable();
  options.lastDay = LaundryReportRange::lastSelectable(now);
  DialogOptions dialog;
  dialog.maxWidth = 420;
  RouteHandle picker = nav->openDialog(new DatePickerDialog(options), dialog);
  QCoro::Task<std::optional<DateRange>> asked = picker.result<DateRange>();
  const std::optional<DateRange> picked = co_await std::move(asked);
  // A destroyed screen, a dismissed picker or an invalid first date leaves the range as it is.
  if (!alive || !picked || !picked->first.isValid()) co_return;
  // The pick is clamped again, so the stored range stays within what the picker allowed.
  applyPick(start, LaundryReportRange::clampToSelectable(picked->first, now));
}
