#pragma once
// Brings a database to the current schema.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace schema {

using Progress = std::function<void(const QString&)>;

// The updater's own version, the build's (programidentity::buildVersion).
QString updaterVersion();

// Runs the update steps on an open database without the wizard; reports
// every step mark ("Etapa:" + caption) and progress text. Throws db::Error
// when a statement is refused.
void updateDatabase(QSqlDatabase db, const Progress& progress);

} // namespace schema
