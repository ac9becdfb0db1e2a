// The stock-report routines on each engine: the snapshot of a past date, the
// rebuild of a store's stock from its documents, the stock card, the stock
// and inventory lists and the price table by sale unit.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

// Calls the stock routines by name through sp::call and compares the rows they return, and the
// rows they leave in the tables, with figures worked out by hand. The fixture's helpers build the
// data: product() gives a product its stock, document() records a movement, and movedStore()
// combines them into a small history around one fixed day. The first test chains the routines,
// since the rebuild starts from the snapshot and the stock card is read after it. The others
// insert their own rows and run a routine over several list types.
const QDate kDay(2025, 3, 10);
// Takes whole units, so m(10) is ten pieces or a price of ten, in the form Money gives to the
// database.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
// Midnight unless an hour is given; the hours put movements of the same day in a definite order.
QDateTime at(const QDate& d, int hour = 0) { return QDateTime(d, QTime(hour, 0)); }

// Adds stock data for store 01 on top of the report fixture, whose row() and db its helpers use.
class StockReports : public ReportRoutinesTest {
protected:
    // One code serves as line, product and product code at once, so each product has a line of its
    // own. The unit UN and the price of 10 are fixed here, and the price table test relies on
    // both.
    void product(const QString& code, qint64 atual)
    {
        row(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, u"PRODUTO "_s + code}, {u"Und"_s, u"UN"_s}});
        row(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}});
        row(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"Atual"_s, m(atual)},
                         {u"PrecoVenda"_s, m(10)}});
    }
    // A document of the store with one item, moved at the given time.
    void document(const QString& number, int status, const QString& codcli, const QString& codprd, qint64 qtd, const QString& entsai,
                  const QDateTime& moved, int cancelled = 0, const QVariantMap& extra = {})
    {
        // Header and item must agree on number, store, date and status. The date columns hold
        // midnight, while DataMov keeps the exact time of the movement.
        QVariantMap h{{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(moved.date())}, {u"Status"_s, status},
                      {u"Codcli"_s, codcli}, {u"Cupom"_s, 1}, {u"Cancelado"_s, cancelled}, {u"DataMov"_s, moved},
                      {u"Horven"_s, moved.time().toString(u"HH:mm"_s)}, {u"TROCA"_s, 0}};
        // Inserting a map replaces keys already present, so extra can override the defaults above
        // as well as add columns.
        h.insert(extra);
        row(u"Notven"_s, h);
        row(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, at(moved.date())}, {u"Status"_s, status},
                          {u"Codcli"_s, codcli}, {u"ITENS"_s, m(1)}, {u"Codprd"_s, codprd}, {u"codigopadrao"_s, codprd},
                          {u"Quanti"_s, m(qtd)}, {u"entsai"_s, entsai}, {u"Desprd"_s, u"ITEM "_s + codprd}});
    }
    // The fixture: A holds 10 now, C 0; after kDay an inventory (+1), a
    // purchase (+5), a sale (-2) and a transfer out (-1) moved A and a sale
    // (-3) moved C; a sale before kDay and a cancelled one do not count.
    void movedStore()
    {
        row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
        product(u"A"_s, 10);
        product(u"B"_s, 0);
        product(u"C"_s, 0);
        const QDate next = kDay.addDays(1);
        // Counted 8 against 7 in the system, which is the +1 of the inventory. It is dated
        // midnight, ahead of that day's documents.
        row(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"C_INV"_s, u"1"_s}, {u"DTAINV"_s, at(next)}, {u"Codprd"_s, u"A"_s},
                                  {u"Cod_Produto"_s, u"A"_s}, {u"qtd"_s, m(8)}, {u"qtd_sis"_s, m(7)}, {u"STATUS"_s, 1}});
        // The hours 10 to 13 fix the order of the movements that count, which the stock card test
        // checks.
        document(u"000001"_s, 3, u"F1"_s, u"A"_s, 5, u"E"_s, at(next, 10), 0, {{u"idEstoque"_s, u"0001"_s}});
        document(u"000002"_s, 1, u"0100000001"_s, u"A"_s, 2, u"S"_s, at(next, 11));
        document(u"000003"_s, 2, u"02"_s, u"A"_s, 1, u"S"_s, at(next, 12));
        document(u"000004"_s, 1, u"0100000001"_s, u"C"_s, 3, u"S"_s, at(next, 13));
        // Moved on the day before kDay, so the current stock already includes it and the snapshot
        // must not add its 4 units back.
        document(u"000005"_s, 1, u"0100000001"_s, u"A"_s, 4, u"S"_s, at(kDay.addDays(-1), 10));
        // Cancelled through the last argument; if it counted, the snapshot of A would be 10
        // instead of 7.
        document(u"000006"_s, 1, u"0100000001"_s, u"A"_s, 3, u"S"_s, at(next, 14), 1);
    }
    // Reads the snapshot of store 01 with a half-open range from kDay to the next midnight, so it
    // is found whatever time of day was stored with it.
    Money snapshot(const QString& codprd)
    {
        return Money::fromDb(db::scalar(db, u"SELECT qtd FROM tbInventarioEstoque WHERE codloj = '01' AND codprd = ? AND data >= ? AND data < ?"_s,
                                        {codprd, at(kDay), at(kDay.addDays(1))}));
    }

};

} // namespace

// Uses the routines in sequence on the same data: the snapshot goes back from the present stock,
// and the rebuild comes forward again from that snapshot.
TEST_F(StockReports, SnapshotRebuildAndStockCard)
{
    movedStore();
    // the snapshot of the past day: current stock less what moved since
    sp::call(db, u"Sp_Gera_Estoque_Data"_s, {{u"codloj"_s, u"01"_s}, {u"Data"_s, at(kDay, 15)}});
    EXPECT_EQ(snapshot(u"A"_s), Money::fromUnits(7));   // 10 - (+1) - 5 + 2 + 1
    // C holds 0 now and sold 3 after the day: 0 + 3 = 3.
    EXPECT_EQ(snapshot(u"C"_s), Money::fromUnits(3));
    // B has no stock and no movement, and so gets no snapshot row.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbInventarioEstoque WHERE codprd = 'B'"_s).toInt(), 0);
    // taken again, the same
    sp::call(db, u"Sp_Gera_Estoque_Data"_s, {{u"codloj"_s, u"01"_s}, {u"Data"_s, at(kDay)}});
    // The first call passed 15:00 and this one midnight; both mean the same day, and the second
    // neither adds to the first nor shifts it.
    EXPECT_EQ(snapshot(u"A"_s), Money::fromUnits(7));

    // the rebuild from that snapshot gives the stored stock back
    db::exec(db, u"UPDATE Estoq SET Atual = ?"_s, {m(99)});
    // The stock was just overwritten with 99, so correct figures can only come from the snapshot
    // and the movements: A is 7 + 1 + 5 - 2 - 1 = 10 and C is 3 - 3 = 0.
    const auto r = sp::call(db, u"Sp_Reprocessa_Estoque"_s,
                            {{u"Datainicial"_s, at(kDay)}, {u"Datafinal"_s, at(kDay.addDays(1))}, {u"Codloj"_s, u"01"_s}});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.first().value(0).toString(), u"Procedimento Realizado com Sucesso!!!"_s);
    auto stock = [&](const char* code) {
        return Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {QString::fromLatin1(code)}));
    };
    EXPECT_EQ(stock("A"), Money::fromUnits(10));
    // B has neither a snapshot row nor movements, yet its 99 must be reset to zero.
    EXPECT_EQ(stock("B"), Money());
    EXPECT_EQ(stock("C"), Money());

    // the stock card lists the movements in order
    const auto card = sp::call(db, u"Sp_Cardex"_s,
                               {{u"Codprd"_s, u"A"_s}, {u"Di"_s, at(kDay)}, {u"Df"_s, at(kDay.addDays(1))}, {u"Loja"_s, u"01"_s},
                                {u"Tipdoc"_s, u"%"_s}});
    QStringList texts;
    for (const QSqlRecord& c : card.rows)
        texts << c.value(u"Status"_s).toString();
    // The inventory at midnight comes first, then the documents of 10, 11 and 12 o'clock; the
    // cancelled sale of 14 o'clock is left out.
    EXPECT_EQ(texts, (QStringList{u"INV."_s, u"COMPRA"_s, u"VENDA"_s, u"TRANSF(S)"_s}));
    // From the snapshot of 7 the movements lead through 8, 13 and 11 to 10, the same figure as the
    // rebuilt stock.
    EXPECT_EQ(Money::fromDb(card.rows.last().value(u"SaldoAtual"_s)), Money::fromUnits(10));
    EXPECT_EQ(card.rows.first().value(u"Desprd"_s).toString(), u"ITEM A"_s);
    // by kind; the period runs to the present whatever end is given, and
    // starting after the movements lists nothing
    EXPECT_EQ(sp::call(db, u"Sp_Cardex"_s, {{u"Codprd"_s, u"A"_s}, {u"Di"_s, at(kDay)}, {u"Df"_s, at(kDay.addDays(1))},
                                             {u"Loja"_s, u"01"_s}, {u"Tipdoc"_s, u"VENDA"_s}})
                  .rows.size(),
              1);
    EXPECT_EQ(sp::call(db, u"Sp_Cardex"_s, {{u"Codprd"_s, u"A"_s}, {u"Di"_s, at(kDay)}, {u"Df"_s, at(kDay)}, {u"Loja"_s, u"01"_s},
                                             {u"Tipdoc"_s, u"%"_s}})
                  .rows.size(),
              4);
    EXPECT_TRUE(sp::call(db, u"Sp_Cardex"_s, {{u"Codprd"_s, u"A"_s}, {u"Di"_s, at(kDay.addDays(30))}, {u"Df"_s, at(kDay)},
                                              {u"Loja"_s, u"01"_s}, {u"Tipdoc"_s, u"%"_s}})
                    .rows.isEmpty());
}

// Start and end are the same day and no document exists, so the rebuild has only the snapshot to
// work from.
TEST_F(StockReports, RebuildOverAnEmptyPeriodKeepsTheSnapshot)
{
    row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
    product(u"A"_s, 10);
    sp::call(db, u"Sp_Gera_Estoque_Data"_s, {{u"codloj"_s, u"01"_s}, {u"Data"_s, at(kDay)}});
    // A stock that differs from the snapshot shows whether the rebuild really writes: 3 must go
    // back to 10.
    db::exec(db, u"UPDATE Estoq SET Atual = ?"_s, {m(3)});
    sp::call(db, u"Sp_Reprocessa_Estoque"_s, {{u"Datainicial"_s, at(kDay)}, {u"Datafinal"_s, at(kDay)}, {u"Codloj"_s, u"01"_s}});
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq"_s)), Money::fromUnits(10));
    // With nothing moved, no movement rows may be left behind.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbMovEstoq"_s).toInt(), 0);
}

TEST_F(StockReports, StockAndInventoryLists)
{
    row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
    product(u"A"_s, 10);
    product(u"B"_s, -2);
    // Has stock, but its code, and from the next statement its line name, begin with an asterisk;
    // none of the lists below may show it.
    product(u"*C"_s, 5);
    db::exec(db, u"UPDATE Linhas SET Nomlin = '*INATIVO' WHERE Codlin = '*C'"_s);
    // 30 December 1899 is day zero of Delphi's date type, which stands for an empty date. The
    // minimum of 20 lies above the stock of 10.
    db::exec(db, u"UPDATE Estoq SET Minimo = ?, Dt_sai = ? WHERE Codprd = 'A'"_s, {m(20), QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
    QVariantMap p{{u"LINHA"_s, u"%"_s}, {u"COR"_s, u"%"_s}, {u"TAMA"_s, u"%"_s}, {u"GRUPO"_s, u"%"_s}, {u"MARCA"_s, u"%"_s},
                  {u"RAZSOCI"_s, u"%"_s}, {u"ZERADO"_s, 0}, {u"DATA"_s, at(kDay)}, {u"LOJA"_s, u"01"_s}, {u"ORDEM"_s, 4}};
    // The stocks are 10 for A and -2 for B: type 0 lists A, type 4 lists B and type 8 lists both.
    // The last case passes -5 as ZERADO, and both stocks lie above it.
    struct Case {
        int tipo, ordem, zerado;
        QStringList codes;
    } cases[] = {
        {0, 4, 0, {u"A"_s}}, {4, 4, 0, {u"B"_s}}, {8, 4, 0, {u"A"_s, u"B"_s}}, {1, 5, 0, {}}, {5, 0, 0, {}}, {1, 0, -5, {u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tipo) + "/" + std::to_string(c.ordem));
        // Works on a copy, so p keeps ORDEM 4 and ZERADO 0 for the check after the loop.
        QVariantMap q = p;
        q.insert(u"Tipo"_s, c.tipo);
        q.insert(u"ORDEM"_s, c.ordem);
        q.insert(u"ZERADO"_s, c.zerado);
        QStringList got;
        for (const QSqlRecord& r : sp::call(db, u"Sp_Itens_Estoque"_s, q).rows)
            got << r.value(u"CODPRD"_s).toString();
        // Compares the order as well as the codes.
        EXPECT_EQ(got, c.codes);
    }
    // the zero date reads as no exit, and the stored row keeps it
    {
        QVariantMap q = p;
        q.insert(u"Tipo"_s, 0);
        const auto rows = sp::call(db, u"Sp_Itens_Estoque"_s, q).rows;
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows.first().isNull(u"Dt_SAI"_s));
        EXPECT_FALSE(db::scalar(db, u"SELECT Dt_sai FROM Estoq WHERE Codprd = 'A'"_s).isNull());
    }

    // Counted against system quantity: A has 2 too many, B has 2 too few and C agrees at zero.
    for (const auto& [codprd, qtd, sis] : {std::tuple{"A", 12, 10}, std::tuple{"B", 1, 3}, std::tuple{"C", 0, 0}})
        row(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"C_INV"_s, u"7"_s}, {u"DTAINV"_s, at(kDay)}, {u"Codprd"_s, QString::fromLatin1(codprd)},
                                  {u"CODLIN"_s, QString::fromLatin1(codprd)}, {u"qtd"_s, m(qtd)}, {u"qtd_sis"_s, m(sis)},
                                  {u"prccus"_s, m(4)}, {u"prcven"_s, m(8)}});
    // LOJA takes the four-character company code stored in CODEMP here, while the stock lists
    // above take the store code 01.
    QVariantMap inv{{u"LINHA"_s, u"%"_s}, {u"GRUPO"_s, u"%"_s}, {u"DATA"_s, at(kDay)}, {u"NUMDOC"_s, u"7"_s}, {u"LOJA"_s, u"0001"_s}};
    // Pairs of list type and expected number of rows. The detailed and the summarised routine must
    // agree on the number for each type.
    for (const auto& [tipo, rows] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}}) {
        SCOPED_TRACE(tipo);
        inv.insert(u"Tipo"_s, tipo);
        EXPECT_EQ(sp::call(db, u"Sp_Itens_Inventario"_s, inv).rows.size(), rows);
        EXPECT_EQ(sp::call(db, u"Sp_Itens_Inventario_Resumido"_s, inv).rows.size(), rows);
    }
    // The loop left type 3 in the map, so the type has to be set again.
    inv.insert(u"Tipo"_s, 2);
    const auto summary = sp::call(db, u"Sp_Itens_Inventario_Resumido"_s, inv).rows;
    // A count of 12 identifies the single row of type 2 as A, the product with the surplus.
    EXPECT_EQ(Money::fromDb(summary.first().value(u"qtd"_s)), Money::fromUnits(12));
    // The price stays the price of one unit; multiplied by the quantity it would be 96.
    EXPECT_EQ(Money::fromDb(summary.first().value(u"prcven"_s)), Money::fromUnits(8));
}

// Gives A six alternative units and B none, to show how a varying number of units is laid out in
// fixed columns.
TEST_F(StockReports, PriceTableBySaleUnit)
{
    product(u"A"_s, 1);
    product(u"B"_s, 1);
    int factor = 0;
    // The first unit has a leading blank and a small letter, and must come out as U1. Factor and
    // price both count up from 1 to 6, so a price tells which unit it belongs to.
    for (const char* unit : {" u1", "u2", "U3", "U4", "U5", "U6"})
        row(u"tbConversaoUND"_s, {{u"Codigo"_s, u"A"_s}, {u"Und"_s, QString::fromLatin1(unit)}, {u"Multiplo"_s, ++factor},
                                  {u"PrecoVenda"_s, m(factor)}});
    const auto rows = sp::call(db, u"SP_TabelaPreco_VariasUnidades"_s, {{u"Loja"_s, u"01"_s}}).rows;
    ASSERT_EQ(rows.size(), 2);
    const QSqlRecord& a = rows.at(0);
    EXPECT_EQ(a.value(u"Und1"_s).toString(), u"U1"_s);
    EXPECT_EQ(a.value(u"Und3"_s).toString(), u"U3"_s);
    // The fourth column holds the last unit, not the fourth one: U4 and U5 are passed over and the
    // price is 6.
    EXPECT_EQ(a.value(u"Und4"_s).toString(), u"U6"_s);
    EXPECT_EQ(Money::fromDb(a.value(u"PrcUnd4"_s)), Money::fromUnits(6));
    // Stays null although A has six units.
    EXPECT_TRUE(a.isNull(u"Und5"_s));
    EXPECT_EQ(rows.at(1).value(u"Und1"_s).toString(), u"UN"_s);   // no alternative unit: the line's
    // B falls back to the price of 10 that product() put in its stock row.
    EXPECT_EQ(Money::fromDb(rows.at(1).value(u"PrcUnd1"_s)), Money::fromUnits(10));
}

// Builds two models of one line: M1 in three sizes with stocks of 3, 0 and -1, and M2, whose
// reference begins with an asterisk, with 5.
TEST_F(StockReports, ClothingStockList)
{
    row(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    row(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Reffab"_s, u"R-1"_s}, {u"Descor"_s, u"AZUL"_s}});
    row(u"Modelo"_s, {{u"Codmod"_s, u"M2"_s}, {u"Codlin"_s, u"L1"_s}, {u"Reffab"_s, u"*R-2"_s}, {u"Descor"_s, u"VERDE"_s}});
    for (const auto& [code, model, size, atual] : {std::tuple{"A1", "M1", "P", 3}, std::tuple{"A2", "M1", "M", 0},
                                                   std::tuple{"A3", "M1", "G", -1}, std::tuple{"A4", "M2", "P", 5}}) {
        // Stamped one day after the date that the list is asked for below.
        row(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(code)}, {u"Cod_Produto"_s, QString::fromLatin1(code)}, {u"Codlin"_s, u"L1"_s},
                          {u"CodMod"_s, QString::fromLatin1(model)}, {u"Codtam"_s, QString::fromLatin1(size)},
                          {u"Dtaatu"_s, at(kDay.addDays(1))}});
        // The same price for each size lets the grouped list put the sizes of M1 into one row.
        row(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, QString::fromLatin1(code)}, {u"Cod_Produto"_s, QString::fromLatin1(code)},
                         {u"Atual"_s, m(atual)}, {u"PrecoVenda"_s, m(10)}});
    }
    QVariantMap p{{u"LINHA"_s, u"%"_s}, {u"COR"_s, u"%"_s}, {u"TAMA"_s, u"%"_s}, {u"GRUPO"_s, u"%"_s}, {u"MARCA"_s, u"%"_s},
                  {u"RAZSOCI"_s, u"%"_s}, {u"ZERADO"_s, 0}, {u"DATA"_s, at(kDay)}, {u"LOJA"_s, u"01"_s}, {u"CODIGO"_s, u"L1"_s}};
    struct Case {
        int tipo;
        // No type returns more than three rows, the number of products of M1, although four
        // products exist.
        int rows;
    } cases[] = {{1, 3}, {3, 1}, {5, 1}, {6, 3}, {7, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        p.insert(u"Tipo"_s, c.tipo);
        EXPECT_EQ(sp::call(db, u"Sp_Itens_Estoque_Vestrane"_s, p).rows.size(), c.rows);
    }
    p.insert(u"Tipo"_s, 0);   // one row per line, reference, colour and price with the positive total
    const auto grouped = sp::call(db, u"Sp_Itens_Estoque_Vestrane"_s, p).rows;
    // 3 + 0 - 1 = 2: the negative size lowers the total, and the 5 of M2 are not in it.
    EXPECT_EQ(Money::fromDb(grouped.first().value(u"ATUAL"_s)), Money::fromUnits(2));
    // The grouped name joins the line name, the reference and the colour.
    EXPECT_EQ(grouped.first().value(u"NOMLIN"_s).toString(), u"CAMISA R-1 AZUL"_s);
    // products never stamped are listed as stamped now
    db::exec(db, u"UPDATE Prodto SET Dtaatu = NULL"_s);
    EXPECT_EQ(sp::call(db, u"Sp_Itens_Estoque_Vestrane"_s, p).rows.size(), 1);
}
