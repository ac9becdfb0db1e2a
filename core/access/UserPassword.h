#pragma once
// The check of a typed user name and password against the users table: the
// user's row with its profile, and the typed password compared with the
// stored hash. Every login of the suite (the programs' opening login, the
// authorisation requests, the NFC-e console's login) goes through it.
#include "core/Money.h"

#include <QSqlDatabase>
#include <QString>

namespace login {

struct StoredUser {
    QString name;
    QString profileCode;
    QString profileName;
    int level = 0;
    Money discountLimit;
    int soma = 0;
};

enum class PasswordCheck { UnknownUser, WrongPassword, Match };

// The user of that name (at most 70 characters, as the column keeps them)
// with its profile. A user who was never given a password has an empty one;
// any other stored text must be a hash of the typed password. The row is
// filled whenever the user exists.
PasswordCheck CheckUserPassword(QSqlDatabase db, const QString& name, const QString& password, StoredUser& user);

} // namespace login
