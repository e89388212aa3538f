/*
 * Checks that MeasuredScrollBar's sizeHint matches a QScrollBar's through changes of the
 * application-wide look and of each bar's own state. For each look, AppLook saves the
 * application's style sheet, palette and font and puts them back at the end of the iteration, so
 * one look does not leak into the next. Both bars are changed in step and compared after each
 * change. The application sheet is then swapped beneath them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <functional>

#include "theme/app_theme.h"
#include "widgets/measured_scroll_bar.h"

namespace {

// The application's look for the length of one case, the one before it
// restored after.
class AppLook {
 public:
  // Saves the current look on construction; the destructor restores it.
  AppLook() : sheet_(qApp->styleSheet()), palette_(QApplication::palette()), font_(QApplication::font()) {}
  ~AppLook() {
    qApp->setStyleSheet(sheet_);
    QApplication::setPalette(palette_);
    QApplication::setFont(font_);
  }

 private:
  QString sheet_;
  QPalette palette_;
  QFont font_;
};

struct Look {
  const char* name;
  std::function<void()> apply;
};

// A sheet whose bars change size with their state, as a theme may.
const char* kStatefulSheet =
    "QScrollBar:vertical { width: 10px; margin: 1px; }\n"
    "QScrollBar:vertical:disabled { width: 16px; }\n"
    "QScrollBar:horizontal { height: 6px; }\n";

}  // namespace

TEST(MeasuredScrollBar, AnswersAsQScrollBarDoesThroughEveryChangeOfLook) {
  // These three looks give the style's own metrics, the app theme, and a sheet whose sizes depend
  // on state.
  const std::vector<Look> looks = {
      {"the style without a sheet", [] { qApp->setStyleSheet(QString()); }},
      {"the application's theme", [] { AppTheme::light().apply(*qApp); }},
      {"a sheet with state rules", [] { qApp->setStyleSheet(QString::fromLatin1(kStatefulSheet)); }},
  };
  // Each change a screen or the theme may make after the bars were measured.
  const std::vector<std::pair<const char*, std::function<void(QScrollBar&)>>> changes = {
      {"disabled", [](QScrollBar& b) { b.setEnabled(false); }},
      {"enabled again", [](QScrollBar& b) { b.setEnabled(true); }},
      {"turned horizontal", [](QScrollBar& b) { b.setOrientation(Qt::Horizontal); }},
      {"a sheet of its own",
       [](QScrollBar& b) { b.setStyleSheet(QStringLiteral("QScrollBar { width: 20px; height: 14px; }")); }},
      {"a larger font", [](QScrollBar& b) { b.setFont(AppTheme::font(24, QFont::Bold)); }},
      {"turned vertical", [](QScrollBar& b) { b.setOrientation(Qt::Vertical); }},
      {"its sheet removed", [](QScrollBar& b) { b.setStyleSheet(QString()); }},
      {"right to left", [](QScrollBar& b) { b.setLayoutDirection(Qt::RightToLeft); }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    // It is declared before the bars, so at the end of each iteration the bars are destroyed
    // before the look is restored.
    AppLook restore;
    look.apply();
    QScrollBar reference(Qt::Vertical);
    MeasuredScrollBar measured(Qt::Vertical);
    EXPECT_EQ(measured.sizeHint(), reference.sizeHint()) << "as made";
    for (const auto& [what, change] : changes) {
      change(reference);
      change(measured);
      EXPECT_EQ(measured.sizeHint(), reference.sizeHint()) << what;
    }
    // The application's look changing under bars already measured.
    qApp->setStyleSheet(QString::fromLatin1(kStatefulSheet));
    // Neither bar was touched after the sheet change, so this checks that the hint follows a
    // change made at application level alone.
    EXPECT_EQ(measured.sizeHint(), reference.sizeHint()) << "the application's sheet replaced";
    // Under the stateful sheet a disabled vertical bar is 16 pixels wide instead of 10. The bars
    // are vertical again after "turned vertical", so disabling them changes the size.
    measured.setEnabled(false);
    reference.setEnabled(false);
    EXPECT_EQ(measured.sizeHint(), reference.sizeHint()) << "disabled under the new sheet";
    // Clearing the sheet must bring both bars back to the style's own metrics.
    qApp->setStyleSheet(QString());
    EXPECT_EQ(measured.sizeHint(), reference.sizeHint()) << "the application's sheet removed";
  }
}
