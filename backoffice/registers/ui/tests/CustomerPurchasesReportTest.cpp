// "COMPRAS POR CLIENTE" (drawn, so with the GUI application): the documents, items and instalments read, and the
// printout laid out and written as PDF.

#include "backoffice/registers/TfrmRelComprasCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "report/Renderer.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// insertRow takes column values as QVariant, and Money is the project's own type, so it has to be
// wrapped explicitly.
QVariant m(Money v) { return QVariant::fromValue(v); }

// Flattens the pages into their text items in drawing order, skipping the other kinds, so that the
// tests can search and count what is printed without depending on positions.
QStringList texts(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            if (i.kind == report::Item::Text)
                out << i.text;
    return out;
}
} // namespace

class CustomerPurchasesReport : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // With a valid date and a null time, QDateTime sets the time to midnight. The documents
        // therefore fall exactly on the start of the day, which the one-day period below must
        // still include.
        const QDateTime day(QDate(2026, 11, 10), QTime());
        for (const QString& n : {u"000001"_s, u"000002"_s}) {
            // Both documents are alike, with one item of 2 x 15 = 30. They differ only in the
            // instalments added further down, which belong to 000001 through NumLote.
            insertRow(u"Notven"_s, {{u"Numnfi"_s, n}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cupom"_s, true},
                                    {u"Cancelado"_s, false}, {u"Codcli"_s, u"0100000002"_s}, {u"Vlrnfi"_s, m(Money::fromUnits(30))}});
            insertRow(u"Iteven"_s, {{u"Numnfi"_s, n}, {u"DTASAI"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"ITENS"_s, itemnumber::toDb(1)},
                                    {u"DESPRD"_s, u"CAMISA"_s}, {u"Codprd"_s, u"000001"_s}, {u"PRCVEN"_s, m(Money::fromUnits(15))}, {u"Quanti"_s, m(Money::fromUnits(2))},
                                    {u"PrecoTotal"_s, m(Money::fromUnits(30))}});
        }
        // the first document was sold in two instalments, the first paid three days early
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"NumLote"_s, u"000001"_s}, {u"dtEmissao"_s, day},
                                    {u"Codemp"_s, u"0001"_s}});
        // Instalment 1 is due on 10/12 and paid on 07/12, hence -3 days and the full 15 paid.
        // Instalment 2 has no payment date and nothing paid.
        for (int k : {1, 2})
            insertRow(u"tbContas01"_s, {{u"idxcr1"_s, k}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"NumParc"_s, QString::number(k)},
                                        {u"Codcli"_s, u"0100000002"_s}, {u"Valor"_s, m(Money::fromUnits(15))},
                                        {u"Vlrpag"_s, m(k == 1 ? Money::fromUnits(15) : Money())}, {u"DiasAtrazo"_s, k == 1 ? -3 : 0},
                                        {u"Venc"_s, QDate(2026, 12, 10).startOfDay()},
                                        {u"Dtapag"_s, k == 1 ? QVariant(QDate(2026, 12, 7).startOfDay()) : QVariant()}});
    }
};

TEST_F(CustomerPurchasesReport, DocumentsItemsAndInstalments)
{
    TfrmRelComprasCliente r(nucleo());
    ASSERT_EQ(r.Open(u"0100000002"_s, QDate(2026, 11, 1), QDate(2026, 11, 30), u"%%"_s), 2);
    // Starting one day after the sale finds nothing. The next Open, with 10/11 at both ends, finds
    // both again, so each end of the period is inclusive; it also leaves the report loaded for
    // Build, which is not given the customer code.
    EXPECT_EQ(r.Open(u"0100000002"_s, QDate(2026, 11, 11), QDate(2026, 11, 30), u"%%"_s), 0);
    ASSERT_EQ(r.Open(u"0100000002"_s, QDate(2026, 11, 10), QDate(2026, 11, 10), u"%01%"_s), 2);
    const RowSet items = r.qryProdutosNota(u"000001"_s);
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.value(u"NumItem"_s).toInt(), 1);
    const RowSet parts = r.qryParcelasCliente(u"000001"_s);
    ASSERT_EQ(parts.count(), 2);
    // The stored -3 is reported as 0 days late. The open amounts follow from value less payment:
    // 15 - 15 = 0 and 15 - 0 = 15.
    EXPECT_EQ(parts.rows[0].value(u"DiasATRASO"_s).toInt(), 0);   // paid early
    EXPECT_EQ(Money::fromDb(parts.rows[0].value(u"ValorAberto"_s)), Money());
    EXPECT_EQ(Money::fromDb(parts.rows[1].value(u"ValorAberto"_s)), Money::fromUnits(15));
    EXPECT_TRUE(r.qryParcelasCliente(u"000002"_s).isEmpty());

    const report::Document doc = r.Build(u"10/11/2026 à 10/11/2026"_s, u"MARIA"_s);
    const QStringList t = texts(doc);
    EXPECT_TRUE(t.contains(u"COMPRAS POR CLIENTE"_s));
    EXPECT_TRUE(t.contains(u"NOTA: 000001"_s));
    EXPECT_TRUE(t.contains(u"NOTA: 000002"_s));
    EXPECT_TRUE(t.contains(u"TOTAL: 30,00"_s));
    EXPECT_EQ(t.count(u"Parcela"_s), 1);   // only the document with instalments has the header
    EXPECT_EQ(t.count(u"CAMISA"_s), 2);
    const QString pdf = folder() + u"/compras.pdf"_s;
    report::writePdf(doc, pdf, 300);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF begins with this signature, so four bytes tell a written document from an empty or
    // foreign file.
    EXPECT_TRUE(f.read(4) == "%PDF");
}
