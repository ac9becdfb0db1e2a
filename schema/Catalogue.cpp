/*
 * Builds an in-memory model of the database schema and turns it into SQL. Declaration functions
 * run against a CatalogueBuilder, whose table fragments parse column text and merge repeated
 * declarations of a table by the standing of their origin; finish() then settles the names, and
 * the shared catalogues live in function-local statics. Catalogues of older builds are derived by
 * changing widths and dropping columns. Lookups by name ignore case. The ddl functions take the
 * model and a dialect and only return statement text, so running it, and the order between tables,
 * is left to the caller.
 */
#include "schema/Catalogue.h"

#include "core/TextInput.h"

#include "schema/catalogue/Fragments.h"

#include "core/Money.h"
#include "core/TextFold.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace schema {

// Throws on text that Money cannot parse, so a mistyped literal in a declaration shows up when the
// catalogue is built instead of becoming a wrong amount.
QVariant money(const char* text)
{
    const auto m = Money::parseSql(QString::fromLatin1(text));
    if (!m)
        throw std::invalid_argument(std::string("bad money literal: ") + text);
    return QVariant::fromValue(*m);
}

QString defaultConstraintName(const QString& table, const QString& column)
{
    return QStringLiteral("DF_") + table + QLatin1Char('_') + column;
}

// --- column declarations ----------------------------------------------------

ColumnDef parseColumn(const QString& declaration)
{
    // Captures the name (brackets optional), the type, the length or precision, the scale, and the
    // remaining attributes. "Preco decimal(10,2) not null default ((0))" yields Preco, decimal,
    // 10, 2 and "not null default ((0))".
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*\[?([A-Za-z_#@][A-Za-z0-9_#@$]*)\]?\s+([A-Za-z]+(?:\s+precision)?)\s*(?:\(\s*([0-9]+|max)\s*(?:,\s*([0-9]+)\s*)?\))?(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(declaration);
    if (!m.hasMatch())
        throw std::invalid_argument("bad column declaration: " + declaration.toStdString());
    ColumnDef c;
    c.declared = declaration.trimmed();
    c.name = m.captured(1);
    const QString type = m.captured(2).toLower();
    const QString a = m.captured(3).toLower();
    const QString b = m.captured(4);
    QString rest = m.captured(5).trimmed();

    using T = db::ColumnType;
    if (type == u"varchar" || type == u"nvarchar" || type == u"char" || type == u"nchar" || type == u"character") {
        c.type = (type.endsWith(u"char") && !type.contains(u"var")) ? T::Char : T::VarChar;
        // "max" has no number to keep, so the column becomes unbounded Text; a missing length
        // means 1, as in a SQL Server column declaration.
        if (a == u"max") {
            c.type = T::Text;
        } else {
            c.length = a.isEmpty() ? 1 : a.toInt();
        }
    } else if (type == u"text" || type == u"ntext" || type == u"xml") {
        c.type = T::Text;
    } else if (type == u"int" || type == u"integer") {
        c.type = T::Integer;
    } else if (type == u"smallint" || type == u"tinyint") {
        c.type = T::SmallInt;
    } else if (type == u"bigint") {
        c.type = T::BigInt;
    } else if (type == u"bit" || type == u"boolean") {
        c.type = T::Bit;
    } else if (type == u"money" || type == u"smallmoney") {
        c.type = T::Money;
        c.precision = 19;
        c.scale = 4;
    } else if (type == u"decimal" || type == u"numeric") {
        // Without arguments a decimal is (18,0). Examples: decimal(10,2) becomes Money,
        // decimal(18,0) BigInt, decimal(20,0) Money because 20 digits can exceed 64 bits, and
        // decimal(10,6) Float.
        c.precision = a.isEmpty() ? 18 : a.toInt();
        c.scale = b.isEmpty() ? 0 : b.toInt();
        // exact decimals travel as Money (four places); wider scales are not
        // amounts and keep a floating type
        c.type = c.scale <= 4 ? (c.scale == 0 && c.precision <= 18 ? T::BigInt : T::Money) : T::Float;
        // Nine digits fit a 32-bit integer, so decimal(9,0) ends as Integer although the line
        // above chose BigInt.
        if (c.scale == 0 && c.precision <= 9)
            c.type = T::Integer;
    } else if (type == u"float" || type == u"real" || type == u"double" || type == u"double precision") {
        c.type = T::Float;
    } else if (type == u"datetime" || type == u"smalldatetime" || type == u"datetime2" || type == u"timestamp") {
        c.type = T::DateTime;
    } else if (type == u"date") {
        c.type = T::Date;
    } else if (type == u"time") {
        c.type = T::Time;
    } else if (type == u"image" || type == u"varbinary" || type == u"binary" || type == u"blob") {
        c.type = T::Blob;
    } else if (type == u"uniqueidentifier") {
        c.type = T::VarChar;
        // The length of a GUID written as text with its hyphens.
        c.length = 36;
    } else {
        throw std::invalid_argument("unknown column type: " + declaration.toStdString());
    }

    static const QRegularExpression identity(QStringLiteral(R"(^identity\s*(\(\s*\d+\s*,\s*\d+\s*\))?\s*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(QStringLiteral(R"(^not\s+null\b\s*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression null(QStringLiteral(R"(^null\b\s*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression def(QStringLiteral(R"(^default\s+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral(R"(^collate\s+\S+\s*)"), QRegularExpression::CaseInsensitiveOption);
    // Each pass recognises one attribute at the start of the rest and cuts it off, so the text
    // shrinks until it is empty; anything unrecognised throws. Identity, nullability and collation
    // may come in any order, but must stand before a default unless it is a final NULL or NOT
    // NULL, since the default takes all that remains.
    while (!rest.isEmpty()) {
        QRegularExpressionMatch mm;
        if ((mm = identity.match(rest)).hasMatch()) {
            c.identity = true;
            // An identity column is always numbered, so it starts as not null even when the
            // declaration does not say so.
            c.nullable = false;
            rest = rest.mid(mm.capturedLength());
        } else if ((mm = notNull.match(rest)).hasMatch()) {
            c.nullable = false;
            rest = rest.mid(mm.capturedLength());
        } else if ((mm = null.match(rest)).hasMatch()) {
            c.nullable = true;
            rest = rest.mid(mm.capturedLength());
        } else if ((mm = collate.match(rest)).hasMatch()) {
            // The declared collation is dropped; columnDefinition writes the dialect's own for
            // text columns.
            rest = rest.mid(mm.capturedLength());
        } else if ((mm = def.match(rest)).hasMatch()) {
            rest = rest.mid(mm.capturedLength()).trimmed();
            // the default runs to the end, or to a following NOT NULL / NULL
            static const QRegularExpression tail(QStringLiteral(R"(\s+(not\s+null|null)\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            // The tail needs a blank before it, so "default null" keeps null as the value, while
            // "default 0 not null" splits into the value 0 and a column that is not nullable.
            const auto t = tail.match(rest);
            QString value = t.hasMatch() ? rest.left(t.capturedStart()) : rest;
            if (t.hasMatch())
                c.nullable = !t.captured(1).toLower().startsWith(u"not");
            value = value.trimmed();
            // SQL Server style wrapping is peeled pair by pair: "((0))" becomes "(0)", then "0",
            // and "(getdate())" becomes "getdate()". defaultExpression compares against these bare
            // forms.
            while (value.startsWith(QLatin1Char('(')) && value.endsWith(QLatin1Char(')')) &&
                   !value.endsWith(u"()"))
                value = value.mid(1, value.size() - 2).trimmed();
            c.defaultValue = value;
            rest.clear();
        } else {
            throw std::invalid_argument("bad column attributes: " + declaration.toStdString());
        }
    }
    return c;
}

// --- merging -----------------------------------------------------------------

namespace {

// Orders the number types for merging. Money stands above Float, so a column declared both ways at
// the same standing keeps exact amounts; Identity counts as Integer.
int numericRank(db::ColumnType t)
{
    using T = db::ColumnType;
    switch (t) {
    case T::Bit: return 1;
    case T::SmallInt: return 2;
    case T::Integer: return 3;
    case T::Identity: return 3;
    case T::BigInt: return 4;
    case T::Float: return 5;
    case T::Money: return 6;
    default: return 0;
    }
}

// Widths are compared only inside one family. Between families mergeColumn goes by origin, or
// records a conflict when the origins are equal.
enum class Family { Text, Number, Temporal, Blob };

Family familyOf(db::ColumnType t)
{
    using T = db::ColumnType;
    switch (t) {
    case T::VarChar:
    case T::Char:
    case T::Text: return Family::Text;
    case T::Date:
    case T::DateTime:
    case T::Time: return Family::Temporal;
    case T::Blob: return Family::Blob;
    // Everything that is not text, temporal or binary counts as a number, including Bit and
    // Identity; a new column type lands here unless it gets a case above.
    default: return Family::Number;
    }
}

// true when a is at least as wide as b (same family)
bool atLeastAsWide(const ColumnDef& a, const ColumnDef& b)
{
    using T = db::ColumnType;
    switch (familyOf(a.type)) {
    case Family::Text:
        // Unbounded Text is tested before the lengths, because its length field is not a measure
        // of its width.
        if (a.type == T::Text)
            return true;
        if (b.type == T::Text)
            return false;
        return a.length >= b.length;
    case Family::Number:
        return numericRank(a.type) >= numericRank(b.type);
    case Family::Temporal:
        // DateTime can hold a date or a time, so it covers both; otherwise the types must be
        // equal.
        return a.type == b.type || a.type == T::DateTime;
    case Family::Blob:
        return true;
    }
    return true;
}

// Copies the four type fields together, since a length or scale left over from the other
// declaration would not fit the new type. Name, default, nullability and origin stay as they are.
void takeType(ColumnDef& into, const ColumnDef& from)
{
    into.type = from.type;
    into.length = from.length;
    into.precision = from.precision;
    into.scale = from.scale;
}

} // namespace

// Folds one more declaration into the table. The type is settled first, then the other attributes,
// and both parts depend on how the new origin compares with the one already stored. A declaration
// of lower standing can still widen a text column but changes nothing else.
void CatalogueBuilder::mergeColumn(int tableIndex, ColumnDef c)
{
    TableDef& t = m_c.m_tables[tableIndex];
    const int i = t.columnIndex(c.name);
    if (i < 0) {
        t.columns.append(c);
        return;
    }
    ColumnDef& e = t.columns[i];
    // Worked out before the merge, because e.origin is overwritten further down.
    const bool higher = int(c.origin) > int(e.origin);
    if (familyOf(e.type) == familyOf(c.type)) {
        // Text takes the widest length any declaration gives; a number or a
        // date keeps the type of the updater's own declaration.
        if (familyOf(e.type) == Family::Text || e.origin == c.origin) {
            // For example varchar(50) followed by varchar(80) becomes 80, while a later
            // varchar(30) leaves it at 50, whichever of the two has the higher origin.
            if (!atLeastAsWide(e, c))
                takeType(e, c);
        } else if (higher) {
            // A higher origin sets the number or date type even when it is narrower than the
            // stored one.
            takeType(e, c);
        }
    } else if (e.origin == c.origin) {
        // same standing, different kinds: text holds either
        m_c.m_conflicts.append(t.name + QLatin1Char('.') + e.name + QStringLiteral(": ") + e.declared +
                               QStringLiteral(" / ") + c.declared);
        if (familyOf(c.type) == Family::Text)
            takeType(e, c);
    } else if (higher) {
        takeType(e, c);
    }
    // A higher origin replaces the attributes as a whole, including an empty default, which clears
    // the earlier one. The type fields are left alone here because the part above has settled
    // them.
    if (higher) {
        e.nullable = c.nullable;
        e.defaultValue = c.defaultValue;
        e.identity = c.identity;
        e.origin = c.origin;
        e.declared = c.declared;
        e.name = c.name;   // the updater's spelling
    } else if (e.origin == c.origin) {
        // Equal standing combines: the first non-empty default stays, one identity is enough, and
        // a single NOT NULL makes the column not null.
        if (e.defaultValue.isEmpty())
            e.defaultValue = c.defaultValue;
        e.identity = e.identity || c.identity;
        e.nullable = e.nullable && c.nullable;
    }
}

// Opens a table for declarations, adding it at its first mention; this fixes its place in the
// catalogue. Later calls in any letter case reach the same table, and a higher origin also takes
// over the spelling of the name. The fragment holds an index instead of a pointer, as appending
// tables can move the list's elements in memory.
TableFragment CatalogueBuilder::table(const QString& name, Origin origin)
{
    for (int i = 0; i < m_c.m_tables.size(); ++i) {
        TableDef& t = m_c.m_tables[i];
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (int(origin) > int(t.origin)) {
                t.origin = origin;
                t.name = name;
            }
            return TableFragment(this, i, origin);
        }
    }
    TableDef t;
    t.name = name;
    t.origin = origin;
    m_c.m_tables.append(t);
    return TableFragment(this, int(m_c.m_tables.size() - 1), origin);
}

// A view declared again keeps its position and takes the newer select.
void CatalogueBuilder::view(const QString& name, const QString& select)
{
    for (ViewDef& v : m_c.m_views) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.select = select;
            return;
        }
    }
    m_c.m_views.append({name, select});
}

// Seeds are not merged: a table may have several, kept in the order of the calls.
void CatalogueBuilder::seed(const QString& table, const QStringList& columns, const QStringList& keyColumns,
                            const QList<QVariantList>& rows, bool reload)
{
    SeedDef s;
    s.table = table;
    s.columns = columns;
    s.keyColumns = keyColumns;
    s.rows = rows;
    s.reload = reload;
    m_c.m_seeds.append(s);
}

void CatalogueBuilder::fillBlank(const QString& table, const QStringList& columns)
{
    // Searched from the end, so the columns go to the latest seed of the table. The seed must
    // already have been declared; otherwise the call throws.
    for (auto it = m_c.m_seeds.rbegin(); it != m_c.m_seeds.rend(); ++it) {
        if (it->table.compare(table, Qt::CaseInsensitive) == 0) {
            it->fillBlank = columns;
            return;
        }
    }
    throw std::invalid_argument("fillBlank: no seed for " + table.toStdString());
}

TableFragment& TableFragment::cols(std::initializer_list<const char*> declarations)
{
    for (const char* d : declarations)
        col(QString::fromUtf8(d));
    return *this;
}

TableFragment& TableFragment::col(const QString& declaration)
{
    ColumnDef c = parseColumn(declaration);
    // The origin must be set before merging, because mergeColumn ranks the declarations by it.
    c.origin = m_origin;
    m_b->mergeColumn(m_table, c);
    return *this;
}

TableFragment& TableFragment::progress(const QString& text)
{
    m_b->m_c.m_tables[m_table].progressText = text;
    return *this;
}

TableFragment& TableFragment::pk(const QString& name, const QStringList& columns)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    // The first key is taken from any origin. After that a fragment may replace it only if its
    // standing is not below the table's, which table() has already raised to the highest seen.
    if (t.primaryKey.isEmpty() || int(m_origin) >= int(t.origin)) {
        t.primaryKeyName = name;
        t.primaryKey = columns;
    }
    return *this;
}

// Declaring an index name again changes its columns and uniqueness in place; its condition and the
// list of indexes it replaces are kept.
TableFragment& TableFragment::index(const QString& name, const QStringList& columns, bool unique)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    for (IndexDef& i : t.indexes) {
        if (i.name.compare(name, Qt::CaseInsensitive) == 0) {
            i.columns = columns;
            i.unique = unique;
            return *this;
        }
    }
    t.indexes.append({name, columns, unique, {}, {}});
    return *this;
}

// Acts on the last index of the table's list, so it belongs directly after the index() call that
// appended it. The check after the assertion keeps release builds from touching an empty list.
TableFragment& TableFragment::replacing(const QString& earlierIndex)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    Q_ASSERT(!t.indexes.isEmpty());
    if (!t.indexes.isEmpty())
        t.indexes.last().replaces.append(earlierIndex);
    return *this;
}

TableFragment& TableFragment::onlyWhere(const QString& condition)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    Q_ASSERT(!t.indexes.isEmpty());
    if (!t.indexes.isEmpty())
        t.indexes.last().where = condition;
    return *this;
}

// The index name is derived from table and column, so asking twice for the same column adds
// nothing.
TableFragment& TableFragment::textIndex(const QString& column)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    const QString name = db::textIndexName(t.name, column);
    for (const TextIndexDef& x : t.textIndexes)
        if (x.name.compare(name, Qt::CaseInsensitive) == 0)
            return *this;
    t.textIndexes.append({name, column});
    return *this;
}

TableFragment& TableFragment::foreignKey(const QString& name, const QStringList& columns, const QString& refTable,
                                        const QStringList& refColumns)
{
    TableDef& t = m_b->m_c.m_tables[m_table];
    // A repeated key name replaces the whole definition, so the referenced table and columns are
    // never mixed from two declarations.
    for (ForeignKeyDef& k : t.foreignKeys)
        if (k.name.compare(name, Qt::CaseInsensitive) == 0) {
            k = {name, columns, refTable, refColumns};
            return *this;
        }
    t.foreignKeys.append({name, columns, refTable, refColumns});
    return *this;
}

// --- catalogue ---------------------------------------------------------------

const ColumnDef* TableDef::column(const QString& n) const
{
    const int i = columnIndex(n);
    return i < 0 ? nullptr : &columns.at(i);
}

// Returns the position, or -1 when the column is not there. An index stays usable when columns are
// appended, unlike the pointer column() returns.
int TableDef::columnIndex(const QString& n) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Catalogue::finish()
{
    // Index and key names share one namespace per database on both engines:
    // a name used by two tables is qualified with the table on the later one.
    QSet<QString> used;
    // Table names are reserved first, so an index or key that bears the name of any table gets the
    // suffix, even if that table comes later in the list.
    for (const TableDef& t : std::as_const(m_tables))
        used.insert(t.name.toLower());
    for (TableDef& t : m_tables) {
        if (!t.primaryKeyName.isEmpty()) {
            if (used.contains(t.primaryKeyName.toLower()))
                t.primaryKeyName = t.primaryKeyName + QLatin1Char('_') + t.name;
            used.insert(t.primaryKeyName.toLower());
        }
        for (IndexDef& i : t.indexes) {
            // If two tables declare an index "idxcod", the earlier one keeps the name and the
            // later one, say Clientes, gets "idxcod_Clientes". Names are compared in lower case
            // because unquoted identifiers ignore case.
            if (used.contains(i.name.toLower()))
                i.name = i.name + QLatin1Char('_') + t.name;
            used.insert(i.name.toLower());
        }
        for (ForeignKeyDef& k : t.foreignKeys) {
            if (used.contains(k.name.toLower()))
                k.name = k.name + QLatin1Char('_') + t.name;
            used.insert(k.name.toLower());
        }
        // a key column is never null
        for (const QString& k : std::as_const(t.primaryKey)) {
            // A key column missing from the table is skipped here, not reported.
            const int ci = t.columnIndex(k);
            if (ci >= 0)
                t.columns[ci].nullable = false;
        }
    }
}

// Runs the declarations and then finish(), which must come last because it needs all tables to
// find repeated names and the final primary keys to mark their columns.
Catalogue Catalogue::built(void (*declare)(CatalogueBuilder&))
{
    Catalogue cat;
    CatalogueBuilder b(cat);
    declare(b);
    cat.finish();
    return cat;
}

const Catalogue& Catalogue::current()
{
    // Built on the first call and then shared; the reference stays valid for the rest of the
    // program, so pointers to its tables may be kept.
    static const Catalogue c = built(fragments::declareAll);
    return c;
}

const Catalogue& Catalogue::localWork()
{
    static const Catalogue c = built(fragments::localWorkTables);
    return c;
}

namespace {
void declareBuild420(CatalogueBuilder& b)
{
    fragments::systemTables(b);
    fragments::baselineTables(b);
}

// Adds the build 420 fragment between the two that the older catalogue uses. Tables are listed in
// the order they are first declared, so the order of these calls shows in the result.
void declareBuild500(CatalogueBuilder& b)
{
    fragments::systemTables(b);
    fragments::build420(b);
    fragments::baselineTables(b);
}

} // namespace

// Returns the schema a database of the given build is expected to have. The variants are built
// together on the first call, in the order written, because at500Only copies at500. Builds below
// 500 share one catalogue, 500 to 1599 the next, and 1600 to 1999 another.
const Catalogue& Catalogue::atBuild(int build)
{
    // columns that databases made before build 420 have narrower than the
    // oldest programs write them
    static const Catalogue at420 = [] {
        Catalogue c = built(declareBuild420);
        struct Width { const char* table; const char* column; int length; };
        static const Width widths[] = {
            {"tbComputador", "IP", 15},        {"tbComputador", "Computador", 50}, {"Marcas", "Descri", 20},
            {"Prodto", "Codtam", 10},          {"Clientes", "Nomcli", 50},         {"Clientes", "End1", 50},
            {"tbMovEstoq", "Cod_Produto", 10}, {"tbMovCaixaEmpresa", "Descri", 100},
        };
        // Only narrows: a column declared shorter than the listed width keeps its length, and one
        // without a length takes the listed width. Names that match no text column are passed over
        // silently.
        for (const Width& w : widths)
            for (TableDef& t : c.m_tables)
                if (t.name.compare(QLatin1String(w.table), Qt::CaseInsensitive) == 0)
                    for (ColumnDef& col : t.columns)
                        if (col.name.compare(QLatin1String(w.column), Qt::CaseInsensitive) == 0 && col.isText())
                            col.length = col.length > 0 ? std::min(col.length, w.length) : w.length;
        // columns that build 420 brought, with first values of their own
        struct Column { const char* table; const char* column; };
        static const Column added[] = {
            {"tbComputador", "TI"}, {"Iteven", "tmpCusto"}, {"Iteven", "prccusmedio"},
            {"Tipcrd", "PermiteSangriaSuprimento"}, {"Notven", "ResponsavelMov"}, {"Clientes", "PlacaVeiculo"},
            {"tbConversaoUND", "senha"},
        };
        // Here the columns are taken out of the copy held by this static; the catalogue from
        // current() is not affected.
        for (const Column& a : added)
            for (TableDef& t : c.m_tables)
                if (t.name.compare(QLatin1String(a.table), Qt::CaseInsensitive) == 0)
                    t.columns.removeIf([&](const ColumnDef& col) { return col.name.compare(QLatin1String(a.column), Qt::CaseInsensitive) == 0; });
        c.removeLaterColumns(1600);
        return c;
    }();
    // columns that databases of build 500 have narrower, or wider, than
    // the later programs write them
    static const Catalogue at500 = [] {
        Catalogue c = built(declareBuild500);
        struct Width { const char* table; const char* column; int length; };
        static const Width widths[] = {
            {"Iteven", "tipovenda", 7}, {"Senhas", "SE_NSENHA", 10}, {"Duppag", "numdpl", 10}, {"Empresas", "CRT", 50},
        };
        // Unlike the list for build 420, this one sets the length outright, so it can also widen a
        // column.
        for (const Width& w : widths)
            for (TableDef& t : c.m_tables)
                if (t.name.compare(QLatin1String(w.table), Qt::CaseInsensitive) == 0)
                    for (ColumnDef& col : t.columns)
                        if (col.name.compare(QLatin1String(w.column), Qt::CaseInsensitive) == 0 && col.isText())
                            col.length = w.length;
        return c;
    }();
    static const Catalogue at500Only = [] {
        Catalogue c = at500;
        c.removeLaterColumns(1600);
        return c;
    }();
    // builds 1600 and 2000 have the widths of today's
    static const Catalogue at1600 = [] {
        Catalogue c = current();
        c.removeLaterColumns(2000);
        return c;
    }();
    if (build < 500)
        return at420;
    if (build < 1600)
        return at500Only;
    if (build < 2000)
        return at1600;
    return current();
}

// Drops the listed columns whose build is equal to or above the argument. With 2000 the two
// tbContas01 columns of 1600 stay and the rest go; with 1600 the whole list goes.
void Catalogue::removeLaterColumns(int build)
{
    // the columns the rungs of builds 1600, 2000 and the sprints of 2500
    // add with first values of their own
    struct Column { int build; const char* table; const char* column; };
    static const Column later[] = {
        {1600, "tbContas01", "idxcr0"},   {1600, "tbContas01", "Saldo"},    {2000, "tbConversaoUND", "Codprd"},
        {2000, "tbPCP01", "idEstoque"},   {2000, "tbPCP02", "vlrCusto"},    {2000, "tbPCP02", "totCusto"},
        {2000, "tbPCP02", "vlrVenda"},    {2000, "tbPCP02", "totVenda"},    {2500, "Prodto", "kit"},
        {2500, "Prodto", "DecomporNaVenda"}, {2500, "Iteven", "CSTICMS"}, {2500, "tbNFCe", "NOTA_VIVA"},
    };
    for (const Column& a : later)
        if (a.build >= build)
            for (TableDef& t : m_tables)
                if (t.name.compare(QLatin1String(a.table), Qt::CaseInsensitive) == 0) {
                    const auto named = [&](const QString& n) { return n.compare(QLatin1String(a.column), Qt::CaseInsensitive) == 0; };
                    t.columns.removeIf([&](const ColumnDef& col) { return named(col.name); });
                    // An index that names a dropped column, in its columns or its condition, has
                    // to go too, or creating it would fail. The condition is searched as plain
                    // text, so a longer word containing the column name also matches.
                    t.indexes.removeIf([&](const IndexDef& i) {
                        return std::any_of(i.columns.begin(), i.columns.end(), named)
                               || i.where.contains(QLatin1String(a.column), Qt::CaseInsensitive);
                    });
                }
}

// Hands the text input code a lookup instead of a table of widths. It answers 0 for an unknown
// table or column, for one that is not text and for unbounded Text. The catalogue is consulted
// inside the callback, so installing it does not build the catalogue by itself.
void installColumnWidths()
{
    textinput::setColumnWidthSource([](const QString& table, const QString& column) {
        const TableDef* t = Catalogue::current().table(table);
        const ColumnDef* c = t ? t->column(column) : nullptr;
        return c && c->isText() && c->type != db::ColumnType::Text ? c->length : 0;
    });
}

// Gives a pointer into this catalogue, or null for an unknown name; it is valid only as long as
// the catalogue lives and its table list is unchanged.
const TableDef* Catalogue::table(const QString& name) const
{
    for (const TableDef& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The user rights are the Bit columns of this table, in catalogue order, so declaring another Bit
// column there makes it a right without further code. isRightColumn applies the same test and must
// stay in step.
QStringList Catalogue::rightColumns() const
{
    QStringList out;
    const TableDef* t = table(QStringLiteral("tbPerfilUsuarios"));
    if (!t)
        return out;
    for (const ColumnDef& c : t->columns)
        if (c.type == db::ColumnType::Bit)
            out.append(c.name);
    return out;
}

bool Catalogue::isRightColumn(const QString& name) const
{
    const TableDef* t = table(QStringLiteral("tbPerfilUsuarios"));
    const ColumnDef* c = t ? t->column(name) : nullptr;
    return c && c->type == db::ColumnType::Bit;
}

// --- DDL ---------------------------------------------------------------------

namespace ddl {

// Quotes only names on the reserved list, which mixes words of both engines. PostgreSQL folds
// unquoted names to lower case but keeps the case of quoted ones, so quoting everything would make
// mixed-case names unreachable for queries that leave them bare.
QString ident(const QString& name)
{
    static const QSet<QString> reserved = [] {
        QSet<QString> s;
        for (const char* w : {"all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both",
                              "case", "cast", "check", "collate", "column", "constraint", "create", "current_catalog",
                              "current_date", "current_role", "current_time", "current_timestamp", "current_user",
                              "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false",
                              "fetch", "for", "foreign", "from", "grant", "group", "having", "in", "initially",
                              "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not",
                              "null", "offset", "on", "only", "or", "order", "placing", "primary", "references",
                              "returning", "select", "session_user", "some", "symmetric", "table", "then", "to",
                              "trailing", "true", "union", "unique", "user", "using", "variadic", "when", "where",
                              "window", "with", "index", "key", "values", "transaction", "natural", "join", "left",
                              "right", "inner", "outer", "full", "cross", "is", "isnull", "notnull", "between",
                              "like", "ilike", "similar", "verbose", "overlaps", "freeze", "binary", "authorization",
                              "tablesample", "concurrently", "collation", "escape", "exists", "if", "set", "add",
                              "abort", "action", "after", "alter", "attach", "autoincrement", "before", "begin",
                              "by", "cascade", "conflict", "database", "deferred", "delete", "detach", "drop",
                              "each", "exclude", "exclusive", "explain", "fail", "filter", "following", "glob",
                              "groups", "ignore", "immediate", "indexed", "insert", "instead", "match", "no",
                              "nothing", "nulls", "of", "others", "over", "partition", "plan", "pragma",
                              "preceding", "query", "raise", "range", "recursive", "regexp", "reindex", "release",
                              "rename", "replace", "restrict", "rollback", "row", "rows", "savepoint", "temp",
                              "temporary", "ties", "trigger", "unbounded", "update", "vacuum", "view", "virtual"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    if (reserved.contains(name.toLower()))
        return db::Dialect::quoteIdentifier(name);
    return name;
}

// Translates a declared default into the engine's SQL, or returns an empty string when there is
// none. The order of the tests matters: clock functions and null are recognised before the text
// case, which would otherwise turn them into quoted strings.
QString defaultExpression(const ColumnDef& c, const db::Dialect& d)
{
    QString v = c.defaultValue.trimmed();
    if (v.isEmpty())
        return QString();
    const QString lower = v.toLower();
    // Time columns come first because the test below matches the same functions and would give
    // them a date and time. SQLite accepts an expression as a default only in parentheses, hence
    // the brackets on its side here and below.
    if ((lower == u"getdate()" || lower == u"current_timestamp" || lower == u"sysdatetime()") &&
        c.type == db::ColumnType::Time)
        return d.isPostgres() ? QStringLiteral("LOCALTIME(0)") : QStringLiteral("(strftime('%H:%M:%S','now','localtime'))");
    if (lower == u"getdate()" || lower == u"current_timestamp" || lower == u"sysdatetime()")
        return c.type == db::ColumnType::Date ? (d.isPostgres() ? d.currentDate() : QStringLiteral("(") + d.currentDate() + QLatin1Char(')'))
                                              : (d.isPostgres() ? d.currentDateTime() : QStringLiteral("(") + d.currentDateTime() + QLatin1Char(')'));
    if (lower == u"null")
        return QStringLiteral("NULL");
    // The literal is already quoted. The N prefix of SQL Server is cut off, Money is written as
    // its raw number, and integer and bit columns lose the quotes, so '5' becomes 5; text and
    // dates keep them.
    if (v.startsWith(QLatin1Char('\'')) || v.startsWith(u"N'")) {
        if (v.startsWith(u"N'"))
            v = v.mid(1);
        if (c.type == db::ColumnType::Money) {
            const auto m = Money::parseSql(v.mid(1, v.size() - 2));
            // An amount that cannot be parsed becomes 0, unlike in money(), which throws.
            return QString::number(m ? m->raw() : 0);
        }
        if (!c.isText() && (c.type == db::ColumnType::Integer || c.type == db::ColumnType::SmallInt ||
                            c.type == db::ColumnType::BigInt || c.type == db::ColumnType::Bit))
            return v.mid(1, v.size() - 2);
        return v;
    }
    if (c.type == db::ColumnType::Money) {
        const auto m = Money::parseSql(v);
        return QString::number(m ? m->raw() : 0);
    }
    // A bare value on a text column is quoted with inner quotes doubled: default 0 on a varchar is
    // written '0'.
    if (c.isText())
        return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return v;
}

QString columnDefinition(const TableDef& t, const ColumnDef& c, const db::Dialect& d)
{
    Q_UNUSED(t);
    QString s = ident(c.name) + QLatin1Char(' ');
    // The PostgreSQL identity returns early: such a column is implicitly NOT NULL and may not have
    // a default as well. BY DEFAULT lets an insert give its own number, which ALWAYS would refuse.
    if (c.identity && d.isPostgres()) {
        s += c.type == db::ColumnType::BigInt ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
        s += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
        return s;
    }
    s += d.columnType(c.type, c.length);
    if (c.isText() && !d.textCollation().isEmpty())
        s += QLatin1Char(' ') + d.textCollation();
    if (!c.nullable)
        s += QStringLiteral(" NOT NULL");
    const QString def = defaultExpression(c, d);
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    return s;
}

// Returns the statements in the order they must run: the table, then the numbering trigger if one
// is needed, then the indexes. Text indexes are not among them and come from createTextIndex.
QStringList createTable(const TableDef& t, const db::Dialect& d)
{
    QStringList stmts;
    QStringList parts;
    // SQLite numbers rows only through an INTEGER PRIMARY KEY: the identity
    // column becomes the key when the table has no other; otherwise a
    // trigger numbers it after the insert.
    const ColumnDef* identity = nullptr;
    for (const ColumnDef& c : t.columns)
        if (c.identity)
            identity = &c;
    // True when the table has no key or the identity is its only key column. A key of two columns
    // that includes the identity does not count, since SQLite's automatic numbering needs a
    // single-column key.
    const bool pkIsIdentity = identity && (t.primaryKey.isEmpty() ||
                                           (t.primaryKey.size() == 1 && t.primaryKey.first().compare(identity->name, Qt::CaseInsensitive) == 0));
    for (const ColumnDef& c : t.columns) {
        if (d.isSqlite() && c.identity) {
            // The key is declared on the column itself here, so the constraint further down is
            // left out; SQLite refuses a second primary key. In the other branch the column
            // carries no NOT NULL, because the row is first stored with NULL and the trigger fills
            // it afterwards.
            if (pkIsIdentity)
                parts.append(ident(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
            else
                parts.append(ident(c.name) + QStringLiteral(" INTEGER"));
            continue;
        }
        parts.append(columnDefinition(t, c, d));
    }
    if (!t.primaryKey.isEmpty() && !(d.isSqlite() && pkIsIdentity)) {
        QStringList keys;
        for (const QString& k : t.primaryKey)
            keys.append(ident(k));
        parts.append(QStringLiteral("CONSTRAINT ") + t.primaryKeyName + QStringLiteral(" PRIMARY KEY (") +
                     keys.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // Foreign keys are part of CREATE TABLE, and PostgreSQL rejects a reference to a table that
    // does not exist yet, so referenced tables have to be created first.
    for (const ForeignKeyDef& k : t.foreignKeys)
        parts.append(foreignKeyClause(k));
    stmts.append(QStringLiteral("CREATE TABLE ") + ident(t.name) + QStringLiteral(" (\n  ") +
                 parts.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)"));
    if (d.isSqlite() && identity && !pkIsIdentity) {
        // the trigger's read runs inside the inserting statement, under
        // SQLite's write lock of the database (one writer at a time)
        const QString col = ident(identity->name);
        // Only rows inserted without a number are touched. With 1, 2 and 5 present the new row
        // gets 6; in an empty table COALESCE turns the missing maximum into 0 and the first number
        // is 1.
        stmts.append(QStringLiteral("CREATE TRIGGER trg_%1_%2 AFTER INSERT ON %3 FOR EACH ROW WHEN NEW.%2 IS NULL "
                                    "BEGIN UPDATE %3 SET %2 = (SELECT COALESCE(MAX(%2), 0) + 1 FROM %3) "
                                    "WHERE rowid = NEW.rowid; END")
                         .arg(t.name, col, ident(t.name)));
    }
    for (const IndexDef& i : t.indexes)
        stmts.append(createIndex(t, i, d));
    return stmts;
}

// The two column lists are paired by position, so they need the same length and order.
QString foreignKeyClause(const ForeignKeyDef& k)
{
    QStringList cols, refs;
    for (const QString& c : k.columns)
        cols.append(ident(c));
    for (const QString& c : k.refColumns)
        refs.append(ident(c));
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
        .arg(k.name, cols.join(QStringLiteral(", ")), ident(k.refTable), refs.join(QStringLiteral(", ")));
}

QString addColumn(const TableDef& t, const ColumnDef& c, const db::Dialect& d)
{
    QString def;
    // SQLite cannot add a primary key column to an existing table, so the identity is added as a
    // plain integer, which is NULL in the rows already there.
    if (d.isSqlite() && c.identity) {
        def = ident(c.name) + QStringLiteral(" INTEGER");
    } else {
        def = columnDefinition(t, c, d);
        // a NOT NULL column added to a table with rows needs a default
        if (!c.nullable && c.defaultValue.isEmpty() && !c.identity) {
            // The filler depends on the type: '' for text and 0 for numbers. Dates, times and
            // blobs have no neutral value, so zero stays empty and NOT NULL is removed, leaving
            // the added column nullable.
            QString zero;
            switch (c.type) {
            case db::ColumnType::VarChar:
            case db::ColumnType::Char:
            case db::ColumnType::Text: zero = QStringLiteral("''"); break;
            case db::ColumnType::Date:
            case db::ColumnType::DateTime:
            case db::ColumnType::Time:
            case db::ColumnType::Blob: break;
            default: zero = QStringLiteral("0"); break;
            }
            if (!zero.isEmpty())
                def += QStringLiteral(" DEFAULT ") + zero;
            else
                def.replace(QStringLiteral(" NOT NULL"), QString());
        }
    }
    return QStringLiteral("ALTER TABLE ") + ident(t.name) + QStringLiteral(" ADD COLUMN ") + def;
}

QString createIndex(const TableDef& t, const IndexDef& i, const db::Dialect& d)
{
    Q_UNUSED(d);
    QStringList cols;
    for (const QString& c : i.columns)
        cols.append(ident(c));
    // The condition is appended after arg() has run, so a percent sign in it, as in a LIKE
    // pattern, cannot be mistaken for a placeholder.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, ident(t.name), cols.join(QStringLiteral(", ")))
           + (i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}

namespace {

// The text without the accents of textfold's table, in SQLite's built-in
// functions only (the FTS5 table folds the case itself): replace() calls
// nested in groups of 18, each group in a subquery of its own, since SQLite's
// parser takes some 30 nested calls at most.
QString withoutAccents(const QString& expr)
{
    const QString& accented = textfold::accentedLetters();
    const QString& base = textfold::baseLetters();
    constexpr qsizetype kGroup = 18;
    QString e = expr;
    for (qsizetype g = 0; g < accented.size(); g += kGroup) {
        QString chain = g == 0 ? expr : QStringLiteral("y");
        for (qsizetype i = g; i < std::min(g + kGroup, accented.size()); ++i)
            chain = QStringLiteral("replace(%1, '%2', '%3')").arg(chain, accented.at(i), base.at(i));
        e = g == 0 ? chain : QStringLiteral("(SELECT %1 FROM (SELECT %2 AS y))").arg(chain, e);
    }
    return e;
}

// The text the FTS5 table holds: the value without accents between the
// marks of its start and end (db::kTextStart, db::kTextEnd).
QString indexedText(const QString& expr)
{
    // A NULL value makes the whole concatenation NULL, which is why the statements using this text
    // filter on IS NOT NULL.
    return QStringLiteral("char(%1) || %2 || char(%3)").arg(int(db::kTextStart)).arg(withoutAccents(expr)).arg(int(db::kTextEnd));
}

} // namespace

QStringList createTextIndex(const TableDef& t, const TextIndexDef& x, const db::Dialect& d)
{
    // PostgreSQL fills and maintains this index itself, but the function ci_ai and the pg_trgm
    // extension, which brings gin_trgm_ops, must exist beforehand.
    if (d.isPostgres())
        return {QStringLiteral("CREATE INDEX %1 ON %2 USING gin (ci_ai(%3) gin_trgm_ops)").arg(x.name, ident(t.name), ident(x.column))};
    // The empty content option stores only the index, not the text. The triggers cover later
    // changes; rows already in the table are brought in by fillTextIndex.
    QStringList out{QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(texto, content='', tokenize='trigram')").arg(x.name)};
    for (const auto& [name, sql] : textIndexTriggers(t, x))
        out << sql;
    return out;
}

// Returns name and statement pairs for SQLite that keep the text index in step with the table,
// tied by rowid. The text removed must be exactly the text added earlier, so after a change to
// indexedText or the accent table existing indexes have to be refilled.
QList<QPair<QString, QString>> textIndexTriggers(const TableDef& t, const TextIndexDef& x)
{
    const QString table = ident(t.name), column = ident(x.column);
    const QString oldText = indexedText(QStringLiteral("old.") + column), newText = indexedText(QStringLiteral("new.") + column);
    const QString add = QStringLiteral("INSERT INTO %1 (rowid, texto) SELECT new.rowid, %2 WHERE new.%3 IS NOT NULL;").arg(x.name, newText, column);
    // a contentless table forgets a row given the text it was given
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, texto) SELECT 'delete', old.rowid, %2 WHERE old.%3 IS NOT NULL;")
                               .arg(x.name, oldText, column);
    // The update trigger removes the old text before adding the new one under the same rowid, and
    // fires only when the indexed column is assigned. Going from NULL to a value removes nothing
    // and only adds; going to NULL only removes.
    return {
        {x.name + QStringLiteral("_ins"),
         QStringLiteral("CREATE TRIGGER %1_ins AFTER INSERT ON %2 BEGIN %3 END").arg(x.name, table, add)},
        {x.name + QStringLiteral("_del"),
         QStringLiteral("CREATE TRIGGER %1_del AFTER DELETE ON %2 BEGIN %3 END").arg(x.name, table, remove)},
        {x.name + QStringLiteral("_upd"),
         QStringLiteral("CREATE TRIGGER %1_upd AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END").arg(x.name, column, table, remove, add)},
    };
}

// Rebuilds the SQLite index from the table. The clearing statement must run first, otherwise rows
// already indexed would be entered twice.
QStringList fillTextIndex(const TableDef& t, const TextIndexDef& x)
{
    return {QStringLiteral("INSERT INTO %1 (%1) VALUES ('delete-all')").arg(x.name),
            QStringLiteral("INSERT INTO %1 (rowid, texto) SELECT rowid, %2 FROM %3 WHERE %4 IS NOT NULL")
                .arg(x.name, indexedText(ident(x.column)), ident(t.name), ident(x.column))};
}

} // namespace ddl

} // namespace schema
