/*
 * Holds the printer settings page's state (printer kind, network address and port text, serial
 * port and baud, paper size, auto-print flag and busy flags) and changes it through PrinterService
 * and PosSettingsService, emitting changed() after each step so the page can redraw. open() starts
 * the two loaders; the connect, disconnect, test-print and auto-print coroutines each set a busy
 * flag, await the service, and then only if the scope token is alive and shown() still holds clear
 * the flag, store the result and report through say(). A result that arrives after that leaves the
 * fields untouched.
 */
#include "screens/printer/printer_settings_controller.h"

#include <QDebug>

#include <exception>

#include "base/log_categories.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/printing/printer_service.h"

namespace {

void diag(const QString& text) {
  // Every debug line carries the controller's kTag prefix.
  qCDebug(lcScreens).noquote() << QString::fromLatin1(PrinterSettingsController::kTag) + " " + text;
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

PrinterSettingsController::PrinterSettingsController(std::function<bool()> shown, QObject* parent)
    : QObject(parent), shown_(std::move(shown)) {}

const QList<int>& PrinterSettingsController::baudRates() {
  static const QList<int> rates{9600, 19200, 38400, 57600, 115200};
  return rates;
}

int PrinterSettingsController::portFromText(const QString& text) {
  const QString trimmed = text.trimmed();
  bool digitsOnly = !trimmed.isEmpty();
  // Only ASCII digits pass: " 9100 " gives 9100, while "", "-1", "91a0" or a number too large for
  // int fall back to kDefaultPort.
  for (const QChar c : trimmed) digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
  bool ok = false;
  const int port = trimmed.toInt(&ok, 10);
  return digitsOnly && ok ? port : kDefaultPort;
}

QString PrinterSettingsController::notConnectedText(PrinterKind kind) {
  // None maps to the Bluetooth text; any kind other than Serial gets the network text.
  if (kind == PrinterKind::None) return QStringLiteral("Bluetooth printer tidak terhubung");
  if (kind == PrinterKind::Serial) return QStringLiteral("Printer serial tidak terhubung");
  return QStringLiteral("Printer jaringan tidak terhubung");
}

void PrinterSettingsController::selectPort(const QString& portName) {
  // An empty name clears the selection rather than storing an empty port.
  selectedPort_ = portName.isEmpty() ? std::nullopt : std::optional<QString>(portName);
  emit changed();
}

void PrinterSettingsController::setBaudRate(int rate) {
  // A rate outside the list, e.g. 4800, becomes kDefaultBaud.
  baudRate_ = baudRates().contains(rate) ? rate : kDefaultBaud;
  emit changed();
}

void PrinterSettingsController::open() {
  // Neither load waits for the other; their answers may arrive in either order.
  start(loadPrinter());
  start(loadPosSettings());
}

// The kind and the saved printer come from this computer and are shown at
// once; the paper size asks the server for the receipt settings and follows
// when it answers.
QCoro::Task<> PrinterSettingsController::loadPrinter() {
  const TaskScope::Token alive = scope_.token();
  PrinterService& printer = PrinterService::instance();
  // The stored kind is read first, and a saved printer overrides it.
  kind_ = printer.getPrinterType();
  if (const std::optional<SavedPrinter> saved = printer.getSavedPrinter()) {
    kind_ = saved->kind;
    if (saved->kind == PrinterKind::Network) {
      address_ = saved->ip;
      portText_ = saved->port;
    } else {
      selectedPort_ = saved->portName;
      baudRate_ = saved->baud;
    }
    connected_ = printer.isConnected();
    // fieldsLoaded is raised only when a saved printer filled the fields.
    emit fieldsLoaded();
  }
  bluetoothEnabled_ = printer.isBluetoothEnabled();
  // Serial ports are listed only when the kind is Serial.
  if (kind_ == PrinterKind::Serial) refreshPorts();
  emit changed();

  QCoro::Task<int> paperTask = printer.getPaperSize();
  const int paper = co_await std::move(paperTask);
  // After the await the controller or page may be gone, so nothing is stored unless both still
  // hold.
  if (!alive || !shown()) co_return;
  // A size the user picked while the server was asked stays.
  if (!paperChosen_) paperSize_ = paper;
  emit changed();
}

QCoro::Task<> PrinterSettingsController::loadPosSettings() {
  const TaskScope::Token alive = scope_.token();
  try {
    QCoro::Task<PosSettings> task = PosSettingsService::instance().getSettings();
    const PosSettings settings = co_await std::move(task);
    if (!alive || !shown()) co_return;
    posSettings_ = settings;
    autoPrint_ = settings.autoPrintReceipt;
  } catch (const std::exception& e) {
    // A failed load is only logged; loading still ends below, so the toggle becomes usable and
    // setAutoPrint then reads the settings itself.
    diag("POS settings load failed: " + errorText(e));
  }
  if (!alive || !shown()) co_return;
  autoPrintLoading_ = false;
  emit changed();
}

void PrinterSettingsController::chooseKind(PrinterKind kind) {
  // Ignored for None, for the current kind, or while a connect is running.
  if (kind == PrinterKind::None || kind == kind_ || connecting_) return;
  kind_ = kind;
  PrinterService& printer = PrinterService::instance();
  printer.setPrinterType(kind);
  connected_ = printer.isConnected();
  if (kind == PrinterKind::Serial) refreshPorts();
  emit changed();
}

void PrinterSettingsController::refreshPorts() {
  ports_ = PrinterService::instance().listSerialPorts();
  bool listed = false;
  for (const SerialPortOption& option : ports_) listed = listed || (selectedPort_ && option.portName == *selectedPort_);
  if (!listed) selectedPort_.reset();
  // A selection no longer listed is dropped and replaced by the first port, or left empty when no
  // port is listed.
  if (!selectedPort_ && !ports_.isEmpty()) selectedPort_ = ports_.first().portName;
  emit changed();
}

QCoro::Task<> PrinterSettingsController::connectNetwork() {
  const QString address = address_.trimmed();
  const int port = portFromText(portText_);
  if (address.isEmpty()) {
    say(QStringLiteral("Masukkan alamat IP printer"));
    co_return;
  }
  // The empty-address prompt comes before the busy check, so it is shown even while a connect
  // runs.
  if (connecting_) co_return;
  const QString target = address + ":" + QString::number(port);
  QCoro::Task<> run = runConnect(
      target, PrinterKind::Network, [address, port] { return PrinterService::instance().connectNetwork(address, port); },
      [address, port] { PrinterService::instance().saveNetworkPrinter(address, QString::number(port)); });
  co_await std::move(run);
}

QCoro::Task<> PrinterSettingsController::connectSerial() {
  if (!selectedPort_ || selectedPort_->isEmpty()) {
    say(QStringLiteral("Pilih port printer terlebih dahulu"));
    co_return;
  }
  if (connecting_) co_return;
  const QString port = *selectedPort_;
  const int baud = baudRate_;
  QCoro::Task<> run = runConnect(
      port, PrinterKind::Serial, [port, baud] { return PrinterService::instance().connectSerial(port, baud); },
      [port, baud] { PrinterService::instance().saveSerialPrinter(port, baud, port); });
  co_await std::move(run);
}

// The printer is saved whether or not the page is still open: the
// connection it made stays.
QCoro::Task<> PrinterSettingsController::runConnect(QString target, PrinterKind kind,
                                                    std::function<QCoro::Task<bool>()> open, std::function<void()> save) {
  const TaskScope::Token alive = scope_.token();
  // The busy flag is raised before awaiting so repeated taps return early at the callers'
  // connecting_ check.
  connecting_ = true;
  emit changed();
  bool ok = false;
  try {
    QCoro::Task<bool> connectTask = open();
    ok = co_await std::move(connectTask);
    if (ok) {
      // Saving and setting the type happen only after a successful connect; an exception counts as
      // failure.
      save();
      PrinterService::instance().setPrinterType(kind);
    }
  } catch (const std::exception& e) {
    diag("Connect error: " + errorText(e));
    ok = false;
  }
  if (!alive || !shown()) co_return;
  connecting_ = false;
  connected_ = ok;
  emit changed();
  if (ok) say("Terhubung ke " + target, SnackKind::Success);
  else say("Gagal terhubung ke " + target);
}

QCoro::Task<> PrinterSettingsController::testPrint() {
  if (printing_) co_return;
  const TaskScope::Token alive = scope_.token();
  printing_ = true;
  emit changed();
  std::optional<QString> failure;
  bool ready = false;
  bool printed = false;
  try {
    PrinterService& printer = PrinterService::instance();
    diag("Test print using type: " + PrinterKinds::toStored(printer.getPrinterType()));
    // Connection is checked before printing; the message shown prefers an exception's text, then
    // not connected, then the print result.
    ready = printer.checkConnected();
    diag(QStringLiteral("Is connected: ") + (ready ? "true" : "false"));
    if (ready) {
      QCoro::Task<bool> printTask = printer.printTestReceipt();
      printed = co_await std::move(printTask);
    }
  } catch (const std::exception& e) {
    diag("Test print error: " + errorText(e));
    failure = errorText(e);
  }
  if (!alive || !shown()) co_return;
  printing_ = false;
  emit changed();
  if (failure) say("Error: " + *failure);
  else if (!ready) say(notConnectedText(kind_));
  else if (printed) say(QStringLiteral("Test print berhasil!"), SnackKind::Success);
  else say(QStringLiteral("Gagal mencetak"));
}

// The indicator follows what the service reports: a disconnect that fails
// leaves the page connected and says so in red.
QCoro::Task<> PrinterSettingsController::disconnectPrinter() {
  if (disconnecting_) co_return;
  const TaskScope::Token alive = scope_.token();
  disconnecting_ = true;
  emit changed();
  bool ok = false;
  try {
    PrinterService& printer = PrinterService::instance();
    QCoro::Task<bool> task = printer.disconnect();
    ok = co_await std::move(task);
    // The saved printer is cleared only when the disconnect succeeded.
    if (ok) printer.clearSavedPrinter();
  } catch (const std::exception& e) {
    diag("Disconnect error: " + errorText(e));
    ok = false;
  }
  if (!alive || !shown()) co_return;
  disconnecting_ = false;
  if (ok) connected_ = false;
  emit changed();
  if (ok) say(QStringLiteral("Printer terputus"), SnackKind::Success);
  else say(QStringLiteral("Gagal memutuskan printer"));
}

QCoro::Task<> PrinterSettingsController::setAutoPrint(bool on) {
  // Ignored while saving, while the settings are still loading, or when the value is unchanged.
  if (autoPrintSaving_ || autoPrintLoading_ || on == autoPrint_) co_return;
  const TaskScope::Token alive = scope_.token();
  const bool before = autoPrint_;
  // The switch moves at once and is put back to its earlier value below if the save fails.
  autoPrint_ = on;
  autoPrintSaving_ = true;
  emit changed();
  bool saved = false;
  PosSettings copy;
  try {
    PosSettingsService& service = PosSettingsService::instance();
    PosSettings base;
    // The base is the last loaded or saved settings, or a fresh read when none were loaded.
    if (posSettings_) {
      base = *posSettings_;
    } else {
      QCoro::Task<PosSettings> read = service.getSettings();
      base = co_await std::move(read);
    }
    copy = base.copyWith(std::nullopt, std::nullopt, on);
    QCoro::Task<> save = service.saveSettings(copy);
    co_await std::move(save);
    saved = true;
  } catch (const std::exception& e) {
    diag("Auto print save failed: " + errorText(e));
  }
  if (!alive || !shown()) co_return;
  autoPrintSaving_ = false;
  if (saved) {
    posSettings_ = copy;
  } else {
    autoPrint_ = before;
  }
  emit changed();
  if (!saved) say(QStringLiteral("Gagal menyimpan auto print"));
  else if (on) say(QStringLiteral("Auto print diaktifkan"), SnackKind::Success);
  else say(QStringLiteral("Auto print dimatikan"), SnackKind::Success);
}

void PrinterSettingsController::choosePaperSize(int millimetres) {
  // Only 76 and 80 are kept; anything else, e.g. 100, becomes 58, and paperChosen_ stops a later
  // server answer from overriding the choice.
  paperSize_ = (millimetres == 76 || millimetres == 80) ? millimetres : 58;
  paperChosen_ = true;
  PrinterService::instance().setPaperSize(paperSize_);
  emit changed();
}
