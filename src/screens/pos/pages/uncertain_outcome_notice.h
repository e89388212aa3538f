#pragma once

#include <QString>

#include "services/sales/payment_attempt.h"

class Navigator;

// How the cashier is told that a sale, a bill save, a round or a settlement
// may or may not have reached the server (a 5xx, a time-out, a lost answer):
// one notice for all four, which must be read before going on, saying that
// doing the same again is safe, because the retry goes out under the same
// "Idempotency-Key".
class UncertainOutcomeNotice {
 public:
  enum class Action { Sale, BillSave, Round, Settlement };

  static Action of(PaymentAction action);
  static QString title(Action action);
  static QString text(Action action);
  static void open(Navigator* nav, Action action);
  // An attempt in doubt that ended by its age: told in the same words (look
  // in "Riwayat" or "Bill Tersimpan" first), with what doing it again now does.
  static QString agedOutText(Action action);
  static void openAgedOut(Navigator* nav, PaymentAction action);
};
