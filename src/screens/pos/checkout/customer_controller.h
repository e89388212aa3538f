#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

#include "base/task_scope.h"
#include "models/customer.h"
#include "services/sales/customer_service.h"

class HttpError;

// The customer page without its widgets: the outlet's customers with the
// debounced search (only the newest search's answer counts), and the
// registration of a new customer with its checks and its error texts.
class CustomerController : public QObject {
  Q_OBJECT

 public:
  explicit CustomerController(QObject* parent = nullptr);

  static constexpr int kSearchDelayMs = 350;
  static constexpr const char* kForbiddenText = "Tidak punya akses menambah customer. Hubungi admin.";
  static constexpr const char* kCreateFailedText = "Gagal menambahkan customer";
  static constexpr const char* kPhoneDigitsText = "No. telepon harus diisi dengan angka";

  // The registration form as typed.
  struct NewCustomer {
    QString name;
    QString phone;
    QString email;
    QString address;
  };
  // The texts under the form's fields; none when the field is fine.
  struct FormErrors {
    std::optional<QString> name;
    std::optional<QString> phone;
    bool ok() const { return !name && !phone; }
  };
  static FormErrors validate(const NewCustomer& form);

  // The snack bar text for a failed registration, in the page's order: no
  // access, the answer's "errors", its "message", the fixed text.
  static QString createErrorText(const HttpError& error);

  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  const QList<Customer>& customers() const { return customers_; }

  [[nodiscard]] QCoro::Task<> loadCustomers(std::optional<QString> search = std::nullopt);
  // Every edit of the search field: the search goes out kSearchDelayMs
  // after the last one (an empty field lists everyone).
  void onSearchChanged(const QString& text);
  // Registers `form` (already checked by validate()); refused while one is
  // being saved. The phone goes out as its digits only.
  [[nodiscard]] QCoro::Task<> submit(NewCustomer form);

 signals:
  // The loading or saving state changed.
  void changed();
  // The list was replaced.
  void customersChanged();
  void customersLoaded();
  // The registered customer, chosen for the sale.
  void created(const Customer& customer);
  // A registration failed; `message` is for the snack bar.
  void failed(const QString& message);
  void submitFinished();

 private:
  CustomerService service_;
  QList<Customer> customers_;
  bool loading_ = true;
  bool saving_ = false;
  QString pendingSearch_;
  QTimer searchTimer_;
  RequestGeneration loads_;
  TaskScope scope_{QStringLiteral("[CustomerPage]")};
};
