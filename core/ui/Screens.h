#pragma once
// What a program with windows installs at start-up so the core shows its
// boxes and pickers on screen: the widget responder of the message service,
// the core's screen hooks (branch picker, computer picker), the look every
// window shares and the guard of the text boxes (core/ui/TextBoxGuard.h).

class QWidget;

namespace coreui {

// The widget responder, the screen hooks, the shared look and the text
// boxes' guard.
void installScreens();
// The screen hooks alone (tests keep their scripted responder).
void installScreenHooks();
// The look of every window: Qt's own texts in Portuguese (the standard
// buttons of the message boxes read "Sim", "Não", "Cancelar"), focused
// buttons and boxes drawn focused, windows kept inside the screen, lists
// searched as typed with or without accents (core/ui/ListSearch.h) and
// the mouse wheel of core/ui/MouseWheel.h. Installed once: a second call
// changes nothing (the widget tests' main installs it before every test).
void installLook();
// Shows a window that is no dialog modally, as a dialog's exec() does:
// in front of the application's other windows, returning once it closed
// (it is freed when it closes).
void runModalWindow(QWidget* window);
// Loads Qt's Brazilian Portuguese translations (Debian's
// qt6-translations-l10n); false when they are not installed.
bool installTranslations();

} // namespace coreui
