#include "schema/procedures/Support.h"
#include "core/RowSet.h"
#include "core/DbRows.h"

#include "core/Counters.h"
#include "core/StatementCache.h"
#include "core/TextInput.h"
#include "schema/Catalogue.h"

#include <QMutex>
#include <QSqlField>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace schema::procedures::detail {

namespace {

struct ParamType {
    enum Kind { Text, Int, Bit, MoneyT, DateTime } kind = Text;
    int width = 0;
};

ParamType parseType(const QString& t)
{
    ParamType p;
    const QString l = t.toLower();
    if (l.startsWith(u"varchar"_s)) {
        p.kind = ParamType::Text;
        const int open = l.indexOf(u'(');
        if (open > 0)
            p.width = l.mid(open + 1, l.indexOf(u')') - open - 1).toInt();
    } else if (l == u"int"_s || l == u"integer"_s) {
        p.kind = ParamType::Int;
    } else if (l == u"bit"_s) {
        p.kind = ParamType::Bit;
    } else if (l == u"money"_s) {
        p.kind = ParamType::MoneyT;
    } else if (l == u"datetime"_s) {
        p.kind = ParamType::DateTime;
    }
    return p;
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return db::toDateTime(v);
}

QVariant convert(const QVariant& v, const ParamType& t)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (t.kind) {
    case ParamType::Text: {
        const QString s = v.toString();
        return textinput::cut(s, t.width);
    }
    case ParamType::Int:
        return v.toInt();
    case ParamType::Bit:
        return v.toBool() || v.toString() == u"1"_s;
    case ParamType::MoneyT:
        return QVariant::fromValue(toMoney(v));
    case ParamType::DateTime:
        return asDateTime(v);
    }
    return v;
}

QString normal(const QString& name)
{
    QString n = name.toLower();
    if (n.startsWith(u'@'))
        n.remove(0, 1);
    return n;
}

} // namespace

Money toMoney(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Money();
    const int t = v.typeId();
    if (t == qMetaTypeId<Money>())
        return v.value<Money>();
    if (t == QMetaType::Double || t == QMetaType::Float)
        return Money::fromRatio(qRound64(v.toDouble() * 1000000.0), 1000000);
    if (t == QMetaType::QString || t == QMetaType::QByteArray)
        return Money::parseSql(v.toString()).value_or(Money());
    return Money::fromUnits(v.toLongLong());
}

QString declaredName(const QString& name)
{
    static const QHash<QString, QString> byLower = [] {
        QHash<QString, QString> h;
        for (const QString& n : routineNames())
            h.insert(n.toLower(), n);
        return h;
    }();
    return byLower.value(name.toLower());
}

namespace {

// The declared parameters' types of a routine (by their lowercase names),
// read from its declaration once per process.
const QHash<QString, ParamType>& parameterTypes(const QString& routine)
{
    static QMutex lock;
    // a map's entries stay where they are as others are added
    static std::map<QString, QHash<QString, ParamType>> known;
    const QString key = routine.toLower();
    QMutexLocker l(&lock);
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    QHash<QString, ParamType> types;
    for (const QString& d : declarations().value(key)) {
        const int sp = d.indexOf(u' ');
        types.insert(d.left(sp).toLower(), parseType(d.mid(sp + 1)));
    }
    return known.emplace(key, std::move(types)).first->second;
}

} // namespace

Args::Args(const QString& routine, const QVariantMap& params) : m_routine(routine)
{
    const QHash<QString, ParamType>& types = parameterTypes(routine);
    m_values.reserve(params.size());
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString n = normal(it.key());
        const auto t = types.constFind(n);
        if (t == types.cend())
            throw ProcedureError(routine + u": parâmetro desconhecido @"_s + it.key());
        m_values.insert(n, convert(it.value(), *t));
    }
}

Args::Args(const QString& routine, const QHash<QString, QVariant>& lowerValues,
           std::initializer_list<std::pair<const char*, QVariant>> extra)
    : m_routine(routine)
{
    const QHash<QString, ParamType>& types = parameterTypes(routine);
    m_values.reserve(types.size());
    for (auto t = types.cbegin(); t != types.cend(); ++t)
        if (const auto v = lowerValues.constFind(t.key()); v != lowerValues.cend())
            m_values.insert(t.key(), convert(*v, *t));
    for (const auto& [name, value] : extra) {
        const QString n = normal(QString::fromLatin1(name));
        const auto t = types.constFind(n);
        if (t == types.cend())
            throw ProcedureError(routine + u": parâmetro desconhecido @"_s + QString::fromLatin1(name));
        m_values.insert(n, convert(value, *t));
    }
}

QVariant Args::lookup(const char* name) const
{
    // the names are the code's own ASCII texts: lowered as they are read
    const qsizetype n = qsizetype(qstrlen(name));
    QString key(n, Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = name[i];
        out[i] = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return m_values.value(key);
}


bool Args::isNull(const char* name) const
{
    const QVariant v = lookup(name);
    return !v.isValid() || v.isNull();
}
QVariant Args::value(const char* name) const { return lookup(name); }
QString Args::str(const char* name) const { return lookup(name).toString(); }
int Args::integer(const char* name) const { return lookup(name).toInt(); }
bool Args::flag(const char* name) const { return lookup(name).toBool(); }
Money Args::money(const char* name) const { return toMoney(lookup(name)); }
QDateTime Args::dateTime(const char* name) const { return asDateTime(lookup(name)); }

namespace {

// The catalogue's column of table.column, looked up once per process.
const ColumnDef& columnOf(const QString& table, const QString& column)
{
    static QMutex lock;
    static QHash<QString, const ColumnDef*> known;
    const QString key = table.toLower() + u'.' + column.toLower();
    QMutexLocker l(&lock);
    if (const auto it = known.constFind(key); it != known.cend())
        return **it;
    const TableDef* t = Catalogue::current().table(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c)
        throw std::logic_error(("column not in the catalogue: " + table + u'.' + column).toStdString());
    known.insert(key, c);
    return *c;
}

QVariant convertFor(const ColumnDef* c, const QVariant& v);

} // namespace

QVariant forColumn(const QString& table, const QString& column, const QVariant& v)
{
    return convertFor(&columnOf(table, column), v);
}

namespace {

// Whether the value already has the form convertFor gives it for the column
// (null, a text that fits, a Money, a whole number, a date-time): it is then
// bound as it stands.
bool inColumnForm(const ColumnDef* c, const QVariant& v)
{
    if (!v.isValid())
        return true;
    const int t = v.typeId();
    // a null text (a column read back empty) is bound as NULL as it stands
    if (t == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
        return true;
    // a null of another kind is converted (QVariant::isNull of the kinds
    // below, none a pointer, read straight: every value of every row asks)
    if (v.data_ptr().is_null)
        return false;
    switch (c->type) {
    case db::ColumnType::VarChar:
    case db::ColumnType::Char:
    case db::ColumnType::Text:
        return t == QMetaType::QString && (c->length <= 0 || static_cast<const QString*>(v.constData())->size() <= c->length);
    case db::ColumnType::Money:
        return t == qMetaTypeId<Money>();
    case db::ColumnType::Bit:
        // a flag given as 0 or 1
        return t == QMetaType::Int && (*static_cast<const int*>(v.constData()) == 0 || *static_cast<const int*>(v.constData()) == 1);
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt:
    case db::ColumnType::BigInt:
    case db::ColumnType::Identity:
        // bound as the same whole number as its conversion
        return t == QMetaType::LongLong || t == QMetaType::Int;
    case db::ColumnType::Date:
    case db::ColumnType::DateTime:
        return t == QMetaType::QDateTime;
    default:
        return false;
    }
}

QVariant convertFor(const ColumnDef* c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (c->type) {
    case db::ColumnType::VarChar:
    case db::ColumnType::Char:
    case db::ColumnType::Text: {
        // a text that fits its column, as it stands
        if (v.typeId() == QMetaType::QString && (c->length <= 0 || static_cast<const QString*>(v.constData())->size() <= c->length))
            return v;
        QString s;
        if (v.typeId() == QMetaType::Bool)
            s = v.toBool() ? u"1"_s : u"0"_s;
        else if (v.typeId() == qMetaTypeId<Money>())
            s = v.value<Money>().toDecimalString(4);
        else
            s = v.toString();
        return QVariant(textinput::cut(s, c->length));
    }
    case db::ColumnType::Money:
        return QVariant::fromValue(toMoney(v));
    case db::ColumnType::Bit:
        return (v.toBool() || v.toString() == u"1"_s) ? 1 : 0;
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt:
    case db::ColumnType::BigInt:
    case db::ColumnType::Identity:
        if (v.typeId() == qMetaTypeId<Money>())
            return qlonglong(v.value<Money>().rounded(0, Money::Rounding::HalfAwayFromZero).units());
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().toLongLong();
        return v.toLongLong();
    case db::ColumnType::Float:
        if (v.typeId() == qMetaTypeId<Money>())
            return double(v.value<Money>().raw()) / Money::Scale;
        return v.toDouble();
    case db::ColumnType::Date:
    case db::ColumnType::DateTime:
        return asDateTime(v);
    default:
        return v;
    }
}

// How many of the rows left a writer's next statement takes. SQLite: a
// multiple of 8 rows up to 64, then the rest: two statements for a document
// of up to 64 rows, of at most sixteen sizes. PostgreSQL: every statement is
// a round trip to the server, so up to 1,024 rows go in one (a kept
// statement for each size met; a job of thousands, an inventory's
// movements, in a few).
qsizetype rowsAStatement(bool sqlite, qsizetype left)
{
    if (!sqlite)
        return std::min<qsizetype>(1024, left);
    return left >= 8 ? std::min<qsizetype>(64, left - left % 8) : left;
}

// Each value of a row in its column's form, where it is not already.
void inColumnForms(QVariantList& row, const QList<const ColumnDef*>& defs)
{
    for (qsizetype i = 0; i < row.size(); ++i)
        if (!inColumnForm(defs.at(i), row.at(i)))
            row[i] = convertFor(defs.at(i), row.at(i));
}

} // namespace

namespace {
QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList idents, marks;
    for (const QString& c : columns) {
        idents << ddl::ident(c);
        marks << u"?"_s;
    }
    return u"INSERT INTO "_s + table + u" ("_s + idents.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')';
}
} // namespace

// The statement and the columns of an insert into a table of those
// columns, made once per process (the routines write rows of the same
// columns again and again), with its statements of many rows, made once for
// each count of rows.
struct InsertShape {
    QString sql;
    QList<const ColumnDef*> defs;

    // The INSERT of n rows of these columns.
    QString rowsSql(qsizetype n) const
    {
        QMutexLocker l(&lock);
        if (const auto it = many.constFind(n); it != many.cend())
            return *it;
        const qsizetype tupleAt = sql.lastIndexOf(u" VALUES "_s) + 8;
        const QString tuple = sql.mid(tupleAt);
        QString text = sql.left(tupleAt);
        for (qsizetype r = 0; r < n; ++r) {
            if (r > 0)
                text += u", "_s;
            text += tuple;
        }
        many.insert(n, text);
        return text;
    }

    // The INSERT of n rows whose columns at constantAt (rising) take the
    // first values bound, the same in every row, and the other columns the
    // values after them, row after row (SQLite's numbered places).
    QString sharedRowsSql(const QList<qsizetype>& constantAt, qsizetype n) const
    {
        QMutexLocker l(&lock);
        QHash<qsizetype, QString>& bySize = shared[constantAt];
        if (const auto it = bySize.constFind(n); it != bySize.cend())
            return *it;
        const qsizetype tupleAt = sql.lastIndexOf(u" VALUES "_s) + 8;
        const qsizetype columns = defs.size(), k = constantAt.size(), m = columns - k;
        QString text = sql.left(tupleAt);
        for (qsizetype r = 0; r < n; ++r) {
            text += r > 0 ? u", ("_s : u"("_s;
            qsizetype constant = 0, other = 0;
            for (qsizetype c = 0; c < columns; ++c) {
                if (c > 0)
                    text += u", "_s;
                const bool isConstant = constant < k && constantAt.at(constant) == c;
                text += u'?' + QString::number(isConstant ? 1 + constant++ : 1 + k + r * m + other++);
            }
            text += u')';
        }
        bySize.insert(n, text);
        return text;
    }

private:
    mutable QMutex lock;
    mutable QHash<qsizetype, QString> many;
    // by the shared columns' places, then by the count of rows
    mutable QHash<QList<qsizetype>, QHash<qsizetype, QString>> shared;
};

namespace {

std::shared_ptr<const InsertShape> insertShape(const QStringList& tableAndColumns)
{
    static QMutex lock;
    static QHash<QStringList, std::shared_ptr<const InsertShape>> known;
    {
        QMutexLocker l(&lock);
        if (const auto it = known.constFind(tableAndColumns); it != known.cend())
            return *it;
    }
    const QString table = tableAndColumns.first();
    const QStringList columns = tableAndColumns.mid(1);
    auto shape = std::make_shared<InsertShape>();
    shape->sql = insertSql(table, columns);
    for (const QString& c : columns)
        shape->defs << &columnOf(table, c);
    QMutexLocker l(&lock);
    known.insert(tableAndColumns, shape);
    return shape;
}

} // namespace

void insertRow(QSqlDatabase db, const QString& table, const Values& values)
{
    QStringList key;
    key.reserve(values.size() + 1);
    key << table;
    for (const auto& value : values)
        key << value.first;
    const std::shared_ptr<const InsertShape> shape = insertShape(key);
    QVariantList vals;
    vals.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        vals << convertFor(shape->defs.at(i), values.at(i).second);
    db::sendKept(db, shape->sql, vals);
}

RowWriter::RowWriter(QSqlDatabase db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    // the statement and the columns' types made once per process, as
    // insertRow's
    m_shape = insertShape(QStringList{table} + columns);
    m_sql = m_shape->sql;
    m_defs = m_shape->defs;
}

void RowWriter::write(QVariantList values)
{
    // each row's values take their columns' forms where they stand: a
    // routine writes thousands of rows through one writer
    inColumnForms(values, m_defs);
    db::sendKept(m_db, m_sql, values);
}

void RowWriter::writeRows(QList<QVariantList> rows, const QList<qsizetype>& columns, QList<QVariantList>* kept)
{
    // each row's values take their columns' forms where they stand
    if (kept)
        kept->reserve(kept->size() + rows.size());
    for (QVariantList& row : rows) {
        inColumnForms(row, m_defs);
        if (kept) {
            QVariantList taken;
            taken.reserve(columns.size());
            for (const qsizetype c : columns)
                taken << row.at(c);
            kept->append(std::move(taken));
        }
    }
    const bool sqlite = db::engineOf(m_db) == db::Engine::SQLite;
    for (qsizetype at = 0; at < rows.size();) {
        const qsizetype n = rowsAStatement(sqlite, rows.size() - at);
        if (sqlite) {
            // bound from the rows as they stand
            db::sendKeptRows(m_db, m_shape->rowsSql(n), rows, at, n);
        } else {
            QVariantList values;
            values.reserve(n * m_defs.size());
            for (qsizetype r = 0; r < n; ++r)
                for (QVariant& v : rows[at + r])
                    values << std::move(v);
            db::sendKept(m_db, m_shape->rowsSql(n), values);
        }
        at += n;
    }
}

void RowWriter::writeRowsSharing(const QList<qsizetype>& constantAt, QVariantList constants, QList<QVariantList> rows,
                                 const QList<qsizetype>& columns, QList<QVariantList>* kept)
{
    const qsizetype width = m_defs.size(), k = constantAt.size();
    if (constants.size() != k)
        throw std::logic_error("a value for every shared column");
    // each column's place among the constants (>= 0) or the others (< 0: -1 - place)
    QList<qsizetype> placeOf(width);
    for (qsizetype c = 0, constant = 0, other = 0; c < width; ++c)
        placeOf[c] = constant < k && constantAt.at(constant) == c ? constant++ : -1 - other++;
    // each value in its column's form, where it is not already
    QList<const ColumnDef*> constantDefs, otherDefs;
    constantDefs.reserve(k);
    otherDefs.reserve(width - k);
    for (qsizetype c = 0; c < width; ++c)
        (placeOf.at(c) >= 0 ? constantDefs : otherDefs) << m_defs.at(c);
    inColumnForms(constants, constantDefs);
    if (db::engineOf(m_db) != db::Engine::SQLite) {
        // every row whole (one statement of many rows, one round trip)
        QList<QVariantList> whole;
        whole.reserve(rows.size());
        for (QVariantList& row : rows) {
            QVariantList w;
            w.reserve(width);
            for (qsizetype c = 0; c < width; ++c)
                w << (placeOf.at(c) >= 0 ? constants.at(placeOf.at(c)) : std::move(row[-1 - placeOf.at(c)]));
            whole << std::move(w);
        }
        writeRows(std::move(whole), columns, kept);
        return;
    }
    // each row's values take their columns' forms where they stand
    if (kept)
        kept->reserve(kept->size() + rows.size());
    for (QVariantList& row : rows) {
        if (row.size() != otherDefs.size())
            throw std::logic_error("a value for every column not shared");
        inColumnForms(row, otherDefs);
        if (kept) {
            QVariantList taken;
            taken.reserve(columns.size());
            for (const qsizetype c : columns)
                taken << (placeOf.at(c) >= 0 ? constants.at(placeOf.at(c)) : row.at(-1 - placeOf.at(c)));
            kept->append(std::move(taken));
        }
    }
    // the shared values bound first, once a statement
    for (qsizetype at = 0; at < rows.size();) {
        const qsizetype n = rowsAStatement(true, rows.size() - at);
        QList<QVariantList> bound;
        bound.reserve(n + 1);
        bound << constants;
        for (qsizetype r = 0; r < n; ++r)
            bound << std::move(rows[at + r]);
        db::sendKeptRows(m_db, m_shape->sharedRowsSql(constantAt, n), bound, 0, n + 1);
        at += n;
    }
}

QList<qsizetype> RowWriter::placesOf(const QStringList& columns) const
{
    QList<qsizetype> at;
    for (const QString& c : columns)
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(c, Qt::CaseInsensitive) == 0) {
                at << i;
                break;
            }
    if (at.size() != columns.size())
        throw std::logic_error("a column is not among the writer's");
    return at;
}

qint64 lockCounter(QSqlDatabase db, const QString& name, const QString& key)
{
    return counters::lock(db, name, key);
}

void setCounter(QSqlDatabase db, const QString& name, const QString& key, qint64 value)
{
    counters::set(db, name, key, value);
}

QDateTime serverNow(QSqlDatabase db)
{
    const db::Dialect d = db::Dialect::of(db);
    // SQLite's moment of the dialect with its modifier bound: a statement
    // with a value is kept prepared (every document reads the time)
    if (d.isSqlite()) {
        const QVariant v = db::scalarKept(db, u"SELECT strftime('%Y-%m-%dT%H:%M:%f', 'now', ?)"_s, {u"localtime"_s});
        // its one form, yyyy-MM-ddTHH:mm:ss.zzz, read digit by digit (every
        // document reads the time); any other through the general reading
        if (v.typeId() == QMetaType::QString) {
            const QString& t = *static_cast<const QString*>(v.constData());
            const auto at = [&t](qsizetype i, qsizetype n) {
                int out = 0;
                for (qsizetype k = i; k < i + n; ++k) {
                    const char16_t c = t.at(k).unicode();
                    if (c < u'0' || c > u'9')
                        return -1;
                    out = out * 10 + int(c - u'0');
                }
                return out;
            };
            if (t.size() == 23 && t.at(4) == u'-' && t.at(7) == u'-' && t.at(10) == u'T' && t.at(13) == u':' && t.at(16) == u':'
                && t.at(19) == u'.') {
                const int y = at(0, 4), mo = at(5, 2), dd = at(8, 2), h = at(11, 2), mi = at(14, 2), sec = at(17, 2), ms = at(20, 3);
                const QDate day(y, mo, dd);
                const QTime time(h, mi, sec, ms);
                if (y > 0 && mo >= 0 && dd >= 0 && h >= 0 && mi >= 0 && sec >= 0 && ms >= 0 && day.isValid() && time.isValid())
                    return QDateTime(day, time);
            }
        }
        return db::toDateTime(v);
    }
    return db::toDateTime(db::scalarKept(db, serverNowSql(d)));
}

QString serverNowSql(const db::Dialect& d) { return u"SELECT "_s + d.currentDateTime(); }

QString numericText(const db::Dialect& d, const QString& column)
{
    return d.digitsAsInteger(column);
}

namespace {
// the log rows kept on this thread's connections (innermost first)
thread_local LogRows* t_logRows = nullptr;

QString logRowsSql(const db::Dialect& d, qsizetype rows)
{
    QString sql = u"INSERT INTO tbLogSystem (Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) VALUES "_s;
    const QString tuple = u"(?, ?, ?, "_s + d.currentDateTime() + u", ?, ?, ?)"_s;
    for (qsizetype i = 0; i < rows; ++i)
        sql += (i ? u", "_s : QString()) + tuple;
    return sql;
}

// The statement of that many log rows, made once per engine and count.
QString logInsert(const db::Dialect& d, qsizetype rows)
{
    static QMutex lock;
    static QHash<QPair<QString, qsizetype>, QString> made;
    const QPair<QString, qsizetype> key(d.currentDateTime(), rows);
    QMutexLocker l(&lock);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    return *made.insert(key, logRowsSql(d, rows));
}
} // namespace

LogRows::LogRows(QSqlDatabase db) : m_db(db), m_outer(t_logRows) { t_logRows = this; }

LogRows::~LogRows() { t_logRows = m_outer; }

void LogRows::flush()
{
    if (m_values.isEmpty())
        return;
    // a statement for each count of rows: the routines write few counts
    db::sendKept(m_db, logInsert(db::Dialect::of(m_db), m_values.size() / 6), m_values);
    m_values.clear();
}

void writeLog(QSqlDatabase db, const LogContext& ctx, const QString& operacao)
{
    const db::Dialect d = db::Dialect::of(db);
    // the log's columns, looked up once
    static const ColumnDef* const sistema = &columnOf(u"tbLogSystem"_s, u"Sistema"_s);
    static const ColumnDef* const usuario = &columnOf(u"tbLogSystem"_s, u"Usuario"_s);
    static const ColumnDef* const terminal = &columnOf(u"tbLogSystem"_s, u"Terminal"_s);
    static const ColumnDef* const computador = &columnOf(u"tbLogSystem"_s, u"Computador"_s);
    static const ColumnDef* const ip = &columnOf(u"tbLogSystem"_s, u"IP"_s);
    const QVariantList row{convertFor(sistema, ctx.sistema), convertFor(usuario, ctx.usuario), operacao,
                           convertFor(terminal, ctx.terminal), convertFor(computador, ctx.computador), convertFor(ip, ctx.ip)};
    for (LogRows* kept = t_logRows; kept; kept = kept->m_outer)
        if (kept->m_db.connectionName() == db.connectionName()) {
            kept->m_values += row;
            return;
        }
    // written by every routine step: a kept statement
    db::runKept(db, logInsert(d, 1), row);
}

QString dmy(const QDateTime& dt)
{
    const QDate d = dt.date();
    const int y = d.year(), m = d.month(), day = d.day();
    if (!d.isValid() || y < 1 || y > 9999)
        return d.toString(u"dd/MM/yyyy"_s);
    // every document's log rows name its day: written digit by digit
    QString out(10, Qt::Uninitialized);
    QChar* c = out.data();
    const auto two = [&c](int v) {
        *c++ = QLatin1Char(char('0' + v / 10));
        *c++ = QLatin1Char(char('0' + v % 10));
    };
    two(day);
    *c++ = u'/';
    two(m);
    *c++ = u'/';
    two(y / 100);
    two(y % 100);
    return out;
}

QString pad(qint64 n, int width) { return QString::number(n).rightJustified(width, u'0'); }

QString company(const QString& store) { return u"00"_s + store; }

bool everyStore(const QString& loja) { return loja.isEmpty() || loja == u"%%"_s || loja == u"%"_s; }

QString storeCondition(const QString& column, const QString& loja, QVariantList& params)
{
    if (everyStore(loja))
        return QString();
    params << loja;
    return u" AND "_s + column + u" LIKE ? ESCAPE '\\'"_s;
}


QString firstHour(const QString& hi) { return hi.isEmpty() ? u""_s : hi; }   // never null: a null would match nothing

QString lastHour(const QString& hf)
{
    const QString h = hf.trimmed();
    if (h.isEmpty())
        return u"99:99:99"_s;
    return h.size() == 5 && h.at(2) == u':' ? h + u":59"_s : h;
}

QString withinHours(const QString& column)
{
    const QString hour = u"SUBSTR(COALESCE("_s + column + u", ''), 1, 8)"_s;
    return hour + u" >= ? AND "_s + hour + u" <= ?"_s;
}

QString issuedSales(const SalesFilter& f, QVariantList& params)
{
    params << wholeDays(f.from, f.to) << firstHour(f.hi) << lastHour(f.hf) << f.caixa << f.operador;
    return u"n.Status = 1 AND n.Cancelado = 0 AND n.Cupom = 1 AND COALESCE(n.Transferencia, 0) = 0 AND n.Vlrnfi "_s
           + (f.ranking ? u">="_s : u">"_s)
           + u" 0 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND "_s + withinHours(u"n.Horven"_s)
           + u" AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\' AND COALESCE(n.Codcai, '') LIKE ? ESCAPE '\\'"_s
           + storeCondition(u"n.Codloj"_s, f.loja, params);
}

Result rowsOf(QList<QSqlRecord> rows)
{
    Result r;
    r.rows = std::move(rows);
    return r;
}

QSqlRecord record(const QStringList& names, const QVariantList& values)
{
    return recordOf(names, values);
}

bool sqliteTriggersCurrent(QSqlDatabase db, const QList<NamedTrigger>& triggers)
{
    for (const NamedTrigger& t : triggers)
        if (db::scalar(db, u"SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND name = ?"_s, {t.name}).toString() != t.sql)
            return false;
    return true;
}

bool pgFunctionCurrent(QSqlDatabase db, const QString& function, const QString& body, const QStringList& settings)
{
    const std::optional<QSqlRecord> r =
        db::fetchOne(db, u"SELECT prosrc, array_to_string(proconfig, ',') FROM pg_proc WHERE proname = ?"_s, {function});
    return r && r->value(0).toString() == body && r->value(1).toString() == settings.join(u',');
}

bool pgTriggerExists(QSqlDatabase db, const QString& trigger)
{
    return db::scalar(db, u"SELECT COUNT(*) FROM pg_trigger WHERE tgname = ? AND NOT tgisinternal"_s, {trigger}).toInt() != 0;
}

} // namespace schema::procedures::detail
