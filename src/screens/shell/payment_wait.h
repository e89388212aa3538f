#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

// What the shell does about a payment on its way when the cashier signs out,
// closes the window, or the session check finds the session gone: it waits
// (bounded, saying "Pembayaran sedang diproses") so that the payment's
// answer reaches the screen, and then leaves the cashier where the outcome
// shows instead of dropping it unseen; the next sign-out or close goes
// through.
class PaymentWait : public QObject {
  Q_OBJECT

 public:
  // True when no payment was on its way: go on leaving. False when one was:
  // it has been waited for (at most PaymentsInFlight::kWaitCap) and its
  // outcome is on screen; stay. `from` shows the notice.
  [[nodiscard]] static QCoro::Task<bool> beforeLeaving(QPointer<QWidget> from);

  // Refuses the window's close while a payment is on its way, with the
  // notice; a close asked again after the bounded wait goes through.
  static void guardClose(QWidget* window);

  // Says "Pembayaran sedang diproses" on the navigator `from` stands on.
  static void notice(const QWidget* from);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  QElapsedTimer refusedSince_;
};
