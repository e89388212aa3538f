#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/open_bill.h"
#include "screens/pos/bills/attempt_key.h"
#include "services/app/task_scope.h"

class PosScreenState;

// The rounds of the bill in progress: the cart sent as lines added to the
// bill, each under an "Idempotency-Key" kept across an uncertain outcome, and
// the bill read again where an answer leaves its state in doubt. A round whose
// answer was lost but whose lines the bill, read again, holds (its version
// moved past the one sent and it gained the lines) counts as added.
class BillRounds {
 public:
  struct Round {
    enum class Kind { Added, Failed, Uncertain, Dropped };
    Kind kind = Kind::Failed;
    QString message;
  };

  explicit BillRounds(PosScreenState* state);

  // Sends the cart as a round of bill `billId`, opened in bill session
  // `session`; on success the bill's state is taken and the cart emptied. A
  // failure says `fixedText` unless the server gave its own; an answer that
  // arrives after the bill session moved on is dropped.
  [[nodiscard]] QCoro::Task<Round> send(qint64 billId, quint64 session, QString fixedText);
  // Reads the bill again and, while it is still the bill in progress, takes
  // its version, total and lines. Failures are ignored (none).
  [[nodiscard]] QCoro::Task<std::optional<OpenBill>> refreshBillState(qint64 billId);

  // The cart or the bill changed: a round of other lines is another attempt.
  void follow();
  void reset() { key_.reset(); }
  const AttemptKey<Json>& key() const { return key_; }

 private:
  PosScreenState* state_;
  AttemptKey<Json> key_;
  TaskScope scope_{QStringLiteral("[OpenBill]")};
};
