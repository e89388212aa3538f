#pragma once

#include <QWidget>

#include <optional>

class CustomInput;
class QPushButton;

// The bottom sheet that asks for a new bill's name or table and its guest
// count. "Buka Bill" closes its route with a BillInfoResult; nothing is
// checked, and closing the sheet otherwise gives no result.
class BillInfoSheet : public QWidget {
  Q_OBJECT

 public:
  explicit BillInfoSheet(QWidget* parent = nullptr);

  CustomInput* nameField() const { return name_; }
  CustomInput* guestField() const { return guests_; }
  QPushButton* openButton() const { return open_; }

  void confirm();
  // The retry of a bill save in doubt: the name and guest count it went out
  // with, shown and fixed, and the line that says why.
  void showFixed(const QString& name, std::optional<qint64> guests);
  bool isFixed() const { return fixed_; }

 private:
  CustomInput* name_ = nullptr;
  CustomInput* guests_ = nullptr;
  QPushButton* open_ = nullptr;
  bool fixed_ = false;
};
