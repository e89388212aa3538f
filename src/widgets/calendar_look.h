#pragma once

class QCalendarWidget;
class QColor;

// The month calendar's looks that its style sheet cannot give.
namespace CalendarLook {

// Draws the days outside the calendar's date range in the faint colour, so
// that they read as not selectable: the toolkit draws them like any other.
// Call after the range is set.
void fadeUnselectableDays(QCalendarWidget* calendar);

// The program's chevrons in `colour` on the month arrows, in place of the
// toolkit's arrows, with their accessible names.
void setMonthArrows(QCalendarWidget* calendar, const QColor& colour);

}  // namespace CalendarLook
