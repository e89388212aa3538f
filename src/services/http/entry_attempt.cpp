/*
 * Tracks one form's save attempts on top of AttemptKey. The entry counter serves as the
 * fingerprint, so the key changes only when the cashier says another entry is meant.
 */
#include "services/http/entry_attempt.h"

bool EntryAttempt::asksBeforeSending(const QByteArray& body) const { return uncertain_ && body != sent_; }

void EntryAttempt::startAnotherEntry() {
  ++entry_;
  key_.follow(QByteArray::number(entry_));
  uncertain_ = false;
  sent_.clear();
}

QString EntryAttempt::keyFor(const QByteArray& body) {
  sent_ = body;
  // The new body is recorded as sent, while the key stays the open attempt's key as long as the
  // counter is unchanged.
  return key_.attemptFor(QByteArray::number(entry_), body).key;
}

RequestFate::Kind EntryAttempt::conclude(const std::exception_ptr& failure) {
  RequestFate::Kind fate = RequestFate::Kind::Applied;
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      fate = RequestFate::of(e);
    } catch (...) {
      fate = RequestFate::Kind::Uncertain;
    }
  }
  fate = key_.conclude(fate);
  uncertain_ = fate == RequestFate::Kind::Uncertain;
  return fate;
}
