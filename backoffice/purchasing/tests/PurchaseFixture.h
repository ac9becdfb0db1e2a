/*
 * Fills the test database with the master data a purchase note refers to, before each test that
 * builds on it. SetUp runs the general back-office set-up first, then inserts the parties and
 * codes, and last the products, which need the brand row. The rows are tied together only by their
 * codes, so a code changed in one insert must be changed in the others that carry it. Derived
 * fixtures call product() again for goods of their own.
 */
#pragma once
// A back-office database for purchase notes: the workstation's store 01
// with its company, a supplier, an entry CFOP, a carrier, a bank and two
// products of the store (P00001 bought at 10,00 and P00002 at 4,00, both
// with a stock row of 10 units).

#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

// A derived fixture that overrides SetUp has to call this one first and then check for a fatal
// failure itself.
class PurchaseFixture : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion ends only the function it stands in, so the base's failure must be
        // asked for here; otherwise the inserts would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        nucleo().SetUserName(QStringLiteral("ANA PAULA"));
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // Company codes have four digits where stores have two: store 01 belongs to company 0001,
        // which is the code the payables of these tests carry.
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                                               {QStringLiteral("Nomfan"), QStringLiteral("LOJA CENTRO")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA CENTRO LTDA")}});
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0002")},
                                               {QStringLiteral("Nomfan"), QStringLiteral("LOJA BAIRRO")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA BAIRRO LTDA")}});
        insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("0007")},
                                                     {QStringLiteral("Razsoc"), QStringLiteral("DISTRIBUIDORA SUL LTDA")},
                                                     {QStringLiteral("NomFan"), QStringLiteral("DISTRIBUIDORA SUL")},
                                                     {QStringLiteral("CGC"), QStringLiteral("11222333000181")}});
        // Deleted first so that the insert neither collides with an existing row for 1102 nor
        // leaves two of them.
        sql(QStringLiteral("DELETE FROM Natureza WHERE CFOP = '1102'"));
        insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("1102")},
                                               {QStringLiteral("natureza"), QStringLiteral("COMPRA PARA COMERCIALIZACAO")},
                                               {QStringLiteral("TIPO"), QStringLiteral("E")}});
        insertRow(QStringLiteral("Transportadora"), {{QStringLiteral("Codtrans"), QStringLiteral("001")},
                                                     {QStringLiteral("Razsoc"), QStringLiteral("TRANSPORTES RAPIDO LTDA")}});
        // Both products carry this brand code in Codmar.
        insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("01")}, {QStringLiteral("Descri"), QStringLiteral("ACME")}});
        product(QStringLiteral("P00001"), QStringLiteral("CAFE TORRADO"), 10);
        product(QStringLiteral("P00002"), QStringLiteral("ACUCAR CRISTAL"), 4);
    }

    // Creates the line, the model, the product and its stock row under one and the same code, so a
    // join over the four tables leads to exactly one product. The cost is in whole units of money.
    void product(const QString& code, const QString& line, int cost)
    {
        insertRow(QStringLiteral("linhas"), {{QStringLiteral("Codlin"), code}, {QStringLiteral("Nomlin"), line},
                                             {QStringLiteral("Reffab"), QStringLiteral("R") + code}, {QStringLiteral("Und"), QStringLiteral("UN")},
                                             {QStringLiteral("Codmar"), QStringLiteral("01")}, {QStringLiteral("NCM"), QStringLiteral("09012100")}});
        insertRow(QStringLiteral("Modelo"), {{QStringLiteral("Codmod"), code}, {QStringLiteral("Codlin"), code},
                                             {QStringLiteral("Reffab"), QStringLiteral("R") + code}, {QStringLiteral("Descor"), QStringLiteral("UNICA")}});
        // The gross weight is 11/10 = 1,1 and the net weight 1. The weight sums of the printout
        // tests rest on these: 8 units give 8,800 and 8,000.
        insertRow(QStringLiteral("prodto"), {{QStringLiteral("Codprd"), code}, {QStringLiteral("Cod_Produto"), code},
                                             {QStringLiteral("Codmod"), code}, {QStringLiteral("Codtam"), QStringLiteral("1KG")},
                                             {QStringLiteral("Icms"), Money::fromUnits(18).toDb()}, {QStringLiteral("CSTICMS"), QStringLiteral("00")},
                                             {QStringLiteral("PesoBruto"), Money::fromRatio(11, 10).toDb()},
                                             {QStringLiteral("PesoLiquido"), Money::fromUnits(1).toDb()}});
        // The sale price is twice the cost: a cost of 10 stores 20 as sale price, 10 as purchase
        // price and a margin of 100. The stock starts at 10, the figure the confirmation tests add
        // to.
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codprd"), code},
                                            {QStringLiteral("Cod_Produto"), code}, {QStringLiteral("Codlin"), code},
                                            {QStringLiteral("PrecoVenda"), Money::fromUnits(cost * 2).toDb()},
                                            {QStringLiteral("PrecoCompra"), Money::fromUnits(cost).toDb()},
                                            {QStringLiteral("Atual"), Money::fromUnits(10).toDb()},
                                            {QStringLiteral("Margem"), Money::fromUnits(100).toDb()}});
    }
};
