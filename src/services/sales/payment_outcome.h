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
    AskFirst,            // another transaction's attempt is open (`openAction`); nothing was sent
    AgedOut,             // the open attempt (`openAction`) was past its age and ended; nothing was sent
    BillClosed,          // a round or settlement found the bill already paid; nothing was sent onto it
  };
  Kind kind = Kind::Failed;
  std::optional<SaleResponse> sale;
  std::optional<OpenBill> bill;
  // Refused or Failed: the text to show. A refusal after an uncertain try
  // carries the reminder that the earlier try may stand (`earlierMayStand`),
  // unless the bill refused a round's or settlement's resend under the key
  // (it moved on): then the earlier try did not land either, the attempt
  // ended, and the text says the bill was read again (`billChanged`).
  QString message;
  bool earlierMayStand = false;
  bool billChanged = false;
  std::optional<int> status;
  // AskFirst and AgedOut: the road of the attempt that was open, whose words
  // the cashier is asked or told in.
  std::optional<PaymentAction> openAction;
  // The attempt as it went out (its payment, shown to the cashier).
  PaymentShown shown;
};
