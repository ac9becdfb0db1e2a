#pragma once
// Parts of the ranking grids: a first column that stays in place while the
// others scroll, and a totals row kept under the grid's columns.

#include <QObject>

class QTableView;
class QTableWidget;

namespace rankingui {

// Lays a view of the grid's first column over it: it shares the grid's
// rows and selection, follows its vertical scrolling and the first
// column's width, and takes no focus, so the grid keeps its keys.
class FrozenFirstColumn : public QObject {
    Q_OBJECT
public:
    explicit FrozenFirstColumn(QTableView* grid);
    QTableView* view() const { return m_frozen; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void place();
    QTableView* m_grid;
    QTableView* m_frozen;
};

// A one-row grid under the grid whose cells stand under the grid's columns:
// the same column widths and horizontal scrolling, no headers.
QTableWidget* TotalsRow(QTableWidget* grid);

}  // namespace rankingui
