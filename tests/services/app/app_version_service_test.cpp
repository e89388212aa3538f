/*
 * Runs AppVersionService::check against a local VersionEndpoint and compares the resulting
 * AppUpdateInfo. It covers how answer fields are read, how the request target is built from the
 * version information, and that each failure shown, from a bad shape to an unreachable server,
 * ends as AppUpdateInfo::noUpdate().
 */
#include <gtest/gtest.h>

#include "config/api_config.h"
#include "services/app/app_version_service.h"
#include "support/loopback_server.h"
#include "support/version_endpoint.h"
#include "support/run_task.h"

using kaveron::test::runTask;
using kaveron::test::VersionEndpoint;

TEST(AppVersionService, ReadsTheAnswerAndTurnsEveryFailureIntoNoUpdate) {
  VersionEndpoint endpoint;
  const QString store = ApiConfig::storeUrl();
  struct Case {
    const char* name;
    int status;
    const char* body;
    AppUpdateInfo expected;
  };
  // The optional expectation is derived from the mandatory one; an absent store_url falls back to
  // ApiConfig::storeUrl().
  AppUpdateInfo mandatory;
  mandatory.mustUpdate = true;
  mandatory.latestVersion = "2.0.0";
  mandatory.currentVersion = "1.0.0";
  mandatory.storeUrl = store;
  AppUpdateInfo optional = mandatory;
  optional.mustUpdate = false;
  optional.updateAvailable = true;
  optional.storeUrl = "https://example.com/app";
  optional.updateMessage = "Ada versi baru";
  optional.releaseNotes = "- perbaikan";
  // Flags that are not JSON booleans are ignored, leaving only the current version and the
  // configured store link.
  AppUpdateInfo flagsAsOtherKinds;
  flagsAsOtherKinds.currentVersion = "1.0.0";
  flagsAsOtherKinds.storeUrl = store;
  const Case cases[] = {
      {"mandatory with nothing else", 200, R"({"data":{"must_update":true,"latest_version":"2.0.0"}})", mandatory},
      {"optional with its texts, store link trimmed", 200,
       R"({"data":{"update_available":true,"latest_version":"2.0.0","store_url":"  https://example.com/app ",)"
       R"("update_message":"Ada versi baru","release_notes":"- perbaikan"}})",
       optional},
      {"flags as a text and a number count as no", 200, R"({"data":{"must_update":"true","update_available":1}})",
       flagsAsOtherKinds},
      {"a store link of blanks takes the setting", 200, R"({"data":{"store_url":"   "}})", flagsAsOtherKinds},
      {"latest version as a number", 200, R"({"data":{"must_update":true,"latest_version":2}})",
       AppUpdateInfo::noUpdate()},
      {"data is not an object", 200, R"({"data":[1]})", AppUpdateInfo::noUpdate()},
      {"body is not an object", 200, R"([1,2])", AppUpdateInfo::noUpdate()},
      {"server error", 500, R"({"data":{"must_update":true}})", AppUpdateInfo::noUpdate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    endpoint.answer(c.status, c.body);
    EXPECT_EQ(runTask(AppVersionService::instance().check()), c.expected);
  }
  // The target carries the app, platform and build number taken from the service's version
  // information.
  EXPECT_EQ(endpoint.lastTarget(), "/api/v1/public/app-version?app=pos&platform=android&build=1");
}

TEST(AppVersionService, AnUnreadableBuildNumberIsSentAsZeroAndNoVersionInformationAsksNothing) {
  VersionEndpoint endpoint;
  AppVersionService::instance().setInfoForTesting(
      std::optional<AppVersionService::VersionInfo>(AppVersionService::VersionInfo{"1.2.0", "12a"}));
  runTask(AppVersionService::instance().check());
  EXPECT_EQ(endpoint.lastTarget(), "/api/v1/public/app-version?app=pos&platform=android&build=0");
  EXPECT_EQ(AppVersionService::instance().currentVersionLabel(), "1.2.0 (12a)");

  // Without version information the label is a dash and check answers noUpdate without contacting
  // the endpoint, so the request count stays at one.
  AppVersionService::instance().setInfoForTesting(std::optional<AppVersionService::VersionInfo>());
  EXPECT_EQ(AppVersionService::instance().currentVersionLabel(), "-");
  endpoint.answer(200, R"({"data":{"must_update":true}})");
  EXPECT_EQ(runTask(AppVersionService::instance().check()), AppUpdateInfo::noUpdate());
  EXPECT_EQ(endpoint.requests(), 1);
}

TEST(AppVersionService, AnUnreachableServerAnswersNoUpdate) {
  // A closed loopback port makes the request fail; the service is reset after the base URL
  // changes, and the override is dropped with std::nullopt afterwards.
  ApiConfig::setBaseUrlForTesting(QString("http://127.0.0.1:%1/api/v1").arg(kaveron::test::closedLoopbackPort()));
  AppVersionService::instance().resetForTesting();
  EXPECT_EQ(runTask(AppVersionService::instance().check()), AppUpdateInfo::noUpdate());
  ApiConfig::setBaseUrlForTesting(std::nullopt);
}
