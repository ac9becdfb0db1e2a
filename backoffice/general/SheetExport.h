#pragma once
// Spreadsheet (.xlsx) files of the stock lists: heading lines, a bold
// caption row and one row a record, every field written as the record holds
// it (numbers as numbers, money at its four decimals, dates as dates).
// Written with libxlsxwriter.

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace sheets {

struct Column {
    QString field;     // the record's field
    QString caption;   // the caption row's text (the field's name when empty)
    bool money = false;   // a money column (raw scaled integer in the record)
};

// Writes the file; throws std::runtime_error naming the file when it cannot
// be written.
void WriteSheet(const QString& path, const QStringList& headings, const QList<Column>& columns, const QList<QSqlRecord>& rows);
// Every field of the first record, in order, captioned by FieldCaption.
QList<Column> AllFields(const QList<QSqlRecord>& rows, const QStringList& moneyFields = {});
// A field's caption, the same on both engines: the spelling among
// `spellings` equal to it without regard to case, else the tables' own,
// else the name with only its first letter capital.
QString FieldCaption(const QString& field, const QStringList& spellings = {});

} // namespace sheets
