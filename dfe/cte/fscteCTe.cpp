/*
 * Formats the layout version of a document as the text of its versao attribute.
 */
#include "dfe/cte/fscteCTe.h"

#include <cmath>
#include <cstdio>

namespace fscteCTe {

std::string TInfCTe::VersionAttribute() const
{
    // Version 3 prints as 3.00; an unset 0 falls back to 2.00.
    const double v = versao > 0 ? versao : 2.0;
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", v);
    return std::string("versao=\"") + number + "\"";
}

} // namespace fscteCTe
