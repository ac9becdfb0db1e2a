#include "backoffice/general/DocumentNumbering.h"

#include "core/Counters.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/StatementCache.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <functional>
#include <optional>

namespace salesnumbers {

namespace {

const QString kReservation = QStringLiteral("NotvenNumero");

QString pad(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

// The integer value of a number's digits; -1 when they are not all digits.
qint64 digitsValue(const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (QChar c : text)
        if (!c.isDigit())
            return -1;
    return text.toLongLong();
}

QString storeKey(int status, const QString& store, const QString& year)
{
    return QString::number(status) + QLatin1Char('|') + store + QStringLiteral("||") + year;
}
QString terminalKey(int status, const QString& store, const QString& terminal, const QString& year)
{
    return counters::terminalNumbersKey(status, store, terminal, year);
}

// Whose numbers: the store's series, or a till's own (the terminal code and
// four digits), which lie in the store's six-digit space.
enum class Series { Store, Terminal };

// Takes the next number of a sequence of 1..wrap under the locks, the
// table's next (fromTable, run under the lock) or the one after the last
// reserved, then steps over numbers the store already has today.
// fromTable gives the reservation key (kind|store|terminal|year) and the next
// number by the documents; knownKey, when not empty, is that key known
// before the documents are read.
struct TableNext {
    QString key;
    qint64 next;
};

qint64 take(QSqlDatabase db, Series series, int status, const QString& store, qint64 wrap, const QString& knownKey,
            const std::function<TableNext()>& fromTable, const std::function<QString(qint64)>& render,
            Taking taking = Taking::Reserve)
{
    const db::Dialect d = db::Dialect::of(db);
    // the locks are held to the end of a transaction: a number taken alone
    // (or only looked at) has one of its own; inside the caller's, the steps
    // are the caller's, and a failure half-way leaves nothing that counts
    // (the counter rows locked, one made at 0; the value is set last)
    std::optional<db::Transaction> own;
    if (taking == Taking::Peek || db::Transaction::depth(db) == 0)
        own.emplace(db);
    // the store's series locks the store's counter; a till's own numbers
    // hold it shared (no number of the store's series is being taken, and
    // none is taken until theirs is written) and lock only the till's row
    // below, so tills numbering at once do not wait for each other
    const QString storeCounter = QString::number(status) + QLatin1Char('|') + store;
    if (series == Series::Terminal)
        counters::share(db, QStringLiteral("Notven"), storeCounter);
    else
        counters::lock(db, QStringLiteral("Notven"), storeCounter);
    std::optional<TableNext> tn;
    if (knownKey.isEmpty())
        tn = fromTable();
    const QString reservationKey = tn ? tn->key : knownKey;
    const qint64 reserved = counters::lock(db, kReservation, reservationKey);
    const bool reservedInRange = reserved > 0 && reserved <= wrap;
    if (!tn)
        tn = fromTable();
    // a reserved number whose header is written (dated since it was taken) is
    // behind the documents; one not written yet may lie ahead of them. When
    // the documents' next already follows it, either way gives that next.
    bool written = false;
    if (reservedInRange && tn->next != reserved % wrap + 1) {
        written = db::scalarKept(db,
                                 QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= "
                                                "COALESCE((SELECT ")
                                     + d.dateOf(QStringLiteral("dtAlterado"))
                                     + QStringLiteral(" FROM tbContador WHERE Nome = ? AND Chave = ?), ?)"),
                                 {render(reserved), store, status, kReservation, reservationKey, QDate(1900, 1, 1)})
                      .toLongLong()
                  > 0;
        // headers are written outside these locks: read the documents
        // again, so they include the reserved one just seen written
        if (written)
            tn = fromTable();
    }
    qint64 n = tn->next;
    if (!written && reservedInRange) {
        // the reserved number at or ahead of the table's next (on the circle
        // of 1..wrap) has not been written yet: go on after it
        const qint64 ahead = ((reserved - n) % wrap + wrap) % wrap;
        if (ahead < wrap / 2)
            n = reserved % wrap + 1;
    }
    // a number the store already has today is stepped over; the one found
    // free is reserved in the statement that finds it so
    const QString takenToday = QStringLiteral("SELECT 1 FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ")
                               + d.currentDate() + QStringLiteral(" AND Dtanfi < ") + d.addDays(d.currentDate(), QStringLiteral("1"));
    bool reservedNow = false;
    for (qint64 guard = 0; guard < wrap; ++guard) {
        const QVariantList number{render(n), store, status};
        if (taking == Taking::Peek ? !db::scalarKept(db, takenToday, number).isValid()
                                   : (reservedNow = counters::setUnless(db, kReservation, reservationKey, n, takenToday, number)))
            break;
        n = n % wrap + 1;
    }
    if (taking == Taking::Peek)
        return n;   // nothing kept: the transaction rolls back
    // every number of the circle is a document of today's: the one reached
    // would be handed out a second time (its header then refused by the
    // documents' key). Nothing is kept: the caller's transaction, or this
    // one, rolls back
    if (!reservedNow)
        throw db::Error(NoFreeNumberText(render(1), render(wrap), store));
    if (own)
        own->commit();
    return n;
}

QString firstNumber(QSqlDatabase db, const QString& where, const QVariantList& params, const QString& order)
{
    const auto r = db::fetchOneKept(db, QStringLiteral("SELECT Numnfi FROM Notven WHERE ") + where + QStringLiteral(" ORDER BY ") + order
                                        + QStringLiteral(" LIMIT 1"),
                                params);
    return r ? r->value(0).toString().trimmed() : QString();
}

// Steps 1 to 4 of the per-store and per-terminal schemes: the last number's
// value (of the digits from `from`, `width` long), 0 for none or the top.
// latest, when given, reads the latest number by date and number in place
// of the plain statement.
qint64 lastValue(QSqlDatabase db, const QString& where, const QVariantList& params, int from, int width, bool byTime,
                 const std::function<QString()>& latest = {})
{
    const QString top = QString(width, QLatin1Char('9'));
    QString last = (latest ? latest() : firstNumber(db, where, params, QStringLiteral("Dtanfi DESC, Numnfi DESC"))).mid(from, width);
    if (byTime && last == top) {
        const QString byClock = firstNumber(db, where, params, QStringLiteral("Dtanfi DESC, Horven DESC, Numnfi DESC")).mid(from, width);
        if (byClock != last)
            last = byClock;
    }
    const qint64 v = digitsValue(last);
    return (v < 0 || last == top) ? 0 : v;
}

// A terminal's documents of the year that carry its own numbers: the
// terminal code and four digits. A pre-sale of the store's sequence
// finalised at the till also names the terminal, but its number is not one
// of the terminal's and must not move the terminal's sequence on.
QString terminalWhere()
{
    return QStringLiteral("Status = ? AND Codloj = ? AND Terminal = ? AND Numnfi LIKE ? ESCAPE '!' AND ")
           + db::inRange(QStringLiteral("Dtanfi"));
}
QVariantList terminalParams(int status, const QString& store, const QString& terminal, const QString& year)
{
    QString code = terminal;
    code.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('%'), QStringLiteral("!%")).replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QVariantList{status, store, terminal, code + QStringLiteral("____")} + db::wholeYear(year.toInt());
}

// The terminal's latest own number of the year, by date and number. Every
// sale of the till takes its number from it, so it is read as the
// terminal's latest own document of any date, which the index of the
// terminal's documents gives in a step. Bounded by the year, the statement
// would be kept with the server's plan for any year; priced by statistics
// that saw a single terminal, that plan walks the year's notes of every
// terminal. One of an earlier year means none in this one; one dated after
// the year (or unreadable) leaves it to the year's own read.
QString terminalLatest(QSqlDatabase db, const QVariantList& params)
{
    const auto r = db::fetchOneKept(db, QStringLiteral("SELECT Numnfi, Dtanfi FROM Notven WHERE Status = ? AND Codloj = ? AND Terminal = ? "
                                                       "AND Numnfi LIKE ? ESCAPE '!' ORDER BY Dtanfi DESC, Numnfi DESC LIMIT 1"),
                                    params.mid(0, 4));
    if (!r)
        return QString();
    const QDateTime when = db::toDateTime(r->value(1));
    if (when.isValid() && when < params.at(4).toDateTime())
        return QString();
    if (when.isValid() && when < params.at(5).toDateTime())
        return r->value(0).toString().trimmed();
    return firstNumber(db, terminalWhere(), params, QStringLiteral("Dtanfi DESC, Numnfi DESC"));
}

} // namespace

QString NoFreeNumberText(const QString& first, const QString& last, const QString& store)
{
    return QStringLiteral("NÃO HÁ NÚMERO LIVRE PARA O DOCUMENTO: OS NÚMEROS DE ") + first + QStringLiteral(" A ") + last
           + QStringLiteral(" JÁ FORAM USADOS HOJE NA LOJA ") + store + QLatin1Char('.');
}

QString NextStoreNumber(QSqlDatabase db, const QString& store, const QString& year, int status, Taking taking)
{
    const QString where = QStringLiteral("Status = ? AND Codloj = ? AND ") + db::inRange(QStringLiteral("Dtanfi"));
    const QVariantList params = QVariantList{status, store} + db::wholeYear(year.toInt());
    const QString key = storeKey(status, store, year);
    const qint64 n = take(
        db, Series::Store, status, store, 999999, key, [&] { return TableNext{key, lastValue(db, where, params, 0, 6, true) + 1}; },
        [](qint64 v) { return pad(v, 6); }, taking);
    return pad(n, 6);
}

QString NextTerminalNumber(QSqlDatabase db, const QString& store, const QString& terminal, const QString& year, int status,
                           Taking taking)
{
    const QString where = terminalWhere();
    const QVariantList params = terminalParams(status, store, terminal, year);
    const QString key = terminalKey(status, store, terminal, year);
    const qint64 n = take(
        db, Series::Terminal, status, store, 9999, key,
        [&] { return TableNext{key, lastValue(db, where, params, 2, 4, true, [&] { return terminalLatest(db, params); }) + 1}; },
        [&](qint64 v) { return terminal + pad(v, 4); }, taking);
    return terminal + pad(n, 4);
}

QString NextDocumentNumber(QSqlDatabase db, int status, const QString& store, Taking taking)
{
    // the year of the latest document, read under the same locks
    const auto fromTable = [&]() -> TableNext {
        const QVariant latest =
            db::scalarKept(db, QStringLiteral("SELECT MAX(Dtanfi) FROM Notven WHERE Status = ? AND Codloj = ?"), {status, store});
        const QDateTime when = latest.isNull() ? QDateTime() : db::toDateTime(latest);
        if (!when.isValid())
            return TableNext{storeKey(status, store, QString::number(QDate::currentDate().year())), 1};
        const QString year = QString::number(when.date().year());
        const QString where = QStringLiteral("Status = ? AND Codloj = ? AND ") + db::inRange(QStringLiteral("Dtanfi"));
        const QVariantList params = QVariantList{status, store} + db::wholeYear(when.date().year());
        const QString highest = firstNumber(db, where, params, QStringLiteral("Numnfi DESC"));
        if (highest == QStringLiteral("999999"))
            return TableNext{storeKey(status, store, year), lastValue(db, where, params, 0, 6, true) + 1};
        const qint64 v = digitsValue(highest);
        return TableNext{storeKey(status, store, year), v < 0 ? 1 : v + 1};
    };
    const qint64 n = take(db, Series::Store, status, store, 999999, QString(), fromTable, [](qint64 v) { return pad(v, 6); }, taking);
    return pad(n, 6);
}

QString NextTerminalDocumentNumber(QSqlDatabase db, const QString& store, const QString& terminal, const QString& year,
                                   int status)
{
    const QString where = terminalWhere();
    const QVariantList params = terminalParams(status, store, terminal, year);
    const QString key = terminalKey(status, store, terminal, year);
    const auto fromTable = [&]() -> TableNext {
        const QString last = firstNumber(db, where, params, QStringLiteral("Dtanfi DESC, Horven DESC")).mid(2, 4);
        const qint64 v = digitsValue(last);
        return TableNext{key, (v < 0 || last == QStringLiteral("9999")) ? 1 : v + 1};
    };
    const qint64 n = take(db, Series::Terminal, status, store, 9999, key, fromTable, [&](qint64 v) { return terminal + pad(v, 4); });
    return terminal + pad(n, 4);
}

} // namespace salesnumbers

namespace documentnumbers {

QString NextSevenDigitNumber(QSqlDatabase db, const QString& counter, const QString& key, const std::function<QString()>& highest)
{
    constexpr qint64 top = 9999999;
    db::Transaction t(db);
    const qint64 last = counters::lock(db, counter, key);
    bool numeric = false;
    const qint64 held = highest().trimmed().toLongLong(&numeric);
    qint64 n = 0;
    if (numeric && held >= top && last > 0 && last < top)
        n = last + 1;   // wrapped: the numbers handed out lead
    else
        n = std::max(last, numeric ? held : 0) + 1;
    if (n > top)
        n = 1;
    counters::set(db, counter, key, n);
    t.commit();
    return QString::number(n).rightJustified(7, QLatin1Char('0'));
}

} // namespace documentnumbers
