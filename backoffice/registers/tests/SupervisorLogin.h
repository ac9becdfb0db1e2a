#pragma once
// Supervisors of the sale tests and their authorisation as the access dialog
// gives it: the login rules with the supervisor typing the password.

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/access/LoginController.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"

// GERENTE (password "Gere2") holds the right GeralVendaAcimadoLimite,
// BALCAO ("Balc3") does not.
inline void addLimitSupervisors(QSqlDatabase d)
{
    db::exec(d, QStringLiteral("insert into tbPerfilUsuarios (CodPerfil, NomePerfil) values ('002', 'GERENTE'), ('003', 'BALCAO')"));
    db::exec(d, QStringLiteral("update tbPerfilUsuarios set GeralVendaAcimadoLimite = 1 where CodPerfil = '002'"));
    for (const auto& [name, profile, pw] : {std::tuple{QStringLiteral("GERENTE"), QStringLiteral("002"), QStringLiteral("Gere2")},
                                            std::tuple{QStringLiteral("BALCAO"), QStringLiteral("003"), QStringLiteral("Balc3")}})
        db::exec(d,
                 QStringLiteral("insert into senhas (se_Nomope, SE_NSENHA, SE_NIVELO, Desconto, CodPerfil, SE_SOMA) values (?, ?, 8, 0, ?, 0)"),
                 {name, passwordhash::hash(pw), profile});
}

// The authorisation of a right (mode, level, key) with the supervisor's name
// and password typed; true when granted.
inline bool supervisorGrants(TNucleo& nucleo, int mode, int level, const QString& key, const QString& supervisor,
                             const QString& password)
{
    login::Session& s = login::session();
    s.accessGranted = false;
    s.openingMode = mode;
    s.requiredLevel = level;
    s.loginPurpose = key;
    LoginController c(nucleo);
    c.FormShow();
    c.Ok(supervisor, password);
    return s.accessGranted;
}
