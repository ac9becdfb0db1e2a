// The entry form's product search: the back office's stock-aware catalogue
// search of the store with each product's fiscal columns, and F2 adding the
// rows found to the note being composed.

#include "nfe/NFeEntry.h"

#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "nfe/NFeConsole.h"
#include "nfe/TdmNFe.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace nfe {

// Runs the stock search with the typed filters, then completes each record with the product's
// fiscal columns under the names AddSearchedProducts reads back. Renaming one of them here means
// renaming it there as well.
RowSet NFeEntry::SearchProducts(const ProductQuery& q)
{
    TNucleo& nucleo = m_console.nucleo();
    Tparametro& par = nucleo.parametro();
    const QString prefix = par.GetGeralPesquisarProdutoDescricaoInicial() ? QString() : u"%"_s;
    // the typed text as literal characters; an empty filter lets every row through
    auto pattern = [&](const QString& typed) {
        // With the start-of-description setting on, abc becomes abc%, otherwise %abc%.
        const QString t = typed.trimmed();
        return t.isEmpty() ? u"%%"_s : prefix + db::likeLiteral(t) + u'%';
    };
    TdtmProduto::ProductSearch p;
    p.L = pattern(q.product);
    p.C = pattern(q.reference);
    p.T = pattern(q.sector);
    p.M = pattern(q.brand);
    p.CP = pattern(q.department);
    p.Cor = pattern(q.colour);
    p.Tam = pattern(q.size);
    // The code is passed as typed apart from trimming, without wildcards.
    p.Pv = q.code.trimmed();
    p.Loja = par.GetIdEstoqueAcabado();
    p.Tipo = m_console.settings().produto;
    p.Segmento = m_console.settings().segmento;
    if (!q.price.trimmed().isEmpty()) {
        // Reads the Brazilian format: points are dropped as thousands separators and the comma
        // becomes the decimal point, so 1.234,56 is 1234.56 and 12.50 is read as 1250. Text that
        // still does not parse throws before the search is opened.
        const std::optional<Money> price = Money::parseSql(QString(q.price.trimmed()).remove(u'.').replace(u',', u'.'));
        if (!price)
            throw std::invalid_argument("VALOR NUMÉRICO INVÁLIDO");
        p.PrecoVenda = *price;
    }
    p.Negativos = q.negatives ? 1 : 0;
    p.Zerados = q.zeros ? 1 : 0;
    p.Positivos = q.positives ? 1 : 0;
    TdtmProduto search(nucleo);
    search.OpenProductSearch(p);

    // These are complete movement codes, not the text of the movement box, and they decide whether
    // the sale price or the purchase price is offered.
    const bool salePrice = q.movement == u"V" || q.movement == u"S" || q.movement == u"DS";
    RowSet out;
    for (QSqlRecord r : search.qrProduto()) {
        const QString code = r.value(u"Cod_produto"_s).toString().trimmed();
        // Runs once for each product found. An empty or null NCM on the product falls back to the
        // one of its line.
        const auto fiscal = db::fetchOne(dm().db(),
                                         u"SELECT p.Ipi, p.Pis, p.Cofins, p.Iss, p.cstorigem, p.CSTICMS, p.CSTIPI, p.cstpis, "
                                         "p.cstcofins, p.csosn, COALESCE(NULLIF(p.NCM, ''), l.NCM) AS NCM, p.RedBase, p.Icms "
                                         "FROM Prodto p LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
                                         "WHERE p.Cod_Produto = ? OR p.Codprd = ?"_s,
                                         {code, r.value(u"Codprd"_s).toString().trimmed()});
        // A product without a fiscal row stays in the result, with zero rates and empty codes.
        auto money = [&](const char* field) { return fiscal ? Money::fromDb(fiscal->value(QString::fromLatin1(field))) : Money(); };
        auto text = [&](const char* field) { return fiscal ? fiscal->value(QString::fromLatin1(field)).toString().trimmed() : QString(); };
        const Money redBase = money("RedBase");
        setRecordValue(r, u"Icms"_s, money("Icms").toDb());
        setRecordValue(r, u"IPI"_s, money("Ipi").toDb());
        setRecordValue(r, u"PIS"_s, money("Pis").toDb());
        setRecordValue(r, u"Cofins"_s, money("Cofins").toDb());
        setRecordValue(r, u"ISS"_s, money("Iss").toDb());
        setRecordValue(r, u"CSTOrigem"_s, text("cstorigem"));
        setRecordValue(r, u"CSTICMS"_s, text("CSTICMS"));
        setRecordValue(r, u"CSTIPI"_s, text("CSTIPI"));
        setRecordValue(r, u"CSTPIS"_s, text("cstpis"));
        setRecordValue(r, u"CSTCofins"_s, text("cstcofins"));
        setRecordValue(r, u"CSOSN"_s, text("csosn"));
        setRecordValue(r, u"NCM"_s, text("NCM"));
        // A missing or zero reduction becomes 100, meaning the full base. ItemTaxValues multiplies
        // by this percentage, so a zero would wipe out the ICMS: 18% on 50.00 gives 9.00 with 100
        // and nothing with 0.
        setRecordValue(r, u"RedBase"_s, (redBase.isPositive() ? redBase : Money::fromUnits(100)).toDb());
        // Holds the price of one unit, which AddSearchedProducts uses as both unit value and
        // total.
        setRecordValue(r, u"PrecoTotal"_s,
                       Money::fromDb(r.value(salePrice ? u"PrecoVenda"_s : u"Prccom"_s)).toDb());
        out.rows << r;
    }
    out.first();
    return out;
}

// Turns each record into an item of quantity one and returns how many were added. Expects records
// completed by SearchProducts, since the rates, CST codes, NCM and PrecoTotal are read from them.
// Rows are added one at a time, so an exception part way does not undo the earlier ones here.
int NFeEntry::AddSearchedProducts(const RowSet& rows, const QString& movement, const CfopContext& context, const QString& series,
                                  const QString& number)
{
    const QString issuer = m_console.issuer().cnpj;
    // Read once before the loop and counted up locally, which gives the new items consecutive
    // numbers.
    int n = dm().NextItemNumber(issuer, series, number);
    const bool truncate = m_console.nucleo().parametro().GetGeralBalancaTruncarValor();
    // "AM" stands for a recipient state that cannot be read
    const QString recipientState = context.recipientState.trimmed().isEmpty() ? u"AM"_s : context.recipientState.trimmed();
    // Also true for every movement other than exactly V, whatever the two states are.
    const bool outOfState = recipientState != context.issuerState.trimmed() || movement != u"V";
    int added = 0;
    for (const QSqlRecord& r : rows.rows) {
        auto money = [&](const char* f) { return Money::fromDb(r.value(QString::fromLatin1(f))); };
        auto text = [&](const char* f) { return r.value(QString::fromLatin1(f)).toString().trimmed(); };
        TempItem t;
        t.item = n;
        t.docEmit = issuer;
        t.serie = series;
        t.numero = number;
        t.codigo = text("Codlin");
        t.barras = text("Codprd");
        t.descricao = text("Produto");
        t.und = text("Und");
        t.ncm = text("NCM");
        t.cstOrigem = text("CSTOrigem");
        t.cstIcms = text("CSTICMS");
        t.cstIpi = text("CSTIPI");
        t.cstPis = text("CSTPIS");
        t.cstCofins = text("CSTCofins");
        t.csosn = text("CSOSN");
        t.tpDesc = u"P"_s;
        // Only the last two digits are compared, so a CST stored with its origin digit, such as
        // 060, is treated as 60.
        const QString cst = t.cstIcms.right(2);
        // Stays in place for any CST not handled below, for example 41.
        t.cfop = context.chosenCfop;
        if (cst == u"00" || cst == u"20" || cst == u"40")
            t.cfop = outOfState ? u"6102"_s : u"5102"_s;
        else if (cst == u"60")
            t.cfop = outOfState ? u"6404"_s : u"5405"_s;
        const Money price = money("PrecoTotal");
        // Quantity one and no discount or surcharge make the unit price, the total and the tax
        // base the same amount.
        t.qtd = Money::fromUnits(1);
        t.valor = t.total = price;
        t.icms = money("Icms");
        t.ipi = money("IPI");
        t.pis = money("PIS");
        t.cofins = money("Cofins");
        t.iss = money("ISS");
        t.redBase = money("RedBase");
        // Needs the rates and redBase already set on the item. Unlike ComputeItemTaxes, this call
        // also fills the ISS value, which ComputeNoteTotals later sums for service rows.
        ItemTaxValues(t, price, true);
        t.diData = t.diDataDesembaraco = QDate::currentDate();
        dm().AddTempItem(t, truncate);
        dm().ReopenTempItems();
        ++n;
        ++added;
    }
    return added;
}

} // namespace nfe
