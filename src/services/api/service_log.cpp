#include "services/api/service_log.h"

#include <QStringList>

#include "services/http/http_logger.h"

namespace ServiceLog {

QString query(const HttpQuery& query) {
  QStringList parts;
  for (const auto& [key, value] : query) parts << key + QStringLiteral(": ") + value;
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString body(const std::optional<Json>& body, qsizetype arrivedBytes) {
  if (!body) return QStringLiteral("null");
  return HttpLogger::bodyText(body, arrivedBytes);
}

}  // namespace ServiceLog
