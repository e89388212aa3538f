#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

#include "services/http/request_fate.h"

// One "Idempotency-Key" per transaction's attempt, with the request it first
// went out with. While the attempt is open (its last try ended uncertain) a
// retry of the same transaction (the same fingerprint: the same cart and
// choices, say) sends that first request again under its key, word for word,
// so a server that compares the body hands back the first answer. The attempt
// ends on an answer that settles the matter (applied, or refused), and as
// soon as the transaction changes (follow): a key never joins two
// transactions.
template <typename Request>
class AttemptKey {
 public:
  struct Attempt {
    QString key;
    Request request;
  };

  static QByteArray fingerprintOf(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
  }

  // The key and request to send for `request`, whose transaction is `fingerprint`.
  Attempt attemptFor(const QByteArray& fingerprint, Request request) {
    if (key_.isEmpty() || fingerprint != fingerprint_ || !request_) {
      fingerprint_ = fingerprint;
      key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
      request_ = std::move(request);
    }
    return Attempt{key_, *request_};
  }

  // The try ended; answers where the attempt as a whole now stands. A
  // success ends it, an uncertain outcome keeps it for the retry. A refusal
  // ends it only while no earlier try was uncertain: it proves that this try
  // was not applied, not that an earlier one (held up on its way, say) will
  // not be, so the attempt stays uncertain and keeps its key.
  RequestFate::Kind conclude(RequestFate::Kind fate) {
    if (fate == RequestFate::Kind::NotApplied && uncertain_) return RequestFate::Kind::Uncertain;
    if (fate == RequestFate::Kind::Uncertain) {
      uncertain_ = true;
      return fate;
    }
    reset();
    return fate;
  }
  // The transaction is now `fingerprint`: another one ends the attempt.
  void follow(const QByteArray& fingerprint) {
    if (!key_.isEmpty() && fingerprint != fingerprint_) reset();
  }
  void reset() {
    uncertain_ = false;
    fingerprint_.clear();
    key_.clear();
    request_.reset();
  }

  // An attempt is open: its outcome is not known yet.
  bool isOpen() const { return !key_.isEmpty(); }
  const QString& current() const { return key_; }

 private:
  QByteArray fingerprint_;
  QString key_;
  std::optional<Request> request_;
  bool uncertain_ = false;
};
