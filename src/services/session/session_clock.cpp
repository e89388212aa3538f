/*
 * Returns the test function's value when one is set; otherwise returns the system time in
 * milliseconds since the epoch.
 */
#include "services/session/session_clock.h"

#include <QDateTime>

namespace {

std::function<qint64()>& override() {
  static std::function<qint64()> fn;
  return fn;
}

}  // namespace

qint64 SessionClock::nowMs() {
  if (override()) return override()();
  return QDateTime::currentMSecsSinceEpoch();
}

void SessionClock::setForTesting(std::function<qint64()> nowMs) { override() = std::move(nowMs); }
