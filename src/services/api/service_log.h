#pragma once

#include <QString>

#include <optional>

#include "services/http/http_error.h"
#include "services/http/http_logger.h"
#include "services/http/http_types.h"

// Texts for the services' diagnostic lines.
namespace ServiceLog {

// {page: 1, per_page: 50}
QString query(const HttpQuery& query);
// The decoded body for a diagnostic line, summarised and masked as the HTTP
// logger prints it (never the whole of a large reply).
QString body(const std::optional<Json>& body, qsizetype arrivedBytes = 0);
inline constexpr qsizetype kMaxBodyBytes = HttpLogger::kMaxPrinted;

}  // namespace ServiceLog
