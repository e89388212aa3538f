#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/applied_voucher.h"
#include "screens/pos/cashier/payment_result.h"
#include "base/task_scope.h"

class Navigator;
class PaymentPage;
class PosController;

// The pages a payment walks on the cashier screen's navigator, as a sale and
// the settling of an open bill both walk them: the loyalty page, the payment
// page, the notice of a payment recorded without a readable answer, and the
// way back to the cashier screen. Each flow walks its own: the payment page's
// confirmation goes to the flow that opened it. `host` is the widget on the
// cashier screen's route.
class CheckoutPages : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kUnreadableTitle = "Transaksi Tercatat";
  static constexpr const char* kUnreadableText =
      "Transaksi sudah tercatat di server, tetapi jawabannya tidak dapat dibaca. "
      "Jangan terima pembayaran lagi; struk dapat dicetak dari menu \"Riwayat\".";

  CheckoutPages(PosController* controller, QWidget* host, QObject* parent = nullptr);
  ~CheckoutPages() override;

  Navigator* navigator() const;
  QWidget* host() const { return host_; }

  // The loyalty page when a customer is chosen and a loyalty programme is
  // active, the payment page after it; with no programme, loyalty unset and
  // straight to the payment page. Settings that could not be read change no
  // choice: straight to the payment page with the choices as they are.
  [[nodiscard]] QCoro::Task<> showLoyaltySelect();
  // The payment page; while a payment of this road is in doubt, on that
  // attempt (its payment fixed, "Batalkan percobaan ini" offered).
  void showPayment();
  PaymentPage* paymentPage() const;
  // Closes every page above the cashier screen.
  void popToPos();
  // The payment stands on the server but its answer could not be read: a
  // notice that only its button closes.
  void showRecordedUnreadable();

  // The loyalty page's voucher goes through the cart like every choice: an
  // edit that would end a payment in doubt asks first, and a refusal puts the
  // cart's voucher back on the page.
  [[nodiscard]] QCoro::Task<> chooseVoucher(std::optional<AppliedVoucher> voucher);

 signals:
  // The cashier confirmed the payment page these pages opened.
  void paymentConfirmed(PaymentResult payment);
  // Back on the loyalty page outside bill mode: the customer page is to take its place.
  void loyaltyBackRequested(QWidget* loyaltyPage);

 private:
  // The loyalty page's choice ("point", "stamp", or none for "Lewati").
  [[nodiscard]] QCoro::Task<> chooseLoyalty(std::optional<QString> type);
  // The payment page's "Batalkan percobaan ini".
  [[nodiscard]] QCoro::Task<> abandonAttempt();

  PosController* controller_;
  QPointer<QWidget> host_;
  QPointer<PaymentPage> paymentPage_;
  QPointer<QWidget> loyaltyPage_;
  TaskScope scope_{QStringLiteral("[Checkout]")};
};
