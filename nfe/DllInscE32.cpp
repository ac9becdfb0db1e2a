/*
 * Refuses missing texts and unlisted states with 2 first, so taxids::ValidIE judges only a
 * non-empty registration against a listed abbreviation.
 */
#include "nfe/DllInscE32.h"

#include "core/TaxIds.h"
#include "nfce/NFCeSettings.h"

#include <QString>

namespace dllinsce32 {

int ConsisteInscricaoEstadual(const char* ie, const char* uf)
{
    if (!ie || !uf || !*ie)
        return 2;
    const QString state = QString::fromLatin1(uf);
    if (!nfce::StateAbbreviations().contains(state))
        return 2;
    return taxids::ValidIE(QString::fromLatin1(ie), state) ? 0 : 1;
}

} // namespace dllinsce32
