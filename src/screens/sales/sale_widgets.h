#pragma once

#include <QColor>
#include <QString>

#include "theme/app_palette.h"

class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QWidget;

// Small pieces the back-office sale screens draw alike.
namespace SaleWidgets {

// The label in `colour` on the same colour at `opacity`, rounded.
QLabel* badge(const QString& text, const QColor& colour, double opacity, QWidget* parent = nullptr);
// A rounded chip with an icon and a text.
QWidget* chip(const QString& icon, const QString& text, const QColor& colour, const QColor& fill,
              QWidget* parent = nullptr);
// A one-pixel line in the border colour.
QWidget* divider(QWidget* parent = nullptr);
// An icon centred in a tinted rounded square.
QLabel* iconSquare(const QString& icon, const QColor& colour, const QColor& fill, int size, QWidget* parent = nullptr);
// A frameless vertical scroll area on a transparent page, for the lists.
QScrollArea* listScrollArea(const QString& objectName);
// Takes every item out of `layout`, its widgets deleted once control returns
// to the event loop (a redraw may be started by one of them).
void clearLayout(QLayout* layout);
// A box in `fill` with a warning icon and `text` in danger-dark, as the
// detail page shows a failure inside a section.
QWidget* warningBox(const QString& text, const QColor& fill, const QString& textObjectName, QWidget* parent = nullptr);
// The amber line that says only the newest `shown` of `total` sales arrived.
QWidget* cappedNote(const QString& text, QWidget* parent = nullptr);

// A choice of a filter bar: a rounded box button with an icon, its text (an
// eliding label named "boxText") and, with `arrow`, the drop-down mark.
// `compact` on a phone, where two boxes side by side leave "Semua Metode"
// only just too little room at the roomier insets.
struct FilterBox {
  QString icon;
  QString text;
  QString name;
  bool arrow = true;
  bool compact = false;
  QColor background = AppPalette::page;
  int minimumHeight = 46;
};
QPushButton* filterBox(const FilterBox& box, QWidget* parent);

}  // namespace SaleWidgets
