#pragma once
// The one description of the system-parameter editor: every edited column
// of a parameter row with the kind of its control, its page, tab and group,
// its caption, its options and its money pattern. The editor's pages are
// built from it, and the load, the save and the change log of a row all
// walk it, so the three cannot drift apart. The change log follows the
// audit order (auditOrder()), which lists the same columns.

#include <QList>
#include <QString>
#include <QStringList>

namespace config {

enum class Kind {
    Flag,      // check box over a bit column
    IntFlag,   // check box over an integer column (modoDepurador)
    Position,  // drop-down list: the stored integer is the entry's position
    Number,    // spin box
    Text,      // edit, memo, path box or editable drop-down
    Money,     // edit showing the amount with the field's pattern
    Lookup,    // box over a list, keyed (salesperson, CFOP)
};

namespace FieldFlag {
enum : unsigned {
    Editable = 1,     // a position list that also takes typed text
    MultiLine = 2,
    FilePath = 4,
    FolderPath = 8,
    Upper = 16,
    Masked = 32,
    Choice = 64,      // a text box that offers the options
};
}

// Where a position list takes its entries from.
enum class OptionList { Own, Attendance, Till };

struct Field {
    QString column;
    Kind kind;
    QString page;
    QString tab;       // inner tab of "Atendimento"; empty elsewhere
    QString group;     // group box title; empty: the page's own area
    QString control;   // the control's object name
    QString caption;
    QStringList options;
    QString pattern;   // money: "0.00" or "#####0.00"
    QString initial;   // the control's value before a row is loaded
    unsigned flags = 0;
    OptionList list = OptionList::Own;
    int maxLength = 0;
    int minimum = 0;
    int maximum = 0;   // spin boxes: 0 means no upper limit given

    bool has(unsigned f) const { return (flags & f) != 0; }
};

// Every edited column in page order.
const QList<Field>& fields();
// The field of a column (letter case ignored); null when none.
const Field* field(const QString& column);
// The columns in the order the change log compares and writes them.
const QStringList& auditOrder();

// The pages of the editor in order, and the tabs of "Atendimento".
const QStringList& pages();
const QStringList& attendanceTabs();

// The entries of a field's list: its own options, or the attendance (49)
// or till (43) function names.
QStringList optionsOf(const Field& f);

// The function names of the attendance program's keys (positions 0 to 48)
// and of the till's keys (0 to 42), as those programs run them.
QStringList ListaFuncoesAtendimento();
QStringList ListaFuncoesCaixa();

} // namespace config
