/*
 * Builds a settings entry as a QAbstractButton holding a row layout: an icon square, title and
 * subtitle labels, an optional count badge and a chevron. Every child is made transparent to the
 * mouse, so clicks and hover reach the tile itself. The tile's paintEvent draws the rounded
 * background according to the pressed and hover state. A count of 1 or more adds the badge and
 * gives the subtitle the alert colour and a heavier weight. The accessors read back the labels and
 * the stored colour.
 */
#include "widgets/settings_menu_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "widgets/count_badge.h"

namespace {

// A style sheet colour: the application's style sheet wins over a palette.
void setTextColour(QLabel* label, const QColor& colour) {
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppPalette::css(colour)));
  // The colour is also kept as a property, so subtitleColour can read it back without parsing the
  // style sheet.
  label->setProperty("textColour", colour);
}
}  // namespace

SettingsMenuTile::SettingsMenuTile(const QString& iconName, const QString& title, const QString& subtitle,
                                   int badgeCount, QWidget* parent)
    : QAbstractButton(parent), badgeCount_(badgeCount) {
  setText(title);
  setAccessibleName(title);
  setCursor(Qt::PointingHandCursor);
  // WA_Hover makes the widget repaint on entering and leaving, so underMouse() in paintEvent shows
  // the hover fill.
  setAttribute(Qt::WA_Hover);
  FocusRing::setRadius(this, 16);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 12, 12);
  row->setSpacing(14);

  auto* iconBox = new QLabel(this);
  iconBox->setFixedSize(42, 42);
  iconBox->setAlignment(Qt::AlignCenter);
  iconBox->setPixmap(AppIcons::pixmap(iconName, AppPalette::inkSoft, 22));
  iconBox->setStyleSheet(AppStyles::fill(AppPalette::softSurface, 12));
  row->addWidget(iconBox);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new QLabel(title, this);
  title_->setFont(AppTheme::font(15, QFont::DemiBold));
  setTextColour(title_, AppPalette::ink);
  subtitle_ = new QLabel(subtitle, this);
  subtitle_->setWordWrap(true);
  const bool alert = badgeCount_ >= 1;
  subtitle_->setFont(AppTheme::font(12.5, alert ? QFont::Medium : QFont::Normal));
  setTextColour(subtitle_, alert ? AppPalette::dangerDark : AppPalette::muted);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);

  // A badge below 1 stays hidden and takes no room: only a real count gets one.
  if (badgeCount_ >= 1) {
    badge_ = new CountBadge(this);
    badge_->setCount(badgeCount_);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
  }

  auto* chevron = new QLabel(this);
  chevron->setPixmap(AppIcons::pixmap(QStringLiteral("chevron_right"), AppPalette::lineStrong, 20));
  row->addWidget(chevron, 0, Qt::AlignVCenter);

  // This runs after every child exists, so each label and the badge pass clicks through to the
  // button.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString SettingsMenuTile::title() const { return title_->text(); }
QString SettingsMenuTile::subtitle() const { return subtitle_->text(); }
QString SettingsMenuTile::badgeText() const { return badge_ ? badge_->text() : QString(); }
QColor SettingsMenuTile::subtitleColour() const { return subtitle_->property("textColour").value<QColor>(); }

// The width of 320 is only a hint, since the policy expands. The height is at least 66 and grows
// when the wrapped subtitle needs more.
QSize SettingsMenuTile::sizeHint() const { return {320, qMax(66, layout()->sizeHint().height())}; }

void SettingsMenuTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(AppPalette::border, 1));
  p.setBrush(isDown() ? AppPalette::softSurface : (underMouse() ? AppPalette::page : AppPalette::white));
  p.drawRoundedRect(r, 16, 16);
}
