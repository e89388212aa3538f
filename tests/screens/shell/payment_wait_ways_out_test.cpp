// A sale on its way when the till is to leave the cashier's screen (the
// cashier signs out or closes the window, the shell's or the cashier tab's
// session check finds the session gone, the session is ended by force, the
// update gate's dialog comes): every way out waits for the sale, saying
// "Pembayaran sedang diproses", shows what became of it (the success dialog,
// or the notice that it may be recorded) instead of dropping the answer
// unseen, and goes on once the cashier has closed it. With nothing on its
// way, it goes at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "app/app_root.h"
#include "config/api_config.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/pages/uncertain_outcome_notice.h"
#include "screens/ports/screen_navigation.h"
#include "screens/shell/settings_screen.h"
#include "base/guarded_zone.h"
#include "services/app/update_gate.h"
#include "services/sales/payments_in_flight.h"
#include "services/session/session_clock.h"
#include "services/session/session_tokens.h"
#include "till_shell_fixture.h"
#include "widgets/confirm_dialog.h"
#include "widgets/notice_dialog.h"
#include "widgets/update_required_dialog.h"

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
    UpdateGate::instance().resetForTesting();
    UpdateGate::instance().setPresenter({});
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

enum class Way { SignOut, CloseWindow, ShellCheck, CashierResume, ForcedSignOut, UpdateGate };

struct WayCase {
  const char* name;
  Way way;
};
constexpr WayCase kWays[] = {
    {"the cashier's sign-out", Way::SignOut},       {"the window's close", Way::CloseWindow},
    {"the shell's session check", Way::ShellCheck}, {"the cashier tab's resume check", Way::CashierResume},
    {"a forced sign-out", Way::ForcedSignOut},      {"the update gate", Way::UpdateGate}};

class WaysOutTest : public PaymentOnItsWayTest {
 protected:
  // Takes the way out; the session is over first where the way needs it.
  void leave(Way way) {
    switch (way) {
      case Way::SignOut: {
        // Back from the cart page to the shell, and on to Pengaturan → Keluar.
        checkout()->pages().popToPos();
        clickTab(QStringLiteral("Pengaturan"));
        QTest::mouseClick(shell->settingsScreen()->logoutButton(), Qt::LeftButton);
        auto* ask = qobject_cast<ConfirmDialog*>(nav.currentContext());
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        break;
      }
      case Way::CloseWindow: closeAnswer = nav.close(); break;
      case Way::ShellCheck:
        aWeekLater();
        emit lifecycle.resumed();
        break;
      case Way::CashierResume:
        aWeekLater();
        emit AppLifecycle::instance().resumed();
        break;
      case Way::ForcedSignOut:
        // What a refused token with no refresh to be had, or a week idle,
        // leads to (when, is the token rules' own test): the session ended
        // by force, back to sign-in as the application root wires it.
        ApiService::instance().setReturnToSignIn([] { returnToSignIn(); });
        startDetached(ApiService::instance().forceLogout());
        break;
      case Way::UpdateGate: {
        UpdateGate::instance().setPresenter({[] { return true; }, AppRoot::presentUpdate});
        AppUpdateInfo info;
        info.mustUpdate = true;
        info.latestVersion = QStringLiteral("2.0.0");
        startDetached(UpdateGate::instance().present(std::move(info)));
        break;
      }
    }
  }
  void aWeekLater() {
    const qint64 later = SessionClock::nowMs() + 8LL * 24 * 3600 * 1000;
    SessionClock::setForTesting([later] { return later; });
  }
  // Where the way out leads.
  bool hasLeft(Way way) const {
    switch (way) {
      case Way::CloseWindow: return !nav.isVisible();
      case Way::UpdateGate: return qobject_cast<UpdateRequiredDialog*>(nav.currentContext()) != nullptr;
      default: return topRouteClass() == "LoginScreen";
    }
  }
  std::optional<bool> closeAnswer;
};

TEST_F(WaysOutTest, EveryWayOutWaitsForTheSaleShowsWhatBecameOfItAndThenGoesOn) {
  for (const WayCase& w : kWays) {
    for (const bool answerLost : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (answerLost ? ", lost answer" : ", late answer"));
      openShell();
      const int before = sales();
      tapTile(kRotiBakar);
      checkout()->openCartPage();
      server.script("POST", "/sales",
                    answerLost ? devserver::Fault::applyThenStall(4000ms) : devserver::Fault::delay(800ms), 1);
      QSignalSpy finished(checkout(), &CheckoutFlow::saleFinished);
      checkout()->confirmPayment(PaymentResult{QStringLiteral("cash"), 20000, std::nullopt});
      ASSERT_EQ(PaymentsInFlight::instance().count(), 1);
      nav.snackBars().clear();
      closeAnswer.reset();

      leave(w.way);
      EXPECT_TRUE(waitFor([&] { return nav.snackBars().currentText() == PaymentsInFlight::kBusyText; }, 2000));
      if (w.way == Way::CloseWindow) {
        EXPECT_EQ(closeAnswer, false) << "the window stays while the sale is out";
      }
      EXPECT_EQ(finished.count(), 0) << "the way out came before the answer";
      EXPECT_FALSE(hasLeft(w.way));

      ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }, 10000));
      ASSERT_TRUE(waitFor([&] { return PaymentsInFlight::instance().count() == 0; }));
      QTest::qWait(50);
      SessionClock::setForTesting(nullptr);
      // The cashier is left where the outcome shows, however long it is read.
      EXPECT_FALSE(hasLeft(w.way)) << topRouteClass().toStdString();
      // A forced sign-out ends the session the sale went out in, and an answer
      // of an ended session is not taken: the till says it may be recorded.
      if (answerLost || w.way == Way::ForcedSignOut) {
        EXPECT_TRUE(showsUncertainNotice()) << topRouteClass().toStdString();
      } else {
        EXPECT_NE(qobject_cast<SuccessDialog*>(nav.currentContext()), nullptr) << topRouteClass().toStdString();
      }
      EXPECT_EQ(sales(), before + 1) << "the sale landed once";

      // Read and closed: the way out goes on by itself.
      if (auto* notice = qobject_cast<NoticeDialog*>(nav.currentContext()))
        QTest::mouseClick(notice->okButton(), Qt::LeftButton);
      if (auto* done = qobject_cast<SuccessDialog*>(nav.currentContext()))
        QTest::mouseClick(done->newTransactionButton(), Qt::LeftButton);
      EXPECT_TRUE(waitFor([&] { return hasLeft(w.way); })) << topRouteClass().toStdString();

      nav.show();
      UpdateGate::instance().resetForTesting();
      ApiService::instance().resetTokenStateForTesting();
      nav.clearAndPushRoute(new QWidget);
    }
  }
}

TEST_F(WaysOutTest, WithNothingOnItsWayEveryWayOutGoesAtOnce) {
  for (const WayCase& w : kWays) {
    SCOPED_TRACE(w.name);
    openShell();
    nav.snackBars().clear();
    closeAnswer.reset();
    leave(w.way);
    if (w.way == Way::CloseWindow) {
      EXPECT_EQ(closeAnswer, true);
    }
    EXPECT_TRUE(waitFor([&] { return hasLeft(w.way); }, 3000)) << topRouteClass().toStdString();
    EXPECT_NE(nav.snackBars().currentText(), PaymentsInFlight::kBusyText) << "nothing was waited for";
    SessionClock::setForTesting(nullptr);
    nav.show();
    UpdateGate::instance().resetForTesting();
    ApiService::instance().resetTokenStateForTesting();
    nav.clearAndPushRoute(new QWidget);
  }
}

}  // namespace
