/*
 * Holds the sales history's loaded sales and chosen range and runs the load behind them. reload
 * starts _loadSales in a task scope; it marks loading, emits changed, asks the sale service for up
 * to kPerPage sales between the range's bounds, filters them on the client and emits changed
 * again. Each load takes a new request generation, so an answer for an older range is dropped
 * without touching state or emitting. Presets, custom ranges and the grid and width rules are
 * static helpers the screen calls.
 */
#include "screens/sales/history_screen_state.h"

#include <QDebug>

#include "models/formatters.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sales_load_failure.h"
#include "services/http/http_error.h"
#include "theme/breakpoints.h"
#include "services/app/log_categories.h"

namespace {

QDateTime startOfDay(const QDate& day) { return QDateTime(day, QTime(0, 0, 0)); }
// A day ends at 23:59:59; filterByRange still compares against the next midnight, so fractions of
// the last second are kept.
QDateTime endOfDay(const QDate& day) { return QDateTime(day, QTime(23, 59, 59)); }

}  // namespace

HistoryScreenState::HistoryScreenState(Clock clock, QObject* parent) : QObject(parent), _clock(std::move(clock)) {
  // The initial range is today, matching the default label "Hari Ini".
  const QDate today = now().date();
  _startDate = startOfDay(today);
  _endDate = endOfDay(today);
}

QDateTime HistoryScreenState::now() const { return _clock ? _clock() : QDateTime::currentDateTime(); }

void HistoryScreenState::reload() { _scope.start(_loadSales()); }

QCoro::Task<> HistoryScreenState::_loadSales() {
  const TaskScope::Token alive = _scope.token();
  // Taken before any await, so a later reload makes this request stale.
  const quint64 request = _loads.next();
  _isLoading = true;
  _error.reset();
  // Emitted before the network call so the screen can show the loading view at once.
  emit changed();

  const QString from = toApiDate(_startDate);
  const QString to = toApiDate(_endDate);
  try {
    QCoro::Task<SalesPage> task = _saleService.getSalesPage(from, to, kPerPage);
    SalesPage page = co_await std::move(task);
    // A reload that started later owns the screen; this answer is for an
    // older range (or the screen is gone).
    if (!alive || !_loads.isCurrent(request)) co_return;
    // A page that is not capped clears any total left from an earlier load.
    _cappedTotal = page.isCapped() ? page.total : std::nullopt;
    _allSales = std::move(page.sales);
    // The answer is filtered again by the same bounds on the client side.
    _applyDateFilter();
    _isLoading = false;
  } catch (const HttpError& e) {
    if (!alive || !_loads.isCurrent(request)) co_return;
    const QString text = salesLoadFailureText(e, QString::fromUtf8(kHttpFailure), QString::fromUtf8(kOtherFailure));
    qCDebug(lcScreens).noquote() << "[History] Status:" << salesLoadFailureStatus(e) << "Message:" << text;
    _error = text;
    _isLoading = false;
  } catch (const std::exception& e) {
    if (!alive || !_loads.isCurrent(request)) co_return;
    // The exception text is cut to 300 characters for the log; the user only sees the fixed
    // failure text.
    qCDebug(lcScreens).noquote() << "[History] Error:" << QString::fromUtf8(e.what()).left(300);
    _error = QString::fromUtf8(kOtherFailure);
    _isLoading = false;
  }
  // Reached only by the current request; stale answers return above without emitting.
  emit changed();
}

void HistoryScreenState::_setFilter(const QString& label, const QDateTime& start, const QDateTime& end) {
  _filterLabel = label;
  _startDate = start;
  _endDate = end;
  reload();
}

void HistoryScreenState::_applyDateFilter() { _filteredSales = filterByRange(_allSales, _startDate, _endDate); }

QList<SaleResponse> HistoryScreenState::filterByRange(const QList<SaleResponse>& sales, const QDateTime& start,
                                                      const QDateTime& end) {
  // The end is exclusive at the next day's 00:00, so a sale stamped
  // 23:59:59.5 on the last day stays in.
  const QDateTime after = startOfDay(end.date().addDays(1));
  QList<SaleResponse> kept;
  for (const SaleResponse& sale : sales) {
    // A sale with no createdAt is kept whatever the range.
    if (!sale.createdAt || (*sale.createdAt >= start && *sale.createdAt < after)) kept.append(sale);
  }
  return kept;
}

QList<HistoryScreenState::Preset> HistoryScreenState::presets(const QDateTime& now) {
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

HistoryScreenState::Preset HistoryScreenState::customRange(const QDate& first, const QDate& last) {
  return {HistoryLabels::_formatShortDate(first) + QStringLiteral(" - ") + HistoryLabels::_formatShortDate(last),
          startOfDay(first), endOfDay(last)};
}

int HistoryScreenState::_gridColumns(int availableWidth, int windowWidth) {
  // Example: 900 gives 2 columns; 700 gives 2 in a tablet-width window and 1 below it.
  if (availableWidth >= 1180) return 3;
  if (availableWidth >= 760) return 2;
  return isTabletWidth(windowWidth) ? 2 : 1;
}

int HistoryScreenState::_contentMaxWidth(int windowWidth) {
  // Checked from the widest window down, so the first bound reached decides.
  if (windowWidth >= 1850) return 1380;
  if (windowWidth >= 1500) return 1260;
  if (windowWidth >= 1080) return 1140;
  return windowWidth;
}
