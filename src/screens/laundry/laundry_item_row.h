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
  // "2,5" is two and a half.
  double quantity() const;
  // The service's price, or the typed price read as money ("15.000" is
  // fifteen thousand).
  double unitPrice() const;
  double subtotal() const { return quantity() * unitPrice(); }
  // The unit shown in the quantity label: "unit" when there is none.
  QString unitLabel() const;

  // Picks a catalogue service, or the manual item for an id of 0 (or an id
  // not in `services`, which reads as a service without name or price).
  void chooseService(qint64 id, const QList<ServiceOption>& services);

  // A manual row that holds something but no name: refused on submit, since
  // it would otherwise vanish from the order without notice.
  bool isNamelessManual() const;
  // Rows that will be sent: a quantity above 0 and, for a manual row, a name.
  bool isSendable() const;
  // The item object of the request, keys in the server's order; none for a
  // row that is not sent.
  std::optional<Json> toPayload() const;
};
