#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "models/modifier_group.h"
#include "models/selected_modifier.h"

// The choices on the add-on sheet, without the sheet: which options of each
// group are chosen, the groups' required, minimum and maximum rules, and the
// add-ons that go on the cart line. A group whose maximum is 1 is a single
// choice (radio buttons); any other is a multiple choice (check boxes).
class AddonSelection {
 public:
  // Starts from the default options: every default one in a multiple-choice
  // group (even beyond its maximum: the sheet is then invalid until some are
  // removed), the first default one in a single-choice group.
  explicit AddonSelection(QList<ModifierGroup> groups);

  const QList<ModifierGroup>& groups() const { return groups_; }

  static bool isSingleChoice(const ModifierGroup& group) { return group.maxSelect == 1; }
  // "Wajib", "min N" and "maks N" as they apply, joined by " · "; "" when none.
  static QString groupConstraintLabel(const ModifierGroup& group);

  // Taking back the chosen option clears the group unless it is required;
  // any other tap makes that option the group's one choice.
  void toggleSingle(qint64 groupId, qint64 optionId);
  // Choosing beyond the group's maximum does nothing.
  void toggleMulti(qint64 groupId, qint64 optionId, bool choose);
  // A row tap: the toggle that fits the group's kind.
  void tap(qint64 groupId, qint64 optionId);

  bool isChosen(qint64 groupId, qint64 optionId) const;
  int chosenCount(qint64 groupId) const;
  bool isValid() const;
  // Chosen options in group order and option order, each of quantity 1.
  QList<SelectedModifier> buildResult() const;
  // The prices of the chosen options added up (the sheet's "Tambahan").
  double extraTotal() const;

 private:
  const ModifierGroup* group(qint64 groupId) const;

  QList<ModifierGroup> groups_;
  QHash<qint64, QSet<qint64>> selections_;
};
