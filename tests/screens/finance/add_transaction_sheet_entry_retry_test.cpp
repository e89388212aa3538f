// A cash-book entry whose save ended without a clear answer, and what the
// cashier does next: the key it goes out under and what the stand-in holds.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "config/api_config.h"
#include "finance_test_fixture.h"
#include "services/api/api_service.h"
#include "services/http/entry_attempt.h"
#include "support/run_task.h"
#include "widgets/confirm_dialog.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class CashEntryRetryTest : public FinanceFixture {
 protected:
  enum class Step { RetryUnchanged, EditSameEntry, EditAnotherEntry };

  void TearDown() override {
    ApiConfig::setTimeoutForTesting(std::nullopt);
    FinanceFixture::TearDown();
  }

  ConfirmDialog* question() const {
    auto* dialog = qobject_cast<ConfirmDialog*>(nav.currentContext());
    return dialog && dialog->objectName() == QLatin1String("sameEntryDialog") ? dialog : nullptr;
  }
  int posts() const { return server.count("POST", "/finances"); }
  // The expense sheet holding Rp50.000 "Beli gas" under "Operasional".
  AddTransactionSheet* openFilledSheet(FinanceScreen* screen) {
    AddTransactionSheet* sheet = openSheet(screen, 0);
    if (!sheet) return nullptr;
    choose(sheet, "Operasional");
    sheet->amountField()->setText("50000");
    sheet->descriptionField()->setPlainText("Beli gas");
    return sheet;
  }

  // The amounts of the entries stored since the book had `before` of them.
  std::vector<double> amountsSince(int before) {
    return server.state().write([&](devserver::StoreData& d) {
      std::vector<double> amounts;
      const auto& entries = devserver::financeTenant(d, devserver::demo::kOwnerSlug).entries;
      for (std::size_t i = std::size_t(before); i < entries.size(); ++i) amounts.push_back(entries[i].amount);
      return amounts;
    });
  }
  // The server refuses the category of "Operasional" while it is not an expense.
  void setOperasionalKind(const char* kind) {
    server.state().write([&](devserver::StoreData& d) {
      for (auto& c : devserver::financeTenant(d, devserver::demo::kOwnerSlug).categories)
        if (c.name == "Operasional") c.type = kind;
      return 0;
    });
  }

  // Presses "Simpan" and waits for the try to end: answered, or the sheet
  // gone. Answers whether the same-entry question came, after answering it
  // with `same`.
  bool save(QPointer<AddTransactionSheet> sheet, const RouteHandle& route, bool same = true) {
    const int before = posts();
    sheet->submit();
    EXPECT_TRUE(waitFor([&] { return question() || posts() > before; }));
    const bool asked = question() != nullptr;
    if (asked) (same ? question()->confirmButton() : question()->cancelButton())->click();
    EXPECT_TRUE(waitFor([&] { return route.isGone() || (posts() > before && !sheet->controller()->isSaving()); }));
    return asked;
  }
};

// Outcome × next step. An uncertain try keeps its key: sent again unchanged
// it is stored once whether or not the first landed; changed, the cashier is
// asked first. The same entry stays under the key, where the stand-in stores
// it once, or refuses the changed body when the first already stands; another
// entry gets a new key and is stored beside it on purpose. A refusal settles
// the try: the next save asks nothing and needs a new key, since the stand-in
// keeps that refusal under the old one.
TEST_F(CashEntryRetryTest, AnEditAfterAnUncertainSaveKeepsTheKeyOnlyForTheSameEntry) {
  enum class Outcome { Landed502, LandedLost, NotLanded503, Refused };
  const struct {
    const char* name;
    Outcome outcome;
    Step step;
    bool asked;
    bool sameKey;
    std::vector<double> held;  // the amounts the stand-in holds afterwards
    bool closed;
  } cases[] = {
      {"502 after apply, retried unchanged", Outcome::Landed502, Step::RetryUnchanged, false, true, {50000}, true},
      {"502 after apply, edited, same entry", Outcome::Landed502, Step::EditSameEntry, true, true, {50000}, false},
      {"502 after apply, edited, another entry", Outcome::Landed502, Step::EditAnotherEntry, true, false, {50000, 5000}, true},
      {"lost after apply, retried unchanged", Outcome::LandedLost, Step::RetryUnchanged, false, true, {50000}, true},
      {"lost after apply, edited, same entry", Outcome::LandedLost, Step::EditSameEntry, true, true, {50000}, false},
      {"lost after apply, edited, another entry", Outcome::LandedLost, Step::EditAnotherEntry, true, false, {50000, 5000}, true},
      {"503 before the route, retried unchanged", Outcome::NotLanded503, Step::RetryUnchanged, false, true, {50000}, true},
      {"503 before the route, edited, same entry", Outcome::NotLanded503, Step::EditSameEntry, true, true, {5000}, true},
      {"503 before the route, edited, another entry", Outcome::NotLanded503, Step::EditAnotherEntry, true, false, {5000}, true},
      {"refused, retried unchanged", Outcome::Refused, Step::RetryUnchanged, false, false, {50000}, true},
      {"refused, edited", Outcome::Refused, Step::EditSameEntry, false, false, {5000}, true},
  };
  server.idempotency().setKeepsErrorAnswers(true);
  FinanceScreen* screen = openScreen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nav.popToFirst();
    server.clearRecorded();
    const int before = entryCount();
    QPointer<AddTransactionSheet> sheet = openFilledSheet(screen);
    ASSERT_TRUE(sheet);
    const RouteHandle route = RouteHandle::of(sheet);

    switch (c.outcome) {
      case Outcome::Landed502:
        server.script("POST", "/finances", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), 1);
        break;
      case Outcome::LandedLost: server.script("POST", "/finances", Fault::applyThenDrop(), 1); break;
      case Outcome::NotLanded503:
        server.script("POST", "/finances", Fault::reply(503, Json{{"message", "Sedang sibuk"}}), 1);
        break;
      case Outcome::Refused: setOperasionalKind("income"); break;
    }
    EXPECT_FALSE(save(sheet, route));
    ASSERT_FALSE(route.isGone());
    const bool uncertain = c.outcome != Outcome::Refused;
    EXPECT_EQ(sheet->uncertainNoteText(), uncertain ? QString::fromUtf8(EntryAttempt::kUncertainText) : QString());
    if (!uncertain) {
      EXPECT_EQ(sheet->saveErrorText(), "Gagal menyimpan: HTTP 422: Kategori tidak valid.");
      setOperasionalKind("expense");
    }

    if (c.step != Step::RetryUnchanged) sheet->amountField()->setText("5000");
    EXPECT_EQ(save(sheet, route, c.step != Step::EditAnotherEntry), c.asked);
    EXPECT_EQ(route.isGone(), c.closed);

    const auto sent = server.requestsTo("POST", "/finances");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").empty());
    EXPECT_EQ(sent[0].header("Idempotency-Key") == sent[1].header("Idempotency-Key"), c.sameKey);
    EXPECT_EQ(sent[1].json()["amount"].get<double>(), c.step == Step::RetryUnchanged ? 50000 : 5000)
        << "what goes out is what the form shows";
    EXPECT_EQ(amountsSince(before), c.held);
    if (!c.closed) {
      // The first entry stands: the changed one is refused under its key,
      // and the sheet says that the earlier try may be the one recorded.
      EXPECT_EQ(sheet->saveErrorText(), "Gagal menyimpan: HTTP 422: Idempotency-Key reused with a different request");
      EXPECT_EQ(sheet->uncertainNoteText(), QString::fromUtf8(EntryAttempt::kUncertainText));
    }
  }
}

// Dismissing the question sends nothing and keeps the key for later.
TEST_F(CashEntryRetryTest, DismissingTheQuestionSendsNothing) {
  FinanceScreen* screen = openScreen();
  QPointer<AddTransactionSheet> sheet = openFilledSheet(screen);
  ASSERT_TRUE(sheet);
  const RouteHandle route = RouteHandle::of(sheet);
  server.script("POST", "/finances", Fault::applyThenDrop(), 1);
  save(sheet, route);
  sheet->descriptionField()->setPlainText("Beli gas elpiji");
  sheet->submit();
  ASSERT_TRUE(waitFor([&] { return question() != nullptr; }));
  RouteHandle::of(question()).close();
  ASSERT_TRUE(waitFor([&] { return question() == nullptr && !sheet->isAsking(); }));
  EXPECT_EQ(posts(), 1);
  // Put back as it was, the entry goes out under its key without a question.
  sheet->descriptionField()->setPlainText("Beli gas");
  EXPECT_FALSE(save(sheet, route));
  ASSERT_TRUE(route.isGone());
  const auto sent = server.requestsTo("POST", "/finances");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

// A resend while the server is still at the first try is turned away with
// 409: the first may still land, so the key stays and the entry stays
// uncertain; once the first has landed, the same resend gets its answer.
TEST_F(CashEntryRetryTest, A409ForAKeyStillBeingProcessedKeepsTheEntryUncertain) {
  ApiConfig::setTimeoutForTesting(500ms);
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromLatin1(devserver::demo::kOwnerSlug)));
  FinanceScreen* screen = openScreen();
  const int before = entryCount();
  QPointer<AddTransactionSheet> sheet = openFilledSheet(screen);
  ASSERT_TRUE(sheet);
  const RouteHandle route = RouteHandle::of(sheet);

  server.script("POST", "/finances", Fault::slowApply(2500ms), 1);
  save(sheet, route);
  ASSERT_FALSE(route.isGone());
  save(sheet, route);
  ASSERT_FALSE(route.isGone());
  EXPECT_EQ(sheet->saveErrorText(),
            "Gagal menyimpan: HTTP 409: A request with this Idempotency-Key is still being processed");
  EXPECT_EQ(sheet->uncertainNoteText(), QString::fromUtf8(EntryAttempt::kUncertainText));

  ASSERT_TRUE(waitFor([&] { return entryCount() == before + 1 && server.idempotency().processing() == 0; }));
  EXPECT_FALSE(save(sheet, route));
  EXPECT_TRUE(route.isGone());
  EXPECT_EQ(amountsSince(before), std::vector<double>{50000});
  const auto sent = server.requestsTo("POST", "/finances");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
}

}  // namespace
