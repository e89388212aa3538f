/*
 * Keeps the laundry board's orders in step with LaundryService. fetch() loads orders for the
 * applied search and status filter, and setStatus() reloads at once. Search edits restart a
 * single-shot timer, so only the last edit in a burst triggers a load. Order actions share
 * runAction(), which marks the order busy, sends one request, reports through snack() and reloads
 * after a success. Overlapping loads are ordered by the loads_ generation.
 */
#include "screens/laundry/laundry_board_controller.h"

#include <QUuid>

#include "services/http/http_error.h"

LaundryBoardController::LaundryBoardController(QObject* parent) : QObject(parent) {
  debounce_.setSingleShot(true);
  debounce_.setInterval(kSearchDebounce);
  // The text moves into search_ only when the timer fires, so search() keeps returning the applied
  // query while edits are pending.
  connect(&debounce_, &QTimer::timeout, this, [this] {
    search_ = pendingSearch_;
    scope_.start(fetch());
  });
}

QCoro::Task<> LaundryBoardController::fetch() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = loads_.next();
  isLoading_ = true;
  emit changed();

  std::optional<LaundryOrderPage> page;
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrderPage> load =
        service_.getOrders(search_.isEmpty() ? std::nullopt : std::optional<QString>(search_), statusFilter_);
    page = co_await std::move(load);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // A superseded load still emits fetchFinished(), but it leaves isLoading_ and orders_ to the
  // newer load.
  if (!loads_.isCurrent(request)) {
    emit fetchFinished();
    co_return;
  }
  isLoading_ = false;
  if (page) {
    orders_ = std::move(page->items);
  } else {
    // A failed load empties the list instead of keeping the old orders.
    orders_.clear();
    emit snack(errorText(failure, QStringLiteral("Gagal memuat data laundry")), true);
  }
  emit changed();
  emit fetchFinished();
}

void LaundryBoardController::setStatus(const QString& status) {
  if (status == statusFilter_) return;
  statusFilter_ = status;
  emit changed();
  scope_.start(fetch());
}

void LaundryBoardController::onSearchChanged(const QString& text) {
  pendingSearch_ = text;
  debounce_.start();
}

void LaundryBoardController::setBusy(qint64 orderId, bool busy) {
  if (busy) busyIds_.insert(orderId);
  else busyIds_.remove(orderId);
  emit busyChanged(orderId);
}

// An HttpError gives the server's message, or the fallback when there is none. Any other
// exception, and a null pointer, give the generic text.
QString LaundryBoardController::errorText(const std::exception_ptr& error, const QString& fallback) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const HttpError& e) {
    return e.serverMessage().value_or(fallback);
  } catch (...) {
  }
  return QStringLiteral("Terjadi kesalahan");
}

QCoro::Task<> LaundryBoardController::runAction(qint64 orderId, std::function<QCoro::Task<LaundryOrder>()> send,
                                                QString done, QString failed) {
  if (isBusy(orderId)) co_return;
  const TaskScope::Token alive = scope_.token();
  setBusy(orderId, true);
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrder> sent = send();
    co_await std::move(sent);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (!failure) {
    emit snack(done, false);
    QCoro::Task<> reload = fetch();
    co_await std::move(reload);
    if (!alive) co_return;
  } else {
    emit snack(errorText(failure, failed), true);
  }
  // After a success, the order is freed only once the reload has ended, so its buttons stay off
  // until the new list arrives.
  setBusy(orderId, false);
}

QCoro::Task<> LaundryBoardController::moveStatus(LaundryOrder order, QString status) {
  const qint64 id = order.id;
  QCoro::Task<> action = runAction(
      id,
      [this, id, status] {
        // A fresh UUID without braces is made each time send runs, and runAction runs it once per
        // action.
        return service_.updateStatus(id, status, QUuid::createUuid().toString(QUuid::WithoutBraces));
      },
      QStringLiteral("Status berhasil diperbarui"), QStringLiteral("Gagal memperbarui status"));
  co_await std::move(action);
}

QCoro::Task<> LaundryBoardController::pay(LaundryOrder order, QString method) {
  if (method.isEmpty()) co_return;
  const qint64 id = order.id;
  QCoro::Task<> action = runAction(
      id, [this, id, method] { return service_.pay(id, method, QUuid::createUuid().toString(QUuid::WithoutBraces)); },
      QStringLiteral("Pembayaran dicatat"), QStringLiteral("Gagal mencatat pembayaran"));
  co_await std::move(action);
}
