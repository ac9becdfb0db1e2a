/*
 * Holds the process-wide login session and the installed host pointer, and turns an audit call
 * into a TdtmSistema log row.
 */
#include "core/access/AuditLog.h"
#include "core/access/LoginHost.h"
#include "core/access/LoginSession.h"

#include "core/TNucleo.h"
#include "core/TdtmSistema.h"

#include <stdexcept>

namespace login {

Session& session()
{
    static Session s;
    return s;
}

namespace {
LoginHost* g_host = nullptr;
}

LoginHost* host()
{
    return g_host;
}

void installHost(LoginHost* h)
{
    // Only the pointer is kept: the host must stay alive while installed, and null removes it.
    g_host = h;
}

} // namespace login

namespace audit {

void write(const QString& system, const QString& user, const QString& operation)
{
    TNucleo* nucleo = TNucleo::instance();
    if (!nucleo)
        throw std::logic_error("audit row without the core object");
    TdtmSistema(*nucleo).WriteSystemLog(system, user, operation);
}

} // namespace audit
