#include "models/receipt_data.h"

#include "models/sale_response.h"

namespace {

ReceiptData fromSale(const SaleResponse& sale, bool withModifiers) {
  ReceiptData d;
  d.invoiceNumber = sale.invoiceNumber;
  d.subtotal = sale.subtotal;
  d.discountAmount = sale.discountAmount;
  d.taxAmount = sale.taxAmount;
  d.grandTotal = sale.grandTotal;
  d.paymentMethod = sale.paymentMethod;
  d.pointsEarned = sale.pointsEarned;
  // The sale record names no cashier; a reprint reads "Kasir" as the
  // checkout does rather than showing the customer's name as the cashier.
  d.cashierName = QStringLiteral("Kasir");
  d.customerName = sale.customerName;
  for (const SaleItemResponse& line : sale.items) {
    ReceiptData::Item item;
    item.productName = line.productName;
    item.quantity = line.quantity;
    item.unitPrice = line.unitPrice;
    item.variantName = line.variantName;
    if (withModifiers) {
      for (const SaleItemModifierResponse& modifier : line.modifiers) item.modifiers << modifier.label();
    }
    d.items << item;
  }
  return d;
}

}  // namespace

ReceiptData ReceiptData::afterSale(const SaleResponse& sale, double amountPaid) {
  ReceiptData d = fromSale(sale, true);
  d.amountPaid = amountPaid;
  const double difference = amountPaid - sale.grandTotal;
  // Also 0 when the difference is no number at all.
  d.changeAmount = difference > 0 ? difference : 0.0;
  return d;
}

ReceiptData ReceiptData::forReprint(const SaleResponse& sale) {
  ReceiptData d = fromSale(sale, false);
  d.amountPaid = sale.amountPaid;
  d.changeAmount = sale.changeAmount;
  d.isReprint = true;
  return d;
}
