#pragma once

#include <QByteArray>
#include <QString>

#include "models/json_reader.h"

// JWT-shaped tokens for the client's expiry rules. The signature is not
// checked by the client, so any text stands in for it.
namespace kaveron::test {

inline QString base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

inline QString jwtWithClaims(const Json& claims) {
  return base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64Url(QByteArray::fromStdString(claims.dump())) +
         ".c2lnbmF0dXJl";
}

inline QString jwtExpiringAt(qint64 expSeconds) { return jwtWithClaims(Json{{"exp", expSeconds}, {"sub", "7"}}); }

}  // namespace kaveron::test
