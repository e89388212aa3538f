#pragma once

#include <QVariant>
#include <QWidget>

// Where focus lands when a route opens: its first control that takes Tab
// focus, except one marked here (an app bar's back button). Such a control
// stays in the Tab chain; it is only never the first stop, so Return on a
// page just opened does not leave it.
namespace FirstFocus {

inline constexpr const char* kPassedOver = "kaveronPassedOverByFirstFocus";

inline void passOver(QWidget* widget) { widget->setProperty(kPassedOver, true); }
inline bool passesOver(const QWidget* widget) { return widget->property(kPassedOver).toBool(); }

}  // namespace FirstFocus
