#pragma once

#include <QWidget>

// The content of the selected tab, on a rounded panel with a light border from
// tablet width on and edge to edge on a phone.
class ShellContentPanel : public QWidget {
 public:
  explicit ShellContentPanel(QWidget* parent);

  void setRounded(bool rounded);
  void setContent(QWidget* content);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void placeContent();

  QWidget* content_ = nullptr;
  bool rounded_ = false;
};
