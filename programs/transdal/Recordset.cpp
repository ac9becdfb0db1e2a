/*
 * Turns table rows into ADO-style XML recordset files and back, with the schema catalogue deciding
 * which columns exist and how each value is spelled. Writing runs through one row-by-row writer:
 * its constructor puts out the schema, then come the rows, and only the closing call makes the
 * file appear under its name. Reading goes the other way: the schema is collected up to the first
 * row, then rows are handed out one at a time, the parser always standing one row ahead. Unknown
 * columns, unparsable values and broken XML are thrown as PackageError.
 */
#include "programs/transdal/Recordset.h"
#include "core/SystemTexts.h"

#include "core/Db.h"
#include "core/Money.h"
#include "programs/transdal/Package.h"
#include "schema/Catalogue.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace transdal {

namespace {

// The reader compares elements by these URIs, not by prefix, so a file that binds other prefixes
// to them reads the same.
const QString kS = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kDt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRs = QStringLiteral("urn:schemas-microsoft-com:rowset");
// The fragment must stay equal to the id given to the Schema element in RecordsetWriter, since it
// refers to that id.
const QString kZ = QStringLiteral("#RowsetSchema");

// ADO's data type of a column: dt:type and, where ADO writes one, rs:dbtype.
QPair<QString, QString> adoType(const schema::ColumnDef& c)
{
    using T = db::ColumnType;
    // An empty second member means the caller writes no rs:dbtype attribute. Types without a case
    // of their own are declared as plain strings, matching the default branches of toText and
    // fromText.
    switch (c.type) {
    case T::Integer: case T::Identity: return {QStringLiteral("int"), QString()};
    case T::SmallInt: return {QStringLiteral("i2"), QString()};
    case T::BigInt: return {QStringLiteral("i8"), QString()};
    case T::Bit: return {QStringLiteral("boolean"), QString()};
    case T::Money: return {QStringLiteral("i8"), QStringLiteral("currency")};
    case T::Float: return {QStringLiteral("float"), QString()};
    case T::Date: case T::DateTime: return {QStringLiteral("dateTime"), QStringLiteral("timestamp")};
    case T::Time: return {QStringLiteral("time"), QString()};
    case T::Blob: return {QStringLiteral("bin.hex"), QString()};
    default: return {QStringLiteral("string"), QString()};
    }
}

// Spells a non-null value in the form fromText accepts for the same column type; a change to one
// side needs the same change on the other.
QString toText(const schema::ColumnDef& c, const QVariant& v)
{
    using T = db::ColumnType;
    switch (c.type) {
    case T::Bit: return v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case T::Money: return Money::fromDb(v).toSqlNumber();
    case T::Date: case T::DateTime: {
        // The variant's own conversion is tried first, then its text is parsed as ISO. Fractions
        // of a second are dropped: 14:07:09.250 is written as 14:07:09.
        QDateTime d = v.toDateTime();
        if (!d.isValid())
            d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case T::Time: return v.toTime().isValid() ? v.toTime().toString(QStringLiteral("HH:mm:ss")) : v.toString();
    case T::Blob: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

// Reverses toText. The cases only record failure in ok, so that one throw at the end can name the
// value, column and file.
QVariant fromText(const schema::ColumnDef& c, const QString& text, const QString& path)
{
    using T = db::ColumnType;
    bool ok = true;
    QVariant out;
    switch (c.type) {
    case T::Integer: case T::Identity: case T::SmallInt: case T::BigInt: out = text.toLongLong(&ok); break;
    case T::Bit:
        // Accepts True and False in either case as well as 1 and 0; other text is refused. The
        // result is an int, not a bool: "true" gives 1 and "0" gives 0.
        ok = text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0
             || text == QStringLiteral("1") || text == QStringLiteral("0");
        out = int(text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1"));
        break;
    case T::Money: {
        const auto m = Money::parseSql(text);
        ok = m.has_value();
        if (ok)
            out = m->toDb();
        break;
    }
    case T::Float: out = text.toDouble(&ok); break;
    case T::Date: case T::DateTime: {
        QDateTime d = QDateTime::fromString(text, Qt::ISODate);
        ok = d.isValid();
        out = d;
        break;
    }
    case T::Time: {
        QTime t = QTime::fromString(text, Qt::ISODate);
        ok = t.isValid();
        out = t;
        break;
    }
    case T::Blob: out = QByteArray::fromHex(text.toLatin1()); break;
    default: out = text; break;
    }
    // Must come before the return: a failed number conversion leaves 0 in out, which would
    // otherwise pass for a real value.
    if (!ok)
        throw PackageError(QStringLiteral("Valor inválido \"%1\" na coluna %2 do arquivo %3.").arg(text, c.name, path));
    return out;
}

} // namespace

const schema::TableDef& catalogueTable(const QString& table)
{
    const schema::TableDef* t = schema::Catalogue::current().table(table);
    if (!t)
        throw PackageError(QStringLiteral("Tabela desconhecida: %1").arg(table));
    return *t;
}

namespace {

// A recordset file written row by row straight into its file: the rows of
// a query of a million customers are never held together, in memory as
// records or as the file's text.
class RecordsetWriter {
public:
    // The schema is written here in full, so a row can follow at once. If the constructor throws,
    // m_file is destroyed without a commit and a file already at path keeps its contents.
    RecordsetWriter(const schema::TableDef& table, const QStringList& columns, const QString& path) : m_file(path), m_w(&m_file)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw failed();
        m_w.writeStartElement(QStringLiteral("xml"));
        // Declared on the root so that later elements and attributes use these prefixes;
        // QXmlStreamWriter would otherwise make up prefixes of its own.
        m_w.writeNamespace(kS, QStringLiteral("s"));
        m_w.writeNamespace(kDt, QStringLiteral("dt"));
        m_w.writeNamespace(kRs, QStringLiteral("rs"));
        m_w.writeNamespace(kZ, QStringLiteral("z"));
        m_w.writeStartElement(kS, QStringLiteral("Schema"));
        m_w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
        m_w.writeStartElement(kS, QStringLiteral("ElementType"));
        m_w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
        m_w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
        int number = 0;
        for (const QString& name : columns) {
            const schema::ColumnDef* c = table.column(name);
            if (!c)
                throw PackageError(QStringLiteral("Coluna desconhecida %1 na tabela %2.").arg(name, table.name));
            // Keeps the order of the columns argument; row() uses the same index for the
            // definition and for the value it asks for.
            m_defs.append(c);
            m_w.writeStartElement(kS, QStringLiteral("AttributeType"));
            m_w.writeAttribute(QStringLiteral("name"), c->name);
            // Numbering starts at 1: the first column gets 1, although its index in m_defs is 0.
            m_w.writeAttribute(kRs, QStringLiteral("number"), QString::number(++number));
            if (c->nullable)
                m_w.writeAttribute(kRs, QStringLiteral("nullable"), QStringLiteral("true"));
            m_w.writeAttribute(kRs, QStringLiteral("writeunknown"), QStringLiteral("true"));
            m_w.writeStartElement(kS, QStringLiteral("datatype"));
            const auto [type, dbtype] = adoType(*c);
            m_w.writeAttribute(kDt, QStringLiteral("type"), type);
            if (!dbtype.isEmpty())
                m_w.writeAttribute(kRs, QStringLiteral("dbtype"), dbtype);
            if (c->isText() && c->length > 0)
                m_w.writeAttribute(kDt, QStringLiteral("maxLength"), QString::number(c->length));
            m_w.writeEndElement();
            m_w.writeEndElement();
        }
        m_w.writeStartElement(kS, QStringLiteral("extends"));
        m_w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
        m_w.writeEndElement();
        m_w.writeEndElement(); // ElementType
        m_w.writeEndElement(); // Schema
        // Left open on purpose: every row is written inside it, and finish() closes it.
        m_w.writeStartElement(kRs, QStringLiteral("data"));
    }
    // value(i): the row's value of the i-th column
    template <typename Value>
    void row(Value value)
    {
        m_w.writeStartElement(kZ, QStringLiteral("row"));
        // A null gets no attribute at all, and the reader turns a missing attribute back into a
        // null. With columns a, b, c and values 7, null, "x", the row carries only a and c.
        for (qsizetype i = 0; i < m_defs.size(); ++i)
            if (const QVariant v = value(i); !v.isNull())
                m_w.writeAttribute(m_defs[i]->name, toText(*m_defs[i], v));
        m_w.writeEndElement();
        ++m_rows;
    }
    // Call once, after the last row. Returns the number of rows written.
    int finish()
    {
        // Closes rs:data, then the root xml element.
        m_w.writeEndElement();
        m_w.writeEndElement();
        m_w.writeEndDocument();
        // A write error skips the commit, so a truncated file never replaces the one at the target
        // path.
        if (m_w.hasError() || !m_file.commit())
            throw failed();
        return m_rows;
    }

private:
    PackageError failed() const
    {
        return PackageError(QStringLiteral("Não foi possível gravar %1: %2").arg(m_file.fileName(), systemtexts::failureText(m_file.errorString())));
    }
    // Must be declared before m_w, which is built on its address and destroyed before it.
    QSaveFile m_file;
    QXmlStreamWriter m_w;
    QList<const schema::ColumnDef*> m_defs;
    int m_rows = 0;
};

} // namespace

// Exports the rows the query selects and returns their count. whereAndOrder is pasted into the SQL
// as it stands, so values belong in params. An exception before finish() leaves any earlier file
// at path as it was.
int saveQuery(QSqlDatabase db, const QString& table, const QString& whereAndOrder, const QVariantList& params,
              const QString& path)
{
    const schema::TableDef& t = catalogueTable(table);
    QStringList columns;
    // The catalogue, not the query result, sets the columns and their order. Result columns the
    // catalogue lacks are not written.
    for (const schema::ColumnDef& c : t.columns)
        columns.append(c.name);
    RecordsetWriter out(t, columns, path);
    // read forward, a row at a time
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM ") + t.name + QLatin1Char(' ') + whereAndOrder, params);
    const QSqlRecord shape = q.record();
    // Maps each catalogue column to its position in the result. A column the database lacks gets
    // -1 and is treated as null: it stays in the file's schema, but no row has a value for it.
    QList<int> at;
    for (const QString& c : columns)
        at.append(shape.indexOf(c));
    while (q.next())
        out.row([&](qsizetype i) { return at[i] < 0 ? QVariant() : q.value(at[i]); });
    // next() returns false both at the end and on a failure. Without this check a query broken off
    // midway would be committed as a complete file.
    if (q.lastError().isValid())
        throw db::driverError(q.lastError(), q.lastQuery());
    return out.finish();
}

void writeRecordset(const schema::TableDef& table, const Recordset& rs, const QString& path)
{
    RecordsetWriter out(table, rs.columns, path);
    // value(i) gives a null variant past the end of the list, so a row shorter than rs.columns
    // just leaves out its last columns.
    for (const QVariantList& row : rs.rows)
        out.row([&](qsizetype i) { return row.value(i); });
    out.finish();
}

struct RecordsetReader::Impl {
    QFile file;
    QXmlStreamReader xml;
    // Runs parallel to m_columns: the same index means the same column in both.
    QList<const schema::ColumnDef*> defs;
    // True while the parser stands on a row's start element whose attributes have not been taken
    // yet.
    bool atRow = false;
};

RecordsetReader::RecordsetReader(const schema::TableDef& table, const QString& path)
    : m_table(table), m_path(path), m_impl(new Impl)
{
    m_impl->file.setFileName(path);
    if (!m_impl->file.open(QIODevice::ReadOnly)) {
        // Taken before the delete, because the file that holds the error text goes with m_impl.
        const QString why = systemtexts::failureText(m_impl->file.errorString());
        delete m_impl;
        throw PackageError(QStringLiteral("Não foi possível abrir %1: %2").arg(path, why));
    }
    // The destructor does not run when a constructor throws, so m_impl has to be freed here.
    try {
        rewind();
    } catch (...) {
        delete m_impl;
        throw;
    }
}

RecordsetReader::~RecordsetReader()
{
    delete m_impl;
}

// Goes back to the first row and can be called again for another pass. With no rows, the columns
// are still filled and next() returns false at once.
void RecordsetReader::rewind()
{
    Impl& d = *m_impl;
    if (!d.file.seek(0))
        throw PackageError(QStringLiteral("Não foi possível ler %1: %2").arg(m_path, systemtexts::failureText(d.file.errorString())));
    // Drops the parser's state, including any error and its device, which is why the device is set
    // again afterwards.
    d.xml.clear();
    d.xml.setDevice(&d.file);
    d.defs.clear();
    m_columns.clear();
    d.atRow = false;
    // the schema, up to the first row
    while (!d.xml.atEnd()) {
        if (d.xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (d.xml.namespaceUri() == kS && d.xml.name() == QStringLiteral("AttributeType")) {
            const QString name = d.xml.attributes().value(QStringLiteral("name")).toString();
            const schema::ColumnDef* c = m_table.column(name);
            if (!c)
                throw PackageError(QStringLiteral("Coluna desconhecida %1 na tabela %2 (arquivo %3).").arg(name, m_table.name, m_path));
            d.defs.append(c);
            m_columns.append(c->name);
        } else if (d.xml.namespaceUri() == kZ && d.xml.name() == QStringLiteral("row")) {
            d.atRow = true;
            return;
        }
    }
    // atEnd() is also true after a parse error, so only this check tells a recordset without rows
    // from a broken file.
    if (d.xml.hasError())
        throw PackageError(QStringLiteral("Arquivo %1 ilegível: %2").arg(m_path, systemtexts::failureText(d.xml.errorString())));
}

// Fills row from the element the parser stands on, then moves ahead to the next one. Broken XML
// after a row is therefore thrown by the call that was reading that row. Row has one entry per
// file column, in the file's order, null where no attribute was given.
bool RecordsetReader::next(QVariantList& row)
{
    Impl& d = *m_impl;
    if (!d.atRow)
        return false;
    row.clear();
    for (qsizetype i = 0; i < d.defs.size(); ++i)
        row.append(QVariant());
    // a row's attributes come in the schema's order: each is looked for
    // first where the one before it was found, so a row of many columns is
    // not compared with every column for each of its values
    qsizetype after = 0;
    for (const QXmlStreamAttribute& a : d.xml.attributes()) {
        qsizetype at = -1;
        for (qsizetype n = 0; n < m_columns.size() && at < 0; ++n) {
            // Wraps round to the start, so order affects speed, not the result. With five columns
            // and attributes for 0, 1 and 4, the last search starts at 2 and tries 2, 3, 4. With
            // no columns the loop body never runs, so there is no division by zero.
            const qsizetype k = (after + n) % m_columns.size();
            if (m_columns[k].compare(a.name(), Qt::CaseInsensitive) == 0)
                at = k;
        }
        after = at + 1;
        if (at < 0)
            throw PackageError(QStringLiteral("Coluna %1 fora do esquema do arquivo %2.").arg(a.name().toString(), m_path));
        row[at] = fromText(*d.defs[at], a.value().toString(), m_path);
    }
    // on to the next row, or the end
    d.atRow = false;
    while (!d.xml.atEnd()) {
        if (d.xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A column added now would change the width of rows after some were already handed out.
        if (d.xml.namespaceUri() == kS && d.xml.name() == QStringLiteral("AttributeType"))
            throw PackageError(QStringLiteral("Arquivo %1 ilegível: esquema depois das linhas.").arg(m_path));
        if (d.xml.namespaceUri() == kZ && d.xml.name() == QStringLiteral("row")) {
            d.atRow = true;
            break;
        }
    }
    if (d.xml.hasError())
        throw PackageError(QStringLiteral("Arquivo %1 ilegível: %2").arg(m_path, systemtexts::failureText(d.xml.errorString())));
    return true;
}

// Holds every row in memory at once; for large files, RecordsetReader gives the same rows one at a
// time.
Recordset readRecordset(const schema::TableDef& table, const QString& path)
{
    RecordsetReader reader(table, path);
    Recordset rs;
    rs.columns = reader.columns();
    QVariantList row;
    while (reader.next(row))
        rs.rows.append(row);
    return rs;
}

} // namespace transdal
