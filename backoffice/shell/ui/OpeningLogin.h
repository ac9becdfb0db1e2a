#pragma once
// The opening login of the back office: the login dialog for "Abertura do
// Sistema", shown modally; its result and the logged-in user go to the
// program-wide values. The main window is the login's host: the login
// writes the user, profile and opening time into its status bar.

#include "core/access/LoginHost.h"

class TNucleo;
class TfrmMenu;

class MenuLoginHost : public login::LoginHost {
public:
    explicit MenuLoginHost(TfrmMenu& menu) : m_menu(menu) {}
    void mainMenuAccess(int level, int soma, const QString& profileName, const QString& userName) override;
    void setMainStatusText(const QString& text) override;
    // the back office has no sale screen
    bool saleScreenAccess(int, const QString&, const QString&) override { return false; }
    void setSaleScreenLabels(const QString&, const QString&) override {}
    QString openCashierSessionField(int) override { return QString(); }

private:
    TfrmMenu& m_menu;
};

// Prepares the login values (system "WJX", opening mode 1, purpose
// "Abertura do Sistema"), shows the dialog and keeps its result.
bool RunOpeningLogin(TNucleo& nucleo, TfrmMenu& menu);
// The values the login left: access granted, user and profile.
bool TakeLoginResult(bool loggedIn);
