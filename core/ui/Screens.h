#pragma once
// What a program with windows installs at start-up so the core shows its
// boxes and pickers on screen: the widget responder of the message service,
// the core's screen hooks (branch picker, computer picker) and the guard of
// the text boxes (core/ui/TextBoxGuard.h).

namespace coreui {

// The widget responder, the screen hooks and the text boxes' guard.
void installScreens();
// The screen hooks alone (tests keep their scripted responder).
void installScreenHooks();

} // namespace coreui
