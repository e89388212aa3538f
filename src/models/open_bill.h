#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "models/customer.h"
#include "models/json_reader.h"
#include "models/sale_item_response.h"

// A bill kept open for a table or a named guest until it is settled or voided.
struct OpenBill {
  qint64 id = 0;
  QString invoiceNumber;
  std::optional<QString> note;
  std::optional<QString> tableLabel;
  std::optional<Customer> customer;
  double grandTotal = 0.0;
  std::optional<QDateTime> openedAt;
  // The server's revision counter; every bill call sends it back.
  qint64 version = 0;
  QList<SaleItemResponse> items;

  static OpenBill fromJson(const Json& json);

  qint64 itemCount() const;
  // The note, else "Meja " and the table, else the invoice number.
  QString displayLabel() const;
};
