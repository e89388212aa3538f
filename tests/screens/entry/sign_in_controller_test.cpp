/*
 * Tests of SignInController, which sends sign-in and owner-registration requests. It reports
 * through busyChanged, then exactly one of signedIn, registered or failed. The static
 * extractMessage chooses the text to show from a reply body. The fixture's send helper feeds
 * padded input, so the tests can see what is trimmed before sending. The last test destroys the
 * controller while its sign-in is out. It checks that the session is still stored and that no
 * answer signal arrives.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "screens/entry/sign_in_controller.h"
#include "services/api/api_service.h"
#include "support/screen_fixture.h"

using devserver::Fault;

namespace {

enum class Road { SignIn, Registration };
enum class Answer { Accepted, Refused };

// Name used only to label the traced loop case.
const char* roadName(Road road) { return road == Road::SignIn ? "sign-in" : "registration"; }

class SignInControllerTest : public kaveron::test::StandInFixture {
 protected:
  static const char* path(Road road) { return road == Road::SignIn ? "/auth/login" : "/owner-registration/register"; }
  static void send(SignInController& controller, Road road) {
    if (road == Road::SignIn) {
      // The email is padded with spaces. The request is later shown to carry it trimmed.
      controller.signIn(QString("  ") + devserver::demo::kOwnerEmail + " ", devserver::demo::kOwnerPassword);
    } else {
      // The business name and password are padded, and the last field, the address, is blank.
      controller.registerOwner(
          {" Warung Baru ", "warung-baru", "Siti", "081234567890", "siti@warungbaru.test", " rahasia123 ", "   "});
    }
  }
};

}  // namespace

// extractMessage returns the message when it is non-blank, otherwise the error when it is
// non-blank, otherwise nothing. A non-string message, a body that is not an object, or no body at
// all also give nothing.
TEST(SignInController, TheServersMessageThenErrorThenTheFixedText) {
  struct Case {
    const char* body;
    std::optional<QString> expected;
  };
  // With both fields set, the message wins over the error.
  const Case cases[] = {{R"({"message":"Slug sudah digunakan.","error":"x"})", QString("Slug sudah digunakan.")},
                        {R"({"error":"Terlalu banyak percobaan"})", QString("Terlalu banyak percobaan")},
                        {R"({"message":"   ","error":"Cadangan"})", QString("Cadangan")},
                        {R"({"message":"  ","error":" "})", std::nullopt},
                        {R"({"message":12})", std::nullopt},
                        {R"("teks biasa")", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(SignInController::extractMessage(Json::parse(c.body)), c.expected);
  }
  EXPECT_EQ(SignInController::extractMessage(std::nullopt), std::nullopt);
}

// Every road ends the same way: busy while the request is out, then exactly
// one signal of its answer, and a second press meanwhile sends nothing.
TEST_F(SignInControllerTest, EachRoadEndsInOneSignalOfItsAnswerAfterBusyClears) {
  for (Road road : {Road::SignIn, Road::Registration}) {
    for (Answer answer : {Answer::Accepted, Answer::Refused}) {
      SCOPED_TRACE(std::string(roadName(road)) + (answer == Answer::Accepted ? " accepted" : " refused"));
      server.clearFaults();
      if (answer == Answer::Refused) server.script("POST", path(road), Fault::reply(422, {{"message", "Ditolak"}}), 1);
      const int before = server.count("POST", path(road));
      SignInController controller;
      QSignalSpy busy(&controller, &SignInController::busyChanged);
      QSignalSpy signedIn(&controller, &SignInController::signedIn);
      QSignalSpy registered(&controller, &SignInController::registered);
      QSignalSpy failed(&controller, &SignInController::failed);
      // The busy flag is already down when the answer's signal comes.
      bool busyAtAnswer = true;
      QObject::connect(&controller, &SignInController::signedIn, &controller,
                       [&] { busyAtAnswer = controller.isBusy(); });
      QObject::connect(&controller, &SignInController::registered, &controller,
                       [&] { busyAtAnswer = controller.isBusy(); });
      QObject::connect(&controller, &SignInController::failed, &controller, [&] { busyAtAnswer = controller.isBusy(); });

      send(controller, road);
      EXPECT_TRUE(controller.isBusy());
      // A second press while busy; the count below shows it sent nothing.
      send(controller, road);
      ASSERT_TRUE(waitUntil([&] { return !controller.isBusy(); }));

      EXPECT_EQ(server.count("POST", path(road)) - before, 1);
      // Exactly one rise and one fall of busy per request.
      ASSERT_EQ(busy.size(), 2);
      EXPECT_TRUE(busy[0][0].toBool());
      EXPECT_FALSE(busy[1][0].toBool());
      EXPECT_FALSE(busyAtAnswer);
      const bool accepted = answer == Answer::Accepted;
      EXPECT_EQ(signedIn.size(), accepted && road == Road::SignIn ? 1 : 0);
      EXPECT_EQ(registered.size(), accepted && road == Road::Registration ? 1 : 0);
      ASSERT_EQ(failed.size(), accepted ? 0 : 1);
      if (!accepted) {
        // The failure signal carries the server's message from the 422 body.
        EXPECT_EQ(failed[0][0].toString(), "Ditolak");
      }
    }
  }
}

// What is sent is trimmed, except the password; a blank address is not sent.
TEST_F(SignInControllerTest, TheRequestCarriesTheFormTrimmedButThePassword) {
  // Waits between the two roads so the registration is not dropped as a press made while busy.
  SignInController controller;
  send(controller, Road::SignIn);
  ASSERT_TRUE(waitUntil([&] { return !controller.isBusy(); }));
  send(controller, Road::Registration);
  ASSERT_TRUE(waitUntil([&] { return !controller.isBusy(); }));

  const auto login = server.requestsTo("POST", "/auth/login");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(Json::parse(login[0].body)["email"], devserver::demo::kOwnerEmail);
  const auto sent = server.requestsTo("POST", "/owner-registration/register");
  ASSERT_EQ(sent.size(), 1u);
  const Json body = Json::parse(sent[0].body);
  EXPECT_EQ(body["business_name"], "Warung Baru");
  // The password goes out with its spaces intact, unlike the other fields.
  EXPECT_EQ(body["admin_password"], " rahasia123 ");
  EXPECT_FALSE(body.contains("address"));
}

// The page may close while its sign-in is out: the request ends on its own
// frame, stores the session and signals nothing to the page that is gone.
TEST_F(SignInControllerTest, AControllerGoneWhileItsSignInIsOutIsLeftAlone) {
  // Held by unique_ptr so it can be destroyed while the request is still out.
  auto controller = std::make_unique<SignInController>();
  int answers = 0;
  QObject::connect(controller.get(), &SignInController::signedIn, [&] { ++answers; });
  QObject::connect(controller.get(), &SignInController::failed, [&] { ++answers; });
  send(*controller, Road::SignIn);
  // Destroys the controller right after sending, before any answer.
  controller.reset();
  // The session is stored even though its controller is gone.
  ASSERT_TRUE(
      waitUntil([] { return !ApiService::instance().accessToken().isEmpty() && ApiService::instance().isReady(); }));
  // Delivers any signals still queued before checking that none reached the counters.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers, 0);
}
