#pragma once
// The rules of the login dialog (TfrmLogin), without a window: the support
// account, the password check against the user table, the right check of
// an authorisation request, the login values and the audit rows.
//
// An authorisation request (opening mode other than 1) asks a supervisor
// to authorise one operation: the supervisor's password and right are
// checked, access granted is set, and the logged-in user, level, discount
// limit and profile stay as they were. The audit rows of the request carry
// the supervisor as their user and name the session's user in their text.
#include "core/Money.h"
#include <QString>

class TNucleo;

class LoginController {
public:
    enum class Focus { Name, Password };
    struct Result {
        bool close = false;
        bool clearName = false;
        bool clearPassword = false;
        Focus focus = Focus::Password;
    };

    explicit LoginController(TNucleo& nucleo);

    // "logged in" and access granted become false.
    void FormShow();
    // "Conectado a: " + the server name; on SQLite, which has no server,
    // the database file the program opened.
    QString statusText() const;

    Result Ok(const QString& typedName, const QString& password);
    // Mode 1 ends the program; any other mode closes with access refused.
    void Cancel();

    bool loggedIn() const { return m_loggedIn; }

    static QString supportName() { return QStringLiteral("ADMIN"); }
    static QString refusalText();
    // The support login's password: today's support password of the
    // installation's support secret (none without a secret).
    static bool IsSupportPassword(TNucleo& nucleo, const QString& password);

private:
    Result supportLogin(const QString& password);
    void log(const QString& user, const QString& text);
    void granted(const QString& user, const QString& suffix = QStringLiteral("!"));
    // the discount limit of the user whose password was just checked
    Money m_checkedDiscountLimit;
    void refused(const QString& user);
    void showRefusal();
    bool startup() const;

    TNucleo& m_nucleo;
    bool m_loggedIn = false;
};
