#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QString>

// One option of a small set shown side by side (a printer kind, a paper
// size): an optional icon, a title and a line under it. The chosen one is
// drawn in the primary tint with a primary outline; a disabled one is grey
// and cannot be pressed. One layout places the parts, for the size as for
// the painting.
class ChoiceTile : public QAbstractButton {
  Q_OBJECT

 public:
  ChoiceTile(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString title() const { return title_; }
  QString subtitle() const { return subtitle_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Layout {
    QRect icon;  // empty without an icon
    QRect title;
    QRect subtitle;
    int height;
  };
  // Where each part goes in a tile `width` wide.
  Layout layout(int width) const;

  QString icon_;
  QString title_;
  QString subtitle_;
  bool selected_ = false;
};
