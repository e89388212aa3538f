/*
 * Runs the sign-in and owner-registration requests for the entry pages. signIn and registerOwner
 * refuse to start while busy_ is set, then set it and hand a coroutine to scope_. That coroutine
 * makes the AuthService call on its own frame and catches any exception rather than letting it
 * escape. After the await, each coroutine checks its scope token before touching the controller,
 * then passes the outcome to finish. finish clears busy, and on failure logs under a tag and emits
 * failed with text from a static mapper; on success it lets the caller emit signedIn or
 * registered.
 */
#include "screens/entry/sign_in_controller.h"

#include <QDebug>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "services/api/api_service.h"
#include "services/api/service_log.h"
#include "services/http/http_error.h"
#include "services/http/http_error_kind.h"
#include "services/session/auth_service.h"

SignInController::SignInController(QObject* parent) : QObject(parent) {}

void SignInController::signIn(const QString& email, const QString& password) {
  // A second press while a request runs is dropped, so at most one of runSignIn and
  // runRegisterOwner is in flight; busy_ is cleared again only in finish.
  if (busy_) return;
  setBusy(true);
  // Only the email is trimmed; the password goes on untouched, so leading or trailing spaces in it
  // still count.
  scope_.start(runSignIn(email.trimmed(), password));
}

void SignInController::registerOwner(const OwnerApplication& application) {
  if (busy_) return;
  setBusy(true);
  scope_.start(runRegisterOwner(application));
}

void SignInController::setBusy(bool busy) {
  busy_ = busy;
  emit busyChanged(busy);
}

QCoro::Task<> SignInController::runSignIn(QString email, QString password) {
  // Taken before the first suspension, so that after any co_await the coroutine can tell whether
  // scope_, and with it the controller, still exists.
  const TaskScope::Token alive = scope_.token();
  // The exception is held rather than handled inside the catch, so nothing of the controller is
  // touched until alive has been checked.
  std::exception_ptr failure;
  try {
    // Kept on this frame, not in the controller: the call may outlive the page.
    AuthService auth;
    QCoro::Task<AuthResponse> login = auth.login(email, password);
    co_await login;
    // Sign-in counts as done only once the shared ApiService is ready; a failure while waiting is
    // caught and reported like a login failure.
    QCoro::Task<> ready = ApiService::instance().awaitReady();
    co_await ready;
  } catch (...) {
    failure = std::current_exception();
  }
  // Nothing of a controller that is gone is touched, not even to ask.
  if (!alive) co_return;
  // logStatus is true here, so a sign-in HttpError is logged with its status code; signedIn is
  // emitted only when finish answers true.
  if (finish(alive, failure, "[LOGIN]", true, &SignInController::signInErrorText)) emit signedIn();
}

QCoro::Task<> SignInController::runRegisterOwner(OwnerApplication application) {
  const TaskScope::Token alive = scope_.token();
  // A blank or whitespace-only address becomes std::nullopt below, so no address is sent rather
  // than an empty one.
  const QString address = application.address.trimmed();
  std::exception_ptr failure;
  RegistrationPendingResult result;
  try {
    AuthService auth;
    QCoro::Task<RegistrationPendingResult> sent = auth.registerOwner(
        address.isEmpty() ? std::nullopt : std::optional<QString>(address), application.adminEmail.trimmed(),
        application.adminPassword, application.businessName.trimmed(), application.ownerName.trimmed(),
        application.phone.trimmed(), application.slug.trimmed());
    // If the request throws, result stays default-constructed; it is only emitted after finish
    // reports success.
    result = co_await sent;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // Registration errors are logged without the status code and worded by registrationErrorText.
  if (finish(alive, failure, "[REGISTER]", false, &SignInController::registrationErrorText)) emit registered(result);
}

bool SignInController::finish(const TaskScope::Token& alive, std::exception_ptr failure, const char* tag,
                              bool logStatus, QString (*errorText)(std::exception_ptr)) {
  // alive is checked again after setBusy because busyChanged is emitted synchronously and a
  // connected slot may destroy the controller.
  if (!alive) return false;
  setBusy(false);
  if (!alive) return false;
  // A null failure is success: busy is already cleared and the caller emits its own success
  // signal.
  if (!failure) return true;
  const QString prefix = QString::fromLatin1(tag);
  try {
    // Rethrown only to dispatch on the exception's type; both branches fall through to the failed
    // signal below.
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    // A missing status is logged as the word null, e.g. "[LOGIN] <kind> null <message>" when no
    // reply arrived.
    const QString status = e.status() ? QString::number(*e.status()) : QStringLiteral("null");
    qCDebug(lcScreens).noquote()
        << (logStatus ? QStringLiteral("%1 %2 %3 %4").arg(prefix, httpErrorKindName(e.kind()), status, e.message())
                      : QStringLiteral("%1 %2 %3").arg(prefix, httpErrorKindName(e.kind()), e.message()));
    // Summarised and masked, never the whole reply: a reply to a sign-in may carry tokens.
    const QString body = e.response() ? ServiceLog::body(e.response()->body, e.response()->bodyBytes)
                                      : QStringLiteral("null");
    qCDebug(lcScreens).noquote() << prefix + QStringLiteral(" Response: ") + body;
  } catch (...) {
    // Anything that is not an HttpError is logged through GuardedZone::describe, with no status or
    // body.
    qCDebug(lcScreens).noquote() << prefix + QStringLiteral(" Error: ") + GuardedZone::describe(failure);
  }
  // The same exception_ptr goes to the mapper, so the page text and the log describe one failure.
  emit failed(errorText(failure));
  return false;
}

QString SignInController::signInErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    // No answer, or one that is not the server's: the client names the fault
    // (certificate, refused, name not found, time-out, unreadable answer).
    if (!e.response()) return e.message().isEmpty() ? QString::fromUtf8(HttpFault::kNoConnection) : e.message();
    const std::optional<QString> message = e.serverMessage();
    // A missing status becomes 0 and falls to default, where the text reads HTTP 0 unless the
    // server sent a message. 400 and 422 prefer the server's message; 401 always shows the fixed
    // text, ignoring any message.
    switch (e.status().value_or(0)) {
      case 400: return message.value_or(QStringLiteral("Email atau password salah."));
      case 401: return QStringLiteral("Email atau password salah.");
      case 422: return message.value_or(QStringLiteral("Data tidak valid."));
      default:
        // Only the server's refusal of the credentials blames them.
        return message.value_or(
            QStringLiteral("Login gagal: server menjawab HTTP %1. Coba lagi nanti.").arg(e.status().value_or(0)));
    }
  } catch (...) {
    // Non-HTTP failures get one fixed text, with no detail from the exception.
    return QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");
  }
}

QString SignInController::registrationErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    // Timeout is tested first, so a timeout gets this fixed text even when it carries a message or
    // a reply.
    if (e.kind() == HttpError::Kind::Timeout)
      return QStringLiteral("Koneksi timeout. Pastikan backend server berjalan.");
    // A certificate, a refused connection, an unknown name or an answer
    // that is not the server's: the client's own text names which.
    if (!e.response() && !e.message().isEmpty()) return e.message();
    // With neither reply nor client message, nullopt reaches extractMessage and the generic
    // registration text is returned.
    const std::optional<Json> body = e.response() ? e.response()->body : std::nullopt;
    return extractMessage(body).value_or(QStringLiteral("Registrasi gagal. Silakan coba lagi."));
  } catch (...) {
    // Unlike sign-in, other exceptions show their description after the prefix.
    return QStringLiteral("Terjadi kesalahan: ") + GuardedZone::describe(error);
  }
}

std::optional<QString> SignInController::extractMessage(const std::optional<Json>& body) {
  // A body that is absent or not a JSON object, such as an array or a bare string, yields nothing.
  if (!body || !body->is_object()) return std::nullopt;
  // "message" wins; "error" is read only when "message" is missing, not a string, or blank.
  // Example: {"message":"  ","error":"Slug taken"} yields "Slug taken".
  for (const char* key : {"message", "error"}) {
    const auto it = body->find(key);
    if (it != body->end() && it->is_string()) {
      const QString text = QString::fromStdString(it->get<std::string>());
      // Blankness is judged on the trimmed text, but the untrimmed text is returned.
      if (!text.trimmed().isEmpty()) return text;
    }
  }
  return std::nullopt;
}
