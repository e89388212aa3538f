#pragma once

#include <QtGlobal>

#include <optional>

#include "models/json_reader.h"

// Ids that some endpoints send as texts: a JSON integer is taken as it is; any
// other value is read from its text form as a decimal integer. None when that
// text holds no integer (also for a missing or null key).
namespace TolerantId {

std::optional<qint64> read(const Json& object, std::string_view key);

}  // namespace TolerantId
