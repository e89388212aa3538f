#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/pos_settings.h"
#include "models/receipt_data.h"
#include "services/printing/printer_kind.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RoundedBox;
class ReceiptPrinter;

// The body of the dialog that confirms a recorded sale: invoice number, total
// and change, the receipt printed once by itself when the till settings ask
// for it (800 ms after they are read), a print button that retries with a
// clear message when printing fails, and "Transaksi Baru". It never closes
// itself: the caller opens it non-dismissible and closes it on
// `newTransactionRequested`, so the cart of a recorded sale cannot be left open.
//
// It can be built before the sale is known (while the sale is on its way)
// and given the sale with fill(): nothing about it starts before it is first
// shown, so one that is dropped unseen never prints.
class SuccessDialog : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    QString invoiceNumber;
    QString totalText;
    // Empty: no change row.
    QString changeText;
    ReceiptData receiptData;
  };
  using SettingsSource = std::function<QCoro::Task<PosSettings>()>;

  // `printer` null: the process-wide printer; `settings` empty: the
  // process-wide till settings service.
  explicit SuccessDialog(Params params, ReceiptPrinter* printer = nullptr, SettingsSource settings = {},
                         QWidget* parent = nullptr);
  // Empty, for fill() once the sale is recorded.
  explicit SuccessDialog(ReceiptPrinter* printer = nullptr, SettingsSource settings = {}, QWidget* parent = nullptr);

  // The recorded sale, before the dialog is shown.
  void fill(Params params);

  static constexpr std::chrono::milliseconds kAutoPrintDelay{800};
  static constexpr const char* kPrintedText = "Struk berhasil dicetak";

  // How a print failed, for the message: the printer answered no, or the
  // call failed with `failureText`.
  static QString printErrorText(bool answeredNo, const QString& failureText, PrinterKind printerKind);

  [[nodiscard]] QCoro::Task<> maybeAutoPrint();
  [[nodiscard]] QCoro::Task<> printReceipt();
  void dismissPrintError();

  // What is on screen, for tests.
  bool isPrinting() const { return isPrinting_; }
  bool autoPrinted() const { return autoPrinted_; }
  std::optional<QString> printError() const { return printError_; }
  QString invoiceNumber() const { return params_.invoiceNumber; }
  QString changeText() const { return params_.changeText; }
  const ReceiptData& receiptData() const { return params_.receiptData; }
  QPushButton* printButton() const { return printButton_; }
  QPushButton* newTransactionButton() const { return newButton_; }
  // Null until the first failed print.
  QToolButton* dismissErrorButton() const { return dismissButton_; }
  bool hasChangeRow() const;

 signals:
  // "Transaksi Baru".
  void newTransactionRequested();
  // A print attempt ended (printed, refused or failed).
  void printFinished();
  // The till settings were read: whether the receipt prints by itself.
  void autoPrintSettled(bool willPrint);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void redraw();
  // The error box appears only after a failed print: built then, not with the dialog.
  void ensureErrorBox();

  Params params_;
  ReceiptPrinter* printer_;
  SettingsSource settings_;
  bool isPrinting_ = false;
  bool autoPrinted_ = false;
  bool opened_ = false;
  std::optional<QString> printError_;

  QVBoxLayout* column_ = nullptr;
  QLabel* invoice_ = nullptr;
  QLabel* total_ = nullptr;
  QWidget* changeDivider_ = nullptr;
  QWidget* changeRow_ = nullptr;
  QLabel* change_ = nullptr;
  RoundedBox* errorBox_ = nullptr;
  QLabel* errorText_ = nullptr;
  QToolButton* dismissButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* newButton_ = nullptr;
  TaskScope scope_{QStringLiteral("[SuccessDialog]")};
};
