/*
 * Saves, loads and forgets the last connected printer in the preferences store, while
 * SerialPrinterService keeps the serial port name and baud rate under its own keys. load returns a
 * SavedPrinter only when the stored kind has the data it needs.
 */
#include "services/printing/saved_printer.h"

#include "config/preference_keys.h"
#include "services/printing/serial_printer_service.h"
#include "services/session/preferences.h"

namespace Key = PreferenceKeys;

int SavedPrinter::networkPort() const {
  bool ok = false;
  // For example "9101" gives 9101, while an empty or non-numeric text gives 9100.
  const int number = port.toInt(&ok);
  return ok ? number : kDefaultNetworkPort;
}

PrinterKind SavedPrinter::storedKind() { return PrinterKinds::fromStored(Preferences::get(Key::printerType)); }

void SavedPrinter::storeKind(PrinterKind kind) { Preferences::set(Key::printerType, PrinterKinds::toStored(kind)); }

std::optional<SavedPrinter> SavedPrinter::load() {
  SavedPrinter saved;
  saved.kind = storedKind();
  const std::optional<QString> name = Preferences::find(Key::printerName);
  if (saved.kind == PrinterKind::Serial) {
    SerialPrinterService& serial = SerialPrinterService::instance();
    const std::optional<QString> portName = serial.getSavedPortName();
    if (!portName) return std::nullopt;
    saved.portName = *portName;
    saved.baud = serial.getSavedBaudRate();
    // A stored display name wins; the fixed name fills in only when none is stored.
    saved.name = name.value_or(QString::fromLatin1(kSerialName));
    return saved;
  }
  if (saved.kind == PrinterKind::Network) {
    saved.ip = Preferences::get(Key::printerIp);
    if (saved.ip.isEmpty()) return std::nullopt;
    saved.port = Preferences::get(Key::printerPort);
    saved.name = name.value_or(QString::fromLatin1(kNetworkName));
    return saved;
  }
  return std::nullopt;
}

void SavedPrinter::saveNetwork(const QString& address, const QString& port) {
  Preferences::set(Key::printerIp, address);
  Preferences::set(Key::printerPort, port);
  // The display name is always reset to the fixed network name, replacing any earlier one.
  Preferences::set(Key::printerName, QString::fromLatin1(kNetworkName));
  storeKind(PrinterKind::Network);
}

void SavedPrinter::saveSerial(const QString& portName, int baudRate, const QString& displayName) {
  SerialPrinterService::instance().savePrinter(portName, baudRate);
  Preferences::set(Key::printerName, displayName);
  storeKind(PrinterKind::Serial);
}

void SavedPrinter::clear() {
  Preferences::remove(Key::printerName);
  Preferences::remove(Key::printerIp);
  Preferences::remove(Key::printerPort);
  Preferences::remove(Key::printerType);
  // The serial port and baud rate are removed through the service, which owns those keys.
  SerialPrinterService::instance().clearSavedPrinter();
}
