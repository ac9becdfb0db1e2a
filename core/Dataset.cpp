/*
 * Runs named queries, commands and stored routines over a named connection and keeps the fetched
 * rows in memory. Open and ExecSQL resolve the connection, ask the dataset's function for the text
 * in that connection's dialect, and have bindNamed turn its ":name" placeholders into positional
 * ones. Open keeps the rows for value() to read until the next Open, ExecSQL or Close. A
 * DataModule owns a set of such datasets and finds them by name, ignoring case.
 */
#include "core/Dataset.h"

#include "core/Db.h"
#include "core/ProcedureCall.h"
#include "core/Tconexao.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace {

bool nameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool namePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Calls f(start, length) for every ":name" outside quoted text.
template <typename F>
void forEachPlaceholder(const QString& text, F f)
{
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled quote inside a literal needs no case of its own: in 'it''s' the second quote
        // closes and the third reopens, with nothing scanned between them.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Both colons of a PostgreSQL cast such as x::date are passed over: the first is not
        // followed by a name, the second has a colon before it. In 12:30 the digit cannot start a
        // name.
        if (c != u':' || i + 1 >= text.size() || !nameStart(text[i + 1]) || (i > 0 && text[i - 1] == u':'))
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && namePart(text[j]))
            ++j;
        f(i, j - i);
        // Stops on the name's last character, since the loop's own step moves past it.
        i = j - 1;
    }
}

QVariant bindValue(const QVariant& v)
{
    // A date is bound as midnight of its day; a null variant and other types go through unchanged.
    if (v.typeId() == QMetaType::QDate && !v.isNull())
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

} // namespace

Dataset::Dataset(QString name, QString connectionName, SqlText sql)
    : m_name(std::move(name)), m_connection(std::move(connectionName)), m_sql(std::move(sql))
{
}

Dataset::Dataset(QString name, QString connectionName, const QString& sql)
    : Dataset(std::move(name), std::move(connectionName), [sql](const db::Dialect&) { return sql; })
{
}

Dataset Dataset::procedure(QString name, QString connectionName, QString routine)
{
    // The SQL text stays empty, which is why ExecSQL refuses such a dataset and paramNames returns
    // no names for it.
    Dataset d(std::move(name), std::move(connectionName), QString());
    d.m_routine = std::move(routine);
    return d;
}

QSqlDatabase Dataset::connection() const
{
    if (!QSqlDatabase::contains(m_connection))
        throw db::Error(QStringLiteral("conexão não aberta: ") + m_connection + QStringLiteral(" (") + m_name + QStringLiteral(")"));
    return db::connection(m_connection);
}

QString Dataset::sql() const
{
    // The text depends on the dialect, so even reading it, or paramNames of a query, throws while
    // the connection is not open.
    return m_sql(db::Dialect::of(connection()));
}

QStringList Dataset::placeholders(const QString& text)
{
    QStringList names;
    forEachPlaceholder(text, [&](qsizetype at, qsizetype length) {
        const QString n = text.mid(at + 1, length - 1);
        // A name used twice is listed once, in the spelling of its first use.
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    });
    return names;
}

QStringList Dataset::paramNames() const
{
    return isProcedure() ? QStringList() : placeholders(sql());
}

// Values are appended in the order of the placeholders, not of the map, and a repeated name is
// bound again: "A = :x AND B = :y OR C = :x" becomes "A = ? AND B = ? OR C = ?" with x, y, x. The
// caller passes an empty list.
QString Dataset::bindNamed(const QString& text, const QVariantMap& params, QVariantList& values)
{
    QHash<QString, QVariant> given;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        QString key = it.key();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        // Keys match without case or leading colon, so ":Loja" and "loja" are one parameter; if
        // both are given, the later in map order wins.
        given.insert(key.toLower(), it.value());
    }
    QString out;
    QSet<QString> used;
    qsizetype last = 0;
    forEachPlaceholder(text, [&](qsizetype at, qsizetype length) {
        const QString n = text.mid(at + 1, length - 1);
        const auto v = given.constFind(n.toLower());
        if (v == given.constEnd())
            throw std::invalid_argument(("parâmetro não informado: " + n).toStdString());
        used.insert(n.toLower());
        out += text.mid(last, at - last);
        out += u'?';
        values << bindValue(*v);
        last = at + length;
    });
    out += text.mid(last);
    // A value with no placeholder is refused too, so a misspelled name fails instead of being
    // silently ignored.
    for (auto it = given.constBegin(); it != given.constEnd(); ++it)
        if (!used.contains(it.key()))
            throw std::invalid_argument(("parâmetro desconhecido: " + it.key()).toStdString());
    return out;
}

int Dataset::Open(const QVariantMap& params)
{
    // Closing first means that a failure below leaves the dataset inactive and empty, not showing
    // the previous rows.
    Close();
    QSqlDatabase c = connection();
    if (isProcedure()) {
        QVariantMap bound;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            bound.insert(it.key(), bindValue(it.value()));
        // Routine parameters keep their names as given; bindNamed's checks for missing and unknown
        // names do not apply here.
        m_rows = procedurecall::call(c, m_routine, bound).rows;
    } else {
        QVariantList values;
        const QString text = bindNamed(m_sql(db::Dialect::of(c)), params, values);
        m_rows = db::fetchAll(c, text, values);
    }
    m_active = true;
    return RecordCount();
}

int Dataset::ExecSQL(const QVariantMap& params)
{
    // Rows of an earlier Open are dropped even when the command then fails.
    Close();
    if (isProcedure())
        throw std::logic_error(("rotina sem comando: " + m_name).toStdString());
    QSqlDatabase c = connection();
    QVariantList values;
    const QString text = bindNamed(m_sql(db::Dialect::of(c)), params, values);
    return db::execAffected(c, text, values);
}

void Dataset::Close()
{
    m_rows.clear();
    m_active = false;
}

QVariant Dataset::value(int row, const QString& field) const
{
    // A row out of range, as on a closed or empty dataset, gives an invalid QVariant instead of an
    // error.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].value(field);
}

DataModule::DataModule(const QString& objectName, QObject* parent)
    : QObject(parent)
{
    setObjectName(objectName);
}

Dataset& DataModule::dataset(const QString& name)
{
    // The first match wins, so of two datasets whose names differ only in case the one added later
    // is not reachable by name; add() does not check for this.
    for (Dataset& d : m_sets)
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw std::out_of_range(("dataset desconhecido em " + objectName() + ": " + name).toStdString());
}

bool DataModule::hasDataset(const QString& name) const
{
    for (const Dataset& d : m_sets)
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList DataModule::datasetNames() const
{
    QStringList names;
    for (const Dataset& d : m_sets)
        names << d.name();
    return names;
}

Dataset& DataModule::add(Dataset d)
{
    m_sets.push_back(std::move(d));
    return m_sets.back();
}

QString DataModule::mainConnection() { return Tconexao::mainConnectionName(); }
QString DataModule::localConnection() { return Tconexao::localConnectionName(); }
