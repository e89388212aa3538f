#pragma once

#include <QAbstractButton>
#include <QString>

class CountBadge;
class QLabel;

// One entry of the settings list: a white rounded tile with the icon in a grey
// square, the title, the subtitle under it and a chevron; the whole tile is
// the button. With a count of 1 or more the subtitle turns red and a count
// pill stands before the chevron.
class SettingsMenuTile : public QAbstractButton {
  Q_OBJECT

 public:
  SettingsMenuTile(const QString& iconName, const QString& title, const QString& subtitle, int badgeCount = 0,
                   QWidget* parent = nullptr);

  QString title() const;
  QString subtitle() const;
  int badgeCount() const { return badgeCount_; }
  QString badgeText() const;
  // The subtitle's colour (red while a count is shown).
  QColor subtitleColour() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  CountBadge* badge_ = nullptr;
  int badgeCount_ = 0;
};
