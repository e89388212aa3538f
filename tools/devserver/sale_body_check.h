#pragma once

#include <nlohmann/json.hpp>

namespace devserver {

// The stand-in is stricter than the server about a sale body's number types,
// so a till that sends an amount as a JSON integer (or an id as a real) is
// caught in tests: amounts must be reals, ids, quantities and points
// integers. Answers the validation errors by field, empty when the body is fine.
nlohmann::ordered_json saleBodyTypeErrors(const nlohmann::ordered_json& body);

}  // namespace devserver
