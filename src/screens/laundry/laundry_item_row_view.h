#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class LaundryCreateScreen;
struct LaundryItemRow;

// One item row of the form. Its texts live in the form's LaundryItemRow; the
// widgets only mirror them.
class LaundryItemRowView : public QWidget {
  Q_OBJECT

 public:
  // Mirrors the form's row at `index`.
  LaundryItemRowView(LaundryCreateScreen* screen, int index, QWidget* parent = nullptr);

  void setIndex(int index, bool removable);
  void refreshServices();
  // Redraws the derived texts: unit label, service box, subtotal.
  void refresh();

  QLabel* header() const { return _header; }
  QPushButton* removeButton() const { return _remove; }
  QComboBox* serviceBox() const { return _serviceBox; }
  QWidget* manualFields() const { return _manual; }
  QWidget* serviceInfo() const { return _serviceInfo; }
  QLineEdit* nameField() const { return _name; }
  QLineEdit* unitField() const { return _unit; }
  QLineEdit* priceField() const { return _price; }
  QLineEdit* qtyField() const { return _qty; }
  QLineEdit* noteField() const { return _note; }
  QLabel* qtyLabel() const { return _qtyLabel; }
  QLabel* subtotalLabel() const { return _subtotal; }

 private:
  LaundryItemRow& row() const;

  LaundryCreateScreen* _screen;
  int _index = 0;
  QLabel* _header = nullptr;
  QPushButton* _remove = nullptr;
  QComboBox* _serviceBox = nullptr;
  QWidget* _manual = nullptr;
  QWidget* _serviceInfo = nullptr;
  QLabel* _serviceText = nullptr;
  QLineEdit* _name = nullptr;
  QLineEdit* _unit = nullptr;
  QLineEdit* _price = nullptr;
  QLineEdit* _qty = nullptr;
  QLineEdit* _note = nullptr;
  QLabel* _qtyLabel = nullptr;
  QLabel* _subtotal = nullptr;
};
