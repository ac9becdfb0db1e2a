#include "dfe/model/fscNFe.h"

namespace fscNFe {

double TInfNFe::GetVersao() const
{
    return versao > 0 ? versao : 2;
}

std::string TInfNFe::GetVersaoStr() const
{
    const double v = versao > 0 ? versao : 2;
    const Decimal d = Decimal(int64_t(v * 10000 + (v >= 0 ? 0.5 : -0.5)), 4);
    return "versao=\"" + d.toFixed(2) + "\"";
}

TNFe::TNFe()
{
    emit.enderEmit.xPais = "BRASIL";
    emit.enderEmit.cPais = 1058;
    dest.enderDest.xPais = "BRASIL";
    dest.enderDest.cPais = 1058;
}

} // namespace fscNFe
