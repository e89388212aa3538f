#include "services/printing/serial_printer_service.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <chrono>
#include <cstddef>

#include "services/session/preferences.h"
#include "services/app/log_categories.h"

// The few libserialport entry points we call, declared here so that building
// needs no development package; the library itself is found at run time.
namespace sp {
struct Port;
struct Config;
using Return = int;  // enum sp_return: 0 ok, negative errors
constexpr Return kOk = 0;
constexpr int kModeReadWrite = 3;  // SP_MODE_READ | SP_MODE_WRITE
constexpr int kParityNone = 0;

extern "C" {
using ListPorts = Return (*)(Port***);
using GetPortName = char* (*)(const Port*);
using FreePortList = void (*)(Port**);
using GetPortByName = Return (*)(const char*, Port**);
using GetPortText = char* (*)(const Port*);
using Open = Return (*)(Port*, int);
using Close = Return (*)(Port*);
using GetPortHandle = Return (*)(const Port*, void*);
using FreePort = void (*)(Port*);
using NewConfig = Return (*)(Config**);
using FreeConfig = void (*)(Config*);
using SetConfigInt = Return (*)(Config*, int);
using SetConfig = Return (*)(Port*, const Config*);
using GetConfig = Return (*)(Port*, Config*);
using NonblockingWrite = Return (*)(Port*, const void*, std::size_t);
using Drain = Return (*)(Port*);
using LastErrorCode = int (*)();
using LastErrorMessage = char* (*)();
using FreeErrorMessage = void (*)(char*);
}
}  // namespace sp

namespace {

void diag(const QString& text) { qCDebug(lcPrinting).noquote() << QString(SerialPrinterService::kTag) + " " + text; }

const QString kPortKey = QStringLiteral("printer_serial_port");
const QString kBaudKey = QStringLiteral("printer_serial_baud");

#ifdef Q_OS_WIN
const QString kLibraryFile = QStringLiteral("serialport.dll");
#else
const QString kLibraryFile = QStringLiteral("libserialport.so.0");
#endif

// How long a short write may go without progress before the print fails.
constexpr std::chrono::milliseconds kStallLimit{3000};
constexpr std::chrono::milliseconds kStallPoll{2};

}  // namespace

struct SerialPrinterService::Library {
  QLibrary file;
  bool loaded = false;
  QString error;

  sp::ListPorts listPorts = nullptr;
  sp::GetPortName getPortName = nullptr;
  sp::FreePortList freePortList = nullptr;
  sp::GetPortByName getPortByName = nullptr;
  sp::GetPortText getPortDescription = nullptr;
  sp::GetPortText getPortUsbProduct = nullptr;
  sp::GetPortText getPortUsbManufacturer = nullptr;
  sp::Open open = nullptr;
  sp::Close close = nullptr;
  sp::GetPortHandle getPortHandle = nullptr;
  sp::FreePort freePort = nullptr;
  sp::NewConfig newConfig = nullptr;
  sp::FreeConfig freeConfig = nullptr;
  sp::SetConfigInt setConfigBaudrate = nullptr;
  sp::SetConfigInt setConfigBits = nullptr;
  sp::SetConfigInt setConfigParity = nullptr;
  sp::SetConfigInt setConfigStopbits = nullptr;
  sp::SetConfig setConfig = nullptr;
  sp::GetConfig getConfig = nullptr;
  sp::NonblockingWrite nonblockingWrite = nullptr;
  sp::Drain drain = nullptr;
  sp::LastErrorCode lastErrorCode = nullptr;
  sp::LastErrorMessage lastErrorMessage = nullptr;
  sp::FreeErrorMessage freeErrorMessage = nullptr;

  // Where to look: LIBSERIALPORT_PATH as a file, or as a folder holding the
  // library; otherwise the platform's own search. On Windows the default DLL
  // search is never asked (a planted DLL in the working folder would run in
  // our process): a bare name is looked up in the program's own folder only.
  static QString locate() {
    const QString value = qEnvironmentVariable("LIBSERIALPORT_PATH").trimmed();
    if (!value.isEmpty()) {
      const QFileInfo info(value);
      if (info.isFile()) return info.absoluteFilePath();
      if (info.isDir()) return QDir(info.absoluteFilePath()).filePath(kLibraryFile);
    }
#ifdef Q_OS_WIN
    QString name = value.isEmpty() ? kLibraryFile : value;
    if (QFileInfo(name).suffix().isEmpty()) name += ".dll";
    if (QFileInfo(name).isAbsolute()) return name;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (appDir.isEmpty()) return {};
    return QDir(appDir).filePath(QFileInfo(name).fileName());
#else
    return value.isEmpty() ? kLibraryFile : value;
#endif
  }

  template <typename F>
  void resolve(F& target, const char* symbol) {
    target = reinterpret_cast<F>(file.resolve(symbol));
    if (!target && error.isEmpty()) error = QStringLiteral("missing symbol ") + symbol;
  }

  void load() {
    const QString path = locate();
    if (path.isEmpty()) {
      error = QStringLiteral("serial library not found");
      return;
    }
    if (path == kLibraryFile) {
#ifdef Q_OS_WIN
      file.setFileName(path);
#else
      file.setFileNameAndVersion(QStringLiteral("serialport"), 0);
#endif
    } else {
      file.setFileName(path);
    }
    if (!file.load()) {
      error = file.errorString();
      return;
    }
    resolve(listPorts, "sp_list_ports");
    resolve(getPortName, "sp_get_port_name");
    resolve(freePortList, "sp_free_port_list");
    resolve(getPortByName, "sp_get_port_by_name");
    resolve(getPortDescription, "sp_get_port_description");
    resolve(getPortUsbProduct, "sp_get_port_usb_product");
    resolve(getPortUsbManufacturer, "sp_get_port_usb_manufacturer");
    resolve(open, "sp_open");
    resolve(close, "sp_close");
    resolve(getPortHandle, "sp_get_port_handle");
    resolve(freePort, "sp_free_port");
    resolve(newConfig, "sp_new_config");
    resolve(freeConfig, "sp_free_config");
    resolve(setConfigBaudrate, "sp_set_config_baudrate");
    resolve(setConfigBits, "sp_set_config_bits");
    resolve(setConfigParity, "sp_set_config_parity");
    resolve(setConfigStopbits, "sp_set_config_stopbits");
    resolve(setConfig, "sp_set_config");
    resolve(getConfig, "sp_get_config");
    resolve(nonblockingWrite, "sp_nonblocking_write");
    resolve(drain, "sp_drain");
    resolve(lastErrorCode, "sp_last_error_code");
    resolve(lastErrorMessage, "sp_last_error_message");
    resolve(freeErrorMessage, "sp_free_error_message");
    loaded = error.isEmpty();
  }

  void require() const {
    if (!loaded) throw SerialPortError("libserialport tidak dapat dimuat: " + error);
  }

  QString lastError() const {
    if (!loaded) return error;
    char* message = lastErrorMessage();
    QString text = message ? QString::fromLocal8Bit(message).trimmed() : QString();
    if (message) freeErrorMessage(message);
    return text;
  }

  [[noreturn]] void fail(const char* call) const {
    const int code = lastErrorCode();
    throw SerialPortError(QString::fromLatin1(call) + ": " + lastError() + " (kode " + QString::number(code) + ")",
                          code);
  }

  void check(sp::Return result, const char* call) const {
    if (result < sp::kOk) fail(call);
  }

  static QString text(char* value) { return value ? QString::fromUtf8(value) : QString(); }
};

SerialPortError::SerialPortError(const QString& message, int osCode)
    : std::runtime_error(message.toStdString()), osCode_(osCode) {}

QString SerialPortOption::label() const {
  if (description && !description->isEmpty()) return portName + QString::fromUtf8(" \u2014 ") + *description;
  return portName;
}

SerialPrinterService& SerialPrinterService::instance() {
  static SerialPrinterService service;
  return service;
}

SerialPrinterService::Library& SerialPrinterService::_library() {
  if (!_lib) {
    _lib = new Library;
    _lib->load();
    if (!_lib->loaded) diag("Library not loaded: " + _lib->error);
  }
  return *_lib;
}

bool SerialPrinterService::libraryLoaded() { return _library().loaded; }
QString SerialPrinterService::libraryFile() { return _library().file.fileName(); }

void SerialPrinterService::resetForTesting() {
  // Tests only: the worker's drain must not outlive the port it uses.
  _drain.waitForFinished();
  _drainTimeout = kDrainTimeout;
  if (_lib && _lib->loaded) {
    if (_port) {
      if (_portIsOpen()) _lib->close(static_cast<sp::Port*>(_port));
      _lib->freePort(static_cast<sp::Port*>(_port));
    }
    if (_config) _lib->freeConfig(static_cast<sp::Config*>(_config));
  }
  _releasePort();
  // QLibrary never unmaps on destruction; the next operation locates the
  // library afresh.
  delete _lib;
  _lib = nullptr;
}

bool SerialPrinterService::_portIsOpen() const {
  if (!_port || !_lib || !_lib->loaded) return false;
#ifdef Q_OS_WIN
  void* handle = nullptr;
  if (_lib->getPortHandle(static_cast<sp::Port*>(_port), &handle) != sp::kOk) return false;
  return handle != nullptr && handle != reinterpret_cast<void*>(-1);
#else
  int fd = -1;
  if (_lib->getPortHandle(static_cast<sp::Port*>(_port), &fd) != sp::kOk) return false;
  return fd > 0;
#endif
}

bool SerialPrinterService::isConnected() const { return _connected && _port && _portIsOpen(); }

void SerialPrinterService::_releasePort() {
  ++_portGeneration;
  _port = nullptr;
  _config = nullptr;
  _connected = false;
}

QCoro::Task<bool> SerialPrinterService::connect(QString portName, std::optional<int> baudRate) {
  co_await disconnect();
  const int baud = baudRate ? *baudRate : co_await getSavedBaudRate();
  sp::Port* port = nullptr;
  sp::Config* config = nullptr;
  try {
    Library& lib = _library();
    lib.require();
    const QByteArray name = portName.toUtf8();
    lib.check(lib.getPortByName(name.constData(), &port), "sp_get_port_by_name");
    if (lib.open(port, sp::kModeReadWrite) != sp::kOk) {
      diag("Gagal membuka " + portName + ": " + lib.lastError());
      lib.freePort(port);
      co_return false;
    }
    lib.check(lib.newConfig(&config), "sp_new_config");
    // libserialport 0.1.1 leaves the XON/XOFF field of a new configuration
    // uninitialised, so applying it fails at random ("Invalid XON/XOFF
    // setting"). Starting from the port's own settings keeps every other
    // line setting as the port has it, which is what an empty configuration
    // means, and always applies.
    lib.check(lib.getConfig(port, config), "sp_get_config");
    lib.check(lib.setConfigBaudrate(config, baud), "sp_set_config_baudrate");
    lib.check(lib.setConfigBits(config, 8), "sp_set_config_bits");
    lib.check(lib.setConfigParity(config, sp::kParityNone), "sp_set_config_parity");
    lib.check(lib.setConfigStopbits(config, 1), "sp_set_config_stopbits");
    lib.check(lib.setConfig(port, config), "sp_set_config");
    _port = port;
    _config = config;
    _connected = true;
    diag("Terhubung ke " + portName + " @ " + QString::number(baud));
    co_return true;
  } catch (const std::exception& e) {
    diag(QString("Connect error: ") + e.what());
    // A port that opened but could not be configured is closed and released
    // rather than left open behind our back.
    if (port && _lib && _lib->loaded) {
      _lib->close(port);
      _lib->freePort(port);
    }
    if (config && _lib && _lib->loaded) _lib->freeConfig(config);
    _releasePort();
    co_return false;
  }
}

QCoro::Task<bool> SerialPrinterService::disconnect() {
  void* port = _port;
  if (!port) co_return true;
  const quint64 generation = _portGeneration;
  // No write starts from here on, but the port stays known until it is
  // closed: a connect meanwhile waits here too instead of opening the
  // device a second time.
  _connected = false;
  co_await _awaitDrainEnd();
  // Another disconnect closed it meanwhile (and a connect may have opened
  // the next port, which is not this call's to close).
  if (_portGeneration != generation) co_return true;
  void* config = _config;
  try {
    Library& lib = _library();
    lib.require();
    auto* p = static_cast<sp::Port*>(port);
    int fd = -1;
    void* handle = nullptr;
#ifdef Q_OS_WIN
    const bool open = lib.getPortHandle(p, &handle) == sp::kOk && handle && handle != reinterpret_cast<void*>(-1);
    (void)fd;
#else
    const bool open = lib.getPortHandle(p, &fd) == sp::kOk && fd > 0;
    (void)handle;
#endif
    sp::Return closed = sp::kOk;
    if (open) closed = lib.close(p);
    lib.freePort(p);
    if (config) lib.freeConfig(static_cast<sp::Config*>(config));
    _releasePort();
    if (closed < sp::kOk) throw SerialPortError("sp_close: " + lib.lastError(), lib.lastErrorCode());
    diag(QStringLiteral("Terputus"));
    co_return true;
  } catch (const std::exception& e) {
    if (_portGeneration == generation) _releasePort();
    diag(QString("Disconnect error: ") + e.what());
    co_return false;
  }
}

QList<SerialPortOption> SerialPrinterService::listPorts() {
  QList<SerialPortOption> options;
  try {
    Library& lib = _library();
    lib.require();
    QStringList names;
    sp::Port** list = nullptr;
    if (lib.listPorts(&list) == sp::kOk && list) {
      for (sp::Port** p = list; *p; ++p) names << Library::text(lib.getPortName(*p));
      lib.freePortList(list);
    }
    for (const QString& name : names) {
      SerialPortOption option{name, std::nullopt};
      sp::Port* port = nullptr;
      const QByteArray bytes = name.toUtf8();
      if (lib.getPortByName(bytes.constData(), &port) == sp::kOk && port) {
        QString d = Library::text(lib.getPortDescription(port));
        if (d.isEmpty()) d = Library::text(lib.getPortUsbProduct(port));
        if (d.isEmpty()) d = Library::text(lib.getPortUsbManufacturer(port));
        if (!d.isEmpty()) option.description = d;
        lib.freePort(port);
      }
      options << option;
    }
  } catch (const std::exception& e) {
    diag(QString("List ports error: ") + e.what());
    return {};
  }
  return options;
}

QCoro::Task<std::optional<QString>> SerialPrinterService::getSavedPortName() {
  auto name = Preferences::getString(kPortKey);
  if (name && name->isEmpty()) name.reset();
  co_return name;
}

QCoro::Task<int> SerialPrinterService::getSavedBaudRate() {
  co_return int(Preferences::getInt(kBaudKey).value_or(kDefaultBaudRate));
}

QCoro::Task<> SerialPrinterService::savePrinter(QString portName, int baudRate) {
  Preferences::setString(kPortKey, portName);
  Preferences::setInt(kBaudKey, baudRate);
  co_return;
}

QCoro::Task<> SerialPrinterService::clearSavedPrinter() {
  Preferences::remove(kPortKey);
  Preferences::remove(kBaudKey);
  co_return;
}

QCoro::Task<> SerialPrinterService::writeBytes(QByteArray bytes) {
  if (!isConnected()) throw SerialPortError(QStringLiteral("Printer serial belum terhubung"));
  Library& lib = _library();
  for (qsizetype start = 0; start < bytes.size(); start += kPieceBytes) {
    const qsizetype length = std::min(kPieceBytes, bytes.size() - start);
    const char* piece = bytes.constData() + start;
    qsizetype done = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    // One write per piece; only what the library reports as not taken is
    // written again, so a receipt is never reported printed while cut off.
    while (true) {
      if (!_port || !_portIsOpen()) throw SerialPortError(QStringLiteral("Printer serial belum terhubung"));
      const sp::Return written =
          lib.nonblockingWrite(static_cast<sp::Port*>(_port), piece + done, std::size_t(length - done));
      if (written < sp::kOk) lib.fail("sp_nonblocking_write");
      if (written > 0) lastProgress = std::chrono::steady_clock::now();
      done += written;
      if (done >= length) break;
      if (std::chrono::steady_clock::now() - lastProgress > kStallLimit)
        throw SerialPortError(QStringLiteral("Printer serial tidak menerima data"));
      co_await QCoro::sleepFor(kStallPoll);
    }
    if (start + length < bytes.size()) co_await QCoro::sleepFor(kPiecePause);
  }
}

QCoro::Task<> SerialPrinterService::flush() {
  if (!isConnected()) co_return;
  Library* lib = &_library();
  auto* port = static_cast<sp::Port*>(_port);
  // A drain left running by an earlier time-out still waits on the same
  // wire; a second one would only queue behind it.
  if (!_drain.isRunning()) {
    // The error is read on the worker: the library reports the calling
    // thread's last error.
    _drain = QtConcurrent::run([lib, port]() -> QString {
      try {
        lib->check(lib->drain(port), "sp_drain");
        return {};
      } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
      }
    });
  }
  QFuture<QString> drain = _drain;
  if (!drain.isFinished()) {
    QFutureWatcher<QString> watcher;
    watcher.setFuture(drain);
    co_await qCoro(&watcher, &QFutureWatcherBase::finished, _drainTimeout);
  }
  if (!drain.isFinished()) {
    diag(QStringLiteral("Drain time-out after %1 ms").arg(_drainTimeout.count()));
    co_return;
  }
  const QString error = drain.result();
  if (!error.isEmpty()) diag("Drain error: " + error);
}

QCoro::Task<> SerialPrinterService::_awaitDrainEnd() {
  QFuture<QString> drain = _drain;
  if (drain.isFinished()) co_return;
  QFutureWatcher<QString> watcher;
  watcher.setFuture(drain);
  if (!drain.isFinished()) co_await qCoro(&watcher, &QFutureWatcherBase::finished);
}
