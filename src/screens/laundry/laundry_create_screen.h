#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "models/laundry/service_option.h"
#include "screens/laundry/laundry_create_controller.h"
#include "screens/laundry/laundry_order_form.h"
#include "services/app/task_scope.h"
#include "widgets/page_scaffold.h"

class QCheckBox;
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

  LaundryCreateController* controller() const { return _controller; }
  const LaundryOrderForm& form() const { return _controller->form(); }
  const QList<ServiceOption>& services() const { return _controller->services(); }
  bool isSubmitting() const { return _controller->isSubmitting(); }
  bool servicesLoaded() const { return _controller->servicesLoaded(); }

  QLineEdit* customerNameField() const { return _customerName; }
  QLineEdit* customerPhoneField() const { return _customerPhone; }
  QTextEdit* noteField() const { return _note; }
  QList<LaundryItemRowView*> rowViews() const { return _rowViews; }
  QPushButton* addRowButton() const { return _addRow; }
  QCheckBox* payNowSwitch() const { return _payNow; }
  QPushButton* methodButton() const { return _methodButton; }
  QLabel* totalLabel() const { return _totalLabel; }
  ProgressButton* submitButton() const { return _submitButton; }

  void _addRowView();
  void _removeRow(int index);
  void _onServiceChanged(int index, qint64 serviceId);
  // A text of a row changed: subtotals and the total follow.
  void _rowEdited();
  [[nodiscard]] QCoro::Task<> _pickPaymentMethod();

 private:
  QWidget* _card(const QString& title, QWidget* trailing = nullptr, QVBoxLayout** body = nullptr);
  QWidget* _buildCustomerCard();
  QWidget* _buildItemsCard();
  QWidget* _buildPaymentCard();
  QWidget* _buildTotalCard();
  void _renumber();
  void _refreshPayment();

  LaundryCreateController* _controller;
  QLineEdit* _customerName = nullptr;
  QLineEdit* _customerPhone = nullptr;
  QTextEdit* _note = nullptr;
  QVBoxLayout* _rowsColumn = nullptr;
  QList<LaundryItemRowView*> _rowViews;
  QPushButton* _addRow = nullptr;
  QCheckBox* _payNow = nullptr;
  QPushButton* _methodButton = nullptr;
  QLabel* _methodLabel = nullptr;
  QLabel* _totalLabel = nullptr;
  ProgressButton* _submitButton = nullptr;
  TaskScope _scope{QStringLiteral("[LaundryCreate]")};
};
