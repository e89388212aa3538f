/*
 * Keeps one random UUID key per fingerprint. keyFor() reuses the stored key while the fingerprint
 * matches, and draws a new one when it differs or after reset() has cleared both.
 */
#include "screens/pos/bills/attempt_key.h"

#include <QCryptographicHash>
#include <QUuid>

QByteArray AttemptKey::fingerprintOf(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

QString AttemptKey::keyFor(const QByteArray& fingerprint) {
  // An empty key means none has been drawn yet, or reset() has run.
  if (key_.isEmpty() || fingerprint != fingerprint_) {
    fingerprint_ = fingerprint;
    key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  return key_;
}

void AttemptKey::reset() {
  fingerprint_.clear();
  key_.clear();
}
