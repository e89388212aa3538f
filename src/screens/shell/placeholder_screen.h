#pragma once

#include <QString>
#include <QWidget>

// A plain pushed page with an app bar and the screen's title, for entries of
// the settings tab whose own screens do not exist yet.
class PlaceholderScreen : public QWidget {
  Q_OBJECT

 public:
  explicit PlaceholderScreen(const QString& title, QWidget* parent = nullptr);
};
