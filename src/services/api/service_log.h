#pragma once

#include <QString>

#include <optional>

#include "services/http/http_error.h"
#include "services/http/http_types.h"

// Texts for the services' diagnostic lines.
namespace ServiceLog {

// {page: 1, per_page: 50}
QString query(const HttpQuery& query);
// The decoded body in compact JSON, or "null" when there was none; a longer
// text is cut at this many bytes and ends in "...".
constexpr std::size_t kMaxBodyBytes = 4096;
// The decoded body in compact JSON, or "null" when there was none.
QString body(const std::optional<Json>& body);
QString kindName(HttpError::Kind kind);

}  // namespace ServiceLog
