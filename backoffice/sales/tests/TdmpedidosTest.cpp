// The orders and notes module's datasets over one document.

#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/stock/StockDocuments.h"
#include "core/ItemNumber.h"

namespace {
// Wraps Money for the column/value lists of insertRow, which take QVariant values.
QVariant m(Money v) { return QVariant::fromValue(v); }
}

using NotesModule = BackOfficeTest;

// Builds one document with two items, one payment and two instalments, then opens each dataset of
// the module on it. Number, store and date identify the document throughout, and the item queries
// also take the status.
TEST_F(NotesModule, DocumentDatasets)
{
    const QDateTime day(QDate(2026, 3, 2), QTime());
    const QString n = QStringLiteral("000009"), store = QStringLiteral("01");
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("904")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")},
                                         {QStringLiteral("Descri"), QStringLiteral("CREDIARIO")}});
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000002")}, {QStringLiteral("Nomcli"), QStringLiteral("Empresa Conveniada")}});
    // Codass points to the customer inserted just before, which makes that one the associated
    // company of this customer. The payment query has to follow this link to show the company's
    // name.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("Associado")},
                                           {QStringLiteral("Codass"), QStringLiteral("0100000002")}});
    // The NCM is set on the product line and not on the items, so the item query can only get it
    // through CODLIN.
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("CAMISA")},
                                         {QStringLiteral("NCM"), QStringLiteral("61051000")}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store}, {QStringLiteral("Status"), 1}});
    // The items go in as 2, then 1, to show that the query sorts them. Item numbers pass through
    // itemnumber::toDb because the column has its own stored form, and are read back with fromDb.
    for (int i : {2, 1})
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), itemnumber::toDb(i)}, {QStringLiteral("CODLIN"), QStringLiteral("L1")},
                                             {QStringLiteral("Codprd"), QStringLiteral("P%1").arg(i)}});
    // The payment is 40 with 2 of change, and it names the customer itself because the header
    // above has none.
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                          {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("904")}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(40))},
                                          {QStringLiteral("Troco"), m(Money::fromUnits(2))}, {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    // Two instalments of 20 cover the payment, due one and two months after the sale.
    for (int p : {1, 2})
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                                      {QStringLiteral("codope"), QStringLiteral("904")}, {QStringLiteral("numparc"), QString::number(p)},
                                                      {QStringLiteral("valparc"), m(Money::fromUnits(20))}, {QStringLiteral("dtavct"), day.addMonths(p)},
                                                      {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    Tdmpedidos dm(nucleo());
    ASSERT_EQ(dm.OpenNoteItems(n, store, day, 1), 2);
    EXPECT_EQ(itemnumber::fromDb(dm.qrItensNota().rows[0].value(QStringLiteral("ITENS"))), 1);
    EXPECT_EQ(dm.qrItensNota().value(QStringLiteral("NCM")).toString(), QStringLiteral("61051000"));
    // No brand is set up for these products, and both lines must still be returned.
    EXPECT_EQ(dm.OpenNoteItemsWithBrand(n, store, day, 1), 2);
    EXPECT_EQ(dm.MaxDocumentItem(n, store, day, 1), 2);

    dm.OpenPaymentSums(n, store, day);
    // Paid and change are summed separately, so 40 is the amount before the 2 of change is taken
    // off.
    EXPECT_EQ(Money::fromDb(dm.qrSomaPag().value(QStringLiteral("Totpag"))), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(dm.qrSomaPag().value(QStringLiteral("Tottroco"))), Money::fromUnits(2));
    EXPECT_EQ(dm.OpenPaymentLinesWithForms(n, store, day), 1);
    ASSERT_EQ(dm.OpenNotePayments(n, store, day), 1);
    // The payment belongs to Associado, but this column shows the company reached through Codass.
    EXPECT_EQ(dm.qrPagNota().value(QStringLiteral("NomAss")).toString(), QStringLiteral("Empresa Conveniada"));
    EXPECT_EQ(dm.qrPagNota().value(QStringLiteral("TipCred")).toInt(), 1);

    // the payment line's instalments follow it
    ASSERT_EQ(dm.OpenDocumentPaymentLines(n, day, store), 1);
    EXPECT_EQ(dm.qrPagamentoNota().value(QStringLiteral("Descri")).toString(), QStringLiteral("CREDIARIO"));
    // No separate call opens the instalments: opening the payment lines fills this dataset as
    // well.
    EXPECT_EQ(dm.qrParcelasPagto().count(), 2);
    EXPECT_EQ(dm.qrParcelasPagto().value(QStringLiteral("Nomcli")).toString(), QStringLiteral("Associado"));

    ASSERT_EQ(dm.OpenSaleInstalments(n, store, day), 2);
    // The instalment number is appended to the document number, and rows come in instalment order,
    // so the second row reads 000009/2.
    EXPECT_EQ(dm.qrVencimentosVenda().rows[1].value(QStringLiteral("Numnfi")).toString(), QStringLiteral("000009/2"));
    // Each row also carries the number of instalments of the sale, here 2.
    EXPECT_EQ(dm.qrVencimentosVenda().rows[0].value(QStringLiteral("TotParc")).toInt(), 2);

    EXPECT_EQ(dm.MaxDocumentNumber(1, store, 2026), n);
    EXPECT_EQ(dm.LatestDocumentYear(1, store), 2026);
    // There is no document with status 2, and the answer is then 0 rather than an error.
    EXPECT_EQ(dm.LatestDocumentYear(2, store), 0);
    dm.SetDocumentFiscalNumber(n, store, day, 1, QStringLiteral("123"), QStringLiteral("S1"));
    // The select needs no condition because this test writes a single Notven row.
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven")).toString(), QStringLiteral("123"));
    // Only a lower bound is checked, so customers beyond the two inserted here would not fail the
    // test.
    EXPECT_GE(dm.OpenCustomers(), 2);
    EXPECT_EQ(dm.OpenPurchaseOrders(), 0);
}

// Numbers are handed out per company and must not repeat even while a header is still unwritten.
// Line numbers run within a manifest, which is identified by number, date and company together.
TEST_F(NotesModule, ManifestNumbersAndLines)
{
    Tdmpedidos dm(nucleo());
    const QString company = QStringLiteral("0001");
    const QDateTime day(QDate(2026, 3, 2), QTime());
    // A company without manifests has no highest number, given as an empty string.
    EXPECT_EQ(manifests::Highest(nucleo(), company), QString());
    EXPECT_EQ(manifests::NextNumber(nucleo(), company), QStringLiteral("0000001"));
    // handed out, header not written yet: the next editor gets the one after
    EXPECT_EQ(manifests::NextNumber(nucleo(), company), QStringLiteral("0000002"));
    // A header with a number above those handed out so far moves the sequence up: the next one is
    // 42, not 3.
    insertRow(QStringLiteral("tbMancar01"), {{QStringLiteral("Codman"), QStringLiteral("0000041")}, {QStringLiteral("Dtaman"), day},
                                             {QStringLiteral("Codemp"), company}});
    EXPECT_EQ(manifests::Highest(nucleo(), company), QStringLiteral("0000041"));
    EXPECT_EQ(manifests::NextNumber(nucleo(), company), QStringLiteral("0000042"));
    // Company 0002 starts from 1, unaffected by the numbers of 0001.
    EXPECT_EQ(manifests::NextNumber(nucleo(), QStringLiteral("0002")), QStringLiteral("0000001"));

    // after the top number the sequence starts again and keeps going
    insertRow(QStringLiteral("tbMancar01"), {{QStringLiteral("Codman"), QStringLiteral("9999999")}, {QStringLiteral("Dtaman"), day},
                                             {QStringLiteral("Codemp"), QStringLiteral("0003")}});
    EXPECT_EQ(manifests::NextNumber(nucleo(), QStringLiteral("0003")), QStringLiteral("0000001"));
    // The highest header is still 9999999 here, so the 2 can only come from remembering the number
    // handed out just before.
    EXPECT_EQ(manifests::NextNumber(nucleo(), QStringLiteral("0003")), QStringLiteral("0000002"));

    // lines 1, 2 of one manifest; another date is another manifest
    Tdmpedidos::ManifestLine l{QStringLiteral("0000041"), company, day, QStringLiteral("000009"), QStringLiteral("01"), day,
                               Money::fromUnits(150), Money::fromUnits(12), 3};
    // With no lines yet the maximum is 0, which makes the first appended line number 1.
    EXPECT_EQ(dm.MaxManifestItem(l.manifest, day, company), 0);
    // The method picks the next item number itself and returns it, so the same struct can be
    // appended twice without a clash.
    EXPECT_EQ(dm.AppendManifestLine(l), 1);
    EXPECT_EQ(dm.AppendManifestLine(l), 2);
    EXPECT_EQ(dm.MaxManifestItem(l.manifest, day, company), 2);
    // Changing only the date starts the numbering again at 1, although number and company stay the
    // same.
    l.date = day.addDays(1);
    EXPECT_EQ(dm.AppendManifestLine(l), 1);
    // Three lines were written over the two dates: 3 × 150 = 450 in value and 3 × 3 = 9 volumes.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select sum(Vlrped) from tbMancar02"))), Money::fromUnits(450));
    EXPECT_EQ(value(QStringLiteral("select sum(QtdVol) from tbMancar02")).toInt(), 9);
}

// The summary table must be opened before rows are added or read. It belongs to the connection
// that opened it, so workstations cannot see each other's rows.
TEST_F(NotesModule, PurchaseOrderSummaryIsTheWorkstationsOwn)
{
    Tdmpedidos dm(nucleo());
    dm.OpenPurchaseOrderSummary();
    // The later key is added first, so that reading the rows back shows they are sorted by key:
    // 0000 before 2604.
    dm.AddPurchaseOrderSummary(QStringLiteral("2604"), QStringLiteral("04/26"), Money::fromUnits(30));
    dm.AddPurchaseOrderSummary(QStringLiteral("0000"), QStringLiteral("00/00"), Money::fromUnits(5));
    // A key longer than four characters or a label longer than five is refused with an exception,
    // not cut short.
    EXPECT_THROW(dm.AddPurchaseOrderSummary(QStringLiteral("20260"), QStringLiteral("04/26"), Money()), std::invalid_argument);
    EXPECT_THROW(dm.AddPurchaseOrderSummary(QStringLiteral("2604"), QStringLiteral("04/2026"), Money()), std::invalid_argument);
    // The count of 2 also shows that the two refused calls left no row behind.
    ASSERT_EQ(dm.ReadPurchaseOrderSummary(), 2);
    EXPECT_EQ(dm.tbResumoPedidoCompra().value(QStringLiteral("Mes")).toString(), QStringLiteral("00/00"));
    EXPECT_EQ(Money::fromDb(dm.tbResumoPedidoCompra().rows[1].value(QStringLiteral("Valor"))), Money::fromUnits(30));
    // another connection does not see it; opening again empties it
    EXPECT_THROW(value(QStringLiteral("select count(*) from tbResumoPedidoCompra")), db::Error);
    dm.OpenPurchaseOrderSummary();
    EXPECT_EQ(dm.ReadPurchaseOrderSummary(), 0);
}
