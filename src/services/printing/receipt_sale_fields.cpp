/*
 * Turns a receipt JSON record into a ReceiptSaleFields before anything prints. All four local
 * readers share one rule through field(): a missing or null key yields the fallback, and a present
 * value of the wrong type throws Error naming the key. So read() either returns a complete value
 * or throws.
 */
#include "services/printing/receipt_sale_fields.h"

namespace {

using Error = ReceiptSaleFields::Error;

// Null when the value is not an object or the key is missing or null; every reader below treats
// that null as absent.
const Json* field(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString textOf(const Json& object, const char* key, const QString& fallback) {
  const Json* v = field(object, key);
  if (!v) return fallback;
  if (!v->is_string()) throw Error(QString("'%1' is not a text").arg(key));
  return JsonRead::toQString(v->get_ref<const std::string&>());
}

std::optional<QString> optTextOf(const Json& object, const char* key) {
  // Only absence gives nullopt; a present value that is not text still throws through textOf.
  if (!field(object, key)) return std::nullopt;
  return textOf(object, key, {});
}

double amountOf(const Json& object, const char* key) {
  const Json* v = field(object, key);
  if (!v) return 0.0;
  // Only a float passes: a whole number written without a fraction, such as 12000, is an integer
  // in the JSON model and throws here.
  if (!v->is_number_float()) throw Error(QString("'%1' is not a real number").arg(key));
  return v->get<double>();
}

qint64 integerOf(const Json& object, const char* key) {
  const Json* v = field(object, key);
  if (!v) return 0;
  if (!v->is_number_integer()) throw Error(QString("'%1' is not an integer").arg(key));
  // An unsigned value keeps its low 63 bits, so any value below 2^63 comes through unchanged.
  if (v->is_number_unsigned()) return qint64(v->get<std::uint64_t>() & 0x7FFFFFFFFFFFFFFFull);
  return v->get<qint64>();
}

}  // namespace

ReceiptSaleFields ReceiptSaleFields::read(const Json& d) {
  if (!d.is_object()) throw Error(QStringLiteral("receipt data is not a record"));
  ReceiptSaleFields f;
  f.invoiceNumber = textOf(d, "invoice_number", QStringLiteral("N/A"));
  const Json* reprint = field(d, "is_reprint");
  // Unlike the other fields, an is_reprint that is not a boolean reads as false instead of
  // throwing.
  f.isReprint = reprint && reprint->is_boolean() && reprint->get<bool>();
  f.cashierName = textOf(d, "cashier_name", QStringLiteral("Kasir"));
  f.customerName = optTextOf(d, "customer_name");
  if (const Json* items = field(d, "items")) {
    if (!items->is_array()) throw Error(QStringLiteral("'items' is not a list"));
    for (const Json& item : *items) {
      if (!item.is_object()) throw Error(QStringLiteral("an item is not a record"));
      Item line;
      line.productName = textOf(item, "product_name", QStringLiteral("Item"));
      // A missing quantity or unit price reads as 0.
      line.quantity = integerOf(item, "quantity");
      line.unitPrice = amountOf(item, "unit_price");
      if (const Json* modifiers = field(item, "modifiers")) {
        if (!modifiers->is_array()) throw Error(QStringLiteral("'modifiers' is not a list"));
        for (const Json& label : *modifiers) {
          if (!label.is_string()) throw Error(QStringLiteral("an add-on label is not a text"));
          line.modifiers << JsonRead::toQString(label.get_ref<const std::string&>());
        }
      }
      f.items << line;
    }
  }
  f.subtotal = amountOf(d, "subtotal");
  f.discount = amountOf(d, "discount_amount");
  f.tax = amountOf(d, "tax_amount");
  f.grandTotal = amountOf(d, "grand_total");
  f.paymentMethod = textOf(d, "payment_method", QStringLiteral("Cash"));
  f.amountPaid = amountOf(d, "amount_paid");
  f.change = amountOf(d, "change_amount");
  f.points = integerOf(d, "points_earned");
  return f;
}
