/*
 * Draws one outlet as a clickable rounded card. The lead square holds either a storefront icon or
 * a spinner, next to the name with an optional "Aktif" pill, the code, an optional address and an
 * optional check. Every child widget is made transparent to the mouse, so clicks land on the tile
 * itself. The tile paints its own background and border in paintEvent. A click runs onTap only
 * when the tile is not switching.
 */
#include "widgets/outlet_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/circular_progress.h"
#include "widgets/elided_label.h"

namespace {
// A style sheet colour: the application's style sheet wins over a palette.
void setTileTextColour(QLabel* label, const QColor& colour) {
  // Setting the colour through a style sheet overrides a palette colour. The same colour is also
  // stored in the "textColour" property so it can be read back from the label.
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppPalette::css(colour)));
  label->setProperty("textColour", colour);
}
}  // namespace

OutletTile::OutletTile(const Outlet& outlet, bool isCurrent, bool isSwitching, std::function<void()> onTap,
                       QWidget* parent)
    : QAbstractButton(parent), outlet_(outlet), isCurrent_(isCurrent), isSwitching_(isSwitching), onTap_(std::move(onTap)) {
  setText(outlet.name);
  setAccessibleName(outlet.name);
  setAttribute(Qt::WA_Hover);
  // While switching, the tile shows a plain arrow, because taps are ignored.
  setCursor(isSwitching_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
  // The tile fills the available width, and its height stays at sizeHint().
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 14, 12);
  row->setSpacing(12);

  auto* lead = new QWidget(this);
  lead->setObjectName(QStringLiteral("leadSquare"));
  lead->setFixedSize(44, 44);
  // A plain QWidget paints no style-sheet background without this. On the
  // current tile (itself tinted) the square takes the stronger indigo tint
  // so that it still shows.
  lead->setAttribute(Qt::WA_StyledBackground);
  // The selector matches the object name, so the background and radius stay on the square and do
  // not cascade to the icon inside it.
  lead->setStyleSheet(QStringLiteral("#leadSquare { background: %1; border-radius: 12px; }")
                          .arg(AppPalette::css(isCurrent_ ? AppPalette::primaryLine : AppPalette::softSurface)));
  auto* leadLayout = new QHBoxLayout(lead);
  leadLayout->setContentsMargins(0, 0, 0, 0);
  if (isSwitching_) {
    // While switching, a 20-px spinner takes the icon's place in the square.
    leadLayout->addWidget(new CircularProgress(20, AppPalette::primary, 2.5, lead), 0, Qt::AlignCenter);
  } else {
    auto* icon = new QLabel(lead);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    icon->setPixmap(
        AppIcons::pixmap(QStringLiteral("storefront"), isCurrent_ ? AppPalette::primary : AppPalette::muted, 22));
    leadLayout->addWidget(icon, 0, Qt::AlignCenter);
  }
  // The square aligns to the top, so it stays level with the name when the address adds a third
  // line.
  row->addWidget(lead, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* name = new ElidedLabel(outlet.name, this);
  name->setFont(AppTheme::font(15, QFont::DemiBold));
  setTileTextColour(name, isCurrent_ ? AppPalette::primary : AppPalette::ink);
  // The pill follows the name; the name gives way (elides) before the pill does.
  name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  head->addWidget(name, 0);
  if (isCurrent_) {
    auto* pill = new QLabel(QStringLiteral("Aktif"), this);
    pill->setObjectName(QStringLiteral("activePill"));
    pill->setFont(AppTheme::font(11, QFont::DemiBold));
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 8px;")
                            .arg(AppPalette::css(AppPalette::successTint), AppPalette::css(AppPalette::successDeep)));
    head->addWidget(pill, 0, Qt::AlignVCenter);
  }
  head->addStretch(1);
  texts->addLayout(head);
  // The code line is always present; the address appears only when non-empty.
  auto* code = new QLabel(outlet.code, this);
  code->setFont(AppTheme::font(12.5, QFont::Medium));
  setTileTextColour(code, AppPalette::muted);
  texts->addWidget(code);
  if (!outlet.address.isEmpty()) {
    auto* address = new ElidedLabel(outlet.address, this);
    address->setFont(AppTheme::font(12.5));
    setTileTextColour(address, AppPalette::faint);
    texts->addWidget(address);
  }
  row->addLayout(texts, 1);

  // The check is shown only on the current tile when no switch to it is under way, so it never
  // sits beside the spinner.
  if (isCurrent_ && !isSwitching_) {
    auto* check = new QLabel(this);
    check->setObjectName(QStringLiteral("currentCheck"));
    check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::primary, 22));
    row->addWidget(check, 0, Qt::AlignVCenter);
  }

  // This runs after every child above has been created, so each of them lets clicks and hover
  // through to the tile.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);

  connect(this, &QAbstractButton::clicked, this, [this] {
    // While switching, or when no callback was given, a click does nothing.
    if (isSwitching_ || !onTap_) return;
    onTap_();
  });
}

// The width hint is 360, and the height is the layout's hint but never below 68.
QSize OutletTile::sizeHint() const { return {360, qMax(68, layout()->sizeHint().height())}; }

void OutletTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-px border on pixel centres, so it draws crisp rather than
  // blurred across two pixels.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = isCurrent_ ? AppPalette::primaryTint : AppPalette::white;
  // The hover fill applies only to tiles that are neither current nor switching; the current tile
  // keeps its tint.
  if (!isCurrent_ && underMouse() && !isSwitching_) fill = AppPalette::page;
  p.setBrush(fill);
  p.setPen(QPen(isCurrent_ ? AppPalette::primaryLine : AppPalette::border, 1));
  p.drawRoundedRect(r, 14, 14);
}
