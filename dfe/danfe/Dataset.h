// The in-memory tables a printout reads: named fields of a type and size,
// records of values; a field never written holds null.
#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace fscDANFE {

enum class FieldType { Text, Number, Integer, DateTime, Bytes, Picture };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters of a text field
};

class TDataset {
public:
    TDataset(QString name, QList<FieldDef> fields);

    const QString& name() const { return m_name; }
    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const;  // -1 when unknown

    // Empties the table (a fill starts from nothing).
    void clear() { m_records.clear(); }
    // Empties the table and gives it new field definitions (the tables whose
    // fields are laid down at every fill).
    void define(QList<FieldDef> fields);
    // Appends an empty record (every field null) and makes it the current one.
    void append();
    int recordCount() const { return int(m_records.size()); }

    // Writes a field of the current record. A text longer than its field is
    // cut to the field's size, as the data layer of the templates does;
    // numbers are Money. An unknown field name is a programming error:
    // std::logic_error.
    void set(const QString& field, const QVariant& value);
    QVariant value(int record, const QString& field) const;
    QVariant value(const QString& field) const { return value(recordCount() - 1, field); }
    QString text(int record, const QString& field) const { return value(record, field).toString(); }
    QString text(const QString& field) const { return value(field).toString(); }

private:
    int checkedIndex(const QString& field) const;
    QString m_name;
    QList<FieldDef> m_fields;
    QList<QVariantList> m_records;
};

// A number field of a record as money; null (never written) is zero.
inline Money moneyOf(const TDataset& ds, int record, const char* field) {
    return ds.value(record, QString::fromLatin1(field)).value<Money>();
}

}  // namespace fscDANFE

