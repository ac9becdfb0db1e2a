// The customer identification window offscreen.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmLancCreditoFidelidadeRules.h"
#include "backoffice/registers/CustomerNoticeRules.h"
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "backoffice/registers/ui/TfrmConsultaConvenio.h"
#include "backoffice/registers/ui/TfrmExibeDadosCliente.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ui/NucleoWidgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Gives the tests three customers, two vehicles and a window whose access request and register are
// replaced by recorders. The sale being made is shared state: the window takes its mode from it
// and leaves the choice in it.
class IdentificationScreen : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // currentSale() outlives a test, so a choice, mode or reseller left by an earlier one
        // would otherwise carry over.
        currentSale() = CurrentSale();
        m_customers = std::make_unique<Tdmclientes>(nucleo());
        // The rows are built for the searches: all three names begin with MAR, both active phones
        // contain an 8, and one customer has a document. MesAnv "0" is no month, which keeps the
        // birthday notice away until a test sets a real one.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"fon1"_s, u"99887766"_s},
                                  {u"End1"_s, u"RUA A"_s}, {u"Cpf"_s, u"11144477735"_s}, {u"MesAnv"_s, u"0"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"MARIO LIMA"_s}, {u"fon1"_s, u"12345678"_s},
                                  {u"End1"_s, u"RUA B"_s}, {u"MesAnv"_s, u"0"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000003"_s}, {u"Nomcli"_s, u"MARCOS INATIVO"_s}, {u"Inativo"_s, true}});
        // Both vehicles belong to the first customer and differ in id and plate, so one customer
        // yields two rows in the vehicle list.
        for (int id : {1, 2})
            insertRow(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, id}, {u"idCliente"_s, u"0100000001"_s},
                                              {u"PlacaVeiculo"_s, id == 1 ? u"ABC1D23"_s : u"XYZ9876"_s}, {u"idUF"_s, u"SP"_s},
                                              {u"MarcaVeiculo"_s, u"FIAT"_s}, {u"ModeloVeiculo"_s, u"UNO"_s}, {u"CorVeiculo"_s, u"PRATA"_s},
                                              {u"AnoModeloVeiculo"_s, 2020}, {u"AnoFabricacaoVeiculo"_s, 2019}});
    }
    void TearDown() override
    {
        // Released before the base class tears down, because it was built on nucleo().
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    std::unique_ptr<TfrmIDCliente> open(int mode)
    {
        // Must come before the constructor, which gets no mode argument.
        currentSale().IdentificationMode = mode;
        auto w = std::make_unique<TfrmIDCliente>(nucleo(), *m_customers);
        // Refuses each request and keeps the name of the right asked for. The hooks capture the
        // fixture, so the window must not outlive the test.
        w->rules().hooks.requestAccess = [this](int, int, const QString& key) {
            requests << key;
            return false;
        };
        // The returned code tells the window which customer was saved; an empty one means that the
        // register was left without saving.
        w->openRegister = [this](const QString& code) {
            registers << code;
            return registered;
        };
        w->show();
        return w;
    }
    // Enter in the last box starts the search. The name is added to what the box already holds, so
    // a second call on the same window would not replace the first name.
    void typeAndSearch(TfrmIDCliente& w, const QString& name)
    {
        QTest::keyClicks(w.txtNome, name);
        w.txtEmpresa->setFocus();
        QTest::keyClick(w.txtEmpresa, Qt::Key_Return);
    }
    std::unique_ptr<Tdmclientes> m_customers;
    QStringList requests, registers;
    // the code of the customer the register saves as a new one (none: empty)
    QString registered;
};

// The first window chooses a customer and the second one takes that choice back, both through the
// same sale.
TEST_F(IdentificationScreen, SearchChooseAndReopen)
{
    auto w = open(0);
    EXPECT_EQ(w->lblFone->text(), u"FONE"_s);
    EXPECT_EQ(w->lblEmpresa->text(), u"EMPRESA"_s);
    EXPECT_TRUE(w->GridFone->isVisible());
    EXPECT_FALSE(w->GridVeiculo->isVisible());
    typeAndSearch(*w, u"mar"_s);
    // Typed in lower case and expected in capitals, the way the names are stored.
    EXPECT_EQ(w->txtNome->text(), u"MAR"_s);
    // the inactive customer is left out; by name
    ASSERT_EQ(w->GridFone->rowCount(), 2);
    EXPECT_EQ(w->GridFone->item(0, 1)->text(), u"MARIA SOUZA"_s);
    EXPECT_EQ(w->GridFone->item(0, 0)->text(), u"99887766"_s);
    EXPECT_EQ(w->focusWidget(), w->GridFone);
    QTest::keyClick(w->GridFone, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(currentSale().CustomerChosen);
    EXPECT_EQ(currentSale().SaleCustomerName, u"MARIA SOUZA"_s);
    // The choice goes beyond the sale: nucleo() gets the customer's document too.
    EXPECT_EQ(nucleo().CustomerDocument(), u"11144477735"_s);

    // reopened: first, name and third boxes as they were; Esc in the grid clears the choice
    auto again = open(0);
    // This is a new window object, so the text was kept outside the first one. The code box stays
    // empty although a customer had been chosen.
    EXPECT_EQ(again->txtNome->text(), u"MAR"_s);
    EXPECT_TRUE(again->txtCodigo->text().isEmpty());
    again->search();
    again->GridFone->setFocus();
    QTest::keyClick(again->GridFone, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    // Esc does more than close: the code and name of MARIA SOUZA, set by the first window, are
    // emptied and the cancellation is flagged.
    EXPECT_TRUE(currentSale().CustomerSelectionCancelled);
    EXPECT_TRUE(currentSale().SaleCustomerCode.isEmpty());
    EXPECT_TRUE(currentSale().SaleCustomerName.isEmpty());
}

TEST_F(IdentificationScreen, DocumentBoxCountsOnlyAtElevenOrFourteenCharacters)
{
    // Eleven characters that match give MARIA's row. Twelve are ignored, so both active customers
    // are listed. The third has eleven again but another last digit: it does filter, and finds
    // nobody.
    const struct {
        QString document;
        int rows;
    } cases[] = {{u"11144477735"_s, 1}, {u"111444777350"_s, 2}, {u"11144477736"_s, 0}};
    for (const auto& c : cases) {
        auto w = open(0);
        w->txtCNPJ->setText(c.document);
        // With no name typed, the document is the one box that can narrow the list.
        typeAndSearch(*w, QString());
        EXPECT_EQ(w->GridFone->rowCount(), c.rows) << c.document.toStdString();
    }
}

TEST_F(IdentificationScreen, VehiclesListOneRowPerPlate)
{
    auto w = open(2);
    EXPECT_EQ(w->lblFone->text(), u"PLACA"_s);
    EXPECT_EQ(w->lblEmpresa->text(), u"MARCA"_s);
    EXPECT_TRUE(w->GridVeiculo->isVisible());
    typeAndSearch(*w, u"MARIA"_s);
    ASSERT_EQ(w->GridVeiculo->rowCount(), 2);
    // Sorted before comparing, because both rows have the same customer and the test does not rely
    // on their order.
    QStringList plates{w->GridVeiculo->item(0, 0)->text(), w->GridVeiculo->item(1, 0)->text()};
    plates.sort();
    EXPECT_EQ(plates, (QStringList{u"ABC1D23"_s, u"XYZ9876"_s}));
    EXPECT_EQ(w->GridVeiculo->item(0, 2)->text(), u"FIAT"_s);
    // In this mode the first box filters by plate, and matches inside it: "1D2" is in the middle
    // of ABC1D23 and absent from XYZ9876. MARIA is still in the name box.
    w->txtFone->setText(u"1D2"_s);
    w->search();
    EXPECT_EQ(w->GridVeiculo->rowCount(), 1);
}

TEST_F(IdentificationScreen, RegisteringNeedsTheRightWhenTheParameterAsks)
{
    auto w = open(0);
    typeAndSearch(*w, u"MARIA"_s);
    QTest::keyClick(w->GridFone, Qt::Key_Insert);
    // One entry holding an empty code: the register was opened for a new customer, not on the
    // selected row. It returns no code, so the window stays open for the next steps.
    EXPECT_EQ(registers, QStringList{QString()});   // no parameter: granted
    EXPECT_TRUE(requests.isEmpty());

    // Changed while the window is open: the next key press must already follow it, so the
    // parameter cannot be read just once on opening.
    setParameter(u"GeralPedirSenhaCadastrarCliente"_s, true);
    registers.clear();
    QTest::keyClick(w->GridFone, Qt::Key_Insert);
    // F2 is held to the same right as Insert, so two keys leave two requests and, both being
    // refused, no register is opened.
    QTest::keyClick(w->GridFone, Qt::Key_F2);
    EXPECT_TRUE(registers.isEmpty());
    EXPECT_EQ(requests, (QStringList{u"GeralClienteCadastrar"_s, u"GeralClienteCadastrar"_s}));
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    EXPECT_TRUE(w->isVisible());
}

// A customer registered from the list (INS) is the sale's, in a mode whose
// search does not list it too (the agreement members'); a register left
// without saving one leaves the list open, searched again.
TEST_F(IdentificationScreen, ACustomerRegisteredFromTheListIsChosen)
{
    const struct {
        int mode;
        const char* registered;
        bool closes;
    } cases[] = {{1, "0100000002", true}, {0, "0100000002", true}, {0, "", false}};
    for (const auto& c : cases) {
        currentSale() = CurrentSale();
        // 0100000002 is a row from SetUp, so the code the register returns can be looked up and
        // its name, MARIO LIMA, reach the sale.
        registered = QString::fromLatin1(c.registered);
        auto w = open(c.mode);
        typeAndSearch(*w, u"MARIO"_s);
        // grid() and not a named grid, as the cases run in different modes.
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Insert);
        EXPECT_EQ(w->isVisible(), !c.closes) << c.mode << c.registered;
        EXPECT_EQ(currentSale().CustomerChosen, c.closes) << c.mode << c.registered;
        EXPECT_EQ(currentSale().SaleCustomerName, c.closes ? u"MARIO LIMA"_s : QString()) << c.mode << c.registered;
        // searched again when it stays: the phones' list has him
        if (!c.closes) {
            EXPECT_EQ(w->grid()->rowCount(), 1);
        }
    }
}

TEST_F(IdentificationScreen, TheSalesResellerIsRefused)
{
    // Set after SetUp has emptied the sale. The customer picked below has this same code, which is
    // what gets her refused; the window closes even so, with nobody chosen.
    currentSale().SaleResellerCode = u"0100000001"_s;
    auto w = open(0);
    typeAndSearch(*w, u"MARIA"_s);
    QTest::keyClick(w->GridFone, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), TfrmIDClienteRules::resellerRefusalText());
    EXPECT_FALSE(currentSale().CustomerChosen);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(IdentificationScreen, AfterAChoiceTheLoyaltyNoticeAndTheCustomerData)
{
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    // Gives the first customer a credit of 12,50 with no debit. That is the amount in the notice,
    // and the reason why choosing MARIO shows none.
    TfrmLancCreditoFidelidadeRules entry(nucleo(), u"WJX"_s, u"ANA"_s);
    entry.CustomerCode = u"0100000001"_s;
    entry.FormShow();
    entry.document = u"DOC1"_s;
    entry.description = u"AJUSTE"_s;
    entry.debit = u"0,00"_s;
    entry.credit = u"12,50"_s;
    ASSERT_TRUE(entry.Salvar()) << responder->lastText().toStdString();
    const struct {
        const char* name;
        bool showData;
        bool notice;
    } cases[] = {{"mario", false, false}, {"maria", false, true}, {"maria", true, true}};
    for (const auto& c : cases) {
        currentSale() = CurrentSale();
        currentSale().ShowCustomerDataAfterIdentification = c.showData;
        responder->clear();
        QStringList opened;
        // IdentifyCustomer does not return until its window closes, so the steps are queued
        // beforehand and run inside that window's event loop.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            // This window was not made by open(), so it needs its own refusal here.
            w->rules().hooks.requestAccess = [](int, int, const QString&) { return false; };
            opened << w->metaObject()->className();
            typeAndSearch(*w, QString::fromLatin1(c.name));
            // Queued before Enter is pressed, because the customer data window would hold up that
            // key press until closed. In the cases that do not show it, the cast gives null and
            // nothing happens.
            QTimer::singleShot(0, [&] {
                if (auto* d = qobject_cast<TfrmExibeDadosCliente*>(QApplication::activeModalWidget())) {
                    opened << d->metaObject()->className();
                    d->reject();
                }
            });
            QTest::keyClick(w->GridFone, Qt::Key_Return);
        });
        IdentifyCustomer(nucleo(), *m_customers, 0, false);
        EXPECT_TRUE(currentSale().CustomerChosen) << c.name;
        EXPECT_EQ(responder->texts().contains(u"CLIENTE POSSUI R$12,50 EM CRÉDITO NA LOJA"_s), c.notice)
            << c.name << responder->texts().join(u" | "_s).toStdString();
        // The order counts: identification first, then the data window when the sale asks for it.
        QStringList expected{u"TfrmIDCliente"_s};
        if (c.showData)
            expected << u"TfrmExibeDadosCliente"_s;
        EXPECT_EQ(opened, expected) << c.name;
    }
}

// Each mode's title above the boxes, the program's own name in the window's
// caption (the till and the attendance open it too); Enter walks the boxes
// to the search and a row below the first is the one chosen.
TEST_F(IdentificationScreen, EachModeShowsItsTitleAndTheProgramsNameAndEnterWalksToTheSecondRow)
{
    // The titles are read in all three modes; the walk through the boxes and the choice are done
    // in mode 0 alone.
    const struct {
        int mode;
        const char* title;
    } modes[] = {{0, "CLIENTES CADASTRADOS"}, {1, "CLIENTES CONVENIADOS"}, {2, "VEÍCULOS CADASTRADOS"}};
    for (const auto& m : modes) {
        currentSale() = CurrentSale();
        QString title, caption, status;
        QList<QWidget*> walked;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            title = w->lblTitulo->text();
            caption = w->windowTitle();
            if (auto* panel = w->findChild<QLabel*>(u"panel0"_s))
                status = panel->text();
            if (m.mode == 0) {
                // QApplication::focusWidget() finds the focus in the active window, so the walk
                // below needs this one to be active.
                QApplication::setActiveWindow(w);
                QTest::keyClicks(w->txtFone, u"8"_s);
                // Four Enters go from the phone box through code, document and name to the company
                // box. The fifth, sent after the name is typed, searches and lands in the grid,
                // which makes the five widgets expected.
                for (int i = 0; i < 4; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    walked << QApplication::focusWidget();
                }
                QTest::keyClicks(w->txtNome, u"mar"_s);
                QTest::keyClick(w->txtEmpresa, Qt::Key_Return);
                walked << QApplication::focusWidget();
                EXPECT_EQ(walked, (QList<QWidget*>{w->txtCodigo, w->txtCNPJ, w->txtNome, w->txtEmpresa, w->GridFone}));
                // both phones have an 8; the second row, MARIO, by the Down key
                if (w->GridFone->rowCount() == 2) {
                    QTest::keyClick(w->GridFone, Qt::Key_Down);
                    QTest::keyClick(w->GridFone, Qt::Key_Return);
                }
            }
            // Modes 1 and 2 choose nothing, so the window must be closed here or IdentifyCustomer
            // would keep waiting.
            if (w->isVisible())
                w->reject();
        });
        IdentifyCustomer(nucleo(), *m_customers, m.mode, false);
        // Decoded as UTF-8 because of the accent in "VEÍCULOS"; fromLatin1 would turn that letter
        // into two.
        EXPECT_EQ(title, QString::fromUtf8(m.title)) << m.mode;
        EXPECT_EQ(caption, QCoreApplication::applicationName() + u" - Consulta LOCAL"_s) << m.mode;
        EXPECT_EQ(status, nucleoui::DatabaseStatusText(nucleo())) << m.mode;
        EXPECT_FALSE(status.isEmpty());
        if (m.mode == 0) {
            EXPECT_EQ(currentSale().SaleCustomerName, u"MARIO LIMA"_s);
        }
    }
}

// F3 on a row below the first opens that customer's agreement purchases;
// without agreement sales it says so and its totals stay at "R$ 0,00", and
// Esc in its grid closes it back to the list.
TEST_F(IdentificationScreen, F3OnTheSecondRowOpensThatCustomersAgreementPurchases)
{
    auto w = open(0);
    QApplication::setActiveWindow(w.get());
    typeAndSearch(*w, u"mar"_s);
    ASSERT_EQ(w->GridFone->rowCount(), 2);
    // Starts from a known row, so that one Down reaches the second: MARIO LIMA, 0100000002.
    w->GridFone->setCurrentCell(0, 0);
    QTest::keyClick(w->GridFone, Qt::Key_Down);
    QString caption, limit, customer;
    bool closedByEsc = false;
    // F3 opens a modal window and its key press returns after that window closes, so the checks
    // inside it are queued first and copy their texts out.
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TfrmConsultaConvenio*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        caption = c->windowTitle();
        limit = c->lblLimite->text();
        customer = c->rules().CustomerCode;
        QTest::keyClick(c->grdFaturas, Qt::Key_Escape);
        closedByEsc = !c->isVisible();
        if (c->isVisible())
            c->reject();
    });
    // Leaves the message of F3 alone in the list, which is compared as a whole below.
    responder->clear();
    QTest::keyClick(w->GridFone, Qt::Key_F3);
    EXPECT_EQ(caption, u"CONSULTA DE COMPRAS EM CONVÊNIO"_s);
    EXPECT_EQ(limit, u"R$ 0,00"_s);
    EXPECT_EQ(customer, u"0100000002"_s);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(responder->texts(), QStringList{u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s});
    EXPECT_TRUE(w->isVisible());
}

// A customer whose birthday falls in this month, chosen by Enter: the
// birthday notice with the name and "dd/mm", the missing picture said with
// its path first; Esc closes the notice.
TEST_F(IdentificationScreen, ChoosingABirthdayCustomerOfThisMonthShowsTheNotice)
{
    const QDate today = QDate::currentDate();
    // The day is stored without a leading zero and the month with two digits. The notice must pad
    // the day: in March, '5' and "03" are shown as "05/03".
    sql(u"update Clientes set Diaanv = '5', MesAnv = ? where Codcli = '0100000002'"_s, {today.toString(u"MM"_s)});
    // The test creates no such file in its folder, which is what brings up the message about the
    // picture.
    const QString picture = QDir(folder()).filePath(u"aniversario.png"_s);
    setParameter(u"GeralImagemAniversario"_s, picture);
    currentSale() = CurrentSale();
    QString name, date;
    bool closedByEsc = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        typeAndSearch(*w, u"mario"_s);
        // Queued before Enter for the notice, which is modal and appears while that key press is
        // still being handled.
        QTimer::singleShot(0, [&] {
            if (auto* n = qobject_cast<TfrmAvisoAniversarioCliente*>(QApplication::activeModalWidget())) {
                name = n->lblNome->text();
                date = n->lblData->text();
                QTest::keyClick(n, Qt::Key_Escape);
                closedByEsc = !n->isVisible();
                // Closes the notice if Esc did not, so that the run can go on and report
                // closedByEsc as false.
                if (n->isVisible())
                    n->reject();
            }
        });
        QTest::keyClick(w->GridFone, Qt::Key_Return);
    });
    IdentifyCustomer(nucleo(), *m_customers, 0, false);
    EXPECT_EQ(name, u"MARIO LIMA"_s);
    EXPECT_EQ(date, u"05/"_s + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(responder->texts().contains(birthdaynotice::missingPictureText(picture))) << responder->texts().join(u" | "_s).toStdString();
    // The missing picture and the notice closed with Esc must not undo the choice.
    EXPECT_TRUE(currentSale().CustomerChosen);
}
