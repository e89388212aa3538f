/*
 * Picks the text and status code shown when a sales load fails, telling an HttpError apart from
 * any other exception by dynamic_cast.
 */
#include "screens/sales/sales_load_failure.h"

#include "models/json_reader.h"
#include "services/http/http_error.h"

namespace {

// A server may put anything in its message; the screen shows a paragraph.
constexpr qsizetype kMaxShown = 300;

QString cut(QString text) {
  // A 450-character message becomes its first 300 characters plus "…", 301 in all.
  if (text.size() > kMaxShown) text = text.left(kMaxShown) + QStringLiteral("…");
  return text;
}

}  // namespace

QString salesLoadFailureText(const std::exception& error, const QString& httpFallback, const QString& otherText) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return otherText;
  // Each link is tested in turn (response, body, object). Any gap falls through to the error's own
  // message.
  if (http->response() && http->response()->body && http->response()->body->is_object()) {
    const Json& body = *http->response()->body;
    auto it = body.find("message");
    if (it != body.end() && !it->is_null()) {
      // A null message is skipped and a non-string one (a number, an object) takes its text form.
      // An empty result also falls through.
      const QString message = it->is_string() ? JsonRead::toQString(it->get_ref<const std::string&>())
                                              : JsonRead::textForm(*it);
      if (!message.isEmpty()) return cut(message);
    }
  }
  if (!http->message().isEmpty()) return cut(http->message());
  return httpFallback;
}

QString salesLoadFailureStatus(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  // "null" for a non-HTTP failure or an HTTP error without a status.
  if (!http || !http->status()) return QStringLiteral("null");
  return QString::number(*http->status());
}
