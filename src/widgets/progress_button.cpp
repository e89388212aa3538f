/*
 * Shows a spinner on a push button while it is busy. setBusy stores the state, disables the
 * button, picks the text and calls placeSpinner. resizeEvent also calls placeSpinner, so the
 * spinner follows size changes. setLabel and setBusyText keep their strings for the next switch
 * between idle and busy.
 */
#include "widgets/progress_button.h"

#include "theme/app_palette.h"
#include "widgets/circular_progress.h"

ProgressButton::ProgressButton(const QString& text, const QString& variant, QWidget* parent)
    : QPushButton(text, parent), label_(text) {
  setProperty("variant", variant);
  setCursor(Qt::PointingHandCursor);
  const QColor spin = variant == QLatin1String("filled") ? AppPalette::white : AppPalette::primary;
  spinner_ = new CircularProgress(20, spin, 2.0, this);
  spinner_->hide();
}

void ProgressButton::setBusy(bool busy) {
  busy_ = busy;
  setEnabled(!busy);
  // The caption stands right of the spinner, the pair centred together.
  setText(busy ? (busyText_.isEmpty() ? QString() : QStringLiteral("      ") + busyText_) : label_);
  spinner_->setVisible(busy);
  placeSpinner();
}

void ProgressButton::setBusyText(const QString& text) {
  busyText_ = text;
  if (busy_) setBusy(true);
}

void ProgressButton::placeSpinner() {
  int x = (width() - spinner_->width()) / 2;
  // With a caption, the spinner goes to the left end of the centred text, over the six spaces that
  // setBusy puts before the caption.
  if (busy_ && !busyText_.isEmpty()) x = (width() - fontMetrics().horizontalAdvance(text())) / 2;
  spinner_->move(x, (height() - spinner_->height()) / 2);
}

void ProgressButton::setLabel(const QString& text) {
  label_ = text;
  if (!busy_) setText(text);
}

void ProgressButton::setSpinnerColour(const QColor& colour) { spinner_->setColour(colour); }

void ProgressButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  placeSpinner();
}
