#pragma once

#include <QCoroTask>
#include <QString>

#include "services/sales/payment_attempt.h"

class Navigator;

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
};
