/*
 * Keeps a record as a list of values parallel to the field list, so the position found by a
 * case-sensitive name search is also the index into the record.
 */
#include "dfe/danfe/Dataset.h"

#include <stdexcept>

namespace fscDANFE {

TDataset::TDataset(QString name, QList<FieldDef> fields) : m_name(std::move(name)), m_fields(std::move(fields)) {}

int TDataset::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == field)
            return i;
    return -1;
}

int TDataset::checkedIndex(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0)
        throw std::logic_error(("dataset " + m_name + " has no field " + field).toStdString());
    return i;
}

void TDataset::define(QList<FieldDef> fields) {
    // The records go too, because their values are placed by the old field list.
    m_records.clear();
    m_fields = std::move(fields);
}

void TDataset::append() {
    QVariantList record;
    for (int i = 0; i < m_fields.size(); ++i)
        record.append(QVariant());
    m_records.append(record);
}

void TDataset::set(const QString& field, const QVariant& v) {
    if (m_records.isEmpty())
        throw std::logic_error(("dataset " + m_name + " has no current record").toStdString());
    const int i = checkedIndex(field);
    const FieldDef& def = m_fields[i];
    QVariant stored = v;
    if (def.type == FieldType::Text)
        stored = v.toString().left(def.size);
    m_records.last()[i] = stored;
}

QVariant TDataset::value(int record, const QString& field) const {
    const int i = checkedIndex(field);
    // The name is checked first, so an unknown field throws even on an empty table, while a record
    // out of range, such as the -1 of the short overload there, reads as null.
    if (record < 0 || record >= m_records.size())
        return QVariant();
    return m_records[record][i];
}

}  // namespace fscDANFE
