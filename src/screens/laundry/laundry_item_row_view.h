#pragma once

#include <QList>
#include <QWidget>

#include "models/laundry/service_option.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct LaundryItemRow;
struct LaundryOrderForm;

// One item row of the form. Its texts live in the form's LaundryItemRow: the
// widgets mirror them and write what is typed into it; what only the page can
// decide (removing the row, taking a service) they ask for by signal.
class LaundryItemRowView : public QWidget {
  Q_OBJECT

 public:
  // Mirrors the row of `form` at `index`, offering `services`.
  LaundryItemRowView(LaundryOrderForm* form, int index, const QList<ServiceOption>& services, QWidget* parent = nullptr);

  void setIndex(int index, bool removable);
  void refreshServices(const QList<ServiceOption>& services);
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

 signals:
  // "Hapus" on the row at `index`.
  void removeRequested(int index);
  // A service (0: the manual item) picked for the row at `index`.
  void serviceChosen(int index, qint64 serviceId);
  // A text of the row changed in the form: subtotals and the total follow.
  void edited();

 private:
  LaundryItemRow& row() const;

  LaundryOrderForm* _form;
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
