#pragma once
// dbfolk: legacy data kept in dBase (.dbf) files and Excel 97-2003 (.xls)
// sheets brought into the shop's database. A file becomes a table of its
// own name (the file's name without its extension) with one text column of
// at most 255 characters per field, and every record is copied into it; the
// same data can be written to an .xlsx sheet.
//
// The table and field names come from the file, so each is checked before
// it reaches SQL: letters, digits and "_", starting with a letter or "_", at
// most 63 characters, no two fields alike. A name of the suite's own tables,
// views or text indexes is refused, so no import can replace them.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace dbfolk {

// A refused name or an unreadable file; what() is the message shown.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data of the open file: its table name, field names and records (a
// null QVariant for an empty value where the file has nulls).
struct SourceTable {
    QString path;
    QString name;
    QStringList fields;
    QList<QVariantList> records;
};

// How a date field of a .dbf is written as text: day first (SET DATEFORMAT
// DMY), or month first when GeralPadraoConfigWin is on.
enum class DateOrder { DayFirst, MonthFirst };

// Reads a .dbf file (shapelib's reader), its deleted records left out and
// its texts in the file's code page (437, 850 or Windows-1252 by its
// language driver; Windows-1252 when it names none). The index flag and a
// missing .MDX file do not matter: the file is only read. The header's
// record count is checked against the file's size first, and a record that
// does not read refuses the file naming it. Throws ImportError.
SourceTable ReadDbf(const QString& path, DateOrder dates = DateOrder::DayFirst);
// Reads the first sheet of an .xls file (libfreexl): the first row holds the
// field names, every further row is a record. Throws ImportError.
SourceTable ReadXls(const QString& path);
// ReadDbf or ReadXls by the file's extension.
SourceTable ReadFile(const QString& path, DateOrder dates = DateOrder::DayFirst);

// The refusal of a table or field name, or an empty text when it may be used.
QString CheckName(const QString& name, bool table);
// Every name of the source checked (the table's, each field's, no two fields
// alike); throws ImportError with the first refusal.
void CheckNames(const SourceTable& source);

// The CREATE TABLE statement of the source for the connection's engine
// (after CheckNames).
QString CreateStatement(QSqlDatabase db, const SourceTable& source);
// Creates the table, dropping first a table of that name the database
// already has (never one of the suite's). Throws ImportError for a refused
// name, db::Error for the database's errors.
void CreateTable(QSqlDatabase db, const SourceTable& source);
// Copies every record into the table, in file order, every value bound, in
// one transaction; the number of records copied. A record that does not fit
// the fields (ImportError naming it) or that the database refuses leaves
// the table as it was.
int Import(QSqlDatabase db, const SourceTable& source);
// Writes the records to an .xlsx sheet (a caption row of the field names,
// then one row a record); throws std::runtime_error when it cannot.
void WriteSheet(const SourceTable& source, const QString& path);
// The sheet's file in a folder: the table's name + ".xlsx".
QString SheetPath(const SourceTable& source, const QString& folder);

} // namespace dbfolk
