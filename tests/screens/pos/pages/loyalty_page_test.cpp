// The loyalty page's voucher check against the stand-in.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "navigation/navigator.h"
#include "screens/pos/pages/loyalty_page.h"
#include "screens/shell/shell_test_fixture.h"

using devserver::Fault;

namespace {

class LoyaltyPageTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    signIn();
    nav.show();
  }

  LoyaltyPage* open() {
    LoyaltyPage::Params p;
    p.customer.id = 1;  // Andi Pratama, who holds GRATIS5K
    p.customer.name = QStringLiteral("Andi Pratama");
    p.settings = {LoyaltySettings{QStringLiteral("point"), true}};
    p.total = 50000;
    auto* sheet = new LoyaltyPage(std::move(p));
    QObject::connect(sheet, &LoyaltyPage::voucherChanged,
                     [this](const std::optional<AppliedVoucher>& v) { reported << v; });
    nav.pushRoute(sheet);
    return sheet;
  }

  // Presses "Pakai" with `code` and waits for the answer.
  static void check(LoyaltyPage* sheet, const QString& code) {
    QSignalSpy checked(sheet->controller(), &LoyaltyController::voucherChecked);
    sheet->codeField()->setText(code);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return checked.count() > 0; }));
  }

  QList<std::optional<AppliedVoucher>> reported;
};

// A success status with nothing that names a voucher is a failed check, not
// a voucher worth Rp0: nothing is applied and the page says the check failed.
TEST_F(LoyaltyPageTest, ASuccessAnswerWithoutAVoucherIsAFailedCheck) {
  LoyaltyPage* sheet = open();
  struct Case {
    const char* name;
    Fault fault;
  } cases[] = {
      {"an HTML page", Fault::raw(200, "<html><body>Gateway</body></html>", "text/html")},
      {"an empty body", Fault::raw(200, "", "application/json")},
      {"a null body", Fault::raw(200, "null", "application/json")},
      {"null data", Fault::reply(200, {{"success", true}, {"data", nullptr}})},
      {"no data", Fault::reply(200, {{"success", true}})},
      {"a list as data", Fault::reply(200, {{"data", nlohmann::ordered_json::array()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/loyalty/vouchers/validate", c.fault, 1);
    check(sheet, QStringLiteral("gratis5k"));
    EXPECT_FALSE(sheet->appliedVoucher().has_value());
    EXPECT_EQ(sheet->refusal(), QString::fromUtf8(LoyaltyPage::kUnreachableText));
    EXPECT_TRUE(sheet->applyButton()->isVisibleTo(sheet));
  }
  EXPECT_TRUE(reported.isEmpty());

  // The next real answer applies the voucher.
  check(sheet, QStringLiteral("gratis5k"));
  ASSERT_TRUE(sheet->appliedVoucher().has_value());
  EXPECT_EQ(sheet->appliedVoucher()->code, "GRATIS5K");
  EXPECT_DOUBLE_EQ(sheet->appliedVoucher()->discount, 5000);
  EXPECT_FALSE(sheet->refusal().has_value());
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(server.count("GET", "/loyalty/vouchers/validate"), 7);
}

}  // namespace
