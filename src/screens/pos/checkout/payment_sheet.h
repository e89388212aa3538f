#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/payment_method.h"
#include "screens/pos/checkout/payment_result.h"
#include "services/app/task_scope.h"
#include "services/sales/payment_attempt.h"
#include "services/sales/payment_method_service.h"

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
// same payment again.
class PaymentSheet : public QWidget {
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

  explicit PaymentSheet(Params params, QWidget* parent = nullptr);

  static PaymentMethod defaultMethod();

  [[nodiscard]] QCoro::Task<> _loadMethods();
  // The cash received; 0 when the field holds no amount.
  double _amountPaid() const;
  double _change() const { return _amountPaid() - _params.total; }
  bool _canPay() const;
  // Cash far above the total is confirmed first (a slip of the finger).
  void _handleConfirm();
  void selectMethod(const QString& code);

  // What is on screen, for tests.
  bool isLoading() const { return _loading; }
  const QList<PaymentMethod>& methods() const { return _methods; }
  const PaymentMethod& selectedMethod() const { return _selected; }
  QLineEdit* amountField() const { return _amountField; }
  QLineEdit* orderNameField() const { return _orderField; }
  QPushButton* confirmButton() const;
  QLabel* changeLabel() const { return _changeLabel; }
  QLabel* changeAmount() const { return _changeAmount; }
  QList<QPushButton*> methodChips() const { return _chips; }
  // Shown on a payment in doubt only.
  QLabel* retryNote() const { return _retryNote; }
  QPushButton* abandonButton() const { return _abandon; }
  bool isFixed() const { return _params.fixed.has_value(); }

 signals:
  void methodsLoaded();

 private:
  [[nodiscard]] QCoro::Task<> _confirmLargeCash();
  void _sendResult();
  void _fillTotal();
  // The attempt's method, as the loaded list names it.
  std::optional<PaymentMethod> fixedMethod() const;
  void _rebuildChips();
  void _redraw();

  Params _params;
  PaymentMethodService _service;
  QList<PaymentMethod> _methods;
  PaymentMethod _selected;
  bool _loading = true;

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
  TaskScope _scope{QStringLiteral("[PaymentSheet]")};
};
