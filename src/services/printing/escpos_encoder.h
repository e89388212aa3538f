#pragma once

#include <QByteArray>

#include "models/receipt_settings.h"

// The printer commands of a receipt around its text lines (which
// ReceiptCharset encodes): the initialisation that every receipt starts with,
// the logo as a raster image and the closing feeds.
class EscPosEncoder {
 public:
  // Reset, the standard font, normal size.
  static QByteArray initBytes();
  // The logo block for the settings on paper `width` characters wide, or
  // nothing (no logo wanted, or it could not be read: logged, never thrown).
  static QByteArray logoBlock(const ReceiptSettings& settings, int width);
  static QByteArray closingFeeds();
};
