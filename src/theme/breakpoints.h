#pragma once

// Layout breakpoints on the window width in logical pixels. Each holds from
// its width on (inclusive), so a window exactly 1080 wide is a desktop.
inline constexpr int kTabletWidth = 600;
inline constexpr int kDesktopWidth = 1080;
inline constexpr int kLargeDesktopWidth = 1440;

// Tablet width or wider.
constexpr bool isTabletWidth(int width) { return width >= kTabletWidth; }
// Desktop width or wider.
constexpr bool isDesktopWidth(int width) { return width >= kDesktopWidth; }
constexpr bool isLargeDesktopWidth(int width) { return width >= kLargeDesktopWidth; }
// Narrower than a tablet.
constexpr bool isPhoneWidth(int width) { return width < kTabletWidth; }
