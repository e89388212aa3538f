#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The program's own date picker, as the content of a dialog route: one day,
// or a range of days picked with two taps on the same month calendar (the
// toolkit's calendar has no range mode). Indonesian month and day names,
// the palette's primary on white. The route closes with a DateRange (first
// equals last for a single day) on "Pilih" and with nothing on "Batal" or
// the back action.
struct DateRange {
  QDate first;
  QDate last;
  bool operator==(const DateRange&) const = default;
};

class DatePickerDialog : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { Day, Range };

  struct Options {
    Mode mode = Mode::Day;
    QString title;
    // The selection it opens with; clamped into the selectable days (a range
    // that starts before the first day opens from the first day).
    QDate initialFirst;
    QDate initialLast;
    QDate firstDay;
    QDate lastDay;
  };

  explicit DatePickerDialog(Options options, QWidget* parent = nullptr);

  // The selection as it stands; in range mode `last` is empty between the
  // first and the second tap.
  QDate selectedFirst() const { return first_; }
  QDate selectedLast() const { return last_; }
  // What a tap on `day` does (tests call it directly).
  void tapDay(const QDate& day);
  // The answer "Pilih" would give, when the selection is complete.
  std::optional<DateRange> selection() const;

  QCalendarWidget* calendar() const { return calendar_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* cancelButton() const { return cancel_; }
  QString summaryText() const;

 private:
  void refresh();
  void paintRange();

  Options options_;
  QDate first_;
  QDate last_;
  QDate paintedFirst_;
  QDate paintedLast_;
  QCalendarWidget* calendar_;
  QLabel* summary_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};
