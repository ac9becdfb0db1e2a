#pragma once
// The keyboard of the registers and dialogs: Enter moves the focus to the
// next field as the shops' programs have always done, and presses a focused
// button.
//
// A window calls EnterMovesOn(this) once. Then Enter (or the keypad's
// Enter) in one of its fields first reaches the field itself (a box's own
// Enter handler, its returnPressed and editingFinished signals run as
// usual) and, when the focus is still there afterwards, moves it to the
// next field of the window's focus chain: tab bars, hidden and disabled
// controls, read-only boxes and scroll areas are passed over, so the focus
// never lands where the next keys are lost. The boxes of every page of a
// tab widget are walked, page after page (the page is shown as its first
// box is reached), and the buttons that end or leave the record
// (Confirmar, Cancelar, the navigator...) are passed over while a box of
// the window remains further on (an OK while a box typed in does; in a
// window with Confirmar every button
// is: Tab reaches them), a read-only grid standing between boxes too; the buttons
// that leave the record (Cancelar, Fechar, Sair...) are never where a box's
// Enter lands: past the last box it goes round to the first; "..." pickers
// are reached by Tab and F4. Nothing else of the window sees
// that Enter (no default button is pressed behind the operator's back).
// Enter on a focused button presses it. Multi-line text boxes and grids
// keep their own Enter.

#include <QChar>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QKeySequence;
class QWidget;

namespace formkeys {

// The conventions every window shares, installed once for the application
// (coreui::installLook does it):
// - Enter on a focused button presses it, in every window;
// - in a window of Enter keys of its own (no EnterMovesOn), Enter in a
//   list, number or date box that passes it on moves to the next field
//   while a box comes after it, never through to the dialog's default
//   button (the last box keeps Qt's way: a choice confirmed by Enter);
// - every push button, and every tool button that shows its caption, is
//   reached by Tab (a button that takes no focus from a click still takes
//   it from Tab; Enter from a box passes it by);
// - a "..." picker beside a box is pressed by F4 in the box (setPicker
//   names it where it does not stand beside its box);
// - the record navigator's |< < > >| answer Alt+Home, Alt+PgUp,
//   Alt+PgDown and Alt+End, a list's ▲ and ▼ Ctrl+Up and Ctrl+Down, and a button whose label starts with its
//   function key ("F8 - Recuperar Pedido") answers that key when the
//   window does not;
// - a button without a letter gets one its window does not use yet;
// - a box entered by Enter, Tab or a click has its text selected, so what
//   is typed replaces it; so has a box the focus was put in while a notice
//   stood in front of its window (a refusal's), when the window is the
//   active one again;
// - a box given the focus on a page of a tab widget not shown (a refusal
//   naming it) has its page shown;
// - a page's letter (Alt+D on "&Destinatário") shows the page and puts the
//   focus in its first field;
// - Ctrl+Tab and Ctrl+PgDown show the next page of the tab widget the focus
//   is in (the pages shown when the focus is in none), Ctrl+Shift+Tab and
//   Ctrl+PgUp the one before; past the last page of a tab widget that
//   stands on a page of another, the other's next page; round from the last
//   to the first at the outermost; a page holding pages of its own shows
//   its first (going back, its last); the focus goes to the first control
//   of the page shown that Tab reaches (on a tab bar it stays there).
void installConventions();

// The "..." button that picks the value of `box` (F4 in the box presses it).
void setPicker(QWidget* box, QAbstractButton* picker);
// The picker of a box: the one set, else the "..." button to the right of
// the box on its row; null when it has none.
QAbstractButton* pickerOf(const QWidget* box);
// A button the window presses from its own key handler (a calculator's
// digits, typed as such): `key` is its key, it gets no letter, and
// keyboardMisses counts it as having its key.
void setButtonKey(QAbstractButton* button, const QKeySequence& key);
// Gives the window's buttons without a letter one of their own (runs by
// itself at every window's first show).
void giveLetters(QWidget* window);
// The letter a text's "&" marks, in lower case; none for "&&" or no mark.
QChar mnemonicOf(const QString& text);
// The key that presses a button: its letter (Alt+letter) or its shortcut;
// empty when it has neither.
QString buttonKey(const QAbstractButton* button);

// What of a window's shown buttons the keyboard misses: a button Tab does
// not reach, a button without its key (its letter, a shortcut or the
// function key its label shows), a "..." picker beside no box (F4). One
// line a miss; empty when every button is reached.
QStringList keyboardMisses(QWidget* window);

// In a window that does not move on by EnterMovesOn and shows two boxes or
// more (those whose Enter is their own aside), the first: Enter in it must
// take the focus to another box, which a check finds by pressing it. Null
// otherwise.
QWidget* firstWalkedBox(QWidget* window);
// How the checks name a control: its caption and its name.
QString namedControl(const QWidget* w);

// What the shown boxes show against their kind: an amount box
// (inputboxes::amount) not in its form with its decimals ("1.175,00"), a
// number box with decimals showing a decimal point, a box showing a plain
// number with a decimal point ("12.50"). One line a box.
QStringList decimalsMisses(QWidget* window);

// A box that shows its amounts with a decimal point by its own rule (the
// touch attendance's display, whose pad types "."): decimalsMisses leaves
// it alone.
void decimalPointShown(QWidget* box);

// True when the box's text, if any, is selected whole (what is typed
// replaces it); an empty box, or a control that is no box, passes.
bool textSelected(const QWidget* box);

// The boxes of the page shown that hold a text, each entered as Tab enters
// it (the focus given back where it was afterwards): those whose text is
// not selected whole on entry. One line a box.
QStringList selectionMisses(QWidget* window);

void EnterMovesOn(QWidget* window);
// True when the window called EnterMovesOn.
bool entersMoveOn(const QWidget* window);

// A page of a tab widget that is not part of the record keyed: Enter does
// not walk into it from another page. A register's search page (its tab
// "Consulta" or "Pesquisa") is taken as one.
void outsideTheRecord(QWidget* page);

// A window that is no dialog (a dialog's Esc is its own) closes by Esc as
// a dialog does: an Esc that reaches the window itself, the focus on it or
// on a control of it that has no Esc of its own, closes it through its
// close, so what the window does on closing (saving, asking before typed
// data is lost) is done. A list, a box or a drop-down with an Esc of its
// own keeps it.
void escCloses(QWidget* window);

// A panel shown over the rest of its window (a list's filter or its
// settings): while it is shown, its letters are its own. An action or a
// button of the window outside it that answers the letter of one of its
// buttons, pages or captions gives the letter up (two controls of one
// letter would leave both unanswered) and has it back when the panel is
// hidden.
void panelLetters(QWidget* panel);

// Shown, or hidden only because its page of a tab widget is not the one
// shown (the tab itself shown and enabled): Enter walks the boxes of every
// page; a page outside the record (outsideTheRecord) counts only with
// `outsideToo`.
bool shownOrOnPage(const QWidget* c, const QWidget* window, bool outsideToo = false);

// A box whose own Enter decides where the focus goes (a search box that
// stays put when nothing is found): Enter reaches it and nothing more.
void keepOnEnter(QWidget* box);

// A "..." button beside its box that opens the box's register: Tab from
// the box reaches it and Enter (or Space) on it presses it, so a register
// the box's list is still empty of can be filled from the keyboard; Enter
// in the boxes walks past it to the next box.
void pickerButton(QAbstractButton* button, QWidget* box);

// The control after `from` in its window's focus chain that may take the
// focus (see above); null when there is none. From a box, a button that
// leaves the record (Cancelar, Fechar, Novo, the navigator...) gives way
// to the window's Confirmar when it may be pressed.
QWidget* nextField(QWidget* from);
// Moves the focus from the window's focus widget to the next field (and
// scrolls it into view); true when it moved.
bool focusNext(QWidget* window);
// What a window's own Enter handler calls to move on from its box (in place
// of Qt's focusNextChild, which goes to the next control of the Tab order:
// a "..." picker, a grid, Fechar): the focus goes from the box with the
// focus in `form` (a window or a sub-window's form) to its next field as
// the shared Enter takes it; true when it moved.
bool moveOn(QWidget* form);
// After a window opened from `field`'s window (a register opened from a
// picker) closed: the calling window is brought in front again and the
// focus put back in the field.
void bringBack(QWidget* field);
// True when the focus has just left `box` for the list of its own
// drop-down (a pick under way with the mouse or the keys), which is no
// leaving of the box.
bool leftForItsDropDown(const QWidget* box);
// Puts the focus on `field` as Enter would (shown focused, scrolled into
// view; on another page of a tab widget, that page first; its text
// selected, the field's own too when it had the focus already, and in a
// window behind a notice as soon as the window is active again).
void focusField(QWidget* field);

} // namespace formkeys
