#pragma once
// Typing in a list finds its names with or without accents, as the
// searches of the database do (core/TextFold.h): "SAO PAULO" typed in a
// closed list of cities, in its open list or in a grid of cities goes to
// "SÃO PAULO", not to "SABINO". The letters typed one after the other make
// one search (the keyboard's interval of the application); the search
// starts at the current row and goes round. Every list box (closed or
// open) is searched so; a grid or list is when its window asks for it
// (searchAsTyped), since a grid may give typed keys a meaning of its own.
// A list box that can be typed into keeps its keys, and so does a grid
// whose keys start an edit.
//
// Installed for the whole application by coreui::installLook.

class QAbstractItemModel;
class QAbstractItemView;
class QModelIndex;
class QString;

namespace listsearch {

void install();
// Typing in this grid or list searches its current column so.
void searchAsTyped(QAbstractItemView* view);

// The row of `model` (in `column`) at or after `from`, going round, whose
// text starts with `typed` with case and accents folded; -1 when none.
int findRow(const QAbstractItemModel* model, int column, int from, const QString& typed, const QModelIndex& parent);

} // namespace listsearch
