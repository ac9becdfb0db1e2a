#pragma once
// The set-up of a new installation: the first administrator, a user of the
// profile "000" (every right) with a generated password that is shown once
// and stored only as its hash.

#include <QSqlDatabase>
#include <QString>

namespace firstadmin {

inline const QString kUserName = QStringLiteral("ADMINISTRADOR");

// A random password of the given length from letters and digits that are
// not easily confused.
QString GeneratePassword(int length = 12);

// The version text the updater stamped on the database (tbVersaoSistema's
// BUILD); empty when no update has finished on it.
QString DatabaseBuild(QSqlDatabase db);

// Creates the administrator when no user of the profile "000" exists and
// returns its password; an empty text when one already exists.
QString CreateFirstAdministrator(QSqlDatabase db);

} // namespace firstadmin
