#pragma once
// Typing in a list finds its names with or without accents, as the
// searches of the database do (core/TextFold.h): "SAO PAULO" typed in a
// closed list of cities, in its open list or in a grid of cities goes to
// "SÃO PAULO", not to "SABINO". The letters typed one after the other make
// one search (the keyboard's interval of the application); the search
// starts at the current row and goes round. A grid whose keys start an
// edit keeps them, and so does a list that can be typed into.
//
// Installed for the whole application by coreui::installLook.

class QAbstractItemModel;
class QModelIndex;
class QString;

namespace listsearch {

void install();

// The row of `model` (in `column`) at or after `from`, going round, whose
// text starts with `typed` with case and accents folded; -1 when none.
int findRow(const QAbstractItemModel* model, int column, int from, const QString& typed, const QModelIndex& parent);

} // namespace listsearch
