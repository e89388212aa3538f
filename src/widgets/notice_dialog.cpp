/*
 * Builds the body of a message dialog. The tone picks the band colours, the icon and the text ink,
 * and the title and text sit in a rounded band above a single button. Pressing the button closes
 * the route this widget is shown in.
 */
#include "widgets/notice_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"

NoticeDialog::NoticeDialog(Tone tone, const QString& title, const QString& text, QWidget* parent) : QWidget(parent) {
  const bool warning = tone == Tone::Warning;
  // The title and the text share this ink colour.
  const QColor ink = warning ? AppPalette::warningText : AppPalette::dangerDark;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 18);
  column->setSpacing(12);
  // The band is tinted and outlined in the tone's colours with a 14 px radius, so it stands apart
  // from the dialog's own margins.
  auto* band = new RoundedBox(warning ? AppPalette::warningTint : AppPalette::dangerTint,
                              warning ? AppPalette::warningLine : AppPalette::dangerLine, 14, this);
  auto* bandColumn = new QVBoxLayout(band);
  bandColumn->setContentsMargins(16, 14, 16, 14);
  bandColumn->setSpacing(8);
  auto* icon = new QLabel(band);
  icon->setPixmap(AppIcons::pixmap(warning ? QStringLiteral("info") : QStringLiteral("error_outline"),
                                   warning ? AppPalette::warning : AppPalette::danger, 32));
  bandColumn->addWidget(icon);
  // A phone-wide dialog has no room for a long title on one line.
  bandColumn->addWidget(AppText::paragraph(title, 18, ink, 1.3, Qt::AlignLeft, band, QFont::Bold));
  bandColumn->addWidget(AppText::paragraph(text, 14, ink, 1.45, Qt::AlignLeft, band));
  column->addWidget(band);
  // The accessible name is set to the same word as the button text.
  ok_ = new QPushButton(QStringLiteral("Mengerti"), this);
  ok_->setAccessibleName(QStringLiteral("Mengerti"));
  ok_->setCursor(Qt::PointingHandCursor);
  // RouteHandle::of(this) finds the route from the widget itself, so the dialog needs no reference
  // to whoever opened it.
  connect(ok_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  column->addWidget(ok_);
}
