#include "models/tolerant_id.h"

#include <limits>

namespace TolerantId {

std::optional<qint64> read(const Json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  const Json& value = *it;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
      return std::nullopt;
    return value.get<qint64>();
  }
  // The text form of a list or an object is never an integer; it is not
  // written out only to be refused.
  if (value.is_structured() || value.is_null()) return std::nullopt;
  const QString text = JsonRead::textForm(value).trimmed();
  // No id has more than 19 digits and a sign.
  if (text.isEmpty() || text.size() > 20) return std::nullopt;
  bool ok = false;
  const qint64 parsed = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return parsed;
}

}  // namespace TolerantId
