#pragma once
// Windows that fit the screen. Shop computers often have 1366 x 768 (or
// even 1024 x 768) screens: a register whose fields need more height puts
// them in a scrolling page, so its buttons stay on screen, and every window
// is kept inside the screen's free area when it is shown, centred unless
// the program placed it.

#include <QMargins>
#include <QRect>

class QWidget;

namespace screenfit {

// The screen's free area (without panels and docks) of the window's
// screen, or of the primary screen.
QRect availableArea(const QWidget* window);

// The frame the window manager adds to a window: at least the room a title
// bar and borders take (before the window is decorated, or where its title
// bar is thinner); a frameless window or a popup only what it has.
inline constexpr int kAssumedTitleBar = 32;
inline constexpr int kAssumedBorder = 4;
QMargins frameMargins(const QWidget* window);

// Turns `page` into a scrolling page: it gets a frameless scroll area that
// fills it, and returns the body inside it, where the page's own layout
// goes (`new QFormLayout(screenfit::scrollBody(page))`). The body keeps
// the page's width and scrolls up and down when it is taller than the page.
QWidget* scrollBody(QWidget* page);

// Keeps a window inside the free area of its screen, its title bar
// included: a window larger than the area is made as large as the area (as
// far as its minimum size lets it) and moved inside it. Runs by itself for every window once
// install() was called; windows shown before may call it.
void fitToScreen(QWidget* window);

// Centres a window (not maximised, no popup) over the window it opens from,
// when that one is on the screen, else on the screen's free area, inside
// it. Runs by itself at every window's first show, once install() was
// called, for a window the program has not placed itself (by move or
// setGeometry).
void centre(QWidget* window);

// Makes a window maximised, to be shown: where no window manager maximises
// it (or before one does), it stands inside the free area with its frame,
// so it is never outside the screen on its way.
void placeMaximized(QWidget* window);

// From now on every window is fitted as it is shown.
void install();

} // namespace screenfit
