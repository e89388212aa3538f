/*
 * Tests the shared PosSettingsService. It checks what getCachedSettings gives before anything is
 * read, and how a successful GET is copied into the pos_* preference keys and then returned
 * whenever a later read fails. It also checks that a save changes the cache only after the server
 * accepts it. Each failing path is expected to leave a prefixed error line in the log captured
 * while the catalogue category is on.
 */
#include <gtest/gtest.h>

#include "services/http/http_error.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/session/preferences.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;

namespace {

class PosSettingsServiceTest : public StandInFixture {
 protected:
  // Both helpers go through instance(), the single service object whose cache the tests read and
  // write.
  static PosSettingsService& service() { return PosSettingsService::instance(); }
  static PosSettings cached() { return service().getCachedSettings(); }
};

TEST_F(PosSettingsServiceTest, NothingCachedGivesTheDefaults) {
  EXPECT_EQ(cached(), PosSettings{});
  EXPECT_TRUE(cached().autoPrintReceipt);
  EXPECT_EQ(&PosSettingsService::instance(), &service());
}

TEST_F(PosSettingsServiceTest, AGoodReadIsCachedAndStandsInWhenTheServerIsGone) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.catalogue"};
  // Values of the wrong type fall back to the defaults. allow_zero_qty 1 is not read as true, and
  // the text "no" leaves autoPrintReceipt at its default true, giving {false, false, true}.
  server.script("GET", "/pos-settings",
                Fault::reply(200, Json{{"data", {{"allow_zero_qty", 1}, {"auto_print_receipt", "no"}}}}), 1);
  EXPECT_EQ(runTask(service().getSettings()), (PosSettings{false, false, true}));

  server.script(
      "GET", "/pos-settings",
      Fault::reply(
          200, Json{{"data", {{"allow_zero_qty", true}, {"require_customer", true}, {"auto_print_receipt", false}}}}),
      1);
  const PosSettings read = runTask(service().getSettings());
  EXPECT_EQ(read, (PosSettings{true, true, false}));
  // A successful read is mirrored into three preference keys, one per field.
  EXPECT_EQ(Preferences::getBool("pos_allow_zero_qty"), true);
  EXPECT_EQ(Preferences::getBool("pos_require_customer"), true);
  EXPECT_EQ(Preferences::getBool("pos_auto_print_receipt"), false);

  // Answers that carry no settings leave the cache alone and return it.
  struct Case {
    const char* name;
    Fault fault;
  } cases[] = {
      {"server error", Fault::reply(500, Json{{"message", "down"}})},
      {"dropped connection", Fault::drop()},
      {"data not an object", Fault::reply(200, Json{{"data", Json::array()}})},
      {"no data", Fault::reply(200, Json{{"success", true}})},
      {"not JSON", Fault::raw(200, "<html>", "text/html")},
  };
  // Each kind of failure must return the last good read and leave the cache on it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/pos-settings", c.fault, 1);
    EXPECT_EQ(runTask(service().getSettings()), read);
    EXPECT_EQ(cached(), read);
  }
  // With the server stopped the request cannot connect, yet the cached read still comes back and
  // the error is logged.
  server.stop();
  EXPECT_EQ(runTask(service().getSettings()), read);
  EXPECT_TRUE(log().join("\n").contains("[POSSettingsService] getSettings error: "));
}

TEST_F(PosSettingsServiceTest, SaveWritesTheCacheOnlyOnSuccess) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.catalogue"};
  // From the defaults this gives {false, true, false}.
  const PosSettings wanted = PosSettings{}.copyWith(std::nullopt, true, false);
  runTask(service().saveSettings(wanted));
  EXPECT_EQ(cached(), wanted);
  EXPECT_EQ(runTask(service().getSettings()), wanted);  // the stand-in kept it too

  server.script("POST", "/pos-settings", Fault::reply(500, Json{{"message", "Gagal"}}), 1);
  // ADD_FAILURE catches a save that returns instead of throwing.
  try {
    runTask(service().saveSettings(PosSettings{true, false, true}));
    ADD_FAILURE() << "a failed save reported success";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 500);
  }
  // The failed save of {true, false, true} must not touch the cache.
  EXPECT_EQ(cached(), wanted);
  EXPECT_TRUE(log().join("\n").contains("[POSSettingsService] saveSettings error: "));
}

}  // namespace
