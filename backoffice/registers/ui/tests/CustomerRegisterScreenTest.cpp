// The customer register offscreen.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmLancCreditoFidelidade.h"
#include "backoffice/registers/ui/TfrmVeiculoCliente.h"
#include "backoffice/registers/tests/LocalHttpServer.h"
#include "backoffice/registers/RegisterFamily.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/forms/TfrmPadraoRules.h"
#include "core/ui/FormKeys.h"
#include "core/ui/Screens.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/WidgetResponder.h"
#include "report/ui/ReportPrinter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"

#include <QTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
#include <QTimer>

#include <functional>

using CustomerScreen = BackOfficeTest;

// The register shown for a new customer, as the menu and the
// identification's Ins open it, and active; whether it became active.
bool shownForANewCustomer(TfrmClienteVAREJO& form)
{
    // The mode and the "%%" code, used in place of a customer's number, are both set before the
    // window is shown. The result should be asserted by the caller: keyboard focus cannot be
    // relied on until the window is active, and the wait gives up with false after its timeout.
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.SetCustomerCode(QStringLiteral("%%"));
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The boxes take their columns' widths (Nomcli holds 100): a pasted name
// that does not fit, or that holds a control character, is refused naming
// the box and nothing of it goes in; the notes keep their line breaks. A
// value longer than its column that reaches the save is refused naming the
// field, and nothing is written.
TEST_F(CustomerScreen, BoxesTakeTheirColumnsWidthAndNoControlCharacters)
{
    coreui::installTextBoxGuard();
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.SetCustomerCode(QStringLiteral("%%"));
    form.show();
    // The limit comes from the column, and the cases below sit on both sides of it: 100 characters
    // fill the box, 101 are refused. The expected messages are written out in full, so a change of
    // wording shows up here.
    EXPECT_EQ(form.txtNome->maxLength(), 100);
    struct Case {
        const char* what;
        QString pasted;
        QString said;   // empty: taken
    };
    const Case cases[] = {
        {"101 characters", QString(101, QLatin1Char('A')),
         QStringLiteral("O texto não cabe no campo Nome: ele aceita 100 caracteres, e ficaria com 101. Nada foi colado.")},
        {"a NUL", QStringLiteral("JOSE") + QChar(u'\0') + QStringLiteral("SILVA"),
         QStringLiteral("O campo Nome não aceita caracteres de controle, e o texto tem um (código 0): nada foi colado.")},
        {"100 characters", QString(100, QLatin1Char('B')), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.txtNome->clear();
        responder->clear();
        // The text goes through the clipboard and Ctrl+V because the refusal belongs to pasting. A
        // plain QLineEdit would cut the paste at maxLength and keep 100 of the 101 characters;
        // here the box must stay empty and the message must give both numbers.
        QGuiApplication::clipboard()->setText(c.pasted);
        form.txtNome->setFocus();
        QTest::keyClick(form.txtNome, Qt::Key_V, Qt::ControlModifier);
        if (c.said.isEmpty()) {
            EXPECT_EQ(form.txtNome->text(), c.pasted);
            EXPECT_TRUE(responder->shown().isEmpty());
        } else {
            EXPECT_EQ(responder->lastText(), c.said);
            EXPECT_TRUE(form.txtNome->text().isEmpty());
        }
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("linha 1\nlinha 2"));
    responder->clear();
    form.txtObs->setFocus();
    // A line break is itself a control character, yet the notes are multi-line text and must
    // accept it without a message. The rule for single-line boxes does not carry over to this one.
    QTest::keyClick(form.txtObs, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.txtObs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_TRUE(responder->shown().isEmpty());

    // a value that did not come through the box (the required fields aside)
    form.rules().SetVariant({true, false});
    // Writes straight into the record, past the box and its maxLength, to reach the second
    // barrier: the save itself must measure the value.
    form.rules().setField(QStringLiteral("Nomcli"), QString(101, QLatin1Char('C')));
    EXPECT_FALSE(form.rules().cmdSalvarClick());
    EXPECT_EQ(responder->lastText(), regfamily::RecordEditor::tooLongText(QStringLiteral("Nome"), 100));
    // The field's name is compared in lower case, so the test does not depend on how the column
    // name is capitalised. The empty table after it shows that the refusal came before anything
    // was written.
    EXPECT_EQ(form.rules().missingField().toLower(), QStringLiteral("nomcli"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 0);
}

// Follows one customer through the whole screen: proposed code, typing, a refused save, a
// completed save, then the search by name and by CPF. The later steps rely on the row the earlier
// ones saved.
TEST_F(CustomerScreen, NewCustomerTypedAndConfirmed)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.SetCustomerCode(QStringLiteral("%%"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("CADASTRO DE CLIENTES"));
    // the notes of "Histórico" under their caption
    {
        // The label is not a member of the form, so it is looked for by its text among all the
        // labels. Sharing a parent with the notes box proves that it stands on the same tab page
        // and not merely somewhere in the window.
        QLabel* caption = nullptr;
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("OBSERVAÇÕES SOBRE O CLIENTE"))
                caption = l;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->parentWidget(), form.txtObs->parentWidget());
    }
    // The table is empty, so the number proposed is the first one, 0100000001, shown before
    // anything is saved. While the new record is open, Novo is disabled and Salvar enabled; a
    // completed save swaps the two.
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000001"));
    EXPECT_TRUE(form.txtNome->isEnabled());
    EXPECT_FALSE(form.cmdnovo->isEnabled());
    EXPECT_TRUE(form.cmdSalvar->isEnabled());

    QTest::keyClicks(form.txtNome, QStringLiteral("jose"));
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("JOSE"));
    QTest::keyClicks(form.txtcpf, QStringLiteral("529.982.247-25"));
    // typed with or without its punctuation, shown in the CPF's mask, kept as digits
    EXPECT_EQ(form.txtcpf->text(), QStringLiteral("529.982.247-25"));
    // The box shows the mask, but comparisons and the database use the bare digits, which
    // inputboxes::stored() returns. Reading text() instead would bring the dots and the hyphen
    // along.
    EXPECT_EQ(inputboxes::stored(form.txtcpf), QStringLiteral("52998224725"));
    // a missing street stops the save with its warning
    form.cmdSalvar->click();
    // Name and CPF are filled, so the street is the first required field found empty. The message
    // uses the screen's caption, ENDEREÇO, while missingField() gives the column, End1. The
    // refused save leaves the form in editing, so the typing goes on below.
    EXPECT_EQ(responder->lastText(), TfrmClienteVAREJORules::requiredText(QStringLiteral("ENDEREÇO")));
    EXPECT_TRUE(form.cmdSalvar->isEnabled());
    EXPECT_EQ(form.rules().missingField(), QStringLiteral("End1"));
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("JOSE"));   // what was typed stays

    QTest::keyClicks(form.txtEndereco, QStringLiteral("rua a"));
    QTest::keyClicks(form.txtNumero, QStringLiteral("10"));
    QTest::keyClicks(form.txtBairro, QStringLiteral("centro"));
    QTest::keyClicks(form.txtCep, QStringLiteral("01001-000"));
    form.cbPais->setCurrentIndex(form.cbPais->findData(1058));
    // a state keyed without its drop-down: leaving the box lists its cities
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    formkeys::focusField(form.cbUF);
    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so this stands
    // for a state changed from the keyboard. The cities then have to be listed when the focus
    // leaves the box, which the move to cbCidade causes; NITERÓI in the list shows that they are
    // those of state 33.
    form.cbUF->setCurrentIndex(form.cbUF->findData(QStringLiteral("33")));
    formkeys::focusField(form.cbCidade);
    EXPECT_GE(form.cbCidade->findText(QStringLiteral("NITERÓI")), 0);
    form.cbUF->setCurrentIndex(form.cbUF->findData(QStringLiteral("35")));
    // This time the drop-down choice is imitated: activated() is emitted by hand because
    // setCurrentIndex() alone does not send it. It has to come before the city is chosen, as the
    // list must hold the cities of state 35 for findData() to find 50308.
    emit form.cbUF->activated(form.cbUF->currentIndex());
    form.cbCidade->setCurrentIndex(form.cbCidade->findData(QStringLiteral("50308")));
    ASSERT_GE(form.cbCidade->currentIndex(), 0);
    form.cmdSalvar->click();
    EXPECT_FALSE(form.cmdSalvar->isEnabled());
    EXPECT_TRUE(form.cmdnovo->isEnabled());
    EXPECT_FALSE(form.txtNome->isEnabled());
    // The row proves the conversions made on the way in: names and street in capitals, the CEP
    // without its hyphen, and state and city as codes, not as the names shown in the lists.
    const auto row = db::fetchOne(db(), QStringLiteral("select Codcli, Nomcli, End1, Cep1, Cpf, idEstado, idCidade from Clientes"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("0100000001"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("JOSE"));
    EXPECT_EQ(row->value(2).toString(), QStringLiteral("RUA A"));
    EXPECT_EQ(row->value(3).toString(), QStringLiteral("01001000"));
    EXPECT_EQ(row->value(5).toString(), QStringLiteral("35"));
    EXPECT_EQ(row->value(6).toString(), QStringLiteral("50308"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Ins. Cliente: 0100000001'")).toInt(), 1);

    // the search tab: Enter lists, leaving it takes the row's customer
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000050")}, {QStringLiteral("Nomcli"), QStringLiteral("JOANA")},
                                           {QStringLiteral("BaiDados"), QStringLiteral("SUL")}});
    form.tabs->setCurrentWidget(form.grdPesquisa->parentWidget());
    form.cbPesquisa->setCurrentIndex(0);
    QTest::keyClicks(form.txtPesquisa, QStringLiteral("jo"));
    QTest::keyClick(form.txtPesquisa, Qt::Key_Return);
    // "jo" matches JOANA and JOSE. JOANA, the row with the district SUL, comes first although it
    // was inserted last and has the higher code. It is also the row taken when the tab is left,
    // hence 0100000050 on the first tab.
    ASSERT_EQ(form.grdPesquisa->rowCount(), 2);
    EXPECT_EQ(form.grdPesquisa->item(0, 5)->text(), QStringLiteral("SUL"));
    form.tabs->setCurrentIndex(0);
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000050"));
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("JOANA"));

    // the CPF choice searches the digits behind its mask
    form.tabs->setCurrentWidget(form.grdPesquisa->parentWidget());
    form.cbPesquisa->setCurrentIndex(8);
    // The search box changes its mask when a choice is activated, and setCurrentIndex() does not
    // send that signal. Without this line the digits would not be shown as 529.982.247-25.
    emit form.cbPesquisa->activated(8);
    QTest::keyClicks(form.txtPesquisa, QStringLiteral("52998224725"));
    EXPECT_EQ(form.txtPesquisa->text(), QStringLiteral("529.982.247-25"));
    QTest::keyClick(form.txtPesquisa, Qt::Key_Return);
    ASSERT_EQ(form.grdPesquisa->rowCount(), 1);
    EXPECT_EQ(form.grdPesquisa->item(0, 0)->text(), QStringLiteral("0100000001"));
}

// Opened for a new customer (as the identification's Ins opens it), the
// cursor is in the name, so what is typed lands there; Esc with the record
// typed asks before discarding it: No keeps the register open with the
// name, Yes closes it and saves nothing.
TEST_F(CustomerScreen, ANewCustomersRegisterTakesTheKeysInTheNameAndEscAsksBeforeDiscarding)
{
    // The form is made active first because both the focus in the name and the Esc go through
    // QApplication::focusWidget(). The keys are sent to that widget, not to txtNome directly,
    // which proves where a user's typing would land.
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    ASSERT_TRUE(shownForANewCustomer(form));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.txtNome);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("MARIA"));
    // The answer is prepared before the key is pressed, because the question is asked and answered
    // inside the keyClick call. The same holds for yes() below.
    responder->no();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(responder->texts(), QStringList{TfrmPadraoRules::discardQuestion()});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("MARIA"));
    // Forgets the first question, so that the list compared after the second Esc holds one entry
    // and shows that the question was asked again exactly once.
    responder->clear();
    responder->yes();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(responder->texts(), QStringList{TfrmPadraoRules::discardQuestion()});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 0);
}

// Confirmar with the CEP empty refuses with the focus in the CEP box,
// ready for the code: the digits typed next fill it (the box's blank mask
// is not left holding the cursor past its end), whether the refusal's
// notice is answered by the message service or stands on the screen and is
// answered by Enter, and whether Enter passed the box before or not; with
// the look the programs install (a box entered has its text selected).
TEST_F(CustomerScreen, TheCepRefusedEmptyTakesTheCodeTypedNext)
{
    coreui::installLook();
    // The three cases differ in who answers the notice and in whether the empty box was visited
    // before. A notice on the screen takes the window's focus away and gives it back, which the
    // answer from the message service does not; that return must not disturb the cursor in the
    // mask.
    const struct {
        const char* what;
        bool onScreen;
        bool passedByEnter;
    } cases[] = {{"answered by the service", false, false},
                 {"on the screen", true, false},
                 {"on the screen, the box passed by Enter", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
        ASSERT_TRUE(shownForANewCustomer(form));
        // Everything the save asks for before the CEP is filled, so the CEP is the field it stops
        // at. The country, state and city are not set here, since the refusal comes before they
        // matter.
        const std::pair<QLineEdit*, QString> typed[] = {{form.txtNome, QStringLiteral("joana prado")}, {form.txtcpf, QStringLiteral("52998224725")},
                                                        {form.txtEndereco, QStringLiteral("rua a")},       {form.txtNumero, QStringLiteral("10")},
                                                        {form.txtBairro, QStringLiteral("centro")},        {form.txtFone1, QStringLiteral("1133334444")}};
        for (const auto& [box, text] : typed) {
            formkeys::focusField(box);
            QTest::keyClicks(box, text);
        }
        if (c.passedByEnter) {
            formkeys::focusField(form.txtCep);
            QTest::keyClick(form.txtCep, Qt::Key_Return);
            // Confirms that Enter really passed the empty box; otherwise the third case would
            // merely repeat the second.
            ASSERT_NE(QApplication::focusWidget(), form.txtCep);
        }
        responder->clear();
        // the notice on the screen, answered by Enter once it is in front
        std::shared_ptr<PromptResponder> previous;
        // Replaces the scripted responder with the one that opens real message boxes. install()
        // returns the one in place before, which is kept so that it can be put back.
        if (c.onScreen)
            previous = prompts::install(std::make_shared<WidgetResponder>());
        QStringList noticed;
        QTimer answerer;
        // The message box runs its own event loop inside the keyClick on Salvar, so the test
        // cannot go on to answer it. The timer still fires in that loop and presses Enter. It does
        // nothing until the box is the active window, as a key sent sooner would not reproduce
        // what a user does.
        QObject::connect(&answerer, &QTimer::timeout, &form, [&noticed] {
            auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!notice || !notice->isActiveWindow())
                return;
            noticed << notice->text();
            QTest::keyClick(notice->focusWidget() ? notice->focusWidget() : notice, Qt::Key_Return);
        });
        answerer.start(10);
        form.cmdSalvar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.cmdSalvar, Qt::Key_Return);
        // The scripted responder is put back before the assertions: a failing ASSERT returns from
        // the test at once and would leave the real message boxes installed for the tests after
        // it.
        if (c.onScreen)
            prompts::install(previous);
        // value(0) yields an empty string when no notice was seen, so a missing notice fails the
        // comparison instead of reading past the end of the list.
        ASSERT_EQ(c.onScreen ? noticed.value(0) : responder->lastText(), TfrmClienteVAREJORules::requiredText(QStringLiteral("CEP")));
        // A closed box does not make the form active in the same instant. Waiting for both
        // conditions keeps the focus check from reading a moment in between.
        ASSERT_TRUE(QTest::qWaitFor([&form] { return !QApplication::activeModalWidget() && form.isActiveWindow(); }));
        ASSERT_EQ(QApplication::focusWidget(), form.txtCep);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01001000"));
        // The eight digits give 01001-000 only if the first lands in the first position of the
        // mask. A cursor left at the end of the blank mask would drop them.
        EXPECT_EQ(form.txtCep->text().toStdString(), "01001-000");
    }
}

// A customer keyed and saved, then found by its name in the search tab,
// with the look the programs install: the list shows the phone and the
// CEP in their masks and the day the customer was registered as
// dd/mm/aaaa, on either engine.
TEST_F(CustomerScreen, TheSearchListShowsThePhoneTheCepAndTheDayInTheirForms)
{
    coreui::installLook();
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    ASSERT_TRUE(shownForANewCustomer(form));
    const std::pair<QLineEdit*, QString> typed[] = {
        {form.txtNome, QStringLiteral("joana prado")}, {form.txtcpf, QStringLiteral("52998224725")},  {form.txtEndereco, QStringLiteral("rua a")},
        {form.txtNumero, QStringLiteral("10")},         {form.txtBairro, QStringLiteral("centro")},     {form.txtCep, QStringLiteral("01001000")},
        {form.txtFone1, QStringLiteral("1133334444")}};
    // Each box is focused before it is typed in, so the focus behaviour of the installed look
    // takes part, as it does for a user. Sending keys to a box without focus would skip it.
    for (const auto& [box, text] : typed) {
        formkeys::focusField(box);
        QTest::keyClicks(box, text);
    }
    form.cbPais->setCurrentIndex(form.cbPais->findData(1058));
    formkeys::focusField(form.cbUF);
    form.cbUF->setCurrentIndex(form.cbUF->findData(QStringLiteral("35")));
    // Needed before the city is picked: the signal makes the form list the cities of state 35, and
    // setCurrentIndex() does not send it.
    emit form.cbUF->activated(form.cbUF->currentIndex());
    formkeys::focusField(form.cbCidade);
    form.cbCidade->setCurrentIndex(form.cbCidade->findData(QStringLiteral("50308")));
    ASSERT_GE(form.cbCidade->currentIndex(), 0);
    responder->clear();
    form.cmdSalvar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.cmdSalvar, Qt::Key_Return);
    // Novo enabled again is the sign of a completed save. If the save was refused, the messages
    // shown are printed with the failure, which names the field at fault.
    ASSERT_TRUE(form.cmdnovo->isEnabled()) << responder->texts().join(u'|').toStdString();

    form.tabs->setCurrentWidget(form.grdPesquisa->parentWidget());
    form.cbPesquisa->setCurrentIndex(0);
    formkeys::focusField(form.txtPesquisa);
    QTest::keyClicks(form.txtPesquisa, QStringLiteral("joana"));
    QTest::keyClick(form.txtPesquisa, Qt::Key_Return);
    ASSERT_EQ(form.grdPesquisa->rowCount(), 1);
    // Finds the column by its heading, so the test survives a change in the order of columns. It
    // reads the text as the list paints it, since the mask may be applied on display and the item
    // may hold the bare value. A heading that is absent gives a marker text, not a crash.
    const auto cell = [&](const QString& heading) {
        for (int c = 0; c < form.grdPesquisa->columnCount(); ++c)
            if (form.grdPesquisa->horizontalHeaderItem(c)->text() == heading)
                return listcells::shownText(form.grdPesquisa, form.grdPesquisa->model()->index(0, c));
        return QStringLiteral("(no column)");
    };
    EXPECT_EQ(cell(QStringLiteral("Nome")), QStringLiteral("JOANA PRADO"));
    // The digits typed as 1133334444 appear as (11) 3333-4444 and 01001000 as 01001-000. The day
    // is compared with the current date because the customer was registered moments ago by this
    // same test.
    EXPECT_EQ(cell(QStringLiteral("Fone")), QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(cell(QStringLiteral("Cep")), QStringLiteral("01001-000"));
    EXPECT_EQ(cell(QStringLiteral("Desde")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(CustomerScreen, EnterInTheZipCodeFillsTheAddressFromTheService)
{
    LocalHttpServer server;
    // The reply's ibge joins state and city: in 3106200 the first two digits, 31, select the
    // state, and the remaining 06200 the city, BELO HORIZONTE. The reply is prepared before the
    // form asks, and the server stands in for the real service so that no network is needed.
    server.reply(200, R"({"logradouro":"Avenida Afonso Pena","complemento":"","bairro":"Centro","ibge":"3106200"})");
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetPostalCodeService(PostalCodeLookup(QString::fromLatin1(server.base()), 2000));
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.SetCustomerCode(QStringLiteral("%%"));
    form.show();
    QTest::keyClicks(form.txtNome, QStringLiteral("ana"));
    QTest::keyClicks(form.txtCep, QStringLiteral("30130000"));
    QTest::keyClick(form.txtCep, Qt::Key_Return);
    // The answer arrives through the event loop after the Enter has returned, so the test polls
    // for up to five seconds. Once the street is there, the other address fields are read
    // directly.
    QTRY_COMPARE_WITH_TIMEOUT(form.txtEndereco->text(), QStringLiteral("Avenida Afonso Pena"), 5000);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(form.txtBairro->text(), QStringLiteral("Centro"));
    EXPECT_EQ(form.cbUF->currentData().toString(), QStringLiteral("31"));
    EXPECT_EQ(form.cbCidade->currentText(), QStringLiteral("BELO HORIZONTE"));
    // saved and in editing again
    EXPECT_TRUE(form.cmdSalvar->isEnabled());
    // The look-up saved the record without Salvar being pressed, although number and phone are
    // still empty. The street keeps the service's upper and lower case, unlike text typed in the
    // box, which becomes capitals.
    EXPECT_EQ(value(QStringLiteral("select End1 from Clientes")).toString(), QStringLiteral("Avenida Afonso Pena"));
}

// The service is asked in the background: Enter leaves the CEP box at once
// and the keys typed while it has not answered stay where they were typed,
// whether it answers late or not at all; its failure is told in
// Portuguese, naming the CEP, and the address typed is kept.
TEST_F(CustomerScreen, TheZipCodeLookupNeverHoldsTheTyping)
{
    // The late answer comes after 700 ms, well inside its 3000 ms limit, so it must be applied.
    // The silent server sends nothing, and the 400 ms limit makes that failure arrive quickly.
    const struct {
        const char* what;
        bool answers;
        int timeoutMs;
    } cases[] = {{"late", true, 3000}, {"silent", false, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An answered look-up saves the customer, so the first case leaves a row behind. Removing
        // it lets the second begin with an empty register again.
        sql(QStringLiteral("delete from Clientes"));
        responder->clear();
        LocalHttpServer server;
        server.reply(200, R"({"logradouro":"Avenida Afonso Pena","complemento":"","bairro":"Centro","ibge":"3106200"})");
        if (c.answers)
            server.late(700);
        else
            server.silent();
        TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
        form.SetPostalCodeService(PostalCodeLookup(QString::fromLatin1(server.base()), c.timeoutMs));
        form.SetMode(TfrmClienteVAREJORules::Mode::New);
        form.SetCustomerCode(QStringLiteral("%%"));
        form.show();
        QTest::keyClicks(form.txtNome, QStringLiteral("ana"));
        formkeys::focusField(form.txtCep);
        QTest::keyClicks(form.txtCep, QStringLiteral("30130000"));
        // The look-up starts here and the call returns before any answer. If the form waited for
        // the service, the focus would still be in the CEP box or the answer already applied, and
        // the checks after it would fail.
        QTest::keyClick(form.txtCep, Qt::Key_Return);
        // Enter went on at once, and the typing goes on while the service is asked
        ASSERT_NE(QApplication::focusWidget(), form.txtCep);
        formkeys::focusField(form.txtComplemento);
        QTest::keyClicks(form.txtComplemento, QStringLiteral("apto 1"));
        formkeys::focusField(form.txtFone1);
        QTest::keyClicks(form.txtFone1, QStringLiteral("3133"));
        // Lets the request go out and events run in the middle of typing the phone. At 100 ms
        // neither the 700 ms answer nor the 400 ms limit has been reached, so the street is
        // expected to be still empty afterwards.
        QTest::qWait(100);
        QTest::keyClicks(form.txtFone1, QStringLiteral("334444"));
        EXPECT_TRUE(form.txtEndereco->text().isEmpty());
        // Each case ends differently, by a filled street or by a message, so the condition depends
        // on it. The request must have been received as well, which rules out a failure that never
        // reached the server. Six seconds leave room beyond the longest limit, 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty() && (c.answers ? !form.txtEndereco->text().isEmpty() : !responder->texts().isEmpty()), 6000);
        // what was typed meanwhile is still there, the focus where it was
        EXPECT_EQ(inputboxes::stored(form.txtFone1), QStringLiteral("3133334444"));
        EXPECT_EQ(form.txtComplemento->text(), QStringLiteral("APTO 1"));
        EXPECT_EQ(QApplication::focusWidget(), form.txtFone1);
        if (c.answers) {
            EXPECT_EQ(form.txtEndereco->text(), QStringLiteral("Avenida Afonso Pena"));
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->lastText().toStdString();
        } else {
            // The notice shows the CEP in its mask, 30130-000, though the digits were typed bare.
            // It also promises that the address was kept, which here means a street still empty.
            EXPECT_EQ(responder->lastText(),
                      QStringLiteral("O serviço de CEP não respondeu sobre o CEP 30130-000 (Tempo de espera esgotado sem resposta do servidor). "
                                     "O endereço digitado foi mantido."));
            EXPECT_TRUE(form.txtEndereco->text().isEmpty());
        }
        form.close();
    }
}

TEST_F(CustomerScreen, AdditionalDataFollowTheChoicesAndTheRights)
{
    // The row already has the address fields a save asks for, so the save further down depends on
    // the additional data alone.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("ANA")},
                                           {QStringLiteral("Tipcli"), 0}, {QStringLiteral("End1"), QStringLiteral("RUA")}, {QStringLiteral("Numero"), QStringLiteral("1")},
                                           {QStringLiteral("BaiDados"), QStringLiteral("B")}, {QStringLiteral("Cep1"), QStringLiteral("01001000")},
                                           {QStringLiteral("idPais"), 1058}, {QStringLiteral("idEstado"), QStringLiteral("35")},
                                           {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    // Profile 002 is denied the financial data and the history. The form receives that code as its
    // last argument; the other tests mostly pass 000.
    sql(QStringLiteral("insert into tbPerfilUsuarios (codperfil, WJXClienteEditarFinanceiro, WJXClienteEditarHistorico) values ('002', 0, 0)"));
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("002"));
    form.SetCustomerCode(QStringLiteral("0100000001"));
    form.show();
    EXPECT_FALSE(form.txtNome->isEnabled());
    EXPECT_TRUE(form.chkWhatsapp->isEnabled());   // the consents stay enabled
    form.cmdeditar->click();
    EXPECT_TRUE(form.txtNome->isEnabled());
    EXPECT_FALSE(form.txtDtaInativo->isEnabled());
    // The inactive date follows the tick: disabled while the customer is active even though the
    // form is in editing, enabled as soon as the box is checked.
    form.chkInativo->setChecked(true);
    EXPECT_TRUE(form.txtDtaInativo->isEnabled());
    EXPECT_TRUE(form.txtCNPJ->isHidden());
    // The person type exchanges CPF for CNPJ, with one hidden while the other shows. It is set
    // back to the first choice before saving, so the customer is saved with the type it was loaded
    // with. isHidden() is used because isVisible() would also be false for a box on a tab that is
    // not in front.
    form.cbPessoa->setCurrentIndex(1);
    EXPECT_FALSE(form.txtCNPJ->isHidden());
    EXPECT_TRUE(form.txtcpf->isHidden());
    form.cbPessoa->setCurrentIndex(0);
    EXPECT_TRUE(form.txtVlrBonus->isHidden());
    form.cbBonus->setCurrentIndex(1);
    EXPECT_FALSE(form.txtVlrBonus->isHidden());
    form.cbConveniado->setCurrentIndex(1);
    QTest::keyClicks(form.txtCodAss, QStringLiteral("9"));
    form.txtCodAss->clearFocus();
    // The box lies on a tab that is not shown, so clearing its focus may send nothing. The signal
    // is emitted by hand to run the step that pads the code to ten digits, from 9 to 0000000009.
    emit form.txtCodAss->editingFinished();
    EXPECT_EQ(form.txtCodAss->text(), QStringLiteral("0000000009"));
    QTest::keyClicks(form.txtVlrBonus, QStringLiteral("12,50"));
    form.txtDtaInativo->setText(QStringLiteral("01/02/2026"));
    form.cmdSalvar->click();
    const auto row = db::fetchOne(db(), QStringLiteral("select Carteira, VlrBonus, TipAss, CodAss, Inativo, DtaInativo from Clientes"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toInt(), 1);
    // The typed 12,50 has a decimal comma and reaches the table as 1250 cents. A comma read
    // wrongly would give 12 or 1250 units.
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromCents(1250));
    EXPECT_EQ(row->value(2).toInt(), 1);
    EXPECT_EQ(row->value(3).toString(), QStringLiteral("0000000009"));
    EXPECT_EQ(row->value(4).toInt(), 1);
    EXPECT_EQ(db::toDateTime(row->value(5)).date(), QDate(2026, 2, 1));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Alt. Cliente: 0100000001'")).toInt(), 1);

    // without the rights: the financial sub-tab and the notes are disabled when entered
    form.tabs->setCurrentWidget(form.tabsAdicionais->parentWidget());
    EXPECT_FALSE(form.tabsAdicionais->isTabEnabled(0));
    form.cmdeditar->click();
    form.tabs->setCurrentWidget(form.txtObs->parentWidget());
    // Checked after Editar was pressed, since outside editing the notes could be disabled for that
    // reason alone. Here the missing right is what keeps them closed, and no message is shown for
    // it.
    EXPECT_FALSE(form.txtObs->isEnabled());
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(CustomerScreen, AccountTabsShowTheCustomersPurchasesAndInstalments)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    const QString code = QStringLiteral("0100000001");
    // Dates are counted from today because the tab's period starts 30 days ago by default. A
    // purchase two days old falls inside it on whatever day the test runs.
    const QDate today = QDate::currentDate();
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE")},
                                           {QStringLiteral("VlrBonus"), QVariant::fromValue(Money::fromUnits(50))},
                                           {QStringLiteral("Limite"), QVariant::fromValue(Money::fromUnits(200))},
                                           {QStringLiteral("LimiteCred"), QVariant::fromValue(Money::fromCents(30050))}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), today.addDays(-2).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Codcli"), code},
                                         {QStringLiteral("Vlrnfi"), QVariant::fromValue(Money::fromCents(4590))}});
    // One instalment fell due yesterday and one falls due today, the two sides of the limit for
    // being overdue. Both are unpaid and worth 10, which gives the count of 2 and the total of
    // 20,00 at the end.
    for (int i = 1; i <= 2; ++i)
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), i}, {QStringLiteral("NumLote"), QStringLiteral("L1")}, {QStringLiteral("NumParc"), i},
                                                 {QStringLiteral("Codcli"), code}, {QStringLiteral("Status"), 0},
                                                 {QStringLiteral("Valor"), QVariant::fromValue(Money::fromUnits(10))},
                                                 {QStringLiteral("Venc"), today.addDays(i == 1 ? -1 : 0).startOfDay()}});

    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetCustomerCode(code);
    form.show();
    EXPECT_EQ(form.txtDtInicio->text(), today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(form.txtLoja->text(), QStringLiteral("01"));
    EXPECT_FALSE(form.tabPrecos->isEnabled());
    EXPECT_FALSE(form.cmdVencimentos->isEnabled());
    for (QPushButton* b : {form.cmdItens, form.cmdFormasPagto})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    form.tabs->setCurrentWidget(form.tabCompras);
    ASSERT_EQ(form.grdCompras->rowCount(), 1);
    // F2 and F3 hand the row's document to the views the program installed
    QStringList opened;
    customerui::NoteViews& views = customerui::noteViews();
    // The views are shared by the whole program, so they are copied before being replaced. The
    // replacements capture the local list opened and must be gone before it is; the copy is put
    // back right after the two keys.
    const customerui::NoteViews before = views;
    views.items = [&](QWidget*, const customerui::NoteKey& k) { opened << u"itens "_s + k.number + u' ' + k.store + u' ' + k.date.date().toString(u"dd/MM"_s); };
    views.payments = [&](QWidget*, const customerui::NoteKey& k) { opened << u"pagamentos "_s + k.number + u' ' + k.tableValue.format(); };
    // F2 and F3 act on the grid's current row, so one has to be chosen first. The key handed over
    // carries number, store, date and table value.
    form.grdCompras->setCurrentCell(0, 0);
    QTest::keyClick(form.grdCompras, Qt::Key_F2);
    QTest::keyClick(form.grdCompras, Qt::Key_F3);
    views = before;
    EXPECT_EQ(opened, (QStringList{u"itens 000001 01 "_s + today.addDays(-2).toString(u"dd/MM"_s), u"pagamentos 000001 0,00"_s}));
    EXPECT_EQ(form.grdCompras->item(0, 0)->text(), QStringLiteral("000001"));
    EXPECT_EQ(form.grdCompras->item(0, 4)->text(), QStringLiteral("45,90"));
    // The three rows start from the customer's VlrBonus of 50, Limite of 200 and LimiteCred of
    // 300,50. The middle column is zero in each, so the last equals the first, and the total is 50
    // + 200 + 300,50 = 550,50.
    const char* expected[3][3] = {{"50,00", "0,00", "50,00"}, {"200,00", "0,00", "200,00"}, {"300,50", "0,00", "300,50"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(form.lblSaldos[r][c]->text(), QString::fromLatin1(expected[r][c])) << r << c;
    EXPECT_EQ(form.lblSaldoTotal->text(), QStringLiteral("550,50"));

    // F7: the printer chosen, then the purchases printout previewed
    QStringList shown;
    int pages = 0;
    // The windows are recorded but not run, so F7 passes from the printer choice to the preview
    // without waiting for anyone. The page count has to be read here, while the preview exists.
    // The next assignment brings back the modal behaviour before the local variables go out of
    // scope.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d))
            pages = preview->pageCount();
    };
    QTest::keyClick(form.grdCompras, Qt::Key_F7);
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_EQ(shown, (QStringList{QStringLiteral("TfrmSelecionaImpressora"), QStringLiteral("TfrmRelComprasCliente")}));
    EXPECT_GE(pages, 1);

    // a store typed and Enter: the tab is refreshed for that store
    form.txtLoja->setFocus();
    form.txtLoja->setText(QStringLiteral("02"));
    QTest::keyClick(form.txtLoja, Qt::Key_Return);
    // The only purchase belongs to store 01, so an empty grid proves that Enter reloaded the tab
    // with the new store and did not just accept the text.
    EXPECT_EQ(form.grdCompras->rowCount(), 0);

    // the instalment due yesterday in red, the one due today in black
    form.tabs->setCurrentWidget(form.tabPagamentos);
    ASSERT_EQ(form.grdContas->rowCount(), 2);
    EXPECT_EQ(form.grdContas->item(0, 0)->foreground().color(), QColor(Qt::red));
    // Due today is not yet late: the red starts the day after the due date.
    EXPECT_EQ(form.grdContas->item(1, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(form.lblContas[0][0]->text(), QStringLiteral("2"));
    EXPECT_EQ(form.lblContas[0][1]->text(), QStringLiteral("20,00"));
    EXPECT_EQ(form.lblContas[2][0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Runs body on the modal window of type W once it is shown, then closes it.
template <class W>
void onModal(std::function<void(W&)> body)
{
    // Has to be called before the action that opens the window, because that action blocks in the
    // window's own event loop. The zero timer waits in the queue and fires inside that loop, when
    // the window is already the active modal one.
    QTimer::singleShot(0, [body] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        // If another window or none is modal, this records the failure and returns from the lambda
        // alone; the test itself goes on. Callers should therefore check an effect of body as
        // well.
        ASSERT_NE(w, nullptr);
        body(*w);
        // A window the body left open is rejected; otherwise its event loop would keep the test
        // waiting for ever. One that closed itself, by saving for example, is left with its own
        // result.
        if (w->isVisible())
            w->reject();
    });
}

} // namespace

TEST_F(CustomerScreen, LoyaltyInsertPostsOneEntryUnderItsRight)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    // The table is emptied first, because the test compares the number of entries and the balance
    // with exact values.
    sql(QStringLiteral("delete from tbClienteFidelidade"));
    const QString code = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE")}});
    sql(QStringLiteral("insert into tbPerfilUsuarios (codperfil, WJXClienteInserirCreditoFidelidade) values ('002', 0)"));
    const auto entries = [&] { return value(QStringLiteral("select count(*) from tbClienteFidelidade where idCliente = '0100000001'")).toInt(); };

    {   // refused: the right's box and the blocked-operation warning, nothing opens
        TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("002"));
        form.SetCustomerCode(code);
        form.show();
        form.tabs->setCurrentWidget(form.tabFidelidade);
        responder->clear();
        QTest::keyClick(form.grdFidelidade, Qt::Key_Insert);
        EXPECT_EQ(responder->lastText(), TfrmClienteVAREJOTabs::blockedInsertText());
        // The refusal gives at least two messages, the right's box and then the blocked-operation
        // warning, which is the last. With no modal window and no entry in the table, the key had
        // no further effect.
        EXPECT_GE(responder->shown().size(), 2);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(entries(), 0);
    }

    // A second form, now with profile 000 instead of 002, repeats the same key on the same
    // customer. The entry count still stands at 0 from the refused attempt, so a count of 1 below
    // belongs to this form.
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetCustomerCode(code);
    form.show();
    form.tabs->setCurrentWidget(form.tabFidelidade);
    bool opened = false;
    onModal<TfrmLancCreditoFidelidade>([&](TfrmLancCreditoFidelidade& w) {
        opened = true;
        EXPECT_EQ(w.rules().CustomerCode, code);
        w.txtDocumento->setText(QStringLiteral("DOC1"));
        w.txtDescricao->setText(QStringLiteral("AJUSTE"));
        w.txtCredito->setText(QStringLiteral("10,00"));
        w.btnSalvar->click();
        w.btnSalvar->click();   // a second press posts nothing more
    });
    QTest::keyClick(form.grdFidelidade, Qt::Key_Insert);
    // Guards the checks inside the window: had it not opened, the body would not have run and its
    // expectations would have been skipped silently.
    EXPECT_TRUE(opened);
    EXPECT_EQ(entries(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(form.grdFidelidade->rowCount(), 1);
    EXPECT_EQ(form.grdFidelidade->item(0, 8)->text(), QStringLiteral("10,00"));
    // One entry of 10,00 must give that same balance. Had the second press of Salvar posted again,
    // the count would be 2 and the balance twice the amount.
    EXPECT_TRUE(form.lblSaldoFidelidade->text().contains(QStringLiteral("10,00"))) << form.lblSaldoFidelidade->text().toStdString();
}

TEST_F(CustomerScreen, VehiclesTabCreatesEditsAndDeletesThroughTheVehicleForm)
{
    sql(QStringLiteral("delete from tbClienteVeiculo"));
    // The vehicle form needs SP among its states. The city is added only when the table has none
    // for that state, so data already there is neither doubled nor replaced.
    if (value(QStringLiteral("select count(*) from tbMunicipio where SiglaUF = 'SP'")).toInt() == 0)
        insertRow(QStringLiteral("tbMunicipio"), {{QStringLiteral("UF"), QStringLiteral("35")}, {QStringLiteral("Munic"), QStringLiteral("50308")},
                                                  {QStringLiteral("SiglaUF"), QStringLiteral("SP")}, {QStringLiteral("NomeMunic"), QStringLiteral("SAO PAULO")}});
    const QString code = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE")}});
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetCustomerCode(code);
    form.show();
    form.tabs->setCurrentWidget(form.tabVeiculos);
    EXPECT_EQ(form.grdVeiculos->rowCount(), 0);

    // Prepared before the button is clicked, because the click does not return until the vehicle
    // form has closed. The same order is kept for the edit below.
    onModal<TfrmVeiculoCliente>([](TfrmVeiculoCliente& w) {
        w.rbMercosul->setChecked(true);
        w.txtPlaca->setFocus();
        // The plate box holds a mask, so the cursor is set at its start; the seven keys then fill
        // it from the first position. The Mercosul choice comes first because abc1d23 has a letter
        // where the older plates have a digit.
        w.txtPlaca->setCursorPosition(0);
        QTest::keyClicks(w.txtPlaca, QStringLiteral("abc1d23"));
        w.cbUF->setCurrentIndex(w.cbUF->findText(QStringLiteral("SP")));
        for (QLineEdit* box : {w.txtMarca, w.txtModelo, w.txtPotencia, w.txtCor, w.txtCombustivel})
            box->setText(QStringLiteral("X"));
        w.txtAnoModelo->setText(QStringLiteral("2015"));
        w.txtAnoFab->setText(QStringLiteral("2014"));
        w.txtAro->setText(QStringLiteral("14"));
        w.btnSalvar->click();
    });
    form.cmdCriarVeiculo->click();
    // The window closes through its own save, and the grid is refreshed without reopening the tab.
    // If the save was refused, the row is absent and the messages shown are printed with the
    // failure.
    ASSERT_EQ(form.grdVeiculos->rowCount(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(form.grdVeiculos->item(0, 0)->text(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(form.grdVeiculos->item(0, 1)->text(), QStringLiteral("SP"));

    onModal<TfrmVeiculoCliente>([](TfrmVeiculoCliente& w) {
        // plateText() strips the mask before comparing. The plate being there shows that the form
        // was opened on the existing vehicle and not on a blank one, so changing the model alone
        // is enough for the save.
        EXPECT_EQ(TfrmVeiculoClienteRules::plateText(w.txtPlaca->text()), QStringLiteral("ABC1D23"));
        w.txtModelo->setText(QStringLiteral("UNO"));
        w.btnSalvar->click();
    });
    form.cmdEditarVeiculo->click();
    ASSERT_EQ(form.grdVeiculos->rowCount(), 1);
    EXPECT_EQ(form.grdVeiculos->item(0, 3)->text(), QStringLiteral("UNO"));

    // Both answers to the question are tried on the same vehicle. No must leave the row, and it is
    // then still there for Yes to remove from the grid and from the table.
    responder->no();
    form.cmdExcluirVeiculo->click();
    EXPECT_EQ(responder->lastText(), QStringLiteral("Deseja Realmente Excluir Este Veículo?"));
    EXPECT_EQ(form.grdVeiculos->rowCount(), 1);
    responder->yes();
    form.cmdExcluirVeiculo->click();
    EXPECT_EQ(form.grdVeiculos->rowCount(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbClienteVeiculo")).toInt(), 0);
}

// What the register cannot keep is refused naming its field, and nothing is
// written: a birthday 31/02, a credit limit with a letter O for a zero, an
// inactive date that does not exist. Mended, the same customer is saved.
TEST_F(CustomerScreen, ADateThatDoesNotExistOrAnAmountWithALetterIsNotSaved)
{
    // The row is complete for the save's required fields, so a refusal can come only from the
    // value each case types. The birthday, limit and inactive date are left out and stay null
    // until a save succeeds.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Tipcli"_s, 0}, {u"End1"_s, u"RUA"_s},
                              {u"Numero"_s, u"1"_s}, {u"BaiDados"_s, u"B"_s}, {u"Cep1"_s, u"01001000"_s}, {u"idPais"_s, 1058},
                              {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}});
    TfrmClienteVAREJO form(nucleo(), u"WJX"_s, u"ANA"_s, u"000"_s);
    form.SetCustomerCode(u"0100000001"_s);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cmdeditar->click();
    // The text in what serves twice: it labels the case and must appear in the message, so the
    // user sees the value as typed. In the last case 31042026 is typed without slashes and the
    // mask supplies them, giving 31/04/2026.
    const struct {
        const char* what;
        std::function<void()> type;
        const char* field;
        QLineEdit* focused;
    } cases[] = {
        {"31/02/1980", [&] { form.txtDia->setText(u"31"_s), form.txtMes->setText(u"02"_s), form.txtAno->setText(u"1980"_s); }, "ANIVERSÁRIO",
         form.txtMes},
        {"1O00,00", [&] { form.txtLimiteCred->setText(u"1O00,00"_s); }, "LIMITE(R$)", form.txtLimiteCred},
        {"31/04/2026", [&] { form.chkInativo->setChecked(true), form.txtDtaInativo->setText(u"31042026"_s); }, "INATIVO DESDE",
         form.txtDtaInativo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder->clear();
        c.type();
        form.cmdSalvar->click();
        // Exactly one message: the save stops at the first bad value. The cases build on each
        // other, so the birthday and the limit must be mended before the next one, or their
        // message would come again in place of the one expected.
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_TRUE(responder->lastText().contains(QString::fromUtf8(c.field))) << responder->lastText().toStdString();
        EXPECT_TRUE(responder->lastText().contains(QString::fromUtf8(c.what))) << responder->lastText().toStdString();
        // The focus goes to the box to be corrected. For 31/02/1980 that is the month, not the
        // day, although the day is the box mended afterwards.
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_TRUE(form.cmdSalvar->isEnabled());   // still editing, what was typed kept
        const auto row = db::fetchOne(db(), u"select Diaanv, Mesanv, LimiteCred, DtaInativo, Dtaatu from Clientes"_s);
        ASSERT_TRUE(row);
        // Each of the five columns was null when the row was inserted. All of them still being
        // null means that the refused save wrote nothing, not even the fields that were valid.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(row->value(i).isNull()) << i;
        // mended for the next case
        if (c.focused == form.txtMes)
            form.txtDia->setText(u"29"_s);
        else if (c.focused == form.txtLimiteCred)
            form.txtLimiteCred->setText(u"1.000,00"_s);
    }
    // The last case is mended here, after the loop: April has 30 days, so 30/04/2026 exists. With
    // the birthday and the limit already corrected, the same editing session can now be saved.
    form.txtDtaInativo->setText(u"30042026"_s);
    responder->clear();
    form.cmdSalvar->click();
    EXPECT_EQ(responder->texts(), QStringList());
    const auto row = db::fetchOne(db(), u"select Diaanv, Mesanv, Anoanv, LimiteCred, DtaInativo from Clientes"_s);
    ASSERT_TRUE(row);
    // 29/02/1980 is accepted because 1980 was a leap year, so the date check works with the year
    // and not with a fixed length for February. The birthday is kept as three separate numbers.
    EXPECT_EQ(row->value(0).toInt(), 29);
    EXPECT_EQ(row->value(1).toInt(), 2);
    EXPECT_EQ(row->value(2).toInt(), 1980);
    // The dot in 1.000,00 separates thousands, so the value is one thousand units and not one.
    // After the save the box shows it in the same form again.
    EXPECT_EQ(Money::fromDb(row->value(3)), Money::fromUnits(1000));
    EXPECT_EQ(db::toDateTime(row->value(4)).date(), QDate(2026, 4, 30));
    EXPECT_EQ(form.txtLimiteCred->text(), u"1.000,00"_s);
}

// Alt+E (Excluir) and Enter on the question keep the customer: No is the
// question's default. The city typed without its accent is found.
TEST_F(CustomerScreen, EnterOnTheDeletionQuestionKeepsTheCustomer)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Tipcli"_s, 0}, {u"idPais"_s, 1058},
                              {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}});
    TfrmClienteVAREJO form(nucleo(), u"WJX"_s, u"ANA"_s, u"000"_s);
    form.SetCustomerCode(u"0100000001"_s);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The ampersand marks the access key. Excluir takes the E, so Editar uses its d; with both on
    // the E, the shortcut would no longer belong to one button.
    EXPECT_EQ(form.cmdExcluir->text(), u"&Excluir"_s);
    EXPECT_EQ(form.cmdeditar->text(), u"E&ditar"_s);
    // Excluir (its Alt+E), then the unscripted question takes its default,
    // as Enter on the box does
    ASSERT_TRUE(form.cmdExcluir->isEnabled());
    form.cmdExcluir->click();
    ASSERT_EQ(responder->texts(), QStringList{u"Deseja Realmente Excluir Este Registro?"_s});
    // No answer was scripted, so the responder falls back on the question's default. That default
    // being No is what keeps the customer, as the count after it confirms.
    EXPECT_FALSE(responder->shown().first().defaultYes);
    EXPECT_EQ(value(u"select count(*) from Clientes"_s).toInt(), 1);

    // Installed after the window was created and shown, so the steps below also rely on the look
    // reaching a form that is already open.
    coreui::installLook();
    form.cmdeditar->click();
    // ticked, "INATIVO DESDE" is followed by its date and its reason, which
    // keep what is typed in them
    form.chkInativo->setChecked(true);
    formkeys::focusField(form.chkInativo);
    QTest::keyClick(form.chkInativo, Qt::Key_Return);
    // Enter walks from the tick to the date, to the reason and then to the street. The date is
    // asserted because the next keys are meant for it; with the focus elsewhere they would fill
    // another box.
    ASSERT_EQ(QApplication::focusWidget(), form.txtDtaInativo);
    QTest::keyClicks(form.txtDtaInativo, u"01022026"_s);
    QTest::keyClick(form.txtDtaInativo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtMotivoInativo);
    QTest::keyClicks(form.txtMotivoInativo, u"mudou"_s);
    QTest::keyClick(form.txtMotivoInativo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtEndereco);
    EXPECT_EQ(form.txtDtaInativo->text(), u"01/02/2026"_s);
    EXPECT_EQ(form.txtMotivoInativo->text(), u"MUDOU"_s);
    // The street has the focus but must be empty: none of the date's digits or the reason's
    // letters may have spilled over into the box that follows.
    EXPECT_EQ(form.txtEndereco->text(), QString());
    // Moves the list off the loaded city 50308 first. Without that, the final check could pass on
    // the city already selected, with the typing ignored.
    form.cbCidade->setCurrentIndex(0);
    form.cbCidade->setFocus();
    // Typed with a plain A, the name must still match SÃO PAULO, and the box ends up showing the
    // list's own spelling with the accent.
    QTest::keyClicks(form.cbCidade, u"SAO PAULO"_s);
    EXPECT_EQ(form.cbCidade->currentText(), u"SÃO PAULO"_s);
}
