#include "models/finance_category.h"

#include "models/tolerant_id.h"

FinanceCategory FinanceCategory::fromJson(const Json& json) {
  JsonRead::requireObject(json, "finance category");
  FinanceCategory c;
  const std::optional<qint64> id = TolerantId::read(json, "id");
  if (!id) JsonRead::failWith("id", "an integer or a text of digits");
  c.id = *id;
  c.name = JsonRead::text(json, "name");
  // The kind is checked but not kept: the list was asked for one kind.
  JsonRead::optText(json, "type");
  return c;
}
