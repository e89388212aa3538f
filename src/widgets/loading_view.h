#pragma once

#include <QWidget>

// Stands in place of a page's content while it loads: a centred spinner and
// an optional caption.
class LoadingView : public QWidget {
  Q_OBJECT

 public:
  explicit LoadingView(const QString& caption = QString(), QWidget* parent = nullptr);
};
