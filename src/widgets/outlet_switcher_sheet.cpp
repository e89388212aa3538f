/*
 * Builds the outlet picker sheet: a handle, a heading, a muted line and a divider, then one tile
 * per outlet inside a scroll area. The current and switching flags are worked out for each tile
 * from the two ids passed in. A tile's tap calls onSelect with a copy of its outlet, and whatever
 * follows is up to the caller.
 */
#include "widgets/outlet_switcher_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/outlet_tile.h"
#include "widgets/widget_parts.h"

OutletSwitcherSheet::OutletSwitcherSheet(QList<Outlet> outlets, qint64 currentOutletId,
                                         std::optional<qint64> switchingOutletId,
                                         std::function<void(const Outlet&)> onSelect, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 10, 20, 20);
  column->setSpacing(0);

  column->addWidget(WidgetParts::sheetHandle(this), 0, Qt::AlignHCenter);
  column->addSpacing(16);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::primary, 22));
  head->addWidget(icon);
  auto* title = new QLabel(QStringLiteral("Pilih Outlet"), this);
  title->setFont(AppTheme::font(18, QFont::Bold));
  title->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  head->addWidget(title, 1);
  column->addLayout(head);
  column->addSpacing(4);
  auto* line = new QLabel(QStringLiteral("Pilih outlet untuk mengelola transaksi"), this);
  line->setFont(AppTheme::font(13));
  line->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  column->addWidget(line);
  column->addSpacing(14);
  column->addWidget(WidgetParts::divider(this));
  column->addSpacing(14);

  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(8);
  for (const Outlet& outlet : outlets) {
    const bool current = outlet.id == currentOutletId;
    // A tile shows the switching state only when an id is given and equals this outlet's id; with
    // no id, no tile is switching.
    const bool switching = switchingOutletId && *switchingOutletId == outlet.id;
    // The lambda captures its own copy of the outlet and of the callback, and an empty onSelect
    // makes the tap do nothing.
    auto* tile = new OutletTile(outlet, current, switching, [onSelect, outlet] {
      if (onSelect) onSelect(outlet);
    });
    listLayout->addWidget(tile);
    tiles_.append(tile);
  }
  // The trailing stretch keeps the tiles packed at the top when the scroll area is taller than the
  // list.
  listLayout->addStretch(1);

  // Shrinks to its content and scrolls once the sheet reaches its height cap.
  QScrollArea* scroll = WidgetParts::plainScrollArea(list, this);
  // The minimum height is the list's own height, capped at 3 × 76 = 228 px. A 160-px list stays at
  // 160, while a longer list is held at 228 and scrolls within.
  scroll->setMinimumHeight(qMin(list->sizeHint().height(), 3 * 76));
  column->addWidget(scroll, 1);
}
