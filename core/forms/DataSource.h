#pragma once
// The record cursor a register form navigates: a model and its current row.
// Forms bind their dataset here (the form's "dts"); grids follow the current
// row through currentChanged.
#include <QObject>
#include <QAbstractItemModel>
#include <QPointer>

class QAbstractItemModel;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSet(QAbstractItemModel* model);
    QAbstractItemModel* dataSet() const { return m_model; }
    bool hasDataSet() const { return m_model != nullptr; }

    // 1-based record number (0 when there is no current record).
    int recNo() const;
    int recordCount() const;
    int currentRow() const { return m_row; }
    void setCurrentRow(int row);

    void first();
    void prior();
    void next();
    void last();

signals:
    void currentChanged(int row);

private:
    QPointer<QAbstractItemModel> m_model;
    int m_row = -1;
};
