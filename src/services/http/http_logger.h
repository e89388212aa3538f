#pragma once

#include "services/http/http_interceptor.h"

// Request/response/error lines of a client, on the debug console. Secrets never
// appear: the "Authorization" value and every password or token field of a
// body, at any depth, print as a mask.
class HttpLogger : public HttpInterceptor {
 public:
  // Printed bodies are cut to this many characters (and end in "...").
  static constexpr qsizetype kMaxPrinted = 4000;

  explicit HttpLogger(QString baseUrl, HttpHeaders clientHeaders = {}, QString tag = QStringLiteral("[HTTP]"));

  QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
  QCoro::Task<HttpResponse> onError(HttpError error) override;

  static constexpr const char* kMask = "***";
  // A copy of the body with secret fields masked.
  static Json masked(const Json& body);
  static bool isSecretKey(const std::string& key);
  static bool isSecretHeader(const QByteArray& name);
  // Large bodies are summarised by size, long ones cut.
  static QString bodyText(const std::optional<Json>& body, qsizetype arrivedBytes = 0);

 private:
  static Json maskedAt(const Json& body, int depth);
  void line(const QString& text) const;
  void headerLines(const HttpHeaders& headers) const;

  QString uri(const HttpRequest& request) const;

  QString baseUrl_;
  HttpHeaders clientHeaders_;
  QString tag_;
};
