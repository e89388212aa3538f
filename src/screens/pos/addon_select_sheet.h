#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

#include "models/modifier_group.h"
#include "models/selected_modifier.h"
#include "screens/pos/addon_selection.h"

class QAbstractButton;
class QLabel;
class QPushButton;

// The add-on question for a new cart line, as a modal bottom sheet: one block
// per group with its constraint chip and option rows, the extra price, and
// "Tambah ke Keranjang" while the choice is valid. The rules live in
// AddonSelection; this draws them and closes its route with the chosen
// add-ons (QList<SelectedModifier>), or with nothing when dismissed.
class AddonSelectSheet : public QWidget {
  Q_OBJECT

 public:
  AddonSelectSheet(QList<ModifierGroup> groups, const QString& title, QWidget* parent = nullptr);

  const AddonSelection& selection() const { return selection_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* closeButton() const { return close_; }
  // The row of an option (the radio button or check box inside it reads its state).
  QAbstractButton* optionButton(qint64 groupId, qint64 optionId) const;
  QWidget* optionRow(qint64 groupId, qint64 optionId) const;
  // "" when nothing extra is chosen.
  QString extraText() const;

  // A row tap, as the mouse does it.
  void tapOption(qint64 groupId, qint64 optionId);

 private:
  struct Row {
    qint64 groupId;
    qint64 optionId;
    QWidget* row;
    QAbstractButton* button;
  };
  void sync();

  AddonSelection selection_;
  QList<Row> rows_;
  QLabel* extra_;
  QWidget* extraRow_;
  QPushButton* confirm_;
  QPushButton* close_;
};

// Opens the sheet over `context`'s navigator; answers the chosen add-ons
// (possibly none), or nothing when the cashier dismissed the sheet.
[[nodiscard]] QCoro::Task<std::optional<QList<SelectedModifier>>> showAddonSelectSheet(QWidget* context,
                                                                                       QList<ModifierGroup> groups,
                                                                                       QString title);
