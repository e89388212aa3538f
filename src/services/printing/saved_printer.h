#pragma once

#include <QString>

#include <optional>

#include "services/printing/printer_kind.h"

// The printer the user connected last, as the preferences store keeps it: its
// kind and, by kind, the network address and port or the serial port and
// baud rate, with a display name. Only a network or serial printer is ever
// saved.
struct SavedPrinter {
  PrinterKind kind = PrinterKind::None;
  QString name;
  // A network printer: the address and the port as it was typed.
  QString ip;
  QString port;
  // A serial printer.
  QString portName;
  int baud = 0;

  // The port as a number: 9100 when the stored text is not one.
  int networkPort() const;

  bool operator==(const SavedPrinter&) const = default;

  // The stored kind ("bluetooth" when nothing is stored reads as none).
  static PrinterKind storedKind();
  static void storeKind(PrinterKind kind);
  // None when the kind is none, a serial kind has no port name or a network
  // kind no address.
  static std::optional<SavedPrinter> load();
  static void saveNetwork(const QString& address, const QString& port);
  static void saveSerial(const QString& portName, int baudRate, const QString& displayName);
  // Forgets the printer and its kind; the paper size stays.
  static void clear();

  static constexpr int kDefaultNetworkPort = 9100;
  static constexpr const char* kNetworkName = "Network Printer";
  static constexpr const char* kSerialName = "Printer Serial";
};
