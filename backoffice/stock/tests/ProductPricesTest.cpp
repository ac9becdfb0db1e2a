// Price-change list, bulk price change and label work tables.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

// The catalogue behind the price tests: one line with its brand, sector, department and model, and
// three products that differ in size. Product descriptions are put together from these rows, so a
// changed name here changes the expected texts. The tests add stock rows and price changes
// themselves.
class ProductPrices : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // Companies have four-digit codes, while stock and price rows use two digits: company 0001
        // is store 01.
        for (const char* c : {"0001", "0002"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(c)}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s},
                                {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Reffab"_s, u"R-1"_s}, {u"Descor"_s, u"AZUL"_s},
                                {u"DesMaterial"_s, u"ALGODAO"_s}});
        product(u"A1"_s, u"P"_s);
        product(u"A2"_s, u"M"_s);
        // The leading asterisk is what marks the size as inactive; the bulk change has to leave A3
        // out because of it.
        product(u"A3"_s, u"*G"_s);   // inactive size
    }
    // The same code serves as barcode and as product code, so a test can look a product up by
    // either.
    void product(const QString& codprd, const QString& size)
    {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s},
                                {u"Codtam"_s, size}});
    }
    // No margin is given, so a margin found later must come from the price adjustment.
    void stock(const QString& store, const QString& codprd, Money cost, Money price)
    {
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"PrecoCompra"_s, cost.toDb()},
                               {u"PrecoVenda"_s, price.toDb()}});
    }
    // Writes a log row directly, without changing any price. Model and barcode are fixed, so the
    // rows differ just in store, time and prices.
    void change(const QString& store, const QDateTime& when, qint64 before, qint64 after)
    {
        insertRow(u"tbProdutoPrecoAlterado"_s, {{u"Data"_s, when}, {u"idLoja"_s, store}, {u"idModelo"_s, u"M1"_s}, {u"CodBarra"_s, u"A1"_s},
                                                {u"PrecoVendaAnterior"_s, Money::fromUnits(before).toDb()},
                                                {u"PrecoVenda"_s, Money::fromUnits(after).toDb()}});
    }
};

// For all stores the list shows every change of the period; for one store it keeps the latest of
// each model. Store 01 changed M1 from 10 to 11 at 9:00 and from 11 to 12 at 18:00, so its single
// row shows 12.
TEST_F(ProductPrices, ChangeListAllStoresOrTheLatestPerModel)
{
    const QDate day(2026, 3, 2);
    change(u"01"_s, QDateTime(day, QTime(9, 0)), 10, 11);
    change(u"01"_s, QDateTime(day, QTime(18, 0)), 11, 12);
    change(u"02"_s, QDateTime(day.addDays(1), QTime(9, 0)), 10, 15);
    change(u"01"_s, QDateTime(day.addDays(5), QTime(9, 0)), 12, 20);   // outside the period
    TdtmProduto p(nucleo());
    // The period runs over 2 and 3 March and takes in three changes. ASSERT is used because the
    // next lines read the first row.
    ASSERT_EQ(p.OpenPriceChangeList(u"%%"_s, day, day.addDays(1)), 3);
    EXPECT_EQ(p.qryListaPrecosAlterados().first().value(u"Codloj"_s).toString(), u"02"_s);
    // Line name, reference, colour and material, joined by spaces.
    EXPECT_EQ(p.qryListaPrecosAlterados().first().value(u"Descricao"_s).toString(), u"CAMISA R-1 AZUL ALGODAO"_s);
    ASSERT_EQ(p.OpenPriceChangeList(u"01"_s, day, day.addDays(1)), 1);
    EXPECT_EQ(Money::fromDb(p.qryListaPrecosAlterados().first().value(u"PrecoVenda"_s)), Money::fromUnits(12));
    // The same day as start and end covers the whole day: the changes at 9:00 and 18:00 lie well
    // after midnight.
    EXPECT_EQ(p.OpenChangedPriceLabels(day, day, u"%"_s), 2);
}

// Follows one price change from preview to storage, first over all stores by an amount, then in
// one store by a percentage. The second run builds on the prices the first has written, so the
// order of the steps matters.
TEST_F(ProductPrices, BulkChangeLogsAndPricesEveryStockRowOfTheFilter)
{
    // A cost of zero gives no base for a percentage; the margin is expected to be 0 and not an
    // error.
    stock(u"01"_s, u"A1"_s, Money(), Money::fromUnits(10));   // bought at 0
    stock(u"02"_s, u"A1"_s, Money::fromUnits(5), Money::fromUnits(10));
    stock(u"01"_s, u"A2"_s, Money::fromUnits(4), Money::fromUnits(8));
    stock(u"01"_s, u"A3"_s, Money::fromUnits(4), Money::fromUnits(8));
    TdtmProduto p(nucleo());
    TdtmProduto::PriceFilter f;
    // Lower case on purpose: the filter must still find the line CAMISA.
    f.line = u"camisa"_s;

    // the preview of one store changes nothing
    ASSERT_EQ(p.OpenPriceAdjustPreview(TdtmProduto::PriceAdjustment::AddAmount, Money::fromUnits(1), f, u"01"_s), 2);
    const QSqlRecord& r = p.qryFiltroAlteraPrecos().at(1);
    EXPECT_EQ(r.value(u"codprd"_s).toString(), u"A1"_s);   // size "P" after "M"
    EXPECT_EQ(r.value(u"Produto"_s).toString(), u"CAMISA R-1 AZUL P ACME"_s);
    // 10 + 1 = 11.
    EXPECT_EQ(Money::fromDb(r.value(u"novopreco"_s)), Money::fromUnits(11));
    EXPECT_EQ(Money::fromDb(r.value(u"novamargem"_s)), Money());
    // The preview has calculated 11 while the stock row still holds 10.
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codprd = 'A1' and Codloj = '01'"_s)), Money::fromUnits(10));

    // all stores: one log row per stock row, the inactive size left out
    EXPECT_EQ(p.ApplyPriceAdjustment(TdtmProduto::PriceAdjustment::AddAmount, Money::fromUnits(1), f, u"%%"_s, u"MARIA"_s), 3);
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado"_s).toInt(), 3);
    auto row = db::fetchOne(db(), u"select PrecoVenda, Margem from Estoq where Codprd = 'A1' and Codloj = '02'"_s);
    EXPECT_EQ(Money::fromDb(row->value(0)), Money::fromUnits(11));
    // The margin is the gain over the cost in percent: (11 - 5) / 5 = 120.
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromUnits(120));
    EXPECT_EQ(Money::fromDb(value(u"select Margem from Estoq where Codprd = 'A1' and Codloj = '01'"_s)), Money());
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codprd = 'A3'"_s)), Money::fromUnits(8));

    // one store, by a percentage; every product of the filter is stamped,
    // also the one without a stock row there
    sql(u"update Prodto set Dtaatu = NULL"_s);
    EXPECT_EQ(p.ApplyPriceAdjustment(TdtmProduto::PriceAdjustment::AddPercent, Money::fromUnits(10), f, u"02"_s, u"MARIA"_s), 1);
    // 10 percent on the 11 left by the first run: 11 + 1.10 = 12.10, or 1210 cents. The result of
    // 1 is this single stock row of store 02.
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codprd = 'A1' and Codloj = '02'"_s)), Money::fromCents(1210));
    EXPECT_EQ(value(u"select count(*) from Prodto where Dtaatu is not null"_s).toInt(), 2);   // A1 and A2, not the inactive A3
    // A2 has been stamped, yet its price stays at the 9 of the first run (8 + 1), because its
    // stock row is in store 01.
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codprd = 'A2'"_s)), Money::fromUnits(9));
    // a reduction below zero is refused before anything is written
    EXPECT_THROW(p.ApplyPriceAdjustment(TdtmProduto::PriceAdjustment::AddAmount, Money::fromUnits(-10), f, u"%%"_s, u"MARIA"_s),
                 ProductError);
    // Three log rows from the first run and one from the second; the refused run adds none.
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado"_s).toInt(), 4);
}

// The label tables exist for one database connection. They must be created, filled and read on the
// same one, and they are gone after the drop.
TEST_F(ProductPrices, LabelTablesBelongToTheSession)
{
    TdtmProduto p(nucleo());
    p.CreateLabelTempTables();
    p.CreateLabelTempTables();   // again: dropped and made anew
    // This is the connection of the nucleo that the product module was built with, so it sees the
    // module's tables; db() is a different one.
    QSqlDatabase c = nucleo().conexao().GetAdoConnection();
    db::exec(c, u"insert into tbEtiquetas1 (Codprd, Qtd) values ('A1', 2)"_s);
    db::exec(c, u"insert into tbEtiquetas2 (Codbarra, Qtd) values ('A1', 1)"_s);
    EXPECT_EQ(db::scalar(c, u"select count(*) from tbEtiquetas1"_s).toInt(), 1);
    // another connection does not see them
    EXPECT_THROW(db::scalar(db(), u"select count(*) from tbEtiquetas1"_s), db::Error);
    p.DropLabelTempTables();
    // The error shows that the table itself is gone; a table that was merely emptied would give a
    // count of 0.
    EXPECT_THROW(db::scalar(c, u"select count(*) from tbEtiquetas2"_s), db::Error);
}
