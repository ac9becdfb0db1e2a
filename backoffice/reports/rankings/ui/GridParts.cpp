/*
 * Keeps two companion tables aligned with a ranking grid: an overlay that holds its first column
 * still, and a one-row table for totals. Both copy the grid's settings once, when they are made,
 * and afterwards follow its signals. The grid therefore needs its model, columns and modes
 * beforehand. The overlay shares the grid's model and selection, while the totals row has cells of
 * its own, which the caller fills.
 */
#include "backoffice/reports/rankings/ui/GridParts.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

namespace rankingui {

FrozenFirstColumn::FrozenFirstColumn(QTableView* grid) : QObject(grid), m_grid(grid), m_frozen(new QTableView(grid))
{
    m_frozen->setObjectName(grid->objectName() + QStringLiteral("Fixa"));
    m_frozen->setModel(grid->model());
    // Must come after `setModel`, which gives the view a new selection model and would undo the
    // sharing.
    m_frozen->setSelectionModel(grid->selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionBehavior(grid->selectionBehavior());
    m_frozen->setSelectionMode(grid->selectionMode());
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setHidden(grid->horizontalHeader()->isHidden());
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(grid->verticalScrollMode());
    m_frozen->setFrameShape(QFrame::NoFrame);
    // Leaves only column 0 visible. It runs again when columns are inserted, because new columns
    // arrive visible.
    const auto hideOthers = [this] {
        for (int c = 1; c < m_grid->model()->columnCount(); ++c)
            m_frozen->setColumnHidden(c, true);
        m_frozen->setColumnWidth(0, m_grid->columnWidth(0));
    };
    hideOthers();
    connect(grid->model(), &QAbstractItemModel::columnsInserted, this, hideOthers);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) {
            m_frozen->setColumnWidth(0, size);
            place();
        }
    });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // The two bars drive each other, so scrolling over either view moves both. This ends by
    // itself, since `setValue` emits nothing when the value is unchanged.
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(), &QAbstractSlider::setValue);
    grid->installEventFilter(this);
    // The viewport and the overlay are both children of the grid; the overlay must be above it to
    // be seen.
    grid->viewport()->stackUnder(m_frozen);
    place();
    m_frozen->show();
}

bool FrozenFirstColumn::eventFilter(QObject* watched, QEvent* e)
{
    // The event is only observed: the grid still receives it.
    if (watched == m_grid && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, e);
}

void FrozenFirstColumn::place()
{
    const int frame = m_grid->frameWidth();
    const int header = m_grid->horizontalHeader()->isHidden() ? 0 : m_grid->horizontalHeader()->height();
    m_frozen->horizontalHeader()->setFixedHeight(header);
    const int titles = m_grid->verticalHeader()->isHidden() ? 0 : m_grid->verticalHeader()->width();
    // Starts right of the row titles and inside the frame. With titles 30, frame 1, column 120,
    // header 24 and viewport 300 it is placed at (31, 1), 120 wide and 324 high.
    m_frozen->setGeometry(titles + frame, frame, m_grid->columnWidth(0), m_grid->viewport()->height() + header);
}

QTableWidget* TotalsRow(QTableWidget* grid)
{
    // Created without a parent, so the caller must place it in a layout or delete it.
    auto* totals = new QTableWidget(1, grid->columnCount());
    totals->setObjectName(grid->objectName() + QStringLiteral("Totais"));
    totals->horizontalHeader()->hide();
    // an empty row title as wide as the grid's, so the cells stand under
    // their columns
    totals->setVerticalHeaderLabels({QString()});
    const auto sameTitleWidth = [grid, totals] { totals->verticalHeader()->setFixedWidth(grid->verticalHeader()->sizeHint().width()); };
    sameTitleWidth();
    // `totals` is the context object, so the connection ends when it is destroyed.
    QObject::connect(grid->verticalHeader(), &QHeaderView::geometriesChanged, totals, sameTitleWidth);
    totals->setHorizontalScrollMode(grid->horizontalScrollMode());
    totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals->setFocusPolicy(Qt::NoFocus);
    totals->setSelectionMode(QAbstractItemView::NoSelection);
    totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly one row plus both frame edges: a 30-pixel row with a frame of 1 gives 32.
    totals->setFixedHeight(totals->rowHeight(0) + 2 * totals->frameWidth());
    for (int c = 0; c < grid->columnCount(); ++c)
        totals->setColumnWidth(c, grid->columnWidth(c));
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, totals,
                     [totals](int column, int, int size) { totals->setColumnWidth(column, size); });
    // One-way: the totals row follows the grid and never moves it.
    QObject::connect(grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, totals->horizontalScrollBar(), &QAbstractSlider::setValue);
    return totals;
}

}  // namespace rankingui
