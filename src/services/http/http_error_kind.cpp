/*
 * Maps each error kind to the short name printed in diagnostic lines; Other, and any value outside
 * the enum, falls through to "unknown".
 */
#include "services/http/http_error_kind.h"

QString httpErrorKindName(HttpError::Kind kind) {
  switch (kind) {
    case HttpError::Kind::BadResponse: return QStringLiteral("badResponse");
    case HttpError::Kind::Timeout: return QStringLiteral("timeout");
    case HttpError::Kind::Connection: return QStringLiteral("connectionError");
    case HttpError::Kind::Cancelled: return QStringLiteral("cancel");
    case HttpError::Kind::Other: break;
  }
  return QStringLiteral("unknown");
}
