#pragma once

#include <QComboBox>

// A drop-down drawn like the program's text fields: a rounded box filled with
// the page colour, a thin border that turns primary on focus, and an arrow.
// The shown value ends in an ellipsis when it does not fit, and so do the
// entries of its list. Carries `name` as its accessible name.
class DropDownField : public QComboBox {
  Q_OBJECT

 public:
  explicit DropDownField(const QString& name, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
