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
}  // namespace

ChoiceTile::ChoiceTile(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), icon_(iconName), title_(title), subtitle_(subtitle) {
  setText(title);
  setAccessibleName(title);
  setAccessibleDescription(subtitle);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  AccessibleActions::setSelected(this, false);
}

void ChoiceTile::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  AccessibleActions::setSelected(this, selected);
  update();
}

QSize ChoiceTile::sizeHint() const {
  const int titleHeight = QFontMetrics(AppTheme::font(14, QFont::Bold)).height();
  const int subtitleHeight = QFontMetrics(AppTheme::font(12)).height();
  const int iconPart = icon_.isEmpty() ? 0 : kIconSize + 8;
  return {120, kPadding * 2 + iconPart + titleHeight + 2 + subtitleHeight};
}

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
  const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
  p.setPen(QPen(outline, line));
  p.setBrush(fill);
  p.drawRoundedRect(box, 14, 14);

  int y = kPadding;
  if (!icon_.isEmpty()) {
    const QPixmap pix = AppIcons::pixmap(icon_, iconColour, kIconSize, devicePixelRatioF());
    p.drawPixmap(QRect((width() - kIconSize) / 2, y, kIconSize, kIconSize), pix);
    y += kIconSize + 8;
  }
  const QRect inner(6, y, width() - 12, height() - y);
  const QFont titleFont = AppTheme::font(14, QFont::Bold);
  const QFont subtitleFont = AppTheme::font(12);
  p.setFont(titleFont);
  p.setPen(titleColour);
  const QFontMetrics tm(titleFont);
  p.drawText(QRect(inner.left(), inner.top(), inner.width(), tm.height()), Qt::AlignHCenter | Qt::AlignTop,
             tm.elidedText(title_, Qt::ElideRight, inner.width()));
  p.setFont(subtitleFont);
  p.setPen(subtitleColour);
  const QFontMetrics sm(subtitleFont);
  p.drawText(QRect(inner.left(), inner.top() + tm.height() + 2, inner.width(), sm.height()),
             Qt::AlignHCenter | Qt::AlignTop, sm.elidedText(subtitle_, Qt::ElideRight, inner.width()));
}
