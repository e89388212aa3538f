/*
 * Walks a sale body and collects each number whose JSON type is wrong, keyed by dotted field path
 * such as "items.0.quantity", each key holding one message. Only the type is checked, never the
 * value. Absent and null fields pass. Items and modifiers that are not objects are skipped.
 */
#include "sale_body_check.h"

#include <string>

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;

void real(const Json& object, const char* key, const std::string& field, Json& errors) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  // An integer amount such as 15000 fails even though it is a number, because nlohmann keeps
  // integers and reals apart; 15000.0 passes.
  if (!it->is_number_float()) errors[field] = Json::array({"Harus berupa bilangan desimal."});
}

void integer(const Json& object, const char* key, const std::string& field, Json& errors) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_number_integer()) errors[field] = Json::array({"Harus berupa bilangan bulat."});
}

}  // namespace

Json saleBodyTypeErrors(const Json& body) {
  Json errors = Json::object();
  // A body that is no object gives no errors; readPayment answers it instead.
  if (!body.is_object()) return errors;
  real(body, "discount_amount", "discount_amount", errors);
  real(body, "tax_amount", "tax_amount", errors);
  real(body, "amount_paid", "amount_paid", errors);
  integer(body, "customer_id", "customer_id", errors);
  integer(body, "points_redeemed", "points_redeemed", errors);
  const auto items = body.find("items");
  if (items == body.end() || !items->is_array()) return errors;
  // A sale has a handful of lines; a hostile body cannot make this loop long
  // beyond its own size, and only the first hundred are looked at.
  std::size_t index = 0;
  for (const auto& line : *items) {
    if (index >= 100) break;
    // The index counts every item, non-objects included, so each error key keeps the line's
    // position in the array.
    const std::string prefix = "items." + std::to_string(index++) + ".";
    if (!line.is_object()) continue;
    integer(line, "product_id", prefix + "product_id", errors);
    integer(line, "product_variant_id", prefix + "product_variant_id", errors);
    integer(line, "quantity", prefix + "quantity", errors);
    real(line, "discount", prefix + "discount", errors);
    const auto modifiers = line.find("modifiers");
    if (modifiers == line.end() || !modifiers->is_array()) continue;
    std::size_t m = 0;
    for (const auto& modifier : *modifiers) {
      if (m >= 100) break;
      // Modifier keys nest under their line: the first modifier of the third line reports as
      // "items.2.modifiers.0.quantity".
      const std::string at = prefix + "modifiers." + std::to_string(m++) + ".";
      if (!modifier.is_object()) continue;
      integer(modifier, "option_id", at + "option_id", errors);
      integer(modifier, "quantity", at + "quantity", errors);
    }
  }
  return errors;
}

}  // namespace devserver
