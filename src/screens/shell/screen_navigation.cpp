/*
 * Sends the user back to sign-in, waiting first for payments in flight; returnWaiting lets one
 * waiting return run at a time.
 */
#include "screens/ports/screen_navigation.h"

#include <QPointer>

#include "base/task_scope.h"
#include "navigation/navigator_key.h"
#include "screens/ports/routes.h"
#include "screens/shell/payment_wait.h"
#include "services/sales/payments_in_flight.h"

namespace {

// True while a return waits for payments; further calls are ignored until it finishes.
bool returnWaiting = false;

[[nodiscard]] QCoro::Task<> returnOnceDone(QPointer<Navigator> nav) {
  QCoro::Task<bool> waiting = PaymentWait::beforeLeaving(nav.data());
  const bool goOn = co_await std::move(waiting);
  returnWaiting = false;
  // The flag is cleared before acting; the navigator may have been destroyed meanwhile, and a
  // false answer drops the return.
  if (goOn && nav) nav->clearAndPushRoute(Routes::loginScreen());
}

}  // namespace

Navigator* navigatorFor(const QWidget* from) {
  Navigator* nav = from ? Navigator::of(from) : nullptr;
  return nav ? nav : navigatorKey().currentState();
}

void returnToSignIn(const QWidget* from) {
  if (returnWaiting) return;
  Navigator* nav = navigatorFor(from);
  if (!nav) return;
  if (PaymentsInFlight::instance().count() == 0) {
    nav->clearAndPushRoute(Routes::loginScreen());
    return;
  }
  returnWaiting = true;
  // Function-static, so the waiting task outlives the caller and the widget that asked.
  static const TaskScope scope(QStringLiteral("SignInReturn"));
  scope.start(returnOnceDone(nav));
}
