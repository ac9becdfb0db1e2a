#pragma once
// The core object's helpers for screens: focus on the control named by the
// core's focus field, and the form's name and database in a status bar.

class QStatusBar;
class QWidget;
class TNucleo;

namespace nucleoui {

// Focuses the edit or combo box whose name, less its three-letter prefix,
// is the core's focus field name (TNucleo::SetFocusFieldName).
void FocusNamedControl(const TNucleo& nucleo, QWidget* form);
// The form's name and the database in the first panel of the status bar.
bool ShowFormInStatusBar(TNucleo& nucleo, QStatusBar* bar, const QWidget* form);

} // namespace nucleoui
