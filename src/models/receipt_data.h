#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct SaleResponse;

// What one receipt prints of a sale, built once by the two writers below
// (the receipt settings preview fills one by hand). The defaults are what the
// receipt prints when a writer has nothing better.
struct ReceiptData {
  struct Item {
    QString productName = QStringLiteral("Item");
    qint64 quantity = 0;
    // The price of one piece; the receipt never multiplies it.
    double unitPrice = 0;
    std::optional<QString> variantName;
    // The add-on labels in order ("+ Extra Shot", "+ Oat Milk x2"); empty on
    // a reprint.
    QStringList modifiers;
  };

  QString invoiceNumber = QStringLiteral("N/A");
  double subtotal = 0;
  double discountAmount = 0;
  double taxAmount = 0;
  double grandTotal = 0;
  // The method's code as the server returns it.
  QString paymentMethod = QStringLiteral("Cash");
  double amountPaid = 0;
  double changeAmount = 0;
  qint64 pointsEarned = 0;
  QString cashierName = QStringLiteral("Kasir");
  std::optional<QString> customerName;
  bool isReprint = false;
  QList<Item> items;

  // After a sale or a bill settlement: the server's answer and the amount
  // paid from the payment page. The change is what was paid above the
  // server's grand total, else 0.
  static ReceiptData afterSale(const SaleResponse& sale, double amountPaid);
  // A past sale printed again: the stored amounts and change, marked as a
  // reprint, without add-on lines.
  static ReceiptData forReprint(const SaleResponse& sale);
};
