#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/laundry/service_option.h"
#include "screens/laundry/laundry_order_form.h"
#include "services/http/entry_attempt.h"
#include "services/laundry/laundry_service.h"

// The new-order form without its widgets: what the form holds, the service
// catalogue its rows choose from, and the save with its kept key.
class LaundryCreateController : public QObject {
  Q_OBJECT

 public:
  // Asks the cashier whether a changed form is still the order of the
  // uncertain try: true the same, false another, nothing when dismissed.
  using SameOrderQuestion = std::function<QCoro::Task<std::optional<bool>>()>;

  explicit LaundryCreateController(QObject* parent = nullptr);

  static constexpr const char* kSavedText = "Kain masuk berhasil disimpan";

  // The row views edit the rows in place.
  LaundryOrderForm& form() { return form_; }
  const LaundryOrderForm& form() const { return form_; }
  const QList<ServiceOption>& services() const { return services_; }
  bool servicesLoaded() const { return servicesLoaded_; }
  // A save runs, or waits for the cashier's answer before it goes out.
  bool isSubmitting() const { return submitting_; }
  // The order is on its way to the server.
  bool isSending() const { return sending_; }

  [[nodiscard]] QCoro::Task<> loadServices();
  // The row at `index` takes the catalogue service `serviceId`.
  void chooseService(int index, qint64 serviceId);
  void setPaymentMethod(const QString& method);
  // Builds the order and sends it; a refused form, a failure or the saved
  // order is told through snack(), a saved one through saved() after it.
  [[nodiscard]] QCoro::Task<> submit(SameOrderQuestion askSameOrder);

 signals:
  void servicesChanged();
  void sendingChanged();
  // A message for the user; `error` picks the red bar.
  void snack(const QString& message, bool error);
  void saved();

 private:
  void setSending(bool sending);

  LaundryService service_;
  LaundryOrderForm form_;
  QList<ServiceOption> services_;
  bool servicesLoaded_ = false;
  bool submitting_ = false;
  bool sending_ = false;
  // The order's key: kept after an uncertain save, so a resend after a lost
  // answer does not take the laundry in twice; a changed order keeps it only
  // when the cashier says it is the same order.
  EntryAttempt attempt_;
  TaskScope scope_{QStringLiteral("[LaundryCreate]")};
};
