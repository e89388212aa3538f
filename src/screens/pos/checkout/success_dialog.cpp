/*
 * Builds the confirmation shown after a sale is recorded and drives its receipt printing. Params
 * arrive through the constructor or fill() and only set the labels and the change row's
 * visibility. The first showEvent starts _maybeAutoPrint, which reads the till settings, reports
 * them through autoPrintSettled, waits kAutoPrintDelay and then starts _printReceipt; the print
 * button starts the same task. Printing state lives in _isPrinting and _printError, and _redraw
 * derives the button's label, icon and enabled state, and the error box, from them.
 */
#include "screens/pos/checkout/success_dialog.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "services/app/log_categories.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/printing/receipt_printer.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/measured_label.h"
#include "widgets/rounded_box.h"

namespace {

// The green check in its light green circle, painted in one go.
class CheckBadge : public QWidget {
 public:
  explicit CheckBadge(QWidget* parent) : QWidget(parent) {
    setFixedSize(80, 80);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  // Fills the whole 80 by 80 widget with the tint circle and centres the 48 pixel check in it: (80
  // - 48) / 2 puts it 16 pixels from each edge.
  void paintEvent(QPaintEvent*) override {
    const QPixmap check = AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::success, 48);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppPalette::successTint);
    painter.drawEllipse(rect());
    painter.drawPixmap((width() - 48) / 2, (height() - 48) / 2, check);
  }
};

// A label on a grey rounded chip; its margins are the chip's padding.
class ChipLabel : public MeasuredLabel {
 public:
  explicit ChipLabel(QWidget* parent) : MeasuredLabel(parent) {
    setContentsMargins(12, 4, 12, 4);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(AppPalette::softSurface);
      painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    MeasuredLabel::paintEvent(event);
  }
};

// Builds a label-and-amount row and hands its amount label back through `value`. `strong` picks an
// 18 pt ink figure; otherwise the figure is 15 pt in the dark success colour.
QWidget* amountRow(const QString& label, QLabel** value, bool strong, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AppText::label(label, 14, QFont::Medium, AppPalette::muted, row));
  layout->addStretch(1);
  *value = AppText::label(QString(), strong ? 18 : 15, QFont::Bold, strong ? AppPalette::ink : AppPalette::successDark, row);
  layout->addWidget(*value);
  return row;
}

}  // namespace

// Builds the widgets through the empty constructor, then fills them, so both ways of making the
// dialog share one layout.
SuccessDialog::SuccessDialog(Params params, ReceiptPrinter* printer, SettingsSource settings, QWidget* parent)
    : SuccessDialog(printer, std::move(settings), parent) {
  fill(std::move(params));
}

SuccessDialog::SuccessDialog(ReceiptPrinter* printer, SettingsSource settings, QWidget* parent)
    : QWidget(parent),
      _printer(printer ? printer : &ReceiptPrinter::system()),
      _settings(settings ? std::move(settings) : SettingsSource([] { return POSSettingsService::instance().getSettings(); })) {
  setObjectName(QStringLiteral("successDialog"));
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(24, 28, 24, 20);
  _column->setSpacing(12);

  _column->addWidget(new CheckBadge(this), 0, Qt::AlignHCenter);

  QLabel* title = AppText::label(QStringLiteral("Transaksi Berhasil!"), 22, QFont::Bold, AppPalette::ink, this);
  title->setAlignment(Qt::AlignCenter);
  _column->addWidget(title);

  _invoice = new ChipLabel(this);
  _invoice->setObjectName(QStringLiteral("invoiceChip"));
  _invoice->setFont(AppTheme::font(13, QFont::DemiBold));
  AppText::setColour(_invoice, AppPalette::slate);
  // A plain label: a selectable one builds a text document again each time
  // its text is set, on the way to the dialog.
  _column->addWidget(_invoice, 0, Qt::AlignHCenter);

  auto* amounts = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  auto* amountColumn = new QVBoxLayout(amounts);
  amountColumn->setContentsMargins(16, 14, 16, 14);
  amountColumn->setSpacing(10);
  amountColumn->addWidget(amountRow(QStringLiteral("Total"), &_total, true, amounts));
  auto* divider = new QFrame(amounts);
  divider->setProperty("variant", QStringLiteral("divider"));
  _changeDivider = divider;
  amountColumn->addWidget(divider);
  _changeRow = amountRow(QStringLiteral("Kembalian"), &_change, false, amounts);
  amountColumn->addWidget(_changeRow);
  _column->addWidget(amounts);
  // Shown explicitly so the change row counts as not hidden from the start, which is the state
  // fill() compares against before it toggles anything.
  _changeDivider->setVisible(true);
  _changeRow->setVisible(true);

  _printButton = new QPushButton(this);
  _printButton->setProperty("variant", QStringLiteral("success"));
  _printButton->setCursor(Qt::PointingHandCursor);
  // Each click starts a print in _scope. _redraw disables the button while a print runs, and
  // _printReceipt also turns away a second call.
  connect(_printButton, &QPushButton::clicked, this, [this] { _scope.start(_printReceipt()); });
  _column->addWidget(_printButton);

  _newButton = new QPushButton(QStringLiteral("Transaksi Baru"), this);
  _newButton->setCursor(Qt::PointingHandCursor);
  _newButton->setAccessibleName(QStringLiteral("Transaksi Baru"));
  connect(_newButton, &QPushButton::clicked, this, [this] {
    if (_params.onNewTransaction) _params.onNewTransaction();
  });
  _column->addWidget(_newButton);

  _redraw();
}

void SuccessDialog::fill(Params params) {
  _params = std::move(params);
  _invoice->setText(_params.invoiceNumber);
  _total->setText(_params.totalText);
  const bool change = !_params.changeText.isEmpty();
  _change->setText(_params.changeText);
  // Setting the visibility it already has still costs a pass over the
  // layout, on the way to the dialog; a dialog starts with the row shown.
  if (_changeRow->isHidden() == change) {
    _changeDivider->setVisible(change);
    _changeRow->setVisible(change);
  }
}

// Asks isHidden rather than isVisible so the answer holds before the dialog is ever shown.
bool SuccessDialog::hasChangeRow() const { return !_changeRow->isHidden(); }

void SuccessDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Opening: the automatic print is considered once, from the first time the
  // cashier sees the dialog, never for one prepared and dropped unseen.
  if (_opened) return;
  // Marked before the task starts, so a later hide and show does not read the settings again.
  _opened = true;
  _scope.start(_maybeAutoPrint());
}

void SuccessDialog::_ensureErrorBox() {
  // Built once; later failures reuse the same box and only change its text.
  if (_errorBox) return;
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
  // Under the amounts, over the print button.
  _column->insertWidget(_column->indexOf(_printButton), _errorBox);
}

QString SuccessDialog::printErrorText(bool answeredNo, const QString& failureText, PrinterKind printerKind) {
  // A kind of None takes the Bluetooth wording, and any other kind takes the network wording.
  const bool bluetooth = printerKind == PrinterKind::None;
  if (answeredNo) {
    return bluetooth ? QStringLiteral("Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");
  }
  // Checks run in order and match case-sensitively. "socket timeout" takes the connection wording,
  // not the timeout one, and "Connection refused" matches nothing and gets the general line.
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
  // Each check of `alive` after an await stops the task if the dialog was destroyed in the
  // meantime.
  AliveGuard alive(this);
  try {
    QCoro::Task<POSSettings> settingsTask = _settings();
    const POSSettings settings = co_await std::move(settingsTask);
    if (!alive) co_return;
    // Emitted before the delay, whether or not the receipt will print. A settings read that throws
    // emits nothing and is only logged.
    emit autoPrintSettled(settings.autoPrintReceipt);
    if (!settings.autoPrintReceipt) co_return;
    co_await QCoro::sleepFor(kAutoPrintDelay);
    if (!alive || _autoPrinted) co_return;
    // Set before the print starts, so the receipt prints by itself at most once per dialog.
    _autoPrinted = true;
    _scope.start(_printReceipt());
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Auto-print skipped:" << QString::fromUtf8(error.what()).left(200);
  }
}

QCoro::Task<> SuccessDialog::_printReceipt() {
  // A print already running turns this call away before any state is touched.
  if (_isPrinting) co_return;
  AliveGuard alive(this);
  _isPrinting = true;
  // Clearing the old error and redrawing shows "Mencetak..." with the button disabled and the
  // error box hidden while the printer works.
  _printError.reset();
  _redraw();
  qCDebug(lcScreens).noquote() << "[SuccessDialog] Starting auto-print...";
  QString failure;
  bool failed = false;
  bool printed = false;
  try {
    QCoro::Task<bool> connectTask = _printer->autoConnectSavedPrinter();
    // The connect result is not used: whether the print counts as done rests only on
    // printSaleReceipt's answer. A throw from either call lands in the catch.
    co_await std::move(connectTask);
    QCoro::Task<bool> printTask = _printer->printSaleReceipt(_params.receiptData);
    printed = co_await std::move(printTask);
  } catch (const std::exception& error) {
    failed = true;
    failure = QString::fromUtf8(error.what());
  }
  if (!alive) co_return;
  if (!failed && printed) {
    _isPrinting = false;
    _redraw();
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Print successful";
    // The success snack bar appears only when a Navigator is found for this widget.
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
  PrinterKind kind = PrinterKind::None;
  try {
    kind = _printer->getPrinterType();
  } catch (const std::exception&) {
    // The kind only picks the wording.
  }
  _isPrinting = false;
  // A printer that answered false without throwing is passed as answeredNo; a throw is passed with
  // its message.
  _printError = printErrorText(!failed, failure, kind);
  _redraw();
  emit printFinished();
}

void SuccessDialog::_dismissPrintError() {
  // With the error cleared, the next _redraw hides the box and brings back "Cetak Struk".
  _printError.reset();
  _redraw();
}

void SuccessDialog::_redraw() {
  // The error box is built only once an error exists; after that, it is hidden rather than removed
  // when the error clears.
  if (_printError) {
    _ensureErrorBox();
    AppText::setParagraphText(_errorText, *_printError);
  }
  if (_errorBox) _errorBox->setVisible(_printError.has_value());
  _printButton->setEnabled(!_isPrinting);
  // Printing outranks an error for the label, so a retry shows "Mencetak..." until it ends, then
  // "Coba Lagi" again if it fails once more.
  QString label = _isPrinting ? QStringLiteral("Mencetak...")
                              : (_printError ? QStringLiteral("Coba Lagi") : QStringLiteral("Cetak Struk"));
  _printButton->setText(label);
  _printButton->setAccessibleName(label);
  _printButton->setIcon(_isPrinting ? QIcon() : AppIcons::icon(QStringLiteral("print"), AppPalette::white, 20));
}
