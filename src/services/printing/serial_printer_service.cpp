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

// The library's own header gives the types and signatures; the library is
// loaded at run time and never linked, so the program starts and runs where
// it is missing (serial printing then reports it cannot be loaded).
#include <libserialport.h>

#include <chrono>
#include <cstddef>

#include "base/log_categories.h"
#include "services/session/preferences.h"

namespace {

void diag(const QString& text) { qCDebug(lcPrinting).noquote() << QString(SerialPrinterService::kTag) + " " + text; }

#ifdef Q_OS_WIN
const QString kLibraryFile = QStringLiteral("serialport.dll");
#else
const QString kLibraryFile = QStringLiteral("libserialport.so.0");
#endif

// How long a short write may go without progress before the print fails.
constexpr std::chrono::milliseconds kStallLimit{3000};
constexpr std::chrono::milliseconds kStallPoll{2};

// The library returns byte counts in the same enum sp_return as its error
// codes, and a count is no value of that enum: such a call goes through a
// pointer with the header's arguments that reads the result as the int it is.
template <class F>
struct CountResult;
template <class R, class... Args>
struct CountResult<R (*)(Args...)> {
  using type = int (*)(Args...);
};

}  // namespace

struct SerialPrinterService::Library {
  QLibrary file;
  bool loaded = false;
  QString error;

  decltype(&sp_list_ports) listPorts = nullptr;
  decltype(&sp_get_port_name) getPortName = nullptr;
  decltype(&sp_free_port_list) freePortList = nullptr;
  decltype(&sp_get_port_by_name) getPortByName = nullptr;
  decltype(&sp_get_port_description) getPortDescription = nullptr;
  decltype(&sp_get_port_usb_product) getPortUsbProduct = nullptr;
  decltype(&sp_get_port_usb_manufacturer) getPortUsbManufacturer = nullptr;
  decltype(&sp_open) open = nullptr;
  decltype(&sp_close) close = nullptr;
  decltype(&sp_get_port_handle) getPortHandle = nullptr;
  decltype(&sp_free_port) freePort = nullptr;
  decltype(&sp_new_config) newConfig = nullptr;
  decltype(&sp_free_config) freeConfig = nullptr;
  decltype(&sp_set_config_baudrate) setConfigBaudrate = nullptr;
  decltype(&sp_set_config_bits) setConfigBits = nullptr;
  decltype(&sp_set_config_parity) setConfigParity = nullptr;
  decltype(&sp_set_config_stopbits) setConfigStopbits = nullptr;
  decltype(&sp_set_config) setConfig = nullptr;
  decltype(&sp_get_config) getConfig = nullptr;
  CountResult<decltype(&sp_nonblocking_write)>::type nonblockingWrite = nullptr;
  decltype(&sp_drain) drain = nullptr;
  decltype(&sp_last_error_code) lastErrorCode = nullptr;
  decltype(&sp_last_error_message) lastErrorMessage = nullptr;
  decltype(&sp_free_error_message) freeErrorMessage = nullptr;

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
    throw SerialPortError(QString::fromLatin1(call) + ": " + lastError() + " (kode " + QString::number(code) + ")", code);
  }

  void check(sp_return result, const char* call) const {
    if (result < SP_OK) fail(call);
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

SerialPrinterService::Library& SerialPrinterService::library() {
  if (!lib_) {
    lib_ = new Library;
    lib_->load();
    if (!lib_->loaded) diag("Library not loaded: " + lib_->error);
  }
  return *lib_;
}

bool SerialPrinterService::libraryLoaded() { return library().loaded; }
QString SerialPrinterService::libraryFile() { return library().file.fileName(); }

void SerialPrinterService::resetForTesting() {
  // Tests only: the worker's drain must not outlive the port it uses.
  drain_.waitForFinished();
  drainTimeout_ = kDrainTimeout;
  if (lib_ && lib_->loaded) {
    if (port_) {
      if (portIsOpen()) lib_->close(port_);
      lib_->freePort(port_);
    }
    if (config_) lib_->freeConfig(config_);
  }
  releasePort();
  // QLibrary never unmaps on destruction; the next operation locates the
  // library afresh.
  delete lib_;
  lib_ = nullptr;
}

bool SerialPrinterService::portIsOpen() const {
  if (!port_ || !lib_ || !lib_->loaded) return false;
#ifdef Q_OS_WIN
  void* handle = nullptr;
  if (lib_->getPortHandle(port_, &handle) != SP_OK) return false;
  return handle != nullptr && handle != reinterpret_cast<void*>(-1);
#else
  int fd = -1;
  if (lib_->getPortHandle(port_, &fd) != SP_OK) return false;
  return fd > 0;
#endif
}

bool SerialPrinterService::isConnected() const { return connected_ && port_ && portIsOpen(); }

void SerialPrinterService::releasePort() {
  ++portGeneration_;
  port_ = nullptr;
  config_ = nullptr;
  connected_ = false;
}

QCoro::Task<bool> SerialPrinterService::connect(QString portName, std::optional<int> baudRate) {
  co_await disconnect();
  const int baud = baudRate ? *baudRate : getSavedBaudRate();
  sp_port* port = nullptr;
  sp_port_config* config = nullptr;
  try {
    Library& lib = library();
    lib.require();
    const QByteArray name = portName.toUtf8();
    lib.check(lib.getPortByName(name.constData(), &port), "sp_get_port_by_name");
    if (lib.open(port, SP_MODE_READ_WRITE) != SP_OK) {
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
    lib.check(lib.setConfigParity(config, SP_PARITY_NONE), "sp_set_config_parity");
    lib.check(lib.setConfigStopbits(config, 1), "sp_set_config_stopbits");
    lib.check(lib.setConfig(port, config), "sp_set_config");
    port_ = port;
    config_ = config;
    connected_ = true;
    diag("Terhubung ke " + portName + " @ " + QString::number(baud));
    co_return true;
  } catch (const std::exception& e) {
    diag(QString("Connect error: ") + e.what());
    // A port that opened but could not be configured is closed and released
    // rather than left open behind our back.
    if (port && lib_ && lib_->loaded) {
      lib_->close(port);
      lib_->freePort(port);
    }
    if (config && lib_ && lib_->loaded) lib_->freeConfig(config);
    releasePort();
    co_return false;
  }
}

QCoro::Task<bool> SerialPrinterService::disconnect() {
  sp_port* port = port_;
  if (!port) co_return true;
  const quint64 generation = portGeneration_;
  // No write starts from here on, but the port stays known until it is
  // closed: a connect meanwhile waits here too instead of opening the
  // device a second time.
  connected_ = false;
  co_await awaitDrainEnd();
  // Another disconnect closed it meanwhile (and a connect may have opened
  // the next port, which is not this call's to close).
  if (portGeneration_ != generation) co_return true;
  sp_port_config* config = config_;
  try {
    Library& lib = library();
    lib.require();
    int fd = -1;
    void* handle = nullptr;
#ifdef Q_OS_WIN
    const bool open = lib.getPortHandle(port, &handle) == SP_OK && handle && handle != reinterpret_cast<void*>(-1);
    (void)fd;
#else
    const bool open = lib.getPortHandle(port, &fd) == SP_OK && fd > 0;
    (void)handle;
#endif
    sp_return closed = SP_OK;
    if (open) closed = lib.close(port);
    lib.freePort(port);
    if (config) lib.freeConfig(config);
    releasePort();
    if (closed < SP_OK) throw SerialPortError("sp_close: " + lib.lastError(), lib.lastErrorCode());
    diag(QStringLiteral("Terputus"));
    co_return true;
  } catch (const std::exception& e) {
    if (portGeneration_ == generation) releasePort();
    diag(QString("Disconnect error: ") + e.what());
    co_return false;
  }
}

QList<SerialPortOption> SerialPrinterService::listPorts() {
  QList<SerialPortOption> options;
  try {
    Library& lib = library();
    lib.require();
    QStringList names;
    sp_port** list = nullptr;
    if (lib.listPorts(&list) == SP_OK && list) {
      for (sp_port** p = list; *p; ++p) names << Library::text(lib.getPortName(*p));
      lib.freePortList(list);
    }
    for (const QString& name : names) {
      SerialPortOption option{name, std::nullopt};
      sp_port* port = nullptr;
      const QByteArray bytes = name.toUtf8();
      if (lib.getPortByName(bytes.constData(), &port) == SP_OK && port) {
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

std::optional<QString> SerialPrinterService::getSavedPortName() const {
  const QString name = Preferences::get(PreferenceKeys::printerSerialPort);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

int SerialPrinterService::getSavedBaudRate() const { return int(Preferences::get(PreferenceKeys::printerSerialBaud)); }

void SerialPrinterService::savePrinter(const QString& portName, int baudRate) {
  Preferences::set(PreferenceKeys::printerSerialPort, portName);
  Preferences::set(PreferenceKeys::printerSerialBaud, baudRate);
}

void SerialPrinterService::clearSavedPrinter() {
  Preferences::remove(PreferenceKeys::printerSerialPort);
  Preferences::remove(PreferenceKeys::printerSerialBaud);
}

QCoro::Task<> SerialPrinterService::writeBytes(QByteArray bytes) {
  if (!isConnected()) throw SerialPortError(QStringLiteral("Printer serial belum terhubung"));
  Library& lib = library();
  for (qsizetype start = 0; start < bytes.size(); start += kPieceBytes) {
    const qsizetype length = std::min(kPieceBytes, bytes.size() - start);
    const char* piece = bytes.constData() + start;
    qsizetype done = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    // One write per piece; only what the library reports as not taken is
    // written again, so a receipt is never reported printed while cut off.
    while (true) {
      if (!port_ || !portIsOpen()) throw SerialPortError(QStringLiteral("Printer serial belum terhubung"));
      const int written = lib.nonblockingWrite(port_, piece + done, std::size_t(length - done));
      if (written < SP_OK) lib.fail("sp_nonblocking_write");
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
  Library* lib = &library();
  sp_port* port = port_;
  // A drain left running by an earlier time-out still waits on the same
  // wire; a second one would only queue behind it.
  if (!drain_.isRunning()) {
    // The error is read on the worker: the library reports the calling
    // thread's last error.
    drain_ = QtConcurrent::run([lib, port]() -> QString {
      try {
        lib->check(lib->drain(port), "sp_drain");
        return {};
      } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
      }
    });
  }
  QFuture<QString> drain = drain_;
  if (!drain.isFinished()) {
    QFutureWatcher<QString> watcher;
    watcher.setFuture(drain);
    co_await qCoro(&watcher, &QFutureWatcherBase::finished, drainTimeout_);
  }
  if (!drain.isFinished()) {
    diag(QStringLiteral("Drain time-out after %1 ms").arg(drainTimeout_.count()));
    co_return;
  }
  const QString error = drain.result();
  if (!error.isEmpty()) diag("Drain error: " + error);
}

QCoro::Task<> SerialPrinterService::awaitDrainEnd() {
  QFuture<QString> drain = drain_;
  if (drain.isFinished()) co_return;
  QFutureWatcher<QString> watcher;
  watcher.setFuture(drain);
  if (!drain.isFinished()) co_await qCoro(&watcher, &QFutureWatcherBase::finished);
}
