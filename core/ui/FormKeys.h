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
// never lands where the next keys are lost. Nothing else of the window sees
// that Enter (no default button is pressed behind the operator's back).
// Enter on a focused button presses it. Multi-line text boxes and grids
// keep their own Enter.

class QAbstractButton;
class QWidget;

namespace formkeys {

void EnterMovesOn(QWidget* window);
// True when the window called EnterMovesOn.
bool entersMoveOn(const QWidget* window);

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
// Puts the focus on `field` as Enter would (shown focused, scrolled into
// view; on another page of a tab widget, that page first).
void focusField(QWidget* field);

} // namespace formkeys
