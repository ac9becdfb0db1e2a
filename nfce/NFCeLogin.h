#pragma once
// The rules of the NFC-e console's login TfrmLoginNFCe, without a window: a
// guarded action of the console asks the operator to identify again. The
// user and password are checked by the core's login rules (the users table
// and its password hashes) and the user's profile must hold the right the
// request names (Tconexao::CheckAccessRight; profile "000" holds every
// right). "ADMIN" is the support login of the core's login: today's support
// password of the installation's support secret (none without one), level
// 10 and every right.
//
// The result goes to the console: both access flags, the user name, level
// and discount limit; the name is also the core's user.

#include "core/access/LoginController.h"

#include <QString>

class TNucleo;

namespace nfce {

struct ConsoleAccess;

class TfrmLoginNFCeRules {
public:
    // What the dialog does next: the core login's answer.
    using Focus = LoginController::Focus;
    using Result = LoginController::Result;

    TfrmLoginNFCeRules(TNucleo& nucleo, ConsoleAccess& access);

    // Both access flags false.
    void FormShow();
    // "Conectado a: " and the server in use.
    QString statusText() const;
    // permissao: the user name is taken in capitals.
    Result Ok(const QString& typedName, const QString& password);
    // Both flags false; mode 1 ends the program.
    void Cancel();

    static QString supportName() { return QStringLiteral("ADMIN"); }

private:
    TNucleo& m_nucleo;
    ConsoleAccess& m_access;
};

} // namespace nfce
