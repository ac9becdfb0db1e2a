// The customers module: next codes, balances and debts, look-ups and the
// quick insert.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QSet>
#include <QThread>

#include <atomic>

namespace {
QVariant m(Money v) { return QVariant::fromValue(v); }
} // namespace

class Customers : public BackOfficeTest {
protected:
    void customer(const QString& code, const QVariantMap& more = {})
    {
        QVariantMap v = more;
        v.insert(QStringLiteral("Codcli"), code);
        v.insert(QStringLiteral("Nomcli"), QStringLiteral("Cliente ") + code);
        insertRow(QStringLiteral("Clientes"), v);
    }
};

TEST_F(Customers, NextStoreCode)
{
    Tdmclientes dm(nucleo());
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000001"));
    customer(QStringLiteral("0100000001"));
    customer(QStringLiteral("0100000041"));
    customer(QStringLiteral("1000000099"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000042"));
    // handed out and not posted yet: the next register gets the one after
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000043"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("10")), QStringLiteral("1000000100"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("02")), QStringLiteral("0200000001"));
    customer(QStringLiteral("030000ABCD"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("03")), QStringLiteral("0300000001"));
}

TEST_F(Customers, NextCodeOverTheRegister)
{
    Tdmclientes dm(nucleo());
    EXPECT_EQ(dm.NextCustomerCode(QStringLiteral("E")), QStringLiteral("0000000001"));
    customer(QStringLiteral("0100000041"));
    EXPECT_EQ(dm.NextCustomerCode(QString()), QStringLiteral("100000042"));
    EXPECT_EQ(dm.GetFirstCustomerCode(), QStringLiteral("0100000041"));
}

TEST_F(Customers, BalancesAndDebts)
{
    Tdmclientes dm(nucleo());
    const QString c = QStringLiteral("0100000001");
    customer(c, {{QStringLiteral("LimiteCred"), m(Money::fromUnits(500))}});
    customer(QStringLiteral("0100000002"));
    EXPECT_EQ(dm.GetCreditLimit(c), Money::fromUnits(500));
    EXPECT_EQ(dm.GetCreditLimit(QStringLiteral("0100000002")), Money());
    EXPECT_EQ(dm.GetBonusBalance(c), Money());
    insertRow(QStringLiteral("tbClienteBonus"), {{QStringLiteral("idLan"), 1}, {QStringLiteral("idCliente"), c}, {QStringLiteral("Descricao"), QStringLiteral("b")}, {QStringLiteral("vlrFinal"), m(Money::fromUnits(3))}});
    insertRow(QStringLiteral("tbClienteBonus"), {{QStringLiteral("idLan"), 2}, {QStringLiteral("idCliente"), c}, {QStringLiteral("Descricao"), QStringLiteral("b")}, {QStringLiteral("vlrFinal"), m(Money::fromUnits(8))}});
    EXPECT_EQ(dm.GetBonusBalance(c), Money::fromUnits(8));

    // agreement (AG) and store credit (CR) forms
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XAG")}, {QStringLiteral("TipConv"), 1}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Codtip"), QStringLiteral("XAG")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("902")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")}});
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money());
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(QString()), Money());

    auto title = [&](int id, const QString& numtit, const QString& form) {
        insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), id}, {QStringLiteral("Numtit"), numtit}, {QStringLiteral("Codope"), form}});
    };
    auto instalment = [&](int id, int title, const QString& numtit, Money total, Money paid, int status, int dueDays) {
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), id}, {QStringLiteral("idxcr0"), title},
                                                 {QStringLiteral("Numtit"), numtit}, {QStringLiteral("Codcli"), c},
                                                 {QStringLiteral("Vlrtot"), m(total)}, {QStringLiteral("Vlrpag"), m(paid)},
                                                 {QStringLiteral("Status"), status},
                                                 {QStringLiteral("Venc"), QDate(2026, 3, 10).addDays(dueDays).startOfDay()}});
    };
    title(1, QStringLiteral("T1"), QStringLiteral("901"));
    title(2, QStringLiteral("T2"), QStringLiteral("902"));
    instalment(1, 1, QStringLiteral("T1"), Money::fromUnits(100), Money::fromUnits(40), 0, -5);  // 60 open
    instalment(2, 1, QStringLiteral("T1"), Money::fromUnits(100), Money::fromUnits(100), 1, -5); // settled
    instalment(3, 2, QStringLiteral("T2"), Money::fromUnits(70), Money(), 0, 5);                  // 70 open
    // agreement titles alone
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money::fromUnits(60));
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money::fromUnits(70));
    EXPECT_EQ(dm.GetOverdueDebt(c, QDate(2026, 3, 10)), Money::fromUnits(60));

    // unbilled instalments of issued sales count; of a cancelled or unissued sale not
    const QDateTime day(QDate(2026, 3, 1), QTime());
    auto sale = [&](const QString& n, int cupom, int cancelled) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), cancelled}});
    };
    auto unbilled = [&](const QString& n, const QString& form, Money v) {
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                      {QStringLiteral("codope"), form}, {QStringLiteral("valparc"), m(v)}, {QStringLiteral("Codcli"), c},
                                                      {QStringLiteral("Faturado"), 0}});
    };
    sale(QStringLiteral("000001"), 1, 0);
    sale(QStringLiteral("000002"), 1, 1);
    sale(QStringLiteral("000003"), 0, 0);
    for (const QString& n : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}) {
        unbilled(n, QStringLiteral("901"), Money::fromCents(1250));
        unbilled(n, QStringLiteral("902"), Money::fromCents(333));
    }
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money::fromCents(7250));
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money::fromCents(7333));
}

TEST_F(Customers, StoreCreditByNumberWithoutCounterpartById)
{
    Tdmclientes dm(nucleo());
    const QString c = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("902")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")}});
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 7}, {QStringLiteral("Numtit"), QStringLiteral("T7")}, {QStringLiteral("Codope"), QStringLiteral("902")}});
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 1}, {QStringLiteral("idxcr0"), 99}, {QStringLiteral("Numtit"), QStringLiteral("T7")},
                                             {QStringLiteral("Codcli"), c}, {QStringLiteral("Vlrtot"), m(Money::fromUnits(10))}, {QStringLiteral("Status"), 0}});
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money());
}

TEST_F(Customers, LookUpsAndQuickInsert)
{
    Tdmclientes dm(nucleo());
    customer(QStringLiteral("0100000001"), {{QStringLiteral("Cpf"), QStringLiteral("12345678909")}, {QStringLiteral("Fon1"), QStringLiteral("1133334444")},
                                            {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    EXPECT_TRUE(dm.ExistsCustomerWithCpf(QStringLiteral("12345678909")));
    EXPECT_EQ(dm.qry().value(QStringLiteral("codcli")).toString(), QStringLiteral("0100000001"));
    EXPECT_FALSE(dm.ExistsCustomerWithCpf(QStringLiteral("123.456.789-09")));
    EXPECT_TRUE(dm.ExistsCustomerWithCnpj(QStringLiteral("11222333000181")));
    EXPECT_TRUE(dm.ExistsCustomerWithPhone(QStringLiteral("1133334444")));
    EXPECT_EQ(dm.FindCustomerCodeByPhone(QStringLiteral("1133334444")), QStringLiteral("0100000001"));
    EXPECT_EQ(dm.FindCustomerCodeByCpf(QStringLiteral("99999999999")), QString());

    struct Case {
        int monthFirst;
        const char* code;
        int day, month;
    } cases[] = {{0, "0100000002", 5, 11}, {1, "0100000003", 11, 5}};
    for (const Case& k : cases) {
        setParameter(QStringLiteral("GeralPadraoConfigWin"), k.monthFirst);
        dm.InsertQuickCustomer(QString::fromLatin1(k.code), QStringLiteral("Rápido"), QString(), QStringLiteral("1058"), QStringLiteral("35"),
                               QStringLiteral("50308"), QString(), QStringLiteral("05/11/1980"), QStringLiteral("Silva"), QString(), QString(),
                               QString(), QStringLiteral("Indicação"), QString());
        const auto r = db::fetchOne(db(), QStringLiteral("select Diaanv, Mesanv, Anoanv, Tipcli, idPais from Clientes where Codcli = ?"),
                                    {QString::fromLatin1(k.code)});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->value(0).toInt(), k.day);
        EXPECT_EQ(r->value(1).toInt(), k.month);
        EXPECT_EQ(r->value(2).toInt(), 1980);
        EXPECT_EQ(r->value(3).toInt(), 0);
        EXPECT_EQ(r->value(4).toInt(), 1058);
    }
    EXPECT_THROW(dm.InsertQuickCustomer(QStringLiteral("0100000009"), QStringLiteral("X"), QString(), QStringLiteral("1058"), QString(),
                                        QString(), QString(), QStringLiteral("xx/11/1980"), QString(), QString(), QString(), QString(),
                                        QString(), QString()),
                 std::invalid_argument);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes where Codcli = '0100000009'")).toInt(), 0);
}

// Eight workstations take 500 customer codes each of one store, posting every
// other one: every code once, none skipped.
TEST_F(Customers, EightWorkstationsAtOnce)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "many writers at once: PostgreSQL";
    constexpr int kWorkers = 8;
    constexpr int kEach = 500;
    QList<QStringList> taken(kWorkers);
    std::atomic<int> failures{0};
    QList<QThread*> threads;
    const db::Settings settings = m_db->settings();
    for (int w = 0; w < kWorkers; ++w) {
        threads << QThread::create([&, w] {
            const QString name = QStringLiteral("customers%1").arg(w);
            {
                QSqlDatabase c = db::open(settings, name);
                Tdmclientes dm(nucleo(), c);
                QStringList& mine = taken[w];
                try {
                    for (int i = 0; i < kEach; ++i) {
                        const QString code = dm.NextStoreCustomerCode(QStringLiteral("01"));
                        mine << code;
                        if (i % 2 == 0)
                            db::exec(c, QStringLiteral("INSERT INTO Clientes (Codcli, Nomcli) VALUES (?, 'x')"), {code});
                    }
                } catch (const std::exception& e) {
                    ++failures;
                    ADD_FAILURE() << e.what();
                }
            }
            db::close(name);
        });
    }
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    ASSERT_EQ(failures.load(), 0);
    QSet<QString> all;
    for (const QStringList& l : taken)
        for (const QString& n : l) {
            EXPECT_FALSE(all.contains(n)) << n.toStdString();
            all.insert(n);
        }
    ASSERT_EQ(all.size(), kWorkers * kEach);
    for (int i = 1; i <= kWorkers * kEach; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("01") + QString::number(i).rightJustified(8, QLatin1Char('0')))) << i;
}

TEST_F(Customers, AccountSummaries)
{
    const QString c = QStringLiteral("0100000001");
    const QDate today = QDate::currentDate();
    auto instalment = [&](int id, Money value, Money paid, int status, int dueDays, int paidDays, int late) {
        QVariantMap v{{QStringLiteral("idxcr1"), id}, {QStringLiteral("Codcli"), c}, {QStringLiteral("Valor"), m(value)},
                      {QStringLiteral("Vlrpag"), m(paid)}, {QStringLiteral("Status"), status}, {QStringLiteral("NumParc"), QString::number(id)},
                      {QStringLiteral("Venc"), today.addDays(dueDays).startOfDay()}, {QStringLiteral("DiasAtrazo"), late}};
        if (paidDays != 0)
            v.insert(QStringLiteral("Dtapag"), today.addDays(paidDays).startOfDay());
        insertRow(QStringLiteral("tbContas01"), v);
    };
    instalment(1, Money::fromUnits(100), Money::fromUnits(100), 1, -40, -30, 0); // paid 10 days late
    instalment(2, Money::fromUnits(50), Money(), 0, -5, 0, 5);                  // open, late
    instalment(3, Money::fromUnits(30), Money(), 0, 10, 0, 0);                  // open, to come
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), QStringLiteral("1")},
                                                 {QStringLiteral("idxcr"), 1}, {QStringLiteral("Valor"), m(Money::fromUnits(60))},
                                                 {QStringLiteral("Dtamov"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 0}});
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), QStringLiteral("2")},
                                                 {QStringLiteral("idxcr"), 1}, {QStringLiteral("Valor"), m(Money::fromUnits(60))},
                                                 {QStringLiteral("Dtamov"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 1}});
    insertRow(QStringLiteral("tbMovCaixaEmpresa"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcaixa"), QStringLiteral("01")}, {QStringLiteral("Descri"), QStringLiteral("Recebimento")}, {QStringLiteral("Numdoc"), QStringLiteral("1")}, {QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Planoconta"), QStringLiteral("1")}, {QStringLiteral("horlan"), QStringLiteral("10:00")}, {QStringLiteral("nmUsuarioInsercao"), QStringLiteral("ANA")}, {QStringLiteral("CodConta"), QStringLiteral("1")}, {QStringLiteral("Numlan"), 1}, {QStringLiteral("idxcr"), 1},
                                                    {QStringLiteral("VlrCredito"), m(Money::fromUnits(40))},
                                                    {QStringLiteral("Dtalan"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 0}});
    Tdmclientes dm(nucleo());
    dm.OpenCustomerAccount(c);
    ASSERT_EQ(dm.qrContasReceber().count(), 3);
    EXPECT_EQ(dm.qrContasReceber().value(QStringLiteral("DiasAtrazo")).toInt(), 10);
    ASSERT_EQ(dm.qrPagtos().count(), 2);
    EXPECT_EQ(Money::fromDb(dm.qrPagtos().rows[0].value(QStringLiteral("vlrCredito"))), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(dm.qrPagtos().rows[1].value(QStringLiteral("vlrCredito"))), Money::fromUnits(60));
    EXPECT_EQ(dm.qrContasTotal().value(QStringLiteral("TParc")).toInt(), 3);
    EXPECT_EQ(Money::fromDb(dm.qrContasTotal().value(QStringLiteral("TTitulos"))), Money::fromUnits(180));
    EXPECT_EQ(Money::fromDb(dm.qrContasTotal().value(QStringLiteral("MTitulos"))), Money::fromUnits(60));
    EXPECT_EQ(dm.qrContasAtraso().value(QStringLiteral("Tparc")).toInt(), 1);
    EXPECT_EQ(Money::fromDb(dm.qrContasAtraso().value(QStringLiteral("TTitulos"))), Money::fromUnits(50));
    EXPECT_EQ(dm.qrContasAtraso().value(QStringLiteral("MAtraso")).toInt(), 4);
    EXPECT_EQ(dm.qrContasVencer().value(QStringLiteral("Tparc")).toInt(), 1);
    EXPECT_EQ(dm.qrContasPagas().value(QStringLiteral("Tparc")).toInt(), 1);
    EXPECT_TRUE(dm.MoveReceivable(1));
    EXPECT_TRUE(dm.qrPagtos().isEmpty());
    EXPECT_TRUE(dm.qrBonusCliente().isEmpty());
}
