#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

#include "models/add_bill_items_request.h"
#include "models/create_sale_request.h"
#include "models/json_reader.h"
#include "models/open_bill_request.h"
#include "models/settle_bill_request.h"

// The four requests that move money or lines onto the server.
enum class PaymentAction { Sale, BillSave, Round, Settlement };

using PaymentRequest = std::variant<CreateSaleRequest, OpenBillRequest, AddBillItemsRequest, SettleBillRequest>;

// What the cashier saw and entered when the attempt first went out: a retry
// shows it fixed, and the change is worked out from it.
struct PaymentShown {
  QString paymentMethod;
  double amountPaid = 0.0;
  // The sale's order name, or the new bill's name.
  std::optional<QString> orderName;
  std::optional<qint64> guestCount;
  // The amount the payment page asked for.
  double total = 0.0;
};

// One attempt at one transaction: its "Idempotency-Key", the request it
// first went out with (sent again word for word), what the cashier was shown,
// and where it stands. Only the submission writes it.
struct PaymentAttempt {
  PaymentAction action = PaymentAction::Sale;
  QString key;
  // What makes it the same transaction: the lines and the choices, not the
  // payment (a retry goes out with the first try's).
  QByteArray transaction;
  PaymentRequest request;
  PaymentShown shown;
  // Rounds and settlements: the bill.
  qint64 billId = 0;
  QDateTime startedAt;
  // Some try ended without an answer that proves either way: it may stand.
  bool uncertain = false;

  Json body() const {
    return std::visit([](const auto& r) { return r.toJson(); }, request);
  }
};
