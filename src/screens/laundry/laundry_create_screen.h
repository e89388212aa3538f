#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "base/task_scope.h"
#include "models/laundry/service_option.h"
#include "screens/laundry/laundry_create_controller.h"
#include "screens/laundry/laundry_order_form.h"
#include "widgets/page_scaffold.h"

class ToggleSwitch;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class ProgressButton;
class LaundryItemRowView;

// The "Kain Masuk" page: customer data, item rows (catalogue service or
// manual item), the paid switch with its method, the running total and the
// send. Closes with true once the order is saved. Its state and rules are
// LaundryCreateController's.
class LaundryCreateScreen : public PageScaffold {
  Q_OBJECT

 public:
  explicit LaundryCreateScreen(QWidget* parent = nullptr);

  LaundryCreateController* controller() const { return controller_; }
  const LaundryOrderForm& form() const { return controller_->form(); }
  const QList<ServiceOption>& services() const { return controller_->services(); }
  bool isSubmitting() const { return controller_->isSubmitting(); }
  bool servicesLoaded() const { return controller_->servicesLoaded(); }

  QLineEdit* customerNameField() const { return customerName_; }
  QLineEdit* customerPhoneField() const { return customerPhone_; }
  QTextEdit* noteField() const { return note_; }
  QList<LaundryItemRowView*> rowViews() const { return rowViews_; }
  QPushButton* addRowButton() const { return addRow_; }
  ToggleSwitch* payNowSwitch() const { return payNow_; }
  QPushButton* methodButton() const { return methodButton_; }
  QLabel* totalLabel() const { return totalLabel_; }
  ProgressButton* submitButton() const { return submitButton_; }

  void addRowView();
  void removeRow(int index);
  void onServiceChanged(int index, qint64 serviceId);
  // A text of a row changed: subtotals and the total follow.
  void rowEdited();
  [[nodiscard]] QCoro::Task<> pickPaymentMethod();

 private:
  QWidget* makeCard(const QString& title, QWidget* trailing = nullptr, QVBoxLayout** body = nullptr);
  QWidget* buildCustomerCard();
  QWidget* buildItemsCard();
  QWidget* buildPaymentCard();
  QWidget* buildTotalCard();
  void renumber();
  void refreshPayment();

  LaundryCreateController* controller_;
  QLineEdit* customerName_ = nullptr;
  QLineEdit* customerPhone_ = nullptr;
  QTextEdit* note_ = nullptr;
  QVBoxLayout* rowsColumn_ = nullptr;
  QList<LaundryItemRowView*> rowViews_;
  QPushButton* addRow_ = nullptr;
  ToggleSwitch* payNow_ = nullptr;
  QPushButton* methodButton_ = nullptr;
  QLabel* methodLabel_ = nullptr;
  QLabel* totalLabel_ = nullptr;
  ProgressButton* submitButton_ = nullptr;
  TaskScope scope_{QStringLiteral("[LaundryCreate]")};
};
