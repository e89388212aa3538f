#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>

#include <stdexcept>

#include "models/receipt_data.h"
#include "services/printing/printer_service.h"

// Shared by the receipt tests: a sink that keeps what it was given, the fixed
// print time of the golden receipts, the sale of the 58 mm golden receipt and
// access to the golden files.
namespace kaveron::test {

class CollectingSink : public PrinterService::RawSink {
 public:
  void add(const QByteArray& bytes) override {
    bytes_.append(bytes);
    ++blocks_;
  }
  QCoro::Task<> flush() override {
    ++flushes_;
    if (failFlush_) throw std::runtime_error("flush failed");
    co_return;
  }
  const QByteArray& bytes() const { return bytes_; }
  int blocks() const { return blocks_; }
  int flushes() const { return flushes_; }
  void failFlush() { failFlush_ = true; }

 private:
  QByteArray bytes_;
  int blocks_ = 0;
  int flushes_ = 0;
  bool failFlush_ = false;
};

inline QDateTime goldenPrintTime() { return QDateTime(QDate(2025, 3, 5), QTime(9, 7)); }

// A cash sale with add-ons, a customer and points: Rp35.000 paid with
// Rp50.000.
inline ReceiptData goldenSale58() {
  return ReceiptData(Json::parse(R"({
    "invoice_number": "INV-20250305-0007",
    "subtotal": 35000.0,
    "discount_amount": 0.0,
    "tax_amount": 0.0,
    "grand_total": 35000.0,
    "payment_method": "cash",
    "amount_paid": 50000.0,
    "change_amount": 15000.0,
    "points_earned": 35,
    "cashier_name": "Kasir",
    "customer_name": "Budi Santoso",
    "items": [
      {"product_name": "Kopi Susu Gula Aren", "quantity": 2, "unit_price": 15000.0, "variant_name": "Large",
       "modifiers": ["+ Extra Shot", "+ Oat Milk x2"]},
      {"product_name": "Roti Bakar", "quantity": 1, "unit_price": 5000.0, "variant_name": null, "modifiers": []}
    ]
  })"));
}

QByteArray readGolden(const QString& name);
// Writes the file when KAVERON_UPDATE_GOLDEN is set (to regenerate after a
// deliberate layout change; check the new bytes by eye before committing).
void updateGoldenIfAsked(const QString& name, const QByteArray& bytes);

}  // namespace kaveron::test
