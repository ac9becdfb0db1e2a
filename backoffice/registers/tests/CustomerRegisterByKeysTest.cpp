// The customer registers opened from the back office's menu and driven by
// keys as the office staff do: the tabs of the retail register reached by
// their letters, the period and the store walked by Enter, the keys of the
// grids pressed on a row that is not the first.

#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmVeiculoCliente.h"
#include "backoffice/registers/ui/TfrmcCargo.h"
#include "backoffice/registers/ui/Tfrmcadfuncionarios.h"
#include "backoffice/registers/ui/TfrmTransportadora.h"
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"
#include "backoffice/registers/tests/RegisterScreensFixture.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

// Drives the register windows with key events and checks where the focus lands, which messages
// come up and what the tables hold afterwards. Each test inserts its rows first, then opens a
// window by its menu number through fromMenu, whose lambda works on the open window. Checks placed
// after fromMenu read what the window left in the database. The responder answers the message
// boxes and keeps their texts, so an answer is set before the key that raises the question, and
// the list is cleared before a step whose own messages matter.
class CustomerRegisterByKeys : public RegisterScreens {
protected:
    void SetUp() override
    {
        RegisterScreens::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here; otherwise the parameter and the login would run on a fixture that is not
        // ready.
        if (HasFatalFailure())
            return;
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        logIn(u"000"_s);
    }

    // A customer with two purchases: one inside the default period (ten
    // days ago) and one before it (forty days ago).
    void customerWithPurchases()
    {
        const QDate today = QDate::currentDate();
        // The limit of 100 is the amount the purchases test reads back as "100,00" in
        // lblSaldos[1][0].
        insertRow(u"Clientes"_s, {{u"Codcli"_s, kCode}, {u"Nomcli"_s, u"JOSE DA SILVA"_s}, {u"Tipcli"_s, 0},
                                  {u"Limite"_s, QVariant::fromValue(Money::fromUnits(100))}});
        // Both ages lie inside the 60 days typed later, so the same two rows give one purchase by
        // default and two after the change. Amounts are in cents: 2550 is 25,50.
        const struct { const char* number; int daysAgo; int cents; } sales[] = {{"000001", 40, 1000}, {"000002", 10, 2550}};
        // Status 1, a coupon and not cancelled: the kind of sale the purchases list takes. The
        // store is the one set as idEstoqueAcabado in SetUp.
        for (const auto& s : sales)
            insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(s.number)}, {u"Dtanfi"_s, today.addDays(-s.daysAgo).startOfDay()},
                                    {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Codcli"_s, kCode},
                                    {u"Vlrnfi"_s, QVariant::fromValue(Money::fromCents(s.cents))}});
    }

    // Return goes to whatever widget holds the focus at that moment, so repeated calls follow the
    // form's own walk. The window must be active first, or there is no focus widget to send it to.
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // The children's register test counts on this code: the next new customer there is expected to
    // get 0100000002.
    const QString kCode = u"0100000001"_s;
};

TEST_F(CustomerRegisterByKeys, ThePurchasesTabIsReachedByItsLetterAndItsPeriodWalkedByEnter)
{
    customerWithPurchases();
    const QDate today = QDate::currentDate();
    // The menu number alone does not fix the window's class: 2001 gives this one while
    // WJXClienteTipoCadastro is not set by the test, and TfrmClienteTDM when it is 1.
    const bool opened = fromMenu<TfrmClienteVAREJO>(2001, [&](TfrmClienteVAREJO& f) {
        f.activateWindow();
        // QApplication::focusWidget() answers only for the active window, so every focus check
        // below depends on this wait. A failed ASSERT in here leaves the lambda alone; the test
        // goes on after fromMenu.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // frameGeometry counts the title bar and borders too, so the whole window must fit a
        // screen of 1366 by 768.
        EXPECT_LE(f.frameGeometry().height(), 768);
        EXPECT_LE(f.frameGeometry().width(), 1366);
        QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(f.tabs->currentWidget(), f.tabCompras);
        // the last 30 days: the sale of ten days ago only
        EXPECT_EQ(f.txtDtInicio->text(), today.addDays(-30).toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(f.txtDtFim->text(), today.toString(u"dd/MM/yyyy"_s));
        // Fatal on purpose: with no rows, item(0, 0) on the next line would be a null pointer.
        ASSERT_EQ(f.grdCompras->rowCount(), 1);
        EXPECT_EQ(f.grdCompras->item(0, 0)->text(), u"000002"_s);
        EXPECT_EQ(f.lblSaldos[1][0]->text(), u"100,00"_s);

        // a period typed from the start: Enter walks to the store, whose
        // Enter lists the period and goes on to the purchases
        f.txtDtInicio->setFocus();
        // The default date is selected so that the typing replaces it. Only digits are typed,
        // without slashes: a 5th of March goes in as 0503 followed by the year.
        f.txtDtInicio->selectAll();
        QTest::keyClicks(f.txtDtInicio, today.addDays(-60).toString(u"ddMMyyyy"_s));
        enter();
        EXPECT_EQ(QApplication::focusWidget(), f.txtDtFim);
        enter();
        EXPECT_EQ(QApplication::focusWidget(), f.txtLoja);
        enter();
        EXPECT_EQ(QApplication::focusWidget(), f.grdCompras);
        // The period now reaches back 60 days, so the sale of forty days ago joins the one of ten
        // days ago.
        EXPECT_EQ(f.grdCompras->rowCount(), 2);
        EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        // F5 on the purchases: the customer's open instalments, the back
        // office having installed their screen
        EXPECT_TRUE(f.cmdVencimentos->isEnabled());
        // Filled while the dialog is open and read after it has closed; it stays empty if no
        // dialog comes up. Inside this lambda the name hides the outer bool.
        QString opened;
        // Caught as a plain QDialog and told apart by its metaobject's class name, so the test
        // needs no header of that screen.
        EXPECT_TRUE(driveModal<QDialog>([&] { QTest::keyClick(f.grdCompras, Qt::Key_F5); },
                                        [&](QDialog& d) { opened = QString::fromLatin1(d.metaObject()->className()); }));
        EXPECT_EQ(opened, u"TfrmInfVencCliente"_s);
    });
    EXPECT_TRUE(opened);
}

TEST_F(CustomerRegisterByKeys, EveryAccountTabAnswersItsOwnLetter)
{
    customerWithPurchases();
    const bool opened = fromMenu<TfrmClienteVAREJO>(2001, [&](TfrmClienteVAREJO& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // Pairs each letter with the page it must bring to the front. The pages are members of the
        // open window, so the table can only be built inside the lambda.
        const struct { Qt::Key key; QWidget* page; } letters[] = {
            {Qt::Key_O, f.tabCompras}, {Qt::Key_P, f.tabPagamentos}, {Qt::Key_B, f.tabBonus}, {Qt::Key_I, f.tabFidelidade},
            {Qt::Key_R, f.tabPrecos},  {Qt::Key_V, f.tabVeiculos}};
        for (const auto& l : letters) {
            // After the first letter the focus may sit inside a page, so each next one is pressed
            // from there, as a user would; the window itself takes the key when nothing has the
            // focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, l.key, Qt::AltModifier);
            // Not fatal, so one wrong letter does not hide the others. For letters the Qt key
            // value equals the ASCII code, which lets the cast print the letter that failed.
            EXPECT_EQ(f.tabs->currentWidget(), l.page) << char(l.key);
        }
        // Alt+F is the window's "&Fechar" alone: it closes the register
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_F, Qt::AltModifier);
        // Polled with events running, since the window need not be hidden by the time the key
        // click returns.
        QTRY_VERIFY(!f.isVisible());
    });
    EXPECT_TRUE(opened);
}

TEST_F(CustomerRegisterByKeys, ExcluirOnTheVehiclesTabTakesTheChosenVehicle)
{
    customerWithPurchases();
    int id = 0;
    // Ids and plates rise together, 1 with AAA1111 up to 3 with CCC3333, so row 1 of the grid is
    // BBB2222 under an ascending order of either.
    for (const char* plate : {"AAA1111", "BBB2222", "CCC3333"})
        insertRow(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, ++id}, {u"idCliente"_s, kCode}, {u"PlacaVeiculo"_s, QString::fromLatin1(plate)},
                                          {u"idUF"_s, u"SP"_s}, {u"MarcaVeiculo"_s, u"FIAT"_s}, {u"ModeloVeiculo"_s, u"UNO"_s},
                                          {u"CorVeiculo"_s, u"AZUL"_s}, {u"AnoModeloVeiculo"_s, 2015}, {u"AnoFabricacaoVeiculo"_s, 2014}});
    // Reads the table and not the grid, so the checks prove what was really deleted. The order by
    // keeps the comparison independent of the engine's row order.
    const auto plates = [this] {
        QStringList list;
        for (const QSqlRecord& r : db::fetchAll(db(), u"select PlacaVeiculo from tbClienteVeiculo order by PlacaVeiculo"_s))
            list << r.value(0).toString();
        return list;
    };
    const bool opened = fromMenu<TfrmClienteVAREJO>(2001, [&](TfrmClienteVAREJO& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier);
        ASSERT_EQ(f.tabs->currentWidget(), f.tabVeiculos);
        ASSERT_EQ(f.grdVeiculos->rowCount(), 3);
        f.grdVeiculos->setFocus();
        // Starts on row 0 and moves down by key: a delete that took the first row instead of the
        // current one would remove AAA1111 and show up in the plates.
        f.grdVeiculos->setCurrentCell(0, 0);
        QTest::keyClick(f.grdVeiculos, Qt::Key_Down);
        EXPECT_EQ(f.grdVeiculos->currentRow(), 1);
        // answered No: nothing goes, the list read again
        responder->no();
        f.cmdExcluirVeiculo->setFocus();
        QTest::keyClick(f.cmdExcluirVeiculo, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Deseja Realmente Excluir Este Veículo?"_s);
        EXPECT_EQ(plates(), (QStringList{u"AAA1111"_s, u"BBB2222"_s, u"CCC3333"_s}));
        f.grdVeiculos->setFocus();
        // The list was read again after the refusal, so the row is chosen anew before the second
        // try; row 1 is still BBB2222.
        f.grdVeiculos->setCurrentCell(1, 0);
        responder->yes();
        f.cmdExcluirVeiculo->setFocus();
        QTest::keyClick(f.cmdExcluirVeiculo, Qt::Key_Return);
        EXPECT_EQ(plates(), (QStringList{u"AAA1111"_s, u"CCC3333"_s}));
        // The grid has to follow the table by itself: three rows before, two after, with no
        // refresh asked for by the test.
        EXPECT_EQ(f.grdVeiculos->rowCount(), 2);
    });
    EXPECT_TRUE(opened);
}

TEST_F(CustomerRegisterByKeys, TheChildrensRegisterIsKeyedByEnterFromNovoToConfirmar)
{
    // Has to be set before the menu is used, because it decides that entry 2001 opens
    // TfrmClienteTDM.
    setParameter(u"WJXClienteTipoCadastro"_s, 1);
    customerWithPurchases();
    const QDate today = QDate::currentDate();
    const bool opened = fromMenu<TfrmClienteTDM>(2001, [&](TfrmClienteTDM& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.windowTitle(), u"CADASTRO DE CRIANÇAS"_s);
        EXPECT_LE(f.frameGeometry().height(), 768);
        // opened with no code: the first customer, and all its purchases
        EXPECT_EQ(f.txtCodigo->text(), kCode);
        EXPECT_EQ(f.grdCompras->rowCount(), 2);
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        // The focus may arrive only after pending events have run, hence the polling. The cast
        // gives both sides of the comparison the same pointer type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtResponsavel));
        // The new record already shows its code before anything is saved: one above the only
        // customer on file, 0100000001.
        EXPECT_EQ(f.txtCodigo->text(), u"0100000002"_s);
        QTest::keyClicks(f.txtResponsavel, u"MARIA DE SOUZA"_s);
        // The order the focus must take after txtResponsavel, one Enter per entry, ending on the
        // save button. A box added to or moved in that walk has to be changed here too.
        const QList<QWidget*> walk{f.txtcpf, f.txtFone1, f.txtFone2, f.txtEmail, f.txtDia, f.txtMes, f.txtAno, f.cmdSalvar};
        for (QWidget* next : walk) {
            enter();
            // Fatal, because after one wrong step each later Enter would act on an unexpected
            // widget. The message names the box expected and the class of the one reached.
            ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString()
                                                         << " got " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            // Day and month are typed on arrival, so the next Enter leaves them filled. The other
            // boxes of the walk, the year included, are passed blank, which must neither stop the
            // walk nor raise a message.
            if (next == f.txtDia)
                QTest::keyClicks(f.txtDia, u"5"_s);
            if (next == f.txtMes)
                QTest::keyClicks(f.txtMes, u"1"_s);
        }
        // The walk ended on cmdSalvar, so this Enter is the one that saves.
        enter();
        EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(f.cmdSalvar->isEnabled());
    });
    EXPECT_TRUE(opened);
    // What was typed into txtResponsavel is stored in Nomfan.
    EXPECT_EQ(value(u"select Nomfan from Clientes where Codcli = '0100000002'"_s).toString(), u"MARIA DE SOUZA"_s);
    // Read as text and then as a number, so "5" and "05" would both pass.
    EXPECT_EQ(value(u"select Diaanv from Clientes where Codcli = '0100000002'"_s).toString().toInt(), 5);
    EXPECT_EQ(db::toDate(value(u"select Dtacad from Clientes where Codcli = '0100000002'"_s)), today);
}

// Criar on the vehicles tab: a plate already registered under the state is
// refused as the state box is left, the same plate under another state is
// saved.
TEST_F(CustomerRegisterByKeys, CriarRefusesAPlateOfTheStateAsTheStateBoxIsLeft)
{
    customerWithPurchases();
    // Makes sure both states exist in tbMunicipio, adding one only when it has no row yet, so rows
    // already there are not doubled. The first letter picks the state's code: 35 for SP, 33 for
    // RJ.
    for (const char* uf : {"SP", "RJ"})
        if (value(u"select count(*) from tbMunicipio where SiglaUF = ?"_s, {QString::fromLatin1(uf)}).toInt() == 0)
            insertRow(u"tbMunicipio"_s, {{u"UF"_s, uf[0] == 'S' ? u"35"_s : u"33"_s}, {u"Munic"_s, u"00001"_s}, {u"SiglaUF"_s, QString::fromLatin1(uf)},
                                         {u"NomeMunic"_s, u"CIDADE"_s}});
    insertRow(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, 1}, {u"idCliente"_s, kCode}, {u"PlacaVeiculo"_s, u"ABC1234"_s}, {u"idUF"_s, u"SP"_s},
                                      {u"MarcaVeiculo"_s, u"FIAT"_s}, {u"ModeloVeiculo"_s, u"UNO"_s}, {u"CorVeiculo"_s, u"AZUL"_s},
                                      {u"AnoModeloVeiculo"_s, 2015}, {u"AnoFabricacaoVeiculo"_s, 2014}});
    // Set inside the dialog's handler, it proves after the menu call that the handler really ran
    // and that its checks were not just skipped.
    bool formShown = false;
    const bool opened = fromMenu<TfrmClienteVAREJO>(2001, [&](TfrmClienteVAREJO& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier);
        // The click opens a modal window, so the whole dialogue with it happens in the second
        // lambda; the lines after driveModal run once it is done.
        const bool shown = driveModal<TfrmVeiculoCliente>([&] { f.cmdCriarVeiculo->click(); }, [&](TfrmVeiculoCliente& w) {
            formShown = true;
            // The dialog opens above a register that was active until now; it must become the
            // active window before focusWidget() can return its boxes.
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.txtPlaca->setFocus();
            // Typing starts at the cursor, so it is put at the first position for the plate to be
            // entered from the left.
            w.txtPlaca->setCursorPosition(0);
            // Typed in small letters on purpose: it must still be matched with the stored ABC1234,
            // and the final count looks for capitals.
            QTest::keyClicks(w.txtPlaca, u"abc1234"_s);
            QTest::keyClick(w.txtPlaca, Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), w.cbUF);
            w.cbUF->setCurrentIndex(w.cbUF->findText(u"SP"_s));
            // Emptied just before the key, so the text checked next can only come from leaving the
            // state box.
            responder->clear();
            QTest::keyClick(w.cbUF, Qt::Key_Tab);
            EXPECT_EQ(responder->lastText(), u"Veículo já cadastrado em nossa base de dados"_s);
            // The refusal leads back to the plate and does not let the focus go on to txtMarca.
            EXPECT_EQ(QApplication::focusWidget(), w.txtPlaca);
            w.cbUF->setFocus();
            w.cbUF->setCurrentIndex(w.cbUF->findText(u"RJ"_s));
            responder->clear();
            // Left by Enter this time, where the refused attempt used Tab, so both ways out of the
            // box are covered.
            QTest::keyClick(w.cbUF, Qt::Key_Return);
            EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), w.txtMarca);
            // Keys go straight to each named box, so the focus between them is not checked here;
            // the ASSERT on btnSalvar further down covers the end of the walk.
            for (QLineEdit* box : {w.txtMarca, w.txtModelo, w.txtPotencia, w.txtCor, w.txtCombustivel}) {
                QTest::keyClicks(box, u"x"_s);
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTest::keyClicks(w.txtAnoModelo, u"2015"_s);
            QTest::keyClick(w.txtAnoModelo, Qt::Key_Return);
            QTest::keyClicks(w.txtAnoFab, u"2014"_s);
            QTest::keyClick(w.txtAnoFab, Qt::Key_Return);
            QTest::keyClicks(w.txtAro, u"14"_s);
            QTest::keyClick(w.txtAro, Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), w.btnSalvar);
            QTest::keyClick(w.btnSalvar, Qt::Key_Return);
            // A hidden window means the vehicle was accepted; if it stays open, the messages it
            // gave are printed.
            EXPECT_FALSE(w.isVisible()) << responder->texts().join(u" | "_s).toStdString();
        });
        EXPECT_TRUE(shown);
        // The old vehicle and the new one: the register has read its list again after the dialog.
        EXPECT_EQ(f.grdVeiculos->rowCount(), 2);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(formShown);
    // A plate may repeat as long as the state differs: ABC1234 now stands under both SP and RJ.
    EXPECT_EQ(value(u"select count(*) from tbClienteVeiculo where PlacaVeiculo = 'ABC1234' and idUF = 'RJ' and idCliente = ?"_s, {kCode}).toInt(), 1);
}

// The job roles by keys: Novo by its letter, a blank description refused
// and kept in editing, a typed one confirmed by Enter; Excluir on the role
// shown after moving off the first.
TEST_F(CustomerRegisterByKeys, JobRolesAreKeyedByTheirLettersAndEnter)
{
    // The two roles on file fix the codes used below: the new one becomes 003, and 002 is the one
    // deleted.
    sql(u"insert into cCargo (Codcar, Descar, VLRCOM) values ('001', 'VENDEDOR', 0)"_s);
    sql(u"insert into cCargo (Codcar, Descar, VLRCOM) values ('002', 'CAIXA', 0)"_s);
    const bool opened = fromMenu<TfrmcCargo>(2003, [&](TfrmcCargo& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_LE(f.frameGeometry().height(), 768);
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtDESCAR));
        // nothing typed: refused, still editing
        responder->clear();
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!responder->shown().isEmpty());
        EXPECT_EQ(responder->lastText(), u"O campo Desccrição do Cargo tem o preenchimento obrigatório"_s);
        // An enabled Confirmar is the sign that the form is still in editing; after the accepted
        // save the same button is disabled.
        EXPECT_TRUE(f.btnConfirmar->isEnabled());
        formkeys::focusField(f.txtDESCAR);
        // Small letters and an apostrophe in one text: it must come back in capitals, with the
        // quote intact in the box and in the audit entry.
        QTest::keyClicks(f.txtDESCAR, u"gerente d'agua"_s);
        QTest::keyClick(f.txtDESCAR, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.btnConfirmar);
        QTest::keyClick(f.btnConfirmar, Qt::Key_Return);
        EXPECT_FALSE(f.btnConfirmar->isEnabled());
        EXPECT_EQ(f.txtCODCAR->text(), u"003"_s);
        EXPECT_EQ(f.txtDESCAR->text(), u"GERENTE D'AGUA"_s);
        // the second role, reached from the first, is the one deleted
        f.btnPrimeiro->click();
        // The form was on the new role 003. First and then next lead to 002, so the deletion has
        // to follow the role shown and not the first or the last saved.
        f.btnProximo->click();
        EXPECT_EQ(f.txtCODCAR->text(), u"002"_s);
        responder->yes();
        QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
        // The table itself is polled until the row is gone; the box checked next shows that the
        // form has moved on to a remaining role.
        QTRY_COMPARE(value(u"select count(*) from cCargo where Codcar = '002'"_s).toInt(), 0);
        EXPECT_EQ(f.txtCODCAR->text(), u"001"_s);
    });
    EXPECT_TRUE(opened);
    // Two at the start, one added, one deleted. Had the blank description been saved, there would
    // be three.
    EXPECT_EQ(value(u"select count(*) from cCargo"_s).toInt(), 2);
    EXPECT_EQ(auditRows(u"Ins. Cargo: 003;GERENTE D'AGUA"_s), 1);
    EXPECT_EQ(auditRows(u"Exc. Cargo: 002;CAIXA"_s), 1);
}

// The employees' search page walked by Enter to the search, the second hit
// chosen by Enter; the salary type takes its three letters only.
TEST_F(CustomerRegisterByKeys, EmployeesAreFoundByEnterAndTheSalaryTypeTakesItsLetters)
{
    // Leaves one company only, so the rows the fixture may have put there play no part in the
    // search.
    sql(u"delete from Empresas"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    // Two of the three share the surname, so a search for "alves" gives 00002 and 00003 and leaves
    // ANA PAULA out.
    for (const auto& [code, name, nick] : {std::tuple{"00001", "ANA PAULA", "ANA"}, std::tuple{"00002", "BRUNO ALVES", "BRUNO"},
                                           std::tuple{"00003", "CARLA ALVES", "CARLA"}})
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, QString::fromLatin1(code)}, {u"Nomfun"_s, QString::fromLatin1(name)},
                                        {u"Nomabv"_s, QString::fromLatin1(nick)}, {u"Codloj"_s, u"01"_s}});
    const bool opened = fromMenu<Tfrmcadfuncionarios>(2002, [&](Tfrmcadfuncionarios& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_LE(f.frameGeometry().height(), 768);
        f.pages->setCurrentIndex(2);
        formkeys::focusField(f.txtCodigo);
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.txtNome);
        QTest::keyClicks(f.txtNome, u"alves"_s);
        QTest::keyClick(f.txtNome, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.txtApelido);
        QTest::keyClick(f.txtApelido, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.txtEmpresa);
        // Enter on the last search box runs the search; the earlier ones only moved the focus on.
        QTest::keyClick(f.txtEmpresa, Qt::Key_Return);
        ASSERT_EQ(f.GridFuncionarios->rowCount(), 2);
        formkeys::focusField(f.GridFuncionarios);
        // From row 0 the Down key goes to row 1, so Enter must load CARLA ALVES; loading the first
        // hit would show 00002.
        f.GridFuncionarios->setCurrentCell(0, 0);
        QTest::keyClick(f.GridFuncionarios, Qt::Key_Down);
        QTest::keyClick(f.GridFuncionarios, Qt::Key_Return);
        EXPECT_EQ(f.lblCodigo->text(), u"00003"_s);
        EXPECT_EQ(f.edNome->text(), u"CARLA ALVES"_s);

        f.btnEditar->click();
        f.pages->setCurrentIndex(1);
        formkeys::focusField(f.edTipSal);
        f.edTipSal->clear();
        // Of the three characters typed, x and 7 are dropped and h is kept as a capital.
        QTest::keyClicks(f.edTipSal, u"x7h"_s);
        EXPECT_EQ(f.edTipSal->text(), u"H"_s);
        QTest::keyClick(f.edTipSal, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.edSalario);
        // what was typed is thrown away after the base form's question
        responder->yes();
        // Cancelling asks for confirmation, so the yes is set beforehand. An enabled btnNovo then
        // shows that the form is out of editing.
        f.btnCancelar->click();
        EXPECT_TRUE(f.btnNovo->isEnabled());
    });
    EXPECT_TRUE(opened);
}

// A new carrier by keys: nothing typed reports the trade name alone and
// leads to its box; Enter walks the address page's boxes and lists.
TEST_F(CustomerRegisterByKeys, ANewCarrierIsKeyedByEnterAndABlankNameLeadsToItsBox)
{
    sql(u"insert into Transportadora (Codtrans, Razsoc, Nomfan, TipTransp, idPais, idEstado, idCidade) "
        "values ('001', 'RAPIDO LTDA', 'RAPIDO', 1, 1058, '35', '50308')"_s);
    const bool opened = fromMenu<TfrmTransportadora>(1004, [&](TfrmTransportadora& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_LE(f.frameGeometry().height(), 768);
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edtRazSoc));
        responder->clear();
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!responder->shown().isEmpty());
        // The whole list is compared, not just the last text, so a second message about another
        // blank box would fail the test.
        EXPECT_EQ(responder->texts(), QStringList{u"VOCÊ PRECISA INFORMAR O NOME FANTASIA"_s});
        EXPECT_EQ(QApplication::focusWidget(), f.edtNomFan);
        QStringList walked;
        formkeys::focusField(f.edtRazSoc);
        // Stops at the confirm button or after 20 steps, so a focus that goes round in circles
        // fails the check below and does not hang the test.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.btnConfirmar; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        // Only asks that these three boxes were passed on the way; their order and the other stops
        // are left open.
        EXPECT_TRUE(walked.contains(u"edtNomFan"_s) && walked.contains(u"edtNumTrans"_s) && walked.contains(u"edtEMail"_s))
            << walked.join(u' ').toStdString();
        responder->yes();
        f.btnCancelar->click();
    });
    EXPECT_TRUE(opened);
}
