#pragma once
// The rows of a register's list query as a model, so the base register
// form's record cursor and a grid can follow them.

#include "backoffice/registers/RegisterFamily.h"

#include <QAbstractTableModel>
#include <QStringList>

class RegisterListModel : public QAbstractTableModel {
public:
    // `columns`: the fields shown, `headers` their captions.
    RegisterListModel(const regfamily::RegisterList& list, QStringList columns, QStringList headers, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_list(list), m_columns(std::move(columns)), m_headers(std::move(headers))
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_list.count(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_list.rows().rows.at(index.row()).value(m_columns.at(index.column()));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
            return m_headers.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
    // The list was reopened.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const regfamily::RegisterList& m_list;
    QStringList m_columns, m_headers;
};
