#pragma once
// Every window of the suite fits the screen it opens on, down to a 1280 x 720
// school laptop, and opens centred there: where a window's designed size is
// larger than the available area, its content scrolls and nothing is cut.
// It scrolls only in the direction that does not fit, and always shows the
// field that has the focus.
#include <functional>

class QMargins;
class QWidget;
class QWindow;

namespace plat {

// Fits `window` into the available area of its screen and centres it there,
// over its parent window when it has a visible one, its frame wholly within
// the area; and again at each opening (each time it is shown after being
// hidden). From then on it keeps the window, frame included, wholly within
// the area, whatever size, position, frame or screen it gets later and in
// whatever order the window system tells them: a window partly off the area
// is placed again; one still where it was placed is centred again when the
// program gives it another size or its frame becomes known or changes; one
// that the user has moved or resized wholly within the area is left so
// (except in the first half second of an opening, when the window is held
// where it was placed, whoever moves it). Once per window (later calls do
// nothing). The application does it for every main window and dialog when it
// is first shown.
void placeOnScreen(QWidget* window);

// For tests, which stand in for the window manager: `margins` tells the frame
// of a native window as the window system would (null while the window is not
// framed); an empty function gives the word back to the window system.
void setFrameMarginsSource(std::function<QMargins(const QWindow*)> margins);

// Names the part of a main window's central widget that scrolls when the
// window does not fit its screen; the rest of the central widget (a row of
// buttons at its bottom, say) stays in view. Without it the whole central
// widget scrolls. Called before the window is first shown.
void scrollOnly(QWidget* part);

// Shows the top left of a window whose content scrolls (placeOnScreen); a
// window that fits its screen is left as it is.
void scrollToTop(QWidget* window);

// True for the windows that placeOnScreen places: main windows and dialogs,
// not menus, tooltips or other popups.
bool isPlacedWindow(const QWidget* widget);

} // namespace plat
