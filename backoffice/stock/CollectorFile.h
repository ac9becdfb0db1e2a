#pragma once
// The data collector's text file: one product code a line, each line one
// unit. The codes read travel in memory to the item entry, the note
// check-in and the inventory import: no table shared by the workstations
// holds them, so two workstations importing at once never count each
// other's codes.

#include <QString>
#include <QStringList>

namespace collector {

// The file's codes, one a line whether lines end in CR LF, LF or CR;
// leading and trailing blanks, tabs and empty lines skipped. A line holding
// a NUL or another control character, or longer than the buffer's column
// (20), is refused with its line number, a file that cannot be read naming
// it (std::runtime_error).
QStringList ReadFile(const QString& path);

} // namespace collector
