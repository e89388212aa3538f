#include "services/printing/printer_service.h"

#include <QCoroAbstractSocket>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDebug>
#include <QTcpSocket>

#include <exception>
#include <stdexcept>

#include "models/formatters.h"
#include "raster/receipt_logo_raster.h"
#include "services/printing/receipt_layout.h"
#include "services/printing/receipt_charset.h"
#include "services/session/preferences.h"
#include "services/printing/receipt_settings_service.h"
#include "services/app/log_categories.h"

namespace {

void diag(const QString& text) { qCDebug(lcPrinting).noquote() << QString(PrinterService::kTag) + " " + text; }

namespace Key {
const QString type = QStringLiteral("printer_type");
const QString name = QStringLiteral("printer_name");
const QString ip = QStringLiteral("printer_ip");
const QString port = QStringLiteral("printer_port");
const QString paperSize = QStringLiteral("printer_paper_size");
}  // namespace Key

const QString kBluetooth = QStringLiteral("bluetooth");
const QString kNetwork = QStringLiteral("network");
const QString kSerial = QStringLiteral("serial");

// How long a flush may wait for the socket to take the receipt.
constexpr std::chrono::milliseconds kFlushTimeout{30000};

class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

QString errorText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// Collects a serial receipt and writes it in one go when flushed.
class SerialSink : public PrinterService::RawSink {
 public:
  explicit SerialSink(SerialPrinterService& serial) : serial_(serial) {}
  void add(const QByteArray& bytes) override { buffer_.append(bytes); }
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

// Collects the receipt and hands it to the socket in one write when flushed
// (the printer gets it as one stream, not the first bytes while the settings
// are still being read). A failed write or a socket that is no longer
// connected clears the network state, so the next connect starts afresh
// instead of answering "connected" over a dead link.
class PrinterSocketSink : public PrinterService::RawSink {
 public:
  PrinterSocketSink(PrinterService& owner, QTcpSocket* socket) : owner_(owner), socket_(socket) {}
  void add(const QByteArray& bytes) override {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) fail();
    buffer_.append(bytes);
  }
  QCoro::Task<> flush() override {
    if (!buffer_.isEmpty()) {
      if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState || socket_->write(buffer_) != buffer_.size())
        fail();
      buffer_.clear();
    }
    while (socket_ && socket_->bytesToWrite() > 0) {
      if (socket_->state() != QAbstractSocket::ConnectedState) fail();
      const auto written = co_await qCoro(socket_.data()).waitForBytesWritten(kFlushTimeout);
      if (!written) fail();
    }
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) fail();
  }

 private:
  [[noreturn]] void fail() {
    const QString reason = socket_ ? socket_->errorString() : QStringLiteral("socket closed");
    owner_._networkConnected = false;
    throw PrintError("network write failed: " + reason);
  }

  PrinterService& owner_;
  QPointer<QTcpSocket> socket_;
  QByteArray buffer_;
};

PrinterService& PrinterService::instance() {
  static PrinterService service;
  return service;
}

void PrinterService::resetForTesting() {
  _dropSocket();
  _pendingConnect.reset();
  _networkConnected = false;
  _retryPause = std::chrono::milliseconds(2000);
  _clock = nullptr;
}

void PrinterService::_dropSocket() {
  if (_socket) {
    QTcpSocket* old = _socket;
    _socket = nullptr;
    old->disconnect();
    old->abort();
    old->deleteLater();
  }
}

// The socket's own state counts: a link that the printer dropped is not
// connected any more.
bool PrinterService::_networkUsable() {
  if (_networkConnected && (!_socket || _socket->state() != QAbstractSocket::ConnectedState)) {
    _networkConnected = false;
  }
  return _networkConnected && _socket;
}

// ---- kinds and the saved printer -------------------------------------------------

QCoro::Task<QString> PrinterService::getPrinterType() {
  co_return Preferences::getString(Key::type).value_or(kBluetooth);
}

QCoro::Task<> PrinterService::setPrinterType(QString kind) {
  Preferences::setString(Key::type, kind);
  co_return;
}

QCoro::Task<std::optional<PrinterService::SavedPrinter>> PrinterService::getSavedPrinter() {
  const QString kind = co_await getPrinterType();
  if (kind == kSerial) {
    const auto portName = co_await _serial.getSavedPortName();
    if (!portName) co_return std::nullopt;
    const int baud = co_await _serial.getSavedBaudRate();
    co_return SavedPrinter{{"type", kSerial},
                           {"port_name", *portName},
                           {"baud", QString::number(baud)},
                           {"name", Preferences::getString(Key::name).value_or(QStringLiteral("Printer Serial"))}};
  }
  if (kind == kNetwork) {
    const auto ip = Preferences::getString(Key::ip);
    if (!ip || ip->isEmpty()) co_return std::nullopt;
    co_return SavedPrinter{{"type", kNetwork},
                           {"ip", *ip},
                           {"port", Preferences::getString(Key::port).value_or(QStringLiteral("9100"))},
                           {"name", Preferences::getString(Key::name).value_or(QStringLiteral("Network Printer"))}};
  }
  co_return std::nullopt;
}

QCoro::Task<> PrinterService::saveSerialPrinter(QString portName, int baudRate, QString displayName) {
  co_await _serial.savePrinter(portName, baudRate);
  Preferences::setString(Key::name, displayName);
  Preferences::setString(Key::type, kSerial);
}

QCoro::Task<> PrinterService::saveNetworkPrinter(QString address, QString port) {
  Preferences::setString(Key::ip, address);
  Preferences::setString(Key::port, port);
  Preferences::setString(Key::name, QStringLiteral("Network Printer"));
  Preferences::setString(Key::type, kNetwork);
  co_return;
}

QCoro::Task<> PrinterService::clearSavedPrinter() {
  Preferences::remove(Key::name);
  Preferences::remove(Key::ip);
  Preferences::remove(Key::port);
  Preferences::remove(Key::type);
  co_await _serial.clearSavedPrinter();
}

// ---- connections ----------------------------------------------------------------

QCoro::Task<bool> PrinterService::connectNetwork(QString address, int port) {
  const QString target = address + ":" + QString::number(port);
  // One connect at a time: a caller that arrives while one runs (the start's
  // auto-connect beside "Coba Lagi", a double press) waits for it; for the
  // same printer it takes that outcome, for another it connects afterwards.
  while (_pendingConnect) {
    std::shared_ptr<SharedOutcome<bool>> pending = _pendingConnect;
    const bool same = _pendingTarget == target;
    auto waiter = pending->wait();
    const bool outcome = co_await waiter;
    if (same) co_return outcome;
  }
  auto pending = std::make_shared<SharedOutcome<bool>>();
  _pendingConnect = pending;
  _pendingTarget = target;
  bool result = false;
  try {
    QCoro::Task<bool> attempt = _connectNetworkOnce(address, port);
    result = co_await std::move(attempt);
  } catch (...) {
    result = false;
  }
  if (_pendingConnect == pending) _pendingConnect.reset();
  pending->complete(result);
  co_return result;
}

QCoro::Task<bool> PrinterService::_connectNetworkOnce(QString address, int port) {
  // A printer that takes one connection at a time stays blocked while an old
  // one is held, so the old socket is closed first.
  _dropSocket();
  _networkConnected = false;
  const QString target = address + ":" + QString::number(port);
  for (int attempt = 1; attempt <= kConnectAttempts; ++attempt) {
    diag(QString("Network connect attempt %1/%2 to ").arg(attempt).arg(kConnectAttempts) + target);
    auto* socket = new QTcpSocket();
    bool ok = false;
    if (port > 0 && port <= 65535) {
      // No time-out of our own: the attempt lasts until the operating system
      // reports success or failure (a refused or unreachable address ends
      // the Connecting state as surely as a connection does).
      socket->connectToHost(address, quint16(port));
      while (socket->state() != QAbstractSocket::ConnectedState &&
             socket->state() != QAbstractSocket::UnconnectedState) {
        co_await qCoro(socket, &QAbstractSocket::stateChanged);
      }
      ok = socket->state() == QAbstractSocket::ConnectedState;
    }
    if (ok && socket->state() == QAbstractSocket::ConnectedState) {
      _dropSocket();
      _socket = socket;
      // A receipt is written whole and waited for: nothing to gain from
      // holding its last segment back for an acknowledgement.
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
        if (_socket == socket) _networkConnected = false;
      });
      // Whatever the printer sends back is of no use to us.
      QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
      _networkConnected = true;
      diag("Network connected to " + target);
      co_return true;
    }
    diag("Network connect error: " + (port > 0 && port <= 65535 ? socket->errorString() : QStringLiteral("invalid port")));
    socket->abort();
    socket->deleteLater();
    if (attempt < kConnectAttempts) co_await QCoro::sleepFor(_retryPause);
  }
  _networkConnected = false;
  co_return false;
}

QCoro::Task<bool> PrinterService::connectSerial(QString portName, std::optional<int> baudRate) {
  co_return co_await _serial.connect(portName, baudRate);
}

QCoro::Task<bool> PrinterService::autoConnectSavedPrinter() {
  const auto saved = co_await getSavedPrinter();
  if (!saved) co_return false;
  if (co_await isConnected()) co_return true;
  const QString kind = saved->value("type", kBluetooth);
  if (kind == kNetwork) {
    bool ok = false;
    int port = saved->value("port", QStringLiteral("9100")).toInt(&ok);
    if (!ok) port = kDefaultNetworkPort;
    const QString ip = saved->value("ip");
    if (ip.isEmpty()) co_return false;
    co_return co_await connectNetwork(ip, port);
  }
  if (kind == kSerial) {
    const QString portName = saved->value("port_name");
    if (portName.isEmpty()) co_return false;
    for (const SerialPortOption& option : _serial.listPorts()) {
      if (option.portName == portName) {
        bool ok = false;
        const int baud = saved->value("baud").toInt(&ok);
        co_return co_await connectSerial(portName, ok ? std::optional<int>(baud) : std::nullopt);
      }
    }
    diag("Port " + portName + " tidak tersedia");
    co_return false;
  }
  co_return false;
}

QCoro::Task<bool> PrinterService::isConnected() {
  const QString kind = co_await getPrinterType();
  if (kind == kNetwork) co_return _networkUsable();
  if (kind == kSerial) co_return _serial.isConnected();
  co_return co_await isBluetoothEnabled();
}

QCoro::Task<bool> PrinterService::checkConnected() {
  const QString kind = co_await getPrinterType();
  diag("checkConnected type: " + kind);
  co_return co_await isConnected();
}

bool PrinterService::isSerialConnected() const { return _serial.isConnected(); }

QCoro::Task<bool> PrinterService::disconnect() {
  const QString kind = co_await getPrinterType();
  if (kind == kNetwork) co_return co_await disconnectNetwork();
  if (kind == kSerial) co_return co_await disconnectSerial();
  co_return true;
}

QCoro::Task<bool> PrinterService::disconnectNetwork() {
  try {
    if (_socket) {
      QPointer<QTcpSocket> socket = _socket;
      socket->disconnectFromHost();
      if (socket && socket->state() != QAbstractSocket::UnconnectedState) {
        co_await qCoro(socket.data()).waitForDisconnected(std::chrono::milliseconds(3000));
      }
    }
    _dropSocket();
    _networkConnected = false;
    diag(QStringLiteral("Network disconnected"));
    co_return true;
  } catch (const std::exception& e) {
    diag(QString("Network disconnect error: ") + e.what());
    co_return false;
  }
}

QCoro::Task<bool> PrinterService::disconnectSerial() { co_return co_await _serial.disconnect(); }

QList<SerialPortOption> PrinterService::listSerialPorts() { return _serial.listPorts(); }

// ---- paper ------------------------------------------------------------------------

QCoro::Task<int> PrinterService::getPaperSize() {
  const int fallback = int(Preferences::getInt(Key::paperSize).value_or(58));
  try {
    const ReceiptSettings settings = co_await ReceiptSettingsService::instance().getSettings();
    co_return settings.paperSizeMm();
  } catch (...) {
    co_return fallback;
  }
}

QCoro::Task<> PrinterService::setPaperSize(int millimetres) {
  const int size = (millimetres == 76 || millimetres == 80) ? millimetres : 58;
  Preferences::setInt(Key::paperSize, size);
  try {
    co_await ReceiptSettingsService::instance().savePaperSizeLocal(size);
  } catch (...) {
  }
}

QCoro::Task<bool> PrinterService::isBluetoothEnabled() { co_return false; }

QCoro::Task<QList<PrinterService::BluetoothDevice>> PrinterService::scanDevices() { co_return {}; }

// ---- printing ---------------------------------------------------------------------

std::unique_ptr<PrinterService::RawSink> PrinterService::_rawSinkFor(const QString& kind) {
  if (kind == kSerial) {
    if (_serial.isConnected()) return std::make_unique<SerialSink>(_serial);
    diag(QStringLiteral("Serial not connected"));
    return nullptr;
  }
  if (_networkUsable()) return std::make_unique<PrinterSocketSink>(*this, _socket);
  diag(QStringLiteral("Network not connected"));
  return nullptr;
}

QCoro::Task<bool> PrinterService::printSaleReceipt(ReceiptData data) {
  const QString kind = co_await getPrinterType();
  diag("Printing sale receipt via " + kind);
  if (kind != kNetwork && kind != kSerial) {
    diag(QStringLiteral("BT not supported"));
    co_return false;
  }
  auto sink = _rawSinkFor(kind);
  if (!sink) co_return false;
  co_return co_await _printRawSaleReceipt(*sink, std::move(data));
}

QCoro::Task<bool> PrinterService::printTestReceipt() {
  const QString kind = co_await getPrinterType();
  diag("Printing via " + kind);
  if (kind != kNetwork && kind != kSerial) {
    diag(QStringLiteral("BT not supported on this platform"));
    co_return false;
  }
  auto sink = _rawSinkFor(kind);
  if (!sink) co_return false;
  co_return co_await _printRawTestReceipt(*sink);
}

QByteArray PrinterService::_receiptInitBytes() { return QByteArray("\x1B\x40\x1B\x4D\x00\x1D\x21\x00", 8); }

int PrinterService::_lineWidth(int paperMm) { return ReceiptLayout::lineWidth(paperMm); }

QString PrinterService::_centerText(const QString& text, int width) { return ReceiptLayout::centerText(text, width); }

QByteArray PrinterService::_encodeLine(const QString& text) { return ReceiptCharset::encodeLine(text); }


QByteArray PrinterService::_logoBlock(const ReceiptSettings& settings, int width) {
  if (!ReceiptLayout::wantsLogo(settings)) return {};
  try {
    return ReceiptLogoRaster::fromFile(*settings.logoPath, width * 12);
  } catch (const std::exception& e) {
    diag(QString("Logo error: ") + e.what());
  } catch (...) {
    diag(QStringLiteral("Logo error: unknown"));
  }
  return {};
}

QCoro::Task<bool> PrinterService::_printRawSaleReceipt(RawSink& sink, ReceiptData data) {
  std::exception_ptr failure;
  try {
    sink.add(_receiptInitBytes());
    const ReceiptSettings s = co_await ReceiptSettingsService::instance().getSettings();
    const int w = _lineWidth(s.paperSizeMm());

    const QByteArray logo = _logoBlock(s, w);
    if (!logo.isEmpty()) {
      sink.add(logo);
      sink.add(QByteArray("\n"));
    }
    const QDateTime printedAt = _clock ? _clock() : QDateTime::currentDateTime();
    for (const QString& text : ReceiptLayout::saleLines(s, data, printedAt)) sink.add(_encodeLine(text));
    sink.add(QByteArray("\n\n\n\n"));
    co_await sink.flush();
    diag(QStringLiteral("Sale receipt sent"));
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  diag("Print sale receipt error: " + errorText(failure));
  co_return false;
}

QCoro::Task<bool> PrinterService::_printRawTestReceipt(RawSink& sink) {
  std::exception_ptr failure;
  try {
    sink.add(_receiptInitBytes());
    const ReceiptSettings s = co_await ReceiptSettingsService::instance().getSettings();
    const int w = _lineWidth(s.paperSizeMm());
    const QByteArray logo = _logoBlock(s, w);
    if (!logo.isEmpty()) {
      sink.add(logo);
      sink.add(QByteArray("\n"));
    }
    for (const QString& text : ReceiptLayout::testLines(s)) sink.add(_encodeLine(text));
    sink.add(QByteArray("\n\n\n\n"));
    co_await sink.flush();
    diag(QStringLiteral("Test receipt printed"));
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  diag("Print error: " + errorText(failure));
  co_return false;
}
