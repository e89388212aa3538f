#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "models/sale_response.h"
#include "services/app/task_scope.h"
#include "services/sales/sale_service.h"

// One choice of the report's payment-method filter.
struct PaymentMethodFilterOption {
  QString key;
  QString label;
  QString icon;  // an AppIcons name
};

// One line of the method breakdown: a normalised method, its count of
// counted sales and the sum of their grand totals.
struct MethodAggregateRow {
  QString method;
  int count = 0;
  double total = 0.0;
  bool operator==(const MethodAggregateRow&) const = default;
};

// The daily report's state and rules, without widgets: the day, the method
// filter, the day's sales newest first and everything summed from them. The
// sums are computed afresh from the sales and the filter on every call, so a
// filter change only needs a redraw.
class DailySalesReportScreenState : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 500;
  static constexpr const char* kFailure = "Gagal memuat laporan harian.";

  using Clock = std::function<QDateTime()>;
  explicit DailySalesReportScreenState(Clock clock = {}, QObject* parent = nullptr);

  // The six filter options, in the sheet's order.
  static const QList<PaymentMethodFilterOption>& paymentFilterOptions();

  void reload();
  [[nodiscard]] QCoro::Task<> _loadSales();
  // A confirmed day from the picker: set, then reload (also the same day).
  void pickDate(const QDate& day);
  // Only recomputes; no request.
  void setPaymentFilter(const QString& key);

  // Newest first; a sale without a date counts as 1 January 1970 UTC and so
  // goes to the end. Sales of the same moment keep the server's order.
  static QList<SaleResponse> sortNewestFirst(QList<SaleResponse> sales);
  static QList<SaleResponse> filterByMethod(const QList<SaleResponse>& sales, const QString& filterKey);
  // Of `sales`, those whose lower-cased status is exactly `status`.
  static QList<SaleResponse> withStatus(const QList<SaleResponse>& sales, const QString& status);
  static double sumOfTotals(const QList<SaleResponse>& sales);
  // Grouped by normalised method at its first occurrence, then sorted by
  // total, largest first; equal totals keep the order of first occurrence.
  static QList<MethodAggregateRow> aggregateRows(const QList<SaleResponse>& counted);
  static QString filterLabel(const QString& key);

  // The derived values for the present sales and filter.
  QList<SaleResponse> _filteredSales() const { return filterByMethod(_sales, _paymentFilter); }
  QList<SaleResponse> _salesTerhitung() const { return withStatus(_filteredSales(), QStringLiteral("completed")); }
  QList<SaleResponse> _salesVoid() const { return withStatus(_filteredSales(), QStringLiteral("voided")); }
  int _filteredTotalTransactions() const { return int(_salesTerhitung().size()); }
  double _filteredTotalSales() const { return sumOfTotals(_salesTerhitung()); }
  double _totalVoid() const { return sumOfTotals(_salesVoid()); }
  QList<MethodAggregateRow> _methodAggregateRows() const { return aggregateRows(_salesTerhitung()); }
  QString _activePaymentFilterLabel() const { return filterLabel(_paymentFilter); }

  QDateTime now() const;
  const QDate& selectedDate() const { return _selectedDate; }
  const QString& paymentFilter() const { return _paymentFilter; }
  const QList<SaleResponse>& sales() const { return _sales; }
  bool isLoading() const { return _isLoading; }
  const std::optional<QString>& error() const { return _error; }
  // The server's count of the day's sales, when it said more exist than arrived.
  std::optional<qint64> cappedTotal() const { return _cappedTotal; }

 signals:
  void changed();

 private:
  Clock _clock;
  SaleService _saleService;
  QDate _selectedDate;
  QString _paymentFilter = QStringLiteral("all");
  QList<SaleResponse> _sales;
  bool _isLoading = true;
  std::optional<QString> _error;
  std::optional<qint64> _cappedTotal;
  RequestGeneration _loads;
  TaskScope _scope{QStringLiteral("[DailyReport]")};
};
