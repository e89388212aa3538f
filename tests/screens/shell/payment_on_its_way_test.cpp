// A sale on its way when the cashier signs out, closes the window, or the
// shell's session check finds the session gone: each waits for the sale,
// saying "Pembayaran sedang diproses", and then shows what became of it (the
// success dialog, or the notice that it may be recorded) instead of dropping
// the answer unseen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "config/api_config.h"
#include "screens/pos/checkout/success_dialog.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/shell/settings_screen.h"
#include "services/sales/payments_in_flight.h"
#include "services/session/session_clock.h"
#include "services/session/session_tokens.h"
#include "till_shell_fixture.h"
#include "widgets/confirm_dialog.h"
#include "widgets/notice_dialog.h"

using namespace std::chrono_literals;

namespace {

class PaymentOnItsWayTest : public TillShellFixture {
 protected:
  void SetUp() override {
    // A lost answer is a time-out here, long after the sale went out.
    ApiConfig::setTimeoutForTesting(1500ms);
    TillShellFixture::SetUp();
  }
  void TearDown() override {
    SessionClock::setForTesting(nullptr);
    TillShellFixture::TearDown();
    ApiConfig::setTimeoutForTesting(std::nullopt);
  }

  bool showsUncertainNotice() const {
    auto* notice = qobject_cast<NoticeDialog*>(nav.currentContext());
    if (!notice) return false;
    for (const QLabel* label : notice->findChildren<QLabel*>())
      if (label->text().contains(UncertainOutcomeNotice::title(UncertainOutcomeNotice::Action::Sale))) return true;
    return false;
  }
};

TEST_F(PaymentOnItsWayTest, LeavingWaitsForTheSaleAndShowsWhatBecameOfIt) {
  enum class Trigger { SignOut, CloseWindow, SessionCheck };
  struct Case {
    const char* name;
    Trigger trigger;
    bool answerLost;
  };
  const Case cases[] = {
      {"sign-out, late answer", Trigger::SignOut, false},
      {"sign-out, lost answer", Trigger::SignOut, true},
      {"window close, late answer", Trigger::CloseWindow, false},
      {"window close, lost answer", Trigger::CloseWindow, true},
      {"failed session check, late answer", Trigger::SessionCheck, false},
      {"failed session check, lost answer", Trigger::SessionCheck, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openShell();
    const int before = sales();
    tapTile(kRotiBakar);
    checkout()->openCartPage();
    server.script("POST", "/sales",
                  c.answerLost ? devserver::Fault::applyThenStall(4000ms) : devserver::Fault::delay(800ms), 1);
    QSignalSpy finished(checkout(), &CheckoutFlow::saleFinished);
    checkout()->confirmPayment(PaymentResult{QStringLiteral("cash"), 20000, std::nullopt});
    ASSERT_EQ(PaymentsInFlight::instance().count(), 1);
    nav.snackBars().clear();

    switch (c.trigger) {
      case Trigger::SignOut: {
        // Back from the cart page to the shell, and on to Pengaturan → Keluar.
        checkout()->pages().popToPos();
        clickTab(QStringLiteral("Pengaturan"));
        QTest::mouseClick(shell->settingsScreen()->logoutButton(), Qt::LeftButton);
        auto* ask = qobject_cast<ConfirmDialog*>(nav.currentContext());
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        break;
      }
      case Trigger::CloseWindow:
        EXPECT_FALSE(nav.close()) << "the window stays while the sale is out";
        EXPECT_TRUE(nav.isVisible());
        break;
      case Trigger::SessionCheck: {
        // The window comes back after more than a week away: the session is over.
        const qint64 later = SessionClock::nowMs() + 8LL * 24 * 3600 * 1000;
        SessionClock::setForTesting([later] { return later; });
        emit lifecycle.resumed();
        break;
      }
    }
    EXPECT_TRUE(waitFor([&] { return nav.snackBars().currentText() == PaymentsInFlight::kBusyText; }, 1000));
    EXPECT_EQ(finished.count(), 0) << "the trigger came before the answer";

    ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }, 10000));
    ASSERT_TRUE(waitFor([&] { return PaymentsInFlight::instance().count() == 0; }));
    QCoreApplication::processEvents();
    SessionClock::setForTesting(nullptr);
    // The cashier is left where the outcome shows.
    EXPECT_NE(topRouteClass(), "LoginScreen");
    if (c.answerLost) EXPECT_TRUE(showsUncertainNotice()) << topRouteClass().toStdString();
    else EXPECT_NE(qobject_cast<SuccessDialog*>(nav.currentContext()), nullptr) << topRouteClass().toStdString();
    EXPECT_EQ(sales(), before + 1) << "the sale landed once";
    EXPECT_TRUE(SessionTokens::instance().accessToken().size() > 0) << "still signed in";

    // Once the outcome is shown, leaving goes through.
    if (c.trigger == Trigger::CloseWindow) {
      EXPECT_TRUE(nav.close());
      nav.show();
    }
    nav.clearAndPushRoute(new QWidget);
  }
}

}  // namespace
