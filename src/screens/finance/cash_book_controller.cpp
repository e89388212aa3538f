/*
 * Holds the current outlet's cash book and fetches it in three sequential requests. Each answer is
 * applied only while the controller is alive and the request is still the latest generation. Both
 * load() and clearForOutletSwitch() change the state and emit changed(), and the view reads the
 * result through the getters. A failed load also emits loadFailed().
 */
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
  // After this, every load() still running drops its answers at its next currency check.
  loads_.invalidate();
  expenseTransactions_.clear();
  incomeTransactions_.clear();
  // This counts as a list change, so the view also drops the old outlet's rows.
  ++listChanges_;
  totalExpense_ = 0.0;
  totalIncome_ = 0.0;
  hasBook_ = false;
  errorInPlace_.reset();
  isLoading_ = true;
  emit changed();
}

QCoro::Task<> CashBookController::load() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = loads_.next();
  isLoading_ = true;
  errorInPlace_.reset();
  emit changed();
  FinanceService service;
  std::exception_ptr failure;
  QList<FinanceTransaction> expenses;
  QList<FinanceTransaction> income;
  FinanceSummary summary;
  try {
    QCoro::Task<QList<FinanceTransaction>> expenseTask = service.getTransactionsByType(QStringLiteral("expense"));
    expenses = co_await std::move(expenseTask);
    // The check runs after each await, so a newer load or a destroyed controller stops before the
    // next request is sent.
    if (!alive || !loads_.isCurrent(request)) co_return;
    QCoro::Task<QList<FinanceTransaction>> incomeTask = service.getTransactionsByType(QStringLiteral("income"));
    income = co_await std::move(incomeTask);
    if (!alive || !loads_.isCurrent(request)) co_return;
    QCoro::Task<FinanceSummary> summaryTask = service.getSummary();
    summary = co_await std::move(summaryTask);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || !loads_.isCurrent(request)) co_return;
  isLoading_ = false;
  if (failure) {
    const QString message = QStringLiteral("Gagal memuat data: ") + errorText(failure);
    // When a book is already shown, its lists stay and only the snack bar reports the failure.
    if (!hasBook_) errorInPlace_ = message;
    emit changed();
    emit loadFailed(message);
    co_return;
  }
  expenseTransactions_ = newestFirst(std::move(expenses));
  incomeTransactions_ = newestFirst(std::move(income));
  ++listChanges_;
  totalExpense_ = summary.totalExpense;
  totalIncome_ = summary.totalIncome;
  hasBook_ = true;
  emit changed();
}
