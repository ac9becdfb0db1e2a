// The school windows in the back office: screen 60 of a school opens the
// school receivables list, whose F8 settles a fee through the school settle
// dialog; the customer-form launcher opens the student register, which
// checks and saves a student; the auxiliary registers keep the shifts.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/school/ui/SchoolWindows.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "schema/procedures/Procedures.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// With MARLUNE_SCREENSHOTS set, the window's picture in that folder.
void shot(QWidget& w, const QString& name)
{
    // An unset or empty variable makes this a no-op, so ordinary runs write no pictures. Pending
    // events are handled first, so that the grab shows the window after its latest layout and
    // repaint.
    if (const QString dir = qEnvironmentVariable("MARLUNE_SCREENSHOTS"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        w.grab().save(dir + u'/' + name + u".png"_s);
    }
}

// Sends the key press straight to the widget, which needs neither the focus nor an active window.
// sendEvent() returns only after the key has been handled, including a dialog it opened, so
// callers can check the result on the next line.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Imitates a user who types and moves on. setText() does not emit textEdited(), and the box may
// never have had the focus, so the FocusOut is sent by hand to run what the window does on leaving
// a field.
void leave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

} // namespace

// Gives each test a school with one company, one payment kind, one student (Ana, 0000000012) and
// one cash account, with user 000 logged in. Tests that count rows in Clientes or update the table
// without a condition rely on Ana being the only customer at the start.
class SchoolScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in the base SetUp() ends only that function, so it has to be asked for
        // here before going on without a database or menu.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        // Customer-form type 2 is the student register; with it the launcher returns a
        // TfrmClienteEscola.
        setParameter(u"WJXClienteTipoCadastro"_s, 2);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ESCOLA ALFA LTDA"_s}, {u"Nomfan"_s, u"ESCOLA ALFA"_s}});
        // The payment kind the settle dialogs below choose by its key, 007.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"007"_s}, {u"Descri"_s, u"A PRAZO"_s}});
        // Nomfan holds the responsible person, shown in the register as TXTNOMFAN. The due day is
        // today's day of the month, so this month's fee falls due on the day the test runs.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000012"_s}, {u"Nomcli"_s, u"ANA ALUNA"_s}, {u"Nomfan"_s, u"JOSE PAI"_s},
                                  {u"EscolarDiaVencimentoMensal"_s, today.day()}});
        // The settle dialog is expected to come up with this account already chosen, under key
        // 0001; no test picks it by hand.
        m_financeiro->InsertCashAccount(u"0001"_s, QString(), u"CAIXA ESCOLA"_s, today.addYears(-1), Money(), true);
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        // Availability is worked out after the login and the registration of the screens, so that
        // menu entry 3005 can be opened by the tests.
        m_menu->refreshAvailability();
        // as after the start-up: registers open showing their record
        ProgramValues::instance().openingMode = 1;
    }
    void TearDown() override
    {
        // The opening mode belongs to a process-wide instance and would otherwise carry over into
        // the next test.
        ProgramValues::instance().openingMode = 0;
        // The tests install lambdas that capture their own local variables by reference. Those are
        // gone when the test body ends, so the ordinary modal exec() is put back here.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        ShellTest::TearDown();
    }
    // A grade, its period and a shift (91) for new students.
    void gradePeriodAndShift()
    {
        // The period refers to its grade by idGrauEnsino 91, and its years run from 1 to 5: a
        // student's year 2 is accepted under it and 6 is refused.
        insertRow(u"tbEscolarGrauEnsino"_s, {{u"idGrauEnsino"_s, 91}, {u"desGrauEnsino"_s, u"FUNDAMENTAL"_s}});
        insertRow(u"tbEscolarPeriodoGrauEnsino"_s, {{u"idPeriodoGrauEnsino"_s, 91}, {u"idGrauEnsino"_s, 91}, {u"desPeriodoGrauEnsino"_s, u"1º CICLO"_s},
                                                    {u"anoInicial"_s, 1}, {u"anoFinal"_s, 5}});
        insertRow(u"tbEscolarTurnoEnsino"_s, {{u"idTurnoEnsino"_s, 91}, {u"desTurnoEnsino"_s, u"MANHÃ"_s}});
    }
    static void pickGradePeriodAndShift(TfrmClienteEscola& form)
    {
        finui::setKey(form.cbEscolarGrauEnsino, u"91"_s);
        // QComboBox emits activated() for a choice made by the user, not for one set by code. It
        // is emitted here so that the form reacts to the grade before a period is chosen under it.
        emit form.cbEscolarGrauEnsino->activated(form.cbEscolarGrauEnsino->currentIndex());
        finui::setKey(form.cbEscolarPeriodoGrauEnsino, u"91"_s);
        finui::setKey(form.cbEscolarTurnoEnsino, u"91"_s);
    }
    // Ana and a second student, Bruno, each with this month's fee of 350,00.
    void twoStudentsWithThisMonthsFee()
    {
        // Bruno gets the same due day as Ana, so both fees fall in the period the list opens with.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000013"_s}, {u"Nomcli"_s, u"BRUNO ALUNO"_s}, {u"EscolarDiaVencimentoMensal"_s, today.day()}});
        TdtmEscolar dm(nucleo());
        for (const char* student : {"0000000012", "0000000013"}) {
            TdtmEscolar::FeeRange r;
            r.company = u"0001"_s;
            r.student = QString::fromLatin1(student);
            r.monthlyValue = Money::fromUnits(350);
            // A range that starts and ends in the same month yields one fee, so the loop leaves
            // two in all.
            r.startMonth = r.endMonth = today.month();
            r.startYear = r.endYear = today.year();
            dm.GenerateMonthlyFees(r, u"WJX"_s, u"ANA"_s);
        }
    }
    const QDate today = QDate::currentDate();
};

// Follows one fee from generation through the menu, the list and F8 to the database. The dialog is
// driven inside the shower lambda, the list inside the fromMenu callback, and the stored result is
// read after both have closed.
TEST_F(SchoolScreens, ScreenSixtyOfASchoolListsTheMonthsFeesAndSettlesThem)
{
    TdtmEscolar dm(nucleo());
    TdtmEscolar::FeeRange r;
    r.company = u"0001"_s;
    r.student = u"0000000012"_s;
    r.monthlyValue = Money::fromUnits(350);
    r.startMonth = r.endMonth = today.month();
    r.startYear = r.endYear = today.year();
    dm.GenerateMonthlyFees(r, u"WJX"_s, u"ANA"_s);

    QStringList dialogs;
    // Stands in for the modal exec(): the list passes its dialog here, and the lambda shows it
    // without an event loop of its own, fills it in and closes it. With exec() the test would wait
    // for a user.
    pickers::shower() = [&](QDialog& d) {
        dialogs << d.objectName();
        auto* s = qobject_cast<TfrmBaixarPagtoEscolar*>(&d);
        // ASSERT leaves only this lambda, not the test; the checks after fromMenu notice when the
        // dialog was not carried through.
        ASSERT_TRUE(s);
        d.show();
        EXPECT_EQ(s->lblOriginal->text(), u"350,00"_s);
        EXPECT_EQ(finui::keyOf(s->cbCaixa), u"0001"_s);
        // Nothing has been paid yet, so OK is off. It must come on only after the payment kind and
        // the amount are in; a click on a disabled button would do nothing.
        EXPECT_FALSE(s->cmdok->isEnabled());
        finui::setKey(s->cbPag, u"007"_s);
        leave(s->edtVlrPago, u"350,00"_s);
        ASSERT_TRUE(s->cmdok->isEnabled());
        shot(d, u"school-settle"_s);
        s->cmdok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    // The callback runs on the list that entry 3005 opens, and the result tells whether a window
    // of this type appeared at all.
    const bool shown = fromMenu<TfrmListaContasReceberEscola>(3005, [&](TfrmListaContasReceberEscola& list) {
        EXPECT_EQ(list.lblTitulo->text(), u"LISTA DE CONTAS A RECEBER"_s);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
        // Fatal on purpose of the lines that follow: with an empty grid item(0, 0) would be null.
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        EXPECT_EQ(list.grid->item(0, 0)->text(), TdtmEscolar::MonthText(today));
        EXPECT_EQ(list.grid->item(0, 2)->text(), u"ANA ALUNA"_s);
        key(list.grid, Qt::Key_F8);
        shot(list, u"school-receivables"_s);
        // The list has refreshed itself by the time F8 returns: the row stays, now with an icon in
        // the settled column.
        EXPECT_FALSE(list.grid->item(0, school::ColSettled)->icon().isNull());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialogs, QStringList{u"frmBaixarPagtoEscolar"_s});
    // A settled fee has Status 1, an open one 0. The payment also leaves a cash movement whose
    // text is made of the fee's month, the student's name and a closing separator.
    EXPECT_EQ(value(u"select Status from tbContas01"_s).toInt(), 1);
    EXPECT_EQ(value(u"select Descri from tbMovCaixaEmpresa"_s).toString(),
              u"MEN:"_s + today.toString(u"MM/yyyy"_s) + u" - ANA ALUNA - "_s);
}

// F6 of the school list opens the school's own filter: the student, not
// the customer, seller or collector; ticked, "ALUNO" narrows the list to
// that student, and clearing every box lists every fee of any company with
// the filter shown off.
TEST_F(SchoolScreens, F6OpensTheSchoolsOwnFilterWhichNarrowsTheListToAStudent)
{
    twoStudentsWithThisMonthsFee();
    // Counts the openings, so that one lambda can play two visits: the first narrows the list, the
    // second clears the filter.
    int shown = 0;
    pickers::shower() = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmFiltroContasReceberEscola*>(&d);
        ASSERT_TRUE(f) << d.objectName().toStdString();
        d.show();
        // The post-increment makes the first visit compare 0 and the second 1.
        if (shown++ == 0) {
            EXPECT_EQ(d.objectName(), u"frmFiltroContasReceberEscola"_s);
            QStringList boxes;
            for (const QCheckBox* b : d.findChildren<QCheckBox*>())
                boxes << b->text();
            // findChildren() follows the order in which the boxes were created, so the texts are
            // sorted to make the check independent of layout. "DT. VENC." comes before "DT.EMIS."
            // because a space sorts before a letter.
            boxes.sort();
            EXPECT_EQ(boxes.join(u", "_s).toStdString(),
                      "ALUNO, CONTA, DOCUMENTO, DT. VENC., DT.EMIS., DT.PAG., EM ABERTO, EMPRESA, RECEBIDAS, TP. PAG");
            // as the list opened: the month's due dates of this computer's company
            EXPECT_TRUE(f->ckVenc->isChecked());
            EXPECT_TRUE(f->ckEmpresa->isChecked());
            EXPECT_EQ(finui::keyOf(f->cmbEmpresa), u"0001"_s);
            EXPECT_FALSE(f->ckAluno->isChecked());
            EXPECT_FALSE(f->grpAluno->isEnabled());
            // The group follows its box at once, without OK being pressed.
            f->ckAluno->setChecked(true);
            EXPECT_TRUE(f->grpAluno->isEnabled());
            // Part of the name is enough: "BRUNO" finds BRUNO ALUNO.
            f->edAluno->setText(u"BRUNO"_s);
        } else {
            EXPECT_TRUE(f->ckAluno->isChecked()) << "the student stays ticked";
            EXPECT_EQ(f->edAluno->text(), u"BRUNO"_s);
            // With no box ticked the dates widen to a range that takes in every fee of the test,
            // instead of keeping the month the list opened with.
            for (QCheckBox* b : d.findChildren<QCheckBox*>())
                b->setChecked(false);
            EXPECT_EQ(f->edVencimento1->text(), u"01/01/1900"_s);
            EXPECT_EQ(f->edVencimento2->text(), u"31/12/2050"_s);
        }
        f->btnOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    const bool opened = fromMenu<TfrmListaContasReceberEscola>(3005, [&](TfrmListaContasReceberEscola& list) {
        ASSERT_EQ(list.lblTotal->text(), u"Total: 2"_s);
        // The filter dialog is opened, filled and accepted within this call, so the total on the
        // next line is already the narrowed one.
        key(list.grid, Qt::Key_F6);
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        EXPECT_EQ(list.grid->item(0, school::ColStudent)->text(), u"BRUNO ALUNO"_s);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
        key(list.grid, Qt::Key_F6);
        EXPECT_EQ(list.lblTotal->text(), u"Total: 2"_s);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Desativado)"_s);
    });
    ASSERT_TRUE(opened);
    // Without this count a key that opened no dialog would skip the checks inside the lambda
    // unnoticed.
    EXPECT_EQ(shown, 2);
}

// Delete removes the chosen fee (not the first row) after its question;
// a fee received at another workstation since it was listed is refused
// and stays, as is one whose receipt the list shows.
TEST_F(SchoolScreens, DeleteRemovesTheChosenFeeAndRefusesOneReceivedMeanwhile)
{
    twoStudentsWithThisMonthsFee();
    // The student's code is kept on the title in tbContas00, so the fees in tbContas01 are counted
    // through their common Numtit.
    const auto feesOf = [&](const char* student) {
        return value(u"select count(*) from tbContas01 f join tbContas00 t on t.Numtit = f.Numtit where t.Codcli = ?"_s,
                     {QString::fromLatin1(student)}).toInt();
    };
    const bool opened = fromMenu<TfrmListaContasReceberEscola>(3005, [&](TfrmListaContasReceberEscola& list) {
        ASSERT_EQ(list.lblTotal->text(), u"Total: 2"_s);
        // The order of the two rows is not assumed: Bruno is looked for in row 1 and otherwise
        // taken to be in row 0.
        const int bruno = list.grid->item(1, school::ColStudent)->text() == u"BRUNO ALUNO"_s ? 1 : 0;
        list.grid->setCurrentCell(bruno, 0);
        // The answer has to be ready before the key is sent, because the question is asked while
        // the key is being handled.
        responder->yes();
        key(list.grid, Qt::Key_Delete);
        EXPECT_EQ(responder->texts().value(0), u"Deseja realmente Excluir este Item"_s);
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        EXPECT_EQ(list.grid->item(0, school::ColStudent)->text(), u"ANA ALUNA"_s);

        // received at another workstation after it was listed
        sql(u"update tbContas01 set Vlrpag = 350, Status = 1, Dtapag = Venc"_s);
        // The update needed no condition, as Ana's fee is the only one left. The grid still shows
        // it as open, so Delete must compare it with the stored row to notice the receipt.
        list.grid->setCurrentCell(0, 0);
        responder->clear();
        // The question is still asked, since the list knows nothing of the receipt yet; the
        // refusal comes after the yes.
        responder->yes();
        key(list.grid, Qt::Key_Delete);
        EXPECT_TRUE(responder->lastText().contains(u"FOI ALTERADA EM OUTRA ESTAÇÃO"_s)) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        // now listed with its receipt: refused before the question
        responder->clear();
        // No answer is prepared this time. The list was refreshed by the previous refusal, so the
        // message must be the only text, with no question before it.
        key(list.grid, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(),
                  QStringList{u"EXCLUSÃO (DEL)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nMENSALIDADE COM RECEBIMENTO. ESTORNE O RECEBIMENTO PRIMEIRO."_s});
    });
    ASSERT_TRUE(opened);
    // Bruno's fee is gone and Ana's is untouched. Delete was pressed three times, but only the one
    // that removed something wrote to the log.
    EXPECT_EQ(feesOf("0000000013"), 0);
    EXPECT_EQ(feesOf("0000000012"), 1);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Excl. Mensalidade - %'"_s).toInt(), 1);
}

// A clerk who may only open the list gets each key's own refusal, and the
// key does nothing else.
TEST_F(SchoolScreens, EachKeyOfTheListTellsItsOwnRefusal)
{
    // The profile holds the right to open the list and nothing more, so the window opens while its
    // actions are refused.
    profile(u"001"_s, {u"WJXListaReceberAcessar"_s});
    logIn(u"001"_s);
    // The menu was set up for user 000, so it has to be worked out again for the new login.
    m_menu->refreshAvailability();
    const QString blocked = u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"_s;
    // The messages are alike but not identical: F9 ends with a full stop and F12 has an extra line
    // break before the common part. They are compared whole, so a shared wording would fail here.
    const struct {
        int key;
        QString text;
    } cases[] = {
        {Qt::Key_Insert, u"INCLUSÃO (INS)"_s + blocked},
        {Qt::Key_F3, u"IMPRIMIR (F3)"_s + blocked},
        {Qt::Key_F8, u"BAIXAR PAGAMENTO (F8)"_s + blocked},
        {Qt::Key_F9, u"ESTORNO DE PAGAMENTO (F9)"_s + blocked + u'.'},
        {Qt::Key_F12, u"RESUMO ANALÍTICO (F12)\r\n"_s + blocked},
    };
    // With a fee in the list a refusal can only come from the missing right, not from there being
    // nothing to act on.
    TdtmEscolar dm(nucleo());
    TdtmEscolar::FeeRange r;
    r.company = u"0001"_s;
    r.student = u"0000000012"_s;
    r.monthlyValue = Money::fromUnits(350);
    r.startMonth = r.endMonth = today.month();
    r.startYear = r.endYear = today.year();
    dm.GenerateMonthlyFees(r, u"WJX"_s, u"ANA"_s);
    const bool shown = fromMenu<TfrmListaContasReceberEscola>(3005, [&](TfrmListaContasReceberEscola& list) {
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        for (const auto& c : cases) {
            // Cleared for each key, so that a key which says nothing cannot pass on the message of
            // the one before.
            responder->clear();
            key(list.grid, c.key);
            EXPECT_EQ(responder->lastText(), c.text) << c.key;
        }
    });
    ASSERT_TRUE(shown);
    // F8 was among the keys, and the fee is still open.
    EXPECT_EQ(value(u"select Status from tbContas01"_s).toInt(), 0);
}

// Takes the register through its states: viewing Ana, opening straight on a new student, refusing
// incomplete input, then saving. The database is checked after the refusal as well as after the
// save.
TEST_F(SchoolScreens, TheLauncherOpensTheStudentRegisterWhichChecksAndSavesAStudent)
{
    gradePeriodAndShift();
    // The launcher hands the dialog over unshown and owned by the caller; the cast checks which
    // form the parameter selected.
    const std::unique_ptr<QDialog> dialog(customerforms::CreateCustomerForm(nucleo(), u"0000000012"_s));
    auto* form = qobject_cast<TfrmClienteEscola*>(dialog.get());
    ASSERT_TRUE(form);
    form->show();
    EXPECT_EQ(form->dbnome->text(), u"ANA ALUNA"_s);
    EXPECT_EQ(form->TXTNOMFAN->text(), u"JOSE PAI"_s);
    // Opened on an existing student, the form only shows the data until editing is started.
    EXPECT_FALSE(form->dbnome->isEnabled());
    {
        // opened in insert mode the register starts a new student
        ProgramValues::instance().openingMode = 0;
        // Ana's code is passed here too, but the insert mode wins: the boxes are open and the code
        // shown is a new one.
        const std::unique_ptr<QDialog> inserting(customerforms::CreateCustomerForm(nucleo(), u"0000000012"_s));
        inserting->show();
        auto* f = qobject_cast<TfrmClienteEscola*>(inserting.get());
        EXPECT_TRUE(f->dbnome->isEnabled());
        EXPECT_NE(f->lblcod->text(), u"0000000012"_s);
        ProgramValues::instance().openingMode = 1;
    }

    // a new student with grade, period and shift but nothing else: three warnings, nothing saved
    form->novo();
    // The new code is shown as soon as novo() runs, before anything is saved, and is kept to find
    // the row later.
    const QString code = form->lblcod->text();
    EXPECT_FALSE(code.isEmpty());
    pickGradePeriodAndShift(*form);
    responder->clear();
    EXPECT_FALSE(form->confirmar());
    // The whole list is compared, so the order of the warnings counts, and a warning about grade,
    // period or shift, which were chosen above, would fail the test.
    EXPECT_EQ(responder->texts(), (QStringList{u"O CAMPO ALUNO É OBRIGATÓRIO!!"_s, u"O CAMPO RESPONSÁVEL É OBRIGATÓRIO!!"_s,
                                               u"O CAMPO DIA DE VENCIMENTO É OBRIGATÓRIO!!"_s}));
    // Still only Ana.
    EXPECT_EQ(value(u"select count(*) from Clientes"_s).toInt(), 1);

    // a year of study outside the period's is refused
    responder->clear();
    // The chosen period covers years 1 to 5, so 6 is one too many, and the message comes on
    // leaving the box, without confirmar().
    leave(form->txtEscolarAnoEnsino, u"6"_s);
    EXPECT_EQ(responder->lastText(), u"ANO INFORMADO INVÁLIDO PARA ESTE ENSINO"_s);

    form->dbnome->setText(u"BIA ALUNA"_s);
    form->TXTNOMFAN->setText(u"JOSE PAI"_s);
    // The check digits of this CPF are right. For the first, the weighted sum of the nine digits
    // is 295, 295 mod 11 is 9, and 11 - 9 gives 2; the second works out to 5.
    form->txtcpf->setText(u"52998224725"_s);
    form->txtDiaVencimento->setText(u"10"_s);
    // Replaces the refused 6 with a year inside the period.
    form->txtEscolarAnoEnsino->setText(u"2"_s);
    ASSERT_TRUE(form->confirmar());
    shot(*form, u"school-student"_s);
    // the register fits the shop's 1366 x 768 screens
    EXPECT_LE(form->sizeHint().width(), 1366);
    // Stricter than the screen's full height: 768 - 740 leaves 28 pixels over.
    EXPECT_LE(form->sizeHint().height(), 740);
    const auto row = db::fetchOne(db(), u"select Nomcli, Nomfan, EscolarGrauEnsino, EscolarAnoEnsino, EscolarDiaVencimentoMensal, Nomcad "
                                         "from Clientes where Codcli = ?"_s,
                                  {code});
    // Fatal, because the checks below read through the optional.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toString(), u"BIA ALUNA"_s);
    EXPECT_EQ(row->value(2).toInt(), 91);
    EXPECT_EQ(row->value(3).toInt(), 2);
    EXPECT_EQ(row->value(4).toInt(), 10);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao = ?"_s, {u"Ins. Cliente: "_s + code}).toInt(), 1);
    // After saving, the form stays on the student just created.
    EXPECT_EQ(form->currentCode(), code);
}

// Runs one shift through its life in a form built directly, without launcher or menu: refused
// while empty, saved, kept while a student uses it, then deleted.
TEST_F(SchoolScreens, TheAuxiliaryRegistersKeepTheShifts)
{
    TdtmEscolar dm(nucleo());
    TfrmCadAuxiliaresEscolar form(nucleo(), dm, {u"WJX"_s, u"ANA"_s, u"000"_s}, TfrmCadAuxiliaresEscolar::Page::Shift);
    EXPECT_EQ(form.lblTitulo->text(), u"CADASTRO DE TURNO"_s);
    EXPECT_EQ(form.pages->count(), 1);
    TfrmCadAuxiliaresEscolar::Editor& e = form.editor(TfrmCadAuxiliaresEscolar::Page::Shift);
    // Counts are taken relative to this one, so the test does not depend on shifts that may
    // already be in the database.
    const int before = int(e.rows.size());
    form.newRow(e);
    const int id = e.code->text().toInt();
    // the code shown is the form's own: the next one asked for is another
    EXPECT_EQ(dm.NextShiftId(), id + 1);
    responder->clear();
    // The refusal leaves the entry open, so the same editor can be completed and confirmed below.
    EXPECT_FALSE(form.confirm(e));
    EXPECT_EQ(responder->lastText(), u"Descrição de Turno não deve ser vazia!"_s);
    e.description->setText(u"NOITE"_s);
    ASSERT_TRUE(form.confirm(e));
    EXPECT_EQ(int(e.rows.size()), before + 1);
    EXPECT_EQ(value(u"select desTurnoEnsino from tbEscolarTurnoEnsino where idTurnoEnsino = ?"_s, {id}).toString(), u"NOITE"_s);
    // a shift some student has cannot be deleted
    sql(u"update Clientes set EscolarTurnoEnsino = ?"_s, {id});
    // Ana now has the new shift. The yes is there for a question about deleting; the last text
    // must nevertheless be the refusal.
    responder->yes();
    form.remove(e);
    EXPECT_EQ(responder->lastText(), u"Já existem Alunos neste Turno, exclua-os primeiro."_s);
    sql(u"update Clientes set EscolarTurnoEnsino = null"_s);
    responder->yes();
    // With the student's shift set back to null the same call succeeds, and the row count returns
    // to where it began.
    form.remove(e);
    EXPECT_EQ(int(e.rows.size()), before);
}

// The period register opened from the student register's "..." by keys:
// Enter walks from the description to the grade and the years, and leaving
// the last year lower than the first is refused there, the focus kept, and
// nothing saved.
TEST_F(SchoolScreens, ThePeriodRegisterWalksByEnterAndRefusesTheYearsOnLeaving)
{
    gradePeriodAndShift();
    // Counted beforehand so that the end of the test can show that nothing was added.
    const int periods = value(u"select count(*) from tbEscolarPeriodoGrauEnsino"_s).toInt();
    QStringList trail;
    bool opened = false;
    pickers::shower() = [&](QDialog& d) {
        auto* aux = qobject_cast<TfrmCadAuxiliaresEscolar*>(&d);
        ASSERT_TRUE(aux) << d.objectName().toStdString();
        // The "..." buttons lead to different registers. Any but the period's returns here
        // unshown, and the loop at the end goes on to the next button.
        if (aux->lblTitulo->text() != u"CADASTRO DE PERÍODO"_s)
            return;
        opened = true;
        d.show();
        // focusWidget() reports on the active window, so the dialog is made active and its events
        // handled before any focus is checked.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        TfrmCadAuxiliaresEscolar::Editor& e = aux->editor(TfrmCadAuxiliaresEscolar::Page::Period);
        QTest::mouseClick(e.novo, Qt::LeftButton);
        QCoreApplication::processEvents();
        // A new row starts in the description; the key presses that follow depend on it, hence the
        // fatal check.
        ASSERT_EQ(QApplication::focusWidget(), e.description);
        QTest::keyClicks(e.description, u"2o ciclo"_s);
        QTest::keyClick(e.description, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), e.grade);
        QTest::keyClick(e.grade, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), e.firstYear);
        EXPECT_EQ(e.firstYear->text(), u"0"_s);
        // The box already holds "0". Selecting it makes the typed 6 replace it instead of being
        // added to it.
        e.firstYear->selectAll();
        QTest::keyClicks(e.firstYear, u"6"_s);
        QTest::keyClick(e.firstYear, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), e.lastYear);
        e.lastYear->selectAll();
        // 5 is lower than the first year, 6, which is what leaving the box by Enter must refuse.
        QTest::keyClicks(e.lastYear, u"5"_s);
        responder->clear();
        QTest::keyClick(e.lastYear, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->texts(), QStringList{u"Ano Final menor que o Ano Inicial!"_s});
        // The focus stays on the wrong value, so the user cannot walk past it.
        EXPECT_EQ(QApplication::focusWidget(), e.lastYear);
        // an empty description is refused on leaving it
        e.lastYear->setText(u"9"_s);
        // The last year was raised to 9 first, so the years are in order and the empty description
        // is the only thing left to refuse.
        e.description->setFocus();
        e.description->clear();
        responder->clear();
        QTest::keyClick(e.description, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->texts(), QStringList{u"Descrição de Período não deve ser vazia!"_s});
        EXPECT_EQ(QApplication::focusWidget(), e.description);
        QTest::mouseClick(e.cancelar, Qt::LeftButton);
        d.reject();
    };
    const std::unique_ptr<QDialog> dialog(customerforms::CreateCustomerForm(nucleo(), u"0000000012"_s));
    auto* form = qobject_cast<TfrmClienteEscola*>(dialog.get());
    ASSERT_TRUE(form);
    form->show();
    // Editing has to be on before the loop, which passes over disabled buttons.
    form->editar();
    // Tries the "..." buttons one after another until the period register has opened; the flag
    // keeps any further one from being clicked.
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == u"..."_s && !opened && b->isEnabled())
            b->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(value(u"select count(*) from tbEscolarPeriodoGrauEnsino"_s).toInt(), periods);
}

// Settles two fees in a single dialog and checks what comes of each: its status, its cash movement
// and its printed voucher.
TEST_F(SchoolScreens, F8InTheStudentRegisterSettlesTheFeeAndPrintsItsVoucher)
{
    // Takes the place of the printer and records the print jobs, so they can be examined and no
    // paper is used. The previous output is put back at the end, as the installed one is shared by
    // the whole program.
    auto output = std::make_shared<RecordingPageOutput>();
    const auto previous = report::installPageOutput(output);
    TdtmEscolar dm(nucleo());
    TdtmEscolar::FeeRange r;
    r.company = u"0001"_s;
    r.student = u"0000000012"_s;
    r.monthlyValue = Money::fromUnits(200);
    // January and February give two fees of 200 each.
    r.startMonth = 1;
    r.endMonth = 2;
    r.startYear = r.endYear = today.year();
    dm.GenerateMonthlyFees(r, u"WJX"_s, u"ANA"_s);

    int dialogs = 0;
    pickers::shower() = [&](QDialog& d) {
        auto* s = qobject_cast<TfrmBaixarPagtoEscolar*>(&d);
        ASSERT_TRUE(s);
        ++dialogs;
        d.show();
        finui::setKey(s->cbPag, u"007"_s);
        // The amount is asked of the dialog's own rules, so the test need not work out what the
        // two fees come to.
        leave(s->edtVlrPago, s->rules().EnterAmountPaid());
        s->cmdok->click();
    };
    const std::unique_ptr<QDialog> dialog(customerforms::CreateCustomerForm(nucleo(), u"0000000012"_s));
    auto* form = qobject_cast<TfrmClienteEscola*>(dialog.get());
    ASSERT_TRUE(form);
    form->show();
    form->tabDados->setCurrentIndex(3);
    // Fatal, since the selection below addresses rows 0 and 1.
    ASSERT_EQ(form->grdReceber->rowCount(), 2);
    form->grdReceber->selectInOrder({0, 1});
    // NoUpdate moves the current cell without touching the selection; an ordinary setCurrentCell()
    // would replace the two chosen rows with its own choice.
    form->grdReceber->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    key(form->grdReceber, Qt::Key_F8);
    // One dialog for both fees, yet two settled rows and two cash movements.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(value(u"select count(*) from tbContas01 where Status = 1"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaEmpresa"_s).toInt(), 2);
    // one voucher per fee (checkoutColuna off)
    ASSERT_EQ(output->jobs.size(), 2);
    EXPECT_TRUE(textsOf(output->jobs[0].doc).contains(u"COMPROVANTE DE PAGAMENTO"_s));
    // the narrow voucher goes straight to the printer chosen, one copy
    for (const RecordingPageOutput::Job& job : output->jobs) {
        EXPECT_FALSE(job.preview);
        EXPECT_EQ(job.copies, 1);
        EXPECT_EQ(job.printer, output->chosenPrinter);
    }
    // Two fees of 200 make 400, and the label is up to date without the tab being opened again.
    EXPECT_TRUE(form->lblPago->text().contains(u"400,00"_s)) << form->lblPago->text().toStdString();
    // nothing open: F8 does nothing
    key(form->grdReceber, Qt::Key_F8);
    // The count has not moved, so the second F8 opened no dialog.
    EXPECT_EQ(dialogs, 1);
    report::installPageOutput(previous);
}

// Fills in the fee entry as a user would, by arrows, registration number and leaving fields, and
// then counts the fees that the chosen months produced.
TEST_F(SchoolScreens, InsertInTheSchoolListChargesAStudentOverARangeOfMonths)
{
    // Sets Ana's monthly value to 350,50 (35050 cents) and her discount to 20, which the dialog
    // should pick up by itself.
    sql(u"update Clientes set EscolarVlrMensalidade = ?, EscolarDescMensalidade = ?"_s,
        {QVariant::fromValue(Money::fromCents(35050)), QVariant::fromValue(Money::fromUnits(20))});
    QStringList seen;
    pickers::shower() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmcontaReceberEscolar*>(&d);
        ASSERT_TRUE(e);
        d.show();
        EXPECT_EQ(finui::keyOf(e->cbemp), u"0001"_s);
        // The months open with two digits, as "01" and "12", while the arrows write them plain:
        // one step up from "01" gives "2".
        EXPECT_EQ(e->edtMesIni->text(), u"01"_s);
        EXPECT_EQ(e->edtMesFim->text(), u"12"_s);
        // the arrows step the months and years within their ranges
        const auto arrow = [](QWidget* pair, const char* which) { return pair->findChild<QToolButton*>(QString::fromLatin1(which)); };
        arrow(e->UpMesIni, "up")->click();
        EXPECT_EQ(e->edtMesIni->text(), u"2"_s);
        arrow(e->UpMesFim, "up")->click();
        EXPECT_EQ(e->edtMesFim->text(), u"12"_s) << "December is the last month";
        const QString year = e->edtAnoFim->text();
        // Sets the year at the top of its range: up must leave 2050 alone, and down must still
        // work and give 2049.
        e->edtAnoFim->setText(u"2050"_s);
        arrow(e->UpANOFim, "up")->click();
        EXPECT_EQ(e->edtAnoFim->text(), u"2050"_s);
        arrow(e->UpANOFim, "down")->click();
        EXPECT_EQ(e->edtAnoFim->text(), u"2049"_s);
        // Puts the original year back, so that both ends of the range lie in the same year again.
        e->edtAnoFim->setText(year);
        // a registration number nobody has clears the student
        responder->clear();
        leave(e->edtMatricula, u"999"_s);
        seen << responder->lastText();
        EXPECT_TRUE(finui::keyOf(e->cbAluno).isEmpty());
        // The short number is matched to the ten-character code 0000000012.
        leave(e->edtMatricula, u"12"_s);
        EXPECT_EQ(finui::keyOf(e->cbAluno), u"0000000012"_s);
        // The helper above takes only a QLineEdit, so leaving the combo box is sent by hand; this
        // is what brings in the monthly value.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(e->cbAluno, &out);
        EXPECT_EQ(e->edtVlrMensal->text(), u"350,50"_s);
        // March to December, both included, is 12 - 3 + 1 = 10 fees.
        e->edtMesIni->setText(u"3"_s);
        e->edtMesFim->setText(u"12"_s);
        e->cmdsalvarClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    const bool shown = fromMenu<TfrmListaContasReceberEscola>(3005, [&](TfrmListaContasReceberEscola& list) {
        key(list.grid, Qt::Key_Insert);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(seen, QStringList{u"MÁTRICULA NÃO LOCALZIADA!"_s});
    EXPECT_EQ(value(u"select count(*) from tbContas01"_s).toInt(), 10);
    // The ten fees belong to one title, which carries their number.
    EXPECT_EQ(value(u"select qtdParc from tbContas00"_s).toInt(), 10);
    // The discount came from the student's record without being typed; one of the fees is read to
    // show that it was stored.
    EXPECT_EQ(Money::fromDb(value(u"select Desconto from tbContas01 where NumParc = '03'"_s)), Money::fromUnits(20));
    // One log entry stands for the whole range, not one for each fee.
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Ins. Mensalidade - Aluno: 0000000012%'"_s).toInt(), 1);
}

// A school whose store already has customers of its own numbering (store 01:
// "01" and eight digits): a new student takes the store's next number, ten
// characters as the column holds, and is saved under it; the next one
// follows it.
TEST_F(SchoolScreens, ANewStudentFollowsTheStoresCustomerNumbers)
{
    // The highest number of store 01 is now 41. Ana's code does not begin with 01, so it plays no
    // part in the next number, 0100000042.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000041"_s}, {u"Nomcli"_s, u"CLIENTE DA LOJA"_s}});
    gradePeriodAndShift();
    const std::unique_ptr<QDialog> dialog(customerforms::CreateCustomerForm(nucleo(), u"0000000012"_s));
    auto* form = qobject_cast<TfrmClienteEscola*>(dialog.get());
    ASSERT_TRUE(form);
    form->show();
    form->novo();
    EXPECT_EQ(form->lblcod->text(), u"0100000042"_s);
    // the student's boxes filled and the record confirmed
    const auto saveStudent = [&](const QString& name, const QString& parent, const QString& cpf) {
        // Chosen again for each student, because novo() starts a fresh record.
        pickGradePeriodAndShift(*form);
        form->dbnome->setText(name);
        form->TXTNOMFAN->setText(parent);
        form->txtcpf->setText(cpf);
        form->txtDiaVencimento->setText(u"10"_s);
        form->txtEscolarAnoEnsino->setText(u"2"_s);
        // Emptied first, so that the texts printed when a save fails belong to that save.
        responder->clear();
        return form->confirmar();
    };
    ASSERT_TRUE(saveStudent(u"BIA ALUNA"_s, u"JOSE PAI"_s, u"52998224725"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = '0100000042'"_s).toString(), u"BIA ALUNA"_s);
    // The first student was saved as 42, so 43 follows. It is only shown at this point; no row in
    // Clientes has it yet.
    form->novo();
    EXPECT_EQ(form->lblcod->text(), u"0100000043"_s);
    // meanwhile the customer register saves a customer of the store: it takes
    // the number after the one the student register shows
    const QString customer = Tdmclientes(nucleo()).InsertWithNextStoreCode(u"01"_s, [&](const QString& code) {
        // InsertWithNextStoreCode() hands over the number it chose, and the row is written under
        // it inside the callback.
        db::exec(nucleo().conexao().GetAdoConnection(), u"INSERT INTO Clientes (Codcli, Nomcli) VALUES (?, ?)"_s,
                 {code, u"OUTRO CLIENTE"_s});
    });
    // The customer gets 44 and not 43, so the number on the student form is held even before it is
    // saved.
    EXPECT_EQ(customer, u"0100000044"_s);
    ASSERT_TRUE(saveStudent(u"CAIO ALUNO"_s, u"ANA MAE"_s, u"11144477735"_s)) << responder->texts().join(u" | "_s).toStdString();
    // The student is saved under the number shown from the start, although a higher one was stored
    // in between.
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = '0100000043'"_s).toString(), u"CAIO ALUNO"_s);
}
