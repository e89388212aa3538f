/*
 * Turns the new-order form into the order request. The rows are checked in order and the first
 * refusal ends the build. Rows that give no payload are dropped. Blank texts are left out of the
 * object.
 */
#include "screens/laundry/laundry_order_form.h"

double LaundryOrderForm::total() const {
  double sum = 0;
  // Every row, as each shows its own subtotal; saving refuses the rows that
  // would not be sent.
  for (const LaundryItemRow& row : rows) sum += row.subtotal();
  return sum;
}

bool LaundryOrderForm::removeRow(int index) {
  // At least one row is kept, so removing the only row, or an index out of range, answers false
  // and changes nothing.
  if (rows.size() <= 1 || index < 0 || index >= rows.size()) return false;
  rows.removeAt(index);
  return true;
}

LaundryOrderForm::Outcome LaundryOrderForm::build() const {
  Json items = Json::array();
  for (int i = 0; i < rows.size(); ++i) {
    // Rows are numbered from 1 for the message, so the first row's refusal is asked with 1.
    if (std::optional<QString> why = rows[i].refusal(i + 1)) return {std::nullopt, std::move(*why)};
    if (auto item = rows[i].toPayload()) items.push_back(std::move(*item));
  }
  if (items.empty()) return {std::nullopt, QString::fromUtf8(kNoItems)};
  // An absent method and an empty one are refused alike.
  if (payNow && paymentMethod.value_or(QString()).isEmpty()) return {std::nullopt, QString::fromUtf8(kNoMethod)};

  Json payload = Json::object();
  const auto putText = [&payload](const char* key, const QString& text) {
    const QString trimmed = text.trimmed();
    // The text is trimmed before the check, so a name of spaces only sends no key at all.
    if (!trimmed.isEmpty()) payload[key] = JsonRead::toStd(trimmed);
  };
  putText("customer_name", customerName);
  putText("customer_phone", customerPhone);
  putText("note", note);
  payload["items"] = std::move(items);
  if (payNow) {
    payload["paid"] = true;
    payload["payment_method"] = JsonRead::toStd(*paymentMethod);
    payload["amount_paid"] = 0;
  }
  return {std::move(payload), QString()};
}
