/*
 * Builds a dialog body around the toolkit's calendar, limited to a range of dates, with cancel and
 * confirm buttons, and offers a coroutine that opens it on a Navigator and waits for its answer.
 * The constructor fixes the range before it selects the starting day. Confirming or activating a
 * day closes the dialog's route with chosenDate(); cancelling closes it with no value.
 * pickLaundryDate puts the widget in a dialog at most 420 pixels wide and resumes with whatever
 * result the route delivers.
 */
#include "screens/laundry/laundry_date_picker_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

#include "app/navigator.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/calendar_look.h"

LaundryDatePickerDialog::LaundryDatePickerDialog(const QString& title, QDate initial, QDate first, QDate last,
                                                 QWidget* parent)
    : QWidget(parent), _first(first), _last(std::max(first, last)) {
  setObjectName(QStringLiteral("laundryDatePicker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 14);
  column->setSpacing(12);
  column->addWidget(AppText::label(title, 18, QFont::Bold, AppPalette::ink, this));

  _calendar = new QCalendarWidget(this);
  _calendar->setAccessibleName(title);
  // Month and weekday names come from the Indonesian locale.
  _calendar->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  _calendar->setFirstDayOfWeek(Qt::Monday);
  _calendar->setGridVisible(false);
  _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  _calendar->setMinimumSize(300, 260);
  // The picker's one colour override: the palette's primary on white.
  _calendar->setStyleSheet(QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
                                          "QCalendarWidget QToolButton { color: white; background: transparent; }"
                                          "QCalendarWidget QAbstractItemView { background: white;"
                                          " selection-background-color: %1; selection-color: white; }")
                               .arg(AppPalette::css(AppPalette::primary)));
  // The range is set before the starting day, and the starting day is clamped into it: with limits
  // of 1 to 31 March, an initial 15 April opens on 31 March.
  _calendar->setDateRange(_first, _last);
  CalendarLook::setMonthArrows(_calendar, AppPalette::white);
  CalendarLook::fadeUnselectableDays(_calendar);
  _calendar->setSelectedDate(std::clamp(initial, _first, _last));
  column->addWidget(_calendar, 1);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  _cancel = new QPushButton(QStringLiteral("Batal"), this);
  _cancel->setProperty("variant", QStringLiteral("text"));
  _confirm = new QPushButton(QStringLiteral("Pilih"), this);
  _confirm->setProperty("variant", QStringLiteral("text"));
  // Both buttons are set up the same way, and the visible text doubles as the accessible name.
  for (QPushButton* b : {_cancel, _confirm}) {
    b->setAccessibleName(b->text());
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    actions->addWidget(b);
  }
  column->addLayout(actions);
  connect(_cancel, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  connect(_confirm, &QPushButton::clicked, this, [this] { RouteHandle::of(this).closeWith(chosenDate()); });
  // Activating a day (double-click or Enter in the calendar) answers exactly as "Pilih" does.
  connect(_calendar, &QCalendarWidget::activated, this, [this] { RouteHandle::of(this).closeWith(chosenDate()); });
}

// Clamped again, so the answer lies within the limits whatever date the calendar reports.
QDate LaundryDatePickerDialog::chosenDate() const { return std::clamp(_calendar->selectedDate(), _first, _last); }

[[nodiscard]] QCoro::Task<std::optional<QDate>> pickLaundryDate(Navigator* nav, QString title, QDate initial, QDate first, QDate last) {
  // Without a navigator, nothing opens and the answer is empty at once.
  if (!nav) co_return std::nullopt;
  DialogOptions options;
  options.maxWidth = 420;
  // The dialog gets its width limit through DialogOptions; the widget is created without a parent
  // and handed straight to openDialog.
  RouteHandle dialog = nav->openDialog(new LaundryDatePickerDialog(title, initial, first, last), options);
  QCoro::Task<std::optional<QDate>> answer = dialog.result<QDate>();
  // The parameters are taken by value, so the coroutine frame keeps its own copies while it is
  // suspended here until the route closes.
  std::optional<QDate> picked = co_await std::move(answer);
  co_return picked;
}
