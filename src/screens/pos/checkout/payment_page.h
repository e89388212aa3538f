#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/payment_method.h"
#include "screens/pos/checkout/payment_controller.h"
#include "screens/pos/checkout/payment_result.h"
#include "services/app/task_scope.h"
#include "services/sales/payment_attempt.h"

class QLabel;
class QLineEdit;
class QPushButton;
class FlowLayout;
class ProgressButton;
class RoundedBox;

// The payment page: the amount to pay, the payment method as chips, the cash
// received with its change (cash methods only), an optional order name, and
// "Konfirmasi Pembayaran". It submits nothing: confirming hands a
// PaymentResult to `onConfirm`, and the caller closes the page.
//
// On a payment in doubt (`fixed`) the page shows that attempt's method,
// amount and order name fixed, the change worked out from them, the line that
// says why, and "Batalkan percobaan ini" (`onAbandon`); confirming sends that
// same payment again. Its state and rules are PaymentController's.
class PaymentPage : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    // Already whole rupiah (the checkout rounds it once).
    double total = 0.0;
    bool isProcessing = false;
    std::function<void(PaymentResult)> onConfirm;
    bool showOrderName = false;
    std::optional<PaymentShown> fixed;
    std::function<void()> onAbandon;
  };

  explicit PaymentPage(Params params, QWidget* parent = nullptr);

  // Cash far above the total is confirmed first (a slip of the finger).
  void _handleConfirm();
  void selectMethod(const QString& code);

  // What is on screen, for tests.
  PaymentController* controller() const { return _controller; }
  bool isLoading() const { return _controller->isLoading(); }
  const QList<PaymentMethod>& methods() const { return _controller->methods(); }
  const PaymentMethod& selectedMethod() const { return _controller->selectedMethod(); }
  QLineEdit* amountField() const { return _amountField; }
  QLineEdit* orderNameField() const { return _orderField; }
  QPushButton* confirmButton() const;
  QLabel* changeLabel() const { return _changeLabel; }
  QLabel* changeAmount() const { return _changeAmount; }
  QList<QPushButton*> methodChips() const { return _chips; }
  // Shown on a payment in doubt only.
  QLabel* retryNote() const { return _retryNote; }
  QPushButton* abandonButton() const { return _abandon; }
  bool isFixed() const { return _controller->isFixed(); }

 private:
  [[nodiscard]] QCoro::Task<> _confirmLargeCash();
  void _sendResult();
  void _fillTotal();
  void _rebuildChips();
  void _redraw();

  Params _params;
  PaymentController* _controller;

  QWidget* _chipBox = nullptr;
  FlowLayout* _chipLayout = nullptr;
  QList<QPushButton*> _chips;
  QWidget* _cashSection = nullptr;
  QLineEdit* _amountField = nullptr;
  QLineEdit* _orderField = nullptr;
  RoundedBox* _changeBox = nullptr;
  QLabel* _changeLabel = nullptr;
  QLabel* _changeAmount = nullptr;
  ProgressButton* _confirm = nullptr;
  QLabel* _retryNote = nullptr;
  QPushButton* _abandon = nullptr;
  TaskScope _scope{QStringLiteral("[PaymentPage]")};
};
