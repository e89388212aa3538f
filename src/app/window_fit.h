#pragma once

#include <QSize>

class QWidget;

// The window's first size on the screen it opens on. A till's display may be
// small or scaled (1280x800 at 200 % leaves 640x400 to lay out in), and a
// window larger than the screen hides "Masuk" below its edge; so the first
// size and the smallest size are both bounded by the screen's available area,
// with room left for the title bar and borders the desktop adds.
namespace WindowFit {

inline constexpr QSize kPreferred{1280, 800};
inline constexpr QSize kMinimum{360, 560};
inline constexpr QSize kFrameRoom{16, 48};

// Both in logical pixels of that screen.
QSize firstSize(const QSize& available);
QSize minimumSize(const QSize& available);

// Sizes `window` (not yet shown) for its screen and centres it there.
void apply(QWidget* window);

}  // namespace WindowFit
