#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "widgets/accessible_tab_bar.h"
#include "widgets/field_icons.h"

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
