/*
 * Builds the success dialog shown after a recorded sale: a check badge, the invoice chip, the
 * total and change rows, a print button and "Transaksi Baru". The widgets are built once in the
 * constructor, and fill only sets their texts, so a dialog can be made early and filled later. The
 * first show starts maybeAutoPrint, which reads the POS settings and may call printReceipt after
 * kAutoPrintDelay. The print button calls the same printReceipt, which isPrinting_ keeps to one
 * run at a time. A failure is kept in printError_, which redraw turns into an error box built on
 * first need.
 */
#include "screens/pos/pages/success_dialog.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/log_categories.h"
#include "navigation/navigator.h"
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
  // Fills the widget with the tint circle and centres the 48-pixel icon; at 80 by 80 the icon is
  // drawn at (16, 16).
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
  // The inner scope ends this painter before the base class paints the text on the same widget,
  // since a widget can have only one active painter at a time.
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

// Returns the row and hands its value label back through value. Strong rows use a larger font in
// ink; the others use the success colour.
QWidget* amountRow(const QString& label, QLabel** value, bool strong, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AppText::label(label, 14, QFont::Medium, AppPalette::muted, row));
  layout->addStretch(1);
  *value =
      AppText::label(QString(), strong ? 18 : 15, QFont::Bold, strong ? AppPalette::ink : AppPalette::successDark, row);
  layout->addWidget(*value);
  return row;
}

}  // namespace

// Builds through the other constructor, then fills in the texts.
SuccessDialog::SuccessDialog(Params params, ReceiptPrinter* printer, SettingsSource settings, QWidget* parent)
    : SuccessDialog(printer, std::move(settings), parent) {
  fill(std::move(params));
}

// A null printer falls back to the system printer, and an empty settings source falls back to the
// shared POS settings service.
SuccessDialog::SuccessDialog(ReceiptPrinter* printer, SettingsSource settings, QWidget* parent)
    : QWidget(parent),
      printer_(printer ? printer : &ReceiptPrinter::system()),
      settings_(settings ? std::move(settings)
                         : SettingsSource([] { return PosSettingsService::instance().getSettings(); })) {
  setObjectName(QStringLiteral("successDialog"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(24, 28, 24, 20);
  column_->setSpacing(12);

  column_->addWidget(new CheckBadge(this), 0, Qt::AlignHCenter);

  QLabel* title = AppText::label(QStringLiteral("Transaksi Berhasil!"), 22, QFont::Bold, AppPalette::ink, this);
  title->setAlignment(Qt::AlignCenter);
  column_->addWidget(title);

  invoice_ = new ChipLabel(this);
  invoice_->setObjectName(QStringLiteral("invoiceChip"));
  invoice_->setFont(AppTheme::font(13, QFont::DemiBold));
  AppText::setColour(invoice_, AppPalette::slate);
  // A plain label: a selectable one builds a text document again each time
  // its text is set, on the way to the dialog.
  column_->addWidget(invoice_, 0, Qt::AlignHCenter);

  auto* amounts = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  auto* amountColumn = new QVBoxLayout(amounts);
  amountColumn->setContentsMargins(16, 14, 16, 14);
  amountColumn->setSpacing(10);
  amountColumn->addWidget(amountRow(QStringLiteral("Total"), &total_, true, amounts));
  auto* divider = new QFrame(amounts);
  divider->setProperty("variant", QStringLiteral("divider"));
  changeDivider_ = divider;
  amountColumn->addWidget(divider);
  changeRow_ = amountRow(QStringLiteral("Kembalian"), &change_, false, amounts);
  amountColumn->addWidget(changeRow_);
  column_->addWidget(amounts);
  // Both start shown, which is the state fill assumes when it compares visibility.
  changeDivider_->setVisible(true);
  changeRow_->setVisible(true);

  printButton_ = new QPushButton(this);
  printButton_->setProperty("variant", QStringLiteral("success"));
  printButton_->setCursor(Qt::PointingHandCursor);
  // A click while printing is already dropped by printReceipt, and redraw also disables the button
  // then.
  connect(printButton_, &QPushButton::clicked, this, [this] { scope_.start(printReceipt()); });
  column_->addWidget(printButton_);

  newButton_ = new QPushButton(QStringLiteral("Transaksi Baru"), this);
  newButton_->setCursor(Qt::PointingHandCursor);
  newButton_->setAccessibleName(QStringLiteral("Transaksi Baru"));
  connect(newButton_, &QPushButton::clicked, this, &SuccessDialog::newTransactionRequested);
  column_->addWidget(newButton_);

  redraw();
}

void SuccessDialog::fill(Params params) {
  params_ = std::move(params);
  invoice_->setText(params_.invoiceNumber);
  total_->setText(params_.totalText);
  const bool change = !params_.changeText.isEmpty();
  change_->setText(params_.changeText);
  // Setting the visibility it already has still costs a pass over the
  // layout, on the way to the dialog; a dialog starts with the row shown.
  if (changeRow_->isHidden() == change) {
    changeDivider_->setVisible(change);
    changeRow_->setVisible(change);
  }
}

bool SuccessDialog::hasChangeRow() const { return !changeRow_->isHidden(); }

void SuccessDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Opening: the automatic print is considered once, from the first time the
  // cashier sees the dialog, never for one prepared and dropped unseen.
  if (opened_) return;
  // Set before the task starts, so a later show event does nothing.
  opened_ = true;
  scope_.start(maybeAutoPrint());
}

void SuccessDialog::ensureErrorBox() {
  // The box is built once, on the first error, and reused after that.
  if (errorBox_) return;
  errorBox_ = new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 12, this);
  auto* errorColumn = new QVBoxLayout(errorBox_);
  errorColumn->setContentsMargins(14, 10, 8, 12);
  errorColumn->setSpacing(4);
  auto* errorHead = new QHBoxLayout;
  auto* errorIcon = new QLabel(errorBox_);
  errorIcon->setPixmap(AppIcons::pixmap(QStringLiteral("error_outline"), AppPalette::dangerDark, 20));
  errorHead->addWidget(errorIcon);
  errorHead->addWidget(
      AppText::label(QStringLiteral("Gagal Mencetak"), 14, QFont::Bold, AppPalette::dangerDark, errorBox_), 1);
  dismissButton_ = new QToolButton(errorBox_);
  dismissButton_->setIcon(AppIcons::icon(QStringLiteral("close"), AppPalette::dangerDark, 18));
  dismissButton_->setAccessibleName(QStringLiteral("Tutup pesan"));
  dismissButton_->setCursor(Qt::PointingHandCursor);
  connect(dismissButton_, &QToolButton::clicked, this, [this] { dismissPrintError(); });
  errorHead->addWidget(dismissButton_);
  errorColumn->addLayout(errorHead);
  errorText_ = AppText::paragraph(QString(), 13, AppPalette::dangerDeep, 1.4, Qt::AlignLeft, errorBox_);
  errorColumn->addWidget(errorText_);
  // Under the amounts, over the print button.
  column_->insertWidget(column_->indexOf(printButton_), errorBox_);
}

// answeredNo means the printer returned false without throwing. A kind of None is worded as a
// Bluetooth printer.
QString SuccessDialog::printErrorText(bool answeredNo, const QString& failureText, PrinterKind printerKind) {
  const bool bluetooth = printerKind == PrinterKind::None;
  if (answeredNo) {
    return bluetooth ? QStringLiteral("Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");
  }
  // The exception text is searched for these substrings with the case exactly as written. Timeout
  // is tested only after them, so a text holding both reads as a lost connection.
  if (failureText.contains(QLatin1String("Socket")) || failureText.contains(QLatin1String("socket")) ||
      failureText.contains(QLatin1String("connection"))) {
    return bluetooth ? QStringLiteral("Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Koneksi printer terputus.\nPastikan printer masih terhubung ke jaringan.");
  }
  if (failureText.contains(QLatin1String("timeout")))
    return QStringLiteral("Printer tidak merespon.\nPastikan printer dalam keadaan siap.");
  return QStringLiteral("Gagal mencetak struk.\nPastikan printer dalam keadaan siap.");
}

QCoro::Task<> SuccessDialog::maybeAutoPrint() {
  AliveGuard alive(this);
  try {
    QCoro::Task<PosSettings> settingsTask = settings_();
    const PosSettings settings = co_await std::move(settingsTask);
    if (!alive) co_return;
    // Emitted whether or not automatic printing is on, before any wait.
    emit autoPrintSettled(settings.autoPrintReceipt);
    if (!settings.autoPrintReceipt) co_return;
    co_await QCoro::sleepFor(kAutoPrintDelay);
    // autoPrinted_ keeps the automatic print to at most once per dialog, and the check stops it
    // when the dialog is gone after the delay.
    if (!alive || autoPrinted_) co_return;
    autoPrinted_ = true;
    scope_.start(printReceipt());
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Auto-print skipped:" << QString::fromUtf8(error.what()).left(200);
  }
}

QCoro::Task<> SuccessDialog::printReceipt() {
  // A second request while one is running is dropped.
  if (isPrinting_) co_return;
  AliveGuard alive(this);
  isPrinting_ = true;
  // Starting clears any earlier error, so the error box hides during a retry.
  printError_.reset();
  redraw();
  qCDebug(lcScreens).noquote() << "[SuccessDialog] Starting auto-print...";
  QString failure;
  bool failed = false;
  bool printed = false;
  try {
    QCoro::Task<bool> connectTask = printer_->autoConnectSavedPrinter();
    // The connect result is not used; printing is tried either way, and its own result decides
    // success.
    co_await std::move(connectTask);
    QCoro::Task<bool> printTask = printer_->printSaleReceipt(params_.receiptData);
    printed = co_await std::move(printTask);
  } catch (const std::exception& error) {
    failed = true;
    failure = QString::fromUtf8(error.what());
  }
  // The dialog may have been destroyed during the awaits; if so, nothing more is touched.
  if (!alive) co_return;
  if (!failed && printed) {
    isPrinting_ = false;
    redraw();
    qCDebug(lcScreens).noquote() << "[SuccessDialog] Print successful";
    if (Navigator* nav = Navigator::of(this)) {
      SnackBarOptions options;
      options.kind = SnackKind::Success;
      nav->showSnackBar(QString::fromUtf8(kPrintedText), options);
    }
    emit printFinished();
    co_return;
  }
  // Two kinds of failure: a thrown error with its text, or a print that returned false.
  if (failed) qCDebug(lcScreens).noquote() << "[SuccessDialog] Print error:" << failure.left(200);
  else qCDebug(lcScreens).noquote() << "[SuccessDialog] Print failed - checking connection...";
  PrinterKind kind = PrinterKind::None;
  try {
    // A kind query that throws leaves None, which picks the Bluetooth wording.
    kind = printer_->getPrinterType();
  } catch (const std::exception&) {
    // The kind only picks the wording.
  }
  isPrinting_ = false;
  // !failed marks a print that returned false without throwing, which printErrorText words as the
  // printer being disconnected.
  printError_ = printErrorText(!failed, failure, kind);
  redraw();
  emit printFinished();
}

void SuccessDialog::dismissPrintError() {
  printError_.reset();
  redraw();
}

// The error box is created only when an error first appears; after that it is only shown or
// hidden.
void SuccessDialog::redraw() {
  if (printError_) {
    ensureErrorBox();
    AppText::setParagraphText(errorText_, *printError_);
  }
  if (errorBox_) errorBox_->setVisible(printError_.has_value());
  printButton_->setEnabled(!isPrinting_);
  // Printing takes precedence, then a standing error turns the label into a retry, and otherwise
  // it offers to print.
  QString label = isPrinting_ ? QStringLiteral("Mencetak...")
                              : (printError_ ? QStringLiteral("Coba Lagi") : QStringLiteral("Cetak Struk"));
  printButton_->setText(label);
  printButton_->setAccessibleName(label);
  // No icon is shown beside "Mencetak...".
  printButton_->setIcon(isPrinting_ ? QIcon() : AppIcons::icon(QStringLiteral("print"), AppPalette::white, 20));
}
