#pragma once

#include <QtGlobal>

#include <functional>

// The wall clock the session rules read (token expiry, idle window, the time
// a session was last active). Tests put a fixed time in its place so that a
// rule about days or minutes can be checked without waiting for them.
class SessionClock {
 public:
  static qint64 nowMs();
  static qint64 nowSeconds() { return nowMs() / 1000; }

  // An empty function restores the real clock.
  static void setForTesting(std::function<qint64()> nowMs);
};
