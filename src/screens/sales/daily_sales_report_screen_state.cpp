/*
 * Holds the daily sales report's state: the chosen day, the payment-method filter and the day's
 * sales, which SaleService loads and static helpers then filter and sum. reload hands _loadSales
 * to the task scope. Each load takes a new generation from _loads and drops its answer if a later
 * load has started or the scope's token no longer tests true, so only the day picked last fills
 * the screen. pickDate always reloads, while setPaymentFilter only emits changed, because the
 * filtered lists and sums are computed from _sales on every read. The static helpers work on plain
 * lists of sales and need no instance.
 */
#include "screens/sales/daily_sales_report_screen_state.h"

#include <QDebug>

#include <algorithm>

#include "models/formatters.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sales_load_failure.h"
#include "services/http/http_error.h"
#include "services/app/log_categories.h"

DailySalesReportScreenState::DailySalesReportScreenState(Clock clock, QObject* parent)
    : QObject(parent), _clock(std::move(clock)) {
  // The clock is stored by the initialiser list before this line runs, so a test clock decides the
  // starting day; only its date part is kept.
  _selectedDate = now().date();
}

// Without an injected clock, the system's local time is used.
QDateTime DailySalesReportScreenState::now() const { return _clock ? _clock() : QDateTime::currentDateTime(); }

const QList<PaymentMethodFilterOption>& DailySalesReportScreenState::paymentFilterOptions() {
  // A function-local static, built once on the first call; filterLabel searches this same list, so
  // a key added here gets its label there too.
  static const QList<PaymentMethodFilterOption> options = {
      {QStringLiteral("all"), QStringLiteral("Semua Metode"), QStringLiteral("filter")},
      {QStringLiteral("cash"), QStringLiteral("Tunai"), QStringLiteral("payments")},
      {QStringLiteral("qris"), QStringLiteral("QRIS"), QStringLiteral("qr_code")},
      {QStringLiteral("ewallet"), QStringLiteral("E-Wallet"), QStringLiteral("wallet")},
      {QStringLiteral("card"), QStringLiteral("Kartu"), QStringLiteral("credit_card")},
      {QStringLiteral("transfer"), QStringLiteral("Transfer"), QStringLiteral("account_balance")},
  };
  return options;
}

// The task is started without waiting for it; the screen follows progress through changed, which
// _loadSales emits.
void DailySalesReportScreenState::reload() { _scope.start(_loadSales()); }

void DailySalesReportScreenState::pickDate(const QDate& day) {
  _selectedDate = day;
  reload();
}

// The key is stored unchecked; filterLabel falls back to "Semua Metode" for a key not among the
// options.
void DailySalesReportScreenState::setPaymentFilter(const QString& key) {
  _paymentFilter = key;
  emit changed();
}

QCoro::Task<> DailySalesReportScreenState::_loadSales() {
  // The token and the generation are taken before the first await, so the checks after it compare
  // against this load and not a newer one.
  const TaskScope::Token alive = _scope.token();
  const quint64 request = _loads.next();
  _isLoading = true;
  // Clearing the error and setting loading before the request means the screen shows the spinner,
  // not a stale message from an earlier day.
  _error.reset();
  emit changed();

  // The chosen day at 00:00 is sent as both bounds, so the server is asked for that one day.
  const QString day = toApiDate(QDateTime(_selectedDate, QTime(0, 0)));
  qCDebug(lcScreens).noquote() << "[DailyReport] Loading sales for date:" << day;
  try {
    // At most kPerPage (500) sales arrive; when the page says more exist, isCapped holds and
    // page.total is kept for the screen.
    QCoro::Task<SalesPage> task = _saleService.getSalesPage(day, day, kPerPage);
    SalesPage page = co_await std::move(task);
    qCDebug(lcScreens).noquote() << "[DailyReport] Loaded" << page.sales.size() << "sales";
    // Only the answer for the day asked last is shown.
    if (!alive || !_loads.isCurrent(request)) co_return;
    // An uncapped answer resets the count, so a capped earlier day's total does not linger.
    _cappedTotal = page.isCapped() ? page.total : std::nullopt;
    _sales = sortNewestFirst(std::move(page.sales));
    _isLoading = false;
  } catch (const HttpError& e) {
    // Each catch repeats the staleness check, so a failed old request neither sets an error nor
    // ends the current load's spinner.
    if (!alive || !_loads.isCurrent(request)) co_return;
    // Both fallback texts passed here are kFailure.
    const QString text = salesLoadFailureText(e, QString::fromUtf8(kFailure), QString::fromUtf8(kFailure));
    qCDebug(lcScreens).noquote() << "[DailyReport] Status:" << salesLoadFailureStatus(e);
    qCDebug(lcScreens).noquote() << "[DailyReport] Message:" << text;
    _error = text;
    _isLoading = false;
  } catch (const std::exception& e) {
    if (!alive || !_loads.isCurrent(request)) co_return;
    // The exception text is cut to 300 characters for the log.
    qCDebug(lcScreens).noquote() << "[DailyReport] Error:" << QString::fromUtf8(e.what()).left(300);
    _error = QString::fromUtf8(kFailure);
    _isLoading = false;
  }
  // Reached after success and after either catch, never after a stale co_return, so a dropped
  // answer emits nothing.
  emit changed();
}

QList<SaleResponse> DailySalesReportScreenState::sortNewestFirst(QList<SaleResponse> sales) {
  // Sale times as milliseconds since the epoch; a missing date becomes 0, below any real time, so
  // such sales sort last.
  auto key = [](const SaleResponse& s) { return s.createdAt ? s.createdAt->toMSecsSinceEpoch() : qint64(0); };
  // The strict greater-than gives a descending order, and stable_sort keeps sales with equal keys
  // in the order the server sent them.
  std::stable_sort(sales.begin(), sales.end(), [&](const SaleResponse& a, const SaleResponse& b) { return key(a) > key(b); });
  return sales;
}

QList<SaleResponse> DailySalesReportScreenState::filterByMethod(const QList<SaleResponse>& sales, const QString& filterKey) {
  QList<SaleResponse> kept;
  for (const SaleResponse& s : sales)
    if (ReportLabels::_methodMatchesFilter(s.paymentMethod, filterKey)) kept.append(s);
  return kept;
}

QList<SaleResponse> DailySalesReportScreenState::withStatus(const QList<SaleResponse>& sales, const QString& status) {
  QList<SaleResponse> kept;
  for (const SaleResponse& s : sales)
    if (s.status.toLower() == status) kept.append(s);
  return kept;
}

double DailySalesReportScreenState::sumOfTotals(const QList<SaleResponse>& sales) {
  double sum = 0.0;
  // An empty list sums to 0.0.
  for (const SaleResponse& s : sales) sum += s.grandTotal;
  return sum;
}

// Example: sales cash 10, qris 30, cash 25 give rows cash (2, 35) and qris (1, 30); sorted by
// total, cash stays first. Each sale searches the rows linearly for its method.
QList<MethodAggregateRow> DailySalesReportScreenState::aggregateRows(const QList<SaleResponse>& counted) {
  QList<MethodAggregateRow> rows;
  for (const SaleResponse& s : counted) {
    const QString method = ReportLabels::_normalizeMethod(s.paymentMethod);
    auto it = std::find_if(rows.begin(), rows.end(), [&](const MethodAggregateRow& r) { return r.method == method; });
    if (it == rows.end()) {
      rows.append({method, 0, 0.0});
      // The iterator is taken after append, since the end iterator found before it does not point
      // at the new row and append may move the list's storage.
      it = rows.end() - 1;
    }
    it->count += 1;
    it->total += s.grandTotal;
  }
  // stable_sort keeps first-occurrence order among rows with equal totals.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const MethodAggregateRow& a, const MethodAggregateRow& b) { return a.total > b.total; });
  return rows;
}

QString DailySalesReportScreenState::filterLabel(const QString& key) {
  for (const auto& option : paymentFilterOptions())
    if (option.key == key) return option.label;
  // Any key not among the options reads as the all-methods label.
  return QStringLiteral("Semua Metode");
}
