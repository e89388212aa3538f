/*
 * Reads a cash-book entry from a server record and writes it out in two shapes. fromJson takes the
 * category name from a nested "finance_category" object or a plain "category" text, and the date
 * through entryDate. toApiJson sends the category by id and the date as a calendar date. toJson
 * keeps the id, the name and the full ISO timestamp.
 */
#include "models/finance_transaction.h"

#include "models/formatters.h"
#include "models/tolerant_id.h"

namespace {

// A nested object wins even when it has no name, which gives "". A "category" that is not a text
// is ignored rather than failing.
QString categoryName(const Json& json) {
  if (const Json* category = JsonRead::object(json, "finance_category")) return JsonRead::text(*category, "name");
  auto plain = json.find("category");
  if (plain != json.end() && plain->is_string()) return JsonRead::toQString(plain->get_ref<const std::string&>());
  return {};
}

QDateTime entryDate(const Json& json) {
  // The first key that is present and non-null decides. A bad "transaction_date" fails even when
  // "date" would have read.
  for (const char* key : {"transaction_date", "date"}) {
    if (JsonRead::isMissing(json, key)) continue;
    const Json& value = json.at(key);
    // Only a text can hold a date; anything else is as unreadable as a bad text.
    const std::optional<QDateTime> parsed =
        value.is_string() ? JsonRead::parseIsoDate(JsonRead::toQString(value.get_ref<const std::string&>()))
                          : std::nullopt;
    if (!parsed) JsonRead::failWith(key, "an ISO 8601 date");
    return *parsed;
  }
  return QDateTime::currentDateTime();
}

}  // namespace

FinanceTransaction FinanceTransaction::fromJson(const Json& json) {
  JsonRead::requireObject(json, "finance transaction");
  FinanceTransaction t;
  t.id = TolerantId::read(json, "id");
  t.type = JsonRead::text(json, "type", QStringLiteral("expense"));
  const std::optional<double> amount = JsonRead::optNumber(json, "amount");
  if (!amount) JsonRead::failWith("amount", "a number");
  t.amount = *amount;
  t.category = categoryName(json);
  t.description = JsonRead::text(json, "description");
  t.date = entryDate(json);
  t.financeCategoryId = TolerantId::read(json, "finance_category_id");
  return t;
}

Json FinanceTransaction::toApiJson() const {
  Json body = Json::object();
  // A missing category id is sent as an explicit null rather than left out.
  body["finance_category_id"] = financeCategoryId ? Json(*financeCategoryId) : Json(nullptr);
  body["type"] = JsonRead::toStd(type);
  body["amount"] = amount;
  body["description"] = JsonRead::toStd(description);
  body["transaction_date"] = JsonRead::toStd(toApiDate(date));
  return body;
}

Json FinanceTransaction::toJson() const {
  Json out = Json::object();
  if (id) out["id"] = *id;
  out["type"] = JsonRead::toStd(type);
  out["amount"] = amount;
  out["category"] = JsonRead::toStd(category);
  out["description"] = JsonRead::toStd(description);
  out["date"] = JsonRead::toStd(date.toString(Qt::ISODateWithMs));
  if (financeCategoryId) out["finance_category_id"] = *financeCategoryId;
  return out;
}
