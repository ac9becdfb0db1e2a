#pragma once
// The start check of the suite's programs: with QUORVEL_EXIT_AT_FIRST_WINDOW
// set in the environment, a program reports on standard error the first
// window it waits on (the main window, or the dialog or message box in front
// of it) and ends there with code 0. The start tests run every program so.

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace coreui {

// Name of the environment variable that turns the check on.
inline constexpr const char* kExitAtFirstWindow = "QUORVEL_EXIT_AT_FIRST_WINDOW";

// The line the check writes: "FIRST WINDOW: " + class + " | " + title +
// " | " + the texts of its labels (a message box's message); a program
// without a window but with its icon in the notification area gives the
// class QSystemTrayIcon.
QString firstWindowReport(QWidget* window);

// The second line it writes: "WINDOW MISSES: " + what of the window the
// screen or the keyboard misses (outside the screen, a button Tab does not
// reach or without its key, formkeys::keyboardMisses; a maximised window,
// the main one behind it too, whose restored frame leaves the screen),
// joined by " / ";
// nothing after the colon when all holds.
QString windowMissesReport(QWidget* window);

// With QUORVEL_START_ENTER_WALK set as well, the report walks Enter over
// the window's boxes (formkeys::walkEnter, core/ui/EnterWalk.h; a main
// window's sub-window in front too) as a person at the keyboard does:
// each window as the program shows it, before the keys type a character
// in it (what they type is theirs), once for each set of boxes (a window
// of the same boxes again is not walked again; with the variable naming a
// file rather than "1", not by the programs started after it with that
// file either: each window is walked where the suite first shows it),
// leaving its last box
// unpressed so the program goes on as its keys take it: what the walk
// misses joins the misses, each after "Enter: ", and each window walked
// gives a line "ENTER WALKED: " and formkeys::describe after the report.
inline constexpr const char* kStartEnterWalk = "QUORVEL_START_ENTER_WALK";

// The lines "ENTER WALKED: " of the windows walked since they were last
// taken, each ending with a new line; empty without the variable.
QString enterWalksReport();

// Installed by installScreens; does nothing without the variable.
void installStartCheck();

// With QUORVEL_START_LOGIN naming a file as well (the user's name on its
// first line, the password on its second), the check logs in at the
// program's login window as a user would: it types the two into the
// window's boxes, presses its confirm button (once for each window) and
// goes on to report the window the program waits on after the login.
// A login window the next line of the keys below names is theirs to type.
inline constexpr const char* kStartLogin = "QUORVEL_START_LOGIN";

// A login window names its boxes and its confirm button for the check;
// nothing happens without both variables.
void markLoginWindow(QWidget* window, QLineEdit* user, QLineEdit* password, QAbstractButton* confirm);

// With QUORVEL_START_KEYS naming a file as well, the check goes on past the
// first window as a person at the keyboard would, by the file's lines in
// their order: each line is a pattern (a regular expression of the report
// line above, after its "FIRST WINDOW: "), a tab and the keys. When the window in front waits and its
// report matches the next line's pattern, the keys go to the box that has
// the focus, as the keyboard sends them: characters as typed, and {Enter},
// {Tab}, {Esc}, {End}, {Home}, {Backspace}, {Up}, {Down}, {Left}, {Right},
// {PgUp}, {PgDown}, {Ins}, {Del}, {Space}, {F1} to {F12} as those keys, with "Alt+",
// "Ctrl+" or "Shift+" in front as well ({Alt+C}, a letter too; a function
// key or a key with a modifier meets the shortcuts first, as from the
// keyboard); {Exit} reports that window and ends the program there. Each
// window a line matches is reported as it waits, before its keys:
// "WINDOW WALKED: " and the line above without its "FIRST WINDOW: ", then
// "WALKED MISSES: " and what windowMissesReport gives after its colon. A key that
// opens a window ends its line. Lines beginning with "#", and empty ones,
// are skipped. A window that waits without matching the next line for 60
// seconds (QUORVEL_START_KEYS_WAIT, in seconds) is reported and ends the
// program, as the first window would be without the file, after a line
// "KEYS WAITING FOR: " and the pattern it waited for.
inline constexpr const char* kStartKeys = "QUORVEL_START_KEYS";

} // namespace coreui
