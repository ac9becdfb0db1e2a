#pragma once
// The data collector's text file: one product code a line, each line one
// unit; and the buffer tbColetor the item entry and the inventory import
// read it through.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace collector {

// The file's codes, one a line whether lines end in CR LF, LF or CR;
// leading and trailing blanks, tabs and empty lines skipped. A line holding
// a NUL or another control character, or longer than the buffer's column
// (20), is refused with its line number, a file that cannot be read naming
// it (std::runtime_error).
QStringList ReadFile(const QString& path);
// tbColetor emptied and filled with the codes, in one transaction.
void StoreCodes(QSqlDatabase db, const QStringList& codes);

} // namespace collector
