#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include "models/open_bill.h"
#include "screens/pos/cashier/bill_info_result.h"

// The open-bill rules without widgets: the bill-info sheet's answer, the texts
// of the cards and the banner, and the failure texts.
class BillRules {
 public:
  static constexpr const char* kNotHttpText = "Terjadi kesalahan";

  // The sheet's two fields as the sheet answers them.
  static BillInfoResult billInfo(const QString& name, const QString& guests);
  // A whole number (blanks around it allowed), else none.
  static std::optional<qint64> readGuestCount(const QString& text);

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
};
