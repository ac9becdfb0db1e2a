// The agreement purchases of a customer: the instalments listed and the
// balance of the billing date.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/TfrmConsultaConvenioRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

namespace {
// Checks what a member of an agreement owes on one billing date. SetUp creates the association, a
// member with a limit of 100 and two payment forms, and sale() adds one purchase across the sale,
// payment and receivable tables. TfrmConsultaConvenioRules gets the customer through CustomerCode
// and the billing date through the shared currentSale(), so these are set before FormShow.
// FormShow returns the number of instalments listed, and the three texts then give the limit, the
// purchases and what is left.
QVariant m(Money v) { return QVariant::fromValue(v); }
const QDate kBilling(2027, 1, 10);
} // namespace

class AgreementPurchases : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // currentSale() outlives a single test, so it is reset here; otherwise the due date set by
        // one test would reach the next.
        currentSale() = CurrentSale();
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ASSOCIACAO"_s}, {u"associacao"_s, 1}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"MARIA"_s}, {u"CodAss"_s, u"0100000001"_s},
                                  {u"Tipass"_s, 1}, {u"Codmat"_s, u"M7"_s}, {u"Limite"_s, m(Money::fromUnits(100))}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"XAG"_s}, {u"TipConv"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"XDI"_s}, {u"TipDin"_s, 1}});
        // A sale knows only its form code, and the form leads to the kind: 901 to XAG, marked
        // TipConv, and 902 to XDI, marked TipDin.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"901"_s}, {u"Codtip"_s, u"XAG"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"902"_s}, {u"Codtip"_s, u"XDI"_s}});
    }
    // One coupon sale paid with the form, and its instalment due on the day.
    void sale(const QString& number, const QString& form, Money value, const QDate& due, bool cancelled = false)
    {
        // Number, day and store are repeated in the three rows below and tie them together as one
        // purchase.
        const QDateTime day(QDate(2026, 11, 20), QTime());
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cupom"_s, true},
                                {u"Cancelado"_s, cancelled}, {u"Codcli"_s, u"0100000002"_s}, {u"Vlrnfi"_s, m(value)}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, form},
                                 {u"Codcli"_s, u"0100000002"_s}, {u"Vlrpag"_s, m(value)}, {u"Item"_s, 1}});
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, form},
                                         {u"numparc"_s, u"1"_s}, {u"valparc"_s, m(value)}, {u"dtavct"_s, due.startOfDay()},
                                         {u"Item"_s, 1}, {u"Codcli"_s, u"0100000002"_s}});
    }
};

TEST_F(AgreementPurchases, OnlyWhatFallsDueOnTheBillingDateCounts)
{
    sale(u"000001"_s, u"901"_s, Money::fromUnits(70), kBilling);
    sale(u"000002"_s, u"901"_s, Money::fromUnits(50), kBilling);
    sale(u"000003"_s, u"901"_s, Money::fromUnits(30), kBilling.addMonths(1));   // listed, later bill
    sale(u"000004"_s, u"902"_s, Money::fromUnits(99), kBilling);                // cash
    sale(u"000005"_s, u"901"_s, Money::fromUnits(99), kBilling, true);          // cancelled
    // The date is handed over as text, here 10/01/2027, so the day comes before the month.
    currentSale().FirstDueDate = kBilling.toString(u"dd/MM/yyyy"_s);
    TfrmConsultaConvenioRules r(nucleo());
    r.CustomerCode = u"0100000002"_s;
    // Sales 000001 to 000003 are listed; the cash sale and the cancelled one are left out.
    ASSERT_EQ(r.FormShow(), 3);
    EXPECT_EQ(r.qrFaturas().rows[0].value(u"numnfi"_s).toString(), u"000001"_s);
    EXPECT_EQ(r.qrFaturas().rows[0].value(u"nomass"_s).toString(), u"ASSOCIACAO"_s);
    EXPECT_EQ(r.qrFaturas().rows[0].value(u"codmat"_s).toString(), u"M7"_s);
    EXPECT_EQ(r.limitText(), u"R$ 100,00"_s);
    // 70 + 50 = 120. The 30 due a month later is in the list but not in this sum.
    EXPECT_EQ(r.purchasesText(), u"R$ 120,00"_s);
    // 100 - 120 = -20: the balance may go below zero and is not cut off there.
    EXPECT_EQ(r.availableText(), u"R$ -20,00"_s);   // over the limit
    EXPECT_FALSE(responder->waitVisible());
}

TEST_F(AgreementPurchases, NoAgreementSalesSaysSo)
{
    // The only sale is cash, so the customer has purchases but none under the agreement.
    sale(u"000004"_s, u"902"_s, Money::fromUnits(99), kBilling);
    TfrmConsultaConvenioRules r(nucleo());
    r.CustomerCode = u"0100000002"_s;
    EXPECT_EQ(r.FormShow(), 0);
    EXPECT_EQ(responder->lastText(), u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s);
    EXPECT_EQ(responder->shown().last().caption, u"Informação"_s);
    // An empty list still gives a formatted zero, not an empty text.
    EXPECT_EQ(r.purchasesText(), u"R$ 0,00"_s);
}
