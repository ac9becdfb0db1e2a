#pragma once
// The published code tables the catalogue seeds from data files: one file
// per table (schema/data/<table>.tsv, written by scripts/update-code-tables),
// embedded in the schema library as the resource ":/codetables/<table>.tsv".
// A file starts with comment lines ("# source: ...; rows: N") naming its
// sources; then one row per line, fields separated by tabs.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace schema::codetables {

struct Table {
    QStringList header;          // the comment lines, without "# "
    QList<QStringList> rows;
};

// Reads a table's data file; throws std::runtime_error when it is missing or
// a row does not have `columns` fields.
Table read(const QString& table, int columns);

// The rows of a table as seed rows; the fields whose position is in
// `intColumns` become integers.
QList<QVariantList> seedRows(const QString& table, int columns, const QList<int>& intColumns = {});

} // namespace schema::codetables
