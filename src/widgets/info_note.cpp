/*
 * Builds a radius-12 note box whose tint, outline, icon colour and text colour all come from the
 * info set or the warning set, as the kind picks. A 20-pixel icon sits beside wrapped text that
 * takes the rest.
 */
#include "widgets/info_note.h"

#include <QHBoxLayout>
#include <QLabel>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"

InfoNote::InfoNote(const QString& text, Kind kind, QWidget* parent)
    : RoundedBox(kind == Kind::Info ? AppPalette::infoTint : AppPalette::warningTint,
                 kind == Kind::Info ? AppPalette::infoLine : AppPalette::warningLine, 12, parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcons::pixmap("info", kind == Kind::Info ? AppPalette::info : AppPalette::warning, 20));
  icon->setFixedSize(20, 20);
  // Top-aligned so the icon stays level with the first line when the text wraps.
  row->addWidget(icon, 0, Qt::AlignTop);
  text_ = AppText::label(text, 13, 400, kind == Kind::Info ? AppPalette::infoText : AppPalette::warningText, this);
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
}

QString InfoNote::text() const { return text_->text(); }
