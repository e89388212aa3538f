#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A vertically scrolling page whose content column is centred in the window
// (vertically while it fits, horizontally always), with outer margins and an
// optional width cap. Screens add their controls to column().
class CenteredScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit CenteredScrollArea(QWidget* parent = nullptr);

  QWidget* columnWidget() const { return column_; }
  QVBoxLayout* column() const { return columnLayout_; }

  void setOuterMargins(int left, int top, int right, int bottom);
  // 0: no cap (the column takes the width between the margins).
  void setMaxColumnWidth(int width);
  void setPageColour(const QColor& colour);
  // Centred vertically (true) or aligned to the top.
  void setVerticallyCentred(bool centred);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitColumn();

  int maxWidth_ = 0;
  QWidget* page_;
  QWidget* column_;
  QVBoxLayout* columnLayout_;
  QVBoxLayout* pageLayout_;
};
