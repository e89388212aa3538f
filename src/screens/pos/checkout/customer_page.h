#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "models/customer.h"
#include "screens/pos/checkout/customer_controller.h"
#include "screens/pos/checkout/customer_select_result.h"
#include "services/app/task_scope.h"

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

  static QString _membershipLabel(const QString& level);
  static QColor _membershipColor(const QString& level);

  void showForm(bool form);

  // What is on screen, for tests.
  CustomerController* controller() const { return _controller; }
  bool isLoading() const { return _controller->isLoading(); }
  bool isSaving() const { return _controller->isSaving(); }
  bool isShowingForm() const { return _showForm; }
  const QList<Customer>& customers() const { return _controller->customers(); }
  QLineEdit* searchField() const { return _search; }
  QPushButton* skipButton() const { return _skip; }
  CustomInput* nameInput() const { return _name; }
  CustomInput* phoneInput() const { return _phone; }
  CustomInput* emailInput() const { return _email; }
  CustomInput* addressInput() const { return _address; }
  QPushButton* submitButton() const;
  // The tile of the customer at `index` in the list shown.
  QPushButton* tileAt(int index) const;

 private:
  void _choose(const Customer& customer);
  void _redraw();
  void _rebuildList();
  // The form's checks shown under its fields, then the registration.
  void _submitNewCustomer();

  bool _showSkip;
  CustomerController* _controller;
  bool _showForm = false;

  QPushButton* _skip = nullptr;
  QStackedWidget* _views = nullptr;
  QWidget* _listView = nullptr;
  QLineEdit* _search = nullptr;
  QStackedWidget* _listBody = nullptr;
  QWidget* _progress = nullptr;
  QWidget* _empty = nullptr;
  QWidget* _rows = nullptr;
  QVBoxLayout* _rowsLayout = nullptr;
  QList<QPushButton*> _tiles;
  QWidget* _formView = nullptr;
  CustomInput* _name = nullptr;
  CustomInput* _phone = nullptr;
  CustomInput* _email = nullptr;
  CustomInput* _address = nullptr;
  ProgressButton* _submit = nullptr;
  TaskScope _scope{QStringLiteral("[CustomerPage]")};
};
