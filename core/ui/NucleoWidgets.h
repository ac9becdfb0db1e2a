#pragma once
// The core object's helpers for screens: focus on the control named by the
// core's focus field, and the form's name and database in a status bar.

#include <QString>

class QStatusBar;
class QWidget;
class TNucleo;

namespace nucleoui {

// Focuses the edit or combo box whose name, less its three-letter prefix,
// is the core's focus field name (TNucleo::SetFocusFieldName).
void FocusNamedControl(const TNucleo& nucleo, QWidget* form);
// The database the form works on in the first panel of the status bar
// (DatabaseStatusText).
bool ShowFormInStatusBar(TNucleo& nucleo, QStatusBar* bar, const QWidget* form);
// "Banco de dados: " and the database's name (a SQLite file without its
// folder and extension); empty before a connection.
QString DatabaseStatusText(TNucleo& nucleo);
// The program's product name ("Quorvel Marlune" in the back office): the
// caption of its notices and of the windows captioned with it; the given
// text when the program has none.
QString ProductName(const QString& otherwise);

} // namespace nucleoui
