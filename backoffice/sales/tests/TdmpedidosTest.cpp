// The orders and notes module's datasets over one document.

#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {
QVariant m(Money v) { return QVariant::fromValue(v); }
}

using NotesModule = BackOfficeTest;

TEST_F(NotesModule, DocumentDatasets)
{
    const QDateTime day(QDate(2026, 3, 2), QTime());
    const QString n = QStringLiteral("000009"), store = QStringLiteral("01");
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("904")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")},
                                         {QStringLiteral("Descri"), QStringLiteral("CREDIARIO")}});
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000002")}, {QStringLiteral("Nomcli"), QStringLiteral("Empresa Conveniada")}});
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("Associado")},
                                           {QStringLiteral("Codass"), QStringLiteral("0100000002")}});
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("CAMISA")},
                                         {QStringLiteral("NCM"), QStringLiteral("61051000")}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store}, {QStringLiteral("Status"), 1}});
    for (int i : {2, 1})
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), i}, {QStringLiteral("CODLIN"), QStringLiteral("L1")},
                                             {QStringLiteral("Codprd"), QStringLiteral("P%1").arg(i)}});
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                          {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("904")}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(40))},
                                          {QStringLiteral("Troco"), m(Money::fromUnits(2))}, {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    for (int p : {1, 2})
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                                      {QStringLiteral("codope"), QStringLiteral("904")}, {QStringLiteral("numparc"), QString::number(p)},
                                                      {QStringLiteral("valparc"), m(Money::fromUnits(20))}, {QStringLiteral("dtavct"), day.addMonths(p)},
                                                      {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    Tdmpedidos dm(nucleo());
    ASSERT_EQ(dm.OpenNoteItems(n, store, day, 1), 2);
    EXPECT_EQ(dm.qrItensNota().rows[0].value(QStringLiteral("ITENS")).toInt(), 1);
    EXPECT_EQ(dm.qrItensNota().value(QStringLiteral("NCM")).toString(), QStringLiteral("61051000"));
    EXPECT_EQ(dm.OpenNoteItemsWithBrand(n, store, day, 1), 2);
    EXPECT_EQ(dm.MaxDocumentItem(n, store, day, 1), 2);

    dm.OpenPaymentSums(n, store, day);
    EXPECT_EQ(Money::fromDb(dm.qrSomaPag().value(QStringLiteral("Totpag"))), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(dm.qrSomaPag().value(QStringLiteral("Tottroco"))), Money::fromUnits(2));
    EXPECT_EQ(dm.OpenPaymentLinesWithForms(n, store, day), 1);
    ASSERT_EQ(dm.OpenNotePayments(n, store, day), 1);
    EXPECT_EQ(dm.qrPagNota().value(QStringLiteral("NomAss")).toString(), QStringLiteral("Empresa Conveniada"));
    EXPECT_EQ(dm.qrPagNota().value(QStringLiteral("TipCred")).toInt(), 1);

    // the payment line's instalments follow it
    ASSERT_EQ(dm.OpenDocumentPaymentLines(n, day, store), 1);
    EXPECT_EQ(dm.qrPagamentoNota().value(QStringLiteral("Descri")).toString(), QStringLiteral("CREDIARIO"));
    EXPECT_EQ(dm.qrParcelasPagto().count(), 2);
    EXPECT_EQ(dm.qrParcelasPagto().value(QStringLiteral("Nomcli")).toString(), QStringLiteral("Associado"));

    ASSERT_EQ(dm.OpenSaleInstalments(n, store, day), 2);
    EXPECT_EQ(dm.qrVencimentosVenda().rows[1].value(QStringLiteral("Numnfi")).toString(), QStringLiteral("000009/2"));
    EXPECT_EQ(dm.qrVencimentosVenda().rows[0].value(QStringLiteral("TotParc")).toInt(), 2);

    EXPECT_EQ(dm.MaxDocumentNumber(1, store, 2026), n);
    EXPECT_EQ(dm.LatestDocumentYear(1, store), 2026);
    EXPECT_EQ(dm.LatestDocumentYear(2, store), 0);
    dm.SetDocumentFiscalNumber(n, store, day, 1, QStringLiteral("123"), QStringLiteral("S1"));
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven")).toString(), QStringLiteral("123"));
    EXPECT_GE(dm.OpenCustomers(), 2);
    EXPECT_EQ(dm.OpenPurchaseOrders(), 0);
}
