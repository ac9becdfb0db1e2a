#pragma once
// What the login asks of the program it runs in: the back office's main
// window (its status bar and level check) and the sale screen of the till
// and attendance programs (its level check and labels) with the open
// cashier shift of the sales data module. Each program installs its own
// host; without one the back office's status text goes nowhere and a sale
// program's level check refuses (there is no sale screen to open).
#include <QString>

namespace login {

class LoginHost {
public:
    virtual ~LoginHost() = default;
    // The main menu's access step: user, profile name and opening time in
    // the main window's status bar.
    virtual void mainMenuAccess(int level, int soma, const QString& profileName, const QString& userName) = 0;
    // Panel 0 of the main window's status bar.
    virtual void setMainStatusText(const QString& text) = 0;
    // The sale screen's level check (true when the level reaches the level
    // the current request requires).
    virtual bool saleScreenAccess(int level, const QString& profileName, const QString& userName) = 0;
    // The sale screen's user and opening labels.
    virtual void setSaleScreenLabels(const QString& userLabel, const QString& openingLabel) = 0;
    // A field of the open cashier shift of this store and till: kind 2 the
    // opening date, kind 3 the opening hour.
    virtual QString openCashierSessionField(int kind) = 0;
};

// The host in force (null until a program installs one).
LoginHost* host();
void installHost(LoginHost* h);

} // namespace login
