#pragma once

#include <QWidget>

// Stands in place of an empty list: an icon in a tinted disc, a title and an
// optional line under it.
class EmptyView : public QWidget {
  Q_OBJECT

 public:
  EmptyView(const QString& icon, const QString& title, const QString& subtitle = QString(), QWidget* parent = nullptr);
};
