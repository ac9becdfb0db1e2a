/*
 * Turns an embedded tab-separated resource into seed rows: read() splits it into header lines and
 * string fields, seedRows() converts the chosen fields to integers, and either throws at the first
 * bad row, so no partial table is returned.
 */
#include "schema/CodeTables.h"

#include <QFile>

#include <stdexcept>

namespace schema::codetables {

Table read(const QString& table, int columns)
{
    const QString name = QStringLiteral(":/codetables/") + table + QStringLiteral(".tsv");
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("code table data not found: " + name.toStdString());
    const QString text = QString::fromUtf8(f.readAll());
    Table t;
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Blank and comment lines count too, so the number in the error is the line's place in the
        // file, from 1.
        ++lineNo;
        // A final newline leaves an empty last piece, which is no row.
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            t.header.append(line.mid(1).trimmed().toString());
            continue;
        }
        QStringList fields;
        // Empty fields are kept: "a\t\tb" gives three, so a blank value still counts towards
        // `columns`.
        for (QStringView f : line.split(u'\t'))
            fields.append(f.toString());
        if (fields.size() != columns)
            throw std::runtime_error(QStringLiteral("%1 line %2: %3 fields, expected %4")
                                         .arg(name).arg(lineNo).arg(fields.size()).arg(columns)
                                         .toStdString());
        t.rows.append(std::move(fields));
    }
    return t;
}

QList<QVariantList> seedRows(const QString& table, int columns, const QList<int>& intColumns)
{
    const Table t = read(table, columns);
    QList<QVariantList> out;
    out.reserve(t.rows.size());
    for (const QStringList& r : t.rows) {
        QVariantList row;
        row.reserve(r.size());
        for (int i = 0; i < r.size(); ++i) {
            // Positions count from 0; an empty field at one of them fails the conversion and
            // throws.
            if (intColumns.contains(i)) {
                bool ok = false;
                const int v = r.at(i).toInt(&ok);
                if (!ok)
                    throw std::runtime_error((table + QStringLiteral(": not a number: ") + r.at(i)).toStdString());
                row.append(v);
            } else {
                row.append(r.at(i));
            }
        }
        out.append(std::move(row));
    }
    return out;
}

} // namespace schema::codetables
