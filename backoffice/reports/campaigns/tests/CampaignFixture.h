/*
 * Seeds a small shop in the test database before each test: companies, one brand, line and model,
 * two products, their stock, and two sellers. Rows go in from the general to the particular,
 * because the later ones carry the codes of the earlier ones and a stock row looks its product up.
 * Sales are not seeded; a test adds them line by line, and the document header is created along
 * with its first line. The remaining helpers read back what the code under test wrote or would
 * charge.
 */
#pragma once
// Three stores, two products of one line and model with stock rows in
// stores 01 and 02, sellers, and the procedures: the ground of the campaign
// data and window tests.

#include "backoffice/reports/campaigns/TdtmCampanhas.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

class CampaignTest : public BackOfficeTest {
protected:
    // These codes tie the product, stock and sale rows together. They have 13 digits, the length
    // to which the campaign window pads a typed code.
    static inline const QString kShirt = QStringLiteral("7891000000011");
    static inline const QString kPants = QStringLiteral("7891000000028");

    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        // Companies carry four-digit codes, while the stock and sale rows use two digits: "0001"
        // here is "01" there.
        for (const char* c : {"0001", "0002", "0003"})
            insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QString::fromLatin1(c)},
                                                   {QStringLiteral("Nomfan"), QStringLiteral("LOJA ") + QString::fromLatin1(c)}});
        insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("001")}, {QStringLiteral("Descri"), QStringLiteral("ACME")}});
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000123")},
                                             {QStringLiteral("Nomlin"), QStringLiteral("CAMISA")},
                                             {QStringLiteral("Codmar"), QStringLiteral("001")},
                                             {QStringLiteral("Und"), QStringLiteral("UN")}});
        insertRow(QStringLiteral("Modelo"), {{QStringLiteral("Codmod"), QStringLiteral("M1")}, {QStringLiteral("Codlin"), QStringLiteral("000123")},
                                             {QStringLiteral("Reffab"), QStringLiteral("R10")}, {QStringLiteral("Descor"), QStringLiteral("AZUL")}});
        // The two products differ in code and size only, so descriptions built from line, model
        // and brand are told apart by M and G.
        product(kShirt, QStringLiteral("0000000011"), QStringLiteral("M"));
        product(kPants, QStringLiteral("0000000028"), QStringLiteral("G"));
        // Store 03 gets no stock on purpose: tests use it for a product that exists but has
        // neither price nor quantity in the chosen store.
        for (const char* s : {"01", "02"}) {
            stock(QString::fromLatin1(s), kShirt, Money::fromUnits(9), 10);
            stock(QString::fromLatin1(s), kPants, Money::fromCents(1999), 4);
        }
        // Nomabv holds the short name and Nomfun the full one. The seller ranking shows "ANA", the
        // item ranking "ANA SILVA", so both must be filled.
        for (const auto& [code, name] : {std::pair{"00001", "ANA"}, std::pair{"00002", "BETO"}})
            insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QString::fromLatin1(code)},
                                                         {QStringLiteral("Nomfun"), QString::fromLatin1(name) + QStringLiteral(" SILVA")},
                                                         {QStringLiteral("Nomabv"), QString::fromLatin1(name)}});
        // Points the parameter at store 01, one of the two stores with stock.
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        nucleo().SetUserName(QStringLiteral("MARIA"));
    }
    void product(const QString& codprd, const QString& id, const QString& size)
    {
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), codprd}, {QStringLiteral("Cod_Produto"), id},
                                             {QStringLiteral("Codlin"), QStringLiteral("000123")},
                                             {QStringLiteral("Codmod"), QStringLiteral("M1")}, {QStringLiteral("Codtam"), size}});
    }
    // The product must be inserted first, since its Cod_Produto is read back from Prodto here. The
    // purchase price is 5,00 for every row, and atual is given in whole pieces.
    void stock(const QString& store, const QString& codprd, const Money& price, qint64 atual)
    {
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), store}, {QStringLiteral("Codprd"), codprd},
                                            {QStringLiteral("Cod_Produto"),
                                             value(QStringLiteral("SELECT Cod_Produto FROM Prodto WHERE Codprd = ?"), {codprd})},
                                            {QStringLiteral("Codlin"), QStringLiteral("000123")},
                                            {QStringLiteral("Codmod"), QStringLiteral("M1")},
                                            {QStringLiteral("Atual"), Money::fromUnits(atual).toDb()},
                                            {QStringLiteral("PrecoCompra"), Money::fromUnits(5).toDb()},
                                            {QStringLiteral("PrecoVenda"), price.toDb()}});
    }
    // A sale line of a document (status 1) of the store, as the selling
    // programs record it.
    void saleLine(const QString& store, const QString& number, const QDateTime& at, const QString& codprd, qint64 quantity,
                  const QString& seller, bool campaign = true, int cupom = 1, int troca = 0)
    {
        // Only the day is kept; a sale made at 15:30 is stored at midnight. Tests on periods
        // therefore work in whole days.
        const QDateTime day = at.date().startOfDay();
        // The header is written once per number and store. For a second line of the same document
        // the seller, cupom and troca arguments have no effect, because they live in the header.
        if (!value(QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Codloj = ?"), {number, store}).toInt())
            insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), day},
                                                 {QStringLiteral("Codloj"), store}, {QStringLiteral("Status"), 1},
                                                 {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), 0},
                                                 {QStringLiteral("TROCA"), troca}, {QStringLiteral("Codven"), seller}});
        // Lines are numbered from 1 within the document: with two lines stored, the next one gets
        // 3.
        const int item = value(QStringLiteral("SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = ?"), {number, store}).toInt() + 1;
        // The line itself names no seller; that comes through the header with the same number and
        // store. TipoVenda is what sets a campaign sale apart from a retail one.
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), day},
                                             {QStringLiteral("Codloj"), store}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("ITENS"), Money::fromUnits(item).toDb()},
                                             {QStringLiteral("Codprd"), codprd},
                                             {QStringLiteral("desprd"), QStringLiteral("ITEM ") + codprd},
                                             {QStringLiteral("Quanti"), Money::fromUnits(quantity).toDb()},
                                             {QStringLiteral("entsai"), QStringLiteral("S")},
                                             {QStringLiteral("TipoVenda"), campaign ? QStringLiteral("CAMPANHA") : QStringLiteral("VAREJO")}});
    }
    // The price the sale search gives a product in a store (null: none).
    QVariant searchPrice(const QString& codprd, const QString& store, const QString& doc = QString())
    {
        const auto rows = schema::procedures::Sp_PesqProd(db(), codprd, store, QStringLiteral("1"), doc);
        // The text "no row" keeps two outcomes apart: the search found no product at all, or it
        // found one whose campaign price is null.
        return rows.isEmpty() ? QVariant(QStringLiteral("no row")) : rows[0].value(QStringLiteral("PrecoCampanha"));
    }
    // Compares the whole text, so a value or campaign number that differs by one character counts
    // as no row.
    int auditRows(const QString& text)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"), {text}).toInt();
    }
};
