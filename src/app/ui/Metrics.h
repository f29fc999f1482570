#pragma once

// The spacing, corner radii and line widths the screens share, in logical pixels (one per point
// of the layout).
namespace ui::Metrics {

// Space between items, smallest first.
inline constexpr int spaceHair = 2;
inline constexpr int spaceTight = 4;
inline constexpr int spaceSmall = 6;
inline constexpr int space = 8;
inline constexpr int spaceMedium = 10;
inline constexpr int spaceLarge = 12;
inline constexpr int spaceXLarge = 16;
inline constexpr int spaceSection = 20;

// The inset of a screen's header from the window's edges, and of the rows under it.
inline constexpr int screenMargin = 20;
inline constexpr int contentMargin = 14;

// Below this height a window is short (a laptop's screen at a larger text size): the shell's bars
// and the fixed parts of a screen above its list take less room, leaving the list more.
inline constexpr int compactBelowHeight = 760;

// Corner radii.
inline constexpr double radiusBadge = 5;
inline constexpr double radiusControl = 6;
inline constexpr double radiusPill = 7;
inline constexpr double radiusCard = 8;
inline constexpr double radiusPanel = 10;
inline constexpr double radiusSheet = 12;

// A divider's thickness and a hairline outline's width.
inline constexpr int divider = 1;
inline constexpr double hairline = 0.5;

// The padding inside a pill button, a chip and a capsule badge (horizontal, vertical).
inline constexpr int pillPaddingX = 11;
inline constexpr int pillPaddingY = 7;
inline constexpr int chipPaddingX = 10;
inline constexpr int chipPaddingY = 5;
inline constexpr int badgePaddingX = 8;
inline constexpr int badgePaddingY = 3;
// Between a symbol and the text beside it inside a control.
inline constexpr int iconGap = 4;

// Opacities of a tint's quiet uses.
inline constexpr double tintWash = 0.1; // behind a chip's or badge's text in the tint
inline constexpr double tintOutline = 0.25;
inline constexpr double dimmed = 0.4; // a control that is off for now

} // namespace ui::Metrics
