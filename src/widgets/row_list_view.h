#pragma once

#include <QListView>

// A list whose rows are the model's items painted by the view's delegate, as
// the toolkit draws long lists: no widget per row, only the rows in sight
// painted. It shows the page's background, selects nothing, and the
// accessibility layer sees each row as an item named by the model's
// accessible text.
class RowListView : public QListView {
  Q_OBJECT

 public:
  explicit RowListView(const QString& accessibleName, QWidget* parent = nullptr);
};
