#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "models/customer.h"
#include "screens/pos/checkout/customer_controller.h"
#include "screens/pos/cashier/customer_select_result.h"
#include "base/task_scope.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class CustomInput;
class ProgressButton;

// The customer page: the outlet's customers with a search, a form that
// registers a new customer on the spot, and "Lewati" when a sale may go
// without one. It closes its route with a CustomerSelectResult; the back
// button closes it with nothing. Its state and rules are
// CustomerController's.
class CustomerPage : public QWidget {
  Q_OBJECT

 public:
  explicit CustomerPage(bool showSkip, QWidget* parent = nullptr);

  static QString membershipLabel(const QString& level);
  static QColor membershipColor(const QString& level);

  void showForm(bool form);

  // What is on screen, for tests.
  CustomerController* controller() const { return controller_; }
  bool isLoading() const { return controller_->isLoading(); }
  bool isSaving() const { return controller_->isSaving(); }
  bool isShowingForm() const { return showForm_; }
  const QList<Customer>& customers() const { return controller_->customers(); }
  QLineEdit* searchField() const { return search_; }
  QPushButton* skipButton() const { return skip_; }
  CustomInput* nameInput() const { return name_; }
  CustomInput* phoneInput() const { return phone_; }
  CustomInput* emailInput() const { return email_; }
  CustomInput* addressInput() const { return address_; }
  QPushButton* submitButton() const;
  // The tile of the customer at `index` in the list shown.
  QPushButton* tileAt(int index) const;

 private:
  void choose(const Customer& customer);
  void redraw();
  void rebuildList();
  // The form's checks shown under its fields, then the registration.
  void submitNewCustomer();

  bool showSkip_;
  CustomerController* controller_;
  bool showForm_ = false;

  QPushButton* skip_ = nullptr;
  QStackedWidget* views_ = nullptr;
  QWidget* listView_ = nullptr;
  QLineEdit* search_ = nullptr;
  QStackedWidget* listBody_ = nullptr;
  QWidget* progress_ = nullptr;
  QWidget* empty_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  QList<QPushButton*> tiles_;
  QWidget* formView_ = nullptr;
  CustomInput* name_ = nullptr;
  CustomInput* phone_ = nullptr;
  CustomInput* email_ = nullptr;
  CustomInput* address_ = nullptr;
  ProgressButton* submit_ = nullptr;
  TaskScope scope_{QStringLiteral("[CustomerPage]")};
};
