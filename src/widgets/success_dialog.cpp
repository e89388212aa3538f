/*
 * Builds the after-sale screen: a check badge, a title, a selectable invoice chip, an amounts box,
 * a hidden print-error box, and the print and new-transaction buttons. The constructor wires the
 * buttons and starts _maybeAutoPrint in _scope. That coroutine reads the settings and, when
 * auto-print is on, prints once through _printReceipt after kAutoPrintDelay. _printReceipt
 * connects and prints; on failure it asks for the printer type to word the message from
 * printErrorText. The shared fields _isPrinting and _printError drive _redraw, which sets the
 * error box, button text, icon and enabled state from them.
 */
#include "widgets/success_dialog.h"

#include <QCoroTimer>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/navigator.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/printing/receipt_printer.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"
#include "services/app/log_categories.h"

namespace {

// One label-value line: the stretch pushes the value to the right. A strong row uses larger ink
// text; the others use the success colour.
QWidget* amountRow(const QString& label, const QString& value, bool strong, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AppText::label(label, 14, QFont::Medium, AppPalette::muted, row));
  layout->addStretch(1);
  layout->addWidget(AppText::label(value, strong ? 18 : 15, QFont::Bold, strong ? AppPalette::ink : AppPalette::successDark, row));
  return row;
}

}  // namespace

// A null printer falls back to the system printer, and an empty settings source falls back to
// reading the POS settings service.
SuccessDialog::SuccessDialog(Params params, ReceiptPrinter* printer, SettingsSource settings, QWidget* parent)
    : QWidget(parent),
      _params(std::move(params)),
      _printer(printer ? printer : &ReceiptPrinter::system()),
      _settings(settings ? std::move(settings) : SettingsSource([] { return POSSettingsService::instance().getSettings(); })) {
  setObjectName(QStringLiteral("successDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 28, 24, 20);
  column->setSpacing(12);

  auto* badge = new QLabel(this);
  badge->setFixedSize(80, 80);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::success, 48));
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 40px;").arg(AppPalette::css(AppPalette::successTint)));
  column->addWidget(badge, 0, Qt::AlignHCenter);

  QLabel* title = AppText::label(QStringLiteral("Transaksi Berhasil!"), 22, QFont::Bold, AppPalette::ink, this);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);

  auto* invoice = new QLabel(_params.invoiceNumber, this);
  invoice->setObjectName(QStringLiteral("invoiceChip"));
  invoice->setFont(AppTheme::font(13, QFont::DemiBold));
  invoice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  invoice->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 4px 12px;")
                             .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::slate)));
  column->addWidget(invoice, 0, Qt::AlignHCenter);

  auto* amounts = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  auto* amountColumn = new QVBoxLayout(amounts);
  amountColumn->setContentsMargins(16, 14, 16, 14);
  amountColumn->setSpacing(10);
  amountColumn->addWidget(amountRow(QStringLiteral("Total"), _params.totalText, true, amounts));
  // The divider and the change row exist only when a change text is given; otherwise neither is
  // created.
  if (!_params.changeText.isEmpty()) {
    auto* divider = new QFrame(amounts);
    divider->setProperty("variant", QStringLiteral("divider"));
    amountColumn->addWidget(divider);
    _changeRow = amountRow(QStringLiteral("Kembalian"), _params.changeText, false, amounts);
    amountColumn->addWidget(_changeRow);
  }
  column->addWidget(amounts);

  // The error box is built once, and _redraw shows it only while _printError holds a message.
  _errorBox = new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 12, this);
  auto* errorColumn = new QVBoxLayout(_errorBox);
  errorColumn->setContentsMargins(14, 10, 8, 12);
  errorColumn->setSpacing(4);
  auto* errorHead = new QHBoxLayout;
  auto* errorIcon = new QLabel(_errorBox);
  errorIcon->setPixmap(AppIcons::pixmap(QStringLiteral("error_outline"), AppPalette::dangerDark, 20));
  errorHead->addWidget(errorIcon);
  errorHead->addWidget(AppText::label(QStringLiteral("Gagal Mencetak"), 14, QFont::Bold, AppPalette::dangerDark, _errorBox), 1);
  _dismissButton = new QToolButton(_errorBox);
  _dismissButton->setIcon(AppIcons::icon(QStringLiteral("close"), AppPalette::dangerDark, 18));
  _dismissButton->setAccessibleName(QStringLiteral("Tutup pesan"));
  _dismissButton->setCursor(Qt::PointingHandCursor);
  connect(_dismissButton, &QToolButton::clicked, this, [this] { _dismissPrintError(); });
  errorHead->addWidget(_dismissButton);
  errorColumn->addLayout(errorHead);
  _errorText = AppText::paragraph(QString(), 13, AppPalette::dangerDeep, 1.4, Qt::AlignLeft, _errorBox);
  errorColumn->addWidget(_errorText);
  column->addWidget(_errorBox);

  _printButton = new QPushButton(this);
  _printButton->setCursor(Qt::PointingHandCursor);
  _printButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; } QPushButton:hover { background: %2; }"
                                             " QPushButton:disabled { background: %3; }")
                                  .arg(AppPalette::css(AppPalette::success), AppPalette::css(AppPalette::successDark),
                                       AppPalette::css(AppPalette::withOpacity(AppPalette::success, 0.55))));
  // Each click starts a print in _scope. A click while a print runs ends at once in
  // _printReceipt's _isPrinting check, and _redraw also disables the button meanwhile.
  connect(_printButton, &QPushButton::clicked, this, [this] { _scope.start(_printReceipt()); });
  column->addWidget(_printButton);

  _newButton = new QPushButton(QStringLiteral("Transaksi Baru"), this);
  _newButton->setCursor(Qt::PointingHandCursor);
  _newButton->setAccessibleName(QStringLiteral("Transaksi Baru"));
  connect(_newButton, &QPushButton::clicked, this, [this] {
    if (_params.onNewTransaction) _params.onNewTransaction();
  });
  column->addWidget(_newButton);

  // Calling _redraw before the auto-print starts sets the button's first label and hides the error
  // box.
  _redraw();
  _scope.start(_maybeAutoPrint());
}

// Picks the message by cause. answeredNo (the printer returned false) blames a disconnected
// printer. Otherwise the exception text is searched for socket or connection words, then for
// timeout, and anything else gets a general failure. Example: a text containing "timeout" gives
// the not-responding message for either printer kind.
QString SuccessDialog::printErrorText(bool answeredNo, const QString& failureText, const QString& printerKind) {
  // Any kind other than "bluetooth" gets the network wording.
  const bool bluetooth = printerKind == QLatin1String("bluetooth");
  if (answeredNo) {
    return bluetooth ? QStringLiteral("Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");
  }
  if (failureText.contains(QLatin1String("Socket")) || failureText.contains(QLatin1String("socket")) ||
      failureText.contains(QLatin1String("connection"))) {
    return bluetooth ? QStringLiteral("Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Koneksi printer terputus.\nPastikan printer masih terhubung ke jaringan.");
  }
  if (failureText.contains(QLatin1String("timeout")))
    return QStringLiteral("Printer tidak merespon.\nPastikan printer dalam keadaan siap.");
  return QStringLiteral("Gagal mencetak struk.\nPastikan printer dalam keadaan siap.");
}

QCoro::Task<> SuccessDialog::_maybeAutoPrint() {
  // This is checked after every await before the dialog is touched; when it reads false the
  // coroutine returns.
  AliveGuard alive(this);
  try {
    QCoro::Task<POSSettings> settingsTask = _settings();
    const POSSettings settings = co_await std::move(settingsTask);
    if (!alive) co_return;
    // autoPrintSettled reports the setting, on or off, before any waiting.
    emit autoPrintSettled(settings.autoPrintReceipt);
    if (!settings.autoPrintReceipt) co_return;
    co_await QCoro::sleepFor(kAutoPrintDelay);
    // _autoPrinted keeps the delayed print to a single run.
    if (!alive || _autoPrinted) co_return;
    _autoPrinted = true;
    _scope.start(_printReceipt());
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Auto-print skipped:" << QString::fromUtf8(error.what()).left(200);
  }
}

QCoro::Task<> SuccessDialog::_printReceipt() {
  // This returns before setting anything while a print is already running, so at most one print
  // runs at a time.
  if (_isPrinting) co_return;
  AliveGuard alive(this);
  _isPrinting = true;
  // Starting clears the last error, so _redraw hides the error box and shows "Mencetak..." on the
  // disabled button.
  _printError.reset();
  _redraw();
  qCDebug(lcScreens).noquote() << "[SuccessDialog] Starting auto-print...";
  QString failure;
  bool failed = false;
  bool printed = false;
  try {
    // The result of connecting is ignored; only an exception or a false from printSaleReceipt
    // counts as a failure.
    QCoro::Task<bool> connectTask = _printer->autoConnectSavedPrinter();
    co_await std::move(connectTask);
    QCoro::Task<bool> printTask = _printer->printSaleReceipt(_params.receiptData);
    printed = co_await std::move(printTask);
  } catch (const std::exception& error) {
    failed = true;
    failure = QString::fromUtf8(error.what());
  }
  if (!alive) co_return;
  // On success the flag is reset, a success snack bar is shown when the dialog sits under a
  // navigator, and printFinished is emitted.
  if (!failed && printed) {
    _isPrinting = false;
    _redraw();
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Print successful";
    if (Navigator* nav = Navigator::of(this)) {
      SnackBarOptions options;
      options.kind = SnackKind::Success;
      nav->showSnackBar(QString::fromUtf8(kPrintedText), options);
    }
    emit printFinished();
    co_return;
  }
  if (failed) qCDebug(lcScreens).noquote() << "[SuccessDialog] Print error:" << failure.left(200);
  else qCDebug(lcScreens).noquote() << "[SuccessDialog] Print failed - checking connection...";
  // The Bluetooth wording is the default when the type cannot be read.
  QString kind = QStringLiteral("bluetooth");
  try {
    QCoro::Task<QString> kindTask = _printer->getPrinterType();
    kind = co_await std::move(kindTask);
  } catch (const std::exception&) {
    // The kind only picks the wording.
  }
  if (!alive) co_return;
  // Failure clears the busy flag and stores the message, so the error box appears and the button
  // reads "Coba Lagi".
  _isPrinting = false;
  _printError = printErrorText(!failed, failure, kind);
  _redraw();
  emit printFinished();
}

// Hides the error box and returns the button to "Cetak Struk"; it does not start a print.
void SuccessDialog::_dismissPrintError() {
  _printError.reset();
  _redraw();
}

void SuccessDialog::_redraw() {
  _errorBox->setVisible(_printError.has_value());
  if (_printError) AppText::setParagraphText(_errorText, *_printError);
  _printButton->setEnabled(!_isPrinting);
  QString label = _isPrinting ? QStringLiteral("Mencetak...")
                              : (_printError ? QStringLiteral("Coba Lagi") : QStringLiteral("Cetak Struk"));
  _printButton->setText(label);
  _printButton->setAccessibleName(label);
  // While printing, the button has no icon, only its "Mencetak..." text.
  _printButton->setIcon(_isPrinting ? QIcon() : AppIcons::icon(QStringLiteral("print"), AppPalette::white, 20));
}
