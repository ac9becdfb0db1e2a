// The sales-document module: the open-document lock between workstations,
// the session's work lines, temporary payments and titles, and the loyalty
// ledger.

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

const QString kTerm = QStringLiteral("01");
const QString kSession = QStringLiteral("S1");
QVariant m(Money v) { return QVariant::fromValue(v); }

} // namespace

using SalesModule = BackOfficeTest;

TEST_F(SalesModule, OpenDocumentLockHoldsAcrossWorkstations)
{
    const QDateTime date(QDate(2026, 3, 4), QTime());
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000007")},
                                         {QStringLiteral("Dtanfi"), date},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")},
                                         {QStringLiteral("Status"), 1}});
    TdtmVenda here(nucleo());
    TdtmVenda there(nucleo(), m_db->openAnother(QStringLiteral("otherWorkstation")));
    const QString n = QStringLiteral("000007");
    const QString store = QStringLiteral("01");

    EXPECT_FALSE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    here.MarkDocumentOpen(store, n, date, 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Abrindo documento"));
    EXPECT_TRUE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    responder->clear();
    EXPECT_FALSE(there.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Abrindo")));
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->texts().first().contains(
        QStringLiteral("Documento aberto em outro Aplicativo do sistema! Verifique antes de continuar.")));
    // the audit rows are written whatever the answer
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Lendo'")).toInt(), 2);

    // finished or abandoned: released, and the other workstation takes it
    here.ReleaseDocument(store, n, date, 1);
    EXPECT_FALSE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    EXPECT_TRUE(there.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Abrindo")));
    EXPECT_FALSE(here.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Abrindo")));
    // another date is another document
    EXPECT_FALSE(here.ReadDocumentOpenFlag(store, n, date.addDays(1), 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Lendo")));
}

class WorkLines : public BackOfficeTest {
protected:
    void line(int item, const QVariant& product, Money price, Money qty, Money total, const QString& troca = QStringLiteral("S"),
              int deleted = 0, const QString& terminal = kTerm, const QString& session = kSession)
    {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), terminal},
                                           {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item},
                                           {QStringLiteral("troca"), troca},
                                           {QStringLiteral("deletado"), deleted},
                                           {QStringLiteral("codprd"), product},
                                           {QStringLiteral("PrecoPed"), m(price)},
                                           {QStringLiteral("qtdped"), m(qty)},
                                           {QStringLiteral("vlrtot"), m(total)}});
    }
};

TEST_F(WorkLines, CartTotals)
{
    TdtmVenda venda(nucleo());
    const Money third = Money::fromRaw(3330);
    const Money one = Money::fromUnits(1);
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("L")), Money());
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("B")), Money());
    line(1, QStringLiteral("P1"), third, one, Money::fromCents(30));
    line(2, QStringLiteral("P2"), third, one, Money::fromCents(31));
    line(3, QStringLiteral("P3"), Money::fromUnits(50), one, Money::fromUnits(50), QStringLiteral("S"), 1); // deleted
    line(4, QString(), Money::fromUnits(9), one, Money::fromUnits(9));                                      // no product yet
    line(5, QStringLiteral("P5"), Money::fromUnits(7), one, Money::fromUnits(7), QStringLiteral("S"), 0, QStringLiteral("02"));
    // each line rounded before adding: 0.33 + 0.33
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("B")), Money::fromCents(66));
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("L")), Money::fromCents(61));
    // the line without a product went with the purge
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd = ''")).toInt(), 0);
    EXPECT_EQ(venda.CountCartLines(kTerm, kSession, QStringLiteral("S")), 2);

    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money::fromCents(66));
    EXPECT_FALSE(venda.ExchangeSale());
    line(6, QStringLiteral("P6"), Money::fromUnits(2), Money::fromUnits(2), Money::fromUnits(4), QStringLiteral("E"));
    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money::fromCents(66));
    EXPECT_TRUE(venda.ExchangeSale());
}

TEST_F(WorkLines, OnlyExchangeLines)
{
    TdtmVenda venda(nucleo());
    line(1, QStringLiteral("P6"), Money::fromUnits(2), Money::fromUnits(1), Money::fromUnits(2), QStringLiteral("E"));
    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money());
    EXPECT_TRUE(venda.ExchangeSale());
}

TEST_F(WorkLines, SessionPaymentsAndTitles)
{
    TdtmVenda venda(nucleo());
    const QDateTime due(QDate(2026, 5, 1), QTime());
    auto pay = [&](const QString& form, Money amount, const QString& session = kSession) {
        venda.OpenSessionPayments(kTerm, session);
        venda.AppendSessionPayment(kTerm, session, form, QStringLiteral("0100000001"), QString(), QString(), QString(), QString(),
                                   amount, Money(), Money(), 1, 30, 0, due);
    };
    pay(QStringLiteral("001"), Money::fromUnits(10));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    pay(QStringLiteral("002"), Money::fromUnits(5));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 2);
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Codope")).toString(), QStringLiteral("002"));
    pay(QStringLiteral("001"), Money::fromUnits(1), QStringLiteral("S2")); // another session numbers its own
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    pay(QStringLiteral("003"), Money::fromCents(250));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 3);
    EXPECT_EQ(venda.SumTemporaryPayments(kTerm, kSession), Money::fromCents(1750));

    venda.SetLastPaymentChange(Money::fromCents(50));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Troco from tbPagamento where idSessao = ? and Item = 3"), {kSession})),
              Money::fromCents(50));
    venda.DeleteSessionPaymentsOfForm(kTerm, kSession, QStringLiteral("001"));
    EXPECT_EQ(venda.tbPagamento().count(), 2);
    venda.ClearSessionPayments(kTerm, kSession);
    EXPECT_EQ(venda.tbPagamento().count(), 0);
    EXPECT_EQ(venda.SumTemporaryPayments(kTerm, kSession), Money());
    pay(QStringLiteral("001"), Money::fromUnits(10));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    EXPECT_EQ(venda.OpenSessionPayments(kTerm, QStringLiteral("S2")), 1);

    venda.AppendSessionTitle(kTerm, kSession, QStringLiteral("004"), QStringLiteral("0100000001"), QStringLiteral("1/2"), QString(),
                             QStringLiteral("D1"), QString(), QString(), QStringLiteral("4111"), QStringLiteral("12/30"),
                             QStringLiteral("A1"), QStringLiteral("L1"), QString(), Money::fromUnits(5), Money::fromUnits(5), due);
    venda.AppendSessionTitle(kTerm, kSession, QStringLiteral("005"), QStringLiteral("0100000001"), QStringLiteral("2/2"), QString(),
                             QStringLiteral("D2"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                             Money::fromUnits(5), Money::fromUnits(5), due.addMonths(1));
    EXPECT_EQ(venda.tbTitulo().count(), 2);
    EXPECT_EQ(venda.tbTitulo().value(QStringLiteral("Codope")).toString(), QStringLiteral("005"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where coalesce(SegurancaCartao, '') <> ''")).toInt(), 0);
    venda.DeleteSessionTitlesOfForm(kTerm, kSession, QStringLiteral("004"));
    EXPECT_EQ(venda.tbTitulo().count(), 1);
    venda.ClearSessionTitles(kTerm, kSession);
    EXPECT_EQ(venda.OpenSessionTitles(kTerm, kSession), 0);
}

TEST_F(SalesModule, LoyaltyLedger)
{
    TdtmVenda venda(nucleo());
    const QString customer = QStringLiteral("0100000001");
    QString n;
    venda.NextLoyaltyEntryNumber(customer, n);
    EXPECT_EQ(n, QStringLiteral("0000000001"));
    EXPECT_EQ(venda.GetLoyaltyBalance(customer), Money());

    venda.PostLoyaltyEntry(QStringLiteral("0001"), customer, QStringLiteral("000010"), QStringLiteral("Venda"),
                           QDateTime(QDate(2026, 1, 2), QTime()), Money::fromCents(1050), Money(), QStringLiteral("ANA"),
                           QStringLiteral("Marlune"));
    auto first = db::fetchOne(db(), QStringLiteral("select idLan, vlrInicial, vlrFinal from tbClienteFidelidade where idCliente = ?"), {customer});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(0).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(Money::fromDb(first->value(1)), Money());
    EXPECT_EQ(Money::fromDb(first->value(2)), Money::fromCents(1050));
    EXPECT_EQ(value(QStringLiteral("select Operacao from tbLogSystem where Operacao like 'Ins. Lan%'")).toString(),
              QStringLiteral("Ins. Lançamentos de Fidelidade para Revendedor - Emp.: 0001 Revendedor:0100000001 Vlr Deb: 0 "
                             "Vlr Cred: 10,5 NumLan:0000000001 Desc:Venda"));

    // a debit beyond the balance goes negative; nothing refuses it here
    venda.PostLoyaltyEntry(QStringLiteral("0001"), customer, QStringLiteral("000011"), QStringLiteral("Troca"),
                           QDateTime(QDate(2026, 1, 3), QTime()), Money(), Money::fromUnits(20), QStringLiteral("ANA"),
                           QStringLiteral("Marlune"));
    auto second = db::fetchOne(db(), QStringLiteral("select vlrInicial, vlrFinal from tbClienteFidelidade where idLan = '0000000002'"));
    ASSERT_TRUE(second);
    EXPECT_EQ(Money::fromDb(second->value(0)), Money::fromCents(1050));
    EXPECT_EQ(Money::fromDb(second->value(1)), -Money::fromCents(950));
    EXPECT_EQ(venda.GetLoyaltyBalance(customer), -Money::fromCents(950));
}
