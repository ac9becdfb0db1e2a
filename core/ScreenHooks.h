#pragma once
// What the core asks of a screen it does not hold itself. A program with
// windows installs the hooks at start-up (coreui::installScreens in
// core/ui/Screens.h); without them (command-line runs, tests of the rules)
// the core goes on headless and reports through the message service.

#include <functional>

class TNucleo;

namespace screens {

struct Hooks {
    // The branch picker of the start-up connection: the user picks a server
    // and database from the local list Servers (TNucleo::SetChosenServer).
    // Returns when the picker closed, chosen or not.
    std::function<void(TNucleo&)> pickBranch;
    // The computer picker: true when the user chose the computer this
    // workstation acts as (TNucleo::SetWorkstationName and SetTI).
    std::function<bool(TNucleo&)> pickComputer;
};

// The hooks in force (empty ones when no program installed any).
const Hooks& hooks();
// Installs the hooks; returns the previous ones so a test can restore them.
Hooks install(Hooks h);

} // namespace screens
