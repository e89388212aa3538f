#pragma once

#include <QString>

#include <optional>

// What the bill-info sheet answers: the name or table (trimmed, possibly
// empty) and the guest count when the text was a whole number.
struct BillInfoResult {
  QString orderName;
  std::optional<qint64> guestCount;
};
