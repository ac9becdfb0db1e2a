// Two workstations on one database doing the same thing to the same rows
// at once: both list them, then both act. The second one's attempt is
// refused (or waits for the first and then finds its work done), and the
// money, titles and rows are those of one run. Each case runs on both
// engines, each workstation on a thread and a connection of its own.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashBookList.h"
#include "backoffice/finance/cashbook/CashReconciliation.h"
#include "backoffice/finance/payables/IcmsNotifications.h"
#include "backoffice/finance/salesettlement/AgreementBilling.h"
#include "backoffice/finance/salesettlement/SalesSettlement.h"
#include "backoffice/finance/tests/FinanceFixture.h"
#include "backoffice/stock/StockTools.h"
#include "backoffice/stock/TdtmInventario.h"
#include "core/RowLocks.h"

#include <atomic>
#include <barrier>
#include <functional>

using namespace Qt::StringLiterals;

// Runs a table of scenarios, one parameterised test per entry, through the sequence arrange, run,
// check. The fixture's own connection fills the rows, then two threads each build a Station and
// call the same run function, and the fixture's connection reads the outcome. The threads share a
// barrier, which holds both at listed() until the other has got there too, and an atomic counter
// of the runs that report success. The class is declared ahead of its definition because the
// functions in Case take a Workstations&, while Workstations is itself parameterised by Case.
class Workstations;

namespace {

// Fixed day for the cases whose documents carry their own date. The cash book and inventory cases
// work with the current date instead.
const QDate kDay(2025, 3, 10);

// One workstation: its own core object and finance module on its own
// connection.
struct Station {
    // Members are initialised in the order they are declared, not in the order written here, so
    // nucleo must stay declared before finance, which is built from it.
    explicit Station(QSqlDatabase c) : connection(c), nucleo(c), finance(nucleo, c) {}
    QSqlDatabase connection;
    TNucleo nucleo;
    TdmFinanceiro finance;
};

// A run function must call listed() exactly once on every path that returns, also when its search
// found nothing. A run that returned without it would leave the other thread waiting at the
// barrier for ever.
struct Case {
    const char* name;
    // the rows both workstations find
    std::function<void(Workstations&)> arrange;
    // one workstation: reads what its screen lists, calls listed() (both
    // have read before either acts), acts; true when it did the work
    std::function<bool(Station&, const std::function<void()>& listed)> run;
    // the database after both
    std::function<void(Workstations&)> check;
    // Comes last with a default so that an entry of the table can leave it out. Only the case in
    // which both attempts fail sets it, to 0.
    int acting = 1;   // how many of the two may do the work
};

// GoogleTest finds this through the namespace of Case and prints the name of a failing parameter
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

} // namespace

// The using-declarations stand in the public section because the lambdas of the case table are not
// members of the fixture and reach it only through a Workstations&.
class Workstations : public FinanceTest, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for before rows are inserted.
        if (HasFatalFailure())
            return;
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        // C1 is the customer that sale(), plan() and instalment() write into their rows.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA"_s}});
        // every question a workstation asks ("Deseja realmente ...") is answered Yes
        responder->yesToAll();
    }

    using FinanceTest::count;
    using FinanceTest::fin;
    using FinanceTest::insertRow;
    using FinanceTest::nucleo;
    using FinanceTest::m;
    using FinanceTest::sql;
    using FinanceTest::units;
    using FinanceTest::value;
    ScriptedResponder& prompts() { return *responder; }

    // Number, kDay and store 01 are repeated in the rows of plan() and in the payment row of the
    // reconciliation case, so all of them must keep the same values to belong to one sale. The
    // default till is the one that case searches.
    void sale(const QString& number, const QString& till = u"01"_s)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"C1"_s}, {u"Codven"_s, u"7"_s}, {u"Codcai"_s, till}});
    }
    // Starts with Faturado at 0; expectBilled() later counts the rows that a billing has turned to
    // 1.
    void plan(const QString& number, const QString& form, const QString& part, Money value, const QDate& due)
    {
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, form},
                                         {u"numparc"_s, part}, {u"valparc"_s, m(value)}, {u"dtavct"_s, due.startOfDay()},
                                         {u"Codcli"_s, u"C1"_s}, {u"numdoc"_s, number}, {u"Faturado"_s, 0}});
    }
    // The title and its one instalment share the id, so instalment(1, ...) can be addressed as
    // idxcr1 = 1 by the checks, by SettleReceivable(1, ...) and by the receivable argument of
    // storeCash(). The whole value is still open: Saldo equals Valor and Status is 0.
    void instalment(int id, Money value)
    {
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, id}, {u"Numtit"_s, u"T%1"_s.arg(id)}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Status"_s, 0}});
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, id}, {u"idxcr0"_s, id}, {u"Numtit"_s, u"T%1"_s.arg(id)}, {u"NumParc"_s, u"01"_s},
                                    {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s}, {u"Venc"_s, kDay.startOfDay()}, {u"Status"_s, 0},
                                    {u"Valor"_s, m(value)}, {u"Vlrtot"_s, m(value)}, {u"Saldo"_s, m(value)}});
    }
    // The last digit of the number becomes the second of the time: "0000000002" gives 10:00:02.
    // Numbers used together should therefore end in different digits if their times are to differ.
    // A receivable of 0 stores a NULL idxcr, that is, a movement tied to no instalment.
    void storeCash(const QString& number, const QString& type, Money value, int receivable, const QString& note)
    {
        insertRow(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, number}, {u"Codemp"_s, u"0001"_s}, {u"Dtamov"_s, kDay.startOfDay()},
                                        {u"Hormov"_s, u"10:00:0"_s + number.right(1)}, {u"Tipmov"_s, type}, {u"Codope"_s, u"001"_s},
                                        {u"Valor"_s, m(value)}, {u"IDOperador"_s, u"01"_s}, {u"Codcaixa"_s, u"01"_s},
                                        {u"Observacao"_s, note}, {u"Estornado"_s, 0}, {u"Conferido"_s, 0},
                                        {u"idxcr"_s, receivable > 0 ? QVariant(receivable) : QVariant(QMetaType::fromType<int>())},
                                        {u"RegistradoFinanceiro"_s, 0}, {u"RemessaParaCentral"_s, 0}, {u"Suprimento"_s, 0}});
    }
    // One code serves as product, line and model. The price is written to both Prodto and Estoq
    // because the readjustment case checks both tables, and the stock starts at one unit in store
    // 01.
    void product(const QString& code, Money cost, Money price)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, u"CANETA"_s}, {u"Reffab"_s, u"R"_s}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code},
                                {u"PrecoCompra"_s, m(cost)}, {u"PrecoVenda"_s, m(price)}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                               {u"Atual"_s, m(units(1))}, {u"PrecoCompra"_s, m(cost)}, {u"PrecoVenda"_s, m(price)},
                               {u"PrecoVenda2"_s, m(price)}});
    }
    Money money(const QString& sqlText) { return Money::fromDb(value(sqlText)); }
    // The titles of a billing (one instalment each), their sum and the plan
    // rows marked billed.
    void expectBilled(int titles, Money total, int billed)
    {
        EXPECT_EQ(count(u"tbContas00"_s), titles);
        EXPECT_EQ(count(u"tbContas01"_s), titles);
        EXPECT_EQ(money(u"SELECT SUM(Valor) FROM tbContas01"_s), total);
        EXPECT_EQ(count(u"tbContasReceber"_s, u"Faturado = 1"_s), billed);
    }
    // Gives the test body what it needs to open the two extra connections on the database the
    // fixture has filled.
    const db::Settings& settings() const { return m_db->settings(); }
};

namespace {

// Both workstations act under the same user and codes, so the two sessions cannot be told apart by
// who is logged in.
const finance::Session kFinance{u"Marlune"_s, u"ADMIN"_s, u"000"_s};
const cashbook::Session kBook{u"Marlune"_s, u"ADMIN"_s, u"000"_s};

// A refusal of the module is the workstation's "not done".
bool refused(const std::function<void()>& act)
{
    try {
        act();
        return true;
    } catch (const db::ChangedElsewhere&) {
        return false;
    }
}

// A deposit of 100,00 into cash account "0001" today.
void deposit(Workstations& t)
{
    // Dated today rather than kDay, because reverseFromTheList() opens the list at the current
    // date and has to find this entry there.
    TdmFinanceiro::CashBookPosting p;
    p.company = u"0001"_s;
    p.account = u"0001"_s;
    p.credit = Money::fromUnits(100);
    p.documentDate = QDate::currentDate();
    p.description = u"DEPOSITO"_s;
    t.fin().PostCashBookEntry(p);
}

// Delete on the first entry of the cash book's list of this month.
bool reverseFromTheList(Station& s, const std::function<void()>& listed)
{
    cashbook::ListState state;
    cashbook::CashBookList list(s.nucleo, s.finance, kBook, state);
    list.Show(QDate::currentDate());
    list.Refresh();
    // From here on both lists were read while the entry was still unreversed, so the later
    // Reverse() works from a list that is out of date.
    listed();
    return list.Reverse();
}

// Entries give name, arrange, run, check and, where it is not 1, acting. A new case needs a check
// whose figures would differ if the work were done twice; otherwise only the counter would notice.
const Case kCases[] = {
    {"CashReconciliationOfADay",
     [](Workstations& t) {
         t.sale(u"000001"_s);
         t.insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"001"_s},
                                    {u"Vlrpag"_s, t.m(t.units(200))}, {u"Troco"_s, t.m(Money())}, {u"Conferido"_s, 0}});
         // a receipt of the till not registered in the finance yet: the
         // reconciliation settles its instalment
         t.instalment(1, t.units(80));
         t.storeCash(u"0000000001"_s, u"E"_s, t.units(80), 1, u"RECEBIMENTO T1/01"_s);
         t.storeCash(u"0000000002"_s, u"E"_s, t.units(30), 0, u"TROCO INICIAL"_s);
     },
     [](Station& s, const std::function<void()>& listed) {
         cashbook::CashReconciliation day(s.nucleo, s.finance, kBook);
         const bool found = day.Search(u"0001"_s, u"01"_s, kDay);
         // Lines are taken by reference so that the account is set in the reconciliation's own
         // lines, before Post() uses them.
         for (TdmFinanceiro::ReconciliationLine& l : day.lines())
             l.account = u"000101"_s;
         listed();
         // A workstation that found nothing does not count as having done the work, so an empty
         // search on both sides fails the test instead of passing unnoticed.
         return found && day.Post(u"0001"_s, u"01"_s, kDay);
     },
     [](Workstations& t) {
         EXPECT_EQ(t.count(u"tbMovCaixaEmpresa"_s), 3);
         // 200 from the sale, 80 from the receipt and 30 from the opening change make 310 in three
         // rows. Posted twice, they would make 620 in six.
         EXPECT_EQ(t.fin().GetCashAccountBalance(u"0001"_s, kDay), t.units(310));
         EXPECT_EQ(t.money(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 1"_s), t.units(80));
         EXPECT_EQ(t.count(u"tbMovCaixaLoja"_s, u"Conferido = 1"_s), 2);
         EXPECT_EQ(t.count(u"Notven3"_s, u"Conferido = 1"_s), 1);
     }},
    {"ReceiptOfAnInstalment",
     [](Workstations& t) { t.instalment(1, t.units(80)); },
     [](Station& s, const std::function<void()>& listed) {
         // This run reads no list, since the instalment's id is known from arrange. The call only
         // brings the two settlements close together in time.
         listed();
         TdmFinanceiro::Receipt r;
         r.paymentDate = kDay;
         r.amount1 = Money::fromUnits(80);
         r.paymentCode1 = u"0001"_s;
         return refused([&] { s.finance.SettleReceivable(1, r); });
     },
     [](Workstations& t) {
         // One receipt leaves 80 paid; a second one added to it would show 160.
         EXPECT_EQ(t.money(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 1"_s), t.units(80));
         EXPECT_EQ(t.value(u"SELECT Status FROM tbContas01 WHERE idxcr1 = 1"_s).toInt(), 1);
     }},
    {"PaymentOfAPayable",
     [](Workstations& t) {
         TdmFinanceiro::PayableTitle p;
         p.company = u"0001"_s;
         p.supplier = u"0007"_s;
         p.titleNumber = u"DP-1"_s;
         p.noteNumber = u"4512"_s;
         p.issueDate = kDay;
         p.dueDate = kDay.addDays(30);
         p.value = t.units(500);
         // The returned id must be 1 because run and check address the payable by that number. A
         // failure here leaves only this lambda; the test body notices it with HasFatalFailure().
         ASSERT_EQ(t.fin().InsertPayable(p, u"Marlune"_s, u"ADMIN"_s), 1);
     },
     [](Station& s, const std::function<void()>& listed) {
         listed();
         TdmFinanceiro::PayablePayment p;
         p.paymentCode1 = u"0001"_s;
         p.paymentDate = kDay;
         p.amount1 = Money::fromUnits(500);
         // the settlement dialog's run: the payment and the status together
         return refused([&] {
             // The commit is reached only if both calls returned. When either throws
             // ChangedElsewhere, the exception leaves the block before it, and refused() turns it
             // into "not done".
             db::Transaction tx(s.connection);
             s.finance.SettlePayable(1, p);
             s.finance.UpdatePayableStatus(1);
             tx.commit();
         });
     },
     [](Workstations& t) {
         EXPECT_EQ(t.money(u"SELECT vlrpag FROM Duppag WHERE idxctp = 1"_s), t.units(500));
         EXPECT_EQ(t.value(u"SELECT status FROM Duppag WHERE idxctp = 1"_s).toInt(), 1);
     }},
    {"CardSalesSettlement",
     [](Workstations& t) {
         t.insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CA"_s}, {u"TipCart"_s, 1}});
         // The 3 in PERCEN is what separates the sale from the titles: three parts of 100 are 300,
         // less 3 per cent is 291, the sum the check expects.
         t.insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CARTAO VISA"_s}, {u"CODTIP"_s, u"CA"_s},
                                   {u"PERCEN"_s, t.m(t.units(3))}, {u"CODCRE"_s, u"VISA01"_s}, {u"IDCONTA"_s, u"000101"_s}});
         t.sale(u"000100"_s);
         for (int i = 1; i <= 3; ++i)
             t.plan(u"000100"_s, u"020"_s, QString::number(i), t.units(100), kDay.addMonths(i));
     },
     [](Station& s, const std::function<void()>& listed) {
         salesettlement::SalesSettlement screen(s.nucleo, s.finance, kFinance, salesettlement::Kind::Card);
         // The range holds the day of the sale, 10 March. The parts fall due on 10 April, 10 May
         // and 10 June, all outside it.
         const bool found = screen.List(u"0001"_s, QDate(2025, 3, 1), QDate(2025, 3, 31));
         listed();
         return found && screen.Confirm();
     },
     [](Workstations& t) { t.expectBilled(3, t.units(291), 3); }},
    {"AgreementBilling",
     [](Workstations& t) {
         t.insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
         t.insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
         t.insertRow(u"Clientes"_s, {{u"Codcli"_s, u"E1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1},
                                     {u"Desconto"_s, t.m(Money())}, {u"DescAuto"_s, 0}, {u"Dtafec"_s, 5}, {u"Dtaven"_s, 10}});
         // Ties the buyer C1 to the company E1, which is the one billed for C1's purchases.
         t.sql(u"UPDATE Clientes SET Codass = 'E1', Codmat = '123' WHERE Codcli = 'C1'"_s);
         // Two sales of different value with one due date are to end in a single title: 100 + 50 =
         // 150, with both plan rows marked. The card case differs in giving each part a title of
         // its own.
         t.sale(u"000500"_s);
         t.plan(u"000500"_s, u"050"_s, u"1"_s, t.units(100), QDate(2025, 4, 10));
         t.sale(u"000501"_s);
         t.plan(u"000501"_s, u"050"_s, u"1"_s, t.units(50), QDate(2025, 4, 10));
         // Has to follow both plan() calls, as it marks the rows that exist at that moment and
         // plan() does not set this column.
         t.sql(u"UPDATE tbContasReceber SET CONVCONFIRMADO = 1"_s);
     },
     [](Station& s, const std::function<void()>& listed) {
         salesettlement::AgreementBilling billing(s.nucleo, s.finance, kFinance);
         billing.Companies();
         const bool found = billing.List(u"E1"_s, QDate(2025, 4, 10));
         listed();
         return found && billing.Bill();
     },
     [](Workstations& t) { t.expectBilled(1, t.units(150), 2); }},
    {"IcmsNotificationOfAPurchaseNote",
     [](Workstations& t) {
         t.insertRow(u"Notven"_s, {{u"Numnfi"_s, u"C00001"_s}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                   {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"F1"_s}, {u"NumeroNF"_s, u"123456"_s},
                                   {u"VlrNfi"_s, t.m(t.units(1000))}, {u"dtVencNotificacao"_s, QDate(2025, 4, 10).startOfDay()}});
         // 18 % of 1.000 less its own 10 %: 80
         t.insertRow(u"Iteven"_s, {{u"Codprd"_s, u"000001"_s}, {u"Numnfi"_s, u"C00001"_s}, {u"DTASAI"_s, kDay.startOfDay()},
                                   {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3}, {u"PrecoTotal"_s, t.m(t.units(1000))}, {u"Icms"_s, t.m(t.units(10))}});
     },
     [](Station& s, const std::function<void()>& listed) {
         icms::IcmsNotifications notes(s.nucleo, s.finance, kFinance);
         icms::Filter f;
         // Start and end are the same day, so the search covers kDay alone and must return exactly
         // the one note.
         f.start = f.end = kDay;
         const bool found = notes.Search(f) == 1;
         listed();
         return found && notes.Post(0, u"F1"_s, u"000310"_s);
     },
     [](Workstations& t) {
         // The total is counted as well as the numbered title, so a second title under another
         // number would be caught too.
         EXPECT_EQ(t.count(u"Duppag"_s), 1);
         EXPECT_EQ(t.count(u"Duppag"_s, u"numdpl = 'N.ICMS-123456'"_s), 1);
         EXPECT_EQ(t.money(u"SELECT SUM(vlrtit) FROM Duppag"_s), t.units(80));
     }},
    {"CashBookReversal",
     [](Workstations& t) { deposit(t); },
     reverseFromTheList,
     [](Workstations& t) {
         // the entry and one counter entry, the balance back at 0
         EXPECT_EQ(t.count(u"tbMovCaixaEmpresa"_s), 2);
         // The original and its counter entry both carry the mark. 100 in and 100 out give 0; a
         // second reversal would add a third row and bring the balance to -100.
         EXPECT_EQ(t.count(u"tbMovCaixaEmpresa"_s, u"Estornado = 1"_s), 2);
         EXPECT_EQ(t.fin().GetCashAccountBalance(u"0001"_s, QDate::currentDate()), Money());
         EXPECT_EQ(t.count(u"tbLogSystem"_s, u"Operacao LIKE 'Estonando Movimento de Caixa%'"_s), 1);
     }},
    {"CashBookReversalFailingAtItsLastStep",
     [](Workstations& t) {
         // Posted before the tracer is set, so the deposit itself is written without passing
         // through it.
         deposit(t);
         // the list's audit row, written last, fails (a full disk, a lost
         // server): what the reversal wrote before it must go too
         db::setStatementTracer([](const QSqlDatabase&, const QString&, const QVariantList& params, const QVariantMap&) {
             // The audit row is recognised by its bound text, not by the SQL around it. The lambda
             // keeps no state and applies to both workstations, so neither reversal can finish and
             // the case expects 0 to act.
             for (const QVariant& v : params)
                 if (v.toString().startsWith(u"Estonando Movimento de Caixa"_s))
                     throw db::Error(u"não foi possível gravar o registro"_s);
         });
     },
     [](Station& s, const std::function<void()>& listed) {
         try {
             return reverseFromTheList(s, listed);
         } catch (const db::Error&) {
             // The provoked error counts as "not done" here; let through, it would be counted as a
             // failed thread.
             return false;
         }
     },
     [](Workstations& t) {
         // nothing of the reversal stayed
         EXPECT_EQ(t.count(u"tbMovCaixaEmpresa"_s), 1);
         // The entry must also be unmarked again: a row count of 1 alone would not show a leftover
         // Estornado = 1.
         EXPECT_EQ(t.count(u"tbMovCaixaEmpresa"_s, u"Estornado = 0"_s), 1);
         EXPECT_EQ(t.fin().GetCashAccountBalance(u"0001"_s, QDate::currentDate()), t.units(100));
     },
     0},
    {"PriceReadjustment",
     [](Workstations& t) { t.product(u"000001"_s, t.units(5), t.units(10)); },
     [](Station& s, const std::function<void()>& listed) {
         PriceReadjustment r(s.nucleo, 0);
         // Both previews are computed from the price of 10, so each workstation holds 11 as its
         // new price before either applies it.
         const bool found = r.Preview({}, PriceReadjustment::Form::Percent, PriceReadjustment::Direction::Up, Money::fromUnits(10)) == 1;
         listed();
         return found && refused([&] { r.Apply(u"ANA"_s); });
     },
     [](Workstations& t) {
         // ten per cent once, and the one price change logged from the price it had
         EXPECT_EQ(t.money(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = '000001'"_s), t.units(11));
         EXPECT_EQ(t.money(u"SELECT PrecoVenda FROM Prodto WHERE Codprd = '000001'"_s), t.units(11));
         EXPECT_EQ(t.count(u"tbProdutoPrecoAlterado"_s), 1);
         EXPECT_EQ(t.money(u"SELECT PrecoVendaAnterior FROM tbProdutoPrecoAlterado"_s), t.units(10));
     }},
    {"ConfirmationOfAnInventory",
     [](Workstations& t) {
         // one in stock, three counted
         t.product(u"000001"_s, t.units(5), t.units(10));
         TdtmInventario inv(t.nucleo());
         // The company, list number, product and date given here are the ones the run uses later
         // to find and confirm the same list.
         ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"000001"_s, QDate::currentDate(), t.units(3)));
         inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"ANA"_s);
     },
     [](Station& s, const std::function<void()>& listed) {
         TdtmInventario inv(s.nucleo);
         inventory::ListState pending;
         pending.reset(QDate::currentDate(), u"0001"_s);
         const bool found = inv.OpenInventoryList(pending) == 1;
         listed();
         try {
             inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"ANA"_s, QDate::currentDate());
             return found;
         } catch (const std::runtime_error& e) {
             // This refusal arrives as a runtime_error known only by its text, so refused() does
             // not fit. Only the "already confirmed" text means "not done"; any other message is
             // rethrown and fails the test.
             if (QString::fromStdString(e.what()) != inventory::texts::ListConfirmed)
                 throw;
             return false;
         }
     },
     [](Workstations& t) {
         // the difference of two posted once
         EXPECT_EQ(t.money(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = '000001'"_s), t.units(3));
         EXPECT_EQ(t.count(u"tbMovEstoq"_s, u"Tipdoc = 'INVENTARIO'"_s), 1);
         EXPECT_EQ(t.count(u"tbInventario01"_s, u"Status = 1"_s), 1);
     }},
};

} // namespace

TEST_P(Workstations, TheSecondIsRefusedAndTheRowsAreThoseOfOneRun)
{
    const Case& c = GetParam();
    c.arrange(*this);
    // Fatal assertions inside arrange end only the lambda, so without this check the threads would
    // start on rows that are incomplete.
    ASSERT_FALSE(HasFatalFailure());
    // The count must equal the number of connections opened below; with fewer threads than this,
    // the barrier would never open.
    std::barrier bothListed(2);
    std::atomic<int> acted{0};
    const int failed = testdb::runOnConnections(settings(), 2, u"station"_s, [&](QSqlDatabase connection, int) {
        // Local to each thread: it records whether this workstation has already used its place at
        // the barrier.
        bool arrived = false;
        try {
            // Built inside the try so that a failure in its construction also releases the other
            // thread.
            Station s(connection);
            if (c.run(s, [&] {
                    // Set before waiting, so an exception thrown later, while acting, does not
                    // arrive at the barrier a second time.
                    arrived = true;
                    bothListed.arrive_and_wait();
                }))
                ++acted;
        } catch (...) {
            // the other workstation does not wait for this one
            if (!arrived)
                bothListed.arrive_and_drop();
            // Passed on so that the failure is not swallowed and shows in the count that is
            // compared with 0.
            throw;
        }
    });
    // Clears the failing tracer of the reversal case before check runs its own statements and
    // before the next case starts. For the other cases it changes nothing.
    db::setStatementTracer({});
    EXPECT_EQ(failed, 0);
    // 2 would mean that both did the work, 0 that each turned the other away. The prompts shown
    // are added to the message to tell which refusal was met.
    EXPECT_EQ(acted.load(), c.acting) << prompts().texts().join(u" | "_s).toStdString();
    c.check(*this);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(SameRowsAtOnce, Workstations, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
