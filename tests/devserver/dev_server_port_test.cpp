#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>

#include "dev_server.h"

using ::testing::HasSubstr;

// Two stand-ins on one port would each get part of the requests and keep
// separate data: the second one must be refused. A stand-in started again on
// the port it just gave up (old connections still winding down) gets it.
TEST(DevServerPortTest, APortInUseIsRefusedAndAStoppedServersPortCanBeTakenAgain) {
  devserver::DevServer first(false);
  const int port = first.start();
  {
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(client.Get("/api/v1/anything"));
  }

  devserver::DevServer second(false);
  try {
    second.start(port);
    ADD_FAILURE() << "a second stand-in bound a port that is in use";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("already listens"));
  }

  first.stop();
  devserver::DevServer again(false);
  EXPECT_EQ(again.start(port), port);
}
