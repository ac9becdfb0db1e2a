#pragma once
// The checks every window of a program's menu goes through on a shop's
// screen: inside the screen with its buttons, its contents in view, each
// letter meaning one thing, every button reached by Tab and pressed by
// Enter, lists showing dates and documents in their forms; and the same for
// the windows a button or a key opens from it. Each check returns what it
// found wrong, one line each (empty when the window passes).

#include "core/ui/EnterWalk.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QAbstractButton;
class QWidget;

namespace windowchecks {

// The screen of a shop computer the test runs on.
QRect shopScreen();

// What does not fit: the window beyond the screen, its title cut, or a
// button outside the window.
QStringList misfits(QWidget* w, const QRect& screen);

// The letters that mean two things in a window: its shown buttons, the
// tabs of its shown tab bars and the labels that lead to a box.
QStringList duplicateMnemonics(QWidget* w);

// What of a window's contents is out of view while the window could still
// grow: a page with scroll bars, a grid with its columns beyond its width,
// a field outside the window; and headings cut narrower than their text.
QStringList hiddenContents(QWidget* w);

// How the window opens on the screen: maximised in its free area, or
// centred on it or on the window it opens over, wholly inside. Empty when
// it does; otherwise its frame and the screen.
QStringList misplaced(QWidget* w, const QRect& screen);

// The columns of the window's shown grids that do not show whole: narrower
// than their heading or than a value of the rows in view, or reaching past
// the grid's right edge. One line a column.
QStringList cutColumns(QWidget* w);

// A "..." picker button.
bool isPickerButton(const QAbstractButton* b);

// What of a window's keyboard and lists is missing: a shown button that
// Tab does not reach, a button without its key (its letter, a shortcut or
// the function key its label shows; a "..." picker the F4 of its box), a
// box showing its number out of its form (formkeys::decimalsMisses), a cell
// of a list
// showing a date as stored (ISO, or in English) or a document, postal code
// or phone without its mask.
QStringList keyboardMisses(QWidget* w);

// Enter on each of the window's buttons that neither closes, cancels,
// deletes, prints nor sends anything presses it; what a button opens is
// closed again. On a window opened for the check alone its OK and
// Confirmar (Salvar, Gravar) are pressed too, after every other button.
// The buttons whose Enter did nothing.
QStringList enterMisses(QWidget* w, const QRect& screen, bool openedForTheCheck);

// Enter pressed box after box over every box of every page of the window
// (formkeys::walkEnter): what the walk found wrong, one line each; `walk`,
// when given, takes the whole of what it met.
QStringList enterWalkMisses(QWidget* w, formkeys::EnterWalk* walk = nullptr);

// One level down: the windows its shown "..." pickers open (each clicked,
// "\"<picker's name>\": <what>"), checked as the menu's windows are.
QStringList pickerWindowMisses(QWidget* w, const QRect& screen);

// One level down: the windows its function keys open (functionKeys(),
// each pressed on its focused control, "<key>: <what>"), checked as the
// menu's windows are. A key that closes the window ends the round.
QStringList functionKeyWindowMisses(QWidget* w, const QRect& screen);

// The window's own walk of Enter over its boxes ("Enter: <miss>",
// enterWalkMisses), then the windows its buttons and keys open, one level
// down: its pickers' (pickerWindowMisses), those of Enter on each of its
// other buttons (enterMisses), with what Enter missed, and its function
// keys' (functionKeyWindowMisses).
QStringList buttonWindowMisses(QWidget* w, const QRect& screen);

// Runs `act` on window `from` and checks the window it opens in front of
// it (a dialog or message box) as the menu's windows are checked: inside
// the screen with its title bar, its buttons in it, its fields in view,
// its buttons reached by Tab with their keys and its lists in their forms;
// a pop-up menu inside the screen. The window is closed again; nothing
// opened is fine unless `mustOpen`. `titles` collects the titles opened.
QStringList checkWindowOpenedWhile(QWidget* from, const std::function<void()>& act, const QRect& screen, bool mustOpen,
                                   QStringList* titles = nullptr);

// The same for the window a click on `b` opens.
QStringList checkWindowOpenedBy(QWidget* from, QAbstractButton* b, const QRect& screen, bool mustOpen = false);

// The same for the window a key opens: `key` pressed on the window's
// focused control (or the window itself).
QStringList checkWindowOpenedByKey(QWidget* from, int key, const QRect& screen);

// The function keys a window may answer (F2 to F12, Ins), with their names.
QList<std::pair<int, QString>> functionKeys();

} // namespace windowchecks
