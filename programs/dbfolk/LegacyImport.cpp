/*
 * Turns a legacy file into a SourceTable held whole in memory, then turns that into a database
 * table or an .xlsx sheet. The readers do not judge the names they find: CreateTable and Import
 * each run CheckNames before building SQL, while WriteSheet does not. For a new name CreateTable
 * has to come first, since Import only inserts, and repeating Import adds the same records again.
 * Values travel as text or null from reader to column, and refusals travel as ImportError.
 */
#include "programs/dbfolk/LegacyImport.h"
#include "core/SystemTexts.h"

#include "backoffice/general/SheetExport.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "schema/Catalogue.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>

#include <freexl.h>
#include <iconv.h>
#include <shapefil.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace dbfolk {

namespace {

constexpr int kMaxName = 63;
// Shared by the readers, which cut values to this length, and by CreateStatement, which declares
// the columns with it. Both sides have to change together, or values could outgrow their column.
constexpr int kTextWidth = 255;

// Texts of a code page through iconv.
class Decoder {
public:
    explicit Decoder(const char* codePage) : m_cd(iconv_open("UTF-8", codePage)) {}
    ~Decoder()
    {
        // iconv_open reports failure as -1, not null, so there is nothing to close in that case.
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    // Const only because the descriptor is opaque: each call changes the conversion state behind
    // it, so one Decoder must not be used by two threads at once.
    QString operator()(const char* raw) const
    {
        const QByteArray in(raw);
        if (m_cd == iconv_t(-1))
            return QString::fromLatin1(in);
        // Four output bytes for each input byte are ample, as a character of these single-byte
        // pages needs at most three in UTF-8.
        QByteArray out(in.size() * 4 + 4, Qt::Uninitialized);
        char* src = const_cast<char*>(in.constData());
        size_t left = size_t(in.size());
        char* dst = out.data();
        size_t room = size_t(out.size());
        // Puts the descriptor back in its initial state, so a conversion that failed halfway
        // cannot affect the next text.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // A byte the page does not define fails the conversion; the whole text is then taken as
        // Latin-1, and the part already converted is dropped.
        if (iconv(m_cd, &src, &left, &dst, &room) == size_t(-1))
            return QString::fromLatin1(in);
        // iconv lowers room by what it wrote. "JOÃO" is 4 bytes in, 20 reserved and 15 left over,
        // so 5 bytes are UTF-8 text.
        return QString::fromUtf8(out.constData(), qsizetype(out.size() - qsizetype(room)));
    }

private:
    iconv_t m_cd;
};

// The code page a .dbf's language driver names.
const char* codePageOf(DBFHandle h)
{
    const char* page = DBFGetCodePage(h);
    const QByteArray p = page ? QByteArray(page).toUpper() : QByteArray();
    // The driver number is compared whole, because a search for "LDID/1" would also match
    // "LDID/10". The search for "437" serves files that give the page by its number.
    if (p == "LDID/1" || p.contains("437"))
        return "CP437";
    if (p == "LDID/2" || p.contains("850"))
        return "CP850";
    return "CP1252";
}

QString tableNameOf(const QString& path)
{
    // Only the last extension goes: "CAD.2019.DBF" gives "CAD.2019", which CheckName later refuses
    // for its dot.
    return QFileInfo(path).completeBaseName();
}

// The names the suite's database holds: tables, views and text indexes
// (whose search tables carry the index's name as their prefix).
bool suiteName(const QString& name)
{
    const schema::Catalogue& c = schema::Catalogue::current();
    if (c.table(name))
        return true;
    for (const schema::ViewDef& v : c.views())
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    // With a text index named IX, both "IX" and "ix_data" are taken, while "IXDATA" stays free
    // because the underscore is part of the prefix.
    for (const schema::TableDef& t : c.tables())
        for (const schema::TextIndexDef& x : t.textIndexes)
            if (name.compare(x.name, Qt::CaseInsensitive) == 0 || name.startsWith(x.name + u'_', Qt::CaseInsensitive))
                return true;
    return false;
}

} // namespace

QString CheckName(const QString& name, bool table)
{
    const QString what = table ? u"tabela"_s : u"campo"_s;
    if (name.isEmpty())
        return u"O arquivo traz um nome de "_s + what + u" vazio."_s;
    // Reading name[0] relies on the empty name having been returned above. The ranges are plain
    // ASCII on purpose of the rule, so "É" fails although it is a letter, and 63 characters are
    // also 63 bytes.
    bool valid = name.size() <= kMaxName && !(name[0] >= u'0' && name[0] <= u'9');
    for (const QChar ch : name)
        if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_'))
            valid = false;
    if (!valid)
        return u"O nome de "_s + what + u" \""_s + name
               + u"\" não pode ser usado: use até 63 letras sem acento, algarismos ou _, começando por uma letra."_s;
    // The engine prefixes are refused whichever engine is connected. Fields skip this test, as
    // their names live inside their own table.
    if (table && (suiteName(name) || name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive)
                  || name.startsWith(u"pg_"_s, Qt::CaseInsensitive)))
        return u"A tabela "_s + name + u" pertence ao sistema e não pode ser substituída por uma importação."_s;
    return QString();
}

// Stops at the first refusal, in the order table name, absence of fields, then each field from
// left to right.
void CheckNames(const SourceTable& source)
{
    QString refusal = CheckName(source.name, true);
    if (refusal.isEmpty() && source.fields.isEmpty())
        refusal = u"O arquivo "_s + QFileInfo(source.path).fileName() + u" não tem campos."_s;
    QStringList seen;
    for (const QString& f : source.fields) {
        if (!refusal.isEmpty())
            break;
        refusal = CheckName(f, false);
        // Compared in lower case, so "CODIGO" and "codigo" count as the same field.
        if (refusal.isEmpty() && seen.contains(f.toLower()))
            refusal = u"O campo "_s + f + u" aparece duas vezes no arquivo."_s;
        seen << f.toLower();
    }
    if (!refusal.isEmpty())
        throw ImportError(refusal.toStdString());
}

// The header's counts against the file's size, before the reader trusts
// them: a header claiming more records than the file holds is refused at
// once, naming the file and the first record it lacks.
void CheckDbfHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImportError((u"Não foi possível abrir o arquivo "_s + path + u": "_s + systemtexts::failureText(f.errorString())).toStdString());
    const QByteArray head = f.read(32);
    const qint64 size = f.size();
    // Assembles a little-endian number byte by byte, whatever the machine's own order. It indexes
    // head unchecked, so it may be called only after the 32-byte test below.
    const auto le = [&](int at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint64(quint8(head[at + i])) << (8 * i);
        return v;
    };
    const QString file = QFileInfo(path).fileName();
    if (head.size() < 32)
        throw ImportError((u"O arquivo "_s + file + u" não é uma tabela dBase: o cabeçalho está incompleto."_s).toStdString());
    const quint64 records = le(4, 4), headerLength = le(8, 2), recordLength = le(10, 2);
    // 33 is the 32-byte header plus the byte that ends the field list. These tests also protect
    // the next division: the subtraction is unsigned and would wrap on a file shorter than its
    // header, and a zero record length would divide by zero.
    if (headerLength < 33 || quint64(size) < headerLength || recordLength == 0)
        throw ImportError((u"O arquivo "_s + file + u" não é uma tabela dBase: o cabeçalho está danificado."_s).toStdString());
    // Whole records only. In 418 bytes with a 193-byte header and 56-byte records, 225 / 56 gives
    // 4; cut to 315 bytes, 122 / 56 gives 2, so record 3 is the first one lacking.
    const quint64 room = (quint64(size) - headerLength) / recordLength;
    if (records > room)
        throw ImportError((u"O arquivo "_s + file + u" declara "_s + QString::number(records) + u" registros, mas o seu tamanho só comporta "_s
                           + QString::number(room) + u": o registro "_s + QString::number(room + 1) + u" não pode ser lido."_s)
                              .toStdString());
}

SourceTable ReadDbf(const QString& path, DateOrder dates)
{
    CheckDbfHeader(path);
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> h(DBFOpen(QFile::encodeName(path).constData(), "rb"), DBFClose);
    if (!h)
        throw ImportError((u"Não foi possível abrir o arquivo "_s + path + u" como tabela dBase."_s).toStdString());
    const Decoder decode(codePageOf(h.get()));
    SourceTable s;
    s.path = path;
    s.name = tableNameOf(path);
    const int fields = DBFGetFieldCount(h.get());
    QList<DBFFieldType> types;
    for (int i = 0; i < fields; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        types << DBFGetFieldInfo(h.get(), i, name, nullptr, nullptr);
        s.fields << decode(name).trimmed();
    }
    const int records = DBFGetRecordCount(h.get());
    // Builds the error for the caller to throw. r counts from 0 and includes deleted records, so
    // the message gives the position in the file, counted from 1.
    const auto unreadable = [&](int r) {
        return ImportError((u"O registro "_s + QString::number(r + 1) + u" do arquivo "_s + QFileInfo(path).fileName()
                            + u" não pôde ser lido: o arquivo está cortado ou danificado."_s)
                               .toStdString());
    };
    for (int r = 0; r < records; ++r) {
        // the reader gives no text when the record cannot be read
        if (fields > 0 && !DBFReadStringAttribute(h.get(), r, 0))
            throw unreadable(r);
        // Asked only after the probe above, so an unreadable record refuses the file even if it
        // was marked deleted.
        if (DBFIsRecordDeleted(h.get(), r))
            continue;
        QVariantList row;
        for (int i = 0; i < fields; ++i) {
            const char* raw = DBFReadStringAttribute(h.get(), r, i);
            if (!raw)
                throw unreadable(r);
            if (DBFIsAttributeNULL(h.get(), r, i)) {
                row << QVariant(QMetaType(QMetaType::QString));
                continue;
            }
            QString text = decode(raw);
            // trailing blanks fill the field's width
            while (text.endsWith(u' '))
                text.chop(1);
            // "19800115" becomes "15/01/1980" or "01/15/1980". Text that is no valid date, such as
            // a blank one, passes through unchanged.
            if (types[i] == FTDate) {
                const QDate d = QDate::fromString(text, u"yyyyMMdd"_s);
                if (d.isValid())
                    text = d.toString(dates == DateOrder::DayFirst ? u"dd/MM/yyyy"_s : u"MM/dd/yyyy"_s);
            } else if (types[i] != FTString) {
                text = text.trimmed();
            }
            row << text.left(kTextWidth);
        }
        s.records << row;
    }
    return s;
}

SourceTable ReadXls(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK || !handle)
        throw ImportError((u"Não foi possível abrir o arquivo "_s + path + u" como planilha do Excel."_s).toStdString());
    // Closes the workbook on each way out, including the exceptions thrown by cell.
    std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (sheets == 0 || freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        throw ImportError((u"A planilha "_s + path + u" não tem folhas."_s).toStdString());
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw ImportError((u"Não foi possível ler a planilha "_s + path + u"."_s).toStdString());
    // Gives a cell as text, or a null string for an empty cell and types not listed. Fifteen
    // significant digits keep 1234.5 as "1234.5" without binary rounding noise. Dates arrive as
    // text already, so DateOrder plays no part here.
    auto cell = [&](unsigned int r, unsigned short c) -> QVariant {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
            throw ImportError((u"Não foi possível ler a planilha "_s + path + u"."_s).toStdString());
        switch (v.type) {
        case FREEXL_CELL_INT: return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return QString::number(v.value.double_value, 'g', 15);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return QString::fromUtf8(v.value.text_value).left(kTextWidth);
        default: return QVariant(QMetaType(QMetaType::QString));
        }
    };
    SourceTable s;
    s.path = path;
    s.name = tableNameOf(path);
    // A sheet without rows yields no fields, which CheckNames refuses later.
    if (rows == 0)
        return s;
    for (unsigned short c = 0; c < columns; ++c)
        s.fields << cell(0, c).toString().trimmed();
    // Row 0 gave the names. Blank rows within the dimensions are kept, as records of nulls.
    for (unsigned int r = 1; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < columns; ++c)
            row << cell(r, c);
        s.records << row;
    }
    return s;
}

SourceTable ReadFile(const QString& path, DateOrder dates)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"xls"_s)
        return ReadXls(path);
    // Any extension other than xls, or none, goes to the dBase reader, whose header check turns
    // away what does not fit.
    return ReadDbf(path, dates);
}

QString CreateStatement(QSqlDatabase db, const SourceTable& source)
{
    // character columns compare as the suite's own do
    const QString collation = db::Dialect::of(db).textCollation();
    QStringList columns;
    // The blank before NULL depends on the collation, so that an empty one leaves a single space:
    // VARCHAR(255) NULL.
    for (const QString& f : source.fields)
        columns << db::Dialect::quoteIdentifier(f) + u" VARCHAR("_s + QString::number(kTextWidth) + u") "_s + collation + (collation.isEmpty() ? u"NULL"_s : u" NULL"_s);
    return u"CREATE TABLE "_s + db::Dialect::quoteIdentifier(source.name) + u" ("_s + columns.join(u", "_s) + u')';
}

void CreateTable(QSqlDatabase db, const SourceTable& source)
{
    CheckNames(source);
    const QString name = db::Dialect::quoteIdentifier(source.name);
    db::Transaction t(db);
    // Matched without regard to case, so "Cadcli" in the database is dropped for a file named
    // CADCLI. CheckNames has already refused the suite's names by this point.
    if (db.tables(QSql::Tables).contains(source.name, Qt::CaseInsensitive))
        db::exec(db, u"DROP TABLE "_s + name);
    db::exec(db, CreateStatement(db, source));
    t.commit();
}

int Import(QSqlDatabase db, const SourceTable& source)
{
    // Checked again because Import can be called on its own; it also rules out an empty field
    // list, which would give an INSERT without columns.
    CheckNames(source);
    QStringList names, marks;
    for (const QString& f : source.fields) {
        names << db::Dialect::quoteIdentifier(f);
        marks << u"?"_s;
    }
    const QString sql = u"INSERT INTO "_s + db::Dialect::quoteIdentifier(source.name) + u" ("_s + names.join(u", "_s)
                        + u") VALUES ("_s + marks.join(u", "_s) + u')';
    // the whole load or nothing: a bad record leaves the table as it was
    db::Transaction t(db);
    db::Prepared insert(db, sql);
    int copied = 0;
    for (const QVariantList& r : source.records) {
        // The number counts the records in source, where a .dbf's deleted ones are absent, so it
        // can be lower than the position in the file.
        if (r.size() != source.fields.size())
            throw ImportError((u"O registro "_s + QString::number(copied + 1) + u" de "_s + source.name + u" traz "_s + QString::number(r.size())
                               + u" valores para "_s + QString::number(source.fields.size()) + u" campos: nada foi importado."_s)
                                  .toStdString());
        insert.exec(r);
        ++copied;
    }
    // Reached only when every record went in; an exception leaves the function before the commit.
    t.commit();
    return copied;
}

void WriteSheet(const SourceTable& source, const QString& path)
{
    QList<QSqlRecord> rows;
    QSqlRecord shape;
    for (const QString& f : source.fields)
        shape.append(QSqlField(f, QMetaType(QMetaType::QString)));
    for (const QVariantList& r : source.records) {
        QSqlRecord rec = shape;
        // Stops at the shorter of the two: a short record leaves its last cells null and surplus
        // values are dropped, where Import would refuse the record.
        for (int i = 0; i < r.size() && i < rec.count(); ++i)
            rec.setValue(i, r[i]);
        rows << rec;
    }
    QList<sheets::Column> columns;
    for (const QString& f : source.fields)
        columns << sheets::Column{f, f, false};
    sheets::WriteSheet(path, {}, columns, rows);
}

QString SheetPath(const SourceTable& source, const QString& folder)
{
    return QDir(folder).filePath(source.name + u".xlsx"_s);
}

} // namespace dbfolk
