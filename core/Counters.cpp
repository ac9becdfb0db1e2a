#include "core/Counters.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/StatementCache.h"

#include <QDateTime>

#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace counters {

namespace {
// taken for every number handed out: one kept statement makes the row when
// missing and locks it. The update of the conflict holds the row until the
// transaction ends, as FOR UPDATE would on PostgreSQL: a second writer waits
// there, then reads the value the first committed.
const QString& lockSql()
{
    static const QString sql = QStringLiteral("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0) ON CONFLICT (Nome, Chave) "
                                              "DO UPDATE SET Valor = tbContador.Valor RETURNING Valor");
    return sql;
}
} // namespace

qint64 lock(QSqlDatabase db, const QString& name, const QString& keyIn)
{
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    return db::scalarKept(db, lockSql(), {name, key}).toLongLong();
}

void hold(QSqlDatabase db, const QString& name, const QString& keyIn)
{
    db::sendKept(db, lockSql(), {name, keyIn.isNull() ? QStringLiteral("") : keyIn});
}

void share(QSqlDatabase db, const QString& name, const QString& keyIn)
{
    if (!db::Dialect::of(db).isPostgres())
        return;
    const QString key = keyIn.isNull() ? QStringLiteral("") : keyIn;
    const QString shared = QStringLiteral("SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ? FOR SHARE");
    const QString made = QStringLiteral("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0) ON CONFLICT (Nome, Chave) DO NOTHING");
    if (db::sendsAhead(db)) {
        // the row made when missing, then held, without waiting for either
        db::sendKept(db, made, {name, key});
        db::sendKept(db, shared, {name, key});
        return;
    }
    if (db::fetchOneKept(db, shared, {name, key}))
        return;
    // the first use: the row made (a second writer making it at once waits
    // for the first), then held shared
    db::runKept(db, made, {name, key});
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

qint64 takeFromBlock(QSqlDatabase db, const QString& name, qint64 count, const std::function<qint64()>& highest)
{
    if (count < 1)
        count = 1;
    const bool pg = db::Dialect::of(db).isPostgres();
    // a block no other open transaction holds (one of this transaction's
    // own may come back: its lock is not skipped)
    const QString pick = pg ? QStringLiteral("SELECT Chave, Valor FROM tbContador WHERE Nome = ? AND Chave <> '' ORDER BY Chave "
                                             "LIMIT 1 FOR UPDATE SKIP LOCKED")
                            : QStringLiteral("SELECT Chave, Valor FROM tbContador WHERE Nome = ? AND Chave <> '' ORDER BY Chave LIMIT 1");
    const std::optional<QSqlRecord> block = db::fetchOneKept(db, pick, {name});
    const auto endOf = [](qint64 n) { return (n + kNumberBlock - 1) / kNumberBlock * kNumberBlock; };
    const auto store = [&](const QString& key, qint64 next, qint64 end) {
        db::sendKept(db, QStringLiteral("UPDATE tbContador SET Valor = ?, dtAlterado = ? WHERE Nome = ? AND Chave = ?"),
                     {next > end ? qint64(0) : next, QDateTime::currentDateTime(), name, key});
    };
    if (block) {
        const qint64 next = block->value(1).toLongLong();
        if (next > 0 && next + count - 1 <= endOf(next)) {
            store(block->value(0).toString(), next + count, endOf(next));
            return next;
        }
    }
    // a stretch from the source, above every number handed out or written
    const qint64 reached = std::max(lock(db, name, QString()), highest());
    const qint64 first = reached + 1;
    const qint64 end = endOf(reached + count);
    set(db, name, QString(), end);
    QString key;
    if (block) {
        key = block->value(0).toString();
    } else {
        // every block held by another transaction: a new one, numbered under
        // the source's lock just taken
        const qint64 last = db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(CAST(Chave AS BIGINT)), 0) FROM tbContador "
                                                          "WHERE Nome = ? AND Chave <> ''"),
                                       {name})
                                .toLongLong();
        key = QString::number(last + 1);
        db::exec(db, QStringLiteral("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0)"), {name, key});
    }
    store(key, first + count, end);
    return first;
}

void holdBlockSource(QSqlDatabase db, const QString& name) { lock(db, name, QString()); }

qint64 takeMovementIds(QSqlDatabase db, qint64 count)
{
    return takeFromBlock(db, QStringLiteral("tbMovEstoq"), count, [&] {
        return db::scalarKept(db, QStringLiteral("SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq"), {}).toLongLong();
    });
}

void holdMovementIds(QSqlDatabase db) { holdBlockSource(db, QStringLiteral("tbMovEstoq")); }

QString documentLinesKey(int status, const QString& store, const QString& number, const QDate& day)
{
    return QString::number(status) + QLatin1Char('|') + store + QLatin1Char('|') + number + QLatin1Char('|') + day.toString(Qt::ISODate);
}

QString terminalNumbersKey(int status, const QString& store, const QString& terminal, const QString& year)
{
    return QString::number(status) + QLatin1Char('|') + store + QLatin1Char('|') + terminal + QLatin1Char('|') + year;
}

} // namespace counters
