/*
 * Writes each request, response and error as debug lines, as an interceptor that passes everything
 * on unchanged. Secret body keys and secret headers print as the mask, and large or deeply nested
 * bodies are summarised or cut. The URL is rebuilt from the base URL, the path and the query as
 * plain, unencoded text. The client-wide headers are printed with each request, ahead of the
 * request's own.
 */
#include "services/http/http_logger.h"
#include "base/log_categories.h"

#include <QDebug>

#include "models/json_text.h"
#include "services/http/json_nesting.h"

namespace {
// A body is printed as its size only from this many arrived bytes, or characters of a text body,
// on: 70000 bytes print as "<70000 bytes>".
constexpr std::size_t kSummariseFrom = 64 * 1024;
}  // namespace

HttpLogger::HttpLogger(QString baseUrl, HttpHeaders clientHeaders, QString tag)
    : baseUrl_(std::move(baseUrl)), clientHeaders_(std::move(clientHeaders)), tag_(std::move(tag)) {}

QString HttpLogger::uri(const HttpRequest& request) const {
  // Any path beginning with "http" counts as absolute and is not joined to the base URL.
  QString u = request.path.startsWith("http") ? request.path : baseUrl_ + request.path;
  if (!request.query.isEmpty()) {
    QStringList q;
    for (const auto& [k, v] : request.query) q << k + "=" + v;
    u += "?" + q.join('&');
  }
  return u;
}

bool HttpLogger::isSecretKey(const std::string& key) {
  const QString k = QString::fromStdString(key).toLower();
  // Case-insensitive: "newPassword", "accessToken" and "secret" match, "secretKey" does not.
  return k.contains("password") || k.endsWith("token") || k == "secret";
}

bool HttpLogger::isSecretHeader(const QByteArray& name) {
  const QByteArray n = name.toLower();
  return n == "authorization" || n == "cookie" || n == "set-cookie";
}

Json HttpLogger::masked(const Json& body) { return maskedAt(body, 0); }

// Copies the document level by level; depth counts the objects and lists passed on the way down.
Json HttpLogger::maskedAt(const Json& body, int depth) {
  // Bounded like the answers themselves; deeper levels are left out.
  if ((body.is_object() || body.is_array()) && depth >= JsonNesting::kMaxDepth) return Json("...");
  if (body.is_object()) {
    Json out = Json::object();
    // A secret key that holds null keeps null, so the log still shows that it was empty; any other
    // value under it is masked whole, even an object or a list.
    for (auto it = body.begin(); it != body.end(); ++it)
      out[it.key()] = isSecretKey(it.key()) && !it->is_null() ? Json(kMask) : maskedAt(*it, depth + 1);
    return out;
  }
  if (body.is_array()) {
    Json out = Json::array();
    for (const auto& e : body) out.push_back(maskedAt(e, depth + 1));
    return out;
  }
  return body;
}

QString HttpLogger::bodyText(const std::optional<Json>& body, qsizetype arrivedBytes) {
  if (!body) return QStringLiteral("<empty>");
  // The arrived size is checked before the body is read, so a large answer costs no walk of its
  // document.
  if (arrivedBytes >= qsizetype(kSummariseFrom)) return QStringLiteral("<%1 bytes>").arg(arrivedBytes);
  if (body->is_string()) {
    const auto& s = body->get_ref<const std::string&>();
    if (s.size() >= kSummariseFrom) return QStringLiteral("<%1 bytes of text>").arg(s.size());
    return QString::fromStdString(s).left(kMaxPrinted);
  }
  // Measuring the text costs as much as printing it; the element count is a
  // cheap stand-in for size when deciding to summarise.
  if ((body->is_array() || body->is_object()) && body->size() > 200)
    return QStringLiteral("<JSON %1 with %2 entries>").arg(body->is_array() ? "list" : "object").arg(body->size());
  // compact is handed the same secret test and mask, and reports through cut whether it stopped at
  // kMaxPrinted; "..." marks that stop.
  bool cut = false;
  QString text = QString::fromStdString(JsonText::compact(*body, kMaxPrinted, isSecretKey, kMask, &cut));
  if (cut) text += "...";
  return text;
}

void HttpLogger::line(const QString& text) const { qCDebug(lcHttp).noquote() << tag_ + " " + text; }

void HttpLogger::headerLines(const HttpHeaders& headers) const {
  for (const auto& [k, v] : headers)
    line("  " + QString::fromLatin1(k) + ": " + (isSecretHeader(k) ? QString(kMask) : QString::fromLatin1(v)));
}

// The lines cost more to build than to drop: nothing is built while debug
// output is off.
QCoro::Task<HttpRequest> HttpLogger::onRequest(HttpRequest request) {
  if (lcHttp().isDebugEnabled()) {
    line("--> " + QString::fromLatin1(request.method) + " " + uri(request));
    headerLines(clientHeaders_);
    headerLines(request.headers);
    if (request.body) line("  body: " + bodyText(request.body));
  }
  co_return request;
}

QCoro::Task<HttpResponse> HttpLogger::onResponse(HttpResponse response) {
  if (lcHttp().isDebugEnabled()) {
    line("<-- " + QString::number(response.status) + " " + QString::fromLatin1(response.request.method) + " " +
         uri(response.request));
    headerLines(response.headers);
    line("  body: " + bodyText(response.body, response.bodyBytes));
  }
  co_return response;
}

QCoro::Task<HttpResponse> HttpLogger::onError(HttpError error) {
  // With debug output off the error goes on untouched. Either way this hook always rethrows, so it
  // never resolves a request.
  if (!lcHttp().isDebugEnabled()) throw error;
  line("<-- ERROR " + QString::fromLatin1(error.request().method) + " " + uri(error.request()) + ": " + error.text() +
       (error.detail().isEmpty() ? QString() : QStringLiteral(" (") + error.detail().left(300) + QStringLiteral(")")));
  if (error.response()) line("  body: " + bodyText(error.response()->body, error.response()->bodyBytes));
  throw error;
  co_return HttpResponse{};
}
