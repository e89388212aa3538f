#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/pos_settings.h"
#include "navigation/snack_bar_host.h"
#include "services/printing/printer_kind.h"
#include "services/printing/serial_printer_service.h"

// The state and rules of the printer settings page, without widgets: the
// printer kind on show, the network and serial connection settings, the
// connection, the test print, the automatic-printing switch and the paper
// size. Works through the printer service's single instance and the POS
// settings service. `shown` answers whether the page is still on screen;
// work that ends after the page closed changes nothing here and says nothing.
class PrinterSettingsController : public QObject {
  Q_OBJECT

 public:
  explicit PrinterSettingsController(std::function<bool()> shown = {}, QObject* parent = nullptr);

  static constexpr int kDefaultPort = 9100;
  static constexpr int kDefaultBaud = 9600;
  static const QList<int>& baudRates();

  // The port field as a TCP port: trimmed decimal digits, else 9100.
  static int portFromText(const QString& text);
  // The test print's refusal when the printer is not ready, by the kind shown.
  static QString notConnectedText(PrinterKind kind);

  // ---- what the page shows ----
  PrinterKind printerKind() const { return kind_; }
  bool isConnected() const { return connected_; }
  bool isConnecting() const { return connecting_; }
  bool isPrinting() const { return printing_; }
  bool isDisconnecting() const { return disconnecting_; }
  bool isBluetoothEnabled() const { return bluetoothEnabled_; }
  int paperSize() const { return paperSize_; }
  const QList<SerialPortOption>& ports() const { return ports_; }
  std::optional<QString> selectedPort() const { return selectedPort_; }
  int baudRate() const { return baudRate_; }
  QString addressText() const { return address_; }
  QString portText() const { return portText_; }
  bool autoPrint() const { return autoPrint_; }
  bool isAutoPrintLoading() const { return autoPrintLoading_; }
  bool isAutoPrintSaving() const { return autoPrintSaving_; }
  const std::optional<PosSettings>& posSettings() const { return posSettings_; }

  // ---- what the user changes ----
  void setAddressText(const QString& text) { address_ = text; }
  void setPortText(const QString& text) { portText_ = text; }
  void selectPort(const QString& portName);
  // A rate the list does not offer counts as 9600.
  void setBaudRate(int rate);

  // ---- work ----
  // Starts the printer load and the POS settings load together.
  void open();
  [[nodiscard]] QCoro::Task<> loadPrinter();
  [[nodiscard]] QCoro::Task<> loadPosSettings();
  // Only a network or serial printer can be chosen; the kind on show does
  // nothing. Stored at once; the other kind's connection stays open.
  void chooseKind(PrinterKind kind);
  void refreshPorts();
  [[nodiscard]] QCoro::Task<> connectNetwork();
  [[nodiscard]] QCoro::Task<> connectSerial();
  [[nodiscard]] QCoro::Task<> testPrint();
  [[nodiscard]] QCoro::Task<> disconnectPrinter();
  [[nodiscard]] QCoro::Task<> setAutoPrint(bool on);
  void choosePaperSize(int millimetres);

  // Runs `task` in this page's scope (failures are reported, never lost).
  template <typename T>
  void start(QCoro::Task<T> task) const {
    scope_.start(std::move(task));
  }

  static constexpr const char* kTag = "[PrinterSettings]";

 signals:
  // Anything on show changed.
  void changed();
  // The load filled the address and port fields (the page copies them once).
  void fieldsLoaded();
  void message(const QString& text, SnackKind kind);

 private:
  // Asked only after the coroutine's token said this object still exists:
  // even a member call on a destroyed object is out of bounds.
  // Connects with `open`, and on success saves with `save` and stores `kind`.
  [[nodiscard]] QCoro::Task<> runConnect(QString target, PrinterKind kind, std::function<QCoro::Task<bool>()> open,
                                         std::function<void()> save);
  bool shown() const { return !shown_ || shown_(); }
  void say(const QString& text, SnackKind kind = SnackKind::Error) { emit message(text, kind); }

  std::function<bool()> shown_;
  TaskScope scope_{QStringLiteral("PrinterSettings")};

  PrinterKind kind_ = PrinterKind::None;
  bool connected_ = false;
  bool connecting_ = false;
  bool printing_ = false;
  bool disconnecting_ = false;
  bool bluetoothEnabled_ = false;
  int paperSize_ = 58;
  bool paperChosen_ = false;
  QList<SerialPortOption> ports_;
  std::optional<QString> selectedPort_;
  int baudRate_ = kDefaultBaud;
  QString address_;
  QString portText_ = QStringLiteral("9100");
  bool autoPrint_ = true;
  bool autoPrintLoading_ = true;
  bool autoPrintSaving_ = false;
  std::optional<PosSettings> posSettings_;
};
