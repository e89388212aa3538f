/*
 * Drives a LoginScreen pushed onto a Navigator against the fixture's server, whose request counts
 * and scripted faults the cases read and set. The tests cover the form check, the error texts for
 * each kind of reply, transport failures, a sign-in that leads to the shell, the registration
 * link, the layout breakpoints, log masking, field heights and tab order. Fixture tests submit
 * through the screen's own inputs and button, then wait for isBusy to clear before reading the
 * outcome, because the request completes asynchronously.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "config/api_config.h"
#include "navigation/navigator.h"
#include "screens/entry/login_screen.h"
#include "screens/entry/register_screen.h"
#include "services/http/http_error.h"
#include "support/log_categories_on.h"
#include "support/loopback_server.h"
#include "support/screen_fixture.h"
#include "support/tab_chain.h"
#include "widgets/custom_input.h"
#include "widgets/inline_error_box.h"
#include "widgets/progress_button.h"

using devserver::Fault;

namespace {

// Each test gets a fresh navigator, shown at 800x700 before the login page is pushed; screen
// points at that pushed page.
class LoginScreenTest : public kaveron::test::StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    nav.resize(800, 700);
    nav.show();
    screen = new LoginScreen;
    nav.pushRoute(screen);
  }
  // Writes both fields exactly as given, spaces included, and clicks, so any trimming or checking
  // is the screen's own.
  void submit(const QString& email, const QString& password) {
    screen->emailInput()->setText(email);
    screen->passwordInput()->setText(password);
    screen->submitButton()->click();
  }
  // A hidden box counts as no error, so a message left on a hidden box never passes for a shown
  // one.
  QString boxText() const { return screen->errorBox()->isVisible() ? screen->errorBox()->message() : QString(); }

  Navigator nav;
  LoginScreen* screen = nullptr;
};

}  // namespace

// Requests are counted as a difference around each submit, so earlier cases don't leak into later
// ones. An all-blank email fails the check, but a password of three spaces is sent as typed.
TEST_F(LoginScreenTest, TheFormCheckRunsBeforeAnyRequest) {
  struct Case {
    const char* email;
    const char* password;
    std::optional<QString> emailError, passwordError;
    int requests;
  };
  const Case cases[] = {
      {"", "", QString("Email wajib diisi"), QString("Password wajib diisi"), 0},
      {"   ", "rahasia", QString("Email wajib diisi"), std::nullopt, 0},
      {"kasir@kopisenja.test", "   ", std::nullopt, std::nullopt, 1},  // blanks are a password
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email);
    const int before = server.count("POST", "/auth/login");
    submit(c.email, c.password);
    EXPECT_EQ(screen->emailInput()->errorText(), c.emailError);
    EXPECT_EQ(screen->passwordInput()->errorText(), c.passwordError);
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(server.count("POST", "/auth/login") - before, c.requests);
  }
  // Only the third case reached the server, and its password went out as three spaces, not
  // trimmed.
  const auto sent = server.requestsTo("POST", "/auth/login");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Json::parse(sent[0].body)["password"], "   ");
}

// A 401, or a 400 with no body, gets the fixed wrong-credentials text. A text message in the reply
// is shown as is, while a non-text message falls back to a text naming the HTTP status. A 422
// without a message and a 200 without data get their own fixed texts.
TEST_F(LoginScreenTest, AFailedSignInShowsTheTextOfItsKindAndKeepsTheForm) {
  struct Case {
    const char* name;
    std::optional<Fault> fault;
    const char* expected;
  };
  const Case cases[] = {
      {"401 with a message", Fault::reply(401, {{"message", "Kredensial salah"}}), "Email atau password salah."},
      {"400 without a body", Fault::raw(400, "", "application/json"), "Email atau password salah."},
      {"400 with a message", Fault::reply(400, {{"message", "Akun dinonaktifkan"}}), "Akun dinonaktifkan"},
      {"422 without a message", Fault::reply(422, {{"errors", {{"email", {"x"}}}}}), "Data tidak valid."},
      {"500 with a text message", Fault::reply(500, {{"message", "Server sibuk"}}), "Server sibuk"},
      {"500 with a message that is no text", Fault::reply(500, {{"message", 42}}),
       "Login gagal: server menjawab HTTP 500. Coba lagi nanti."},
      {"success without data", Fault::reply(200, {{"success", true}}), "Terjadi kesalahan. Silakan coba lagi."},
      {"wrong password, no fault", std::nullopt, "Email atau password salah."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first keeps the previous case's script from lingering; the count of 1 limits each
    // script to a single request.
    server.clearFaults();
    if (c.fault) server.script("POST", "/auth/login", *c.fault, 1);
    // With a scripted fault the correct password is sent, so the failure comes only from the
    // fault; without one, the wrong password makes the server refuse.
    submit(devserver::demo::kCashierEmail, c.fault ? devserver::demo::kCashierPassword : "salah-sekali");
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(boxText(), c.expected);
    EXPECT_EQ(screen->emailInput()->text(), devserver::demo::kCashierEmail);
    EXPECT_EQ(nav.currentContext(), screen);
  }
}

TEST_F(LoginScreenTest, TransportFailuresHaveTheirOwnTexts) {
  // A 300 ms timeout against a 1500 ms delay makes the client give up first, which yields the
  // timeout text.
  ApiConfig::setTimeoutForTesting(std::chrono::milliseconds(300));
  server.script("POST", "/auth/login", Fault::delay(std::chrono::milliseconds(1500)), 1);
  submit(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
  EXPECT_TRUE(screen->busyLayer()->isVisible());
  ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
  EXPECT_EQ(boxText(), "Koneksi timeout. Periksa koneksi internet Anda.");
  EXPECT_FALSE(screen->busyLayer()->isVisible());

  // Nothing listens on this port, so the connection is refused and the refused text is expected.
  ApiConfig::setBaseUrlForTesting(QString("http://127.0.0.1:%1/api/v1").arg(kaveron::test::closedLoopbackPort()));
  submit(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
  ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
  EXPECT_EQ(boxText(), HttpFault::kRefused);
}

TEST_F(LoginScreenTest, ASuccessfulSignInReplacesThePageWithTheShell) {
  // Two spaces pad each side of the email; the body sent must carry it trimmed.
  submit(QString("  ") + devserver::demo::kOwnerEmail + "  ", devserver::demo::kOwnerPassword);
  ASSERT_TRUE(waitUntil([&] { return nav.currentContext() != screen; }));
  // Depth 1 shows the shell replaced the login page instead of being pushed on top of it.
  EXPECT_EQ(nav.depth(), 1);
  EXPECT_EQ(QString(nav.currentContext()->metaObject()->className()), "MainScreen");
  const auto sent = server.requestsTo("POST", "/auth/login");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Json::parse(sent[0].body)["email"], devserver::demo::kOwnerEmail);  // trimmed
}

// The typed email surviving the pop shows the same login page came back, not a rebuilt one.
TEST_F(LoginScreenTest, TheRegistrationLinkPushesAPageThatReturnsHereAsItWas) {
  screen->emailInput()->setText("ketik@toko.id");
  screen->findChild<QPushButton*>("registerLink")->click();
  ASSERT_NE(qobject_cast<RegisterScreen*>(nav.currentContext()), nullptr);
  EXPECT_TRUE(nav.maybePop());
  EXPECT_EQ(nav.currentContext(), screen);
  EXPECT_EQ(screen->emailInput()->text(), "ketik@toko.id");
}

TEST(LoginScreenLayout, TheDesktopCardStartsAt1080AndItsCapFollowsTheWidth) {
  struct Case {
    int width;
    bool desktop;
    int cap;
  };
  // Desktop layout starts at 1080. The cap is 440 below 1400, 480 from 1400 to 1799, and 520 from
  // 1800.
  const Case cases[] = {{1079, false, 440}, {1080, true, 440}, {1399, true, 440},
                        {1400, true, 480},  {1799, true, 480}, {1800, true, 520}};
  LoginScreen screen;
  screen.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    screen.resize(c.width, 800);
    EXPECT_EQ(screen.isDesktopLayout(), c.desktop);
    EXPECT_EQ(LoginScreen::desktopLoginMaxWidth(c.width), c.cap);
  }
}

namespace {
// The handler is a plain function pointer with no captures, so it reaches the list through this
// pointer; null turns capture off.
QStringList* loginLines = nullptr;
void captureLoginLine(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (loginLines) loginLines->append(text);
}
}  // namespace

// A refused sign-in's reply is echoed to the debug output: summarised and
// with its secrets masked, and the typed password never shows.
TEST_F(LoginScreenTest, AFailedSignInLogsNoSecret) {
  // The refused reply carries a token and echoes the typed password, both of which must stay out
  // of the log.
  server.script("POST", "/auth/login",
                Fault::reply(422, {{"message", "Kredensial salah"},
                                   {"access_token", "bocor-token-123"},
                                   {"errors", {{"password", {"Sandi#Rahasia9"}}}}}),
                1);
  // Turns on the kaveron.* categories so the debug lines are written at all.
  const kaveron::test::LogCategoriesOn logging{"kaveron.*"};
  QStringList lines;
  loginLines = &lines;
  const QtMessageHandler previous = qInstallMessageHandler(captureLoginLine);
  submit(devserver::demo::kCashierEmail, "Sandi#Rahasia9");
  const bool done = waitUntil([&] { return !screen->isBusy(); });
  // The old handler is restored before the ASSERT, because a failing ASSERT returns early and
  // would leave capture installed.
  qInstallMessageHandler(previous);
  loginLines = nullptr;
  ASSERT_TRUE(done);
  const QString all = lines.join('\n');
  EXPECT_TRUE(all.contains("[LOGIN] Response:")) << all.toStdString();
  EXPECT_FALSE(all.contains("bocor-token-123")) << all.toStdString();
  EXPECT_FALSE(all.contains("Sandi#Rahasia9")) << all.toStdString();
}

// The two fields of the form stand the same height, the password's eye
// button included.
TEST_F(LoginScreenTest, BothFieldsAreOneHeight) {
  for (int width : {400, 800, 1280}) {
    SCOPED_TRACE(width);
    nav.resize(width, 800);
    // Flushes the posted layout events so both heights reflect the new width.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(screen->passwordInput()->height(), screen->emailInput()->height());
  }
}

// Tab walks the form as it reads, every stop named and seen, and nothing
// else: no stop on the page's scroll area or the navigator behind it.
TEST_F(LoginScreenTest, TabWalksTheFormFromTopToBottomWithEveryStopNamedAndSeen) {
  nav.activateWindow();
  // Tab focus only moves in an active window, and the walk starts from the email line edit.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&nav));
  screen->emailInput()->lineEdit()->setFocus(Qt::TabFocusReason);
  const QList<kaveron::test::TabStop> stops = kaveron::test::walkTabChain();
  EXPECT_EQ(kaveron::test::namesOf(stops), QStringList({"Email", "Password", "Masuk", "Daftar sekarang"}));
  kaveron::test::expectNamedVisibleInScreenOrder(stops, nav);
}
