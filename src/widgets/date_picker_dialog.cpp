/*
 * Shows a summary line and a month calendar for picking one day or a range, with the two ends held
 * in first_ and last_. Each tap goes through tapDay and then refresh. refresh rewrites the
 * summary, enables the confirm button only when both ends are set, and repaints the range through
 * paintRange. Confirm closes the route with the selection, and cancel closes it with none.
 */
#include "widgets/date_picker_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "models/indonesian_months.h"
#include "navigation/route_handle.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/calendar_look.h"

namespace {

QString dayText(const QDate& day) {
  // Gives the day number, the month name from indonesianMonthName and the year, separated by
  // spaces.
  return QStringLiteral("%1 %2 %3").arg(day.day()).arg(indonesianMonthName(day.month())).arg(day.year());
}

QDate clamp(const QDate& day, const QDate& low, const QDate& high) {
  // An invalid day becomes the upper limit, which is itself invalid when there is none; an invalid
  // limit does not bound the day.
  if (!day.isValid()) return high;
  if (low.isValid() && day < low) return low;
  if (high.isValid() && day > high) return high;
  return day;
}

}  // namespace

DatePickerDialog::DatePickerDialog(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("datePicker"));
  first_ = clamp(options_.initialFirst, options_.firstDay, options_.lastDay);
  // In day mode both ends are the same day; in range mode the last end is kept between the first
  // end and the upper limit.
  last_ = options_.mode == Mode::Day ? first_ : clamp(options_.initialLast, first_, options_.lastDay);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 12);
  column->setSpacing(10);

  auto* title = new QLabel(options_.title, this);
  title->setFont(AppTheme::font(13, QFont::DemiBold));
  title->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  column->addWidget(title);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("dateSummary"));
  summary_->setWordWrap(true);
  summary_->setFont(AppTheme::font(19, QFont::Bold));
  summary_->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  column->addWidget(summary_);

  calendar_ = new QCalendarWidget(this);
  calendar_->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setGridVisible(false);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  if (options_.firstDay.isValid()) calendar_->setMinimumDate(options_.firstDay);
  if (options_.lastDay.isValid()) calendar_->setMaximumDate(options_.lastDay);
  // In range mode with a last end set, the calendar selects that end; otherwise it selects the
  // first end.
  calendar_->setSelectedDate(options_.mode == Mode::Range && last_.isValid() ? last_ : first_);
  calendar_->setAccessibleName(options_.title);
  calendar_->setMinimumHeight(280);
  // The shared picker colours: primary on white.
  calendar_->setStyleSheet(
      QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
                     "QCalendarWidget QToolButton { color: %1; background: transparent; border: none;"
                     " font-weight: 600; padding: 4px 8px; }"
                     "QCalendarWidget QToolButton:hover { background: %2; border-radius: 8px; }"
                     "QCalendarWidget QAbstractItemView { background: white; color: %1; outline: 0;"
                     " selection-background-color: %3; selection-color: white; }"
                     "QCalendarWidget QAbstractItemView:disabled { color: %4; }")
          .arg(AppPalette::css(AppPalette::ink), AppPalette::css(AppPalette::primaryTint),
               AppPalette::css(AppPalette::primary), AppPalette::css(AppPalette::faint)));
  CalendarLook::setMonthArrows(calendar_, AppPalette::inkSoft);
  // This runs after the minimum and maximum dates are set, because the fading reads them.
  CalendarLook::fadeUnselectableDays(calendar_);
  column->addWidget(calendar_, 1);
  connect(calendar_, &QCalendarWidget::clicked, this, &DatePickerDialog::tapDay);
  connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& day) {
    // Enter on a day: in day mode it picks it, in range mode it taps it.
    if (options_.mode == Mode::Day) {
      tapDay(day);
      // The click closes the route with the day just picked, since tapDay has made the selection
      // complete.
      confirm_->click();
    }
  });

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  cancel_ = new QPushButton(QStringLiteral("Batal"), this);
  confirm_ = new QPushButton(QStringLiteral("Pilih"), this);
  for (QPushButton* button : {cancel_, confirm_}) {
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setAccessibleName(button->text());
  }
  actions->addWidget(cancel_);
  actions->addWidget(confirm_);
  column->addLayout(actions);
  connect(cancel_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // The dialog closes only when both ends are set; refresh keeps the button disabled otherwise.
    if (auto picked = selection()) RouteHandle::of(this).closeWith(*picked);
  });
  // Fills in the summary, the button state and the range tint for the starting ends.
  refresh();
}

void DatePickerDialog::tapDay(const QDate& day) {
  if (!day.isValid()) return;
  // Days outside the limits are ignored, so the ends always stay within them.
  if (options_.firstDay.isValid() && day < options_.firstDay) return;
  if (options_.lastDay.isValid() && day > options_.lastDay) return;
  if (options_.mode == Mode::Day) {
    first_ = last_ = day;
  } else if (!first_.isValid() || last_.isValid()) {
    // A new range starts with every tap after a complete one.
    first_ = day;
    last_ = QDate();
  } else if (day < first_) {
    last_ = first_;
    first_ = day;
  } else {
    // A tap on the first end itself makes a one-day range.
    last_ = day;
  }
  refresh();
}

std::optional<DateRange> DatePickerDialog::selection() const {
  // In day mode both ends are set or unset together, so this gives the one day or nothing.
  if (!first_.isValid() || !last_.isValid()) return std::nullopt;
  return DateRange{first_, last_};
}

QString DatePickerDialog::summaryText() const {
  if (!first_.isValid()) return {};
  if (options_.mode == Mode::Day) return dayText(first_);
  // An open range shows the first end followed by a dash and an ellipsis.
  if (!last_.isValid()) return dayText(first_) + QStringLiteral(" - …");
  return dayText(first_) + QStringLiteral(" - ") + dayText(last_);
}

void DatePickerDialog::refresh() {
  summary_->setText(summaryText());
  confirm_->setEnabled(selection().has_value());
  paintRange();
}

void DatePickerDialog::paintRange() {
  // Clears the days painted before, then tints the days between the ends.
  if (paintedFirst_.isValid()) {
    // The painted days lie within the calendar's limits, so this clearing leaves the faded days
    // outside them untouched.
    for (QDate d = paintedFirst_; d <= paintedLast_; d = d.addDays(1))
      calendar_->setDateTextFormat(d, QTextCharFormat());
  }
  paintedFirst_ = paintedLast_ = QDate();
  // Day mode paints no range tint.
  if (options_.mode != Mode::Range || !first_.isValid()) return;
  const QDate last = last_.isValid() ? last_ : first_;
  QTextCharFormat inside;
  inside.setBackground(AppPalette::primaryTint);
  inside.setForeground(AppPalette::primaryDeep);
  QTextCharFormat end;
  end.setBackground(AppPalette::primary);
  end.setForeground(AppPalette::white);
  end.setFontWeight(QFont::Bold);
  for (QDate d = first_; d <= last; d = d.addDays(1)) {
    // The ends get the bold primary format and the days between them get the tint; with only the
    // first end set, that single day is drawn as an end.
    calendar_->setDateTextFormat(d, (d == first_ || d == last) ? end : inside);
  }
  // Remembering the painted span lets the next call clear exactly these days.
  paintedFirst_ = first_;
  paintedLast_ = last;
}
