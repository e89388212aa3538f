#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

#include "models/checkout_totals.h"
#include "screens/pos/cashier/payment_result.h"
#include "screens/pos/pages/checkout_pages.h"
#include "screens/pos/pages/prepared_success_dialog.h"
#include "base/task_scope.h"
#include "services/sales/payment_outcome.h"

class CartPage;
class Navigator;
class PaymentPage;
class PosController;
class ReceiptPrinter;
class SuccessDialog;

// The road from the cart to a recorded sale, on top of the cashier's
// controller (PosController): the cart page, the customer, loyalty and
// payment pages in turn, the sale through the controller's PaymentSubmission
// with its failure handling, the success dialog and the next transaction. In
// bill mode the cart page's "Bayar" and its second button are the open
// bills' (billPaymentRequested, secondaryActionRequested). `host` is the widget that stands on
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
  CheckoutFlow(PosController* controller, QWidget* host, QObject* parent = nullptr);
  ~CheckoutFlow() override;

  // For tests and the demo: the printer and till settings the success dialog uses.
  void setReceiptPrinter(ReceiptPrinter* printer);

  // The cart page's "Bayar" outside bill mode: the customer step and on, or
  // the payment page on the sale in doubt.
  void startCheckout();
  // The payment page's confirmation of a sale (none goes out in bill mode).
  void confirmPayment(PaymentResult payment);

  // Longest the screen waits, unpainted, for a sale's answer after the
  // confirmation (see processPayment).
  static constexpr std::chrono::milliseconds kRepaintHoldCap{32};

  // The steps, in the order a sale takes them.
  void openCartPage();
  [[nodiscard]] QCoro::Task<> showCustomerSelect(bool replaceCurrent = false, QPointer<QWidget> replacing = {});
  [[nodiscard]] QCoro::Task<> processPayment(PaymentResult payment);
  void newTransaction();
  // The loyalty and payment pages of a sale and the way back.
  CheckoutPages& pages() { return pages_; }
  // The success dialog of a sale or a settled bill, kept prepared.
  PreparedSuccessDialog& successDialogs() { return success_; }
  CartPage* cartPage() const;
  PaymentPage* paymentPage() const;
  SuccessDialog* successDialog() const;

 signals:
  // A sale attempt ended (any outcome), for tests.
  void saleFinished(int outcomeKind);
  // The cart page's "Bayar" in bill mode: the bill is paid, not sold.
  void billPaymentRequested();
  // The cart page's second button (Open Bill, or Tambah Pesanan in bill mode).
  void secondaryActionRequested();

 private:
  Navigator* navigator() const;

  PosController* controller_;
  QPointer<QWidget> host_;
  CheckoutPages pages_;
  PreparedSuccessDialog success_;
  QPointer<CartPage> cartPage_;
  TaskScope scope_{QStringLiteral("[Checkout]")};
};
