#pragma once
// Where a program finds its files. Its config.ini is the one "--config PATH"
// names, else the one beside the executable, else the one in the user's data
// folder (core/DataFolder.h, where every file a program writes goes); files
// named by the programs in mixed case are found without regard to case.

#include <QString>
#include <QStringList>

#include <optional>

namespace apppaths {

// The folder of the running executable (or the one set by setProgramFolder).
QString programFolder();
void setProgramFolder(const QString& folder);

// The config.ini given with --config (empty: the one in the program folder).
QString configOverride();
void setConfigOverride(const QString& path);
// Takes "--config PATH" (or "--config=PATH") out of the arguments, if present.
void applyConfigArgument(QStringList& args);

// The arguments a program was started with (its name first), "--config PATH"
// applied and taken out: the ones left after the name, each of which must be
// one of `accepted` (at most once; compared with `cs`). Anything else is
// refused: "<program>: argumento desconhecido: ..." and the usage lines go to
// standard error and the result is empty, for the program to end with 2.
std::optional<QStringList> programArguments(QStringList args, const char* program, const char* usage,
                                            const QStringList& accepted = {}, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// folder/name, matching an existing entry of the folder case-insensitively;
// when none exists the name is kept as given.
QString findCaseInsensitive(const QString& folder, const QString& name);

} // namespace apppaths
