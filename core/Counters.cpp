#include "core/Counters.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/StatementCache.h"

#include <QDateTime>

#include <algorithm>

namespace counters {

qint64 lock(QSqlDatabase db, const QString& name, const QString& keyIn)
{
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    // taken for every number handed out: one kept statement makes the row
    // when missing and locks it. The update of the conflict holds the row
    // until the transaction ends, as FOR UPDATE would on PostgreSQL: a
    // second writer waits there, then reads the value the first committed.
    return db::scalarKept(db,
                          QStringLiteral("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0) ON CONFLICT (Nome, Chave) "
                                         "DO UPDATE SET Valor = tbContador.Valor RETURNING Valor"),
                          {name, key})
        .toLongLong();
}

void share(QSqlDatabase db, const QString& name, const QString& keyIn)
{
    if (!db::Dialect::of(db).isPostgres())
        return;
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    const QString shared = QStringLiteral("SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ? FOR SHARE");
    if (db::fetchOneKept(db, shared, {name, key}))
        return;
    // the first use: the row made (a second writer making it at once waits
    // for the first), then held shared
    db::runKept(db, QStringLiteral("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0) ON CONFLICT (Nome, Chave) DO NOTHING"),
                {name, key});
    db::fetchOneKept(db, shared, {name, key});
}

void set(QSqlDatabase db, const QString& name, const QString& keyIn, qint64 value)
{
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    db::runKept(db, QStringLiteral("UPDATE tbContador SET Valor = ?, dtAlterado = ? WHERE Nome = ? AND Chave = ?"),
                {value, QDateTime::currentDateTime(), name, key});
}

bool setUnless(QSqlDatabase db, const QString& name, const QString& keyIn, qint64 value, const QString& rowsSql,
               const QVariantList& rowsParams)
{
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    return db::runKept(db,
                       QStringLiteral("UPDATE tbContador SET Valor = ?, dtAlterado = ? WHERE Nome = ? AND Chave = ? AND NOT EXISTS (")
                           + rowsSql + QLatin1Char(')'),
                       QVariantList{value, QDateTime::currentDateTime(), name, key} + rowsParams)
        > 0;
}

qint64 reserveNext(QSqlDatabase db, const QString& name, const std::function<qint64()>& highest)
{
    return reserveNext(db, name, QString(), highest);
}

qint64 reserveNext(QSqlDatabase db, const QString& name, const QString& key, const std::function<qint64()>& highest)
{
    db::Transaction t(db);
    const qint64 last = lock(db, name, key);
    const qint64 next = std::max(last, highest()) + 1;
    set(db, name, key, next);
    t.commit();
    return next;
}

qint64 raiseTo(QSqlDatabase db, const QString& name, const QString& key, qint64 value)
{
    db::Transaction t(db);
    const qint64 last = lock(db, name, key);
    if (value > last)
        set(db, name, key, value);
    t.commit();
    return std::max(last, value);
}

QString documentLinesKey(int status, const QString& store, const QString& number, const QDate& day)
{
    return QString::number(status) + QLatin1Char('|') + store + QLatin1Char('|') + number + QLatin1Char('|') + day.toString(Qt::ISODate);
}

QString terminalNumbersKey(int status, const QString& store, const QString& terminal, const QString& year)
{
    return QString::number(status) + QLatin1Char('|') + store + QLatin1Char('|') + terminal + QLatin1Char('|') + year;
}

} // namespace counters
