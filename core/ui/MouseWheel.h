#pragma once
// The mouse wheel of every window. Over a grid or a list a wheel step is an
// arrow key for it: it moves one row. Over a page that scrolls the page
// scrolls, and a list box or number box under the pointer is left as it is
// unless it has the focus (a country chosen is not changed by the wheel
// that scrolls the register; nor does the wheel give it the focus).
// Elsewhere the step is an arrow key for the focused control.
//
// Installed for the whole application by coreui::installLook.

namespace mousewheel {

void install();

} // namespace mousewheel
