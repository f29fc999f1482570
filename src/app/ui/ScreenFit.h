#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace ui {

// Keeps windows on a small screen: a sheet made for a large one (a fixed 720 pixels high, say)
// is made as large as the free area of its screen allows, less the window manager's frame, and
// placed within it, when it is shown and whenever it grows. Its scrolling body then takes the
// difference and the actions around it stay on the screen. Never grows a window, never moves
// one that fits.
namespace ScreenFit {

// The room a window `window` has on its screen for itself without its frame: the free area of the
// screen its parent window is on (else its own), less the frame the window manager draws around
// windows there (taken from the parent window, else the window itself; a title bar's worth when
// neither has been framed yet, a title bar's and borders').
QRect room(const QWidget *window);
// The room a window not yet framed has on `screen`: its free area less a title bar and borders.
QRect room(const QScreen &screen);
// Makes `window` no larger than room() allows, lowering a minimum or fixed size that would not fit.
void fitSize(QWidget *window);
// Moves `window`, when any of its frame lies beyond room(), back inside it.
void place(QWidget *window);

// Fits every window of the application that is a sheet (a dialog) as it shows and as it grows:
// the kit's style calls it as it polishes each widget.
void follow(QWidget *widget);

} // namespace ScreenFit

} // namespace ui
