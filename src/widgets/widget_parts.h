#pragma once

class QFrame;
class QLayout;
class QScrollArea;
class QWidget;

// The smallest pieces that pages, sheets and lists build alike.
namespace WidgetParts {

// A one-pixel line across in the border colour.
QFrame* divider(QWidget* parent = nullptr);
// The short rounded bar at the top of a bottom sheet.
QFrame* sheetHandle(QWidget* parent = nullptr);
// A frameless scroll area that scrolls only vertically, its page sized to the
// area and drawn on what lies behind it; `content`, when given, is its page.
QScrollArea* plainScrollArea(QWidget* content = nullptr, QWidget* parent = nullptr);
// Takes every item out of `layout`, and out of the layouts inside it; their
// widgets are hidden at once and deleted once control returns to the event
// loop (a redraw may be started by one of them).
void clearLayout(QLayout* layout);

}  // namespace WidgetParts
