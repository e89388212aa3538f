// The checkout pages' controllers against the stand-in, without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/pos/checkout/customer_controller.h"
#include "screens/pos/checkout/loyalty_controller.h"
#include "screens/pos/checkout/payment_controller.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;

namespace {

class CheckoutControllersTest : public StandInFixture {
 protected:
  // A payment page's controller for Rp50.000 once the outlet's methods are in.
  std::unique_ptr<PaymentController> payment(PaymentController::Params params) {
    // Each call builds a fresh controller, so no selection or typed cash carries over between
    // table cases.
    auto controller = std::make_unique<PaymentController>(std::move(params));
    // The spy is attached before the load starts, so an emission during start() is still counted.
    QSignalSpy loaded(controller.get(), &PaymentController::methodsLoaded);
    scope.start(controller->loadMethods());
    // Checks the count first because methodsLoaded may already have fired, then waits up to five
    // seconds; being EXPECT, a timeout still returns the controller and the isLoading assertion
    // then stops the case.
    EXPECT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    return controller;
  }

  // Holds the started loading and submitting tasks for the test.
  TaskScope scope;
};

// One controller per row for a total of 50000; typed text, processing flag and an attempt in doubt
// together decide amount, refusal, canPay, confirmation and the handed-over result.
TEST_F(CheckoutControllersTest, PaymentReadsTheCashAndHandsOverWhatWasChosen) {
  PaymentShown doubt;
  doubt.paymentMethod = "cash";
  doubt.amountPaid = 100000;
  doubt.orderName = "Meja 5";
  doubt.total = 50000;
  // Expected for text that cannot be read as a whole amount, such as "1,5", which also leaves
  // amountPaid at 0.
  const char* refused = "Jumlah bayar tidak valid: tulis seperti 50.000";
  struct Case {
    const char* name;
    bool processing;
    // When set, the page is tied to that attempt: selectMethod is refused and the result repeats
    // its method, amount and order name.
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
    auto controller = payment({.total = 50000, .isProcessing = c.processing, .showOrderName = true, .fixed = c.fixed});
    ASSERT_FALSE(controller->isLoading());
    // Selection succeeds for every row except the one with an attempt in doubt.
    EXPECT_EQ(controller->selectMethod(c.method), !c.fixed);
    controller->setCashText(c.typed);
    EXPECT_DOUBLE_EQ(controller->amountPaid(), c.paid);
    EXPECT_EQ(controller->refusal(), c.refusal);
    EXPECT_EQ(controller->canPay(), c.canPay);
    EXPECT_EQ(controller->needsCashConfirmation(), c.asksFirst);
    // The name is given padded; rows expecting "Budi" show result() trims it, and the doubt row
    // shows the attempt's name wins.
    const PaymentResult result = controller->result(QStringLiteral("  Budi "));
    EXPECT_EQ(result.paymentMethod, c.result.paymentMethod);
    EXPECT_DOUBLE_EQ(result.amountPaid, c.result.amountPaid);
    EXPECT_EQ(result.orderName, c.result.orderName);
  }
}

// Methods keep the server's order, cash is preselected and the amount text starts as the plain
// total.
TEST_F(CheckoutControllersTest, PaymentOffersTheOutletsMethodsOrCashAlone) {
  PaymentController::Params params;
  params.total = 12500;
  auto controller = payment(params);
  QStringList codes;
  for (const PaymentMethod& m : controller->methods()) codes << m.code;
  EXPECT_EQ(codes, (QStringList{"cash", "qris", "debit_card", "gopay", "transfer_bca"}));
  EXPECT_EQ(controller->selectedMethod().code, "cash");
  EXPECT_EQ(controller->amountText(), "12500");
  EXPECT_FALSE(controller->selectMethod("ovo"));  // not offered

  // From here the method list comes back empty, so the controller falls back to cash alone.
  server.script("GET", "/payment-methods",
                Fault::reply(200, {{"success", true}, {"data", nlohmann::ordered_json::array()}}), 1);
  auto none = payment(params);
  ASSERT_EQ(none->methods().size(), 1);
  // The fallback entry is named "Tunai".
  EXPECT_EQ(none->methods().first().name, "Tunai");
}

// Names and phones are trimmed before checking: "  " is empty, " B " is one character and below
// the two-character minimum.
TEST(CustomerForm, NameAndPhoneAreRequired) {
  struct Case {
    const char* name;
    const char* phone;
    std::optional<QString> nameError;
    std::optional<QString> phoneError;
  };
  // clang-format off
  const Case cases[] = {
      {"Budi", "0812", std::nullopt, std::nullopt},
      {"  ", "0812", "Nama wajib diisi", std::nullopt},
      {" B ", "0812", "Nama minimal 2 karakter", std::nullopt},
      {"Budi", "   ", std::nullopt, "No. telepon wajib diisi"},
      {"", "", "Nama wajib diisi", "No. telepon wajib diisi"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.phone);
    // Only name and phone are filled; the other two fields stay empty.
    const CustomerController::FormErrors errors = CustomerController::validate({c.name, c.phone, {}, {}});
    EXPECT_EQ(errors.name, c.nameError);
    EXPECT_EQ(errors.phone, c.phoneError);
    // ok() holds only when neither field has an error.
    EXPECT_EQ(errors.ok(), !c.nameError && !c.phoneError);
  }
}

// A registration's refusal is told in the page's order: no access, the
// answer's "errors", its "message", the fixed text.
TEST_F(CheckoutControllersTest, ARefusedRegistrationSaysWhy) {
  using J = nlohmann::ordered_json;
  // shown is the text carried by the failed signal, compared as QString.
  struct Case {
    const char* name;
    std::optional<Fault> fault;
    const char* phone;
    QString shown;
  };
  // clang-format off
  const Case cases[] = {
      {"no digits: nothing sent", std::nullopt, "+-", CustomerController::kPhoneDigitsText},
      {"no access", Fault::reply(403, {{"message", "Forbidden"}}), "0812", CustomerController::kForbiddenText},
      {"errors as text", Fault::reply(422, {{"errors", "Telepon sudah dipakai"}}), "0812", "Telepon sudah dipakai"},
      {"errors as a list", Fault::reply(422, {{"errors", J::array({"Pertama", "Kedua"})}}), "0812", "Pertama"},
      {"errors by field", Fault::reply(422, {{"errors", {{"phone", J::array({"Nomor tidak valid"})}}}}), "0812",
       "Nomor tidak valid"},
      {"a message", Fault::reply(409, {{"message", "Sudah terdaftar"}}), "0812", "Sudah terdaftar"},
      {"nothing readable", Fault::raw(500, "<html></html>", "text/html"), "0812", CustomerController::kCreateFailedText},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerController customers;
    QSignalSpy failed(&customers, &CustomerController::failed);
    QSignalSpy finished(&customers, &CustomerController::submitFinished);
    QSignalSpy created(&customers, &CustomerController::created);
    const int before = server.count("POST", "/customers");
    // Only rows with a fault script the server; others get its normal answer.
    if (c.fault) server.script("POST", "/customers", *c.fault, 1);
    scope.start(customers.submit({QStringLiteral("Budi"), QString::fromUtf8(c.phone), {}, {}}));
    // submitFinished marks the end of every submit, failed or not, so the remaining checks run
    // after saving has stopped.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), c.shown);
    EXPECT_EQ(created.count(), 0);
    EXPECT_FALSE(customers.isSaving());
    // Exactly one POST when a fault was scripted, none when validation stopped it.
    EXPECT_EQ(server.count("POST", "/customers"), before + (c.fault ? 1 : 0));
  }
}

// Uses the server's normal answer: the created customer has a trimmed name and the POST body holds
// the phone reduced to digits.
TEST_F(CheckoutControllersTest, ARegisteredCustomerIsChosenWithThePhonesDigits) {
  CustomerController customers;
  QSignalSpy created(&customers, &CustomerController::created);
  scope.start(customers.submit({QStringLiteral(" Budi Santoso "), QStringLiteral("0812-3456 789"), {}, {}}));
  ASSERT_TRUE(created.wait(5000));
  EXPECT_EQ(created.at(0).at(0).value<Customer>().name, "Budi Santoso");
  const auto posted = server.requestsTo("POST", "/customers");
  ASSERT_EQ(posted.size(), 1u);
  // "0812-3456 789" loses its dash and space to become "08123456789".
  EXPECT_EQ(posted[0].json()["phone"], "08123456789");
}

// A card is active only when its setting is present and switched on, as the "stamp switched off"
// row shows.
TEST(LoyaltyOptions, TheSettingsChooseTheCardsAndTheMoneyText) {
  struct Case {
    const char* name;
    QList<LoyaltySettings> settings;
    bool point;
    bool stamp;
  };
  // clang-format off
  const Case cases[] = {
      {"none", {}, false, false},
      {"point", {{"point", true}}, true, false},
      {"both", {{"point", true}, {"stamp", true}}, true, true},
      {"stamp switched off", {{"point", true}, {"stamp", false}}, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoyaltyController::Params params;
    params.settings = c.settings;
    LoyaltyController loyalty(params);
    EXPECT_EQ(loyalty.isPointActive(), c.point);
    EXPECT_EQ(loyalty.isStampActive(), c.stamp);
  }
  // Rounds 1234567.5 to 1234568 and groups thousands with dots.
  EXPECT_EQ(LoyaltyController::formatRupiah(1234567.5), "Rp1.234.568");
  // A negative amount is shown without its sign.
  EXPECT_EQ(LoyaltyController::formatRupiah(-500), "Rp500");
  // NaN reads as zero.
  EXPECT_EQ(LoyaltyController::formatRupiah(qQNaN()), "Rp0");
}

// A server message is trimmed and shown; a blank one, none or a dropped connection gives
// kRefusedText, and a success naming no voucher gives kUnreachableText.
TEST_F(CheckoutControllersTest, AVoucherRefusalIsTheServersWordOrTheFixedText) {
  struct Case {
    const char* name;
    Fault fault;
    QString refusal;
  };
  // clang-format off
  const Case cases[] = {
      {"the server's message", Fault::reply(422, {{"message", " Voucher kedaluwarsa "}}), "Voucher kedaluwarsa"},
      {"an empty message", Fault::reply(422, {{"message", "  "}}), LoyaltyController::kRefusedText},
      {"no message", Fault::reply(404, {{"success", false}}), LoyaltyController::kRefusedText},
      {"a lost connection", Fault::drop(), LoyaltyController::kRefusedText},
      {"a success answer that names no voucher", Fault::reply(200, {{"success", true}}), LoyaltyController::kUnreachableText},
  };
  // clang-format on
  LoyaltyController::Params params;
  params.customer.id = 1;  // Andi Pratama, who holds GRATIS5K
  params.total = 50000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoyaltyController loyalty(params);
    QSignalSpy checked(&loyalty, &LoyaltyController::voucherChecked);
    QSignalSpy changed(&loyalty, &LoyaltyController::voucherChanged);
    server.script("GET", "/loyalty/vouchers/validate", c.fault, 1);
    // The code is sent padded and lowercase; in these rows the scripted fault answers regardless.
    scope.start(loyalty.applyVoucher(QStringLiteral(" gratis5k ")));
    // Checking is already set when start() returns, before any answer arrives.
    EXPECT_TRUE(loyalty.isChecking());
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_FALSE(loyalty.isChecking());
    EXPECT_EQ(loyalty.refusal(), c.refusal);
    EXPECT_FALSE(loyalty.appliedVoucher().has_value());
    // A refused code never reports a voucher change.
    EXPECT_EQ(changed.count(), 0);
  }

  // An empty code sends nothing; a voucher applied and removed is reported both times.
  LoyaltyController loyalty(params);
  QSignalSpy changed(&loyalty, &LoyaltyController::voucherChanged);
  // Counted here because the loop above already sent requests.
  const int before = server.count("GET", "/loyalty/vouchers/validate");
  scope.start(loyalty.applyVoucher(QStringLiteral("   ")));
  // A blank code sends nothing and never enters checking.
  EXPECT_FALSE(loyalty.isChecking());
  EXPECT_EQ(server.count("GET", "/loyalty/vouchers/validate"), before);
  scope.start(loyalty.applyVoucher(QStringLiteral("GRATIS5K")));
  ASSERT_TRUE(changed.wait(5000));
  ASSERT_TRUE(loyalty.appliedVoucher().has_value());
  // GRATIS5K takes 5000 off this customer's 50000 total.
  EXPECT_DOUBLE_EQ(loyalty.appliedVoucher()->discount, 5000);
  loyalty.clearVoucher();
  // clearVoucher reports its change at once, with no wait: one change for applying, one for
  // removing.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_FALSE(loyalty.appliedVoucher().has_value());
}

}  // namespace
