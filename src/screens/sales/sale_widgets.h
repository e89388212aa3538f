#pragma once

#include <QColor>
#include <QString>

class QLabel;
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
// The amber line that says only the newest `shown` of `total` sales arrived.
QWidget* cappedNote(const QString& text, QWidget* parent = nullptr);

}  // namespace SaleWidgets
