// The console's list by its keys, on what the database holds at the moment
// of the key: F3 on the row of a sale whose first attempt was not issued,
// twice, and the send; the same row left stale on the screen while another
// workstation issues the sale. One note a sale, no number used twice or left
// to void.

#include "NFCeWindowFixture.h"

#include "core/SecretStore.h"
#include "core/ui/ListCells.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "nfce/NFCeTill.h"
#include "nfce/ui/TfrmListaNFCe.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace nfcetest;

// The texts compared, as they read.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

class NFCeListKeys : public NFCeWindowTest {
protected:
    void SetUp() override
    {
        NFCeWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_console->settings.general.synchronisation = 1;
        startSefaz({}, true);
    }
    // The till's NFC-e of a sale; true when it was issued.
    bool tillIssues(const QString& sale)
    {
        nfce::NFCeTill till(*m_console);
        till.pollIntervalMs = 50;
        till.authorisationWaitMs = 3000;
        return till.EmiteNFCe(sale, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money());
    }
    // Sale 000123's first attempt stopped by a wrong certificate password
    // (its number 000000001 held "NÃO EMITIDA"); sale 000124 authorised
    // afterwards, once the right password was saved.
    void aSaleNotIssuedAndAnotherAuthorised()
    {
        const QString password = FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1);
        addSale(u"000123"_s, m_day);
        addSale(u"000124"_s, m_day);
        nucleo().secrets().set(password, u"errada"_s);
        EXPECT_FALSE(tillIssues(u"123"_s));
        ASSERT_TRUE(rowValue(u"000000001"_s, u"SITUACAO"_s).startsWith(nfce::kUnissued));
        nucleo().secrets().set(password, u"senha123"_s);
        ASSERT_TRUE(tillIssues(u"124"_s)) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_EQ(rowValue(u"000000002"_s, u"SITUACAO"_s), nfce::kAuthorised);
        responder->clear();
    }
    // The console's window with today's list, standing on the number.
    nfceui::TfrmListaNFCe& window(const QString& number)
    {
        m_window = std::make_unique<nfceui::TfrmListaNFCe>(*m_console);
        m_console->ResetListFilter();
        m_console->RefreshList();
        m_window->refreshList();
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        const RowSet& list = m_dm->qrNFCe();
        for (int i = 0; i < list.count(); ++i)
            if (list.rows.at(i).value(u"NUMNFCe"_s).toString() == number)
                m_window->JvDBGrid2->selectRow(i);
        m_window->JvDBGrid2->setFocus();
        return *m_window;
    }
    // The grid's situation of a number, as the window shows it.
    QString shownSituation(const QString& number)
    {
        const auto& columns = nfceui::NFCeListModel::columns();
        int situation = -1, numberColumn = -1;
        for (int c = 0; c < columns.size(); ++c) {
            if (QString::fromLatin1(columns.at(c).field).compare(u"SITUACAO"_s, Qt::CaseInsensitive) == 0)
                situation = c;
            if (QString::fromLatin1(columns.at(c).field).compare(u"NUMNFCe"_s, Qt::CaseInsensitive) == 0)
                numberColumn = c;
        }
        QTableView* grid = m_window->JvDBGrid2;
        for (int r = 0; r < m_window->model->rowCount(); ++r)
            if (listcells::shownText(grid, m_window->model->index(r, numberColumn)) == number)
                return listcells::shownText(grid, m_window->model->index(r, situation));
        return QString();
    }
    // One note for sale 000123, authorised with its number on the sale; the
    // sequence without a number used twice or held for voiding.
    void expectOneNoteAndNoNumberLost()
    {
        EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000123'"_s).toInt(), 1);
        EXPECT_EQ(rowValue(u"000000001"_s, u"NUMNFI"_s), u"000123"_s);
        EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kAuthorised);
        EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000123'"_s).toString(), u"000000001"_s);
        EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 2);
        EXPECT_EQ(m_dm->UnissuedNumbers(kIssuer, u"001"_s, 1), QStringList());
        EXPECT_EQ(m_console->GetNextNFCeNumber(1, u"001"_s), u"000000003"_s);
        // SEFAZ was sent each note's key once
        QStringList sent;
        for (const auto& r : m_sefaz->requests())
            if (r.headers.find("/ws/NFeAutorizacao4.asmx") != std::string::npos)
                sent << QString::fromStdString(keyOf(r.body));
        EXPECT_EQ(sent.size(), 2) << sent.join(u' ').toStdString();
        EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()).size(), 2);
        // the note has its DANFCe however many attempts it took
        EXPECT_TRUE(QFile::exists(folder() + u"/NFCe/Temp/"_s + rowValue(u"000000001"_s, u"CHAVE_ACESSO"_s) + u"-nfe.pdf"_s));
    }

};

// "Sim" to F3's question twice on the row of the sale not issued, then
// "Enviar" on the validated notes: the sale's note keeps its number, and the
// list shows each step as the database holds it.
TEST_F(NFCeListKeys, F3TwiceOnASaleNotIssuedThenTheSendLeaveOneNote)
{
    aSaleNotIssuedAndAnotherAuthorised();
    nfceui::TfrmListaNFCe& w = window(u"000000001"_s);
    EXPECT_TRUE(shownSituation(u"000000001"_s).startsWith(nfce::kUnissued));
    responder->yes();
    QTest::keyClick(w.JvDBGrid2, Qt::Key_F3);
    EXPECT_EQ(responder->texts().value(0), u"Deseja mudar para Normal todas as notas validadas agora?"_s);
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kValidated) << responder->texts().join(u" | "_s).toStdString();
    // the list read again after the key
    EXPECT_EQ(shownSituation(u"000000001"_s), nfce::kValidated);
    responder->clear();
    responder->yes();
    QTest::keyClick(w.JvDBGrid2, Qt::Key_F3);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 2) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kValidated);
    responder->clear();
    responder->yes();   // "Deseja enviar todas as notas validadas agora?"
    w.btnEnviar->click();
    EXPECT_EQ(shownSituation(u"000000001"_s), nfce::kAuthorised) << responder->texts().join(u" | "_s).toStdString();
    expectOneNoteAndNoNumberLost();
}

// The row still reads "NÃO EMITIDA" on this screen while another
// workstation issues the sale and has it authorised: F3 and the send act on
// what the database holds, and issue nothing.
TEST_F(NFCeListKeys, F3OnAStaleRowActsOnWhatTheDatabaseHolds)
{
    aSaleNotIssuedAndAnotherAuthorised();
    nfceui::TfrmListaNFCe& w = window(u"000000001"_s);
    ASSERT_TRUE(shownSituation(u"000000001"_s).startsWith(nfce::kUnissued));

    // the other workstation, on its own connection
    nfce::TdmNFCe otherModule(nucleo(), m_db->openAnother(u"outra-estacao"_s));
    otherModule.hostedByTill = true;
    nfce::NFCeConsole other(nucleo(), otherModule);
    other.LoadConfiguration();
    other.component().Configuracoes().WebServices().Params = m_console->component().Configuracoes().WebServices().Params;
    other.component().LoadServiceParams(false);
    other.spool = [](const QStringList&) { return true; };
    otherModule.CreateTempItemTable();
    ASSERT_TRUE(other.StandOn(u"000000001"_s));
    ASSERT_TRUE(other.ReissueCurrent(false, false)) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(other.StandOn(u"000000001"_s));
    other.SendCurrentNFCe(false, true);
    ASSERT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kAuthorised) << responder->texts().join(u" | "_s).toStdString();
    // this screen has not read the list again
    ASSERT_TRUE(shownSituation(u"000000001"_s).startsWith(nfce::kUnissued));

    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every row" : "the row");
        responder->clear();
        if (all)
            responder->yes();
        else
            responder->no();
        QTest::keyClick(w.JvDBGrid2, Qt::Key_F3);
        EXPECT_EQ(shownSituation(u"000000001"_s), nfce::kAuthorised) << responder->texts().join(u" | "_s).toStdString();
    }
    responder->clear();
    responder->yes();
    w.btnEnviar->click();
    expectOneNoteAndNoNumberLost();
}

// "Status" on the tool bar asks the service and says its answer line by
// line, the moment SEFAZ received the request among them.
TEST_F(NFCeWindowTest, TheStatusButtonSaysTheServicesAnswerLineByLine)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    nfceui::TfrmListaNFCe w(*m_console);
    m_console->ResetListFilter();
    m_console->RefreshList();
    w.refreshList();
    w.show();
    responder->clear();
    w.btnStatus->click();
    EXPECT_EQ(responder->texts(), QStringList{u"ESTADO DO SERVIÇO\r\n\r\nAmbiente: 2 - HOMOLOGAÇÃO\r\nVERSÃO: SP_NFCE_PL_009_V400\r\n"
                                              "STATUS: 107\r\nMOTIVO: Servico em Operacao\r\nUF: 35\r\n"
                                              "DATA RECEBIMENTO: 19/12/2026 10:30:12\r\nTEMPO MÉDIO: 1\r\nOBSERVAÇÃO: \r\n"_s});
    EXPECT_EQ(w.LblModoOperacao->text(), u"ON-LINE"_s);
}

// A service that answers other than 107: "Status" asks whether to go into
// contingency; No keeps the on-line mode, Yes shows "OFF-LINE" and keeps it
// in config.ini for the next start.
TEST_F(NFCeWindowTest, AServiceOutOfOperationAsksForTheContingencyAtTheStatusButton)
{
    std::string stopped = statusReply();
    stopped.replace(stopped.find("<cStat>107</cStat><xMotivo>Servico em Operacao"), 46, "<cStat>108</cStat><xMotivo>Servico Paralisado Momentaneamente");
    startSefaz({{"/ws/NFeStatusServico4.asmx", {stopped, stopped}}});
    nfceui::TfrmListaNFCe w(*m_console);
    w.show();
    responder->clear();
    responder->no();
    w.btnStatus->click();
    // still on line: the service's answer is said
    ASSERT_EQ(responder->texts().size(), 2);
    EXPECT_EQ(responder->texts().value(0), u"CONEXÃO FALHOU! Deseja entrar em modo de contingência?"_s);
    EXPECT_TRUE(responder->texts().value(1).contains(u"STATUS: 108\r\n"_s)) << responder->texts().value(1).toStdString();
    EXPECT_EQ(w.LblModoOperacao->text(), u"ON-LINE"_s);
    EXPECT_EQ(m_console->settings.general.emissionForm, 0);
    responder->clear();
    responder->yes();
    w.btnStatus->click();
    EXPECT_EQ(responder->texts().size(), 1);
    EXPECT_EQ(w.LblModoOperacao->text(), u"OFF-LINE"_s);
    EXPECT_TRUE(w.LblModoOperacao->styleSheet().contains(u"rgb(255, 0, 0)"_s));
    EXPECT_EQ(m_console->settings.general.emissionForm, 5);
    EXPECT_EQ(IniFile(TWinini::ResolveIniPath(u"config.ini"_s)).readString(u"NFCe"_s, u"FormaEmissao"_s), u"5"_s);
}
