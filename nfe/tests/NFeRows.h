/*
 * Builds the fixed data that NF-e tests share: inline helpers that insert an issuer company and a
 * stored note into a given database, and one that builds a list item purely in memory. The
 * issuer's CNPJ ties them together, since the stored note uses it by default and the hand-made
 * item carries it. The insert helpers don't call one another, so a test that needs both the
 * company and a note calls both. Being inline, the functions can be included by several test
 * sources without duplicate definitions at link time.
 */
#pragma once
// The rows the NF-e issuer's tests start from: the issuer company 0001
// (CNPJ 11222333000181, state 35, São Paulo), a stored note of it, and an
// item of the temporary list keyed by hand (as the product search adds one):
// ICMS 18 % on the whole base, CST 00 of national origin, CFOP 5102.

#include "core/Money.h"
#include "nfe/TdmNFe.h"
#include "schema/testing/TableRows.h"

#include <QDateTime>

namespace nfetest {

// Digits only, the form written to Doc_Emit and docEmit. The company row spells the same number
// with punctuation as its own literal, so a change here must be made there too.
inline QString issuerCnpj()
{
    return QStringLiteral("11222333000181");
}

inline void insertIssuerCompany(QSqlDatabase db)
{
    // CNPJ, state registration, CNAE, CEP and phone are stored punctuated, so code reading this
    // row has to cope with formatting: 4711-3/02 stands for the digits 4711302.
    testrows::insert(db, QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                                                      {QStringLiteral("Razsoc"), QStringLiteral("LOJA MODELO LTDA")},
                                                      {QStringLiteral("Nomfan"), QStringLiteral("LOJA MODELO")},
                                                      {QStringLiteral("CODCGC"), QStringLiteral("11.222.333/0001-81")},
                                                      {QStringLiteral("INSEST"), QStringLiteral("123.456.789.110")},
                                                      {QStringLiteral("CNAE"), QStringLiteral("4711-3/02")},
                                                      {QStringLiteral("CRT"), QStringLiteral("3")},
                                                      {QStringLiteral("ENDCOM"), QStringLiteral("RUA DAS FLORES")},
                                                      {QStringLiteral("Numero"), QStringLiteral("100")},
                                                      {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                                      {QStringLiteral("CODCEP"), QStringLiteral("01.310-100")},
                                                      {QStringLiteral("FONE01"), QStringLiteral("(11) 3333-4444")},
                                                      {QStringLiteral("idEstado"), QStringLiteral("35")},
                                                      {QStringLiteral("idCidade"), QStringLiteral("50308")}});
}

// A stored note with one item (series 001): products 100, discount 5, total 95.
inline void insertStoredNote(QSqlDatabase db, const QString& number, const QDate& day, const QString& situation,
                             const QString& issuer = issuerCnpj(), const QString& environment = QStringLiteral("PRODUÇÃO"))
{
    // The three amounts are independent literals: 100 - 5 = 95 holds only because they were chosen
    // so, and changing one means adjusting the others. The date is stored as midnight of the given
    // day.
    testrows::insert(db, QStringLiteral("tbNFe"), {{QStringLiteral("Doc_Emit"), issuer},
                                                   {QStringLiteral("Amb_NFe"), environment},
                                                   {QStringLiteral("Ser_NFe"), QStringLiteral("001")},
                                                   {QStringLiteral("Num_NFe"), number},
                                                   {QStringLiteral("Emt_NFe"), QDateTime(day, QTime(0, 0))},
                                                   {QStringLiteral("Sit_NFe"), situation},
                                                   {QStringLiteral("Num_Doc"), QStringLiteral("000123")},
                                                   {QStringLiteral("Tip_Doc"), QStringLiteral("V")},
                                                   {QStringLiteral("Tip_NFe"), QStringLiteral("NORMAL")},
                                                   {QStringLiteral("Fin_NFe"), QStringLiteral("NORMAL")},
                                                   {QStringLiteral("Alq_NFe"), QStringLiteral("T")},
                                                   {QStringLiteral("CFOP_NFe"), QStringLiteral("5102")},
                                                   {QStringLiteral("Dst_NFe"), QStringLiteral("0100000042")},
                                                   {QStringLiteral("UF_Dest"), QStringLiteral("SP")},
                                                   {QStringLiteral("DOC_Dest"), QStringLiteral("12345678909")},
                                                   {QStringLiteral("Total_Produtos"), Money::fromUnits(100).toDb()},
                                                   {QStringLiteral("Desconto"), Money::fromUnits(5).toDb()},
                                                   {QStringLiteral("Total_Nota"), Money::fromUnits(95).toDb()}});
    // Issuer, environment, series and number repeat the header's values, which is what links the
    // item to its note; a change to any of them belongs in both inserts. No quantity or amount is
    // set here, so the header's totals can't be recomputed from this row.
    testrows::insert(db, QStringLiteral("tbNFeItem"), {{QStringLiteral("Doc_Emit"), issuer},
                                                       {QStringLiteral("Amb_NFe"), environment},
                                                       {QStringLiteral("Ser_NFe"), QStringLiteral("001")},
                                                       {QStringLiteral("Num_NFe"), number},
                                                       {QStringLiteral("Item"), 1},
                                                       {QStringLiteral("Codigo"), QStringLiteral("P1")},
                                                       {QStringLiteral("Barras"), QStringLiteral("")},
                                                       {QStringLiteral("Und"), QStringLiteral("UN")},
                                                       {QStringLiteral("TpDesc"), QStringLiteral("P")}});
}

// The number n gives the item its position and also its code and description, so 2 yields P2 and
// CAMISETA MALHA 2, and different numbers keep items distinguishable. Total, discount and ICMS
// value are not filled in; they stay as TempItem initialises them.
inline nfe::TempItem handItem(int n, const char* qtd, const char* valor, const char* barcode = "7891234567895")
{
    nfe::TempItem r;
    r.item = n;
    r.docEmit = issuerCnpj();
    r.serie = QStringLiteral("001");
    // Series and number are the same for every item built here, so they all belong to one note; a
    // test adding other rows beside them should pass 001 and 000000001 as well.
    r.numero = QStringLiteral("000000001");
    r.codigo = QStringLiteral("P%1").arg(n);
    r.barras = QString::fromLatin1(barcode);
    r.descricao = QStringLiteral("CAMISETA MALHA %1").arg(n);
    r.und = QStringLiteral("UN");
    r.ncm = QStringLiteral("61091000");
    r.cstOrigem = QStringLiteral("0");
    r.cstIcms = QStringLiteral("00");
    r.cfop = QStringLiteral("5102");
    // Quantity and price must be text that parseSql accepts, with a decimal point as in 7.5,
    // because the result is dereferenced directly.
    r.qtd = *Money::parseSql(QString::fromLatin1(qtd));
    r.valor = *Money::parseSql(QString::fromLatin1(valor));
    // Rate and base are percentages in whole units: 18 on 100 % of the base means an amount of
    // 10,00 would bear 1,80 of ICMS.
    r.icms = Money::fromUnits(18);
    r.redBase = Money::fromUnits(100);
    r.tpDesc = QStringLiteral("P");
    return r;
}

} // namespace nfetest
