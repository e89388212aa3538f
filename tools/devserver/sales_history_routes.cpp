/*
 * Serves the owner's sales list and seeds its demo week. saleInstantMicros turns each sale's
 * "created_at" text into microseconds since the epoch, and jakartaDay turns that instant into a
 * Jakarta calendar day; the two drive the date filter and the sort in GET "/sales". seedSalesWeek
 * writes sales in three time forms through isoAt, so the reader sees each form. Seeding runs once,
 * under the state's write lock, when the routes are registered. Dates are converted with day-count
 * arithmetic alone, so the process time zone plays no part.
 */
#include "sales_history_routes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"

// The sales list as the back office serves it: filtered by Jakarta calendar
// days whatever zone each "created_at" was written in, sorted by the real
// moment, paged, with "meta"."total".
namespace devserver {

namespace {

constexpr long long kMicrosPerSecond = 1000000;
// Jakarta keeps UTC+7 all year, so one fixed offset serves every date.
constexpr long long kJakartaOffsetSeconds = 7 * 3600;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is shifted to start in March so the leap day falls last. For 1970-01-01: y becomes
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 − 719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  // Inverse of daysFromCivil over 400-year eras of 146097 days. Negative counts are floored into
  // the earlier era, so dates before 1970 come out right. Day 0 gives 1970-01-01.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

std::string isoAt(long long micros, const char* form) {
  // form: "Z" (UTC, six fraction digits), "+07:00" (Jakarta, no fraction),
  // "" (Jakarta wall clock, no zone, milliseconds).
  const bool utc = std::string(form) == "Z";
  // Both Jakarta forms add seven hours before splitting into days, so the printed fields are
  // Jakarta wall-clock values.
  const long long seconds = micros / kMicrosPerSecond + (utc ? 0 : kJakartaOffsetSeconds);
  // Floor division: an instant one second before 1970 lands on day −1, 86399 seconds into it,
  // rather than on day 0.
  const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const long long inDay = seconds - days * 86400;
  int y = 0, m = 0, d = 0;
  civilFromDays(days, y, m, d);
  char buf[64];
  const int hh = int(inDay / 3600), mm = int(inDay / 60 % 60), ss = int(inDay % 60);
  // For 1700000000123456 micros, "Z" prints 2023-11-14T22:13:20.123456Z, "+07:00" prints
  // 2023-11-15T05:13:20+07:00, and "" prints 2023-11-15 05:13:20.123.
  if (utc) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", y, m, d, hh, mm, ss,
                  micros % kMicrosPerSecond);
  } else if (*form) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d+07:00", y, m, d, hh, mm, ss);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03lld", y, m, d, hh, mm, ss,
                  micros % kMicrosPerSecond / 1000);
  }
  return buf;
}

long long nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json line(PosTenant& pos, int productId, const char* name, const char* variant, long long quantity, double unitPrice,
          Json modifiers = Json::array()) {
  // Each line takes the tenant's next line id, so seeding advances the same counter that later
  // sales use. The subtotal is unit price times quantity, passed through money.
  return Json{{"id", pos.nextLineId++},
              {"product_id", productId},
              {"product_variant_id", nullptr},
              {"product_name", name},
              {"variant_name", variant ? Json(variant) : Json(nullptr)},
              {"quantity", quantity},
              {"unit_price", money(unitPrice)},
              {"discount", 0},
              {"subtotal", money(unitPrice * double(quantity))},
              {"modifiers", std::move(modifiers)}};
}

}  // namespace

std::optional<long long> saleInstantMicros(const std::string& text) {
  // Accepts a date alone, or a date with a 'T' or space and then hour and minute, optional seconds
  // and an optional fraction of up to nine digits after '.' or ','. Optional spaces and a zone may
  // follow: Z, z, or a sign with two hour digits and optional minutes, with or without a colon.
  static const std::regex shape(
      R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?(?:[.,](\d{1,9}))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)");
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return std::nullopt;
  const long long days = daysFromCivil(std::stoll(m[1]), unsigned(std::stoi(m[2])), unsigned(std::stoi(m[3])));
  long long seconds = days * 86400;
  // A date without a time reads as midnight of that day in its zone.
  if (m[4].matched) seconds += std::stoll(m[4]) * 3600 + std::stoll(m[5]) * 60 + (m[6].matched ? std::stoll(m[6]) : 0);
  long long fraction = 0;
  // Pads the fraction to six digits and keeps the first six, so ".5" gives 500000 microseconds and
  // ".123456789" gives 123456.
  if (m[7].matched) fraction = std::stoll((m[7].str() + "000000").substr(0, 6));
  const std::string zone = m[8].matched ? m[8].str() : "";
  if (zone.empty()) {
    // With no zone the text is Jakarta wall clock, so seven hours are taken off to reach UTC:
    // "2024-01-01 07:00" gives midnight UTC.
    seconds -= kJakartaOffsetSeconds;
  } else if (zone != "Z" && zone != "z") {
    const int sign = zone[0] == '-' ? -1 : 1;
    const int hours = std::stoi(zone.substr(1, 2));
    // Minutes are the last two characters when the zone is longer than "+HH", so "+0530" and
    // "+05:30" both give 30. "10:00+05:30" subtracts 5h30m, giving 04:30 UTC.
    const std::string rest = zone.size() > 3 ? zone.substr(zone.size() - 2) : "00";
    seconds -= sign * (hours * 3600 + std::stoi(rest) * 60);
  }
  return seconds * kMicrosPerSecond + fraction;
}

std::string jakartaDay(long long micros) {
  long long seconds = micros / kMicrosPerSecond;
  // Floors negative instants that are not whole seconds, so −1 microsecond belongs to the second
  // before the epoch.
  if (micros < 0 && micros % kMicrosPerSecond != 0) --seconds;
  seconds += kJakartaOffsetSeconds;
  const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int y = 0, m = 0, d = 0;
  civilFromDays(days, y, m, d);
  // Room for any three ints: an optimising build checks snprintf against the
  // widest output and refuses a buffer that could cut it.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

void seedSalesWeek(StoreData& data, long long now) {
  // The demo tenant receives the sales. The Jakarta midnight computed below works like this: at
  // 2024-01-01 20:00 UTC it is 03:00 on 2 January in Jakarta, so todayStart is 2024-01-01 17:00
  // UTC.
  PosTenant& pos = posTenant(data, demo::kOwnerSlug);
  // Jakarta midnight of today, as an instant.
  const long long todayStart =
      (((now / kMicrosPerSecond + kJakartaOffsetSeconds) / 86400) * 86400 - kJakartaOffsetSeconds) * kMicrosPerSecond;
  // One planned sale. It holds the day and Jakarta minute, the payment method and status as
  // stored, and the zone form passed to isoAt. The shape chooses the lines, the discount, whether
  // amounts are integers or reals, and the customer.
  struct Plan {
    int daysAgo;
    int minuteOfDay;  // Jakarta wall clock
    const char* method;
    const char* status;
    const char* zone;
    int shape;  // which lines
  };
  // Sixteen plans spread over days 0 to 6. They mix all three zone forms with several method
  // spellings and statuses, each stored exactly as written.
  static const Plan plans[] = {
      {0, 7 * 60 + 5, "cash", "completed", "Z", 0},         {0, 8 * 60 + 40, "qris", "pending", "+07:00", 1},
      {0, 9 * 60 + 15, "debit", "completed", "", 2},        {0, 10 * 60 + 2, "cash", "voided", "Z", 3},
      {0, 11 * 60 + 30, "e-wallet", "completed", "Z", 4},   {1, 8 * 60, "transfer", "completed", "+07:00", 0},
      {1, 12 * 60 + 45, "Credit_Card", "completed", "", 1}, {1, 19 * 60 + 10, "cash", "completed", "Z", 2},
      {2, 9 * 60 + 30, "qris", "completed", "Z", 3},        {2, 13 * 60 + 5, "cash", "refunded", "+07:00", 0},
      {3, 10 * 60, "bank-transfer", "success", "", 4},      {3, 16 * 60 + 20, "cash", "completed", "Z", 1},
      {4, 11 * 60 + 11, "qris", "cancelled", "Z", 2},       {5, 7 * 60 + 50, "cash", "completed", "+07:00", 3},
      {5, 20 * 60 + 30, "wallet", "completed", "", 0},      {6, 23 * 60 + 59, "cash", "completed", "Z", 1},
  };
  for (const Plan& plan : plans) {
    // The shape times 7919, modulo one second, adds a sub-second offset (shape 3 gives 23757
    // microseconds). "Z" prints all six digits of it, and "" prints milliseconds.
    long long at = todayStart - plan.daysAgo * 86400LL * kMicrosPerSecond + plan.minuteOfDay * 60LL * kMicrosPerSecond +
                   (plan.shape * 7919LL % 1000000);
    // Later plans for today are skipped: a seed run at 09:00 Jakarta keeps today's 07:05 and 08:40
    // sales only.
    if (at >= now) continue;  // nothing in the future
    Json items = Json::array();
    switch (plan.shape) {
      case 0: items.push_back(line(pos, 2, "Americano", nullptr, 2, 15000)); break;
      case 1:
        items.push_back(line(pos, 1, "Kopi Susu Senja", "Large", 1, 22000,
                             Json::array({Json{{"option_name", "Extra Shot"}, {"quantity", 1}, {"price", 5000}},
                                          Json{{"option_name", "Gula Aren"}, {"quantity", 2}, {"price", 3000}}})));
        items.push_back(line(pos, 4, "Croissant", nullptr, 1, 18500.5));
        break;
      case 2:
        items.push_back(line(pos, 2, "Americano", nullptr, 1, 15000));
        items.push_back(line(pos, 4, "Croissant", nullptr, 2, 18000));
        items.push_back(line(pos, 1, "Kopi Susu Senja", "Regular", 1, 18000));
        break;
      case 3:
        // Shape 3 bills five names, all under product 2 at 12000 each.
        for (const char* name : {"Americano", "Croissant", "Teh Tarik", "Kopi Susu Senja", "Roti Bakar"})
          items.push_back(line(pos, 2, name, nullptr, 1, 12000));
        break;
      default: items.push_back(line(pos, 1, "Kopi Susu Senja", "Large", 3, 22000)); break;
    }
    double subtotal = 0;
    for (const auto& l : items) subtotal += l["subtotal"].get<double>();
    // Only shape 2 carries a discount. Its lines sum to 69000, less 5000, giving a total of 64000.
    const double discount = plan.shape == 2 ? 5000 : 0;
    const double total = subtotal - discount;
    const bool cash = std::string(plan.method) == "cash";
    // Cash pays the next multiple of 50000 above the total. 61000 pays 100000, and an exact 50000
    // also pays 100000, since floor gives 1 before the added one.
    const double paid = cash ? (std::floor(total / 50000) + 1) * 50000 : total;
    const int id = pos.nextSaleId++;
    char invoice[48];
    // Invoice numbers take the Jakarta day, so a sale at 07:05 on 2 January Jakarta time gets
    // 20240102 in its number.
    const std::string day = jakartaDay(at);
    std::snprintf(invoice, sizeof invoice, "INV-%s%s%s-%04d", day.substr(0, 4).c_str(), day.substr(5, 2).c_str(),
                  day.substr(8, 2).c_str(), id);
    pos.sales.push_back(Json{{"id", id},
                             {"invoice_number", invoice},
                             {"outlet_id", demo::kMainOutletId},
                             {"status", plan.status},
                             // Whole amounts come as integers or as reals, as the real server mixes them.
                             {"subtotal", plan.shape % 2 ? Json(subtotal) : money(subtotal)},
                             {"discount_amount", money(discount)},
                             {"tax_amount", 0},
                             {"grand_total", plan.shape % 2 ? money(total) : Json(total)},
                             {"payment_method", plan.method},
                             {"amount_paid", money(paid)},
                             {"change_amount", money(paid - total)},
                             {"points_earned", plan.shape == 1 ? 4 : 0},
                             {"customer", plan.shape == 1 ? Json{{"id", 1}, {"name", "Andi Pratama"}} : Json(nullptr)},
                             {"cashier", {{"id", demo::kCashierUserId}, {"name", "Budi Kasir"}}},
                             {"created_at", isoAt(at, plan.zone)},
                             {"items", std::move(items)}});
  }
}

void registerSalesHistoryRoutes(DevServer& server) {
  // Seeds once, at registration, from the current clock.
  server.state().write([](StoreData& d) { seedSalesWeek(d, nowMicros()); });

  server.route("GET", "/sales", Scope::Owner, [&server](const Request& req) {
    // The page is at least 1, and per_page is clamped to 1..500. They default to 1 and 15, and a
    // non-numeric value falls back to the default.
    const long long page = std::max<long long>(1, queryInteger(req, "page").value_or(1));
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 500);
    const auto outletId = queryInteger(req, "outlet_id");
    const std::string from = req.queryValue("start_date").value_or("");
    const std::string to = req.queryValue("end_date").value_or("");
    // Any order other than "asc", including none, sorts newest first.
    const bool ascending = req.queryValue("order").value_or("desc") == "asc";
    return server.state().write([&](StoreData& d) {
      const PosTenant& pos = posTenant(d, req.slug);
      struct Row {
        long long at;
        long long id;
        const Json* sale;
      };
      std::vector<Row> rows;
      for (const auto& s : pos.sales) {
        if (outletId && s.value("outlet_id", 0LL) != *outletId) continue;
        const auto at = s["created_at"].is_string() ? saleInstantMicros(s["created_at"].get<std::string>())
                                                    : std::nullopt;
        // With a date filter, a sale whose created_at cannot be read is dropped. Without a filter
        // it stays and sorts as instant 0.
        if ((!from.empty() || !to.empty()) && !at) continue;
        if (at) {
          const std::string day = jakartaDay(*at);
          // Jakarta days in "YYYY-MM-DD" form compare correctly as text, so both bounds are
          // inclusive. A bound in another form is compared character by character as given.
          if (!from.empty() && day < from) continue;
          if (!to.empty() && day > to) continue;
        }
        rows.push_back({at.value_or(0), s.value("id", 0LL), &s});
      }
      // Ties on the instant fall back to the id in the same direction, so sales with equal times
      // always come in the same order.
      std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (a.at != b.at) return ascending ? a.at < b.at : a.at > b.at;
        return ascending ? a.id < b.id : a.id > b.id;
      });
      Json data = Json::array();
      const auto total = static_cast<long long>(rows.size());
      // Page 2 at 15 per page takes rows 15 to 29. A page past the end leaves data empty, while
      // total still counts every filtered row.
      for (long long i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        data.push_back(*rows[std::size_t(i)].sale);
      return Reply::json(200, Json{{"success", true},
                                   {"data", data},
                                   {"meta", {{"current_page", page}, {"per_page", perPage}, {"total", total}}}});
    });
  });
}

}  // namespace devserver
