#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "models/receipt_data.h"
#include "services/printing/network_printer_link.h"
#include "services/printing/printer_kind.h"
#include "services/printing/raw_sink.h"
#include "services/printing/saved_printer.h"
#include "services/printing/serial_printer_service.h"

// The one way the program reaches its receipt printer: the printer kind and
// saved printer, the network link, the serial printer, and the two receipts.
// No operation throws for a printer problem; only a failing preferences store
// reaches the caller. What only reads or writes this computer's settings
// answers at once; what waits for a printer or the server is asynchronous.
class PrinterService {
 public:
  static PrinterService& instance();

  struct BluetoothDevice {
    QString name;
    QString address;
  };

  PrinterKind getPrinterType() const;
  void setPrinterType(PrinterKind kind);
  std::optional<SavedPrinter> getSavedPrinter() const;
  void saveSerialPrinter(const QString& portName, int baudRate, const QString& displayName);
  void saveNetworkPrinter(const QString& address, const QString& port);
  void clearSavedPrinter();

  QCoro::Task<bool> connectNetwork(QString address, int port);
  QCoro::Task<bool> connectSerial(QString portName, std::optional<int> baudRate);
  QCoro::Task<bool> autoConnectSavedPrinter();
  // By the stored kind; none chosen is never connected.
  bool isConnected();
  // isConnected, after a diagnostic line naming the kind.
  bool checkConnected();
  bool isSerialConnected() const;
  QCoro::Task<bool> disconnect();
  QCoro::Task<bool> disconnectNetwork();
  QCoro::Task<bool> disconnectSerial();
  QList<SerialPortOption> listSerialPorts();

  // The receipt settings' paper size (asking the server), else the stored one.
  QCoro::Task<int> getPaperSize();
  void setPaperSize(int millimetres);

  bool isBluetoothEnabled() const { return false; }
  QList<BluetoothDevice> scanDevices() const { return {}; }

  QCoro::Task<bool> printSaleReceipt(ReceiptData data);
  QCoro::Task<bool> printTestReceipt();

  // The two receipts written to any sink; true once the sink is flushed.
  QCoro::Task<bool> printRawSaleReceipt(RawSink& sink, ReceiptData data);
  QCoro::Task<bool> printRawTestReceipt(RawSink& sink);
  // The sink of the kind's connection, or none when it is not connected.
  std::unique_ptr<RawSink> rawSinkFor(PrinterKind kind);

  // Test seams: the pause between network connection attempts (2 s) and the
  // clock of the date line.
  void setRetryPauseForTesting(std::chrono::milliseconds pause) { network_.setRetryPauseForTesting(pause); }
  void setClockForTesting(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  void resetForTesting();
  QTcpSocket* socketForTesting() const { return network_.socketForTesting(); }

 private:
  PrinterService() = default;

  NetworkPrinterLink network_;
  SerialPrinterService& serial_ = SerialPrinterService::instance();
  std::function<QDateTime()> clock_;
};
