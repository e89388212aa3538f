/*
 * Builds the printer settings page's widgets and keeps them in step with a
 * PrinterSettingsController that holds all the state. The constructor creates the controller,
 * stacks six cards in a centred scroll column, and wires each control to a controller call; long
 * work goes through controller_->start so it runs in the controller's task scope. The controller's
 * changed signal drives sync, which redraws every card from controller state. message becomes a
 * snack bar, and fieldsLoaded copies the loaded address and port into the line edits once. The
 * page's only state of its own is shownPorts_, which lets syncPorts rebuild the port list only
 * when it really changed.
 */
#include "screens/printer/printer_settings_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "navigation/route_handle.h"
#include "screens/printer/settings_card.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/storage_notice.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/choice_tile.h"
#include "widgets/circular_progress.h"
#include "widgets/drop_down_field.h"
#include "widgets/info_note.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"
#include "widgets/toggle_switch.h"

namespace {

// The accessible name is the idle label. busyText is what the button shows while setBusy(true) is
// in force; the disconnect buttons pass an empty one.
ProgressButton* button(const QString& text, const QString& busyText, const QString& variant = QStringLiteral("filled")) {
  auto* b = new ProgressButton(text, variant);
  b->setAccessibleName(text);
  b->setBusyText(busyText);
  return b;
}

// An outlined button recoloured in the danger shades, with the spinner in the same dark red as the
// text so a busy disconnect keeps its colour.
ProgressButton* disconnectButton() {
  ProgressButton* b = button(QStringLiteral("Putuskan"), QString(), QStringLiteral("outlined"));
  b->setSpinnerColour(AppPalette::dangerDark);
  b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; }"
                                  "QPushButton:hover { background: %3; }")
                       .arg(AppPalette::css(AppPalette::dangerDark), AppPalette::css(AppPalette::dangerLine),
                            AppPalette::css(AppPalette::dangerTint)));
  return b;
}

// The green "Printer Terhubung" box with what is connected under it.
QWidget* connectedBox(QLabel** detail) {
  // The detail label goes back through the out-parameter so sync can rewrite its text later, while
  // the returned box is what sync shows or hides.
  auto* box = new RoundedBox(AppPalette::successTint, AppPalette::withOpacity(AppPalette::success, 0.35), 12);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto* icon = new QLabel(box);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::successDark, 22));
  icon->setFixedSize(22, 22);
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  texts->addWidget(AppText::label(QStringLiteral("Printer Terhubung"), 14, QFont::Bold, AppPalette::successDeep, box));
  *detail = AppText::label(QString(), 12.5, QFont::Medium, AppPalette::successDeep, box);
  (*detail)->setWordWrap(true);
  texts->addWidget(*detail);
  row->addLayout(texts, 1);
  return box;
}

// Both sides get stretch 1, so the two buttons split the row width half and half.
QHBoxLayout* pairRow(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(left, 1);
  row->addWidget(right, 1);
  return row;
}

}  // namespace

// Order matters: every card exists before the signals are connected, the connections exist before
// open() starts the loads, and sync() runs first so the page shows the controller's defaults while
// the loads are still pending.
PrinterSettingsScreen::PrinterSettingsScreen(QWidget* parent) : QWidget(parent) {
  StorageNotice::showPendingSoon(this);
  // The callback asks isMounted(this), so work that ends after the page is gone changes and says
  // nothing. As the page's child, the controller is destroyed with the page.
  controller_ = new PrinterSettingsController([this] { return isMounted(this); }, this);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Pengaturan Printer"), true, this);
  page->addWidget(scaffold_);
  CenteredScrollArea* scroll = scaffold_->scrollArea();
  scroll->setMaxColumnWidth(720);
  scroll->setOuterMargins(16, 16, 16, 24);
  QVBoxLayout* column = scroll->column();
  column->setSpacing(16);
  column->addWidget(buildKindCard());
  column->addWidget(buildNetworkCard());
  column->addWidget(buildSerialCard());
  column->addWidget(buildBluetoothCard());
  column->addWidget(buildAutoPrintCard());
  column->addWidget(buildPaperCard());

  connect(controller_, &PrinterSettingsController::changed, this, &PrinterSettingsScreen::sync);
  connect(controller_, &PrinterSettingsController::message, this, &PrinterSettingsScreen::showMessage);
  // Runs only on fieldsLoaded, so later typing is never overwritten. setText fires textChanged,
  // which writes the same text back to the controller.
  connect(controller_, &PrinterSettingsController::fieldsLoaded, this, [this] {
    address_->setText(controller_->addressText());
    port_->setText(controller_->portText());
  });
  sync();
  controller_->open();
}

QWidget* PrinterSettingsScreen::buildKindCard() {
  SettingsCard::Card card =
      SettingsCard::make(QStringLiteral("Tipe Printer"), QStringLiteral("Pilih metode koneksi printer"));
  card.box->setObjectName(QStringLiteral("kindCard"));
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  struct Kind {
    PrinterKind id;
    const char* icon;
    const char* title;
    const char* subtitle;
  };
  // The Bluetooth tile is keyed by PrinterKind::None, the same kind sync uses to show the
  // Bluetooth card. Tile order here is the order on screen.
  const Kind kinds[] = {{PrinterKind::None, "bluetooth", "Bluetooth", "Tidak didukung"},
                        {PrinterKind::Network, "wifi", "Jaringan", "Wi-Fi / LAN"},
                        {PrinterKind::Serial, "cable", "Serial", "Port COM"}};
  for (const Kind& kind : kinds) {
    auto* tile = new ChoiceTile(QString::fromLatin1(kind.icon), QString::fromLatin1(kind.title),
                                QString::fromLatin1(kind.subtitle), card.box);
    // Bluetooth is never available on this platform: shown, not tappable.
    if (kind.id == PrinterKind::None) tile->setEnabled(false);
    // Copied into the lambda by value, so each tile calls chooseKind with its own kind.
    const PrinterKind id = kind.id;
    connect(tile, &QAbstractButton::clicked, this, [this, id] { controller_->chooseKind(id); });
    // sync walks this map to mark the selected tile, and kindTile() serves it to callers.
    kindTiles_.insert(kind.id, tile);
    row->addWidget(tile, 1);
  }
  card.column->addLayout(row);
  return card.box;
}

QWidget* PrinterSettingsScreen::buildNetworkCard() {
  SettingsCard::Card card =
      SettingsCard::make(QStringLiteral("Network Printer"), QStringLiteral("Masukkan IP printer jaringan"));
  networkCard_ = card.box;
  networkCard_->setObjectName(QStringLiteral("networkCard"));
  // The second string is placeholder text only. The address starts empty because the controller's
  // address is empty until the load fills it.
  address_ = SettingsCard::lineEdit(QStringLiteral("IP Address"), QStringLiteral("192.168.1.100"));
  address_->setInputMethodHints(Qt::ImhPreferNumbers);
  port_ = SettingsCard::lineEdit(QStringLiteral("Port"), QStringLiteral("9100"));
  port_->setInputMethodHints(Qt::ImhDigitsOnly);
  // The length cap keeps the text short. The controller's portFromText turns anything that is not
  // trimmed decimal digits into 9100.
  port_->setMaxLength(10);
  // Seeded from the controller's default "9100", because fieldsLoaded arrives only after the load
  // has finished.
  port_->setText(controller_->portText());
  // Each keystroke goes straight to the controller, so connectNetwork always reads the current
  // field text rather than a copy taken earlier.
  connect(address_, &QLineEdit::textChanged, this, [this](const QString& t) { controller_->setAddressText(t); });
  connect(port_, &QLineEdit::textChanged, this, [this](const QString& t) { controller_->setPortText(t); });
  auto* fields = new QHBoxLayout;
  fields->setSpacing(12);
  fields->addWidget(SettingsCard::labelled(QStringLiteral("IP Address"), address_), 3);
  fields->addWidget(SettingsCard::labelled(QStringLiteral("Port"), port_), 1);
  card.column->addLayout(fields);

  // The connected box, the test button and the disconnect button are all built up front, and sync
  // only switches their visibility by the connected flag.
  networkConnected_ = connectedBox(&networkConnectedText_);
  card.column->addWidget(networkConnected_);
  networkDisconnect_ = disconnectButton();
  networkTest_ = button(QStringLiteral("Test Print"), QStringLiteral("Mencetak..."));
  card.column->addLayout(pairRow(networkDisconnect_, networkTest_));
  networkConnect_ = button(QStringLiteral("Hubungkan"), QStringLiteral("Menghubungkan..."));
  card.column->addWidget(networkConnect_);

  connect(networkConnect_, &QPushButton::clicked, this, [this] { controller_->start(controller_->connectNetwork()); });
  // Enter in either field clicks the connect button, so it takes the same path as a mouse click.
  connect(address_, &QLineEdit::returnPressed, networkConnect_, &QPushButton::click);
  connect(port_, &QLineEdit::returnPressed, networkConnect_, &QPushButton::click);
  // Both cards' test buttons call the same testPrint; the controller chooses what to do from the
  // kind on show.
  connect(networkTest_, &QPushButton::clicked, this, [this] { controller_->start(controller_->testPrint()); });
  connect(networkDisconnect_, &QPushButton::clicked, this,
          [this] { controller_->start(controller_->disconnectPrinter()); });
  return card.box;
}

QWidget* PrinterSettingsScreen::buildSerialCard() {
  // Created before the card so it can be handed to SettingsCard::make as the header widget.
  refreshPorts_ = new QToolButton;
  refreshPorts_->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppPalette::inkSoft, 20));
  refreshPorts_->setIconSize(QSize(20, 20));
  refreshPorts_->setToolTip(QStringLiteral("Muat ulang daftar port"));
  refreshPorts_->setAccessibleName(QStringLiteral("Muat ulang daftar port"));
  refreshPorts_->setCursor(Qt::PointingHandCursor);
  SettingsCard::Card card = SettingsCard::make(QStringLiteral("Printer Serial / COM"), QString(), refreshPorts_);
  serialCard_ = card.box;
  serialCard_->setObjectName(QStringLiteral("serialCard"));
  connect(refreshPorts_, &QToolButton::clicked, this, [this] { controller_->refreshPorts(); });

  QLabel* note = AppText::label(
      QStringLiteral("Printer Bluetooth yang sudah di-pair lewat Pengaturan Windows muncul di sini sebagai port COM."),
      12.5, QFont::Normal, AppPalette::muted, card.box);
  note->setWordWrap(true);
  card.column->addWidget(note);

  portList_ = new DropDownField(QStringLiteral("Port"));
  portListRow_ = SettingsCard::labelled(QStringLiteral("Port"), portList_);
  card.column->addWidget(portListRow_);
  // activated fires only on a user's choice, not on the setCurrentIndex calls in syncPorts, so
  // redrawing never feeds back into selectPort. The item data is the port name that syncPorts
  // stores.
  connect(portList_, &QComboBox::activated, this,
          [this](int index) { controller_->selectPort(portList_->itemData(index).toString()); });
  // Shown by syncPorts in place of the port list whenever the controller has no ports.
  noPortNote_ = new InfoNote(QStringLiteral("Tidak ada port terdeteksi.\n\nPair printer di Pengaturan → Bluetooth & "
                                            "perangkat, lalu tekan tombol muat ulang di atas."),
                             InfoNote::Kind::Warning, card.box);
  noPortNote_->setObjectName(QStringLiteral("noPortNote"));
  card.column->addWidget(noPortNote_);

  baudList_ = new DropDownField(QStringLiteral("Baud rate"));
  // Each item carries its rate as data, and the items follow the same order as baudRates(), so
  // sync can map a rate to an index with indexOf.
  for (int rate : PrinterSettingsController::baudRates()) baudList_->addItem(QString::number(rate), rate);
  card.column->addWidget(SettingsCard::labelled(QStringLiteral("Baud rate"), baudList_));
  // If activated arrives with a negative index, 9600 is stored instead of the data from a row that
  // does not exist.
  connect(baudList_, &QComboBox::activated, this, [this](int index) {
    controller_->setBaudRate(index < 0 ? PrinterSettingsController::kDefaultBaud : baudList_->itemData(index).toInt());
  });

  serialConnected_ = connectedBox(&serialConnectedText_);
  card.column->addWidget(serialConnected_);
  serialDisconnect_ = disconnectButton();
  serialTest_ = button(QStringLiteral("Tes Cetak"), QStringLiteral("Mencetak..."));
  card.column->addLayout(pairRow(serialDisconnect_, serialTest_));
  serialConnect_ = button(QStringLiteral("Hubungkan"), QStringLiteral("Menghubungkan..."));
  card.column->addWidget(serialConnect_);

  connect(serialConnect_, &QPushButton::clicked, this, [this] { controller_->start(controller_->connectSerial()); });
  connect(serialTest_, &QPushButton::clicked, this, [this] { controller_->start(controller_->testPrint()); });
  connect(serialDisconnect_, &QPushButton::clicked, this,
          [this] { controller_->start(controller_->disconnectPrinter()); });
  return card.box;
}

// A static card with no controls. sync shows it only while the kind on show is PrinterKind::None.
QWidget* PrinterSettingsScreen::buildBluetoothCard() {
  auto* box = new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 18);
  bluetoothCard_ = box;
  box->setObjectName(QStringLiteral("bluetoothCard"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(14);
  auto* icon = new QLabel(box);
  icon->setFixedSize(44, 44);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("bluetooth_disabled"), AppPalette::dangerDark, 24));
  icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(AppPalette::css(AppPalette::dangerSoft)));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(AppText::label(QStringLiteral("Bluetooth Mati"), 16, QFont::Bold, AppPalette::dangerDeep, box));
  QLabel* sub =
      AppText::label(QStringLiteral("Aktifkan Bluetooth di perangkat"), 13, QFont::Normal, AppPalette::dangerDark, box);
  sub->setWordWrap(true);
  texts->addWidget(sub);
  row->addLayout(texts, 1);
  return box;
}

QWidget* PrinterSettingsScreen::buildAutoPrintCard() {
  auto* box = RoundedBox::card();
  box->setObjectName(QStringLiteral("autoPrintCard"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 14, 16, 14);
  autoPrint_ = new ToggleSwitch(QStringLiteral("Auto Print Struk"));
  // Drawn in the switch's place while the setting is loading or saving.
  autoPrintSpinner_ = new CircularProgress(20, AppPalette::primary, 2.0);
  column->addWidget(SettingsCard::switchRow(QStringLiteral("Auto Print Struk"),
                                            QStringLiteral("Otomatis cetak struk setelah transaksi"), autoPrint_,
                                            autoPrintSpinner_));
  // clicked carries the switch's new checked state. sync then hides the switch until the save ends
  // and sets the checked state from the controller again.
  connect(autoPrint_, &QAbstractButton::clicked, this,
          [this](bool on) { controller_->start(controller_->setAutoPrint(on)); });
  return box;
}

QWidget* PrinterSettingsScreen::buildPaperCard() {
  SettingsCard::Card card =
      SettingsCard::make(QStringLiteral("Ukuran Kertas"), QStringLiteral("Pilih ukuran kertas printer"));
  card.box->setObjectName(QStringLiteral("paperCard"));
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  for (const SettingsCard::PaperOption& option : SettingsCard::paperOptions()) {
    auto* tile =
        new ChoiceTile(QString(), QString::fromLatin1(option.title), QString::fromLatin1(option.subtitle), card.box);
    const int mm = option.millimetres;
    connect(tile, &QAbstractButton::clicked, this, [this, mm] { controller_->choosePaperSize(mm); });
    paperTiles_.insert(mm, tile);
    row->addWidget(tile, 1);
  }
  card.column->addLayout(row);
  return card.box;
}

// Redraws the whole page from the controller each time it changes. Every visibility, busy and
// enabled state is set here, so no handler has to remember what it touched.
void PrinterSettingsScreen::sync() {
  const PrinterSettingsController& c = *controller_;
  const PrinterKind kind = c.printerKind();
  for (auto it = kindTiles_.cbegin(); it != kindTiles_.cend(); ++it) {
    // The tile whose key equals the kind on show is selected; the other tiles are not.
    it.value()->setSelected(it.key() == kind);
    // A connect in flight finishes on the card it started from.
    if (it.key() != PrinterKind::None) it.value()->setEnabled(!c.isConnecting());
  }
  // Exactly one of the three cards is visible, chosen by the kind.
  networkCard_->setVisible(kind == PrinterKind::Network);
  serialCard_->setVisible(kind == PrinterKind::Serial);
  bluetoothCard_->setVisible(kind == PrinterKind::None);

  // One connected flag serves both cards; only the visible card's copy is ever seen.
  const bool connected = c.isConnected();
  networkConnected_->setVisible(connected);
  // Shows the live address field text, not an address stored at connect time.
  networkConnectedText_->setText(c.addressText());
  networkDisconnect_->setVisible(connected);
  networkTest_->setVisible(connected);
  networkConnect_->setVisible(!connected);
  networkConnect_->setBusy(c.isConnecting());
  networkTest_->setBusy(c.isPrinting());
  networkDisconnect_->setBusy(c.isDisconnecting());
  // Disconnect is disabled while a test print runs, as well as while a disconnect is already in
  // flight.
  networkDisconnect_->setEnabled(!c.isDisconnecting() && !c.isPrinting());

  syncPorts();
  serialConnected_->setVisible(connected);
  serialConnectedText_->setText(c.selectedPort().value_or(QStringLiteral("-")) + " @ " + QString::number(c.baudRate()));
  serialDisconnect_->setVisible(connected);
  serialTest_->setVisible(connected);
  serialConnect_->setVisible(!connected);
  serialConnect_->setBusy(c.isConnecting());
  // While a connect is in flight, the enabled state is left as it is. Otherwise the button is
  // enabled only if at least one port was found: an empty port list means it cannot be pressed.
  if (!c.isConnecting()) serialConnect_->setEnabled(!c.ports().isEmpty());
  serialTest_->setBusy(c.isPrinting());
  serialDisconnect_->setBusy(c.isDisconnecting());
  serialDisconnect_->setEnabled(!c.isDisconnecting() && !c.isPrinting());
  // indexOf gives -1 for a rate that is not in the list, and std::max turns that into row 0, the
  // first rate offered.
  baudList_->setCurrentIndex(std::max(0, int(PrinterSettingsController::baudRates().indexOf(c.baudRate()))));

  // The spinner replaces the switch during both the initial load and a save, so the switch cannot
  // be toggled twice.
  const bool waiting = c.isAutoPrintLoading() || c.isAutoPrintSaving();
  autoPrint_->setVisible(!waiting);
  autoPrintSpinner_->setVisible(waiting);
  // setChecked does not emit clicked, so this never starts another save.
  autoPrint_->setChecked(c.autoPrint());

  // Only the tile whose millimetre key equals the controller's paper size is selected.
  for (auto it = paperTiles_.cbegin(); it != paperTiles_.cend(); ++it)
    it.value()->setSelected(it.key() == c.paperSize());
}

// Shows the list row or the no-port note, never both.
void PrinterSettingsScreen::syncPorts() {
  const PrinterSettingsController& c = *controller_;
  const bool any = !c.ports().isEmpty();
  portListRow_->setVisible(any);
  noPortNote_->setVisible(!any);
  // The combo box is rebuilt only when the port list differs from the last one drawn. Repeated
  // sync calls therefore leave the items, and any open popup, alone.
  if (shownPorts_ != c.ports()) {
    shownPorts_ = c.ports();
    portList_->clear();
    for (const SerialPortOption& option : shownPorts_) {
      portList_->addItem(option.label(), option.portName);
      // Each item's tooltip holds its full label, for labels that are cut off in the box.
      portList_->setItemData(portList_->count() - 1, option.label(), Qt::ToolTipRole);
    }
  }
  // findData gives -1 when the selected port is not among the items, and setCurrentIndex(-1) then
  // leaves the box blank instead of pointing at the wrong port.
  const int index = c.selectedPort() ? portList_->findData(*c.selectedPort()) : -1;
  portList_->setCurrentIndex(index);
  portList_->setToolTip(index >= 0 ? portList_->itemText(index) : QString());
}

// Returns at once once the page is unmounted. Otherwise it uses the nearest Navigator above this
// widget, and falls back to navigatorKey() when there is none.
void PrinterSettingsScreen::showMessage(const QString& text, SnackKind kind) {
  if (!isMounted(this)) return;
  if (Navigator* nav = Navigator::of(this)) nav->showSnackBar(text, kind);
  else navigatorKey().showSnackBar(text, kind);
  // A printer choice the preferences cannot keep is gone after a restart.
  StorageNotice::showPending(this);
}
