#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include "models/json_reader.h"

// Everything the sale receipt prints from a receipt record, read before the
// first text line so that a wrongly typed value never leaves half a receipt
// behind. The receipt settings preview fills one by hand.
struct ReceiptSaleFields {
  class Error : public std::runtime_error {
   public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
  };

  struct Item {
    QString productName;
    qint64 quantity = 0;
    double unitPrice = 0;
    QStringList modifiers;
  };

  QString invoiceNumber = QStringLiteral("N/A");
  bool isReprint = false;
  QString cashierName = QStringLiteral("Kasir");
  std::optional<QString> customerName;
  QList<Item> items;
  double subtotal = 0, discount = 0, tax = 0, grandTotal = 0, amountPaid = 0, change = 0;
  QString paymentMethod = QStringLiteral("Cash");
  qint64 points = 0;

  // An absent or null key takes the fallback above; a value of the wrong
  // type (an amount that is not a real number, an item that is no record)
  // throws Error.
  static ReceiptSaleFields read(const Json& data);
};
