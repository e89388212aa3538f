/*
 * Holds the bill-mode state: enter and exit both advance session_, while take refreshes version,
 * total and lines without advancing it, so later answers about the same bill still match.
 */
#include "screens/pos/cashier/open_bill_session.h"

#include "screens/pos/cashier/cart.h"

OpenBillSession::OpenBillSession(QObject* parent) : QObject(parent) {}

CheckoutTotals OpenBillSession::totalsWith(const Cart& cart) const { return cart.totals(isActive(), total_); }

void OpenBillSession::enter(const OpenBill& bill) {
  ++session_;
  id_ = bill.id;
  label_ = bill.displayLabel();
  take(bill);
}

void OpenBillSession::take(const OpenBill& bill) {
  version_ = bill.version;
  total_ = bill.grandTotal;
  sentItems_ = bill.items;
  emit changed();
}

// Leaves openBillCount_ as it is.
void OpenBillSession::exit() {
  ++session_;
  id_.reset();
  version_ = 0;
  total_ = 0.0;
  label_.reset();
  sentItems_.clear();
  emit changed();
}

void OpenBillSession::setOpenBillCount(int count) {
  if (count == openBillCount_) return;
  openBillCount_ = count;
  emit changed();
}
