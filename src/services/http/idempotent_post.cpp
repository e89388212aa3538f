/*
 * Builds the POST request that the laundry writes send; the caller supplies the key, and this code
 * never makes one.
 */
#include "services/http/idempotent_post.h"

namespace IdempotentPost {

HttpRequest request(QString path, std::optional<Json> body, const QString& idempotencyKey, std::function<void()> onSent) {
  HttpRequest request;
  request.onSent = std::move(onSent);
  request.method = "POST";
  request.path = std::move(path);
  request.body = std::move(body);
  // An empty key sets no header and leaves idempotencyKey empty, so the request goes out as a
  // plain POST.
  if (!idempotencyKey.isEmpty()) {
    request.idempotencyKey = idempotencyKey;
    request.setHeader("Idempotency-Key", idempotencyKey.toUtf8());
  }
  return request;
}

}  // namespace IdempotentPost
