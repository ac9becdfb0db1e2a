// The till's finalisation of an NFC-e sale, against the README's stand-in
// SEFAZ, killed (SIGKILL) at each statement from the registration's commit
// to the cart's reset and started again each time: every sale ends with one
// authorised note on its row and on the sale, its DANFCe printed once more
// only when its printing was not recorded, the cart emptied, every note
// sent to SEFAZ once, and nobody asked whether to issue it again.

#include "NFCeIssueFixture.h"

#include "core/Db.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "core/testing/ProgramRun.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeWebServices.h"
#include "pos/SaleFinalisation.h"
#include "schema/procedures/Procedures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// The texts compared, as they read.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

const QString kProduct = u"000321"_s;

// What a run of the drill printed, by kind ("sale", "danfce", "message", "wait").
struct Printed {
    testprog::Run run;
    QStringList of(const QString& kind) const
    {
        QStringList out;
        for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts))
            if (line.section(u' ', 0, 0) == kind)
                out << line.section(u' ', 1);
        return out;
    }
    std::string said() const { return (run.out + run.err).toStdString(); }
};

Printed drill(const QStringList& arguments) { return {testprog::run(QStringLiteral(NFCE_TILL_DRILL), arguments)}; }

} // namespace

class NFCeTillCrash : public NFCeIssue {
protected:
    void SetUp() override
    {
        NFCeIssue::SetUp();
        if (HasFatalFailure())
            return;
        // the till of model 8 that keys its items itself, its shift open today
        setParameter(u"ECF"_s, 8);
        setParameter(u"modoCaixa"_s, 0);
        setParameter(u"terminal"_s, u"01"_s);
        setParameter(u"GeralBalancaTruncarValor"_s, 0);
        sql(u"update tbLogOperadorCaixa set Dtaabt = ?, Horabt = '08:00:00'"_s, {QDate::currentDate().startOfDay()});
        schema::procedures::installCaller();
        schema::procedures::call(db(), u"Sp_Insert_Produtos_Simples"_s,
                                 {{u"Tipo"_s, u"C"_s}, {u"Codlin"_s, kProduct}, {u"Codprd"_s, kProduct}, {u"Nomlin"_s, u"CAFE TORRADO"_s},
                                  {u"Und"_s, u"UN"_s}, {u"Precovenda"_s, QVariant::fromValue(Money::fromCents(1050))},
                                  {u"Icms"_s, QVariant::fromValue(Money::fromUnits(18))}, {u"Fracionado"_s, 1}, {u"Codloj"_s, u"01"_s},
                                  {u"Terminal"_s, u"01"_s}, {u"Computador"_s, u"PC1"_s}});
        sql(u"update Prodto set NCM = '09012100', CSTORIGEM = '0', CSTICMS = '00', CSOSN = '102', CSTPIS = '99', CSTCOFINS = '99' "
            "where Codprd = ?"_s,
            {kProduct});
        sql(u"update Estoq set Atual = ? where Codprd = ?"_s, {QVariant::fromValue(Money::fromUnits(1000)), kProduct});

        // the stand-in, its config.ini lines added, the certificate's
        // password and the CSC saved as the console's settings page saves them
        m_standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), nfcetest::kIssuer, standinFolder());
        ASSERT_TRUE(m_standin.process) << m_standin.printed.join(u'\n').toStdString();
        ASSERT_EQ(m_standin.edits.size(), 5) << m_standin.printed.join(u'\n').toStdString();
        WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), m_standin.edits);
        m_console->LoadConfiguration();
        m_console->settings.certificate.password = m_standin.password;
        m_console->settings.certificate.cscId = u"000001"_s;
        m_console->settings.certificate.csc = u"CSC-DE-TESTE-0123456789"_s;
        m_console->SaveConfiguration();
    }
    void TearDown() override
    {
        if (m_standin.process) {
            m_standin.process->kill();
            m_standin.process->waitForFinished();
        }
        NFCeIssue::TearDown();
    }
    QString standinFolder() const { return folder() + u"/sefaz-teste"_s; }

    // The keys of the notes the stand-in was sent for authorisation, each
    // as often as it was sent.
    QStringList sentKeys() const
    {
        QStringList keys;
        const QDir requests(standinFolder() + u"/pedidos"_s);
        for (const QString& name : requests.entryList({u"*.headers"_s}, QDir::Files, QDir::Name)) {
            QFile headers(requests.filePath(name)), body(requests.filePath(name.chopped(8) + u".body"_s));
            if (!headers.open(QIODevice::ReadOnly) || !headers.readAll().contains("/ws/NFeAutorizacao4.asmx") || !body.open(QIODevice::ReadOnly))
                continue;
            const QRegularExpression id(u"<infNFe[^>]*Id=\"NFe(\\d{44})\""_s);
            for (auto it = id.globalMatch(QString::fromUtf8(body.readAll())); it.hasNext();)
                keys << it.next().captured(1);
        }
        return keys;
    }

    // The sale has one note, authorised with SEFAZ's protocol on its row and
    // its number on the sale, its DANFCe recorded printed; its cart is gone.
    void expectFinished(const QString& sale)
    {
        const QList<QSqlRecord> notes =
            db::fetchAll(db(), u"select NUMNFCe, SITUACAO, STATUS, PROT_ACEITACAO, CHAVE_ACESSO, DATA_IMPRESSAO, PATH from tbNFCe "
                               "where NUMNFI = ?"_s,
                         {sale});
        ASSERT_EQ(notes.size(), 1) << sale.toStdString();
        const QSqlRecord& n = notes.first();
        EXPECT_EQ(n.value(1).toString(), nfce::kAuthorised);
        EXPECT_EQ(n.value(2).toString(), u"100"_s);
        EXPECT_FALSE(n.value(3).toString().isEmpty());
        EXPECT_EQ(n.value(4).toString().size(), 44);
        EXPECT_FALSE(n.isNull(5)) << "the DANFCe's printing is not recorded";
        EXPECT_TRUE(n.value(6).toString().contains(u"/NFCE/AUT/"_s)) << n.value(6).toString().toStdString();
        EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = ? and Status = 1"_s, {sale}).toString(), n.value(0).toString());
        EXPECT_EQ(value(u"select count(*) from Orc2"_s).toInt(), 0);
        EXPECT_EQ(value(u"select count(*) from tbPagamento"_s).toInt(), 0);
        // no file of a note waiting for SEFAZ, or of an attempt, is left
        for (const char* waiting : {"NFCE/VALIDADA", "NFCE/NAO_EMITIDA"}) {
            QDirIterator it(QDir(folder()).filePath(QString::fromLatin1(waiting)), QDir::Files, QDirIterator::Subdirectories);
            EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
        }
    }

    nfcetest::StandIn m_standin;
};

TEST_F(NFCeTillCrash, ATillStoppedAtEachStatementFromTheRegistrationToTheCartsResetFinishesItsSaleWithOneNoteAtTheRestart)
{
    const QString question = u"A nota já foi emitida. Deseja emití-la novamente?"_s;
    // the whole finalisation once: the statements it runs from the
    // registration's commit to the cart's reset
    const Printed whole = drill({u"sell"_s, folder(), kProduct, u"0"_s});
    ASSERT_EQ(whole.run.exitCode, 0) << whole.said();
    // nothing asked, only waits shown
    ASSERT_EQ(whole.of(u"message"_s), QStringList{}) << whole.said();
    ASSERT_EQ(whole.of(u"sale"_s).size(), 1);
    ASSERT_EQ(whole.of(u"danfce"_s).size(), 1) << whole.said();
    expectFinished(whole.of(u"sale"_s).first());
    const int statements = whole.of(u"statements"_s).value(0).toInt();
    ASSERT_GT(statements, 10) << whole.said();

    QStringList sales{whole.of(u"sale"_s).first()};
    for (int stop = 1; stop <= statements; ++stop) {
        SCOPED_TRACE(stop);
        const Printed killed = drill({u"sell"_s, folder(), kProduct, QString::number(stop)});
        ASSERT_TRUE(killed.run.crashed) << killed.said();
        EXPECT_FALSE(killed.run.out.contains(question));
        // the sale its cart was registered as, and whether its DANFCe's
        // printing was recorded before the stop
        const QString sale = value(u"select idDocumento from Orc2 where idDocumento is not null"_s).toString();
        ASSERT_FALSE(sale.isEmpty()) << killed.said();
        const bool printed = value(u"select count(*) from tbNFCe where NUMNFI = ? and DATA_IMPRESSAO is not null"_s, {sale}).toInt() > 0;

        const Printed restarted = drill({u"resume"_s, folder()});
        EXPECT_EQ(restarted.run.exitCode, 0) << restarted.said();
        // told which sale it finishes, asked nothing
        const QStringList messages = restarted.of(u"message"_s);
        ASSERT_EQ(messages.size(), 1) << restarted.said();
        EXPECT_TRUE(messages.first().contains(SaleFinalisation::ResumedSaleText(sale).simplified())) << restarted.said();
        EXPECT_EQ(restarted.of(u"sale"_s), QStringList{sale});
        EXPECT_EQ(restarted.of(u"danfce"_s).size(), printed ? 0 : 1) << restarted.said();
        expectFinished(sale);
        if (HasFailure())
            return;
        sales << sale;
    }
    EXPECT_EQ(QSet<QString>(sales.cbegin(), sales.cend()).size(), statements + 1);
    EXPECT_EQ(value(u"select count(*) from Notven where Status = 1"_s).toInt(), statements + 1);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), statements + 1);
    // each note went to SEFAZ once: a restart that found it there did not send it again
    const QStringList sent = sentKeys();
    EXPECT_EQ(sent.size(), statements + 1);
    EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()).size(), statements + 1);
    for (const QSqlRecord& r : db::fetchAll(db(), u"select CHAVE_ACESSO from tbNFCe"_s))
        EXPECT_TRUE(sent.contains(r.value(0).toString())) << r.value(0).toString().toStdString();
}

// SEFAZ authorises the note and its answer is lost on the way back (and the
// answer of the first consultation too, in the later cases): the till's
// finalisation, with whatever the operator presses at each question, asks
// SEFAZ by the key before anything goes again, and a note it issued in
// contingency meanwhile is resolved by the console's send. Every sale ends
// with one authorised note, its number in the sale, its DANFCe written, and
// SEFAZ authorised each key once; "A nota já foi emitida?" is never asked.
TEST_F(NFCeTillCrash, AnAnswerLostAfterTheAuthorisationLeavesEachSaleOneNoteWhateverTheOperatorPresses)
{
    struct Case {
        const char* name;
        QStringList lost;        // the stand-in's options
        QString pressed;         // the buttons of the questions, in turn
        int questions;           // the questions the operator is asked
        bool hidden = false;     // OcultarAvisosNFCe 1
        bool synchronous = false;
        bool contingency = false;  // the till ends with the note in contingency
        // the console's send mode manual: a consultation that fails asks to
        // try again (the automatic mode gives up at once, without asking)
        bool manual = false;
    };
    const QStringList send{u"--lose-answers"_s, u"1"_s};
    const QStringList sendAndQuery{u"--lose-answers"_s, u"1"_s, u"--lose-queries"_s, u"1"_s};
    const Case cases[] = {
        {"Enter on the alert", send, u"enter,yes,yes"_s, 1},
        {"Tentar Novamente", send, u"yes,yes,yes"_s, 1},
        {"Tentar Mais Tarde", send, u"no,yes,yes"_s, 1},
        {"the alert's window closed", send, u"cancel,yes,yes"_s, 1},
        {"Enter with the warnings hidden", send, u"enter,yes,yes"_s, 1, true},
        {"Enter on a synchronous send", send, u"enter,yes,yes"_s, 1, false, true},
        {"the consultation lost too, Enter twice", sendAndQuery, u"enter,enter,yes"_s, 2},
        {"the consultation lost too, contingency at once", sendAndQuery, u"no,yes,yes"_s, 1, false, false, true},
        {"the consultation lost too, contingency, then Tentar Novamente", sendAndQuery, u"no,yes,yes"_s, 2, false, false, false, true},
        {"the consultation lost too, contingency, then Tentar Mais Tarde", sendAndQuery, u"no,no,yes"_s, 2, false, false, true, true},
    };
    const QString ini = TWinini::ResolveIniPath(u"config.ini"_s);
    QStringList sales;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the stand-in started again in its folder, knowing what it authorised
        m_standin.process->kill();
        m_standin.process->waitForFinished();
        m_standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), nfcetest::kIssuer, standinFolder(), c.lost);
        ASSERT_TRUE(m_standin.process) << m_standin.printed.join(u'\n').toStdString();
        WriteIniValues(ini, m_standin.edits);
        WriteIniValues(ini, {{u"Geral"_s, u"Sincronizacao"_s, c.synchronous ? u"1"_s : u"0"_s},
                             {u"Geral"_s, u"Processamento"_s, c.manual ? u"0"_s : u"1"_s}});
        setParameter(u"OcultarAvisosNFCe"_s, c.hidden ? 1 : 0);

        const Printed sold = drill({u"sell"_s, folder(), kProduct, u"0"_s, c.pressed});
        ASSERT_EQ(sold.run.exitCode, 0) << sold.said();
        ASSERT_EQ(sold.of(u"sale"_s).size(), 1) << sold.said();
        const QString sale = sold.of(u"sale"_s).first();
        const QStringList asked = sold.of(u"message"_s).filter(u"(sem tela: respondido"_s);
        EXPECT_EQ(asked.size(), c.questions) << sold.said();
        EXPECT_TRUE(sold.of(u"message"_s).filter(u"A nota já foi emitida"_s).isEmpty()) << sold.said();
        EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = ?"_s, {sale}).toInt(), 1) << sold.said();
        const QString number = value(u"select NUMNFCe from tbNFCe where NUMNFI = ?"_s, {sale}).toString();
        if (c.contingency) {
            // SEFAZ could not be asked: the note went to the consumer in
            // contingency; the console's send finds the one SEFAZ holds
            EXPECT_EQ(value(u"select TIPO from tbNFCe where NUMNFI = ?"_s, {sale}).toString(), u"CONTIG.NFCe"_s);
            EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = ? and Status = 1"_s, {sale}).toString(), u"CT-"_s + number.mid(3, 6));
            m_console->LoadConfiguration();
            // the stand-in's table names its new port
            m_console->component().Configuracoes().WebServices().Params.clear();
            m_console->component().LoadServiceParams(false);
            ASSERT_TRUE(m_console->StandOn(number));
            m_console->SendCurrentNFCe(false, c.synchronous);
            EXPECT_EQ(value(u"select TIPO from tbNFCe where NUMNFI = ?"_s, {sale}).toString(), u"NORMAL"_s);
        }
        expectFinished(sale);
        // the authorised note's DANFCe, whichever way it came
        const QString key = value(u"select CHAVE_ACESSO from tbNFCe where NUMNFI = ?"_s, {sale}).toString();
        EXPECT_TRUE(QFile::exists(folder() + u"/NFCe/Temp/"_s + key + u"-nfe.pdf"_s)) << key.toStdString();
        if (HasFailure())
            return;
        sales << sale;
    }
    // SEFAZ authorised each key once, and only the keys of the sales' notes
    QFile state(standinFolder() + u"/autorizadas.json"_s);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    const QJsonObject authorised = QJsonDocument::fromJson(state.readAll()).object().value(u"protocols"_s).toObject();
    const QList<QSqlRecord> notes = db::fetchAll(db(), u"select CHAVE_ACESSO, NUMNFCe, NUMNFI from tbNFCe order by NUMNFCe"_s);
    ASSERT_EQ(notes.size(), sales.size());
    EXPECT_EQ(authorised.size(), notes.size());
    for (const QSqlRecord& n : notes)
        EXPECT_TRUE(authorised.contains(n.value(0).toString())) << n.value(1).toString().toStdString();

    // started again, the stand-in still knows the first sale's note: its
    // query says authorised, and the note sent again is a duplicate with the
    // first protocol
    m_standin.process->kill();
    m_standin.process->waitForFinished();
    m_standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), nfcetest::kIssuer, standinFolder());
    ASSERT_TRUE(m_standin.process) << m_standin.printed.join(u'\n').toStdString();
    WriteIniValues(ini, m_standin.edits);
    m_console->LoadConfiguration();
    m_console->component().Configuracoes().WebServices().Params.clear();
    m_console->component().LoadServiceParams(false);
    const QString first = value(u"select NUMNFCe from tbNFCe where NUMNFI = ?"_s, {sales.first()}).toString();
    ASSERT_TRUE(m_console->StandOn(first));
    EXPECT_EQ(m_console->ConsultCurrentNFCe(), 100);
    FscNFe::TNotasFiscais& again = m_console->component().NotasFiscais();
    again.Clear();
    again.LoadFromFile(value(u"select PATH from tbNFCe where NUMNFCe = ?"_s, {first}).toString().toStdString());
    EXPECT_ANY_THROW(m_console->component().EnviarLoteNumero(99, false, true, false, false));
    const auto& answer = m_console->component().WebServices().Submission.SyncReply;
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->protNFe.cStat, 204);
    EXPECT_TRUE(QString::fromStdString(answer->protNFe.xMotivo).startsWith(u"Duplicidade de NF-e"_s));
    EXPECT_EQ(QString::fromStdString(answer->protNFe.nProt), value(u"select PROT_ACEITACAO from tbNFCe where NUMNFCe = ?"_s, {first}).toString());
}
