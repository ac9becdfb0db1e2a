#pragma once
// An item of the temporary list keyed by hand (as the product search adds
// one): a product of issuer 11222333000181, series 001, ICMS 18 % on the
// whole base, CST 00 of national origin, CFOP 5102.

#include "core/Money.h"
#include "nfe/TdmNFe.h"

namespace nfetest {

inline nfe::TempItem handItem(int n, const char* qtd, const char* valor, const char* barcode = "7891234567895")
{
    nfe::TempItem r;
    r.item = n;
    r.docEmit = QStringLiteral("11222333000181");
    r.serie = QStringLiteral("001");
    r.numero = QStringLiteral("000000001");
    r.codigo = QStringLiteral("P%1").arg(n);
    r.barras = QString::fromLatin1(barcode);
    r.descricao = QStringLiteral("CAMISETA MALHA %1").arg(n);
    r.und = QStringLiteral("UN");
    r.ncm = QStringLiteral("61091000");
    r.cstOrigem = QStringLiteral("0");
    r.cstIcms = QStringLiteral("00");
    r.cfop = QStringLiteral("5102");
    r.qtd = *Money::parseSql(QString::fromLatin1(qtd));
    r.valor = *Money::parseSql(QString::fromLatin1(valor));
    r.icms = Money::fromUnits(18);
    r.redBase = Money::fromUnits(100);
    r.tpDesc = QStringLiteral("P");
    return r;
}

} // namespace nfetest
