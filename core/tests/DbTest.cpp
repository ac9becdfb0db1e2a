#include "core/DateRange.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/TextFold.h"
#include "core/testing/TestDatabase.h"
#include "core/testing/WarningCapture.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testdb::DbTest;

namespace {

Money toMoneyOrZero(const QVariant& v)
{
    return v.typeId() == qMetaTypeId<Money>() ? v.value<Money>() : Money();
}

class Database : public DbTest {
protected:
    void makeTable()
    {
        const db::Dialect d(engine());
        db::exec(db, u"CREATE TABLE tbTeste (id INTEGER PRIMARY KEY, Nome %1 %2, Valor %3, Ativo %4, Data %5, Momento %6)"_s
                         .arg(d.columnType(db::ColumnType::VarChar, 60), d.textCollation(),
                              d.columnType(db::ColumnType::Money), d.columnType(db::ColumnType::Bit),
                              d.columnType(db::ColumnType::Date), d.columnType(db::ColumnType::DateTime)));
    }
};

TEST_F(Database, QuoteInInputIsBoundNotComposed)
{
    makeTable();
    const QString evil = u"O'Brien'); DROP TABLE tbTeste; --"_s;
    db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {1, evil});
    EXPECT_EQ(db::scalar(db, u"SELECT Nome FROM tbTeste WHERE Nome = ?"_s, {evil}).toString(), evil);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE Nome = ?"_s, {u"' OR '1'='1"_s}).toInt(), 0);
}

TEST_F(Database, ValuesRoundTripAlikeOnBothEngines)
{
    makeTable();
    const QDate day(2026, 12, 18);
    const QDateTime moment(day, QTime(13, 45, 30, 250));
    const Money price = *Money::parse(u"1.234,5678"_s);
    db::exec(db, u"INSERT INTO tbTeste (id, Nome, Valor, Ativo, Data, Momento) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {1, u"José"_s, QVariant::fromValue(price), true, day, moment});
    auto r = db::fetchOne(db, u"SELECT Nome, Valor, Ativo, Data, Momento FROM tbTeste WHERE id = ?"_s, {1});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(u"nome"_s).toString(), u"José");   // field names match without regard to case
    EXPECT_EQ(Money::fromDb(r->value(u"Valor"_s)), price);
    EXPECT_EQ(r->value(u"Ativo"_s).toInt(), 1);
    EXPECT_EQ(db::toDate(r->value(u"Data"_s)), day);
    EXPECT_EQ(db::toDateTime(r->value(u"Momento"_s)), moment);

    // dates compare as dates on both engines
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE Data BETWEEN ? AND ?"_s,
                         {day.addDays(-1), day}).toInt(), 1);
    // aggregates of money stay exact
    db::exec(db, u"INSERT INTO tbTeste (id, Valor) VALUES (2, ?)"_s, {Money::fromRaw(1).toDb()});
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT SUM(Valor) FROM tbTeste"_s)).raw(), price.raw() + 1);
}

// A read with values goes through the connection's kept statement (on
// PostgreSQL through libpq itself); each value as the driver reads the same
// row, its type and its null mark included.
TEST_F(Database, KeptReadsGiveWhatTheDriverGives)
{
    makeTable();
    const QDate day(2026, 12, 18);
    db::exec(db, u"INSERT INTO tbTeste (id, Nome, Valor, Ativo, Data, Momento) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {1, u"José"_s, Money::fromCents(123456).toDb(), true, day, QDateTime(day, QTime(23, 59, 59, 999))});
    db::exec(db, u"INSERT INTO tbTeste (id, Data, Momento) VALUES (?, ?, ?)"_s, {2, QDate(1900, 1, 1), QDateTime(day, QTime(0, 0))});
    db::exec(db, u"INSERT INTO tbTeste (id) VALUES (3)"_s);
    const QString select = u"SELECT id, Nome, Valor, Ativo, Data, Momento FROM tbTeste WHERE id = "_s;
    for (int id = 1; id <= 3; ++id) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(select + QString::number(id)) && q.next()) << id;
        const auto kept = db::fetchOne(db, select + u'?', {id});
        const QList<QSqlRecord> all = db::fetchAll(db, select + u'?', {id});
        ASSERT_TRUE(kept.has_value()) << id;
        ASSERT_EQ(all.size(), 1) << id;
        for (int c = 0; c < 6; ++c) {
            const QVariant driver = q.value(c);
            for (const QVariant& v : {kept->value(c), all.first().value(c)}) {
                EXPECT_EQ(v.metaType(), driver.metaType()) << id << " column " << c;
                EXPECT_EQ(v.isNull(), driver.isNull()) << id << " column " << c;
                EXPECT_EQ(v, driver) << id << " column " << c;
            }
        }
        EXPECT_EQ(db::scalar(db, u"SELECT Momento FROM tbTeste WHERE id = ?"_s, {id}), q.value(5)) << id;
    }
}

// Rows written in one statement of many rows through the kept path and read
// back as values alone (fetchRows): each value as the driver reads it, the
// dates in the form the engine keeps them (SQLite: local ISO text, a date as
// its midnight), consecutive rows of the same moment included; all of it
// undone with the transaction.
TEST_F(Database, RowsReadAsValuesGiveWhatTheDriverGives)
{
    makeTable();
    const QDate day(2026, 12, 18);
    const QDateTime moment(day, QTime(13, 45, 30, 250));
    const Money price = *Money::parse(u"1.234,5678"_s);
    struct Case {
        QVariantList values;   // Nome, Valor, Ativo, Data, Momento
        QString data, momento;   // SQLite's text of Data and Momento (empty: NULL)
    };
    const std::vector<Case> cases = {
        {{u"José"_s, QVariant::fromValue(price), true, day, moment}, u"2026-12-18T00:00:00.000"_s, u"2026-12-18T13:45:30.250"_s},
        // the same day and moment again, then another moment of that day
        {{u"Ana"_s, QVariant::fromValue(-price), false, day, moment}, u"2026-12-18T00:00:00.000"_s, u"2026-12-18T13:45:30.250"_s},
        {{u"Ana"_s, QVariant::fromValue(Money()), 0, day.addDays(1), moment.addMSecs(1)}, u"2026-12-19T00:00:00.000"_s,
         u"2026-12-18T13:45:30.251"_s},
        // the same instant given in UTC: kept as its local time
        {{QString(), QVariant(), QVariant(), moment.date(), moment.toUTC()}, u"2026-12-18T00:00:00.000"_s, u"2026-12-18T13:45:30.250"_s},
        // nulls of every kind: none given, a null text, dates that are none
        {{QVariant(), QVariant(QMetaType::fromType<QString>()), QVariant(), QDate(), QDateTime()}, QString(), QString()},
        {{QString(), QVariant(), QVariant(), QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QDateTime>())},
         QString(), QString()},
    };
    QString sql = u"INSERT INTO tbTeste (id, Nome, Valor, Ativo, Data, Momento) VALUES "_s;
    QVariantList values;
    for (size_t i = 0; i < cases.size(); ++i) {
        sql += (i ? u", "_s : QString()) + u"(?, ?, ?, ?, ?, ?)"_s;
        values << int(i + 1) << cases[i].values;
    }
    const QString select = u"SELECT id, Nome, Valor, Ativo, Data, Momento FROM tbTeste WHERE id >= ? ORDER BY id"_s;
    {
        db::Transaction t(db);
        EXPECT_EQ(db::execAffected(db, sql, values), int(cases.size()));
        const db::Rows rows = db::fetchRows(db, select, {1});
        // (PostgreSQL names them in lower case)
        EXPECT_EQ(rows.columns.join(u',').toLower(), u"id,nome,valor,ativo,data,momento"_s);
        EXPECT_EQ(rows.column(u"momento"_s), 5);
        EXPECT_EQ(rows.column(u"nada"_s), -1);
        ASSERT_EQ(rows.size(), qsizetype(cases.size()));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"SELECT id, Nome, Valor, Ativo, Data, Momento FROM tbTeste ORDER BY id"_s));
        for (size_t i = 0; i < cases.size(); ++i) {
            ASSERT_TRUE(q.next());
            const QVariantList& r = rows.at(qsizetype(i));
            ASSERT_EQ(r.size(), 6);
            for (int c = 0; c < 6; ++c) {
                EXPECT_EQ(r.at(c).metaType(), q.value(c).metaType()) << i << " column " << c;
                EXPECT_EQ(r.at(c).isNull(), q.value(c).isNull()) << i << " column " << c;
                EXPECT_EQ(r.at(c), q.value(c)) << i << " column " << c;
            }
            const Case& k = cases[i];
            EXPECT_EQ(Money::fromDb(r.at(2)), toMoneyOrZero(k.values.at(1))) << i;
            EXPECT_EQ(db::toDate(r.at(4)), k.data.isEmpty() ? QDate() : QDate::fromString(k.data.left(10), Qt::ISODate)) << i;
            EXPECT_EQ(db::toDateTime(r.at(5)), k.momento.isEmpty() ? QDateTime() : db::toDateTime(k.momento)) << i;
            if (engine() == db::Engine::SQLite) {
                EXPECT_EQ(r.at(4).toString(), k.data) << i;
                EXPECT_EQ(r.at(5).toString(), k.momento) << i;
            }
        }
        EXPECT_TRUE(db::fetchRows(db, select, {100}).isEmpty());
    }
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 0);
}

// A read of many rows of many columns (a month's documents) gives, record
// by record, what the driver gives for the same rows, nulls of each type,
// dates and times included; then a read of a few rows into the same kept
// statement.
TEST_F(Database, AWideReadOfManyRowsGivesWhatTheDriverGives)
{
    makeTable();
    const QDate day(2026, 12, 1);
    db::exec(db, u"INSERT INTO tbTeste (id, Nome, Valor, Ativo, Data, Momento) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {1, u"Conceição"_s, Money::fromCents(123456).toDb(), true, day, QDateTime(day, QTime(8, 5, 9, 250))});
    db::exec(db, u"INSERT INTO tbTeste (id, Data) VALUES (?, ?)"_s, {2, day.addDays(30)});
    // each row's columns: its number, then the table's row of its parity
    // (one with every value, one mostly null) fifteen times over
    QStringList columns{u"g.n"_s};
    for (int i = 0; i < 15; ++i)
        for (const QString& c : {u"id"_s, u"Nome"_s, u"Valor"_s, u"Ativo"_s, u"Data"_s, u"Momento"_s})
            columns << u"t."_s + c;
    const QString sql = u"WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < ?) SELECT "_s + columns.join(u", "_s)
                        + u" FROM g JOIN tbTeste t ON t.id = 1 + g.n % 2 ORDER BY g.n"_s;
    for (const int rows : {6000, 3}) {
        const QList<QSqlRecord> all = db::fetchAll(db, sql, {rows});
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString(sql).replace(u'?', QString::number(rows))));
        int row = 0;
        while (q.next()) {
            ASSERT_LT(row, all.size());
            const QSqlRecord& r = all.at(row);
            ASSERT_EQ(r.count(), int(columns.size()));
            for (int c = 0; c < r.count(); ++c) {
                const QVariant driver = q.value(c);
                if (r.value(c).metaType() != driver.metaType() || r.value(c).isNull() != driver.isNull() || r.value(c) != driver) {
                    ADD_FAILURE() << "row " << row << " column " << c << ": " << r.value(c).toString().toStdString() << " / "
                                  << driver.toString().toStdString();
                    return;
                }
            }
            ++row;
        }
        EXPECT_EQ(row, rows);
        EXPECT_EQ(all.size(), rows);
    }
}

// The values of a query's rows read in place (RowValues) are what the
// query's own values give through the same conversions: whole numbers,
// amounts, texts and nulls, a number kept as text and a text read as a
// number included, over many rows (PostgreSQL's driver takes them one
// answer a row).
TEST_F(Database, RowValuesReadInPlaceWhatTheQueryGives)
{
    makeTable();
    const Money price = *Money::parse(u"-1.234,5678"_s);
    QString sql = u"INSERT INTO tbTeste (id, Nome, Valor, Ativo) VALUES "_s;
    QVariantList values;
    for (int i = 1; i <= 300; ++i) {
        sql += (i > 1 ? u", "_s : QString()) + u"(?, ?, ?, ?)"_s;
        values << i << (i % 7 == 0 ? QVariant() : QVariant(u"Conceição "_s + QString::number(i)))
               << (i % 5 == 0 ? QVariant() : QVariant::fromValue(price.mul(Money::fromUnits(i)))) << (i % 2);
    }
    db::execAffected(db, sql, values);
    const db::Dialect d(engine());
    QSqlQuery q = db::exec(db,
                           u"SELECT id, Nome, Valor, Ativo, "_s + d.toText(u"id"_s) + u" AS texto, '0042' AS numero FROM tbTeste "
                           "WHERE id >= ? ORDER BY id"_s,
                           {1});
    const db::RowValues row(q);
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " column " << c);
            EXPECT_EQ(row.isNull(c), q.value(c).isNull());
            EXPECT_EQ(row.integer(c), q.value(c).toLongLong());
            EXPECT_EQ(row.text(c), q.value(c).toString());
            EXPECT_EQ(row.value(c), q.value(c));
            if (c != 1 && c != 4) {
                EXPECT_EQ(row.money(c), Money::fromDb(q.value(c)));
            }
        }
        EXPECT_EQ(row.money(2), rows % 5 == 0 ? Money() : price.mul(Money::fromUnits(rows)));
        EXPECT_EQ(row.text(1), rows % 7 == 0 ? QString() : u"Conceição "_s + QString::number(rows));
        EXPECT_EQ(row.integer(5), 42);
    }
    EXPECT_EQ(rows, 300);
}

// A read or a write of the kept path that the engine refuses throws its
// message with the statement; the transaction it ran in is undone whole.
TEST_F(Database, KeptPathFailuresSayTheEnginesWords)
{
    makeTable();
    struct Case {
        const char* what;
        std::function<void()> run;
        QString words;   // in the engine's message
    };
    const bool pg = engine() == db::Engine::PostgreSQL;
    const std::vector<Case> cases = {
        {"a read of a table that is not there",
         [&] { db::fetchRows(db, u"SELECT id FROM tbNenhuma WHERE id = ?"_s, {1}); }, u"tbnenhuma"_s},
        {"a key written twice", [&] { db::execAffected(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?), (?, ?)"_s, {7, u"a"_s, 7, u"b"_s}); },
         pg ? u"duplicate key"_s : u"UNIQUE constraint failed"_s},
        {"a text too long for its column", [&] { db::execAffected(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {8, QString(61, u'x')}); },
         pg ? u"too long"_s : QString()},
    };
    for (const Case& c : cases) {
        if (c.words.isEmpty())
            continue;   // SQLite keeps a text of any length
        {
            db::Transaction t(db);
            db::execAffected(db, u"INSERT INTO tbTeste (id) VALUES (?)"_s, {1});
            try {
                c.run();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.message().contains(c.words, Qt::CaseInsensitive)) << c.what << ": " << e.what();
                EXPECT_FALSE(e.message().contains(u'\n')) << c.what;
                EXPECT_FALSE(e.sql().isEmpty()) << c.what;
            }
        }
        EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 0) << c.what;
    }
}

// SQLite's ci_ai collation orders plain ASCII as textfold::compare does
// (without regard to case, then as the texts stand), and accented text too.
TEST_F(Database, CiAiCollationOrdersAsTextFold)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "PostgreSQL's ci_ai is the server's collation";
    const std::vector<std::pair<QString, QString>> pairs = {
        {u"abc"_s, u"ABD"_s}, {u"ab"_s, u"AB"_s}, {u"AB"_s, u"ab"_s}, {u"a"_s, u"Ab"_s}, {u"Ab"_s, u"aB"_s}, {u"b"_s, u"A"_s},
        {u"010001"_s, u"0100010"_s}, {u"a_b"_s, u"A[b"_s}, {u"Z"_s, u"_"_s}, {u"same"_s, u"same"_s},
        {u"José"_s, u"jose"_s}, {u"JOSÉ"_s, u"josf"_s}, {u"ação"_s, u"ACAO"_s},
    };
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    for (const auto& [a, b] : pairs) {
        const int got = db::scalar(db, u"SELECT CASE WHEN ? < ? COLLATE ci_ai THEN -1 WHEN ? = ? COLLATE ci_ai THEN 0 ELSE 1 END"_s,
                                   {a, b, a, b})
                            .toInt();
        EXPECT_EQ(got, sign(textfold::compare(a, b))) << a.toStdString() << " / " << b.toStdString();
    }
}

// SQLite's only_if(value, condition): a row of VALUES written only while
// the condition holds; otherwise the statement fails and writes nothing,
// in a transaction of its own or inside the caller's, whose other writes
// stay. Any other failure is not taken for it.
TEST_F(Database, OnlyIfWritesTheRowOnlyWhileItsConditionHolds)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a function of the SQLite connection";
    makeTable();
    db::execAffected(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {1, u"um"_s});
    const QString insert = u"INSERT INTO tbTeste (id, Nome) VALUES (only_if(?, (SELECT Nome FROM tbTeste WHERE id = 1) = ?), ?)"_s;
    struct Case {
        const char* what;
        QVariant id, expected;
        bool inTransaction;
        bool written;
    };
    const std::vector<Case> cases = {
        {"the condition holds", 10, u"um"_s, false, true},
        {"the condition holds, in a transaction", 11, u"um"_s, true, true},
        {"another value read", 12, u"dois"_s, false, false},
        {"another value read, in a transaction", 13, u"dois"_s, true, false},
        {"a condition that is NULL", 14, QVariant(), false, false},
    };
    for (const Case& c : cases) {
        std::optional<db::Transaction> t;
        if (c.inTransaction) {
            t.emplace(db);
            db::execAffected(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {c.id.toInt() + 100, u"antes"_s});
        }
        try {
            EXPECT_EQ(db::execAffected(db, insert, {c.id, c.expected, u"novo"_s}), 1) << c.what;
            EXPECT_TRUE(c.written) << c.what << ": written";
        } catch (const db::Error& e) {
            EXPECT_FALSE(c.written) << c.what << ": " << e.what();
            EXPECT_TRUE(db::isUnmetCondition(e)) << c.what << ": " << e.what();
        }
        if (t)
            t->commit();
        EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE id = ?"_s, {c.id}).toInt(), c.written ? 1 : 0) << c.what;
        if (c.inTransaction) {
            EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE id = ?"_s, {c.id.toInt() + 100}).toInt(), 1) << c.what;
        }
    }
    // a key written twice is no unmet condition
    try {
        db::execAffected(db, insert, {1, u"um"_s, u"outro"_s});
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_FALSE(db::isUnmetCondition(e)) << e.what();
    }
}

TEST_F(Database, CaseAndAccentInsensitiveComparison)
{
    makeTable();
    const QStringList names{u"José da Silva"_s, u"MARIA"_s, u"Álvaro"_s, u"zélia"_s, u"Ana"_s};
    for (int i = 0; i < names.size(); ++i)
        db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {i + 1, names.at(i)});
    const db::Dialect d(engine());

    EXPECT_EQ(db::scalar(db, u"SELECT Nome FROM tbTeste WHERE "_s + d.ciEquals(u"Nome"_s, u"?"_s), {u"JOSE DA SILVA"_s}).toString(),
              u"José da Silva");
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE "_s + d.ciLike(u"Nome"_s, u"?"_s), {u"%jose%"_s}).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE "_s + d.ciLike(u"Nome"_s, u"?"_s), {u"%A%"_s}).toInt(), 5);
    // plain "=" stays exact
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste WHERE Nome = ?"_s, {u"maria"_s}).toInt(), 0);
    // ordering ignores case and accents
    QStringList ordered;
    auto q = db::exec(db, u"SELECT Nome FROM tbTeste ORDER BY "_s + d.ciOrder(u"Nome"_s));
    while (q.next())
        ordered << q.value(0).toString();
    EXPECT_EQ(ordered, (QStringList{u"Álvaro"_s, u"Ana"_s, u"José da Silva"_s, u"MARIA"_s, u"zélia"_s}));
}

TEST_F(Database, DialectDateArithmetic)
{
    const db::Dialect d(engine());
    const QString base = engine() == db::Engine::PostgreSQL ? u"CAST(? AS DATE)"_s : u"?"_s;
    EXPECT_EQ(db::toDate(db::scalar(db, u"SELECT "_s + d.addDays(base, u"40"_s), {QDate(2024, 1, 31)})), QDate(2024, 3, 11));
    EXPECT_EQ(db::scalar(db, u"SELECT "_s + d.daysBetween(base, base), {QDate(2024, 1, 1), QDate(2024, 3, 1)}).toInt(), 60);
    EXPECT_EQ(db::scalar(db, u"SELECT "_s + d.month(base), {QDate(2024, 7, 9)}).toInt(), 7);
    EXPECT_EQ(db::scalar(db, u"SELECT "_s + d.leftPad(u"?"_s, 6, QLatin1Char('0')), {42}).toString(), u"000042");
    EXPECT_TRUE(db::toDate(db::scalar(db, u"SELECT "_s + d.currentDate())).isValid());
    EXPECT_TRUE(db::toDateTime(db::scalar(db, u"SELECT "_s + d.currentDateTime())).isValid());
}

// However a date reached the column (a date, a date-time, the server's
// clock, date arithmetic), equal instants are found with "=" and the day
// with a half-open range on the bare column.
TEST_F(Database, DatesCompareAsInstantsOnTheBareColumn)
{
    makeTable();
    const db::Dialect d(engine());
    const QDate day(2026, 3, 9);
    struct Written {
        int id;
        QString value;   // an expression of the INSERT
        QVariantList params;
    };
    const QList<Written> rows = {
        {1, u"?"_s, {day}},                                       // a date: its midnight
        {2, u"?"_s, {QDateTime(day, QTime(0, 0))}},               // the same instant as a date-time
        {3, u"?"_s, {QDateTime(day, QTime(23, 59, 59, 999))}},    // the day's last instant
        {4, u"?"_s, {QDateTime(day.addDays(1), QTime(0, 0))}},    // the next day
        {5, d.addDays(u"?"_s, u"1"_s), {day}},                    // arithmetic gives the next day too
        {6, u"?"_s, {QDateTime()}},                               // none: NULL
    };
    for (const Written& w : rows)
        db::exec(db, u"INSERT INTO tbTeste (id, Momento) VALUES (?, "_s + w.value + u")"_s, QVariantList{w.id} + w.params);

    auto ids = [&](const QString& where, const QVariantList& params) {
        QList<int> out;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT id FROM tbTeste WHERE "_s + where + u" ORDER BY id"_s, params))
            out << r.value(0).toInt();
        return out;
    };
    EXPECT_EQ(ids(u"Momento = ?"_s, {day}), (QList<int>{1, 2}));
    EXPECT_EQ(ids(u"Momento = ?"_s, {QDateTime(day, QTime(0, 0))}), (QList<int>{1, 2}));
    EXPECT_EQ(ids(db::inRange(u"Momento"_s), db::wholeDay(day)), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids(db::inRange(u"Momento"_s), db::wholeDays(day, day.addDays(1))), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(u"Momento = ?"_s, {QDateTime(day.addDays(1), QTime(0, 0))}), (QList<int>{4, 5}));
    EXPECT_EQ(ids(u"Momento IS NULL"_s, {}), (QList<int>{6}));
    // the year's first and last instants belong to it, the next year's first does not
    db::exec(db, u"INSERT INTO tbTeste (id, Momento) VALUES (7, ?), (8, ?), (9, ?)"_s,
             {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999)),
              QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    EXPECT_EQ(ids(db::inRange(u"Momento"_s), db::wholeYear(2025)), (QList<int>{7, 8}));
    // a day of the server's clock reaches the column as a date does
    db::exec(db, u"INSERT INTO tbTeste (id, Momento) VALUES (10, "_s + d.currentDate() + u")"_s);
    EXPECT_EQ(ids(u"Momento = ?"_s, {QDate::currentDate()}), (QList<int>{10}));
}

// Patterns of the searches: the typed text as it stands, wildcards only
// where the search puts them, the same rows on both engines.
TEST_F(Database, LikePatternsTakeTheTypedTextAsItStands)
{
    makeTable();
    const QStringList names{u"50% OFF"_s, u"500 OFF"_s, u"A_B"_s, u"AXB"_s, u"C:\\TEMP"_s, u"C:TEMP"_s, u"O'BRIEN"_s, u"\\"_s};
    for (int i = 0; i < names.size(); ++i)
        db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {i + 1, names.at(i)});
    const db::Dialect d(engine());
    auto found = [&](const QString& pattern) {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Nome FROM tbTeste WHERE "_s + d.ciLike(u"Nome"_s, u"?"_s) + u" ORDER BY id"_s,
                                                {pattern}))
            out << r.value(0).toString();
        return out;
    };
    struct Case {
        QString pattern;
        QStringList rows;
    };
    const QList<Case> cases = {
        {db::likeContains(u"%"_s), {u"50% OFF"_s}},
        {db::likeContains(u"_"_s), {u"A_B"_s}},
        {db::likeContains(u"\\"_s), {u"C:\\TEMP"_s, u"\\"_s}},
        {db::likeContains(u"'"_s), {u"O'BRIEN"_s}},
        {db::likeStartsWith(u"c:\\t"_s), {u"C:\\TEMP"_s}},
        {db::likeContains(QString()), names},
        // a code typed with its wildcards keeps them; a backslash stays a backslash
        {db::likeTyped(u"5%OFF"_s), {u"50% OFF"_s, u"500 OFF"_s}},
        {db::likeTyped(u"C:\\%"_s), {u"C:\\TEMP"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.pattern), c.rows) << c.pattern.toStdString();
    EXPECT_EQ(db::longestLiteral(u"%ab\\%cd%e%"_s), u"ab%cd"_s);
    EXPECT_EQ(db::leadingLiteral(u"CAMISA P\\%LO%"_s), u"CAMISA P%LO"_s);
    EXPECT_EQ(db::leadingLiteral(u"%CAMISA%"_s), QString());
}

// The search scope plans once on PostgreSQL and leaves the connection as
// it found it, also when the statement inside fails or a transaction around
// it rolls back; on SQLite it does nothing.
TEST_F(Database, GenericPlansLastOnlyTheirScope)
{
    makeTable();
    const bool pg = engine() == db::Engine::PostgreSQL;
    auto mode = [&] { return pg ? db::scalar(db, u"SHOW plan_cache_mode"_s).toString() : QString(); };
    const QString before = mode();
    {
        const db::GenericPlans once(db);
        if (pg) {
            EXPECT_EQ(mode(), u"force_generic_plan"_s);
        }
        db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {1, u"A"_s});
    }
    EXPECT_EQ(mode(), before);
    EXPECT_THROW(
        {
            const db::GenericPlans once(db);
            db::exec(db, u"SELECT nothing FROM tbTeste"_s);
        },
        db::Error);
    EXPECT_EQ(mode(), before);
    {
        db::Transaction t(db);
        {
            const db::GenericPlans once(db);
            EXPECT_THROW(db::exec(db, u"SELECT nothing FROM tbTeste"_s), db::Error);
        }
    }
    EXPECT_EQ(mode(), before);
    EXPECT_EQ(db::scalar(db, u"SELECT Nome FROM tbTeste WHERE id = ?"_s, {1}).toString(), u"A"_s);
}

TEST_F(Database, TransactionRollsBackUnlessCommitted)
{
    makeTable();
    {
        db::Transaction t(db);
        db::exec(db, u"INSERT INTO tbTeste (id) VALUES (1)"_s);
    }
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 0);
    {
        db::Transaction t(db);
        db::exec(db, u"INSERT INTO tbTeste (id) VALUES (1)"_s);
        {
            db::Transaction inner(db);
            EXPECT_EQ(db::Transaction::depth(db), 2);
            db::exec(db, u"INSERT INTO tbTeste (id) VALUES (2)"_s);
        }   // inner rolled back alone
        t.commit();
    }
    EXPECT_EQ(db::Transaction::depth(db), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 1);
}

// Writes sent ahead (PostgreSQL: with the statement that follows them;
// SQLite: at once) are the transaction's like any other: the connection's
// next read sees them, another connection only after the commit; a failed
// one is thrown by the time the next statement (or the commit) returns,
// with its step's text, and nothing of the transaction is kept, even when
// the scope ended before its failure was read.
TEST_F(Database, WritesSentAheadAreTheTransactionsOwn)
{
    makeTable();
    QSqlDatabase other = m_test->openAnother(u"reader"_s);
    const QString insert = u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s;
    const auto countIn = [](QSqlDatabase c) { return db::scalar(c, u"SELECT COUNT(*) FROM tbTeste WHERE id > ?"_s, {0}).toInt(); };
    {
        db::SendAhead ahead(db);
        db::Transaction t(db);
        db::sendKept(db, insert, {1, u"ANA"_s});
        db::sendKept(db, insert, {2, u"BIA"_s});
        EXPECT_EQ(countIn(db), 2);
        db::sendKept(db, insert, {3, u"CAIO"_s});
        EXPECT_EQ(countIn(other), 0);
        t.commit();
        ahead.finish();
    }
    EXPECT_EQ(countIn(other), 3);

    // a key already taken: thrown at the read that follows, with the step's text
    {
        db::SendAhead ahead(db);
        db::Transaction t(db);
        const db::SendAhead::Label step(db, u"GRAVANDO"_s);
        try {
            db::sendKept(db, insert, {4, u"DUDA"_s});
            db::sendKept(db, insert, {1, u"ANA"_s});
            countIn(db);
            FAIL() << "no error";
        } catch (const db::Error& e) {
            if (engine() == db::Engine::PostgreSQL) {
                EXPECT_TRUE(e.message().startsWith(u"GRAVANDO: "_s)) << e.message().toStdString();
                EXPECT_EQ(e.code(), u"23505"_s);
            }
        }
    }
    EXPECT_EQ(countIn(db), 3);
    EXPECT_EQ(countIn(other), 3);

    // ... at the commit, which then keeps nothing
    {
        db::SendAhead ahead(db);
        db::Transaction t(db);
        EXPECT_THROW(
            {
                db::sendKept(db, insert, {5, u"EVA"_s});
                db::sendKept(db, insert, {2, u"BIA"_s});
                t.commit();
            },
            db::Error);
    }
    EXPECT_EQ(countIn(other), 3);

    // ... by the commit after the scope ended without reading it
    {
        db::Transaction t(db);
        EXPECT_THROW(
            {
                {
                    db::SendAhead ahead(db);
                    db::sendKept(db, insert, {6, u"FABI"_s});
                    db::sendKept(db, insert, {3, u"CAIO"_s});
                }
                t.commit();
            },
            db::Error);
    }
    EXPECT_EQ(countIn(other), 3);
    EXPECT_EQ(countIn(db), 3);   // the connection goes on

    // outside a transaction it is written at once
    {
        db::SendAhead ahead(db);
        db::sendKept(db, insert, {7, u"GUGA"_s});
        EXPECT_EQ(countIn(other), 4);
    }

    // a read sent ahead sees what was sent before it and gives its rows
    // when asked; after a failed write it gives none
    {
        db::SendAhead ahead(db);
        db::Transaction t(db);
        db::sendKept(db, insert, {8, u"HELO"_s});
        db::ReadAhead names(db, u"SELECT Nome FROM tbTeste WHERE id >= ? ORDER BY id"_s, {7});
        EXPECT_EQ(countIn(db), 5);
        const db::Rows rows = names.rows();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(1).value(0).toString(), u"HELO"_s);
        t.commit();
    }
    {
        db::SendAhead ahead(db);
        db::Transaction t(db);
        EXPECT_THROW(
            {
                db::sendKept(db, insert, {1, u"ANA"_s});
                db::ReadAhead names(db, u"SELECT Nome FROM tbTeste WHERE id >= ?"_s, {0});
                names.rows();
            },
            db::Error);
    }
    EXPECT_EQ(countIn(other), 5);
}

TEST_F(Database, ErrorsCarryTheDriverMessage)
{
    try {
        db::exec(db, u"SELECT * FROM tabela_que_nao_existe"_s);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.sql().contains(u"tabela_que_nao_existe"_s));
    }
}

// An engine's refusal is its first line: PostgreSQL goes on with the
// statement and its bound values, which stay out of messages (the statement
// is kept apart, the SQLSTATE as the error's code).
TEST_F(Database, ErrorsSayTheEnginesWordsWithoutTheStatement)
{
    makeTable();
    const QString secret = u"valor-que-nao-aparece"_s;
    try {
        db::exec(db, u"SELECT * FROM tbTeste WHERE Nome = ? AND coluna_que_nao_existe = 1"_s, {secret});
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(e.message().contains(QLatin1Char('\n'))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(u"LINE 1"_s)) << e.message().toStdString();
        EXPECT_FALSE(e.message().startsWith(u"ERROR:"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"coluna_que_nao_existe"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.sql().contains(u"coluna_que_nao_existe"_s));
        if (engine() == db::Engine::PostgreSQL) {
            EXPECT_EQ(e.code(), u"42703"_s);
        }
    }
}

// The drivers' refusals (English on both engines) said in Portuguese for
// the screen, each original written to the log beside it; the suite's own
// words stand as they are.
TEST_F(Database, DriverFailuresAreSaidInPortugueseWithTheOriginalInTheLog)
{
    makeTable();
    db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (1, 'A')"_s);
    db::exec(db, u"CREATE TABLE tbFilho (id INTEGER PRIMARY KEY, Pai INTEGER NOT NULL)"_s);
    struct Case {
        const char* name;
        QString statement;
        QString text;
    };
    const Case cases[] = {
        {"a key taken", u"INSERT INTO tbTeste (id, Nome) VALUES (1, 'B')"_s, u"Já existe um registro com este código ou chave"_s},
        {"a required column left empty", u"INSERT INTO tbFilho (id) VALUES (1)"_s, u"Um campo obrigatório ficou sem valor"_s},
        {"a table missing", u"SELECT * FROM tabela_que_nao_existe"_s,
         u"Tabela não encontrada no banco de dados (atualize o banco de dados com o Versix)"_s},
        {"a column missing", u"SELECT coluna_que_nao_existe FROM tbTeste"_s,
         u"Coluna não encontrada no banco de dados (atualize o banco de dados com o Versix)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::WarningCapture log;
        try {
            db::exec(db, c.statement);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(db::failureText(e), c.text) << e.message().toStdString();
            EXPECT_TRUE(log.joined().contains(c.text)) << log.joined().toStdString();
            EXPECT_TRUE(log.joined().contains(e.message())) << log.joined().toStdString();
        }
    }
    // an unknown refusal of the driver by its code; the suite's own words
    // (no driver code) and a raise of its procedures as they stand
    EXPECT_EQ(db::failureText(u"some new failure"_s, u"XX000"_s), u"Falha no banco de dados (código XX000)"_s);
    EXPECT_EQ(db::failureText(db::Error(u"Nota já cadastrada"_s)), u"Nota já cadastrada"_s);
    EXPECT_EQ(db::failureText(u"Estoque insuficiente"_s, u"P0001"_s), u"Estoque insuficiente"_s);
    EXPECT_EQ(db::failureText(std::runtime_error("Arquivo recusado")), u"Arquivo recusado"_s);
}

// A NUL in a text is refused alike on both engines before the statement
// runs (PostgreSQL's driver would send a broken statement, SQLite would keep
// a text that readers cut short).
TEST_F(Database, ANulInATextIsRefusedOnBothEngines)
{
    makeTable();
    const QString insert = u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, select = u"SELECT id FROM tbTeste WHERE Nome = ?"_s;
    db::Prepared prepared(db, insert), read(db, select);
    // every way a value reaches a statement, with a text of plain letters
    // and one of accented letters (each converted its own way)
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> routes{
        {"exec", [&](const QString& t) { db::exec(db, insert, {1, t}); }},
        {"execAffected", [&](const QString& t) { db::execAffected(db, insert, {1, t}); }},
        {"Prepared::exec", [&](const QString& t) { prepared.exec({1, t}); }},
        {"scalar", [&](const QString& t) { db::scalar(db, select, {t}); }},
        {"fetchAll", [&](const QString& t) { db::fetchAll(db, select, {t}); }},
        {"Prepared::records", [&](const QString& t) { read.records({t}); }},
    };
    for (const QString& text : {u"ANA"_s, u"JOÃO"_s}) {
        const QString withNul = text + QChar(u'\0') + u"BIA"_s;
        for (const auto& [name, run] : routes) {
            try {
                run(withNul);
                ADD_FAILURE() << name << " took " << text.toStdString();
            } catch (const db::Error& e) {
                EXPECT_EQ(e.message(), u"Um texto a gravar contém o caractere de controle NUL (código 0), que o banco de dados não guarda."_s)
                    << name;
            }
            run(text);   // the statement still runs with a text that has none
            db::exec(db, u"DELETE FROM tbTeste"_s);
        }
    }
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 0);
    db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {2, u"ANA\tBIA\n"_s});   // other controls are the boxes' to refuse
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbTeste"_s).toInt(), 1);
}

// The statements kept prepared (a Prepared's own, and those of the reads
// with values) follow what happens to their connection: a table changed by
// another connection gives them its new columns, a transaction rolled back
// leaves them working, a connection closed and opened again (through Qt or
// the layer) starts a session of its own, and two connections of one
// process each keep theirs.
TEST_F(Database, KeptStatementsFollowTheirConnection)
{
    makeTable();
    db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {1, u"ANA"_s});
    const QString select = u"SELECT * FROM tbTeste WHERE id >= ? ORDER BY id"_s;
    db::Prepared prepared(db, select);
    auto columns = [&](const QList<QSqlRecord>& rows) { return rows.isEmpty() ? -1 : rows.first().count(); };
    auto names = [](const QList<QSqlRecord>& rows) {
        QStringList n;
        for (const QSqlRecord& r : rows)
            n << r.value(u"Nome"_s).toString();
        return n;
    };
    QList<QSqlRecord> reused;
    prepared.records({0}, reused);
    ASSERT_EQ(columns(reused), 6);
    ASSERT_EQ(columns(db::fetchAll(db, select, {0})), 6);

    // a column added by another connection (the updater)
    {
        QSqlDatabase other = m_test->openAnother(u"updater"_s);
        db::exec(other, u"ALTER TABLE tbTeste ADD COLUMN Extra INTEGER"_s);
        db::exec(other, u"UPDATE tbTeste SET Extra = 7"_s);
    }
    db::close(u"updater"_s);
    prepared.records({0}, reused);
    ASSERT_EQ(columns(reused), 7);
    EXPECT_EQ(reused.first().value(u"Extra"_s).toInt(), 7);
    EXPECT_EQ(columns(prepared.records({0})), 7);
    const QList<QSqlRecord> kept = db::fetchAll(db, select, {0});
    ASSERT_EQ(columns(kept), 7);
    EXPECT_EQ(kept.first().value(u"Extra"_s).toInt(), 7);

    // a transaction rolled back, after a statement of it failed
    {
        db::Transaction t(db);
        db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {2, u"BIA"_s});
        EXPECT_EQ(names(prepared.records({0})), (QStringList{u"ANA"_s, u"BIA"_s}));
        EXPECT_THROW(db::fetchAll(db, u"SELECT Nenhuma FROM tbTeste WHERE id = ?"_s, {1}), db::Error);
        t.rollback();
    }
    EXPECT_EQ(names(prepared.records({0})), QStringList{u"ANA"_s});
    EXPECT_EQ(names(db::fetchAll(db, select, {0})), QStringList{u"ANA"_s});

    // two connections: each reads through statements of its own
    QSqlDatabase second = m_test->openAnother(u"second"_s);
    db::Prepared onSecond(second, select);
    {
        db::Transaction t(db);
        db::exec(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s, {3, u"CAIO"_s});
        EXPECT_EQ(names(prepared.records({0})), (QStringList{u"ANA"_s, u"CAIO"_s}));
        EXPECT_EQ(names(onSecond.records({0})), QStringList{u"ANA"_s});
        EXPECT_EQ(names(db::fetchAll(second, select, {0})), QStringList{u"ANA"_s});
        EXPECT_EQ(names(db::fetchAll(db, select, {0})), (QStringList{u"ANA"_s, u"CAIO"_s}));
        t.commit();
    }
    EXPECT_EQ(names(onSecond.records({0})), (QStringList{u"ANA"_s, u"CAIO"_s}));

    // the second connection closed and opened again through Qt: a new session
    second.close();
    ASSERT_TRUE(second.open());
    EXPECT_EQ(names(onSecond.records({1})), (QStringList{u"ANA"_s, u"CAIO"_s}));
    EXPECT_EQ(names(db::fetchAll(second, select, {1})), (QStringList{u"ANA"_s, u"CAIO"_s}));
    db::Prepared insert(second, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s);
    second.close();
    ASSERT_TRUE(second.open());
    insert.exec({4, u"DORA"_s});
    EXPECT_EQ(db::scalar(db, u"SELECT Nome FROM tbTeste WHERE id = ?"_s, {4}).toString(), u"DORA"_s);

    // closed by the layer: a statement of the connection gone is refused,
    // and the connection opened again under the name prepares anew
    const db::Settings settings = m_test->settings();
    second = QSqlDatabase();
    db::close(u"second"_s);
    EXPECT_THROW(onSecond.records({0}), db::Error);
    EXPECT_THROW(insert.exec({5, u"EVA"_s}), db::Error);
    second = db::open(settings, u"second"_s);
    EXPECT_EQ(names(db::fetchAll(second, select, {4})), QStringList{u"DORA"_s});
    EXPECT_EQ(names(db::Prepared(second, select).records({4})), QStringList{u"DORA"_s});
    second = QSqlDatabase();
    db::close(u"second"_s);
}

// An SQLite file that fails its check is refused at the open, untouched;
// without a check (work files, tests) it opens as before.
TEST_F(Database, ADamagedSqliteFileIsRefusedWhenChecked)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a fault of an SQLite file";
    makeTable();
    {
        db::Transaction t(db);
        db::Prepared ins(db, u"INSERT INTO tbTeste (id, Nome) VALUES (?, ?)"_s);
        for (int i = 1; i <= 3000; ++i)
            ins.exec({i, u"NOME %1"_s.arg(i)});
        t.commit();
    }
    db::Settings s = m_test->settings();
    for (const db::FileCheck check : {db::FileCheck::Quick, db::FileCheck::Full}) {
        s.fileCheck = check;
        EXPECT_NO_THROW(db::open(s, u"checked"_s));
        db::close(u"checked"_s);
    }
    testdb::damageSqlitePage(db, u"tbTeste"_s);
    const QByteArray before = testdb::fileDigest(s.database);
    for (const db::FileCheck check : {db::FileCheck::Quick, db::FileCheck::Full}) {
        s.fileCheck = check;
        try {
            db::open(s, u"checked"_s);
            ADD_FAILURE() << "opened";
        } catch (const db::DamagedDatabase& e) {
            EXPECT_EQ(e.file(), s.database);
            EXPECT_FALSE(e.problems().isEmpty());
            EXPECT_TRUE(e.message().startsWith(u"O banco de dados "_s + s.database + u" está danificado e não foi usado"_s));
        }
        EXPECT_FALSE(QSqlDatabase::contains(u"checked"_s));
    }
    EXPECT_EQ(testdb::fileDigest(s.database), before);
}

TEST_F(Database, PreparedStatementRunsManyTimes)
{
    makeTable();
    {
        db::Transaction t(db);
        db::Prepared ins(db, u"INSERT INTO tbTeste (id, Valor) VALUES (?, ?)"_s);
        for (int i = 1; i <= 100; ++i)
            ins.exec({i, Money::fromUnits(i).toDb()});
        t.commit();
    }
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT SUM(Valor) FROM tbTeste"_s)), Money::fromUnits(5050));
}

// A connection closed through Qt while the layer's statements were prepared
// on it is let go of when it ends: the last connection to the file gone,
// SQLite folds the write-ahead log back and removes it.
TEST_F(Database, ASqliteConnectionClosedThroughQtEndsWithItsStatements)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a handle of the SQLite library";
    QTemporaryDir dir;
    db::Settings s;
    s.engine = db::Engine::SQLite;
    s.database = dir.filePath(u"own.db"_s);
    {
        QSqlDatabase own = db::open(s, u"closedByQt"_s);
        db::exec(own, u"CREATE TABLE tbTeste (id INTEGER PRIMARY KEY)"_s);
        db::exec(own, u"INSERT INTO tbTeste (id) VALUES (?)"_s, {1});
        // a statement with values: the layer keeps it prepared
        EXPECT_EQ(db::scalar(own, u"SELECT COUNT(*) FROM tbTeste WHERE id >= ?"_s, {1}).toInt(), 1);
        EXPECT_TRUE(QFile::exists(s.database + u"-wal"_s));
        own.close();
    }
    db::close(u"closedByQt"_s);
    EXPECT_FALSE(QFile::exists(s.database + u"-wal"_s));
}

} // namespace
