#pragma once

#include <QWidget>

#include <optional>

class CustomInput;
class InlineErrorBox;
class ProgressButton;
class SignInController;
struct RegistrationPendingResult;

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
  // The "Daftar" button.
  void handleRegister();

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
  bool isBusy() const;

 private:
  void setErrorMessage(const std::optional<QString>& message);
  void showStatus(const RegistrationPendingResult& result);

  CustomInput* business_;
  CustomInput* slug_;
  CustomInput* owner_;
  CustomInput* phone_;
  CustomInput* email_;
  CustomInput* password_;
  CustomInput* address_;
  InlineErrorBox* errorBox_;
  ProgressButton* submit_;
  SignInController* controller_;
  bool slugTouched_ = false;
};
