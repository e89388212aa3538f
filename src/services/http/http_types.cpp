/*
 * Request methods are compared without regard to case, and so are header names when a header is
 * read, replaced or removed.
 */
#include "services/http/http_types.h"

bool HttpRequest::isMutating() const {
  const QByteArray m = method.toUpper();
  return m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE";
}

QByteArray HttpRequest::header(const QByteArray& name) const {
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

// All case variants of the name are removed first, so after this call the request holds exactly
// one header of that name, at the end of the list.
void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
  removeHeader(name);
  headers.append({name, value});
}

void HttpRequest::removeHeader(const QByteArray& name) {
  headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}
