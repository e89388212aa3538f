#pragma once

#include <QPushButton>

class CircularProgress;

// A push button that, while busy, is disabled and shows a small spinner in
// place of its label (or beside a busy caption).
class ProgressButton : public QPushButton {
  Q_OBJECT

 public:
  // `variant`: "filled", "outlined" or "text" (the theme's button kinds).
  explicit ProgressButton(const QString& text, const QString& variant = QStringLiteral("filled"),
                          QWidget* parent = nullptr);

  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  QString label() const { return label_; }
  void setLabel(const QString& text);
  void setSpinnerColour(const QColor& colour);
  // Shown beside the spinner while busy ("Menyimpan..."); empty: the
  // spinner alone.
  void setBusyText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeSpinner();

  QString label_;
  QString busyText_;
  bool busy_ = false;
  CircularProgress* spinner_;
};
