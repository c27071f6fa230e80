#pragma once
// Every window of the suite fits the screen it opens on, down to a 1280 x 720
// school laptop, and opens centred there: where a window's designed size is
// larger than the available area, its content scrolls and nothing is cut.
// It scrolls only in the direction that does not fit, and always shows the
// field that has the focus.
class QWidget;

namespace plat {

// Fits `window` into the available area of its screen and centres it there,
// and keeps it within that area from then on, whatever size, frame or screen
// it gets later and in whatever order the window system tells them; once per
// window (later calls do nothing). The application does it for every main
// window and dialog when it is first shown.
void placeOnScreen(QWidget* window);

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
