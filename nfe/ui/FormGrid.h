#pragma once
// The field grids of the NF-e issuer's windows: each box under its caption
// (the caption's buddy, so the text-box guard names the field), and the text
// boxes with their widths.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace nfeui {

struct CaptionedField {
    const char* caption;   // UTF-8
    QWidget* field;
    int row, column, span;
};

// Every field under its caption: the caption on `row`, the field on the row
// after it.
void placeCaptioned(QGridLayout* grid, QWidget* parent, std::initializer_list<CaptionedField> fields);

// A text box named `name`, taking at most `maxLength` characters (0: no
// limit of its own); `upper` turns what is typed into capitals.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0, bool upper = false);

// The field names of a column table (rows with a `field` member), in its
// order.
template <class Column, std::size_t N>
QStringList fieldNames(const Column (&columns)[N])
{
    QStringList l;
    for (const Column& c : columns)
        l << QString::fromLatin1(c.field);
    return l;
}

} // namespace nfeui
