#pragma once
// "AJUSTE DE PREÇOS E TRIBUTAÇÃO" of the clothing edition without its
// window: the purchase price, margins, retail and wholesale prices, the
// discounts and the fiscal codes and rates of one model, written to every
// size of it (optionally to every colour of its reference).

#include "core/Money.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

class ClothingCatalogue;
class TdtmProduto;
class TdtmSistema;

namespace modelprices {

struct Fields {
    QString purchase, margin, retail, wholesale, wholesaleMargin, maximumDiscount, defaultDiscount;
    QString cstOrigin, cstIcms, cstIpi, cstPis, cstCofins, csosn, icms, ii, ipi, pis, cofins, ncm, cest;
    bool allColours = false;
};

// The source row: 0 the register's current size with its stock row, 1 the
// current row of the prices-per-store view (the wholesale margin then with
// four decimals). Its line and model are the model to adjust.
Fields FromRow(const QSqlRecord& row, int mode);

// The recomputations when a field is left (each only when its source is
// not empty): the margin (and every tax field) sets the retail price, the
// retail price the margin, the wholesale margin the wholesale price and
// the wholesale price its margin.
void MarginLeft(Fields& f);
void RetailLeft(Fields& f);
void WholesaleMarginLeft(Fields& f);
void WholesaleLeft(Fields& f);
// A discount box rewritten "0.00"; false when it is no number.
bool DiscountLeft(QString& text);
inline const QString BadDiscount = QStringLiteral("Valor de Desconto Máximo Inválido!!!");
// The CEST of the NCM, or empty when it has none.
void NcmLeft(TdtmProduto& produto, Fields& f);
// A character typed in a number field: digits, "," and "." pass ("." and
// "," swapped to the decimal separator of GeralPadraoConfigWin); others
// are dropped (a null character).
QChar Typed(QChar c, bool pointDecimal);

// "&OK": the values written and the audit entry "Alterando Preço
// Modelo:<model>; PrcCompra:<purchase>; PrcVenda:<retail>".
void Save(ClothingCatalogue& catalogue, TdtmSistema& log, const QString& line, const QString& model, Fields f, const QString& module,
          const QString& user, const QDateTime& now);

} // namespace modelprices
