/*
 * A bottom bar that is shown only while the cart holds at least one piece. setContent stores the
 * count and total, refreshes the accessible name and repaints, and it animates only when
 * visibility flips. animateTo runs a position slide and an opacity fade together, each starting
 * from its current value. When the fade ends on a hide, the widget is hidden. placeIn recomputes
 * the geometry from the owner's area and jumps straight to the in or out position.
 */
#include "screens/pos/cart_badge.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "models/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/breakpoints.h"
#include "widgets/accessible_press.h"

CartBadge::CartBadge(QWidget* parent)
    : QWidget(parent),
      slide_(new QPropertyAnimation(this, "pos", this)),
      fade_(nullptr),
      opacity_(new QGraphicsOpacityEffect(this)) {
  setFocusPolicy(Qt::StrongFocus);
  FocusRing::request(this);
  FocusRing::setRadius(this, 19);
  AccessiblePress::enable(this);
  setCursor(Qt::PointingHandCursor);
  // The bar starts invisible and hidden, so the first setContent with a piece in it slides and
  // fades the bar in.
  opacity_->setOpacity(0.0);
  setGraphicsEffect(opacity_);
  // fade_ is created here, not in the initializer list, because it animates opacity_, which is
  // declared after fade_ and so is built later.
  fade_ = new QPropertyAnimation(opacity_, "opacity", this);
  slide_->setDuration(350);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  fade_->setDuration(250);
  connect(fade_, &QPropertyAnimation::finished, this, [this] {
    // A fade that finishes while shown_ is false was a hide. Hiding then stops the transparent bar
    // from taking clicks and focus.
    if (!shown_) hide();
  });
  hide();
  setAccessibleName(QStringLiteral("Keranjang"));
}

QString CartBadge::countText() const { return QString::number(itemCount_) + " item"; }
QString CartBadge::totalText() const { return formatRupiah(total_); }

void CartBadge::setContent(int itemCount, double total) {
  itemCount_ = itemCount;
  total_ = total;
  setAccessibleName("Keranjang, " + countText() + ", " + totalText());
  update();
  // A count of zero or below hides the bar. Repeated calls with the same visibility only repaint.
  const bool shouldShow = itemCount_ >= 1;
  if (shouldShow != shown_) animateTo(shouldShow);
}

QRect CartBadge::shownGeometry() const {
  int w = area_.width() - 32;
  // Example: area width 1000 at tablet width gives w = min(640, 968) = 640 and x = left + 180. A
  // width of 400 below tablet gives w = 368 and x = left + 16. y always puts the bottom edge 16
  // pixels above the area's bottom.
  if (isTabletWidth(windowWidth_)) w = std::min(640, area_.width() - 32);
  const int x = area_.left() + (area_.width() - w) / 2;
  const int y = area_.bottom() - 16 - kHeight;
  // The max keeps an area narrower than 32 pixels from producing a negative width.
  return QRect(x, y, std::max(0, w), kHeight);
}

void CartBadge::placeIn(const QRect& area, int windowWidth) {
  area_ = area;
  windowWidth_ = windowWidth;
  const QRect g = shownGeometry();
  resize(g.size());
  // A running slide would keep heading to a point computed for the old area, so it is stopped
  // before the jump.
  if (slide_->state() == QAbstractAnimation::Running) {
    slide_->stop();
  }
  // When hidden, the bar waits 1.5 heights (102 pixels) below its shown spot, the point the
  // slide-out ends at.
  move(shown_ ? g.topLeft() : g.topLeft() + QPoint(0, int(kHeight * 1.5)));
  raise();
}

void CartBadge::animateTo(bool shown) {
  shown_ = shown;
  const QRect g = shownGeometry();
  const QPoint in = g.topLeft();
  const QPoint out = in + QPoint(0, int(kHeight * 1.5));
  slide_->stop();
  fade_->stop();
  if (shown) {
    show();
    raise();
  }
  // Starting from the current position and opacity lets a reversal mid-animation carry on from
  // where the bar is, with no jump.
  slide_->setStartValue(pos());
  slide_->setEndValue(shown ? in : out);
  fade_->setStartValue(opacity_->opacity());
  fade_->setEndValue(shown ? 1.0 : 0.0);
  slide_->start();
  fade_->start();
}

void CartBadge::mouseReleaseEvent(QMouseEvent* event) {
  // Only a release inside the bar counts as a tap, so a press that is dragged off the bar does
  // nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

void CartBadge::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit tapped();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CartBadge::paintEvent(QPaintEvent*) {
  static const QFont countFont = AppTheme::font(12, QFont::Medium);
  static const QFont totalFont = AppTheme::font(18, QFont::Bold);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  QLinearGradient gradient(r.topLeft(), r.topRight());
  gradient.setColorAt(0, AppPalette::primary);
  gradient.setColorAt(1, AppPalette::primaryDeep);
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRoundedRect(r, 18, 18);

  // A 40-pixel square, inset 14 pixels and centred vertically, holding the 22-pixel bag icon at
  // its centre.
  const QRectF square(r.left() + 14, r.center().y() - 20, 40, 40);
  p.setBrush(AppPalette::withOpacity(AppPalette::white, 0.2));
  p.drawRoundedRect(square, 12, 12);
  p.drawPixmap(QRectF(square.center().x() - 11, square.center().y() - 11, 22, 22),
               AppIcons::pixmap(QStringLiteral("shopping_bag"), AppPalette::white, 22), QRectF());

  const double tx = square.right() + 12;
  p.setPen(AppPalette::withOpacity(AppPalette::white, 0.85));
  p.setFont(countFont);
  // The text boxes stop 48 pixels short of the right, which keeps them clear of the arrow drawn
  // from right − 36.
  p.drawText(QRectF(tx, r.top() + 12, r.width() - tx - 48, 18), Qt::AlignLeft | Qt::AlignVCenter, countText());
  p.setPen(AppPalette::white);
  p.setFont(totalFont);
  p.drawText(QRectF(tx, r.top() + 30, r.width() - tx - 48, 26), Qt::AlignLeft | Qt::AlignVCenter, totalText());
  p.drawPixmap(QRectF(r.right() - 36, r.center().y() - 11, 22, 22),
               AppIcons::pixmap(QStringLiteral("arrow_forward"), AppPalette::white, 22), QRectF());
}
