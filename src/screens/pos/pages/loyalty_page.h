#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/applied_voucher.h"
#include "models/customer.h"
#include "models/loyalty_settings.h"
#include "screens/pos/pages/loyalty_controller.h"
#include "base/task_scope.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ProgressButton;

// The loyalty page: whether the sale earns the customer points or a stamp
// (or neither, "Lewati"), and one voucher of the customer. Everything leaves
// through its signals; the caller closes the page, and catches its back
// action (the customer page takes its place). Its state and rules are
// LoyaltyController's.
class LoyaltyPage : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    Customer customer;
    QList<LoyaltySettings> settings;
    // What a voucher is checked against.
    double total = 0.0;
    std::optional<AppliedVoucher> initialVoucher;
  };

  explicit LoyaltyPage(Params params, QWidget* parent = nullptr);

  static constexpr const char* kRefusedText = LoyaltyController::kRefusedText;
  static constexpr const char* kUnreachableText = LoyaltyController::kUnreachableText;

  // What is on screen, for tests.
  LoyaltyController* controller() const { return controller_; }
  bool isChecking() const { return controller_->isChecking(); }
  const std::optional<AppliedVoucher>& appliedVoucher() const { return controller_->appliedVoucher(); }
  std::optional<QString> refusal() const { return controller_->refusal(); }
  QLineEdit* codeField() const { return codeField_; }
  QPushButton* applyButton() const;
  QPushButton* skipButton() const { return skip_; }
  QPushButton* pointCard() const { return pointCard_; }
  QPushButton* stampCard() const { return stampCard_; }
  QPushButton* removeVoucherButton() const { return removeVoucher_; }
  // The voucher the cart holds, after it refused the one chosen here.
  void showVoucher(std::optional<AppliedVoucher> voucher) { controller_->showVoucher(std::move(voucher)); }

 signals:
  // "point" or "stamp".
  void loyaltyChosen(const QString& type);
  // "Lewati".
  void skipped();
  // A voucher applied, or removed (none).
  void voucherChanged(const std::optional<AppliedVoucher>& voucher);

 private:
  void clearVoucher();
  void redraw();

  Params params_;
  LoyaltyController* controller_;

  QPushButton* skip_ = nullptr;
  QPushButton* pointCard_ = nullptr;
  QPushButton* stampCard_ = nullptr;
  QWidget* entry_ = nullptr;
  QLineEdit* codeField_ = nullptr;
  ProgressButton* apply_ = nullptr;
  QWidget* refusalRow_ = nullptr;
  QLabel* refusalText_ = nullptr;
  QWidget* applied_ = nullptr;
  QLabel* appliedTitle_ = nullptr;
  QLabel* appliedDiscount_ = nullptr;
  QPushButton* removeVoucher_ = nullptr;
  TaskScope scope_{QStringLiteral("[LoyaltyPage]")};
};
