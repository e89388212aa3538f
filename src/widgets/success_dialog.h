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

class QLabel;
class QPushButton;
class QToolButton;
class RoundedBox;
class ReceiptPrinter;

// The body of the dialog that confirms a recorded sale: invoice number, total
// and change, the receipt printed once by itself when the till settings ask
// for it (800 ms after they are read), a print button that retries with a
// clear message when printing fails, and "Transaksi Baru". It never closes
// itself: the caller opens it non-dismissible and closes it from
// `onNewTransaction`, so the cart of a recorded sale cannot be left open.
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

  static constexpr std::chrono::milliseconds kAutoPrintDelay{800};
  static constexpr const char* kPrintedText = "Struk berhasil dicetak";

  // How a print failed, for the message: the printer answered no, or the
  // call failed with `failureText`.
  static QString printErrorText(bool answeredNo, const QString& failureText, const QString& printerKind);

  [[nodiscard]] QCoro::Task<> _maybeAutoPrint();
  QCoro::Task<> _printReceipt();
  void _dismissPrintError();

  // What is on screen, for tests.
  bool isPrinting() const { return _isPrinting; }
  bool autoPrinted() const { return _autoPrinted; }
  std::optional<QString> printError() const { return _printError; }
  QPushButton* printButton() const { return _printButton; }
  QPushButton* newTransactionButton() const { return _newButton; }
  QToolButton* dismissErrorButton() const { return _dismissButton; }
  bool hasChangeRow() const { return _changeRow != nullptr; }

 signals:
  // A print attempt ended (printed, refused or failed).
  void printFinished();
  // The till settings were read: whether the receipt prints by itself.
  void autoPrintSettled(bool willPrint);

 private:
  void _redraw();

  Params _params;
  ReceiptPrinter* _printer;
  SettingsSource _settings;
  bool _isPrinting = false;
  bool _autoPrinted = false;
  std::optional<QString> _printError;

  QWidget* _changeRow = nullptr;
  RoundedBox* _errorBox = nullptr;
  QLabel* _errorText = nullptr;
  QToolButton* _dismissButton = nullptr;
  QPushButton* _printButton = nullptr;
  QPushButton* _newButton = nullptr;
  TaskScope _scope{QStringLiteral("[SuccessDialog]")};
};
