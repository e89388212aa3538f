/*
 * Reads a recorded sale with its lines, as the server returns it.
 */
#include "models/sale_response.h"

#include "models/record_list.h"

SaleResponse SaleResponse::fromJson(const Json& json) {
  JsonRead::requireObject(json, "sale");
  SaleResponse s;
  s.id = JsonRead::integer(json, "id");
  s.invoiceNumber = JsonRead::text(json, "invoice_number");
  s.status = JsonRead::text(json, "status");
  s.subtotal = JsonRead::number(json, "subtotal");
  s.discountAmount = JsonRead::number(json, "discount_amount");
  s.taxAmount = JsonRead::number(json, "tax_amount");
  s.grandTotal = JsonRead::number(json, "grand_total");
  s.paymentMethod = JsonRead::text(json, "payment_method");
  s.amountPaid = JsonRead::number(json, "amount_paid");
  s.changeAmount = JsonRead::number(json, "change_amount");
  s.pointsEarned = JsonRead::integer(json, "points_earned");
  s.createdAt = JsonRead::date(json, "created_at");
  // Absent or null items give an empty list, but one line that does not read fails the whole sale.
  s.items = RecordList::read<SaleItemResponse>(json, "items");
  // customerName is set only when a customer object is present.
  if (const Json* customer = JsonRead::object(json, "customer")) s.customerName = JsonRead::optText(*customer, "name");
  return s;
}
