#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

// The top bar of a page: white, 60 high, an optional back button (the
// navigator's back action for its own page), the title left-aligned, and room
// for action buttons at the right.
class AppBar : public QWidget {
  Q_OBJECT

 public:
  explicit AppBar(const QString& title, bool showBack = true, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;
  // A second line under the title with a small icon in front (the cashier's
  // outlet name); an empty text hides it.
  void setSubtitle(const QString& icon, const QString& text);
  QString subtitle() const;
  // Adds an icon button at the right (22, ink soft).
  QToolButton* addAction(const QString& icon, const QString& tooltip);
  // Adds a text button at the right ("Lewati").
  QPushButton* addTextAction(const QString& text);
  QToolButton* backButton() const { return back_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* back_ = nullptr;
  QLabel* title_;
  QWidget* subtitleRow_ = nullptr;
  QLabel* subtitleIcon_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QHBoxLayout* actions_;
};
