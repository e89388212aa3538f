// The new-order form's controller against the stand-in's laundry tenant,
// without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/laundry/laundry_create_controller.h"
#include "services/http/entry_attempt.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class LaundryCreateControllerTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    signInAs(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug, std::nullopt);
    server.clearRecorded();
  }

  // A form of one manual item for Rp5.000.
  static void fill(LaundryCreateController& form) {
    form.form().rows[0].name = QStringLiteral("Selimut");
    form.form().rows[0].price = QStringLiteral("5000");
  }

  // Sends the form, answering the same-order question with `answer`, and
  // waits until the try ended. Counts the questions in `asked`.
  void submit(LaundryCreateController& form, std::optional<bool> answer = true) {
    // The spy is made before submit starts, so a refusal snack sent during the call is still
    // caught.
    QSignalSpy snack(&form, &LaundryCreateController::snack);
    // The lambda is the same-order question: each call adds one to `asked` and hands back `answer`
    // through a coroutine, so a case can dismiss it (nullopt), say same order (true) or say
    // another order (false).
    scope.start(form.submit([this, answer]() -> QCoro::Task<std::optional<bool>> {
      ++asked;
      return answerWith(answer);
    }));
    // A saved form stays submitting while its page closes, so for a save it is the snack that ends
    // the wait, not isSubmitting().
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSubmitting() || snack.count() > 0; }, 5000));
    // Only the first argument of each snack, its text, is kept.
    for (const QList<QVariant>& args : snack) snacks << args.at(0).toString();
  }

  // Wraps the fixed answer in a coroutine that finishes at once, to match the type the question
  // callback must return.
  static QCoro::Task<std::optional<bool>> answerWith(std::optional<bool> answer) { co_return answer; }

  int posts() const { return server.count("POST", "/laundry/orders"); }

  TaskScope scope;
  int asked = 0;
  QStringList snacks;
};

// Each case sets whether the row is filled, the pay-now flag and an optional one-time fault, then
// checks three things: whether a POST went out, the single snack shown and whether saved fired.
// The two form refusals stop before any request.
TEST_F(LaundryCreateControllerTest, EachSaveIsToldAndOnlyASavedOneCloses) {
  const QString uncertain = QString::fromUtf8(EntryAttempt::kUncertainText);
  struct Case {
    const char* name;
    bool filled;
    bool payNow;
    std::optional<Fault> fault;
    bool sent;
    QString shown;
    bool saved;
  };
  const Case cases[] = {
      {"saved", true, false, std::nullopt, true, LaundryCreateController::kSavedText, true},
      {"nothing to take in", false, false, std::nullopt, false, LaundryOrderForm::kNoItems, false},
      {"paid without a method", true, true, std::nullopt, false, LaundryOrderForm::kNoMethod, false},
      {"refused", true, false, Fault::reply(422, {{"message", "Data tidak valid"}}), true, "Data tidak valid", false},
      {"lost after it applied", true, false, Fault::applyThenReply(502, {{"message", "Bad Gateway"}}), true,
       "Bad Gateway\n" + uncertain, false},
  };
  // Each case gets a fresh controller, because the saved case leaves its form busy.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snacks.clear();
    LaundryCreateController form;
    QSignalSpy saved(&form, &LaundryCreateController::saved);
    if (c.filled) fill(form);
    form.form().payNow = c.payNow;
    if (c.fault) server.script("POST", "/laundry/orders", *c.fault, 1);
    const int before = posts();
    submit(form);
    EXPECT_EQ(posts(), before + (c.sent ? 1 : 0));
    EXPECT_EQ(snacks, QStringList{c.shown});
    EXPECT_EQ(saved.count(), c.saved ? 1 : 0);
    // A saved form stays busy while its page closes.
    EXPECT_EQ(form.isSending(), c.saved);
    EXPECT_EQ(form.isSubmitting(), c.saved);
  }
  // No case follows an uncertain try, so the same-order question is never asked here.
  EXPECT_EQ(asked, 0);
}

// The first save is stored and then answered with 502, which leaves it uncertain. Changing the
// quantity afterwards makes the form ask before it sends again: dismissing the question sends
// nothing, and choosing another order sends under a new key.
TEST_F(LaundryCreateControllerTest, AnOrderChangedAfterAnUncertainSaveIsSentOnlyOnceTheCashierSays) {
  LaundryCreateController form;
  fill(form);
  server.script("POST", "/laundry/orders", Fault::applyThenReply(502, {{"message", "Bad Gateway"}}), 1);
  submit(form);
  ASSERT_EQ(posts(), 1);
  // The quantity goes from 1 to 2, so the body no longer matches the uncertain try, and that is
  // what brings the question.
  form.form().rows[0].qty = QStringLiteral("2");

  // Dismissed: nothing goes out and the form takes the next press.
  submit(form, std::nullopt);
  // The question came once, and with no answer the POST count stays at 1.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(posts(), 1);
  EXPECT_FALSE(form.isSubmitting());

  // Another order: a new key.
  QSignalSpy saved(&form, &LaundryCreateController::saved);
  submit(form, false);
  EXPECT_EQ(asked, 2);
  // saved may already have fired during submit()'s wait, so its count is checked before waiting
  // again.
  ASSERT_TRUE(saved.count() > 0 || saved.wait(5000));
  const auto sent = server.requestsTo("POST", "/laundry/orders");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

}  // namespace
