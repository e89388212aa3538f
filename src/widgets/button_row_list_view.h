#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QRect>
#include <QStyledItemDelegate>

#include "widgets/fitted_list_view.h"

// Paints rows that carry buttons of their own, and says where it painted
// them, so that the view can tell a click on one from a click on the row.
class RowButtonsDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Where the row's buttons are, in the order of the model's labels, in the
  // coordinates of `option.rect`.
  virtual QList<QRect> buttonRects(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
};

// A fitted row list whose painted rows carry buttons (a card's actions):
// the model gives each row its button labels and whether they take input,
// the delegate (a RowButtonsDelegate) paints them and places them. A button
// is pressed the same way by every route: a click on it, the keyboard (the
// arrow keys move between rows and along a row's buttons, Enter or Space
// presses), or its own accessible "Press": assistive technology sees each
// row as a list item named by the model's accessible text with its buttons
// as push buttons inside, disabled while their row does not take input.
class ButtonRowListView : public FittedListView {
  Q_OBJECT

 public:
  enum Role {
    ButtonLabelsRole = Qt::UserRole + 64,  // QStringList
    ButtonsEnabledRole,                    // bool
  };

  explicit ButtonRowListView(const QString& accessibleName, QWidget* parent = nullptr);

  QStringList buttonLabels(const QModelIndex& index) const;
  bool buttonsEnabled(const QModelIndex& index) const;
  // Where the button is, in the viewport; empty when there is none.
  QRect buttonRect(const QModelIndex& index, int button) const;
  // The button the keyboard is on: in the current row while the view has
  // focus, else -1. The delegate rings it.
  int focusedButton(const QModelIndex& index) const;
  // The button under the mouse, else -1.
  int hoveredButton(const QModelIndex& index) const;
  // What a click, Enter or the accessible action does: emits buttonPressed
  // when the row has that button and takes input.
  void pressButton(const QModelIndex& index, int button);

  void reset() override;

 signals:
  void buttonPressed(const QModelIndex& index, int button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  struct Hit {
    QPersistentModelIndex index;
    int button = -1;
  };
  Hit buttonAt(const QPoint& pos) const;
  void setHovered(const Hit& hit);
  void setFocusedButton(int button);
  // The page this list scrolls with shows the current row.
  void revealCurrent();
  void announceFocus();

  Hit pressed_;
  Hit hovered_;
  int focusedButton_ = 0;
};
