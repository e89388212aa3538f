/*
 * Builds and paints the navigation rail. rebuild clears whatever the rail's layout held and lays
 * it out again for the given tabs and shape, so it can run again each time the tab list or the
 * extended state changes. The extended rail gets a head row with the title and an outlet chip
 * whose text setOutletName fills in later. The compact rail gets only the storefront tile. Each
 * destination's click is passed on as destinationClicked with its index in the tab list, and
 * paintEvent draws the white rounded card behind all of it.
 */
#include "screens/shell/shell_rail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/nav_destination.h"
#include "widgets/widget_parts.h"

namespace {

// Corner radius, in pixels, of the card that paintEvent draws.
constexpr int kRailRadius = 22;
// Where the destinations sit in the height left free: near the top.
constexpr int kGroupAboveShare = 9;
// The two stretches split the rail's spare height 9 to 91. With 200 px free, about 18 px sit above
// the destination group and 182 px below it.
constexpr int kGroupBelowShare = 91;

// Makes a 44 px square tile holding a 24 px white icon on a diagonal primary-to-primaryDark
// gradient. Both rail shapes use it, and each rebuild makes a new one parented to the rail.
QLabel* storefrontTile(QWidget* parent) {
  auto* tile = new QLabel(parent);
  tile->setFixedSize(44, 44);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::white, 24));
  tile->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                     " border-radius: 14px;")
                          .arg(AppPalette::css(AppPalette::primary), AppPalette::css(AppPalette::primaryDark)));
  return tile;
}

}  // namespace

// The layout is created here and left empty. rebuild fills it and static_casts layout() back to
// QVBoxLayout, which holds only while this stays the rail's one layout.
ShellRail::ShellRail(QWidget* parent) : QWidget(parent) { new QVBoxLayout(this); }

void ShellRail::rebuild(const QList<ShellTab>& tabs, bool extended, int destinationWidth) {
  extended_ = extended;
  auto* railLayout = static_cast<QVBoxLayout*>(layout());
  // The old widgets go first, and the stored pointers are reset with them, so destinations(),
  // outletChip() and setOutletName never reach a widget from the previous build. chip_ stays null
  // in the compact shape.
  WidgetParts::clearLayout(railLayout);
  destinations_.clear();
  chip_ = nullptr;
  chipText_ = nullptr;
  railLayout->setContentsMargins(extended ? 14 : 4, 16, extended ? 14 : 4, 16);
  railLayout->setSpacing(0);

  if (extended) {
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(storefrontTile(this));
    auto* title = new QLabel(QStringLiteral("Kaveron POS"), this);
    title->setFont(AppTheme::font(16, QFont::Bold));
    title->setStyleSheet(AppStyles::textColour(AppPalette::ink));
    head->addWidget(title, 1);
    railLayout->addLayout(head);

    // The id selector in the stylesheet limits the background and border to the chip itself, so
    // they do not cascade onto the icon and text labels inside it.
    chip_ = new QWidget(this);
    chip_->setObjectName(QStringLiteral("outletChip"));
    chip_->setStyleSheet(QStringLiteral("#outletChip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                             .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::border)));
    auto* chipRow = new QHBoxLayout(chip_);
    chipRow->setContentsMargins(8, 5, 10, 5);
    chipRow->setSpacing(6);
    auto* chipIcon = new QLabel(chip_);
    chipIcon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::muted, 14));
    chipRow->addWidget(chipIcon);
    // The text starts empty and the chip starts visible. setOutletName must be called after each
    // extended rebuild to fill it in, or to hide the chip. Stretch factor 1 gives the name the
    // rest of the row.
    chipText_ = new ElidedLabel(QString(), chip_);
    chipText_->setFont(AppTheme::font(12, QFont::DemiBold));
    chipText_->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(AppPalette::css(AppPalette::inkSoft)));
    chipRow->addWidget(chipText_, 1);
    railLayout->addSpacing(12);
    railLayout->addWidget(chip_);
  } else {
    railLayout->addWidget(storefrontTile(this), 0, Qt::AlignHCenter);
  }

  railLayout->addStretch(kGroupAboveShare);
  auto* group = new QVBoxLayout;
  group->setSpacing(extended ? 6 : 8);
  for (int position = 0; position < tabs.size(); ++position) {
    const ShellTab& tab = tabs[position];
    auto* button = new NavDestination(
        tab.icon, tab.label, extended ? NavDestination::Shape::Extended : NavDestination::Shape::Stacked, this);
    // Only extended destinations get the minimum width; compact ones take whatever width the
    // layout gives them.
    if (extended) button->setMinimumWidth(destinationWidth);
    button->setFixedHeight(extended ? 48 : 62);
    // position is captured by value, so each button reports its index in tabs, which is also its
    // index in destinations_.
    connect(button, &QAbstractButton::clicked, this, [this, position] { emit destinationClicked(position); });
    group->addWidget(button);
    destinations_.append(button);
  }
  railLayout->addLayout(group);
  railLayout->addStretch(kGroupBelowShare);
}

void ShellRail::setOutletName(const QString& name) {
  // The compact rail has no chip, so a name set on it is dropped. A later extended rebuild makes a
  // fresh, empty chip.
  if (!chip_) return;
  chipText_->setText(name);
  // An empty name hides the whole chip rather than showing an empty frame.
  chip_->setVisible(!name.isEmpty());
}

void ShellRail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(AppPalette::border, 1));
  p.setBrush(AppPalette::white);
  // Insetting by half a pixel centres the 1 px antialiased border on whole pixels inside the
  // widget, so the edges are not clipped.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRailRadius, kRailRadius);
}
