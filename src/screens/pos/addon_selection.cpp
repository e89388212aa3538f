/*
 * Holds one set of chosen option ids per group, keyed by group id, and applies the group rules to
 * those sets. The toggles and tap() change the sets, while isValid(), buildResult() and
 * extraTotal() only read them. Those readers walk groups_ in order, so their results follow the
 * groups' and options' order, not the order of the taps.
 */
#include "screens/pos/addon_selection.h"

AddonSelection::AddonSelection(QList<ModifierGroup> groups) : groups_(std::move(groups)) {
  for (const ModifierGroup& g : groups_) {
    QSet<qint64> chosen;
    for (const ModifierOption& option : g.options) {
      if (!option.isDefault) continue;
      // A single-choice group keeps only its first default: defaults 7 and 9 leave {7}.
      if (!isSingleChoice(g) || chosen.isEmpty()) chosen.insert(option.id);
    }
    // Every group gets an entry, which is empty when the group has no default.
    selections_.insert(g.id, chosen);
  }
}

QString AddonSelection::groupConstraintLabel(const ModifierGroup& group) {
  QStringList parts;
  if (group.isRequired) parts << QStringLiteral("Wajib");
  if (group.minSelect > 0) parts << "min " + QString::number(group.minSelect);
  if (group.maxSelect > 0) parts << "maks " + QString::number(group.maxSelect);
  return parts.join(QStringLiteral(" · "));
}

const ModifierGroup* AddonSelection::group(qint64 groupId) const {
  for (const ModifierGroup& g : groups_)
    if (g.id == groupId) return &g;
  return nullptr;
}

void AddonSelection::toggleSingle(qint64 groupId, qint64 optionId) {
  const ModifierGroup* g = group(groupId);
  if (!g) return;
  QSet<qint64>& chosen = selections_[groupId];
  // Taking back the chosen option of a required group falls through and keeps it chosen; any other
  // tap replaces the set with that option.
  if (chosen.contains(optionId) && !g->isRequired) {
    chosen.clear();
    return;
  }
  chosen = QSet<qint64>{optionId};
}

void AddonSelection::toggleMulti(qint64 groupId, qint64 optionId, bool choose) {
  const ModifierGroup* g = group(groupId);
  if (!g) return;
  QSet<qint64>& chosen = selections_[groupId];
  if (!choose) {
    chosen.remove(optionId);
    return;
  }
  // A maximum of 0 means no limit. With a maximum of 2 and {1, 2} chosen, choosing 3 leaves the
  // set as it is.
  if (g->maxSelect > 0 && chosen.size() >= g->maxSelect) return;
  chosen.insert(optionId);
}

void AddonSelection::tap(qint64 groupId, qint64 optionId) {
  const ModifierGroup* g = group(groupId);
  if (!g) return;
  if (isSingleChoice(*g)) toggleSingle(groupId, optionId);
  else toggleMulti(groupId, optionId, !isChosen(groupId, optionId));
}

bool AddonSelection::isChosen(qint64 groupId, qint64 optionId) const {
  auto it = selections_.constFind(groupId);
  return it != selections_.constEnd() && it->contains(optionId);
}

int AddonSelection::chosenCount(qint64 groupId) const {
  auto it = selections_.constFind(groupId);
  return it == selections_.constEnd() ? 0 : int(it->size());
}

bool AddonSelection::isValid() const {
  for (const ModifierGroup& g : groups_) {
    const int n = chosenCount(g.id);
    // Required means at least one option; a minimum or maximum of 0 means no limit. The maximum is
    // checked here because defaults can exceed it.
    if (g.isRequired && n < 1) return false;
    if (g.minSelect > 0 && n < g.minSelect) return false;
    if (g.maxSelect > 0 && n > g.maxSelect) return false;
  }
  return true;
}

QList<SelectedModifier> AddonSelection::buildResult() const {
  QList<SelectedModifier> result;
  for (const ModifierGroup& g : groups_)
    for (const ModifierOption& option : g.options)
      if (isChosen(g.id, option.id)) result.append(SelectedModifier{option.id, option.name, option.price, 1});
  return result;
}

double AddonSelection::extraTotal() const {
  double sum = 0.0;
  // Sums through buildResult(), so the total counts exactly the options that would go on the cart
  // line.
  for (const SelectedModifier& m : buildResult()) sum += m.price;
  return sum;
}
