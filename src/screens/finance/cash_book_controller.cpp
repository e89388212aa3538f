#include "screens/finance/cash_book_controller.h"

#include <algorithm>

#include "services/http/error_text.h"

CashBookController::CashBookController(QObject* parent) : QObject(parent) {}

QList<FinanceTransaction> CashBookController::newestFirst(QList<FinanceTransaction> entries) {
  // Stable, so entries of one date keep the server's order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FinanceTransaction& a, const FinanceTransaction& b) { return a.date > b.date; });
  return entries;
}

void CashBookController::clearForOutletSwitch() {
  _loads.invalidate();
  _expenseTransactions.clear();
  _incomeTransactions.clear();
  ++_listChanges;
  _totalExpense = 0.0;
  _totalIncome = 0.0;
  _hasBook = false;
  _errorInPlace.reset();
  _isLoading = true;
  emit changed();
}

QCoro::Task<> CashBookController::load() {
  const TaskScope::Token alive = _scope.token();
  const quint64 request = _loads.next();
  _isLoading = true;
  _errorInPlace.reset();
  emit changed();
  FinanceService service;
  std::exception_ptr failure;
  QList<FinanceTransaction> expenses;
  QList<FinanceTransaction> income;
  FinanceSummary summary;
  try {
    QCoro::Task<QList<FinanceTransaction>> expenseTask = service.getTransactionsByType(QStringLiteral("expense"));
    expenses = co_await std::move(expenseTask);
    if (!alive || !_loads.isCurrent(request)) co_return;
    QCoro::Task<QList<FinanceTransaction>> incomeTask = service.getTransactionsByType(QStringLiteral("income"));
    income = co_await std::move(incomeTask);
    if (!alive || !_loads.isCurrent(request)) co_return;
    QCoro::Task<FinanceSummary> summaryTask = service.getSummary();
    summary = co_await std::move(summaryTask);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || !_loads.isCurrent(request)) co_return;
  _isLoading = false;
  if (failure) {
    const QString message = QStringLiteral("Gagal memuat data: ") + errorText(failure);
    if (!_hasBook) _errorInPlace = message;
    emit changed();
    emit loadFailed(message);
    co_return;
  }
  _expenseTransactions = newestFirst(std::move(expenses));
  _incomeTransactions = newestFirst(std::move(income));
  ++_listChanges;
  _totalExpense = summary.totalExpense;
  _totalIncome = summary.totalIncome;
  _hasBook = true;
  emit changed();
}
