#pragma once
// The audit rows of the user, profile and login screens, written through
// the log module of the core object.
#include <QString>

namespace audit {

// One tbLogSystem row (system, user, operation) through TdtmSistema.
void write(const QString& system, const QString& user, const QString& operation);

} // namespace audit
