/*
 * Fills the lookup tables first and then the products that refer to them, so that a test can start
 * with notes straight away. Notes themselves are not created here: a test writes the header with
 * the inherited saleDocument, adds item lines directly, and fetches the header again in the shape
 * of a list row. Header and items are joined by number, date and store 01, so the same number and
 * date must go to both. Everything is written to the tables as it stands, without passing through
 * the sale rules.
 */
#pragma once
// A back-office database for sale notes: the workstation's store 01 with its
// company, a customer, a seller, a sale nature and two products of the store
// (P1 at 50,00 with ICMS 18 %, P2 at 120,00 with IPI 10 %), and the
// sale-notes list's row of a note as the list hands it over.

#include "backoffice/sales/tests/PaymentFixture.h"
#include "core/ItemNumber.h"
#include "core/Money.h"

#include <QSqlRecord>

// Builds on the payment fixture, so its terminal, kinds and forms of payment can be used in note
// tests too.
class SaleNoteFixture : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // A fatal failure in the base SetUp does not end this one by itself; without the check the
        // inserts would run on a database that was never set up.
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA CENTRO LTDA")}});
        // A second company beside the store's own, for tests that need to tell two apart.
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0002")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA BAIRRO LTDA")}});
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")},
                                               {QStringLiteral("Nomcli"), QStringLiteral("MARIA DAS DORES")},
                                               {QStringLiteral("fon1"), QStringLiteral("1111")}});
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00007")},
                                                     {QStringLiteral("Nomabv"), QStringLiteral("JOAO")},
                                                     {QStringLiteral("Nomfun"), QStringLiteral("JOAO DA SILVA")}});
        // The database may already hold this CFOP, so it is removed first; the test then knows its
        // description and type.
        sql(QStringLiteral("DELETE FROM Natureza WHERE CFOP = '5102'"));
        insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("5102")},
                                               {QStringLiteral("natureza"), QStringLiteral("VENDA DE MERCADORIA")},
                                               {QStringLiteral("TIPO"), QStringLiteral("S")}});
        // Brand, segment and group all have code 01, which product() writes into every line. They
        // have to be there before the first product.
        insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("01")}, {QStringLiteral("Descri"), QStringLiteral("NIKE")}});
        insertRow(QStringLiteral("segmento"), {{QStringLiteral("Codseg"), QStringLiteral("01")}, {QStringLiteral("Nomseg"), QStringLiteral("ROUPAS")}});
        insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("01")}, {QStringLiteral("DESGRP"), QStringLiteral("MODA")}});
        product(QStringLiteral("P1"), QStringLiteral("CAMISA POLO"), 50, 18, 0);
        product(QStringLiteral("P2"), QStringLiteral("CALCA JEANS"), 120, 0, 10);
    }

    // One code serves as product line, model, product and stock item, so a test can look up any of
    // the four by it. Price and tax rates are whole numbers; a code can be added once per test.
    void product(const QString& code, const QString& line, int price, int icms, int ipi)
    {
        insertRow(QStringLiteral("linhas"), {{QStringLiteral("Codlin"), code}, {QStringLiteral("Nomlin"), line},
                                             {QStringLiteral("Reffab"), QStringLiteral("R") + code}, {QStringLiteral("Und"), QStringLiteral("UN")},
                                             {QStringLiteral("Codmar"), QStringLiteral("01")}, {QStringLiteral("Codseg"), QStringLiteral("01")},
                                             {QStringLiteral("Codgrp"), QStringLiteral("01")}});
        insertRow(QStringLiteral("Modelo"), {{QStringLiteral("Codmod"), code}, {QStringLiteral("Codlin"), code},
                                             {QStringLiteral("Reffab"), QStringLiteral("R") + code}, {QStringLiteral("Descor"), QStringLiteral("AZUL")}});
        // Gross weight is 3/2 = 1.5 and net weight 1, so a mix-up of the two shows in a note's
        // totals.
        insertRow(QStringLiteral("prodto"), {{QStringLiteral("Codprd"), code}, {QStringLiteral("Cod_Produto"), code},
                                             {QStringLiteral("Codmod"), code}, {QStringLiteral("Codtam"), QStringLiteral("M")},
                                             {QStringLiteral("Icms"), Money::fromUnits(icms).toDb()}, {QStringLiteral("CSTICMS"), QStringLiteral("00")},
                                             {QStringLiteral("Ipi"), Money::fromUnits(ipi).toDb()},
                                             {QStringLiteral("PesoBruto"), Money::fromRatio(3, 2).toDb()},
                                             {QStringLiteral("PesoLiquido"), Money::fromUnits(1).toDb()}});
        // The cost is half the price: 50 gives 25 and 120 gives 60, in line with the margin of 100
        // %. The division is on integers, so an odd price loses its half, 51 giving 25, and the
        // margin no longer fits. Three pieces are in stock.
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codprd"), code},
                                            {QStringLiteral("Cod_Produto"), code}, {QStringLiteral("Codlin"), code},
                                            {QStringLiteral("PrecoVenda"), Money::fromUnits(price).toDb()},
                                            {QStringLiteral("PrecoCompra"), Money::fromUnits(price / 2).toDb()},
                                            {QStringLiteral("Atual"), Money::fromUnits(3).toDb()},
                                            {QStringLiteral("Margem"), Money::fromUnits(100).toDb()}});
    }

    // An item line of a note of store 01 written directly.
    void itemLine(const QString& number, const QDateTime& date, int item, const QString& code, Money price)
    {
        // The quantity is 1, ordered and delivered alike, so unit price and line total are the
        // same amount. The code also fills the description. Neither the header's totals nor the
        // stock are touched, so a test that needs them to agree must set them itself.
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), date},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("ITENS"), itemnumber::toDb(item)}, {QStringLiteral("Codprd"), code},
                                             {QStringLiteral("CODLIN"), code}, {QStringLiteral("DESPRD"), code},
                                             {QStringLiteral("codigopadrao"), code}, {QStringLiteral("Qtdped"), Money::fromUnits(1).toDb()},
                                             {QStringLiteral("Quanti"), Money::fromUnits(1).toDb()}, {QStringLiteral("Prcped"), price.toDb()},
                                             {QStringLiteral("PRCVEN"), price.toDb()}, {QStringLiteral("PrecoTotal"), price.toDb()},
                                             {QStringLiteral("Undped"), QStringLiteral("UN")}});
    }

    // The sale-notes list's current row of a note, with the fields the
    // sale note reads.
    QSqlRecord listRow(const QString& number)
    {
        // The aliases give the fields the names the list uses. The row is picked by number and
        // status 1 alone, without store or date, so a test should not reuse a number for two
        // active notes.
        const auto r = db::fetchOne(db(), QStringLiteral(
                                              "SELECT Codloj AS CODLOJ, Dtanfi AS DTANFI, Numnfi AS NUMNFI, Status AS STATUS, Codcli AS CODCLI, "
                                              "RespCancel, CODOPE, Codven AS CODVEN, Qtdite AS QTDITE, Vlrtab AS VLRTAB, Vlrnfi AS VLRNFI, "
                                              "Descon AS DESCON, BcIcms AS BCICMS, VICMS, BCICMSSUB, VICMSSUB, VFrete AS VFRETE, vtipi AS VTIPI, "
                                              "out_desp AS OUT_DESP, vseguro AS VSEGURO, InfAdicional1, InfAdicional4 FROM Notven "
                                              "WHERE Numnfi = ? AND Status = 1"),
                                    {number});
        // An unknown number, or a note with another status, gives an empty record without fields,
        // so a test should check for that before reading values.
        return r ? *r : QSqlRecord();
    }
};
