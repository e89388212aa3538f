#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "models/receipt_settings.h"
#include "models/receipt_data.h"

// The text of the two receipts, line by line, for the paper width and the
// switches and texts of the receipt settings. Every line fits the paper: the
// receipt breaks long ones itself, between words and never inside an amount,
// because a printer that wraps cuts wherever the column ends. The printer
// service encodes these lines for the printer; the receipt settings screen
// shows the same lines as its preview, so the two never tell different
// stories.
class ReceiptLayout {
 public:
  // Characters per line: 48 on 80 mm paper, 40 on 76 mm, 32 otherwise.
  static int lineWidth(int paperMm);
  // Blanks in front of a text shorter than the width; longer texts unchanged.
  static QString centerText(const QString& text, int width);
  // day/month/year hour:minute, two digits each except the year.
  static QString printDate(const QDateTime& time);

  // The logo block stands before the first line only when this holds (and
  // the file can be read).
  static bool wantsLogo(const ReceiptSettings& settings);

  // The lines after the logo and before the closing feeds, each in its
  // printed form and no longer than the paper's line.
  static QStringList saleLines(const ReceiptSettings& settings, const ReceiptData& sale, const QDateTime& printedAt);
  static QStringList testLines(const ReceiptSettings& settings);

  static constexpr const char* kFallbackStoreName = "KAVERON POS";
  static constexpr const char* kBrandLine = "Powered by Kaveron";
};
