// The NFC-e screen "Quorvel  -  NFCe" opened from the console's "&Novo" and
// driven by keys as the cashier does: the series and number it opens with,
// the order typed and found, "&Gerar NFCe" and the note it stores; on a new
// database and on one with notes.

#include "NFCeWindowFixture.h"

#include "core/IniFile.h"
#include "core/access/PasswordHash.h"
#include "core/TWinini.h"
#include "core/ui/FormKeys.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "nfce/ui/TfrmNFCe.h"
#include "nfce/ui/TfrmNFCeEscolar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;
using namespace nfcetest;

class NFCeScreen : public NFCeWindowTest {
protected:
    // The issuer's series of the console's configuration.
    void useSeries(const QString& series)
    {
        WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), {{u"Emitente"_s, u"SerieNFCe"_s, series}});
        m_console->LoadConfiguration();
        startSefaz({}, true);
    }
    // "&Novo" on the console's list; `drive` runs on the NFC-e screen (the
    // school-fee screen at a school) once it is up, and the screen is
    // closed afterwards when still open.
    template <class Screen = nfceui::TfrmNFCe>
    void onNewScreen(const std::type_identity_t<std::function<void(Screen&)>>& drive)
    {
        m_window = std::make_unique<nfceui::TfrmListaNFCe>(*m_console);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* screen = qobject_cast<Screen*>(QApplication::activeModalWidget());
            if (!screen)
                return;
            reached = true;
            screen->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([screen] { return QApplication::activeWindow() == screen; }, 3000));
            drive(*screen);
            if (screen->isVisible())
                screen->reject();
        });
        m_window->btnNovo->click();
        EXPECT_TRUE(reached);
    }
    // Keys typed into the screen's focused box, then Enter.
    static void typeAndEnter(QWidget& screen, const QString& text)
    {
        QWidget* focused = screen.focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClicks(focused, text);
        QTest::keyClick(focused, Qt::Key_Return);
    }

    // A user of the register whose profile holds the supervisor's right or not.
    void addUser(const QString& name, const QString& password, const QString& profile, bool right)
    {
        passwordhash::setIterations(1000);
        insertRow(u"tbPerfilUsuarios"_s, {{u"CodPerfil"_s, profile}, {u"NomePerfil"_s, u"PERFIL "_s + profile},
                                          {u"ECFCancelarCupomFiscal"_s, right ? 1 : 0}});
        insertRow(u"senhas"_s, {{u"se_Nomope"_s, name}, {u"SE_NSENHA"_s, passwordhash::hash(password)}, {u"SE_NIVELO"_s, 4},
                                {u"CodPerfil"_s, profile}});
    }
    // The login the console asks for, typed by `name` when it shows.
    void loginAs(const QString& name, const QString& password)
    {
        m_login.disconnect();
        m_login.setInterval(20);
        QObject::connect(&m_login, &QTimer::timeout, [this, name, password] {
            auto* login = qobject_cast<nfceui::TfrmLoginNFCe*>(QApplication::activeModalWidget());
            if (!login)
                return;
            ++m_logins;
            login->txtnome->setText(name);
            login->txtsenha->setText(password);
            login->cmdOK->click();
        });
        m_login.start();
    }
    int auditRows(const QString& operation)
    {
        return value(u"select count(*) from tbLogSystem where Operacao = ?"_s, {operation}).toInt();
    }

    QTimer m_login;
    int m_logins = 0;
};

// The screen opens on the issuer's series and the number the series takes
// next, with the focus on the order's date; the note it issues carries
// them.
TEST_F(NFCeScreen, TheNewScreenOpensOnTheIssuersSeriesAndItsNextNumber)
{
    for (const bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes ? "a database with notes" : "a new database");
        const QString sale = withNotes ? u"000201"_s : u"000200"_s;
        useSeries(u"002"_s);
        addSale(sale, m_day);
        const QString next = m_console->GetNextNFCeNumber(1, u"002"_s);
        EXPECT_EQ(next, withNotes ? u"000000002"_s : u"000000001"_s);
        responder->yesToAll();
        onNewScreen([&](nfceui::TfrmNFCe& screen) {
            EXPECT_EQ(screen.edtSerie->text(), u"002"_s);
            EXPECT_EQ(screen.edtNFCe->text(), next);
            EXPECT_EQ(screen.edtDataPedido->text(), m_day.toString(u"dd/MM/yyyy"_s));
            EXPECT_EQ(screen.focusWidget(), screen.edtDataPedido);
            // Enter walks from the date to the order, whose Enter loads it
            QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
            EXPECT_EQ(screen.focusWidget(), screen.edtPedido);
            typeAndEnter(screen, sale.right(3));
            EXPECT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
            EXPECT_EQ(screen.edtPedido->text(), sale);
            EXPECT_EQ(screen.edtSerie->text(), u"002"_s);
            EXPECT_EQ(screen.edtNFCe->text(), next);
            ASSERT_TRUE(screen.BtnGerarNFCe->isEnabled());
            screen.BtnGerarNFCe->click();
        });
        EXPECT_EQ(value(u"select SERIE from tbNFCe where NUMNFI = ?"_s, {sale}).toString(), u"002"_s)
            << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(value(u"select NUMNFCe from tbNFCe where NUMNFI = ?"_s, {sale}).toString(), next);
        EXPECT_EQ(value(u"select count(*) from tbNFCe where SERIE = '001'"_s).toInt(), 0);
        responder->clear();
    }
}

// The order box refuses what is no number in the screen's error box and
// says when the order is not found; the number box takes a jump over the
// sequence only when a supervisor authorises it, and the note then carries
// the number typed.
TEST_F(NFCeScreen, TheNumberBoxJumpsTheSequenceOnlyWithTheSupervisorsRight)
{
    startSefaz({}, true);
    addSale(u"000300"_s, m_day);
    addSale(u"000301"_s, m_day);
    EXPECT_EQ(issue(u"000300"_s, m_day), u"000000001"_s);
    addUser(u"CAIXA"_s, u"caixa1"_s, u"020"_s, false);
    addUser(u"GERENTE"_s, u"gerente1"_s, u"021"_s, true);
    responder->clear();
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        typeAndEnter(screen, u"12a"_s);
        ASSERT_FALSE(responder->shown().isEmpty());
        EXPECT_EQ(responder->shown().last().caption, u"4. Erro BD"_s);
        EXPECT_TRUE(responder->lastText().contains(u"ERRO: \n\r'12a' não é um número válido.\n\r"_s)) << responder->lastText().toStdString();
        EXPECT_FALSE(screen.BtnGerarNFCe->isEnabled());
        screen.edtPedido->selectAll();
        typeAndEnter(screen, u"999"_s);
        EXPECT_EQ(screen.lblAviso->text(), u"DOCUMENTO NÃO LOCALIZADO."_s);
        EXPECT_FALSE(screen.BtnGerarNFCe->isEnabled());
        screen.edtPedido->selectAll();
        typeAndEnter(screen, u"301"_s);
        ASSERT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        EXPECT_EQ(screen.edtNFCe->text(), u"000000002"_s);
        // without the bar-code setting no item has its code: every line red
        ASSERT_EQ(screen.grdItens->rowCount(), 2);
        EXPECT_EQ(screen.grdItens->item(1, 0)->foreground().color(), QColor(Qt::red));

        // a number below the next gives way to the next, without a question
        responder->clear();
        screen.edtNFCe->setFocus();
        screen.edtNFCe->selectAll();
        QTest::keyClicks(screen.edtNFCe, u"1"_s);
        QTest::keyClick(screen.edtNFCe, Qt::Key_Return);
        EXPECT_EQ(screen.edtNFCe->text(), u"000000002"_s);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();

        // a jump the cashier's login does not authorise is not made
        loginAs(u"CAIXA"_s, u"caixa1"_s);
        screen.edtNFCe->selectAll();
        QTest::keyClicks(screen.edtNFCe, u"5"_s);
        QTest::keyClick(screen.edtNFCe, Qt::Key_Return);
        EXPECT_EQ(m_logins, 1);
        EXPECT_TRUE(responder->texts().first().startsWith(u"Você está tentando utilizar um número muito acima da sequência."_s));
        EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s);
        EXPECT_EQ(screen.edtNFCe->text(), u"000000002"_s);
        EXPECT_EQ(auditRows(u"Alerta para furo de Sequência de NFCe000000005"_s), 1);
        EXPECT_EQ(auditRows(u"Usuário confirmou furo de Sequência de NFCe000000005"_s), 0);

        // the manager's is: the number stays and the note takes it
        loginAs(u"GERENTE"_s, u"gerente1"_s);
        screen.edtNFCe->setFocus();
        screen.edtNFCe->selectAll();
        QTest::keyClicks(screen.edtNFCe, u"5"_s);
        QTest::keyClick(screen.edtNFCe, Qt::Key_Return);
        EXPECT_EQ(m_logins, 2);
        EXPECT_EQ(screen.edtNFCe->text(), u"000000005"_s);
        EXPECT_EQ(auditRows(u"Usuário confirmou furo de Sequência de NFCe000000005"_s), 1);
        m_login.stop();
        screen.BtnGerarNFCe->click();
    });
    EXPECT_EQ(value(u"select NUMNFCe from tbNFCe where NUMNFI = '000301'"_s).toString(), u"000000005"_s)
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_console->GetNextNFCeNumber(1, u"001"_s), u"000000006"_s);
}

// The recipient's page by keys: the customer's code typed short, the
// consumer's document left, and the refusals of "&Gerar NFCe" entering the
// box they name.
TEST_F(NFCeScreen, TheRecipientsRefusalsEnterTheBoxTheyName)
{
    startSefaz({}, true);
    addSale(u"000400"_s, m_day);
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000042"_s}, {u"Nomcli"_s, u"Maria da Silva"_s}, {u"Tipcli"_s, 0},
                              {u"Cpf"_s, u"529.982.247-25"_s}, {u"End1"_s, u"Rua B"_s}, {u"Numero"_s, u"12"_s},
                              {u"BaiDados"_s, u"Centro"_s}, {u"Fon1"_s, u"(11) 3333-4444"_s}, {u"IdEstado"_s, u"35"_s},
                              {u"IdCidade"_s, u"50308"_s}, {u"IdPais"_s, u"1058"_s}});
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        typeAndEnter(screen, u"400"_s);
        ASSERT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        screen.pgNFCe->setCurrentIndex(1);
        // the consumer's document: too short is refused and entered again
        responder->clear();
        screen.edtCPF->setFocus();
        QTest::keyClicks(screen.edtCPF, u"123"_s);
        QTest::keyClick(screen.edtCPF, Qt::Key_Tab);
        EXPECT_EQ(responder->lastText(), u"Documento informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
        EXPECT_EQ(screen.focusWidget(), screen.edtCPF);
        screen.edtCPF->clear();
        // the customer typed short: the store and the number in eight digits
        screen.edtDestCodigo->setFocus();
        QTest::keyClicks(screen.edtDestCodigo, u"0142"_s);
        QTest::keyClick(screen.edtDestCodigo, Qt::Key_Return);
        EXPECT_EQ(screen.edtDestCodigo->text(), u"0100000042"_s);
        EXPECT_EQ(screen.edtDestRazao->text(), u"MARIA DA SILVA"_s);
        EXPECT_EQ(screen.edtDestDoc->text(), u"52998224725"_s);
        EXPECT_EQ(screen.edtDestFone->text(), u"1133334444"_s);
        // a name and no document: the document box is entered
        responder->clear();
        screen.edtDestDoc->clear();
        screen.BtnGerarNFCe->click();
        EXPECT_EQ(responder->lastText(), u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s);
        EXPECT_EQ(screen.pgNFCe->currentIndex(), 1);
        EXPECT_EQ(screen.focusWidget(), screen.edtDestDoc);
        // the document and no CEP: the CEP box is entered
        QTest::keyClicks(screen.edtDestDoc, u"52998224725"_s);
        screen.pgNFCe->setCurrentIndex(0);
        screen.BtnGerarNFCe->click();
        EXPECT_EQ(responder->lastText(), u"Preencha o campo CEP do Destinatário"_s);
        EXPECT_EQ(screen.pgNFCe->currentIndex(), 1);
        EXPECT_EQ(screen.focusWidget(), screen.edtDestCep);
        EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000400'"_s).toInt(), 0);
        QTest::keyClicks(screen.edtDestCep, u"01001000"_s);
        screen.BtnGerarNFCe->click();
    });
    EXPECT_EQ(value(u"select DOC_DEST from tbNFCe where NUMNFI = '000400'"_s).toString(), u"52998224725"_s)
        << responder->texts().join(u" | "_s).toStdString();
}

// The order by keys to "&Gerar NFCe": Enter in the order found walks the
// number and the recipient's boxes to the button, whose Enter issues the
// note; Tab goes there at once and Shift+Tab back to the order. An order
// already issued and answered "Não" leaves the screen as it was, the order
// loaded before with its own items, and a new screen shows no items of the
// note issued last.
TEST_F(NFCeScreen, EnterWalksFromTheOrderFoundToGerarNFCeAndNoToIssuingAgainKeepsTheOrderBefore)
{
    startSefaz({}, true);
    addSale(u"000500"_s, m_day);
    addSale(u"000501"_s, m_day);
    responder->yesToAll();
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        typeAndEnter(screen, u"500"_s);
        ASSERT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        QStringList walked;
        for (int i = 0; i < 20 && screen.focusWidget() != screen.BtnGerarNFCe; ++i) {
            walked << screen.focusWidget()->objectName();
            QTest::keyClick(screen.focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(walked, (QStringList{u"edtNFCe"_s, u"edtDestCodigo"_s, u"edtDestRazao"_s, u"edtDestLogradouro"_s,
                                       u"edtDestNumero"_s, u"edtDestComplemento"_s, u"edtDestBairro"_s, u"edtDestDoc"_s,
                                       u"edtDestCep"_s, u"edtDestFone"_s, u"cmbDestUF"_s, u"cmbDestMunicipio"_s,
                                       u"cmbDestPais"_s, u"edtCPF"_s}));
        ASSERT_EQ(screen.focusWidget(), screen.BtnGerarNFCe);
        QTest::keyClick(screen.BtnGerarNFCe, Qt::Key_Return);
        EXPECT_FALSE(screen.isVisible());
    });
    ASSERT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000500'"_s).toInt(), 1)
        << responder->texts().join(u" | "_s).toStdString();
    responder->clear();
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        responder->no();
        typeAndEnter(screen, u"500"_s);
        EXPECT_EQ(responder->lastText(), u"A nota já foi emitida. Deseja emití-la novamente?"_s);
        EXPECT_EQ(screen.grdItens->rowCount(), 0);
        EXPECT_FALSE(screen.BtnGerarNFCe->isEnabled());
        EXPECT_EQ(screen.focusWidget(), screen.edtPedido);
        EXPECT_TRUE(formkeys::textSelected(screen.edtPedido));

        typeAndEnter(screen, u"501"_s);
        ASSERT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        const int items = screen.grdItens->rowCount();
        ASSERT_GT(items, 0);
        EXPECT_EQ(screen.focusWidget(), screen.edtNFCe);
        QTest::keyClick(screen.edtNFCe, Qt::Key_Backtab);
        ASSERT_EQ(screen.focusWidget(), screen.edtPedido);
        responder->clear();
        responder->no();
        typeAndEnter(screen, u"500"_s);
        EXPECT_EQ(responder->lastText(), u"A nota já foi emitida. Deseja emití-la novamente?"_s);
        EXPECT_EQ(screen.edtPedido->text(), u"000501"_s);
        EXPECT_EQ(screen.grdItens->rowCount(), items);
        EXPECT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        EXPECT_EQ(screen.focusWidget(), screen.edtPedido);
        QTest::keyClick(screen.edtPedido, Qt::Key_Tab);
        ASSERT_EQ(screen.focusWidget(), screen.BtnGerarNFCe);
        QTest::keyClick(screen.BtnGerarNFCe, Qt::Key_Return);
    });
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000500'"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000501'"_s).toInt(), 1)
        << responder->texts().join(u" | "_s).toStdString();
}

// Enter on the recipient's page: a consumer's document or a customer's
// code refused is entered again, its text selected, instead of Enter
// walking on past the refusal; a document taken goes on.
TEST_F(NFCeScreen, EnterInARecipientBoxRefusedStaysInIt)
{
    startSefaz({}, true);
    addSale(u"000600"_s, m_day);
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        typeAndEnter(screen, u"600"_s);
        ASSERT_EQ(screen.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s);
        screen.pgNFCe->setCurrentIndex(1);
        struct Case {
            QLineEdit* box;
            QString typed, refusal;
        } cases[] = {
            {screen.edtCPF, u"123"_s, u"Documento informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s},
            {screen.edtDestCodigo, u"01abc"_s, u"ID de Cliente Inválido! Favor verificar o código ou Digite ID Correto."_s},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box->objectName().toStdString());
            responder->clear();
            formkeys::focusField(c.box);
            QTest::keyClicks(c.box, c.typed);
            QTest::keyClick(c.box, Qt::Key_Return);
            EXPECT_EQ(responder->texts(), QStringList{c.refusal});
            EXPECT_EQ(screen.focusWidget(), c.box);
            EXPECT_TRUE(formkeys::textSelected(c.box));
            c.box->clear();
        }
        formkeys::focusField(screen.edtCPF);
        QTest::keyClicks(screen.edtCPF, u"52998224725"_s);
        QTest::keyClick(screen.edtCPF, Qt::Key_Return);
        EXPECT_EQ(screen.edtDestDoc->text(), u"52998224725"_s);
        EXPECT_EQ(screen.focusWidget(), screen.BtnGerarNFCe);
    });
}

// At a school "&Novo" opens the school-fee screen; the cashier keys each
// student's fee by Enter, chooses the payment by its letter and generates
// the note by "&Gerar NFCe"'s letter: the note and its items are stored,
// sent, and the screen closes, under the number the series takes next (on a
// new database and on one with notes). An amount typed with a thousands
// point reads "1,234,56" and is refused, as the field shows it.
TEST_F(NFCeScreen, TheSchoolFeesNoteKeyedFromNovo)
{
    setParameter(u"WJXClienteTipoCadastro"_s, 2);
    db::exec(db(), u"update Empresas set AliquotaISS = ? where Codemp = '0001'"_s, {QVariant::fromValue(Money::fromUnits(2))});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000123"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000124"_s}, {u"Nomcli"_s, u"ANA SOUZA"_s}});
    startSefaz({}, true);
    for (const bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes ? "a database with notes" : "a new database");
        if (withNotes)
            insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, nfcetest::kIssuer}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                                    {u"NUMNFCe"_s, u"000000041"_s}, {u"SITUACAO"_s, u"Autorizado o uso da NF-e"_s},
                                    {u"DATA"_s, QDateTime(m_day, QTime(8, 0))}});
        const QString next = m_console->GetNextNFCeNumber(m_console->environment(), m_console->settings.emitter.series);
        EXPECT_EQ(next, withNotes ? u"000000042"_s : u"000000001"_s);
        QString opened;
        bool closed = false;
        QString refusedAmount, refusal, student, items, total, focusAfterRefusal;
        QStringList tabbed;
        int payment = -1;
        onNewScreen<nfceui::TfrmNFCeEscolar>([&](nfceui::TfrmNFCeEscolar& shown) {
            nfceui::TfrmNFCeEscolar* screen = &shown;
            EXPECT_EQ(screen->focusWidget(), screen->edtMatricula);
            opened = screen->edtNFCe->text();
            const auto fee = [&](const QString& enrolment, const QString& month, const QString& amount) {
                responder->clear();
                formkeys::focusField(screen->edtMatricula);
                QTest::keyClicks(screen->focusWidget(), enrolment);
                QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
                QTest::keyClick(screen->focusWidget(), Qt::Key_Home);
                QTest::keyClicks(screen->focusWidget(), month);
                QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
                QTest::keyClicks(screen->focusWidget(), amount);
                QTest::keyClick(screen->focusWidget(), Qt::Key_Return);   // to "Incluir"
                QTest::keyClick(screen->focusWidget(), Qt::Key_Return);   // presses it
            };
            fee(u"000123"_s, u"032024"_s, u"1.234,56"_s);
            refusedAmount = screen->edtValor->text();
            refusal = responder->lastText();
            focusAfterRefusal = screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
            fee(u"000123"_s, u"032024"_s, u"150"_s);
            fee(u"000124"_s, u"042024"_s, u"150.5"_s);
            items = screen->lblItens->text();
            total = screen->lblTotal->text();
            // Tab walks every box and button of the screen
            formkeys::focusField(screen->edtMatricula);
            for (int i = 0; i < 60; ++i) {
                QWidget* f = screen->focusWidget();
                if (f && !f->objectName().isEmpty() && !tabbed.contains(f->objectName()))
                    tabbed << f->objectName();
                QTest::keyClick(f ? f : screen, Qt::Key_Tab);
            }
            // a letter clicks its button a moment later, as a click shows
            QTest::keyClick(screen->focusWidget(), Qt::Key_B, Qt::AltModifier);   // "Dé&bito"
            QTest::qWait(300);
            payment = screen->rgPagamento->checkedId();
            QTest::keyClick(screen->focusWidget(), Qt::Key_G, Qt::AltModifier);   // "&Gerar NFCe"
            closed = QTest::qWaitFor([screen] { return !screen->isVisible(); }, 20000);
        });
        EXPECT_EQ(refusedAmount, u"1,234,56"_s);
        EXPECT_EQ(refusal, u"Você precisa informar corretamente o VALOR da Mensalidade!!!"_s);
        EXPECT_EQ(focusAfterRefusal, u"edtValor"_s);
        EXPECT_EQ(items, u"Itens: 2"_s);
        EXPECT_EQ(total, u"300,50"_s);
        // (and on from "&Gerar NFCe" to the number, never back to the button)
        for (const char* name : {"edtMatricula", "edtMensalidade", "edtValor", "btnIncluir", "btnLimpar", "grdItens", "btnImpostos",
                                 "BtnGerarNFCe", "edtNFCe"})
            EXPECT_TRUE(tabbed.contains(QString::fromLatin1(name))) << name << " " << tabbed.join(u","_s).toStdString();
        EXPECT_EQ(payment, 2);
        EXPECT_TRUE(closed) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(opened, next);
        const QString number = value(u"select max(NUMNFCe) from tbNFCe"_s).toString();
        EXPECT_EQ(number, next);
        ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(rowValue(number, u"TIPO"_s), u"NORMAL"_s);
        EXPECT_EQ(rowValue(number, u"FINALIDADE"_s), u"NORMAL"_s);
        EXPECT_EQ(Money::fromDb(value(u"select VLR_LIQUIDO from tbNFCe where NUMNFCe = ?"_s, {number})), Money::fromCents(30050));
        EXPECT_EQ(Money::fromDb(value(u"select VLR_BRUTO from tbNFCe where NUMNFCe = ?"_s, {number})), Money::fromCents(30050));
        EXPECT_EQ(value(u"select count(*) from tbNFCeItem where NUMNFCe = ?"_s, {number}).toInt(), 2);
        EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s) << responder->texts().join(u" | "_s).toStdString();
        const std::string xml = fileText(rowValue(number, u"PATH"_s));
        EXPECT_EQ(tag(xml, "tPag"), "04");
        EXPECT_EQ(tag(xml, "vPag"), "300.50");
        EXPECT_EQ(tags(xml, "cListServ").size(), 2u);
        EXPECT_EQ(tag(xml, "NCM"), "99");
        EXPECT_EQ(tag(xml, "vTotTrib"), "18.63");
        db::exec(db(), u"delete from tbNFCeItem"_s);
        db::exec(db(), u"delete from tbNFCe where NUMNFCe = ?"_s, {number});
        responder->clear();
    }
}

// A fee note above 10.000,00 needs the recipient's document: "&Gerar
// NFCe" refuses it on the page "&Destinatário" with the document box
// entered; the form's "v" presses "&Gerar NFCe" from a button.
TEST_F(NFCeScreen, TheSchoolFeesNoteAboveTheLimitAsksForTheDocument)
{
    setParameter(u"WJXClienteTipoCadastro"_s, 2);
    db::exec(db(), u"update Empresas set AliquotaISS = ? where Codemp = '0001'"_s, {QVariant::fromValue(Money::fromUnits(2))});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000123"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}});
    startSefaz({}, true);
    bool stillOpen = false;
    QString said, page, focus;
    onNewScreen<nfceui::TfrmNFCeEscolar>([&](nfceui::TfrmNFCeEscolar& shown) {
        nfceui::TfrmNFCeEscolar* screen = &shown;
        QTest::keyClicks(screen->edtMatricula, u"000123"_s);
        QTest::keyClick(screen->edtMatricula, Qt::Key_Return);
        QTest::keyClick(screen->focusWidget(), Qt::Key_Home);
        QTest::keyClicks(screen->focusWidget(), u"012027"_s);
        QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
        QTest::keyClicks(screen->focusWidget(), u"10000,01"_s);
        QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
        QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
        responder->clear();
        // from the payment's button the form's "v" generates
        screen->rgPagamento->button(0)->setFocus();
        QTest::keyClick(screen->rgPagamento->button(0), Qt::Key_V);
        said = responder->lastText();
        page = screen->pages->tabText(screen->pages->currentIndex());
        focus = screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
        stillOpen = screen->isVisible();
    });
    EXPECT_EQ(said, u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s);
    EXPECT_EQ(page, u"&Destinatário"_s);
    EXPECT_EQ(focus, u"edtDestDoc"_s);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
}

// Tab leaves the sale screen's item list for the next box (the list does
// not keep it moving from cell to cell).
TEST_F(NFCeScreen, TabLeavesTheItemList)
{
    addSale(u"000200"_s, m_day);
    startSefaz({}, true);
    QString after;
    onNewScreen([&](nfceui::TfrmNFCe& screen) {
        QTest::keyClick(screen.edtDataPedido, Qt::Key_Return);
        typeAndEnter(screen, u"200"_s);
        ASSERT_GT(screen.grdItens->rowCount(), 1);
        screen.grdItens->setFocus(Qt::TabFocusReason);
        screen.grdItens->setCurrentCell(0, 0);
        QTest::keyClick(screen.grdItens, Qt::Key_Tab);
        after = screen.focusWidget() ? screen.focusWidget()->objectName() : QString();
    });
    EXPECT_NE(after, u"grdItens"_s);
    EXPECT_FALSE(after.isEmpty());
}
