#include "widgets/calendar_look.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QToolButton>

#include "theme/app_icons.h"
#include "theme/app_palette.h"

namespace {

// A month page shows at most six weeks, so no day further than this from a
// limit is ever on screen beside a selectable one.
constexpr int kDaysOnAPage = 42;

}  // namespace

namespace CalendarLook {

void fadeUnselectableDays(QCalendarWidget* calendar) {
  QTextCharFormat faded;
  faded.setForeground(AppPalette::lineStrong);
  const QDate first = calendar->minimumDate();
  const QDate last = calendar->maximumDate();
  for (int i = 1; i <= kDaysOnAPage; ++i) {
    calendar->setDateTextFormat(first.addDays(-i), faded);
    calendar->setDateTextFormat(last.addDays(i), faded);
  }
}

void setMonthArrows(QCalendarWidget* calendar, const QColor& colour) {
  for (QToolButton* arrow : calendar->findChildren<QToolButton*>()) {
    const bool previous = arrow->objectName() == QLatin1String("qt_calendar_prevmonth");
    const bool next = arrow->objectName() == QLatin1String("qt_calendar_nextmonth");
    if (!previous && !next) continue;
    arrow->setIcon(
        AppIcons::icon(previous ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), colour, 20));
    arrow->setIconSize(QSize(20, 20));
    arrow->setAccessibleName(previous ? QStringLiteral("Bulan sebelumnya") : QStringLiteral("Bulan berikutnya"));
  }
}

}  // namespace CalendarLook
