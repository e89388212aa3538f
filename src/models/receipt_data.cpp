#include "models/receipt_data.h"

#include "models/sale_response.h"

namespace {

using JsonRead::toStd;

Json optionalText(const std::optional<QString>& value) { return value ? Json(toStd(*value)) : Json(nullptr); }

Json items(const SaleResponse& sale, bool withModifiers) {
  Json list = Json::array();
  for (const SaleItemResponse& item : sale.items) {
    Json line = Json::object();
    line["product_name"] = toStd(item.productName);
    line["quantity"] = qint64(item.quantity);
    line["unit_price"] = double(item.unitPrice);
    line["variant_name"] = optionalText(item.variantName);
    if (withModifiers) {
      Json labels = Json::array();
      for (const SaleItemModifierResponse& modifier : item.modifiers) labels.push_back(toStd(modifier.label()));
      line["modifiers"] = labels;
    }
    list.push_back(line);
  }
  return list;
}

Json head(const SaleResponse& sale) {
  Json d = Json::object();
  d["invoice_number"] = toStd(sale.invoiceNumber);
  d["subtotal"] = double(sale.subtotal);
  d["discount_amount"] = double(sale.discountAmount);
  d["tax_amount"] = double(sale.taxAmount);
  d["grand_total"] = double(sale.grandTotal);
  d["payment_method"] = toStd(sale.paymentMethod);
  return d;
}

}  // namespace

ReceiptData ReceiptData::afterSale(const SaleResponse& sale, double amountPaid) {
  const double difference = amountPaid - sale.grandTotal;
  Json d = head(sale);
  d["amount_paid"] = double(amountPaid);
  // Also 0 when the difference is no number at all.
  d["change_amount"] = difference > 0 ? difference : 0.0;
  d["points_earned"] = qint64(sale.pointsEarned);
  d["cashier_name"] = "Kasir";
  d["customer_name"] = optionalText(sale.customerName);
  d["items"] = items(sale, true);
  return ReceiptData(std::move(d));
}

ReceiptData ReceiptData::forReprint(const SaleResponse& sale) {
  Json d = head(sale);
  d["amount_paid"] = double(sale.amountPaid);
  d["change_amount"] = double(sale.changeAmount);
  d["points_earned"] = qint64(sale.pointsEarned);
  // The sale record names no cashier; the line reads "Kasir" as it does at
  // checkout rather than showing the customer's name as the cashier.
  d["cashier_name"] = "Kasir";
  d["customer_name"] = optionalText(sale.customerName);
  d["is_reprint"] = true;
  d["items"] = items(sale, false);
  return ReceiptData(std::move(d));
}
