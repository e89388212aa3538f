#pragma once

#include <QString>

#include <optional>

#include "models/open_bill.h"
#include "models/sale_response.h"
#include "services/sales/payment_attempt.h"

// What became of one try of an attempt.
struct PaymentOutcome {
  enum class Kind {
    Recorded,            // the server's record is in `sale` (or `bill` for a round)
    RecordedUnreadable,  // a 2xx answer that could not be read: it stands
    Refused,             // the server refused it; `message` says why
    Uncertain,           // no answer proves either way: it may stand, the key is kept
    Failed,              // it never reached the server
    Busy,                // another request is on its way; nothing was sent
  };
  Kind kind = Kind::Failed;
  std::optional<SaleResponse> sale;
  std::optional<OpenBill> bill;
  // Refused or Failed: the text to show. A refusal after an uncertain try
  // carries the reminder that the earlier try may stand (`earlierMayStand`).
  QString message;
  bool earlierMayStand = false;
  std::optional<int> status;
  // The attempt as it went out (its payment, shown to the cashier).
  PaymentShown shown;
};
