#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include "models/applied_voucher.h"
#include "models/cart_item.h"
#include "models/customer.h"
#include "models/discount_type.h"
#include "models/json_reader.h"
#include "models/open_bill.h"
#include "screens/pos/bills/bill_info_result.h"
#include "screens/pos/checkout/payment_result.h"

// The open-bill rules without widgets: the request bodies, the texts of the
// cards and the banner, the failure texts, and how a bill read again after a
// lost answer tells whether the lines sent reached it.
class BillRules {
 public:
  static constexpr const char* kNotHttpText = "Terjadi kesalahan";

  // The sheet's two fields as the sheet answers them.
  static BillInfoResult billInfo(const QString& name, const QString& guests);
  // A whole number (blanks around it allowed), else none.
  static std::optional<qint64> readGuestCount(const QString& text);

  // POST "/bills": customer_id, order_name, guest_count, the three discount
  // keys (only with a discount amount above 0) and items, in that order.
  static Json saveBody(const QList<CartItem>& cart, const std::optional<Customer>& customer, const BillInfoResult& info,
                       DiscountType discountType, double discountValue, double discountAmount);
  // POST "/bills/{id}/items".
  static Json addItemsBody(qint64 version, const QList<CartItem>& cart);
  // POST "/bills/{id}/settle".
  static Json settleBody(qint64 version, const PaymentResult& payment, const std::optional<QString>& loyaltyType,
                         const std::optional<AppliedVoucher>& voucher);
  // What makes the new bill's transaction: everything but its name and guest
  // count, which a retry enters afresh (and which go out as first entered).
  static QByteArray saveFingerprint(const Json& body);
  // What makes the settlement's transaction: everything but the payment,
  // which a retry enters afresh (and which goes out as first entered).
  static QByteArray settleFingerprint(qint64 billId, const Json& body);

  // "" without an opening time; "baru saja" below a minute; "45m", "2j", "2j 5m".
  static QString elapsedFrom(const std::optional<QDateTime>& openedAt, const QDateTime& now);
  // The card's second line: the pieces, then the elapsed time when known.
  static QString cardSubtitle(const OpenBill& bill, const QDateTime& now);
  // The banner's lines: "Bill: " and the label ("-" without one); the lines
  // already on the bill (lines, not pieces) and its total.
  static QString bannerTitle(const std::optional<QString>& label);
  static QString bannerSubtitle(qsizetype sentLines, double billTotal);

  // The red snack bar's text for a failed bill action: the server's "message"
  // when the answer carries one, else `fixedText`; not an HTTP failure at all:
  // "Terjadi kesalahan".
  static QString failureText(const std::exception& error, const QString& fixedText);
  // After a lost answer to adding `sentLines` lines at `sentVersion` to a bill
  // that held `knownLines`: the re-read bill counts as holding them when its
  // version moved past the one sent and it gained at least that many lines.
  static bool roundApplied(qint64 sentVersion, qsizetype knownLines, qsizetype sentLines, const OpenBill& reread);
};
