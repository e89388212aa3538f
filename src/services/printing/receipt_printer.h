#pragma once

#include <QCoroTask>
#include <QString>

#include "models/receipt_data.h"
#include "services/printing/printer_kind.h"

// The three printer calls a screen needs to print a sale's receipt, behind an
// interface so that screens can be tested with a printer that answers yes, no
// or fails as a test wishes. `system()` is the process-wide PrinterService.
class ReceiptPrinter {
 public:
  virtual ~ReceiptPrinter() = default;

  virtual QCoro::Task<bool> autoConnectSavedPrinter() = 0;
  // True when the receipt was written.
  virtual QCoro::Task<bool> printSaleReceipt(ReceiptData data) = 0;
  // The saved kind, which chooses the wording of a print failure.
  virtual PrinterKind getPrinterType() = 0;

  static ReceiptPrinter& system();
};
