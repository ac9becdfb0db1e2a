/*
 * Builds an .xlsx workbook in memory from database records and saves it in one go. A caller that
 * has no column list of its own gets one from AllFields, which names each field through
 * FieldCaption, and hands it to WriteSheet. WriteSheet then fetches values by field name, so the
 * column order may differ from the record's. The declared spellings are read from the schema
 * catalogue once and shared by later calls.
 */
#include "backoffice/general/SheetExport.h"

#include "core/Db.h"
#include "core/Money.h"
#include "schema/Catalogue.h"

#include <QDateTime>
#include <QHash>

#include <xlsxwriter.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sheets {

namespace {

// The tables' columns by their name in small letters, as the tables
// declare them.
const QHash<QString, QString>& declaredColumns()
{
    // Filled on the first call and kept until the program ends. When two tables spell the same
    // name differently, the one inserted last wins.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> out;
        for (const schema::TableDef& t : schema::Catalogue::current().tables())
            for (const schema::ColumnDef& c : t.columns)
                out.insert(c.name.toLower(), c.name);
        return out;
    }();
    return names;
}

} // namespace

// PostgreSQL names a result's fields in small letters, SQLite as the query
// or the table spells them: the caption is the spelling the caller gives
// (its money fields), else the one the tables declare, else the name with
// its first letter capital and the rest small, so the sheet reads the same
// on both engines.
QString FieldCaption(const QString& field, const QStringList& spellings)
{
    // The caller's spelling wins over the catalogue's, and the first match in the list is taken.
    for (const QString& s : spellings)
        if (s.compare(field, Qt::CaseInsensitive) == 0)
            return s;
    const QString lower = field.toLower();
    if (const auto it = declaredColumns().constFind(lower); it != declaredColumns().constEnd())
        return *it;
    // A computed field the tables do not declare ends here: "TOTALGERAL" and "totalgeral" both
    // become "Totalgeral". An empty name stays empty.
    return lower.left(1).toUpper() + lower.mid(1);
}

QList<Column> AllFields(const QList<QSqlRecord>& rows, const QStringList& moneyFields)
{
    // Without a record there are no field names to read, so the list is empty and WriteSheet
    // writes the headings alone.
    QList<Column> cols;
    if (rows.isEmpty())
        return cols;
    const QSqlRecord& r = rows.first();
    for (int i = 0; i < r.count(); ++i)
        cols.append({r.fieldName(i), FieldCaption(r.fieldName(i), moneyFields), moneyFields.contains(r.fieldName(i), Qt::CaseInsensitive)});
    return cols;
}

void WriteSheet(const QString& path, const QStringList& headings, const QList<Column>& columns, const QList<QSqlRecord>& rows)
{
    const QByteArray file = path.toUtf8();
    // libxlsxwriter writes the file when the workbook is closed, so a folder that cannot be
    // written to is reported at workbook_close and not here.
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw std::runtime_error((u"Não foi possível criar a planilha "_s + path).toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(book);
    // Shows two decimals and up to two more when they are there: 12.5 as 12.50, 12.3456 in full.
    format_set_num_format(amount, "#,##0.00##");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_row_t row = 0;
    for (const QString& h : headings)
        worksheet_write_string(sheet, row++, 0, h.toUtf8().constData(), bold);
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, row, lxw_col_t(c),
                               (columns[c].caption.isEmpty() ? columns[c].field : columns[c].caption).toUtf8().constData(), bold);
    // With two headings they take rows 0 and 1, the captions row 2 and the first record row 3.
    ++row;
    for (const QSqlRecord& r : rows) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = r.value(columns[c].field);
            const lxw_col_t col = lxw_col_t(c);
            // A null leaves its cell blank, so it is not mistaken for a zero or an empty text.
            if (v.isNull())
                continue;
            if (columns[c].money) {
                // The record holds a scaled integer; going through text with four decimals gives
                // the cell the amount itself.
                worksheet_write_number(sheet, row, col, Money::fromDb(v).toDecimalString(4).toDouble(), amount);
            } else if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate) {
                const QDateTime dt = db::toDateTime(v);
                lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                               double(dt.time().second())};
                // The cell keeps the time of day too, though the format shows the day alone.
                worksheet_write_datetime(sheet, row, col, &x, date);
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong) {
                worksheet_write_number(sheet, row, col, double(v.toLongLong()), nullptr);
            } else {
                worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
            }
        }
        ++row;
    }
    // With no columns, size() - 1 would be -1 and turn into a huge unsigned column number, hence
    // the floor of 0.
    worksheet_set_column(sheet, 0, lxw_col_t(std::max<qsizetype>(0, columns.size() - 1)), 16, nullptr);
    // Closing also frees the workbook with its sheet and formats, even on failure, so none of them
    // may be used afterwards.
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR)
        throw std::runtime_error((u"Não foi possível gravar a planilha "_s + path + u": "_s + QString::fromUtf8(lxw_strerror(e)))
                                     .toStdString());
}

} // namespace sheets
