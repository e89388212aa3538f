#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "base/shared_wait.h"
#include "services/http/http_client.h"

// The process-wide holder of the shared owner-scoped HTTP client. Every
// service reads `client()` at the moment it sends, so a rebuild after sign-in
// or an outlet switch takes effect for the next request.
class ApiService {
 public:
  static ApiService& instance();

  QCoro::Task<> init();
  QCoro::Task<> initWithSlug(QString slug);
  QCoro::Task<> awaitReady();

  // Fails with std::logic_error before the first build finished.
  std::shared_ptr<HttpClient> client() const;
  bool isReady() const { return ready_; }

  static QString getImageUrl(const std::optional<QString>& path);
  static QString extractErrorMessage(const std::optional<Json>& body);

  // The shared client's diagnostic tag.
  static constexpr const char* kTag = "[API]";
  static constexpr std::chrono::seconds kTimeout{30};

  // Hooks of the auth interceptor.
  QCoro::Task<HttpRequest> onRequest(HttpRequest request);
  QCoro::Task<HttpResponse> onResponse(HttpResponse response);
  QCoro::Task<HttpResponse> onError(HttpError error);
  // Sends a request that failed as expired again once, with `token`.
  QCoro::Task<HttpResponse> resendWithToken(HttpRequest again, QString token);

  // Token rules (api_service_tokens.cpp).
  static bool isAuthRequest(const QString& path);
  static bool isJwtExpired(const QString& token);
  static std::optional<qint64> toInt(const Json& value);
  static bool isAccessTokenExpiredError(const HttpError& error);
  bool isWithinIdleWindow() const;
  void markSessionActive();
  QCoro::Task<bool> refreshTokenSafely();
  QCoro::Task<bool> refreshToken();
  QCoro::Task<> forceLogout();
  QCoro::Task<bool> hasValidSession();
  // The start's question (the splash's): hasValidSession, and when no
  // session is kept because there is none to keep (no access token, or none
  // active within the idle window), the tokens the keyring still holds are
  // removed. A refresh that failed leaves them: the server may answer on
  // the next start.
  QCoro::Task<bool> checkSessionAtStart();
  // The stored access token ("" when none).
  QString accessToken() const;

  // How the forced sign-out returns to the sign-in screen. The UI installs it
  // at start-up; core knows nothing of screens. Without one, the forced
  // sign-out only removes the session.
  void setReturnToSignIn(std::function<void()> hook);

  // The request hook stamps each request with the session it belongs to; the
  // response hook marks the session active only when the answer arrives in
  // that same session, so a late answer cannot touch a signed-out store or
  // the next user's session.
  static void stampSession(HttpRequest& request);
  static bool isCurrentSession(const HttpRequest& request);

  // Returns the process to its first state (tests only).
  void resetForTesting();
  void resetTokenStateForTesting();

 private:
  ApiService() = default;
  void initClient(const QString& slug);

  std::shared_ptr<HttpClient> client_;
  bool initialized_ = false;
  bool ready_ = false;
  SharedWait readyWait_;

  struct PendingRefresh;
  std::shared_ptr<PendingRefresh> pendingRefresh_;
  bool forcingLogout_ = false;
  quint64 forcedSignOutEpoch_ = 0;
  std::function<void()> returnToSignIn_;
};
