/*
 * Declares the printer settings page: the public accessors hand out its controls, while the
 * private builders run once each from the constructor and fill the widget fields, which stay null
 * until then.
 */
#pragma once

#include <QMap>
#include <QWidget>

#include "screens/printer/printer_settings_controller.h"

class ChoiceTile;
class CircularProgress;
class InfoNote;
class PageScaffold;
class ProgressButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ToggleSwitch;

// "Pengaturan Printer": how receipts reach the printer. The state lives in
// PrinterSettingsController; this page draws it and hands it the user's input.
class PrinterSettingsScreen : public QWidget {
  Q_OBJECT

 public:
  explicit PrinterSettingsScreen(QWidget* parent = nullptr);

  // The page owns the controller as a Qt child, so the reference is valid for the page's lifetime.
  PrinterSettingsController& controller() { return *controller_; }

  // The page's controls, for tests and screenshots.
  ChoiceTile* kindTile(PrinterKind kind) const { return kindTiles_.value(kind); }
  // QMap::value gives nullptr for a size with no tile, and likewise for a kind with no tile.
  ChoiceTile* paperTile(int millimetres) const { return paperTiles_.value(millimetres); }
  QWidget* networkCard() const { return networkCard_; }
  QWidget* serialCard() const { return serialCard_; }
  QWidget* bluetoothCard() const { return bluetoothCard_; }
  QLineEdit* addressField() const { return address_; }
  QLineEdit* portField() const { return port_; }
  ProgressButton* networkConnectButton() const { return networkConnect_; }
  ProgressButton* networkTestButton() const { return networkTest_; }
  ProgressButton* networkDisconnectButton() const { return networkDisconnect_; }
  QLabel* networkConnectedText() const { return networkConnectedText_; }
  QComboBox* portList() const { return portList_; }
  QComboBox* baudList() const { return baudList_; }
  InfoNote* noPortNote() const { return noPortNote_; }
  QToolButton* refreshPortsButton() const { return refreshPorts_; }
  ProgressButton* serialConnectButton() const { return serialConnect_; }
  ProgressButton* serialTestButton() const { return serialTest_; }
  ProgressButton* serialDisconnectButton() const { return serialDisconnect_; }
  QLabel* serialConnectedText() const { return serialConnectedText_; }
  ToggleSwitch* autoPrintSwitch() const { return autoPrint_; }
  CircularProgress* autoPrintSpinner() const { return autoPrintSpinner_; }

 private:
  QWidget* buildKindCard();
  QWidget* buildNetworkCard();
  QWidget* buildSerialCard();
  QWidget* buildBluetoothCard();
  QWidget* buildAutoPrintCard();
  QWidget* buildPaperCard();
  // Runs on every changed signal, and once in the constructor before the loads start.
  void sync();
  void syncPorts();
  void showMessage(const QString& text, SnackKind kind);

  // Created in the constructor with the page as parent, so it never needs to be deleted by hand.
  PrinterSettingsController* controller_;
  PageScaffold* scaffold_;
  // Keyed by kind, including PrinterKind::None for the Bluetooth tile. The paper tiles are keyed
  // by width in millimetres.
  QMap<PrinterKind, ChoiceTile*> kindTiles_;
  QMap<int, ChoiceTile*> paperTiles_;
  QWidget* networkCard_ = nullptr;
  QWidget* serialCard_ = nullptr;
  QWidget* bluetoothCard_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* port_ = nullptr;
  QWidget* networkConnected_ = nullptr;
  QLabel* networkConnectedText_ = nullptr;
  ProgressButton* networkConnect_ = nullptr;
  ProgressButton* networkTest_ = nullptr;
  ProgressButton* networkDisconnect_ = nullptr;
  QComboBox* portList_ = nullptr;
  QWidget* portListRow_ = nullptr;
  QComboBox* baudList_ = nullptr;
  InfoNote* noPortNote_ = nullptr;
  QToolButton* refreshPorts_ = nullptr;
  QWidget* serialConnected_ = nullptr;
  QLabel* serialConnectedText_ = nullptr;
  ProgressButton* serialConnect_ = nullptr;
  ProgressButton* serialTest_ = nullptr;
  ProgressButton* serialDisconnect_ = nullptr;
  ToggleSwitch* autoPrint_ = nullptr;
  CircularProgress* autoPrintSpinner_ = nullptr;
  // A copy of the last port list put into portList_, compared in syncPorts to skip needless
  // rebuilds.
  QList<SerialPortOption> shownPorts_;
};
