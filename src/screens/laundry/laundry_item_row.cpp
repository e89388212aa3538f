#include "screens/laundry/laundry_item_row.h"

#include "models/money_input.h"
#include "screens/laundry/laundry_vocabulary.h"

double LaundryItemRow::quantity() const { return parseNum(qty); }

double LaundryItemRow::unitPrice() const {
  if (!isManual()) return servicePrice;
  return MoneyInput::parse(price).value_or(0);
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

bool LaundryItemRow::isNamelessManual() const {
  if (!isManual() || !name.trimmed().isEmpty()) return false;
  // A row left untouched (or only its quantity) is not an item anyone meant.
  return !price.trimmed().isEmpty() || !unit.trimmed().isEmpty() || !note.trimmed().isEmpty();
}

bool LaundryItemRow::isSendable() const {
  if (!(quantity() > 0)) return false;
  return !isManual() || !name.trimmed().isEmpty();
}

std::optional<Json> LaundryItemRow::toPayload() const {
  if (!isSendable()) return std::nullopt;
  Json item = Json::object();
  const QString trimmedNote = note.trimmed();
  if (!isManual()) {
    item["service_id"] = serviceId;
    item["quantity"] = quantity();
  } else {
    item["service_name"] = JsonRead::toStd(name.trimmed());
    if (!unit.trimmed().isEmpty()) item["unit"] = JsonRead::toStd(unit.trimmed());
    item["quantity"] = quantity();
    item["unit_price"] = unitPrice();
  }
  if (!trimmedNote.isEmpty()) item["note"] = JsonRead::toStd(trimmedNote);
  return item;
}
