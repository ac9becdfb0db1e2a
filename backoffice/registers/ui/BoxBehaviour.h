#pragma once
// What the boxes of the customer windows do as the operator types: the
// text turned into capitals (or small letters) as typed, and Enter moving
// to the next control.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/ui/FormKeys.h"

namespace boxes {

enum class Case { Upper, Lower };

inline void caseAsTyped(QLineEdit* e, Case c = Case::Upper)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e, c](const QString& t) {
        if (!e->inputMask().isEmpty())
            return;   // a mask keeps its own case
        const int at = e->cursorPosition();
        e->setText(c == Case::Upper ? t.toUpper() : t.toLower());
        e->setCursorPosition(at);
    });
}

// Enter or Return moves the focus on inside the window (to the next field,
// past tab bars and hidden boxes); true when the key was Enter.
inline bool enterMovesOn(QWidget* window, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    formkeys::focusNext(window);
    return true;
}

} // namespace boxes
