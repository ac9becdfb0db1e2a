#pragma once
// Setting up a shop server: the PostgreSQL database of config.ini created
// when it is absent and its login may create databases (otherwise the
// commands a technician runs as the server's superuser), and the database
// password put into the secret store (versix --set-password).
//
// Names from config.ini reach SQL and the printed commands only after
// validName() accepted them, and then quoted. The password is never printed
// nor logged.

#include "core/Db.h"

#include <QString>

#include <cstdio>

namespace schema::serversetup {

// A database or role name that may be used as an identifier and in a shell
// command: a letter or "_" first, then letters, digits, "_", "." or "-", at
// most 63 bytes.
bool validName(const QString& name);
// name as a double-quoted SQL identifier.
QString quoteIdentifier(const QString& name);

struct DatabaseCheck {
    enum class Outcome {
        Reachable,     // the database opens
        Created,       // it was absent and has been created by the login
        MustCreate,    // absent, and the login may not create it: message says what to run
        InvalidName,   // absent, and config.ini names it (or the login) unsafely
        Unreachable,   // it does not open for another reason: message is the driver's
    };
    Outcome outcome = Outcome::Reachable;
    QString message;
};

// Opens the database of s; when that fails, asks the maintenance database
// ("postgres", else "template1") of the same server with the same login
// whether it exists, and creates it (UTF-8, owned by the login) when absent
// and the login has CREATEDB.
DatabaseCheck ensurePostgresDatabase(const db::Settings& s);

// The commands that create the database as the PostgreSQL superuser.
QString createCommands(const db::Settings& s);

// Sets Conexao/Password=1 in the ini file when it says otherwise, keeping the
// rest of the file byte for byte. True when the file was changed.
bool enablePasswordKey(const QString& iniPath);

// versix --set-password: reads the database password from in (echo off and
// asked twice on a terminal, one line otherwise) and stores it in the secret
// store of config.ini. 0 on success.
int setDatabasePassword(std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace schema::serversetup
