#pragma once
// What a program with windows installs at start-up so the core shows its
// boxes and pickers on screen: the widget responder of the message service
// and the core's screen hooks (branch picker, computer picker).

namespace coreui {

// The widget responder and the screen hooks.
void installScreens();
// The screen hooks alone (tests keep their scripted responder).
void installScreenHooks();

} // namespace coreui
