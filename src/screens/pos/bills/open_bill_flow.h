#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/open_bill.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/cashier/bill_info_result.h"
#include "screens/pos/cashier/payment_result.h"
#include "screens/pos/pages/checkout_pages.h"
#include "base/task_scope.h"
#include "services/sales/payment_outcome.h"
#include "services/sales/payments_in_flight.h"

class Navigator;
class PosController;
class PreparedSuccessDialog;

// Open bills on top of the cashier's controller (PosController) and the
// pages a payment walks: saving the cart as a bill, the open-bills page,
// continuing a bill (bill mode), adding rounds, paying it through its own
// loyalty and payment pages (their confirmation comes back here), voiding it
// and leaving it open. Only with the kitchen module.
//
// A save, a round and a settlement go through the controller's PaymentSubmission,
// the road a sale takes: one at a time, the cart held meanwhile, each under
// an "Idempotency-Key" that an uncertain outcome keeps, so a retry (the same
// name and guest count, the same lines, the same payment, shown fixed) never
// opens the bill, adds the lines or takes the payment twice. A round whose
// answer was lost counts as added only when the bill read again holds exactly
// its lines one version past the one sent.
class OpenBillFlow : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kBusyText = PaymentsInFlight::kBusyText;
  static constexpr const char* kBillPaidText =
      "Pembayaran bill ini sudah tercatat sebelumnya; tidak ada pembayaran baru yang dicatat. Periksa menu "
      "\"Riwayat\".";
  static constexpr const char* kRoundOnPaidBillText =
      "Bill ini sudah dibayar, jadi pesanan tidak ditambahkan. Pesanan masih ada di keranjang.";

  // `successDialogs`: the success dialog a sale opens too.
  OpenBillFlow(PosController* controller, PreparedSuccessDialog* successDialogs, QWidget* host,
               QObject* parent = nullptr);
  ~OpenBillFlow() override;

  // ---- the actions, as the buttons start them ----
  void saveOpenBill();
  void showOpenBillsPage();
  void addRound();
  void voidBill();
  // The cart page's second button: a new bill, or a round in bill mode.
  void secondaryAction();

  [[nodiscard]] QCoro::Task<> runSaveOpenBill();
  [[nodiscard]] QCoro::Task<std::optional<BillInfoResult>> askBillInfo();
  [[nodiscard]] QCoro::Task<> runShowOpenBillsPage();
  [[nodiscard]] QCoro::Task<> continueBill(OpenBill bill);
  [[nodiscard]] QCoro::Task<> runAddRound();
  // "Bayar" in bill mode: the loyalty step with a customer and no loyalty
  // type yet, else the payment step (never the customer page); the payment
  // page on the settlement in doubt.
  void startBillSettle();
  // The payment page's confirmation of the bill's payment.
  void confirmSettlement(PaymentResult payment);
  [[nodiscard]] QCoro::Task<> settleBill(PaymentResult payment);
  [[nodiscard]] QCoro::Task<> runVoidBill();
  // "Keluar": asks first when a round or settlement is in doubt.
  void exitBillMode();
  [[nodiscard]] QCoro::Task<> runExitBillMode();
  void refreshOpenBillCount();
  // Reads the bill again and, while it is still the bill in progress, takes
  // its version, total and lines. Failures are ignored.
  [[nodiscard]] QCoro::Task<> refreshBillState(qint64 billId);

  OpenBillsPage* openBillsPage() const { return page_; }
  // The loyalty and payment pages of the bill's payment and the way back.
  CheckoutPages& pages() { return pages_; }

 signals:
  // A bill action ended, whatever its outcome ("save", "continue", "add",
  // "settle", "void"), for tests.
  void actionFinished(const QString& action);

 private:
  Navigator* navigator() const;
  bool refuseWhileSelling();
  // An attempt of another road is open: asks whether it may end (and ends it).
  [[nodiscard]] QCoro::Task<bool> mayLeaveAttempt(PaymentAction action, qint64 billId);
  void snack(const QString& text, bool error);
  void closeTopPage();
  void newTransactionAfterSettle();
  // Every send of this flow: the road's question about another attempt asked.
  [[nodiscard]] QCoro::Task<PaymentOutcome> sendAsking(std::function<QCoro::Task<PaymentOutcome>()> send);
  // The cart's lines as a round to the bill, at the bill's version when it goes out.
  [[nodiscard]] QCoro::Task<PaymentOutcome> sendRound(qint64 billId, QString fixedText);
  void tellRoundNotAdded(const PaymentOutcome& outcome);
  // An attempt that ended by its age: told in the notice's words. True when it was.
  bool tellAgedOut(const PaymentOutcome& outcome);
  void openBillPaidNotice(const char* text);
  // A round's outcome; true when the lines reached the bill.
  bool takeRound(const PaymentOutcome& outcome, qint64 billId, quint64 session);

  PosController* controller_;
  QPointer<PreparedSuccessDialog> success_;
  QPointer<QWidget> host_;
  CheckoutPages pages_;
  QPointer<OpenBillsPage> page_;
  TaskScope scope_{QStringLiteral("[OpenBill]")};
};
