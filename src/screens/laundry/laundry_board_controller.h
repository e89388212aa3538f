#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

#include "base/task_scope.h"
#include "models/laundry/laundry_order.h"
#include "services/laundry/laundry_service.h"

// The order board's state and rules, without widgets: the list, the filter,
// the debounced search, and the per-order actions with their busy marks.
class LaundryBoardController : public QObject {
  Q_OBJECT

 public:
  explicit LaundryBoardController(QObject* parent = nullptr);

  static constexpr std::chrono::milliseconds kSearchDebounce{400};

  const QList<LaundryOrder>& orders() const { return orders_; }
  bool isLoading() const { return isLoading_; }
  const QString& statusFilter() const { return statusFilter_; }
  const QString& search() const { return search_; }
  // An action of this order is running: its buttons are off.
  bool isBusy(qint64 orderId) const { return busyIds_.contains(orderId); }

  // Reloads the list; never fails. Overlapping loads end on the answer of the
  // one started last.
  [[nodiscard]] QCoro::Task<> fetch();
  // A chip: a new filter reloads, the current one does nothing.
  void setStatus(const QString& status);
  // Every edit of the search field: the search applies 400 ms after the last.
  void onSearchChanged(const QString& text);
  // One status step or a cancellation. Refused (nothing sent) while another
  // action of the same order runs.
  [[nodiscard]] QCoro::Task<> moveStatus(LaundryOrder order, QString status);
  // Records the payment with `method`; refused like moveStatus.
  [[nodiscard]] QCoro::Task<> pay(LaundryOrder order, QString method);

 signals:
  void changed();
  // An order's busy mark came or went.
  void busyChanged(qint64 orderId);
  // A message for the user; `error` picks the red bar.
  void snack(const QString& message, bool error);
  // A load ended (applied or superseded), for tests.
  void fetchFinished();

 private:
  void setBusy(qint64 orderId, bool busy);
  // One order action: refused while the order is busy; marks it busy, sends,
  // says how it went, reloads after a success and frees the order.
  [[nodiscard]] QCoro::Task<> runAction(qint64 orderId, std::function<QCoro::Task<LaundryOrder>()> send, QString done,
                                        QString failed);
  // The message of a failed action: the server's, else `fallback`.
  static QString errorText(const std::exception_ptr& error, const QString& fallback);

  LaundryService service_;
  QList<LaundryOrder> orders_;
  bool isLoading_ = true;
  QString statusFilter_;
  QString search_;
  QString pendingSearch_;
  QSet<qint64> busyIds_;
  QTimer debounce_;
  RequestGeneration loads_;
  TaskScope scope_{QStringLiteral("[LaundryBoard]")};
};
