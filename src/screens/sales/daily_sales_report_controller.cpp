/*
 * Loads one day's sales and derives the daily report's figures from them. `reload` starts
 * `loadSales` inside `scope_`. `loadSales` marks the state as loading and emits `changed`, then
 * asks `SaleService` for one page of up to `kPerPage` sales with the chosen day as both start and
 * end. It then stores the sales newest first, or a failure text, and emits `changed` again. The
 * static helpers are pure functions over sale lists, and the header's derived getters chain them,
 * so a filter change only needs `changed` while a new day needs a new request.
 */
#include "screens/sales/daily_sales_report_controller.h"

#include <QDebug>

#include <algorithm>

#include "base/log_categories.h"
#include "models/formatters.h"
#include "models/payment_vocabulary.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sales_load_failure.h"
#include "services/http/http_error.h"

DailySalesReportController::DailySalesReportController(Clock clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {
  // The first day comes from the injected clock, so a test clock fixes the day shown before any
  // pick.
  selectedDate_ = now().date();
}

// An empty `Clock` falls back to the system time.
QDateTime DailySalesReportController::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

const QList<PaymentMethodFilterOption>& DailySalesReportController::paymentFilterOptions() {
  // The list is built once, on the first call, as a function-local static; "all" comes first, then
  // each vocabulary kind in its order.
  static const QList<PaymentMethodFilterOption> options = [] {
    QList<PaymentMethodFilterOption> all{
        {QStringLiteral("all"), QStringLiteral("Semua Metode"), QStringLiteral("filter")}};
    for (const PaymentKind& kind : PaymentVocabulary::kinds()) all.append({kind.code, kind.reportLabel, kind.icon});
    return all;
  }();
  return options;
}

// Each reload starts a new load; an earlier one still running is left alone, and its answer is
// dropped by the request-number check.
void DailySalesReportController::reload() { scope_.start(loadSales()); }

void DailySalesReportController::pickDate(const QDate& day) {
  selectedDate_ = day;
  reload();
}

void DailySalesReportController::setPaymentFilter(const QString& key) {
  paymentFilter_ = key;
  emit changed();
}

QCoro::Task<> DailySalesReportController::loadSales() {
  const TaskScope::Token alive = scope_.token();
  // The number is taken before the first await, so a reload started meanwhile makes this one
  // stale.
  const quint64 request = loads_.next();
  isLoading_ = true;
  error_.reset();
  // The error is cleared and `changed` is emitted first, so the view shows loading instead of the
  // last report or failure.
  emit changed();

  const QString day = toApiDate(QDateTime(selectedDate_, QTime(0, 0)));
  qCDebug(lcScreens).noquote() << "[DailyReport] Loading sales for date:" << day;
  try {
    QCoro::Task<SalesPage> task = saleService_.getSalesPage(day, day, kPerPage);
    SalesPage page = co_await std::move(task);
    qCDebug(lcScreens).noquote() << "[DailyReport] Loaded" << page.sales.size() << "sales";
    // Only the answer for the day asked last is shown.
    if (!alive || !loads_.isCurrent(request)) co_return;
    // The capped total is cleared when this page is not capped, so a note from an earlier day does
    // not stay.
    cappedTotal_ = page.isCapped() ? page.total : std::nullopt;
    sales_ = sortNewestFirst(std::move(page.sales));
    isLoading_ = false;
  } catch (const HttpError& e) {
    if (!alive || !loads_.isCurrent(request)) co_return;
    const QString text = salesLoadFailureText(e, QString::fromUtf8(kFailure), QString::fromUtf8(kFailure));
    qCDebug(lcScreens).noquote() << "[DailyReport] Status:" << salesLoadFailureStatus(e);
    qCDebug(lcScreens).noquote() << "[DailyReport] Message:" << text;
    error_ = text;
    isLoading_ = false;
  } catch (const std::exception& e) {
    if (!alive || !loads_.isCurrent(request)) co_return;
    // The exception text is cut to 300 characters for the log.
    qCDebug(lcScreens).noquote() << "[DailyReport] Error:" << QString::fromUtf8(e.what()).left(300);
    error_ = QString::fromUtf8(kFailure);
    isLoading_ = false;
  }
  // Only a current load reaches this line, on success or after either caught failure; stale ones
  // return above without emitting.
  emit changed();
}

QList<SaleResponse> DailySalesReportController::sortNewestFirst(QList<SaleResponse> sales) {
  // An undated sale gets key 0. For sales at 10:00, undated and 09:00, the descending sort gives
  // 10:00, 09:00, undated.
  auto key = [](const SaleResponse& s) { return s.createdAt ? s.createdAt->toMSecsSinceEpoch() : qint64(0); };
  std::stable_sort(sales.begin(), sales.end(),
                   [&](const SaleResponse& a, const SaleResponse& b) { return key(a) > key(b); });
  return sales;
}

QList<SaleResponse> DailySalesReportController::filterByMethod(const QList<SaleResponse>& sales,
                                                               const QString& filterKey) {
  QList<SaleResponse> kept;
  for (const SaleResponse& s : sales)
    if (ReportLabels::methodMatchesFilter(s.paymentMethod, filterKey)) kept.append(s);
  return kept;
}

QList<SaleResponse> DailySalesReportController::withStatus(const QList<SaleResponse>& sales, const QString& status) {
  QList<SaleResponse> kept;
  for (const SaleResponse& s : sales)
    if (s.status.toLower() == status) kept.append(s);
  return kept;
}

double DailySalesReportController::sumOfTotals(const QList<SaleResponse>& sales) {
  double sum = 0.0;
  for (const SaleResponse& s : sales) sum += s.grandTotal;
  return sum;
}

QList<MethodAggregateRow> DailySalesReportController::aggregateRows(const QList<SaleResponse>& counted) {
  QList<MethodAggregateRow> rows;
  for (const SaleResponse& s : counted) {
    const QString method = ReportLabels::normalizeMethod(s.paymentMethod);
    // The search is linear over the rows made so far. For cash 10, qris 30 and cash 25, the rows
    // are cash (2, 35) then qris (1, 30), and cash stays first after the sort.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const MethodAggregateRow& r) { return r.method == method; });
    if (it == rows.end()) {
      rows.append({method, 0, 0.0});
      it = rows.end() - 1;
    }
    it->count += 1;
    it->total += s.grandTotal;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const MethodAggregateRow& a, const MethodAggregateRow& b) { return a.total > b.total; });
  return rows;
}

QString DailySalesReportController::filterLabel(const QString& key) {
  for (const auto& option : paymentFilterOptions())
    if (option.key == key) return option.label;
  // An unknown key gets the same label as "all".
  return QStringLiteral("Semua Metode");
}
