#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "base/task_scope.h"

// The one wait that every way out of the cashier's screen passes: the return
// to sign-in (the cashier's own sign-out, the shell's and the cashier tab's
// session checks, the forced sign-out after a refused token or a week idle),
// the update gate's dialog and the window's close. With a payment on its way
// it says "Pembayaran sedang diproses", waits for the answer (bounded), lets
// the outcome come up, and when that is a dialog (the success dialog, the
// notice that the payment may be recorded) goes on only once the cashier has
// closed it; so no answer is dropped unseen and no way out cuts a payment off
// in the middle. With nothing on its way the way out goes on at once.
class PaymentWait : public QObject {
  Q_OBJECT

 public:
  // Completes when the way out may go on: at once with no payment on its
  // way; otherwise after the bounded wait (at most PaymentsInFlight::kWaitCap)
  // and the outcome it brought up. False when `from` was given and went away
  // meanwhile. `from` (else the window's navigator) shows the notice.
  [[nodiscard]] static QCoro::Task<bool> beforeLeaving(QPointer<QWidget> from);

  // The window's close waits the same way: refused while a payment is on its
  // way, it closes the window by itself once the payment and its outcome are
  // done.
  static void guardClose(QWidget* window);

  // Says "Pembayaran sedang diproses" on the navigator `from` stands on.
  static void notice(const QWidget* from);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  [[nodiscard]] QCoro::Task<> closeWhenDone(QPointer<QWidget> window);

  bool closing_ = false;
  bool letThrough_ = false;
  TaskScope scope_{QStringLiteral("PaymentWait")};
};
