#pragma once
// Windows that show their contents whole: at its first show a window (or a
// sub-window of a main window's work area) grows until its scrolling pages
// and its grids' columns are all in view, as far as the screen (the work
// area) goes, the grids' headings cut narrower than their text are
// widened, and a dialog is as wide as its title. screenfit::install() (core/ui/ScreenFit.h) sets it going for
// every window.

#include <QSize>

class QAbstractItemView;
class QWidget;

namespace screenfit {

// What the window's contents lack to be seen whole: the height and width a
// scrolling page's body needs beyond its viewport, the width a grid's
// columns need beyond its own. Nothing (0 x 0) when all is in view.
QSize contentsShortfall(const QWidget* window);
// Widens the columns of the window's grids whose heading does not show
// whole ("stabeleciment") to their heading's width.
void widenCutHeadings(QWidget* window);
// Widens the columns of a grid (never narrows them) to what their
// headings and the values they show need, as far as half the grid's width
// for one column; a column that stretches, or sizes itself, is left as it
// is. A window calls it when it has filled the grid.
void widenToValues(QAbstractItemView* view);
// Grows a window (or a sub-window of a main window's work area) so that
// its fields and its grids' columns show whole, as far as the screen (the
// work area) goes; a sub-window that needs more than the work area is
// maximised in it. Runs by itself once for every window and sub-window
// after its first show once install() was called.
void fitContents(QWidget* window);
// The width a window needs to show its title whole in a title bar: the
// title in bold and the title bar's buttons and icon.
inline constexpr int kTitleBarButtons = 120;
int titleWidth(const QWidget* window);
// The room a window or sub-window has: the screen's free area, or the work
// area of the main window a sub-window lives in.
QSize room(const QWidget* window);

} // namespace screenfit
