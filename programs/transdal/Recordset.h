#pragma once
// Recordset files: one query's rows in the XML persistence form of ADO
// recordsets (the row schema with each column's name and type, then one
// z:row element per record, a NULL value left out of its row). Column types
// follow the schema catalogue's table, so both engines write one file.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace schema { struct TableDef; }

namespace transdal {

struct Recordset {
    QStringList columns;          // as the table names them in the catalogue
    QList<QVariantList> rows;     // values typed for binding (Money raw, QDateTime, qlonglong, ...)
};

// The catalogue's table of that name (without regard to case); throws
// PackageError naming it when the catalogue has none.
const schema::TableDef& catalogueTable(const QString& table);

// Runs "SELECT * FROM table" + where (bound params) and writes the file.
// Returns the number of rows written.
int saveQuery(QSqlDatabase db, const QString& table, const QString& whereAndOrder, const QVariantList& params,
              const QString& path);
// Writes rows of the table's columns to path.
void writeRecordset(const schema::TableDef& table, const Recordset& rs, const QString& path);
// Reads a file written for table; every column must be one of the table's
// columns in the catalogue, else PackageError.
Recordset readRecordset(const schema::TableDef& table, const QString& path);

// The same file row by row, whatever its row count: the columns are known
// once the schema at its head is read, and each row is read when asked for.
class RecordsetReader {
public:
    RecordsetReader(const schema::TableDef& table, const QString& path);
    ~RecordsetReader();
    RecordsetReader(const RecordsetReader&) = delete;
    RecordsetReader& operator=(const RecordsetReader&) = delete;

    const QStringList& columns() const { return m_columns; }
    // The next row into row (one value a column, NULL where the row has
    // none); false after the last. A bad value or column raises.
    bool next(QVariantList& row);
    // Back to the head of the file for another pass.
    void rewind();

private:
    struct Impl;
    const schema::TableDef& m_table;
    QString m_path;
    QStringList m_columns;
    Impl* m_impl = nullptr;
};

} // namespace transdal
