/*
 * Draws a selectable tile as a custom-painted button. layout() computes the icon, title and
 * subtitle rectangles for a given width, and both sizeHint and paintEvent use it, so the measured
 * height and the drawn parts agree. setSelected stores the state, reports it through
 * AccessibleActions and repaints. paintEvent picks its colours from the enabled, selected, pressed
 * and hover states.
 */
#include "widgets/choice_tile.h"

#include <QFontMetrics>
#include <QPainter>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/accessible_actions.h"

namespace {
constexpr int kIconSize = 26;
constexpr int kPadding = 12;
constexpr int kIconGap = 8;
constexpr int kTitleSpacing = 2;
constexpr int kTextInset = 6;

QFont titleFont() { return AppTheme::font(14, QFont::Bold); }
QFont subtitleFont() { return AppTheme::font(12); }

}  // namespace

ChoiceTile::ChoiceTile(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), icon_(iconName), title_(title), subtitle_(subtitle) {
  setText(title);
  setAccessibleName(title);
  setAccessibleDescription(subtitle);
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint the widget when the pointer enters or leaves it, so the hover fill in
  // paintEvent shows.
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  AccessibleActions::setSelected(this, false);
}

void ChoiceTile::setSelected(bool selected) {
  // Skipping an unchanged state avoids a redundant accessibility update and repaint.
  if (selected_ == selected) return;
  selected_ = selected;
  AccessibleActions::setSelected(this, selected);
  update();
}

ChoiceTile::Layout ChoiceTile::layout(int width) const {
  Layout l;
  int y = kPadding;
  if (!icon_.isEmpty()) {
    // Example at width 120: the icon goes at x 47, y 12, and the title then starts at y 46 (12 +
    // 26 + 8).
    l.icon = QRect((width - kIconSize) / 2, y, kIconSize, kIconSize);
    y = l.icon.bottom() + 1 + kIconGap;
  }
  const int textWidth = width - 2 * kTextInset;
  l.title = QRect(kTextInset, y, textWidth, QFontMetrics(titleFont()).height());
  l.subtitle = QRect(kTextInset, l.title.bottom() + 1 + kTitleSpacing, textWidth, QFontMetrics(subtitleFont()).height());
  // The height depends only on the fonts and on whether there is an icon, not on the width.
  l.height = l.subtitle.bottom() + 1 + kPadding;
  return l;
}

QSize ChoiceTile::sizeHint() const { return {120, layout(120).height}; }

// A tile may be narrower than its hint because both texts are elided to fit their rectangles.
QSize ChoiceTile::minimumSizeHint() const { return {72, sizeHint().height()}; }

void ChoiceTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  QColor fill = AppPalette::white;
  QColor outline = AppPalette::border;
  QColor titleColour = AppPalette::ink;
  QColor subtitleColour = AppPalette::muted;
  QColor iconColour = AppPalette::slate;
  // Disabled takes precedence over selected, selected over pressed, and pressed over hover.
  if (!enabled) {
    fill = AppPalette::softSurface;
    titleColour = AppPalette::faint;
    subtitleColour = AppPalette::faint;
    iconColour = AppPalette::faint;
  } else if (selected_) {
    fill = AppPalette::primaryTint;
    outline = AppPalette::primary;
    titleColour = AppPalette::primaryDeep;
    subtitleColour = AppPalette::primaryDark;
    iconColour = AppPalette::primary;
  } else if (isDown()) {
    fill = AppPalette::softSurface;
  } else if (underMouse()) {
    fill = AppPalette::page;
  }
  const double line = selected_ && enabled ? 2.0 : 1.0;
  // Insetting by half the pen width keeps the stroke inside the widget: a 2-pixel outline moves in
  // by 1 on each side.
  const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
  p.setPen(QPen(outline, line));
  p.setBrush(fill);
  p.drawRoundedRect(box, 14, 14);

  const Layout l = layout(width());
  if (!l.icon.isEmpty()) p.drawPixmap(l.icon, AppIcons::pixmap(icon_, iconColour, kIconSize, devicePixelRatioF()));
  const QFont title = titleFont();
  p.setFont(title);
  p.setPen(titleColour);
  p.drawText(l.title, Qt::AlignHCenter | Qt::AlignTop,
             QFontMetrics(title).elidedText(title_, Qt::ElideRight, l.title.width()));
  const QFont subtitle = subtitleFont();
  p.setFont(subtitle);
  p.setPen(subtitleColour);
  p.drawText(l.subtitle, Qt::AlignHCenter | Qt::AlignTop,
             QFontMetrics(subtitle).elidedText(subtitle_, Qt::ElideRight, l.subtitle.width()));
}
