// A busy day at one till: sales and open bills through the real flows, with a
// fault drawn at random for many requests, and a cashier who does what the
// screen offers: pays or sends again when it offers to (on a retry the
// customer often pays another way, and the loyalty and customer reads may
// fail), taps the cart while a bill action is out, starts the next
// transaction after a success, and walks away after three failures. Judged
// from the stand-in's own records: nothing twice, nothing silent, no change
// shown for money not received, no line lost. KAVERON_SOAK_SEED replays a day.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <vector>

#include "models/formatters.h"
#include "screens/pos/checkout/payment_page.h"
#include "screens/pos/exactly_once_fixture.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

constexpr int kSales = 120;
constexpr int kBills = 30;
constexpr int kMaxFailures = 3;
constexpr double kFaultChance = 0.4;
constexpr auto kClientTimeout = 700ms;
// The simple products sold, all counted in stock.
const std::vector<int> kProducts{2, 3, 7, 8, 9, 10};

class ExactlyOnceSoakTest : public ExactlyOnceFixture {
 protected:
  // What the cashier last saw of one transaction's step.
  struct Step {
    std::string tag;
    Seen last = Seen::Failure;
    // The change the success dialog showed ("" for none).
    QString changeShown;
  };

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
      last = failures > 0 && retry && previous_ == Seen::Uncertain ? retry() : act();
      previous_ = last;
      server.clearFaults();
      if (last == Seen::Success) break;
      goOn();
    }
    previous_ = Seen::Failure;
    return last;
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
    const int lines = std::uniform_int_distribution<int>(1, 2)(rng);
    for (int i = 0; i < lines; ++i) state->cart().add(demoLine(product(), 15000));
    const double total = state->totals().payableTotal;
    step.last = attempt(
        "/sales", [&] { return sell(payment(step.tag, total)); }, [&] { return retrySale(step.tag); });
    if (step.last == Seen::Success) step.changeShown = changeShown();
    sales_.push_back(step);
    abandon();
  }

  void bill(int n) {
    Step save{"B" + std::to_string(n), Seen::Failure, {}};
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
      rounds_[id].push_back({productId, attempt("/bills/{id}/items", [&] { return roundWithATap(); })});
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
      const auto judgeStep = [](const Step& step, int count, const char* what) {
        EXPECT_LE(count, 1) << what << ' ' << step.tag << " recorded twice";
        if (step.last == Seen::Success) {
          EXPECT_EQ(count, 1) << what << ' ' << step.tag << " shown as a success, not recorded";
        }
        if (step.last == Seen::Failure) {
          EXPECT_EQ(count, 0) << what << ' ' << step.tag << " recorded behind a failure";
        }
      };
      for (const Step& s : sales_) judgeStep(s, salesByTag[s.tag], "sale");
      for (const Step& s : settlements_) judgeStep(s, salesByTag[s.tag], "settlement");
      // A success dialog shows the change for the money the sale recorded.
      for (const std::vector<Step>* steps : {&sales_, &settlements_})
        for (const Step& s : *steps)
          if (s.last == Seen::Success && salesByTag[s.tag] == 1) {
            EXPECT_EQ(s.changeShown, changeOwed[s.tag]) << s.tag << ": change shown for money not received";
          }
      std::map<std::string, int> billsByName;
      for (const auto& b : pos.bills)
        if (b.orderName) ++billsByName[*b.orderName];
      for (const Step& s : saves_) judgeStep(s, billsByName[s.tag], "bill");
      for (const auto& b : pos.bills) {
        const auto rounds = rounds_.find(b.id);
        if (rounds == rounds_.end()) continue;
        for (const auto& [productId, last] : rounds->second) {
          int count = 0;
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
  Seen previous_ = Seen::Failure;
  std::vector<Step> sales_, saves_, settlements_;
  std::map<qint64, std::vector<std::pair<int, Seen>>> rounds_;
  std::map<int, long long> stockAtStart_;
  size_t salesAtStart_ = 0;
};

TEST_F(ExactlyOnceSoakTest, ABusyDayUnderRandomFaultsRecordsEachThingExactlyOnce) {
  const QByteArray given = qgetenv("KAVERON_SOAK_SEED");
  const unsigned seed = given.isEmpty() ? std::random_device{}() : given.toUInt();
  rng.seed(seed);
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
  if (HasFailure()) std::cerr << "exactly-once soak failed with KAVERON_SOAK_SEED=" << seed << '\n';
}

}  // namespace
