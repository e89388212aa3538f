#pragma once

#include <QByteArray>
#include <QString>

// One "Idempotency-Key" per attempt: the same fingerprint (the same bill and
// lines, say) keeps its key, so a resend after a lost answer is recognised by
// the server as the first request; another fingerprint, or reset() after an
// answer that settles the matter, takes a new one.
class AttemptKey {
 public:
  static QByteArray fingerprintOf(const QByteArray& text);

  QString keyFor(const QByteArray& fingerprint);
  void reset();
  const QString& current() const { return key_; }

 private:
  QByteArray fingerprint_;
  QString key_;
};
