/*
 * Keeps one SuccessDialog built and registered with the navigator ahead of time, then fills and
 * opens it when a payment is recorded. A fresh one is built when the prepared one is missing, gone
 * or on another navigator. prepare and drop pair up around preparedRoute_, and open hands the
 * prepared dialog over to success_, so the next prepare starts anew.
 */
#include "screens/pos/pages/prepared_success_dialog.h"

#include <QTimer>

#include <utility>

#include "models/formatters.h"
#include "models/receipt_data.h"
#include "models/sale_response.h"
#include "navigation/navigator.h"
#include "screens/pos/pages/success_dialog.h"

PreparedSuccessDialog::PreparedSuccessDialog(QWidget* host, QObject* parent) : QObject(parent), host_(host) {}

PreparedSuccessDialog::~PreparedSuccessDialog() { drop(); }

SuccessDialog* PreparedSuccessDialog::current() const { return success_; }

Navigator* PreparedSuccessDialog::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

void PreparedSuccessDialog::setReceiptPrinter(ReceiptPrinter* printer) {
  printer_ = printer;
  drop();
}

double PreparedSuccessDialog::recordedAmountPaid(const PaymentOutcome& outcome) {
  // A missing sale, or a recorded amount of zero or less, falls back to the attempt's amount.
  if (outcome.sale && outcome.sale->amountPaid > 0) return outcome.sale->amountPaid;
  return outcome.shown.amountPaid;
}

void PreparedSuccessDialog::prepareWhenIdle() {
  // A zero-delay timer defers the build until the event loop has handled the events already
  // waiting.
  QTimer::singleShot(0, this, [this] { prepare(); });
}

void PreparedSuccessDialog::prepare() {
  Navigator* nav = navigator();
  // A second call does nothing while a prepared route is still active.
  if (!nav || (prepared_ && preparedRoute_.isActive())) return;
  prepared_ = new SuccessDialog(printer_);
  DialogOptions options;
  options.dismissible = false;
  options.maxWidth = 440;
  preparedRoute_ = nav->prepareDialog(prepared_, options);
  // Only "Transaksi Baru" leads on: the cart of a recorded sale must not stay open to be paid again.
  preparedRoute_.setBackHandler([] { return false; });
}

void PreparedSuccessDialog::drop() {
  // The handle is swapped out before it is closed, so preparedRoute_ is already empty while close
  // runs.
  std::exchange(preparedRoute_, RouteHandle()).close();
  prepared_ = nullptr;
}

SuccessDialog* PreparedSuccessDialog::open(const SaleResponse& sale, double amountPaid) {
  Navigator* nav = navigator();
  if (!nav) return nullptr;
  const double difference = amountPaid - sale.grandTotal;
  SuccessDialog::Params d;
  d.invoiceNumber = sale.invoiceNumber;
  d.totalText = formatRupiah(sale.grandTotal);
  // Change is shown only when the amount paid exceeds the grand total: 100000 paid on 85000 shows
  // 15000, and exactly 85000 shows no change row.
  d.changeText = difference > 0 ? formatRupiah(difference) : QString();
  d.receiptData = ReceiptData::afterSale(sale, amountPaid);
  if (!prepared_ || preparedRoute_.isGone() || preparedRoute_.navigator() != nav) {
    drop();
    prepare();
  }
  // Both the dialog and its route are taken out, so nothing is prepared after open until prepare
  // runs again.
  success_ = std::exchange(prepared_, nullptr);
  const RouteHandle prepared = std::exchange(preparedRoute_, RouteHandle());
  if (!success_) return nullptr;
  success_->fill(std::move(d));
  nav->openPrepared(prepared);
  return success_;
}
