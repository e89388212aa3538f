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

  QLabel* header() const { return header_; }
  QPushButton* removeButton() const { return remove_; }
  QComboBox* serviceBox() const { return serviceBox_; }
  QWidget* manualFields() const { return manual_; }
  QWidget* serviceInfo() const { return serviceInfo_; }
  QLineEdit* nameField() const { return name_; }
  QLineEdit* unitField() const { return unit_; }
  QLineEdit* priceField() const { return price_; }
  QLineEdit* qtyField() const { return qty_; }
  QLineEdit* noteField() const { return note_; }
  QLabel* qtyLabel() const { return qtyLabel_; }
  QLabel* subtotalLabel() const { return subtotal_; }

 signals:
  // "Hapus" on the row at `index`.
  void removeRequested(int index);
  // A service (0: the manual item) picked for the row at `index`.
  void serviceChosen(int index, qint64 serviceId);
  // A text of the row changed in the form: subtotals and the total follow.
  void edited();

 private:
  LaundryItemRow& row() const;

  LaundryOrderForm* form_;
  int index_ = 0;
  QLabel* header_ = nullptr;
  QPushButton* remove_ = nullptr;
  QComboBox* serviceBox_ = nullptr;
  QWidget* manual_ = nullptr;
  QWidget* serviceInfo_ = nullptr;
  QLabel* serviceText_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* unit_ = nullptr;
  QLineEdit* price_ = nullptr;
  QLineEdit* qty_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLabel* qtyLabel_ = nullptr;
  QLabel* subtotal_ = nullptr;
};
