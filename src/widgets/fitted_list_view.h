#pragma once

#include "widgets/row_list_view.h"

// A row list as tall as all its rows, for a list inside a page that scrolls
// as a whole: it never scrolls by itself (the page's wheel and scroll bar
// move it), and still only the rows in sight are painted. Its delegate is set
// before its model; row heights must not depend on the width.
class FittedListView : public RowListView {
  Q_OBJECT

 public:
  explicit FittedListView(const QString& accessibleName, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 private:
  // The delegate's row heights summed, as the fixed height.
  void fitToRows();
};
