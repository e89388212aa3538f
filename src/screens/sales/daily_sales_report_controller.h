#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/sale_response.h"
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
class DailySalesReportController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 500;
  static constexpr const char* kFailure = "Gagal memuat laporan harian.";

  using Clock = std::function<QDateTime()>;
  explicit DailySalesReportController(Clock clock = {}, QObject* parent = nullptr);

  // "Semua Metode", then every payment method of the vocabulary, in the
  // sheet's order.
  static const QList<PaymentMethodFilterOption>& paymentFilterOptions();

  void reload();
  [[nodiscard]] QCoro::Task<> loadSales();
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
  QList<SaleResponse> filteredSales() const { return filterByMethod(sales_, paymentFilter_); }
  QList<SaleResponse> salesTerhitung() const { return withStatus(filteredSales(), QStringLiteral("completed")); }
  QList<SaleResponse> salesVoid() const { return withStatus(filteredSales(), QStringLiteral("voided")); }
  int filteredTotalTransactions() const { return int(salesTerhitung().size()); }
  double filteredTotalSales() const { return sumOfTotals(salesTerhitung()); }
  double totalVoid() const { return sumOfTotals(salesVoid()); }
  QList<MethodAggregateRow> methodAggregateRows() const { return aggregateRows(salesTerhitung()); }
  QString activePaymentFilterLabel() const { return filterLabel(paymentFilter_); }

  QDateTime now() const;
  const QDate& selectedDate() const { return selectedDate_; }
  const QString& paymentFilter() const { return paymentFilter_; }
  const QList<SaleResponse>& sales() const { return sales_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& error() const { return error_; }
  // The server's count of the day's sales, when it said more exist than arrived.
  std::optional<qint64> cappedTotal() const { return cappedTotal_; }

 signals:
  void changed();

 private:
  Clock clock_;
  SaleService saleService_;
  QDate selectedDate_;
  QString paymentFilter_ = QStringLiteral("all");
  QList<SaleResponse> sales_;
  bool isLoading_ = true;
  std::optional<QString> error_;
  std::optional<qint64> cappedTotal_;
  RequestGeneration loads_;
  TaskScope scope_{QStringLiteral("[DailyReport]")};
};
