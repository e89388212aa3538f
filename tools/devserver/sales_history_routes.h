#pragma once

#include <optional>
#include <string>

#include "store_state.h"

// What the sales list needs beyond the sales themselves: reading the many
// forms of "created_at" a server writes, and the demo week of sales.
namespace devserver {

// Microseconds since the epoch of a "created_at" text: "Z" or an offset as
// written, no zone as Jakarta time (+07:00), up to six fraction digits.
// Unreadable text gives nothing.
std::optional<long long> saleInstantMicros(const std::string& text);
// The Jakarta calendar day ("2026-12-15") of an instant.
std::string jakartaDay(long long micros);
// The seven days up to `nowMicros` of demo sales for the demo tenant, in
// every form of amount and time the real server writes.
void seedSalesWeek(StoreData& data, long long nowMicros);

}  // namespace devserver
