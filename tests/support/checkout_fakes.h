#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <stdexcept>

#include "models/cart_item.h"
#include "services/printing/receipt_printer.h"

// A printer that answers as the test says: yes, no, or a failure with a text.
class FakePrinter : public ReceiptPrinter {
 public:
  bool answer = true;
  QString failure;  // non-empty: printing throws with this text
  PrinterKind kind = PrinterKind::Network;
  int connects = 0;
  int prints = 0;
  QList<ReceiptData> printed;
  QElapsedTimer sincePrint;

  QCoro::Task<bool> autoConnectSavedPrinter() override {
    ++connects;
    co_return true;
  }
  QCoro::Task<bool> printSaleReceipt(ReceiptData data) override {
    ++prints;
    printed.append(data);
    sincePrint.start();
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    co_return answer;
  }
  PrinterKind getPrinterType() override { return kind; }
};

// Demo catalogue lines (prices as the stand-in seeds them).
inline CartItem demoLine(qint64 productId, double price, int quantity = 1,
                         QString inventory = QStringLiteral("track_stock")) {
  CartItem line;
  line.product.id = productId;
  line.product.name = QStringLiteral("Produk %1").arg(productId);
  line.product.sellPrice = price;
  line.product.inventoryMode = inventory;
  line.quantity = quantity;
  return line;
}

// Rp50.000 of the demo catalogue: Kopi Susu Senja Large with Keju and a
// Rp2.000 line discount (Rp23.000), Roti Bakar Cokelat and Kentang Goreng.
inline QList<CartItem> demoCartOfFiftyThousand() {
  CartItem kopi = demoLine(1, 18000);
  kopi.product.name = QStringLiteral("Kopi Susu Senja");
  ProductVariant large;
  large.id = 12;
  large.name = QStringLiteral("Large");
  large.sellPrice = 22000;
  kopi.variant = large;
  kopi.modifiers = {SelectedModifier{1, QStringLiteral("Keju"), 3000, 1}};
  kopi.discountType = DiscountType::nominal;
  kopi.discountValue = 2000;
  CartItem roti = demoLine(7, 15000);
  roti.product.name = QStringLiteral("Roti Bakar Cokelat");
  CartItem kentang = demoLine(8, 12000);
  kentang.product.name = QStringLiteral("Kentang Goreng");
  return {kopi, roti, kentang};
}
