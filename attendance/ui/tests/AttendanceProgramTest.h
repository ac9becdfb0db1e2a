#pragma once
// What the screen tests of the attendance programs start from: an employee
// (00001, ANA), the first administrator, the database of the program's own
// build, a clock that the tests may set, the Brazilian date format and the
// program's own login host (Host). The start-up (m_startup) and the screens
// a test opens are closed before the host goes. The answers, parameters and
// checks both programs' screens share are here, for their tests to call.

#include "attendance/AttendanceSettings.h"
#include "attendance/ui/AttendanceStartup.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "core/ui/FormKeys.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginHost.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "pos/TillCore.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "report/PageOutput.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

template <class Host> class AttendanceProgramTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        using namespace Qt::Literals::StringLiterals;
        passwordhash::setIterations(1000);
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomabv"_s, u"ANA"_s}, {u"NomFun"_s, u"ANA MARIA SOUZA"_s}});
        m_dateFormat = nucleo::ShortDateFormat();
        nucleo::SetShortDateFormat(u"dd/MM/yyyy"_s);
        m_password = firstadmin::CreateFirstAdministrator(db());
        sql(u"delete from tbVersaoSistema"_s);
        sql(u"insert into tbVersaoSistema (build) values (?)"_s, {Tconexao::GetFileVersion()});
        m_previousClock = tillcore::installClockSetter([](const QDateTime&) { return true; });
        m_host = std::make_unique<Host>(nucleo());
        login::installHost(m_host.get());
    }
    void TearDown() override
    {
        login::installHost(nullptr);
        closeScreens();
        m_startup.reset();
        m_host.reset();
        if (m_prints)
            report::installPageOutput(m_previousOutput);
        tillcore::installClockSetter(m_previousClock);
        nucleo::SetShortDateFormat(m_dateFormat);
        attendance::AttendanceSettings::instance() = attendance::AttendanceSettings();
        currentSale() = CurrentSale();
        BackOfficeTest::TearDown();
    }
    // the screens a test opened besides the start-up's own
    virtual void closeScreens() {}

    // A product of one line with 40 in stock, sold at cents, at most 10 % off.
    void product(const QString& code, const QString& name, int cents)
    {
        using namespace Qt::Literals::StringLiterals;
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, code}, {u"DescMaximo"_s, Money::fromUnits(10).toDb()}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, nucleo().parametro().GetIdEstoqueAcabado()}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code},
                               {u"Atual"_s, Money::fromUnits(40).toDb()}, {u"PrecoVenda"_s, Money::fromCents(cents).toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(1).toDb()}});
    }

    // The till 01 and the salesperson 00001 the screens sell with.
    void sellerParameters()
    {
        using namespace Qt::Literals::StringLiterals;
        setParameter(u"caixa"_s, u"01"_s);
        setParameter(u"abrirOperador"_s, 1);
        setParameter(u"vendedorPadrao"_s, 1);
        setParameter(u"codigoVendedorPadrao"_s, u"00001"_s);
    }
    // The three products the sale tests key in.
    void threeProducts()
    {
        using namespace Qt::Literals::StringLiterals;
        product(u"000101"_s, u"CAFE TORRADO 500G"_s, 1890);
        product(u"000102"_s, u"ACUCAR CRISTAL 1KG"_s, 475);
        product(u"000103"_s, u"LEITE INTEGRAL 1L"_s, 529);
    }
    // The recorded sales print from here on into a recording output (on
    // the roll, one copy, the first layout): what they print is returned.
    std::shared_ptr<RecordingPageOutput> recordPrints()
    {
        using namespace Qt::Literals::StringLiterals;
        if (!m_prints)
            m_previousOutput = report::installPageOutput(m_prints = std::make_shared<RecordingPageOutput>());
        setParameter(u"checkoutTipoImpressao"_s, 1);
        setParameter(u"copiasCupom"_s, 1);
        setParameter(u"checkoutModeloRelatorioVenda"_s, 0);
        setParameter(u"checkoutColuna"_s, 0);
        return m_prints;
    }

    // Answers the modal window when it is a Dialog: names it in m_seen and
    // fills it in. False when the window is another.
    template <class Dialog, class Fill> bool answer(QWidget* modal, const QString& seen, Fill fill)
    {
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog)
            return false;
        m_seen << seen;
        fill(*dialog);
        return true;
    }
    // The first administrator's login.
    bool answerLogin(QWidget* modal)
    {
        return answer<TfrmLogin>(modal, QStringLiteral("login"), [this](TfrmLogin& login) {
            login.txtnome->setText(firstadmin::kUserName);
            login.txtsenha->setText(m_password);
            login.cmdOK->click();
        });
    }
    // The server's date as the opening date, confirmed with Enter.
    bool answerOpeningDate(QWidget* modal)
    {
        return answer<TfrmDataAbertura>(modal, QStringLiteral("date"), [this](TfrmDataAbertura& date) {
            date.Data->setFocus();
            date.Data->setText(nucleo().GetServerDate().toString(QStringLiteral("dd/MM/yyyy")));
            QTest::keyClick(date.Data, Qt::Key_Return);
            QTest::keyClick(date.Hora, Qt::Key_Return);
        });
    }
    // The walk-in customer's name (JOSE) and the pre-sale card (55), when
    // the dialog shown is the one that asks for them.
    static bool answerNameOrCard(QDialog& d)
    {
        using namespace Qt::Literals::StringLiterals;
        if (auto* name = qobject_cast<TfrmPedeNomeCliente*>(&d)) {
            name->txtNome->setText(u"JOSE"_s);
            QTest::keyClick(name->txtNome, Qt::Key_Return);
        } else if (auto* card = qobject_cast<TfrmPedeIDPrevenda*>(&d)) {
            card->edit->setText(u"55"_s);
            QTest::keyClick(card->edit, Qt::Key_Return);
        } else {
            return false;
        }
        return true;
    }
    // A shower of the screens' windows that notes each one's class in shown
    // and answers the returned-item window with code and Enter (then closes it).
    static pickers::Shower returnedItemShower(QStringList& shown, const QString& code)
    {
        using namespace Qt::Literals::StringLiterals;
        return [&shown, code](QDialog& d) {
            shown << QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
            if (auto* returned = qobject_cast<TfrmInformarItemDevolvido*>(&d)) {
                returned->edit->setText(code);
                QTest::keyClick(returned->edit, Qt::Key_Return);
                d.reject();
            }
        };
    }
    // Confirming a one-line walk-in sale that asks for the name and the
    // card: the first confirmation shows the name window, the second the
    // card window, each stopping with nothing written. shown holds the
    // windows confirm opened.
    template <class Screen> void expectNameThenCardStop(Screen& screen, const QStringList& shown, const std::function<void()>& confirm)
    {
        using namespace Qt::Literals::StringLiterals;
        confirm();
        EXPECT_EQ(shown, QStringList{u"TfrmPedeNomeCliente"_s}) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(screen.lblCliente->text(), u"JOSE"_s);
        EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);
        confirm();
        EXPECT_EQ(shown, QStringList{u"TfrmPedeIDPrevenda"_s}) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(screen.lblIDPrevenda->text(), u"55"_s);
        EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);
        EXPECT_EQ(screen.grOrcamento->rowCount(), 1);
    }

    // A customer registered from the identification that press opens, which
    // lists nobody: JOANA PRADO typed into the register and confirmed, the
    // register left. Only the identification and the register show, once
    // each: an identification still open after the register is left with
    // nobody chosen.
    void expectCustomerRegisteredFromTheIdentification(const std::function<void()>& press)
    {
        using namespace Qt::Literals::StringLiterals;
        QStringList shown;
        int listed = -1;
        QElapsedTimer afterRegister;
        QTimer keys;
        keys.setInterval(20);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* id = qobject_cast<TfrmIDCliente*>(modal); id && !shown.contains(u"TfrmIDCliente"_s)) {
                shown << u"TfrmIDCliente"_s;
                QTimer::singleShot(0, id, [id, &listed] {
                    for (int i = 0; i < 5; ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    listed = id->grid()->rowCount();
                    QTest::keyClick(id->grid(), Qt::Key_Insert);
                });
            } else if (id && shown.contains(u"TfrmClienteVAREJO"_s) && !shown.endsWith(u"TfrmIDCliente"_s)) {
                // still open a second after the register (whose own event
                // loop may tick once more as it closes, and the search after
                // it may show its wait): left, nobody chosen
                if (!afterRegister.isValid())
                    afterRegister.start();
                if (afterRegister.elapsed() > 1000) {
                    shown << u"TfrmIDCliente"_s;
                    id->reject();
                }
            } else if (auto* form = qobject_cast<TfrmClienteVAREJO*>(modal); form && !shown.contains(u"TfrmClienteVAREJO"_s)) {
                shown << u"TfrmClienteVAREJO"_s;
                QTimer::singleShot(0, form, [form] {
                    const std::pair<QLineEdit*, QString> typed[] = {
                        {form->txtNome, u"joana prado"_s}, {form->txtcpf, u"52998224725"_s}, {form->txtEndereco, u"rua a"_s},
                        {form->txtNumero, u"10"_s},        {form->txtBairro, u"centro"_s},   {form->txtCep, u"01001000"_s}};
                    for (const auto& [box, text] : typed) {
                        formkeys::focusField(box);
                        QTest::keyClicks(box, text);
                    }
                    form->cbPais->setCurrentIndex(form->cbPais->findData(1058));
                    formkeys::focusField(form->cbUF);
                    form->cbUF->setCurrentIndex(form->cbUF->findData(u"35"_s));
                    emit form->cbUF->activated(form->cbUF->currentIndex());
                    formkeys::focusField(form->cbCidade);
                    form->cbCidade->setCurrentIndex(form->cbCidade->findData(u"50308"_s));
                    form->cmdSalvar->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(form->cmdSalvar, Qt::Key_Return);
                    form->cmdfechar->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(form->cmdfechar, Qt::Key_Return);
                });
            }
        });
        keys.start();
        press();
        keys.stop();
        EXPECT_EQ(shown.join(u" / "_s).toStdString(), "TfrmIDCliente / TfrmClienteVAREJO") << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(listed, 0);
    }

    QString m_password;
    QString m_dateFormat;
    tillcore::ClockSetter m_previousClock;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<attendanceui::AttendanceStartup> m_startup;
    // answers the modal dialogs; m_seen names each one answered
    QTimer m_driver;
    QStringList m_seen;
    std::shared_ptr<RecordingPageOutput> m_prints;
    std::shared_ptr<report::PageOutput> m_previousOutput;
};
