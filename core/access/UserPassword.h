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

enum class PasswordCheck { UnknownUser, WrongPassword, NoPassword, Match };

// The user of that name (at most 70 characters, as the column keeps them)
// with its profile. A user who was never given a password is refused with
// NoPassword whatever was typed, as is one given an empty password who types
// it. Any other stored text must be a hash of the typed password. The row
// is filled whenever the user exists.
PasswordCheck CheckUserPassword(QSqlDatabase db, const QString& name, const QString& password, StoredUser& user);

// The refusal every login shows for NoPassword: the reason, and where the
// password is set.
QString NoPasswordText();

} // namespace login
