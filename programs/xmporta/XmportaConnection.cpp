/*
 * Repeats the core's connection attempt until it succeeds, termination is requested or the
 * failures run out.
 */
#include "programs/xmporta/XmportaConnection.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "programs/xmporta/XmlStaging.h"

using namespace Qt::StringLiterals;

namespace xmporta {

bool ConnectWithRetries(TNucleo& nucleo)
{
    nucleo.conexao().SetQuietServerFailures(true);
    int failures = 0;
    while (!nucleo.conexao().Connect(u"XMPORTA"_s)) {
        // Tested before the failure is counted, so a requested termination returns false without
        // the NoConnection message.
        if (nucleo.TerminationRequested())
            return false;
        if (++failures > 10) {
            prompts::error(texts::NoConnection);
            return false;
        }
    }
    return true;
}

}   // namespace xmporta
