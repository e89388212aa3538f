#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "models/customer.h"
#include "screens/pos/checkout/customer_select_result.h"
#include "services/app/task_scope.h"
#include "services/sales/customer_service.h"

class HttpError;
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
// button closes it with nothing.
class CustomerSelectSheet : public QWidget {
  Q_OBJECT

 public:
  explicit CustomerSelectSheet(bool showSkip, QWidget* parent = nullptr);

  static constexpr int kSearchDelayMs = 350;
  static constexpr const char* kForbiddenText = "Tidak punya akses menambah customer. Hubungi admin.";
  static constexpr const char* kCreateFailedText = "Gagal menambahkan customer";

  // The snack bar text for a failed registration, in the page's order: no
  // access, the answer's "errors", its "message", the fixed text.
  static QString createErrorText(const HttpError& error);
  static QString _membershipLabel(const QString& level);
  static QColor _membershipColor(const QString& level);

  [[nodiscard]] QCoro::Task<> _loadCustomers(std::optional<QString> search = std::nullopt);
  void _onSearchChanged(const QString& text);
  [[nodiscard]] QCoro::Task<> _submitNewCustomer();
  void showForm(bool form);

  // What is on screen, for tests.
  bool isLoading() const { return _loading; }
  bool isSaving() const { return _saving; }
  bool isShowingForm() const { return _showForm; }
  const QList<Customer>& customers() const { return _customers; }
  QLineEdit* searchField() const { return _search; }
  QPushButton* skipButton() const { return _skip; }
  CustomInput* nameInput() const { return _name; }
  CustomInput* phoneInput() const { return _phone; }
  CustomInput* emailInput() const { return _email; }
  CustomInput* addressInput() const { return _address; }
  QPushButton* submitButton() const;
  // The tile of the customer at `index` in the list shown.
  QPushButton* tileAt(int index) const;

 signals:
  void customersLoaded();
  void submitFinished();

 private:
  void _choose(const Customer& customer);
  void _redraw();
  void _rebuildList();
  bool _validate();

  bool _showSkip;
  CustomerService _service;
  QList<Customer> _customers;
  bool _loading = true;
  bool _showForm = false;
  bool _saving = false;
  QTimer _searchTimer;
  RequestGeneration _loads;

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
  TaskScope _scope{QStringLiteral("[CustomerSelect]")};
};
