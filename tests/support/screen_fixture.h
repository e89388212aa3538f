#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <functional>

#include "dev_server.h"

namespace kaveron::test {

// The stand-in back office in-process, the program pointed at it, and a way
// to wait for the event loop to get somewhere.
class StandInFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the event loop until `done` holds or `timeoutMs` passed.
  static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

  devserver::DevServer server;
};

}  // namespace kaveron::test
