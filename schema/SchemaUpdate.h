#pragma once
// Brings a database to the current schema.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace schema {

using Progress = std::function<void(const QString&)>;

// Runs the update steps on an open database; reports each step's text.
// Throws db::Error when a statement is refused.
void updateDatabase(QSqlDatabase db, const Progress& progress);

} // namespace schema
