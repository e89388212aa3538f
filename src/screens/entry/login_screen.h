#pragma once

#include <QWidget>

#include <optional>

class CenteredScrollArea;
class CustomInput;
class InlineErrorBox;
class ProgressButton;
class RoundedBox;
class SignInController;
class QLabel;

// The sign-in page: e-mail and password, the inline error box, the way to
// owner registration. Every return to sign-in lands here.
class LoginScreen : public QWidget {
  Q_OBJECT

 public:
  explicit LoginScreen(QWidget* parent = nullptr);

  // Sets the field errors; answers whether the form may be sent.
  bool validate();
  // The "Masuk" button.
  void handleLogin();
  // The desktop card's width cap for a window width.
  static int desktopLoginMaxWidth(int windowWidth);

  CustomInput* emailInput() const { return email_; }
  CustomInput* passwordInput() const { return password_; }
  InlineErrorBox* errorBox() const { return errorBox_; }
  ProgressButton* submitButton() const { return submit_; }
  QWidget* busyLayer() const { return busyLayer_; }
  bool isBusy() const;
  bool isDesktopLayout() const { return desktop_; }
  RoundedBox* formCard() const { return card_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyLayout();
  void setBusy(bool busy);
  void setErrorMessage(const std::optional<QString>& message);
  void openRegistration();
  void enterShell();

  CenteredScrollArea* scroll_;
  RoundedBox* card_;
  CustomInput* email_;
  CustomInput* password_;
  InlineErrorBox* errorBox_;
  ProgressButton* submit_;
  QWidget* busyLayer_;
  SignInController* controller_;
  bool desktop_ = false;
  int appliedWidth_ = -1;
};
