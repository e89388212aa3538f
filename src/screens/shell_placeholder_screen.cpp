/*
 * Shows a signed-in user a plain page: the palette's page colour as background, an app bar on top
 * and an empty-state message below it, stretched over all the remaining height.
 */
#include "screens/shell_placeholder_screen.h"

#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_bar.h"
#include "widgets/empty_view.h"

ShellPlaceholderScreen::ShellPlaceholderScreen(QWidget* parent) : QWidget(parent) {
  // A plain QWidget paints its Window palette colour only when auto-fill is on, so without this
  // line the page colour would not show.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, AppPalette::page);
  setPalette(p);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new AppBar(QStringLiteral("Kaveron POS"), false, this));
  column->addWidget(new EmptyView(QStringLiteral("storefront"), QStringLiteral("Anda sudah masuk"),
                                  QStringLiteral("Halaman utama kasir belum tersedia di versi ini."), this),
                    1);
}
