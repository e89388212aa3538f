#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/finance_transaction.h"
#include "services/finance/finance_service.h"

// The cash book of the current outlet without its widgets: the two entry
// lists (newest first), the server's totals and the loading state. A reload
// replaces them only when all three requests succeeded; only the latest
// reload's answers are applied.
class CashBookController : public QObject {
  Q_OBJECT

 public:
  explicit CashBookController(QObject* parent = nullptr);

  const QList<FinanceTransaction>& expenseTransactions() const { return expenseTransactions_; }
  const QList<FinanceTransaction>& incomeTransactions() const { return incomeTransactions_; }
  double totalExpense() const { return totalExpense_; }
  double totalIncome() const { return totalIncome_; }
  double difference() const { return totalIncome_ - totalExpense_; }
  bool isLoading() const { return isLoading_; }
  // A failure with nothing of this outlet loaded to keep: shown in place of
  // the lists instead of two empty lists that would read as "no entries".
  const std::optional<QString>& errorInPlace() const { return errorInPlace_; }
  // Grows each time the entry lists are replaced or cleared, so that a view
  // rebuilds its rows only when they changed (not when a reload starts).
  int listChanges() const { return listChanges_; }

  // Expense entries, then income entries, then the totals, each after the
  // previous answer; a failure skips the rest and keeps what was shown.
  [[nodiscard]] QCoro::Task<> load();
  // The outlet changed: the previous outlet's book goes at once and every
  // reload still running is ignored.
  void clearForOutletSwitch();

  static QList<FinanceTransaction> newestFirst(QList<FinanceTransaction> entries);

 signals:
  void changed();
  // "Gagal memuat data: " and the error's text.
  void loadFailed(const QString& message);

 private:
  TaskScope scope_;
  RequestGeneration loads_;
  QList<FinanceTransaction> expenseTransactions_;
  QList<FinanceTransaction> incomeTransactions_;
  double totalExpense_ = 0.0;
  double totalIncome_ = 0.0;
  bool isLoading_ = true;
  bool hasBook_ = false;
  int listChanges_ = 0;
  std::optional<QString> errorInPlace_;
};
