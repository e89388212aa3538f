#pragma once

class QTabBar;

// Qt's own tab bar tells assistive technology which tab is current only as
// "focused", which a screen reader does not announce as the chosen tab and
// which is lost as soon as focus moves elsewhere. This gives the bar role
// "page tab list" and each tab role "page tab" with a selected state that
// follows the current index (and a "press" action that makes it current).
// Call right after creating the bar, before it is first shown.
namespace AccessibleTabBar {
void enable(QTabBar* bar);
}
