// The clothing edition's sales analysis on each engine: the ranking of
// product groups with its markups, stock cover and the groups it leaves out;
// the analysis reads the documents and leaves them as they are.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

#include <QSet>

#include <tuple>

#include <memory>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

const QDate kDay(2025, 3, 10);
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
QDateTime at(const QDate& d, int hour = 0) { return QDateTime(d, QTime(hour, 0)); }

class SalesReports : public ReportRoutinesTest {
protected:
    void product(const QString& code, const QString& name, qint64 cost)
    {
        row(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"M1"_s}, {u"Codseg"_s, u"S1"_s},
                          {u"Codgrp"_s, u"G1"_s}});
        row(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}});
        row(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Atual"_s, m(50)},
                         {u"PrecoCompra"_s, m(cost)}, {u"PrecoVenda"_s, m(125)}});
    }
    // A sale of the store with one item whose cost is left for the stock row.
    void sale(const QString& number, const QString& codprd, qint64 qtd, qint64 price)
    {
        const QDateTime moved = at(kDay, 10);
        row(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, 1}, {u"Codcli"_s, u"C1"_s},
                          {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"DataMov"_s, moved}, {u"TROCA"_s, 0}});
        row(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, at(kDay)}, {u"Status"_s, 1}, {u"ITENS"_s, m(1)},
                          {u"Codprd"_s, codprd}, {u"Quanti"_s, m(qtd)}, {u"Qtdped"_s, m(qtd)}, {u"prcven"_s, m(price)},
                          {u"prccus"_s, m(0)}, {u"entsai"_s, u"S"_s}, {u"Desprd"_s, u"ITEM"_s}});
    }
    // A sells 1 at 125 over a stock cost of 100; B has only its opening
    // snapshot; C has nothing; "*D" is a line put aside, with a sale.
    void shop()
    {
        row(u"Fornecedor"_s, {{u"codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"CONFECCOES"_s}, {u"Nomfan"_s, u"CONFECCOES"_s}});
        row(u"Marcas"_s, {{u"Codmar"_s, u"M1"_s}, {u"Descri"_s, u"MARCA"_s}, {u"Codforn"_s, u"F1"_s}});
        row(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"FEMININO"_s}});
        row(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"ROUPAS"_s}});
        product(u"A"_s, u"CAMISA"_s, 100);
        product(u"B"_s, u"CALCA"_s, 40);
        product(u"C"_s, u"SAIA"_s, 30);
        product(u"D"_s, u"*VELHA"_s, 10);
        sale(u"000001"_s, u"A"_s, 1, 125);
        sale(u"000002"_s, u"D"_s, 1, 20);
        row(u"tbInventarioEstoque"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B"_s}, {u"qtd"_s, m(4)}, {u"data"_s, at(kDay)}});
    }
    QList<QSqlRecord> ranking(const QVariantMap& extra = {})
    {
        QVariantMap p{{u"DI"_s, at(kDay)}, {u"DF"_s, at(kDay)}, {u"Loja"_s, u"01"_s}, {u"Linha"_s, u"%"_s}, {u"Fabric"_s, u"%"_s},
                      {u"Marca"_s, u"%"_s}, {u"Segmento"_s, u"%"_s}, {u"Setor"_s, u"%"_s}, {u"Agrupar"_s, 2}, {u"PERIODO"_s, 30},
                      {u"MIN"_s, 0}, {u"MAX"_s, 0}, {u"MarkupDecimal"_s, 0}, {u"TipoVenda"_s, u"%"_s}};
        p.insert(extra);
        return sp::call(db, u"sp_Analisa_Produtos_Vestrane"_s, p).rows;
    }
    static const QSqlRecord* find(const QList<QSqlRecord>& rows, const QString& codlin)
    {
        for (const QSqlRecord& r : rows)
            if (r.value(u"Codlin"_s).toString() == codlin)
                return &r;
        return nullptr;
    }
    static Money money(const QSqlRecord* r, const char* column) { return Money::fromDb(r->value(QString::fromLatin1(column))); }

};

} // namespace

TEST_F(SalesReports, RankingByLineMarkupsAndTheGroupsLeftOut)
{
    shop();
    struct Case {
        bool decimal;
        qint64 markupCents;
    };
    for (const Case& c : {Case{false, 2500}, Case{true, 125}}) {
        SCOPED_TRACE(c.decimal);
        const QList<QSqlRecord> rows = ranking({{u"Agrupar"_s, 0}, {u"MarkupDecimal"_s, c.decimal ? 1 : 0}});
        ASSERT_EQ(rows.size(), 2);   // A and B; C moved nothing, "*VELHA" is put aside
        EXPECT_EQ(rows[0].value(u"Codlin"_s).toString(), u"A"_s);   // most sold first
        const QSqlRecord* a = find(rows, u"A"_s);
        EXPECT_EQ(money(a, "Compra"), Money::fromUnits(100));   // the cost of the stock row, the item's is 0
        EXPECT_EQ(money(a, "Liquido"), Money::fromUnits(125));
        EXPECT_EQ(money(a, "MarkupApurado"), Money::fromCents(c.markupCents));
        EXPECT_EQ(money(a, "MarkupEstimado"), Money::fromCents(c.markupCents));
        EXPECT_EQ(money(a, "Qtdest"), Money::fromUnits(-1));    // recomputed from the movements, not the stock row
        EXPECT_EQ(money(a, "IndiceVolume"), Money::fromUnits(100));
    }
    // by brand the put-aside line's sale counts too; a sale kind that no item has lists no sales
    const QList<QSqlRecord> brands = ranking();
    ASSERT_EQ(brands.size(), 1);
    ASSERT_NE(find(brands, u"M1"_s), nullptr);
    EXPECT_EQ(money(find(brands, u"M1"_s), "Qtd"), Money::fromUnits(2));
    EXPECT_EQ(find(ranking({{u"Agrupar"_s, 0}, {u"TipoVenda"_s, u"ATACADO"_s}}), u"A"_s), nullptr);
    // a grouping the analysis does not know gives no rows
    EXPECT_TRUE(ranking({{u"Agrupar"_s, 7}}).isEmpty());
    EXPECT_TRUE(ranking({{u"Agrupar"_s, -1}}).isEmpty());
    // the analysis left the item as it was
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT prccus FROM Iteven WHERE Numnfi = '000001'"_s)), Money());
    EXPECT_TRUE(db::scalar(db, u"SELECT tipovenda FROM Iteven WHERE Numnfi = '000001'"_s).isNull());
}

TEST_F(SalesReports, RankingFindsAnItemByItsStandardCode)
{
    // the item's bar code belongs to no product any more (it was changed);
    // its standard code is product A's internal code
    shop();
    sale(u"000003"_s, u"OLD-CODE"_s, 3, 125);
    db::exec(db, u"UPDATE Iteven SET codigopadrao = 'A' WHERE Numnfi = '000003'"_s);
    // a code no product has and no standard code is found nowhere
    sale(u"000004"_s, u"GONE"_s, 5, 125);
    const QList<QSqlRecord> rows = ranking({{u"Agrupar"_s, 0}});
    const QSqlRecord* a = find(rows, u"A"_s);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(money(a, "Qtd"), Money::fromUnits(4));
    EXPECT_EQ(money(a, "Compra"), Money::fromUnits(400));   // the cost of A's stock row, the items' are 0
    EXPECT_EQ(money(a, "Venda"), Money::fromUnits(500));
    EXPECT_EQ(money(find(ranking(), u"M1"_s), "Qtd"), Money::fromUnits(5));
    // read, not rewritten
    EXPECT_EQ(db::scalar(db, u"SELECT Codprd FROM Iteven WHERE Numnfi = '000003'"_s).toString(), u"OLD-CODE"_s);
}

TEST_F(SalesReports, RankingOverAProductWithNoSales)
{
    shop();
    const QList<QSqlRecord> rows = ranking({{u"Agrupar"_s, 0}, {u"MIN"_s, 10}, {u"MAX"_s, 20}});
    const QSqlRecord* b = find(rows, u"B"_s);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(money(b, "Qtdini"), Money::fromUnits(4));
    EXPECT_EQ(money(b, "Qtdest"), Money::fromUnits(4));
    for (const char* zero : {"Qtd", "TempoEst", "PrcCompra", "PrcVenda", "Sugestao", "Curva", "MarkupApurado", "Minimo", "IndiceVolume"})
        EXPECT_EQ(money(b, zero), Money()) << zero;
    // another store sees none of the sales; a cost of 0 leaves the markups at 0
    EXPECT_EQ(find(ranking({{u"Agrupar"_s, 0}, {u"Loja"_s, u"1"_s}}), u"A"_s), nullptr);
    db::exec(db, u"UPDATE Estoq SET PrecoCompra = 0"_s);
    const QList<QSqlRecord> free = ranking({{u"Agrupar"_s, 0}});
    EXPECT_EQ(money(find(free, u"A"_s), "MarkupApurado"), Money());
    // a period of 0 cannot spread a minimum
    EXPECT_THROW(ranking({{u"MIN"_s, 10}, {u"PERIODO"_s, 0}}), sp::ProcedureError);
}

TEST_F(SalesReports, CashSummaryBleedsAndPayments)
{
    row(u"Tipcrd"_s, {{u"CODTIP"_s, u"D"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}, {u"TipDin"_s, 1}});
    row(u"Tipcrd"_s, {{u"CODTIP"_s, u"C"_s}, {u"NOMTIP"_s, u"CARTAO"_s}, {u"TipCart"_s, 1}});
    row(u"Operac"_s, {{u"Codope"_s, u"01"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"Codtip"_s, u"D"_s}});
    row(u"Operac"_s, {{u"Codope"_s, u"02"_s}, {u"Descri"_s, u"VISA"_s}, {u"Codtip"_s, u"C"_s}});
    // one sale paid 60 in cash (10 change) and 30 by card, with a discount of 5
    row(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                      {u"Cancelado"_s, 0}, {u"Transferencia"_s, 0}, {u"Vlrnfi"_s, m(80)}, {u"DESCON"_s, m(5)}, {u"Horven"_s, u"10:00"_s},
                      {u"CodCaixa"_s, u"001"_s}, {u"Codcai"_s, u"OP"_s}});
    int item = 0;
    for (const auto& [ope, paid, change] : {std::tuple{u"01"_s, 60, 10}, std::tuple{u"02"_s, 30, 0}})
        row(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Item"_s, ++item},
                           {u"Codope"_s, ope}, {u"Vlrpag"_s, m(paid)}, {u"Troco"_s, m(change)}});
    // two bleeds on different days, one reversed bleed and one supply
    int doc = 0;
    auto movement = [&](const QDate& day, const QString& kind, qint64 value, int reversed) {
        row(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, QString::number(++doc)}, {u"Codemp"_s, u"0001"_s}, {u"Dtamov"_s, at(day)},
                                  {u"Hormov"_s, u"11:00"_s}, {u"Tipmov"_s, kind}, {u"Codope"_s, u"01"_s}, {u"Valor"_s, m(value)},
                                  {u"Codcaixa"_s, u"001"_s}, {u"IDOperador"_s, u"OP"_s}, {u"Estornado"_s, reversed},
                                  {u"Observacao"_s, u"CAIXA"_s}});
    };
    movement(kDay, u"S"_s, 10, 0);
    movement(kDay.addDays(1), u"S"_s, 15, 0);
    movement(kDay.addDays(1), u"S"_s, 99, 1);
    movement(kDay, u"E"_s, 20, 0);
    auto summary = [&](int days) {
        return sp::call(db, u"Sp_Resumo_Caixa"_s,
                        {{u"Caixa"_s, u"%"_s}, {u"Operador"_s, u"%"_s}, {u"DataInicio"_s, at(kDay)}, {u"DataFim"_s, at(kDay.addDays(days))},
                         {u"HI"_s, u"00:00"_s}, {u"HF"_s, u"23:59"_s}, {u"Loja"_s, u"01"_s}})
            .rows;
    };
    auto lines = [](const QList<QSqlRecord>& rows, int grupo) {
        QList<QPair<qint64, Money>> out;
        for (const QSqlRecord& r : rows)
            if (r.value(u"Grupo"_s).toInt() == grupo)
                out << qMakePair(r.value(u"Notas"_s).toLongLong(), Money::fromDb(r.value(u"Soma"_s)));
        return out;
    };
    const QList<QSqlRecord> short_ = summary(9);
    using L = QList<QPair<qint64, Money>>;
    EXPECT_EQ(lines(short_, 5), (L{{1, Money::fromUnits(-10)}, {1, Money::fromUnits(-15)}}));   // each bleed on its own row
    EXPECT_EQ(lines(summary(10), 5), (L{{2, Money::fromUnits(-25)}}));                        // one row per operation
    // per operation, the card row, and the discount only once, on the first payment line
    EXPECT_EQ(lines(short_, 1), (L{{1, Money::fromUnits(50)}, {1, Money::fromUnits(30)}}));
    EXPECT_EQ(lines(short_, 2), (L{{1, Money::fromUnits(30)}}));
    Money discounts;
    for (const QSqlRecord& r : short_)
        if (r.value(u"Grupo"_s).toInt() == 1)
            discounts += Money::fromDb(r.value(u"Desconto"_s));
    EXPECT_EQ(discounts, Money::fromUnits(5));
    // cash: the cash sale, the supply and the bleeds
    EXPECT_EQ(lines(short_, 4), (L{{1, Money::fromUnits(50)}, {1, Money::fromUnits(20)}}));
    EXPECT_EQ(lines(short_, 6), (L{{4, Money::fromUnits(45)}}));
    // another store has nothing
    EXPECT_TRUE(sp::call(db, u"Sp_Resumo_Caixa"_s, {{u"DataInicio"_s, at(kDay)}, {u"DataFim"_s, at(kDay)}, {u"Loja"_s, u"1"_s}}).rows.isEmpty());
}

TEST_F(SalesReports, SalespersonRanking)
{
    product(u"A"_s, u"CAMISA"_s, 100);
    row(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V1"_s}, {u"Nomabv"_s, u"ANA"_s}});
    row(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V2"_s}, {u"Nomabv"_s, u"BIA"_s}});
    auto header = [&](const QString& number, const QString& seller, qint64 tab, qint64 descon, qint64 value) {
        row(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                          {u"Cancelado"_s, 0}, {u"Transferencia"_s, 0}, {u"Vlrnfi"_s, m(value)}, {u"Vlrtab"_s, m(tab)},
                          {u"DESCON"_s, m(descon)}, {u"Codven"_s, seller}, {u"Horven"_s, u"10:00"_s}, {u"Avaliacao"_s, 8}});
    };
    // V1: an exchange: 100 at list price less 30 of goods taken back, discount 40 of which 30 is the exchange
    header(u"000001"_s, u"V1"_s, 100, 40, 60);
    row(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, at(kDay)}, {u"Status"_s, 1}, {u"ITENS"_s, m(1)},
                      {u"Codprd"_s, u"A"_s}, {u"Quanti"_s, m(2)}, {u"PrecoTotal"_s, m(100)}, {u"entsai"_s, u"S"_s}, {u"Desprd"_s, u"ITEM"_s}});
    row(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, at(kDay)}, {u"Status"_s, 1}, {u"ITENS"_s, m(2)},
                      {u"Codprd"_s, u"B"_s}, {u"Quanti"_s, m(1)}, {u"PrecoTotal"_s, m(30)}, {u"entsai"_s, u"E"_s}, {u"Desprd"_s, u"ITEM"_s}});
    // V2: a sale of value 0 with no items, which would divide by zero
    header(u"000002"_s, u"V2"_s, 0, 0, 0);
    const QList<QSqlRecord> rows = sp::call(db, u"sp_RankVendedores"_s,
                                            {{u"Caixa"_s, u"%"_s}, {u"Operador"_s, u"%"_s}, {u"DI"_s, at(kDay)}, {u"Df"_s, at(kDay)},
                                             {u"HI"_s, u"00:00"_s}, {u"HF"_s, u"23:59"_s}, {u"Loja"_s, u"01"_s}})
                                       .rows;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"Codfun"_s).toString(), u"V1"_s);
    EXPECT_EQ(Money::fromDb(rows[0].value(u"Bruto"_s)), Money::fromUnits(70));
    EXPECT_EQ(Money::fromDb(rows[0].value(u"Desconto"_s)), Money::fromUnits(10));
    EXPECT_EQ(Money::fromDb(rows[0].value(u"MedPrc"_s)), Money::fromUnits(30));
    EXPECT_EQ(Money::fromDb(rows[0].value(u"Percen"_s)), Money::fromUnits(100));
    EXPECT_EQ(Money::fromDb(rows[1].value(u"MedPrc"_s)), Money());
    EXPECT_EQ(Money::fromDb(rows[1].value(u"MedItens"_s)), Money());
}
