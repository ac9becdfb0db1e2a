#pragma once
// The data collector's text file: one product code a line, each line one
// unit. The codes read travel in memory to the item entry, the note
// check-in and the inventory import: no table shared by the workstations
// holds them, so two workstations importing at once never count each
// other's codes.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace collector {

// The file's codes, one a line whether lines end in CR LF, LF or CR;
// leading and trailing blanks, tabs and empty lines skipped. A line holding
// a NUL or another control character (C0, DEL or C1), a tab inside its
// code, bytes that are not UTF-8, longer than the buffer's column (20), or
// with a character inside its code that prints nothing (a format character
// such as U+200B, U+FEFF or U+202E, a space other than the blank such as
// U+00A0, a line or paragraph separator), is refused with its line number,
// a file that cannot be read naming it (std::runtime_error). A byte-order
// mark that opens the file (or a line) is no part of the code.
QStringList ReadFile(const QString& path);

} // namespace collector

// The start of the collector's own reader, which unloads the collector into
// the file; the collector's seven communication settings, passed on as text.
using CollectorSettings = std::array<QString, 7>;
CollectorSettings& collectorSettings();
// "232_read " + file + "," then each setting preceded by ",".
QString DataCollectorCommandLine(const QString& file, const CollectorSettings& settings);
// The notice, then the outside reader started from the program folder
// without waiting. `start` (true when the reader started) defaults to a
// detached QProcess with the command line's arguments. A reader that did
// not start is reported, saying when it does not exist on this
// workstation; false then.
bool LoadDataCollector(const QString& file, const CollectorSettings& settings = collectorSettings(),
                       std::function<bool(const QString& program, const QStringList& args)> start = {});
QString DataCollectorMissingText(const QString& program);
QString DataCollectorNotStartedText(const QString& program);
