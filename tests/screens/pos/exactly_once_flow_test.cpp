// Every answer a sale, a bill save, a round or a settlement can meet, through
// the real flows: whether the retry keeps the "Idempotency-Key", what the
// cashier sees, and what the stand-in holds.
#include <gtest/gtest.h>

#include <functional>

#include "screens/pos/exactly_once_fixture.h"
#include "screens/pos/cashier/payment_requests.h"
#include "support/bill_requests.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class ExactlyOnceFlowTest : public ExactlyOnceFixture {
 protected:
  enum class Call { Sale, BillSave, Round, Settlement };

  struct Answer {
    const char* name;
    std::function<Fault()> fault;
    Seen seen;            // what the cashier sees first
    bool appliedByFault;  // the stand-in holds it after the faulted try
    bool stalls = false;  // needs the short client time-out
  };

  static std::vector<Answer> answers() {
    const Json bad{{"message", "Permintaan ditolak."}};
    const auto reply = [](int status, Json body) { return [=] { return Fault::reply(status, body); }; };
    const auto after = [](int status) {
      return [=] { return Fault::applyThenReply(status, Json{{"message", "Bad Gateway"}}); };
    };
    return {
        {"400", reply(400, bad), Seen::Failure, false},
        // The client refreshes the token and sends it again under its key.
        {"401 then the refresh", reply(401, Json{{"message", "Token has expired"}}), Seen::Success, false},
        {"403", reply(403, bad), Seen::Failure, false},
        {"404", reply(404, bad), Seen::Failure, false},
        {"409", reply(409, bad), Seen::Failure, false},
        {"422", reply(422, bad), Seen::Failure, false},
        {"408", reply(408, Json::object()), Seen::Uncertain, false},
        {"425", reply(425, Json::object()), Seen::Uncertain, false},
        {"429", reply(429, bad), Seen::Uncertain, false},
        {"500", reply(500, bad), Seen::Uncertain, false},
        {"502 before apply", reply(502, Json::object()), Seen::Uncertain, false},
        {"503 page, unreadable", [] { return Fault::raw(503, "<html>Service Unavailable</html>", "text/html"); },
         Seen::Uncertain, false},
        {"504 before apply", reply(504, Json::object()), Seen::Uncertain, false},
        {"502 after apply", after(502), Seen::Uncertain, true},
        {"503 after apply", after(503), Seen::Uncertain, true},
        {"504 after apply", after(504), Seen::Uncertain, true},
        {"closed before apply", [] { return Fault::drop(); }, Seen::Uncertain, false},
        {"closed after apply", [] { return Fault::applyThenDrop(); }, Seen::Uncertain, true},
        {"stalled after apply", [] { return Fault::applyThenStall(10s); }, Seen::Uncertain, true, true},
    };
  }

  static const char* pathOf(Call call) {
    switch (call) {
      case Call::Sale: return "/sales";
      case Call::BillSave: return "/bills";
      case Call::Round: return "/bills/{id}/items";
      case Call::Settlement: return "/bills/{id}/settle";
    }
    return "";
  }

  // The cart (and for a round or a settlement, the bill) the call works on.
  void prepare(Call call) {
    if (call == Call::Round || call == Call::Settlement) {
      const SaleResponse opened = kaveron::test::runTask(SaleService().openBill(kaveron::test::billSaveOf(
          Json{{"order_name", "Meja 1"}, {"items", Json::array({{{"product_id", 2}, {"quantity", 1}}})}})));
      ASSERT_TRUE(continueBill(opened.id));
      // A settlement pays what the bill holds: nothing to add first.
      if (call == Call::Round) state->cart().add(demoLine(8, 12000));
    } else {
      state->cart().add(demoLine(7, 15000));
    }
    flow->openCartPage();
  }
  Seen run(Call call) {
    switch (call) {
      case Call::Sale: return sell(cash(20000));
      case Call::BillSave: return saveBill(QStringLiteral("Meja 3"));
      case Call::Round: return addRound();
      case Call::Settlement: return settle(cash(20000));
    }
    return Seen::Failure;
  }
  // How many of what the call makes the stand-in holds.
  int held(Call call, qint64 bill) {
    switch (call) {
      case Call::Sale:
      case Call::Settlement: return sales();
      case Call::BillSave: return billCount();
      case Call::Round: return billLines(bill);
    }
    return 0;
  }

  void runTable(Call call) {
    for (const Answer& a : answers()) {
      SCOPED_TRACE(a.name);
      prepare(call);
      const qint64 bill = state->bill().id().value_or(0);
      const int before = held(call, bill);
      const int sentBefore = server.count("POST", pathOf(call));
      if (a.stalls) useClientTimeout(600ms);
      server.script("POST", pathOf(call), a.fault(), 1);

      // A round in doubt is settled by its resend, never by the bill read again.
      const Seen expected = a.seen;
      EXPECT_EQ(run(call), expected);
      if (a.stalls) useClientTimeout(30s);
      EXPECT_EQ(held(call, bill), before + (a.appliedByFault || expected == Seen::Success ? 1 : 0));
      const auto first = server.requestsTo("POST", pathOf(call));
      ASSERT_GT(first.size(), size_t(sentBefore));
      const std::string firstKey = first[sentBefore].header("Idempotency-Key");
      EXPECT_FALSE(firstKey.empty());

      if (expected != Seen::Success) {
        goOn();
        EXPECT_EQ(run(call), Seen::Success) << "the retry the screen offers";
        const std::string retryKey = lastKey("POST", pathOf(call));
        if (expected == Seen::Uncertain) {
          EXPECT_EQ(retryKey, firstKey) << "an uncertain outcome keeps the key";
        } else {
          EXPECT_NE(retryKey, firstKey) << "a refusal takes a new key";
        }
      } else if (!a.appliedByFault) {
        EXPECT_EQ(lastKey("POST", pathOf(call)), firstKey) << "the refresh resends under the same key";
      }
      EXPECT_EQ(held(call, bill), before + 1) << "exactly once";
      abandon();
    }
  }
  // What the cashier does after a try in doubt (a gateway's 502 after the
  // server applied it) or refused with a reason (422): the key kept or
  // ended, the body sent, what the stand-in holds.
  enum class Next { Retry, OtherPayment, OtherChoice, EditLine, Abandon };
  void runNextSteps(Call call) {
    const struct {
      const char* name;
      Fault fault;
      Seen seen;
      bool applied;
    } answers[] = {
        {"502 after apply", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), Seen::Uncertain, true},
        {"422 refused", Fault::reply(422, Json{{"message", "Data tidak valid."}}), Seen::Failure, false},
    };
    const std::pair<const char*, Next> steps[] = {{"retry as offered", Next::Retry},
                                                  {"another payment", Next::OtherPayment},
                                                  {"another choice", Next::OtherChoice},
                                                  {"a line edited", Next::EditLine},
                                                  {"abandoned on purpose", Next::Abandon}};
    Customer andi;
    andi.id = 1;
    andi.name = QStringLiteral("Andi Pratama");
    for (const auto& a : answers) {
      for (const auto& [stepName, next] : steps) {
        SCOPED_TRACE(testing::Message() << a.name << ", then " << stepName);
        state->setTillRules(true, false);
        prepare(call);
        const qint64 bill = state->bill().id().value_or(0);
        const int before = held(call, bill);
        const size_t sentBefore = server.requestsTo("POST", pathOf(call)).size();
        server.script("POST", pathOf(call), a.fault, 1);
        const Seen first = a.seen;
        ASSERT_EQ(run(call), first);
        goOn();
        if (first == Seen::Success) {
          abandon();
          continue;
        }
        const bool open = a.seen == Seen::Uncertain;
        bool changed = false;
        Cart::Edit edit;
        switch (next) {
          case Next::Retry:
          case Next::OtherPayment: break;
          case Next::OtherChoice:
            edit = call == Call::Sale || call == Call::BillSave
                       ? state->cart().setCustomer(andi)
                       : state->cart().setLoyalty(QStringLiteral("stamp"), std::nullopt);
            changed = true;
            break;
          case Next::EditLine:
            edit = state->cart().isEmpty() ? state->cart().add(demoLine(9, 16000))
                                           : state->cart().increment(state->cart().lines().first().lineId);
            changed = true;
            break;
          case Next::Abandon: state->submission().abandon(); break;
        }
        if (changed) {
          EXPECT_EQ(edit.kind, open ? Cart::Edit::Kind::WouldEndAttempt : Cart::Edit::Kind::Done)
              << "an edit that would end an open attempt is asked first";
          // A bill without a customer earns no loyalty: the choice was only tried.
          if (call == Call::Settlement && next == Next::OtherChoice && edit.done())
            state->cart().setLoyalty(std::nullopt, std::nullopt);
        }
        // Enough for whatever the cart now holds.
        const PaymentResult retryPayment =
            next == Next::OtherPayment
                ? PaymentResult{QStringLiteral("qris"), state->totals().payableTotal, std::nullopt}
                : cash(100000);
        Seen again = Seen::Failure;
        switch (call) {
          case Call::Sale: again = sell(retryPayment); break;
          case Call::BillSave:
            again = saveBill(next == Next::OtherPayment ? QStringLiteral("Meja 9") : QStringLiteral("Meja 3"));
            break;
          case Call::Round: again = addRound(); break;
          case Call::Settlement: again = settle(retryPayment); break;
        }
        const bool kept = open && next != Next::Abandon;
        // A bill is paid once: after its settlement landed, a new attempt of
        // the cashier's own finds it paid, and the till says so.
        const bool paidAlready = call == Call::Settlement && a.applied && !kept;
        EXPECT_EQ(again, Seen::Success);
        if (paidAlready) {
          EXPECT_EQ(top<SuccessDialog>(), nullptr) << "nothing charged again";
          EXPECT_FALSE(state->isBillMode());
        }
        const auto sent = server.requestsTo("POST", pathOf(call));
        ASSERT_EQ(sent.size(), sentBefore + 2);
        const bool sameKey = sent.back().header("Idempotency-Key") == sent[sentBefore].header("Idempotency-Key");
        EXPECT_EQ(sameKey, kept);
        if (kept) {
          EXPECT_EQ(sent.back().body, sent[sentBefore].body) << "the retry is the first request, word for word";
        }
        // Exactly once, unless the cashier ended the attempt on purpose.
        EXPECT_EQ(held(call, bill), before + (a.applied && !kept && !paidAlready ? 2 : 1));
        abandon();
      }
    }
  }
};

TEST_F(ExactlyOnceFlowTest, Sale) { runTable(Call::Sale); }
TEST_F(ExactlyOnceFlowTest, SaleNextSteps) { runNextSteps(Call::Sale); }
TEST_F(ExactlyOnceFlowTest, BillSaveNextSteps) { runNextSteps(Call::BillSave); }
TEST_F(ExactlyOnceFlowTest, RoundNextSteps) { runNextSteps(Call::Round); }
TEST_F(ExactlyOnceFlowTest, SettlementNextSteps) { runNextSteps(Call::Settlement); }
TEST_F(ExactlyOnceFlowTest, BillSave) { runTable(Call::BillSave); }
TEST_F(ExactlyOnceFlowTest, Round) { runTable(Call::Round); }
TEST_F(ExactlyOnceFlowTest, Settlement) { runTable(Call::Settlement); }

// A sale whose outcome stayed unknown is abandoned (the cart emptied); the
// next customer buys exactly the same: a sale of its own, under its own key.
TEST_F(ExactlyOnceFlowTest, AnAbandonedUnknownSaleNeverLendsItsKeyToTheNextIdenticalCart) {
  const int before = sales();
  for (int attempt = 0; attempt < 3; ++attempt) {
    state->cart().add(demoLine(7, 15000));
    server.script("POST", "/sales", Fault::applyThenReply(502, Json::object()), 1);
    ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
    const std::string abandonedKey = lastKey("POST", "/sales");
    abandon();

    state->cart().add(demoLine(7, 15000));
    ASSERT_EQ(sell(cash(20000)), Seen::Success);
    EXPECT_NE(lastKey("POST", "/sales"), abandonedKey);
    const QString invoice = flow->successDialog()->invoiceNumber();
    EXPECT_EQ(sales(), before + 2 * (attempt + 1)) << "the second customer's sale is recorded";
    const auto recorded = server.requestsTo("POST", "/sales");
    EXPECT_NE(recorded[recorded.size() - 2].header("Idempotency-Key"), recorded.back().header("Idempotency-Key"));
    EXPECT_FALSE(invoice.isEmpty());
    goOn();
  }
}

// After an uncertain outcome the transaction does not change by the way: an
// edit is refused (the cashier is asked) until the attempt is ended on
// purpose, and only that ends the key. Paying the same cart keeps it; the
// events that end a transaction (an outlet switch) end it too.
TEST_F(ExactlyOnceFlowTest, AnEditAfterAnUncertainSaleAsksFirstAndOnlyThenEndsTheKey) {
  Customer andi;
  andi.id = 1;
  andi.name = QStringLiteral("Andi Pratama");
  const struct {
    const char* name;
    std::function<Cart::Edit(PosController*)> change;
    bool keeps;
  } cases[] = {
      {"nothing changed", [](PosController*) { return Cart::Edit{}; }, true},
      {"+ on the line", [](PosController* s) { return s->cart().increment(s->cart().lines().first().lineId); }, false},
      {"the line removed", [](PosController* s) { return s->cart().remove(s->cart().lines().first().lineId); }, false},
      {"another customer", [andi](PosController* s) { return s->cart().setCustomer(andi); }, false},
      {"a whole-cart discount",
       [](PosController* s) { return s->cart().setGlobalDiscount(DiscountType::nominal, 1000); }, false},
      {"an outlet switch",
       [](PosController* s) {
         s->refreshAfterOutletSwitch();
         return s->cart().add(demoLine(7, 15000));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->setTillRules(true, false);
    state->cart().add(demoLine(7, 15000));
    server.script("POST", "/sales", Fault::reply(503, Json::object()), 1);
    ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
    const std::string first = lastKey("POST", "/sales");
    goOn();
    const std::string before = PaymentRequests::sale(state->cart(), state->totals(), cash(20000)).toJson().dump();
    Cart::Edit edit = c.change(state);
    if (edit.kind == Cart::Edit::Kind::WouldEndAttempt) {
      EXPECT_EQ(PaymentRequests::sale(state->cart(), state->totals(), cash(20000)).toJson().dump(), before)
          << "refused: nothing changed";
      // The cashier answered the question: the attempt ends, the edit is made.
      state->submission().abandon();
      edit = c.change(state);
      EXPECT_TRUE(edit.done());
    }
    if (state->cart().isEmpty()) state->cart().add(demoLine(7, 15000));
    ASSERT_EQ(sell(cash(50000)), Seen::Success);
    EXPECT_EQ(lastKey("POST", "/sales") == first, c.keeps);
    abandon();
  }
}

}  // namespace
