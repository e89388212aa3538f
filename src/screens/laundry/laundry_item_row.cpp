/*
 * Holds the logic of one order-form item row over its typed texts. It reads the quantity and
 * price, switches between a catalogue service and a manual item, and decides whether the row is
 * refused, sent or silently left out. refusal() produces the message the form shows. isSendable()
 * decides which rows toPayload() turns into request items, and quantity() and unitPrice() feed
 * subtotal().
 */
#include "screens/laundry/laundry_item_row.h"

#include "models/money_input.h"
#include "models/percent_input.h"
#include "screens/laundry/laundry_vocabulary.h"

namespace {

// The typed price; an empty one is 0.
std::optional<double> readPrice(const QString& price) {
  return MoneyInput::readField(MoneyInput::Field::laundryPrice, price).value;
}

}  // namespace

double LaundryItemRow::quantity() const {
  const double typed = parseNum(qty);
  // A quantity above the limit reads as 0: "20000" gives a subtotal of 0 and makes isSendable()
  // drop the row, while refusal() names it.
  return typed <= kMaxQuantity ? typed : 0;
}

double LaundryItemRow::unitPrice() const {
  // A catalogue row ignores any typed price and uses the service's own.
  if (!isManual()) return servicePrice;
  return readPrice(price).value_or(0);
}

QString LaundryItemRow::unitLabel() const {
  const QString shown = isManual() ? unit.trimmed() : serviceUnit;
  return shown.isEmpty() ? QStringLiteral("unit") : shown;
}

void LaundryItemRow::chooseService(qint64 id, const QList<ServiceOption>& services) {
  if (id == 0) {
    serviceId = 0;
    serviceName.clear();
    serviceUnit.clear();
    servicePrice = 0;
    return;
  }
  // The first service with a matching id wins; without a match, the option as default-constructed
  // here is copied in.
  ServiceOption chosen;
  for (const ServiceOption& s : services) {
    if (s.id == id) {
      chosen = s;
      break;
    }
  }
  serviceId = chosen.id;
  serviceName = chosen.name;
  serviceUnit = chosen.unit;
  servicePrice = chosen.price;
}

std::optional<QString> LaundryItemRow::refusal(int number) const {
  const std::optional<double> typed = PercentInput::parse(qty);
  // An empty quantity or 0 leaves the row out; a text that is no number does not.
  if (qty.trimmed().isEmpty() || typed == 0.0) return std::nullopt;
  if (isManual()) {
    if (name.trimmed().isEmpty()) {
      // A row left untouched (or only its quantity) is not an item anyone meant.
      if (price.trimmed().isEmpty() && unit.trimmed().isEmpty() && note.trimmed().isEmpty()) return std::nullopt;
      return QStringLiteral("Isi Nama Item pada Baris %1").arg(number);
    }
    if (!readPrice(price))
      return QStringLiteral("Harga Satuan pada Baris %1 tidak valid: tulis seperti 15.000 atau 15.000,50").arg(number);
  }
  static_assert(kMaxQuantity == 10000, "the refusal names the limit");
  // Reached only with a non-empty, non-zero quantity: a text that parses to nothing, or a number
  // above 10,000, is refused.
  if (!typed || *typed > kMaxQuantity)
    return QStringLiteral("Jumlah pada Baris %1 tidak valid: isi angka sampai 10.000").arg(number);
  return std::nullopt;
}

bool LaundryItemRow::isSendable() const {
  if (!(quantity() > 0)) return false;
  return !isManual() || (!name.trimmed().isEmpty() && readPrice(price));
}

std::optional<Json> LaundryItemRow::toPayload() const {
  if (!isSendable()) return std::nullopt;
  Json item = Json::object();
  const QString trimmedNote = note.trimmed();
  if (!isManual()) {
    // A catalogue row sends only its service id and quantity; its name, unit and price stay out of
    // the item.
    item["service_id"] = serviceId;
    item["quantity"] = quantity();
  } else {
    item["service_name"] = JsonRead::toStd(name.trimmed());
    if (!unit.trimmed().isEmpty()) item["unit"] = JsonRead::toStd(unit.trimmed());
    item["quantity"] = quantity();
    // By this point isSendable() has found the typed price readable, so unitPrice() is that parsed
    // price.
    item["unit_price"] = unitPrice();
  }
  // An empty or whitespace-only note is left out instead of being sent empty.
  if (!trimmedNote.isEmpty()) item["note"] = JsonRead::toStd(trimmedNote);
  return item;
}
