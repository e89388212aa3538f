/*
 * Holds each way out of the cashier's screen while payments are in flight. beforeLeaving is the
 * shared wait: a notice, the bounded settle, one event-loop turn so the outcome can come up, then
 * waiting for an outcome dialog to close. guardClose puts one filter on a window; it refuses Close
 * while a payment or a wait is pending, and closeWhenDone closes the window again once the wait
 * allows it.
 */
#include "screens/shell/payment_wait.h"

#include <QCloseEvent>

#include <utility>

#include <QCoroTimer>

#include "navigation/navigator.h"
#include "screens/ports/screen_navigation.h"
#include "services/sales/payments_in_flight.h"

void PaymentWait::notice(const QWidget* from) {
  if (Navigator* nav = navigatorFor(from))
    nav->showSnackBar(QString::fromUtf8(PaymentsInFlight::kBusyText), SnackKind::Error);
}

QCoro::Task<bool> PaymentWait::beforeLeaving(QPointer<QWidget> from) {
  PaymentsInFlight& payments = PaymentsInFlight::instance();
  if (payments.count() == 0) co_return true;
  // Taken before the waits because a null QPointer afterwards cannot tell "never given" from
  // "destroyed meanwhile"; only the latter yields false.
  const bool fromGiven = !from.isNull();
  notice(from);
  QCoro::Task<bool> settling = payments.settle();
  co_await std::move(settling);
  // The answer has come (or the wait ran out); the step that sent it shows
  // the outcome as soon as it resumes, before the next turn of the loop.
  QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
  co_await std::move(turn);
  if (fromGiven && !from) co_return false;
  if (Navigator* nav = navigatorFor(from)) {
    const RouteHandle shown = nav->top();
    // A route that is not a page here is the outcome's dialog; awaiting its result holds the way
    // out until the cashier closes it.
    if (shown.isValid() && shown.kind() != RouteKind::Page) {
      QCoro::Task<std::optional<std::any>> read = shown.result();
      co_await std::move(read);
    }
  }
  co_return !fromGiven || !from.isNull();
}

void PaymentWait::guardClose(QWidget* window) {
  // A direct PaymentWait child means the filter is already there, so each window gets one;
  // parented to the window, it is destroyed with it.
  if (!window || window->findChild<PaymentWait*>(QString(), Qt::FindDirectChildrenOnly)) return;
  window->installEventFilter(new PaymentWait(window));
}

bool PaymentWait::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
  // The flag is consumed by this one Close, so only the close issued by closeWhenDone passes
  // unchecked.
  if (std::exchange(letThrough_, false)) return QObject::eventFilter(watched, event);
  // While a wait runs, closes are refused even after the count reaches 0, until the outcome dialog
  // is done.
  if (!closing_ && PaymentsInFlight::instance().count() == 0) return QObject::eventFilter(watched, event);
  event->ignore();
  auto* window = qobject_cast<QWidget*>(watched);
  notice(window);
  if (!closing_) {
    closing_ = true;
    scope_.start(closeWhenDone(window));
  }
  return true;
}

QCoro::Task<> PaymentWait::closeWhenDone(QPointer<QWidget> window) {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<bool> waitingTask = beforeLeaving(window);
  const bool goOn = co_await std::move(waitingTask);
  // The filter may be gone by now; its members are touched only while the token is alive.
  if (!alive) co_return;
  closing_ = false;
  if (!goOn || !window) co_return;
  letThrough_ = true;
  window->close();
  // Reset again in case close() delivered no Close event, so a stale flag cannot let a later close
  // through.
  letThrough_ = false;
}
