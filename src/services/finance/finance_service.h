#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "models/finance_category.h"
#include "models/finance_transaction.h"
#include "services/http/http_types.h"

// The server's income and expense totals of the current outlet.
struct FinanceSummary {
  double totalIncome = 0.0;
  double totalExpense = 0.0;
};

// The cash book's requests. A plain object without state: the reading
// requests send the stored outlet (when above 0) as "outlet_id", the two
// writing requests never do. Every failure travels to the caller.
class FinanceService {
 public:
  // Only the first page: at most the 100 entries the server puts first.
  QCoro::Task<QList<FinanceTransaction>> getTransactions(QString type);
  QCoro::Task<QList<FinanceTransaction>> getTransactionsByType(QString type);
  QCoro::Task<FinanceSummary> getSummary();
  // `idempotencyKey` goes out as "Idempotency-Key", so resending the same
  // entry after a lost answer stores it once.
  QCoro::Task<FinanceTransaction> addTransaction(FinanceTransaction entry, QString idempotencyKey = {});
  QCoro::Task<QList<FinanceCategory>> getCategories(QString type);
  QCoro::Task<FinanceCategory> createCategory(QString name, QString type);

  static QList<FinanceTransaction> readTransactions(const HttpResponse& response);
  static QList<FinanceCategory> readCategories(const HttpResponse& response);
  static FinanceSummary readSummary(const HttpResponse& response);
};
