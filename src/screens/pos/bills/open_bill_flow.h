#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/json_reader.h"
#include "models/open_bill.h"
#include "screens/pos/bills/attempt_key.h"
#include "screens/pos/bills/bill_info_result.h"
#include "screens/pos/bills/bill_rounds.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/checkout/payment_result.h"
#include "services/app/task_scope.h"

class CheckoutFlow;
class Navigator;
class PosScreen;
class PosScreenState;

// Open bills on top of the cashier screen's state and its checkout: saving
// the cart as a bill, the open-bills page, continuing a bill (bill mode),
// adding rounds, paying it through the loyalty and payment pages, voiding it
// and leaving it open. Only with the kitchen module.
//
// Every request that adds lines, opens a bill or settles one goes out with an
// "Idempotency-Key". An uncertain outcome (a 5xx, a time-out, a lost answer)
// keeps the key and the request for the retry of the same attempt and says so
// in the uncertain-outcome notice, so the retry never adds the lines, opens
// the bill or takes the payment twice; a bill read again after such a round
// whose version moved past the one sent and that gained the lines counts as
// holding them. A refusal, a success or another cart, bill or choice ends the
// key. While a sale or a settlement is on its way every bill action is refused.
class OpenBillFlow : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kBusyText = "Pembayaran sedang diproses";

  OpenBillFlow(PosScreenState* state, CheckoutFlow* checkout, QWidget* host, QObject* parent = nullptr);
  ~OpenBillFlow() override;

  // The cashier tab's open bills: the app bar's button, the banner, and the
  // cart page's second button and bill-mode "Bayar".
  static OpenBillFlow* attachTo(PosScreen* screen, CheckoutFlow* checkout);

  // ---- the actions, as the buttons start them ----
  void saveOpenBill();
  void showOpenBillsPage();
  void addRound();
  void voidBill();
  // The cart page's second button: a new bill, or a round in bill mode.
  void secondaryAction();

  [[nodiscard]] QCoro::Task<> _saveOpenBill();
  [[nodiscard]] QCoro::Task<std::optional<BillInfoResult>> _askBillInfo();
  [[nodiscard]] QCoro::Task<> _showOpenBillsPage();
  [[nodiscard]] QCoro::Task<> _continueBill(OpenBill bill);
  [[nodiscard]] QCoro::Task<> _addRound();
  // "Bayar" in bill mode: the loyalty step with a customer and no loyalty
  // type yet, else the payment step (never the customer page).
  void _startBillSettle();
  [[nodiscard]] QCoro::Task<> _settleBill(PaymentResult payment);
  [[nodiscard]] QCoro::Task<> _voidBill();
  void _exitBillMode();
  void _refreshOpenBillCount();

  OpenBillsPage* openBillsPage() const { return page_; }
  const AttemptKey<Json>& roundKey() const { return rounds_.key(); }

 signals:
  // A bill action ended, whatever its outcome ("save", "continue", "add",
  // "settle", "void"), for tests.
  void actionFinished(const QString& action);

 private:
  using Round = BillRounds::Round;

  Navigator* navigator() const;
  bool refuseWhileSelling();
  void snack(const QString& text, bool error);
  void closeTopPage();
  void newTransactionAfterSettle();
  void followCartPage();
  // A change of the cart, the choices or the bill ends the attempts it makes stale.
  void followTransaction();

  PosScreenState* state_;
  QPointer<CheckoutFlow> checkout_;
  QPointer<QWidget> host_;
  QPointer<OpenBillsPage> page_;
  AttemptKey<Json> saveKey_;
  BillRounds rounds_;
  AttemptKey<Json> settleKey_;
  TaskScope scope_{QStringLiteral("[OpenBill]")};
};
