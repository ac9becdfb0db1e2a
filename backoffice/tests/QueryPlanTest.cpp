// The statements of the programs' busiest paths, explained by the engine:
// the product lookups, the product and customer searches, the sale-notes
// list, the document numbering and a sale's finalisation at the till. None
// may read a table that grows with the catalogue, the customers or the
// history from end to end, nor a store's whole part of it: each reaches its
// rows through an index.
//
// Every statement the path runs through the database layer is taken as it
// ran, with its values, and explained on the same connection: EXPLAIN QUERY
// PLAN on SQLite (no statistics: the planner reckons every table large),
// EXPLAIN (FORMAT JSON) on PostgreSQL with sequential scans priced out, so a
// scan left in a plan is one no index can replace.

#include "backoffice/catalogue/ProductList.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The tables that grow with the catalogue, the customers and the history.
const QSet<QString> kLarge = {u"prodto"_s,     u"estoq"_s,      u"linhas"_s,     u"modelo"_s,          u"clientes"_s,
                              u"notven"_s,     u"iteven"_s,     u"notven3"_s,    u"tbcontasreceber"_s, u"tbcontas00"_s,
                              u"tbcontas01"_s, u"tbmovestoq"_s, u"orc2"_s,       u"tbpagamento"_s,     u"tbclientebonus"_s,
                              u"tblogsystem"_s, u"tbmovcaixaloja"_s};

// Columns that split a large table into a few large parts: an index
// reached by them alone still reads a whole store's history.
const QSet<QString> kCoarse = {u"codloj"_s, u"codemp"_s, u"status"_s};

// The columns an index step is constrained by: "(CODLOJ=? AND DTANFI>?)".
QSet<QString> constrainedColumns(const QString& condition)
{
    // PostgreSQL writes "((codloj)::text = '01'::text)": casts and brackets go
    static const QRegularExpression cast(u"::[a-z_]+( without time zone| with time zone| varying)?(\\([0-9]+\\))?"_s);
    static const QRegularExpression column(u"\\b([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=|>|<|IS\\b|~~)"_s);
    const QString text = QString(condition).remove(cast).remove(u'(').remove(u')');
    QSet<QString> out;
    for (auto it = column.globalMatch(text); it.hasNext();) {
        QString c = it.next().captured(1).toLower();
        if (c != u"rowid" && c != u"and" && c != u"or")
            out.insert(c);
    }
    return out;
}

bool onlyCoarse(const QSet<QString>& columns)
{
    if (columns.isEmpty())
        return false;
    for (const QString& c : columns)
        if (!kCoarse.contains(c))
            return false;
    return true;
}

struct Statement {
    QString connection;
    QString sql;
    QVariantList params;
    QVariantMap named;
};

// Every statement run while the object lives.
class Recorder {
public:
    Recorder()
    {
        db::setStatementTracer([this](const QSqlDatabase& d, const QString& sql, const QVariantList& p, const QVariantMap& n) {
            m_statements.append({d.connectionName(), sql, p, n});
        });
    }
    ~Recorder() { db::setStatementTracer({}); }
    QList<Statement> take()
    {
        db::setStatementTracer({});
        return m_statements;
    }

private:
    QList<Statement> m_statements;
};

bool explainable(const QString& sql)
{
    static const QRegularExpression kind(u"^\\s*(SELECT|WITH|UPDATE|DELETE|INSERT)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return kind.match(sql).hasMatch();
}

// alias -> table of the FROM, JOIN, UPDATE and DELETE clauses (lower case).
QHash<QString, QString> aliases(const QString& sql)
{
    static const QRegularExpression from(
        u"\\b(?:FROM|JOIN|UPDATE|INTO)\\s+([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*))?"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> keywords = {u"on"_s,    u"where"_s, u"left"_s,  u"inner"_s, u"join"_s,  u"group"_s, u"order"_s,
                                           u"set"_s,   u"limit"_s, u"cross"_s, u"outer"_s, u"union"_s, u"values"_s, u"select"_s,
                                           u"using"_s, u"having"_s, u"for"_s};
    QHash<QString, QString> out;
    for (auto it = from.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1).toLower();
        out.insert(table, table);
        const QString alias = m.captured(2).toLower();
        if (!alias.isEmpty() && !keywords.contains(alias))
            out.insert(alias, table);
    }
    return out;
}

// A value as a PostgreSQL literal.
QString literal(const QSqlDatabase& d, const QVariant& v)
{
    const QVariant b = db::bindable(v, db::Engine::PostgreSQL);
    QSqlField f(u""_s, b.isValid() ? b.metaType() : QMetaType::fromType<QString>());
    f.setValue(b);
    return d.driver()->formatValue(f);
}

// The text with each "?" and ":name" outside quotes replaced by the literal
// of its value (PostgreSQL's EXPLAIN takes no parameters through Qt).
QString inlined(const QSqlDatabase& d, const Statement& s)
{
    const auto literal = [&](const QVariant& v) { return ::literal(d, v); };
    QHash<QString, QVariant> named;
    for (auto it = s.named.constBegin(); it != s.named.constEnd(); ++it)
        named.insert(it.key().startsWith(u':') ? it.key().mid(1).toLower() : it.key().toLower(), it.value());
    QString out;
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < s.sql.size(); ++i) {
        const QChar c = s.sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += literal(s.params.value(next++));
        } else if (c == u':' && i + 1 < s.sql.size() && s.sql.at(i + 1).isLetter() && (i == 0 || s.sql.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < s.sql.size() && (s.sql.at(j).isLetterOrNumber() || s.sql.at(j) == u'_'))
                ++j;
            out += literal(named.value(s.sql.mid(i + 1, j - i - 1).toLower()));
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The first column of a PostgreSQL index (empty for an expression).
QString leadingColumn(QSqlDatabase d, const QString& index)
{
    return db::scalar(d,
                      u"SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                      "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] WHERE c.relname = lower(?)"_s,
                      {index})
        .toString()
        .toLower();
}

// An index read whose condition leaves its first column free reads all of it.
bool wholeIndex(QSqlDatabase d, const QString& index, const QSet<QString>& constrained)
{
    const QString first = leadingColumn(d, index);
    return !first.isEmpty() && !constrained.contains(first);
}

void walkPlan(QSqlDatabase d, const QJsonObject& node, QStringList& scans)
{
    const QString type = node.value(u"Node Type"_s).toString();
    const QString relation = node.value(u"Relation Name"_s).toString().toLower();
    if (kLarge.contains(relation)) {
        const QString cond = node.value(u"Index Cond"_s).toString();
        const QSet<QString> constrained = constrainedColumns(cond);
        if (type == u"Seq Scan")
            scans << u"Seq Scan on "_s + relation;
        else if ((type == u"Index Scan" || type == u"Index Only Scan") && cond.isEmpty())
            scans << type + u" on "_s + relation + u" without a condition"_s;
        else if (onlyCoarse(constrained) || (!cond.isEmpty() && wholeIndex(d, node.value(u"Index Name"_s).toString(), constrained)))
            scans << type + u" on "_s + relation + u" by "_s + cond;
    }
    // a bitmap scan's condition is on its index child, the relation on the parent
    if (type == u"Bitmap Heap Scan" && kLarge.contains(relation))
        for (const QJsonValue& child : node.value(u"Plans"_s).toArray()) {
            const QJsonObject c = child.toObject();
            const QString cond = c.value(u"Index Cond"_s).toString();
            const QSet<QString> constrained = constrainedColumns(cond);
            if (onlyCoarse(constrained) || wholeIndex(d, c.value(u"Index Name"_s).toString(), constrained))
                scans << u"Bitmap Heap Scan on "_s + relation + u" by "_s + cond;
        }
    for (const QJsonValue& child : node.value(u"Plans"_s).toArray())
        walkPlan(d, child.toObject(), scans);
}

// SQLite's MIN/MAX of a column found at the end of an index: "SELECT MAX(c)"
// whose index takes c right after the columns it is constrained by.
bool minMaxOfIndex(QSqlDatabase d, const QString& sql, const QString& detail, const QSet<QString>& constrained)
{
    static const QRegularExpression aggregate(u"^\\s*SELECT\\s+(?:MAX|MIN)\\(\\s*(\\w+)\\s*\\)\\s+FROM\\b"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(u"USING (?:COVERING )?INDEX (\\w+)"_s);
    const auto a = aggregate.match(sql);
    const auto i = index.match(detail);
    if (!a.hasMatch() || !i.hasMatch())
        return false;
    const QList<QSqlRecord> columns = db::fetchAll(d, u"SELECT name FROM pragma_index_info(?) ORDER BY seqno"_s, {i.captured(1)});
    const int k = int(constrained.size());
    return k < columns.size() && columns.at(k).value(0).toString().compare(a.captured(1), Qt::CaseInsensitive) == 0;
}

QStringList sqliteFullReads(QSqlDatabase d, const Statement& s)
{
    const QString explain = u"EXPLAIN QUERY PLAN "_s + s.sql;
    QSqlQuery q = s.named.isEmpty() ? db::exec(d, explain, s.params) : db::execNamed(d, explain, s.named);
    QList<QString> details;
    while (q.next())
        details << q.value(3).toString();
    q.finish();
    const QHash<QString, QString> names = aliases(s.sql);
    static const QRegularExpression step(u"^(SCAN|SEARCH) (\\S+)(.*)$"_s);
    QStringList scans;
    for (const QString& detail : details) {
        const auto m = step.match(detail);
        if (!m.hasMatch())
            continue;
        const QString table = names.value(m.captured(2).toLower(), m.captured(2).toLower());
        if (!kLarge.contains(table))
            continue;
        const QSet<QString> constrained = constrainedColumns(m.captured(3));
        const bool scan = m.captured(1) == u"SCAN" && !m.captured(3).contains(u"VIRTUAL TABLE"_s);
        const bool coarse = m.captured(1) == u"SEARCH" && onlyCoarse(constrained) && !minMaxOfIndex(d, s.sql, detail, constrained);
        if (scan || coarse || m.captured(3).contains(u"AUTOMATIC"_s))
            scans << detail + u" ("_s + table + u")"_s;
    }
    return scans;
}

// PostgreSQL's plan with the given ways of reading priced out.
QStringList postgresFullReads(QSqlDatabase d, const Statement& s, const QStringList& priced, QString& plan)
{
    for (const QString& p : priced)
        db::exec(d, u"SET "_s + p + u" = off"_s);
    plan = db::scalar(d, u"EXPLAIN (FORMAT JSON) "_s + inlined(d, s)).toString();
    for (const QString& p : priced)
        db::exec(d, u"SET "_s + p + u" = on"_s);
    QStringList scans;
    for (const QJsonValue& v : QJsonDocument::fromJson(plan.toUtf8()).array())
        walkPlan(d, v.toObject().value(u"Plan"_s).toObject(), scans);
    return scans;
}

// The reads of a large table from end to end, or of a store's whole part
// of it, in the statement's plan.
QStringList fullReads(const Statement& s)
{
    QSqlDatabase d = db::connection(s.connection);
    if (db::engineOf(d) == db::Engine::SQLite)
        return sqliteFullReads(d, s);
    // joins by index lookups, as on a large database
    const QStringList lookups{u"enable_seqscan"_s, u"enable_mergejoin"_s, u"enable_hashjoin"_s};
    QString plan;
    if (postgresFullReads(d, s, lookups, plan).isEmpty())
        return {};
    // a table of a few thousand rows is read through its key more cheaply
    // than through a text index: with only bitmap reads left, a read from
    // end to end is one no index can replace
    QStringList scans = postgresFullReads(d, s, lookups + QStringList{u"enable_indexscan"_s, u"enable_indexonlyscan"_s}, plan);
    if (!scans.isEmpty())
        scans << u"\n"_s + plan;
    return scans;
}

// The rows a PostgreSQL statement reads from the large tables, run with its
// values on the plan the server keeps for a statement after its first
// runs: the one made for any values (its generic plan).
double keptPlanReads(QSqlDatabase d, const Statement& s, QString& plan)
{
    int n = 0;
    const QString sql = QString::fromUtf8(db::numberedParameters(s.sql, n));
    QStringList values;
    for (const QVariant& v : s.params)
        values << literal(d, v);
    db::exec(d, u"SET plan_cache_mode = force_generic_plan"_s);
    db::exec(d, u"PREPARE kept_plan AS "_s + sql);
    plan = db::scalar(d, u"EXPLAIN (ANALYZE, FORMAT JSON) EXECUTE kept_plan("_s + values.join(u", "_s) + u")"_s).toString();
    db::exec(d, u"DEALLOCATE kept_plan"_s);
    db::exec(d, u"RESET plan_cache_mode"_s);
    double rows = 0;
    const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (kLarge.contains(node.value(u"Relation Name"_s).toString().toLower()))
            rows += (node.value(u"Actual Rows"_s).toDouble() + node.value(u"Rows Removed by Filter"_s).toDouble())
                    * node.value(u"Actual Loops"_s).toDouble();
        for (const QJsonValue& child : node.value(u"Plans"_s).toArray())
            walk(child.toObject());
    };
    for (const QJsonValue& v : QJsonDocument::fromJson(plan.toUtf8()).array())
        walk(v.toObject().value(u"Plan"_s).toObject());
    return rows;
}

class QueryPlans;

struct Path {
    const char* name;
    std::function<void(QueryPlans&, TNucleo&)> run;
};

class QueryPlans : public BackOfficeTest {
public:
    using BackOfficeTest::db;
    using BackOfficeTest::setParameter;

protected:
    void SetUp() override
    {
        if (!prepare())
            return;
        history();
        seed();
        // the planner's statistics of a shop with some history
        analyse();
    }

    bool prepare()
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return false;
        schema::procedures::installCaller();
        return true;
    }

    // The planner's statistics taken now, and read again by every
    // connection open.
    void analyse()
    {
        db::exec(db(), u"ANALYZE"_s);
        if (m_db->engine() == db::Engine::SQLite)
            for (const QString& c : QSqlDatabase::connectionNames())
                if (QSqlDatabase d = QSqlDatabase::database(c, false); d.isOpen() && db::engineOf(d) == db::Engine::SQLite)
                    db::exec(d, u"ANALYZE sqlite_schema"_s);
    }

    // A shop's first days: a dozen pre-sales of store 01 still open, of 30
    // items each.
    void firstDays()
    {
        using testrows::insertSeries;
        const db::Dialect d = db::Dialect::of(db());
        const auto when = [&](const QString& note) { return testrows::dayPlus(d, QDate(2023, 2, 1), note, note); };
        insertSeries(db(), u"Notven"_s, {{u"Numnfi"_s, testrows::padded(d, u"9"_s, u"x"_s, 5)}, {u"Codloj"_s, u"'01'"_s},
                                         {u"Dtanfi"_s, when(u"x"_s)}, {u"Status"_s, u"1"_s}, {u"Cupom"_s, u"0"_s}, {u"Cancelado"_s, u"0"_s},
                                         {u"Terminal"_s, u"'01'"_s}},
                     12);
        const QString k = u"(1 + (x - 1) / 30)"_s;
        insertSeries(db(), u"Iteven"_s, {{u"Numnfi"_s, testrows::padded(d, u"9"_s, k, 5)}, {u"Codloj"_s, u"'01'"_s},
                                         {u"DTASAI"_s, when(k)}, {u"Status"_s, u"1"_s},
                                         {u"ITENS"_s, u"1 + (x - 1) % 30"_s}, {u"Codprd"_s, testrows::padded(d, u"788"_s, u"x"_s, 10)},
                                         {u"Quanti"_s, u"10000"_s}, {u"entsai"_s, u"'S'"_s}},
                     360);
    }

    // Runs each path and expects no statement it ran to read a large table
    // whole.
    void expectIndexedReads(const QList<Path>& paths);

    // Two years of four stores: the catalogue, customers, notes with their
    // items, payments and instalments, stock movements and the till's work rows.
    void history()
    {
        using testrows::insertSeries;
        const db::Dialect d = db::Dialect::of(db());
        const auto pad = [&](const QString& prefix, const QString& n, int width) { return testrows::padded(d, prefix, n, width); };
        const QString store = u"'0' || CAST(1 + x % 4 AS TEXT)"_s;
        const QString when = testrows::dayPlus(d, QDate(2023, 3, 1), u"x % 730"_s, u"x % 40000"_s);
        constexpr int kProducts = 3000, kNotes = 20000, kCustomers = 5000;
        insertSeries(db(), u"Linhas"_s, {{u"Codlin"_s, pad(u"L"_s, u"x"_s, 5)}, {u"Nomlin"_s, pad(u"LINHA "_s, u"x"_s, 5)},
                                         {u"Codprd"_s, pad(u"788"_s, u"x"_s, 10)}}, kProducts / 3);
        insertSeries(db(), u"Modelo"_s, {{u"Codmod"_s, pad(u"N"_s, u"x"_s, 5)}, {u"Codlin"_s, pad(u"L"_s, u"x"_s, 5)}}, kProducts / 3);
        insertSeries(db(), u"Prodto"_s, {{u"Codprd"_s, pad(u"788"_s, u"x"_s, 10)}, {u"Cod_Produto"_s, pad(u"9"_s, u"x"_s, 6)},
                                         {u"Codlin"_s, pad(u"L"_s, u"1 + x % 1000"_s, 5)}, {u"CodMod"_s, pad(u"N"_s, u"1 + x % 1000"_s, 5)}},
                     kProducts);
        insertSeries(db(), u"Estoq"_s, {{u"Codloj"_s, u"'0' || CAST(1 + (x - 1) % 4 AS TEXT)"_s},
                                        {u"Codprd"_s, pad(u"788"_s, u"1 + (x - 1) / 4"_s, 10)}}, kProducts * 4);
        insertSeries(db(), u"Clientes"_s, {{u"Codcli"_s, pad(u"02"_s, u"x"_s, 8)}, {u"Nomcli"_s, pad(u"CLIENTE "_s, u"x"_s, 6)}}, kCustomers);
        insertSeries(db(), u"Notven"_s, {{u"Numnfi"_s, pad(QString(), u"x"_s, 6)}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when},
                                         {u"Status"_s, u"CASE WHEN x % 10 = 0 THEN 2 ELSE 1 END"_s},
                                         {u"Cupom"_s, u"CASE WHEN x % 500 = 0 THEN 0 ELSE 1 END"_s}, {u"Cancelado"_s, u"0"_s},
                                         {u"Codcli"_s, pad(u"02"_s, u"1 + x % 5000"_s, 8)}, {u"Terminal"_s, u"'01'"_s}},
                     kNotes);
        // two items and one payment per note, with the note's key
        const QString k = u"((x + 1) / 2)"_s;
        insertSeries(db(), u"Iteven"_s, {{u"Numnfi"_s, pad(QString(), k, 6)}, {u"Codloj"_s, QString(store).replace(u"x"_s, k)},
                                         {u"DTASAI"_s, QString(when).replace(u"x %"_s, k + u" %"_s)},
                                         {u"Status"_s, u"CASE WHEN "_s + k + u" % 10 = 0 THEN 2 ELSE 1 END"_s}, {u"ITENS"_s, u"1 + x % 2"_s},
                                         {u"Codprd"_s, pad(u"788"_s, u"1 + x % 3000"_s, 10)}, {u"entsai"_s, u"'S'"_s}},
                     kNotes * 2);
        insertSeries(db(), u"Notven3"_s, {{u"Numnfi"_s, pad(QString(), u"x"_s, 6)}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when},
                                          {u"Item"_s, u"1"_s}, {u"Codope"_s, u"'001'"_s}},
                     kNotes);
        insertSeries(db(), u"tbContasReceber"_s, {{u"Numnfi"_s, pad(QString(), u"x"_s, 6)}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when},
                                                  {u"codope"_s, u"'003'"_s}, {u"numparc"_s, u"'1'"_s}},
                     kNotes / 4);
        insertSeries(db(), u"tbMovEstoq"_s, {{u"ID_Mov"_s, u"x"_s}, {u"Codemp"_s, u"'000' || CAST(1 + x % 4 AS TEXT)"_s},
                                             {u"Numdoc"_s, pad(QString(), u"x"_s, 6)}, {u"Dtamov"_s, when},
                                             {u"Codprd"_s, pad(u"788"_s, u"1 + x % 3000"_s, 10)}},
                     kNotes * 2);
        insertSeries(db(), u"Orc2"_s, {{u"terminal"_s, u"'01'"_s}, {u"sessao"_s, pad(u"H"_s, u"x / 10"_s, 8)}, {u"item"_s, u"x % 10"_s},
                                       {u"deletado"_s, u"0"_s}},
                     10000);
        insertSeries(db(), u"tbPagamento"_s, {{u"idTerminal"_s, u"'01'"_s}, {u"idSessao"_s, pad(u"H"_s, u"x"_s, 8)}}, 1000);
    }

    void seed()
    {
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0001"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"001"_s}, {u"Nomseg"_s, u"MERCEARIA"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"0101"_s}, {u"Desgrp"_s, u"BEBIDAS"_s}});
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            const QString line = u"00000"_s + n, model = u"M"_s + n, code = u"789000000000"_s + n;
            insertRow(u"Linhas"_s, {{u"Codlin"_s, line}, {u"Nomlin"_s, u"CAMISA "_s + n}, {u"Reffab"_s, u"REF"_s + n},
                                    {u"Codmar"_s, u"0001"_s}, {u"Codseg"_s, u"001"_s}, {u"Codgrp"_s, u"0101"_s},
                                    {u"Codprd"_s, code}, {u"Und"_s, u"UN"_s}});
            insertRow(u"Modelo"_s, {{u"Codmod"_s, model}, {u"Codlin"_s, line}, {u"Reffab"_s, u"REF"_s + n}});
            insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, u"000000"_s + n}, {u"Codlin"_s, line},
                                    {u"CodMod"_s, model}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, u"000000"_s + n},
                                   {u"Codlin"_s, line}, {u"Atual"_s, Money::fromUnits(100).toDb()},
                                   {u"PrecoVenda"_s, Money::fromUnits(10).toDb()}});
            insertRow(u"Clientes"_s, {{u"Codcli"_s, u"010000000"_s + n}, {u"Nomcli"_s, u"MARIA JOSÉ "_s + n}});
        }
        // a day of history: a sale with its item and payment
        const QDateTime sold(QDate(2025, 3, 3), QTime(10, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, sold}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"0100000001"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Terminal"_s, u"01"_s}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"DTASAI"_s, sold}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"ITENS"_s, 1}, {u"Codprd"_s, u"7890000000001"_s}, {u"entsai"_s, u"S"_s}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, sold}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                                 {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, Money::fromUnits(10).toDb()}});
    }

public:
    // The till's work rows of one sale.
    void workRows(const QString& session)
    {
        for (int i = 1; i <= 2; ++i) {
            const QString code = u"789000000000"_s + QString::number(i);
            insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, session}, {u"item"_s, i}, {u"troca"_s, u"S"_s},
                                  {u"codprd"_s, code}, {u"codlin"_s, u"00000"_s + QString::number(i)}, {u"codigopadrao"_s, code},
                                  {u"desprd"_s, u"CAMISA"_s}, {u"und"_s, u"UN"_s}, {u"qtdped"_s, Money::fromUnits(1).toDb()},
                                  {u"Multiplo"_s, Money::fromUnits(1).toDb()}, {u"PrecoPed"_s, Money::fromUnits(10).toDb()},
                                  {u"Preco1"_s, Money::fromUnits(10).toDb()}, {u"vlrtot"_s, Money::fromUnits(10).toDb()},
                                  {u"deletado"_s, 0}});
        }
        insertRow(u"tbPagamento"_s, {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, session}, {u"Codope"_s, u"001"_s},
                                     {u"Vlrpag"_s, Money::fromUnits(20).toDb()}, {u"Qtdprc"_s, 1}});
    }
};

TEST_F(QueryPlans, NoBusyPathReadsALargeTableWhole)
{
    const QDate today = QDate::currentDate();
    const QList<Path> paths = {
        {"product lookup by bar code", [](QueryPlans&, TNucleo& n) { TdtmProduto(n).LookupProductInStore(u"7890000000002"_s, u"01"_s); }},
        {"product lookup by internal code", [](QueryPlans&, TNucleo& n) { TdtmProduto(n).LookupProductInStore(u"0000003"_s, u"01"_s); }},
        {"products list by the start of the description",
         [](QueryPlans& t, TNucleo& n) {
             t.setParameter(u"GeralPesquisarProdutoDescricaoInicial"_s, 1);
             TdtmProduto products(n);
             ProductList list(n, products, u"WJX"_s, u"MARIA"_s, u"000"_s);
             list.criteria.description = u"CAMI"_s;
             list.Ativa_Consulta_PrdSimples();
         }},
        {"product search by part of the line name",
         [](QueryPlans&, TNucleo& n) {
             TdtmProduto::ProductSearch s;
             s.Tipo = 1;
             s.L = u"%AMIS%"_s;
             TdtmProduto(n).OpenProductSearch(s);
         }},
        {"product search by the start of the description",
         [](QueryPlans&, TNucleo& n) {
             TdtmProduto::ProductSearch s;
             s.L = u"CAMISA%"_s;
             TdtmProduto(n).OpenProductSearch(s);
         }},
        {"product search screen by description",
         [](QueryPlans&, TNucleo& n) {
             TdtmProduto produto(n);
             TdmProdutos produtos(n, produto);
             productsearch::Settings settings;
             settings.store = u"01"_s;
             settings.descriptionFromStart = true;
             productsearch::SearchResult result;
             productsearch::Fields quick;
             quick.code = u"CAMI"_s;
             productsearch::SearchRules(productsearch::Member::Quick, n, produto, produtos, settings, result).search(quick);
             productsearch::Fields detailed;
             detailed.product = u"CAMISA 2"_s;
             productsearch::SearchRules(productsearch::Member::Detailed, n, produto, produtos, settings, result).search(detailed);
         }},
        {"customer search by part of the name",
         [](QueryPlans&, TNucleo& n) {
             Tdmclientes customers(n);
             TfrmClienteVAREJORules rules(n, customers, u"WJX"_s, u"ANA"_s, u"000"_s);
             rules.pesquisar(TfrmClienteVAREJORules::SearchBy::Nome, u"jose"_s);
             customers.OpenCustomerSearch(u"%JOSE%"_s);
         }},
        {"sale-notes list",
         [today](QueryPlans&, TNucleo& n) {
             salenotes::SaleNotesList list(n);
             list.Open(today);
         }},
        {"document numbering",
         [](QueryPlans& t, TNucleo&) {
             salesnumbers::NextStoreNumber(t.db(), u"01"_s, u"2025"_s, 1);
             salesnumbers::NextTerminalNumber(t.db(), u"01"_s, u"01"_s, u"2025"_s, 1);
             salesnumbers::NextDocumentNumber(t.db(), 1, u"01"_s);
             schema::procedures::sp_IDNota(t.db(), 1, u"2025"_s, u"01"_s, u"01"_s);
         }},
        {"sale finalised at the till",
         [](QueryPlans& t, TNucleo&) {
             t.workRows(u"S1"_s);
             const auto f = schema::procedures::sp_Finalizacao_Documento(
                 t.db(), {{u"idLoja"_s, u"01"_s}, {u"dtDoc"_s, QDateTime(QDate(2025, 3, 10), QTime(9, 30))}, {u"tpDoc"_s, 1},
                          {u"idCliente"_s, u"0100000001"_s}, {u"idSessao"_s, u"S1"_s}, {u"idTerminal"_s, u"01"_s},
                          {u"nmAplicativo"_s, u"CAIXA"_s}, {u"nmResponsavel"_s, u"CAIXA 1"_s}, {u"nmDoc"_s, u"Venda"_s},
                          {u"tpOperacao"_s, u"C"_s}, {u"Checkout"_s, true}, {u"Ano"_s, u"2025"_s}});
             EXPECT_FALSE(f.numnfi.isEmpty()) << f.error.toStdString();
         }},
    };
    expectIndexedReads(paths);
}

// The till's next number is read at every sale by a statement the database
// layer keeps, which the server runs, after its first runs, on one plan for
// any values, priced by the statistics of the day it was made. Here they saw
// the notes of a single terminal, the history's, and the other tills' notes
// came after: the terminal's latest number is still read in a few rows, not
// through the year's notes of every terminal.
TEST_F(QueryPlans, ATillsNumberIsReadInAFewRowsByItsKeptPlan)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "an embedded database plans a statement once, for any values, as the check above explains it";
    const db::Dialect d = db::Dialect::of(db());
    for (int t = 2; t <= 8; ++t) {
        const QString terminal = u"0"_s + QString::number(t);
        testrows::insertSeries(db(), u"Notven"_s, {{u"Numnfi"_s, testrows::padded(d, terminal, u"x"_s, 4)}, {u"Codloj"_s, u"'01'"_s},
                                                   {u"Dtanfi"_s, testrows::dayPlus(d, QDate(2025, 1, 2), u"x % 360"_s, u"x"_s)},
                                                   {u"Status"_s, u"1"_s}, {u"Terminal"_s, u"'"_s + terminal + u"'"_s}},
                               500);
    }
    QList<Statement> ran;
    {
        Recorder r;
        EXPECT_FALSE(salesnumbers::NextTerminalNumber(db(), u"01"_s, u"01"_s, u"2025"_s, 1).isEmpty());
        ran = r.take();
    }
    int read = 0;
    for (const Statement& s : ran) {
        if (!s.sql.contains(u"FROM Notven"_s) || !s.sql.contains(u"Terminal = ?"_s))
            continue;
        ++read;
        QString plan;
        EXPECT_LE(keptPlanReads(db(), s, plan), 20) << s.sql.toStdString() << "\n" << plan.toStdString();
    }
    EXPECT_GT(read, 0) << "the terminal's documents were not read";
}

// An embedded database refreshes its planner's statistics when a program
// closes it and finds them old: a shop's database may go on for a while
// with those of its first days, when every note was an open pre-sale and a
// few hundred items had been sold.
class OldStatistics : public QueryPlans {
protected:
    void SetUp() override
    {
        if (testdb::currentEngine() != db::Engine::SQLite)
            GTEST_SKIP() << "a PostgreSQL server analyses its tables as they change";
        if (!prepare())
            return;
        firstDays();
        analyse();
        history();
        seed();
    }
};

TEST_F(OldStatistics, ItemEntryAndTheReservationGoFromThePendingNotes)
{
    using schema::procedures::ReservedByOpenPresales;
    using schema::procedures::Sp_PesqProd;
    const QList<Path> paths = {
        {"item keyed at the till by bar code", [](QueryPlans& t, TNucleo&) { Sp_PesqProd(t.db(), u"7890000000002"_s, u"01"_s, u"0"_s, u""_s); }},
        {"item keyed at the till by code, its own note left out",
         [](QueryPlans& t, TNucleo&) { Sp_PesqProd(t.db(), u"0000003"_s, u"01"_s, u"1"_s, u"000001"_s); }},
        {"what the open pre-sales hold",
         [](QueryPlans& t, TNucleo&) {
             ReservedByOpenPresales(t.db(), u"7880000000007"_s, u"01"_s, QString());
             ReservedByOpenPresales(t.db(), u"7880000000007"_s, u"01"_s, u"900001"_s);
         }},
    };
    expectIndexedReads(paths);
    // what the first days' pre-sales hold is found whatever the plan
    EXPECT_EQ(ReservedByOpenPresales(db(), u"7880000000007"_s, u"01"_s, QString()), Money::fromUnits(1));
    EXPECT_EQ(ReservedByOpenPresales(db(), u"7880000000007"_s, u"01"_s, u"900001"_s), Money());
}

void QueryPlans::expectIndexedReads(const QList<Path>& paths)
{
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        QList<Statement> ran;
        {
            Recorder r;
            p.run(*this, nucleo());
            ran = r.take();
        }
        int explained = 0;
        for (const Statement& s : ran) {
            if (!explainable(s.sql))
                continue;
            ++explained;
            QStringList scans;
            try {
                scans = fullReads(s);
            } catch (const db::Error& e) {
                ADD_FAILURE() << e.what() << "\n  explaining: " << s.sql.toStdString();
                continue;
            }
            EXPECT_TRUE(scans.isEmpty()) << scans.join(u"; "_s).toStdString() << "\n  in: " << s.sql.toStdString();
        }
        EXPECT_GT(explained, 0) << "the path ran no statement through the database layer";
    }
}

} // namespace
