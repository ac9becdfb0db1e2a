#pragma once
// The walk of Enter over a window's boxes, as a person at the keyboard
// makes it: Enter pressed in a box, then in the box the focus went to, and
// so on, over every box of every page (the pages shown by Ctrl+Tab when
// Enter does not go there itself), judged by where the focus goes. The
// window walks of the tests (backoffice/shell/testing) run it on every
// window they open.

#include <QString>
#include <QStringList>

#include <Qt>

class QWidget;

namespace formkeys {

// What a walk met. A miss is a fault of the window's keyboard:
// - Enter in a box closes the window, or presses a button (the window's
//   default one, or one the box's own handler clicks);
// - Enter leaves the focus in the box (with no message shown: a refusal of
//   the value keeps it there by rule), nowhere, on a tab bar, on a button
//   that leaves the record (Cancelar, Fechar...), or takes it back to a box
//   the walk has been in (a loop);
// - a box that no Enter from another box reaches (the walk stopped before
//   it at a button, or went round), named with where the walk stopped;
// - a walk that does not end within its presses.
// The messages the boxes' own checks showed (a required box left empty),
// answered as one who backs out does (OK, No, Cancel), and the windows a
// box's Enter opened (closed again) are listed apart: what a user meets
// there is the box's rule.
struct EnterWalk {
    QString window;         // the window walked: its class and its name
    QStringList misses;
    QStringList messages;   // "<box>: <text>"
    QStringList opened;     // "<box>: <class> <title>"
    QStringList kept;       // "<box>: <rule>" of the boxes left to their window's own Enter
    QStringList held;       // the boxes not walked because a refusal before them held the focus
    int boxes = 0;          // the boxes of the window's pages
    int reached = 0;        // those the walk reached by Enter (or entered the page at)
    int presses = 0;        // the Enter keys pressed
    int pages = 0;          // the pages shown by Ctrl+Tab
};

// Walks `window` (a window, or the form of a main window's sub-window):
// from its first box (the first its Tab order reaches) Enter is pressed in
// each box the focus reaches, until it reaches a button or goes round to
// that first box with every box walked; the
// boxes not reached yet are walked from the first of them, and a page with
// boxes not walked is shown by Ctrl+Tab (Ctrl+Shift+Tab) from where the focus stands. A box
// of a page is one the keyboard types in: line, list, number and date
// boxes and check boxes, enabled and not read-only; grids and texts of
// several lines keep their Enter, and the walk leaves them as Tab does.
// Every message is answered and every window a box or a page shown opens
// closed (a supervisor's authorisation refused, as by one backing out), so the
// window is left open, its pages and the focus back where they were.
// With `pressLast` false the walk ends once it reaches the last box, with
// no Enter pressed there: a window a program keeps working in (the start
// check's walk, core/ui/StartCheck.h) is left unconfirmed, its next keys
// its own.
EnterWalk walkEnter(QWidget* window, bool pressLast = true);

// The rule a window of its own gives a box's Enter in place of the convention
// (a login's password box logs in, a code box stays for the next code):
// empty when the box keeps the convention. The walk does not press Enter
// in such a box and goes on from it as Tab would. `window` is the class of
// the window (its metaObject's name), `box` the box's object name.
QString ownEnterRule(const QString& window, const QString& box);

// The boxes the walk would walk in `window`, named: its class, then each
// box's object name (its class when it has none); empty when it has none.
// Two states of a window with the same boxes give the same text.
QString walkedBoxes(QWidget* window);

// The walk's result in one line: boxes reached of boxes, presses, pages,
// and the messages, windows and rules met.
QString describe(const EnterWalk& walk);

// One key as the keyboard gives it to `target`: the application's
// shortcuts see it first (unless `shortcutsFirst` is false); then the key
// is pressed and released on the target. True when a shortcut took it.
bool pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString(),
              bool shortcutsFirst = true);

} // namespace formkeys
