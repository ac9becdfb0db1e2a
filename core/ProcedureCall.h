#pragma once
// Database routines reached by name. The routines themselves live in the
// schema library (which links core); a program that links them installs the
// caller once at start-up, and Tconexao::CallProcedure reaches them by name.

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>

struct ProcedureResult {
    int returnValue = 0;       // the routine's integer return value
    QVariantMap outputs;       // named values of a one-row result (numnfi, documento, ...)
    QList<QSqlRecord> rows;    // the result set, when the routine returns one
    QString error;             // the error text of a routine that reports failure in its result
};

using ProcedureCaller = std::function<ProcedureResult(QSqlDatabase, const QString&, const QVariantMap&)>;

namespace procedurecall {
void install(ProcedureCaller caller);
bool installed();
// Throws db::Error when no routines are installed.
ProcedureResult call(QSqlDatabase db, const QString& name, const QVariantMap& params);
} // namespace procedurecall
