/*
 * Routes all receipt printing through one process-wide object, choosing by the printer kind stored
 * in preferences. The kind and saved printer are kept by SavedPrinter; connection calls go to the
 * owned network link or the shared serial printer service. Printing reads the kind, refuses None,
 * asks rawSinkFor for a sink on the live connection and hands it to ReceiptWriter. A serial
 * receipt is collected in a SerialSink so the port gets it in one write. The paper size is kept
 * both in preferences and in the receipt settings.
 */
#include "services/printing/printer_service.h"

#include "config/preference_keys.h"
#include "services/printing/printer_log.h"
#include "services/printing/receipt_settings_service.h"
#include "services/printing/receipt_writer.h"
#include "services/session/preferences.h"

namespace {

// Collects a serial receipt and writes it in one go when flushed.
class SerialSink : public RawSink {
 public:
  explicit SerialSink(SerialPrinterService& serial) : serial_(serial) {}
  void add(const QByteArray& bytes) override { buffer_.append(bytes); }
  // An empty buffer writes nothing; otherwise the whole receipt goes out in one write followed by
  // the port's flush, and only then is the buffer emptied.
  QCoro::Task<> flush() override {
    if (buffer_.isEmpty()) co_return;
    co_await serial_.writeBytes(buffer_);
    co_await serial_.flush();
    buffer_.clear();
  }

 private:
  SerialPrinterService& serial_;
  QByteArray buffer_;
};

}  // namespace

// Built on first call and shared after that; its serial_ binds to the serial service's own
// instance when it is constructed.
PrinterService& PrinterService::instance() {
  static PrinterService service;
  return service;
}

// Only the network link and the clock are reset; the serial service and the stored kind and
// printer stay as they are.
void PrinterService::resetForTesting() {
  network_.resetForTesting();
  clock_ = nullptr;
}

// ---- kinds and the saved printer -------------------------------------------------

PrinterKind PrinterService::getPrinterType() const { return SavedPrinter::storedKind(); }

void PrinterService::setPrinterType(PrinterKind kind) { SavedPrinter::storeKind(kind); }

std::optional<SavedPrinter> PrinterService::getSavedPrinter() const { return SavedPrinter::load(); }

void PrinterService::saveSerialPrinter(const QString& portName, int baudRate, const QString& displayName) {
  SavedPrinter::saveSerial(portName, baudRate, displayName);
}

void PrinterService::saveNetworkPrinter(const QString& address, const QString& port) {
  SavedPrinter::saveNetwork(address, port);
}

void PrinterService::clearSavedPrinter() { SavedPrinter::clear(); }

// ---- connections ----------------------------------------------------------------

QCoro::Task<bool> PrinterService::connectNetwork(QString address, int port) {
  QCoro::Task<bool> connecting = network_.connect(std::move(address), port);
  co_return co_await std::move(connecting);
}

QCoro::Task<bool> PrinterService::connectSerial(QString portName, std::optional<int> baudRate) {
  QCoro::Task<bool> connecting = serial_.connect(std::move(portName), baudRate);
  co_return co_await std::move(connecting);
}

// Connects only what was saved: no saved printer, an empty address or port name, or any other kind
// gives false, while an existing connection of the stored kind gives true without reconnecting.
QCoro::Task<bool> PrinterService::autoConnectSavedPrinter() {
  const std::optional<SavedPrinter> saved = getSavedPrinter();
  if (!saved) co_return false;
  if (isConnected()) co_return true;
  if (saved->kind == PrinterKind::Network) {
    if (saved->ip.isEmpty()) co_return false;
    QCoro::Task<bool> connecting = connectNetwork(saved->ip, saved->networkPort());
    co_return co_await std::move(connecting);
  }
  if (saved->kind == PrinterKind::Serial) {
    const QString portName = saved->portName;
    if (portName.isEmpty()) co_return false;
    // A serial port is opened only when it is among the ports listed right now; otherwise a line
    // naming the port is logged and the result is false.
    for (const SerialPortOption& option : serial_.listPorts()) {
      if (option.portName != portName) continue;
      QCoro::Task<bool> connecting = connectSerial(portName, saved->baud);
      co_return co_await std::move(connecting);
    }
    PrinterLog::line("Port " + portName + " tidak tersedia");
    co_return false;
  }
  co_return false;
}

// With kind None this is isBluetoothEnabled, which always answers false here.
bool PrinterService::isConnected() {
  switch (getPrinterType()) {
    case PrinterKind::Network: return network_.isConnected();
    case PrinterKind::Serial: return serial_.isConnected();
    case PrinterKind::None: break;
  }
  return isBluetoothEnabled();
}

bool PrinterService::checkConnected() {
  PrinterLog::line("checkConnected type: " + PrinterKinds::toStored(getPrinterType()));
  return isConnected();
}

bool PrinterService::isSerialConnected() const { return serial_.isConnected(); }

// Closes only the connection of the stored kind; with None there is nothing to close and the
// answer is true.
QCoro::Task<bool> PrinterService::disconnect() {
  const PrinterKind kind = getPrinterType();
  if (kind == PrinterKind::Network) co_return co_await disconnectNetwork();
  if (kind == PrinterKind::Serial) co_return co_await disconnectSerial();
  co_return true;
}

QCoro::Task<bool> PrinterService::disconnectNetwork() {
  QCoro::Task<bool> closing = network_.disconnect();
  co_return co_await std::move(closing);
}

QCoro::Task<bool> PrinterService::disconnectSerial() {
  QCoro::Task<bool> closing = serial_.disconnect();
  co_return co_await std::move(closing);
}

QList<SerialPortOption> PrinterService::listSerialPorts() { return serial_.listPorts(); }

// ---- paper ------------------------------------------------------------------------

QCoro::Task<int> PrinterService::getPaperSize() {
  // Read before the try, so a failing preferences store reaches the caller, while a failing
  // settings read falls back to this value.
  const int fallback = int(Preferences::get(PreferenceKeys::printerPaperSize));
  try {
    QCoro::Task<ReceiptSettings> reading = ReceiptSettingsService::instance().getSettings();
    const ReceiptSettings settings = co_await std::move(reading);
    co_return settings.paperSizeMm();
  } catch (...) {
    co_return fallback;
  }
}

void PrinterService::setPaperSize(int millimetres) {
  // Only 76 and 80 are kept; any other value, say 60 or 0, is stored as 58. A failure saving to
  // the receipt settings is swallowed once preferences hold the size.
  const int size = (millimetres == 76 || millimetres == 80) ? millimetres : 58;
  Preferences::set(PreferenceKeys::printerPaperSize, size);
  try {
    ReceiptSettingsService::instance().savePaperSizeLocal(size);
  } catch (...) {
  }
}

// ---- printing ---------------------------------------------------------------------

std::unique_ptr<RawSink> PrinterService::rawSinkFor(PrinterKind kind) {
  // Any kind but Serial takes the network link's sink, so the print calls reject None first; a
  // null network sink means the link is not connected.
  if (kind == PrinterKind::Serial) {
    if (serial_.isConnected()) return std::make_unique<SerialSink>(serial_);
    PrinterLog::line(QStringLiteral("Serial not connected"));
    return nullptr;
  }
  std::unique_ptr<RawSink> sink = network_.sink();
  if (!sink) PrinterLog::line(QStringLiteral("Network not connected"));
  return sink;
}

QCoro::Task<bool> PrinterService::printSaleReceipt(ReceiptData data) {
  const PrinterKind kind = getPrinterType();
  PrinterLog::line("Printing sale receipt via " + PrinterKinds::toStored(kind));
  // None is the Bluetooth kind, which cannot print here, so nothing is attempted.
  if (kind == PrinterKind::None) {
    PrinterLog::line(QStringLiteral("BT not supported"));
    co_return false;
  }
  auto sink = rawSinkFor(kind);
  if (!sink) co_return false;
  co_return co_await printRawSaleReceipt(*sink, std::move(data));
}

QCoro::Task<bool> PrinterService::printTestReceipt() {
  const PrinterKind kind = getPrinterType();
  PrinterLog::line("Printing via " + PrinterKinds::toStored(kind));
  if (kind == PrinterKind::None) {
    PrinterLog::line(QStringLiteral("BT not supported on this platform"));
    co_return false;
  }
  auto sink = rawSinkFor(kind);
  if (!sink) co_return false;
  co_return co_await printRawTestReceipt(*sink);
}

// clock_, set by setClockForTesting and emptied by resetForTesting, is handed to the writer for
// the date line.
QCoro::Task<bool> PrinterService::printRawSaleReceipt(RawSink& sink, ReceiptData data) {
  return ReceiptWriter::writeSale(sink, std::move(data), clock_);
}

QCoro::Task<bool> PrinterService::printRawTestReceipt(RawSink& sink) { return ReceiptWriter::writeTest(sink); }
