#include "screens/laundry/laundry_create_controller.h"

#include "services/http/http_error.h"

LaundryCreateController::LaundryCreateController(QObject* parent) : QObject(parent) {}

QCoro::Task<> LaundryCreateController::loadServices() {
  const TaskScope::Token alive = _scope.token();
  QCoro::Task<QList<ServiceOption>> load = _service.getServices();
  QList<ServiceOption> services = co_await std::move(load);
  if (!alive) co_return;
  _services = std::move(services);
  _servicesLoaded = true;
  emit servicesChanged();
}

void LaundryCreateController::chooseService(int index, qint64 serviceId) {
  if (index < 0 || index >= _form.rows.size()) return;
  _form.rows[index].chooseService(serviceId, _services);
}

void LaundryCreateController::setPaymentMethod(const QString& method) { _form.paymentMethod = method; }

void LaundryCreateController::_setSending(bool sending) {
  _sending = sending;
  emit sendingChanged();
}

QCoro::Task<> LaundryCreateController::submit(SameOrderQuestion askSameOrder) {
  if (_submitting) co_return;
  const TaskScope::Token alive = _scope.token();
  LaundryOrderForm::Outcome outcome = _form.build();
  if (!outcome.payload) {
    emit snack(outcome.error, true);
    co_return;
  }
  const QByteArray sent = QByteArray::fromStdString(outcome.payload->dump());
  if (_attempt.asksBeforeSending(sent)) {
    _submitting = true;
    QCoro::Task<std::optional<bool>> asked = askSameOrder();
    const std::optional<bool> same = co_await std::move(asked);
    if (!alive) co_return;
    _submitting = false;
    if (!same) co_return;
    if (!*same) _attempt.startAnotherEntry();
  }
  const QString key = _attempt.keyFor(sent);
  _submitting = true;
  _setSending(true);
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrder> create = _service.createOrder(std::move(*outcome.payload), key);
    co_await std::move(create);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  _attempt.conclude(failure);
  if (!failure) {
    emit snack(QString::fromUtf8(kSavedText), false);
    emit saved();
    co_return;
  }
  _submitting = false;
  _setSending(false);
  QString message = QStringLiteral("Terjadi kesalahan");
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    message = e.serverMessage().value_or(QStringLiteral("Gagal menyimpan kain masuk"));
  } catch (...) {
  }
  if (_attempt.isUncertain()) message += QLatin1Char('\n') + QString::fromUtf8(EntryAttempt::kUncertainText);
  emit snack(message, true);
}
