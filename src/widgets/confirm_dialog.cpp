/*
 * Lays out a heading, a wrapping body text and a right-aligned pair of buttons, with the
 * confirming one in the danger colours. Each button is tied to closing the route that shows this
 * widget.
 */
#include "widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"

ConfirmDialog::ConfirmDialog(const QString& title, const QString& text, const QString& cancelText,
                             const QString& confirmText, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);

  auto* heading = new QLabel(title, this);
  heading->setFont(AppTheme::font(19, QFont::Bold));
  heading->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  column->addWidget(heading);

  auto* body = new QLabel(text, this);
  body->setWordWrap(true);
  body->setFont(AppTheme::font(14.5));
  body->setStyleSheet(AppStyles::textColour(AppPalette::inkSoft));
  column->addWidget(body);
  column->addSpacing(8);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  // The stretch pushes both buttons to the right edge.
  actions->addStretch(1);
  cancel_ = new QPushButton(cancelText, this);
  confirm_ = new QPushButton(confirmText, this);
  // Both buttons share the cursor, font and 40-pixel minimum height; only their style sheets
  // differ.
  for (QPushButton* button : {cancel_, confirm_}) {
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(14.5, QFont::DemiBold));
    button->setMinimumHeight(40);
  }
  cancel_->setStyleSheet(AppStyles::dialogTextButton(AppPalette::muted, AppPalette::softSurface));
  confirm_->setStyleSheet(AppStyles::dialogTextButton(AppPalette::danger, AppPalette::dangerTint));
  actions->addWidget(cancel_);
  actions->addWidget(confirm_);
  column->addLayout(actions);

  // Each button closes the route holding this widget with its own result: false here and true for
  // confirm.
  connect(cancel_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).closeWith(false); });
  connect(confirm_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).closeWith(true); });
}
