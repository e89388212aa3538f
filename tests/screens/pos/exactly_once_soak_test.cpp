// A busy day at one till: sales and open bills through the real flows, with a
// fault drawn at random for many requests, and a cashier who does what the
// screen offers: pays or sends again when it offers to (on a retry the
// customer often pays another way, and the loyalty and customer reads may
// fail), taps the cart while a bill action is out, starts the next
// transaction after a success, and walks away after three failures. Now and
// then the cashier saves a sale in doubt as a bill instead, or comes back to
// it after its age; another till adds to the bills our rounds go to, at
// times our very lines. Judged from the stand-in's own records: nothing
// twice, nothing silent, no change shown for money not received, no line
// lost (on the bill or in the cart, never neither), no bill and sale of one
// cart and no attempt ended without the cashier's word. The cashier's hand
// double-clicks a question's, a notice's or a sheet's button now and then;
// the second click never acts on what the first one brought up.
// KAVERON_SOAK_SEED replays a day.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "models/formatters.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/exactly_once_fixture.h"
#include "support/bill_requests.h"
#include "support/double_click.h"
#include "widgets/confirm_dialog.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

constexpr int kSales = 120;
constexpr int kBills = 30;
constexpr int kMaxFailures = 3;
constexpr double kFaultChance = 0.4;
constexpr auto kClientTimeout = 700ms;
// After a sale in doubt: how often the cashier saves it as a bill instead,
// and how often the attempt's age passes before the next try.
constexpr double kRoadSwitchChance = 0.25;
constexpr double kAgeChance = 0.15;
// How often another till adds to the bill before a round, and then with our very line.
constexpr double kOtherTillChance = 0.4;
constexpr double kSameLineChance = 0.5;
// The simple products sold, all counted in stock.
const std::vector<int> kProducts{2, 3, 7, 8, 9, 10};
// What another till adds when not our very line: a product our rounds never send.
constexpr int kOtherTillProduct = 4;
// How often the cashier's hand double-clicks a button of a question, a notice or a sheet.
constexpr double kDoubleClickChance = 0.3;

class ExactlyOnceSoakTest : public ExactlyOnceFixture {
 protected:
  // What the cashier last saw of one transaction's step.
  struct Step {
    std::string tag;
    Seen last = Seen::Failure;
    // The change the success dialog showed ("" for none).
    QString changeShown;
    // The cashier saved the sale in doubt as a bill, after the question.
    bool switched = false;
  };

  // The cashier answers the one question at once with "Batalkan percobaan ini".
  void SetUp() override {
    ExactlyOnceFixture::SetUp();
    auto* answerer = new QTimer(host);
    answerer->setInterval(5);
    QObject::connect(answerer, &QTimer::timeout, host, [this] {
      ConfirmDialog* ask = top<ConfirmDialog>();
      if (pressing_ || !ask || ask->confirmButton()->text() != QString::fromUtf8(AttemptPrompt::kEndText)) return;
      ++words_;
      endedByWord(state->submission().attempt());
      press(ask->confirmButton());
    });
    answerer->start();
  }

  // What a stray click could change: the route on top, how many routes, the cart.
  struct Look {
    QWidget* top = nullptr;
    int depth = 0;
    int pieces = 0;
    bool operator==(const Look&) const = default;
  };
  Look look() const { return Look{nav->currentContext(), nav->depth(), state->cart().itemCount()}; }
  bool moving() const {
    for (const QAbstractAnimation* animation : nav->findChildren<QAbstractAnimation*>())
      if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return true;
    return false;
  }

  // The cashier's hand: now and then a double click, whose second click
  // lands on whatever the first one brought up there, and changes nothing.
  void press(QAbstractButton* button) override {
    if (!std::bernoulli_distribution(kDoubleClickChance)(hands_)) {
      ExactlyOnceFixture::press(button);
      return;
    }
    pressing_ = true;
    // The hand aims at a button at rest.
    waitFor([&] { return !moving(); }, 2000);
    const QPoint at = button->mapTo(nav, button->rect().center());
    const QString name = button->text();
    Look afterFirst;
    kaveron::test::doubleClickAt(nav, at, [&] {
      // What the first click does comes up before the second one arrives.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      afterFirst = look();
    });
    ++doubleClicks_;
    pressing_ = false;
    EXPECT_TRUE(look() == afterFirst) << tag_ << ": the second click on \"" << name.toStdString()
                                      << "\" acted on what the first one brought up";
  }

  // Whether the notice on top says the attempt ended by its age (a word to the cashier).
  bool toldAgedOut() const {
    NoticeDialog* notice = top<NoticeDialog>();
    if (!notice) return false;
    for (const QLabel* label : notice->findChildren<QLabel*>())
      if (label->text().contains(QStringLiteral("sudah terlalu lama"))) return true;
    return false;
  }

  Fault drawFault() {
    const std::vector<std::function<Fault()>> kinds{
        [] {
          return Fault::reply(400, Json{{"message", "Ditolak."}});
        },
        [] {
          return Fault::reply(401, Json{{"message", "Token has expired"}});
        },
        [] {
          return Fault::reply(403, Json{{"message", "Tidak diizinkan."}});
        },
        [] { return Fault::reply(404, Json::object()); },
        [] {
          return Fault::reply(422, Json{{"message", "Data tidak valid."}});
        },
        [] { return Fault::reply(408, Json::object()); },
        [] { return Fault::reply(425, Json::object()); },
        [] { return Fault::reply(429, Json::object()); },
        [] {
          return Fault::reply(500, Json{{"message", "Server Error"}});
        },
        [] { return Fault::raw(502, "<html>Bad Gateway</html>", "text/html"); },
        [] { return Fault::reply(503, Json::object()); },
        [] { return Fault::reply(504, Json::object()); },
        [] { return Fault::applyThenReply(502, Json::object()); },
        [] { return Fault::applyThenReply(503, Json::object()); },
        [] { return Fault::applyThenReply(504, Json::object()); },
        [] { return Fault::drop(); },
        [] { return Fault::applyThenDrop(); },
        [] { return Fault::delay(1500ms); },
        [] { return Fault::applyThenStall(1500ms); },
    };
    return kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(rng)]();
  }

  // Tries one step as the cashier would, a fault drawn for each try; `retry`
  // is what the cashier does after a try that ended in doubt (else `act`).
  Seen attempt(const char* path, const std::function<Seen()>& act, const std::function<Seen()>& retry = {}) {
    Seen last = Seen::Failure;
    for (int failures = 0; failures < kMaxFailures; ++failures) {
      if (std::bernoulli_distribution(kFaultChance)(rng)) server.script("POST", path, drawFault(), 1);
      const size_t sentBefore = server.requestsTo("POST", path).size();
      // What an aged-out notice of this try would have ended.
      const std::optional<PaymentAttempt> open =
          state->submission().attempt() ? std::optional<PaymentAttempt>(*state->submission().attempt()) : std::nullopt;
      last = failures > 0 && retry && previous_ == Seen::Uncertain ? retry() : act();
      if (toldAgedOut()) {
        ++words_;
        endedByWord(open ? &*open : nullptr);
      }
      // A try in doubt is followed by the same request under its key, unless
      // the cashier was asked or told since (in this try, or in one that
      // sent nothing and told the attempt had aged out).
      const auto sent = server.requestsTo("POST", path);
      if (previous_ == Seen::Uncertain && !previousKey_.empty() && sent.size() > sentBefore && words_ == keyWords_) {
        EXPECT_EQ(sent[sentBefore].header("Idempotency-Key"), previousKey_)
            << path << ": an attempt ended without a word";
      }
      if (sent.size() > sentBefore) {
        previousKey_ = sent.back().header("Idempotency-Key");
        keyWords_ = words_;
      }
      previous_ = last;
      server.clearFaults();
      if (last == Seen::Success) break;
      goOn();
    }
    previous_ = Seen::Failure;
    previousKey_.clear();
    return last;
  }

  // The cashier's word ended `open`: when a try of it was in doubt, that
  // try may stand beside the next one, and the cashier was told so.
  void endedByWord(const PaymentAttempt* open) {
    if (open && open->uncertain) ++endedInDoubt_[{tag_, open->action}];
  }
  int endedInDoubt(const std::string& tag, PaymentAction action) const {
    const auto found = endedInDoubt_.find({tag, action});
    return found == endedInDoubt_.end() ? 0 : found->second;
  }

  // A payment as the customer hands it over: cash with change, the exact
  // amount, or another method.
  PaymentResult payment(const std::string& tag, double total) {
    const QString name = QString::fromStdString(tag);
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0: return PaymentResult{QStringLiteral("cash"), 100000, name};
      case 1: return PaymentResult{QStringLiteral("cash"), total, name};
      default: return PaymentResult{QStringLiteral("qris"), total, name};
    }
  }

  // The retry of a sale in doubt, as the screen offers it: "Bayar" opens the
  // payment page on that attempt (the optional reads failing meanwhile), and
  // the customer tries to pay another way.
  Seen retrySale(const std::string& tag) {
    server.script("GET", "/loyalty/settings", Fault::reply(500, Json{{"message", "x"}}), 1);
    server.script("GET", "/customers", Fault::reply(500, Json{{"message", "x"}}), 1);
    if (!flow->cartPage()) flow->openCartPage();
    flow->startCheckout();
    PaymentPage* page = top<PaymentPage>();
    EXPECT_NE(page, nullptr);
    if (!page) return Seen::Failure;
    EXPECT_TRUE(page->isFixed()) << tag << ": the retry is the same payment";
    page->selectMethod(QStringLiteral("qris"));
    nav->snackBars().clear();
    QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
    page->handleConfirm();
    EXPECT_TRUE(waitFor([&] { return finished.count() > 0; }, 20000));
    return seen();
  }

  QString changeShown() const {
    SuccessDialog* dialog = top<SuccessDialog>();
    return dialog ? dialog->changeText() : QString();
  }

  // A round sent while the cashier taps "+" on the cart page before its
  // answer: the tap is refused, the line goes out as it was.
  Seen roundWithATap() {
    nav->snackBars().clear();
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    const quint64 line = state->cart().isEmpty() ? 0 : state->cart().lines().first().lineId;
    bills->addRound();
    if (line != 0 && state->submission().isBusy()) {
      EXPECT_EQ(state->cart().increment(line).kind, Cart::Edit::Kind::Held) << "a tap slipped in";
      EXPECT_EQ(state->cart().lines().first().quantity, 1);
    }
    EXPECT_TRUE(waitFor([&] { return done.count() > 0; }, 20000));
    return seen();
  }

  int product() { return kProducts[std::uniform_int_distribution<size_t>(0, kProducts.size() - 1)(rng)]; }

  void sale(int n) {
    Step step{"S" + std::to_string(n), Seen::Failure, {}};
    tag_ = step.tag;
    const int lines = std::uniform_int_distribution<int>(1, 2)(rng);
    for (int i = 0; i < lines; ++i) state->cart().add(demoLine(product(), 15000));
    const double total = state->totals().payableTotal;
    const auto retry = [&] {
      // Another road for the same cart, or the same one after the attempt's age.
      if (std::bernoulli_distribution(kRoadSwitchChance)(rng)) {
        step.switched = true;
        const int wordsBefore = words_;
        const bool open = state->submission().attempt() != nullptr;
        const Seen saved = saveBill(QString::fromStdString(step.tag));
        if (open && words_ == wordsBefore) switchedSilently_.push_back(step.tag);
        return saved;
      }
      if (std::bernoulli_distribution(kAgeChance)(rng)) {
        const QDateTime later =
            QDateTime::currentDateTimeUtc().addSecs(std::chrono::seconds(PaymentSubmission::kMaxAge).count() + 60);
        state->submission().setClock([later] { return later; });
      }
      // An attempt that ended (by its age, or its resend refused) is paid afresh.
      if (!state->submission().uncertainAttempt(PaymentAction::Sale)) return sell(payment(step.tag, total));
      return retrySale(step.tag);
    };
    step.last = attempt(
        "/sales",
        [&] { return step.switched ? saveBill(QString::fromStdString(step.tag)) : sell(payment(step.tag, total)); },
        retry);
    state->submission().setClock([] { return QDateTime::currentDateTimeUtc(); });
    if (step.last == Seen::Success) step.changeShown = changeShown();
    sales_.push_back(step);
    abandon();
  }

  void bill(int n) {
    Step save{"B" + std::to_string(n), Seen::Failure, {}};
    tag_ = save.tag;
    state->cart().add(demoLine(kProducts[0], 15000));
    save.last = attempt("/bills", [&] { return saveBill(QString::fromStdString(save.tag)); });
    saves_.push_back(save);
    abandon();
    const qint64 id = billNamed(save.tag);
    if (id == 0) return;
    if (!continueBill(id)) {
      ADD_FAILURE() << "could not continue bill " << save.tag;
      return;
    }
    // Each round one line of a product the bill does not hold yet.
    const int rounds = std::uniform_int_distribution<int>(0, 2)(rng);
    for (int r = 0; r < rounds; ++r) {
      const int productId = kProducts[size_t(r + 1)];
      state->cart().add(demoLine(productId, 15000));
      if (std::bernoulli_distribution(kOtherTillChance)(rng)) {
        // Another till adds to the same bill after ours took it up.
        const int theirs = std::bernoulli_distribution(kSameLineChance)(rng) ? productId : kOtherTillProduct;
        try {
          const OpenBill now = kaveron::test::runTask(SaleService().getOpenBill(id));
          kaveron::test::runTask(SaleService().addBillItems(
              id, kaveron::test::roundOf(Json{{"version", now.version},
                                              {"items", Json::array({{{"product_id", theirs}, {"quantity", 1}}})}})));
          ++otherTillLines_[{id, theirs}];
        } catch (const std::exception&) {
          // The short time-out cut the other till off: it added nothing it knows of.
        }
      }
      const Seen roundSeen = attempt("/bills/{id}/items", [&] { return roundWithATap(); });
      rounds_[id].push_back({productId, roundSeen});
      // Our line is on the bill or still in the cart, never neither.
      const int inCart = int(std::count_if(state->cart().lines().begin(), state->cart().lines().end(),
                                           [&](const CartItem& l) { return l.product.id == productId; }));
      const int onBill = billLinesOf(id, productId) - otherTillLines_[{id, productId}];
      EXPECT_GE(onBill + inCart, 1) << "bill " << id << " product " << productId
                                    << ": our lines neither on the bill nor in the cart";
      if (roundSeen == Seen::Success) {
        EXPECT_EQ(inCart, 0) << "bill " << id << " product " << productId << ": on the bill and in the cart";
      }
      goOn();
      // A round given up on is taken off the cart: the cashier says, when
      // asked, that the round in doubt is over.
      state->submission().abandon();
      state->cart().clearAfterRound();
    }
    Step settlement{save.tag, Seen::Failure, {}};
    settlement.last =
        attempt("/bills/{id}/settle", [&] { return settle(payment(settlement.tag, state->totals().payableTotal)); });
    if (settlement.last == Seen::Success) settlement.changeShown = changeShown();
    settlements_.push_back(settlement);
    abandon();
  }

  int billLinesOf(qint64 id, int productId) {
    return server.state().write([&](devserver::StoreData& d) {
      int n = 0;
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == id)
          for (const auto& line : b.items)
            if (line.value("product_id", 0) == productId) ++n;
      return n;
    });
  }

  qint64 billNamed(const std::string& name) {
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.orderName == name) return qint64(b.id);
      return qint64(0);
    });
  }

  void judge() {
    // Requests a fault held back land first.
    EXPECT_TRUE(waitFor([&] { return server.inFlight() == 0; }, 10000));
    server.state().write([&](devserver::StoreData& d) {
      devserver::PosTenant& pos = devserver::posTenant(d, slug);
      std::map<std::string, int> salesByTag;
      // The change each recorded sale owes: what it recorded as paid over its total.
      std::map<std::string, QString> changeOwed;
      std::map<int, long long> sold;
      // The seeded history before the day took no stock.
      for (size_t i = salesAtStart_; i < pos.sales.size(); ++i) {
        const Json& sale = pos.sales[i];
        const Json name = sale.value("order_name", Json());
        if (name.is_string()) {
          ++salesByTag[name.get<std::string>()];
          const double change = sale.value("amount_paid", 0.0) - sale.value("grand_total", 0.0);
          changeOwed[name.get<std::string>()] = change > 0 ? formatRupiah(change) : QString();
        }
        if (sale.value("outlet_id", 0) != devserver::demo::kMainOutletId) continue;
        for (const auto& line : sale.value("items", Json::array()))
          sold[line.value("product_id", 0)] += line.value("quantity", 0LL);
      }
      // Once, or once more for each attempt in doubt the cashier ended on
      // being told the earlier try may stand.
      const auto judgeStep = [](const Step& step, int count, const char* what, int endedInDoubt = 0) {
        EXPECT_LE(count, 1 + endedInDoubt) << what << ' ' << step.tag << " recorded twice";
        if (step.last == Seen::Success) {
          EXPECT_GE(count, 1) << what << ' ' << step.tag << " shown as a success, not recorded";
        }
        // A failure last seen hides nothing unless the cashier was told an
        // earlier try may stand.
        if (step.last == Seen::Failure) {
          EXPECT_LE(count, endedInDoubt) << what << ' ' << step.tag << " recorded behind a failure";
        }
      };
      std::map<std::string, int> billsByName;
      for (const auto& b : pos.bills)
        if (b.orderName) ++billsByName[*b.orderName];
      for (const Step& s : sales_) {
        if (!s.switched) {
          judgeStep(s, salesByTag[s.tag], "sale", endedInDoubt(s.tag, PaymentAction::Sale));
          continue;
        }
        // Saved as a bill after the question: each at most once (or once
        // more past the cashier's word), and the cart recorded somewhere
        // when the screen said so.
        EXPECT_LE(salesByTag[s.tag], 1 + endedInDoubt(s.tag, PaymentAction::Sale))
            << "sale " << s.tag << " recorded twice";
        EXPECT_LE(billsByName[s.tag], 1 + endedInDoubt(s.tag, PaymentAction::BillSave))
            << "bill " << s.tag << " opened twice";
        if (s.last == Seen::Success) {
          EXPECT_GE(salesByTag[s.tag] + billsByName[s.tag], 1) << s.tag << " shown as a success, not recorded";
        }
      }
      for (const Step& s : sales_)
        if (salesByTag[s.tag] > 0 && billsByName[s.tag] > 0) {
          EXPECT_GE(endedInDoubt(s.tag, PaymentAction::Sale) + endedInDoubt(s.tag, PaymentAction::BillSave), 1)
              << s.tag << ": a bill and a sale of one cart without the cashier's word";
        }
      for (const std::string& tag : switchedSilently_) ADD_FAILURE() << tag << ": another road taken without a word";
      for (const Step& s : settlements_)
        judgeStep(s, salesByTag[s.tag], "settlement", endedInDoubt(s.tag, PaymentAction::Settlement));
      // A success dialog shows the change for the money the sale recorded.
      for (const std::vector<Step>* steps : {&sales_, &settlements_})
        for (const Step& s : *steps)
          if (s.last == Seen::Success && salesByTag[s.tag] == 1 && !s.switched) {
            EXPECT_EQ(s.changeShown, changeOwed[s.tag]) << s.tag << ": change shown for money not received";
          }
      for (const Step& s : saves_)
        judgeStep(s, billsByName[s.tag], "bill", endedInDoubt(s.tag, PaymentAction::BillSave));
      for (const auto& b : pos.bills) {
        const auto rounds = rounds_.find(b.id);
        if (rounds == rounds_.end()) continue;
        for (const auto& [productId, last] : rounds->second) {
          int count = -otherTillLines_[{b.id, productId}];
          for (const auto& line : b.items) {
            if (line.value("product_id", 0) != productId) continue;
            ++count;
            // A line lost (or a tap slipped in): the bill holds what was sent.
            EXPECT_EQ(line.value("quantity", 0), 1) << *b.orderName << " round of product " << productId;
          }
          judgeStep(Step{*b.orderName + " round of product " + std::to_string(productId), last, {}}, count, "round");
        }
      }
      for (const int productId : kProducts) {
        const long long now = pos.stock[{devserver::demo::kMainOutletId, productId, 0}];
        EXPECT_EQ(now, stockAtStart_[productId] - sold[productId]) << "stock of product " << productId;
      }
    });
  }

  std::mt19937 rng;
  // The hand's own draws, so a day's faults and steps replay by the seed alike.
  std::mt19937 hands_;
  bool pressing_ = false;
  int doubleClicks_ = 0;
  Seen previous_ = Seen::Failure;
  std::string previousKey_;
  // Questions answered and notices of an attempt's age read: the cashier's words.
  int words_ = 0;
  // The words so far when the last key went out.
  int keyWords_ = 0;
  // The step under way, and the attempts in doubt the cashier's word ended, by step and road.
  std::string tag_;
  std::map<std::pair<std::string, PaymentAction>, int> endedInDoubt_;
  std::vector<std::string> switchedSilently_;
  // Lines another till added, by bill and product.
  std::map<std::pair<qint64, int>, int> otherTillLines_;
  std::vector<Step> sales_, saves_, settlements_;
  std::map<qint64, std::vector<std::pair<int, Seen>>> rounds_;
  std::map<int, long long> stockAtStart_;
  size_t salesAtStart_ = 0;
};

TEST_F(ExactlyOnceSoakTest, ABusyDayUnderRandomFaultsRecordsEachThingExactlyOnce) {
  const QByteArray given = qgetenv("KAVERON_SOAK_SEED");
  const unsigned seed = given.isEmpty() ? std::random_device{}() : given.toUInt();
  rng.seed(seed);
  hands_.seed(seed ^ 0x5eedu);
  SCOPED_TRACE(testing::Message() << "KAVERON_SOAK_SEED=" << seed);
  server.state().write([&](devserver::StoreData& d) {
    for (const int productId : kProducts)
      stockAtStart_[productId] = devserver::stockOf(d, slug, devserver::demo::kMainOutletId, productId);
    salesAtStart_ = devserver::posTenant(d, slug).sales.size();
    return 0;
  });
  useClientTimeout(kClientTimeout);

  // A day's mix: mostly sales, a bill now and then.
  int sold = 0;
  int billed = 0;
  while (sold < kSales || billed < kBills) {
    const bool billNext = billed < kBills &&
                          (sold >= kSales || std::bernoulli_distribution(double(kBills) / (kSales + kBills))(rng));
    if (billNext) bill(billed++);
    else sale(sold++);
    if (HasFatalFailure()) break;
  }
  judge();
  EXPECT_GT(doubleClicks_, 0) << "the day had its double clicks";
  if (HasFailure()) std::cerr << "exactly-once soak failed with KAVERON_SOAK_SEED=" << seed << '\n';
}

}  // namespace
