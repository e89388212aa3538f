#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

#include "models/pos_settings.h"
#include "models/receipt_data.h"
#include "services/app/task_scope.h"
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
// itself: the caller opens it non-dismissible and closes it from
// `onNewTransaction`, so the cart of a recorded sale cannot be left open.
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
    std::function<void()> onNewTransaction;
  };
  using SettingsSource = std::function<QCoro::Task<POSSettings>()>;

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

  [[nodiscard]] QCoro::Task<> _maybeAutoPrint();
  [[nodiscard]] QCoro::Task<> _printReceipt();
  void _dismissPrintError();

  // What is on screen, for tests.
  bool isPrinting() const { return _isPrinting; }
  bool autoPrinted() const { return _autoPrinted; }
  std::optional<QString> printError() const { return _printError; }
  QString invoiceNumber() const { return _params.invoiceNumber; }
  QString changeText() const { return _params.changeText; }
  const ReceiptData& receiptData() const { return _params.receiptData; }
  QPushButton* printButton() const { return _printButton; }
  QPushButton* newTransactionButton() const { return _newButton; }
  // Null until the first failed print.
  QToolButton* dismissErrorButton() const { return _dismissButton; }
  bool hasChangeRow() const;

 signals:
  // A print attempt ended (printed, refused or failed).
  void printFinished();
  // The till settings were read: whether the receipt prints by itself.
  void autoPrintSettled(bool willPrint);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _redraw();
  // The error box appears only after a failed print: built then, not with the dialog.
  void _ensureErrorBox();

  Params _params;
  ReceiptPrinter* _printer;
  SettingsSource _settings;
  bool _isPrinting = false;
  bool _autoPrinted = false;
  bool _opened = false;
  std::optional<QString> _printError;

  QVBoxLayout* _column = nullptr;
  QLabel* _invoice = nullptr;
  QLabel* _total = nullptr;
  QWidget* _changeDivider = nullptr;
  QWidget* _changeRow = nullptr;
  QLabel* _change = nullptr;
  RoundedBox* _errorBox = nullptr;
  QLabel* _errorText = nullptr;
  QToolButton* _dismissButton = nullptr;
  QPushButton* _printButton = nullptr;
  QPushButton* _newButton = nullptr;
  TaskScope _scope{QStringLiteral("[SuccessDialog]")};
};
