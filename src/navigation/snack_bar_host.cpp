/*
 * Shows the window's snack bars one at a time as styled labels. show() queues an entry and starts
 * it only when nothing is showing. showNext() builds and places the label and starts the
 * single-shot timer. The timer's timeout calls hideCurrent(), which deletes the label, emits
 * hidden and goes on to showNext(). relayout() also runs from outside when the window or a widget
 * the bar keeps clear of changes.
 */
#include "navigation/snack_bar_host.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

#include "navigation/snack_bar_clearance.h"
#include "theme/app_palette.h"

namespace {
constexpr int kMargin = 16;
constexpr int kMaxFloatingWidth = 560;
}  // namespace

SnackBarHost::SnackBarHost(QWidget* window) : QObject(window), window_(window) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
}

QColor SnackBarHost::background(SnackKind kind) {
  switch (kind) {
    case SnackKind::Success: return AppPalette::successDark;
    case SnackKind::Error: return AppPalette::dangerDark;
    case SnackKind::Warning: return AppPalette::warning;
    case SnackKind::Plain: break;
  }
  return AppPalette::ink;
}

void SnackBarHost::show(const QString& text, const SnackBarOptions& options) {
  queue_.push_back({text, options});
  // While a bar is on screen the new one waits in the queue and follows when the current one
  // hides.
  if (!showing_) showNext();
}

void SnackBarHost::hideCurrent() {
  if (!showing_) return;
  timer_.stop();
  showing_ = false;
  // Copied before showNext() overwrites current_, so hidden() carries the text of the bar that
  // ended.
  const QString text = current_.text;
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
  }
  emit hidden(text);
  showNext();
}

void SnackBarHost::clear() {
  queue_.clear();
  hideCurrent();
}

bool SnackBarHost::isShowing() const { return showing_; }

QString SnackBarHost::currentText() const { return showing_ ? current_.text : QString(); }

QWidget* SnackBarHost::currentBar() const { return showing_ ? bar_.data() : nullptr; }

void SnackBarHost::showNext() {
  // With the window gone, the queue is kept but nothing shows, and showing_ stays false.
  if (queue_.empty() || !window_) return;
  current_ = queue_.front();
  queue_.pop_front();
  showing_ = true;

  auto* bar = new QLabel(current_.text, window_);
  bar->setObjectName("snackBar");
  bar->setWordWrap(true);
  bar->setAttribute(Qt::WA_StyledBackground);
  const int radius = current_.options.floating ? 14 : 0;
  bar->setStyleSheet(QStringLiteral("QLabel#snackBar { background: %1; color: white; border-radius: %2px;"
                                    " padding: 14px 16px; font-size: 14px; }")
                         .arg(AppPalette::css(background(current_.options.kind)))
                         .arg(radius));
  bar_ = bar;
  // Measured with the style sheet's padding and font, not before them: an
  // unpolished label answers the height of its bare text, and the bar came
  // out too short, its lower half cut off.
  bar->ensurePolished();
  relayout();
  bar->show();
  bar->raise();
  timer_.start(current_.options.duration);
  emit shown(current_.text);
}

void SnackBarHost::relayout() {
  if (!bar_ || !window_) return;
  const int windowWidth = window_->width();
  int width = windowWidth;
  int gap = 0;
  if (current_.options.floating) {
    // For example, a 400-wide window gives a width of 400 - 32 = 368, while a 1000-wide one is
    // capped at 560 and starts at (1000 - 560) / 2 = 220.
    width = std::min(windowWidth - 2 * kMargin, kMaxFloatingWidth);
    gap = kMargin;
  }
  // A window narrower than both margins would otherwise give a negative width.
  width = std::max(width, 0);
  const int left = (windowWidth - width) / 2;
  const int height = bar_->heightForWidth(width);
  // Above the page's fixed bottom buttons and any bottom sheet, never out of
  // the window at the top.
  const int bottom = SnackBarClearance::lowestFreeY(window_) - gap;
  // For example, with a window 600 high, a bar 60 high, a gap of 16 and the lowest free y at 500,
  // bottom is 484 and top is 424. If the lowest free y were 50, 34 - 60 is negative and the floor
  // min(16, 540) = 16 wins. The bar then overlaps the marked widgets rather than leave the top of
  // the window.
  const int top = std::max(bottom - height, std::min(gap, std::max(0, window_->height() - height)));
  bar_->setGeometry(left, top, width, height);
}
