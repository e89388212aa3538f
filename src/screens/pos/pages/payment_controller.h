#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "models/payment_method.h"
#include "screens/pos/cashier/payment_result.h"
#include "base/task_scope.h"
#include "services/sales/payment_attempt.h"
#include "services/sales/payment_method_service.h"

// The payment page without its widgets: the methods offered, the one chosen,
// the cash received as typed with the change it leaves, and what confirming
// hands over. On a payment in doubt (`fixed`) the attempt's method and amount
// hold, whatever is typed.
class PaymentController : public QObject {
  Q_OBJECT

 public:
  struct Params {
    // Already whole rupiah (the checkout rounds it once).
    double total = 0.0;
    bool isProcessing = false;
    bool showOrderName = false;
    std::optional<PaymentShown> fixed;
  };

  explicit PaymentController(Params params, QObject* parent = nullptr);

  static PaymentMethod defaultMethod();

  double total() const { return params_.total; }
  bool isProcessing() const { return params_.isProcessing; }
  const std::optional<PaymentShown>& fixed() const { return params_.fixed; }
  bool isFixed() const { return params_.fixed.has_value(); }
  bool isLoading() const { return loading_; }
  const QList<PaymentMethod>& methods() const { return methods_; }
  const PaymentMethod& selectedMethod() const { return selected_; }

  // The cash field as typed.
  void setCashText(const QString& text) { cashText_ = text; }
  // What the cash field holds when cash is chosen: the total (or the
  // attempt's amount) in whole rupiah.
  QString amountText() const;
  // The cash received; 0 when the field holds no amount.
  double amountPaid() const;
  double change() const { return amountPaid() - params_.total; }
  // Why the typed cash is not an amount; empty when it is one.
  QString refusal() const;
  bool canPay() const;
  // Chooses the method with `code`; false when none has it or the payment
  // is in doubt.
  bool selectMethod(const QString& code);
  // Cash far above the total is confirmed first (a slip of the finger).
  bool needsCashConfirmation() const;
  QString cashConfirmationText() const;
  // What confirming hands over: on a payment in doubt the same payment as
  // the attempt, otherwise the choice with `orderName` when one is asked.
  PaymentResult result(const QString& orderName) const;

  [[nodiscard]] QCoro::Task<> loadMethods();

 signals:
  void methodsLoaded();

 private:
  // The attempt's method, as the loaded list names it.
  std::optional<PaymentMethod> fixedMethod() const;

  Params params_;
  PaymentMethodService service_;
  QList<PaymentMethod> methods_;
  PaymentMethod selected_;
  bool loading_ = true;
  QString cashText_;
  TaskScope scope_{QStringLiteral("[PaymentPage]")};
};
