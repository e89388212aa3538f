#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "widgets/accessible_tab_bar.h"
#include "widgets/choice_tile.h"
#include "widgets/field_icons.h"
#include "widgets/toggle_switch.h"

namespace {

QStringList selectedTabs(QAccessibleInterface* bar) {
  QStringList names;
  for (int i = 0; i < bar->childCount(); ++i)
    if (bar->child(i)->state().selected) names << bar->child(i)->text(QAccessible::Name);
  return names;
}

// The names of the field's icon buttons a user can see.
QStringList iconButtonNames(QLineEdit& field) {
  QStringList names;
  for (QToolButton* button : field.findChildren<QToolButton*>()) {
    if (!button->isVisible()) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    names << (a ? a->text(QAccessible::Name) : QStringLiteral("<none>"));
  }
  return names;
}

}  // namespace

// A reader learns which tab is current from the tab's selected state; Qt's own
// tab bar reports only "focused", so the chosen tab was never announced.
TEST(AccessibleTabBar, ExactlyTheCurrentTabReportsSelectedWhicheverWayItChanges) {
  QTabBar bar;
  AccessibleTabBar::enable(&bar);
  bar.addTab(QStringLiteral("Kas Keluar"));
  bar.addTab(QStringLiteral("Kas &Masuk"));
  bar.addTab(QStringLiteral("Ringkasan"));
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::PageTabList);
  ASSERT_EQ(a->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* tab = a->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->parent(), a);
    EXPECT_EQ(a->indexOfChild(tab), i);
    EXPECT_EQ(a->child(i), tab) << "a tab must keep one interface, or readers see a new object each time";
    EXPECT_TRUE(tab->state().selectable);
    EXPECT_EQ(a->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
  }
  EXPECT_EQ(a->child(1)->text(QAccessible::Name), QStringLiteral("Kas Masuk"));
  EXPECT_EQ(selectedTabs(a), QStringList{"Kas Keluar"});

  bar.setCurrentIndex(2);
  EXPECT_EQ(selectedTabs(a), QStringList{"Ringkasan"});

  QAccessibleActionInterface* press = a->child(1)->actionInterface();
  ASSERT_NE(press, nullptr);
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(bar.currentIndex(), 1);
  EXPECT_EQ(selectedTabs(a), QStringList{"Kas Masuk"});

  bar.setTabEnabled(0, false);
  a->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(bar.currentIndex(), 1) << "a disabled tab cannot be chosen through its action either";
  EXPECT_TRUE(a->child(0)->state().disabled);

  QAccessibleInterface* last = a->child(2);
  bar.removeTab(2);
  EXPECT_EQ(a->childCount(), 2);
  EXPECT_FALSE(last->isValid()) << "a removed tab must not answer for a tab that is gone";
  EXPECT_EQ(a->child(2), nullptr);
}

TEST(FieldIcons, EveryIconButtonOfAFieldHasAName) {
  QLineEdit field;
  field.setAccessibleName(QStringLiteral("Cari produk"));
  FieldIcons::enableClearButton(&field, QStringLiteral("Hapus pencarian"));
  FieldIcons::addLeading(&field, QIcon(), QStringLiteral("Cari produk"));
  field.setText(QStringLiteral("kopi"));
  field.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  QStringList names = iconButtonNames(field);
  names.sort();
  EXPECT_EQ(names, (QStringList{"Cari produk", "Hapus pencarian"}));

  for (QToolButton* button : field.findChildren<QToolButton*>()) {
    if (button->isVisible() && button->toolTip() == QStringLiteral("Hapus pencarian")) button->click();
  }
  EXPECT_TRUE(field.text().isEmpty()) << "the named clear button is still the one that clears";
}

namespace {

QAccessibleActionInterface* actionsOf(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->actionInterface() : nullptr;
}

// One control alone in a window of its own (radio buttons in one parent
// would take each other's check).
struct Shown {
  QWidget window;
  QAbstractButton* button;
  explicit Shown(QAbstractButton* b) : button(b) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(b);
    window.show();
  }
};

}  // namespace

// A chip, a switch, a check box or a radio button used through the layer's
// "Toggle" ends where a click or Space leaves it: the same state and the same
// `clicked`, which is what screens act on (Qt's own action only flipped the
// state). Also for a button that became checkable after it was named, and
// not for one that is disabled.
TEST(AccessibleActions, ACheckableControlsActionIsWhatAClickDoes) {
  struct Case {
    const char* name;
    std::function<QAbstractButton*()> make;
  };
  const Case cases[] = {
      {"chip",
       [] {
         auto* chip = new QPushButton(QStringLiteral("Siap"));
         chip->setCheckable(true);
         return chip;
       }},
      {"chip made checkable once named",
       [] {
         auto* chip = new QPushButton(QStringLiteral("Poin"));
         chip->setAccessibleName(QStringLiteral("Filter Poin"));
         QAccessible::queryAccessibleInterface(chip);
         chip->setCheckable(true);
         return chip;
       }},
      {"switch", [] { return new ToggleSwitch(QStringLiteral("Auto Print Struk")); }},
      {"check box", [] { return new QCheckBox(QStringLiteral("Extra Shot")); }},
      {"radio button", [] { return new QRadioButton(QStringLiteral("Less Sugar")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown clicked(c.make());
    Shown actioned(c.make());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&actioned.window));
    QSignalSpy clicks(clicked.button, &QAbstractButton::clicked);
    QSignalSpy actions(actioned.button, &QAbstractButton::clicked);
    QTest::keyClick(clicked.button, Qt::Key_Space);
    ASSERT_EQ(clicks.count(), 1);

    QAccessibleActionInterface* a = actionsOf(actioned.button);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << a->actionNames().join(',').toStdString();
    a->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(actioned.button->isChecked(), clicked.button->isChecked());
    const QAccessible::State state = QAccessible::queryAccessibleInterface(actioned.button)->state();
    EXPECT_TRUE(state.checkable);
    EXPECT_EQ(bool(state.checked), actioned.button->isChecked());

    actioned.button->setEnabled(false);
    a->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(actions.count(), 1) << "a disabled control cannot be used through its action either";
  }
}

// A plain button keeps Qt's press, and the names stay those the user sees.
TEST(AccessibleActions, APlainButtonPressesAndNamesComeFromTheLabel) {
  Shown shown(new QPushButton(QStringLiteral("&Simpan")));
  QAbstractButton& save = *shown.button;
  QSignalSpy clicks(&save, &QPushButton::clicked);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&save);
  EXPECT_EQ(a->role(), QAccessible::Button);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Simpan"));
  a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }));
  save.setAccessibleName(QStringLiteral("Simpan Pengaturan"));
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Simpan Pengaturan"));
}

// A choice drawn as a plain button (an option tile, a category chip) tells
// which one is chosen, and its press chooses as a click does.
TEST(AccessibleActions, TheChosenOptionReportsItselfSelected) {
  auto* tile = new ChoiceTile(QString(), QStringLiteral("Jaringan"), QStringLiteral("Wi-Fi / LAN"));
  Shown shown(tile);
  ChoiceTile& network = *tile;
  int taps = 0;
  QObject::connect(&network, &QAbstractButton::clicked, [&] {
    ++taps;
    network.setSelected(true);
  });
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&network);
  EXPECT_TRUE(a->state().selectable);
  EXPECT_FALSE(a->state().selected);
  a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return taps == 1; }));
  EXPECT_TRUE(a->state().selected);
  network.setSelected(false);
  EXPECT_FALSE(a->state().selected);
}

// Qt on Linux names a drop-down by its chosen item; it keeps the label's.
TEST(AccessibleActions, ADropDownKeepsItsNameWhenAnItemIsChosen) {
  QComboBox box;
  box.setAccessibleName(QStringLiteral("Kategori"));
  box.setPlaceholderText(QStringLiteral("Pilih kategori"));
  box.addItems({QStringLiteral("Bonus"), QStringLiteral("atk")});
  box.setCurrentIndex(-1);
  box.show();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
  EXPECT_EQ(a->role(), QAccessible::ComboBox);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Kategori"));
  box.setCurrentIndex(1);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Kategori"));
  EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("atk"));
  ASSERT_EQ(a->childCount(), 1);
  EXPECT_EQ(a->child(0)->object(), static_cast<QObject*>(box.view())) << "the list of items stays reachable";
  EXPECT_EQ(a->indexOfChild(a->child(0)), 0);
}
