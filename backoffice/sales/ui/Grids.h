#pragma once
// The read-only grids of the sales screens: whole rows selected, no row
// numbers, the keys left to the window that watches them.

#include <QAbstractItemView>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace salesui {

QTableWidget* readOnlyGrid(const QStringList& captions, QWidget* parent = nullptr,
                           QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection, bool stretchLast = true);

} // namespace salesui
