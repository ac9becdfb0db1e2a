// Choosing the sale's customer: the first agreement due date, the overdue
// check with the supervisor's authorisation and what the choice publishes.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmIDClienteRules.h"
#include "backoffice/registers/tests/SupervisorLogin.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

namespace {

// These tests follow the choice of a sale's customer: the rules work out the limits and first due
// date, ask for a supervisor when a debt is overdue, and publish the outcome to the global
// currentSale(). That global outlives a test, so the fixture resets it, and loops that choose
// repeatedly reset it again. Hooks take the place of screens and append what they receive to
// lists, which are compared whole to check content and order. A fixed today is handed to the
// rules, so expected dates do not move with the calendar.
QVariant m(Money v) { return QVariant::fromValue(v); }

// Lies after the association's closing day 10, and in the birthday month of MARIA SOUZA but not on
// her day, so both the month arithmetic and the monthly birthday notice are exercised.
const QDate kToday(2026, 11, 15);

} // namespace

// The function is static and needs no database. It starts from today's month and adds one if the
// closing day has passed, one for afterClosing and one for afterDelivery, then sets the due day.
// On 20/12/2026 with closing day 10 all three apply, so December becomes March and the result is
// 08/03/2027. When the closing day has not passed, the date can lie before today, as 05/11/2026
// does.
TEST(FirstAgreementDueDate, MonthsMoveOnFromToday)
{
    struct Case {
        QDate today;
        int closing, due;
        bool afterClosing, afterDelivery;
        QString expected;
    } cases[] = {
        {kToday, 10, 10, true, false, u"10/01/2027"_s},  // closed already, then one more month: past December
        {kToday, 20, 5, false, false, u"05/11/2026"_s},  // not closed yet
        {kToday, 15, 5, false, false, u"05/11/2026"_s},  // closing today is not past
        {kToday, 10, 20, false, false, u"20/12/2026"_s},
        {QDate(2026, 12, 20), 10, 8, true, true, u"08/03/2027"_s},
        {kToday, 0, 0, false, false, QString()},        // no association: day 0 is no date
        {QDate(2026, 10, 15), 20, 31, false, true, QString()}, // 31 November
        {QDate(2027, 1, 30), 10, 29, false, false, QString()}, // 29 February of a common year
    };
    // A day that does not exist in the target month gives an empty text; it is not moved to the
    // month's last day. The caller has to supply a replacement date.
    for (const Case& c : cases)
        EXPECT_EQ(TfrmIDClienteRules::FirstAgreementDueDate(c.today, c.closing, c.due, c.afterClosing, c.afterDelivery), c.expected)
            << c.today.toString(Qt::ISODate).toStdString() << " closing " << c.closing << " due " << c.due;
}

// Sets up an association, a member of it and an outsider, plus supervisors who can answer an
// authorisation request. The hooks made by rules() write into this object's lists, so the rules
// must not be used after the fixture is gone.
class CustomerSaleChoice : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        currentSale() = CurrentSale();
        login::session() = login::Session();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        // The open shift inserted in the due date test carries this same till number in IDCaixa.
        setParameter(u"caixa"_s, u"03"_s);
        m_customers = std::make_unique<Tdmclientes>(nucleo());
        // the association and one of its members
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ASSOCIACAO DOS SERVIDORES"_s},
                                  {u"associacao"_s, 1}, {u"Dtafec"_s, 10}, {u"Dtaven"_s, 10}, {u"AposFec"_s, 1},
                                  {u"DescAuto"_s, 1}, {u"Desconto"_s, m(Money::fromUnits(5))}, {u"PedAutorizacao"_s, 1}});
        // Belongs to the association through CodAss. Closing day, due day and discount terms are
        // on the association's row, while the limits and store credit terms are her own. She has
        // both a CPF and a CNPJ, so that the choice between them can be seen.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"CodAss"_s, u"0100000001"_s},
                                  {u"Tipass"_s, 1}, {u"Limite"_s, m(Money::fromUnits(300))}, {u"LimiteCred"_s, m(Money::fromUnits(500))},
                                  {u"Cpf"_s, u"11144477735"_s}, {u"Cgc"_s, u"11222333000181"_s}, {u"Codmat"_s, u"M-77"_s},
                                  {u"End1"_s, u"RUA A"_s}, {u"Baidados"_s, u"CENTRO"_s}, {u"Ref1"_s, u"ESQUINA"_s},
                                  {u"fon1"_s, u"1111"_s}, {u"fon2"_s, u"2222"_s}, {u"Fax"_s, u"3333"_s},
                                  {u"Diaanv"_s, u"7"_s}, {u"MesAnv"_s, u"11"_s}, {u"AnoAnv"_s, u"1980"_s},
                                  {u"NumeroCartao1"_s, u"4111"_s}, {u"ValidadeCartao1"_s, u"12/30"_s},
                                  {u"PrazoCred"_s, 30}, {u"ParcCred"_s, 3}, {u"Dtacad"_s, QDateTime(QDate(2020, 5, 4), QTime(9, 0))}});
        // a customer outside any association
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000003"_s}, {u"Nomcli"_s, u"JOAO"_s}, {u"Tipass"_s, 0},
                                  {u"Limite"_s, m(Money::fromUnits(900))}, {u"LimiteCred"_s, m(Money::fromUnits(200))},
                                  {u"MesAnv"_s, u"0"_s}});
        // supervisors: one holding the right, one not
        addLimitSupervisors(db());
        // Done after the supervisors are added, so the audit table starts empty and later reads
        // see only what the choice itself wrote.
        sql(u"delete from tbLogSystem"_s);
    }
    void TearDown() override
    {
        m_customers.reset();
        BackOfficeTest::TearDown();
    }

    // Rules whose authorisation request is answered by the login rules
    // with the given supervisor typing the password.
    std::unique_ptr<TfrmIDClienteRules> rules(const QString& supervisor = QString(), const QString& password = QString())
    {
        auto r = std::make_unique<TfrmIDClienteRules>(nucleo(), *m_customers);
        r->today = kToday;
        // The supervisor and password are captured by value because the hook runs after this
        // function has returned. The requested key is noted before the answer, so refused requests
        // are listed too. With the default empty names, a test can show through the list that no
        // one was asked.
        r->hooks.requestAccess = [this, supervisor, password](int mode, int level, const QString& key) {
            requests << key;
            return supervisorGrants(nucleo(), mode, level, key, supervisor, password);
        };
        r->hooks.birthdayNotice = [this](const QString& name, const QString& date) { birthdays << name + u" "_s + date; };
        r->hooks.setCustomerLabel = [this](const QString& t) { labels << u"cliente "_s + t; };
        r->hooks.setDocumentLabel = [this](const QString& t) { labels << u"cpf "_s + t; };
        r->hooks.setAmounts = [this](const QString& a, const QString& b, const QString& c) { labels << a + u" "_s + b + u" "_s + c; };
        r->hooks.refreshCustomer = [this] { labels << u"refresh"_s; };
        return r;
    }
    // Adds a title due three days before today with nothing paid, so its whole total is open. The
    // ids are fixed, which allows for one such title in a test.
    void overdue(const QString& customer, Money open)
    {
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 1}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, customer},
                                    {u"Vlrtot"_s, m(open)}, {u"Vlrpag"_s, m(Money())}, {u"Status"_s, 0},
                                    {u"Venc"_s, kToday.addDays(-3).startOfDay()}});
    }
    QStringList auditTexts()
    {
        QStringList out;
        // Read without an ordering, so the tests look for a text among the entries and do not rely
        // on its position.
        for (const QSqlRecord& r : db::fetchAll(db(), u"select Usuario, Operacao from tbLogSystem"_s))
            out << r.value(0).toString() + u"|"_s + r.value(1).toString();
        return out;
    }

    std::unique_ptr<Tdmclientes> m_customers;
    QStringList requests, birthdays, labels;
};

TEST_F(CustomerSaleChoice, AMemberInGoodStandingIsPublishedToTheSale)
{
    auto r = rules();
    r->SelectCustomerForSale(u"0100000002"_s);
    const CurrentSale& s = currentSale();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(s.CustomerLookedUp);
    EXPECT_TRUE(s.CustomerChosen);
    // Day 15 is past closing day 10, which moves November to December; the association's AposFec
    // adds another month, and due day 10 completes the date.
    EXPECT_EQ(s.FirstDueDate, u"10/01/2027"_s);
    EXPECT_EQ(s.AgreementLimit, Money::fromUnits(300));
    // With no open debts, what is available equals the full limit.
    EXPECT_EQ(s.AgreementAvailable, Money::fromUnits(300));
    EXPECT_EQ(s.StoreCreditLimit, Money::fromUnits(500));
    EXPECT_EQ(s.StoreCreditAvailable, Money::fromUnits(500));
    EXPECT_EQ(s.SaleCustomerCode, u"0100000002"_s);
    EXPECT_EQ(s.SaleCustomerName, u"MARIA SOUZA"_s);
    EXPECT_EQ(s.SaleCustomerSince.date(), QDate(2020, 5, 4));
    EXPECT_EQ(s.SaleCustomerPhones, u"1111/2222/3333"_s);
    EXPECT_EQ(s.SaleCustomerCompany, u"ASSOCIACAO DOS SERVIDORES"_s);
    EXPECT_EQ(s.SaleCustomerRegistration, u"M-77"_s);
    EXPECT_EQ(s.SaleCustomerCardNumbers[0], u"4111"_s);
    EXPECT_EQ(s.SaleCustomerCardValidities[0], u"12/30"_s);
    // The table holds the birthday as three texts; they are published as numbers in day, month,
    // year order, like today's parts below.
    EXPECT_EQ((s.SaleCustomerBirthday), (std::array<int, 3>{7, 11, 1980}));
    EXPECT_EQ((s.TodayParts), (std::array<int, 3>{15, 11, 2026}));
    // These three come from the association's row, not the member's.
    EXPECT_TRUE(s.AgreementAutoDiscount);
    EXPECT_TRUE(s.AgreementNeedsAuthorisation);
    EXPECT_EQ(s.AgreementDiscount, Money::fromUnits(5));
    EXPECT_EQ(s.StoreCreditTerm, 30);
    EXPECT_EQ(s.StoreCreditInstalments, 3);
    EXPECT_EQ(s.CustomerSaleRate, Money::fromUnits(18));
    // CPF and CNPJ: the CNPJ wins; the document label only in the till
    EXPECT_EQ(nucleo().CustomerDocument(), u"11222333000181"_s);
    EXPECT_EQ(labels, (QStringList{u"cliente MARIA SOUZA"_s, u"300,00 0,00 500,00"_s}));
    // Her birthday is the 7th and today is the 15th: sharing the month is enough for the notice.
    EXPECT_EQ(birthdays, QStringList{u"MARIA SOUZA 07/11"_s});
}

TEST_F(CustomerSaleChoice, OpenDebtsLowerWhatIsLeft)
{
    // an agreement instalment of 40 and a store-credit one of 70, not due yet
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"XAG"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"XCR"_s}, {u"TipCred"_s, 1}});
    // A debt's kind is found through a chain: the title leads to its header, the header to the
    // payment form, the form to its type, and the type's TipConv or TipCred flag says which limit
    // it uses. Form 901 thus counts against the agreement and 902 against the store credit.
    insertRow(u"Operac"_s, {{u"Codope"_s, u"901"_s}, {u"Codtip"_s, u"XAG"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"902"_s}, {u"Codtip"_s, u"XCR"_s}});
    const struct {
        int id;
        QString form;
        Money open;
    } debts[] = {{1, u"901"_s, Money::fromUnits(40)}, {2, u"902"_s, Money::fromUnits(70)}};
    for (const auto& d : debts) {
        const QString title = u"T"_s + QString::number(d.id);
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, d.id}, {u"Numtit"_s, title}, {u"Codope"_s, d.form}});
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, d.id}, {u"idxcr0"_s, d.id}, {u"Numtit"_s, title}, {u"Codcli"_s, u"0100000002"_s},
                                    {u"Vlrtot"_s, m(d.open)}, {u"Vlrpag"_s, m(Money())}, {u"Status"_s, 0},
                                    {u"Venc"_s, kToday.addDays(10).startOfDay()}});
    }
    // The titles fall due ten days from now, so the authorisation must pass without a supervisor.
    auto r = rules();
    EXPECT_TRUE(r->AutorizaVendaparaCliente(u"0100000002"_s));
    EXPECT_EQ(currentSale().AgreementLimit, Money::fromUnits(300));
    // 300 less the open 40. The other debt leaves this figure alone and takes 70 from the store
    // credit's 500, giving 430; the limits themselves stay whole.
    EXPECT_EQ(currentSale().AgreementAvailable, Money::fromUnits(260));
    EXPECT_EQ(currentSale().StoreCreditLimit, Money::fromUnits(500));
    EXPECT_EQ(currentSale().StoreCreditAvailable, Money::fromUnits(430));
}

TEST_F(CustomerSaleChoice, OverdueCentBlocksTheLimitsAndNeedsASupervisor)
{
    // One cent is enough: no tolerance applies to overdue amounts.
    overdue(u"0100000002"_s, Money::fromCents(1));
    struct Case {
        QString supervisor, password;
        bool granted;
        QString audit;
    } cases[] = {
        {u"BALCAO"_s, u"Balc3"_s, false, u"BALCAO|Acesso a recurso GeralVendaAcimadoLimite Negado!"_s},
        {u"GERENTE"_s, u"Gere2"_s, true, u"GERENTE|Acesso a recurso GeralVendaAcimadoLimite Autorizado!"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supervisor.toStdString());
        // Without these resets, the prompts, requests and audits of the first supervisor would
        // still be there when the second is checked.
        currentSale() = CurrentSale();
        requests.clear();
        labels.clear();
        responder->clear();
        sql(u"delete from tbLogSystem"_s);
        auto r = rules(c.supervisor, c.password);
        r->SelectCustomerForSale(u"0100000002"_s);
        const CurrentSale& s = currentSale();
        // Fatal, because the next line takes the first element, which an empty list does not have.
        ASSERT_FALSE(responder->shown().isEmpty());
        // Only the first prompt is examined: the overdue warning comes ahead of whatever the
        // supervisor's login may show.
        const Prompt& warning = responder->shown().first();
        EXPECT_EQ(warning.buttons, Prompt::Buttons::Cancel);
        EXPECT_EQ(warning.text, u"RECEBIMENTOS EM ATRASO !!!\n\nO CLIENTE INFORMADO AO SISTEMA POSSUI R$ 0,01 EM ATRASO\n\n"
                                u"POR ESTE MOTIVO O SISTEMA AUTOMATICAMENTE BLOQUEOU O LIMITE DO MESMO.\n"
                                u"EM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO."_s);
        EXPECT_EQ(requests, QStringList{u"GeralVendaAcimadoLimite"_s});
        // The limits stay at zero even when the supervisor agrees. The authorisation lets the
        // customer be chosen but does not give the blocked credit back.
        EXPECT_EQ(s.AgreementLimit, Money());
        EXPECT_EQ(s.AgreementAvailable, Money());
        EXPECT_EQ(s.StoreCreditLimit, Money());
        EXPECT_EQ(s.StoreCreditAvailable, Money());
        // The due date is published in both cases, so it does not depend on the supervisor's
        // answer, unlike the customer's name below.
        EXPECT_EQ(s.FirstDueDate, u"10/01/2027"_s);
        EXPECT_EQ(s.CustomerChosen, c.granted);
        EXPECT_EQ(s.SaleCustomerName, c.granted ? u"MARIA SOUZA"_s : QString());
        const QString audits = auditTexts().join(u" | "_s);
        EXPECT_TRUE(audits.contains(c.audit)) << audits.toStdString();
    }
}

TEST_F(CustomerSaleChoice, NothingOverdueAsksNoOne)
{
    // The title is past its date but has nothing open, so it is the amount and not the date alone
    // that blocks.
    overdue(u"0100000002"_s, Money());
    auto r = rules();
    EXPECT_TRUE(r->AutorizaVendaparaCliente(u"0100000002"_s));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(CustomerSaleChoice, AnInvalidDueDateFallsBackToTheOpenShiftThenToday)
{
    auto r = rules();
    // Without an association the due day is 0 and no date results. No shift has been inserted yet,
    // so today is used.
    r->SelectCustomerForSale(u"0100000003"_s);
    EXPECT_EQ(currentSale().FirstDueDate, u"15/11/2026"_s);
    // outside an association the agreement limit reads 0
    EXPECT_EQ(currentSale().AgreementLimit, Money());
    // The row holds an agreement limit of 900 that is not used, while the store credit of 200 does
    // not depend on membership.
    EXPECT_EQ(currentSale().StoreCreditLimit, Money::fromUnits(200));
    // A birth month of "0" matches no month, so no notice is given.
    EXPECT_TRUE(birthdays.isEmpty());

    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"03"_s}, {u"CodCaixa"_s, u"001"_s},
                                        {u"Dtaabt"_s, QDateTime(QDate(2026, 11, 14), QTime(8, 0))}, {u"Horabt"_s, u"08:00"_s}});
    // The same object now takes the opening day of the shift, so the shift is looked up at each
    // choice and not remembered from the first.
    r->SelectCustomerForSale(u"0100000003"_s);
    EXPECT_EQ(currentSale().FirstDueDate, u"14/11/2026"_s);
}

TEST_F(CustomerSaleChoice, CorrectionCancelledInTheQuickRegisterStopsTheChoice)
{
    // With this flag the choice opens the quick register on the customer before going further.
    currentSale().CorrectCustomerAtIdentification = true;
    auto r = rules();
    QStringList opened;
    r->hooks.quickRegister = [&](const QString& code) {
        opened << code;
        // False means the user cancelled the correction.
        return false;
    };
    r->SelectCustomerForSale(u"0100000002"_s);
    EXPECT_EQ(opened, QStringList{u"0100000002"_s});
    // The customer was looked up, yet neither chosen nor given a due date: the cancellation stops
    // the choice before that work.
    EXPECT_TRUE(currentSale().CustomerLookedUp);
    EXPECT_FALSE(currentSale().CustomerChosen);
    EXPECT_TRUE(currentSale().FirstDueDate.isEmpty());
}

TEST_F(CustomerSaleChoice, ThePayerIsWrittenAndTheSaleScreenRefreshed)
{
    // A reference to the global, so the values set here are seen by the rules and their results
    // are read back through it.
    CurrentSale& s = currentSale();
    s.IdentifyingPayer = true;
    // A value other than the 18 an ordinary choice publishes, so that overwriting it while
    // identifying the payer would show.
    s.CustomerSaleRate = Money::fromUnits(3);
    auto r = rules();
    r->programProfile = u"CAIXA"_s;
    r->SelectCustomerForSale(u"0100000002"_s);
    EXPECT_TRUE(s.CustomerChosen);
    EXPECT_EQ(s.PayerCustomer.code, u"0100000002"_s);
    EXPECT_EQ(s.PayerCustomer.name, u"MARIA SOUZA"_s);
    EXPECT_EQ(s.PayerCustomer.phones, u"1111/2222/3333"_s);
    EXPECT_EQ(s.PayerCustomer.registration, u"M-77"_s);
    EXPECT_EQ(s.CustomerSaleRate, Money::fromUnits(3));
    // Compared with the ordinary choice above, the document follows the name and the refresh comes
    // last, once the amounts are set.
    EXPECT_EQ(labels, (QStringList{u"cliente MARIA SOUZA"_s, u"cpf 11222333000181"_s, u"300,00 0,00 500,00"_s, u"refresh"_s}));
}

TEST_F(CustomerSaleChoice, AttendanceTransferSaleKeepsTheStoreCode)
{
    // Clears the table so that the two operations inserted next are the only ones the CFOP can be
    // matched with.
    sql(u"delete from Natureza"_s);
    sql(u"insert into Natureza (natureza, CFOP, TIPO, TRANSFERENCIA, EMITIRNF, BAIXAESTOQ) values "
        u"('A VENDA', '5102', 'S', ?, ?, ?), ('TRANSFERENCIA', '5152', 'S', ?, ?, ?)"_s,
        {false, true, true, true, true, false});
    struct Case {
        QString nature;
        QString code;
        bool transfer;
    } cases[] = {{u"5152"_s, u"00"_s, true}, {u"5102"_s, u"0100000002"_s, false}}; // a transfer keeps characters 3 and 4
    for (const Case& c : cases) {
        // The reset has to come before the operation is set, as it replaces the work record along
        // with the rest of the sale.
        currentSale() = CurrentSale();
        currentSale().WorkRecord.natureza = c.nature;
        auto r = rules();
        // Under this profile the choice also fills the work record that is checked below.
        r->programProfile = u"ATENDIMENTO"_s;
        r->SelectCustomerForSale(u"0100000002"_s);
        const SaleWorkRecord& w = currentSale().WorkRecord;
        EXPECT_EQ(currentSale().SaleCustomerCode, c.code);
        // The work record and the published sale must carry the same code: for a transfer the "00"
        // of 01-00-000002, otherwise the full customer code.
        EXPECT_EQ(w.idCliente, c.code);
        EXPECT_EQ(w.seTransferencia, c.transfer);
        EXPECT_TRUE(w.escolheuCliente);
        // The operation set before the choice is still in place afterwards.
        EXPECT_EQ(w.natureza, c.nature);
    }
}
