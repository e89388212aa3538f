/*
 * Reads an open bill from the server and derives the two values the screens show: the total item
 * quantity and a display label. The note falls back to order_name, the opening time falls back to
 * created_at, and the table label comes from the first of three keys present on the table object.
 */
#include "models/open_bill.h"

#include <limits>

#include "models/record_list.h"

OpenBill OpenBill::fromJson(const Json& json) {
  JsonRead::requireObject(json, "bill");
  OpenBill b;
  b.id = JsonRead::integer(json, "id");
  b.invoiceNumber = JsonRead::text(json, "invoice_number");
  // order_name is read only when isMissing reports that there is no note.
  b.note = JsonRead::isMissing(json, "note") ? JsonRead::optText(json, "order_name") : JsonRead::optText(json, "note");
  if (auto table = json.find("table"); table != json.end() && table->is_object()) {
    // Keys are tried in this order and the first present one wins, even if its text is blank;
    // displayLabel then falls past a blank label.
    for (const char* key : {"table_number", "number", "name"}) {
      if (!JsonRead::isMissing(*table, key)) {
        b.tableLabel = JsonRead::anyText(*table, key);
        break;
      }
    }
  }
  if (const Json* customer = JsonRead::object(json, "customer")) b.customer = Customer::fromJson(*customer);
  b.grandTotal = JsonRead::number(json, "grand_total");
  const auto opened = JsonRead::isMissing(json, "opened_at") ? JsonRead::optAnyText(json, "created_at")
                                                             : JsonRead::optAnyText(json, "opened_at");
  // With neither key present, openedAt stays empty; only present text reaches parseIsoDate.
  if (opened) b.openedAt = JsonRead::parseIsoDate(*opened);
  b.version = JsonRead::integer(json, "version");
  b.items = RecordList::read<SaleItemResponse>(json, "items");
  // guest_count and status are read only to check their types.
  JsonRead::integer(json, "guest_count");
  JsonRead::text(json, "status");
  return b;
}

qint64 OpenBill::itemCount() const {
  // Quantities are the server's integers; a sum past the 64-bit range stops
  // at the limit instead of overflowing.
  qint64 n = 0;
  for (const auto& item : items) {
    // On overflow, the sign of the quantity that overflowed picks the limit: for example, n = max
    // − 1 plus a quantity of 5 returns max.
    if (__builtin_add_overflow(n, item.quantity, &n))
      return item.quantity > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  }
  return n;
}

QString OpenBill::displayLabel() const {
  // A note of blanks only is skipped: note "  " with table "4" gives "Meja 4".
  if (note && !note->trimmed().isEmpty()) return note->trimmed();
  if (tableLabel && !tableLabel->trimmed().isEmpty()) return QStringLiteral("Meja ") + tableLabel->trimmed();
  return invoiceNumber;
}
