// The till's windows: the customer register by the workstation's
// customer-form type, and the windows before the fiscal-printer readings.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/testing/ScriptedResponder.h"
#include "nfce/ui/TillNfceHost.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/CashDayCheck.h"
#include "pos/TillCore.h"
#include "pos/TillSale.h"
#include "pos/ui/ReadingDialogs.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "core/ui/NucleoWidgets.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/school/ui/SchoolWindows.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmListaPrevenda.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "pos/ui/TillSaleDialogs.h"
#include "pos/ui/TillCartDialogs.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/TdtmMFE.h"
#include "pos/TillSettings.h"
#include "pos/CashLists.h"
#include "pos/ui/CashListWindows.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "core/ui/EnterWalk.h"
#include "core/ui/FormKeys.h"
#include "core/Tparametro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <tuple>
#include <utility>

class TillWindows : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // the NFC-e the till hosts, as pontalvo installs it
        nfceui::installTillNfce();
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = pickers::shower();
        pickers::shower() = [this](QDialog& d) {
            if (auto* retail = qobject_cast<TfrmClienteVAREJO*>(&d))
                m_shown << QStringLiteral("VAREJO ") + retail->rules().customerCode()
                               + (retail->rules().mode() == TfrmClienteVAREJORules::Mode::New ? QStringLiteral(" novo") : QString());
            else if (auto* second = qobject_cast<TfrmClienteTDM*>(&d))
                m_shown << QStringLiteral("TDM ") + second->rules().customerCode()
                               + (second->rules().mode() == TfrmClienteVAREJORules::Mode::New ? QStringLiteral(" novo") : QString());
            else if (auto* school = qobject_cast<TfrmClienteEscola*>(&d))
                m_shown << QStringLiteral("TfrmClienteEscola ") + school->startCode()
                               + (school->insertMode() ? QStringLiteral("novo") : QString());
            else
                m_shown << d.metaObject()->className();
        };
    }
    void TearDown() override
    {
        pickers::shower() = m_previous;
        BackOfficeTest::TearDown();
    }
    // One of the store's cash movements as the till records it (ANA at
    // 09:00 today, 5,00), its number.
    QString postMovement(TdmFinanceiro& finance, const QString& type, const QString& paymentForm, const QString& note,
                         const QString& account = QString())
    {
        StoreCashMovement m;
        m.company = QStringLiteral("00") + nucleo().parametro().GetIdEstoqueAcabado();
        m.date = nucleo().GetServerDate();
        m.time = QStringLiteral("09:00:00");
        m.operatorName = m.responsible = QStringLiteral("ANA");
        m.operatorId = QStringLiteral("00001");
        m.type = type;
        m.paymentForm = paymentForm;
        m.value = Money::fromUnits(5);
        m.till = nucleo().parametro().GetCaixa();
        m.note = note;
        m.account = account;
        return finance.PostStoreCashMovement(m);
    }
    // The list shown with its one movement, F2 on it.
    void editTheOnlyMovement(TfrmMovCaixaLoja& list)
    {
        list.show();
        QApplication::setActiveWindow(&list);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        ASSERT_EQ(list.grid->rowCount(), 1);
        list.grid->setFocus();
        list.grid->selectRow(0);
        QTest::keyClick(list.grid, Qt::Key_F2);
        ASSERT_TRUE(list.pnlRegistro->isVisible());
    }
    pickers::Shower m_previous;
    QStringList m_shown;
};

TEST_F(TillWindows, TheCustomerFormFollowsTheWorkstationsCustomerFormType)
{
    struct Case {
        int kind;
        const char* code;
        bool opens;
        const char* shown;
    };
    // what the customer identification hands the till's register: the
    // customer's code, "%%" for a new one (an empty code reaches it as "%%")
    const Case cases[] = {
        {0, "000123", true, "VAREJO 000123"}, {0, "%%", true, "VAREJO %% novo"},
        {1, "000123", true, "TDM 000123"},    {1, "%%", true, "TDM %% novo"},
        {2, "000123", true, "TfrmClienteEscola 000123"}, {2, "%%", true, "TfrmClienteEscola novo"},
        {3, "000123", false, ""},             // a type the installation does not know opens nothing
    };
    setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
    PontalvoStartup startup(nucleo());
    ASSERT_TRUE(startup.Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(customerRegisterOpener());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.code);
        m_shown.clear();
        responder->clear();
        setParameter(QStringLiteral("WJXClienteTipoCadastro"), c.kind);
        EXPECT_EQ(customerRegisterOpener()(QString::fromUtf8(c.code), nullptr), QString());
        EXPECT_EQ(m_shown, c.opens ? QStringList{QString::fromUtf8(c.shown)} : QStringList());
        // the till has the school's register: no notice that it lacks one
        EXPECT_FALSE(responder->texts().contains(customerforms::SchoolRegisterMissingText()));
    }
}

TEST_F(TillWindows, TheStartedTillOpensItsCustomerFormFromTheIdentification)
{
    setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
    setParameter(QStringLiteral("WJXClienteTipoCadastro"), 1);
    {
        PontalvoStartup startup(nucleo());
        ASSERT_TRUE(startup.Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(customerRegisterOpener());
        // closed without a customer saved: none to choose
        EXPECT_EQ(customerRegisterOpener()(QStringLiteral("%%"), nullptr), QString());
        EXPECT_EQ(m_shown, QStringList{QStringLiteral("TDM %% novo")});
    }
    // the program's opener goes with the program, and so does its school register
    EXPECT_FALSE(customerRegisterOpener());
    EXPECT_FALSE(customerforms::schoolForm());
}

// Carried by the till, the customer register asks a supervisor for its
// Financeiro sub-tab and its notes as each is entered: a refusal disables
// it, an authorisation holds while the register stays open.
TEST_F(TillWindows, TheCustomerRegisterCarriedByTheTillAsksASupervisorForItsFinanceAndNotes)
{
    setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
    setParameter(QStringLiteral("WJXClienteTipoCadastro"), 0);
    const QString password = firstadmin::CreateFirstAdministrator(db());
    const QString code = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), QStringLiteral("ANA")},
                                           {QStringLiteral("Tipcli"), 0}, {QStringLiteral("End1"), QStringLiteral("RUA")}, {QStringLiteral("Numero"), QStringLiteral("1")},
                                           {QStringLiteral("BaiDados"), QStringLiteral("B")}, {QStringLiteral("Cep1"), QStringLiteral("01001000")},
                                           {QStringLiteral("idPais"), 1058}, {QStringLiteral("idEstado"), QStringLiteral("35")},
                                           {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    PontalvoStartup startup(nucleo());
    ASSERT_TRUE(startup.Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(login::session().systemName, QStringLiteral("CAIXA"));
    // the rights the login window was opened for; refused until the supervisor comes
    QStringList asked;
    bool supervisor = false;
    QTimer logins;
    logins.setInterval(20);
    QObject::connect(&logins, &QTimer::timeout, [&] {
        auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!login)
            return;
        asked << login::session().loginPurpose;
        if (supervisor) {
            login->txtnome->setText(firstadmin::kUserName);
            login->txtsenha->setText(password);
            login->cmdOK->click();
        } else {
            login->cmdCancel->click();
        }
    });
    bool driven = false;
    pickers::shower() = [&](QDialog& d) {
        auto* form = qobject_cast<TfrmClienteVAREJO*>(&d);
        if (!form)
            return;
        driven = true;
        form->show();
        // a key of the register once it is in front; then the login windows
        // it opened answered
        const auto press = [form](Qt::Key key, qsizetype loginsAfter, const QStringList& seen) {
            QApplication::setActiveWindow(form);
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            QTest::keyClick(form, key, Qt::AltModifier);
            for (int i = 0; i < 100 && seen.size() < loginsAfter; ++i)
                QTest::qWait(20);
            QTest::qWait(100);
        };
        press(Qt::Key_H, 1, asked);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_FALSE(form->txtObs->isEnabled());
        supervisor = true;
        press(Qt::Key_S, 2, asked);
        EXPECT_EQ(asked.size(), 2);
        EXPECT_TRUE(form->tabsAdicionais->isTabEnabled(0));
        EXPECT_EQ(form->tabsAdicionais->currentIndex(), 0);
        // entered again: the refusal and the authorisation stand
        press(Qt::Key_H, 3, asked);
        press(Qt::Key_S, 3, asked);
        EXPECT_EQ(asked.size(), 2);
        EXPECT_FALSE(form->txtObs->isEnabled());
        EXPECT_TRUE(form->tabsAdicionais->isTabEnabled(0));
        form->close();
    };
    logins.start();
    ASSERT_TRUE(customerRegisterOpener());
    customerRegisterOpener()(code, nullptr);
    logins.stop();
    EXPECT_TRUE(driven);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("WJXClienteEditarHistorico"), QStringLiteral("WJXClienteEditarFinanceiro")}));
}

// The fiscal-memory reading window: what its boxes and choices leave.
TEST(ReadingWindows, TheMemoryReadingWindowLeavesTheRequestTyped)
{
    ScopedResponder answers;
    struct Case {
        const char* what;
        int kind, medium;
        const char* first;
        const char* last;
        bool ok;
        FiscalMemoryRequest expected;
    };
    auto dates = [](const char* a, const char* b, int medium) {
        FiscalMemoryRequest r;
        r.rangeKind = 0;
        r.readingKind = medium;
        r.firstDate = QString::fromLatin1(a);
        r.lastDate = QString::fromLatin1(b);
        r.confirmed = true;
        return r;
    };
    FiscalMemoryRequest reductions;
    reductions.rangeKind = 1;
    reductions.readingKind = 1;
    reductions.firstReduction = QStringLiteral("0001");
    reductions.lastReduction = QStringLiteral("0010");
    reductions.confirmed = true;
    const Case cases[] = {
        {"dates on the printer", 0, 0, "01022027", "28022027", true, dates("01022027", "28022027", 0)},
        {"reductions to disk", 1, 1, "0001", "0010", true, reductions},
        {"boxes never entered", 0, 0, "", "", true, dates("        ", "        ", 0)},
        {"cancelled", 0, 1, "01022027", "", false, FiscalMemoryRequest()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmLeituraMemoria w;
        w.show();
        EXPECT_EQ(w.rgTipo->checkedId(), 0);
        EXPECT_EQ(w.txtInicial->inputMask(), TfrmLeituraMemoria::dateMask());
        w.rgTipo->button(c.kind)->click();
        w.rgMeio->button(c.medium)->click();
        EXPECT_EQ(w.txtFinal->inputMask(), c.kind == 1 ? TfrmLeituraMemoria::reductionMask() : TfrmLeituraMemoria::dateMask());
        for (auto [box, text] : {std::pair{w.txtInicial, c.first}, std::pair{w.txtFinal, c.last}}) {
            if (!*text)
                continue;
            box->setFocus();
            box->setCursorPosition(0);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        (c.ok ? w.btnOK : w.btnCancelar)->click();
        const FiscalMemoryRequest& r = w.request();
        EXPECT_EQ(r.confirmed, c.expected.confirmed);
        if (!c.ok)
            continue;
        EXPECT_EQ(r.rangeKind, c.expected.rangeKind);
        EXPECT_EQ(r.readingKind, c.expected.readingKind);
        EXPECT_EQ(r.firstDate, c.expected.firstDate);
        EXPECT_EQ(r.lastDate, c.expected.lastDate);
        EXPECT_EQ(r.firstReduction, c.expected.firstReduction);
        EXPECT_EQ(r.lastReduction, c.expected.lastReduction);
    }

    // Enter on a date that does not exist: the box keeps the focus
    TfrmLeituraMemoria w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.txtInicial->setFocus();
    w.txtInicial->setCursorPosition(0);
    QTest::keyClicks(w.txtInicial, QStringLiteral("31022027"));
    QTest::keyClick(w.txtInicial, Qt::Key_Return);
    EXPECT_EQ(answers->lastText(), QStringLiteral("Data Inválida"));
    EXPECT_TRUE(w.txtInicial->hasFocus() || !w.isActiveWindow());
}

TEST(ReadingWindows, TheZDateWindowGivesTheReferenceDateAndCannotBeCancelled)
{
    const QDate today(2027, 3, 15);
    TFrmDatLeitZ w(today);
    EXPECT_EQ(w.chosen(), today);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    // the drivers' question goes to the window the till installs
    const zdialogs::Windows previous = installReadingWindows([](QDialog& d) {
        if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d)) {
            z->Data->setDate(QDate(2027, 3, 20));
            z->btnOk->click();
        } else if (auto* r = qobject_cast<TfrmLeituraMemoria*>(&d)) {
            r->rgTipo->button(1)->click();
            r->txtInicial->setText(QStringLiteral("0002"));
            r->txtFinal->setText(QStringLiteral("0003"));
            r->btnOK->click();
        }
    });
    zdialogs::askZDate();
    EXPECT_EQ(zdialogs::zReferenceDate(), QDate(2027, 3, 21));
    const FiscalMemoryRequest r = zdialogs::askFiscalMemoryReading();
    EXPECT_TRUE(r.confirmed);
    EXPECT_EQ(r.rangeKind, 1);
    EXPECT_EQ(r.firstReduction, QStringLiteral("0002"));
    zdialogs::install(previous);
}

// The cash day's date box: typed through its mask, a date that does not
// exist refused, the confirmed date and time set on the clock.
TEST_F(TillWindows, TheOpeningDateIsTypedThroughItsMask)
{
    QList<QDateTime> clock;
    const tillcore::ClockSetter previous = tillcore::installClockSetter([&](const QDateTime& t) {
        clock << t;
        return true;
    });
    const QDate today = nucleo().GetServerDate();
    insertRow(QStringLiteral("tbLogOperadorCaixa"),
              {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("01")},
               {QStringLiteral("CodCaixa"), QStringLiteral("00001")}, {QStringLiteral("Dtaabt"), today},
               {QStringLiteral("Horabt"), QStringLiteral("08:00:00")}});
    TfrmDataAbertura w(nucleo(), QStringLiteral("0001"), QStringLiteral("01"));
    w.show();
    EXPECT_TRUE(w.Data->text().remove(u'/').trimmed().isEmpty());
    auto type = [&](const QString& digits) {
        w.Data->setFocus();
        w.Data->clear();
        w.Data->setCursorPosition(0);
        QTest::keyClicks(w.Data, digits);
    };
    type(QStringLiteral("31022027"));
    QTest::keyClick(w.Data, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), CashDayCheck::invalidDateText());
    EXPECT_TRUE(clock.isEmpty());
    // leaving it by Tab: the same message, and the date keeps the focus;
    // an empty date keeps it too
    for (const QString& digits : {QStringLiteral("31022027"), QString()}) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        type(digits);
        responder->clear();
        QTest::keyClick(w.Data, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->lastText(), digits.isEmpty() ? QString() : CashDayCheck::invalidDateText());
        EXPECT_TRUE(w.Data->hasFocus()) << digits.toStdString();
    }
    // a date other than the open shift's: refused, the date keeps the focus
    type(today.addDays(1).toString(QStringLiteral("ddMMyyyy")));
    responder->clear();
    QTest::keyClick(w.Data, Qt::Key_Return);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("DATA INFORMADA DIFERENTE DA DATA ATUAL DO MOVIMENTO.")));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("DATA DO MOV. NO SISTEMA   : ") + today.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(w.Data->hasFocus());
    EXPECT_TRUE(clock.isEmpty());

    type(today.toString(QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(w.Data->text(), today.toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(w.Data, Qt::Key_Return);
    w.Hora->setText(QStringLiteral("10:11:12"));
    QTest::keyClick(w.Hora, Qt::Key_Return);
    EXPECT_EQ(clock, (QList<QDateTime>{QDateTime(today, QTime(10, 11, 12))})) << responder->texts().join(u'|').toStdString();
    EXPECT_FALSE(w.isVisible());
    tillcore::installClockSetter(previous);
}

// The walk of Enter over the cash day's confirmation, as the window checks
// make it: the empty date keeps the focus (its rule), the date typed goes
// on to the time; left unconfirmed, the window stays and the clock is not
// touched; pressed there too, the time confirms both and sets the clock.
TEST_F(TillWindows, TheWalkOfEnterTypesTheOpeningDateAndReachesTheTime)
{
    QList<QDateTime> clock;
    const tillcore::ClockSetter previous = tillcore::installClockSetter([&](const QDateTime& t) {
        clock << t;
        return true;
    });
    insertRow(QStringLiteral("tbLogOperadorCaixa"),
              {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("01")},
               {QStringLiteral("CodCaixa"), QStringLiteral("00001")}, {QStringLiteral("Dtaabt"), nucleo().GetServerDate()},
               {QStringLiteral("Horabt"), QStringLiteral("08:00:00")}});
    for (const bool pressLast : {false, true}) {
        TfrmDataAbertura w(nucleo(), QStringLiteral("0001"), QStringLiteral("01"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const formkeys::EnterWalk walk = formkeys::walkEnter(&w, pressLast);
        EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "") << pressLast;
        EXPECT_EQ(walk.reached, 2) << formkeys::describe(walk).toStdString();
        EXPECT_EQ(walk.kept.size(), 1) << formkeys::describe(walk).toStdString();
        EXPECT_EQ(w.isVisible(), !pressLast);
        EXPECT_EQ(clock.size(), pressLast ? 1 : 0);
        // left as it stood: the date empty, the focus in it
        if (!pressLast) {
            EXPECT_TRUE(w.Data->text().remove(u'/').trimmed().isEmpty());
            EXPECT_TRUE(w.Data->hasFocus());
        }
    }
    tillcore::installClockSetter(previous);
}

TEST_F(TillWindows, TheBasePriceDialogAsksAValueAndAReference)
{
    installCartDialogs(nucleo());
    // each step: the box (0 value, 1 reference), the text typed and the key
    struct Step {
        int box;
        QString text;
        Qt::Key key;
    };
    const auto answer = [&](const QList<Step>& steps) {
        pickers::shower() = [&](QDialog& d) {
            auto* dialog = qobject_cast<TFrmPrecoBase*>(&d);
            ASSERT_TRUE(dialog);
            d.show();
            EXPECT_EQ(dialog->Titulo->text(), QStringLiteral("PREÇO DE VENDA"));
            for (const Step& s : steps) {
                QLineEdit* box = s.box == 0 ? dialog->Vlrbase : dialog->edrefBase;
                if (!s.text.isEmpty())
                    QTest::keyClicks(box, s.text);
                QTest::keyClick(box, s.key);
            }
            if (d.isVisible())
                d.close();
        };
        return TillCartDialogs::installed().basePrice(QStringLiteral("PREÇO DE VENDA"));
    };
    // a text that is no number is refused; a zero keeps the value box; "." is the decimal comma
    const auto typed = answer({{0, QStringLiteral("x"), Qt::Key_Return},
                               {0, QString(), Qt::Key_Backspace},
                               {0, QStringLiteral("0"), Qt::Key_Return},
                               {1, QStringLiteral("ref 7"), Qt::Key_Return},
                               {0, QString(), Qt::Key_Backspace},
                               {0, QStringLiteral("12.5"), Qt::Key_Return},
                               {1, QString(), Qt::Key_Return}});
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->value, Money::fromCents(1250));
    EXPECT_EQ(typed->reference, QStringLiteral("REF 7"));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("Valor Inválido!!!")));
    // Esc leaves without a price
    EXPECT_FALSE(answer({{0, QStringLiteral("9"), Qt::Key_Escape}}));
    uninstallCartDialogs();
    EXPECT_FALSE(TillCartDialogs::installed().basePrice);
}

// The value box is checked however it is left: Tab and a click on the
// reference refuse a text that is no number and keep the cursor in the box;
// an accepted value is written with two decimals and the cursor moves on.
TEST_F(TillWindows, TheBasePriceValueIsCheckedWhenLeftByTabOrByAClick)
{
    TFrmPrecoBase dialog(QStringLiteral("PREÇO DA FÓRMULA"));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.Vlrbase);
    struct Case {
        const char* name;
        QString typed;
        bool byClick;
        bool refused;
        QString shown;
    };
    const QList<Case> cases{
        {"a word left by Tab", QStringLiteral("abc"), false, true, QStringLiteral("abc")},
        {"a word left by a click", QStringLiteral("abc"), true, true, QStringLiteral("abc")},
        {"a value left by Tab", QStringLiteral("7.5"), false, false, QStringLiteral("7,50")},
        {"a value left by a click", QStringLiteral("8"), true, false, QStringLiteral("8,00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder->clear();
        dialog.Vlrbase->setFocus();
        dialog.Vlrbase->clear();
        QTest::keyClicks(dialog.Vlrbase, c.typed);
        if (c.byClick)
            QTest::mouseClick(dialog.edrefBase, Qt::LeftButton);
        else
            QTest::keyClick(dialog.Vlrbase, Qt::Key_Tab);
        EXPECT_EQ(responder->texts().contains(QStringLiteral("Valor Inválido!!!")), c.refused);
        EXPECT_EQ(QApplication::focusWidget(), c.refused ? static_cast<QWidget*>(dialog.Vlrbase) : dialog.edrefBase);
        EXPECT_EQ(dialog.Vlrbase->text(), c.shown);
    }
}

// The pending pre-sales: Enter on a document hands its number over, its
// items and payments follow the selection; an empty list hands nothing.
TEST_F(TillWindows, ThePendingPresalesListHandsTheChosenNumberOver)
{
    const QDate today = QDate::currentDate();
    for (const char* number : {"000021", "000022"})
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Dtanfi"), today.startOfDay()}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Cupom"), 0},
                                             {QStringLiteral("CodCaixa"), QStringLiteral("01")},
                                             {QStringLiteral("Vlrnfi"), QVariant::fromValue(Money::fromUnits(12))}});
    insertRow(QStringLiteral("Iteven"), {{QStringLiteral("NUMNFI"), QStringLiteral("000021")}, {QStringLiteral("CODLOJ"), QStringLiteral("01")},
                                         {QStringLiteral("DTASAI"), today.startOfDay()}, {QStringLiteral("ITENS"), 1},
                                         {QStringLiteral("STATUS"), 1}, {QStringLiteral("CODPRD"), QStringLiteral("000123")},
                                         {QStringLiteral("DESPRD"), QStringLiteral("CAFE")}, {QStringLiteral("ENTSAI"), QStringLiteral("S")}});
    PendingPresales::Filters f;
    f.store = QStringLiteral("01");
    f.registerCode = QStringLiteral("01");
    {
        TfrmListaPrevenda list(db(), f);
        list.show();
        ASSERT_EQ(list.GridVendas->rowCount(), 2);
        EXPECT_EQ(list.GridVendas->item(0, 0)->text(), QStringLiteral("000022"));
        EXPECT_EQ(list.GridItens->rowCount(), 0);
        QTest::keyClick(list.GridVendas, Qt::Key_Down);
        ASSERT_EQ(list.GridItens->rowCount(), 1);
        EXPECT_EQ(list.GridItens->item(0, 4)->text(), QStringLiteral("CAFE"));
        QTest::keyClick(list.GridVendas, Qt::Key_Return);
        EXPECT_EQ(list.result(), QDialog::Accepted);
        EXPECT_EQ(list.chosenNumber(), QStringLiteral("000021"));
    }
    f.store = QStringLiteral("09");
    TfrmListaPrevenda empty(db(), f);
    empty.show();
    EXPECT_EQ(empty.GridVendas->rowCount(), 0);
    empty.Selecionar();
    EXPECT_TRUE(empty.chosenNumber().isEmpty());
}

// The sale screen's small dialogs, driven by their keys.
TEST_F(TillWindows, TheSaleDialogsTakeTheirKeys)
{
    // CPF/CNPJ: only digits reach the edit; a wrong check digit keeps the
    // dialog open, a valid CNPJ goes to the sale
    {
        TfrmSolicitaDocCliente dialog(nucleo());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(dialog.edit, QStringLiteral("11.222.333/0001-80"));
        EXPECT_EQ(dialog.edit->text(), QStringLiteral("11222333000180"));
        QTest::keyClick(dialog.edit, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("CNPJ INVÁLIDO")));
        // the refused document comes back selected: the one typed next
        // replaces it (its fourteen characters would take no more keys)
        QTest::keyClicks(dialog.edit, QStringLiteral("11222333000181"));
        EXPECT_EQ(dialog.edit->text(), QStringLiteral("11222333000181"));
        QTest::keyClick(dialog.edit, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(nucleo().CustomerDocument(), QStringLiteral("11222333000181"));
    }
    // the salesperson "12" is employee 00012
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00012")}, {QStringLiteral("Nomabv"), QStringLiteral("CARLA")}});
    {
        TillSale sale;
        TfrmSolicitaIdVendedor dialog(nucleo(), sale);
        dialog.show();
        QTest::keyClicks(dialog.edit, QStringLiteral("12"));
        QTest::keyClick(dialog.edit, Qt::Key_Return);
        EXPECT_EQ(sale.salespersonCode, QStringLiteral("00012"));
        EXPECT_EQ(sale.salespersonName, QStringLiteral("CARLA"));
    }
    // the coupon discount: 10% of 200,00; a discount locks the surcharge
    {
        saledialogs::CouponDiscount rules(Money::fromUnits(200), Money::fromUnits(10), [] { return Money(); },
                                          [](int, int, const QString&) { return false; });
        TfrmDesconto2016 dialog(std::move(rules), Money());
        dialog.show();
        dialog.VlrDesc->clear();
        QTest::keyClicks(dialog.VlrDesc, QStringLiteral("10%"));
        QTest::keyClick(dialog.VlrDesc, Qt::Key_Return);
        EXPECT_EQ(dialog.VlrDesc->text(), QStringLiteral("20,00"));
        EXPECT_EQ(dialog.lblPercDesc->text(), QStringLiteral("10,00"));
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("180,00"));
        EXPECT_FALSE(dialog.vlrAcrescimo->isEnabled());
        dialog.btnOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.rules().discount(), Money::fromUnits(20));
    }
    // above the company's cap the supervisor is asked once, at the value,
    // not again at OK; the groups' captions show their keys, never an "&",
    // and the status bar the form's name as every form shows it
    {
        int asked = 0;
        saledialogs::CouponDiscount rules(Money::fromUnits(200), Money::fromUnits(10), [] { return Money::fromUnits(50); },
                                          [&asked](int, int, const QString&) {
                                              ++asked;
                                              return true;
                                          });
        TfrmDesconto2016 dialog(std::move(rules), Money());
        nucleoui::ShowFormInStatusBar(nucleo(), dialog.statusBar, &dialog);
        dialog.show();
        dialog.VlrDesc->clear();
        QTest::keyClicks(dialog.VlrDesc, QStringLiteral("50"));
        QTest::keyClick(dialog.VlrDesc, Qt::Key_Return);
        EXPECT_EQ(asked, 1);
        dialog.btnOk->click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.rules().discount(), Money::fromUnits(50));
        QStringList groups;
        for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
            groups << g->title();
        EXPECT_EQ(groups, (QStringList{QStringLiteral("&DESCONTO"), QStringLiteral("&ACRÉSCIMO")}));
        for (QLabel* l : dialog.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(u'&')) << l->text().toStdString();
        QStringList status;
        for (QLabel* l : dialog.statusBar->findChildren<QLabel*>())
            status << l->text();
        EXPECT_FALSE(status.join(u' ').contains(QStringLiteral("frmDesconto2016"))) << status.join(u' ').toStdString();
    }
    // the help screen closes on Esc
    {
        TFrmAjuda help;
        help.show();
        QTest::keyClick(&help, Qt::Key_Escape);
        EXPECT_FALSE(help.isVisible());
    }
}

// The three MF-e registers of the fiscal menu: what each saves from what is
// typed and chosen, and what each refuses.
TEST_F(TillWindows, TheMfeRegistersSaveTheAcquirerItsRequestKeyAndThePosTerminal)
{
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA CENTRO")},
                                           {QStringLiteral("Codcgc"), QStringLiteral("12345678000195")}});
    // the dialog the register shows, driven by the step of the moment
    std::function<void(QDialog&)> step;
    pickers::shower() = [&](QDialog& d) {
        ASSERT_TRUE(step);
        step(d);
    };
    const auto edit = [](QDialog& d, const char* name) {
        auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(e) << name;
        return e;
    };
    const auto combo = [](QDialog& d, const char* name) {
        auto* c = d.findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    };
    const auto ok = [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); };
    const auto rows = [this](const QString& sql) {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), sql)) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));

    // "Cadastrar Adquirente": code, tax id and name as typed; a code twice is refused
    const auto registerAcquirer = [&](const QString& code, const QString& taxId, const QString& name) {
        int result = -1;
        step = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Adquirente"));
            EXPECT_TRUE(formkeys::entersMoveOn(&d));
            edit(d, "edtCodigoAdquirente")->setText(code);
            edit(d, "edtCNPJAdquirente")->setText(taxId);
            edit(d, "edtNomeAdquirente")->setText(name);
            ok(d);
            result = d.result();
        };
        mferegisters::ShowAcquirerRegister(nucleo(), nullptr);
        return result == QDialog::Accepted;
    };
    EXPECT_TRUE(registerAcquirer(QStringLiteral("CIELO"), QStringLiteral("01027058000191"), QStringLiteral("CIELO S.A.")));
    EXPECT_TRUE(registerAcquirer(QStringLiteral("REDE"), QStringLiteral("01425787000104"), QStringLiteral("REDECARD")));
    EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Adquirente cadastrado com sucesso!"), QStringLiteral("Adquirente cadastrado com sucesso!")}));
    responder->clear();
    EXPECT_FALSE(registerAcquirer(QStringLiteral("CIELO"), QStringLiteral("1"), QStringLiteral("OUTRA")));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Código de adquirente já registrado!")});
    EXPECT_EQ(rows(QStringLiteral("SELECT CodigoAdquirente, DescricaoAdquirente, CNPJAdquirente FROM tbFiscalMFeAdquirente ORDER BY CodigoAdquirente")),
              (QStringList{QStringLiteral("CIELO|CIELO S.A.|01027058000191"), QStringLiteral("REDE|REDECARD|01425787000104")}));

    // "CadastrarChave Req.": every change of acquirer makes another key; the one shown at OK is stored
    QString shownKey;
    const auto registerKey = [&](const QStringList& acquirers) {
        int result = -1;
        step = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastro Chave Requisição"));
            QComboBox* company = combo(d, "cbbCodigoFilial");
            EXPECT_EQ(company->findText(QStringLiteral("0001")), 0);
            company->setCurrentText(QStringLiteral("0001"));
            EXPECT_EQ(edit(d, "edtNomeFilial")->text(), QStringLiteral("LOJA CENTRO"));
            EXPECT_EQ(edit(d, "edtCNPJFilial")->text(), QStringLiteral("12345678000195"));
            QStringList keys;
            for (const QString& a : acquirers) {
                combo(d, "cbbCodigoAdquirente")->setCurrentText(a);
                keys << edit(d, "edtChaveRequisicao")->text();
                EXPECT_TRUE(guid.match(keys.last()).hasMatch()) << keys.last().toStdString();
            }
            EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
            EXPECT_TRUE(edit(d, "edtChaveRequisicao")->isReadOnly());
            EXPECT_EQ(edit(d, "edtNomeAdquirente")->text(), acquirers.last() == QStringLiteral("CIELO") ? QStringLiteral("CIELO S.A.") : QStringLiteral("REDECARD"));
            shownKey = keys.last();
            ok(d);
            result = d.result();
        };
        mferegisters::ShowRequestKeyRegister(nucleo(), nullptr);
        return result == QDialog::Accepted;
    };
    responder->clear();
    EXPECT_TRUE(registerKey({QStringLiteral("REDE"), QStringLiteral("CIELO")}));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Chave de requisição cadastrada com sucesso!")});
    const QString cieloKey = shownKey;
    EXPECT_EQ(rows(QStringLiteral("SELECT CodigoAdquirente, IDEmpresa, ChaveRequisicao FROM tbFiscalMFeChaveRequisicao")),
              QStringList{QStringLiteral("CIELO|0001|") + cieloKey});
    responder->clear();
    EXPECT_FALSE(registerKey({QStringLiteral("CIELO")}));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Chave de requisição já registrada!")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbFiscalMFeChaveRequisicao")).toInt(), 1);

    // "Cadastrar POS": the terminal takes the key of its acquirer and company; the required fields are named
    const auto registerPos = [&](const QString& code, const QString& description, const QString& acquirer, QString* keyShown) {
        int result = -1;
        step = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastrar POS"));
            EXPECT_TRUE(formkeys::entersMoveOn(&d));
            edit(d, "edtCodigoPOS")->setText(code);
            edit(d, "edtDescricaoPOS")->setText(description);
            combo(d, "cmbCodigoFilial")->setCurrentText(QStringLiteral("0001"));
            combo(d, "cmbCodigoAdquirente")->setCurrentText(acquirer);
            if (keyShown)
                *keyShown = edit(d, "edtChaveRequisicao")->text();
            EXPECT_EQ(edit(d, "edtAdquirenteDescricao")->text(), acquirer == QStringLiteral("CIELO") ? QStringLiteral("CIELO S.A.") : QStringLiteral("REDECARD"));
            ok(d);
            result = d.result();
        };
        mferegisters::ShowPosRegister(nucleo(), nullptr);
        return result == QDialog::Accepted;
    };
    responder->clear();
    QString posKey;
    EXPECT_TRUE(registerPos(QStringLiteral("POS1"), QStringLiteral("BALCAO"), QStringLiteral("CIELO"), &posKey));
    EXPECT_EQ(posKey, cieloKey);
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("POS POS1 cadastrado com sucesso!")});
    // an acquirer without a key for the company: the key stays empty, and that is allowed
    QString noKey = QStringLiteral("x");
    EXPECT_TRUE(registerPos(QStringLiteral("POS2"), QStringLiteral("CAIXA 2"), QStringLiteral("REDE"), &noKey));
    EXPECT_TRUE(noKey.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT CodigoPOS, DescricaoPOS, IDEmpresa, CNPJEmpresa, CodigoAdquirente, coalesce(ChaveRequisicao, '') "
                                  "FROM tbFiscalMFePOS ORDER BY CodigoPOS")),
              (QStringList{QStringLiteral("POS1|BALCAO|0001|12345678000195|CIELO|") + cieloKey,
                           QStringLiteral("POS2|CAIXA 2|0001|12345678000195|REDE|")}));
    responder->clear();
    EXPECT_FALSE(registerPos(QStringLiteral("POS3"), QString(), QStringLiteral("CIELO"), nullptr));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Preencher campos obrigatórios vazios:\r\nDescrição POS")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbFiscalMFePOS")).toInt(), 2);

    // Cancelar closes without saving
    step = [&](QDialog& d) {
        edit(d, "edtCodigoAdquirente")->setText(QStringLiteral("STONE"));
        d.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    };
    mferegisters::ShowAcquirerRegister(nucleo(), nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbFiscalMFeAdquirente")).toInt(), 2);
}

// The Integrador's card dialogs: the POS choice and the card data, keys
// and what they leave.
TEST_F(TillWindows, TheCardDataDialogMovesOnEnterAndSavesOnlyWhenEverythingIsGiven)
{
    insertRow(QStringLiteral("tbFiscalMFeAdquirente"), {{QStringLiteral("CodigoAdquirente"), QStringLiteral("CIELO")},
                                                        {QStringLiteral("DescricaoAdquirente"), QStringLiteral("CIELO S.A.")}});
    insertRow(QStringLiteral("tbFiscalMFEPagamento"), {{QStringLiteral("Identificador"), QStringLiteral("ID-01")}});
    TdtmMFE mfe(nucleo(), TillSettings::instance());
    TfrmInfDadosPagCartao d(nucleo(), mfe);
    mfe::CardData given;
    given.identificador = QStringLiteral("ID-01");
    given.instituicaoFinanceira = QStringLiteral("CIELO S.A.");
    given.tipo = QStringLiteral("visa");
    given.idFila = QStringLiteral("77");
    d.Preset(given);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // the preset's acquirer is added again and chosen; its brand in upper case
    EXPECT_EQ(d.cmbAdquirente->count(), 2);
    EXPECT_EQ(d.cmbAdquirente->currentIndex(), 1);
    EXPECT_EQ(d.cmbBandeira->currentText(), QStringLiteral("VISA"));
    EXPECT_EQ(d.cmbBandeira->currentIndex(), 7);

    // Enter in each control goes to the next one, in their order, up to OK
    const QList<QWidget*> order{d.cmbAdquirente, d.cmbBandeira, d.edtDtVenc, d.edtNrAtorizacao, d.edtNSU, d.edtParcelas, d.edtValor};
    for (int i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        order[i]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        if (i + 1 < order.size())
            EXPECT_TRUE(now == order[i + 1] || (now && now->parentWidget() == order[i + 1]))
                << (now ? now->metaObject()->className() : "none");
        else
            EXPECT_TRUE(qobject_cast<QPushButton*>(now)) << (now ? now->metaObject()->className() : "none");
    }
    // Enter in the lists added nothing to them
    EXPECT_EQ(d.cmbAdquirente->count(), 2);
    EXPECT_EQ(d.cmbBandeira->count(), 8);

    // a field left empty refuses; with all seven the row takes them
    responder->clear();
    d.btnOKClick();
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Preencha todos os campos!")});
    EXPECT_EQ(d.result(), 0);
    // the refusal leaves the cashier on the first box missing
    EXPECT_EQ(QApplication::focusWidget(), d.edtDtVenc);
    d.edtDtVenc->setFocus();
    QTest::keyClicks(d.edtDtVenc, QStringLiteral("1228"));
    d.edtNrAtorizacao->setText(QStringLiteral("AUT1"));
    d.edtNSU->setText(QStringLiteral("NSU9"));
    d.edtParcelas->setText(QStringLiteral("2"));
    d.edtValor->setText(QStringLiteral("45.50"));
    responder->clear();
    d.btnOKClick();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    const auto row = db::fetchOne(db(), QStringLiteral("SELECT InstituicaoFinanceira, Tipo, DataExpiracao, CodigoAutorizacao, CodigoPagamento, "
                                                       "Parcelas, ValorPagamento, IdFila FROM tbFiscalMFEPagamento WHERE Identificador = 'ID-01'"));
    ASSERT_TRUE(row);
    QStringList saved;
    for (int i = 0; i < row->count(); ++i)
        saved << row->value(i).toString();
    EXPECT_EQ(saved, (QStringList{QStringLiteral("CIELO S.A."), QStringLiteral("VISA"), QStringLiteral("12/28"), QStringLiteral("AUT1"),
                                  QStringLiteral("NSU9"), QStringLiteral("2"), QStringLiteral("45.50"), QStringLiteral("77")}));
}

TEST_F(TillWindows, ThePosChoiceListsTheCompanysTerminalsAndGivesTheChosenOne)
{
    for (const auto& [code, description, company] : {std::tuple{"POS2", "CAIXA 2", "0001"}, std::tuple{"POS1", "BALCAO", "0001"},
                                                      std::tuple{"POS9", "OUTRA LOJA", "0002"}})
        insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QString::fromLatin1(code)},
                                                     {QStringLiteral("DescricaoPOS"), QString::fromLatin1(description)},
                                                     {QStringLiteral("IDEmpresa"), QString::fromLatin1(company)}});
    struct Case {
        int key;
        int index;
        QString chosen;
    };
    for (const Case& c : {Case{Qt::Key_Return, 1, QStringLiteral("POS2")}, Case{Qt::Key_Escape, 1, QString()}}) {
        SCOPED_TRACE(c.key);
        TfrmSelecionaPOS d(nucleo());
        d.Prepare(QStringLiteral("0001"), Money::fromCents(123450));
        EXPECT_EQ(d.lblValor->text(), QStringLiteral("R$ 1.234,50"));
        ASSERT_EQ(d.cmbPOS->count(), 2);
        EXPECT_EQ(d.cmbPOS->itemText(0), QStringLiteral("BALCAO"));
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.cmbPOS->setCurrentIndex(c.index);
        d.cmbPOS->setFocus();
        QTest::keyClick(d.cmbPOS, Qt::Key(c.key));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.GetChosenPOS(), c.chosen);
    }
}

// The CF-e cancellation: a text that is no note number is refused with
// that box alone, on Enter and on OK, and the dialog waits for the
// correction; a number without a CF-e in the window says so, and OK then
// closes.
TEST_F(TillWindows, TheCfeCancellationRefusesATextThatIsNoNumberWithItsOwnBoxAlone)
{
    const TillSettings settings;
    TdtmMFE mfe(nucleo(), settings);
    TfrmCancelarCFe d(mfe);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QString notANumber = QStringLiteral("'12A' não é um número de nota válido");
    struct Case {
        const char* typed;
        bool ok;   // OK pressed, else Enter in the number
        QStringList shown;
        bool closes;
    };
    const Case cases[] = {
        {"12A", false, {notANumber}, false},
        {"12A", true, {notANumber}, false},
        {"123", false, {TdtmMFE::CancelWindowText()}, false},
        {"123", true, {TdtmMFE::CancelWindowText()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ok ? " OK" : " Enter"));
        responder->clear();
        d.edtNumeroNota->setFocus();
        d.edtNumeroNota->setText(QString::fromLatin1(c.typed));
        if (c.ok)
            d.btnOK->click();
        else
            QTest::keyClick(d.edtNumeroNota, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), c.shown);
        EXPECT_EQ(d.isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(QApplication::focusWidget(), d.edtNumeroNota);
        }
    }
}

// The cash movement list: it opens on a new movement (without an open
// shift it says why and shows the list), Enter moves through its fields,
// and the account's code box chooses the account of the chart.
TEST_F(TillWindows, TheCashMovementListOpensOnANewMovementAndTheCodeBoxChoosesTheAccount)
{
    for (const auto& [code, name] : {std::pair{"000012", "DESPESAS"}, std::pair{"000020", "LUZ"}})
        insertRow(QStringLiteral("tbPlanoContas"), {{QStringLiteral("Codigo"), QString::fromLatin1(code)}, {QStringLiteral("Descricao"), QString::fromLatin1(name)},
                                                    {QStringLiteral("Conta"), QString::fromLatin1(code)}, {QStringLiteral("Grau"), QStringLiteral("1")},
                                                    {QStringLiteral("Tipo"), QStringLiteral("A")}, {QStringLiteral("CD"), QStringLiteral("D")}});
    TdmFinanceiro finance(nucleo());
    TfrmMovCaixaLoja list(nucleo(), finance, [](int, int, const QString&) { return true; });
    responder->clear();
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    EXPECT_EQ(responder->texts(), QStringList{CashMovementListRules::NoShiftText()});
    EXPECT_FALSE(list.pnlRegistro->isVisible());
    // shown only once: a later activation asks nothing
    responder->clear();
    list.hide();
    list.show();
    EXPECT_TRUE(responder->texts().isEmpty());
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));

    // Enter in a filter field goes to the next one; the store takes digits only
    list.edtLoja->setFocus();
    QTest::keyClick(list.edtLoja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), list.edtCaixa);
    list.edtLoja->clear();
    QTest::keyClicks(list.edtLoja, QStringLiteral("a1"));
    EXPECT_EQ(list.edtLoja->text(), QStringLiteral("1"));

    // the code box: Enter writes six digits, chooses the account and goes to the list
    list.pnlRegistro->show();
    struct Case {
        const char* typed;
        bool enter;
        const char* shown;
        const char* account;
    };
    for (const Case& c : {Case{"12", true, "000012", "000012"}, Case{"20", false, "000020", "000020"},
                          Case{"99", true, "000099", ""}, Case{"x", true, "000000", ""}, Case{"x", false, "", ""}}) {
        SCOPED_TRACE(c.typed);
        list.cmbConta->setCurrentIndex(1);
        list.edtConta->setFocus();
        list.edtConta->clear();
        QTest::keyClicks(list.edtConta, QString::fromLatin1(c.typed));
        if (c.enter) {
            QTest::keyClick(list.edtConta, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), list.cmbConta);
        } else {
            list.edtValor->setFocus();
        }
        EXPECT_EQ(list.edtConta->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(list.cmbConta->currentData().toString(), QString::fromLatin1(c.account));
    }
    // the close button closes
    list.btnFechar->click();
    EXPECT_FALSE(list.isVisible());
}

// The till's print set-up: its four kinds in two columns, "&Matricial"
// chosen and one copy when shown, the database in its status bar; "&FECHAR"
// gives 99 and keeps the copies at 1.
TEST_F(TillWindows, TheTillsPrintSetupShowsItsKindsInTwoColumnsAndItsStatusBar)
{
    PrintChoice choice;
    choice.copies = 3;
    TfrmSetupPrint d(TfrmSetupPrint::Till{}, choice);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.rgTipo->checkedId(), 1);
    EXPECT_EQ(d.edCopias->text(), QStringLiteral("1"));
    const QWidget* txt = d.rgTipo->button(0);
    const QWidget* matrix = d.rgTipo->button(1);
    const QWidget* excel = d.rgTipo->button(2);
    EXPECT_EQ(txt->y(), matrix->y());
    EXPECT_GT(excel->y(), txt->y());
    ASSERT_TRUE(d.status);
    const QList<QLabel*> panels = d.status->findChildren<QLabel*>();
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels.first()->text(), nucleoui::DatabaseStatusText(nucleo()));
    d.btnFechar->click();
    EXPECT_EQ(choice.kind, 99);
    EXPECT_EQ(choice.copies, 1);
}

// The daily cash summary's keys: Enter moves through the filters, the end
// date before the start is refused on its Enter only (leaving it otherwise
// says nothing), Enter in the till runs the summary and goes back to the
// start date, as Enter in the grid does; Esc in the operator's code keeps
// the window, in the other fields it closes it.
TEST_F(TillWindows, TheDailySummaryMovesThroughItsFiltersByItsKeys)
{
    TfrmResumoCaixaDia summary(nucleo(), QStringLiteral("CAIXA"));
    summary.show();
    QApplication::setActiveWindow(&summary);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&summary));
    EXPECT_EQ(QApplication::focusWidget(), summary.dtInicio);
    const QDate today = summary.dtInicio->date();

    QTest::keyClick(summary.dtInicio, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), summary.dtFim);
    // an end before the start, left with the mouse: nothing said yet
    summary.dtFim->setDate(today.addDays(-1));
    responder->clear();
    summary.edtLoja->setFocus();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    summary.dtFim->setFocus();
    QTest::keyClick(summary.dtFim, Qt::Key_Return);
    EXPECT_EQ(responder->texts(),
              QStringList{QStringLiteral("PERÍODO INVÁLIDO!!!\r\n\r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA.")});
    EXPECT_EQ(QApplication::focusWidget(), summary.dtInicio);
    summary.dtFim->setDate(today);
    summary.dtFim->setFocus();
    QTest::keyClick(summary.dtFim, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), summary.edtLoja);
    QTest::keyClick(summary.edtLoja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), summary.edtCaixa);
    QTest::keyClick(summary.edtCaixa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), summary.dtInicio);
    summary.grid->setFocus();
    QTest::keyClick(summary.grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), summary.dtInicio);

    summary.edtOperador->setFocus();
    QTest::keyClick(summary.edtOperador, Qt::Key_Escape);
    EXPECT_TRUE(summary.isVisible());
    summary.edtLoja->setFocus();
    QTest::keyClick(summary.edtLoja, Qt::Key_Escape);
    EXPECT_FALSE(summary.isVisible());
}

// A movement whose operation the panel does not offer (a card receipt):
// edited, it shows no operation, leaving the list says so and brings the
// focus back, and "&OK" asks for one; the movement keeps its operation.
TEST_F(TillWindows, AMovementsOperationThePanelDoesNotOfferIsNeverOverwritten)
{
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("Q")}, {QStringLiteral("NOMTIP"), QStringLiteral("DINHEIRO")},
                                         {QStringLiteral("PermiteSangriaSuprimento"), 1}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("W")}, {QStringLiteral("NOMTIP"), QStringLiteral("CARTAO")},
                                         {QStringLiteral("PermiteSangriaSuprimento"), 0}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("701")}, {QStringLiteral("Descri"), QStringLiteral("DINHEIRO")},
                                         {QStringLiteral("Codtip"), QStringLiteral("Q")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("702")}, {QStringLiteral("Descri"), QStringLiteral("VISA")},
                                         {QStringLiteral("Codtip"), QStringLiteral("W")}});
    TdmFinanceiro finance(nucleo());
    const QString number = postMovement(finance, QStringLiteral("E"), QStringLiteral("702"), QStringLiteral("##RECEBIMENTO CARTAO"));

    TfrmMovCaixaLoja list(nucleo(), finance, [](int, int, const QString&) { return true; });
    editTheOnlyMovement(list);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(list.cmbOperacao->currentIndex(), -1);
    responder->clear();
    list.cmbOperacao->setFocus();
    QTest::keyClick(list.cmbOperacao, Qt::Key_Tab);
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Você Precisa Selecionar uma Operação Válida")});
    EXPECT_EQ(QApplication::focusWidget(), list.cmbOperacao);
    responder->clear();
    list.btnOK->click();
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("VOCÊ PRECISA SELECIONAR UMA OPERAÇÃO VÁLIDA PARA CONCLUIR ESTA MOVIMENTAÇÃO!!!")});
    EXPECT_EQ(value(QStringLiteral("select Codope from tbMovCaixaLoja where Numdoc = ?"), {number}).toString(), QStringLiteral("702"));
    // an offered one chosen: saved
    list.cmbOperacao->setCurrentIndex(list.cmbOperacao->findData(QStringLiteral("701")));
    list.btnOK->click();
    EXPECT_FALSE(list.pnlRegistro->isVisible());
    EXPECT_EQ(value(QStringLiteral("select Codope from tbMovCaixaLoja where Numdoc = ?"), {number}).toString(), QStringLiteral("701"));
}

// The change-fund dialog: titled by its operation, the withdrawal's payment
// type shown fixed on "DINHEIRO", the amount taking digits and the
// workstation's decimal separator only; Enter with the operation missing
// from the legends says so, posts nothing and closes.
TEST_F(TillWindows, TheChangeFundDialogShowsItsOperationAndItsFixedPaymentType)
{
    setParameter(QStringLiteral("GeralPadraoConfigWin"), 0);
    TdmFinanceiro finance(nucleo());
    TfrmFundoTroco fund(nucleo(), finance, QStringLiteral("SANGRIA"));
    fund.show();
    QApplication::setActiveWindow(&fund);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fund));
    EXPECT_EQ(fund.lblTitulo->text(), QStringLiteral("SANGRIA"));
    ASSERT_EQ(fund.cmbTipo->count(), 3);
    EXPECT_EQ(fund.cmbTipo->itemText(2), QStringLiteral("CARTÃO"));
    EXPECT_EQ(fund.cmbTipo->currentText(), QStringLiteral("DINHEIRO"));
    EXPECT_FALSE(fund.cmbTipo->isEnabled());
    EXPECT_EQ(fund.edtValor->text(), QStringLiteral("0,00"));
    fund.edtValor->clear();
    QTest::keyClicks(fund.edtValor, QStringLiteral("1x2.5"));
    EXPECT_EQ(fund.edtValor->text(), QStringLiteral("12,5"));
    responder->clear();
    QTest::keyClick(fund.edtValor, Qt::Key_Return);
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->texts().first().startsWith(QStringLiteral("OPERAÇÃO: SANGRIA DINHEIRO. NÃO CADASTRADA!!!\r\n")));
    EXPECT_TRUE(fund.posted().isEmpty());
    EXPECT_FALSE(fund.isVisible());
}

// The change-fund dialog's amount starts "0,00" selected, so what the
// cashier types replaces it.
TEST_F(TillWindows, TheChangeFundAmountTypedReplacesItsZero)
{
    setParameter(QStringLiteral("GeralPadraoConfigWin"), 0);
    TdmFinanceiro finance(nucleo());
    TfrmFundoTroco fund(nucleo(), finance, QStringLiteral("FUNDO DE TROCO"));
    fund.show();
    QApplication::setActiveWindow(&fund);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fund));
    ASSERT_EQ(QApplication::focusWidget(), fund.edtValor);
    EXPECT_EQ(fund.edtValor->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    EXPECT_EQ(fund.edtValor->text(), QStringLiteral("50"));
}

// The till's money boxes by one routine of the core: the separator taken by
// either key in the workstation's form, letters refused, and a refused value
// left selected so what is typed next replaces it.
TEST_F(TillWindows, TheMoneyBoxesTakeTheCommaAndAreSelectedAgainAfterARefusal)
{
    // the item discount: above the product's value it is refused, zero selected
    {
        TfrmDescItem dialog(Money::fromUnits(10), Money::fromUnits(100), false, [](int, int, const QString&) { return true; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.vlrDesc->selectAll();
        QTest::keyClicks(dialog.vlrDesc, QStringLiteral("2a0.5"));
        EXPECT_EQ(dialog.vlrDesc->text(), QStringLiteral("20,5"));
        QTest::keyClick(dialog.vlrDesc, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.vlrDesc->text(), QStringLiteral("0,00"));
        EXPECT_EQ(dialog.vlrDesc->selectedText(), dialog.vlrDesc->text());
        EXPECT_EQ(QApplication::focusWidget(), dialog.vlrDesc);
        QTest::keyClicks(dialog.vlrDesc, QStringLiteral("1.5"));
        EXPECT_EQ(dialog.vlrDesc->text(), QStringLiteral("1,5"));
        QTest::keyClick(dialog.vlrDesc, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // the coupon discount refused (over the cap, no supervisor): zero, selected
    {
        saledialogs::CouponDiscount rules(Money::fromUnits(200), Money::fromUnits(10), [] { return Money(); },
                                          [](int, int, const QString&) { return false; });
        TfrmDesconto2016 dialog(std::move(rules), Money());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.VlrDesc->selectAll();
        QTest::keyClicks(dialog.VlrDesc, QStringLiteral("50.x5"));
        EXPECT_EQ(dialog.VlrDesc->text(), QStringLiteral("50,5"));
        QTest::keyClick(dialog.VlrDesc, Qt::Key_Return);
        EXPECT_EQ(dialog.VlrDesc->text(), QStringLiteral("0,00"));
        EXPECT_EQ(dialog.VlrDesc->selectedText(), QStringLiteral("0,00"));
        EXPECT_EQ(QApplication::focusWidget(), dialog.VlrDesc);
        // typed over the selection: no "0,0020%"
        QTest::keyClicks(dialog.VlrDesc, QStringLiteral("5%"));
        EXPECT_EQ(dialog.VlrDesc->text(), QStringLiteral("5%"));
    }
}

// The calculator window: its caption and size, and the keys of its focus
// button: Enter is "=", Delete clears all, Backspace the entry; the comma,
// letters and "=" typed do nothing; Esc closes.
TEST_F(TillWindows, TheCalculatorTakesOnlyItsKeys)
{
    TfrmCalculadora calculator;
    calculator.show();
    QApplication::setActiveWindow(&calculator);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    EXPECT_EQ(calculator.windowTitle(), QStringLiteral("WJX Quorvel"));
    EXPECT_EQ(calculator.size(), QSize(233, 287));
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys);
    struct Case {
        const char* typed;   // characters; "\n" Enter, "\b" Backspace, "\x7f" Delete
        const char* shown;
    };
    const Case cases[] = {
        {"2+3\n", "5,00"},
        {"9+4\b1\n", "10,00"},         // Backspace: the entry only
        {"9+4\x7f", "0"},              // Delete: everything
        {"9+4\x7f" "1+1\n", "2,00"},
        {"1,5", "15"},                  // the comma is no key
        {"7C", "7"},
        {"2+3=", "3"},
        {"1.5", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClick(keys, Qt::Key_Delete);
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\n')
                QTest::keyClick(keys, Qt::Key_Return);
            else if (*p == '\b')
                QTest::keyClick(keys, Qt::Key_Backspace);
            else if (*p == '\x7f')
                QTest::keyClick(keys, Qt::Key_Delete);
            else
                QTest::keyClicks(keys, QString(QLatin1Char(*p)));
        }
        EXPECT_EQ(calculator.display->text(), QString::fromLatin1(c.shown));
    }
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_FALSE(calculator.isVisible());
}

// A new movement's value is checked as it is left, by Enter or by Tab: a
// text that is no amount, a withdrawal above what the drawer holds and a
// balance that would reach the cap are refused there with their boxes and
// the value keeps the focus; an allowed value goes on to the next field.
TEST_F(TillWindows, AMovementsValueIsCheckedWhenItIsLeft)
{
    const QDate today = nucleo().GetServerDate();
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Nomabv"), QStringLiteral("ANA")}});
    insertRow(QStringLiteral("tbLogOperadorCaixa"),
              {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("01")},
               {QStringLiteral("CodCaixa"), QStringLiteral("00001")}, {QStringLiteral("Dtaabt"), today},
               {QStringLiteral("Horabt"), QStringLiteral("08:00:00")}});
    setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromUnits(300).toDb());
    TdmFinanceiro finance(nucleo());
    // 100,00 in the drawer: the shift's change fund
    StoreCashMovement fund;
    fund.company = QStringLiteral("0001");
    fund.date = today;
    fund.time = QStringLiteral("08:00:00");
    fund.operatorId = QStringLiteral("00001");
    fund.operatorName = fund.responsible = QStringLiteral("ANA");
    fund.type = QStringLiteral("E");
    fund.paymentForm = QStringLiteral("001");
    fund.value = Money::fromUnits(100);
    fund.till = QStringLiteral("01");
    finance.PostStoreCashMovement(fund);

    TfrmMovCaixaLoja list(nucleo(), finance, [](int, int, const QString&) { return true; });
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    ASSERT_TRUE(list.pnlRegistro->isVisible()) << responder->texts().join(u'|').toStdString();
    const int movements = value(QStringLiteral("select count(*) from tbMovCaixaLoja")).toInt();
    struct Case {
        bool supply;
        const char* typed;
        Qt::Key key;
        const char* refusal;   // how the box begins; empty: none
    };
    const Case cases[] = {
        {false, "500", Qt::Key_Return, "VALOR ACIMA DO DISPONÍVEL"},
        {false, "500", Qt::Key_Tab, "VALOR ACIMA DO DISPONÍVEL"},
        {false, "1O0", Qt::Key_Return, "VALOR ERRADO"},
        {true, "250", Qt::Key_Return, "ATENÇÃO!\r\nVALOR DE SALDO DE CAIXA RESTANTE"},
        {true, "150", Qt::Key_Return, ""},
        {false, "60", Qt::Key_Return, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.supply ? " supply" : " withdrawal"));
        (c.supply ? list.rbSuprimento : list.rbRetirada)->setChecked(true);
        list.edtValor->setFocus();
        list.edtValor->setText(QString::fromUtf8(c.typed));
        responder->clear();
        QTest::keyClick(list.edtValor, c.key);
        if (*c.refusal) {
            ASSERT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
            EXPECT_TRUE(responder->texts().first().startsWith(QString::fromUtf8(c.refusal))) << responder->texts().first().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), list.edtValor);
        } else {
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), list.edtValor);
        }
    }
    // nothing was saved by leaving the value
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbMovCaixaLoja")).toInt(), movements);
}

// A movement whose account is no longer in the chart: edited, its code
// stays in the code box with none of the list chosen, and "&OK" refuses it
// (focus on the account list) instead of clearing it; an account of the
// chart chosen is saved.
TEST_F(TillWindows, AMovementsAccountOutsideTheChartIsNeverCleared)
{
    insertRow(QStringLiteral("tbPlanoContas"), {{QStringLiteral("Codigo"), QStringLiteral("000012")}, {QStringLiteral("Descricao"), QStringLiteral("DESPESAS")},
                                                {QStringLiteral("Conta"), QStringLiteral("000012")}, {QStringLiteral("Grau"), QStringLiteral("1")},
                                                {QStringLiteral("Tipo"), QStringLiteral("A")}, {QStringLiteral("CD"), QStringLiteral("D")}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("Q")}, {QStringLiteral("NOMTIP"), QStringLiteral("DINHEIRO")},
                                         {QStringLiteral("PermiteSangriaSuprimento"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("701")}, {QStringLiteral("Descri"), QStringLiteral("DINHEIRO DO TESTE")},
                                         {QStringLiteral("Codtip"), QStringLiteral("Q")}});
    TdmFinanceiro finance(nucleo());
    const QString number =
        postMovement(finance, QStringLiteral("S"), QStringLiteral("701"), QStringLiteral("SANGRIA"), QStringLiteral("000777"));

    TfrmMovCaixaLoja list(nucleo(), finance, [](int, int, const QString&) { return true; });
    editTheOnlyMovement(list);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(list.edtConta->text(), QStringLiteral("000777"));
    EXPECT_EQ(list.cmbConta->currentIndex(), -1);
    responder->clear();
    list.chkRemessa->setChecked(true);
    list.btnOK->click();
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("VOCÊ PRECISA SELECIONAR UMA CONTA VÁLIDA PARA CONCLUIR ESTA MOVIMENTAÇÃO!!!")});
    EXPECT_EQ(QApplication::focusWidget(), list.cmbConta);
    EXPECT_TRUE(list.pnlRegistro->isVisible());
    EXPECT_EQ(value(QStringLiteral("select Conta from tbMovCaixaLoja where Numdoc = ?"), {number}).toString().trimmed(), QStringLiteral("000777"));
    list.cmbConta->setCurrentIndex(list.cmbConta->findData(QStringLiteral("000012")));
    list.btnOK->click();
    EXPECT_FALSE(list.pnlRegistro->isVisible());
    EXPECT_EQ(value(QStringLiteral("select Conta from tbMovCaixaLoja where Numdoc = ?"), {number}).toString().trimmed(), QStringLiteral("000012"));
    EXPECT_EQ(value(QStringLiteral("select RemessaParaCentral from tbMovCaixaLoja where Numdoc = ?"), {number}).toInt(), 1);
}

// The item discount typed by keys as the cashier does: each refusal leaves
// the box selected, so the next value typed replaces what was refused.
TEST_F(TillWindows, TheItemDiscountTypedAfterARefusalReplacesTheRefusedValue)
{
    QStringList asked;
    const auto grant = [&](int, int, const QString& right) {
        asked << right;
        return false;
    };
    TfrmDescItem d(Money::fromCents(5000), Money::fromCents(1000), false, grant);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.vlrItem->text(), QStringLiteral("50,00"));
    EXPECT_EQ(d.vlrDesc->selectedText(), QStringLiteral("0,00"));
    // the product's whole value: refused, the box back to zero
    QTest::keyClicks(d.vlrDesc, QStringLiteral("50"));
    QTest::keyClick(d.vlrDesc, Qt::Key_Return);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("ACIMA DO VALOR DO PRODUTO")));
    EXPECT_EQ(d.vlrDesc->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(d.isVisible());
    // above the company's 10% without the authorisation: refused
    QTest::keyClicks(d.vlrDesc, QStringLiteral("5.01"));
    QTest::keyClick(d.vlrDesc, Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFDescontoporItem")});
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("ACIMA DO PERMITIDO PARA O SEU USUÁRIO")));
    EXPECT_EQ(d.vlrDesc->text(), QStringLiteral("5,01"));
    EXPECT_TRUE(d.isVisible());
    // the cap itself: accepted without asking
    QTest::keyClicks(d.vlrDesc, QStringLiteral("5,00"));
    QTest::keyClick(d.vlrDesc, Qt::Key_Return);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.discount(), Money::fromCents(500));
}
