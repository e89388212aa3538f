/*
 * Drives the payment page's cash field and the discount dialog through their widgets. Each payment
 * test fills the cart with the Rp50.000 demo lines, opens the cart page, shows payment and waits
 * for loading to finish. The tests then check what typed text does to the change label, the amount
 * and the confirm button. They also check that cash over 100 times the total needs a confirmation
 * before any sale is posted, and how the discount dialog reads nominal and percent values.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "screens/pos/checkout/checkout_fixture.h"
#include "screens/pos/checkout/discount_dialog.h"
#include "screens/pos/pages/payment_page.h"
#include "support/run_task.h"
#include "widgets/confirm_dialog.h"

namespace {

class PaymentAmountTest : public CheckoutFixture {
 protected:
  // Returns nullptr, with a recorded failure, if the payment page is not on top. Callers assert on
  // it before use.
  PaymentPage* openPayment() {
    for (const CartItem& line : demoCartOfFiftyThousand()) state->cart().add(line);
    flow->openCartPage();
    flow->pages().showPayment();
    PaymentPage* page = top<PaymentPage>();
    EXPECT_NE(page, nullptr);
    if (page) {
      // Waits for the payment methods to load before the page is used.
      EXPECT_TRUE(waitFor([&] { return !page->isLoading(); }));
    }
    return page;
  }
};

// The cash received as shops write it against the Rp50.000 cart: the change
// box says what was read, or why nothing was, and the button follows.
TEST_F(PaymentAmountTest, CashReceivedIsReadAsWrittenOrRefusedWithItsText) {
  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  const char* refused = "Jumlah bayar tidak valid: tulis seperti 50.000";
  struct Case {
    const char* typed;
    const char* label;
    const char* amount;
    bool canPay;
  } cases[] = {
      {"50.000,00", "Kembalian", "Rp0", true},
      {"Rp 100.000", "Kembalian", "Rp50.000", true},
      {"1,5", refused, "", false},
      {"50.000,555", refused, "", false},
      {"1.2.3", refused, "", false},
      {"", "Kurang Bayar", "Rp50.000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The label, the amount and the button are checked right after setText, so the page updates
    // them synchronously on each text change.
    page->amountField()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(page->changeLabel()->text(), c.label);
    EXPECT_EQ(page->changeAmount()->text(), c.amount);
    EXPECT_EQ(page->confirmButton()->isEnabled(), c.canPay);
  }
}

// Rp5.000.001 for Rp50.000 is asked about first; "Ubah" keeps the page and
// sends nothing, "Ya, Benar" pays what was typed.
TEST_F(PaymentAmountTest, CashAboveAHundredTimesTheTotalIsConfirmedFirst) {
  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
  page->amountField()->setText(QStringLiteral("5.000.001"));
  page->confirmButton()->click();
  ConfirmDialog* ask = nullptr;
  // The confirmation opens asynchronously, so waitFor polls until it is the top route.
  ASSERT_TRUE(waitFor([&] { return (ask = top<ConfirmDialog>()) != nullptr; }));
  EXPECT_TRUE(ask->findChildren<QLabel*>().size() > 0);
  bool named = false;
  // Any of the dialog's labels may carry the wording, so all of them are searched.
  for (QLabel* label : ask->findChildren<QLabel*>())
    named = named || label->text().contains("Uang diterima Rp5.000.001, lebih dari 100 kali total Rp50.000");
  EXPECT_TRUE(named);
  ask->cancelButton()->click();
  ASSERT_TRUE(waitFor([&] { return top<PaymentPage>() == page; }));
  // One pass of the event loop lets any pending request go out before the sales count is read.
  QTest::qWait(0);
  EXPECT_EQ(server.count("POST", "/sales"), 0);

  page->amountField()->setText(QStringLiteral("5.000.000"));  // exactly 100 times: no question
  page->amountField()->setText(QStringLiteral("5.000.001"));
  page->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return (ask = top<ConfirmDialog>()) != nullptr; }));
  ask->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 1u);
  // The posted body carries the typed amount, not one capped at the total.
  EXPECT_DOUBLE_EQ(posted[0].json()["amount_paid"].get<double>(), 5000001);
}

// "1,5" as a nominal discount is refused under the field instead of
// becoming Rp15; "1.500" is Rp1.500 and a percentage keeps its decimals.
TEST_F(PaymentAmountTest, TheDiscountDialogRefusesWhatItCannotRead) {
  auto* dialog = new DiscountDialog(QStringLiteral("Diskon Keseluruhan"), QString(), DiscountType::nominal, 0);
  // The dialog's task is created before the fields are touched. Its result is collected by runTask
  // once Save is accepted.
  QCoro::Task<std::optional<DiscountDialog::Choice>> asked = nav->showDialog<DiscountDialog::Choice>(dialog);
  dialog->valueField()->setText(QStringLiteral("1,5"));
  dialog->saveButton()->click();
  // A refused value keeps the dialog open on top.
  EXPECT_EQ(top<DiscountDialog>(), dialog);
  EXPECT_TRUE(dialog->errorLabel()->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->errorLabel()->text().contains("Nilai diskon tidak valid: tulis seperti 15.000"));
  dialog->valueField()->setText(QStringLiteral("1.500"));
  // The error hides as soon as the text becomes readable, before Save is pressed again.
  EXPECT_FALSE(dialog->errorLabel()->isVisibleTo(dialog));
  dialog->saveButton()->click();
  const std::optional<DiscountDialog::Choice> choice = kaveron::test::runTask(std::move(asked));
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->type, DiscountType::nominal);
  EXPECT_DOUBLE_EQ(choice->value, 1500);

  // Percent values accept a comma decimal. An empty nominal field reads as 0.
  EXPECT_EQ(DiscountDialog::readValue(DiscountType::percent, QStringLiteral("12,5")), 12.5);
  EXPECT_EQ(DiscountDialog::readValue(DiscountType::nominal, QString()), 0.0);
}

}  // namespace
