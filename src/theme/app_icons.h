#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's icons: small line drawings under assets/icons, drawn in any
// palette colour. Names are the file names without ".svg" (for example
// "storefront", "mail", "lock", "visibility", "visibility_off").
namespace AppIcons {

// A square pixmap of `size` logical pixels, sharp on high-density screens.
QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio = 2.0);
QIcon icon(const QString& name, const QColor& colour, int size = 24);
bool exists(const QString& name);

}  // namespace AppIcons
