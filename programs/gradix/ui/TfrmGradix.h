#pragma once
// gradix's window: the companies, the departments and, for the current
// company and department, the minimum and maximum of every sector, edited
// in place and written to the row as soon as a cell is left.

#include "programs/gradix/GroupLimits.h"

#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace gradixui {

class TfrmGradix : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGradix(gradix::GroupLimits& rules, QWidget* parent = nullptr);

    QTableWidget *grdEmpresas, *grdDeptos, *grdSetores;
    QLabel *lblEmpresas, *lblDeptos, *lblSetores;

    // The companies and departments, then the sectors of the first of each.
    void Load();
    // The sectors of the current company and department.
    void LoadSectors();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void sectorEdited(QTableWidgetItem* item);
    QString current(QTableWidget* grid) const;

    gradix::GroupLimits& m_rules;
    QList<QSqlRecord> m_sectors;
    bool m_loaded = false;
};

} // namespace gradixui
