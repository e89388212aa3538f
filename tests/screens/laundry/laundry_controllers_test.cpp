// The new-order form's and the report's controllers against the stand-in's
// laundry tenant, without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/laundry/laundry_create_controller.h"
#include "screens/laundry/laundry_report_controller.h"
#include "services/http/entry_attempt.h"
#include "support/answer_fence.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

// Signs in as the laundry tenant's owner and clears the recorded requests, so every POST count
// starts from zero. asked counts how often the same-order question is put, and snacks collects
// every snack text.
class LaundryControllersTest : public StandInFixture {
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
    QSignalSpy snack(&form, &LaundryCreateController::snack);
    // The callback answers the same-order question with true, false or none. The scope keeps the
    // submit task alive after this function returns.
    scope.start(form.submit([this, answer]() -> QCoro::Task<std::optional<bool>> {
      ++asked;
      return answerWith(answer);
    }));
    // Waits for the try to end or for any snack, since a saved form stays submitting while its
    // page closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSubmitting() || snack.count() > 0; }, 5000));
    for (const QList<QVariant>& args : snack) snacks << args.at(0).toString();
  }

  static QCoro::Task<std::optional<bool>> answerWith(std::optional<bool> answer) { co_return answer; }

  int posts() const { return server.count("POST", "/laundry/orders"); }

  TaskScope scope;
  int asked = 0;
  QStringList snacks;
};

// Form checks that fail send no POST. A reply lost after the server applied the order shows the
// reply's message, then the uncertain text on a new line. None of these first tries asks the
// question.
TEST_F(LaundryControllersTest, EachSaveIsToldAndOnlyASavedOneCloses) {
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
  EXPECT_EQ(asked, 0);
}

// After an uncertain save, the changed form asks before sending. No answer sends nothing and frees
// the form. Answering false sends it as a different order under a new idempotency key.
TEST_F(LaundryControllersTest, AnOrderChangedAfterAnUncertainSaveIsSentOnlyOnceTheCashierSays) {
  LaundryCreateController form;
  fill(form);
  server.script("POST", "/laundry/orders", Fault::applyThenReply(502, {{"message", "Bad Gateway"}}), 1);
  submit(form);
  ASSERT_EQ(posts(), 1);
  form.form().rows[0].qty = QStringLiteral("2");

  // Dismissed: nothing goes out and the form takes the next press.
  submit(form, std::nullopt);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(posts(), 1);
  EXPECT_FALSE(form.isSubmitting());

  // Another order: a new key.
  QSignalSpy saved(&form, &LaundryCreateController::saved);
  submit(form, false);
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(saved.count() > 0 || saved.wait(5000));
  const auto sent = server.requestsTo("POST", "/laundry/orders");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

// A failed report shows the server's message when it gives one, and otherwise the fixed load text.
// A retry clears the error as soon as it starts.
TEST_F(LaundryControllersTest, TheReportShowsTheServersWordOrTheFixedText) {
  struct Case {
    const char* name;
    Fault fault;
    QString error;
  };
  const Case cases[] = {
      {"the server's message", Fault::reply(500, {{"message", "Laporan sedang disusun"}}), "Laporan sedang disusun"},
      {"an unreadable answer", Fault::raw(200, "<html></html>", "text/html"), LaundryReportController::kLoadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller is given a fixed clock for its current time.
    LaundryReportController report([] { return QDateTime(QDate(2026, 12, 10), QTime(8, 0)); });
    QSignalSpy finished(&report, &LaundryReportController::fetchFinished);
    server.script("GET", "/laundry/report", c.fault, 1);
    scope.start(report.fetch());
    EXPECT_TRUE(report.isLoading());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(report.isLoading());
    EXPECT_EQ(report.error(), c.error);

    // The retry clears the error.
    scope.start(report.fetch());
    EXPECT_FALSE(report.error().has_value());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(report.error().has_value());
  }
}

// A pick while the month's report is slow: only the picked day's answer shows.
TEST_F(LaundryControllersTest, ThePickedRangesAnswerWinsOverAnOlderSlowOne) {
  LaundryReportController report;
  // The default range is the current month.
  EXPECT_EQ(report.range(), LaundryReportRange::monthOf(QDate::currentDate()));
  QSignalSpy finished(&report, &LaundryReportController::fetchFinished);
  server.script("GET", "/laundry/report", Fault::delay(800ms), 1);
  scope.start(report.fetch());
  // The pick sets a one-day range and fetches again, which makes the second GET counted below.
  report.applyPick(false, QDate(2024, 2, 10));
  EXPECT_EQ(report.range(), (LaundryReportRange{QDate(2024, 2, 10), QDate(2024, 2, 10)}));
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
  // Gives the event loop one pass, so a late second fetchFinished would be counted.
  QTest::qWait(0);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(server.count("GET", "/laundry/report"), 2);
  // Zero orders comes from the picked day's answer, not from the slow month answer.
  EXPECT_EQ(report.report().totalOrders, 0);
}

}  // namespace
