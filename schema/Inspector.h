#pragma once
// Reads back what a database holds (tables, columns, indexes, views) from
// each engine's own catalogue: sqlite_master and pragma_table_info on SQLite,
// information_schema and pg_indexes on PostgreSQL. Names match without regard
// to case.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace schema {

struct ColumnInfo {
    QString name;      // lower case
    QString type;      // the engine's type name, upper case
    bool nullable = true;
    QString defaultText;
};

class Inspector {
public:
    explicit Inspector(QSqlDatabase db) : m_db(db) {}

    bool tableExists(const QString& table) const;
    bool columnExists(const QString& table, const QString& column) const;
    bool indexExists(const QString& index) const;
    bool viewExists(const QString& view) const;
    QStringList tables() const;                       // lower case, sorted
    QStringList views() const;                        // lower case, sorted
    QList<ColumnInfo> columns(const QString& table) const;
    QStringList indexes(const QString& table) const;  // lower case, without the keys' own

private:
    QSqlDatabase m_db;
};

} // namespace schema
