#pragma once
// The walk over a program's menu on a shop's screen: each entry that opens
// a window (a dialog, or a list in a sub-window of the main window) opened
// from its menu entry and put through the window checks, and one level
// down the windows its "..." buttons and its function keys open.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class TfrmMenu;

namespace windowchecks {

// Runs a routine on each modal window as it opens (once per window), then
// closes what the routine left open, until stopped.
class ModalDriver {
public:
    ModalDriver() = default;
    explicit ModalDriver(std::function<void(QWidget*)> drive) { start(std::move(drive)); }
    void start(std::function<void(QWidget*)> drive);
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_driven;
};

struct MenuWalk {
    QStringList problems;     // "<entry>: <what is wrong>", one each
    QStringList keyWindows;   // "<entry> <key>: <title>" of the windows the lists' keys opened
    int opened = 0;           // the windows opened from the menu
    QStringList silent;       // the entries walked that opened no window
    int placeLists = 0;       // the country and state lists of a new record
    QStringList enterWalks;   // "<entry>: <what the walk of Enter met>" (formkeys::describe)
    int enterBoxes = 0;       // the boxes of the windows Enter walked
    int enterReached = 0;     // of them reached by Enter
    QStringList knownEnterMisses;   // "<entry>: <what>" of the walk of Enter's KNOWN failures (MenuWalk.cpp)
};

// What the walk opens: the menu's entries, or besides them every other
// screen of the edition's table (through the dispatcher).
enum class Reach { Menu, EveryScreen };

// Walks every entry of `menu`'s menu (its edition's tree) that opens a
// modal window or a list; the lists of `closedByEsc` are closed with Esc
// (and must close), the others by their window.
MenuWalk walkMenu(TfrmMenu& menu, const QList<int>& closedByEsc, Reach reach = Reach::Menu);

// What the walk of Enter met, for a test's output: the windows walked and
// the boxes reached, its KNOWN failures, and (EVERY_ENTER_WALK set) a line
// for each window walked.
QString enterWalkReport(const MenuWalk& walked);

} // namespace windowchecks
