#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "dev_server.h"
#include "widgets/circular_progress.h"
#include "widgets/network_logo.h"

namespace kaveron::test {

// Nothing under `root` still waits: no spinner shows, no logo is being
// fetched, and the stand-in handles no request.
inline bool isSettled(const QWidget& root, const devserver::DevServer& server) {
  if (server.inFlight() > 0) return false;
  for (const CircularProgress* spinner : root.findChildren<CircularProgress*>()) {
    if (spinner->isVisible()) return false;
  }
  for (const NetworkLogo* logo : root.findChildren<NetworkLogo*>()) {
    if (logo->isLoading()) return false;
  }
  return true;
}

// Runs the event loop until the screen under `root` has settled (for
// screenshots), then delivers what the last answers posted (layouts).
inline bool waitUntilSettled(const QWidget& root, const devserver::DevServer& server, int timeoutMs = 5000) {
  QCoreApplication::sendPostedEvents();
  const bool settled = QTest::qWaitFor([&] { return isSettled(root, server); }, timeoutMs);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return settled;
}

}  // namespace kaveron::test
