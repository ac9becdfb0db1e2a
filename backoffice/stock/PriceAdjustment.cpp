/*
 * Keeps purchase price, margin and sale price in step while a product line is repriced, then
 * writes the result to every product of that line. The constructor loads a product row into a
 * PriceFormationValues shared with the cost and margin dialogs; the dialogs' results come back
 * through takeValues. The fields' leave handlers recompute the dependent figure. Nothing reaches
 * the database until Save, which uses the object's own three figures for the stock rows and the
 * shared values for the cost columns.
 */
#include "backoffice/stock/PriceAdjustment.h"

#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

namespace {

Money col(const QSqlRecord& r, const QString& name) { return Money::fromDb(r.value(name)); }
const Money kHundred = Money::fromUnits(100);

} // namespace

QString ProductPriceAdjustment::InvalidPurchasePriceText()
{
    return u"VALOR DE COMPRA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s;
}

// Holds a reference to values, which must outlive this object, and overwrites the fields read
// below.
ProductPriceAdjustment::ProductPriceAdjustment(TNucleo& nucleo, const QSqlRecord& row, PriceFormationValues& values)
    : m_nucleo(nucleo), m_values(values)
{
    m_line = row.value(u"Codlin"_s).toString();
    m_model = row.value(u"Codmod"_s).toString();
    PriceFormationValues& v = m_values;
    v.purchasePrice = col(row, u"PrecoCompra"_s);
    v.acquisitionPrice = col(row, u"PrecoAquisicao"_s);
    v.incentive = col(row, u"Incentivo"_s);
    v.commercialDiscount = col(row, u"DescComercial"_s);
    v.icmsCredit = col(row, u"CredIcms"_s);
    v.icmsAnticipation = col(row, u"AntIcms"_s);
    v.freightSt = col(row, u"SubsIcms"_s);
    v.inventoryPrice = col(row, u"PrecoInventario"_s);
    v.freight = col(row, u"Frete"_s);
    v.financialCost = col(row, u"CFinanceiro"_s);
    v.icms = col(row, u"Icms"_s);
    v.iss = col(row, u"Iss"_s);
    v.ipi = col(row, u"IPI"_s);
    v.pis = col(row, u"PIS"_s);
    v.cofins = col(row, u"Cofins"_s);
    v.irpj = col(row, u"Irpj"_s);
    v.csll = col(row, u"CSSL"_s);
    v.administrativeCost = col(row, u"CAdministrativo"_s);
    v.cardCost = col(row, u"CustoCartao"_s);
    v.profit = col(row, u"Lucro"_s);
    v.surcharge = col(row, u"Descmaximo"_s);
    v.priceWithoutProfit = col(row, u"PrecoSemLucro"_s);
    v.priceWithProfit = col(row, u"PrecoComLucro"_s);
    v.salePrice = col(row, u"PrecoVenda"_s);
    v.markup = col(row, u"Margem"_s);
    v.commission = col(row, u"Comissao"_s);
    setPurchasePrice(v.purchasePrice);
    setMargin(v.markup);
    setSalePrice(v.salePrice);
}

// The margin is a percentage on the purchase price: purchase 50 with margin 20 gives a sale price
// of 60.
void ProductPriceAdjustment::marginLeft()
{
    setSalePrice(m_purchase + m_purchase.percent(m_margin));
}

void ProductPriceAdjustment::salePriceLeft()
{
    // A known purchase price yields the margin: sale 60 on purchase 50 gives 1000 / 50 = 20. With
    // a zero purchase price that division is impossible, so the purchase price is derived from the
    // margin instead: sale 60 with margin 20 gives 6000 / 120 = 50.
    if (m_purchase != Money())
        setMargin(((m_sale - m_purchase) * 100).div(m_purchase));
    else
        setPurchasePrice((m_sale * 100).div(kHundred + m_margin));
}

bool StartPriceFormation(PriceFormationValues& values, Money purchase, Money sale)
{
    // Refused before values is touched, so a failed start leaves it as it was; the check also
    // keeps the markup's divisor above zero.
    if (purchase <= Money()) {
        prompts::warning(ProductPriceAdjustment::InvalidPurchasePriceText());
        return false;
    }
    values.purchasePrice = purchase;
    values.initialPrice = purchase;
    values.salePrice = sale;
    values.markup = ((sale - purchase) * 100).div(purchase);
    return true;
}

bool ProductPriceAdjustment::prepareCostDialog()
{
    return StartPriceFormation(m_values, m_purchase, m_sale);
}

void ProductPriceAdjustment::costDialogClosed()
{
    // A cost dialog closed without confirming leaves the three figures as they were.
    if (m_values.confirmed)
        takeValues();
}

void ProductPriceAdjustment::marginDialogClosed()
{
    takeValues();
}

void ProductPriceAdjustment::takeValues()
{
    // The acquisition price worked out in the dialog becomes the purchase price here, and so Save
    // stores it in PrecoCompra.
    setPurchasePrice(m_values.acquisitionPrice);
    setSalePrice(m_values.salePrice);
    setMargin(m_values.markup);
}

// Reprices the whole line in all stores and returns how many stock rows had a different sale
// price, not how many were updated. The margin is written as it stands, without being recomputed
// here.
int ProductPriceAdjustment::Save()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const QString user = m_nucleo.GetUserName();
    db::Transaction t(c);
    TdtmProduto products(m_nucleo);
    int changed = 0;
    // Old prices are read and logged before the update below overwrites them; afterwards every row
    // would already hold the new price.
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT E.Codloj, E.Cod_Produto, E.Codprd, E.PrecoVenda, E.PrecoVenda2 "
                                                "FROM Estoq E INNER JOIN Prodto P ON (P.Codprd = E.Codprd) "
                                                "WHERE P.Codlin = ? ORDER BY E.Codloj, E.Codprd"_s,
                                            {m_line})) {
        const Money old = col(r, u"PrecoVenda"_s);
        // An unchanged sale price gets no history entry, but the row still receives the new
        // purchase price and margins below.
        if (old == m_sale)
            continue;
        // the wholesale price follows the sale price, so the row says so
        products.LogPriceChange(r.value(u"Codloj"_s).toString(), r.value(u"Cod_Produto"_s).toString(),
                                r.value(u"Codprd"_s).toString(), m_line, m_model, user, old, m_sale,
                                col(r, u"PrecoVenda2"_s), m_sale);
        ++changed;
    }
    const PriceFormationValues& v = m_values;
    // The values are bound by position, so the list must keep the order of the columns in the
    // statement, with the line last for the WHERE.
    db::exec(c,
             u"UPDATE Prodto SET Dtaatu = "_s + d.currentDate()
                 + u", Incentivo = ?, DescComercial = ?, CredIcms = ?, AntIcms = ?, SubsIcms = ?, PrecoInventario = ?, "
                   "Frete = ?, CFinanceiro = ?, PrecoAquisicao = ?, Icms = ?, Ipi = ?, Iss = ?, Pis = ?, Cofins = ?, "
                   "Irpj = ?, Cssl = ?, Comissao = ?, CAdministrativo = ?, CustoCartao = ?, Lucro = ?, Descmaximo = ?, "
                   "PrecoSemLucro = ?, PrecoComLucro = ? WHERE Codlin = ?"_s,
             {v.incentive.toDb(), v.commercialDiscount.toDb(), v.icmsCredit.toDb(), v.icmsAnticipation.toDb(),
              v.freightSt.toDb(), v.inventoryPrice.toDb(), v.freight.toDb(), v.financialCost.toDb(),
              v.acquisitionPrice.toDb(), v.icms.toDb(), v.ipi.toDb(), v.iss.toDb(), v.pis.toDb(), v.cofins.toDb(),
              v.irpj.toDb(), v.csll.toDb(), v.commission.toDb(), v.administrativeCost.toDb(), v.cardCost.toDb(),
              v.profit.toDb(), v.surcharge.toDb(), v.priceWithoutProfit.toDb(), v.priceWithProfit.toDb(), m_line});
    // Both sale prices get the same amount and both margins the same percentage, in every store
    // that stocks the line.
    db::exec(c,
             u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ?, PrecoVenda2 = ?, Margem = ?, Margem2 = ? "
             "WHERE Codprd IN (SELECT Codprd FROM Prodto WHERE Codlin = ?)"_s,
             {m_purchase.toDb(), m_sale.toDb(), m_sale.toDb(), m_margin.toDb(), m_margin.toDb(), m_line});
    // Written even when no sale price changed, since the cost columns may have.
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                         u"Alterando Preço Linha:"_s + m_line + u';' + m_purchase.format(u"0.0000")
                                             + u';' + m_sale.format(u"0.0000"));
    // Comes after the last write so that price history, both updates and the log entry belong to
    // one transaction.
    t.commit();
    return changed;
}
