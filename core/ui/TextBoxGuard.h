#pragma once
// The input guard of the text boxes (QLineEdit, QPlainTextEdit, QTextEdit).
// Installed once on the application (coreui::installScreens does it), it
// refuses, with a message naming the field, a paste (keys, menu, middle
// button) or a drop that would put a control character into a box (line
// breaks excepted in a box of several lines) or make its text longer than
// the box takes; nothing of such a text is inserted. Typing stops at the
// width. A box bound to its column takes the column's width from the schema
// catalogue.
//
// The field's name is the caption given to bindColumn or limitBox, else the
// text of the label the box is the buddy of (a QFormLayout row's label),
// else the box's accessible name.

#include <QString>

class QLineEdit;
class QWidget;

namespace coreui {

// What is typed into the box becomes capitals, the cursor kept in place.
void typeInCapitals(QLineEdit* box);

void installTextBoxGuard();

// The box holds table.column: it takes at most the column's width (never
// more than a smaller limit the screen gave it).
void bindColumn(QWidget* box, const QString& table, const QString& column, const QString& caption = QString());
// The box takes at most width characters (0: no other limit than its own).
void limitBox(QWidget* box, int width, const QString& caption = QString());

// What the guard would say of text arriving in the box in place of its
// selection; empty when the box takes it.
QString boxRefusal(const QWidget* box, const QString& incoming);
// The field's name the refusals give: the caption given the box, the text
// of the label whose buddy it is, its accessible name, else the label it is
// read by (to its left on its line, or just above it); empty when none.
QString boxCaption(const QWidget* box);
// The characters the box takes (0: no limit).
int boxWidth(const QWidget* box);

} // namespace coreui
