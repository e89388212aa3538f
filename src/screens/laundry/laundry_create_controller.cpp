/*
 * Holds the new-order form, loads the service catalogue its rows choose from, and saves the order.
 * submit builds the payload and serialises it to bytes. EntryAttempt decides from those bytes
 * whether to ask the cashier first and supplies the key sent with createOrder. conclude then
 * records the outcome so that a later resend can reuse or replace the key. After each await, a
 * token from scope_ is checked before any member is touched.
 */
#include "screens/laundry/laundry_create_controller.h"

#include "services/http/http_error.h"

LaundryCreateController::LaundryCreateController(QObject* parent) : QObject(parent) {}

QCoro::Task<> LaundryCreateController::loadServices() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<QList<ServiceOption>> load = service_.getServices();
  QList<ServiceOption> services = co_await std::move(load);
  if (!alive) co_return;
  services_ = std::move(services);
  servicesLoaded_ = true;
  emit servicesChanged();
}

void LaundryCreateController::chooseService(int index, qint64 serviceId) {
  if (index < 0 || index >= form_.rows.size()) return;
  form_.rows[index].chooseService(serviceId, services_);
}

void LaundryCreateController::setPaymentMethod(const QString& method) { form_.paymentMethod = method; }

void LaundryCreateController::setSending(bool sending) {
  sending_ = sending;
  emit sendingChanged();
}

QCoro::Task<> LaundryCreateController::submit(SameOrderQuestion askSameOrder) {
  // Ignores a second submit while one is waiting for an answer or sending.
  if (submitting_) co_return;
  const TaskScope::Token alive = scope_.token();
  LaundryOrderForm::Outcome outcome = form_.build();
  if (!outcome.payload) {
    emit snack(outcome.error, true);
    co_return;
  }
  const QByteArray sent = QByteArray::fromStdString(outcome.payload->dump());
  if (attempt_.asksBeforeSending(sent)) {
    // submitting_ stays true while the cashier is asked, so a tap during the question is ignored.
    // A dismissed question (nullopt) abandons the save. A "different order" answer starts a new
    // entry before keyFor, so the changed form gets a fresh key.
    submitting_ = true;
    QCoro::Task<std::optional<bool>> asked = askSameOrder();
    const std::optional<bool> same = co_await std::move(asked);
    if (!alive) co_return;
    submitting_ = false;
    if (!same) co_return;
    if (!*same) attempt_.startAnotherEntry();
  }
  const QString key = attempt_.keyFor(sent);
  submitting_ = true;
  setSending(true);
  std::exception_ptr failure;
  try {
    QCoro::Task<LaundryOrder> create = service_.createOrder(std::move(*outcome.payload), key);
    co_await std::move(create);
  } catch (...) {
    failure = std::current_exception();
  }
  // On success, submitting_ and sending_ stay true, so the button stays busy while saved() closes
  // the page.
  if (!alive) co_return;
  attempt_.conclude(failure);
  if (!failure) {
    emit snack(QString::fromUtf8(kSavedText), false);
    emit saved();
    co_return;
  }
  submitting_ = false;
  setSending(false);
  QString message = QStringLiteral("Terjadi kesalahan");
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    message = e.serverMessage().value_or(QStringLiteral("Gagal menyimpan kain masuk"));
  } catch (...) {
  }
  // When the outcome of the try is uncertain, the notice about it is added to the error message on
  // a new line.
  if (attempt_.isUncertain()) message += QLatin1Char('\n') + QString::fromUtf8(EntryAttempt::kUncertainText);
  emit snack(message, true);
}
