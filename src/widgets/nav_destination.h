#pragma once

#include <QAbstractButton>
#include <QString>

class CountBadge;

// One destination of the shell's bottom bar or navigation rail: an icon with
// its label under it (bar, compact rail) or beside it (extended rail), the
// selection indicator behind it and an optional count badge on the icon.
class NavDestination : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Shape { Stacked, Extended };

  NavDestination(const QString& iconName, const QString& label, Shape shape, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Count shown on the icon; nothing below 1.
  void setBadgeCount(int count);
  // The text the badge shows (empty when none).
  QString badgeText() const;
  QString label() const { return text(); }
  Shape shape() const { return shape_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRect iconRect() const;
  QRect indicatorRect() const;
  void placeBadge();

  QString iconName_;
  Shape shape_;
  bool selected_ = false;
  CountBadge* badge_ = nullptr;
};
