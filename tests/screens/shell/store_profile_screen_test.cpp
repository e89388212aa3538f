#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "screens/shell/store_profile_screen.h"
#include "shell_test_fixture.h"
#include "widgets/error_view.h"
#include "widgets/network_logo.h"

using namespace std::chrono_literals;

namespace {

class StoreProfileScreenTest : public SignedInFixture {
 protected:
  StoreProfileScreen* open() {
    auto* page = new StoreProfileScreen;
    nav.pushRoute(page);
    nav.show();
    // The wait's result is not checked here; each test checks the page's state itself after open()
    // returns.
    waitFor([&] { return !page->isLoading(); });
    return page;
  }

  // A null root gives an empty list, so a section that is missing makes the contains checks fail
  // instead of crashing.
  static QStringList labelsIn(QWidget* root) {
    QStringList texts;
    if (!root) return texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
  }
};

TEST_F(StoreProfileScreenTest, EitherRequestFailingShowsTheErrorAndCobaLagiRecovers) {
  for (const char* path : {"/tenant", "/auth/me"}) {
    SCOPED_TRACE(path);
    signIn();
    // No count is given, and the retry below comes only after clearFaults, so the first load
    // surely fails.
    server.script("GET", path, devserver::Fault::reply(500, {{"message", "rusak di server"}}));
    StoreProfileScreen* page = open();
    EXPECT_EQ(page->error(), QString("Gagal memuat data toko"));
    EXPECT_TRUE(page->errorView()->isVisible());
    // The server's own message must not reach the user; only the fixed error text is shown.
    EXPECT_FALSE(labelsIn(page->errorView()).join(" ").contains("rusak di server"));

    server.clearFaults();
    QTest::mouseClick(page->errorView()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
    EXPECT_FALSE(page->error().has_value());
    ASSERT_NE(page->content(), nullptr);
    EXPECT_TRUE(page->content()->isVisible());
    EXPECT_EQ(page->findChild<QLabel*>("storeName")->text(), "Kopi Senja");
    // The blank route clears the page before the second path runs with a fresh sign-in.
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(StoreProfileScreenTest, TheRefreshActionLoadsAgainAndAFailedReloadShowsTheError) {
  signIn();
  StoreProfileScreen* page = open();
  ASSERT_FALSE(page->error().has_value());
  // Counting /tenant first shows that refresh sends it once more, even though the failure comes
  // from /auth/me.
  const int tenantLoads = server.count("GET", "/tenant");
  server.script("GET", "/auth/me", devserver::Fault::reply(503, {{"message", "sibuk"}}), 1);
  QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
  EXPECT_TRUE(page->isLoading());
  ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
  EXPECT_EQ(server.count("GET", "/tenant"), tenantLoads + 1);
  EXPECT_EQ(page->error(), QString("Gagal memuat data toko"));
  // What loaded before is kept behind the error view.
  ASSERT_TRUE(page->tenant().has_value());
  EXPECT_EQ(page->tenant()->name, "Kopi Senja");
}

TEST_F(StoreProfileScreenTest, ShowsTheStoreTheUserAndTheOutlets) {
  signIn();  // an inactive store could not sign in
  // After sign-in the tenant loses its contact fields, becomes inactive, has its second outlet
  // switched off and gains a third outlet, numbered 9.
  server.state().write([](devserver::StoreData& d) {
    devserver::TenantRecord* t = d.tenant(devserver::demo::kOwnerSlug);
    t->email.clear();
    t->phone.clear();
    t->address.clear();
    t->isActive = false;
    t->outlets.at(1).isActive = false;
    t->outlets.push_back(devserver::OutletRecord{9, t->id, "Gudang", "KS-09", "", "", true});
  });
  StoreProfileScreen* page = open();
  ASSERT_FALSE(page->error().has_value());
  EXPECT_EQ(page->findChild<QLabel*>("storeState")->text(), "Tidak Aktif");

  const QStringList info = labelsIn(page->findChild<QWidget*>("infoSection"));
  EXPECT_TRUE(info.contains("Nama Toko"));
  EXPECT_TRUE(info.contains("Slug"));
  EXPECT_TRUE(info.contains("kopi-senja"));
  // Empty contact fields remove their rows completely, labels included.
  for (const char* absent : {"Email", "Telepon", "Alamat"}) EXPECT_FALSE(info.contains(absent)) << absent;

  const QStringList owner = labelsIn(page->findChild<QWidget*>("ownerSection"));
  EXPECT_TRUE(owner.contains("Super Admin") || owner.contains("Admin Outlet") || owner.contains("Kasir"));

  // The count takes in the newly added outlet, and the states below follow the tenant's outlet
  // order.
  EXPECT_EQ(page->findChild<QLabel*>("outletsTitle")->text(), "Outlet (3)");
  QStringList states;
  for (QLabel* s : page->findChildren<QLabel*>("outletState")) states << s->text();
  EXPECT_EQ(states, (QStringList{"Aktif", "Nonaktif", "Aktif"}));
}

TEST_F(StoreProfileScreenTest, NoOutletCardWithoutOutlets) {
  // Outlets are removed before sign-in, so the whole outlets section is never built.
  server.state().write([](devserver::StoreData& d) { d.tenant(devserver::demo::kOwnerSlug)->outlets.clear(); });
  signIn();
  StoreProfileScreen* page = open();
  ASSERT_FALSE(page->error().has_value());
  EXPECT_EQ(page->findChild<QWidget*>("outletsSection"), nullptr);
}

// ---- the logo ----

TEST_F(StoreProfileScreenTest, TheLogoIsFetchedWithoutTheSessionToken) {
  const std::string logo = server.baseUrl() + devserver::kStoreLogoPath;
  server.state().write([&](devserver::StoreData& d) { d.tenant(devserver::demo::kOwnerSlug)->logo = logo; });
  signIn();
  StoreProfileScreen* page = open();
  ASSERT_NE(page->logo(), nullptr);
  ASSERT_TRUE(waitFor([&] { return page->logo()->isShowingImage(); }));
  const auto fetches = server.requestsTo("GET", devserver::kStoreLogoPath);
  ASSERT_EQ(fetches.size(), 1u);
  // The logo request carries no Authorization header, while the tenant request does, so the
  // session token stays on API calls.
  EXPECT_FALSE(fetches[0].hasHeader("Authorization"));
  // The tenant itself did go with the token.
  EXPECT_TRUE(server.requestsTo("GET", "/tenant").at(0).hasHeader("Authorization"));
}

TEST(NetworkLogoAddress, OnlyWebAddressesWithAHostAreFetched) {
  const std::pair<const char*, bool> cases[] = {
      {"https://cdn.example.com/logo.png", true},
      {"http://127.0.0.1:8080/logo.png", true},
      {"HTTPS://cdn.example.com/a.png", true},
      {"file:///etc/passwd", false},
      {"ftp://cdn.example.com/logo.png", false},
      {"data:image/png;base64,AAAA", false},
      {"/storage/logos/1.png", false},
      {"logo.png", false},
      {"http://", false},
      {"", false},
  };
  for (const auto& [address, allowed] : cases) {
    SCOPED_TRACE(address);
    EXPECT_EQ(NetworkLogo::isAllowedAddress(QUrl(QString::fromLatin1(address))), allowed);
  }
}

TEST_F(StoreProfileScreenTest, AnUnusableLogoLeavesTheIcon) {
  struct Case {
    const char* name;
    std::string path;
    devserver::Fault fault;
  };
  const Case cases[] = {
      {"not an image", "/public/store-logo.png", devserver::Fault::raw(200, "<html>nope</html>", "text/html")},
      {"too large", "/public/store-logo.png",
       devserver::Fault::raw(200, std::string(NetworkLogo::kMaxBytes + 1, 'x'), "image/png")},
      {"a failed answer", "/public/store-logo.png", devserver::Fault::reply(404, {{"message", "no"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", c.path, c.fault, 1);
    NetworkLogo logo(72, 18);
    QSignalSpy finished(&logo, &NetworkLogo::finished);
    logo.setSource(QString::fromStdString(server.baseUrl() + c.path));
    // The signal may already have fired before wait() starts, so a count of one also passes.
    ASSERT_TRUE(finished.wait(5000) || finished.count() == 1);
    // The first argument of finished is false in each of the three cases.
    EXPECT_EQ(finished.at(0).at(0).toBool(), false);
    EXPECT_FALSE(logo.isShowingImage());
  }
}

// A reload while one is in flight: the slower, older answer is dropped, so the
// page never goes back to what the server said before.
TEST_F(StoreProfileScreenTest, OnlyTheLatestLoadIsApplied) {
  signIn();
  StoreProfileScreen* page = open();
  ASSERT_TRUE(page->tenant().has_value());
  // The first reload reads the old name, then its answer is held back.
  server.script("GET", "/tenant", devserver::Fault::applyThenStall(std::chrono::milliseconds(800)), 1);
  page->reload();
  // The count reaches 2 once the stalled request is in, since open() sent the first.
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/tenant") >= 2; }));
  server.state().write([](devserver::StoreData& d) { d.tenant(devserver::demo::kOwnerSlug)->name = "Kopi Senja Baru"; });
  page->reload();
  // staleAnswers reaching 1 means the held answer arrived after the newer reload and was dropped.
  ASSERT_TRUE(waitFor([&] { return page->staleAnswers() == 1; }));
  EXPECT_FALSE(page->isLoading());
  ASSERT_TRUE(page->tenant().has_value());
  EXPECT_EQ(page->tenant()->name, "Kopi Senja Baru");
  EXPECT_EQ(page->findChild<QLabel*>("storeName")->text(), "Kopi Senja Baru");
}

}  // namespace
