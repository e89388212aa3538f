#pragma once

#include <QByteArray>
#include <QFuture>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

// One entry of the serial port list.
struct SerialPortOption {
  QString portName;
  std::optional<QString> description;

  // "COM3 — USB Serial" or the bare name.
  QString label() const;
  bool operator==(const SerialPortOption&) const = default;
};

// A serial operation that failed: the library's last error message and the
// operating system's code, or a state error of our own (code 0).
class SerialPortError : public std::runtime_error {
 public:
  SerialPortError(const QString& message, int osCode = 0);
  int osCode() const { return osCode_; }

 private:
  int osCode_;
};

// Drives a receipt printer on a serial (COM) port through libserialport,
// loaded at run time on the first serial operation of the process.
class SerialPrinterService {
 public:
  static SerialPrinterService& instance();

  bool isConnected() const;
  QCoro::Task<bool> connect(QString portName, std::optional<int> baudRate = std::nullopt);
  QCoro::Task<bool> disconnect();
  QList<SerialPortOption> listPorts();

  // The saved port (an empty name counts as none) and rate (9600 when none).
  std::optional<QString> getSavedPortName() const;
  int getSavedBaudRate() const;
  void savePrinter(const QString& portName, int baudRate);
  void clearSavedPrinter();

  // Writes in 256-byte pieces, 20 ms apart. Throws SerialPortError.
  QCoro::Task<> writeBytes(QByteArray bytes);
  // Waits until the operating system has sent everything; a failed drain is
  // only logged. The drain blocks until the wire has carried the bytes (0.7 s
  // for a receipt at 9600 baud), so it runs on a worker thread and is awaited
  // for at most the drain time-out; the UI keeps painting meanwhile.
  QCoro::Task<> flush();

  static constexpr qsizetype kPieceBytes = 256;
  static constexpr std::chrono::milliseconds kPiecePause{20};
  static constexpr const char* kTag = "[SerialPrinter]";
  static constexpr std::chrono::milliseconds kDrainTimeout{10000};
  void setDrainTimeoutForTesting(std::chrono::milliseconds limit) { drainTimeout_ = limit; }

  // Whether the library could be loaded, and from where (diagnostics, tests).
  bool libraryLoaded();
  QString libraryFile();

  // Forgets the loaded library so the next operation locates it again
  // (tests change LIBSERIALPORT_PATH between cases).
  void resetForTesting();

 private:
  SerialPrinterService() = default;
  struct Library;
  Library& library();
  bool portIsOpen() const;
  void releasePort();
  // Waits for a drain still running on its worker, so the port it uses is
  // not closed under it.
  QCoro::Task<> awaitDrainEnd();

  struct sp_port* port_ = nullptr;
  struct sp_port_config* config_ = nullptr;
  bool connected_ = false;
  // Counts the ports forgotten, so a disconnect that waited knows whether
  // the port it came for is still the one held (an address may be reused).
  quint64 portGeneration_ = 0;
  Library* lib_ = nullptr;
  // The drain running on a worker thread: its error text, empty when it
  // drained.
  QFuture<QString> drain_;
  std::chrono::milliseconds drainTimeout_ = kDrainTimeout;
};
