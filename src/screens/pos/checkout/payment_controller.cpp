/*
 * Holds the payment page's rules: the offered methods, the chosen method, the typed cash and
 * whether paying is allowed. Params.fixed marks a payment in doubt. In that case the method and
 * amount are those of the earlier attempt, and picking or typing changes nothing in the result.
 * The methods start as cash alone and are replaced when loadMethods finishes, which also ends the
 * loading state.
 */
#include "screens/pos/checkout/payment_controller.h"

#include <cmath>

#include "models/money_input.h"

namespace {

// For example, 15000.49 gives "15000" and 15000.5 gives "15001".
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

PaymentController::PaymentController(Params params, QObject* parent) : QObject(parent), _params(std::move(params)) {
  // Cash is offered until the list loads. A fixed payment instead shows only its own method from
  // the start.
  _methods = {defaultMethod()};
  _selected = defaultMethod();
  if (_params.fixed) {
    _methods = {*fixedMethod()};
    _selected = _methods.first();
  }
}

QCoro::Task<> PaymentController::loadMethods() {
  const TaskScope::Token alive = _scope.token();
  QCoro::Task<QList<PaymentMethod>> task = _service.getActive();
  QList<PaymentMethod> answer = co_await std::move(task);
  if (!alive) co_return;
  // An empty answer falls back to cash alone, so a first method to select always exists.
  _methods = answer.isEmpty() ? QList<PaymentMethod>{defaultMethod()} : std::move(answer);
  // A fixed payment keeps its own method. Otherwise the selection resets to the first loaded
  // method, dropping any earlier pick.
  _selected = fixedMethod().value_or(_methods.first());
  _loading = false;
  emit methodsLoaded();
}

QString PaymentController::amountText() const {
  return wholeNumber(_params.fixed ? _params.fixed->amountPaid : _params.total);
}

double PaymentController::amountPaid() const {
  if (_params.fixed) return _params.fixed->amountPaid;
  // An empty or unreadable cash text counts as 0, which canPay then treats as short.
  return MoneyInput::readField(MoneyInput::Field::cashReceived, _cashText).value.value_or(0.0);
}

QString PaymentController::refusal() const {
  return MoneyInput::readField(MoneyInput::Field::cashReceived, _cashText).error;
}

std::optional<PaymentMethod> PaymentController::fixedMethod() const {
  if (!_params.fixed) return std::nullopt;
  for (const auto& method : _methods)
    if (method.code == _params.fixed->paymentMethod) return method;
  // A method the list no longer offers is still the one the attempt went out with.
  PaymentMethod sent;
  sent.code = _params.fixed->paymentMethod;
  sent.name = _params.fixed->paymentMethod;
  // Only the code "cash" is taken as cash. The code also serves as the name, since no display name
  // is known.
  sent.isCash = _params.fixed->paymentMethod == QLatin1String("cash");
  sent.isActive = true;
  return sent;
}

bool PaymentController::canPay() const {
  // A fixed payment needs nothing typed; only a running process blocks it.
  if (_params.fixed) return !_params.isProcessing;
  if (_params.isProcessing || _loading) return false;
  if (!_selected.isCash) return true;
  // Cash must cover the total: with a total of 50000, typing 45000 is refused and 50000 is
  // allowed. A non-cash method returned true above.
  return amountPaid() >= _params.total;
}

bool PaymentController::selectMethod(const QString& code) {
  // A fixed payment's method cannot change. An unknown code leaves the selection as it was and
  // returns false.
  if (_params.fixed) return false;
  for (const auto& method : _methods) {
    if (method.code != code) continue;
    _selected = method;
    return true;
  }
  return false;
}

bool PaymentController::needsCashConfirmation() const {
  return !_params.fixed && _selected.isCash && MoneyInput::needsCashConfirmation(amountPaid(), _params.total);
}

QString PaymentController::cashConfirmationText() const {
  return MoneyInput::cashConfirmationText(amountPaid(), _params.total);
}

PaymentResult PaymentController::result(const QString& orderName) const {
  // The same payment as the attempt in doubt, whatever the page shows.
  if (_params.fixed) return PaymentResult{_params.fixed->paymentMethod, _params.fixed->amountPaid, _params.fixed->orderName};
  PaymentResult result;
  result.paymentMethod = _selected.code;
  // A non-cash method is recorded as paying exactly the total.
  result.amountPaid = _selected.isCash ? amountPaid() : _params.total;
  if (_params.showOrderName) result.orderName = orderName.trimmed();
  return result;
}
