/*
 * Holds the payment page's state apart from its widgets. The method list starts as cash alone, or
 * as the attempt's method on a fixed payment, until loadMethods replaces it with the service's
 * active methods. When that answer is empty, cash stays as the only method. The typed cash text is
 * kept as text and parsed through MoneyInput each time the amount, the refusal or the large-cash
 * check is asked for. canPay and result both branch first on the fixed attempt, so its method and
 * amount win over anything chosen or typed.
 */
#include "screens/pos/pages/payment_controller.h"

#include <cmath>

#include "models/money_input.h"

namespace {

// Rounds half upward with floor(x + 0.5): 15000.5 gives 15001 and 14999.4 gives 14999; a negative
// half also goes up, so -2.5 gives -2.
QString wholeNumber(double amount) {
  // Halves upward, no separators: what an exact cash payment types.
  return QString::number(static_cast<qint64>(std::floor(amount + 0.5)));
}

}  // namespace

PaymentMethod PaymentController::defaultMethod() {
  PaymentMethod cash;
  cash.code = QStringLiteral("cash");
  cash.name = QStringLiteral("Tunai");
  cash.isCash = true;
  cash.isActive = true;
  return cash;
}

// Cash is offered at once so the page has a chip before loading ends. On a fixed payment,
// fixedMethod looks through that single cash entry and otherwise builds the method from the
// attempt's code.
PaymentController::PaymentController(Params params, QObject* parent) : QObject(parent), params_(std::move(params)) {
  methods_ = {defaultMethod()};
  selected_ = defaultMethod();
  if (params_.fixed) {
    methods_ = {*fixedMethod()};
    selected_ = methods_.first();
  }
}

QCoro::Task<> PaymentController::loadMethods() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<QList<PaymentMethod>> task = service_.getActive();
  QList<PaymentMethod> answer = co_await std::move(task);
  // The controller may be destroyed while the request is pending; the token keeps the coroutine
  // from touching its members after that.
  if (!alive) co_return;
  // An empty answer keeps cash as the only method, so methods_ is never empty and first() below is
  // valid.
  methods_ = answer.isEmpty() ? QList<PaymentMethod>{defaultMethod()} : std::move(answer);
  // Loading resets the choice. A fixed payment reselects its attempt's method; otherwise the first
  // loaded method is chosen, dropping any earlier selection.
  selected_ = fixedMethod().value_or(methods_.first());
  loading_ = false;
  emit methodsLoaded();
}

QString PaymentController::amountText() const {
  return wholeNumber(params_.fixed ? params_.fixed->amountPaid : params_.total);
}

double PaymentController::amountPaid() const {
  if (params_.fixed) return params_.fixed->amountPaid;
  // An empty or unreadable field counts as 0, so cash cannot be paid while the total is positive.
  return MoneyInput::readField(MoneyInput::Field::cashReceived, cashText_).value.value_or(0.0);
}

QString PaymentController::refusal() const {
  return MoneyInput::readField(MoneyInput::Field::cashReceived, cashText_).error;
}

std::optional<PaymentMethod> PaymentController::fixedMethod() const {
  if (!params_.fixed) return std::nullopt;
  // Matched by code only; a loaded entry supplies its own name and icon.
  for (const auto& method : methods_)
    if (method.code == params_.fixed->paymentMethod) return method;
  // A method the list no longer offers is still the one the attempt went out with.
  PaymentMethod sent;
  sent.code = params_.fixed->paymentMethod;
  sent.name = params_.fixed->paymentMethod;
  // A built method counts as cash only when its code is exactly "cash".
  sent.isCash = params_.fixed->paymentMethod == QLatin1String("cash");
  sent.isActive = true;
  return sent;
}

bool PaymentController::canPay() const {
  // A fixed payment ignores loading and the typed amount; only a submission in progress blocks it.
  if (params_.fixed) return !params_.isProcessing;
  if (params_.isProcessing || loading_) return false;
  if (!selected_.isCash) return true;
  // Cash must reach the total: with a total of 50000, typing 50000 passes and 49999 is refused.
  return amountPaid() >= params_.total;
}

bool PaymentController::selectMethod(const QString& code) {
  if (params_.fixed) return false;
  for (const auto& method : methods_) {
    if (method.code != code) continue;
    selected_ = method;
    return true;
  }
  return false;
}

bool PaymentController::needsCashConfirmation() const {
  return !params_.fixed && selected_.isCash && MoneyInput::needsCashConfirmation(amountPaid(), params_.total);
}

QString PaymentController::cashConfirmationText() const {
  return MoneyInput::cashConfirmationText(amountPaid(), params_.total);
}

PaymentResult PaymentController::result(const QString& orderName) const {
  // The same payment as the attempt in doubt, whatever the page shows.
  if (params_.fixed)
    return PaymentResult{params_.fixed->paymentMethod, params_.fixed->amountPaid, params_.fixed->orderName};
  PaymentResult result;
  result.paymentMethod = selected_.code;
  // A non-cash method records the total itself, not whatever the hidden cash field last held.
  result.amountPaid = selected_.isCash ? amountPaid() : params_.total;
  if (params_.showOrderName) result.orderName = orderName.trimmed();
  return result;
}
