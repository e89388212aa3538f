#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <functional>

#include "screens/pos/addon_select_sheet.h"

namespace {

ModifierOption option(qint64 id, const QString& name, double price) {
  ModifierOption o;
  o.id = id;
  o.name = name;
  o.price = price;
  return o;
}

// One optional single choice (radio buttons) and one optional multiple
// choice of at most two (check boxes).
QList<ModifierGroup> groups() {
  ModifierGroup single;
  single.id = 4;
  single.name = "Tambahan";
  single.maxSelect = 1;
  single.options = {option(8, "Extra Shot", 5000), option(9, "Less Sugar", 0)};
  ModifierGroup multi;
  multi.id = 1;
  multi.name = "Topping";
  multi.maxSelect = 2;
  multi.options = {option(1, "Keju", 3000), option(2, "Boba", 4000), option(3, "Jelly", 2000)};
  return {single, multi};
}

// The ways a cashier ticks an option: the mouse on the box, Space on the
// focused box, the row around it, and assistive technology's toggle action
// (what a screen reader or an AT-SPI driver uses).
struct Way {
  const char* name;
  std::function<void(AddonSelectSheet&, qint64, qint64)> tick;
};

const Way kWays[] = {
    {"mouse on the box",
     [](AddonSelectSheet& s, qint64 g, qint64 o) {
       QAbstractButton* box = s.optionButton(g, o);  // on the indicator, which a stretched box has at its left
       QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
     }},
    {"space on the box",
     [](AddonSelectSheet& s, qint64 g, qint64 o) {
       s.optionButton(g, o)->setFocus();
       QTest::keyClick(s.optionButton(g, o), Qt::Key_Space);
     }},
    {"row tap", [](AddonSelectSheet& s, qint64 g, qint64 o) { s.tapOption(g, o); }},
    {"accessible toggle action",
     [](AddonSelectSheet& s, qint64 g, qint64 o) {
       QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s.optionButton(g, o));
       ASSERT_TRUE(a && a->actionInterface());
       const QStringList actions = a->actionInterface()->actionNames();
       ASSERT_TRUE(actions.contains(QAccessibleActionInterface::toggleAction())) << actions.join(",").toStdString();
       a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
     }},
};

QList<qint64> chosenOptions(const AddonSelectSheet& sheet) {
  QList<qint64> ids;
  for (const SelectedModifier& m : sheet.selection().buildResult()) ids.append(m.optionId);
  return ids;
}

}  // namespace

// Whatever way an option is ticked, the box, the extra price and the add-ons
// handed to the cart agree; a box that shows a tick the cart never gets is
// how an add-on went missing from a sale.
TEST(AddonSelectSheet, EveryWayOfTickingReachesTheResult) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    AddonSelectSheet sheet(groups(), "Americano");
    sheet.resize(400, 600);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    way.tick(sheet, 4, 8);
    EXPECT_TRUE(sheet.optionButton(4, 8)->isChecked());
    EXPECT_EQ(chosenOptions(sheet), QList<qint64>{8});
    EXPECT_EQ(sheet.extraText(), "Rp5.000");

    // Another option of the single choice replaces the first.
    way.tick(sheet, 4, 9);
    EXPECT_FALSE(sheet.optionButton(4, 8)->isChecked());
    EXPECT_EQ(chosenOptions(sheet), QList<qint64>{9});

    // The multiple choice takes two and refuses a third, on screen too.
    way.tick(sheet, 1, 1);
    way.tick(sheet, 1, 2);
    way.tick(sheet, 1, 3);
    EXPECT_FALSE(sheet.optionButton(1, 3)->isChecked());
    EXPECT_EQ(chosenOptions(sheet), (QList<qint64>{9, 1, 2}));

    // Taking one back frees the place.
    way.tick(sheet, 1, 1);
    EXPECT_FALSE(sheet.optionButton(1, 1)->isChecked());
    EXPECT_EQ(chosenOptions(sheet), (QList<qint64>{9, 2}));
    EXPECT_EQ(sheet.extraText(), "Rp4.000");
  }
}

TEST(AddonSelectSheet, ARequiredSingleChoiceCannotBeTakenBackByAnyWay) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    QList<ModifierGroup> g = groups();
    g[0].isRequired = true;
    AddonSelectSheet sheet(g, "Americano");
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    way.tick(sheet, 4, 8);
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    way.tick(sheet, 4, 8);
    EXPECT_TRUE(sheet.optionButton(4, 8)->isChecked());
    EXPECT_EQ(chosenOptions(sheet), QList<qint64>{8});
  }
}
