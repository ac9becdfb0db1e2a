#pragma once
// The one table of a workstation's parameter row: the value the schema
// gives each parameter column when it adds it to the rows it finds (the
// template and every workstation's), and, for the few columns whose readers
// take that value for an empty column, the mark that says so. An empty
// column of any other reads false, 0 or an empty text, as the getters of
// Tparametro read it. The schema updater, the registration of a new
// workstation, the programs' readers and the configuration program all
// take their values from here, so what `config` shows for a workstation is
// what its programs do.

#include <QList>
#include <QString>
#include <QVariant>

namespace parameterdefaults {

struct Default {
    const char* column;
    QVariant value;      // an integer (bits too), a text, or a money amount as stored
    bool readWhenEmpty;  // an empty column reads as `value`
};

// Every column of the table, in the order the schema adds them.
const QList<Default>& all();

// What an empty column of a workstation's row reads as: the table's value
// for a marked column, else null (false, 0 or an empty text). Letter case
// of the name is ignored.
QVariant whenEmpty(const QString& column);

// The marked columns, with their values: what a new workstation's row is
// written with.
QList<Default> newRowValues();

} // namespace parameterdefaults
