/*
 * Checks that sign-in, the cashier's product list and the sales history each show a named network
 * fault, never a wrong-password or empty-data state. The faults are an untrusted certificate, an
 * answer that is not the server's JSON, and a refused connection. Each helper pushes one screen as
 * the only route, starts it, waits up to 20 seconds for loading to end, and returns the shown
 * message or "<no message>". signInThenUse signs in against the test server first and only then
 * repoints the shared client, so the later screens meet the fault with a session.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <functional>

#include "screens/entry/login_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/sales/history_screen.h"
#include "screens/sales/history_controller.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/http/http_error.h"
#include "support/loopback_server.h"
#include "support/tls_front.h"
#include "widgets/custom_input.h"
#include "widgets/progress_button.h"
#include "widgets/inline_error_box.h"

using devserver::Fault;

namespace {

// What sign-in, the cashier tab and "Riwayat" say when the server cannot be
// reached safely or its answer is not the server's: the fault by name, never
// "wrong password" or an empty shop.
class NetworkFaultsTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    nav.show();
  }

  QString signInText() {
    auto* screen = new LoginScreen;
    nav.clearAndPushRoute(screen);
    screen->emailInput()->setText(devserver::demo::kCashierEmail);
    screen->passwordInput()->setText(devserver::demo::kCashierPassword);
    screen->submitButton()->click();
    // EXPECT rather than ASSERT, so a timeout is reported and the current text is still returned
    // for comparison.
    EXPECT_TRUE(waitFor([&] { return !screen->isBusy(); }, 20000));
    // The box is read only while visible, so a hidden message left from earlier does not count.
    return screen->errorBox()->isVisible() ? screen->errorBox()->message() : QStringLiteral("<no message>");
  }

  // Signed in on the stand-in itself; then the shared client is pointed at
  // `baseUrl` (when given), as after a network change.
  void signInThenUse(const std::optional<std::string>& baseUrl) {
    signIn(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
    if (!baseUrl) return;
    // After repointing, the client is set up again for the owner slug, and the task runs to
    // completion before the helper returns.
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(*baseUrl));
    kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromLatin1(devserver::demo::kOwnerSlug)));
  }

  QString cashierText() {
    auto* screen = new PosScreen;
    nav.clearAndPushRoute(screen);
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller()->catalogue().isLoadingProducts(); }, 20000));
    // Every fault case must leave the product list empty, whatever text is shown.
    EXPECT_TRUE(screen->controller()->catalogue().products().isEmpty());
    // isVisibleTo judges visibility relative to the screen itself, not to the window around it.
    return screen->productErrorText()->isVisibleTo(screen) ? screen->productErrorText()->text()
                                                           : QStringLiteral("<no message>");
  }

  QString historyText() {
    auto* screen = new HistoryScreen;
    nav.clearAndPushRoute(screen);
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller().isLoading(); }, 20000));
    return screen->controller().error().value_or(QStringLiteral("<no message>"));
  }
};

TEST_F(NetworkFaultsTest, AnUntrustedCertificateIsNamedAndNothingIsSentPastIt) {
  kaveron::test::TlsFront front(server.port());
  // The TLS front forwards to the test server's port, and without openssl it cannot make its
  // certificate, so the test skips.
  if (!front.ready()) GTEST_SKIP() << "no openssl program to make a certificate with";
  const std::string tls = front.url() + "/api/v1";
  const QString named = QString::fromUtf8(HttpFault::kUntrustedCertificate);

  // Sign-in goes straight to the TLS address, and the base URL is then set back so the sign-in
  // inside signInThenUse reaches the plain server.
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(tls));
  EXPECT_EQ(signInText(), named);
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));

  signInThenUse(tls);
  // The cashier puts its own words before the fault's text, so the whole string is compared and
  // not the constant alone.
  EXPECT_EQ(cashierText(), "Gagal memuat produk: Sambungan aman ke server gagal: sertifikat tidak sah");
  EXPECT_EQ(historyText(), named);
  // Neither the password nor a token went over the connection it refused.
  EXPECT_EQ(front.requests(), 0);
}

TEST_F(NetworkFaultsTest, AnAnswerThatIsNotTheServersJsonIsNamedNotShownAsNoData) {
  // Three 200 answers that are not the expected JSON: an HTML page, an empty body and a bare JSON
  // string.
  struct Case {
    const char* name;
    Fault fault;
  } cases[] = {
      {"a captive portal's page", Fault::raw(200, "<html><body>Login Wi-Fi</body></html>", "text/html")},
      {"an empty 200", Fault::raw(200, "", "application/json")},
      {"a bare text", Fault::raw(200, R"("ok")", "application/json")},
  };
  const QString named = QString::fromUtf8(HttpFault::kUnreadableAnswer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no scripted faults left from the one before.
    server.clearFaults();
    server.script("POST", "/auth/login", c.fault, 1);
    EXPECT_EQ(signInText(), named);

    // With nullopt the client stays on the test server, where each following request meets its
    // scripted fault.
    signInThenUse(std::nullopt);
    server.script("GET", "/products", c.fault, 1);
    EXPECT_EQ(cashierText(), "Gagal memuat produk: Jawaban server tidak dapat dibaca");
    server.script("GET", "/sales", c.fault, 1);
    EXPECT_EQ(historyText(), named);
  }
}

TEST_F(NetworkFaultsTest, ARefusedConnectionIsNamedInIndonesian) {
  // A loopback port with nothing listening, so each connection is refused.
  const std::string closed = "http://127.0.0.1:" + std::to_string(kaveron::test::closedLoopbackPort()) + "/api/v1";
  const QString named = QString::fromUtf8(HttpFault::kRefused);
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(closed));
  EXPECT_EQ(signInText(), named);
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  // Signs in on the working server, then points the client at the closed port for the history
  // request.
  signInThenUse(closed);
  EXPECT_EQ(historyText(), named);
}

}  // namespace
