/*
 * Lays out a centred column: a 72-pixel disc of the soft surface with radius 36, so round, holding
 * a 34-pixel faint icon, then a wrapped heading and, when given, a subtitle paragraph. Equal
 * stretches above and below keep the group vertically centred.
 */
#include "widgets/empty_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"

EmptyView::EmptyView(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch(1);
  auto* disc = new RoundedBox(AppPalette::softSurface, QColor(), 36, this);
  disc->setFixedSize(72, 72);
  auto* discLayout = new QVBoxLayout(disc);
  auto* image = new QLabel(disc);
  image->setPixmap(AppIcons::pixmap(icon, AppPalette::faint, 34));
  discLayout->addWidget(image, 0, Qt::AlignCenter);
  column->addWidget(disc, 0, Qt::AlignHCenter);
  column->addSpacing(14);
  auto* heading = AppText::label(title, 16, QFont::DemiBold, AppPalette::ink, this);
  heading->setAlignment(Qt::AlignHCenter);
  heading->setWordWrap(true);
  column->addWidget(heading);
  // An empty subtitle adds neither the paragraph nor the 6-pixel gap before it.
  if (!subtitle.isEmpty()) {
    column->addSpacing(6);
    column->addWidget(AppText::paragraph(subtitle, 13, AppPalette::muted, 1.5, Qt::AlignHCenter, this));
  }
  column->addStretch(1);
}
