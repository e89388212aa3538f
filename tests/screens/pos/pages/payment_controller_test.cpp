// The payment page's controller against the stand-in, without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/pos/pages/payment_controller.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;

namespace {

class PaymentControllerTest : public StandInFixture {
 protected:
  // A payment page's controller for Rp50.000 once the outlet's methods are in.
  std::unique_ptr<PaymentController> payment(PaymentController::Params params) {
    // Waits for methodsLoaded. The count check covers an emission that already happened inside
    // start. On a timeout the test fails, but the controller is still returned.
    auto controller = std::make_unique<PaymentController>(std::move(params));
    QSignalSpy loaded(controller.get(), &PaymentController::methodsLoaded);
    scope.start(controller->loadMethods());
    EXPECT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    return controller;
  }

  TaskScope scope;
};

// Each row traces one case. Cash is read from dot-grouped text, with an optional "Rp " prefix. A
// comma decimal such as "1,5" is refused and reads 0. Less than the total cannot pay. 5000001 is
// over 100 times 50000, so it asks first. A non-cash method pays the total whatever is typed. A
// sale in progress blocks paying. A fixed attempt overrides the method, the amount and the order
// name.
TEST_F(PaymentControllerTest, PaymentReadsTheCashAndHandsOverWhatWasChosen) {
  PaymentShown doubt;
  doubt.paymentMethod = "cash";
  doubt.amountPaid = 100000;
  doubt.orderName = "Meja 5";
  doubt.total = 50000;
  const char* refused = "Jumlah bayar tidak valid: tulis seperti 50.000";
  struct Case {
    const char* name;
    bool processing;
    std::optional<PaymentShown> fixed;
    const char* method;
    const char* typed;
    double paid;
    const char* refusal;
    bool canPay;
    bool asksFirst;
    PaymentResult result;
  };
  // clang-format off
  const Case cases[] = {
      {"exact cash", false, std::nullopt, "cash", "50.000", 50000, "", true, false, {"cash", 50000, "Budi"}},
      {"change due", false, std::nullopt, "cash", "Rp 100.000", 100000, "", true, false, {"cash", 100000, "Budi"}},
      {"too little", false, std::nullopt, "cash", "20.000", 20000, "", false, false, {"cash", 20000, "Budi"}},
      {"unreadable", false, std::nullopt, "cash", "1,5", 0, refused, false, false, {"cash", 0, "Budi"}},
      {"far above the total", false, std::nullopt, "cash", "5.000.001", 5000001, "", true, true,
       {"cash", 5000001, "Budi"}},
      {"another method pays the total", false, std::nullopt, "qris", "", 0, "", true, false, {"qris", 50000, "Budi"}},
      {"a sale on its way", true, std::nullopt, "qris", "", 0, "", false, false, {"qris", 50000, "Budi"}},
      {"in doubt: the attempt, whatever is typed", false, doubt, "qris", "20.000", 100000, "", true, false,
       {"cash", 100000, "Meja 5"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // showOrderName is on in every case, so the result carries the trimmed name passed to result.
    auto controller = payment({.total = 50000, .isProcessing = c.processing, .showOrderName = true, .fixed = c.fixed});
    ASSERT_FALSE(controller->isLoading());
    // selectMethod succeeds exactly when no fixed attempt is given.
    EXPECT_EQ(controller->selectMethod(c.method), !c.fixed);
    controller->setCashText(c.typed);
    EXPECT_DOUBLE_EQ(controller->amountPaid(), c.paid);
    EXPECT_EQ(controller->refusal(), c.refusal);
    EXPECT_EQ(controller->canPay(), c.canPay);
    EXPECT_EQ(controller->needsCashConfirmation(), c.asksFirst);
    // The padded name comes back trimmed as "Budi", unless a fixed attempt supplies its own order
    // name.
    const PaymentResult result = controller->result(QStringLiteral("  Budi "));
    EXPECT_EQ(result.paymentMethod, c.result.paymentMethod);
    EXPECT_DOUBLE_EQ(result.amountPaid, c.result.amountPaid);
    EXPECT_EQ(result.orderName, c.result.orderName);
  }
}

TEST_F(PaymentControllerTest, PaymentOffersTheOutletsMethodsOrCashAlone) {
  PaymentController::Params params;
  params.total = 12500;
  auto controller = payment(params);
  QStringList codes;
  for (const PaymentMethod& m : controller->methods()) codes << m.code;
  // The methods keep the server's order, and cash is selected first.
  EXPECT_EQ(codes, (QStringList{"cash", "qris", "debit_card", "gopay", "transfer_bca"}));
  EXPECT_EQ(controller->selectedMethod().code, "cash");
  // The amount text starts as the plain total, without thousands dots.
  EXPECT_EQ(controller->amountText(), "12500");
  EXPECT_FALSE(controller->selectMethod("ovo"));  // not offered

  // An empty method list from the server leaves only the single cash method, named Tunai.
  server.script("GET", "/payment-methods",
                Fault::reply(200, {{"success", true}, {"data", nlohmann::ordered_json::array()}}), 1);
  auto none = payment(params);
  ASSERT_EQ(none->methods().size(), 1);
  EXPECT_EQ(none->methods().first().name, "Tunai");
}

}  // namespace
