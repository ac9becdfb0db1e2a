#pragma once
// The few places where SQLite and PostgreSQL differ, in one helper. All other
// SQL of the suite is written once and runs on both: LIMIT, ||, COALESCE,
// CASE, ON CONFLICT, RETURNING, window functions, CREATE TEMP TABLE.
//
// Conventions both engines share:
//  - identifiers are written unquoted (PostgreSQL folds them to lower case,
//    SQLite ignores case), so "Prodto.Codprd" and "prodto.codprd" are one name;
//  - flags (bit) are SMALLINT 0/1, never booleans;
//  - money and exact decimals are BIGINT holding value x 10000 (Money);
//  - dates travel as bound QDate/QDateTime; SQLite keeps every date and
//    date-time as ISO text in one form, "yyyy-MM-ddTHH:mm:ss.zzz" (a date is
//    its midnight), so "=" and "<" on the text are "=" and "<" on the instant;
//  - a WHERE clause compares a date column bare, with a half-open range of
//    bound values (core/DateRange.h) or with another bare column, never
//    through a function of the column: so the column's indexes serve it;
//  - text sorts without regard to case and accents, while "=" stays exact:
//    on PostgreSQL character columns carry COLLATE ci_ai; an SQLite file
//    declares no custom collation or function (so the sqlite3 shell and the
//    other SQLite tools open it), and the queries that order or compare text
//    by size say so through ciOrder(); searches that must ignore case and
//    accents go through ciEquals()/ciLike() on both engines.

#include "core/Db.h"

#include <QString>
#include <QVariantList>

namespace db {

enum class ColumnType {
    VarChar,   // varchar(n) / char(n)
    Char,
    Text,      // text, ntext, varchar(max)
    Integer,   // int
    SmallInt,  // smallint, tinyint
    BigInt,
    Bit,       // flag 0/1
    Money,     // money, smallmoney, decimal/numeric with up to 4 decimals: BIGINT x 10000
    Float,     // float, real: not for money
    Date,
    DateTime,
    Time,
    Blob,      // image, varbinary
    Identity,  // int identity: an auto-numbered integer key
};

class Dialect {
public:
    explicit Dialect(Engine e) : m_engine(e) {}
    static Dialect of(const QSqlDatabase& db) { return Dialect(engineOf(db)); }

    Engine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == Engine::SQLite; }
    bool isPostgres() const { return m_engine == Engine::PostgreSQL; }

    // DDL type for a column (without NULL/DEFAULT).
    QString columnType(ColumnType t, int length = 0) const;
    // Collation clause of character columns: COLLATE ci_ai on PostgreSQL,
    // none on SQLite (nothing stored in the file may name ci_ai).
    QString textCollation() const { return isPostgres() ? QStringLiteral("COLLATE ci_ai") : QString(); }

    // Current date (its midnight) and date-time of the server, local time,
    // in the form date columns keep.
    QString currentDate() const;
    QString currentDateTime() const;
    // dateExpr + days (an integer expression), as a date (its midnight, in
    // the form date columns keep).
    QString addDays(const QString& dateExpr, const QString& daysExpr) const;
    // Whole days from a to b (b - a); a comes first in the text, so "?"
    // placeholders bind in argument order.
    QString daysBetween(const QString& a, const QString& b) const;
    // Whole seconds from the date-time a to b (b - a, fractions of a second
    // dropped from both), as an integer; a comes first in the text.
    QString secondsBetween(const QString& a, const QString& b) const;
    // The date part of a date or date-time expression: for the values a
    // query returns, and as a bound of a range on another column
    // (col >= dateOf(x) AND col < addDays(dateOf(x), 1)).
    QString dateOf(const QString& expr) const;
    QString year(const QString& expr) const;
    QString month(const QString& expr) const;
    QString day(const QString& expr) const;

    // A text expression ordered without regard to case and accents, for
    // ORDER BY, MIN/MAX and <, > on text: the column's own collation on
    // PostgreSQL, the ci_ai collation of the connection on SQLite.
    QString ciOrder(const QString& expr) const
    {
        return isSqlite() ? expr + QStringLiteral(" COLLATE ci_ai") : expr;
    }
    // Case- and accent-insensitive comparisons (same text on both engines).
    QString ciFold(const QString& expr) const { return QStringLiteral("ci_ai(") + expr + QLatin1Char(')'); }
    QString ciEquals(const QString& expr, const QString& rhs) const { return ciFold(expr) + QStringLiteral(" = ") + ciFold(rhs); }
    // LIKE with the escape character "\" on both engines (PostgreSQL's
    // default, none on SQLite): patterns are built with the functions below.
    QString ciLike(const QString& expr, const QString& pattern) const
    {
        return ciFold(expr) + QStringLiteral(" LIKE ") + ciFold(pattern) + QStringLiteral(" ESCAPE '\\'");
    }
    QString like(const QString& expr, const QString& pattern) const
    {
        return expr + QStringLiteral(" LIKE ") + pattern + QStringLiteral(" ESCAPE '\\'");
    }
    // A search by part of a text column that has a text index in the
    // catalogue (textIndexName): ciLike(alias.column, ?) with the pattern,
    // reached through the index: on SQLite the column's FTS5 trigram table,
    // on PostgreSQL its pg_trgm index. Appends the condition's values to
    // params.
    QString textLike(const QString& table, const QString& alias, const QString& column, const QString& pattern,
                     QVariantList& params) const;
    // Only the narrowing by the index, for a pattern matched against a text
    // that begins with the column followed by a blank ("name reference
    // brand"): rows whose column begins with what the pattern fixes at its
    // start, or is exactly a part of it that ends at a blank. Empty when the
    // pattern begins with a wildcard.
    QString textLeads(const QString& table, const QString& alias, const QString& column, const QString& pattern,
                      QVariantList& params) const;

    // Text of an expression, and an expression as an integer.
    QString toText(const QString& expr) const;
    QString toInteger(const QString& expr) const;
    // A code kept as text, as an integer; null when it is not all digits
    // (so the highest of such codes skips the others).
    QString digitsAsInteger(const QString& expr) const;
    // Left-pads expr with ch to width n (inputs no longer than n).
    QString leftPad(const QString& expr, int n, QChar ch) const;
    QString greatest(const QString& a, const QString& b) const;
    QString least(const QString& a, const QString& b) const;
    QString stringAgg(const QString& expr, const QString& separatorLiteral) const;
    // Suffix of a SELECT that locks the rows it reads until the transaction
    // ends (PostgreSQL); SQLite's BEGIN IMMEDIATE already holds the write lock.
    QString forUpdate() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }
    // Quotes an identifier (for reserved words such as "user").
    static QString quoteIdentifier(const QString& name);

private:
    Engine m_engine;
};

// The text index of a column (FTS5 table on SQLite, pg_trgm index on
// PostgreSQL): "TX_" + table + "_" + column.
QString textIndexName(const QString& table, const QString& column);

// LIKE patterns for ciLike() and like() (escape character "\"):
// the text as it stands, its wildcards and escape character escaped;
QString likeLiteral(const QString& text);
// the text anywhere ("%" + literal + "%"), and at the start (literal + "%");
QString likeContains(const QString& text);
QString likeStartsWith(const QString& text);
// a pattern typed with its own wildcards: only the escape character escaped;
QString likeTyped(const QString& pattern);
// the longest run of literal characters of a pattern, unescaped;
QString longestLiteral(const QString& pattern);
// what a pattern fixes at the start of the text, up to its first wildcard,
// unescaped (empty when it begins with a wildcard).
QString leadingLiteral(const QString& pattern);

// The text an FTS5 text index holds for a value: the value between the
// marks of its start and end (so a phrase of the index finds a start, or
// the whole value, too). The catalogue writes the same from SQL.
inline constexpr char16_t kTextStart = u'\x02';
inline constexpr char16_t kTextEnd = u'\x03';

} // namespace db
