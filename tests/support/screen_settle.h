#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "dev_server.h"
#include "widgets/circular_progress.h"
#include "widgets/network_logo.h"

namespace kaveron::test {

// Nothing under `root` still waits: no spinner shows, no logo is being
// fetched, nothing slides or fades in, and the stand-in handles no request.
// Endless animations (placeholders shimmering) belong to a load, which the
// spinners and the stand-in already account for.
inline bool isSettled(const QWidget& root, const devserver::DevServer& server) {
  if (server.inFlight() > 0) return false;
  for (const CircularProgress* spinner : root.findChildren<CircularProgress*>()) {
    if (spinner->isVisible()) return false;
  }
  for (const NetworkLogo* logo : root.findChildren<NetworkLogo*>()) {
    if (logo->isLoading()) return false;
  }
  for (const QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
    if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return false;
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
