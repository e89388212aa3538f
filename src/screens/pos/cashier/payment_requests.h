#pragma once

#include "models/add_bill_items_request.h"
#include "models/checkout_totals.h"
#include "models/create_sale_request.h"
#include "models/open_bill_request.h"
#include "models/settle_bill_request.h"
#include "screens/pos/cashier/bill_info_result.h"
#include "screens/pos/cashier/payment_result.h"
#include "services/sales/payment_attempt.h"

class Cart;

// The one place the cashier's four requests are made from the cart, its
// choices and what the pages answered, with what the cashier was shown for
// each: a retry in doubt shows that again, fixed.
namespace PaymentRequests {

// The sale: the customer, the payment, the whole-cart discount amount, the
// loyalty type and voucher, the order name, the lines in cart order.
CreateSaleRequest sale(const Cart& cart, const CheckoutTotals& totals, const PaymentResult& payment);
// A new bill: the customer, name and guest count, the whole-cart discount
// (amount, type and value, only with an amount above 0), the lines.
OpenBillRequest billSave(const Cart& cart, const BillInfoResult& info, const CheckoutTotals& totals);
// The cart's lines added to the bill at `version`.
AddBillItemsRequest round(qint64 version, const Cart& cart);
// Paying the bill at `version`, with the cart's loyalty type and voucher.
SettleBillRequest settlement(qint64 version, const PaymentResult& payment, const Cart& cart);

// What the payment page showed for the sale: the payment, its order name and
// the amount it asked for.
PaymentShown saleShown(const PaymentResult& payment, const CheckoutTotals& totals);
// What the bill-info sheet showed: the name and guest count.
PaymentShown billSaveShown(const BillInfoResult& info);
// What the payment page showed for the bill: the payment and the amount it asked for.
PaymentShown settlementShown(const PaymentResult& payment, const CheckoutTotals& totals);

}  // namespace PaymentRequests
