#pragma once
// The pictures of the touch screens' buttons and grid cells, drawn at run
// time (no picture files to install): plus, minus and remove of the item
// grid, the add mark of the search, the up and down arrows and the
// function buttons' symbols.

#include <QIcon>
#include <QString>

namespace touchpictures {

QIcon plus();
QIcon minus();
QIcon remove();
QIcon add();
QIcon arrow(bool up);
// A function button's symbol by its name: "seller", "client", "products",
// "discount", "confirm", "sales", "summary", "rank", "clear", "return".
QIcon symbol(const QString& name);

} // namespace touchpictures
