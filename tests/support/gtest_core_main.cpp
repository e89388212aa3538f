/*
 * Runs every test under a QCoreApplication, with the test environment prepared before Google Mock
 * reads flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "test_app_setup.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  kaveron::test::prepareTestEnvironment();
  ::testing::InitGoogleMock(&argc, argv);
  return kaveron::test::runAllTests();
}
