#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QPushButton;
class Navigator;

// A single-date picker as a navigator dialog: the toolkit's calendar between
// two limits, "Batal" and "Pilih". "Pilih" closes the dialog with the date
// shown, clamped into the limits; any other way out answers none.
class LaundryDatePickerDialog : public QWidget {
  Q_OBJECT

 public:
  LaundryDatePickerDialog(const QString& title, QDate initial, QDate first, QDate last, QWidget* parent = nullptr);

  QCalendarWidget* calendar() const { return _calendar; }
  QPushButton* confirmButton() const { return _confirm; }
  QPushButton* cancelButton() const { return _cancel; }
  // What "Pilih" answers now.
  QDate chosenDate() const;

 private:
  QDate _first;
  QDate _last;
  QCalendarWidget* _calendar = nullptr;
  QPushButton* _confirm = nullptr;
  QPushButton* _cancel = nullptr;
};

// Opens the picker on `nav`. An initial date outside the limits opens on the
// nearest selectable day.
[[nodiscard]] QCoro::Task<std::optional<QDate>> pickLaundryDate(Navigator* nav, QString title, QDate initial, QDate first, QDate last);
