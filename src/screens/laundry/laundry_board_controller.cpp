#include "screens/laundry/laundry_board_controller.h"

#include <QUuid>

#include "services/http/http_error.h"

LaundryBoardController::LaundryBoardController(QObject* parent) : QObject(parent) {
  _debounce.setSingleShot(true);
  _debounce.setInterval(kSearchDebounce);
  connect(&_debounce, &QTimer::timeout, this, [this] {
    _search = _pendingSearch;
    _scope.start(fetch());
  });
}

QCoro::Task<> LaundryBoardController::fetch() {
  const TaskScope::Token alive = _scope.token();
  const quint64 request = _loads.next();
  _isLoading = true;
  emit changed();

  std::optional<LaundryOrderPage> page;
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrderPage> load =
        _service.getOrders(_search.isEmpty() ? std::nullopt : std::optional<QString>(_search), _statusFilter);
    page = co_await std::move(load);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (!_loads.isCurrent(request)) {
    emit fetchFinished();
    co_return;
  }
  _isLoading = false;
  if (page) {
    _orders = std::move(page->items);
  } else {
    _orders.clear();
    emit snack(_errorText(failure, QStringLiteral("Gagal memuat data laundry")), true);
  }
  emit changed();
  emit fetchFinished();
}

void LaundryBoardController::setStatus(const QString& status) {
  if (status == _statusFilter) return;
  _statusFilter = status;
  emit changed();
  _scope.start(fetch());
}

void LaundryBoardController::onSearchChanged(const QString& text) {
  _pendingSearch = text;
  _debounce.start();
}

void LaundryBoardController::_setBusy(qint64 orderId, bool busy) {
  if (busy) _busyIds.insert(orderId);
  else _busyIds.remove(orderId);
  emit busyChanged(orderId);
}

QString LaundryBoardController::_errorText(const std::exception_ptr& error, const QString& fallback) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const HttpError& e) {
    return e.serverMessage().value_or(fallback);
  } catch (...) {
  }
  return QStringLiteral("Terjadi kesalahan");
}

QCoro::Task<> LaundryBoardController::_runAction(qint64 orderId, std::function<QCoro::Task<LaundryOrder>()> send,
                                                QString done, QString failed) {
  if (isBusy(orderId)) co_return;
  const TaskScope::Token alive = _scope.token();
  _setBusy(orderId, true);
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
    emit snack(_errorText(failure, failed), true);
  }
  _setBusy(orderId, false);
}

QCoro::Task<> LaundryBoardController::moveStatus(LaundryOrder order, QString status) {
  const qint64 id = order.id;
  QCoro::Task<> action = _runAction(
      id, [this, id, status] { return _service.updateStatus(id, status, QUuid::createUuid().toString(QUuid::WithoutBraces)); },
      QStringLiteral("Status berhasil diperbarui"), QStringLiteral("Gagal memperbarui status"));
  co_await std::move(action);
}

QCoro::Task<> LaundryBoardController::pay(LaundryOrder order, QString method) {
  if (method.isEmpty()) co_return;
  const qint64 id = order.id;
  QCoro::Task<> action = _runAction(
      id, [this, id, method] { return _service.pay(id, method, QUuid::createUuid().toString(QUuid::WithoutBraces)); },
      QStringLiteral("Pembayaran dicatat"), QStringLiteral("Gagal mencatat pembayaran"));
  co_await std::move(action);
}
