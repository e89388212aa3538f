/*
 * Paints a pill showing the count, sized from the width of its text. setCount shows or hides the
 * badge, resizes it and repaints it.
 */
#include "widgets/count_badge.h"

#include <QPainter>

#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {
constexpr int kHeight = 18;
QFont badgeFont() { return AppTheme::font(10.5, QFont::Bold); }
}  // namespace

CountBadge::CountBadge(QWidget* parent) : QWidget(parent) {
  // Clicks pass through the badge to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  hide();
}

// Example: 0 or -3 give an empty text, 7 gives "7" and 150 gives "99+".
QString CountBadge::textFor(int count) {
  if (count < 1) return {};
  if (count >= 100) return QStringLiteral("99+");
  return QString::number(count);
}

void CountBadge::setCount(int count) {
  if (count == count_) return;
  count_ = count;
  setVisible(count_ >= 1);
  updateGeometry();
  // Resizing to the hint as well as updating the geometry keeps the badge sized correctly even
  // when no layout manages it.
  resize(sizeHint());
  update();
}

QSize CountBadge::sizeHint() const {
  const int textWidth = QFontMetrics(badgeFont()).horizontalAdvance(text());
  // A text up to 8 pixels wide stays an 18-pixel circle; wider texts get 5 pixels of room on each
  // side.
  return {qMax(kHeight, textWidth + 10), kHeight};
}

void CountBadge::paintEvent(QPaintEvent*) {
  if (count_ < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(AppPalette::danger);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  p.setPen(AppPalette::white);
  p.setFont(badgeFont());
  p.drawText(rect(), Qt::AlignCenter, text());
}
