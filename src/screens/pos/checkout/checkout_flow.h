#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

#include "base/task_scope.h"
#include "models/checkout_totals.h"
#include "navigation/route_handle.h"
#include "screens/pos/checkout/checkout_pages.h"
#include "screens/pos/checkout/payment_result.h"
#include "services/sales/payment_outcome.h"

class Cart;
class CartPage;
class Navigator;
class PaymentPage;
class PosScreen;
class PosController;
class ReceiptPrinter;
class SuccessDialog;

// The road from the cart to a recorded sale, on top of the cashier screen's
// state: the cart page, the customer, loyalty and payment pages in turn, the
// sale through the state's PaymentSubmission with its failure handling, the
// success dialog and the next transaction. `host` is the widget that stands on
// the navigator's route of the cashier screen; every page goes on that
// navigator.
//
// A retry is the same payment: while a sale's outcome is in doubt, "Bayar"
// opens the payment page on that attempt (its payment fixed, the change
// worked out from it) without walking the customer and loyalty pages again;
// "Batalkan percobaan ini" there ends the attempt after a question.
class CheckoutFlow : public QObject {
  Q_OBJECT

 public:
  CheckoutFlow(PosController* state, QWidget* host, QObject* parent = nullptr);
  ~CheckoutFlow() override;

  // The checkout of the cashier tab: opened from its cart bar, living as
  // long as the screen.
  static CheckoutFlow* attachTo(PosScreen* screen);

  // For tests and the demo: the printer and till settings the success dialog uses.
  void setReceiptPrinter(ReceiptPrinter* printer);
  // Paying an open bill goes elsewhere (the open-bill flow), as does the
  // cart page's "Bayar" in bill mode.
  void setBillHandlers(std::function<void(PaymentResult)> settleBill, std::function<void()> startBillSettle,
                       std::function<void()> secondaryAction);

  // The cart page's "Bayar" outside bill mode: the customer step and on, or
  // the payment page on the sale in doubt.
  void startCheckout();
  // The payment page's confirmation.
  void confirmPayment(PaymentResult payment);

  // Longest the screen waits, unpainted, for a sale's answer after the
  // confirmation (see processPayment).
  static constexpr std::chrono::milliseconds kRepaintHoldCap{32};

  // The steps, in the order a sale takes them.
  void openCartPage();
  [[nodiscard]] QCoro::Task<> showCustomerSelect(bool replaceCurrent = false, QPointer<QWidget> replacing = {});
  [[nodiscard]] QCoro::Task<> processPayment(PaymentResult payment);
  void newTransaction();
  // The success dialog over the cart page, for a sale or a settled bill:
  // the one prepared while the sale was on its way, else one built now.
  void openSuccessDialog(const SaleResponse& sale, double amountPaid, std::function<void()> onNewTransaction);
  // Keeps one success dialog built, unseen, so that only the sale's own texts
  // remain to be set when a sale is recorded. It is made at an idle moment
  // after the cart page opens and after each new transaction; until it is
  // opened it never shows and never prints, so a failed sale leaves it
  // waiting for the next one.
  void prepareSuccessDialog();
  void dropPreparedSuccessDialog();
  // What the success dialog and the receipt say was paid: what the server
  // recorded, else what the attempt went out with.
  static double recordedAmountPaid(const PaymentOutcome& outcome);
  // The loyalty and payment pages and the way back, which settling an open
  // bill walks too.
  CheckoutPages& pages() { return pages_; }
  CartPage* cartPage() const;
  PaymentPage* paymentPage() const;
  SuccessDialog* successDialog() const;

 signals:
  // A sale attempt ended (any outcome), for tests.
  void saleFinished(int outcomeKind);

 private:
  Navigator* navigator() const;
  void prepareSuccessDialogWhenIdle();

  PosController* state_;
  QPointer<QWidget> host_;
  ReceiptPrinter* printer_ = nullptr;
  std::function<void(PaymentResult)> settleBill_;
  std::function<void()> startBillSettle_;
  std::function<void()> secondaryAction_;
  CheckoutPages pages_;
  QPointer<SuccessDialog> success_;
  QPointer<SuccessDialog> preparedSuccess_;
  RouteHandle preparedSuccessRoute_;
  TaskScope scope_{QStringLiteral("[Checkout]")};
};
