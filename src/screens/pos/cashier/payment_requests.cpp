/*
 * Builds the request bodies for a direct sale, a new open bill, a round of items added to a bill
 * and a bill's settlement, plus the PaymentShown records of what the cashier saw. Every item list
 * comes from linesOf, one payload per cart line in cart order. The customer id and voucher code
 * are set only when the cart has them.
 */
#include "screens/pos/cashier/payment_requests.h"

#include "screens/pos/cashier/cart.h"

namespace PaymentRequests {

namespace {

QList<SaleItemPayload> linesOf(const Cart& cart) {
  QList<SaleItemPayload> items;
  for (const CartItem& line : cart.lines()) items.push_back(line.toSaleItem());
  return items;
}

}  // namespace

CreateSaleRequest sale(const Cart& cart, const CheckoutTotals& totals, const PaymentResult& payment) {
  CreateSaleRequest request;
  if (cart.customer()) request.customerId = cart.customer()->id;
  request.paymentMethod = payment.paymentMethod;
  request.discountAmount = totals.globalDiscountAmount;
  // A direct sale always sends zero tax and zero redeemed points; the whole-cart discount goes as
  // the computed amount from totals.
  request.taxAmount = 0.0;
  request.pointsRedeemed = 0;
  request.amountPaid = payment.amountPaid;
  request.loyaltyType = cart.loyaltyType();
  if (cart.voucher()) request.voucherCode = cart.voucher()->code;
  request.orderName = payment.orderName;
  request.items = linesOf(cart);
  return request;
}

OpenBillRequest billSave(const Cart& cart, const BillInfoResult& info, const CheckoutTotals& totals) {
  OpenBillRequest request;
  if (cart.customer()) request.customerId = cart.customer()->id;
  request.orderName = info.orderName;
  request.guestCount = info.guestCount;
  request.discountAmount = totals.globalDiscountAmount;
  request.discountType = cart.discountType();
  request.discountValue = cart.discountValue();
  request.items = linesOf(cart);
  return request;
}

// A round carries only the version and the lines, with no customer or discount.
AddBillItemsRequest round(qint64 version, const Cart& cart) {
  AddBillItemsRequest request;
  request.version = version;
  request.items = linesOf(cart);
  return request;
}

// Settlement sends no lines, only the version, the payment and the loyalty choices.
SettleBillRequest settlement(qint64 version, const PaymentResult& payment, const Cart& cart) {
  SettleBillRequest request;
  request.version = version;
  request.paymentMethod = payment.paymentMethod;
  request.amountPaid = payment.amountPaid;
  request.loyaltyType = cart.loyaltyType();
  if (cart.voucher()) request.voucherCode = cart.voucher()->code;
  return request;
}

PaymentShown saleShown(const PaymentResult& payment, const CheckoutTotals& totals) {
  // Built on settlementShown, adding only the order name.
  PaymentShown shown = settlementShown(payment, totals);
  shown.orderName = payment.orderName;
  return shown;
}

PaymentShown billSaveShown(const BillInfoResult& info) {
  PaymentShown shown;
  shown.orderName = info.orderName;
  shown.guestCount = info.guestCount;
  return shown;
}

PaymentShown settlementShown(const PaymentResult& payment, const CheckoutTotals& totals) {
  PaymentShown shown;
  shown.paymentMethod = payment.paymentMethod;
  shown.amountPaid = payment.amountPaid;
  shown.total = totals.payableTotal;
  return shown;
}

}  // namespace PaymentRequests
