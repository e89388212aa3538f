#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/payment_method.h"
#include "screens/pos/pages/payment_controller.h"
#include "screens/pos/cashier/payment_result.h"
#include "base/task_scope.h"
#include "services/sales/payment_attempt.h"

class QLabel;
class QLineEdit;
class QPushButton;
class FlowLayout;
class ProgressButton;
class RoundedBox;

// The payment page: the amount to pay, the payment method as chips, the cash
// received with its change (cash methods only), an optional order name, and
// "Konfirmasi Pembayaran". It submits nothing: confirming signals a
// PaymentResult (`confirmed`), and the caller closes the page.
//
// On a payment in doubt (`fixed`) the page shows that attempt's method,
// amount and order name fixed, the change worked out from them, the line that
// says why, and "Batalkan percobaan ini" (`abandonRequested`); confirming sends that
// same payment again. Its state and rules are PaymentController's.
class PaymentPage : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    // Already whole rupiah (the checkout rounds it once).
    double total = 0.0;
    bool isProcessing = false;
    bool showOrderName = false;
    std::optional<PaymentShown> fixed;
  };

  explicit PaymentPage(Params params, QWidget* parent = nullptr);

  // Cash far above the total is confirmed first (a slip of the finger).
  void handleConfirm();
  void selectMethod(const QString& code);

  // What is on screen, for tests.
  PaymentController* controller() const { return controller_; }
  bool isLoading() const { return controller_->isLoading(); }
  const QList<PaymentMethod>& methods() const { return controller_->methods(); }
  const PaymentMethod& selectedMethod() const { return controller_->selectedMethod(); }
  QLineEdit* amountField() const { return amountField_; }
  QLineEdit* orderNameField() const { return orderField_; }
  QPushButton* confirmButton() const;
  QLabel* changeLabel() const { return changeLabel_; }
  QLabel* changeAmount() const { return changeAmount_; }
  QList<QPushButton*> methodChips() const { return chips_; }
  // Shown on a payment in doubt only.
  QLabel* retryNote() const { return retryNote_; }
  QPushButton* abandonButton() const { return abandon_; }
  bool isFixed() const { return controller_->isFixed(); }

 signals:
  // "Konfirmasi Pembayaran" (after the question about a large cash amount).
  void confirmed(PaymentResult payment);
  // "Batalkan percobaan ini" on a payment in doubt.
  void abandonRequested();

 private:
  [[nodiscard]] QCoro::Task<> confirmLargeCash();
  void sendResult();
  void fillTotal();
  void rebuildChips();
  void redraw();

  Params params_;
  PaymentController* controller_;

  QWidget* chipBox_ = nullptr;
  FlowLayout* chipLayout_ = nullptr;
  QList<QPushButton*> chips_;
  QWidget* cashSection_ = nullptr;
  QLineEdit* amountField_ = nullptr;
  QLineEdit* orderField_ = nullptr;
  RoundedBox* changeBox_ = nullptr;
  QLabel* changeLabel_ = nullptr;
  QLabel* changeAmount_ = nullptr;
  ProgressButton* confirm_ = nullptr;
  QLabel* retryNote_ = nullptr;
  QPushButton* abandon_ = nullptr;
  TaskScope scope_{QStringLiteral("[PaymentPage]")};
};
