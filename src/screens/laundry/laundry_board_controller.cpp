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

QCoro::Task<> LaundryBoardController::moveStatus(LaundryOrder order, QString status) {
  if (isBusy(order.id)) co_return;
  const TaskScope::Token alive = _scope.token();
  _setBusy(order.id, true);
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrder> sent =
        _service.updateStatus(order.id, status, QUuid::createUuid().toString(QUuid::WithoutBraces));
    co_await std::move(sent);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (!failure) {
    emit snack(QStringLiteral("Status berhasil diperbarui"), false);
    QCoro::Task<> reload = fetch();
    co_await std::move(reload);
    if (!alive) co_return;
  } else {
    emit snack(_errorText(failure, QStringLiteral("Gagal memperbarui status")), true);
  }
  _setBusy(order.id, false);
}

QCoro::Task<> LaundryBoardController::pay(LaundryOrder order, QString method) {
  if (isBusy(order.id) || method.isEmpty()) co_return;
  const TaskScope::Token alive = _scope.token();
  _setBusy(order.id, true);
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrder> sent = _service.pay(order.id, method, QUuid::createUuid().toString(QUuid::WithoutBraces));
    co_await std::move(sent);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (!failure) {
    emit snack(QStringLiteral("Pembayaran dicatat"), false);
    QCoro::Task<> reload = fetch();
    co_await std::move(reload);
    if (!alive) co_return;
  } else {
    emit snack(_errorText(failure, QStringLiteral("Gagal mencatat pembayaran")), true);
  }
  _setBusy(order.id, false);
}
