#pragma once

#include <QColor>
#include <QString>

#include "theme/app_palette.h"

class QLabel;
class QPushButton;
class QWidget;

// Small pieces the back-office sale screens draw alike.
namespace SaleWidgets {

// The label in `colour` on the same colour at `opacity`, rounded.
QLabel* badge(const QString& text, const QColor& colour, double opacity, QWidget* parent = nullptr);
// A rounded chip with an icon and a text.
QWidget* chip(const QString& icon, const QString& text, const QColor& colour, const QColor& fill,
              QWidget* parent = nullptr);
// An icon centred in a tinted rounded square.
QLabel* iconSquare(const QString& icon, const QColor& colour, const QColor& fill, int size, QWidget* parent = nullptr);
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
