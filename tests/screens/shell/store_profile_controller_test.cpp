#include <gtest/gtest.h>

#include <QSignalSpy>

#include "screens/shell/store_profile_controller.h"
#include "shell_test_fixture.h"

namespace {

// Against the stand-in, without a widget.
class StoreProfileControllerTest : public SignedInFixture {};

TEST_F(StoreProfileControllerTest, AFailedReloadKeepsTheStoreAndSetsTheError) {
  signIn();
  StoreProfileController profile;
  QSignalSpy finished(&profile, &StoreProfileController::loadFinished);
  profile.reload();
  ASSERT_TRUE(finished.wait(5000));
  ASSERT_TRUE(profile.tenant().has_value());
  const QString name = profile.tenant()->name;
  // The count of 1 spends the fault on this reload alone.
  server.script("GET", "/auth/me", devserver::Fault::reply(500, {{"message", "rusak"}}), 1);
  profile.reload();
  EXPECT_TRUE(profile.isLoading());
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_FALSE(profile.isLoading());
  EXPECT_EQ(profile.error(), QString::fromUtf8(StoreProfileController::kLoadError));
  ASSERT_TRUE(profile.tenant().has_value());
  EXPECT_EQ(profile.tenant()->name, name);
}

}  // namespace
