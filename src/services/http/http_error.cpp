/*
 * Builds the single error the client raises and the text shown for it. The constructor fixes
 * what() once from text(), which joins the response status, the server's "message" and the
 * client's own message. invalidResponse lets a service raise a bad-response error without a
 * response, either from a request or from a bare path.
 */
#include "services/http/http_error.h"

HttpError::HttpError(Kind kind, HttpRequest request, std::optional<HttpResponse> response, QString message)
    : kind_(kind), request_(std::move(request)), response_(std::move(response)), message_(std::move(message)) {
  // what() hands out a pointer into what_, so the text is computed once here from the kind,
  // response and message given to the constructor.
  what_ = text().toStdString();
}

HttpError HttpError::invalidResponse(const HttpRequest& request, const QString& message) {
  return HttpError(Kind::BadResponse, request, std::nullopt, message);
}

HttpError HttpError::invalidResponse(const QString& path, const QString& message) {
  HttpRequest request;
  request.path = path;
  return invalidResponse(request, message);
}

std::optional<int> HttpError::status() const {
  if (!response_) return std::nullopt;
  return response_->status;
}

std::optional<QString> HttpError::serverMessage() const {
  if (!response_ || !response_->body || !response_->body->is_object()) return std::nullopt;
  auto it = response_->body->find("message");
  if (it == response_->body->end() || !it->is_string()) return std::nullopt;
  return JsonRead::toQString(it->get_ref<const std::string&>());
}

QString HttpError::text() const {
  QStringList parts;
  if (response_) parts << QStringLiteral("HTTP %1").arg(response_->status);
  if (auto m = serverMessage(); m && !m->trimmed().isEmpty()) parts << m->trimmed();
  // The client's message is left out when it repeats the server's: status 500, server message
  // "Busy" and message_ "Busy" give "HTTP 500: Busy", not "HTTP 500: Busy: Busy".
  if (!message_.isEmpty() && (parts.size() < 2 || message_ != parts.last())) parts << message_;
  if (parts.isEmpty()) return QStringLiteral("Request failed");
  return parts.join(QStringLiteral(": "));
}

const char* HttpError::what() const noexcept { return what_.c_str(); }
