#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

#include "models/sale_response.h"
#include "services/app/task_scope.h"
#include "services/printing/printer_kind.h"
#include "services/sales/sale_service.h"

class PrinterService;

// The transaction detail's state and rules, without widgets: the sale shown,
// its reload, the payment confirmation and the reprint, each with its own
// busy flag and failure text. The page draws what this holds on `changed`
// and shows the snack bars the other signals ask for.
class TransactionDetailScreenState : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kConfirmFailure = "Gagal konfirmasi pembayaran. Coba lagi.";

  explicit TransactionDetailScreenState(SaleResponse sale, QObject* parent = nullptr);

  // Start the coroutines below without waiting for them.
  void reload();
  void confirm(const QString& reference);
  void print();

  [[nodiscard]] QCoro::Task<> _loadSaleDetail();
  [[nodiscard]] QCoro::Task<> _confirmPayment(QString reference);
  [[nodiscard]] QCoro::Task<> _printReceipt();

  // A pending sale paid by a method other than cash (neither trimmed; an
  // empty method is no method) can be confirmed.
  static bool _canConfirmPayment(const SaleResponse& sale);
  bool _canConfirmPayment() const { return _canConfirmPayment(_sale); }
  // The reprint failure text for the saved printer kind: `failure` is the
  // text form of a raised failure, none when the printer answered no.
  static QString _printFailureText(PrinterKind printerKind, const std::optional<QString>& failure);

  const SaleResponse& sale() const { return _sale; }
  bool isLoading() const { return _isLoading; }
  bool isPrinting() const { return _isPrinting; }
  bool isConfirming() const { return _isConfirming; }
  const std::optional<QString>& printError() const { return _printError; }
  const std::optional<QString>& confirmError() const { return _confirmError; }

 signals:
  void changed();
  // "Gagal memuat detail: " and the failure's text.
  void loadFailed(const QString& text);
  void confirmed();
  void printed();

 private:
  SaleResponse _sale;
  SaleService _saleService;
  PrinterService& _printerService;
  bool _isLoading = false;
  bool _isPrinting = false;
  bool _isConfirming = false;
  std::optional<QString> _printError;
  std::optional<QString> _confirmError;
  RequestGeneration _loads;
  // Counts confirmations that replaced the sale, so a reload sent before one
  // cannot bring an older record ("pending") back.
  quint64 _saleWrites = 0;
  TaskScope _scope{QStringLiteral("[Detail]")};
};
