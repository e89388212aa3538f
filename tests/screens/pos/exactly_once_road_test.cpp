// The attempt rule over the whole road, as a product of everything that
// varies: the action (sale, bill save, round, settlement) × the answer of its
// first try × what the cashier does next × what another till does to the bill
// meanwhile. Each case runs through the real flows against the stand-in and
// is judged from the stand-in's records and the screen: nothing twice
// without the cashier's word, our lines on the bill or in the cart (never
// neither, never both), asked or told where an attempt in doubt ends, and a
// success dialog and receipt that say what the server recorded.
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <string>
#include <tuple>

#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/exactly_once_fixture.h"
#include "screens/shell/payment_wait.h"
#include "base/task_scope.h"
#include "services/sales/payments_in_flight.h"
#include "services/session/session_clock.h"
#include "support/bill_requests.h"
#include "widgets/confirm_dialog.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

enum class Action { Sale, BillSave, Round, Settlement };
enum class Answer { Ok, Unreadable, Conflict, Invalid, FiveBefore, FiveAfter, LostBefore, LostAfter, TimeOut };
// ResumeCheckFails: the cashier tries again and, while that try is on its
// way, the window is shown again and the cashier tab's session check finds
// the session gone: the way out to sign-in waits for the try and its outcome.
enum class Next { Retry, OtherRoad, CartEdit, Voucher, AgePasses, SignOut, ResumeCheckFails };
enum class OtherTill { Nothing, DifferentLine, SameLine };

constexpr Action kActions[] = {Action::Sale, Action::BillSave, Action::Round, Action::Settlement};
constexpr Answer kAnswers[] = {Answer::Ok,         Answer::Unreadable, Answer::Conflict,
                               Answer::Invalid,    Answer::FiveBefore, Answer::FiveAfter,
                               Answer::LostBefore, Answer::LostAfter,  Answer::TimeOut};
constexpr Next kNexts[] = {Next::Retry,     Next::OtherRoad, Next::CartEdit,        Next::Voucher,
                           Next::AgePasses, Next::SignOut,   Next::ResumeCheckFails};
constexpr OtherTill kOthers[] = {OtherTill::Nothing, OtherTill::DifferentLine, OtherTill::SameLine};

const char* nameOf(Action a) {
  constexpr const char* names[] = {"sale", "bill save", "round", "settlement"};
  return names[int(a)];
}
const char* nameOf(Answer a) {
  constexpr const char* names[] = {"2xx",       "unreadable 2xx", "409",        "422",     "5xx before apply",
                                   "5xx after", "lost before",    "lost after", "time-out"};
  return names[int(a)];
}
const char* nameOf(Next n) {
  constexpr const char* names[] = {"retry",
                                   "another road",
                                   "a cart edit",
                                   "a voucher",
                                   "the age passing",
                                   "sign-out",
                                   "the window shown again with the session check failing"};
  return names[int(n)];
}
const char* nameOf(OtherTill o) {
  constexpr const char* names[] = {"no other till", "another till's different line", "another till's same line"};
  return names[int(o)];
}

// Our line: product 8 on a round (and after a settlement's edit), product 7 in a sale or a new bill.
constexpr int kOurRoundProduct = 8;
constexpr int kOtherProduct = 10;

class ExactlyOnceRoadTest : public ExactlyOnceFixture, public testing::WithParamInterface<std::tuple<Action, OtherTill>> {
 protected:
  void SetUp() override {
    ExactlyOnceFixture::SetUp();
    // The cashier answers the one question as soon as it shows: "Batalkan percobaan ini".
    answerer_ = new QTimer(host);
    answerer_->setInterval(5);
    QObject::connect(answerer_, &QTimer::timeout, host, [this] {
      ConfirmDialog* ask = top<ConfirmDialog>();
      if (!ask || ask->confirmButton()->text() != QString::fromUtf8(AttemptPrompt::kEndText)) return;
      ++asked_;
      ask->confirmButton()->click();
    });
    answerer_->start();
    // A bill no case of ours works on, for another till to change.
    elsewhere_ = openBill("Meja lain");
    // The cashier tab's session check that finds the session gone leaves
    // for sign-in through the one wait, as the cashier screen wires it.
    QObject::connect(state, &PosController::sessionExpired, host, [this] {
      SessionClock::setForTesting(nullptr);
      leaves_.start(leaveForSignIn());
    });
  }
  void TearDown() override {
    SessionClock::setForTesting(nullptr);
    ExactlyOnceFixture::TearDown();
  }

  QCoro::Task<> leaveForSignIn() {
    QCoro::Task<bool> waiting = PaymentWait::beforeLeaving(nav);
    const bool goOn = co_await std::move(waiting);
    paymentsOutWhenLeft_ = PaymentsInFlight::instance().count();
    dialogWhenLeft_ = top<NoticeDialog>() != nullptr || top<SuccessDialog>() != nullptr;
    left_ = goOn;
  }

  // Tries again; once the try has reached the stand-in (answered late), the
  // window is shown again a week later, so the session check fails.
  Seen retryWhileTheSessionCheckFails(Action action) {
    server.script("POST", pathOf(action), Fault::delay(400ms), 1);
    const size_t sentBefore = server.requestsTo("POST", pathOf(action)).size();
    bool resumed = false;
    QTimer resumeWhenOut;
    resumeWhenOut.setInterval(2);
    QObject::connect(&resumeWhenOut, &QTimer::timeout, host, [&] {
      if (resumed || server.requestsTo("POST", pathOf(action)).size() <= sentBefore || server.inFlight() == 0) return;
      resumed = true;
      const qint64 later = SessionClock::nowMs() + 8LL * 24 * 3600 * 1000;
      SessionClock::setForTesting([later] { return later; });
      // What the cashier tab does when the window is shown again.
      state->onResumed();
    });
    left_ = false;
    resumeWhenOut.start();
    const Seen seen = run(action);
    resumeWhenOut.stop();
    EXPECT_TRUE(resumed) << "the window was shown again while the try was out";
    if (top<NoticeDialog>() || top<SuccessDialog>()) {
      EXPECT_FALSE(left_) << "the outcome is read before the till leaves";
      goOn();
    }
    EXPECT_TRUE(waitFor([&] { return left_; }, 20000)) << "then the till leaves for sign-in";
    EXPECT_EQ(paymentsOutWhenLeft_, 0) << "no try is cut off in the middle";
    EXPECT_FALSE(dialogWhenLeft_) << "no outcome is dropped unread";
    return seen;
  }

  qint64 openBill(const char* name) {
    return kaveron::test::runTask(
               SaleService().openBill(kaveron::test::billSaveOf(
                   Json{{"order_name", name}, {"items", Json::array({{{"product_id", 2}, {"quantity", 1}}})}})))
        .id;
  }

  // A server answers 2xx only for what it applied: an unreadable success for
  // a bill request it refuses (another till moved the bill on) is its own refusal.
  std::optional<Fault> faultOf(Answer answer, bool stale) const {
    switch (answer) {
      case Answer::Ok: return std::nullopt;
      case Answer::Unreadable:
        if (stale) return std::nullopt;
        return Fault::applyThenReply(200, Json{{"success", true}});
      case Answer::Conflict: return Fault::reply(409, Json{{"message", "Data sedang diubah."}});
      case Answer::Invalid: return Fault::reply(422, Json{{"message", "Data tidak valid."}});
      case Answer::FiveBefore: return Fault::reply(503, Json::object());
      case Answer::FiveAfter: return Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}});
      case Answer::LostBefore: return Fault::drop();
      case Answer::LostAfter: return Fault::applyThenDrop();
      case Answer::TimeOut: return Fault::applyThenStall(700ms);
    }
    return std::nullopt;
  }

  static const char* pathOf(Action action) {
    switch (action) {
      case Action::Sale: return "/sales";
      case Action::BillSave: return "/bills";
      case Action::Round: return "/bills/{id}/items";
      case Action::Settlement: return "/bills/{id}/settle";
    }
    return "";
  }

  Seen run(Action action) {
    switch (action) {
      case Action::Sale: return sell(PaymentResult{QStringLiteral("cash"), 100000, tag_});
      case Action::BillSave: return saveBill(tag_);
      case Action::Round: return addRound();
      case Action::Settlement: return settle(cash(200000));
    }
    return Seen::Failure;
  }
  // What the cashier sees now counts as done: a success, or the till saying
  // the bill was paid already.
  bool done(Seen seen) const { return seen == Seen::Success; }
  bool toldBillPaid() const {
    NoticeDialog* notice = top<NoticeDialog>();
    if (!notice) return false;
    for (const QLabel* label : notice->findChildren<QLabel*>())
      if (label->text().contains(QString::fromUtf8(PaymentSubmission::kBillPaidText))) return true;
    return false;
  }
  bool toldAgedOut() const {
    NoticeDialog* notice = top<NoticeDialog>();
    if (!notice) return false;
    for (const QLabel* label : notice->findChildren<QLabel*>())
      if (label->text().contains(QStringLiteral("sudah terlalu lama"))) return true;
    return false;
  }

  // ---- the stand-in's records of our transaction ----
  int salesTagged() {
    return server.state().write([&](devserver::StoreData& d) {
      int n = 0;
      for (const Json& s : devserver::posTenant(d, slug).sales)
        if (s.value("order_name", Json()) == Json(tag_.toStdString())) ++n;
      return n;
    });
  }
  int billsTagged() {
    return server.state().write([&](devserver::StoreData& d) {
      int n = 0;
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.orderName == tag_.toStdString()) ++n;
      return n;
    });
  }
  int linesOf(qint64 bill, int product) {
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == bill) {
          int n = 0;
          for (const Json& line : b.items)
            if (line.value("product_id", 0) == product) ++n;
          return n;
        }
      return -1;
    });
  }
  std::string billStatus(qint64 bill) {
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == bill) return b.status;
      return std::string();
    });
  }
  int cartHolds(int product) const {
    int n = 0;
    for (const CartItem& line : state->cart().lines())
      if (line.product.id == product) ++n;
    return n;
  }
  void resetVoucher() {
    server.state().write([&](devserver::StoreData& d) {
      for (auto& v : devserver::posTenant(d, slug).vouchers) v.used = false;
      return 0;
    });
  }

  // The cashier's next step after a first try that did not end in a success.
  // Answers what the cashier last saw.
  Seen nextStep(Action action, Next next, qint64 bill) {
    switch (next) {
      case Next::Retry: break;
      case Next::OtherRoad:
        switch (action) {
          case Action::Sale: return saveBill(tag_);
          case Action::BillSave: return sell(PaymentResult{QStringLiteral("cash"), 100000, tag_});
          case Action::Round: return settle(cash(200000));
          case Action::Settlement: {
            kaveron::test::runTask(state->editCart([&] { return state->cart().add(demoLine(kOurRoundProduct, 12000)); }));
            return addRound();
          }
        }
        break;
      case Next::CartEdit:
        kaveron::test::runTask(state->editCart([&] {
          return state->cart().isEmpty() ? state->cart().add(demoLine(kOurRoundProduct, 12000))
                                         : state->cart().increment(state->cart().lines().first().lineId);
        }));
        break;
      case Next::Voucher:
        kaveron::test::runTask(
            flow->pages().chooseVoucher(AppliedVoucher{QStringLiteral("GRATIS5K"), 5000, QStringLiteral("Potongan")}));
        break;
      case Next::AgePasses: {
        const QDateTime later =
            QDateTime::currentDateTimeUtc().addSecs(std::chrono::seconds(PaymentSubmission::kMaxAge).count() + 60);
        state->submission().setClock([later] { return later; });
        break;
      }
      case Next::SignOut: abandon(); return Seen::Failure;
      case Next::ResumeCheckFails: return retryWhileTheSessionCheckFails(action);
    }
    (void)bill;
    return run(action);
  }

  void runCase(Action action, Answer answer, Next next, OtherTill other) {
    SCOPED_TRACE(testing::Message() << nameOf(action) << ", " << nameOf(answer) << ", then " << nameOf(next) << ", "
                                    << nameOf(other));
    tag_ = QStringLiteral("T%1").arg(++serial_);
    asked_ = 0;
    resetVoucher();
    state->submission().setClock([] { return QDateTime::currentDateTimeUtc(); });
    state->setTillRules(true, false);
    const bool onBill = action == Action::Round || action == Action::Settlement;
    qint64 bill = 0;
    if (onBill) {
      bill = openBill(tag_.toUtf8().constData());
      ASSERT_TRUE(continueBill(bill));
      if (action == Action::Round) state->cart().add(demoLine(kOurRoundProduct, 12000));
    } else {
      state->cart().add(demoLine(7, 15000));
    }
    flow->openCartPage();
    // Another till works on the bill after ours was taken up.
    if (other != OtherTill::Nothing) {
      const qint64 target = onBill ? bill : elsewhere_;
      const OpenBill now = kaveron::test::runTask(SaleService().getOpenBill(target));
      const int product = other == OtherTill::SameLine ? kOurRoundProduct : kOtherProduct;
      kaveron::test::runTask(SaleService().addBillItems(
          target, kaveron::test::roundOf(Json{{"version", now.version},
                                              {"items", Json::array({{{"product_id", product}, {"quantity", 1}}})}})));
    }
    const int othersLines = onBill && other == OtherTill::SameLine ? 1 : 0;
    const bool stale = onBill && other != OtherTill::Nothing;

    const std::optional<Fault> fault = faultOf(answer, stale);
    if (answer == Answer::TimeOut) useClientTimeout(300ms);
    if (fault) server.script("POST", pathOf(action), *fault, 1);
    const size_t sentBefore = server.requestsTo("POST", pathOf(action)).size();
    const Seen first = run(action);
    if (answer == Answer::TimeOut) useClientTimeout(30s);
    server.clearFaults();
    ASSERT_TRUE(waitFor([&] { return server.inFlight() == 0; }, 10000));
    const bool openAfterFirst = state->submission().attempt() != nullptr;
    EXPECT_EQ(openAfterFirst, first == Seen::Uncertain) << "an attempt stays open only after a try in doubt";
    // A loaded machine's short time-out may run out before the stand-in took the request.
    const auto sent = server.requestsTo("POST", pathOf(action));
    const std::string firstKey = sent.size() > sentBefore ? sent[sentBefore].header("Idempotency-Key") : std::string();

    Seen last = first;
    bool told = false;
    if (!done(first)) {
      goOn();
      const bool expectsQuestion =
          openAfterFirst && (next == Next::OtherRoad || next == Next::CartEdit || next == Next::Voucher) &&
          !(action == Action::Round && next == Next::OtherRoad);  // a settlement sends the same round first
      last = nextStep(action, next, bill);
      told = toldAgedOut();
      EXPECT_EQ(told, next == Next::AgePasses && openAfterFirst) << "an attempt ended by its age is told, once";
      if (next == Next::ResumeCheckFails) {
        EXPECT_EQ(asked_, 0) << "the way out asks nothing";
      } else if (next != Next::SignOut) {
        EXPECT_EQ(asked_ > 0, expectsQuestion) << "asked exactly when an attempt in doubt would end";
        // What the screen offers, until it is done: nothing hidden.
        for (int tries = 0; tries < 3 && !done(last) && !toldBillPaid(); ++tries) {
          goOn();
          last = run(action);
        }
        EXPECT_TRUE(done(last) || toldBillPaid()) << "the cashier gets out by doing what the screen offers";
      } else {
        EXPECT_EQ(asked_, 0);
      }
    }
    if ((next == Next::Retry || next == Next::ResumeCheckFails) && first == Seen::Uncertain && !firstKey.empty()) {
      const auto all = server.requestsTo("POST", pathOf(action));
      EXPECT_EQ(all[sentBefore + 1].header("Idempotency-Key"), firstKey) << "the retry of a try in doubt keeps its key";
    }

    // The success dialog and its receipt say what the server recorded.
    if (SuccessDialog* dialog = top<SuccessDialog>()) {
      const Json recorded =
          server.state().write([&](devserver::StoreData& d) { return devserver::posTenant(d, slug).sales.back(); });
      const ReceiptData& receipt = dialog->receiptData();
      EXPECT_EQ(dialog->invoiceNumber().toStdString(), recorded.value("invoice_number", std::string()));
      EXPECT_EQ(receipt.invoiceNumber, dialog->invoiceNumber());
      EXPECT_DOUBLE_EQ(receipt.grandTotal, recorded.value("grand_total", 0.0));
      EXPECT_EQ(size_t(receipt.items.size()), recorded.value("items", Json::array()).size())
          << "the receipt lists the server's lines";
    }
    const bool cashiersWord = asked_ > 0 || told;

    // Where our lines are, and nothing twice without the cashier's word.
    switch (action) {
      case Action::Sale:
      case Action::BillSave: {
        const int records = salesTagged() + billsTagged();
        const int inCart = cartHolds(7) > 0 && !top<SuccessDialog>() ? 1 : 0;
        EXPECT_LE(records, cashiersWord ? 2 : 1) << "a sale and a bill of one cart need the cashier's word";
        if (next != Next::SignOut) {
          EXPECT_GE(records + inCart, 1) << "our lines neither recorded nor in the cart";
          if (!cashiersWord) {
            EXPECT_EQ(records + inCart, 1) << "our lines both recorded and in the cart";
          }
        }
        break;
      }
      case Action::Round: {
        const int onTheBill = linesOf(bill, kOurRoundProduct) - othersLines;
        const int inCart = cartHolds(kOurRoundProduct);
        EXPECT_LE(onTheBill, cashiersWord ? 2 : 1);
        if (next != Next::SignOut && billStatus(bill) == "open") {
          EXPECT_GE(onTheBill + inCart, 1) << "our lines neither on the bill nor in the cart";
          if (!cashiersWord) {
            EXPECT_EQ(onTheBill + inCart, 1) << "our lines on the bill and in the cart";
          }
        }
        break;
      }
      case Action::Settlement: {
        EXPECT_LE(salesTagged(), 1) << "a bill is paid once";
        // Another road for a bill in payment is a round: the bill stays open for it.
        if ((done(last) && (next != Next::OtherRoad || first == Seen::Success)) || toldBillPaid()) {
          EXPECT_EQ(billStatus(bill), "settled");
        }
        if (toldBillPaid()) {
          EXPECT_FALSE(state->isBillMode()) << "a paid bill is no longer worked on";
        }
        break;
      }
    }
    abandon();
    ASSERT_EQ(state->submission().attempt(), nullptr);
  }

  QTimer* answerer_ = nullptr;
  TaskScope leaves_{QStringLiteral("ExactlyOnceRoadTest")};
  bool left_ = false;
  int paymentsOutWhenLeft_ = -1;
  bool dialogWhenLeft_ = false;
  int asked_ = 0;
  int serial_ = 0;
  qint64 elsewhere_ = 0;
  QString tag_;
};

TEST_P(ExactlyOnceRoadTest, EveryAnswerAndNextStep) {
  const auto [action, other] = GetParam();
  for (const Answer answer : kAnswers)
    for (const Next next : kNexts) {
      runCase(action, answer, next, other);
      if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Road, ExactlyOnceRoadTest,
                         testing::Combine(testing::ValuesIn(kActions), testing::ValuesIn(kOthers)),
                         [](const testing::TestParamInfo<std::tuple<Action, OtherTill>>& info) {
                           std::string name =
                               std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
