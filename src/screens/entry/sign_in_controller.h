#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <optional>

#include "base/task_scope.h"
#include "models/json_reader.h"
#include "models/registration_pending_result.h"

// What the owner typed on the registration page, as typed.
struct OwnerApplication {
  QString businessName;
  QString slug;
  QString ownerName;
  QString phone;
  QString adminEmail;
  QString adminPassword;
  QString address;
};

// The road of the sign-in page and the registration page to the server,
// without their widgets: one request at a time, its failure logged (never a
// password, a reply summarised and masked) and turned into the page's text.
// The page only reads the form and goes where the answer leads.
class SignInController : public QObject {
  Q_OBJECT

 public:
  explicit SignInController(QObject* parent = nullptr);

  // Signs in with the e-mail trimmed and the password exactly as typed, and
  // waits for the shared client; `signedIn` follows. Ignored while busy.
  void signIn(const QString& email, const QString& password);
  // Sends the application with every field trimmed but the password, and no
  // address when it is blank; `registered` follows. Ignored while busy.
  void registerOwner(const OwnerApplication& application);

  bool isBusy() const { return busy_; }

  // The inline error text of a failed sign-in.
  static QString signInErrorText(std::exception_ptr error);
  // The general error text of a failed registration.
  static QString registrationErrorText(std::exception_ptr error);
  // A failed reply's "message", else its "error", when a non-blank text.
  static std::optional<QString> extractMessage(const std::optional<Json>& body);

 signals:
  // A request started or ended.
  void busyChanged(bool busy);
  // The session is stored and the shared client is ready.
  void signedIn();
  void registered(const RegistrationPendingResult& result);
  // The request failed; `message` is the text the page shows.
  void failed(const QString& message);

 private:
  // Started only through scope_.
  [[nodiscard]] QCoro::Task<> runSignIn(QString email, QString password);
  [[nodiscard]] QCoro::Task<> runRegisterOwner(OwnerApplication application);

  // Ends a request: busy is cleared first, then the failure is logged under
  // `tag` and signalled, or `succeeded` is left to the caller. Answers
  // whether the controller is still there and the request succeeded.
  bool finish(const TaskScope::Token& alive, std::exception_ptr failure, const char* tag, bool logStatus,
              QString (*errorText)(std::exception_ptr));
  void setBusy(bool busy);

  bool busy_ = false;
  // Last member: destroyed first, so no request's end touches a gone page.
  TaskScope scope_{QStringLiteral("SignIn")};
};
