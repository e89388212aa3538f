/*
 * Checks that a ToggleSwitch's attached labels act as part of it. Clicking either label, or
 * triggering its accessible toggle action, turns the switch and emits one clicked, and a disabled
 * switch ignores all of these. SwitchRow builds a shown row of title, subtitle and switch and
 * attaches both labels through addLabel. clickOn and toggleThroughReader are the two ways a widget
 * is used. The second test checks the accessible name, relation and action list that the title
 * gets.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "widgets/toggle_switch.h"

namespace {

// A switch with its title and the line under it, as the settings pages and
// the laundry form set them.
struct SwitchRow {
  // The text column gets stretch 1, so the labels take the spare width and the switch keeps its
  // own size at the right.
  SwitchRow() {
    auto* row = new QHBoxLayout(&window);
    auto* texts = new QVBoxLayout;
    title = new QLabel(QStringLiteral("Tandai lunas"));
    subtitle = new QLabel(QStringLiteral("Aktifkan bila pelanggan membayar saat menyerahkan cucian"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    toggle = new ToggleSwitch(QStringLiteral("Tandai lunas"));
    row->addWidget(toggle);
    toggle->addLabel(title);
    toggle->addLabel(subtitle);
    window.resize(420, 90);
    window.show();
  }
  QWidget window;
  QLabel* title;
  QLabel* subtitle;
  ToggleSwitch* toggle;
};

// Clicks at the centre of the widget, where a label's text or the switch's track is.
void clickOn(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }

// Goes through the accessibility interface, as a screen reader would. A failed ASSERT here ends
// only this helper, so the caller's count checks then fail instead.
void toggleThroughReader(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->actionInterface(), nullptr);
  a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace

// Every way of using a switch's text does what a click on the switch does:
// one `clicked` (the signal the screens act on) and the state turned.
TEST(ToggleSwitch, ItsLabelsToggleItByClickAndByTheAccessibleAction) {
  struct Way {
    const char* name;
    std::function<void(SwitchRow&)> use;
  };
  const Way ways[] = {
      {"click on the switch", [](SwitchRow& r) { clickOn(r.toggle); }},
      {"click on the title", [](SwitchRow& r) { clickOn(r.title); }},
      {"click on the line under it", [](SwitchRow& r) { clickOn(r.subtitle); }},
      {"the title's accessible action", [](SwitchRow& r) { toggleThroughReader(r.title); }},
      {"the line's accessible action", [](SwitchRow& r) { toggleThroughReader(r.subtitle); }},
      {"the switch's accessible action", [](SwitchRow& r) { toggleThroughReader(r.toggle); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A fresh row for each way means every way starts from an unchecked, enabled switch.
    SwitchRow row;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    QSignalSpy clicks(row.toggle, &QAbstractButton::clicked);
    way.use(row);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(row.toggle->isChecked());
    // A second use must uncheck the switch, which shows the labels toggle it rather than only
    // setting it.
    way.use(row);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(row.toggle->isChecked());

    // After disabling, the clicked count must stay at 2 whatever way is used.
    row.toggle->setEnabled(false);
    way.use(row);
    EXPECT_EQ(clicks.count(), 2) << "a disabled switch is not turned through its label either";
  }
}

TEST(ToggleSwitch, ItsLabelNamesItForReaders) {
  SwitchRow row;
  QAccessibleInterface* title = QAccessible::queryAccessibleInterface(row.title);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Tandai lunas"));
  // The title must name exactly one object, and that object is the switch.
  const auto labelled = title->relations(QAccessible::Labelled);
  ASSERT_EQ(labelled.size(), 1);
  EXPECT_EQ(labelled.first().first->object(), row.toggle);
  ASSERT_NE(title->actionInterface(), nullptr);
  EXPECT_EQ(title->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
  // The action list is read again after disabling, so it must reflect the current enabled state.
  row.toggle->setEnabled(false);
  EXPECT_TRUE(title->actionInterface()->actionNames().isEmpty()) << "nothing to offer for a disabled switch";
}
