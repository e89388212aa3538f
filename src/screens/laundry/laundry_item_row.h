#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/laundry/service_option.h"

// One item row of the new-order form as typed: a catalogue service
// (serviceId > 0) or a manual item with its own name, unit and price. The
// manual texts stay while a service is chosen, so switching back shows them.
struct LaundryItemRow {
  qint64 serviceId = 0;
  QString serviceName;
  QString serviceUnit;
  double servicePrice = 0;
  QString name;
  QString unit;
  QString price;
  QString qty = QStringLiteral("1");
  QString note;

  bool isManual() const { return serviceId == 0; }
  // The most of one item a laundry takes in at once, in kilograms or pieces.
  static constexpr double kMaxQuantity = 10000;
  // "2,5" is two and a half; 0 for an empty quantity and for one that is
  // refused (no number, or above kMaxQuantity).
  double quantity() const;
  // The service's price, or the typed price in the Indonesian number form
  // ("15.000" is fifteen thousand, "15,5" fifteen and a half); an empty price
  // is 0, and so is one that is refused.
  double unitPrice() const;
  double subtotal() const { return quantity() * unitPrice(); }
  // The unit shown in the quantity label: "unit" when there is none.
  QString unitLabel() const;

  // Picks a catalogue service, or the manual item for an id of 0 (or an id
  // not in `services`, which reads as a service without name or price).
  void chooseService(qint64 id, const QList<ServiceOption>& services);

  // Why the row, "Baris <number>" on the form, cannot be sent: a manual row
  // that holds something but no name (it would otherwise vanish from the
  // order without notice), a price or a quantity that is not one. None for a
  // row that is sent, and for one left out: an empty quantity or 0, or a
  // manual row left untouched.
  std::optional<QString> refusal(int number) const;
  // Rows that will be sent: a quantity above 0 and, for a manual row, a name
  // and a readable price.
  bool isSendable() const;
  // The item object of the request, keys in the server's order; none for a
  // row that is not sent.
  std::optional<Json> toPayload() const;
};
