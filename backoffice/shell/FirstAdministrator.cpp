#include "backoffice/shell/FirstAdministrator.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/access/PasswordHash.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace firstadmin {

QString GeneratePassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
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

QString CreateFirstAdministrator(QSqlDatabase d)
{
    db::Transaction t(d);
    if (db::scalar(d, QStringLiteral("select count(*) from Senhas where CodPerfil = ?"), {QStringLiteral("000")}).toInt() > 0)
        return QString();
    const QString password = GeneratePassword();
    db::exec(d, QStringLiteral("insert into Senhas (SE_NOMOPE, SE_NSENHA, SE_NIVELO, Desconto, CodPerfil, SE_SOMA) values (?, ?, ?, ?, ?, ?)"),
             {kUserName, passwordhash::hash(password), 10, QVariant::fromValue(Money::fromUnits(100)), QStringLiteral("000"), 0});
    t.commit();
    return password;
}

} // namespace firstadmin
