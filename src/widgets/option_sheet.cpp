/*
 * Builds a sheet of choice rows. The handle and title come first, with an optional divider, and
 * then each option becomes a flat push button with its own horizontal layout. A row's object name
 * is its option key, which lets row() look it up later. A click closes the sheet's route with that
 * key, so callers read the choice from the route's result.
 */
#include "widgets/option_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/route_handle.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/widget_parts.h"

namespace {

QLabel* iconLabel(const QString& icon, const QColor& colour, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(AppIcons::pixmap(icon, colour, size));
  // Mouse events pass through the icon to the row button behind it, so clicking the icon picks the
  // row.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

OptionSheet::OptionSheet(const QString& title, const QList<Option>& options, bool dividerUnderTitle, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 16);
  column->setSpacing(0);

  column->addWidget(WidgetParts::sheetHandle(this), 0, Qt::AlignHCenter);
  column->addSpacing(14);
  auto* heading = new QLabel(title, this);
  heading->setFont(AppTheme::font(17, QFont::Bold));
  heading->setStyleSheet(QStringLiteral("color: %1; padding: 0 12px;").arg(AppPalette::css(AppPalette::ink)));
  column->addWidget(heading);
  column->addSpacing(10);
  if (dividerUnderTitle) {
    // This divider and the separators before rows come from the same helper, so they look alike.
    column->addWidget(WidgetParts::divider(this));
    column->addSpacing(6);
  }

  for (const Option& option : options) {
    // The separator is wrapped in 4 px of space above and below so it does not touch the
    // neighbouring rows.
    if (option.separatorBefore) {
      column->addSpacing(4);
      column->addWidget(WidgetParts::divider(this));
      column->addSpacing(4);
    }
    auto* row = new QPushButton(this);
    // The key is stored as the object name, and row() matches on it.
    row->setObjectName(option.key);
    row->setAccessibleName(option.label);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(48);
    // Rows are transparent at rest and tinted on hover and focus, so keyboard focus is visible
    // without a frame.
    row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 12px; }"
                                      "QPushButton:hover { background: %1; }"
                                      "QPushButton:focus { background: %2; }")
                           .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::primaryTint)));
    // A marked option gets the primary colour on its icon and label, a semi-bold label and a
    // trailing check; other options are muted and ink-coloured.
    const QColor accent = option.marked ? AppPalette::primary : AppPalette::muted;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(14);
    layout->addWidget(iconLabel(option.icon, accent, 22, row));
    auto* label = new QLabel(option.label, row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(AppTheme::font(15, option.marked ? QFont::DemiBold : QFont::Normal));
    label->setStyleSheet(AppStyles::textColour(option.marked ? AppPalette::primary : AppPalette::ink));
    // A stretch factor of 1 lets the label take the free width, which pushes the check to the far
    // end.
    layout->addWidget(label, 1);
    if (option.marked) layout->addWidget(iconLabel(QStringLiteral("check"), AppPalette::primary, 20, row));
    // The key is copied out, so the lambda does not depend on the options list that was passed in.
    const QString key = option.key;
    connect(row, &QPushButton::clicked, this, [this, key] { RouteHandle::of(this).closeWith(key); });
    column->addWidget(row);
    rows_.append(row);
  }
}

// A linear search by object name that returns the first match, so with repeated keys the earlier
// row wins. It returns null when no row has the key.
QPushButton* OptionSheet::row(const QString& key) const {
  for (QPushButton* r : rows_)
    if (r->objectName() == key) return r;
  return nullptr;
}
