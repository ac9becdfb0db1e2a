/*
 * Backs the stock tools: it picks the stock listing's procedure arguments and columns, reprocesses
 * stock movement, readjusts a store's sale prices and works a purchase price back from a sale
 * price. For the listing, the options become a Selection, which Open passes to the stored
 * procedure together with the filters. A readjustment takes two calls on the same object: Preview
 * loads the rows and appends the new prices, then Apply writes those stored rows in one
 * transaction. The rows and the m_canApply flag are the state the two share, so Apply does nothing
 * until a Preview has succeeded. The calculator touches no database and works on its own fields.
 */
#include "backoffice/stock/StockTools.h"

#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QSqlField>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace stocklisting {

// The options are tested in a fixed order and a later one overrides an earlier one, so with both
// zeroed and negatives set the result is the negatives listing, type 4. The order of the tests is
// therefore the precedence.
Selection Select(const Options& o, const QDate& today)
{
    Selection s;
    s.title = u"PRODUTOS COM SALDO EM ESTOQUE"_s;
    if (o.zeroed) {
        // Rebuilding the whole Selection would lose its date, so the current one is handed on; the
        // options that need a date of their own put it here instead.
        s = Selection{u"PRODUTOS EM ESTOQUE"_s, 1, -9999, s.date};
    }
    if (o.missing) {
        // The cut-off is counted back from today: with 30 days on 31/03 the date passed is 01/03.
        s = Selection{u"PRODUTOS FALTANDO EM ESTOQUE - A MAIS DE "_s + QString::number(o.missingDays) + u" DIAS"_s, 3, 1,
                      today.addDays(-o.missingDays)};
    }
    if (o.stopped) {
        s = Selection{u"PRODUTOS PARADOS EM ESTOQUE - A MAIS DE "_s + QString::number(o.stoppedDays) + u" DIAS"_s, 2, 1,
                      today.addDays(-o.stoppedDays)};
    }
    if (o.negatives)
        s = Selection{u"PRODUTOS NEGATIVOS EM ESTOQUE"_s, 4, 0, s.date};
    if (o.below)
        s = Selection{u"PRODUTOS EM ESTOQUE - ABAIXO DE "_s + QString::number(o.belowQuantity), 6, o.belowQuantity, s.date};
    if (o.byDate)
        s = Selection{u"PRODUTOS EM ESTOQUE - DIA "_s + o.date.toString(u"dd/MM/yyyy"_s), 7, 0, o.date};
    // Minimum and maximum replace just the title and the type, so the quantity limit and the date
    // set by an earlier option stay in force. With both set, maximum wins, as it does in
    // LayoutColumns.
    if (o.minimum) {
        s.title = u"PRODUTOS EM ESTOQUE - ABAIXO DO MÍNIMO "_s;
        s.tipo = 8;
    }
    if (o.maximum) {
        s.title = u"PRODUTOS EM ESTOQUE - ACIMA DO MÁXIMO "_s;
        s.tipo = 9;
    }
    return s;
}

// Returns an empty string when the date is acceptable, otherwise the message to show. Today itself
// is refused: the latest date accepted is yesterday, which the message names.
QString CheckDate(const QString& text, const QDate& today)
{
    const QDate d = QDate::fromString(text.trimmed(), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        return u"Data inválida. Por favor informe uma data dentro deste limite."_s;
    if (d >= today)
        return u"Data Informada Acima do Limite Permitido para este Campo é: "_s + today.addDays(-1).toString(u"dd/MM/yyyy"_s)
            + u"\r\nPor favor informe uma data dentro deste limite."_s;
    return QString();
}

QList<QSqlRecord> Open(TNucleo& nucleo, const Filters& f, const Selection& s)
{
    // The store is the third and fourth characters of the company code, so "0102" gives "02"; an
    // empty code sends a wildcard instead of a store.
    const QString store = f.companyCode.isEmpty() ? u"%%"_s : f.companyCode.mid(2, 2);
    return nucleo.conexao()
        .CallProcedure(u"Sp_Itens_Estoque"_s,
                       {{u"Tipo"_s, s.tipo}, {u"LINHA"_s, f.line + u'%'}, {u"COR"_s, f.reference + u'%'},
                        {u"TAMA"_s, f.department + u'%'}, {u"GRUPO"_s, f.sector + u'%'}, {u"MARCA"_s, f.brand + u'%'},
                        {u"RAZSOCI"_s, f.maker + u'%'}, {u"ZERADO"_s, s.zerado}, {u"DATA"_s, s.date.startOfDay()},
                        {u"LOJA"_s, store}, {u"ORDEM"_s, 0}})
        .rows;
}

// Mode 2 adds the money columns, and mode 3 drops both money and quantities and ignores minimum
// and maximum. In the other modes either of those options switches to the minimum/maximum layout
// and returns early, leaving the quantities flag at its default.
Columns LayoutColumns(int mode, const Options& o)
{
    Columns c;
    const bool minMax = (o.minimum || o.maximum) && mode != 3;
    if (minMax) {
        c.minMax = true;
        c.money = mode == 2;
        c.minimum = o.minimum && !o.maximum;
        c.maximum = o.maximum;
        return c;
    }
    c.money = mode == 2;
    c.quantities = mode != 3;
    return c;
}

} // namespace stocklisting

// ------------------------------------------------------------ stock module

TdtmEstoque::TdtmEstoque(TNucleo& nucleo) : m_nucleo(nucleo) {}

bool TdtmEstoque::HasCompanies()
{
    return db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT count(Codemp) AS total FROM Empresas"_s).toInt() > 0;
}

int TdtmEstoque::ReprocessStock(const QString& store, const QString& module, const QDate& start, const QDate& end,
                                const QString& user)
{
    m_nucleo.conexao().CallProcedure(u"Sp_Reprocessa_Estoque"_s, {{u"Datainicial"_s, start.startOfDay()},
                                                                   {u"Datafinal"_s, end.startOfDay()},
                                                                   {u"Codloj"_s, store}});
    // The log entry comes after the procedure call and records the period and store that were
    // passed to it.
    TdtmSistema(m_nucleo).WriteSystemLog(module, user,
                                         u"Reprocessando Movimentação de Estoque - dtInicial: "_s + start.toString(u"dd/MM/yyyy"_s)
                                             + u" dtFinal: "_s + end.toString(u"dd/MM/yyyy"_s) + u" Lj: "_s + store);
    // A constant, not a count of reprocessed rows.
    return 1;
}

// ------------------------------------------------------------ readjustment

PriceReadjustment::PriceReadjustment(TNucleo& nucleo, int productMode)
    : m_nucleo(nucleo), m_mode(productMode), m_store(nucleo.parametro().GetIdEstoqueAcabado())
{
}

// Throws for a negative price and lets zero through. The message promises that no price was
// altered, so it has to be called before the first write.
void RefuseNewPriceBelowZero(const QString& product, Money price)
{
    if (price.isNegative())
        throw std::runtime_error(
            (u"O NOVO PREÇO DO PRODUTO "_s + product + u" FICARIA ABAIXO DE ZERO. NENHUM PREÇO FOI ALTERADO."_s).toStdString());
}

// For a price of 200 and a value of 10, Percent gives 220 up and 180 down, while an amount gives
// 210, 190 or, when Fixed, 10. Under Percent every direction other than Up lowers the price, which
// is why Preview tests for "not Up" rather than for Down.
Money PriceReadjustment::NewPrice(Money price, Form form, Direction direction, Money value)
{
    if (form == Form::Percent) {
        const Money change = price.percent(value);
        return direction == Direction::Up ? price + change : price - change;
    }
    switch (direction) {
    case Direction::Up: return price + value;
    case Direction::Down: return price - value;
    case Direction::Fixed: return value;
    }
    return price;
}

int PriceReadjustment::Preview(const Filter& f, Form form, Direction direction, Money value)
{
    // Cleared before the checks and the query, so that a Preview that throws leaves Apply disabled
    // instead of letting it write an earlier preview's rows.
    m_canApply = false;
    // more than the whole price off leaves a price below zero
    if (form == Form::Percent && direction != Direction::Up && value > Money::fromUnits(100))
        throw std::invalid_argument(DownAbove100().toStdString());
    // A negative value would turn a raise into a cut and the reverse. An amount larger than the
    // price still passes here and is stopped in Apply, row by row.
    if (value.isNegative())
        throw std::invalid_argument(NegativeValue().toStdString());
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const QString brand = u"COALESCE(mr.Descri, '')"_s;
    QString description, from;
    // In mode 1 the line comes from the product and the model is required, so products without a
    // model drop out; otherwise the line comes from the stock row. Both variants must define the
    // aliases e, p and l, which the shared part of the query relies on.
    if (m_mode == 1) {
        description = u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(m.Reffab, '') || ' ' || COALESCE(m.Descor, '') || ' ' || "
                      "COALESCE(p.Codtam, '') || ' ' || "_s + brand;
        from = u"FROM Estoq e INNER JOIN Prodto p ON p.Codprd = e.Codprd INNER JOIN Modelo m ON m.Codmod = p.CodMod "
               "LEFT JOIN Linhas l ON l.Codlin = p.Codlin "_s;
    } else {
        description = u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') || ' ' || "_s + brand;
        from = u"FROM Estoq e LEFT JOIN Linhas l ON l.Codlin = e.Codlin INNER JOIN Prodto p ON p.Codprd = e.Codprd "_s;
    }
    // The description filter searches line name, reference and brand in both modes, so in mode 1
    // the colour and size shown in Produto are not searched.
    const QString filterText = u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') || ' ' || "_s + brand;
    // The brand, group and segment joins are outer joins, and a comparison with NULL is not true
    // even for a bare '%'; the IS NULL branches keep such products listed. Lines whose name starts
    // with '*' are left out. ORDER BY 3 is the Produto column, so a column added before it would
    // change the sort.
    const QString sql =
        u"SELECT p.Cod_Produto, p.Codprd, "_s + description
        + u" AS Produto, l.Und, p.Lucro, e.PrecoVenda AS Preco, e.PrecoVenda2 AS PrecoAtacado, p.Codlin, p.CodMod, "
          "p.PrecoCompra AS CustoProduto, e.PrecoCompra AS CustoEstoque "_s
        + from
        + u"LEFT JOIN Marcas mr ON mr.Codmar = l.Codmar LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
          "LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE e.Codloj = ? AND "_s
        + d.ciLike(filterText, u"?"_s) + u" AND ("_s + d.ciLike(u"mr.Descri"_s, u"?"_s) + u" OR mr.Descri IS NULL) AND ("_s
        + d.ciLike(u"g.Desgrp"_s, u"?"_s) + u" OR g.Desgrp IS NULL) AND ("_s + d.ciLike(u"s.Nomseg"_s, u"?"_s)
        + u" OR s.Nomseg IS NULL) AND ("_s + d.ciLike(u"l.Reffab"_s, u"?"_s)
        + u" OR l.Reffab IS NULL) AND COALESCE(l.Nomlin, '') NOT LIKE '*%' ORDER BY 3, p.Codprd"_s;
    // The values follow the order of the placeholders: store, description, brand, group, segment,
    // reference. Sector goes to the group and department to the segment.
    m_rows = db::fetchAll(c, sql, {m_store, f.description + u'%', f.brand + u'%', f.sector + u'%', f.department + u'%',
                                   f.reference + u'%'});
    for (QSqlRecord& r : m_rows) {
        const auto add = [&r](const QString& name, const QVariant& v) {
            QSqlField field(name, v.metaType());
            field.setValue(v);
            r.append(field);
        };
        // This is the value as entered, the same on each row, not a margin worked out from the new
        // price.
        add(u"NovoLucro"_s, value.toDb());
        add(u"NovoPreco"_s, NewPrice(Money::fromDb(r.value(u"Preco"_s)), form, direction, value).toDb());
        add(u"NovoPreco2"_s, NewPrice(Money::fromDb(r.value(u"PrecoAtacado"_s)), form, direction, value).toDb());
    }
    m_canApply = true;
    return int(m_rows.size());
}

// Works in three passes: check the previewed rows, lock and compare them with the database, then
// write. No update runs until every row has passed the first two. Returns the number of rows
// written, or 0 without a valid preview.
int PriceReadjustment::Apply(const QString& user)
{
    if (!m_canApply)
        return 0;
    for (const QSqlRecord& r : m_rows) {
        // The stock cost is the divisor of the margin written below, so it must be above zero.
        if (!Money::fromDb(r.value(u"CustoEstoque"_s)).isPositive())
            throw std::runtime_error((u"O PRODUTO "_s + r.value(u"Cod_Produto"_s).toString()
                                      + u" NÃO TEM PREÇO DE COMPRA: A MARGEM NÃO PODE SER CALCULADA. NENHUM PREÇO FOI ALTERADO."_s)
                                         .toStdString());
        for (const char* price : {"NovoPreco", "NovoPreco2"})
            RefuseNewPriceBelowZero(r.value(u"Cod_Produto"_s).toString(), Money::fromDb(r.value(QString::fromLatin1(price))));
    }
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    TdtmProduto products(m_nucleo);
    db::Transaction t(c);
    // the prices and costs again, under their locks: a product whose price
    // or cost changed since the preview (another workstation, the register)
    // would get a price computed from the old one and an old price logged
    // that it no longer had
    for (const QSqlRecord& r : m_rows) {
        const auto now = db::fetchLocked(c, u"SELECT e.PrecoVenda, e.PrecoVenda2, e.PrecoCompra, p.PrecoCompra FROM Estoq e "
                                            "JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codprd = ? AND e.Codloj = ?"_s,
                                         {r.value(u"Codprd"_s), m_store});
        // A missing row counts as changed too. One difference stops the whole run, and clearing
        // the flag forces a new Preview, since the stored rows no longer match the database.
        if (!now || Money::fromDb(now->value(0)) != Money::fromDb(r.value(u"Preco"_s))
            || Money::fromDb(now->value(1)) != Money::fromDb(r.value(u"PrecoAtacado"_s))
            || Money::fromDb(now->value(2)) != Money::fromDb(r.value(u"CustoEstoque"_s))
            || Money::fromDb(now->value(3)) != Money::fromDb(r.value(u"CustoProduto"_s))) {
            m_canApply = false;
            throw db::ChangedElsewhere(PriceChanged(r.value(u"Cod_Produto"_s).toString()));
        }
    }
    // The product row is updated by product code alone, whatever the store, and receives the
    // retail price and both margins. The stock row below is limited to this store and also takes
    // the wholesale price.
    db::Prepared product(c, u"UPDATE Prodto SET PrecoVenda = ?, Margem = ?, Margem2 = ?, Dtaatu = "_s + d.currentDateTime()
                                + u" WHERE Codprd = ?"_s);
    db::Prepared stock(c, u"UPDATE Estoq SET PrecoVenda = ?, PrecoVenda2 = ?, Margem = ? WHERE Codprd = ? AND Codloj = ?"_s);
    // The margin is a percentage over cost, not over price: a price of 150 on a cost of 100 gives
    // 50. The cost must not be zero; the first pass ensures that for the stock cost and
    // productMargin for the product cost.
    const auto margin = [](Money price, Money cost) { return ((price - cost) * 100).div(cost); };
    // the product row's margins over its own cost; a product registered in
    // the back office keeps its cost in the stores' rows alone, and its row
    // gets no margin
    const auto productMargin = [&](Money price, Money cost) { return cost.isPositive() ? margin(price, cost).toDb() : QVariant(); };
    int written = 0;
    for (const QSqlRecord& r : m_rows) {
        const Money retail = Money::fromDb(r.value(u"NovoPreco"_s)), wholesale = Money::fromDb(r.value(u"NovoPreco2"_s));
        const Money oldRetail = Money::fromDb(r.value(u"Preco"_s)), oldWholesale = Money::fromDb(r.value(u"PrecoAtacado"_s));
        const Money productCost = Money::fromDb(r.value(u"CustoProduto"_s)), stockCost = Money::fromDb(r.value(u"CustoEstoque"_s));
        const QString codprd = r.value(u"Codprd"_s).toString();
        product.exec({retail.toDb(), productMargin(retail, productCost), productMargin(wholesale, productCost), codprd});
        stock.exec({retail.toDb(), wholesale.toDb(), margin(retail, stockCost).toDb(), codprd, m_store});
        // A row whose two prices stay the same, as with a value of 0, gets no log entry but is
        // still updated and counted.
        if (retail != oldRetail || wholesale != oldWholesale)
            products.LogPriceChange(m_store, r.value(u"Cod_Produto"_s).toString(), codprd, r.value(u"Codlin"_s).toString(),
                                    r.value(u"CodMod"_s).toString(), user, oldRetail, retail, oldWholesale, wholesale);
        ++written;
    }
    t.commit();
    // The stored rows still carry the prices from before the commit, so a second Apply returns 0
    // until Preview has run again.
    m_canApply = false;
    return written;
}

// ------------------------------------------------------------ calculator

void AcquisitionPrice::Calculate()
{
    // Takes rate percent of the base and rounds to four places, a tie going to the even digit:
    // 0.12345 becomes 0.1234.
    const auto part = [](Money rate, Money base) { return base.percent(rate).rounded(4, Money::Rounding::HalfEven); };
    const Money s = salePrice;
    icmsValue = part(icms, s);
    issValue = part(iss, s);
    ipiValue = part(ipi, s);
    pisValue = part(pis, s);
    cofinsValue = part(cofins, s);
    irpjValue = part(irpj, s);
    csslValue = part(cssl, s);
    administrativeValue = part(administrativeCost, s);
    cardValue = part(cardFee, s);
    profitValue = part(profit, s);
    // The ten deductions are each taken on the full sale price, not one after another. With a sale
    // price of 1000, ICMS 18 and profit 20, 180 and 200 come off and 620 remains.
    acquisition = s - icmsValue - issValue - ipiValue - pisValue - cofinsValue - irpjValue - csslValue - administrativeValue
                  - cardValue - profitValue;
    // Financial cost and freight are both taken on the acquisition value, so their order does not
    // matter: at 5 percent each, 620 loses 31 twice and leaves 558.
    financialValue = part(financialCost, acquisition);
    freightValue = part(freight, acquisition);
    inventory = acquisition - financialValue - freightValue;
    // the commercial discount and the substitution ICMS never contribute
    const Money divisor = Money::fromUnits(100) - (incentive + icmsCredit + icmsAdvance);
    // When the three rates add up to exactly 100 there is nothing to divide by. The purchase
    // fields are then zeroed so that no earlier result remains, and purchaseDefined tells this
    // apart from a real price of zero.
    purchaseDefined = !divisor.isZero();
    if (!purchaseDefined) {
        purchase = incentiveValue = icmsCreditValue = icmsAdvanceValue = Money();
        return;
    }
    // Finds the price that equals the inventory value once its own credits are taken off. With
    // rates adding up to 7, 558 divided by 0.93 gives 600, and 7 percent of 600 is the 42 between
    // them.
    purchase = inventory.div(divisor.divInt(100)).rounded(4, Money::Rounding::HalfEven);
    incentiveValue = part(incentive, purchase);
    icmsCreditValue = part(icmsCredit, purchase);
    icmsAdvanceValue = part(icmsAdvance, purchase);
}
