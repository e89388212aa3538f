#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/sale_response.h"
#include "services/printing/printer_kind.h"
#include "services/sales/sale_service.h"

class PrinterService;

// The transaction detail's state and rules, without widgets: the sale shown,
// its reload, the payment confirmation and the reprint, each with its own
// busy flag and failure text. The page draws what this holds on `changed`
// and shows the snack bars the other signals ask for.
class TransactionDetailController : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kConfirmFailure = "Gagal konfirmasi pembayaran. Coba lagi.";

  explicit TransactionDetailController(SaleResponse sale, QObject* parent = nullptr);

  // Start the coroutines below without waiting for them.
  void reload();
  void confirm(const QString& reference);
  void print();

  [[nodiscard]] QCoro::Task<> loadSaleDetail();
  [[nodiscard]] QCoro::Task<> confirmPayment(QString reference);
  [[nodiscard]] QCoro::Task<> printReceipt();

  // A pending sale paid by a method other than cash (neither trimmed; an
  // empty method is no method) can be confirmed.
  static bool canConfirmPayment(const SaleResponse& sale);
  bool canConfirmPayment() const { return canConfirmPayment(sale_); }
  // The reprint failure text for the saved printer kind: `failure` is the
  // text form of a raised failure, none when the printer answered no.
  static QString printFailureText(PrinterKind printerKind, const std::optional<QString>& failure);

  const SaleResponse& sale() const { return sale_; }
  bool isLoading() const { return isLoading_; }
  bool isPrinting() const { return isPrinting_; }
  bool isConfirming() const { return isConfirming_; }
  const std::optional<QString>& printError() const { return printError_; }
  const std::optional<QString>& confirmError() const { return confirmError_; }

 signals:
  void changed();
  // "Gagal memuat detail: " and the failure's text.
  void loadFailed(const QString& text);
  void confirmed();
  void printed();

 private:
  SaleResponse sale_;
  SaleService saleService_;
  PrinterService& printerService_;
  bool isLoading_ = false;
  bool isPrinting_ = false;
  bool isConfirming_ = false;
  std::optional<QString> printError_;
  std::optional<QString> confirmError_;
  RequestGeneration loads_;
  // Counts confirmations that replaced the sale, so a reload sent before one
  // cannot bring an older record ("pending") back.
  quint64 saleWrites_ = 0;
  TaskScope scope_{QStringLiteral("[Detail]")};
};
