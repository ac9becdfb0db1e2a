/*
 * Keeps a row cursor over a Qt model and announces its moves through currentChanged. The
 * navigation calls, model resets and row removals go through setCurrentRow, which clamps the row
 * to the model and uses -1 when it has no records.
 */
#include "core/forms/DataSource.h"

#include <QAbstractItemModel>

void DataSource::setDataSet(QAbstractItemModel* model)
{
    // Otherwise resets of the former model would still move this cursor.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        // a reset or a reload puts the cursor back on the first record
        auto reset = [this] { setCurrentRow(recordCount() > 0 ? 0 : -1); };
        connect(m_model, &QAbstractItemModel::modelReset, this, reset);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (m_row >= recordCount())
                setCurrentRow(recordCount() - 1);
        });
    }
    setCurrentRow(recordCount() > 0 ? 0 : -1);
}

int DataSource::recordCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

int DataSource::recNo() const
{
    return m_row < 0 ? 0 : m_row + 1;
}

void DataSource::setCurrentRow(int row)
{
    const int count = recordCount();
    if (count == 0)
        row = -1;
    else
        row = std::clamp(row, 0, count - 1);
    // An unchanged row emits nothing, as when last() is called on the last record.
    if (row == m_row)
        return;
    m_row = row;
    emit currentChanged(m_row);
}

void DataSource::first()
{
    setCurrentRow(0);
}

void DataSource::prior()
{
    if (m_row > 0)
        setCurrentRow(m_row - 1);
}

void DataSource::next()
{
    if (m_row + 1 < recordCount())
        setCurrentRow(m_row + 1);
}

void DataSource::last()
{
    setCurrentRow(recordCount() - 1);
}
