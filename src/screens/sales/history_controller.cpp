/*
 * Holds the sales history's state: the chosen range with its label, the sales the server sent and
 * the part of them inside the range, plus static helpers for the range presets and the card grid's
 * sizes. The range starts as today, 00:00:00 to 23:59:59, by the injected clock. setFilter
 * replaces label and range and reloads. loadSales asks the server for the range, drops an answer
 * when a newer load started or the scope's token no longer tests true, stores it, and
 * applyDateFilter narrows it again on the client into filteredSales_. The screen redraws on
 * changed.
 */
#include "screens/sales/history_controller.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/formatters.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sales_load_failure.h"
#include "services/http/http_error.h"
#include "theme/breakpoints.h"

namespace {

// The end is set to 23:59:59 to the second; filterByRange does not depend on that, as it cuts at
// the next day's midnight.
QDateTime startOfDay(const QDate& day) { return QDateTime(day, QTime(0, 0, 0)); }
QDateTime endOfDay(const QDate& day) { return QDateTime(day, QTime(23, 59, 59)); }

}  // namespace

HistoryController::HistoryController(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
  const QDate today = now().date();
  startDate_ = startOfDay(today);
  endDate_ = endOfDay(today);
}

// Without an injected clock, the system's local time is read.
QDateTime HistoryController::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void HistoryController::reload() { scope_.start(loadSales()); }

QCoro::Task<> HistoryController::loadSales() {
  // The token and generation are taken before any await, so the checks below tell whether a later
  // setFilter or reload has taken over.
  const TaskScope::Token alive = scope_.token();
  const quint64 request = loads_.next();
  isLoading_ = true;
  error_.reset();
  emit changed();

  // Both bounds are read from the range as it stands when this load starts.
  const QString from = toApiDate(startDate_);
  const QString to = toApiDate(endDate_);
  try {
    QCoro::Task<SalesPage> task = saleService_.getSalesPage(from, to, kPerPage);
    SalesPage page = co_await std::move(task);
    // A reload that started later owns the screen; this answer is for an
    // older range (or the screen is gone).
    if (!alive || !loads_.isCurrent(request)) co_return;
    cappedTotal_ = page.isCapped() ? page.total : std::nullopt;
    allSales_ = std::move(page.sales);
    // Must follow the assignment to allSales_, since it filters that list.
    applyDateFilter();
    isLoading_ = false;
  } catch (const HttpError& e) {
    if (!alive || !loads_.isCurrent(request)) co_return;
    // HTTP failures fall back to kHttpFailure and others to kOtherFailure, so the two cases read
    // differently.
    const QString text = salesLoadFailureText(e, QString::fromUtf8(kHttpFailure), QString::fromUtf8(kOtherFailure));
    qCDebug(lcScreens).noquote() << "[History] Status:" << salesLoadFailureStatus(e) << "Message:" << text;
    error_ = text;
    isLoading_ = false;
  } catch (const std::exception& e) {
    if (!alive || !loads_.isCurrent(request)) co_return;
    // The exception text is cut to 300 characters for the log.
    qCDebug(lcScreens).noquote() << "[History] Error:" << QString::fromUtf8(e.what()).left(300);
    error_ = QString::fromUtf8(kOtherFailure);
    isLoading_ = false;
  }
  emit changed();
}

// The label is stored as given and not checked against the range; changed is emitted by the load
// that reload starts.
void HistoryController::setFilter(const QString& label, const QDateTime& start, const QDateTime& end) {
  filterLabel_ = label;
  startDate_ = start;
  endDate_ = end;
  reload();
}

// Only recomputes filteredSales_; it emits nothing, and loadSales emits changed afterwards.
void HistoryController::applyDateFilter() { filteredSales_ = filterByRange(allSales_, startDate_, endDate_); }

QList<SaleResponse> HistoryController::filterByRange(const QList<SaleResponse>& sales, const QDateTime& start,
                                                     const QDateTime& end) {
  // The end is exclusive at the next day's 00:00, so a sale stamped
  // 23:59:59.5 on the last day stays in.
  const QDateTime after = startOfDay(end.date().addDays(1));
  QList<SaleResponse> kept;
  for (const SaleResponse& sale : sales) {
    // A sale without createdAt passes without any comparison.
    if (!sale.createdAt || (*sale.createdAt >= start && *sale.createdAt < after)) kept.append(sale);
  }
  return kept;
}

// Each range counts today: "7 Hari Terakhir" on 10 Mar runs from 4 Mar 00:00:00 to 10 Mar
// 23:59:59. "Semua" starts at 1 Jan 2000.
QList<HistoryController::Preset> HistoryController::presets(const QDateTime& now) {
  const QDate today = now.date();
  const QDateTime endOfToday = endOfDay(today);
  return {
      {QStringLiteral("Hari Ini"), startOfDay(today), endOfToday},
      {QStringLiteral("Kemarin"), startOfDay(today.addDays(-1)), endOfDay(today.addDays(-1))},
      {QStringLiteral("7 Hari Terakhir"), startOfDay(today.addDays(-6)), endOfToday},
      {QStringLiteral("30 Hari Terakhir"), startOfDay(today.addDays(-29)), endOfToday},
      {QStringLiteral("Semua"), startOfDay(QDate(2000, 1, 1)), endOfToday},
  };
}

HistoryController::Preset HistoryController::customRange(const QDate& first, const QDate& last) {
  // The label joins both short dates with " - "; the bounds are the first day's start and the last
  // day's end.
  return {HistoryLabels::formatShortDate(first) + QStringLiteral(" - ") + HistoryLabels::formatShortDate(last),
          startOfDay(first), endOfDay(last)};
}

// Example: 900 available gives 2 columns; 700 gives 2 only when isTabletWidth holds for the
// window, else 1.
int HistoryController::gridColumns(int availableWidth, int windowWidth) {
  if (availableWidth >= 1180) return 3;
  if (availableWidth >= 760) return 2;
  return isTabletWidth(windowWidth) ? 2 : 1;
}

// Windows under 1080 wide give the content their whole width.
int HistoryController::contentMaxWidth(int windowWidth) {
  if (windowWidth >= 1850) return 1380;
  if (windowWidth >= 1500) return 1260;
  if (windowWidth >= 1080) return 1140;
  return windowWidth;
}
