#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

#include "services/http/attempt_key.h"
#include "services/http/request_fate.h"

// The "Idempotency-Key" of a form that adds one record (a cash-book entry, a
// laundry order). A save whose outcome is uncertain keeps its key, so the
// same form sent again cannot record the entry twice. Once the form has been
// changed after such a save, only the cashier knows whether it still
// describes that entry (a typo mended) or another one, so the form asks
// first (asksBeforeSending): the same entry goes out under the kept key,
// where the server either records it once or, when the earlier try already
// stands, refuses the changed body; another entry starts a new key on
// purpose (startAnotherEntry). A save that settles the matter (stored, or
// refused while no earlier try was uncertain) ends the key.
class EntryAttempt {
 public:
  // Shown with the failure while the earlier try may stand.
  static constexpr const char* kUncertainText =
      "Penyimpanan sebelumnya mungkin sudah tercatat. Simpan lagi tanpa mengubah isian agar tidak tercatat dua kali.";

  // True when `body` may not go out before the cashier says whether it is
  // the same entry: an earlier try is uncertain and the form changed since.
  bool asksBeforeSending(const QByteArray& body) const;
  // The cashier's answer "another entry": the next send starts a new key.
  void startAnotherEntry();
  // The key to send `body` under; `body` is then the one sent.
  QString keyFor(const QByteArray& body);
  // The try ended: null when the entry was stored, otherwise the failure.
  // Answers where the entry now stands.
  RequestFate::Kind conclude(const std::exception_ptr& failure);
  // The last try left the entry uncertain.
  bool isUncertain() const { return uncertain_; }

 private:
  AttemptKey<QByteArray> key_;
  // Which entry the form describes, as far as the cashier said: the
  // transaction the key belongs to.
  int entry_ = 0;
  QByteArray sent_;
  bool uncertain_ = false;
};
