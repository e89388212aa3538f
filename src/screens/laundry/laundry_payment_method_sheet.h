#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class Navigator;

// The bottom sheet "Metode Pembayaran": one row per laundry payment method.
// A row closes the sheet with that method's id; closing it any other way
// answers none.
class LaundryPaymentMethodSheet : public QWidget {
  Q_OBJECT

 public:
  explicit LaundryPaymentMethodSheet(QWidget* parent = nullptr);

  QList<QPushButton*> rows() const { return rows_; }

 private:
  QList<QPushButton*> rows_;
};

// Opens the sheet on `nav` and answers the chosen method id.
[[nodiscard]] QCoro::Task<std::optional<QString>> showLaundryPaymentMethodSheet(Navigator* nav);
