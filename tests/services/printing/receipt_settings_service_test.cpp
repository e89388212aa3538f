/*
 * Tests the receipt-settings record and the service that reads, merges and saves it. The first
 * three tests use ReceiptSettings alone: paper-size normalization, its two JSON forms (a
 * nineteen-key full form and a thirteen-key server form) and strict type checks on read. The
 * fixture runs a loopback HTTP server whose GET and POST handlers reply with whatever answer()
 * last set and record each request target under a mutex. The service tests then check that the
 * cache stands in for an unusable server copy, that a read merges only server-owned fields, the
 * outlet query and that a save caches before rethrowing. A last test saves and reads back through
 * the dev server with a signed-in session.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/http/http_error.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/printing/receipt_settings_service.h"
#include "services/session/session_tokens.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

// The cases cover every JSON type. Text is trimmed and lowercased (" 80MM " gives "80mm"). A
// number gets the suffix (76 gives "76mm"). "800" maps to "80mm". Empty, null, boolean and "57mm"
// all end at "58mm".
TEST(ReceiptSettingsTest, NormalizePaperSize) {
  struct Case {
    Json value;
    const char* expected;
  } cases[] = {
      {" 80MM ", "80mm"}, {76, "76mm"},      {"800", "80mm"}, {"57mm", "58mm"}, {"", "58mm"},
      {nullptr, "58mm"},  {"76 mm", "76mm"}, {58.0, "58mm"},  {true, "58mm"},
  };
  for (const auto& c : cases) {
    // Labels a failure with the input as JSON text, since the expected string alone would not show
    // which case failed.
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(ReceiptSettings::normalizePaperSize(c.value), c.expected);
  }
  // paperSizeMm reads the stored text without normalizing it. "a80b" still yields 80, so
  // surrounding characters are ignored. "mm" and "100mm" both fall back to 58.
  struct Mm {
    const char* paper;
    int mm;
  } sizes[] = {{"80mm", 80}, {"58mm", 58}, {"76mm", 76}, {"mm", 58}, {"a80b", 80}, {"100mm", 58}};
  for (const auto& s : sizes) {
    ReceiptSettings r;
    r.paperSize = s.paper;
    EXPECT_EQ(r.paperSizeMm(), s.mm) << s.paper;
  }
}

TEST(ReceiptSettingsTest, JsonForms) {
  // An empty object equals a default-built record, so no key is required on read.
  const ReceiptSettings d = ReceiptSettings::fromJson(Json::object());
  EXPECT_EQ(d, ReceiptSettings{}) << "every missing key takes its default";

  // With logo_path null, the logo_url key fills logoPath instead.
  const ReceiptSettings fromUrl =
      ReceiptSettings::fromJson(Json::parse(R"({"logo_path": null, "logo_url": "/logo.png"})"));
  EXPECT_EQ(fromUrl.logoPath, "/logo.png");
  // An empty logo_path leaves logoPath unset rather than holding an empty string.
  EXPECT_FALSE(ReceiptSettings::fromJson(Json::parse(R"({"logo_path": ""})")).logoPath) << "empty counts as none";
  EXPECT_EQ(ReceiptSettings::fromJson(Json::parse(R"({"paper_size": 80})")).paperSize, "80mm");

  // A value of the wrong JSON type throws JsonReadError instead of being coerced: text for a
  // switch, a number for text, a list for text.
  for (const char* bad : {R"({"show_tax": "false"})", R"({"store_name": 5})", R"({"footer_text": []})"}) {
    EXPECT_THROW(ReceiptSettings::fromJson(Json::parse(bad)), JsonReadError) << bad;
  }

  ReceiptSettings s;
  EXPECT_EQ(s.toJson().size(), 19u);
  // The server form keeps this fixed key order and leaves out show_logo, show_customer,
  // show_loyalty, show_policy, policy_text and paper_size. An unset logo is written as null, not
  // dropped.
  const Json api = s.toApiJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : api.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"store_name", "store_address", "store_phone", "logo_path", "show_address",
                                            "show_phone", "show_cashier", "show_date_time", "show_payment_method",
                                            "show_discount", "show_tax", "show_footer", "footer_text"}));
  EXPECT_TRUE(api["logo_path"].is_null());
}

// Every field flipped from its default: the full form lists all nineteen in
// field order and reads back as the same record; the server's form carries
// the same values for its thirteen.
TEST(ReceiptSettingsTest, FullFormReadsBackWhole) {
  ReceiptSettings s;
  s.storeName = "Kopi Senja";
  s.storeAddress = "Jl. Merdeka 1";
  s.storePhone = "0812";
  s.logoPath = "/logo.png";
  // Flips all twelve switches through member pointers, so no field keeps its default and a key
  // read into the wrong field would break the round trip.
  for (bool ReceiptSettings::*field :
       {&ReceiptSettings::showLogo, &ReceiptSettings::showAddress, &ReceiptSettings::showPhone,
        &ReceiptSettings::showCashier, &ReceiptSettings::showCustomer, &ReceiptSettings::showLoyalty,
        &ReceiptSettings::showDateTime, &ReceiptSettings::showPaymentMethod, &ReceiptSettings::showDiscount,
        &ReceiptSettings::showTax, &ReceiptSettings::showFooter, &ReceiptSettings::showPolicy}) {
    s.*field = !(s.*field);
  }
  s.footerText = "Sampai jumpa";
  s.policyText = "Tanpa retur";
  s.paperSize = "80mm";

  const Json full = s.toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : full.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"store_name", "store_address", "store_phone", "logo_path", "show_logo",
                                      "show_address", "show_phone", "show_cashier", "show_customer", "show_loyalty",
                                      "show_date_time", "show_payment_method", "show_discount", "show_tax",
                                      "show_footer", "show_policy", "footer_text", "policy_text", "paper_size"}));
  // Reading the full form back must give a record equal to the one written.
  EXPECT_EQ(ReceiptSettings::fromJson(full), s);
  const Json api = s.toApiJson();
  // Each server-form key must also be in the full form with the same value; at() throws if the
  // full form lacks one.
  for (const auto& [k, v] : api.items()) EXPECT_EQ(v, full.at(k)) << k;
}

// A scripted back office on loopback: answers GET and POST with what the
// test set, and remembers what came in.
class ReceiptSettingsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are cleared first so a cache or outlet_id left by an earlier test cannot shape
    // this one.
    Preferences::clearForTesting();
    // The handler may run on the server's own thread, so every shared field is touched only under
    // the mutex. The recorded target keeps its query string.
    server.server().Get("/api/v1/receipt-settings", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      targets.push_back(req.target);
      res.status = status;
      res.set_content(body, "application/json");
    });
    server.server().Post("/api/v1/receipt-settings", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      targets.push_back(req.target);
      // The raw request body is kept so a test can compare it with toApiJson().
      posted = req.body;
      res.status = status;
      // Only the status decides the reply body here; any body set through answer() applies to GET
      // alone.
      res.set_content(status == 200 ? R"({"success": true})" : R"({"message": "Gagal"})", "application/json");
    });
    server.start();
    // The shared client is reset and initialised with an empty slug after the base URL points at
    // the loopback server.
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.url()) + "/api/v1");
    ApiService::instance().resetForTesting();
    runTask(ApiService::instance().initWithSlug(""));
  }
  // Clears the client and the URL override so no later test reaches this server after it stops.
  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
  }
  // Sets the next reply for both routes under the same mutex the handlers take.
  void answer(int s, std::string b) {
    std::lock_guard lock(mutex);
    status = s;
    body = std::move(b);
  }
  std::string lastTarget() {
    std::lock_guard lock(mutex);
    // Gives an empty string when nothing arrived, so a comparison fails plainly instead of reading
    // past an empty vector.
    return targets.empty() ? "" : targets.back();
  }

  static ReceiptSettingsService& service() { return ReceiptSettingsService::instance(); }

  // A cache that differs from the defaults in every field.
  static ReceiptSettings cached() {
    ReceiptSettings c;
    c.storeName = "Cache";
    c.storeAddress = "Alamat cache";
    c.storePhone = "0800";
    c.logoPath = "/cache/logo.png";
    c.showLogo = true;
    c.showAddress = c.showPhone = c.showCashier = c.showDateTime = false;
    c.showPaymentMethod = c.showDiscount = c.showTax = c.showFooter = false;
    c.showCustomer = c.showLoyalty = c.showPolicy = false;
    c.footerText = "Footer cache";
    c.policyText = "Kebijakan cache";
    c.paperSize = "80mm";
    return c;
  }

  LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> targets;
  // Until a test calls answer(), every request gets 200 with an empty object.
  int status = 200;
  std::string body = "{}";
  std::string posted;
};

// Each reply is one the service cannot use. getSettings must return the cache unchanged and must
// not overwrite it. A single mistyped field rejects the whole data object, not just that field.
TEST_F(ReceiptSettingsServiceTest, CacheStandsInWhenTheServerCopyCannotBeUsed) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  } cases[] = {
      {"server error", 500, R"({"message": "down"})"},
      {"no data", 200, R"({"success": true})"},
      {"null data", 200, R"({"data": null})"},
      {"data a list", 200, R"({"data": []})"},
      {"a switch as text", 200, R"({"data": {"store_name": "Server", "show_tax": "false"}})"},
      {"a text as number", 200, R"({"data": {"store_name": 12}})"},
      {"not JSON", 200, "<html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cache is refilled before each case so one case cannot leave state for the next.
    service().cacheSettings(cached());
    answer(c.status, c.body);
    EXPECT_EQ(runTask(service().getSettings()), cached());
    EXPECT_EQ(service().getCachedSettings(), cached()) << "the cache is left as it was";
  }

  // No client built yet: the cache as well, and nothing is sent.
  ApiService::instance().resetForTesting();
  EXPECT_EQ(runTask(service().getSettings()), cached());
}

TEST_F(ReceiptSettingsServiceTest, MergeKeepsTheLocalFields) {
  service().cacheSettings(cached());
  answer(200, R"({"data": {
      "store_name": "Kopi Senja", "store_address": "Jl. Merdeka", "store_phone": "0812",
      "logo_path": "", "show_logo": false,
      "show_address": true, "show_phone": true, "show_cashier": true, "show_date_time": true,
      "show_payment_method": true, "show_discount": true, "show_tax": true, "show_footer": true,
      "show_customer": true, "show_loyalty": true, "show_policy": true,
      "footer_text": "Sampai jumpa", "policy_text": "Server policy", "paper_size": "58mm"}})");
  // Starts from the cache and takes server values only for the fields the server form carries.
  ReceiptSettings expected = cached();
  expected.storeName = "Kopi Senja";
  expected.storeAddress = "Jl. Merdeka";
  expected.storePhone = "0812";
  expected.showAddress = expected.showPhone = expected.showCashier = expected.showDateTime = true;
  expected.showPaymentMethod = expected.showDiscount = expected.showTax = expected.showFooter = true;
  expected.footerText = "Sampai jumpa";
  // Kept: logo (the server sent an empty one), show_logo, customer, loyalty,
  // policy switch and text, paper size.
  const ReceiptSettings merged = runTask(service().getSettings());
  EXPECT_EQ(merged, expected);
  EXPECT_EQ(service().getCachedSettings(), expected) << "a successful read is cached";

  // A data object holding only logo_url is enough to set logoPath from the server.
  answer(200, R"({"data": {"logo_url": "/server/logo.png"}})");
  EXPECT_EQ(runTask(service().getSettings()).logoPath, "/server/logo.png");
}

// outlet_id comes from Preferences. When it is absent or 0 no query is added, and 7 adds
// "?outlet_id=7".
TEST_F(ReceiptSettingsServiceTest, OutletParameter) {
  struct Case {
    std::optional<qint64> outlet;
    const char* target;
  } cases[] = {
      {std::nullopt, "/api/v1/receipt-settings"},
      {0, "/api/v1/receipt-settings"},
      {7, "/api/v1/receipt-settings?outlet_id=7"},
  };
  for (const auto& c : cases) {
    if (c.outlet) {
      Preferences::setInt("outlet_id", *c.outlet);
    } else {
      Preferences::remove("outlet_id");
    }
    // The result is ignored because only the request target matters here; the default "{}" reply
    // suffices.
    runTask(service().getSettings());
    EXPECT_EQ(lastTarget(), c.target);
  }
}

// saveSettings caches the record first and then posts it. A 500 surfaces as HttpError, yet the
// cache already holds the new record.
TEST_F(ReceiptSettingsServiceTest, SaveCachesThenRethrows) {
  ReceiptSettings s = cached();
  s.logoPath.reset();
  answer(500, "");
  EXPECT_THROW(runTask(service().saveSettings(s)), HttpError);
  EXPECT_EQ(service().getCachedSettings(), s) << "cached although the server refused";
  // With logoPath unset, the receipt_logo_path preference stays absent instead of holding an empty
  // value.
  EXPECT_FALSE(Preferences::contains("receipt_logo_path"));
  // The POST body is exactly the server form, with no local-only fields.
  EXPECT_EQ(Json::parse(posted), s.toApiJson());
  EXPECT_EQ(lastTarget(), "/api/v1/receipt-settings") << "no outlet on a save";

  s.storeName = "Baru";
  // A 200 with an empty body still counts as success and does not throw.
  answer(200, "");
  runTask(service().saveSettings(s));
  EXPECT_EQ(service().getCachedSettings().storeName, "Baru");
}

// On an empty cache the result is the defaults with only the paper size changed. The width is
// stored as its normalized text, so 100 becomes "58mm".
TEST_F(ReceiptSettingsServiceTest, PaperSizeLocalOnEmptyCache) {
  service().savePaperSizeLocal(80);
  ReceiptSettings expected;
  expected.paperSize = "80mm";
  EXPECT_EQ(service().getCachedSettings(), expected);
  EXPECT_EQ(Preferences::getString("receipt_paper_size"), "80mm");
  service().savePaperSizeLocal(100);
  EXPECT_EQ(Preferences::getString("receipt_paper_size"), "58mm");
  EXPECT_TRUE(targets.empty()) << "nothing goes to the server";
}

// The stand-in's route, end to end through the signed-in shared client.
TEST(ReceiptSettingsStandInTest, SaveThenReadBack) {
  // Cleared so nothing local is left for getSettings to fall back on.
  Preferences::clearForTesting();
  devserver::DevServer server;
  server.start();
  auto tokens = server.issueTokens(devserver::demo::kOwnerUserId, devserver::demo::kOwnerSlug);
  // An in-memory token store keeps this session from being stored anywhere lasting.
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
  runTask(SessionTokens::instance().replaceSession(QString::fromStdString(tokens.accessToken),
                                                   QString::fromStdString(tokens.refreshToken)));
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  ApiService::instance().resetForTesting();
  runTask(ApiService::instance().initWithSlug(devserver::demo::kOwnerSlug));

  ReceiptSettings s;
  s.storeName = "Kopi Senja Pusat";
  s.showTax = false;
  s.policyText = "Hanya di komputer ini";
  runTask(ReceiptSettingsService::instance().saveSettings(s));
  Preferences::clearForTesting();  // the server's copy alone
  const ReceiptSettings read = runTask(ReceiptSettingsService::instance().getSettings());
  EXPECT_EQ(read.storeName, "Kopi Senja Pusat");
  EXPECT_FALSE(read.showTax);
  // policyText is not part of the server form, so once local data is cleared it reads back as the
  // default.
  EXPECT_EQ(read.policyText, ReceiptSettings{}.policyText) << "local-only fields never travel";
  // The read made exactly one GET, and the save issued none.
  EXPECT_EQ(server.count("GET", "/receipt-settings"), 1);

  // Drops the client bound to this dev server before it is destroyed.
  ApiService::instance().resetForTesting();
  ApiConfig::setBaseUrlForTesting(std::nullopt);
}

}  // namespace
