/*
 * Builds the danger-tinted box with an optional error icon and a wrapped, mouse-selectable label
 * that stays empty until setMessage fills it.
 */
#include "widgets/inline_error_box.h"

#include <QHBoxLayout>
#include <QLabel>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"

InlineErrorBox::InlineErrorBox(bool withIcon, QWidget* parent, int textWeight)
    : RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 12, parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  if (withIcon) {
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap("error", AppPalette::dangerDark, 20));
    icon->setFixedSize(20, 20);
    row->addWidget(icon, 0, Qt::AlignTop);
  }
  text_ = AppText::label(QString(), 13, textWeight, AppPalette::dangerDark, this);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text_, 1);
}

void InlineErrorBox::setMessage(const QString& message) {
  // Kept apart from the label, so that message() returns the string that was set.
  message_ = message;
  text_->setText(message);
}
