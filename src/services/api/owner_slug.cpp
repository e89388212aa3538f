/*
 * Turns an outside owner slug into one percent-encoded path segment and joins it to a base URL.
 */
#include "services/api/owner_slug.h"

#include <QUrl>

namespace OwnerSlug {

std::optional<QString> segment(const QString& slug) {
  const QString trimmed = slug.trimmed();
  // Removing the dots from ".." leaves nothing, so a slug of dots only is refused like an empty
  // one.
  if (trimmed.isEmpty() || QString(trimmed).remove(QLatin1Char('.')).isEmpty()) return std::nullopt;
  // The third argument forces dots to be encoded as well, so "a/b" becomes "a%2Fb".
  return QString::fromLatin1(QUrl::toPercentEncoding(trimmed, QByteArray(), QByteArray(".")));
}

std::optional<QString> ownerBase(const QString& base, const QString& slug) {
  const std::optional<QString> encoded = segment(slug);
  if (!encoded) return std::nullopt;
  return base + QStringLiteral("/owner/") + *encoded;
}

}  // namespace OwnerSlug
