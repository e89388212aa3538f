#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "base/guarded_zone.h"
#include "config/api_config.h"
#include "navigation/navigator.h"
#include "screens/entry/registration_pending_screen.h"
#include "services/session/auth_service.h"
#include "support/loopback_server.h"
#include "support/run_task.h"
#include "support/screen_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;
using Shown = RegistrationPendingScreen::Display;

namespace {

class PendingTest : public kaveron::test::StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    nav.resize(800, 900);
    nav.show();
    nav.pushRoute(new QWidget);
    AuthService auth;
    result = runTask(auth.registerOwner(std::nullopt, "rina@tokorina.test", "rahasia123", "Toko Rina", "Rina",
                                        "081298765432", "toko-rina"));
    // Status requests are keyed by this token, so registration must have produced one.
    ASSERT_FALSE(result.token.isEmpty());
  }
  RegistrationPendingScreen* open(RegistrationPendingResult r) {
    auto* page = new RegistrationPendingScreen(std::move(r));
    nav.pushRoute(page);
    return page;
  }
  int statusRequests() { return server.count("GET", "/owner-registration/status"); }
  // One tick of the 10-second poll, without waiting 10 seconds.
  void tick(RegistrationPendingScreen* page) {
    // Waits for any earlier check to end, so a tick never overlaps one still out.
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }));
    // An inactive timer means polling has stopped, so the tick sends nothing. That is how the test
    // shows approval ends the poll.
    if (page->pollTimer().isActive()) startDetached(page->refreshStatus(false));
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }));
  }
  void setStatus(const char* status, const char* reason = "") {
    server.state().setRegistrationStatus(result.token.toStdString(), status, reason);
  }

  Navigator nav;
  RegistrationPendingResult result;
};

}  // namespace

TEST_F(PendingTest, PollsEveryTenSecondsUntilApprovedThenStops) {
  auto* page = open(result);
  EXPECT_EQ(page->pollTimer().interval(), 10000);
  EXPECT_TRUE(page->pollTimer().isActive());
  ASSERT_TRUE(waitUntil([&] { return page->latestStatus().has_value(); }));  // the initial check
  EXPECT_EQ(page->displayStatus(), Shown::Waiting);
  EXPECT_EQ(page->badgeText(), "Menunggu Persetujuan");
  tick(page);
  setStatus("approved");
  tick(page);  // the third check
  // Three requests: one on opening, one tick while waiting, and one tick after approval.
  EXPECT_EQ(statusRequests(), 3);
  EXPECT_EQ(page->badgeText(), "Disetujui");
  EXPECT_EQ(page->headingText(), "Pendaftaran Disetujui");
  EXPECT_EQ(page->actionButton()->text(), "Lanjutkan ke Login");
  // Once approved, the manual check button is removed from the page.
  EXPECT_EQ(page->checkButton(), nullptr);
  EXPECT_FALSE(page->pollTimer().isActive());
  tick(page);
  EXPECT_EQ(statusRequests(), 3);

  page->actionButton()->click();
  // The action button pops the page, back to the placeholder route.
  EXPECT_EQ(nav.depth(), 1);
}

TEST_F(PendingTest, TheStatusDecidesTheTexts) {
  struct Case {
    const char* status;
    const char* reason;
    Shown display;
    const char* paragraph;
    bool polls;
  };
  // Rejection shows its reason, or fixed text when the reason is blank. "APPROVED" in capitals is
  // still approved, so the status is matched without regard to case.
  const Case cases[] = {
      {"rejected", "Dokumen tidak lengkap", Shown::Rejected, "Alasan: Dokumen tidak lengkap", false},
      {"rejected", "   ", Shown::Rejected,
       "Pendaftaran Anda ditolak. Silakan hubungi admin untuk informasi lebih lanjut.", false},
      {"APPROVED", "", Shown::Approved,
       "Pendaftaran Anda telah disetujui. Silakan login dengan email & password yang Anda daftarkan.", false},
      {"expired", "", Shown::Expired, "Pendaftaran ini telah kedaluwarsa. Silakan daftar ulang.", false},
      {"on_hold", "", Shown::Waiting, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    setStatus(c.status, c.reason);
    auto* page = open(result);
    ASSERT_TRUE(waitUntil([&] { return page->latestStatus().has_value() && !page->isBusy(); }));
    EXPECT_EQ(page->displayStatus(), c.display);
    if (c.paragraph) {
      EXPECT_EQ(page->paragraphText(), c.paragraph);
    }
    EXPECT_EQ(page->pollTimer().isActive(), c.polls);
    if (c.display == Shown::Waiting) {
      EXPECT_NE(page->checkButton(), nullptr);  // checks by hand stay
    }
    // Closes each page so the next case opens a fresh one that makes its own first check.
    RouteHandle::of(page).close();
  }
}

// Four checks in turn: a connection failure, a success without data, a 500 whose message is a
// number, then a normal reply that clears the error. Polling continues after the failure.
TEST_F(PendingTest, AFailureShowsItsTextKeepsPollingAndTheNextSuccessClearsIt) {
  auto* page = open(result);
  ASSERT_TRUE(waitUntil([&] { return page->latestStatus().has_value() && !page->isBusy(); }));
  // Points requests at a loopback port with nothing listening, so the connection itself fails.
  ApiConfig::setBaseUrlForTesting(QString("http://127.0.0.1:%1/api/v1").arg(kaveron::test::closedLoopbackPort()));
  tick(page);
  EXPECT_EQ(page->errorMessage(), QString("Gagal memuat status. Coba lagi nanti."));
  EXPECT_TRUE(page->pollTimer().isActive());
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  server.script("GET", "/owner-registration/status", Fault::reply(200, {{"success", true}}), 1);
  tick(page);
  EXPECT_EQ(page->errorMessage(), QString("Terjadi kesalahan saat memuat status."));
  server.script("GET", "/owner-registration/status", Fault::reply(500, {{"message", 503}}), 1);
  tick(page);
  // A numeric message is shown as its digits.
  EXPECT_EQ(page->errorMessage(), QString("503"));
  tick(page);
  EXPECT_EQ(page->errorMessage(), std::nullopt);
}

TEST_F(PendingTest, AnEmptyTokenAsksNothing) {
  RegistrationPendingResult noToken = result;
  noToken.token.clear();
  noToken.status = "pending";
  noToken.message = "Menunggu verifikasi";
  auto* page = open(noToken);
  // Without a token nothing is started, so there is nothing to wait for.
  QCoreApplication::processEvents();
  page->checkButton()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(statusRequests(), 0);
  // With no token, the paragraph shows the message carried in the registration result.
  EXPECT_EQ(page->paragraphText(), "Menunggu verifikasi");
}

TEST_F(PendingTest, CopyingTheNumberFillsTheClipboardAndSaysSo) {
  RegistrationPendingResult r = result;
  r.slug.clear();
  auto* page = open(r);
  // Cards are found by object name. Each card holds a "value" label and, when there is something
  // to copy, a "copy" button.
  auto* numberCard = page->findChild<QWidget*>("Nomor Pendaftaran");
  ASSERT_NE(numberCard, nullptr);
  numberCard->findChild<QPushButton*>("copy")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), result.registrationNo);
  EXPECT_EQ(nav.snackBars().currentText(), "Nomor Pendaftaran disalin");

  auto* slugCard = page->findChild<QWidget*>("Slug");
  // An empty slug is shown as "-" and gets no copy button.
  EXPECT_EQ(slugCard->findChild<QLabel*>("value")->text(), "-");
  EXPECT_EQ(slugCard->findChild<QPushButton*>("copy"), nullptr);
}
