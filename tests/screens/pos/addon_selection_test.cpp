/*
 * Pins the add-on selection model with no widget in play. It covers which options start chosen
 * from their defaults, how taps add, replace or take back options within a group's limits, when
 * the selection is valid, the order and extra price of the built result, and the text that states
 * a group's limits. Every test builds groups with the two helpers below and reads the outcome only
 * through isChosen, chosenCount, buildResult, extraTotal and isValid.
 */
#include <gtest/gtest.h>

#include "screens/pos/addon_selection.h"

namespace {

// The name comes from the id, so option 3 is "Opsi 3"; the price and the default flag are off
// unless given.
ModifierOption option(qint64 id, double price = 0, bool isDefault = false) {
  ModifierOption o;
  o.id = id;
  o.name = QStringLiteral("Opsi %1").arg(id);
  o.price = price;
  o.isDefault = isDefault;
  return o;
}

// The cases below read max 1 as a single choice, where another tap replaces the option, and max 0
// as no upper limit: the "no limit" case takes all three options.
ModifierGroup group(qint64 id, bool required, qint64 min, qint64 max, QList<ModifierOption> options) {
  ModifierGroup g;
  g.id = id;
  g.name = QStringLiteral("Grup %1").arg(id);
  g.isRequired = required;
  g.minSelect = min;
  g.maxSelect = max;
  g.options = std::move(options);
  return g;
}

}  // namespace

TEST(AddonSelectionTest, DefaultsAtStart) {
  AddonSelection s({group(1, false, 0, 1, {option(1), option(2, 0, true), option(3, 0, true)}),
                    group(2, false, 0, 2, {option(4, 0, true), option(5, 0, true), option(6, 0, true)})});
  // Single choice: the first default wins.
  EXPECT_FALSE(s.isChosen(1, 1));
  // Options 2 and 3 are both defaults in a single choice; only the first in option order, 2,
  // starts chosen.
  EXPECT_TRUE(s.isChosen(1, 2));
  EXPECT_FALSE(s.isChosen(1, 3));
  // Multiple choice: every default, beyond the maximum, which makes it invalid.
  EXPECT_EQ(s.chosenCount(2), 3);
  EXPECT_FALSE(s.isValid());
  s.toggleMulti(2, 6, false);
  EXPECT_TRUE(s.isValid());
}

TEST(AddonSelectionTest, Taps) {
  struct Case {
    const char* name;
    ModifierGroup group;
    QList<qint64> taps;
    QList<qint64> chosen;
    bool valid;
  } cases[] = {
      {"optional single: taking back clears", group(1, false, 0, 1, {option(1), option(2)}), {1, 1}, {}, true},
      {"required single: taking back keeps it", group(1, true, 1, 1, {option(1), option(2)}), {1, 1}, {1}, true},
      {"single: another option replaces", group(1, true, 0, 1, {option(1), option(2)}), {1, 2}, {2}, true},
      {"required with nothing chosen", group(1, true, 0, 1, {option(1)}), {}, {}, false},
      {"multiple at its maximum ignores more",
       group(1, false, 0, 2, {option(1), option(2), option(3)}),
       {1, 2, 3},
       {1, 2},
       true},
      {"multiple: a second tap takes back", group(1, false, 0, 2, {option(1), option(2)}), {1, 1}, {}, true},
      {"minimum 2 with one chosen", group(1, false, 2, 0, {option(1), option(2)}), {1}, {1}, false},
      {"minimum 2 met", group(1, false, 2, 0, {option(1), option(2)}), {1, 2}, {1, 2}, true},
      {"no limit", group(1, false, 0, 0, {option(1), option(2), option(3)}), {3, 1, 2}, {1, 2, 3}, true},
  };
  // Each case starts from a fresh selection, and every tap goes to group 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddonSelection s({c.group});
    for (qint64 id : c.taps) s.tap(1, id);
    QList<qint64> chosen;
    // buildResult follows option order, not tap order: "no limit" taps 3, 1, 2 and expects 1, 2,
    // 3.
    for (const SelectedModifier& m : s.buildResult()) chosen.append(m.optionId);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(s.isValid(), c.valid);
  }
}

TEST(AddonSelectionTest, ResultInGroupAndOptionOrder) {
  // Group 2 comes first in the list and option 5 comes before 4, even though 4 is tapped first;
  // the expected extra is 4000 + 3000 + 0 = 7000.
  AddonSelection s({group(2, false, 0, 0, {option(5, 4000), option(4, 3000)}), group(1, true, 1, 1, {option(1, 0)})});
  s.tap(2, 4);
  s.tap(2, 5);
  s.tap(1, 1);
  const QList<SelectedModifier> result = s.buildResult();
  ASSERT_EQ(result.size(), 3);
  EXPECT_EQ(result[0].optionId, 5);
  EXPECT_EQ(result[1].optionId, 4);
  EXPECT_EQ(result[2].optionId, 1);
  for (const SelectedModifier& m : result) EXPECT_EQ(m.quantity, 1);
  EXPECT_DOUBLE_EQ(s.extraTotal(), 7000);

  // Free options only: nothing extra, still a result; nothing demanded: empty and valid.
  AddonSelection free({group(1, false, 0, 0, {option(1, 0)})});
  // A group that is not required and has no minimum is valid with nothing chosen, and its result
  // is empty.
  EXPECT_TRUE(free.isValid());
  EXPECT_TRUE(free.buildResult().isEmpty());
  free.tap(1, 1);
  EXPECT_DOUBLE_EQ(free.extraTotal(), 0);
  EXPECT_EQ(free.buildResult().size(), 1);
}

TEST(AddonSelectionTest, ConstraintLabel) {
  // The parts are joined with " · ": the required word, then min and maks only when above 0. A
  // required group with both limits at 0 shows just "Wajib", and a group with no limits shows an
  // empty string.
  EXPECT_EQ(AddonSelection::groupConstraintLabel(group(1, true, 1, 1, {})),
            QString::fromUtf8("Wajib · min 1 · maks 1"));
  EXPECT_EQ(AddonSelection::groupConstraintLabel(group(1, false, 0, 2, {})), "maks 2");
  EXPECT_EQ(AddonSelection::groupConstraintLabel(group(1, true, 0, 0, {})), "Wajib");
  EXPECT_EQ(AddonSelection::groupConstraintLabel(group(1, false, 0, 0, {})), "");
}
