#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "navigation/route_handle.h"
#include "services/sales/payment_outcome.h"

class Navigator;
class ReceiptPrinter;
class SuccessDialog;
struct SaleResponse;

// The success dialog of the cashier screen, for a sale and for a settled bill
// alike. One is kept built, unseen, so that only the sale's own texts remain
// to be set when a payment is recorded: it is made at an idle moment after the
// cart page opens and after each new transaction; until it is opened it never
// shows and never prints, so a failed payment leaves it waiting for the next.
// `host` is the widget on the cashier screen's route.
class PreparedSuccessDialog : public QObject {
  Q_OBJECT

 public:
  explicit PreparedSuccessDialog(QWidget* host, QObject* parent = nullptr);
  ~PreparedSuccessDialog() override;

  // For tests and the demo: the printer the dialog prints on (the prepared one is made again).
  void setReceiptPrinter(ReceiptPrinter* printer);

  void prepare();
  // After what the cashier is about to see has been handled.
  void prepareWhenIdle();
  void drop();

  // The dialog over the cashier's pages for a recorded payment: the prepared
  // one, else one built now. Whoever opens it connects its
  // `newTransactionRequested`.
  SuccessDialog* open(const SaleResponse& sale, double amountPaid);
  // The last one opened, while it exists.
  SuccessDialog* current() const;

  // What the dialog and the receipt say was paid: what the server recorded,
  // else what the attempt went out with.
  static double recordedAmountPaid(const PaymentOutcome& outcome);

 private:
  Navigator* navigator() const;

  QPointer<QWidget> host_;
  ReceiptPrinter* printer_ = nullptr;
  QPointer<SuccessDialog> success_;
  QPointer<SuccessDialog> prepared_;
  RouteHandle preparedRoute_;
};
