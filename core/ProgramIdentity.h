#pragma once
// The identity every program of the suite starts with: its name and the
// version of the build it belongs to. The version is the one the schema
// updater stamps in tbVersaoSistema, so a program and the database it
// opens agree when both come from one build (Tconexao::CheckDatabaseVersion).

#include <QString>

namespace programidentity {

// The build's dotted version ("year.month.day.build").
QString buildVersion();

// Sets the application's name and the build's version; called first by
// every program's main.
void identify(const QString& applicationName);

} // namespace programidentity
