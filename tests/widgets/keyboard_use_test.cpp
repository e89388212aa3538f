/*
 * Checks that each kind of button the app uses answers Return, keypad Enter and Space like a click
 * when it has focus, and ignores Return when it is unfocused or disabled. kKinds holds factories,
 * so each trial gets a fresh button, which ShownButton places alone in a shown window. For each
 * kind, a mouse click on one copy records the expected clicked count and checked state. Each key
 * in kKeys is then tried on a new copy and compared against it, including a held key with
 * autorepeat.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "widgets/choice_tile.h"
#include "widgets/nav_destination.h"
#include "widgets/progress_button.h"
#include "widgets/settings_menu_tile.h"
#include "widgets/toggle_switch.h"

namespace {

// Holds a factory rather than an instance because every trial needs a new button, which its window
// then owns.
struct Kind {
  const char* name;
  std::function<QAbstractButton*()> make;
};

// Makes a push button styled through the "variant" dynamic property; it has no parent until a
// layout adopts it.
QPushButton* variant(const char* text, const char* name, bool checkable = false) {
  auto* button = new QPushButton(QString::fromUtf8(text));
  button->setProperty("variant", QString::fromUtf8(name));
  button->setCheckable(checkable);
  return button;
}

const Kind kKinds[] = {
    {"filled", [] { return new ProgressButton(QStringLiteral("Transaksi Baru")); }},
    {"outlined", [] { return variant("Cetak Struk", "outlined"); }},
    {"text", [] { return variant("Daftar sekarang", "text"); }},
    {"chip", [] { return variant("QRIS", "chip", true); }},
    {"icon",
     [] {
       // A bare tool button has no text, so it gets an accessible name. StrongFocus lets setFocus
       // with TabFocusReason succeed.
       auto* button = new QToolButton;
       button->setAccessibleName(QStringLiteral("Muat ulang"));
       button->setFocusPolicy(Qt::StrongFocus);
       return button;
     }},
    {"switch", [] { return new ToggleSwitch(QStringLiteral("Tandai lunas")); }},
    {"tile", [] { return new ChoiceTile(QString(), QStringLiteral("Serial"), QStringLiteral("USB / COM")); }},
    {"menu tile", [] { return new SettingsMenuTile(QString(), QStringLiteral("Printer"), QStringLiteral("Atur")); }},
    {"destination",
     [] {
       return new NavDestination(QStringLiteral("point_of_sale"), QStringLiteral("Kasir"),
                                 NavDestination::Shape::Stacked);
     }},
};

struct Key {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Keypad Enter carries KeypadModifier, as a real keypad key does.
const Key kKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
};

// The layout reparents the button into the window, so the window deletes it when ShownButton goes
// out of scope.
struct ShownButton {
  explicit ShownButton(QAbstractButton* b) : button(b) {
    auto* column = new QVBoxLayout(&window);
    column->addWidget(button);
    window.resize(320, 160);
    window.show();
  }
  QWidget window;
  QAbstractButton* button;
};

}  // namespace

// Whichever key a keyboard user presses on a focused button, the button does
// what a click does: one `clicked`, and a checkable one changes its state once.
TEST(KeyboardUse, ReturnEnterAndSpaceOnEveryKindOfFocusedButtonDoWhatAClickDoes) {
  for (const Kind& kind : kKinds) {
    ShownButton clicked(kind.make());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clicked.window));
    QSignalSpy clicks(clicked.button, &QAbstractButton::clicked);
    QTest::mouseClick(clicked.button, Qt::LeftButton, Qt::NoModifier, clicked.button->rect().center());
    ASSERT_EQ(clicks.count(), 1) << kind.name;

    for (const Key& key : kKeys) {
      SCOPED_TRACE(std::string(kind.name) + " × " + key.name);
      ShownButton pressed(kind.make());
      pressed.window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&pressed.window));
      // Focus is asserted because a key sent to an unfocused button is expected to do nothing.
      pressed.button->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(pressed.button->hasFocus());
      QSignalSpy presses(pressed.button, &QAbstractButton::clicked);
      QTest::keyClick(pressed.button, key.key, key.modifiers);
      EXPECT_EQ(presses.count(), 1);
      // Both copies started alike and each got one activation, so checkable kinds must both be
      // toggled and the others both unchanged.
      EXPECT_EQ(pressed.button->isChecked(), clicked.button->isChecked());

      // Simulates a held key: a press, an autorepeat KeyPress (the last argument true), then the
      // release. Only one more clicked is allowed, for a total of 2.
      QTest::keyPress(pressed.button, key.key, key.modifiers);
      QKeyEvent repeat(QEvent::KeyPress, key.key, key.modifiers, QString(), true);
      QCoreApplication::sendEvent(pressed.button, &repeat);
      QTest::keyRelease(pressed.button, key.key, key.modifiers);
      EXPECT_EQ(presses.count(), 2) << "a held key presses once";
    }
  }
}

TEST(KeyboardUse, ADisabledButtonAndAnUnfocusedOneTakeNoPressFromReturn) {
  ShownButton shown(new ProgressButton(QStringLiteral("Masuk")));
  auto* other = new QPushButton(QStringLiteral("Daftar sekarang"), &shown.window);
  shown.window.layout()->addWidget(other);
  shown.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
  // Focus goes to the other button, yet keyClick still targets shown.button, so the button itself
  // must refuse keys while it lacks focus.
  other->setFocus(Qt::TabFocusReason);
  QSignalSpy presses(shown.button, &QAbstractButton::clicked);
  QTest::keyClick(shown.button, Qt::Key_Return);
  EXPECT_EQ(presses.count(), 0) << "not focused";
  shown.button->setFocus(Qt::TabFocusReason);
  // The button keeps focus but is disabled, so only the disabled state can stop the press.
  shown.button->setEnabled(false);
  QTest::keyClick(shown.button, Qt::Key_Return);
  EXPECT_EQ(presses.count(), 0) << "disabled";
}
