/*
 * Decides whether a typed name and password match a stored user. One query fetches the user
 * together with its profile, the row is copied out, and only then is the hash examined. No message
 * is shown here; the caller acts on the returned value.
 */
#include "core/access/UserPassword.h"

#include "core/Db.h"
#include "core/access/PasswordHash.h"

namespace login {

PasswordCheck CheckUserPassword(QSqlDatabase db, const QString& name, const QString& password, StoredUser& user)
{
    // The inner join makes a user whose profile row is missing count as unknown.
    const auto row = db::fetchOne(db,
                                  QStringLiteral("select P.NomePerfil, S.SE_NSENHA, S.SE_NIVELO, S.Desconto, S.CodPerfil, S.SE_SOMA "
                                                 "from senhas S inner join tbPerfilUsuarios P on (S.CodPerfil = P.CodPerfil) "
                                                 "where S.se_Nomope = ?"),
                                  {name.left(70)});
    if (!row)
        return PasswordCheck::UnknownUser;
    // Filled before the password is checked, so a filled StoredUser proves nothing: the caller
    // must look at the result.
    user.name = name;
    user.profileName = row->value(0).toString();
    user.level = row->value(2).toInt();
    user.discountLimit = Money::fromDb(row->value(3));
    user.profileCode = row->value(4).toString();
    user.soma = row->value(5).toInt();
    const QString stored = row->value(1).toString();
    // a user without a password (never given one, or given an empty one)
    // is never let in
    if (stored.isEmpty())
        return PasswordCheck::NoPassword;
    if (!passwordhash::verify(password, stored))
        return PasswordCheck::WrongPassword;
    // An empty password gets this far only when the hash of an empty text is stored, and that
    // counts as having none.
    return password.isEmpty() ? PasswordCheck::NoPassword : PasswordCheck::Match;
}

QString NoPasswordText()
{
    return QStringLiteral("Usuário Sem Senha Cadastrada!\r\n\r\nDefina a senha na retaguarda, em Sistema > Usuários (F3 - SENHA).");
}

} // namespace login
