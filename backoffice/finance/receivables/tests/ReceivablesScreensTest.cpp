// The receivables screens' rules: the list's opening and query, the title
// keyed by hand, the due-date extension and the reversal of a receipt, the
// filter and search, a customer's open instalments and their receipt with
// its discounts, vouchers and card title.

#include "backoffice/finance/payables/SettlementDialog.h"
#include "backoffice/finance/receivables/InstalmentSettlement.h"
#include "backoffice/finance/receivables/ReceivableEntry.h"
#include "backoffice/finance/receivables/ReceivablesDialogs.h"
#include "backoffice/finance/receivables/ReceivablesList.h"
#include "backoffice/finance/receivables/ReceivablesPrintouts.h"
#include "backoffice/finance/tests/FinanceFixture.h"
#include "core/access/LoginSession.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/testing/RecordingPageOutput.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// GoogleTest looks for PrintTo when it writes a value into a failure message. This overload shows
// a QString as quoted text, so an empty string is visible as a pair of quotes and a trailing blank
// can be seen.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Four decimals rather than two, so a mismatch caused by an amount that was not rounded to the
// cent shows up in the failure message.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toDecimalString(4).toStdString(); }

// Fixture that seeds companies, payment forms and customers, and offers short cuts around the
// screens. A test normally writes titles with title(), drives a screen object, then reads the
// tables, the audit texts or the responder's last message. Screens share their filter through the
// ReceivablesListState singleton, so a test that edits that state has to run
// Ativa_Consulta_ContaReceber() before it looks at the rows.
class ReceivablesScreens : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // seeding would go on against a fixture that is not ready.
        if (HasFatalFailure())
            return;
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"caixa"_s, u"01"_s);
        for (const char* code : {"0001", "0002"})
            insertRow(u"Empresas"_s, {{u"codemp"_s, QString::fromLatin1(code)}, {u"Razsoc"_s, u"ALFA COMERCIO "_s + QString::fromLatin1(code)},
                                      {u"Nomfan"_s, u"ALFA "_s + QString::fromLatin1(code)}});
        // The three credit types behind the payment forms below: CR bears interest and is flagged
        // as credit, CA is flagged as card and CH as cheque. Tests reach these differences through
        // form codes 010, 020 and 030, never by naming the type.
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CR"_s}, {u"calcularJuros"_s, 1}, {u"TipCred"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CA"_s}, {u"calcularJuros"_s, 0}, {u"TipCart"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CH"_s}, {u"calcularJuros"_s, 0}, {u"TipCheq"_s, 1}});
        // The tests count on both numbers: QTDPRC 10 is the limit that cuts a typed count of 12
        // down to 10, and NUMDIA 10 is the gap in days between the emission, the first due date
        // and the following ones.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"010"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"CODTIP"_s, u"CR"_s}, {u"QTDPRC"_s, 10},
                                {u"NUMDIA"_s, 10}});
        // PERCEN is the fee that comes off a card receipt: 300,00 received through form 020 opens
        // a title of 291,00.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CARTAO VISA"_s}, {u"CODTIP"_s, u"CA"_s}, {u"QTDPRC"_s, 1},
                                {u"NUMDIA"_s, 30}, {u"PERCEN"_s, m(units(3))}});
        // NUMDIA 30 gives the due dates proposed for cheques: an emission on 03/03/2025 proposes
        // 02/04/2025 and then 02/05/2025.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"030"_s}, {u"Descri"_s, u"CHEQUE"_s}, {u"CODTIP"_s, u"CH"_s}, {u"QTDPRC"_s, 3},
                                {u"NUMDIA"_s, 30}});
        // The apostrophe is deliberate: a statement that spliced this name into its text unescaped
        // would break. The account 000201 is what CustomerAccount() is expected to hand to a title
        // keyed by hand.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA D'AVILA"_s}, {u"Cpf"_s, u"52998224725"_s},
                                  {u"idConta"_s, u"000201"_s}});
        // This customer has a Cgc and no Cpf, so the document filter can be tried with fourteen
        // digits as well as eleven.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C2"_s}, {u"Nomcli"_s, u"JOSE"_s}, {u"Cgc"_s, u"11222333000181"_s}});
        // These three objects outlive a test because they belong to the process. Without the
        // reset, a filter, a prepared settlement or an authoriser left by one test would change
        // the result of the next, depending on the order they run in.
        ReceivablesListState::instance() = ReceivablesListState();
        settlement::Context::instance().clear();
        login::session().authoriserName = QString();
    }

    finance::Session session() const { return {u"Marlune"_s, u"ADMIN"_s, u"000"_s}; }

    // A title of the company with its instalments of the values, the first
    // due on the date and each next a month later.
    TdmFinanceiro::TitleKeys title(const QString& company, const QString& customer, const QDate& first, const QList<Money>& values,
                                   const QString& form = u"010"_s, const QString& document = u"000123"_s)
    {
        TdmFinanceiro::ReceivableTitle t;
        t.company = company;
        t.customer = customer;
        t.seller = u"00001"_s;
        t.paymentForm = form;
        t.document = document;
        // Emission is tied to the first due date, which matters to tests that select by emission:
        // a first due date of 30/04/2025 gives an emission on 31/03/2025, still inside March.
        t.emission = first.addDays(-30);
        t.firstDue = first;
        t.count = int(values.size());
        QList<TdmFinanceiro::ReceivableInstalment> in;
        // Instalments are numbered 01, 02 and so on, the form the SQL in the tests compares with.
        // Each due date is counted from the first one and not from the previous one, and addMonths
        // stops at the month's end: from 31/03 the second falls on 30/04.
        for (int i = 0; i < values.size(); ++i) {
            t.value += values.at(i);
            in << TdmFinanceiro::ReceivableInstalment{QString::number(i + 1).rightJustified(2, u'0'), first.addMonths(i), values.at(i), document,
                                                      true, {}, {}};
        }
        // The value is summed in the loop above, so the total can be set only here. Both being
        // equal means the title starts without any charge of its own.
        t.total = t.value;
        return fin().InsertReceivableTitle(t, in, u"Marlune"_s, u"ADMIN"_s);
    }
    std::unique_ptr<receivables::ReceivablesList> list(const QDate& today)
    {
        // Open() reads the rows, so titles have to be inserted before this helper is called or the
        // list queried again afterwards. The date passed chooses the whole month: opening on 01/03
        // already shows an instalment due on 10/03 but not one due on 10/04.
        auto l = std::make_unique<receivables::ReceivablesList>(nucleo(), fin(), session());
        l->Open(today);
        return l;
    }
    QStringList shown(const receivables::ReceivablesList& l, const char* field = "numparc")
    {
        // Texts come out in the order of the list, so one comparison checks both which rows are
        // shown and how they are sorted.
        QStringList out;
        for (const QSqlRecord& r : l.rows().rows)
            out << r.value(QString::fromLatin1(field)).toString();
        return out;
    }
};

// Three titles separate the conditions of the opening query: one with an instalment in and one out
// of the month, one of another company, and one without a customer. The same rows are then queried
// by payment date, by document and sorted.
TEST_F(ReceivablesScreens, TheListOpensOnThisComputersCompanyAndMonth)
{
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 31), {units(100), units(100)});
    title(u"0002"_s, u"C1"_s, QDate(2025, 3, 10), {units(50)}, u"010"_s, u"000900"_s);
    title(u"0001"_s, QString(), QDate(2025, 3, 1), {units(70)}, u"010"_s, u"000777"_s);
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomabv"_s, u"CARLA"_s}});
    auto l = list(QDate(2025, 3, 31));
    const ReceivablesListState& s = ReceivablesListState::instance();
    EXPECT_EQ(s.CompanyCode, u"0001"_s);
    EXPECT_EQ(s.CompanyName, u"ALFA 0001"_s);
    EXPECT_EQ(s.PeriodStart, QDate(2025, 3, 1));
    EXPECT_EQ(s.PeriodEnd, QDate(2025, 3, 31));
    EXPECT_TRUE(s.FilterOn);
    // by due date; the other company's and April's are not shown; a title
    // without customer shows the seller
    EXPECT_EQ(shown(*l, "numlote"), (QStringList{u"000777"_s, u"000123"_s}));
    EXPECT_EQ(l->rows().rows.at(0).value(u"Nomcli"_s).toString(), u"CARLA"_s);
    EXPECT_EQ(l->rows().rows.at(1).value(u"Nomcli"_s).toString(), u"MARIA D'AVILA"_s);
    EXPECT_EQ(Money::fromDb(l->rows().rows.at(1).value(u"vlrAberto"_s)), units(100));

    // a receipt at 18:00 on the last day is inside the period by payment date
    sql(u"update tbContas01 set Dtapag = ?, Vlrpag = ?, Status = 1 where NumLote = '000123' and NumParc = '01'"_s,
        {QDateTime(QDate(2025, 3, 31), QTime(18, 0)), m(units(100))});
    // The two date choices are separate flags, so one is cleared as the other is set. The payment
    // was stamped 18:00 on 31/03; a comparison with midnight at the start of the closing day would
    // lose it.
    ReceivablesListState::instance().ByDueDate = 0;
    ReceivablesListState::instance().ByPaymentDate = 1;
    l->Ativa_Consulta_ContaReceber();
    EXPECT_EQ(shown(*l, "numlote"), QStringList{u"000123"_s});
    // The instalment fell due on 31/03 and is judged as of 01/04, so its due date has passed.
    // Being settled has to win over being late.
    EXPECT_EQ(receivables::StateOf(l->rows().rows.at(0), QDate(2025, 4, 1)), receivables::RowState::Settled);
    // the customer's CPF is matched exactly; a document of another length is no filter
    ReceivablesListState::instance().ByPaymentDate = 0;
    ReceivablesListState::instance().ByDueDate = 1;
    ReceivablesListState::instance().CustomerDocument = u"52998224725"_s;
    l->Ativa_Consulta_ContaReceber();
    EXPECT_EQ(shown(*l, "numlote"), QStringList{u"000123"_s});
    // Nine digits fit neither a CPF of eleven nor a CNPJ of fourteen, so the condition is dropped
    // and both rows return, where an exact match would have found none.
    ReceivablesListState::instance().CustomerDocument = u"529982247"_s;
    l->Ativa_Consulta_ContaReceber();
    EXPECT_EQ(l->rows().count(), 2);
    // sorted by the open amount, the largest first
    l->Ordena_Lista(13);
    // Title 000123 was received in full above and has nothing open any more, so 000777 with its
    // 70,00 comes first although its face value is the smaller.
    EXPECT_EQ(shown(*l, "numlote"), (QStringList{u"000777"_s, u"000123"_s}));
}

// Checks the pure functions for values and weekends first, then the entry screen built on them,
// from the typed fields down to the instalments, the title row, the audit texts and the defaults
// kept for the next title.
TEST_F(ReceivablesScreens, SplitAndDueDatesOfAManualTitle)
{
    struct Split {
        Money total;
        int n, segment;
        QList<Money> expected;
    };
    // The quotient is rounded to the cent and the last instalment absorbs the difference, in
    // either direction: 100,00 in 3 ends with 33,34, while 100,00 in 6 gives five of 16,67, which
    // make 83,35, and leaves 16,65. Segment 6 does not divide at all: 150,00 in 4 means four
    // instalments of 150,00.
    const QList<Split> splits{{units(100), 3, 0, {Money::fromCents(3333), Money::fromCents(3333), Money::fromCents(3334)}},
                              {units(100), 6, 0, {Money::fromCents(1667), Money::fromCents(1667), Money::fromCents(1667), Money::fromCents(1667),
                                                  Money::fromCents(1667), Money::fromCents(1665)}},
                              {units(150), 4, 6, {units(150), units(150), units(150), units(150)}},
                              {units(100), 3, 12, {Money::fromCents(3333), Money::fromCents(3333), Money::fromCents(3334)}}};
    for (const Split& s : splits)
        EXPECT_EQ(receivables::InstalmentValues(s.total, s.n, s.segment), s.expected) << s.n << " " << s.segment;
    // Both weekend days move forward to Monday, never back to Friday, and a working day stays as
    // it is.
    EXPECT_EQ(receivables::OffWeekend(QDate(2025, 3, 15)), QDate(2025, 3, 17));   // Saturday
    EXPECT_EQ(receivables::OffWeekend(QDate(2025, 3, 16)), QDate(2025, 3, 17));   // Sunday
    EXPECT_EQ(receivables::OffWeekend(QDate(2025, 3, 14)), QDate(2025, 3, 14));

    // keyed by hand: 100,00 in 3 with a 10-day form from Wednesday 05/03/2025
    receivables::ReceivableEntry e(nucleo(), fin(), session(), 0);
    // The calls follow the screen's own order: lists, prepared title, typed fields, payment form,
    // count. Choosing the form fills in the first due date from the emission date, so the emission
    // has to be typed before it.
    e.OpenLists();
    receivables::ReceivableEntry::Title t = e.Prepare();
    t.company = u"0001"_s;
    t.customer = u"C1"_s;
    t.account = e.CustomerAccount(u"C1"_s);
    t.emission = u"05/03/2025"_s;
    t.value = u"100,00"_s;
    t.paymentForm = u"010"_s;
    ASSERT_TRUE(e.ChoosePaymentForm(t));
    EXPECT_EQ(t.firstDue, u"17/03/2025"_s);   // 15/03 is a Saturday
    t.count = u"12"_s;
    // Leaving the count field replaces 12 by the form's limit of 10 as well as warning, so the
    // title handed in by reference is changed.
    e.LeaveCount(t);
    EXPECT_EQ(t.count, u"10"_s);
    EXPECT_TRUE(responder->lastText().startsWith(u"Número de parcelas ultrapassou o limite da operação"_s));
    t.count = u"3"_s;
    e.LeaveValueOrPercent(t);
    t.commission = u"-1"_s;
    // A refused confirmation names the field to return to. It stores nothing either: the table
    // holds just the three instalments of the later, accepted confirmation.
    EXPECT_EQ(e.Confirm(t).focus, u"commission"_s);
    EXPECT_TRUE(responder->lastText().endsWith(u"VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR OU IGUAL A ZERO."_s));
    t.commission = u"0,00"_s;
    // A first due date 3651 days ahead is refused. The day to measure from is a parameter, so the
    // check itself does not depend on the clock.
    EXPECT_FALSE(e.CheckFirstDue(QDate::currentDate().addDays(3651).toString(u"dd/MM/yyyy"_s), QDate::currentDate()));
    const auto outcome = e.Confirm(t);
    ASSERT_TRUE(outcome.stored);
    EXPECT_TRUE(outcome.closes);
    const QList<QSqlRecord> rows =
        db::fetchAll(db(), u"select NumParc, Venc, Valor, Codcre, Conta, Status from tbContas01 order by NumParc"_s);
    ASSERT_EQ(rows.size(), 3);
    // Each step of 10 days starts from the first due date after its move off the weekend: 17/03,
    // 27/03, then 06/04, which moves to 07/04. Counting from the unmoved 15/03 would put the
    // second on 25/03.
    const QList<QDate> dues{QDate(2025, 3, 17), QDate(2025, 3, 27), QDate(2025, 4, 7)};   // 06/04 is a Sunday
    const QList<Money> values{Money::fromCents(3333), Money::fromCents(3333), Money::fromCents(3334)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i).value(0).toString(), u"0%1"_s.arg(i + 1));
        EXPECT_EQ(db::toDate(rows.at(i).value(1)), dues.at(i));
        EXPECT_EQ(Money::fromDb(rows.at(i).value(2)), values.at(i));
        // A missing seller is stored as one blank, not as null or an empty text, so a query for
        // titles without seller has to look for that blank.
        EXPECT_EQ(rows.at(i).value(3).toString(), u" "_s);   // no seller
        EXPECT_EQ(rows.at(i).value(4).toString(), u"000201"_s);
    }
    const QSqlRecord head = row(u"select qtdParc, Vlrtot, Numtit, Codcre from tbContas00"_s);
    EXPECT_EQ(head.value(0).toInt(), 3);
    EXPECT_EQ(Money::fromDb(head.value(1)), units(100));
    EXPECT_EQ(head.value(2).toString(), u"0000000001"_s);
    // The audit gets one text for each instalment, not one for the title, hence three.
    EXPECT_EQ(auditTexts().filter(u"Ins. a Título a Receber - Emp.:0001 Cliente:C1"_s).size(), 3);
    // the next title starts with this one's company and emission date
    EXPECT_EQ(ReceivablesListState::instance().EntryCompany, u"0001"_s);
    EXPECT_EQ(ReceivablesListState::instance().EntryEmissionDate, u"05/03/2025"_s);
}

// With a cheque form the instalments are not generated at once. KeyCheque() stores one on each
// call, proposes the next due date and reports that the screen closes when the count has been
// reached.
TEST_F(ReceivablesScreens, ChequesAreKeyedOneByOne)
{
    receivables::ReceivableEntry e(nucleo(), fin(), session(), 0);
    e.OpenLists();
    receivables::ReceivableEntry::Title t = e.Prepare();
    t.company = u"0001"_s;
    t.customer = u"C1"_s;
    t.account = u"000201"_s;
    t.emission = u"03/03/2025"_s;
    t.value = u"100,00"_s;
    t.paymentForm = u"030"_s;
    ASSERT_TRUE(e.ChoosePaymentForm(t));
    ASSERT_TRUE(e.chequeForm());
    t.count = u"2"_s;
    // 30 days after the emission on 03/03/2025. The proposal moves on only after a cheque is
    // stored, so the refused entry without a number just below leaves it unchanged.
    EXPECT_EQ(e.chequeDue(), QDate(2025, 4, 2));
    EXPECT_EQ(e.KeyCheque(t, QString(), u"02/04/2025"_s).focus, u"chequeNumber"_s);
    auto first = e.KeyCheque(t, u"850001"_s, u"02/04/2025"_s);
    EXPECT_TRUE(first.stored);
    EXPECT_FALSE(first.closes);
    EXPECT_EQ(e.chequeDue(), QDate(2025, 5, 2));
    // The date typed differs from the proposed 02/05/2025 and is the one stored. This second
    // cheque reaches the count of 2, so the outcome closes the screen.
    const auto second = e.KeyCheque(t, u"850002"_s, u"05/05/2025"_s);
    EXPECT_TRUE(second.closes);
    const QList<QSqlRecord> rows = db::fetchAll(db(), u"select NumParc, NumLote, Venc, Valor, Conta from tbContas01 order by NumParc"_s);
    ASSERT_EQ(rows.size(), 2);
    // For cheques NumLote carries the number of the cheque itself, so the instalments of one title
    // differ in it. The value is still the split of the total, 100,00 in 2.
    EXPECT_EQ(rows.at(0).value(1).toString(), u"850001"_s);
    EXPECT_EQ(Money::fromDb(rows.at(0).value(3)), units(50));
    EXPECT_EQ(rows.at(1).value(1).toString(), u"850002"_s);
    EXPECT_EQ(db::toDate(rows.at(1).value(2)), QDate(2025, 5, 5));
    // The account given in the title is not copied to cheque instalments; the column stays empty.
    EXPECT_EQ(rows.at(1).value(4).toString(), QString());
    // Both calls add to the same title: the first one creates its row and the second must not
    // create another.
    EXPECT_EQ(count(u"tbContas00"_s), 1);
}

// An instalment that came from a sale has a second row in tbContasReceber with its own due date.
// The two have to move together, or the sale would keep showing the old date.
TEST_F(ReceivablesScreens, ExtensionMovesTheInstalmentAndItsSalePlanRow)
{
    const auto k = title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100)});
    // Two plan rows of the same document are inserted, so a change that matched on the document
    // alone and forgot the instalment number would also move 02 and be noticed.
    for (const auto& [parc, due] : {std::pair{u"01"_s, QDate(2025, 3, 10)}, std::pair{u"02"_s, QDate(2025, 4, 10)}})
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, QDateTime(QDate(2025, 2, 10), QTime())},
                                         {u"numparc"_s, parc}, {u"valparc"_s, m(units(100))}, {u"dtavct"_s, QDateTime(due, QTime())},
                                         {u"codope"_s, u"010"_s}, {u"Codcli"_s, u"C1"_s}});
    auto l = list(QDate(2025, 3, 1));
    ASSERT_EQ(l->rows().count(), 1);
    ASSERT_TRUE(l->ExtensionAllowed());
    // Commands on the list take row positions, not keys. Position 0 is instalment 01, since 02 is
    // due in April and lies outside the period shown.
    l->ExtendDueDate({0}, QDate(2025, 3, 25));
    EXPECT_EQ(db::toDate(value(u"select Venc from tbContas01 where idxcr1 = ?"_s, {k.instalmentId})), QDate(2025, 3, 25));
    EXPECT_EQ(db::toDate(value(u"select dtavct from tbContasReceber where numparc = '01'"_s)), QDate(2025, 3, 25));
    EXPECT_EQ(db::toDate(value(u"select dtavct from tbContasReceber where numparc = '02'"_s)), QDate(2025, 4, 10));
    EXPECT_TRUE(auditTexts().contains(u"Prorrogando data de vencimento a Conta a Receber - Emp.:0001 Cliente:C1 Vendedor:00001 Vlr.:100 Num.:000123"_s));
    // a settled instalment is not extended
    sql(u"update tbContas01 set Status = 1"_s);
    // ExtensionAllowed() judges the rows as loaded, so the list is queried again for the new
    // status to count.
    l->Ativa_Consulta_ContaReceber();
    EXPECT_FALSE(l->ExtensionAllowed());
    EXPECT_TRUE(responder->lastText().startsWith(u"PRORROGAÇÃO DE TÍTULO (F10)"_s));
}

// Delete, reverse and extend work on rows as the list showed them: a
// receipt, a reversal or a deletion by another workstation since refuses
// the command, naming the instalment, and leaves the row as that
// workstation wrote it.
TEST_F(ReceivablesScreens, ListCommandsRefuseARowAnotherWorkstationChanged)
{
    enum Command { Delete, Reverse, Extend };
    struct Case {
        Command command;
        bool receivedFirst;     // the row was listed with a receipt
        const char* elsewhere;  // what the other workstation did after the list was read
        const char* says;
    };
    // Each change is one that would make the command wrong: deleting an instalment with 40,00
    // received, deleting one that is gone, reversing a receipt already undone, and extending one
    // already settled.
    const Case cases[]{
        {Delete, false, "update tbContas01 set Vlrpag = 40, Saldo = 60", "FOI ALTERADA EM OUTRA ESTAÇÃO"},
        {Delete, false, "delete from tbContas01", "FOI EXCLUÍDA EM OUTRA ESTAÇÃO"},
        {Reverse, true, "update tbContas01 set Vlrpag = 0, Saldo = 100, Status = 0", "FOI ALTERADA EM OUTRA ESTAÇÃO"},
        {Extend, false, "update tbContas01 set Vlrpag = 100, Saldo = 0, Status = 1", "FOI ALTERADA EM OUTRA ESTAÇÃO"},
    };
    for (const Case& c : cases) {
        // Both tables are emptied for each case because the statements in the cases have no where
        // clause; they rely on there being a single instalment.
        sql(u"delete from tbContas01"_s);
        sql(u"delete from tbContas00"_s);
        const auto k = title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)});
        if (c.receivedFirst)
            sql(u"update tbContas01 set Vlrpag = 100, Saldo = 0, Status = 1"_s);
        auto l = list(QDate(2025, 3, 1));
        ASSERT_EQ(l->rows().count(), 1);
        // Counted after the title is created, so its own audit text is not mistaken for one
        // written by the refused command.
        const int audits = int(auditTexts().size());
        // the test's own connection is the other workstation
        sql(QString::fromUtf8(c.elsewhere));
        // Taken after the other workstation's change, so the comparison below proves that the
        // command did not write over that change. In the deletion case both readings are empty.
        const QList<QSqlRecord> before = db::fetchAll(db(), u"select Valor, Vlrpag, Status, Venc from tbContas01"_s);
        // The confirmation is answered with yes, so a command that stops does so because the row
        // changed and not because the user declined.
        responder->yes();
        switch (c.command) {
        case Delete: EXPECT_FALSE(l->DeleteCurrent()); break;
        case Reverse: l->ReverseReceipts({0}); break;
        case Extend: l->ExtendDueDate({0}, QDate(2025, 3, 25)); break;
        }
        EXPECT_TRUE(responder->lastText().contains(QString::fromUtf8(c.says))) << c.elsewhere << " | " << responder->lastText().toStdString();
        EXPECT_TRUE(responder->lastText().contains(u"A PARCELA 01 DO TÍTULO "_s + k.titleNumber)) << responder->lastText().toStdString();
        const QList<QSqlRecord> after = db::fetchAll(db(), u"select Valor, Vlrpag, Status, Venc from tbContas01"_s);
        ASSERT_EQ(after.size(), before.size()) << c.elsewhere;
        for (int i = 0; i < after.size(); ++i)
            for (int f = 0; f < 4; ++f)
                EXPECT_EQ(after.at(i).value(f), before.at(i).value(f)) << c.elsewhere << " column " << f;
        EXPECT_EQ(int(auditTexts().size()), audits) << c.elsewhere;
    }
}

// The editor works on the instalment that fin() loaded last, so each round is LoadInstallment(),
// Load(), change the fields, Save(). The flag of Save() chooses between this instalment alone and
// the open ones of its title.
TEST_F(ReceivablesScreens, InstalmentEditorWritesOneOrEveryOpenInstalment)
{
    const auto k = title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100), units(100)});
    sql(u"update tbContas01 set CodCob = '00007', Conta = '000201' where Numtit = ?"_s, {k.titleNumber});
    const int second = value(u"select idxcr1 from tbContas01 where Numtit = ? and NumParc = '02'"_s, {k.titleNumber}).toInt();
    receivables::InstalmentEditor ed(nucleo(), fin(), session());

    // one instalment: the charges, note, and the account and collector left
    // empty are written; its value stays
    ASSERT_TRUE(fin().LoadInstallment(second));
    receivables::InstalmentEditor::Fields f = ed.Load();
    EXPECT_TRUE(f.editable);
    EXPECT_EQ(f.collector, u"00007"_s);
    // A changed value is typed on purpose in the round that saves one instalment: the fine, the
    // note and the emptied fields are written, but the value must remain 100,00.
    f.value = u"80,00"_s;
    f.fine = u"5,00"_s;
    f.account.clear();
    f.collector.clear();
    f.note = u"COBRAR NA LOJA"_s;
    ASSERT_TRUE(ed.Save(f, false));
    // Reads the database again at each call, so an assertion never sees a row from before the last
    // save. Inside this test it hides the fixture's function of the same name.
    const auto row = [&](const char* parc) {
        return db::fetchOne(db(), u"select Valor, Protesto, Conta, CodCob, Historico from tbContas01 where Numtit = ? and NumParc = ?"_s,
                            {k.titleNumber, QString::fromLatin1(parc)});
    };
    EXPECT_EQ(Money::fromDb(row("02")->value(0)), units(100));
    EXPECT_EQ(Money::fromDb(row("02")->value(1)), units(5));
    EXPECT_EQ(row("02")->value(2).toString(), QString());
    EXPECT_EQ(row("02")->value(3).toString(), QString());
    EXPECT_EQ(row("02")->value(4).toString(), u"COBRAR NA LOJA"_s);
    // Instalment 03 keeps its collector, which shows that the first save did not reach beyond 02.
    EXPECT_EQ(row("03")->value(3).toString(), u"00007"_s);

    // a value that is not an amount writes nothing
    f.fine = u"5,0x"_s;
    EXPECT_FALSE(ed.Save(f, false));
    EXPECT_EQ(Money::fromDb(row("02")->value(1)), units(5));

    // every open instalment of the title takes the value; a settled one is
    // read-only and keeps its own
    sql(u"update tbContas01 set Status = 1, Vlrpag = Valor where Numtit = ? and NumParc = '01'"_s, {k.titleNumber});
    ASSERT_TRUE(fin().LoadInstallment(k.instalmentId));
    EXPECT_FALSE(ed.Load().editable);
    ASSERT_TRUE(fin().LoadInstallment(second));
    // Loading again throws away the invalid fine typed above, which would otherwise make this save
    // fail too.
    f = ed.Load();
    f.value = u"90,00"_s;
    ASSERT_TRUE(ed.Save(f, true));
    EXPECT_EQ(Money::fromDb(row("01")->value(0)), units(100));
    EXPECT_EQ(Money::fromDb(row("02")->value(0)), units(90));
    EXPECT_EQ(Money::fromDb(row("03")->value(0)), units(90));
    // The save for the whole title spreads more than the value: the collector emptied on 02 is
    // emptied on 03 as well.
    EXPECT_EQ(row("03")->value(3).toString(), QString());
    fin().FreeInstallmentObject();
}

// Follows one instalment through the complete round: list, settlement context, dialog, cash book,
// and back through the reversal. The order matters, as PrepareSettlement() fills the shared
// context before the dialog is built.
TEST_F(ReceivablesScreens, SettledThroughTheListThenReversedWithCounterEntries)
{
    fin().InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, QDate(2025, 1, 1), Money(), true);
    const auto k = title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)});
    auto l = list(QDate(2025, 3, 1));
    ASSERT_TRUE(l->CurrentHasBalance());
    ASSERT_TRUE(l->PrepareSettlement({0}));
    // The context carries the open amount of the selected rows, here one of 100,00, from the list
    // to the settlement.
    EXPECT_EQ(settlement::Context::instance().open, units(100));
    EXPECT_EQ(settlement::Context::instance().mode, 2);
    settlement::SettlementDialog d(nucleo(), fin(), session(), {l->rows().rows.at(0)}, l->rows().rows.at(0));
    d.Open(QDate(2025, 3, 10), true);
    ASSERT_TRUE(d.LeavePaid(u"100,00"_s));
    ASSERT_TRUE(d.Confirm(u"0001"_s, u"001"_s, u"REC1"_s, QString()));
    EXPECT_EQ(value(u"select Status from tbContas01"_s).toInt(), 1);
    EXPECT_EQ(value(u"select Descri from tbMovCaixaEmpresa"_s).toString(), u"PED: 000123/01 10/03/2025 - MARIA D'AVILA"_s);
    EXPECT_EQ(Money::fromDb(value(u"select VlrCredito from tbMovCaixaEmpresa"_s)), units(100));

    // The list still holds the row as it was before the dialog settled it. Reversing without this
    // query would compare an old row with the table and be refused as changed elsewhere.
    l->Ativa_Consulta_ContaReceber();
    responder->yes();
    l->ReverseReceipts({0});
    const QSqlRecord r = row(u"select Status, Vlrpag, Saldo from tbContas01 where idxcr1 = ?"_s, {k.instalmentId});
    EXPECT_EQ(r.value(0).toInt(), 0);
    EXPECT_EQ(Money::fromDb(r.value(1)), Money());
    EXPECT_EQ(Money::fromDb(r.value(2)), units(100));
    // A reversal does not delete the cash movement. It adds a debit of 100,00 against the credit
    // of 100,00 and flags both rows as reversed, so the book keeps its history and the two cancel
    // out.
    const QList<QSqlRecord> book = db::fetchAll(db(), u"select VlrCredito, VlrDebito, Estornado, Descri from tbMovCaixaEmpresa order by Numlan"_s);
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(Money::fromDb(book.at(1).value(1)), units(100));
    EXPECT_EQ(book.at(0).value(2).toInt(), 1);
    EXPECT_EQ(book.at(1).value(2).toInt(), 1);
    EXPECT_TRUE(book.at(1).value(3).toString().startsWith(u"Est.:"_s));
    EXPECT_TRUE(auditTexts().contains(u"Estonando. a Conta a Receber - Emp.:0001 Cliente:C1 Vendedor:00001 Vlr.:100 Num.:000123"_s));
    // nothing received any more: F9 is refused
    l->Ativa_Consulta_ContaReceber();
    l->ReverseReceipts({0});
    EXPECT_TRUE(responder->lastText().endsWith(u"NÃO EXISTE VALOR A SER ESTORNADO."_s));
}

// Apply() only validates the boxes and writes them to the shared list state; the list has to be
// queried afterwards. The second half tries the search in its three kinds and then moves the list
// to a row it found.
TEST_F(ReceivablesScreens, FilterRefusesABadDocumentAndSearchBindsItsTexts)
{
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)});
    title(u"0001"_s, u"C2"_s, QDate(2025, 3, 10), {units(60)}, u"010"_s, u"000555"_s);
    auto l = list(QDate(2025, 3, 1));
    receivables::ReceivablesFilter f(nucleo(), fin());
    f.OpenLists();
    receivables::ReceivablesFilter::Boxes b;
    receivables::ReceivablesFilter::Values v;
    f.Initial(b, v);
    EXPECT_TRUE(b.dueDate);
    EXPECT_TRUE(b.company);
    b.customer = true;
    v.customerDocument = u"529.982.247-24"_s;   // a wrong check digit
    EXPECT_FALSE(f.Apply(b, v));
    EXPECT_TRUE(responder->lastText().contains(u"CPF/CNPJ INVÁLIDO"_s));
    v.customerDocument = u"11.222.333/0001-81"_s;
    ASSERT_TRUE(f.Apply(b, v));
    // The document is typed with punctuation and kept as digits only, the form the customer rows
    // are stored in.
    EXPECT_EQ(ReceivablesListState::instance().CustomerDocument, u"11222333000181"_s);
    l->Ativa_Consulta_ContaReceber();
    EXPECT_EQ(shown(*l, "numlote"), QStringList{u"000555"_s});
    // every date box unticked: the open period, by due date
    b = {};
    v.periodStart = f.OpenStart();
    v.periodEnd = f.OpenEnd();
    ASSERT_TRUE(f.Apply(b, v));
    // The values still hold the customer's document, but its box is no longer ticked, so it plays
    // no part and both titles return. What counts is the box, not a filled field.
    EXPECT_FALSE(ReceivablesListState::instance().FilterOn);
    EXPECT_EQ(ReceivablesListState::instance().PeriodEnd, QDate(2050, 12, 31));
    l->Ativa_Consulta_ContaReceber();
    EXPECT_EQ(l->rows().count(), 2);
    // a collector alone turns the indicator on
    b.collector = true;
    EXPECT_TRUE(receivables::ReceivablesFilter::FilterOn(b));

    receivables::ReceivablesSearch s(nucleo(), fin(), 0);
    EXPECT_FALSE(s.CheckDueDate(u"31/02/2025"_s));
    // The name is typed in lower case and with its apostrophe, and still finds the customer stored
    // in capitals.
    EXPECT_EQ(s.Search(QString(), QString(), u"d'avila"_s), 1);
    EXPECT_EQ(s.Search(QString(), u"10/03/2025"_s, QString()), 2);
    // The whole text is looked for as a document number, and no title has such a number. If it
    // were pasted into the statement, the OR would return both titles instead of none.
    EXPECT_EQ(s.Search(u"%' OR 1=1 --"_s, QString(), QString()), 0);
    // the other kinds of the installation: the creditor's supplier, or the companies and creditors
    insertRow(u"Credor"_s, {{u"Codcre"_s, u"00001"_s}, {u"NOMCRE"_s, u"FINANCEIRA ALFA"_s}});
    for (int kind : {1, 2}) {
        receivables::ReceivablesSearch other(nucleo(), fin(), kind);
        EXPECT_EQ(other.Search(u"555"_s, QString(), QString()), 1) << kind;
        // Kind 1 finds JOSE by the customer's name, one title. Kind 2 finds the creditor 00001,
        // the seller code that title() writes on each title, so both titles match.
        EXPECT_EQ(other.Search(QString(), QString(), kind == 1 ? u"JOSE"_s : u"FINANCEIRA"_s), kind == 1 ? 1 : 2) << kind;
    }
    // Choose() takes a position in the last search result, so the search is repeated to have one
    // result at position 0.
    ASSERT_EQ(s.Search(u"555"_s, QString(), QString()), 1);
    ASSERT_TRUE(s.Choose(0, *l));
    // Choosing moves the start of the list's period to the due date of the instalment found, and
    // makes that instalment the current row.
    EXPECT_EQ(ReceivablesListState::instance().PeriodStart, QDate(2025, 3, 10));
    EXPECT_EQ(l->currentRow()->value(u"numlote"_s).toString(), u"000555"_s);
}

// Adds captured printing to the receivables fixture. Pages go to a recording object, while a test
// that points the roll printer at a file reads the bytes back through printed().
class InstalmentReceipts : public ReceivablesScreens {
protected:
    void SetUp() override
    {
        ReceivablesScreens::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(u"CopiasRecebimentos"_s, 1);
        voucher = QDir(folder()).filePath(u"impressora.txt"_s);
        // Installing returns the output that was active before; it is kept because the installed
        // one is shared by the process and has to be put back after the test.
        m_previous = report::installPageOutput(m_output);
    }
    void TearDown() override
    {
        // One test directs the roll printer to a file in its own folder. Resetting the settings
        // keeps later tests from printing there.
        RollPrinterSettings::instance() = RollPrinterSettings();
        report::installPageOutput(m_previous);
        ReceivablesScreens::TearDown();
    }
    // The texts of every roll printed.
    QStringList printedTexts()
    {
        QStringList out;
        for (const RecordingPageOutput::Job& j : m_output->jobs)
            out << textsOf(j.doc);
        return out;
    }
    QString printed()
    {
        QFile f(voucher);
        // A voucher file that was never written gives an empty text, so a test fails on its
        // content check instead of on opening the file.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The customer's open instalments, all selected.
    QList<QSqlRecord> selected(receivables::CustomerOpenInstalments& c)
    {
        c.Refresh(false);
        QList<int> all;
        // The positions are collected from last to first on purpose. SettlementRows() has to bring
        // the rows back in order of due date, since a receipt pays the oldest first.
        for (int i = c.rows().count() - 1; i >= 0; --i)
            all << i;
        return c.SettlementRows(all);
    }
    QString voucher;
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
};

// The discount of 10,00 over three equal instalments becomes 3,33, 3,33 and 3,34: the last takes
// the odd cent so that the parts add up to exactly what was granted. The amounts received are then
// 96,67, 96,67 and 96,66.
TEST_F(InstalmentReceipts, ADiscountIsSpreadToTheCentAndTheVouchersArePrinted)
{
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100), units(100)});
    receivables::CustomerOpenInstalments open(nucleo(), fin(), session(), u"C1"_s);
    const QList<QSqlRecord> rows = selected(open);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(db::toDate(rows.first().value(u"venc"_s)), QDate(2025, 3, 10));   // oldest first whatever the selection
    EXPECT_EQ(open.total(), units(300));
    receivables::InstalmentSettlement s(nucleo(), fin(), session(), rows);
    int asked = 0;
    // Stands in for the authorisation dialog. It has to leave the authoriser's name in the login
    // session as well as return true, and it must be set before a discount is typed. The counter
    // shows that the user is asked once.
    s.requestAuthorisation = [&] {
        ++asked;
        login::session().authoriserName = u"ADMIN"_s;
        return true;
    };
    s.Open(QDate(2025, 3, 10));
    EXPECT_EQ(s.open(), units(300));
    EXPECT_TRUE(s.LeaveDiscount(u"10,00"_s));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.finalAmount(), units(290));
    s.LeaveReceived(u"290,00"_s);
    ASSERT_TRUE(s.Confirm(u"001"_s, QString(), QString()));
    const QList<QSqlRecord> paid = db::fetchAll(db(), u"select Desconto, Vlrpag, Status from tbContas01 order by NumParc"_s);
    ASSERT_EQ(paid.size(), 3);
    EXPECT_EQ(Money::fromDb(paid.at(0).value(0)), Money::fromCents(333));
    EXPECT_EQ(Money::fromDb(paid.at(1).value(0)), Money::fromCents(333));
    EXPECT_EQ(Money::fromDb(paid.at(2).value(0)), Money::fromCents(334));
    Money discounts;
    for (const QSqlRecord& r : paid) {
        discounts += Money::fromDb(r.value(0));
        EXPECT_EQ(r.value(2).toInt(), 1);
    }
    EXPECT_EQ(discounts, units(10));
    // the store cash got one movement per instalment, with the receipt note
    EXPECT_EQ(count(u"tbMovCaixaLoja"_s, u"Observacao like '##-Ped:000123/%'"_s), 3);
    // three vouchers on the roll printer, one per instalment
    ASSERT_EQ(m_output->jobs.size(), 3);
    const QStringList out = printedTexts();
    EXPECT_EQ(out.count(u"COMPROVANTE DE PAGAMENTO"_s), 3);
    EXPECT_TRUE(out.contains(u"PAG.PEDIDO: 000123/01-MARIA D'AVILA"_s)) << out.join(u" | "_s).toStdString();
    EXPECT_TRUE(out.contains(u"R$ 96,67"_s) || out.contains(u"96,67"_s));
    EXPECT_TRUE(out.contains(u"VISTO GERENTE"_s));
    EXPECT_EQ(auditTexts().filter(u"Baixando Título a receber - Cliente: MARIA D'AVILA Desc.: PED: 000123/"_s).size(), 3);
}

// A receipt by card settles the customer's instalments and opens a new title for what the card
// operator still owes. That title is net of the fee, has no customer, and uses the authorisation
// number as its document.
TEST_F(InstalmentReceipts, ACardReceiptOpensTheOperatorsTitleNetOfItsFee)
{
    setParameter(u"GerarTituloCartDebito"_s, 1);
    setParameter(u"ECFEmitirReciboPagtoUnificado"_s, 1);
    setParameter(u"CopiasRecebimentos"_s, 2);
    // the roll printer is an ESC/POS printer: its bytes land in the file
    RollPrinterSettings::instance().escPosTarget = u"file:"_s + voucher;
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(200)});
    receivables::CustomerOpenInstalments open(nucleo(), fin(), session(), u"C1"_s);
    receivables::InstalmentSettlement s(nucleo(), fin(), session(), selected(open));
    s.Open(QDate(2025, 3, 10));
    QString note = u"LOJA"_s;
    // The note is passed by reference: choosing a card form appends the customer's name to what
    // the user had typed, and the extended text is what is later confirmed.
    s.LeavePaymentForm(u"020"_s, note);
    EXPECT_EQ(note, u"LOJA Pag. em cartão do Cliente: MARIA D'AVILA"_s);
    s.LeaveReceived(u"300,00"_s);
    ASSERT_TRUE(s.Confirm(u"020"_s, u"AUT123"_s, note));
    const QSqlRecord card = row(u"select Vlrtit, Codope, Codemp, Codcli, NumLote, dtEmissao from tbContas00 where Codope = '020'"_s);
    EXPECT_EQ(Money::fromDb(card.value(0)), units(291));   // 97 % of 300,00
    EXPECT_EQ(card.value(2).toString(), u"0001"_s);
    EXPECT_EQ(card.value(3).toString(), QString());
    EXPECT_EQ(card.value(4).toString(), u"AUT123"_s);
    EXPECT_EQ(db::toDate(card.value(5)), QDate(2025, 3, 10));
    // one unified voucher for both on the printer
    const QString out = printed();
    EXPECT_TRUE(out.contains(u"COMPROVANTE UNIFICADO"_s));
    EXPECT_TRUE(out.contains(u"000123/02"_s));
    EXPECT_TRUE(out.contains(u"300,00"_s));
}

// An amount below the total is used up from the oldest instalment on. Here 40,00 goes to the
// first, which stays open, and nothing reaches the second.
TEST_F(InstalmentReceipts, LessThanTheFirstInstalmentSettlesOnlyPartOfIt)
{
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100)});
    receivables::CustomerOpenInstalments open(nucleo(), fin(), session(), u"C1"_s);
    receivables::InstalmentSettlement s(nucleo(), fin(), session(), selected(open));
    s.Open(QDate(2025, 3, 10));
    s.LeaveReceived(u"40,00"_s);
    // 200,00 open less 40,00 received leaves 160,00.
    EXPECT_EQ(s.remaining(), units(160));
    // more than the final amount: the change is shown and the final taken
    s.LeaveReceived(u"250,00"_s);
    // Typing 250,00 against 200,00 reports 50,00 of change and keeps only 200,00 as received, so
    // the change never enters the cash. Typing 40,00 again afterwards replaces that amount.
    EXPECT_EQ(s.received(), units(200));
    EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"50,00"_s));
    s.LeaveReceived(u"40,00"_s);
    ASSERT_TRUE(s.Confirm(u"001"_s, QString(), QString()));
    const QList<QSqlRecord> r = db::fetchAll(db(), u"select Vlrpag, Status from tbContas01 order by NumParc"_s);
    EXPECT_EQ(Money::fromDb(r.at(0).value(0)), units(40));
    EXPECT_EQ(r.at(0).value(1).toInt(), 0);
    EXPECT_EQ(Money::fromDb(r.at(1).value(0)), Money());
    // both rows are logged, the one not settled too
    EXPECT_EQ(auditTexts().filter(u"Baixando Título a receber"_s).size(), 2);

    // what is left, with the interest gathered since the part payment
    setParameter(u"WJXTaxaPadraoparaRecebimentos"_s, m(units(3)));
    sql(u"update tbContas01 set DiasAtrazo = 10, Saldo = ? where NumParc = '01'"_s, {m(units(100))});
    open.Refresh(false);
    ASSERT_EQ(open.rows().count(), 2);
    // 100,00 at 3 % a month is 0,10 a day, and ten days make 1,00. The open total becomes 101,00,
    // while the second instalment has no days late and so no interest.
    EXPECT_EQ(Money::fromDb(open.rows().rows.at(0).value(u"JurosAberto"_s)), units(1));
    EXPECT_EQ(Money::fromDb(open.rows().rows.at(0).value(u"TotalAberto"_s)), units(101));
    EXPECT_EQ(Money::fromDb(open.rows().rows.at(1).value(u"JurosAberto"_s)), Money());
    // store-credit titles only: a card title of the customer disappears
    title(u"0001"_s, u"C1"_s, QDate(2025, 4, 10), {units(80)}, u"020"_s, u"000999"_s);
    open.Refresh(false);
    EXPECT_EQ(open.rows().count(), 3);
    open.Refresh(true);
    EXPECT_EQ(open.rows().count(), 2);
}

// What the list showed is what the receipt spreads the amount over: a part
// payment or a charge another workstation wrote since refuses the whole
// receipt, naming the instalment, and nothing is written.
TEST_F(InstalmentReceipts, AnInstalmentChangedByAnotherWorkstationRefusesTheReceipt)
{
    struct Case {
        const char* change;
        const char* says;
    };
    // The changes hit instalment 02, the second to be written. A receipt that checked each row
    // only as it reached it could already have paid 01, which the assertion on 01 below would
    // reveal.
    const Case cases[]{{"update tbContas01 set Vlrpag = 30, Saldo = 70 where NumParc = '02'", "FOI ALTERADA EM OUTRA ESTAÇÃO"},
                       {"update tbContas01 set TotJuros = 5 where NumParc = '02'", "FOI ALTERADA EM OUTRA ESTAÇÃO"},
                       {"delete from tbContas01 where NumParc = '02'", "FOI EXCLUÍDA EM OUTRA ESTAÇÃO"}};
    for (const Case& c : cases) {
        sql(u"delete from tbContas01"_s);
        sql(u"delete from tbContas00"_s);
        // The cash movements are counted anew for each case, so the check holds whatever the table
        // contained before.
        const int before = count(u"tbMovCaixaLoja"_s, u"1 = 1"_s);
        const TdmFinanceiro::TitleKeys k = title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100)});
        receivables::CustomerOpenInstalments open(nucleo(), fin(), session(), u"C1"_s);
        receivables::InstalmentSettlement s(nucleo(), fin(), session(), selected(open));
        s.Open(QDate(2025, 3, 10));
        s.LeaveReceived(u"200,00"_s);
        // the test's own connection is the other workstation
        sql(QString::fromUtf8(c.change));
        EXPECT_FALSE(s.Confirm(u"001"_s, QString(), QString())) << c.change;
        EXPECT_TRUE(responder->lastText().contains(QString::fromUtf8(c.says))) << responder->lastText().toStdString();
        EXPECT_TRUE(responder->lastText().contains(u"A PARCELA 02 DO TÍTULO "_s + k.titleNumber)) << responder->lastText().toStdString();
        EXPECT_EQ(count(u"tbMovCaixaLoja"_s, u"1 = 1"_s), before) << c.change;
        EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from tbContas01 where NumParc = '01'"_s)), Money()) << c.change;
        EXPECT_TRUE(s.vouchers().isEmpty());
        // After the refusal the confirm button is usable again and no voucher is waiting to be
        // printed.
        EXPECT_TRUE(s.okEnabled());
    }
}

// The limit is a percentage of the open amount, read for the user who authorises. A refused
// discount goes back to zero instead of being cut to the limit.
TEST_F(InstalmentReceipts, ADiscountAboveTheAuthorisersLimitIsRefused)
{
    sql(u"insert into senhas (se_Nomope, Desconto) values ('GERENTE', ?)"_s, {m(units(2))});
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)});
    receivables::CustomerOpenInstalments open(nucleo(), fin(), session(), u"C1"_s);
    receivables::InstalmentSettlement s(nucleo(), fin(), session(), selected(open));
    s.requestAuthorisation = [] {
        login::session().authoriserName = u"GERENTE"_s;
        return true;
    };
    s.Open(QDate(2025, 3, 10));
    EXPECT_FALSE(s.LeaveDiscount(u"5,00"_s));   // 5 % above the 2 % limit
    EXPECT_TRUE(responder->lastText().startsWith(u"DESCONTO"_s));
    EXPECT_EQ(s.discount(), Money());
    // 2,00 of 100,00 is exactly the limit of 2 % and is accepted, so only a discount above it is
    // refused.
    EXPECT_TRUE(s.LeaveDiscount(u"2,00"_s));
    EXPECT_EQ(s.finalAmount(), units(98));
}

// ------------------------------------------------------------------ printouts and letters

TEST_F(ReceivablesScreens, GeneralReportSummaryPrintsTheCustomersTotalsOnly)
{
    // Two titles for one customer and one for another, so a customer's total can be told from a
    // single line: 100,00 and 60,00 make 160,00, and with 50,00 the grand total is 210,00.
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)}, u"010"_s, u"000401"_s);
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 20), {units(60)}, u"010"_s, u"000402"_s);
    title(u"0001"_s, u"C2"_s, QDate(2025, 3, 15), {units(50)}, u"010"_s, u"000403"_s);
    auto l = list(QDate(2025, 3, 31));
    receivables::ReceivablesPrintouts p(nucleo(), *l);
    // Preparing the printout sorts the list itself by customer, because the layout groups
    // consecutive rows. The screen keeps that order afterwards.
    ASSERT_TRUE(p.PrepareListPrintout());
    // the list is ordered by customer and stays so
    EXPECT_EQ(ReceivablesListState::instance().SortedColumn, 4);
    EXPECT_EQ(shown(*l, "Nomcli"), (QStringList{u"JOSE"_s, u"MARIA D'AVILA"_s, u"MARIA D'AVILA"_s}));
    struct Case {
        bool detailed;
        int nameLines;    // each customer's name: its footer, and its instalment lines in the detailed form
        bool documents;
    };
    for (const Case& c : {Case{false, 1, false}, Case{true, 2, true}}) {
        const QStringList t = textsOf(p.GeneralLayout(c.detailed).render());
        EXPECT_TRUE(t.contains(u"RELATÓRIO DE CONTAS RECEBER - GERAL"_s));
        EXPECT_TRUE(t.contains(u"01/03/2025 A 31/03/2025"_s));
        EXPECT_EQ(t.count(u"JOSE"_s), c.nameLines) << c.detailed;
        // The first customer has two instalments, so the name appears three times in the detailed
        // form, on two lines and the footer, and once in the summary.
        EXPECT_EQ(t.count(u"MARIA D'AVILA"_s), c.detailed ? 3 : 1);
        EXPECT_EQ(t.contains(u"000401"_s), c.documents);
        // the customers' open totals, then the grand total
        const int total = int(t.indexOf(u"TOTAL:"_s));
        ASSERT_GE(total, 0);
        EXPECT_TRUE(t.mid(0, total).contains(u"160,00"_s));
        EXPECT_TRUE(t.mid(0, total).contains(u"50,00"_s));
        EXPECT_TRUE(t.mid(total).contains(u"210,00"_s));
    }
    ReceivablesListState::instance().SellerName = u"CAR"_s;
    EXPECT_TRUE(textsOf(p.GeneralLayout(false).render()).contains(u"RELATÓRIO DE CONTAS RECEBER - VENDEDOR: CAR"_s));
    // the collection list: open value of each line and their sum
    ReceivablesListState::instance().SellerName.clear();
    const QStringList t = textsOf(p.CollectionListLayout().render());
    EXPECT_TRUE(t.contains(u"RELATÓRIO DE COBRANÇAS A RECEBER"_s));
    EXPECT_TRUE(t.contains(u"Período: 01/03/2025 A 31/03/2025"_s));
    EXPECT_TRUE(t.contains(u"210,00"_s));
    // an empty list prints nothing
    ReceivablesListState::instance().CustomerName = u"NINGUEM"_s;
    l->Ativa_Consulta_ContaReceber();
    EXPECT_FALSE(p.PrepareListPrintout());
}

// Letters are built from the list's rows and a given day. The first and the protest letter cover
// one instalment, the unified one lists all rows shown, so the number of purchase lines is 1, 1
// and 2.
TEST_F(ReceivablesScreens, StandardLettersWriteTheirDaysAndRows)
{
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100)}, u"010"_s, u"000501"_s);
    title(u"0001"_s, u"C2"_s, QDate(2025, 3, 12), {units(70)}, u"010"_s, u"000502"_s);
    auto l = list(QDate(2025, 3, 31));
    // The older instalment is due on 10/03, so on this day it is 5 days late, which the texts
    // write as 05.
    const QDate today(2025, 3, 15);
    l->setCurrent(0);
    ASSERT_EQ(l->currentRow()->value(u"numlote"_s).toString(), u"000501"_s);
    struct Case {
        receivables::LetterKind kind;
        QString title, first;
        int purchases;
    };
    const QList<Case> cases{
        {receivables::LetterKind::First, u"AVISO DE COBRANÇA"_s,
         u"Nosso controle de recebimentos acusa, em sua conta, prestação vencida há mais de 05 dias, motivo pelo qual pedimos a V. Sa. sua imediata regularização."_s,
         1},
        {receivables::LetterKind::Protest, u"AVISO DE PROTESTO"_s,
         u"Devido todas as nossas tentativas, anteriormente realizadas, de renegocição de prestação vencida há mais de 05 dias terem fracassado. Conforme compra abaixo descriminada:"_s,
         1},
        {receivables::LetterKind::Unified, u"AVISO DE COBRANÇA"_s,
         u"Nosso controle de recebimentos acusa, em sua conta, prestações vencidas há mais de 05 dias, motivo pelo qual pedimos a V. Sa. sua imediata regularização."_s,
         2}};
    for (const Case& c : cases) {
        const QStringList lines = receivables::LetterLines(c.kind, l->rows(), today, u"ALFA COMERCIO LTDA"_s);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(receivables::LetterTitle(c.kind), c.title);
        EXPECT_EQ(lines.first(), c.first);
        EXPECT_EQ(lines.filter(u"Compra: "_s).size(), c.purchases);
        EXPECT_EQ(lines.last(), u"ALFA COMERCIO LTDA"_s);
    }
    EXPECT_EQ(receivables::LetterLines(receivables::LetterKind::First, l->rows(), today, QString()).at(3),
              u"Parcela: 01 Vencimento: 10/03/2025 Valor: 100,00"_s);
    // the unified letter lists both customers' rows under the first row's customer
    EXPECT_TRUE(receivables::LetterLines(receivables::LetterKind::Unified, l->rows(), today, QString()).at(3).startsWith(u"Compra: 000502"_s));
    // From 19/06/2022 to 15/03/2025 is exactly 1000 days: small numbers are padded to two digits
    // and large ones get a dot for the thousands.
    EXPECT_EQ(receivables::LetterDays(QDate(2022, 6, 19), today), u"1.000"_s);
    // a logo that does not load leaves its box empty; the letter still prints
    setParameter(u"GeralImagemRecibo"_s, u"/nao/existe/logo.png"_s);
    receivables::ReceivablesPrintouts p(nucleo(), *l);
    // the preview is titled as the letter, never by the layout's name
    for (const Case& c : cases)
        EXPECT_EQ(p.StandardLetter(c.kind, today).render().title, c.title);
    EXPECT_EQ(p.CollectionListLayout().render().title, u"RELATÓRIO DE COBRANÇAS A RECEBER"_s);
    EXPECT_EQ(p.GeneralLayout(true).render().title, u"RELATÓRIO DE CONTAS RECEBER - GERAL"_s);
    const report::Document doc = p.StandardLetter(receivables::LetterKind::Unified, today).render();
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList t = textsOf(doc);
    EXPECT_TRUE(t.contains(u"MARIA D'AVILA"_s));
    // The missing logo must not leave a picture item on the page, not even an empty one.
    for (const report::Item& i : doc.pages.first().items)
        EXPECT_NE(i.kind, report::Item::Picture);
}

// Open interest is charged on the balance of an instalment paid in part, not on one that is merely
// late. The letter's rows come from a query held by fin(), which OpenPersonalisedLetter() fills
// and the layout and LetterTotal() then use.
TEST_F(ReceivablesScreens, PersonalisedLetterTotalsBalancesAndOpenInterest)
{
    setParameter(u"WJXTaxaPadraoparaRecebimentos"_s, m(units(3)));
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 10), {units(100), units(100), units(100)}, u"010"_s, u"000601"_s);
    // the first paid in part and ten days late: round(60 x 3 / 3000, 2) x 10 = 0,60
    sql(u"update tbContas01 set Vlrpag = ?, Saldo = ?, DiasAtrazo = 10 where NumParc = '01'"_s, {m(units(40)), m(units(60))});
    // the second late but not paid in part: no open interest
    sql(u"update tbContas01 set DiasAtrazo = 5 where NumParc = '02'"_s);
    auto l = list(QDate(2025, 3, 31));
    // The instalments fall due in March, April and May, so the period is stretched to bring the
    // three into the list.
    ReceivablesListState::instance().PeriodEnd = QDate(2025, 12, 31);
    l->Ativa_Consulta_ContaReceber();
    ASSERT_EQ(l->rows().count(), 3);
    receivables::ReceivablesPrintouts p(nucleo(), *l);
    ASSERT_TRUE(p.OpenPersonalisedLetter(true));
    const RowSet& rows = fin().qryVencCliente();
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(Money::fromDb(rows.rows.at(0).value(u"JurosAberto"_s)), Money::fromCents(60));
    // This column is ready-made text with a point for the decimals, unlike the printed letter,
    // which uses a comma.
    EXPECT_EQ(rows.rows.at(0).value(u"TotalAberto"_s).toString(), u"R$ 60.60"_s);
    EXPECT_EQ(Money::fromDb(rows.rows.at(1).value(u"JurosAberto"_s)), Money());
    EXPECT_EQ(rows.rows.at(0).value(u"Duplicata"_s).toString(), u"000601/01"_s);
    // 60,00 of balance with 0,60 of interest, plus two full instalments of 100,00, make 260,60.
    EXPECT_EQ(p.LetterTotal(), Money::fromCents(26060));
    const QStringList t = textsOf(p.PersonalisedLetter(QDate(2025, 3, 31)).render());
    EXPECT_TRUE(t.contains(u"VALOR TOTAL DO DÉBITO : 260,60"_s));
    EXPECT_TRUE(t.contains(u"000601/03"_s));
    // the individual letter holds the current instalment only
    l->setCurrent(1);
    ASSERT_TRUE(p.OpenPersonalisedLetter(false));
    EXPECT_EQ(fin().qryVencCliente().count(), 1);

    // an instalment paid by card is no store credit: nothing to print
    title(u"0001"_s, u"C1"_s, QDate(2025, 3, 11), {units(80)}, u"020"_s, u"000602"_s);
    l->Ativa_Consulta_ContaReceber();
    int card = -1;
    // The row is looked up by its document because the new title, due on 11/03, is sorted in among
    // the others.
    for (int i = 0; i < l->rows().count(); ++i)
        if (l->rows().rows.at(i).value(u"numlote"_s).toString() == u"000602"_s)
            card = i;
    ASSERT_GE(card, 0);
    l->setCurrent(card);
    EXPECT_FALSE(p.OpenPersonalisedLetter(false));
    EXPECT_TRUE(responder->lastText().startsWith(u"CLIENTE NÃO POSSUI TÍTULOS EM ATRASO!!!\r\n Cliente: MARIA D'AVILA"_s));
}

// Expenses come from two sources, supplier titles and store cash movements, added up by account.
// Each payable differs in one condition, and their values, 100, 200, 400 and 800, make it possible
// to tell from a wrong sum which of them was counted.
TEST_F(ReceivablesScreens, AmountsByAccountOfExpensesAndReceipts)
{
    // a chart of its own, not the new database's
    sql(u"delete from tbPlanoContas"_s);
    insertRow(u"tbPlanoContas"_s, {{u"CD"_s, u"D"_s}, {u"Codigo"_s, u"000003"_s}, {u"Conta"_s, u"3"_s}, {u"Descricao"_s, u"DESPESAS"_s}});
    insertRow(u"tbPlanoContas"_s, {{u"CD"_s, u"D"_s}, {u"Codigo"_s, u"000301"_s}, {u"Conta"_s, u"3.01"_s}, {u"Descricao"_s, u"ALUGUEL"_s}});
    insertRow(u"tbPlanoContas"_s, {{u"CD"_s, u"D"_s}, {u"Codigo"_s, u"000101"_s}, {u"Conta"_s, u"1.01"_s}, {u"Descricao"_s, u"VENDAS"_s}});
    auto payable = [&](int id, const QVariant& account, Money value, const QDate& due, int status, Money paid, const QDateTime& paidAt) {
        insertRow(u"Duppag"_s, {{u"idxctp"_s, id}, {u"NUMDPL"_s, u"D-"_s + QString::number(id)}, {u"Codemp"_s, u"0001"_s}, {u"PlanoConta"_s, account},
                                {u"vlrtit"_s, m(value)}, {u"dtavct"_s, QDateTime(due, QTime())}, {u"Status"_s, status}, {u"vlrpag"_s, m(paid)},
                                {u"dtapag"_s, paidAt}});
    };
    // due in March and open, with 30,00 paid so far
    payable(1, u"000301"_s, units(100), QDate(2025, 3, 10), 0, units(30), QDateTime());
    // due in February, settled on the last day of March late in the day
    payable(2, u"000301"_s, units(200), QDate(2025, 2, 10), 1, units(200), QDateTime(QDate(2025, 3, 31), QTime(19, 0)));
    // due in March but settled in April: not counted
    payable(3, u"000301"_s, units(400), QDate(2025, 3, 20), 1, units(400), QDateTime(QDate(2025, 4, 2), QTime()));
    // without an account: left out
    payable(4, QVariant(), units(800), QDate(2025, 3, 20), 0, Money(), QDateTime());
    insertRow(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, u"0000000001"_s}, {u"Codemp"_s, u"0001"_s}, {u"Conta"_s, u"000301"_s},
                                    {u"Valor"_s, m(units(50))}, {u"Dtamov"_s, QDateTime(QDate(2025, 3, 5), QTime())}, {u"Tipmov"_s, u"S"_s}});
    finance::AccountReportCriteria c;
    c.periodStart = QDate(2025, 3, 1);
    c.periodEnd = QDate(2025, 3, 31);
    const QList<finance::AccountLine> expenses = finance::ExpensesByAccount(db(), c);
    ASSERT_EQ(expenses.size(), 1);
    EXPECT_EQ(expenses.first().account, u"3.01"_s);
    EXPECT_EQ(expenses.first().group, u"3"_s);
    // Owed is 100,00 for the first payable, 200,00 for the second and 50,00 for the cash movement.
    // A settled title counts by its payment date and an open one by its due date, so the third and
    // fourth add nothing.
    EXPECT_EQ(expenses.first().owed, units(350));
    // 30,00 paid in part, 200,00 settled and the 50,00 of the cash movement, which counts as owed
    // and paid alike.
    EXPECT_EQ(expenses.first().paid, units(280));
    const auto report = finance::MakeAccountReport(db(), expenses);
    for (const bool synthetic : {false, true}) {
        const QStringList t = textsOf(report->Layout(u"RELATÓRIO ANALÍTICO DE DESPESAS"_s, u"01/03/2025 A 31/03/2025"_s,
                                                     u"TODAS EMPRESAS DO GRUPO"_s, synthetic)
                                          .render());
        EXPECT_TRUE(t.contains(u"3. - DESPESAS"_s));
        EXPECT_EQ(t.contains(u"ALUGUEL"_s), !synthetic);
        // the group line and the total: 350,00 owed, 280,00 paid, 70,00 open
        EXPECT_EQ(t.count(u"70,00"_s), synthetic ? 2 : 3);
    }
    // the receipts of titles on an account: issued in the period, whatever their due date
    const TdmFinanceiro::TitleKeys k = title(u"0001"_s, u"C1"_s, QDate(2025, 4, 30), {units(90)});
    sql(u"update tbContas00 set PlanoConta = '000101' where idxcr0 = ?"_s, {k.titleId});
    const QList<finance::AccountLine> receipts = finance::ReceiptsByAccount(db(), c);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts.first().account, u"1.01"_s);
    EXPECT_EQ(receipts.first().owed, units(90));
    EXPECT_EQ(receipts.first().paid, Money());
}
