#pragma once

#include <QValidator>

// Keeps only the leading part of what is typed or pasted into the cash
// book's "Jumlah" field that has the amount's shape (digits, an optional "."
// and at most two decimals); the rest is dropped rather than refused.
class AmountValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};
