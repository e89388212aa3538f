#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "models/discount_type.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The body of the discount dialog, for one line ("Diskon Item") or the whole
// cart ("Diskon Keseluruhan"): the kind (amount or percentage) and the value.
// It closes its route with a DiscountDialog::Choice on "Simpan" and "Hapus"
// (nominal 0), and with nothing on "Batal".
class DiscountDialog : public QWidget {
  Q_OBJECT

 public:
  struct Choice {
    DiscountType type = DiscountType::nominal;
    double value = 0.0;
  };

  DiscountDialog(const QString& title, const QString& subtitle, DiscountType type, double value,
                 QWidget* parent = nullptr);

  // The typed value: an amount is read as written ("1.500" is 1500, "1,5" is
  // refused: a discount has no sen), a percentage "12,5" as 12.5; an empty
  // field reads 0. None for an amount that cannot be read, which "Simpan"
  // refuses with the reason under the field.
  static std::optional<double> readValue(DiscountType type, const QString& text);

  DiscountType chosenType() const { return type_; }
  void chooseType(DiscountType type);
  QLineEdit* valueField() const { return field_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* nominalChip() const { return nominal_; }
  QPushButton* percentChip() const { return percent_; }
  QLabel* errorLabel() const { return error_; }

 private:
  void redraw();

  DiscountType type_;
  QPushButton* nominal_ = nullptr;
  QPushButton* percent_ = nullptr;
  QLabel* prefix_ = nullptr;
  QLabel* suffix_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
};
