#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

#include "base/task_scope.h"
#include "services/sales/payment_attempt.h"
#include "services/sales/payment_outcome.h"

class Navigator;
class PaymentSubmission;

// How the cashier ends a payment whose outcome is in doubt on purpose:
// "Batalkan percobaan ini", after a question that says the payment may
// already be recorded and where to look. Only then does the next try go out
// as a new transaction.
class AttemptPrompt {
 public:
  static constexpr const char* kEndText = "Batalkan percobaan ini";
  // The line the payment page shows over the fixed payment of a retry.
  static constexpr const char* kRetryText = "Pembayaran sebelumnya belum pasti; kirim ulang pembayaran yang sama.";

  static QString title();
  static QString text(PaymentAction action);
  // True when the cashier chose to end the attempt.
  [[nodiscard]] static QCoro::Task<bool> confirmEnd(Navigator* nav, PaymentAction action);
  // The one question about the open attempt; on the cashier's word the
  // submission is told that the attempt is over. True when it is.
  [[nodiscard]] static QCoro::Task<bool> endOpenAttempt(QPointer<Navigator> nav, QPointer<PaymentSubmission> submission);
  // Every road sends through here: `send` goes out and, when the road
  // answers that another transaction's attempt is open (AskFirst), the
  // cashier is asked; on their word the attempt ends and `send` goes once
  // more (it builds its request afresh). Declined, or the caller gone
  // (`alive`): the AskFirst answer, nothing sent.
  [[nodiscard]] static QCoro::Task<PaymentOutcome> sendAsking(QPointer<Navigator> nav,
                                                              QPointer<PaymentSubmission> submission,
                                                              TaskScope::Token alive,
                                                              std::function<QCoro::Task<PaymentOutcome>()> send);
};
