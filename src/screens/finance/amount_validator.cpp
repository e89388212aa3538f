/*
 * Rewrites the input to its filtered form and keeps the cursor inside it; empty input is
 * Intermediate, never Invalid.
 */
#include "screens/finance/amount_validator.h"

#include <algorithm>

#include "models/cash_amount_input.h"

QValidator::State AmountValidator::validate(QString& input, int& pos) const {
  const QString kept = CashAmountInput::filter(input);
  if (kept != input) {
    input = kept;
    pos = std::min(pos, static_cast<int>(kept.size()));
  }
  return kept.isEmpty() ? Intermediate : Acceptable;
}
