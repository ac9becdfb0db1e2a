#pragma once
// What a grid shows in a cell: the text its delegate draws for the value.

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace testview {

inline QString shownText(const QAbstractItemView* view, int row, int column)
{
    const QModelIndex i = view->model()->index(row, column);
    const auto* d = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(i));
    return d ? d->displayText(i.data(), view->locale()) : i.data().toString();
}

} // namespace testview
