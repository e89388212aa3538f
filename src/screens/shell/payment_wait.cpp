#include "screens/shell/payment_wait.h"

#include <QCloseEvent>

#include "navigation/navigator.h"
#include "screens/shell/screen_navigation.h"
#include "services/sales/payments_in_flight.h"

void PaymentWait::notice(const QWidget* from) {
  if (Navigator* nav = from ? navigatorFor(from) : nullptr)
    nav->showSnackBar(QString::fromUtf8(PaymentsInFlight::kBusyText), SnackKind::Error);
}

QCoro::Task<bool> PaymentWait::beforeLeaving(QPointer<QWidget> from) {
  PaymentsInFlight& payments = PaymentsInFlight::instance();
  if (payments.count() == 0) co_return true;
  notice(from);
  QCoro::Task<bool> settling = payments.settle();
  co_await std::move(settling);
  co_return false;
}

void PaymentWait::guardClose(QWidget* window) {
  if (!window || window->findChild<PaymentWait*>(QString(), Qt::FindDirectChildrenOnly)) return;
  window->installEventFilter(new PaymentWait(window));
}

bool PaymentWait::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
  if (PaymentsInFlight::instance().count() == 0) {
    refusedSince_.invalidate();
    return QObject::eventFilter(watched, event);
  }
  // Waited long enough: the close goes through.
  if (refusedSince_.isValid() && refusedSince_.elapsed() >= PaymentsInFlight::kWaitCap.count())
    return QObject::eventFilter(watched, event);
  if (!refusedSince_.isValid()) refusedSince_.start();
  event->ignore();
  notice(qobject_cast<QWidget*>(watched));
  return true;
}
