#pragma once
// What a list's cell shows of a stored value, the same on both engines. The
// columns of every list shown alike, whatever the engine gave: a date
// as dd/mm/aaaa and a moment as dd/mm/aaaa hh:mm (SQLite hands them over as
// ISO text, PostgreSQL as QDate and QDateTime; a moment at midnight sharp
// is a date column's value and shows its date only), an amount with its
// thousands point, decimal comma and two decimals, the documents, postal
// codes and phones in their masks. Installed once for the application
// (coreui::installLook): every grid and list whose delegate is Qt's own
// shows its cells so, the grid a list box opens included (a list box's
// plain list shows its items as they are). What a column holds comes from
// its kind when the window gives one (setColumnKind: an amount kept as a Money's raw value),
// else from the value (dates and moments) and from the column's heading
// (CPF, CNPJ, "CPF/CNPJ", CEP, the phones) for values that are digits only.

#include <QString>
#include <QVariant>

class QAbstractItemView;
class QModelIndex;

namespace listcells {

// A date or date-time column as "dd/mm/yyyy"; empty for a null or for what
// holds no date.
QString date(const QVariant& value);

enum class Kind {
    Auto,       // by the value and the heading
    Text,       // as it is
    Date,
    DateTime,
    Seconds,    // a moment with its seconds, midnight included (the audit lists)
    Money,      // a Money (its raw value) with two decimals
    Money4,     // a Money with its four decimals
    Document,   // a CPF or a CNPJ by its digits
    PostalCode,
    Phone,
};

// The text a cell of that kind shows for the value.
QString display(const QVariant& value, Kind kind, const QString& heading = QString());
// The kind a heading tells (Document, PostalCode, Phone), Auto otherwise.
Kind kindOfHeading(const QString& heading);
// The column of the view holds values of that kind.
void setColumnKind(QAbstractItemView* view, int column, Kind kind);

// The text a cell of the view shows (its delegate's own, a window's
// delegate included).
QString shownText(const QAbstractItemView* view, const QModelIndex& index);

void install();

} // namespace listcells
