#pragma once

#include <QCoroTask>
#include <QWidget>

#include <exception>
#include <optional>

#include "models/json_reader.h"

class CustomInput;
class InlineErrorBox;
class ProgressButton;

// Owner self-registration: the business, its slug, the owner and the admin
// login. A sent application is reviewed by the server side; the page then
// gives its place to the registration status page.
class RegisterScreen : public QWidget {
  Q_OBJECT

 public:
  explicit RegisterScreen(QWidget* parent = nullptr);

  static QString slugify(const QString& text);
  static const char* const kSlugRegex;
  void autofillSlug();
  void markSlugTouched();
  bool validate();
  [[nodiscard]] QCoro::Task<> handleRegister();
  // A failed reply's "message", else its "error", when a non-blank text.
  static std::optional<QString> extractMessage(const std::optional<Json>& body);
  static QString errorText(std::exception_ptr error);

  CustomInput* businessName() const { return business_; }
  CustomInput* slug() const { return slug_; }
  CustomInput* ownerName() const { return owner_; }
  CustomInput* phone() const { return phone_; }
  CustomInput* email() const { return email_; }
  CustomInput* password() const { return password_; }
  CustomInput* address() const { return address_; }
  InlineErrorBox* errorBox() const { return errorBox_; }
  ProgressButton* submitButton() const { return submit_; }
  bool slugTouched() const { return slugTouched_; }
  bool isBusy() const { return busy_; }

 private:
  void setBusy(bool busy);
  void setErrorMessage(const std::optional<QString>& message);

  CustomInput* business_;
  CustomInput* slug_;
  CustomInput* owner_;
  CustomInput* phone_;
  CustomInput* email_;
  CustomInput* password_;
  CustomInput* address_;
  InlineErrorBox* errorBox_;
  ProgressButton* submit_;
  bool busy_ = false;
  bool slugTouched_ = false;
};
