/*
 * Reads a reward claim from a server object, filling in the nested customer and reward details
 * only when those objects are present. Anything the reply leaves out keeps the struct's defaults,
 * such as "Pelanggan" and "Reward". Both dates go through localDate, which never fails the claim.
 * customer_id and outlet_id are read only for their checks.
 */
#include "models/redemption.h"

namespace {

// A claim's dates never fail the claim: anything but a readable text is absent.
std::optional<QDateTime> localDate(const Json& json, const char* key) {
  auto it = json.find(key);
  // A date that is not a text, even a number, counts as absent.
  if (it == json.end() || !it->is_string()) return std::nullopt;
  const QString text = JsonRead::toQString(it->get_ref<const std::string&>());
  if (text.isEmpty()) return std::nullopt;
  auto parsed = JsonRead::parseIsoDate(text);
  if (!parsed) return std::nullopt;
  // A parsed date is kept in local time, as the header's fields say.
  return parsed->toLocalTime();
}

}  // namespace

Redemption Redemption::fromJson(const Json& json) {
  JsonRead::requireObject(json, "redemption");
  Redemption r;
  r.id = JsonRead::whole(json, "id");
  r.pointsUsed = JsonRead::whole(json, "points_used");
  r.status = JsonRead::text(json, "status", QStringLiteral("pending"));
  r.redeemedAt = localDate(json, "redeemed_at");
  r.createdAt = localDate(json, "created_at");
  if (const Json* customer = JsonRead::object(json, "customer")) {
    const QString name = JsonRead::text(*customer, "name");
    // A blank or whitespace-only name keeps the default "Pelanggan"; a usable name is stored
    // untrimmed.
    if (!name.trimmed().isEmpty()) r.customerName = name;
    r.phone = JsonRead::text(*customer, "phone");
  }
  if (const Json* reward = JsonRead::object(json, "reward_product")) {
    const QString own = JsonRead::text(*reward, "name").trimmed();
    QString productName;
    if (const Json* product = JsonRead::object(*reward, "product"))
      productName = JsonRead::text(*product, "name").trimmed();
    // The reward's own trimmed name wins over its product's name. When both are blank, "Reward"
    // stays.
    if (!own.isEmpty()) r.rewardName = own;
    else if (!productName.isEmpty()) r.rewardName = productName;
    r.rewardType = JsonRead::text(*reward, "reward_type", QStringLiteral("point"));
    // An absent stock means no limit, so rewardSoldOut() stays false.
    r.stock = JsonRead::optWhole(*reward, "stock");
  }
  JsonRead::optWhole(json, "customer_id");
  JsonRead::optWhole(json, "outlet_id");
  return r;
}
