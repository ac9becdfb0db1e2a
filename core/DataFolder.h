#pragma once
// Where a program keeps and finds its files beyond its own folder
// (core/AppPaths.h). The program's folder is only read: an installed
// program's folder is read-only and shared by every user of the computer,
// so the working files (local databases, the printers' state, reports and
// exports) go under the workstation's data folder.

#include <QString>

namespace apppaths {

// The config.ini in use: the --config file, else config.ini beside the
// executable when there is one, else config.ini in the data folder's default.
QString configFile();

// The workstation's data folder: [Pastas] DADOS of config.ini (relative to
// the file's folder), else $XDG_DATA_HOME/quorvel (~/.local/share/quorvel),
// the folder `make run` uses. setDataFolder fixes it (tests).
QString dataFolder();
void setDataFolder(const QString& folder);

// The working files' folder the programs call "Temp" (reports, exports,
// text documents): Temp of the data folder (an existing one in any case),
// created when missing (empty when it cannot be). The local work database
// is TEMP/dbLocal.db of the data folder (Tconexao::OpenLocalDatabase).
QString workFolder();

// The files of one till (its printer's memory and state): a folder of its
// own, TEMP/Caixa<till> of the data folder, so two tills of one computer
// keep apart; created when missing (empty when it cannot be).
QString tillFolder(const QString& till);

// The files shipped with the programs (the DF-e schemas, a services table
// that replaces the built-in one, the municipality tables): share/quorvel of
// the installation prefix when the executable runs from <prefix>/bin, else
// the executable's folder (the build tree, where the build copies them
// beside it). Found from where the executable is, not from the program
// folder setProgramFolder may name.
QString sharedDataFolder();

// One file or folder shipped with the programs, by its name under the
// shared folder ("schemas/nfe-PL_010b", "FscNFeServicos.ini"), exactly as
// the build and the installation write it. Every program finds what it
// ships through this one routine.
QString shippedPath(const QString& relative);

} // namespace apppaths
