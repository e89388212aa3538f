/*
 * Builds the raw byte blocks that surround a receipt's text: a fixed start sequence, an optional
 * raster logo and trailing newlines.
 */
#include "services/printing/escpos_encoder.h"

#include <exception>

#include "raster/receipt_logo_raster.h"
#include "services/printing/printer_log.h"
#include "services/printing/receipt_layout.h"

// The explicit length of 8 keeps the embedded zero bytes, where the plain C-string constructor
// would stop at the first one.
QByteArray EscPosEncoder::initBytes() { return QByteArray("\x1B\x40\x1B\x4D\x00\x1D\x21\x00", 8); }

QByteArray EscPosEncoder::logoBlock(const ReceiptSettings& settings, int width) {
  if (!ReceiptLayout::wantsLogo(settings)) return {};
  try {
    return ReceiptLogoRaster::fromFile(*settings.logoPath, width * 12);
  } catch (const std::exception& e) {
    PrinterLog::line(QString("Logo error: ") + e.what());
  } catch (...) {
    PrinterLog::line(QStringLiteral("Logo error: unknown"));
  }
  return {};
}

QByteArray EscPosEncoder::closingFeeds() { return QByteArray("\n\n\n\n"); }
