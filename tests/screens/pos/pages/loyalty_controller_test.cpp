// The loyalty page's controller against the stand-in, without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/pos/pages/loyalty_controller.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;

namespace {

class LoyaltyControllerTest : public StandInFixture {
 protected:
  TaskScope scope;
};

// Uses TEST rather than the fixture because no server is needed: the settings list alone decides
// the loyalty kinds. An empty list activates neither, and an entry whose flag is false counts as
// absent.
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
  // formatRupiah rounds to whole rupiah (1234567.5 becomes 1234568), groups thousands with dots,
  // drops the minus sign of negative amounts and shows NaN as Rp0.
  EXPECT_EQ(LoyaltyController::formatRupiah(1234567.5), "Rp1.234.568");
  EXPECT_EQ(LoyaltyController::formatRupiah(-500), "Rp500");
  EXPECT_EQ(LoyaltyController::formatRupiah(qQNaN()), "Rp0");
}

// A non-blank server message is trimmed and shown. A blank or missing message, or a dropped
// connection, gives kRefusedText. A 200 answer naming no voucher gives kUnreachableText instead.
// No failure applies a voucher.
TEST_F(LoyaltyControllerTest, AVoucherRefusalIsTheServersWordOrTheFixedText) {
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
    // The fault answers only one validate request. The later GRATIS5K check below gets the
    // server's usual answer.
    server.script("GET", "/loyalty/vouchers/validate", c.fault, 1);
    scope.start(loyalty.applyVoucher(QStringLiteral(" gratis5k ")));
    // Checking is already true when start returns, before any answer has arrived.
    EXPECT_TRUE(loyalty.isChecking());
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_FALSE(loyalty.isChecking());
    EXPECT_EQ(loyalty.refusal(), c.refusal);
    EXPECT_FALSE(loyalty.appliedVoucher().has_value());
    // A failed check emits voucherChecked only, never voucherChanged.
    EXPECT_EQ(changed.count(), 0);
  }

  // An empty code sends nothing; a voucher applied and removed is reported both times.
  LoyaltyController loyalty(params);
  QSignalSpy changed(&loyalty, &LoyaltyController::voucherChanged);
  // The count is taken first so the blank code can be shown to send no request at all.
  const int before = server.count("GET", "/loyalty/vouchers/validate");
  scope.start(loyalty.applyVoucher(QStringLiteral("   ")));
  EXPECT_FALSE(loyalty.isChecking());
  EXPECT_EQ(server.count("GET", "/loyalty/vouchers/validate"), before);
  // Unscripted, the server accepts the voucher and gives a 5000 discount on the 50000 total.
  scope.start(loyalty.applyVoucher(QStringLiteral("GRATIS5K")));
  ASSERT_TRUE(changed.wait(5000));
  ASSERT_TRUE(loyalty.appliedVoucher().has_value());
  EXPECT_DOUBLE_EQ(loyalty.appliedVoucher()->discount, 5000);
  loyalty.clearVoucher();
  // The count is read without waiting, so clearVoucher reports its change at once: one emission
  // for the apply, one for the clear.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_FALSE(loyalty.appliedVoucher().has_value());
}

}  // namespace
