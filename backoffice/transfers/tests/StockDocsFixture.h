/*
 * Prepares the database state that each derived test starts from, and offers helpers that add rows
 * or read results with plain SQL. SetUp() runs before every test body: the base fixture first,
 * then the procedures, then the rows. Products go in before their stock, because the stock helper
 * looks up the internal code in Prodto. The readers query the tables directly, so a test can
 * compare what an operation reports with what it stored.
 */
#pragma once
// Stores 01 to 04, products with stock rows, a transfer nature and the
// stock routines: the ground of the transfer, item entry and inventory tests.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

class StockDocsTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        // Company codes have four digits, while stock rows, notes and the workstation parameter
        // use two: store 01 is company 0001.
        for (const char* c : {"0001", "0002", "0003", "0004"})
            insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QString::fromLatin1(c)},
                                                   {QStringLiteral("Nomfan"), QStringLiteral("LOJA ") + QString::fromLatin1(c)}});
        insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("5152")},
                                               {QStringLiteral("natureza"), QStringLiteral("TRANSFERENCIA")},
                                               {QStringLiteral("TIPO"), QStringLiteral("S")}});
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000123")},
                                             {QStringLiteral("Nomlin"), QStringLiteral("CAMISA")},
                                             {QStringLiteral("Und"), QStringLiteral("UN")}});
        product(QStringLiteral("789100"), QStringLiteral("000123"));
        product(QStringLiteral("789200"), QStringLiteral("000124"));
        // Store 02 gets rows holding zero rather than no rows, since a missing stock record is a
        // separate refusal when a note is confirmed. Stores 03 and 04 have none.
        stock(QStringLiteral("01"), QStringLiteral("789100"), 10);
        stock(QStringLiteral("01"), QStringLiteral("789200"), 10);
        stock(QStringLiteral("02"), QStringLiteral("789100"), 0);
        stock(QStringLiteral("02"), QStringLiteral("789200"), 0);
        // Tests start at the workstation of store 01, with 03 as the central store.
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        setParameter(QStringLiteral("IdCentralTransdal"), QStringLiteral("03"));
        nucleo().SetUserName(QStringLiteral("MARIA"));
    }
    void product(const QString& codprd, const QString& id)
    {
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), codprd},
                                             {QStringLiteral("Cod_Produto"), id},
                                             {QStringLiteral("Codlin"), QStringLiteral("000123")},
                                             {QStringLiteral("Codtam"), QStringLiteral("M")}});
    }
    // Call product() for the same code first. Cost is 5 and sale price 9, so totals show which one
    // was used: 3 units make 15 or 27.
    void stock(const QString& store, const QString& codprd, qint64 atual)
    {
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), store},
                                            {QStringLiteral("Codprd"), codprd},
                                            {QStringLiteral("Cod_Produto"),
                                             value(QStringLiteral("SELECT Cod_Produto FROM Prodto WHERE Codprd = ?"), {codprd})},
                                            {QStringLiteral("Codlin"), QStringLiteral("000123")},
                                            {QStringLiteral("Atual"), Money::fromUnits(atual).toDb()},
                                            {QStringLiteral("PrecoCompra"), Money::fromUnits(5).toDb()},
                                            {QStringLiteral("PrecoVenda"), Money::fromUnits(9).toDb()}});
    }
    Money atual(const QString& store, const QString& codprd = QStringLiteral("789100"))
    {
        return Money::fromDb(value(QStringLiteral("SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"), {store, codprd}));
    }
    int movements(const QString& tipdoc)
    {
        // Counts over all stores and notes, with an exact match on the type, so a reversal's rows
        // are not counted with the rows it reverses.
        return value(QStringLiteral("SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = ?"), {tipdoc}).toInt();
    }
};
