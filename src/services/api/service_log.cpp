/*
 * Builds the texts that diagnostic lines print: a query as a brace-wrapped key list, a decoded
 * body cut to a size limit, and an error kind as a short name.
 */
#include "services/api/service_log.h"

#include <QStringList>

#include "models/json_text.h"

namespace ServiceLog {

QString query(const HttpQuery& query) {
  QStringList parts;
  for (const auto& [key, value] : query) parts << key + QStringLiteral(": ") + value;
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString body(const std::optional<Json>& body) {
  // An absent body prints as the word null, not as an empty text.
  if (!body) return QStringLiteral("null");
  bool cut = false;
  // The compact form stops at kMaxBodyBytes; the flag reports a cut, and "..." then marks the text
  // as incomplete.
  QString text = JsonRead::toQString(JsonText::compact(*body, kMaxBodyBytes, nullptr, "", &cut));
  if (cut) text += QStringLiteral("...");
  return text;
}

QString kindName(HttpError::Kind kind) {
  switch (kind) {
    case HttpError::Kind::BadResponse: return QStringLiteral("badResponse");
    case HttpError::Kind::Timeout: return QStringLiteral("timeout");
    case HttpError::Kind::Connection: return QStringLiteral("connectionError");
    case HttpError::Kind::Cancelled: return QStringLiteral("cancel");
    case HttpError::Kind::Other: return QStringLiteral("unknown");
  }
  // Reached only for a value outside the listed kinds.
  return QStringLiteral("unknown");
}

}  // namespace ServiceLog
