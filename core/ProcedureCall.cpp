/*
 * Keeps one process-wide caller that install() replaces and call() forwards to; an empty caller
 * counts as none installed, so call() then throws, naming the routine.
 */
#include "core/ProcedureCall.h"

#include "core/Db.h"

namespace procedurecall {

namespace {
ProcedureCaller& current()
{
    static ProcedureCaller c;
    return c;
}
} // namespace

void install(ProcedureCaller caller)
{
    current() = std::move(caller);
}

bool installed()
{
    return static_cast<bool>(current());
}

ProcedureResult call(QSqlDatabase db, const QString& name, const QVariantMap& params)
{
    if (!current())
        throw db::Error(QStringLiteral("Rotina não disponível neste programa: ") + name);
    return current()(db, name, params);
}

} // namespace procedurecall
