#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "models/receipt_data.h"
#include "models/receipt_settings.h"
#include "services/app/shared_outcome.h"
#include "services/printing/serial_printer_service.h"



// The one way the program reaches its receipt printer: the printer kind and
// saved printer in the preferences store, the network connection, the serial
// printer, and the two receipts. No operation throws for a printer problem;
// only a failing preferences store reaches the caller.
class PrinterService {
 public:
  static PrinterService& instance();

  // "type" and the kind's keys (see getSavedPrinter).
  using SavedPrinter = QMap<QString, QString>;

  struct BluetoothDevice {
    QString name;
    QString address;
  };

  // The destination of one print.
  class RawSink {
   public:
    virtual ~RawSink() = default;
    virtual void add(const QByteArray& bytes) = 0;
    virtual QCoro::Task<> flush() = 0;
  };

  QCoro::Task<QString> getPrinterType();
  QCoro::Task<> setPrinterType(QString kind);
  QCoro::Task<std::optional<SavedPrinter>> getSavedPrinter();
  QCoro::Task<> saveSerialPrinter(QString portName, int baudRate, QString displayName);
  QCoro::Task<> saveNetworkPrinter(QString address, QString port);
  QCoro::Task<> clearSavedPrinter();

  QCoro::Task<bool> connectNetwork(QString address, int port);
  QCoro::Task<bool> connectSerial(QString portName, std::optional<int> baudRate);
  QCoro::Task<bool> autoConnectSavedPrinter();
  QCoro::Task<bool> isConnected();
  QCoro::Task<bool> checkConnected();
  bool isSerialConnected() const;
  QCoro::Task<bool> disconnect();
  QCoro::Task<bool> disconnectNetwork();
  QCoro::Task<bool> disconnectSerial();
  QList<SerialPortOption> listSerialPorts();

  QCoro::Task<int> getPaperSize();
  QCoro::Task<> setPaperSize(int millimetres);

  QCoro::Task<bool> isBluetoothEnabled();
  QCoro::Task<QList<BluetoothDevice>> scanDevices();

  QCoro::Task<bool> printSaleReceipt(ReceiptData data);
  QCoro::Task<bool> printTestReceipt();

  // The layouts, written to any sink; true once the sink is flushed.
  QCoro::Task<bool> _printRawSaleReceipt(RawSink& sink, ReceiptData data);
  QCoro::Task<bool> _printRawTestReceipt(RawSink& sink);
  std::unique_ptr<RawSink> _rawSinkFor(const QString& kind);

  static QByteArray _receiptInitBytes();
  static int _lineWidth(int paperMm);
  static QString _centerText(const QString& text, int width);
  // One line as the printer gets it: its printable bytes and a line feed.
  static QByteArray _encodeLine(const QString& text);
  // The logo block for the settings, or nothing; never throws.
  static QByteArray _logoBlock(const ReceiptSettings& settings, int width);

  static constexpr int kDefaultNetworkPort = 9100;
  static constexpr int kConnectAttempts = 3;
  static constexpr const char* kTag = "[PrinterService]";

  // Test seams: the pause between connection attempts (2 s) and the clock
  // of the date line.
  void setRetryPauseForTesting(std::chrono::milliseconds pause) { _retryPause = pause; }
  void setClockForTesting(std::function<QDateTime()> clock) { _clock = std::move(clock); }
  void resetForTesting();
  QTcpSocket* socketForTesting() const { return _socket; }

 private:
  PrinterService() = default;
  friend class PrinterSocketSink;
  void _dropSocket();
  bool _networkUsable();
  QCoro::Task<bool> _connectNetworkOnce(QString address, int port);

  // The service's own socket, deleted when it is replaced or dropped.
  QPointer<QTcpSocket> _socket;
  // The connect in flight and its target: a second caller for the same
  // printer shares its outcome instead of opening a second connection.
  std::shared_ptr<SharedOutcome<bool>> _pendingConnect;
  QString _pendingTarget;
  bool _networkConnected = false;
  SerialPrinterService& _serial = SerialPrinterService::instance();
  std::chrono::milliseconds _retryPause{2000};
  std::function<QDateTime()> _clock;
};
