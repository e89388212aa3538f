#include "models/customer.h"

#include <limits>

Customer Customer::fromJson(const Json& json) {
  JsonRead::requireObject(json, "customer");
  Customer c;
  c.id = JsonRead::integer(json, "id");
  c.name = JsonRead::text(json, "name");
  c.phone = JsonRead::text(json, "phone");
  c.totalPoints = JsonRead::integer(json, "total_points");
  c.membershipLevel = JsonRead::text(json, "membership_level", QStringLiteral("bronze"));
  // Outlet points are kept only from a JSON integer in range; anything else
  // means the server sent no outlet figure, never a failed read.
  if (auto it = json.find("outlet_points"); it != json.end() && it->is_number_integer()) {
    if (it->is_number_unsigned()) {
      const auto u = it->get<std::uint64_t>();
      if (u <= std::uint64_t(std::numeric_limits<qint64>::max())) c.outletPoints = qint64(u);
    } else {
      c.outletPoints = it->get<qint64>();
    }
  }
  c.outletMembershipLevel = JsonRead::optText(json, "outlet_membership_level");
  JsonRead::optText(json, "email");
  JsonRead::optText(json, "address");
  JsonRead::number(json, "total_spent");
  return c;
}
