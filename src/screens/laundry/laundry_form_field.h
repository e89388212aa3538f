#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A small label over a line edit, as the laundry forms lay their fields out.
// The edit carries the label as its accessible name.
namespace LaundryFormField {

QWidget* make(const QString& label, const QString& hint, QLineEdit** edit, QWidget* parent = nullptr);

}  // namespace LaundryFormField
