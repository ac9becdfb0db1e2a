// The NF-e issuer's data module and the rules of its entry form over a
// complete database: storing a note, the numbering with its duplicate
// check and sequence guard, concurrent stores, the list of notes, the
// temporary items, the rate look-ups, the recipient and carrier, and the
// settings read with the workstation's parameters.

#include "nfe/tests/NFeTestSupport.h"

#include "core/SecretStore.h"
#include "core/Tparametro.h"
#include "dfe/component/FscNFe.h"
#include "dfe/xml/DFeSchemas.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>

using namespace nfe;

namespace {

// Builds an amount from a literal with a decimal point. The parse result is dereferenced
// unchecked, so the text has to be a valid number.
Money m(const char* text)
{
    return *Money::parseSql(QString::fromLatin1(text));
}

// What the entry form hands to StoreNote besides the total: a sale of today, series 001, CFOP
// 5102. The number is passed as typed, padded or not, and reissue keeps its default until a test
// sets it.
NoteInput input(const QString& number)
{
    NoteInput in;
    in.numDoc = QStringLiteral("000123");
    in.tipDoc = QStringLiteral("V");
    in.serie = QStringLiteral("001");
    in.numero = number;
    in.emissao = QDate::currentDate();
    in.recipientCode = QStringLiteral("0100000042");
    in.recipientDocument = QStringLiteral("12345678909");
    in.recipientState = QStringLiteral("SP");
    in.cfop = QStringLiteral("5102");
    // Given as the form's numbered choice; the stored header shows just NORMAL in Fin_NFe.
    in.finalidade = QStringLiteral("1 - NORMAL");
    return in;
}

} // namespace

using NFeData = NFeTest;

// Compares the issuer profile the console holds after the fixture's start with the fixture's
// company, then loads a company that does not exist.
TEST_F(NFeData, TheIssuerOfTheWorkstationsStoreIsLoaded)
{
    const IssuerProfile& e = m_console->issuer();
    EXPECT_EQ(e.codigo, QStringLiteral("0001"));
    EXPECT_EQ(e.cnpj, issuerCnpj());
    EXPECT_EQ(e.ie, QStringLiteral("123456789110"));
    EXPECT_EQ(e.cnae, QStringLiteral("4711302"));
    EXPECT_EQ(e.cep, QStringLiteral("01310100"));
    EXPECT_EQ(e.fone, QStringLiteral("1133334444"));
    EXPECT_EQ(e.serie, QStringLiteral("001"));
    // an unknown company empties the profile but CRT, series and code
    const IssuerLoad none = m_console->LoadIssuer(QStringLiteral("0009"));
    // An unknown company is reported through found, not by an exception, and the profile that
    // comes with it still has CRT 3 and the code asked for.
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.profile.cnpj.isEmpty());
    EXPECT_EQ(none.profile.crt, QStringLiteral("3"));
    EXPECT_EQ(none.profile.codigo, QStringLiteral("0009"));
}

// Follows a note from hand-keyed items through Totalize and StoreNote into tbNFe and tbNFeItem,
// checking the amounts at each stage.
TEST_F(NFeData, ItemsAddedByHandTotalizeAndStoreAsOneValidatedNote)
{
    // 2 x 1.2345 = 2.469, which becomes a row total of 2.47; the price has four decimals so that
    // this rounding shows.
    nfe::TempItem a = handItem(1, "2", "1.2345");
    a.valorDesc = m("0.07");
    m_dm->AddTempItem(a, false);
    m_dm->AddTempItem(handItem(2, "1", "10"), false);
    // The rows are read after this call because handItem sets neither total nor ICMS value; both
    // are worked out on the way here.
    ASSERT_TRUE(m_entry->Totalize(QStringLiteral("V - VENDA")));
    const QList<TempItem> rows = m_dm->TempItems();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).total, m("2.47"));
    // B = 2,47 - 0,07 = 2,40 at 18 %
    EXPECT_EQ(rows.at(0).valorIcms, m("0.432"));
    const NoteTotals& t = m_entry->totals();
    // Products are 2.47 + 10.00 = 12.47 before the discount; taking off 0.07 gives the note total
    // of 12.40.
    EXPECT_EQ(t.products, m("12.47"));
    EXPECT_EQ(t.noteTotal, m("12.40"));

    const QString stored = m_entry->StoreNote(t.noteTotal, input(QStringLiteral("1")));
    // The number typed as 1 is stored and returned padded to nine digits. The padding matters, as
    // stored numbers are compared as text elsewhere, for instance with max(Num_NFe).
    EXPECT_EQ(stored, QStringLiteral("000000001"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 1);
    const auto header = db::fetchOne(db(), QStringLiteral("select * from tbNFe"));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->value(QStringLiteral("Sit_NFe")).toString(), QStringLiteral("VALIDADA"));
    // One blank, the default of NoteHeader, stands for a note that has no XML path yet; it is not
    // an empty text.
    EXPECT_EQ(header->value(QStringLiteral("Path_NFe")).toString(), QStringLiteral(" "));
    EXPECT_EQ(header->value(QStringLiteral("Doc_Emit")).toString(), issuerCnpj());
    EXPECT_EQ(header->value(QStringLiteral("Amb_NFe")).toString(), QStringLiteral("PRODUÇÃO"));
    EXPECT_EQ(header->value(QStringLiteral("Tip_NFe")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(header->value(QStringLiteral("Fin_NFe")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(header->value(QStringLiteral("Alq_NFe")).toString(), QStringLiteral("T"));
    EXPECT_EQ(header->value(QStringLiteral("Sit_Email")).toInt(), 0);
    EXPECT_EQ(Money::fromDb(header->value(QStringLiteral("Total_Nota"))), m("12.40"));
    EXPECT_EQ(Money::fromDb(header->value(QStringLiteral("Desconto"))), m("0.07"));
    // 0.432 of the first item plus 10.00 x 18 % = 1.80 of the second. The ICMS total keeps its
    // third decimal instead of being rounded to cents.
    EXPECT_EQ(Money::fromDb(header->value(QStringLiteral("VLIcms"))), m("2.232"));
    EXPECT_EQ(db::toDate(header->value(QStringLiteral("Emt_NFe"))), QDate::currentDate());

    // Ordered by Item because the checks below address the rows by position.
    const QList<QSqlRecord> items = db::fetchAll(db(), QStringLiteral("select * from tbNFeItem order by Item"));
    ASSERT_EQ(items.size(), 2);
    for (const QSqlRecord& r : items) {
        EXPECT_EQ(r.value(QStringLiteral("Num_NFe")).toString(), QStringLiteral("000000001"));
        EXPECT_EQ(r.value(QStringLiteral("CFOP")).toString(), QStringLiteral("5102"));
        EXPECT_EQ(r.value(QStringLiteral("CST")).toString(), QStringLiteral("00"));
        EXPECT_EQ(r.value(QStringLiteral("Origem")).toString(), QStringLiteral("0"));
    }
    EXPECT_EQ(Money::fromDb(items.at(0).value(QStringLiteral("Total"))), m("2.47"));
    EXPECT_EQ(items.at(1).value(QStringLiteral("Ncm")).toString(), QStringLiteral("61091000"));
}

// Takes number 120 through the three outcomes of a collision: moved to the next free number,
// replaced on confirmed re-issue, and refused once the stored note was sent.
TEST_F(NFeData, ANumberTakenMeanwhileGivesWayToTheNextAndAReissueReplacesItsRow)
{
    storedNote(QStringLiteral("000000120"), QDate::currentDate());
    m_dm->AddTempItem(handItem(1, "1", "10"), false);
    m_entry->Totalize(QStringLiteral("V - VENDA"));
    // typed 120 without re-issue: stored as 121
    EXPECT_EQ(m_entry->StoreNote(Money::fromUnits(10), input(QStringLiteral("000000120"))), QStringLiteral("000000121"));
    // confirmed for re-issue: the stored note of 120 is replaced
    NoteInput again = input(QStringLiteral("000000120"));
    // The same input with this flag set is what separates replacing the row from moving on to
    // another number.
    again.reissue = true;
    EXPECT_EQ(m_entry->StoreNote(Money::fromUnits(10), again), QStringLiteral("000000120"));
    // Two rows remain, 120 and 121: the re-issue replaced the stored 120 instead of adding a third
    // note.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 2);
    // 10 is the amount just handed to StoreNote, so this row holds the new note's values and not
    // those storedNote wrote.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Total_Nota from tbNFe where Num_NFe = '000000120'"))), m("10"));
    // a sent note is never replaced
    sql(QStringLiteral("update tbNFe set Sit_NFe = 'Autorizado o uso da NF-e' where Num_NFe = '000000120'"));
    // Reissue is still set, so the refusal comes from the situation of the stored note and not
    // from a missing confirmation.
    EXPECT_THROW(m_entry->StoreNote(Money::fromUnits(10), again), NoteNumberTaken);
    // The refusal must leave the row as it was; a replacement begun before the check would have
    // put VALIDADA here.
    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = '000000120'")).toString(),
              QStringLiteral("Autorizado o uso da NF-e"));
}

// Eight workers, each on its own connection, ask for the same number. The issuer's and series'
// counter row has to put them in line, so that they end up with 1 to 8 without a failure.
TEST_F(NFeData, EightWorkstationsStoringAtOnceGetDistinctNumbers)
{
    // Guards the list of results alone, which the workers append to.
    QMutex lock;
    QStringList numbers;
    const int failures = testdb::runOnConnections(m_db->settings(), 8, QStringLiteral("nfe-store-"), [&](QSqlDatabase c, int w) {
        TdmNFe dm(c);
        // The item list is a temporary table of the connection, so each worker has to create its
        // own before adding to it.
        dm.CreateTempItems();
        TempItem r = handItem(1, "1", "10");
        // A description per worker, so that the last check can tell whether the items of two
        // workstations got mixed.
        r.descricao = QStringLiteral("ESTACAO %1").arg(w);
        dm.AddTempItem(r, false);
        NoteHeader h;
        // The header is filled directly, without the entry form and its duplicate check, so that
        // the numbering is tested on StoreNote alone.
        h.docEmit = issuerCnpj();
        h.ambiente = QStringLiteral("PRODUÇÃO");
        h.serie = QStringLiteral("001");
        // every workstation was shown the same proposal
        h.numero = QStringLiteral("000000001");
        h.emissao = QDate::currentDate();
        h.tipNFe = QStringLiteral("NORMAL");
        h.finNFe = QStringLiteral("NORMAL");
        // Called before the mutex is taken. Holding the mutex here would put the stores one after
        // another and the test would no longer exercise the database lock.
        const QString n = dm.StoreNote(h);
        QMutexLocker l(&lock);
        numbers << n;
    });
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(numbers.size(), 8);
    // A set drops repeated numbers, so fewer than 8 entries means that two workers were given the
    // same one.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 8) << numbers.join(u", ").toStdString();
    // Eight distinct numbers from 1 on with 8 as the greatest leave no gap: a collision costs no
    // number.
    EXPECT_EQ(value(QStringLiteral("select max(Num_NFe) from tbNFe")).toString(), QStringLiteral("000000008"));
    // each note kept its own workstation's item
    EXPECT_EQ(value(QStringLiteral("select count(distinct Descricao) from tbNFeItem")).toInt(), 8);
}

// The proposal is one past the greatest stored number of the issuer and series: 1 on an empty
// table, 121 after 120.
TEST_F(NFeData, TheProposalFollowsTheLastStoredNumberOfTheConfiguredSeries)
{
    EXPECT_EQ(m_entry->ProposeNextNumber().number, QStringLiteral("000000001"));
    storedNote(QStringLiteral("000000120"), QDate::currentDate());
    // another issuer's higher number does not count
    storedNote(QStringLiteral("000000500"), QDate::currentDate(), QStringLiteral("VALIDADA"), QStringLiteral("99888777000166"));
    // 500 is the greatest number in the table but belongs to another issuer; counting it would
    // have proposed 501.
    const ProposedNumber p = m_entry->ProposeNextNumber();
    EXPECT_EQ(p.series, QStringLiteral("001"));
    EXPECT_EQ(p.number, QStringLiteral("000000121"));
}

// With 120 as the last stored number, 121 and 122 pass without a word, while 123 raises a warning,
// an audit row and a request to the supervisor. So one skipped number is tolerated and two are
// not.
TEST_F(NFeData, TheSequenceGuardWritesTheAlertAndAsksTheSupervisor)
{
    storedNote(QStringLiteral("000000120"), QDate::currentDate());
    EXPECT_EQ(m_entry->GuardSequence(121), NFeEntry::Guard::Pass);
    EXPECT_EQ(m_entry->GuardSequence(122), NFeEntry::Guard::Pass);
    // Checked after both passes: neither the next number nor the one after it may ask for the
    // supervisor or, by the next line, leave an alert in the log.
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_EQ(auditRows(QStringLiteral("Alerta para furo de Sequência de NFe000000122")), 0);

    // refused: the refusal box
    responder->clear();
    // Nobody has granted anything yet, so the request fails and the caller is told not to go on
    // with this number.
    EXPECT_EQ(m_entry->GuardSequence(123), NFeEntry::Guard::Refused);
    EXPECT_EQ(auditRows(QStringLiteral("Alerta para furo de Sequência de NFe000000123")), 1);
    EXPECT_EQ(m_requests, QStringList{QStringLiteral("2 ECFCancelarCupomFiscal")});
    // Two boxes in this order: the warning about the gap, then the refusal of access.
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown().at(0).icon, Prompt::Icon::Warning);
    // The warning is built from the last stored number, 120, and not from the 123 that was typed.
    EXPECT_EQ(responder->shown().at(0).text, NFeEntry::sequenceWarningText(QStringLiteral("000000120")));
    EXPECT_EQ(responder->shown().at(1).text, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
    EXPECT_EQ(responder->shown().at(1).buttons, Prompt::Buttons::Cancel);
    EXPECT_EQ(value(QStringLiteral("select Sistema from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Alerta para furo de Sequência de NFe000000123")}).toString(),
              QStringLiteral("NFe"));

    // granted: its own row, the number stays
    m_grant = true;
    // Authorised is distinct from Pass, so a caller can tell a confirmed gap from a number within
    // the sequence.
    EXPECT_EQ(m_entry->GuardSequence(130), NFeEntry::Guard::Authorised);
    // The confirmation has its own audit text, separate from the alert's, with the number in nine
    // digits at its end.
    EXPECT_EQ(auditRows(QStringLiteral("Usuário confirmou furo de Sequência de NFe000000130")), 1);
}

// A number already stored leads to a different result by its day: yesterday's note blocks, today's
// asks, and the answer decides between a new number and a re-issue.
TEST_F(NFeData, ADuplicateOfAnEarlierDayIsBlockedOneOfTodayAsksForReissue)
{
    storedNote(QStringLiteral("000000077"), QDate::currentDate().addDays(-1));
    storedNote(QStringLiteral("000000078"), QDate::currentDate());
    const QDate today = QDate::currentDate();
    // 79 is free, so no box is shown and the form may keep it.
    EXPECT_EQ(m_entry->CheckDuplicateNumber(QStringLiteral("001"), QStringLiteral("000000079"), today), NFeEntry::Duplicate::None);

    responder->clear();
    EXPECT_EQ(m_entry->CheckDuplicateNumber(QStringLiteral("001"), QStringLiteral("000000077"), today), NFeEntry::Duplicate::Blocked);
    // One box and no question: for a note of an earlier day the user gets no choice of re-issue.
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("NOTA FISCAL JÁ EMITIDA PELO SISTEMA EM DATA ANTERIOR")));
    EXPECT_TRUE(responder->lastText().endsWith(QStringLiteral("NFe: 000000077 EMISSÃO: ")
                                               + today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))));

    responder->clear();
    // The answers are used in order: no to the re-issue question, then ok to the notice that the
    // number will change.
    responder->no().ok();
    EXPECT_EQ(m_entry->CheckDuplicateNumber(QStringLiteral("001"), QStringLiteral("000000078"), today), NFeEntry::Duplicate::Renumber);
    ASSERT_EQ(responder->shown().size(), 2);
    const Prompt& q = responder->shown().at(0);
    EXPECT_EQ(q.caption, QStringLiteral("CONFIRMAÇÃO"));
    // No is the default button, so a hasty Enter does not confirm replacing a stored note.
    EXPECT_FALSE(q.defaultYes);
    // The question shows the stored note's amounts with a decimal comma, so the user can recognise
    // the note before deciding.
    EXPECT_TRUE(q.text.contains(QStringLiteral("PRODUTOS: 100,00 DESCONTO: 5,00"))) << q.text.toStdString();
    EXPECT_TRUE(q.text.contains(QStringLiteral("CFOP: 5102 DESTINATÁRIO: 0100000042 UF: SP")));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("NÚMERO DA NFe SERÁ ALTERADO PARA PRÓXIMO NÚMERO DISPONÍVEL")));

    responder->clear();
    responder->yes();
    // The same note and day as above; the answer yes is what turns Renumber into Reissue.
    EXPECT_EQ(m_entry->CheckDuplicateNumber(QStringLiteral("001"), QStringLiteral("000000078"), today), NFeEntry::Duplicate::Reissue);
    // another environment's note is not a duplicate
    m_console->settings().ambiente = 1;
    // The stored 78 is a production note, while the settings now stand on homologation, index 1.
    // The environment is part of what makes two notes the same.
    EXPECT_EQ(m_entry->CheckDuplicateNumber(QStringLiteral("001"), QStringLiteral("000000078"), today), NFeEntry::Duplicate::None);
}

// Seven notes, told apart by their last digit, each differing in day, situation, issuer or
// environment, so that the digits a filter returns show which rule let a note in or kept it out.
TEST_F(NFeData, TheListShowsTheMonthOfTheIssuerAndEnvironment)
{
    // Read once, so that the notes and the expectations share one day.
    const QDate today = QDate::currentDate();
    storedNote(QStringLiteral("000000001"), TdmNFe::monthStart(today));
    storedNote(QStringLiteral("000000002"), TdmNFe::monthEnd(today), QStringLiteral("Autorizado o uso da NF-e"));
    storedNote(QStringLiteral("000000003"), today, QStringLiteral("Cancelamento de NF-e homologado"));
    // The day before the month begins, to test the lower bound of the default period.
    storedNote(QStringLiteral("000000004"), TdmNFe::monthStart(today).addDays(-1));
    storedNote(QStringLiteral("000000005"), today, QStringLiteral("VALIDADA"), QStringLiteral("99888777000166"));
    storedNote(QStringLiteral("000000006"), today, QStringLiteral("VALIDADA"), issuerCnpj(), QStringLiteral("HOMOLOGAÇÃO"));
    // A rejected note has no switch of its own in the filter; it is listed under validated, as the
    // result 17 below shows.
    storedNote(QStringLiteral("000000007"), today, QStringLiteral("Rejeicao: Duplicidade de NF-e"));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                                           {QStringLiteral("Cpf"), QStringLiteral("12345678909")}});
    // Joins the last digits in list order, so one text checks both the selection and the sorting.
    auto numbers = [&](const NoteFilter& f) {
        QStringList out;
        // ListNotes returns a reference to the module's own row set. Returned by value, the set
        // could be destroyed before this loop ran over its rows.
        for (const QSqlRecord& r : m_dm->ListNotes(f).rows)
            out << r.value(QStringLiteral("Num_NFe")).toString().right(1);
        return out.join(QString());
    };
    NoteFilter month;
    // With no dates, issuer or situation given, the filter means this month, the issuer of the
    // settings and production: 4 falls out by its day, 5 by its issuer and 6 by its environment.
    EXPECT_EQ(numbers(month), QStringLiteral("1237"));
    // the cursor on the last row, the recipient's name, the dates used kept
    EXPECT_EQ(m_dm->qrNFe().value(QStringLiteral("Num_NFe")).toString(), QStringLiteral("000000007"));
    EXPECT_EQ(m_dm->qrNFe().value(QStringLiteral("RazaoDest")).toString(), QStringLiteral("JOSE DA SILVA"));
    // The filter was passed with null dates; the module fills in the month's ends and keeps those,
    // so a caller can show the period really used.
    EXPECT_EQ(m_dm->lastFilter().from, TdmNFe::monthStart(today));
    EXPECT_EQ(m_dm->lastFilter().to, TdmNFe::monthEnd(today));
    // the items of the issuer's number range, as the list's detail reads them
    EXPECT_EQ(m_dm->qrNFeItem().count(), 6);

    NoteFilter f;
    f.validated = true;
    EXPECT_EQ(numbers(f), QStringLiteral("17"));
    f = NoteFilter();
    f.authorised = true;
    EXPECT_EQ(numbers(f), QStringLiteral("2"));
    f = NoteFilter();
    f.cancelled = true;
    EXPECT_EQ(numbers(f), QStringLiteral("3"));
    f = NoteFilter();
    f.environmentIndex = 1;
    EXPECT_EQ(numbers(f), QStringLiteral("6"));
    f = NoteFilter();
    f.from = today;
    // Both ends on the same day, which has to include the notes of that day.
    f.to = today;
    f.recipientDocument = QStringLiteral("12345678909");
    // the first and the second note stand on the month's ends: on those days they are today's too
    QString ofToday = QStringLiteral("37");
    // On the last day of a month note 2 is of today as well. Both this and the next condition
    // cannot hold on one day, so putting the digit in front keeps the numeric order.
    if (today == TdmNFe::monthEnd(today))
        ofToday.prepend(QLatin1Char('2'));
    if (today == TdmNFe::monthStart(today))
        ofToday.prepend(QLatin1Char('1'));
    EXPECT_EQ(numbers(f), ofToday);
    f = NoteFilter();
    f.issuerDocument = QStringLiteral("99888777000166");
    EXPECT_EQ(numbers(f), QStringLiteral("5"));
}

// Three notes share series 001 and number 9 and differ by issuer or environment, so a statement
// that left out one of these keys would hit more rows than the counts allow.
TEST_F(NFeData, UpdatesAndDeletionsTouchOnlyTheNoteOfTheIssuerAndEnvironmentGiven)
{
    const QDate today = QDate::currentDate();
    storedNote(QStringLiteral("000000009"), today);
    storedNote(QStringLiteral("000000009"), today, QStringLiteral("VALIDADA"), QStringLiteral("99888777000166"));
    storedNote(QStringLiteral("000000009"), today, QStringLiteral("VALIDADA"), issuerCnpj(), QStringLiteral("HOMOLOGAÇÃO"));
    // The text is 10 + 250 = 260 characters long and is stored cut to 200.
    m_dm->UpdateSituation(issuerCnpj(), QStringLiteral("PRODUÇÃO"), QStringLiteral("001"), QStringLiteral("000000009"), true,
                          QStringLiteral("Rejeicao: ") + QString(250, QLatin1Char('x')), QStringLiteral("3524"));
    // The other two notes still have their old situation; an update without issuer or environment
    // would leave fewer.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Sit_NFe = 'VALIDADA'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Doc_Emit = ? and Amb_NFe = 'PRODUÇÃO'"), {issuerCnpj()}).toString().size(), 200);
    EXPECT_EQ(value(QStringLiteral("select Sit_Email from tbNFe where Doc_Emit = ? and Amb_NFe = 'PRODUÇÃO'"), {issuerCnpj()}).toInt(), 1);

    // Removes items alone: of three item rows two remain, and the homologation header stays, which
    // the count of headers after the next deletion depends on.
    m_dm->DeleteStoredItems(issuerCnpj(), QStringLiteral("HOMOLOGAÇÃO"), QStringLiteral("001"), QStringLiteral("000000009"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem")).toInt(), 2);
    m_dm->DeleteNote(QStringLiteral("99888777000166"), QStringLiteral("PRODUÇÃO"), QStringLiteral("001"), QStringLiteral("000000009"));
    // Three headers less the one just deleted. DeleteNote also took its item, so the item count
    // below goes from 2 to 1.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Doc_Emit = '99888777000166'")).toInt(), 0);
}

// Compares the two ways AddTempItem treats its amounts, then the numbering, editing and deletion
// of items and their separation by connection.
TEST_F(NFeData, TemporaryItemsRoundOrCutByTheParameterAndNumberFromOne)
{
    EXPECT_EQ(m_dm->NextItemNumber(issuerCnpj(), QStringLiteral("001"), QStringLiteral("000000001")), 1);
    // 10.129 has a third decimal that makes the parameter visible: the price stays 10.129 without
    // truncation and becomes 10.12 with it. Rounding to cents would have given 10.13.
    TempItem r = handItem(1, "3", "10.129");
    r.freteItem = m("1.239");
    m_dm->AddTempItem(r, false);
    r.item = 2;
    m_dm->AddTempItem(r, true);
    const QList<TempItem> rows = m_dm->TempItems();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).valor, m("10.129"));
    EXPECT_EQ(rows.at(1).valor, m("10.12"));
    // item freight is cut to cents either way; the quantity is kept as given
    EXPECT_EQ(rows.at(0).freteItem, m("1.23"));
    EXPECT_EQ(rows.at(1).qtd, m("3"));
    // One past the highest item, 2, for the same issuer, series and number handItem puts on its
    // rows; with another key the answer would not be 3.
    EXPECT_EQ(m_dm->NextItemNumber(issuerCnpj(), QStringLiteral("001"), QStringLiteral("000000001")), 3);

    // a quantity typed in the grid: Total = Valor x Qtd - ValorDesc
    EXPECT_TRUE(m_entry->EditItemCell(1, QStringLiteral("Qtd"), QStringLiteral("2")).isEmpty());
    // 2 x 10.129 less a discount of zero. The edited total is kept at three decimals and not
    // rounded to cents.
    EXPECT_EQ(m_dm->TempItems().at(0).total, m("20.258"));
    // An empty return means the cell was accepted; otherwise it is the text to show, and the row
    // keeps its value, as the NCM below does.
    EXPECT_EQ(m_entry->EditItemCell(1, QStringLiteral("Qtd"), QStringLiteral("dois")), QStringLiteral("VALOR NUMÉRICO INVÁLIDO"));
    EXPECT_FALSE(m_entry->EditItemCell(1, QStringLiteral("NCM"), QStringLiteral("123456789")).isEmpty());
    EXPECT_EQ(m_dm->TempItems().at(0).ncm, QStringLiteral("61091000"));

    m_dm->DeleteTempItem(1);
    EXPECT_EQ(m_dm->TempItems().size(), 1);
    // each connection composes its own note
    QSqlDatabase other = m_db->openAnother(QStringLiteral("nfe-other"));
    TdmNFe second(other);
    second.CreateTempItems();
    // The first connection still holds one row at this moment, so an empty list shows that the
    // second one has a table of its own.
    EXPECT_TRUE(second.TempItems().isEmpty());
}

// The figure given is the percentage that remains, not the part taken off, and it works on the
// current prices: 100 becomes 90, and applied again 81, not 90 once more.
TEST_F(NFeData, ThePriceReductionAppliesToThePricesAsTheyStand)
{
    m_dm->AddTempItem(handItem(1, "1", "100"), false);
    m_entry->Totalize(QStringLiteral("V - VENDA"));
    m_entry->ApplyBaseReduction(m("90"), QStringLiteral("V - VENDA"));
    m_entry->ApplyBaseReduction(m("90"), QStringLiteral("V - VENDA"));
    const TempItem r = m_dm->TempItems().at(0);
    EXPECT_EQ(r.valor, m("81"));
    EXPECT_EQ(r.total, m("81"));
    // 18 % of the reduced total: 81 x 0.18 = 14.58. The tax value has to follow the price, or the
    // note would carry the ICMS of the old one.
    EXPECT_EQ(r.valorIcms, m("14.58"));
    EXPECT_EQ(m_entry->totals().products, m("81"));
    // zero changes nothing
    m_entry->ApplyBaseReduction(Money(), QStringLiteral("V - VENDA"));
    // Taken literally, a zero would multiply the prices by 0 and wipe them; it is treated as no
    // reduction.
    EXPECT_EQ(m_dm->TempItems().at(0).valor, m("81"));
}

// Two items in one call, with CST 00 and CST 41, show where a row's CFOP and rate come from: the
// second finds a CFOP in the issuer's table for its CST, the first does not.
TEST_F(NFeData, ItemCfopsReadTheRateTableAndTheIssuersCstTable)
{
    TempItem inside = handItem(1, "1", "10");
    TempItem other = handItem(2, "1", "10");
    other.cstIcms = QStringLiteral("41");
    m_dm->AddTempItem(inside, false);
    m_dm->AddTempItem(other, false);
    // Keyed by the issuer's code 0001, the same code that is passed on below as the last value,
    // and not by its CNPJ.
    sql(QStringLiteral("insert into tbFiscalCSTCFOP (idEmitente, CST, CFOP) values ('0001', '41', '5103')"));
    m_entry->ApplyItemCfops({QStringLiteral("5949"), QStringLiteral("V - VENDA"), QStringLiteral("SP"), QStringLiteral("BA"),
                             m_console->issuer().codigo});
    const QList<TempItem> rows = m_dm->TempItems();
    // The row keeps 5102 and does not take the 5949 passed in. Its rate is that of the pair SP and
    // SP, although the recipient named is in BA.
    EXPECT_EQ(rows.at(0).cfop, QStringLiteral("5102"));
    EXPECT_EQ(rows.at(0).icms, Money::fromDb(value(QStringLiteral("select AliqIcms from tbFiscalAliqICMS where UFemitente = 'SP' and UFdestinatario = 'SP'"))));
    EXPECT_EQ(rows.at(1).cfop, QStringLiteral("5103"));
    EXPECT_EQ(m_dm->GetInterstateIcmsRate(QStringLiteral("SP"), QStringLiteral("BA")),
              Money::fromDb(value(QStringLiteral("select AliqIcms from tbFiscalAliqICMS where UFemitente = 'SP' and UFdestinatario = 'BA'"))));
    // A pair without a row raises an error rather than returning zero, so a note cannot quietly be
    // composed at 0 %.
    EXPECT_THROW(m_dm->GetInterstateIcmsRate(QStringLiteral("SP"), QStringLiteral("XX")), std::runtime_error);
    // an issuer in Alagoas finds its rates under the state's code as the
    // documents write it
    EXPECT_EQ(m_dm->GetInterstateIcmsRate(QStringLiteral("AL"), QStringLiteral("SP")), Money::fromUnits(12));
    EXPECT_EQ(m_dm->GetInternalIcmsRate(QStringLiteral("AL")), Money::fromUnits(18));
}

// Registers hold documents, codes and phones with punctuation or in short form; the test checks
// how they are brought to the bare form the note needs.
TEST_F(NFeData, RecipientAndCarrierComeFromTheirRegisters)
{
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")},
                                           {QStringLiteral("Tipcli"), 1},
                                           {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-95")},
                                           {QStringLiteral("Cpf"), QStringLiteral("111.111.111-11")},
                                           {QStringLiteral("Ie1"), QStringLiteral("110.042.490.114")},
                                           {QStringLiteral("InscMunicipal"), QStringLiteral("1.234-5")},
                                           {QStringLiteral("Suf1"), QStringLiteral("2000.1234")},
                                           {QStringLiteral("Cep1"), QStringLiteral("69.005-010")},
                                           {QStringLiteral("fon1"), QStringLiteral("(92) 3234-5678")},
                                           {QStringLiteral("Email"), QStringLiteral(" compras@bompreco.com.br ")},
                                           {QStringLiteral("ReceberEmail"), 1},
                                           {QStringLiteral("idEstado"), QStringLiteral("13")},
                                           {QStringLiteral("idCidade"), QStringLiteral("02603")},
                                           {QStringLiteral("IdPais"), 1058}});
    // A person, with Tipcli 0: the CPF is the document, and the registration 999 in the row is
    // there to show that it is dropped.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000043")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("ANA PEREIRA")},
                                           {QStringLiteral("Tipcli"), 0},
                                           {QStringLiteral("Cpf"), QStringLiteral("123.456.789-09")},
                                           {QStringLiteral("Ie1"), QStringLiteral("999")}});
    QString code;
    const auto company = m_entry->EnterRecipientCode(QStringLiteral("0142"), code);
    // The short code is written out in full: 01 stays in front and 42 is padded to eight digits.
    EXPECT_EQ(code, QStringLiteral("0100000042"));
    ASSERT_TRUE(company.has_value());
    // The company row holds a CNPJ and a CPF; Tipcli 1 makes the CNPJ count. The punctuation is
    // removed, which the recipient check requires.
    EXPECT_EQ(company->documento, QStringLiteral("12345678000195"));
    EXPECT_EQ(company->ie, QStringLiteral("110042490114"));
    EXPECT_EQ(company->im, QStringLiteral("12345"));
    EXPECT_EQ(company->suframa, QStringLiteral("20001234"));
    EXPECT_EQ(company->cep, QStringLiteral("69005010"));
    EXPECT_EQ(company->fone, QStringLiteral("9232345678"));
    EXPECT_EQ(company->email, QStringLiteral("compras@bompreco.com.br"));
    // State 13 and city 02603 are stored apart and joined into the seven digits of the
    // municipality code.
    EXPECT_EQ(company->municipio, QStringLiteral("1302603"));
    EXPECT_TRUE(company->enviarEmail);
    const auto person = m_entry->LoadRecipient(QStringLiteral("0100000043"));
    ASSERT_TRUE(person.has_value());
    EXPECT_EQ(person->documento, QStringLiteral("12345678909"));
    // The row does hold 999, but a person's state registration is not passed on to the note.
    EXPECT_TRUE(person->ie.isEmpty());
    EXPECT_TRUE(person->im.isEmpty());
    EXPECT_TRUE(person->suframa.isEmpty());

    responder->clear();
    // A code with a letter gives an empty result and a message, without an exception.
    EXPECT_FALSE(m_entry->EnterRecipientCode(QStringLiteral("01X"), code).has_value());
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("ID de Cliente Inválido!")));
    EXPECT_FALSE(m_entry->LoadRecipient(QStringLiteral("0100000099")).has_value());
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("DESTINATÁRIO NÃO CADASTRADO!")));

    insertRow(QStringLiteral("Transportadora"), {{QStringLiteral("Codtrans"), QStringLiteral("007")},
                                                 {QStringLiteral("Razsoc"), QStringLiteral("TRANSPORTES RAPIDO LTDA")},
                                                 {QStringLiteral("Endtrans"), QStringLiteral("AV BRASIL 10")},
                                                 {QStringLiteral("Cgc"), QStringLiteral("33444555000100")},
                                                 {QStringLiteral("idEstado"), QStringLiteral("13")},
                                                 {QStringLiteral("idCidade"), QStringLiteral("02603")}});
    const auto carrier = m_entry->LoadCarrier(QStringLiteral("7"), code);
    // Carrier codes have three digits, so 7 is padded to 007 before the look-up and handed back in
    // that form.
    EXPECT_EQ(code, QStringLiteral("007"));
    ASSERT_TRUE(carrier.has_value());
    EXPECT_EQ(carrier->razao, QStringLiteral("TRANSPORTES RAPIDO LTDA"));
    // The carrier row holds just the codes 13 and 02603; state and city names come from the
    // municipality found with them.
    EXPECT_EQ(carrier->uf, QStringLiteral("AM"));
    EXPECT_EQ(carrier->cidade, QStringLiteral("MANAUS"));
    // A carrier code that is not a number throws, unlike the recipient's, which shows a message; a
    // caller has to handle both ways.
    EXPECT_THROW(m_entry->LoadCarrier(QStringLiteral("sete"), code), std::invalid_argument);
}

TEST_F(NFeData, ProductionIsForcedByTheParameterAndTheFoldersFollowTheBase)
{
    // LoadSettings has to follow, because it is what brings the file's Ambiente=1 into the
    // console.
    writeConfig(QStringLiteral("[WebService]\nAmbiente=1\n"));
    m_console->LoadSettings();
    EXPECT_EQ(m_console->environmentIndex(), 1);
    setParameter(QStringLiteral("ObrigarEmissaoNFeProducao"), 1);
    // The parameter takes effect here, when the component is configured: index 1 from the file
    // becomes 0 in the console and taProducao in the component.
    m_console->ConfigureComponent();
    EXPECT_EQ(m_console->environmentIndex(), 0);
    EXPECT_EQ(m_console->component().Configuracoes().WebServices().Ambiente, fscConversao::taProducao);
    EXPECT_EQ(m_console->component().Configuracoes().WebServices().Tentativas(), 15);

    m_console->ConfigurePaths(QStringLiteral("/srv/NFe"));
    // A reference into the component, so the checks see what ConfigurePaths wrote and not a copy.
    FscDFe::TArquivosConfNFe& a = m_console->component().Configuracoes().Arquivos();
    EXPECT_EQ(a.PathNFe, "/srv/NFe/NFE/AUT");
    EXPECT_EQ(a.PathEvento, "/srv/NFe/NFE/CAN");
    EXPECT_EQ(a.PathInu, "/srv/NFe/NFE/INU");
    // the schemas are those the programs ship, whatever the documents' base
    EXPECT_EQ(a.PathSchemas(), dfe::SchemaFolder() + "/");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(a.PathSchemas()) + QStringLiteral("nfe_v4.00.xsd"))) << a.PathSchemas();
}

// The [DFe] settings of config.ini every program of the workstation shares
// reach the NF-e component as they reach the NFC-e one; a fixed offset it
// cannot take is said and the computer's zone kept.
TEST_F(NFeData, TheWorkstationsDFeSettingsReachTheComponent)
{
    // One configuration text with what the component must show after it; said is the beginning of
    // the expected message, empty when none may appear.
    struct Case {
        const char* name;
        QString lines;
        bool skip;
        std::string bundle;
        fscAuxiliar::TTimeZoneModoDeteccao mode;
        std::string zone;
        QString said;
    } const cases[] = {
        {"all", QStringLiteral("[DFe]\nNaoVerificarServidor=1\nCABundle=/etc/ac-teste.pem\nTimeZone.Modo=2\nTimeZone.Str=-04:00\n"),
         true, "/etc/ac-teste.pem", fscAuxiliar::tzManual, "-04:00", QString()},
        // the lines taken out again: the defaults
        {"none", QString(), false, std::string(), fscAuxiliar::tzSistema, std::string(), QString()},
        {"the state's zone", QStringLiteral("[DFe]\nTimeZone.Modo=1\n"), false, std::string(), fscAuxiliar::tzPCN, std::string(),
         QString()},
        {"an offset out of range", QStringLiteral("[DFe]\nTimeZone.Modo=2\nTimeZone.Str=-13:00\n"), false, std::string(),
         fscAuxiliar::tzSistema, std::string(), QStringLiteral("FUSO HORÁRIO INVÁLIDO EM CONFIG.INI ([DFe] TimeZone.Str): Hora deve estar")},
    };
    // The order matters: the second case has no lines and follows one that set everything, so it
    // proves that old values are taken back and not merely absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.lines);
        // Empties the record of boxes, so a message of an earlier case is not taken for one of
        // this case.
        responder->clear();
        m_console->ConfigureComponent();
        const FscDFe::TWebServicesConf& w = m_console->component().Configuracoes().WebServices();
        EXPECT_EQ(w.NaoVerificarServidor(), c.skip);
        EXPECT_EQ(w.CABundle(), c.bundle);
        EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), c.mode);
        // For the offset -13:00 the text is empty and the mode is back at the system's: the
        // refused value leaves no half-applied manual zone behind.
        EXPECT_EQ(w.TimeZoneConf.TimeZoneStr(), c.zone);
        if (c.said.isEmpty())
            EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        else
            EXPECT_TRUE(responder->lastText().startsWith(c.said)) << responder->lastText().toStdString();
    }
}

// Saves once with success and once with a mandatory field empty, and checks what reaches the
// issuer, the log, the secret store and the file.
TEST_F(NFeData, SavingTheSettingsChecksTheIssuerAndWritesTheAuditRow)
{
    Settings s = m_console->settings();
    IssuerProfile e = m_console->issuer();
    e.serie = QStringLiteral("7");
    // An empty return means saved. The password goes in beside the settings, as it is kept
    // elsewhere.
    EXPECT_TRUE(m_console->SaveSettings(s, e, {QStringLiteral("senha-do-certificado"), QString(), QString()}).isEmpty());
    // The series typed as 7 is padded to three digits, the form in which stored notes are looked
    // up; config.ini gets the same 007.
    EXPECT_EQ(m_console->issuer().serie, QStringLiteral("007"));
    EXPECT_EQ(auditRows(QStringLiteral("Gravando Configuração da NFe - Ambiente:0")), 1);
    EXPECT_EQ(nucleo().secrets().get(nfe::certificatePasswordSecret()).value_or(QString()), QStringLiteral("senha-do-certificado"));
    QFile f(QDir(folder()).filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("SERIE=007"));
    // The certificate's password belongs in the secret store and must not appear in config.ini.
    EXPECT_FALSE(text.contains("senha-do-certificado"));

    e.cnae.clear();
    EXPECT_TRUE(m_console->SaveSettings(s, e, {}).startsWith(QStringLiteral("ALGUNS CAMPOS OBRIGATÓRIOS")));
    // Still the one row of the first save: the refusal comes before the audit entry is written.
    EXPECT_EQ(auditRows(QStringLiteral("Gravando Configuração da NFe - Ambiente:0")), 1);
}

// The referenced notes of the entry: a stored note's key by its number and
// series, a key refused by its check digit, a paper note's year and month
// and its second addition refused; the volume fields' checks.
TEST_F(NFeData, ReferencedNotesFindTheStoredKeyAndRefuseARepeatedPaperNote)
{
    m_console->ApplyIssuer(QStringLiteral("0001"));
    storedNote(QStringLiteral("000000015"), QDate::currentDate());
    sql(QStringLiteral("update tbNFe set Cha_NFe = '35261211222333000181550010000000151000000155' where Num_NFe = '000000015'"));
    QString rewritten;
    // The number typed as 15 is looked up as nine digits, and the padded form is handed back
    // through rewritten so the form can show it.
    EXPECT_EQ(m_entry->StoredNoteKey(QStringLiteral("15"), QStringLiteral("001"), rewritten),
              std::optional<QString>(QStringLiteral("35261211222333000181550010000000151000000155")));
    EXPECT_EQ(rewritten, QStringLiteral("000000015"));
    responder->clear();
    // The number exists, but in series 001; asking for 002 must not find it.
    EXPECT_FALSE(m_entry->StoredNoteKey(QStringLiteral("15"), QStringLiteral("002"), rewritten));
    EXPECT_EQ(responder->lastText(), QStringLiteral("NFe não encontrada na Base de Dados"));
    EXPECT_FALSE(m_entry->StoredNoteKey(QString(), QStringLiteral("001"), rewritten));

    // An empty field is no error, since a note need not refer to another one.
    EXPECT_TRUE(NFeEntry::CheckReferencedKey(QString()));
    EXPECT_FALSE(NFeEntry::CheckReferencedKey(QString(44, QLatin1Char('0'))));
    EXPECT_EQ(responder->lastText(), QStringLiteral("CHAVE DE NFE INVÁLIDA. POR FAVOR VERIFIQUE OS VALORES DIGITADOS."));

    // The list has to exist before AddPaperNote looks for a repeated note in it.
    m_dm->CreateReferencedNotesTable();
    // The last two digits of the year followed by the month: 05/03/2024 gives 2403, and the day is
    // dropped.
    EXPECT_EQ(NFeEntry::PaperNoteYearMonth(QStringLiteral("05/03/2024")), QStringLiteral("2403"));
    ASSERT_TRUE(m_entry->AddPaperNote(QStringLiteral("35"), QStringLiteral("11222333000181"), QStringLiteral("01"),
                                      QStringLiteral("001"), QStringLiteral("000123"), QStringLiteral("05/03/2024")));
    EXPECT_FALSE(m_entry->AddPaperNote(QStringLiteral("35"), QStringLiteral("11222333000181"), QStringLiteral("01"),
                                       QStringLiteral("001"), QStringLiteral("000123"), QStringLiteral("05/03/2024")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("ATENÇÃO\r\n\r\nNOTA FISCAL JÁ ESTÁ REGISTRADA NA LISTA"));
    // The refused second addition left one row. ASSERT protects the access to rows[0] after it.
    ASSERT_EQ(m_dm->qryNFRef().count(), 1);
    EXPECT_EQ(m_dm->qryNFRef().rows[0].value(QStringLiteral("AAMM")).toString(), QStringLiteral("2403"));

    // Decimal commas and thousands points are money but not integers. An empty text passes both,
    // as the fields may stay blank, and so does a trailing blank; a second comma fails both.
    const struct {
        const char* text;
        bool money, integer;
    } cases[] = {{"", true, true}, {"12,5", true, false}, {"1.234,50", true, false}, {"12", true, true},
                 {"12a", false, false}, {"1,2,3", false, false}, {"7 ", true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(NFeEntry::IsMoneyText(QString::fromLatin1(c.text)), c.money) << c.text;
        EXPECT_EQ(NFeEntry::IsIntegerText(QString::fromLatin1(c.text)), c.integer) << c.text;
    }
}

// The pick-lists: an empty filter lists the whole register, a part of a
// name finds it anywhere, a carrier without names is still listed; the tax
// adjustment sets the same codes and rates on every item.
TEST_F(NFeData, PickListsFilterAnywhereAndTheTaxAdjustmentReachesEveryItem)
{
    for (const auto& [code, name] : {std::pair{"0100000001", "MERCADO BOM PRECO LTDA"}, std::pair{"0100000002", "PADARIA PAO QUENTE"}})
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QString::fromLatin1(code)},
                                               {QStringLiteral("Nomcli"), QString::fromLatin1(name)},
                                               {QStringLiteral("idEstado"), QStringLiteral("35")},
                                               {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    // Compared with the table's own count rather than a fixed number, so rows the fixture may
    // bring do not matter.
    EXPECT_EQ(m_dm->RecipientPickList(QString(), QString()).count(), value(QStringLiteral("select count(*) from Clientes")).toInt());
    const RowSet bom = m_dm->RecipientPickList(QString(), QStringLiteral("PRECO"));
    ASSERT_EQ(bom.count(), 1);
    EXPECT_EQ(bom.rows[0].value(QStringLiteral("Codcli")).toString(), QStringLiteral("0100000001"));
    // a wildcard typed is a plain character
    EXPECT_EQ(m_dm->RecipientPickList(QString(), QStringLiteral("%")).count(), 0);

    EXPECT_EQ(m_dm->IssuerPickList(QString(), QString(), QString(), QString()).count(),
              value(QStringLiteral("select count(*) from Empresas")).toInt());
    EXPECT_EQ(m_dm->IssuerPickList(QString(), QStringLiteral("MODELO"), QString(), QString()).count(), 1);

    // Just the code is given, so the names and the CNPJ are left without a value; a plain text
    // comparison on them would drop the row from the list.
    insertRow(QStringLiteral("Transportadora"), {{QStringLiteral("Codtrans"), QStringLiteral("007")}});
    const RowSet carriers = m_dm->CarrierPickList(QString(), QString(), QString(), QString());
    ASSERT_EQ(carriers.count(), value(QStringLiteral("select count(*) from Transportadora")).toInt());
    // value(0) returns an empty record instead of failing when the list has no rows, so this line
    // does not crash if the carrier is missing.
    EXPECT_EQ(m_dm->CarrierPickList(QStringLiteral("007"), QString(), QString(), QString()).rows.value(0).value(QStringLiteral("Razsoc")),
              QVariant(QString()));

    for (int i = 1; i <= 5; ++i)
        m_dm->AddTempItem(handItem(i, "1", "10"), false);
    // The IPI rate is left at its default of zero, and zero is what the items must show: an unset
    // rate is written too, not skipped.
    TdmNFe::TaxAdjustment a;
    a.cstOrigem = QStringLiteral("0");
    a.cstIcms = QStringLiteral("00");
    a.cstIpi = QStringLiteral("53");
    a.cstPis = QStringLiteral("01");
    a.cstCofins = QStringLiteral("01");
    a.csosn = QStringLiteral("102");
    a.icms = Money::fromUnits(18);
    a.pis = *Money::parseSql(QStringLiteral("1.65"));
    a.cofins = *Money::parseSql(QStringLiteral("7.6"));
    m_dm->ApplyTaxAdjustment(a);
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 5);
    for (const TempItem& t : items) {
        EXPECT_EQ(t.icms, Money::fromUnits(18));
        EXPECT_EQ(t.pis, *Money::parseSql(QStringLiteral("1.65")));
        EXPECT_EQ(t.cstIpi, QStringLiteral("53"));
        EXPECT_EQ(t.csosn, QStringLiteral("102"));
        EXPECT_EQ(t.ipi, Money());
    }
}
