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
#include "services/printing/raw_sink.h"

// Shared by the receipt tests: a sink that keeps what it was given, the fixed
// print time of the golden receipts, the sale of the 58 mm golden receipt and
// access to the golden files.
namespace kaveron::test {

class CollectingSink : public RawSink {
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
  ReceiptData d;
  d.invoiceNumber = "INV-20250305-0007";
  d.subtotal = 35000.0;
  d.grandTotal = 35000.0;
  d.paymentMethod = "cash";
  d.amountPaid = 50000.0;
  d.changeAmount = 15000.0;
  d.pointsEarned = 35;
  d.customerName = "Budi Santoso";
  d.items = {{"Kopi Susu Gula Aren", 2, 15000.0, "Large", {"+ Extra Shot", "+ Oat Milk x2"}},
             {"Roti Bakar", 1, 5000.0, std::nullopt, {}}};
  return d;
}

QByteArray readGolden(const QString& name);
// Writes the file when KAVERON_UPDATE_GOLDEN is set (to regenerate after a
// deliberate layout change; check the new bytes by eye before committing).
void updateGoldenIfAsked(const QString& name, const QByteArray& bytes);

}  // namespace kaveron::test
