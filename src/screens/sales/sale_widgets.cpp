/*
 * Builds the small widgets the sale screens share: badges, chips, icon squares, warning boxes, the
 * capped-list note and filter-bar buttons. Each function creates a new widget under the given
 * parent and returns it. With a null parent, the widget belongs to whatever layout the caller puts
 * it in. Colours arrive as parameters and go into style sheets through AppPalette::css, so each
 * caller picks the tone. In filterBox the child labels ignore the mouse, so every press and hover
 * reaches the button itself.
 */
#include "screens/sales/sale_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/elided_label.h"
#include "widgets/info_note.h"
#include "widgets/rounded_box.h"

namespace SaleWidgets {

QLabel* badge(const QString& text, const QColor& colour, double opacity, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(AppTheme::font(11.5, QFont::DemiBold));
  label->setAlignment(Qt::AlignCenter);
  // The background is the colour at `opacity` and the text is the full colour, so success at 0.10
  // gives a faint tint behind strong text.
  label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 3px 10px;")
                           .arg(AppPalette::css(AppPalette::withOpacity(colour, opacity)), AppPalette::css(colour)));
  // A fixed size policy keeps the badge at its text's size instead of letting a row stretch it.
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return label;
}

QWidget* chip(const QString& icon, const QString& text, const QColor& colour, const QColor& fill, QWidget* parent) {
  auto* box = new RoundedBox(fill, Qt::transparent, 9, parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(8, 4, 10, 4);
  row->setSpacing(6);
  // An empty icon name leaves out the glyph, giving a text-only chip with the same margins.
  if (!icon.isEmpty()) {
    auto* glyph = new QLabel(box);
    glyph->setPixmap(AppIcons::pixmap(icon, colour, 15));
    row->addWidget(glyph);
  }
  auto* label = new QLabel(text, box);
  label->setObjectName(QStringLiteral("chipText"));
  label->setFont(AppTheme::font(12, QFont::DemiBold));
  // A transparent background lets the rounded box's fill show through the label.
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppPalette::css(colour)));
  row->addWidget(label);
  // Maximum lets the chip shrink below its size hint but never grow past it.
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return box;
}

QLabel* iconSquare(const QString& icon, const QColor& colour, const QColor& fill, int size, QWidget* parent) {
  auto* square = new QLabel(parent);
  square->setFixedSize(size, size);
  square->setAlignment(Qt::AlignCenter);
  // The icon is half the square and the corner radius a quarter: size 40 gives a 20 px icon and a
  // radius of 10.
  square->setPixmap(AppIcons::pixmap(icon, colour, size / 2));
  square->setStyleSheet(AppStyles::fill(fill, size / 4));
  return square;
}

QWidget* warningBox(const QString& text, const QColor& fill, const QString& textObjectName, QWidget* parent) {
  // The border is always dangerLine and only the fill varies. The detail page passes dangerTint
  // for the confirm error and white inside its danger-tinted print card.
  auto* box = new RoundedBox(fill, AppPalette::dangerLine, 12, parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  auto* icon = new QLabel(box);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("warning"), AppPalette::dangerDark, 18));
  // AlignTop keeps the icon beside the first line when the text wraps.
  row->addWidget(icon, 0, Qt::AlignTop);
  QLabel* shown = AppText::paragraph(text, 13, AppPalette::dangerDark, 1.4, Qt::AlignLeft, box, QFont::Medium);
  shown->setObjectName(textObjectName);
  row->addWidget(shown, 1);
  return box;
}

QWidget* cappedNote(const QString& text, QWidget* parent) {
  auto* note = new InfoNote(text, InfoNote::Kind::Warning, parent);
  note->setObjectName(QStringLiteral("cappedNote"));
  return note;
}

QPushButton* filterBox(const FilterBox& box, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(box.name);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(box.minimumHeight);
  // Every %1 takes the same object name, so the rules hit only this button and not its child
  // labels; hover and focus both show the primary border.
  button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"
                                       "QPushButton#%1:hover, QPushButton#%1:focus { border-color: %4; }")
                            .arg(box.name, AppPalette::css(box.background), AppPalette::css(AppPalette::border),
                                 AppPalette::css(AppPalette::primary)));
  auto* row = new QHBoxLayout(button);
  // Compact narrows the insets from 12/12 to 10/8 and the spacing from 10 to 6.
  row->setContentsMargins(box.compact ? 10 : 12, 0, box.compact ? 8 : 12, 0);
  row->setSpacing(box.compact ? 6 : 10);
  auto* glyph = new QLabel(button);
  glyph->setPixmap(AppIcons::pixmap(box.icon, AppPalette::primary, 18));
  // The glyph, the text and the arrow all pass the mouse through, so clicks and hover land on the
  // button.
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(glyph);
  auto* label = new ElidedLabel(box.text, button);
  label->setObjectName(QStringLiteral("boxText"));
  label->setFont(AppTheme::font(14, QFont::DemiBold));
  label->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Stretch 1 gives the eliding text the spare width, keeping the arrow at the right edge.
  row->addWidget(label, 1);
  if (box.arrow) {
    auto* drop = new QLabel(button);
    drop->setPixmap(AppIcons::pixmap(QStringLiteral("expand_more"), AppPalette::muted, 18));
    drop->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(drop);
  }
  return button;
}

}  // namespace SaleWidgets
