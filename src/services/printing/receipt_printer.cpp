/*
 * Backs ReceiptPrinter::system() with one object that forwards each of the three calls to
 * PrinterService::instance().
 */
#include "services/printing/receipt_printer.h"

#include "services/printing/printer_service.h"

namespace {

class SystemReceiptPrinter final : public ReceiptPrinter {
 public:
  QCoro::Task<bool> autoConnectSavedPrinter() override { return PrinterService::instance().autoConnectSavedPrinter(); }
  QCoro::Task<bool> printSaleReceipt(ReceiptData data) override {
    return PrinterService::instance().printSaleReceipt(std::move(data));
  }
  PrinterKind getPrinterType() override { return PrinterService::instance().getPrinterType(); }
};

}  // namespace

// Built on first call; every caller gets the same object.
ReceiptPrinter& ReceiptPrinter::system() {
  static SystemReceiptPrinter printer;
  return printer;
}
