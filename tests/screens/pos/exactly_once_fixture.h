#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "pos_store.h"
#include "screens/pos/bills/bill_info_sheet.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/checkout/checkout_fixture.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/pages/uncertain_outcome_notice.h"
#include "services/sales/sale_service.h"
#include "support/run_task.h"
#include "widgets/custom_input.h"
#include "widgets/notice_dialog.h"

// A cashier at a till with the kitchen module, driving the real checkout and
// open-bill flows against the stand-in: each action waits for its end and
// answers what the screen shows then.
class ExactlyOnceFixture : public CheckoutFixture {
 protected:
  enum class Seen { Success, Uncertain, Failure };

  void SetUp() override {
    CheckoutFixture::SetUp();
    state->setKitchenEnabled(true);
    bills = new OpenBillFlow(state, &flow->successDialogs(), host);
    PosScreen::joinFlows(flow, bills);
  }
  void TearDown() override {
    delete bills;
    CheckoutFixture::TearDown();
  }

  // ---- the actions ----
  Seen sell(PaymentResult payment) {
    if (!flow->cartPage()) flow->openCartPage();
    nav->snackBars().clear();
    QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
    flow->confirmPayment(std::move(payment));
    EXPECT_TRUE(waitFor([&] { return finished.count() > 0; }, 20000));
    return seen();
  }
  Seen saveBill(const QString& name) {
    nav->snackBars().clear();
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->saveOpenBill();
    EXPECT_TRUE(waitFor([&] { return top<BillInfoSheet>() != nullptr; }));
    if (BillInfoSheet* sheet = top<BillInfoSheet>()) {
      sheet->nameField()->setText(name);
      press(sheet->openButton());
    }
    EXPECT_TRUE(waitFor([&] { return done.count() > 0; }, 20000));
    return seen();
  }
  Seen addRound() {
    nav->snackBars().clear();
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->addRound();
    EXPECT_TRUE(waitFor([&] { return done.count() > 0; }, 20000));
    return seen();
  }
  Seen settle(PaymentResult payment) {
    nav->snackBars().clear();
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->startBillSettle();
    bills->confirmSettlement(std::move(payment));
    EXPECT_TRUE(waitFor([&] { return done.count() > 0; }, 20000));
    return seen();
  }
  // Continues a bill opened on the server as the open-bills page would.
  // A slow answer (the soak runs with a short time-out) is tried again.
  bool continueBill(qint64 billId) {
    for (int tries = 0; tries < 3; ++tries) {
      try {
        const OpenBill bill = kaveron::test::runTask(SaleService().getOpenBill(billId));
        kaveron::test::runTask(bills->continueBill(bill));
      } catch (const std::exception&) {
        continue;
      }
      if (state->isBillMode() && *state->bill().id() == billId) {
        // Snack bars queue: the next action's message must be the one showing.
        nav->snackBars().clear();
        return true;
      }
    }
    return false;
  }

  // ---- what the cashier does next ----
  // "Mengerti" on a notice, "Transaksi Baru" on a success dialog; then the
  // cashier screen with its cart page, and no snack bar left over.
  void goOn() {
    if (NoticeDialog* notice = top<NoticeDialog>()) press(notice->okButton());
    if (SuccessDialog* done = top<SuccessDialog>()) press(done->newTransactionButton());
    nav->snackBars().clear();
  }
  // How the cashier presses a button of a notice, a dialog or a sheet.
  virtual void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Walks away from the transaction as a sign-out does: the cart emptied,
  // bill mode left, without a question.
  void abandon() {
    goOn();
    flow->pages().popToPos();
    if (state->isBillMode()) state->exitBillMode();
    state->clearTransactionState();
  }

  // What the screen shows now: a success dialog or a green snack bar, the
  // uncertain-outcome notice (or a refusal that says the earlier try may
  // stand), or a red snack bar. The notice of a sale whose
  // answer was unreadable says it is recorded: a success.
  Seen seen() const {
    if (NoticeDialog* notice = top<NoticeDialog>()) {
      for (const auto action : {UncertainOutcomeNotice::Action::Sale, UncertainOutcomeNotice::Action::BillSave,
                                UncertainOutcomeNotice::Action::Round, UncertainOutcomeNotice::Action::Settlement}) {
        for (const QLabel* label : notice->findChildren<QLabel*>())
          // The title is set as a paragraph (rich text with its line height).
          if (label->text().contains(UncertainOutcomeNotice::title(action))) return Seen::Uncertain;
      }
      return Seen::Success;
    }
    if (top<SuccessDialog>()) return Seen::Success;
    const QString text = nav->snackBars().currentText();
    if (nav->snackBars().currentKind() == SnackKind::Success && !text.isEmpty()) return Seen::Success;
    // A refusal after a try in doubt says the earlier try may stand.
    for (const auto action :
         {PaymentAction::Sale, PaymentAction::BillSave, PaymentAction::Round, PaymentAction::Settlement})
      if (text.contains(PaymentSubmission::earlierMayStandText(action))) return Seen::Uncertain;
    return Seen::Failure;
  }

  // ---- the stand-in's records ----
  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }
  int billCount() {
    return server.state().write([&](devserver::StoreData& d) { return int(devserver::posTenant(d, slug).bills.size()); });
  }
  int billLines(qint64 id) {
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == id) return int(b.items.size());
      return -1;
    });
  }
  std::string lastKey(const char* method, const char* pattern) const {
    const auto sent = server.requestsTo(method, pattern);
    return sent.empty() ? std::string() : sent.back().header("Idempotency-Key");
  }

  OpenBillFlow* bills = nullptr;
};
