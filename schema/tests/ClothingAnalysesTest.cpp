// The clothing edition's breakdowns of sold quantities on each engine: by
// model reference, size, salesperson, store and model colour, over a small
// shop whose older rows left the item's reference, model, size and brand
// and the purchase's stock empty; the breakdowns read those from the
// product, its model and its line and leave the rows as they are.

#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

// Builds one small shop of products, stock and documents before the test, then runs five sales
// breakdown routines over it and compares whole result lists. The fixture's small writers insert
// the rows, with the products going in before the documents because an item looks up its line
// there. The call helper adds the shared parameters, runs a routine and flattens its result to
// text, so a case is just a routine, some parameters and the expected lines in order. Nearly all
// documents fall on this one day, which is also the default period.
const QDate kDay(2025, 3, 10);
constexpr auto m = reportrows::units;
constexpr auto at = reportrows::midnight;

class ClothingAnalyses : public ReportRoutinesTest {
protected:
    void SetUp() override
    {
        // The inherited set-up has to come first, because the shop writes its rows through the
        // fixture's own database.
        ReportRoutinesTest::SetUp();
        shop();
    }

    void product(const QString& codprd, const QString& line, const QString& model, const QString& size)
    {
        // The short product id is the bar code without its first letter, so "P1" gets the id "1".
        // Model, line and size live here, and the breakdowns have to find them from here when an
        // item lacks them.
        row(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd.mid(1)}, {u"Codlin"_s, line}, {u"CodMod"_s, model},
                          {u"Codtam"_s, size}});
    }
    // Older stock rows keep only store, bar code and balance (and the product id when given).
    void stock(const QString& store, const QString& codprd, qint64 atual, bool withProductId = true)
    {
        // Without the product id, only the bar code ties the stock row to its product.
        row(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, codprd}, {u"Atual"_s, m(atual)},
                         {u"Cod_Produto"_s, withProductId ? codprd.mid(1) : u""_s}});
    }
    // A document of one store with its items (bar code, quantity, "E" or "S");
    // the items carry only their line, as older rows do.
    void document(const QString& number, const QString& store, int status, const QDate& day,
                  const QList<std::tuple<QString, qint64, QString>>& items, const QVariantMap& extra = {})
    {
        // These defaults describe a plain sale document: not cancelled and not an exchange. Kind
        // and direction come from the status and from each item's letter.
        QVariantMap h{{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, at(day)}, {u"Status"_s, status}, {u"Cupom"_s, 1},
                      {u"Cancelado"_s, 0}, {u"TROCA"_s, 0}, {u"DataMov"_s, at(day)}};
        // The extra values go in last because inserting a map replaces equal keys. That is how a
        // case turns Cancelado or TROCA from 0 to 1.
        h.insert(extra);
        row(u"Notven"_s, h);
        int n = 0;
        // Items are numbered from 1 within the document. The line is read back from the product
        // table, so a product must be inserted before any document that names it.
        for (const auto& [codprd, qtd, es] : items)
            row(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"DTASAI"_s, at(day)}, {u"Status"_s, status},
                              {u"ITENS"_s, m(++n)}, {u"Codprd"_s, codprd},
                              {u"CODLIN"_s, db::scalar(db, u"SELECT Codlin FROM Prodto WHERE Codprd = ?"_s, {codprd})},
                              {u"Quanti"_s, m(qtd)}, {u"Qtdped"_s, m(qtd)}, {u"entsai"_s, es}, {u"Desprd"_s, u"ITEM"_s}});
    }

    void shop()
    {
        // Companies have four-digit codes while stock and documents use two digits. The store
        // breakdown has to bring the two together, as "0001" here comes out as "01|LOJA UM".
        row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
        row(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"LOJA DOIS"_s}});
        row(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V1"_s}, {u"Nomabv"_s, u"ANA"_s}});
        row(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V2"_s}, {u"Nomabv"_s, u"BIA"_s}});
        row(u"Linhas"_s, {{u"Codlin"_s, u"L00001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"M1"_s}, {u"Codseg"_s, u"S1"_s}});
        row(u"Linhas"_s, {{u"Codlin"_s, u"L00002"_s}, {u"Nomlin"_s, u"CALCA"_s}, {u"Codmar"_s, u"M2"_s}, {u"Codseg"_s, u"S1"_s}});
        // AZUL appears on one model of each line, so a colour total has to add across lines, while
        // a total by line must keep the two models apart.
        for (const auto& [model, line, ref, colour] :
             {std::tuple{u"MOD1"_s, u"L00001"_s, u"R-10"_s, u"AZUL"_s}, std::tuple{u"MOD2"_s, u"L00001"_s, u"R-20"_s, u"VERDE"_s},
              std::tuple{u"MOD3"_s, u"L00002"_s, u"R-30"_s, u"AZUL"_s}, std::tuple{u"MOD4"_s, u"L00002"_s, u"R-40"_s, u"PRETO"_s}})
            row(u"Modelo"_s, {{u"Codmod"_s, model}, {u"Codlin"_s, line}, {u"Reffab"_s, ref}, {u"Descor"_s, colour}});
        product(u"P1"_s, u"L00001"_s, u"MOD1"_s, u"P"_s);
        product(u"P2"_s, u"L00001"_s, u"MOD1"_s, u"M"_s);
        product(u"P3"_s, u"L00001"_s, u"MOD2"_s, u"P"_s);
        product(u"P4"_s, u"L00002"_s, u"MOD3"_s, u"G"_s);
        product(u"P5"_s, u"L00002"_s, u"MOD4"_s, u"G"_s);
        // This row has no product id, yet its 5 pieces must count: R-10 holds 5 + 3 = 8 in store
        // 01.
        stock(u"01"_s, u"P1"_s, 5, false);
        stock(u"01"_s, u"P2"_s, 3);
        stock(u"01"_s, u"P3"_s, 2);
        stock(u"01"_s, u"P4"_s, 7);
        stock(u"01"_s, u"P5"_s, 6);
        // A second store with the same product tells one-store from all-store figures: R-10 stock
        // goes from 8 to 12.
        stock(u"02"_s, u"P1"_s, 4);
        const QString S = u"S"_s, E = u"E"_s;
        document(u"000001"_s, u"01"_s, 1, kDay, {{u"P1"_s, 2, S}, {u"P3"_s, 1, S}}, {{u"Codven"_s, u"V1"_s}});
        document(u"000002"_s, u"02"_s, 1, kDay, {{u"P1"_s, 1, S}, {u"P4"_s, 3, S}}, {{u"Codven"_s, u"V2"_s}});
        // an exchange: not a sale for the salesperson and the references, both directions for the colours
        document(u"000003"_s, u"01"_s, 1, kDay, {{u"P2"_s, 1, S}, {u"P1"_s, 1, E}}, {{u"Codven"_s, u"V1"_s}, {u"TROCA"_s, 1}});
        // Cancelled, so its 9 pieces may not show up anywhere. If they counted, R-10 in store 01
        // would read 11 sold instead of 2.
        document(u"000004"_s, u"01"_s, 1, kDay, {{u"P1"_s, 9, S}}, {{u"Codven"_s, u"V1"_s}, {u"Cancelado"_s, 1}});
        document(u"000005"_s, u"01"_s, 3, kDay, {{u"P1"_s, 10, E}, {u"P2"_s, 4, E}});   // purchase, its stock left empty
        // The item leaves store 02, and the customer code names the receiving store. The model and
        // size breakdowns for store 01 show these 2 pieces as transferred in.
        document(u"000006"_s, u"02"_s, 2, kDay, {{u"P3"_s, 2, S}}, {{u"Codcli"_s, u"01"_s}});   // transfer to store 01
        // Five days later, so it stays out of the default period, and the "another period" case
        // finds it alone.
        document(u"000007"_s, u"01"_s, 1, kDay.addDays(5), {{u"P1"_s, 5, S}}, {{u"Codven"_s, u"V1"_s}});
    }

    // Each row as its values joined by "|", amounts as "12.50", null as "-".
    QStringList call(const QString& routine, const QVariantMap& extra)
    {
        // the day, store 01 and every line and reference, unless the case says otherwise
        QVariantMap p{{u"DI"_s, at(kDay)}, {u"DF"_s, at(kDay)}, {u"Loja"_s, u"01"_s}, {u"Linha"_s, u"%"_s}};
        // A routine that declares Modelo in another way gets no default here, so a case for it
        // must pass the reference itself if the routine needs one.
        if (sp::declaredParameters(routine).contains(u"Modelo varchar(30)"_s))
            p.insert(u"Modelo"_s, u"%"_s);
        // The case's own values replace the defaults above, so this must stay after them.
        p.insert(extra);
        QStringList out;
        for (const QSqlRecord& r : sp::call(db, routine, p).rows) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = r.value(i);
                // Null is tested first, because a null amount must show as "-" and not as 0.00;
                // the colour cases rely on that difference. Text is kept as it is, and other
                // values are written as amounts with two decimals.
                cells << (v.isNull() ? u"-"_s : v.typeId() == QMetaType::QString ? v.toString() : Money::fromDb(v).toSqlNumber());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace

TEST_F(ClothingAnalyses, BreakdownsOfTheSoldQuantities)
{
    // The expected rows are compared as an ordered list, so a case also fixes the sorting, such as
    // the salesperson with the larger quantity first.
    struct Case {
        const char* what;
        QString routine;
        QVariantMap params;
        QStringList rows;
    };
    // The three outer filters are shared, but the remaining parameters differ by routine, such as
    // the size routine's colour or the salesperson routine's size and brand.
    const QString model = u"sp_Analisa_Modelo_Vestrane"_s, grade = u"sp_Analisa_Grade_Vestrane"_s,
                  seller = u"sp_Analisa_Vendedor_Vestrane"_s, store = u"sp_Analisa_Loja_Vestrane"_s,
                  colour = u"Sp_Analisa_Cor_Produtos_Vestrane"_s;
    // Shares are parts of the sold total of the rows shown: R-10 sold 2 and R-20 sold 1, giving
    // 66.67 and 33.33. Colours also count the exchange, so AZUL in store 01 takes in 10 + 4 + 1 =
    // 15 and gives out 2 + 1 = 3. A colour without movements shows null amounts, whereas a model
    // without them shows zeros. All stores are asked for with "%%", the other filters with "%".
    const Case cases[] = {
        // reference | in | transferred in | sold | stock | share
        {"models of a line, one store", model, {{u"Linha"_s, u"L00001"_s}},
         {u"R-10|14.00|0.00|2.00|8.00|66.67"_s, u"R-20|0.00|2.00|1.00|2.00|33.33"_s}},
        {"models of a line, every store", model, {{u"Linha"_s, u"L00001"_s}, {u"Loja"_s, u"%%"_s}},
         {u"R-10|14.00|0.00|3.00|12.00|75.00"_s, u"R-20|0.00|2.00|1.00|2.00|25.00"_s}},
        {"a model without movements keeps its row", model, {{u"Linha"_s, u"L00002"_s}},
         {u"R-30|0.00|0.00|0.00|7.00|0.00"_s, u"R-40|0.00|0.00|0.00|6.00|0.00"_s}},
        {"another period", model, {{u"Linha"_s, u"L00001"_s}, {u"DI"_s, at(kDay.addDays(5))}, {u"DF"_s, at(kDay.addDays(5))}},
         {u"R-10|0.00|0.00|5.00|8.00|100.00"_s, u"R-20|0.00|0.00|0.00|2.00|0.00"_s}},
        // size | in | transferred in | sold | stock | share
        {"sizes of a line", grade, {{u"Linha"_s, u"L00001"_s}, {u"cor"_s, u"%"_s}},
         {u"M|4.00|0.00|0.00|3.00|0.00"_s, u"P|10.00|2.00|3.00|7.00|100.00"_s}},
        {"sizes of a segment's lines in one colour", grade, {{u"Linha"_s, u"S1"_s}, {u"cor"_s, u"azul"_s}},
         {u"G|0.00|0.00|0.00|7.00|0.00"_s, u"M|4.00|0.00|0.00|3.00|0.00"_s, u"P|10.00|0.00|2.00|5.00|100.00"_s}},
        {"sizes of one reference", grade, {{u"Linha"_s, u"L00001"_s}, {u"Modelo"_s, u"R-2%"_s}, {u"cor"_s, u"%"_s}},
         {u"P|0.00|2.00|1.00|2.00|100.00"_s}},
        // code | name | sold | share
        {"salespeople, every store", seller,
         {{u"Loja"_s, u"%%"_s}, {u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"%"_s}, {u"Cor"_s, u"%"_s}},
         {u"V2|BIA|4.00|57.14"_s, u"V1|ANA|3.00|42.86"_s}},
        {"salespeople, one store", seller, {{u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"%"_s}}, {u"V1|ANA|3.00|100.00"_s}},
        {"salespeople, the reference read from the product's model", seller,
         {{u"Loja"_s, u"%%"_s}, {u"Modelo"_s, u"R-10"_s}, {u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"%"_s}},
         {u"V1|ANA|2.00|66.67"_s, u"V2|BIA|1.00|33.33"_s}},
        {"salespeople, the size read from the product", seller,
         {{u"Loja"_s, u"%%"_s}, {u"Tamanho"_s, u"P"_s}, {u"Marca"_s, u"%"_s}},
         {u"V1|ANA|3.00|75.00"_s, u"V2|BIA|1.00|25.00"_s}},
        {"salespeople, the brand read from the line", seller,
         {{u"Loja"_s, u"%%"_s}, {u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"M2"_s}}, {u"V2|BIA|3.00|100.00"_s}},
        {"stores", store, {{u"Loja"_s, u"%%"_s}, {u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"%"_s}},
         {u"02|LOJA DOIS|4.00|57.14"_s, u"01|LOJA UM|3.00|42.86"_s}},
        {"nothing sold", store, {{u"Linha"_s, u"X%"_s}, {u"Tamanho"_s, u"%"_s}, {u"Marca"_s, u"%"_s}}, {}},
        // colour | in | sold | stock | share
        {"colours, one store", colour, {},
         {u"AZUL|15.00|3.00|15.00|75.00"_s, u"PRETO|-|-|6.00|0.00"_s, u"VERDE|0.00|1.00|2.00|25.00"_s}},
        {"colours, every store", colour, {{u"Loja"_s, u"%%"_s}},
         {u"AZUL|15.00|7.00|19.00|87.50"_s, u"PRETO|-|-|6.00|0.00"_s, u"VERDE|2.00|1.00|2.00|12.50"_s}},
        {"colours of one line", colour, {{u"Linha"_s, u"L00002"_s}},
         {u"AZUL|-|-|7.00|0.00"_s, u"PRETO|-|-|6.00|0.00"_s}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share one assertion and the loop
        // goes on after a mismatch.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(call(c.routine, c.params), c.rows);
    }
    // the breakdowns left the older rows as they were
    EXPECT_TRUE(db::scalar(db, u"SELECT Reffab FROM Iteven WHERE Numnfi = '000001' AND Codprd = 'P1'"_s).isNull());
    // Checked after the loop, so a write by any of the routines run above would show here.
    EXPECT_TRUE(db::scalar(db, u"SELECT Codtam FROM Iteven WHERE Numnfi = '000001' AND Codprd = 'P1'"_s).isNull());
    EXPECT_TRUE(db::scalar(db, u"SELECT idEstoque FROM Notven WHERE Numnfi = '000005'"_s).isNull());
    EXPECT_TRUE(db::scalar(db, u"SELECT Codmod FROM Estoq WHERE Codloj = '01' AND Codprd = 'P1'"_s).isNull());
}
