/*
 * Maps a printer kind to and from its stored text; reading needs an exact match, and None is
 * written as "bluetooth", which reads back as None.
 */
#include "services/printing/printer_kind.h"

namespace PrinterKinds {

PrinterKind fromStored(const QString& text) {
  if (text == QLatin1String("network")) return PrinterKind::Network;
  if (text == QLatin1String("serial")) return PrinterKind::Serial;
  return PrinterKind::None;
}

QString toStored(PrinterKind kind) {
  switch (kind) {
    case PrinterKind::Network: return QStringLiteral("network");
    case PrinterKind::Serial: return QStringLiteral("serial");
    case PrinterKind::None: break;
  }
  return QStringLiteral("bluetooth");
}

}  // namespace PrinterKinds
