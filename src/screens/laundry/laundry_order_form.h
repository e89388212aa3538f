#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "screens/laundry/laundry_item_row.h"

// What the new-order form holds apart from its widgets, and the rules that
// turn it into the request.
struct LaundryOrderForm {
  QString customerName;
  QString customerPhone;
  QString note;
  QList<LaundryItemRow> rows{LaundryItemRow{}};
  bool payNow = false;
  std::optional<QString> paymentMethod;

  // Either the request object or the message that refuses it.
  struct Outcome {
    std::optional<Json> payload;
    QString error;
  };

  // The sum of every row's subtotal, the rows that will not be sent included.
  double total() const;
  Outcome build() const;

  // Row edits: a new manual row; the last row is never removed.
  void addRow() { rows.append(LaundryItemRow{}); }
  bool removeRow(int index);

  static constexpr const char* kNoItems = "Tambahkan minimal satu item dengan jumlah lebih dari 0";
  static constexpr const char* kNoMethod = "Pilih metode pembayaran";
};
