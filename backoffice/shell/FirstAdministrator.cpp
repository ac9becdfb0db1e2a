/*
 * Sets up the first login and reads the version stamped on a database. CreateFirstAdministrator
 * locks, looks for a user of the profile and stores the hash of a password from GeneratePassword,
 * whose plain text leaves only as the return value. DatabaseBuild stands apart and only reads.
 */
#include "backoffice/shell/FirstAdministrator.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/access/PasswordHash.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace firstadmin {

QString GeneratePassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // The minus one drops the terminating NUL, leaving 57 characters. 256 % 57 is 28, so bytes
    // from 228 up are drawn again and each character keeps exactly four byte values.
    constexpr int n = int(sizeof(alphabet)) - 1;
    QString out;
    while (out.size() < length) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1)
            throw std::runtime_error("no random bytes");
        // rejection keeps every character equally likely
        if (b >= 256 - (256 % n))
            continue;
        out += QLatin1Char(alphabet[b % n]);
    }
    return out;
}

QString DatabaseBuild(QSqlDatabase d)
{
    // The catalog is asked first, because selecting from a missing table would be an error, not an
    // empty result.
    const QVariant table = db::scalar(d, db::engineOf(d) == db::Engine::SQLite
                                             ? QStringLiteral("select count(*) from sqlite_master where type = 'table' and lower(name) = 'tbversaosistema'")
                                             : QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema() "
                                                              "and lower(table_name) = 'tbversaosistema'"));
    if (table.toInt() == 0)
        return QString();
    return db::scalar(d, QStringLiteral("select BUILD from tbVersaoSistema LIMIT 1")).toString().trimmed();
}

QString CreateFirstAdministrator(QSqlDatabase d)
{
    db::Transaction t(d);
    // Lock before counting: two set-ups counting first could both find zero and each insert an
    // administrator.
    counters::lock(d, QStringLiteral("Senhas"), QStringLiteral("000"));
    if (db::scalar(d, QStringLiteral("select count(*) from Senhas where CodPerfil = ?"), {QStringLiteral("000")}).toInt() > 0)
        return QString();
    const QString password = GeneratePassword();
    db::exec(d, QStringLiteral("insert into Senhas (SE_NOMOPE, SE_NSENHA, SE_NIVELO, Desconto, CodPerfil, SE_SOMA) values (?, ?, ?, ?, ?, ?)"),
             {kUserName, passwordhash::hash(password), 10, QVariant::fromValue(Money::fromUnits(100)), QStringLiteral("000"), 0});
    // Committed before the password is handed out, so the caller never shows one whose row was not
    // stored.
    t.commit();
    return password;
}

} // namespace firstadmin
