#pragma once

class QWidget;

// A custom-painted control that acts on Space is a button to assistive
// technology: role "push button" and a "press" action that delivers the
// same key a keyboard user would, so screen readers and AT-SPI tests can
// press it. Call from the widget's constructor, before it is first shown.
namespace AccessiblePress {
void enable(QWidget* widget);
}
