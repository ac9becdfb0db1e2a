// The payables screens' rules: the list's query and commands, the forecast
// copies, the entry's instalment plan and duplicate check, the payment
// history and the settlement of payables.

#include "backoffice/finance/payables/PayableEntry.h"
#include "backoffice/finance/payables/PayablesFilter.h"
#include "backoffice/finance/payables/PayablesList.h"
#include "backoffice/finance/payables/SettlementDialog.h"
#include "backoffice/finance/tests/FinanceFixture.h"
#include "report/Renderer.h"
#include "report/tests/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using payables::PayablesList;

// Drives the payables screens without their windows: a test stores titles through the finance
// module, opens a list, entry, filter or settlement object on them, and compares the database, the
// audit texts and the message boxes caught by the responder. The list, the filter and the search
// share one criteria and one state object held by the fixture, so a change made through one shows
// in the others. A settlement runs in steps: the list's PrepareSettlement fills the shared
// context, the dialog opens on it, takes the amount paid, and Confirm writes. Several tests change
// rows by direct SQL, either to prepare a case or to act as another workstation.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Four decimals are printed so that a failed comparison also shows a difference smaller than a
// cent.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toDecimalString(4).toStdString(); }

class PayablesScreens : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // A fatal failure in the base SetUp returns only from there, so it has to be asked for
        // before the tables are used.
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO LTDA"_s}, {u"Nomfan"_s, u"ALFA"_s}, {u"Apelido"_s, u"LOJA 1"_s}});
        // The supplier's idConta is the account the entry screen proposes for F1. Supplier F9 is
        // left unregistered on purpose: a test relies on its title not being listed.
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"ACME DISTRIBUIDORA"_s}, {u"NomFan"_s, u"ACME"_s},
                                        {u"idConta"_s, u"000101"_s}});
        // The context is one instance for the whole process, so the mode and amounts handed over
        // by an earlier test would still be in it.
        settlement::Context::instance().clear();
    }

    finance::Session session() const { return {u"Marlune"_s, u"ADMIN"_s, u"000"_s}; }

    // Stores a title through the same call the program uses and returns its idxctp, by which tests
    // find the row again. Authorisation is a second step because the insert does not take it;
    // titles are authorised by default since settlement refuses the others. In a fresh database
    // the ids count from 1 in the order of the calls, and some tests expect these numbers in the
    // audit texts.
    int payable(const QString& number, const QDate& due, Money value, bool authorised = true, const QString& supplier = u"F1"_s,
                const QString& note = u"4512"_s, const QString& account = QString())
    {
        TdmFinanceiro::PayableTitle t;
        t.company = u"0001"_s;
        t.supplier = supplier;
        t.titleNumber = number;
        t.noteNumber = note;
        t.observation = u"ALUGUEL"_s;
        t.chargeType = u"BOL"_s;
        t.account = account;
        t.issueDate = due.addDays(-30);
        t.dueDate = due;
        t.value = value;
        t.accounting = true;
        const int id = fin().InsertPayable(t, u"Marlune"_s, u"ADMIN"_s);
        if (authorised)
            fin().SetPayableAuthorisation(id, true, u"ADMIN"_s);
        return id;
    }

    // The list over the month of the date, its criteria its own.
    std::unique_ptr<PayablesList> list(const QDate& month)
    {
        // The list is given the fixture's own criteria and state, so a test can change a criterion
        // and query again through the same list. A second call builds a new list on the same
        // objects, as reopening the screen does.
        auto l = std::make_unique<PayablesList>(nucleo(), fin(), session(), criteria, state);
        l->Open(month);
        return l;
    }
    // The title numbers in the order of the rows, so comparing them checks the sorting as well as
    // the selection.
    QStringList numbers(const PayablesList& l)
    {
        QStringList out;
        for (const QSqlRecord& r : l.rows().rows)
            out << r.value(u"NUMDPL"_s).toString();
        return out;
    }

    // Opening a list writes the month's bounds into this object; the filter and the search write
    // here too. What a test sets therefore stays in force for its later queries until it is set
    // back.
    payables::Criteria criteria;
    payables::ListState state;
};

TEST_F(PayablesScreens, TheListOpensOnTheMonthByDueDateAndItsQueryKeepsItsConditions)
{
    // A-1 is stored first but falls due last, on 31/03, and A-2 on 01/03. The two dates are the
    // edges of the month, and the order of insertion is the reverse of the order by due date, so
    // neither check can pass by chance.
    payable(u"A-1"_s, QDate(2025, 3, 31), units(100));
    payable(u"A-2"_s, QDate(2025, 3, 1), units(100), true, u"F1"_s, u"4513"_s, u"000101"_s);
    payable(u"OUT"_s, QDate(2025, 4, 1), units(100));
    payable(u"NOSUP"_s, QDate(2025, 3, 10), units(100), true, u"F9"_s);   // supplier not registered
    const int noNote = payable(u"NONOTE"_s, QDate(2025, 3, 11), units(100));
    sql(u"update Duppag set Notfis = null where idxctp = ?"_s, {noNote});
    // A-2 carries account 000101, and the account bound is compared with the chart of accounts;
    // without this row the bound below would have no account number to find.
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000101"_s}, {u"Conta"_s, u"3.01"_s}, {u"Descricao"_s, u"ALUGUEL"_s}, {u"CD"_s, u"D"_s}});

    auto l = list(QDate(2025, 3, 15));
    EXPECT_EQ(criteria.periodStart, u"01/03/2025"_s);
    EXPECT_EQ(criteria.periodEnd, u"31/03/2025"_s);
    EXPECT_TRUE(criteria.byDueDate);
    EXPECT_EQ(payables::FilterText(state.filterOn), u"F6 - Filtro (Ativado)"_s);
    // by due date; the title due on the last day is inside, neither the
    // unregistered supplier's nor the one without an invoice number is listed
    EXPECT_EQ(numbers(*l), (QStringList{u"A-2"_s, u"A-1"_s}));
    EXPECT_EQ(l->rows().rows.at(0).value(u"razsoc"_s).toString(), u"ACME DISTRIBUIDORA"_s);
    EXPECT_EQ(l->rows().rows.at(0).value(u"Apelido"_s).toString(), u"LOJA 1"_s);

    // an account bound drops the titles without an account
    criteria.accountFrom = u"3"_s;
    l->Ativa_Consulta_ContaPagar();
    // The lower bound 3 admits A-2, whose account number is 3.01. A-1 has no account and drops
    // out.
    EXPECT_EQ(numbers(*l), QStringList{u"A-2"_s});
    // A lower bound of 0 counts as no bound: the next query lists A-1 again although it has no
    // account.
    criteria.accountFrom = u"0"_s;

    // the company code matches as a part of Codemp; a bad period leaves the rows
    criteria.companyCode = u"01"_s;
    l->Ativa_Consulta_ContaPagar();
    EXPECT_EQ(numbers(*l).size(), 2);
    criteria.periodEnd = u"31/02/2025"_s;
    l->Ativa_Consulta_ContaPagar();
    // The 31st of February is refused before the query, so the two rows are those of the query
    // before it.
    EXPECT_EQ(numbers(*l).size(), 2);
    EXPECT_TRUE(responder->lastText().contains(u"NÃO É UMA DATA VÁLIDA"_s));
    // The period has to be valid again here, because RememberAndReload below runs the query once
    // more.
    criteria.periodEnd = u"31/03/2025"_s;

    // sort by title, then back on the remembered title after a reload
    l->Ordena_Lista(payables::ColTitle);
    EXPECT_EQ(numbers(*l), (QStringList{u"A-1"_s, u"A-2"_s}));
    l->setCurrent(1);
    l->RememberAndReload();
    // The list is sorted by title now, so A-2 is the second row. The reload must keep both that
    // order and the current title.
    EXPECT_EQ(l->currentRow()->value(u"NUMDPL"_s).toString(), u"A-2"_s);
    // "Vlr.Pago" keeps the order
    l->Ordena_Lista(payables::ColPaid);
    EXPECT_EQ(numbers(*l), (QStringList{u"A-1"_s, u"A-2"_s}));
}

TEST_F(PayablesScreens, RowColoursFollowWhatIsPaidAndTheDueDate)
{
    const QDate today(2025, 3, 15);
    struct Case {
        QDate due;
        Money paid;
        payables::RowState state;
    };
    // The edges are what matter: a title due today is still open, one due yesterday is overdue,
    // and one paid in full is paid however long ago it fell due. All three dates lie in March
    // 2025, the month the list is opened on.
    const QList<Case> cases{{today.addDays(-1), Money(), payables::RowState::Overdue},
                            {today, Money(), payables::RowState::Open},
                            {today.addDays(-10), units(100), payables::RowState::Paid}};
    for (const Case& c : cases) {
        const int id = payable(u"C"_s + c.due.toString(u"dd"_s), c.due, units(100));
        // Only the amount is written and status is left alone, so the paid state has to come from
        // vlrpag reaching the title's value.
        sql(u"update Duppag set vlrpag = ? where idxctp = ?"_s, {m(c.paid), id});
    }
    auto l = list(today);
    for (const Case& c : cases)
        for (const QSqlRecord& r : l->rows().rows) {
            // Rows are matched to their cases by due date, which works because the three dates
            // differ; two cases with the same date would be checked against each other's state.
            if (db::toDate(r.value(u"DTAVCT"_s)) == c.due) {
                EXPECT_EQ(payables::StateOf(r, today), c.state) << c.due.toString().toStdString();
            }
        }
}

TEST_F(PayablesScreens, ForecastCopiesFallOnTheDueDayOrTheMonthsLastDay)
{
    payable(u"ALUG-31"_s, QDate(2024, 10, 31), units(1500));
    auto l = list(QDate(2024, 10, 1));
    ASSERT_EQ(l->rows().count(), 1);
    // Both end months are included: November, December, January and February make four copies of
    // the one title, across the change of year.
    EXPECT_EQ(l->WriteForecast({0}, {11, 2024}, {2, 2025}), 4);
    // The original is the first title of a fresh database and has id 1, so the condition leaves
    // just the copies.
    const QList<QSqlRecord> copies = db::fetchAll(db(), u"select dtavct, Obs, status, vlrtit, Numdpl from Duppag where idxctp > 1 order by dtavct"_s);
    ASSERT_EQ(copies.size(), 4);
    // Each month starts again from the original's day 31. November is cut to the 30th, yet
    // December is back on the 31st; counting on from the previous copy would have kept the 30th.
    const QList<QDate> expected{QDate(2024, 11, 30), QDate(2024, 12, 31), QDate(2025, 1, 31), QDate(2025, 2, 28)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(db::toDate(copies.at(i).value(0)), expected.at(i));
        EXPECT_EQ(copies.at(i).value(1).toString(), u"PROVISÃO-ALUGUEL"_s);
        EXPECT_EQ(copies.at(i).value(2).toInt(), 0);
        EXPECT_EQ(Money::fromDb(copies.at(i).value(3)), units(1500));
        EXPECT_EQ(copies.at(i).value(4).toString(), u"ALUG-31"_s);
    }
    // The audit rows name the title copied from, id 1, and not the new copies, so the same text is
    // found four times.
    EXPECT_EQ(auditTexts().filter(u"Provisionando Conta a Pagar - Emp.: 0001 Forn.: F1 Vlr.: 1500 idxctp: 1"_s).size(), 4);
    // a final month before the first in the same year writes nothing
    EXPECT_EQ(l->WriteForecast({0}, {5, 2025}, {3, 2025}), 0);

    // the dialog's month texts
    struct Month {
        const char* text;
        bool ok;
    };
    // The month must lie between 01 and 12 and the year needs its four digits: 11/24 is refused
    // although its month is valid.
    for (const Month& c : {Month{"11/2024", true}, Month{"13/2024", false}, Month{"00/2025", false}, Month{"11/24", false},
                           Month{"ab/2025", false}})
        EXPECT_EQ(payables::ForecastMonthOf(QString::fromLatin1(c.text)).has_value(), c.ok) << c.text;
}

TEST_F(PayablesScreens, DeleteAuthoriseAndSettleRefuseWhatTheyMayNotTouch)
{
    payable(u"D-1"_s, QDate(2025, 3, 5), units(100), false);
    payable(u"D-2"_s, QDate(2025, 3, 6), units(100), true);
    payable(u"D-3"_s, QDate(2025, 3, 7), units(100), false);
    auto l = list(QDate(2025, 3, 1));
    ASSERT_EQ(l->rows().count(), 3);

    // one authorised among three: nothing is deleted
    EXPECT_FALSE(l->DeleteTitles({0, 1, 2}));
    // The check runs over the whole selection before anything is removed, so D-2, in the middle,
    // also keeps D-1 from being deleted.
    EXPECT_TRUE(responder->lastText().contains(u"TÍTULO JÁ AUTORIZADO OU PAGO!!!"_s));
    EXPECT_EQ(count(u"Duppag"_s), 3);
    // answered No, nothing either; Yes deletes the two with their audit rows
    responder->no();
    // Positions 2 and 0 are D-3 and D-1, the two titles not authorised. The answer is No here, so
    // the same call can be repeated below with Yes on an unchanged list.
    EXPECT_FALSE(l->DeleteTitles({2, 0}));
    responder->yes();
    EXPECT_TRUE(l->DeleteTitles({2, 0}));
    EXPECT_EQ(numbers(*l), QStringList{u"D-2"_s});
    EXPECT_EQ(auditTexts().filter(u"Excl. Conta a Pagar - Emp.: 0001 Forn.: F1 Vlr.: 100 idxCTP: "_s).size(), 2);

    // a settled title keeps the dialog closed; an unauthorised one too
    sql(u"update Duppag set status = 1, vlrpag = 100"_s);
    // D-2 is the single row left, so the update needs no condition. The list must read it again,
    // since its commands judge the title by the row they hold.
    l->Ativa_Consulta_ContaPagar();
    EXPECT_FALSE(l->PrepareSettlement({0}));
    EXPECT_EQ(responder->lastText(), u"TÍTULO JÁ PAGO!!!"_s);
    // a paid title is not authorised or unauthorised
    l->ToggleAuthorisation({0});
    EXPECT_TRUE(responder->lastText().contains(u"TÍTULO JÁ AUTORIZADO E PAGO!!!"_s));
    sql(u"update Duppag set status = 0, vlrpag = 0, autorizado = 0"_s);
    // Without this reload the toggle below would find the stored title different from the one in
    // the list and refuse it.
    l->Ativa_Consulta_ContaPagar();
    EXPECT_FALSE(l->PrepareSettlement({0}));
    EXPECT_TRUE(responder->lastText().startsWith(u"TÍTULO NÃO AUTORIZADO A SER PAGO!!!\r\nTÍTULO: D-2 Forn.: ACME DISTRIBUIDORA"_s));
    l->ToggleAuthorisation({0});
    // The same command authorises and withdraws: the stored flag was 0, so it becomes 1. The id 2
    // in the audit text is D-2's, the second title stored.
    EXPECT_EQ(value(u"select autorizado from Duppag"_s).toInt(), 1);
    EXPECT_TRUE(auditTexts().contains(u"Autorizando Conta a Pagar - Emp.: 0001 Forn.: F1 Vlr.: 100 IDXCTP:2"_s));
}

// Delete, F7 and F9 work on the titles as the list showed them: one
// authorised, paid or deleted by another workstation since is refused with
// its name and left as that workstation wrote it.
TEST_F(PayablesScreens, ListCommandsRefuseATitleAnotherWorkstationChanged)
{
    enum Command { Delete, Authorise, Reverse };
    struct Case {
        Command command;
        const char* before;     // the state the list reads
        const char* elsewhere;  // what the other workstation wrote after it
        const char* says;
    };
    const Case cases[]{
        {Delete, "update Duppag set autorizado = 0", "update Duppag set autorizado = 1", "O TÍTULO A PAGAR E-1 FOI ALTERADO EM OUTRA ESTAÇÃO"},
        {Delete, "update Duppag set autorizado = 0", "update Duppag set vlrpag = 10", "O TÍTULO A PAGAR E-1 FOI ALTERADO EM OUTRA ESTAÇÃO"},
        {Authorise, "update Duppag set autorizado = 0", "update Duppag set autorizado = 1", "O TÍTULO A PAGAR E-1 FOI ALTERADO EM OUTRA ESTAÇÃO"},
        {Reverse, "update Duppag set vlrpag = 100, status = 1", "update Duppag set vlrpag = 0, status = 0",
         "O TÍTULO A PAGAR E-1 FOI ALTERADO EM OUTRA ESTAÇÃO"},
        {Reverse, "update Duppag set vlrpag = 100, status = 1", "delete from Duppag", "O TÍTULO A PAGAR E-1 FOI EXCLUÍDO EM OUTRA ESTAÇÃO"},
    };
    // A case first brings the title into the state its command accepts, lets the list read it, and
    // only then changes it underneath. Reversed, the list would already know the change and would
    // refuse for another reason or not at all.
    for (const Case& c : cases) {
        sql(u"delete from Duppag"_s);
        payable(u"E-1"_s, QDate(2025, 3, 5), units(100));
        // payable() stores an authorised title, which Delete would turn down anyway. The cases for
        // Delete and Authorise therefore withdraw the authorisation first, and those for Reverse
        // make the title a paid one.
        sql(QString::fromUtf8(c.before));
        auto l = list(QDate(2025, 3, 1));
        ASSERT_EQ(l->rows().count(), 1) << c.elsewhere;
        const int audits = int(auditTexts().size());
        // the test's own connection is the other workstation
        sql(QString::fromUtf8(c.elsewhere));
        // What the other workstation left is read before the command runs and compared afterwards;
        // after a deletion it is an empty list, and the title must not come back.
        const QList<QSqlRecord> written = db::fetchAll(db(), u"select vlrpag, status, autorizado from Duppag"_s);
        // A Yes is ready for a confirmation question, so that a title left untouched is due to the
        // refusal and not to a No.
        responder->yes();
        switch (c.command) {
        case Delete: EXPECT_FALSE(l->DeleteTitles({0})); break;
        case Authorise: l->ToggleAuthorisation({0}); break;
        case Reverse: l->ReverseSettlements({0}); break;
        }
        // The refusal is looked for among all the boxes shown, not just in the last one.
        EXPECT_TRUE(responder->texts().join(u" | "_s).contains(QString::fromUtf8(c.says)))
            << c.elsewhere << ": " << responder->texts().join(u" | "_s).toStdString();
        const QList<QSqlRecord> now = db::fetchAll(db(), u"select vlrpag, status, autorizado from Duppag"_s);
        ASSERT_EQ(now.size(), written.size()) << c.elsewhere;
        for (int i = 0; i < now.size(); ++i)
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(now.at(i).value(f).toString(), written.at(i).value(f).toString()) << c.elsewhere << " column " << f;
        // A refused command must not leave an audit row either, as that would record a change that
        // did not happen.
        EXPECT_EQ(int(auditTexts().size()), audits) << c.elsewhere;
    }
}

TEST_F(PayablesScreens, SettlementHandsOverTheBalanceOfAPartPaidTitle)
{
    const int part = payable(u"P-1"_s, QDate(2025, 3, 5), units(100));
    sql(u"update Duppag set vlrpag = ? where idxctp = ?"_s, {m(units(40)), part});
    const int whole = payable(u"P-2"_s, QDate(2025, 3, 6), units(200));
    sql(u"update Duppag set Vlrjur = ?, Vlrcar = ?, vlrdes = ? where idxctp = ?"_s, {m(units(5)), m(units(2)), m(units(1)), whole});
    // Both titles get the same charges, 5 interest, 2 notary and 1 discount, so the context shows
    // whose charges were handed over.
    sql(u"update Duppag set Vlrjur = ?, Vlrcar = ?, vlrdes = ? where idxctp = ?"_s, {m(units(5)), m(units(2)), m(units(1)), part});
    auto l = list(QDate(2025, 3, 1));
    ASSERT_TRUE(l->PrepareSettlement({0, 1}));
    const settlement::Context& c = settlement::Context::instance();
    EXPECT_EQ(c.mode, 1);
    // 100 + 5 + 2 - 1 - 40 open of the first, the face value and charges of the second
    EXPECT_EQ(c.open, units(66) + units(200));
    // A single title's charges arrive, not 10, 4 and 2. Those of the part-paid title are already
    // inside its 66; handing them over again would count them twice. The two titles together owe
    // 66 + 200 + 5 + 2 - 1 = 272.
    EXPECT_EQ(c.interest, units(5));
    EXPECT_EQ(c.notary, units(2));
    EXPECT_EQ(c.discount, units(1));
}

TEST_F(PayablesScreens, ModeOnePaysWholeTitlesFirstAndTheRestOnTheNext)
{
    // The cash account must exist before Confirm, which refuses a code that is not registered.
    fin().InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, QDate(2025, 1, 1), Money(), true);
    const int a = payable(u"M-1"_s, QDate(2025, 3, 5), units(100));
    const int b = payable(u"M-2"_s, QDate(2025, 3, 6), units(100));
    auto l = list(QDate(2025, 3, 1));
    ASSERT_TRUE(l->PrepareSettlement({0, 1}));
    // The dialog spreads the amount in the order of this list, and the last row is also given as
    // the current one, whose due date decides the days late.
    QList<QSqlRecord> rows{l->rows().rows.at(0), l->rows().rows.at(1)};
    settlement::SettlementDialog d(nucleo(), fin(), session(), rows, rows.last());
    d.Open(QDate(2025, 3, 20), true);
    EXPECT_EQ(d.total(), units(200));
    ASSERT_TRUE(d.LeaveDate(u"20/03/2025"_s));
    // Counted from M-2, the current row, due on 06/03: 20 - 6 = 14. M-1, due a day earlier, would
    // give 15. No interest is added for these days here, so the total proposed stays at 200.
    EXPECT_EQ(d.daysLate(), 14);
    EXPECT_EQ(d.EnterPaid(), units(200));
    EXPECT_FALSE(d.LeavePaid(u"250,00"_s));
    EXPECT_EQ(responder->lastText(), u"VALOR INFORMADO SUPERIOR AO SALDO. FAVOR CORRIGIR"_s);
    // After a refused amount the field can be entered again; 150 of the 200 is allowed and leaves
    // a difference of 50.
    ASSERT_TRUE(d.LeavePaid(u"150,00"_s));
    EXPECT_EQ(d.difference(), units(50));
    ASSERT_TRUE(d.Confirm(u"0001"_s, u"001"_s, u"DOC9"_s, u" PAGO"_s));

    auto paid = [&](int id) { return row(u"select vlrpag, status, Codpag, Numdoc1, dtapag from Duppag where idxctp = ?"_s, {id}); };
    // The 150 covers M-1 with 100, which is marked settled. The remaining 50 goes to M-2, whose
    // status stays 0, so it remains open for another payment.
    EXPECT_EQ(Money::fromDb(paid(a).value(0)), units(100));
    EXPECT_EQ(paid(a).value(1).toInt(), 1);
    EXPECT_EQ(paid(a).value(2).toString(), u"0001"_s);
    EXPECT_EQ(paid(a).value(3).toString(), u"DOC9"_s);
    EXPECT_EQ(db::toDate(paid(a).value(4)), QDate(2025, 3, 20));
    EXPECT_EQ(Money::fromDb(paid(b).value(0)), units(50));
    EXPECT_EQ(paid(b).value(1).toInt(), 0);
    // one cash-book debit per title, linked to it
    const QList<QSqlRecord> entries = db::fetchAll(db(), u"select idxCP, VlrDebito, Descri from tbMovCaixaEmpresa order by Numlan"_s);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).value(0).toInt(), a);
    EXPECT_EQ(Money::fromDb(entries.at(0).value(1)), units(100));
    // The text is built from the title number, its due date and the supplier's name, so the entry
    // can be recognised in the cash book.
    EXPECT_EQ(entries.at(0).value(2).toString(), u"TIT: M-1 05/03/2025 - ACME DISTRIBUIDORA"_s);
    EXPECT_EQ(Money::fromDb(entries.at(1).value(1)), units(50));
    // The audit gives the title's full value and beside it the part paid now, 100 and 50 for M-2.
    EXPECT_TRUE(auditTexts().contains(u"Baixando Conta a Pagar - Emp.: 0001 Forn.: F1 Vlr.: 100; Desconto: 0; Juros: 0; Cartório: 0; "
                                      "Valor Pago:  50 IDXCTP:2"_s));
}

TEST_F(PayablesScreens, ModeOneDiscountIsSpreadAndAFailureWritesNothing)
{
    fin().InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, QDate(2025, 1, 1), Money(), true);
    payable(u"X-1"_s, QDate(2025, 3, 5), units(100));
    payable(u"X-2"_s, QDate(2025, 3, 6), units(100));
    sql(u"update Duppag set vlrdes = ?"_s, {m(units(5))});
    auto l = list(QDate(2025, 3, 1));
    // The positions are given in the reverse of the list's order, and the rows below follow the
    // same order; this is the selection order the settlement has to keep.
    ASSERT_TRUE(l->PrepareSettlement({1, 0}));
    QList<QSqlRecord> rows{l->rows().rows.at(1), l->rows().rows.at(0)};
    {
        settlement::SettlementDialog d(nucleo(), fin(), session(), rows, rows.last());
        d.Open(QDate(2025, 3, 5), true);
        // Two titles of 100 less a discount of 5 on each: 200 - 10 = 190.
        EXPECT_EQ(d.total(), units(190));
        ASSERT_TRUE(d.LeavePaid(u"190,00"_s));
        // a cash account not registered is refused
        EXPECT_FALSE(d.Confirm(u"0002"_s, u"001"_s, QString(), QString()));
        EXPECT_TRUE(responder->lastText().contains(u"0002"_s));
        // the second title's observation cannot take the note: nothing of the two is written
        sql(u"update Duppag set Obs = ? where Numdpl = 'X-1'"_s, {QString(250, u'O')});
        // X-1 is the second in order, so the failure comes after X-2 had its turn. The two zero
        // counts below show that X-2's settlement and its cash-book entry were taken back as well.
        EXPECT_FALSE(d.Confirm(u"0001"_s, u"001"_s, QString(), u" PAGO NO CAIXA"_s));
        EXPECT_TRUE(responder->lastText().contains(u"A BAIXA NÃO FOI GRAVADA"_s));
        EXPECT_EQ(value(u"select count(*) from Duppag where vlrpag > 0"_s).toInt(), 0);
        EXPECT_EQ(count(u"tbMovCaixaEmpresa"_s), 0);
        sql(u"update Duppag set Obs = 'ALUGUEL'"_s);
        // The same dialog is confirmed again without entering the amount anew: a failed attempt
        // keeps what was typed, so the user can correct the cause and press OK again.
        ASSERT_TRUE(d.Confirm(u"0001"_s, u"001"_s, QString(), QString()));
    }
    // in the order selected: X-2 first, paid whole with its share of the discount
    const QList<QSqlRecord> t = db::fetchAll(db(), u"select Numdpl, vlrpag, vlrdes, status from Duppag order by Numdpl"_s);
    for (const QSqlRecord& r : t) {
        // The 190 splits into 95 and 95. With its 5 discount each title reaches its 100 and is
        // marked settled although less than the face value was paid.
        EXPECT_EQ(Money::fromDb(r.value(1)), units(95)) << r.value(0).toString().toStdString();
        EXPECT_EQ(Money::fromDb(r.value(2)), units(5));
        EXPECT_EQ(r.value(3).toInt(), 1);
    }
    // The amounts are equal, so just the cash book tells the order: its first entry belongs to id
    // 2, X-2.
    EXPECT_EQ(value(u"select idxCP from tbMovCaixaEmpresa order by Numlan limit 1"_s).toInt(), 2);
}

// The titles are settled as the list showed them: one paid in part, re-
// charged or deleted by another workstation since refuses the whole
// settlement, naming the title, and nothing is written.
TEST_F(PayablesScreens, ModeOneRefusesATitleAnotherWorkstationChanged)
{
    fin().InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, QDate(2025, 1, 1), Money(), true);
    struct Case {
        const char* elsewhere;
        const char* says;
    };
    // The changes cover the three ways a title can differ from the row read: its payment, its
    // charges, and its being gone. They all hit C-2, the second in order, so that C-1 shows
    // whether anything was kept.
    const Case cases[]{{"update Duppag set vlrpag = 30 where Numdpl = 'C-2'", "O TÍTULO A PAGAR C-2 FOI ALTERADO EM OUTRA ESTAÇÃO"},
                       {"update Duppag set Vlrjur = 4 where Numdpl = 'C-2'", "O TÍTULO A PAGAR C-2 FOI ALTERADO EM OUTRA ESTAÇÃO"},
                       {"delete from Duppag where Numdpl = 'C-2'", "O TÍTULO A PAGAR C-2 FOI EXCLUÍDO EM OUTRA ESTAÇÃO"}};
    for (const Case& c : cases) {
        sql(u"delete from Duppag"_s);
        payable(u"C-1"_s, QDate(2025, 3, 5), units(100));
        payable(u"C-2"_s, QDate(2025, 3, 6), units(100));
        auto l = list(QDate(2025, 3, 1));
        ASSERT_TRUE(l->PrepareSettlement({0, 1}));
        QList<QSqlRecord> rows{l->rows().rows.at(0), l->rows().rows.at(1)};
        settlement::SettlementDialog d(nucleo(), fin(), session(), rows, rows.last());
        d.Open(QDate(2025, 3, 20), true);
        // The full 200 is paid so that the settlement reaches C-2; with 100 it would end at C-1.
        ASSERT_TRUE(d.LeavePaid(u"200,00"_s));
        // the test's own connection is the other workstation
        sql(QString::fromUtf8(c.elsewhere));
        EXPECT_FALSE(d.Confirm(u"0001"_s, u"001"_s, QString(), QString())) << c.elsewhere;
        EXPECT_TRUE(responder->lastText().startsWith(QString::fromUtf8(c.says))) << responder->lastText().toStdString();
        // C-1 was unchanged and comes first, yet it must stay unpaid: one refused title refuses
        // them all.
        EXPECT_EQ(Money::fromDb(value(u"select vlrpag from Duppag where Numdpl = 'C-1'"_s)), Money()) << c.elsewhere;
        EXPECT_EQ(count(u"tbMovCaixaEmpresa"_s), 0) << c.elsewhere;
    }
}

TEST_F(PayablesScreens, PlanByIntervalOrFixedDay)
{
    using payables::PlanRule;
    struct Case {
        PlanRule rule;
        QDate due;
        QString quantity;
        int interval, day;
        QList<QDate> expected;
        QDate stop;
    };
    // The interval counts days: 10/01 + 30 = 09/02, + 30 = 11/03. The fixed day replaces the day
    // of the due date's month, so 20/11 with day 5 starts on 05/11, earlier than the due date
    // itself, and goes on month by month into the next year. The interval of 30 has no effect
    // there, as 05/12 to 05/01 is 31 days.
    const QList<Case> cases{
        {PlanRule::Interval, QDate(2025, 1, 10), u"03"_s, 30, 1, {QDate(2025, 1, 10), QDate(2025, 2, 9), QDate(2025, 3, 11)}, {}},
        {PlanRule::FixedDay, QDate(2024, 11, 20), u"03"_s, 30, 5, {QDate(2024, 11, 5), QDate(2024, 12, 5), QDate(2025, 1, 5)}, {}},
        {PlanRule::FixedDay, QDate(2024, 12, 20), u"03"_s, 30, 5, {QDate(2024, 12, 5), QDate(2025, 1, 5), QDate(2025, 2, 5)}, {}},
        // a day February does not have stops the plan there
        {PlanRule::FixedDay, QDate(2025, 1, 31), u"03"_s, 30, 31, {QDate(2025, 1, 31)}, QDate(2025, 2, 1)},
    };
    for (const Case& c : cases) {
        payables::PlanInput in;
        in.titleNumber = u"1234"_s;
        in.invoice = u"1234"_s;
        in.issue = QDate(2024, 11, 1);
        in.due = c.due;
        in.quantityText = c.quantity;
        in.rule = c.rule;
        in.interval = c.interval;
        in.fixedDay = c.day;
        in.value = units(100);
        QDate stopped;
        const QList<payables::PlanRow> plan = payables::BuildPlan(in, &stopped);
        // The plan that stops early keeps the instalments made before the stop, here the one of
        // 31/01.
        ASSERT_EQ(plan.size(), c.expected.size()) << c.due.toString().toStdString();
        for (int i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan.at(i).due, c.expected.at(i));
            // The number is the title, a two-digit position and the quantity as it was typed, so
            // 03 gives 1234-01/03.
            EXPECT_EQ(plan.at(i).title, u"1234-0%1/03"_s.arg(i + 1));
            // The value is that of one instalment and is repeated, not divided: three of them make
            // 300.
            EXPECT_EQ(plan.at(i).value, units(100));
        }
        // A stop is reported as the first day of the month lacking the day, 01/02/2025 for day 31.
        // A plan that runs to its end leaves the date null.
        EXPECT_EQ(stopped, c.stop);
    }
}

TEST_F(PayablesScreens, EntrySavesAPlanWholeOrNotAtAll)
{
    payables::PayableEntry e(nucleo(), fin(), session(), payables::PayableEntry::Mode::New, QSqlRecord(), state);
    e.OpenLists();
    // a single company is proposed, and the supplier's account
    payables::PayableEntry::Fields f = e.Initial();
    EXPECT_EQ(f.company, u"0001"_s);
    EXPECT_EQ(e.SupplierAccount(u"F1"_s), u"000101"_s);
    f.supplier = u"F1"_s;
    f.account = u"000101"_s;
    f.titleNumber = u"1234"_s;
    f.invoice = u"1234"_s;
    f.issue = u"02/01/2025"_s;
    f.due = u"10/01/2025"_s;
    f.value = u"100,00"_s;
    // The rule and the interval stay at their defaults, which are the 30-day steps: the third
    // title is stored with 11/03/2025.
    payables::PlanInput in;
    in.titleNumber = f.titleNumber;
    in.invoice = f.invoice;
    in.issue = QDate(2025, 1, 2);
    in.due = QDate(2025, 1, 10);
    in.quantityText = u"03"_s;
    in.value = units(100);
    const QList<payables::PlanRow> plan = payables::BuildPlan(in);

    // the second instalment's number is taken already: nothing is written
    payable(u"1234-02/03"_s, QDate(2025, 2, 9), units(100));
    // The first instalment's number is free and the second's is not. The count of 1 below is the
    // title stored just before, so the first instalment was not written either.
    EXPECT_FALSE(e.Save(f, true, plan, 3).saved);
    EXPECT_TRUE(responder->lastText().startsWith(u"TÍTULO DUPLICADO\r\n\r\nTÍTULO: 1234-02/03\r\nFORNECEDOR: ACME DISTRIBUIDORA"_s));
    EXPECT_EQ(count(u"Duppag"_s), 1);
    sql(u"delete from Duppag"_s);
    ASSERT_TRUE(e.Save(f, true, plan, 3).saved);
    const QList<QSqlRecord> rows = db::fetchAll(db(), u"select Numdpl, dtavct, vlrtit, Tipcob, PlanoConta from Duppag order by dtavct"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2).value(0).toString(), u"1234-03/03"_s);
    EXPECT_EQ(db::toDate(rows.at(2).value(1)), QDate(2025, 3, 11));
    // The test sets no collection type, yet BOL is stored: it comes with the screen's own starting
    // values.
    EXPECT_EQ(rows.at(0).value(3).toString(), u"BOL"_s);
    // the next new title starts with this one's company, supplier and bank
    EXPECT_EQ(state.lastSupplier, u"F1"_s);
    // A second entry screen on the same state object stands for the next new title; what the first
    // save remembered reaches it through that object.
    payables::PayableEntry next(nucleo(), fin(), session(), payables::PayableEntry::Mode::New, QSqlRecord(), state);
    next.OpenLists();
    EXPECT_EQ(next.Initial().account, u"000101"_s);
    // the title number of a new title is checked against the supplier's
    f.titleNumber = u"1234-01/03"_s;
    // The supplier in the fields is still F1, for whom the plan above has just stored 1234-01/03.
    EXPECT_FALSE(next.CheckTitleNumber(f));
    EXPECT_TRUE(responder->lastText().contains(u"ESTE NÚMERO DE TÍTULO JÁ ESTÁ CADASTRADO"_s));
    // the save's checks in their order
    payables::PayableEntry::Fields empty;
    // One missing field is filled at a time, and the focus returned names the next: title number,
    // then account, then company. The order decides which message the user sees first when several
    // are missing.
    EXPECT_EQ(next.Save(empty, false, {}, 0).focus, u"titleNumber"_s);
    empty.titleNumber = u"9"_s;
    EXPECT_EQ(next.Save(empty, false, {}, 0).focus, u"account"_s);
    empty.account = u"000101"_s;
    EXPECT_EQ(next.Save(empty, false, {}, 0).focus, u"company"_s);
    EXPECT_EQ(responder->lastText(), u"VOCÊ PRECISA INFORMAR UMA EMPRESA!!!"_s);
}

TEST_F(PayablesScreens, EditWritesChargesBackAndViewKeepsTheFlag)
{
    const int id = payable(u"E-1"_s, QDate(2025, 3, 5), units(100), false);
    // payable() stores titles with the bookkeeping flag on, so it is switched off here to see that
    // the screen shows it off and a save does not switch it on again.
    sql(u"update Duppag set Vlrjur = ?, Vlrcar = ?, contabil = 0 where idxctp = ?"_s, {m(units(5)), m(units(2)), id});
    auto l = list(QDate(2025, 3, 1));
    payables::PayableEntry e(nucleo(), fin(), session(), payables::PayableEntry::Mode::View, *l->currentRow(), state);
    e.OpenLists();
    payables::PayableEntry::Fields f = e.Initial();
    EXPECT_EQ(f.interest, u"5,00"_s);
    EXPECT_EQ(f.notary, u"2,00"_s);
    EXPECT_FALSE(f.bookkeeping);
    f.observation = u"NOVA OBS"_s;
    f.account = u"000101"_s;
    // The view mode saves too. The interest and notary amounts were turned into texts such as 5,00
    // for the fields and must be the same amounts after the save.
    ASSERT_TRUE(e.Save(f, false, {}, 0).saved);
    const QSqlRecord r = row(u"select Vlrjur, Vlrcar, contabil, Obs from Duppag where idxctp = ?"_s, {id});
    EXPECT_EQ(Money::fromDb(r.value(0)), units(5));
    EXPECT_EQ(Money::fromDb(r.value(1)), units(2));
    EXPECT_EQ(r.value(2).toInt(), 0);
    EXPECT_EQ(r.value(3).toString(), u"NOVA OBS"_s);
}

TEST_F(PayablesScreens, PaymentHistoryListsTheCashBookAndTheStoreCash)
{
    fin().InsertCashAccount(u"0001"_s, QString(), u"BANCO ALFA"_s, QDate(2025, 1, 1), units(1000), false);
    const int id = payable(u"H-1"_s, QDate(2025, 3, 5), units(100));
    const int never = payable(u"H-2"_s, QDate(2025, 3, 6), units(100));
    TdmFinanceiro::CashBookPosting e;
    e.company = u"0001"_s;
    e.account = u"0001"_s;
    e.debit = units(50);
    e.documentDate = QDate(2025, 3, 5);
    e.description = u"TIT: H-1"_s;
    // The link to the title is what the history goes by; H-2 has no movement linked to it and so
    // gets an empty history.
    e.payable = id;
    fin().PostCashBookEntry(e);
    StoreCashMovement s;
    s.company = u"0001"_s;
    s.date = QDate(2025, 3, 6);
    // Date and time are handed over separately, the time as text, and the history joins them into
    // one date and time, 06/03/2025 10:30.
    s.time = u"10:30:00"_s;
    s.operatorName = u"ANA"_s;
    s.type = u"S"_s;
    s.paymentForm = u"001"_s;
    s.value = units(50);
    s.till = u"01"_s;
    s.note = u"PAGTO H-1"_s;
    s.payable = id;
    fin().PostStoreCashMovement(s);

    fin().OpenTitlePaymentHistory(id, 0);
    const RowSet& h = fin().qryListaPagtos();
    ASSERT_EQ(h.count(), 2);
    // by date: the store movement of 06/03/2025 10:30, then the cash-book entry posted today
    const QSqlRecord& store = h.rows.at(0);
    const QSqlRecord& book = h.rows.at(1);
    EXPECT_EQ(book.value(u"Nomcaixa"_s).toString(), u"BANCO ALFA"_s);
    EXPECT_EQ(book.value(u"Descri"_s).toString(), u"TIT: H-1"_s);
    EXPECT_EQ(Money::fromDb(book.value(u"VlrOperacao"_s)), -units(50));
    // The figure is the entry's own -50: neither the 1000 given when the cash account was created
    // nor the store's 50 is part of it.
    EXPECT_EQ(Money::fromDb(book.value(u"VlrSaldoAtual"_s)), -units(50));
    EXPECT_EQ(store.value(u"Nomcaixa"_s).toString(), u"ANA"_s);
    EXPECT_EQ(store.value(u"Descri"_s).toString(), u"PAGTO H-1"_s);
    EXPECT_EQ(store.value(u"Dtalan"_s).toDateTime(), QDateTime(QDate(2025, 3, 6), QTime(10, 30)));
    EXPECT_EQ(Money::fromDb(store.value(u"VlrOperacao"_s)), -units(50));
    fin().OpenTitlePaymentHistory(never, 0);
    EXPECT_EQ(fin().qryListaPagtos().count(), 0);
}

TEST_F(PayablesScreens, FilterAndSearchSetTheCriteria)
{
    payables::PayablesFilter f(nucleo(), fin(), criteria, state);
    f.OpenLists();
    payables::PayablesFilter::Boxes b;
    payables::PayablesFilter::Values v;
    // The list has to be opened before Initial, since its opening writes the month into the
    // criteria from which the boxes are filled.
    auto l = list(QDate(2025, 3, 1));
    f.Initial(b, v);
    EXPECT_TRUE(b.dueDate);
    EXPECT_EQ(v.periodStart, u"01/03/2025"_s);
    // only the collection type: the indicator stays off though it applies
    b = {};
    b.chargeType = true;
    v.chargeType = u"BOL"_s;
    // The period box is off, so the values take the widest bounds instead; leaving March in them
    // would not give the open end of 31/12/2050 expected below.
    v.periodStart = f.OpenStart();
    v.periodEnd = f.OpenEnd();
    f.Apply(b, v);
    EXPECT_FALSE(state.filterOn);
    EXPECT_EQ(criteria.collectionType, u"BOL"_s);
    EXPECT_EQ(criteria.periodEnd, u"31/12/2050"_s);
    EXPECT_FALSE(criteria.byDueDate);
    // the collection type survives the next opening of the list
    l = list(QDate(2025, 3, 1));
    // Opening the list again sets the period anew but leaves the collection type alone, although
    // the indicator shows the filter as off.
    EXPECT_EQ(criteria.collectionType, u"BOL"_s);

    // the search: its bound, and a choice narrowing the list to the title's day
    payable(u"S-1"_s, QDate(2024, 3, 15), units(100));
    payable(u"S-2"_s, QDate(2024, 3, 16), units(100));
    payables::PayablesSearch s(nucleo(), fin(), criteria, state);
    EXPECT_FALSE(s.ConfirmDueDate(u"32/01/2024"_s));
    EXPECT_EQ(responder->lastText(), u"Data Inválida !!!"_s);
    // An empty date is accepted and means no bound, while an impossible one such as 32/01/2024 is
    // refused.
    ASSERT_TRUE(s.ConfirmDueDate(QString()));
    // The supplier is found regardless of upper and lower case, acme for ACME, and the company by
    // a part of its code, 01 in 0001.
    EXPECT_EQ(s.Search(QString(), QString(), u"acme"_s, u"01"_s), 2);
    EXPECT_EQ(s.Search(QString(), u"S-2"_s, QString(), QString()), 1);
    criteria.collectionType.clear();
    // Position 0 refers to the last search, the one that found S-2 alone. The period becomes that
    // title's due day, which leaves S-1, due a day earlier, outside.
    ASSERT_TRUE(s.Choose(0, *l));
    EXPECT_EQ(criteria.periodStart, u"16/03/2024"_s);
    EXPECT_EQ(numbers(*l), QStringList{u"S-2"_s});
    EXPECT_EQ(l->currentRow()->value(u"NUMDPL"_s).toString(), u"S-2"_s);
}

TEST_F(PayablesScreens, PrintoutsGroupByDueDateWithTheirSums)
{
    payable(u"P-10A"_s, QDate(2025, 3, 10), units(100));
    payable(u"P-10B"_s, QDate(2025, 3, 10), units(200));
    const int paid = payable(u"P-11"_s, QDate(2025, 3, 11), units(1000));
    // P-11 is paid in part, 400 of 1000, so the value, paid and open totals of the printout all
    // differ.
    sql(u"update Duppag set vlrpag = ?, dtapag = ? where idxctp = ?"_s, {m(units(400)), QDateTime(QDate(2025, 3, 11), QTime()), paid});
    auto l = list(QDate(2025, 3, 1));
    const QDir dir(folder());
    for (const bool detailed : {true, false}) {
        const report::Layout layout = detailed ? l->DetailedLayout(u"ALFA COMERCIO LTDA"_s) : l->SummaryLayout(u"ALFA COMERCIO LTDA"_s);
        const QString pdf = dir.filePath(detailed ? u"detalhado.pdf"_s : u"resumido.pdf"_s);
        report::writePdf(layout.render(), pdf, 300);
        // With the variable set to a folder, the PDFs are also copied there to be looked at.
        // QFile::copy does not overwrite, so older copies have to be removed first to see new
        // ones.
        if (const QString shots = qEnvironmentVariable("MARLUNE_SCREENSHOTS"); !shots.isEmpty())
            QFile::copy(pdf, QDir(shots).filePath(QFileInfo(pdf).fileName()));
        const QString text = reporttest::pdfText(pdf);
        EXPECT_TRUE(text.contains(u"CONTAS A PAGAR - GERAL"_s)) << detailed;
        EXPECT_TRUE(text.contains(u"01/03/2025 A 31/03/2025"_s));
        EXPECT_TRUE(text.contains(u"ALFA COMERCIO LTDA"_s));
        EXPECT_TRUE(text.contains(u"F1 - ACME DISTRIBUIDORA"_s));
        // the whole list: 1.300,00 net, 400,00 paid, 900,00 open
        EXPECT_TRUE(text.contains(u"1.300,00"_s));
        EXPECT_TRUE(text.contains(u"900,00"_s));
        if (detailed) {
            // the due day of the 10th sums its two titles
            EXPECT_TRUE(text.contains(u"300,00"_s));
            EXPECT_TRUE(text.contains(u"PGTO.:"_s));
        }
    }
}
