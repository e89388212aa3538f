#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// A bottom sheet of choices: a drag handle, a title, then one row per option
// with an icon and a label. The marked option shows its icon and text in the
// accent colour, semi-bold, with a check mark at the end. A tap closes the
// sheet's route with the option's key (a QString).
class OptionSheet : public QWidget {
  Q_OBJECT

 public:
  struct Option {
    QString key;
    QString label;
    QString icon;  // an AppIcons name
    bool marked = false;
    // A separator line above this row.
    bool separatorBefore = false;
  };

  // `dividerUnderTitle`: a separator between the title and the first row.
  OptionSheet(const QString& title, const QList<Option>& options, bool dividerUnderTitle, QWidget* parent = nullptr);

  QList<QPushButton*> rows() const { return rows_; }
  QPushButton* row(const QString& key) const;

 private:
  QList<QPushButton*> rows_;
};
