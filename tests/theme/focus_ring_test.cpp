#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "widgets/choice_tile.h"
#include "widgets/progress_button.h"
#include "widgets/settings_menu_tile.h"
#include "widgets/toggle_switch.h"

namespace {

struct Kind {
  const char* name;
  std::function<QWidget*()> make;
};

QPushButton* variant(const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(text));
  button->setProperty("variant", QString::fromUtf8(name));
  return button;
}

// A payment method already chosen: filled in the primary colour, as the
// payment page draws it.
QPushButton* chosenChip() {
  auto* chip = new QPushButton(QStringLiteral("Tunai"));
  chip->setCheckable(true);
  chip->setChecked(true);
  chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1;"
                                     " border-radius: 12px; min-height: 0; padding: 10px 16px; }")
                          .arg(AppPalette::css(AppPalette::primary)));
  return chip;
}

const Kind kKinds[] = {
    {"filled button", [] { return new ProgressButton(QStringLiteral("Konfirmasi Pembayaran")); }},
    {"outlined button", [] { return variant("Cetak Struk", "outlined"); }},
    {"text button", [] { return variant("Lewati", "text"); }},
    {"chip", [] { return variant("Semua", "chip"); }},
    {"chosen chip", [] { return chosenChip(); }},
    {"icon button",
     [] {
       auto* button = new QToolButton;
       button->setIcon(AppIcons::icon("close", AppPalette::inkSoft, 22));
       button->setFixedSize(36, 36);
       button->setFocusPolicy(Qt::StrongFocus);
       return button;
     }},
    {"switch", [] { return new ToggleSwitch(QStringLiteral("Tandai lunas")); }},
    {"tile", [] { return new ChoiceTile(QString(), QStringLiteral("Serial"), QStringLiteral("USB / COM")); }},
    {"menu tile", [] { return new SettingsMenuTile(QString(), QStringLiteral("Printer"), QStringLiteral("Atur")); }},
};

bool near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(QColor c) { return c.name().toStdString(); }

// The control as it looks beside a focused neighbour, then focused by Tab.
void grabIdleAndFocused(const Kind& kind, QImage& idle, QImage& focused) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  QWidget* control = kind.make();
  auto* other = new QPushButton(QStringLiteral("lain"));
  column->addWidget(control);
  column->addWidget(other);
  window.resize(360, 220);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus(Qt::TabFocusReason);
  idle = control->grab().toImage();
  control->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(FocusRing::shows(control));
  focused = control->grab().toImage();
}

}  // namespace

// Focus is seen on every control that takes it, filled ones included: along
// the middle of each edge the focused control shows a primary band 2 px wide
// with a white line inside it, where the same control without focus shows
// something else.
TEST(FocusRing, EveryKindOfControlShowsAPrimaryRingOfTwoPixelsWhenFocused) {
  AppTheme::light().apply(*qApp);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QImage idle, focused;
    ASSERT_NO_FATAL_FAILURE(grabIdleAndFocused(kind, idle, focused));

    const int w = focused.width(), h = focused.height();
    const QPoint edges[][2] = {
        {{0, h / 2}, {1, 0}}, {{w - 1, h / 2}, {-1, 0}}, {{w / 2, 0}, {0, 1}}, {{w / 2, h - 1}, {0, -1}}};
    for (const auto& edge : edges) {
      const QPoint outer = edge[0], step = edge[1];
      SCOPED_TRACE(QStringLiteral("edge at %1,%2").arg(outer.x()).arg(outer.y()).toStdString());
      for (int i = 0; i < 2; ++i) {
        const QColor ring = focused.pixelColor(outer + i * step);
        EXPECT_TRUE(near(ring, AppPalette::primary)) << describe(ring);
      }
      const QColor inner = focused.pixelColor(outer + 2 * step);
      EXPECT_TRUE(near(inner, AppPalette::white, 60)) << describe(inner);
      bool differs = false;
      for (int i = 0; i < 3; ++i) differs |= idle.pixelColor(outer + i * step) != focused.pixelColor(outer + i * step);
      EXPECT_TRUE(differs) << "the ring is not there without focus";
    }
  }
}

// Qt's own focus frame (a dotted square inside a text button, a line across an
// icon) is never drawn: inside the ring's band the focused control looks as
// it does unfocused.
TEST(FocusRing, TheStylesOwnFocusFrameIsNeverDrawn) {
  AppTheme::light().apply(*qApp);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QImage idle, focused;
    ASSERT_NO_FATAL_FAILURE(grabIdleAndFocused(kind, idle, focused));
    // The ring's band, and its rounded corners reaching further in.
    const int band = 8;
    int changed = 0;
    for (int y = band; y < focused.height() - band; ++y)
      for (int x = band; x < focused.width() - band; ++x) changed += idle.pixel(x, y) != focused.pixel(x, y);
    EXPECT_EQ(changed, 0) << "pixels inside the ring changed with focus";
  }
}
