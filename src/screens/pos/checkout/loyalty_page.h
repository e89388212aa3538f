#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/applied_voucher.h"
#include "models/customer.h"
#include "models/loyalty_settings.h"
#include "screens/pos/checkout/loyalty_controller.h"
#include "services/app/task_scope.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ProgressButton;

// The loyalty page: whether the sale earns the customer points or a stamp
// (or neither, "Lewati"), and one voucher of the customer. Everything leaves
// through the callbacks; the caller closes the page, and catches its back
// action (the customer page takes its place). Its state and rules are
// LoyaltyController's.
class LoyaltyPage : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    Customer customer;
    QList<LoyaltySettings> settings;
    std::function<void(QString)> onSelect;
    std::function<void()> onSkip;
    // What a voucher is checked against.
    double total = 0.0;
    std::optional<AppliedVoucher> initialVoucher;
    std::function<void(std::optional<AppliedVoucher>)> onVoucherChanged;
  };

  explicit LoyaltyPage(Params params, QWidget* parent = nullptr);

  static constexpr const char* kRefusedText = LoyaltyController::kRefusedText;
  static constexpr const char* kUnreachableText = LoyaltyController::kUnreachableText;

  // What is on screen, for tests.
  LoyaltyController* controller() const { return _controller; }
  bool isChecking() const { return _controller->isChecking(); }
  const std::optional<AppliedVoucher>& appliedVoucher() const { return _controller->appliedVoucher(); }
  std::optional<QString> refusal() const { return _controller->refusal(); }
  QLineEdit* codeField() const { return _codeField; }
  QPushButton* applyButton() const;
  QPushButton* skipButton() const { return _skip; }
  QPushButton* pointCard() const { return _pointCard; }
  QPushButton* stampCard() const { return _stampCard; }
  QPushButton* removeVoucherButton() const { return _removeVoucher; }

 private:
  void _clearVoucher();
  void _redraw();

  Params _params;
  LoyaltyController* _controller;

  QPushButton* _skip = nullptr;
  QPushButton* _pointCard = nullptr;
  QPushButton* _stampCard = nullptr;
  QWidget* _entry = nullptr;
  QLineEdit* _codeField = nullptr;
  ProgressButton* _apply = nullptr;
  QWidget* _refusalRow = nullptr;
  QLabel* _refusalText = nullptr;
  QWidget* _applied = nullptr;
  QLabel* _appliedTitle = nullptr;
  QLabel* _appliedDiscount = nullptr;
  QPushButton* _removeVoucher = nullptr;
  TaskScope _scope{QStringLiteral("[LoyaltyPage]")};
};
