#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "services/http/http_types.h"

// A POST that the server may see twice (after a time-out, a dropped answer or
// a token refresh): with a key, it goes out with "Idempotency-Key" so the
// server answers a repeat with the first result instead of acting again.
namespace IdempotentPost {

// `onSent`: see HttpRequest::onSent.
HttpRequest request(QString path, std::optional<Json> body, const QString& idempotencyKey,
                    std::function<void()> onSent = {});

}  // namespace IdempotentPost
