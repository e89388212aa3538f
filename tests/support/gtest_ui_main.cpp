#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/kaveron_application.h"

#include "test_app_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The product's application object, so exceptions in event handlers meet
  // the same hook as in the program.
  KaveronApplication app(argc, argv);
  kaveron::test::prepareTestEnvironment();
  ::testing::InitGoogleMock(&argc, argv);
  return kaveron::test::runAllTests();
}
