#pragma once
// The rows of a data module's query kept between calls, with a current row.

#include <QList>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <QVariant>

// A dataset kept open between calls: its rows and the current one.
struct RowSet {
    QList<QSqlRecord> rows;
    int current = -1;
    int count() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    const QSqlRecord* row() const { return current >= 0 && current < rows.size() ? &rows[current] : nullptr; }
    QVariant value(const QString& field) const { return row() ? row()->value(field) : QVariant(); }
    void last() { current = int(rows.size()) - 1; }
    void first() { current = rows.isEmpty() ? -1 : 0; }
};

// Sets a field of a record, appending it when the record has none of that
// name (a computed column added to a row read from the database).
inline void setRecordValue(QSqlRecord& r, const QString& name, const QVariant& v)
{
    const int i = r.indexOf(name);
    if (i >= 0) {
        r.setValue(i, v);
        return;
    }
    QSqlField f(name, v.metaType());
    f.setValue(v);
    r.append(f);
}

// A record of named values: a row computed in the program. A routine
// makes rows of one shape again and again (a search's row for each item
// keyed): the fields of the last shape made are kept by the thread and
// only take the new values when the names and the values' types are the
// same.
inline QSqlRecord recordOf(const QStringList& names, const QVariantList& values)
{
    struct Shape {
        QStringList names;
        QList<QMetaType> types;
        QSqlRecord record;
    };
    thread_local Shape shape;
    bool same = shape.names.size() == names.size();
    for (qsizetype i = 0; same && i < names.size(); ++i)
        same = shape.types.at(i) == values.at(i).metaType() && shape.names.at(i) == names.at(i);
    if (!same) {
        QSqlRecord r;
        QList<QMetaType> types;
        for (qsizetype i = 0; i < names.size(); ++i) {
            QSqlField f(names.at(i), values.at(i).metaType());
            f.setValue(values.at(i));
            r.append(f);
            types << values.at(i).metaType();
        }
        shape = {names, types, r};
        shape.record.clearValues();
        return r;
    }
    QSqlRecord r = shape.record;
    for (qsizetype i = 0; i < names.size(); ++i)
        r.setValue(int(i), values.at(i));
    return r;
}
