#include "backoffice/sales/ui/Grids.h"

#include <QHeaderView>
#include <QTableWidget>

namespace salesui {

QTableWidget* readOnlyGrid(const QStringList& captions, QWidget* parent, QAbstractItemView::SelectionMode mode, bool stretchLast)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(mode);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(stretchLast);
    return g;
}

} // namespace salesui
