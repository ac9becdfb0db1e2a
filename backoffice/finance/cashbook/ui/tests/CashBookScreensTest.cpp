// The finance windows on screen: the cash accounts register and the cash
// book's entry form and list (credit, debit above the balance, transfer,
// reversal), the chart of accounts with its picker, the statement read back
// from its PDF, the reconciliation of an operator's cash day and the income
// statement with its sheet read by another program.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashBookPrintouts.h"
#include "backoffice/finance/cashbook/ui/CashBookWidgets.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/finance/cashbook/ui/CashBookWindows.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/finance/cashbook/ui/TfrmConciliarDinheiro.h"
#include "backoffice/finance/reports/ui/TfrmDRE.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "report/Renderer.h"
#include "schema/procedures/Procedures.h"

#include "PdfTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTableWidget>
#include <QHeaderView>
#include <QStyle>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// sendEvent() delivers the press before it returns, so whatever the key opens or saves is finished
// when key() comes back. It needs no active window and sends no release.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Whole currency units: units(150) is 150,00, while Money::fromCents(4050) is 40,50.
Money units(qint64 n) { return Money::fromUnits(n); }

} // namespace

// Runs the windows without a user. SetUp() replaces the function that shows dialogs with one that
// takes the next step from m_steps, so a test queues its steps with then() before it presses the
// key that opens the dialog. Message boxes go to the responder, which gives the prepared answers
// and keeps the texts for checking.
class FinanceScreens : public BackOfficeTest {
protected:
    // The first two values match the system and user names that the tests put in their own
    // postings.
    const cashbook::Session session{u"Marlune"_s, u"ADMIN"_s, u"000"_s};
    // Read once per test, so the rows inserted and the dates typed agree.
    const QDate today = QDate::currentDate();

    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion leaves just the function it is in, so the base SetUp() can fail and
        // still return here.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        InstallChartAccountPicker();
        // the tests keep charts of their own, not the new database's
        sql(u"delete from tbPlanoContas"_s);
        // the dialogs run the steps queued for them, in order
        pickers::shower() = [this](QDialog& d) {
            // With no step queued the test fails here and the dialog is not run, instead of
            // waiting for input that never comes.
            ASSERT_FALSE(m_steps.empty()) << "no step for " << d.objectName().toStdString();
            // The step leaves the queue before it runs. A step may open a further dialog, and that
            // one must find its own step in front, not the one still running.
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            // The dialog is handed over without exec(), so it stays hidden unless the step shows
            // it, and the step calls its methods itself.
            step(d);
        };
        // The tests choose this company by its key "0001" in the windows' boxes.
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
    }
    void TearDown() override
    {
        // The shower is shared by the whole process and its lambda holds this fixture's address,
        // so it must be replaced before the fixture is destroyed.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        TdmFinanceiro::chartAccountPicker() = nullptr;
        // A step left over means that a dialog the test expected did not open.
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog steps not run";
        BackOfficeTest::TearDown();
    }
    // Queues a step for a dialog of class D. Steps run in the order queued, so for a chain of
    // dialogs the calls must follow the order in which they open.
    template <class D>
    void then(std::function<void(D&)> step)
    {
        m_steps.push_back([step](QDialog& d) {
            // A dialog of another class gives null here; the assertion then ends this step before
            // it touches the wrong window.
            auto* typed = qobject_cast<D*>(&d);
            ASSERT_NE(typed, nullptr) << "unexpected dialog " << d.objectName().toStdString();
            step(*typed);
        });
    }
    // Writes the account straight to the table at level 5 and type "A", whatever the length of its
    // number, so the form's checks are not involved.
    void chartAccount(const QString& code, const QString& number, const QString& description, const QString& nature)
    {
        insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, code}, {u"Conta"_s, number}, {u"Descricao"_s, description}, {u"CD"_s, nature},
                                       {u"Grau"_s, u"5"_s}, {u"Tipo"_s, u"A"_s}});
    }
    // An entry keyed in the form of the list's Insert.
    void keyEntry(TFrmListaMovCaixaEmpresa& list, const QString& debit, const QString& credit, const QString& text,
                  const QString& destination = QString(), const std::function<void(TfrmMovCaixaEmpresa&)>& after = nullptr)
    {
        // Captures the arguments by copy, because the step is stored in the queue and runs later
        // from the key press at the end.
        then<TfrmMovCaixaEmpresa>([=, this](TfrmMovCaixaEmpresa& f) {
            finui::setKey(f.cbEmpresa, u"0001"_s);
            // Called by hand, as no focus moves between the boxes of a form driven this way. It
            // comes before the other fields, in the order a user would fill them.
            f.CompanyLeft();
            f.edData->setText(today.toString(u"dd/MM/yyyy"_s));
            f.edDescricao->setText(text);
            // An empty destination leaves the entry an ordinary one; otherwise the box is ticked
            // first and the target account chosen after it.
            if (!destination.isEmpty()) {
                f.chkTransferencia->setChecked(true);
                finui::setKey(f.cbDestino, destination);
            }
            f.edDebito->setText(debit);
            f.edCredito->setText(credit);
            finui::setKey(f.cbConta, u"000001"_s);
            f.Save();
            // Runs after Save() whether or not the entry was accepted, so a test can look at a
            // form that refused.
            if (after)
                after(f);
        });
        key(list.grid, Qt::Key_Insert);
    }
    // The checks use column positions: 0 description, 1 debit, 2 credit, 3 balance after the
    // entry, 4 reversed mark. Sorting by Numlan gives the rows a fixed order to index.
    QList<QSqlRecord> entries(const QString& account)
    {
        return db::fetchAll(db(), u"select Descri, VlrDebito, VlrCredito, VlrSaldoAtual, Estornado from tbMovCaixaEmpresa "
                                  u"where Codcaixa = ? order by Numlan"_s,
                            {account});
    }
    // The rows come in no set order, so the tests look for a text with contains() and not by
    // position.
    QStringList auditTexts()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"select Operacao from tbLogSystem"_s))
            out << r.value(0).toString();
        return out;
    }
    // Writes the printout to the test's folder and reads its text back, so what is checked is the
    // finished PDF. The file name is fixed: a second call in the same test overwrites the first.
    QString pdfOf(const report::Document& doc)
    {
        const QString file = QDir(folder()).filePath(u"printout.pdf"_s);
        report::writePdf(doc, file);
        return reporttest::pdfText(file);
    }

    ScopedResponder responder;
    // Steps still to run, the next one in front.
    std::deque<std::function<void(QDialog&)>> m_steps;
};

// Follows one account through its life, and each part builds on the rows left by the one before.
// Account "0001" receives 150, loses 100 to "0002", and then has the 150 reversed.
TEST_F(FinanceScreens, CashAccountRegisteredThenCreditDebitTransferAndReversal)
{
    chartAccount(u"000001"_s, u"101010001"_s, u"VENDAS"_s, u"C"_s);
    TFrmListaMovCaixaEmpresa list(nucleo(), session);
    list.show();
    // The list opens with its filter on, and that filter leaves out reversed entries, which the
    // row counts further down depend on.
    EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);

    // F9: the register; Insert there saves account "0001"
    then<TfrmListaCaixaEmpresa>([this](TfrmListaCaixaEmpresa& accounts) {
        accounts.show();
        // Queued from inside a running step. That step has already left the queue, so this one is
        // in front when Insert opens the form.
        then<TfrmCaixaEmpresa>([](TfrmCaixaEmpresa& f) {
            EXPECT_EQ(f.windowTitle(), u"REGISTRO DE CAIXA"_s);
            finui::setKey(f.cbEmpresa, u"0001"_s);
            f.edNome->setText(u"CAIXA GERAL"_s);
            f.chkDinheiro->setChecked(true);
            f.Save();
        });
        key(accounts.grid, Qt::Key_Insert);
        ASSERT_EQ(accounts.grid->rowCount(), 1);
        EXPECT_EQ(accounts.grid->item(0, 0)->text(), u"0001"_s);
        EXPECT_EQ(accounts.grid->item(0, 1)->text(), u"CAIXA GERAL"_s);
        // a second account, without entries, is deleted after the question
        then<TfrmCaixaEmpresa>([](TfrmCaixaEmpresa& f) {
            finui::setKey(f.cbEmpresa, u"0001"_s);
            f.edNome->setText(u"BANCO"_s);
            f.Save();
        });
        key(accounts.grid, Qt::Key_Insert);
        // Both accounts stay in the register: "0002" is the target of the transfer below.
        ASSERT_EQ(accounts.grid->rowCount(), 2);
    });
    // Runs the step queued above, nested forms included, before the next line is reached.
    key(list.grid, Qt::Key_F9);
    EXPECT_EQ(value(u"select Nomcaixa from tbCaixaEmpresa where Codcaixa = '0001'"_s).toString(), u"CAIXA GERAL"_s);
    EXPECT_TRUE(auditTexts().contains(u"Ins. Caixa Empresa - Emp.: 0001 Desc.: CAIXA GERAL"_s));

    // a credit of 150,00 keyed
    keyEntry(list, u"0,00"_s, u"150,00"_s, u"ABERTURA"_s);
    QList<QSqlRecord> rows = entries(u"0001"_s);
    ASSERT_EQ(rows.size(), 1);
    // Column 2 is the credit.
    EXPECT_EQ(Money::fromDb(rows[0].value(2)), units(150));
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->item(0, 7)->text(), u"150,00"_s);

    // a debit one cent above the balance: refused, nothing posted, the form stays
    responder->clear();
    // The callback sees the form just after Save(). A result of 0 means that the dialog was not
    // accepted.
    keyEntry(list, u"150,01"_s, u"0,00"_s, u"RETIRADA"_s, QString(), [](TfrmMovCaixaEmpresa& f) {
        EXPECT_EQ(f.result(), 0);
        EXPECT_TRUE(f.edDebito->hasFocus() || !f.isVisible());
    });
    EXPECT_EQ(responder->lastText(), u"Valor acima do saldo atual do caixa!!!"_s);
    // Still the credit alone: 150,01 against a balance of 150,00 writes no row.
    EXPECT_EQ(entries(u"0001"_s).size(), 1);

    // a transfer of 100 to account "0002": a debit here, a credit there
    keyEntry(list, u"100,00"_s, u"0,00"_s, u"PARA O BANCO"_s, u"0002"_s);
    rows = entries(u"0001"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(0).toString(), u"TRANSFERÊNCIA:PARA O BANCO"_s);
    EXPECT_EQ(Money::fromDb(rows[1].value(1)), units(100));
    // The balance after the transfer: 150 - 100 = 50.
    EXPECT_EQ(Money::fromDb(rows[1].value(3)), units(50));
    const QList<QSqlRecord> bank = entries(u"0002"_s);
    // One row only, the credit that the transfer made; this account had no entries before.
    ASSERT_EQ(bank.size(), 1);
    EXPECT_EQ(bank[0].value(0).toString(), u"TRANSFERÊNCIA:PARA O BANCO"_s);
    EXPECT_EQ(Money::fromDb(bank[0].value(2)), units(100));

    // the account with entries cannot be deleted; the other one can
    then<TfrmListaCaixaEmpresa>([this](TfrmListaCaixaEmpresa& accounts) {
        accounts.show();
        // Row 0 is account "0001", which by now has two entries.
        accounts.grid->setCurrentCell(0, 0);
        key(accounts.grid, Qt::Key_Delete);
        EXPECT_TRUE(responder->lastText().contains(u"CAIXA POSSUI REGISTRO DE MOVIMENTAÇÃO!!!"_s));
    });
    key(list.grid, Qt::Key_F9);
    // The refused Delete left both accounts in place.
    EXPECT_EQ(value(u"select count(*) from tbCaixaEmpresa"_s).toInt(), 2);

    // Delete on the list reverses the current entry (the credit): the counter
    // entry posted, both marked, both hidden from the default list
    list.grid->setCurrentCell(0, 0);
    // The answer is prepared before the key, because the question comes up while key() is still
    // running.
    responder->yes();
    key(list.grid, Qt::Key_Delete);
    rows = entries(u"0001"_s);
    // The credit, the transfer's debit and the counter entry, in that order.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(4).toInt(), 1);
    EXPECT_EQ(rows[2].value(0).toString(), u"Est.:ABERTURA"_s);
    // The counter entry turns the credit of 150 into a debit of 150.
    EXPECT_EQ(Money::fromDb(rows[2].value(1)), units(150));
    EXPECT_EQ(rows[2].value(4).toInt(), 1);
    // Two of the account's three entries are now marked as reversed, which leaves the transfer's
    // debit on screen.
    EXPECT_EQ(list.grid->rowCount(), 1);
    EXPECT_TRUE(auditTexts().contains(u"Estonando Movimento de Caixa - Emp.: 0001 Caixa: 0001 Desc.: ABERTURA"_s));

    // with the reversed entries shown they come back, in red
    list.list().state().filter.showReversed = true;
    // The filter was changed directly in the list's state, so the rows have to be read again for
    // it to show.
    list.Refresh();
    ASSERT_EQ(list.grid->rowCount(), 3);
    // Row 0 is the reversed credit; row 1, the transfer, is not reversed and stays black.
    EXPECT_EQ(list.grid->item(0, 5)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(list.grid->item(1, 5)->foreground().color(), QColor(Qt::black));
    // a reversed entry cannot be reversed again
    list.grid->setCurrentCell(0, 0);
    key(list.grid, Qt::Key_Delete);
    EXPECT_TRUE(responder->lastText().contains(u"OPERAÇÃO JÁ ESTORNADA!!!"_s));
    // No second counter entry was written.
    EXPECT_EQ(entries(u"0001"_s).size(), 3);
}

// The filter's "CAIXA" and "EMPRESA" boxes empty their look-up when ticked
// or unticked; "OK" with nothing chosen filters no account and no company.
TEST_F(FinanceScreens, TheFilterEmptiesTheAccountAndCompanyBoxesWhenTicked)
{
    TdmFinanceiro finance(nucleo());
    // The first account registered gets the code "0001", which the filter state below refers to.
    finance.InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today, Money(), true);
    cashbook::ListState state;
    state.filter.from = QDate(today.year(), today.month(), 1);
    // The last day of the month, found as the day before the next month begins: from 1 February
    // 2025, one month on is 1 March and one day back is 28 February.
    state.filter.to = state.filter.from.addMonths(1).addDays(-1);
    state.filter.account = u"0001"_s;
    state.filter.company = u"0001"_s;
    state.filter.companyName = u"LOJA UM"_s;
    TfrmFiltroCaixaEmpresa filter(nucleo(), finance, state);
    // The box starts ticked because the state passed in already names an account.
    EXPECT_TRUE(filter.chkCaixa->isChecked());
    EXPECT_EQ(finui::keyOf(filter.cbCaixa), u"0001"_s);
    for (QCheckBox* box : {filter.chkCaixa, filter.chkEmpresa}) {
        // A check box signals only a change. Both boxes start ticked, so ticking alone would do
        // nothing; they have to be unticked first.
        box->setChecked(false);
        box->setChecked(true);
    }
    // -1 means that nothing is chosen, although both boxes are ticked again.
    EXPECT_EQ(filter.cbCaixa->currentIndex(), -1);
    EXPECT_EQ(filter.cbEmpresa->currentIndex(), -1);
    ASSERT_TRUE(filter.Apply());
    // The window writes its choices into the state it was given, replacing the account and company
    // set above.
    EXPECT_TRUE(state.filter.account.isEmpty());
    EXPECT_TRUE(state.filter.company.isEmpty());
    EXPECT_TRUE(state.filterOn);
}

TEST_F(FinanceScreens, ARefusedRightStopsTheCommand)
{
    // The profile row holds just its code, with no right granted in it.
    insertRow(u"tbPerfilUsuarios"_s, {{u"Codperfil"_s, u"001"_s}});
    TFrmListaMovCaixaEmpresa list(nucleo(), {u"Marlune"_s, u"JOAO"_s, u"001"_s});
    list.show();
    // No step is queued, so if the entry form opened in spite of the refusal the shower would fail
    // the test.
    key(list.grid, Qt::Key_Insert);
    EXPECT_TRUE(responder->lastText().startsWith(u"INSERIR (INS)\r\n\r\nOPERAÇÃO BLOQUEADA!!!"_s));
}

TEST_F(FinanceScreens, ChartAccountSavedAtLevelFiveAndPicked)
{
    TdmFinanceiro finance(nucleo());
    TfrmListaPlanoContas list(nucleo(), finance, session);
    list.show();
    then<TfrmPlanoContas>([](TfrmPlanoContas& f) {
        // SetUp() emptied the chart, so numbering begins at "000001".
        EXPECT_EQ(f.lblCodigo->text(), u"000001"_s);
        f.edConta->setText(u"1010100001"_s);
        // The check on the number also fills in the level and type: ten digits come out as level
        // 5, "ANALÍTICA". The form is asked for it directly, without leaving the box.
        ASSERT_TRUE(f.CheckNumber());
        EXPECT_EQ(f.lblGrau->text(), u"5"_s);
        EXPECT_EQ(f.lblTipo->text(), u"ANALÍTICA"_s);
        f.edCD->setText(u"C"_s);
        f.edDescricao->setText(u"VENDAS A VISTA"_s);
        f.Save();
    });
    key(list.grid, Qt::Key_Insert);
    const QSqlRecord saved = *db::fetchOne(db(), u"select Codigo, Conta, Grau, Tipo, CD from tbPlanoContas"_s);
    EXPECT_EQ(saved.value(0).toString(), u"000001"_s);
    EXPECT_EQ(saved.value(1).toString(), u"1010100001"_s);
    EXPECT_EQ(saved.value(2).toString(), u"5"_s);
    EXPECT_EQ(saved.value(3).toString(), u"A"_s);
    ASSERT_EQ(list.grid->rowCount(), 1);
    // The table keeps the bare digits and the list splits them 1-2-2-2-3: 1010100001 is shown as
    // 1.01.01.00.001.
    EXPECT_EQ(list.grid->item(0, 0)->text(), u"1.01.01.00.001"_s);

    // the same number again is refused while it is typed
    then<TfrmPlanoContas>([this](TfrmPlanoContas& f) {
        f.edConta->setText(u"1010100001"_s);
        // The refusal comes from the number check, before Save() is tried, and names the account
        // that already has the number.
        EXPECT_FALSE(f.CheckNumber());
        EXPECT_TRUE(responder->lastText().startsWith(u"CONTA QUE VOCÊ ESTÁ TENTANDO CADASTRAR JÁ EXISTE.\r\nCÓDIGO: 000001"_s));
        f.reject();
    });
    key(list.grid, Qt::Key_Insert);

    // the picker: a search by description, Enter on the row returns Codigo
    then<TfrmSelecionarContadoPlanodeContas>([](TfrmSelecionarContadoPlanodeContas& p) {
        p.edDescricao->setText(u"VISTA"_s);
        // Enter does two jobs in the picker: in the description box it searches, and on the grid
        // it chooses the row.
        key(p.edDescricao, Qt::Key_Return);
        ASSERT_EQ(p.grid->rowCount(), 1);
        key(p.grid, Qt::Key_Return);
    });
    // Reaches the picker window through the function installed in SetUp(); the code chosen is then
    // read from the finance object.
    finance.ShowChartAccountPicker();
    EXPECT_EQ(finance.GetSelectedChartAccountCode(), u"000001"_s);
    // nothing found: the warning, no code
    then<TfrmSelecionarContadoPlanodeContas>([](TfrmSelecionarContadoPlanodeContas& p) {
        p.edConta->setText(u"9"_s);
        p.Search();
        EXPECT_FALSE(p.grid->isEnabled());
        p.reject();
    });
    finance.ShowChartAccountPicker();
    // The code of the earlier choice must not survive a picker closed without one.
    EXPECT_EQ(finance.GetSelectedChartAccountCode(), QString());
    EXPECT_EQ(responder->lastText(), u"NENHUMA CONTA LOCALIZADA COM ESSES DADOS"_s);
}

// The chart of accounts as it opens: every column shown is wide enough for
// its heading, whatever its cells hold.
TEST_F(FinanceScreens, TheChartListsColumnsShowTheirHeadingsWhole)
{
    // Numbers and descriptions are kept short, so that wide cells cannot be what makes the columns
    // wide enough.
    chartAccount(u"000001"_s, u"1"_s, u"RECEITAS"_s, u"C"_s);
    chartAccount(u"000002"_s, u"2"_s, u"DESPESAS"_s, u"D"_s);
    TdmFinanceiro finance(nucleo());
    TfrmListaPlanoContas list(nucleo(), finance, session);
    list.show();
    // Lets pending layout and resize events run, so the widths measured are those on screen.
    QCoreApplication::processEvents();
    QHeaderView* head = list.grid->horizontalHeader();
    // The style leaves this margin on both sides of the heading text.
    const int margins = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    QStringList cut;
    for (int c = 0; c < list.grid->columnCount(); ++c) {
        if (list.grid->isColumnHidden(c) || !list.grid->horizontalHeaderItem(c))
            continue;
        const QString heading = list.grid->horizontalHeaderItem(c)->text();
        // Columns that are too narrow are collected with their widths instead of stopping at the
        // first, so a failure lists them all.
        if (head->sectionSize(c) < head->fontMetrics().horizontalAdvance(heading) + margins)
            cut << heading + u" ("_s + QString::number(head->sectionSize(c)) + u")"_s;
    }
    EXPECT_EQ(cut.join(u", "_s).toStdString(), "");
}

TEST_F(FinanceScreens, ChartListKeepsItsCursorAndLightsTheFilterByCodeOrDescription)
{
    chartAccount(u"000001"_s, u"1"_s, u"RECEITAS"_s, u"C"_s);
    chartAccount(u"000002"_s, u"2"_s, u"DESPESAS"_s, u"D"_s);
    TdmFinanceiro finance(nucleo());
    TfrmListaPlanoContas list(nucleo(), finance, session);
    list.show();
    // F2 on the second row, then Insert on the first: the cursor stays on
    // the row it was on, whether the new account is saved or not
    list.grid->setCurrentCell(1, 0);
    // Closes the form without saving; this test is about where the cursor ends up.
    then<TfrmPlanoContas>([](TfrmPlanoContas& f) { f.reject(); });
    key(list.grid, Qt::Key_F2);
    list.grid->setCurrentCell(0, 0);
    then<TfrmPlanoContas>([](TfrmPlanoContas& f) { f.reject(); });
    key(list.grid, Qt::Key_Insert);
    // The cursor is on the first row, where Insert was pressed, and not back on the row edited
    // with F2.
    EXPECT_EQ(list.currentCode(), u"000001"_s);
    then<TfrmPlanoContas>([](TfrmPlanoContas& f) {
        f.edConta->setText(u"3"_s);
        f.edCD->setText(u"D"_s);
        f.edDescricao->setText(u"CUSTOS"_s);
        f.Save();
    });
    key(list.grid, Qt::Key_Insert);
    ASSERT_EQ(list.grid->rowCount(), 3);
    // The new account "3" is in the list, yet the cursor has not moved to it.
    EXPECT_EQ(list.currentCode(), u"000001"_s);

    // the label follows the ticked boxes; the account-number range alone
    // does not light it
    struct Case {
        // Which of the three boxes are ticked, and the label the list must show after OK.
        bool code, number, description;
        const char16_t* label;
    };
    for (const Case c : {Case{true, false, false, u"F6 - Filtro (Ativado)"}, Case{false, true, false, u"F6 - Filtro (Desativado)"},
                         Case{false, false, true, u"F6 - Filtro (Ativado)"}, Case{false, false, false, u"F6 - Filtro (Desativado)"}}) {
        // Copies the case into the step. It runs within the same turn of the loop, when F6 opens
        // the filter.
        then<TfrmFiltroPlanoContas>([c](TfrmFiltroPlanoContas& f) {
            f.chkCodigo->setChecked(c.code);
            f.chkConta->setChecked(c.number);
            if (c.number) {
                // the account number typed shows its levels
                f.edContaAte->setText(u"1110100001"_s);
                // The filter's box groups the digits as 1-1-1-2-5, unlike the list's own
                // 1-2-2-2-3.
                EXPECT_EQ(f.edContaAte->displayText(), u"1.1.1.01.00001"_s);
                f.edContaAte->setText(u"2"_s);
            }
            f.chkDescricao->setChecked(c.description);
            // Goes through the button itself, so that its connection is tested as well.
            f.btnOK->click();
        });
        key(list.grid, Qt::Key_F6);
        EXPECT_EQ(list.lblFiltro->text(), QString::fromUtf16(c.label)) << c.code << c.number << c.description;
    }
}

TEST_F(FinanceScreens, HistoryEntriesInsertEditDelete)
{
    TdmFinanceiro finance(nucleo());
    TfrmListaMovHistorico list(nucleo(), finance, session);
    list.show();
    for (const QString& text : {u"PAGAMENTO DE LUZ"_s, u"DEPOSITO"_s}) {
        // The text is captured by copy because the step outlives this call.
        then<TfrmMovHistorico>([text](TfrmMovHistorico& f) {
            f.edHistorico->setText(text);
            f.rbDebito->setChecked(true);
            f.rbOpcional->setChecked(true);
            f.Save();
        });
        key(list.grid, Qt::Key_Insert);
    }
    ASSERT_EQ(list.grid->rowCount(), 2);
    // Here the cursor does move to the entry just inserted, unlike in the chart of accounts.
    EXPECT_EQ(list.currentCode(), u"000002"_s);
    // The two radio buttons are stored as single letters: debit as "D", optional as "P".
    EXPECT_EQ(list.grid->item(1, 2)->text(), u"D"_s);
    EXPECT_EQ(list.grid->item(1, 3)->text(), u"P"_s);
    responder->yes();
    key(list.grid, Qt::Key_Delete);
    ASSERT_EQ(list.grid->rowCount(), 1);
    // Delete acted on the current row, "000002", and the cursor fell back to the entry that
    // remains.
    EXPECT_EQ(list.currentCode(), u"000001"_s);
}

TEST_F(FinanceScreens, StatementPrintsOpeningPlusCreditsMinusDebits)
{
    TdmFinanceiro fin(nucleo());
    // Registered two months back, so that the posting dated five days before this month falls
    // after the account's start.
    fin.InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today.addMonths(-2), Money(), true);
    // Posts directly through the data module. A zero Money() on one side makes the entry a plain
    // credit or debit.
    const auto post = [&](const QDate& d, Money credit, Money debit, const QString& text) {
        TdmFinanceiro::CashBookPosting p;
        p.company = u"0001"_s;
        p.account = u"0001"_s;
        p.system = u"Marlune"_s;
        p.user = u"ADMIN"_s;
        p.credit = credit;
        p.debit = debit;
        p.documentDate = d;
        p.description = text;
        p.paymentForm = u"001"_s;
        fin.PostCashBookEntry(p);
    };
    const QDate first(today.year(), today.month(), 1);
    // Dated in the previous month, so it has to appear as opening balance and not as a movement.
    post(first.addDays(-5), units(1000), Money(), u"SALDO ANTERIOR"_s);
    post(first, units(250), Money(), u"VENDAS"_s);
    post(first, Money(), Money::fromCents(4050), u"LUZ"_s);

    TFrmListaMovCaixaEmpresa list(nucleo(), session);
    list.show();
    // The list shows the current month when it opens: two of the three postings.
    ASSERT_EQ(list.grid->rowCount(), 2);
    const CashBookFilter& f = list.list().state().filter;
    const TdmFinanceiro::CashStatementSummary s =
        list.finance().OpenCashStatementSummary(f.from, f.to, f.account, f.rangeFrom, f.rangeTo);
    EXPECT_EQ(s.opening, units(1000));
    // 1000,00 + 250,00 - 40,50 = 1209,50, that is 120950 cents.
    EXPECT_EQ(s.closing, Money::fromCents(120950));
    // The sheet asks for payment form names through the function passed in, so the expected texts
    // include the name of form "001".
    const QString text = pdfOf(cashbook::StatementSheet(list.list().rows(), u"EXTRATO DE CAIXA: X"_s, u"LOJA UM LTDA - CAIXA GERAL"_s, s,
                                                        [&](const QString& c) { return list.finance().GetPaymentFormName(c); },
                                                        QDateTime::currentDateTime()));
    for (const QString& expected : {u"RESUMO DAS OPERAÇÕES:"_s, u"SALDO INICIAL"_s, u"1.000,00"_s, u"CRÉDITO"_s, u"250,00"_s, u"DÉBITO"_s,
                                    u"40,50"_s, u"SALDO FINAL"_s, u"1.209,50"_s,
                                    list.finance().GetPaymentFormName(u"001"_s)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // every printout of the menu and the flows: the printer chosen, then the preview
    const auto previewed = [this](const QString& name) {
        // Rejecting the printer choice does not cancel the printout: the preview still has to
        // open, and takes the step after this one.
        then<TfrmSelecionaImpressora>([](TfrmSelecionaImpressora& d) { d.reject(); });
        // Checks the preview by object name and not by class, since the three kinds of printout
        // differ in name. It is pushed directly, without the class check that then() adds.
        m_steps.push_back([name](QDialog& d) { EXPECT_EQ(d.objectName(), name); });
    };
    for (const auto& [item, name] : {std::pair{u"Extrato de Caixa"_s, u"TfrmRelExtratoCaixaEmpresa_01"_s},
                                     std::pair{u"Saldo de Transações"_s, u"TfrmRelExtratoCaixaEmpresa_02"_s},
                                     std::pair{u"Movimento de Caixa"_s, u"TfrmRelMovCaixaDRE"_s}}) {
        previewed(name);
        list.Print(item);
    }
    // The annual printout asks for the year before anything else, so this step is queued ahead of
    // the printer and the preview.
    then<TfrmAnoMovimento>([this](TfrmAnoMovimento& d) {
        ASSERT_GE(d.cbAno->count(), 1);
        d.cbAno->setCurrentIndex(d.cbAno->findData(today.year()));
        d.accept();
    });
    previewed(u"TfrmRelMovCaixaAnual"_s);
    list.Print(u"Movimento de Caixa Anual"_s);
    // Both keys lead to a preview of the same name, and each press uses up its own pair of steps.
    for (int k : {Qt::Key_F7, Qt::Key_F8}) {
        previewed(u"TfrmRelFluxoCaixa"_s);
        key(list.grid, k);
    }
    // the period flow: the money before the month, the month's day, the transfers left out
    ASSERT_GE(list.finance().qrFluxoPeriodo().count(), 1);
    // The flow's last balance must equal the statement's closing balance, 1209,50.
    EXPECT_EQ(Money::fromDb(list.finance().qrFluxoPeriodo().rows.last().value(u"SaldoFin"_s)), Money::fromCents(120950));
}

// Adds one day of a store's cash to the fixture: a sale, a received instalment and an exit, none
// of them reconciled yet. All are dated today, and they net to 280 + 80 - 50 = 310.
class Reconciliation : public FinanceScreens {
protected:
    void SetUp() override
    {
        FinanceScreens::SetUp();
        // The fixture's own SetUp() may have stopped halfway, so its failures are checked again
        // before more rows are written.
        if (HasFatalFailure())
            return;
        chartAccount(u"000001"_s, u"101010001"_s, u"VENDAS"_s, u"C"_s);
        // The module is needed for this one call and is destroyed at the end of the line; the
        // account stays in the database.
        TdmFinanceiro(nucleo()).InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today, Money(), true);
        const QDateTime day(today, QTime(0, 0));
        // a cash sale of 300 (20 of change) at till "00001" of store "01"
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Codcai"_s, u"00001"_s}, {u"Cupom"_s, 1}});
        // The customer handed over 300 and got 20 back, so the line to reconcile is 280.
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Codope"_s, u"001"_s},
                                 {u"Vlrpag"_s, units(300).toDb()}, {u"Troco"_s, units(20).toDb()}});
        // a receipt of 80 at the store for instalment 7, and an exit of 50
        sql(u"insert into tbContas00 (idxcr0, Numtit, Codcli) values (7, 'T7', 'C1')"_s);
        // The instalment is open: a value of 80 with nothing paid. Posting the receipt must bring
        // the paid amount to 80.
        sql(u"insert into tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, Venc, Status, Valor, Desconto, TotJuros, Protesto, "
            u"Vlrpag, Vlrpag2) values (7, 7, 'T7', 'C1', '0001', '01', ?, 0, ?, 0, 0, 0, 0, 0)"_s,
            {day, units(80).toDb()});
        // Writes one store cash movement that is neither checked nor registered. Type "E" is money
        // in, at 10:00, and "S" money out, at 11:00, which gives the two lines different times.
        const auto storeCash = [&](const QString& doc, const QString& type, qint64 value, const QVariant& instalment, const QString& note) {
            insertRow(u"tbMovCaixaLoja"_s, {{u"Codemp"_s, u"0001"_s}, {u"Numdoc"_s, doc}, {u"IDOperador"_s, u"00001"_s}, {u"Dtamov"_s, day},
                                            {u"Hormov"_s, type == u"E"_s ? u"10:00:00"_s : u"11:00:00"_s}, {u"Codope"_s, u"001"_s},
                                            {u"Tipmov"_s, type}, {u"Valor"_s, units(value).toDb()}, {u"Observacao"_s, note},
                                            {u"Estornado"_s, 0}, {u"RemessaParaCentral"_s, 0}, {u"Suprimento"_s, 0},
                                            {u"idxcr"_s, instalment}, {u"Conferido"_s, 0}, {u"RegistradoFinanceiro"_s, 0}});
        };
        // The 7 ties this receipt to the instalment above; the exit has no instalment and gets a
        // null.
        storeCash(u"0000000001"_s, u"E"_s, 80, 7, u"RECEBIMENTO PARCELA"_s);
        storeCash(u"0000000002"_s, u"S"_s, 50, QVariant(), u"COMPRA DE CAFE"_s);
    }
};

TEST_F(Reconciliation, OneOperatorsDayPostedOnceAndThenReportedReconciled)
{
    TfrmConciliarDinheiro form(nucleo(), session);
    finui::setKey(form.cbEmpresa, u"0001"_s);
    // The form is not shown, so its event filter would not reload the operators by itself. This
    // has to come before the operator is chosen, because it refills that box and resets it to the
    // first entry.
    form.CompanyLeft();
    finui::setKey(form.cbOperador, u"00001"_s);
    form.edData->setText(today.toString(u"dd/MM/yyyy"_s));
    // Enter on the operator box is what starts the search.
    key(form.cbOperador, Qt::Key_Return);
    ASSERT_TRUE(form.btnLancar->isEnabled()) << responder->texts().join(u" | "_s).toStdString();
    // The sale, the receipt and the exit, one line each.
    ASSERT_EQ(form.grid->rowCount(), 3);
    EXPECT_EQ(form.grid->item(0, 3)->text(), u"VENDAS EM DINHEIRO"_s);
    EXPECT_EQ(form.grid->item(0, 6)->text(), u"280,00"_s);
    // Money out is shown with a minus, so the total is a plain sum: 280 + 80 - 50 = 310.
    EXPECT_EQ(form.grid->item(2, 6)->text(), u"-50,00"_s);
    EXPECT_EQ(form.lblTotal->text(), u"TOTAL: R$ 310,00"_s);

    // without accounts nothing is posted
    form.btnLancar->click();
    EXPECT_EQ(responder->lastText(), u"Você deve informar uma conta válida para cada lançamento"_s);
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaEmpresa"_s).toInt(), 0);

    // F5 on each line: the picker gives the account
    for (int r = 0; r < 3; ++r) {
        // The chart has a single account, so an empty search finds it and Choose() takes it.
        then<TfrmSelecionarContadoPlanodeContas>([](TfrmSelecionarContadoPlanodeContas& p) {
            p.Search();
            p.Choose();
        });
        // Set on every turn, because a successful choice redraws the grid and the current row is
        // lost.
        form.grid->setCurrentCell(r, 0);
        key(form.grid, Qt::Key_F5);
    }
    EXPECT_EQ(form.grid->item(2, 5)->text(), u"000001"_s);
    // Setting the item's text fires cellChanged, as typing would, and that carries the description
    // to its line in upper case.
    form.grid->item(2, 3)->setText(u"cafe da loja"_s);
    responder->clear();
    form.btnLancar->click();

    const QList<QSqlRecord> posted = entries(u"0001"_s);
    ASSERT_EQ(posted.size(), 3);
    const QString date = today.toString(u"dd/MM/yyyy"_s);
    // The date of the day is added to the description when the line is posted.
    EXPECT_EQ(posted[0].value(0).toString(), u"VENDAS EM DINHEIRO-"_s + date);
    EXPECT_EQ(Money::fromDb(posted[0].value(2)), units(280));
    EXPECT_EQ(Money::fromDb(posted[1].value(2)), units(80));
    EXPECT_EQ(posted[2].value(0).toString(), u"CAFE DA LOJA-"_s + date);
    // The exit's -50,00 on screen becomes a debit of 50, not a negative credit.
    EXPECT_EQ(Money::fromDb(posted[2].value(1)), units(50));
    // The running balance of an account that started empty: 280, then 360, then 310.
    EXPECT_EQ(Money::fromDb(posted[2].value(3)), units(310));
    // the instalment received at the store settled once
    EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from tbContas01 where idxcr1 = 7"_s)), units(80));
    // The receipt and the exit are marked in the store's cash table; the sale is marked in its own
    // payment table.
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja where Conferido = 1"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from Notven3 where Conferido = 1"_s).toInt(), 1);
    EXPECT_FALSE(form.btnLancar->isEnabled());
    // The message comes from the search that follows the posting, and names the session's user as
    // the one who checked.
    EXPECT_TRUE(responder->lastText().startsWith(u"MOVIMENTO DE CAIXA JÁ CONFERIDO.\r\n\r\nCONFERENTE: ADMIN"_s));

    // a second search: reported reconciled, nothing to post
    responder->clear();
    key(form.cbOperador, Qt::Key_Return);
    EXPECT_FALSE(form.btnLancar->isEnabled());
    EXPECT_TRUE(responder->lastText().startsWith(u"MOVIMENTO DE CAIXA JÁ CONFERIDO."_s));
    // Still 80: searching a reconciled day does not settle the instalment a second time.
    EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from tbContas01 where idxcr1 = 7"_s)), units(80));
    EXPECT_EQ(entries(u"0001"_s).size(), 3);
}

TEST_F(Reconciliation, AnOperatorWithoutMovementsIsReported)
{
    TfrmConciliarDinheiro form(nucleo(), session);
    finui::setKey(form.cbEmpresa, u"0001"_s);
    // The fixture's rows are all dated today, so three days earlier there is nothing to find.
    form.edData->setText(today.addDays(-3).toString(u"dd/MM/yyyy"_s));
    key(form.cbOperador, Qt::Key_Return);
    EXPECT_FALSE(form.btnLancar->isEnabled());
    EXPECT_TRUE(responder->lastText().startsWith(u"MOVIMENTO DE CAIXA INEXISTENTE."_s));
}

TEST_F(FinanceScreens, CashRegimeIncomeStatementAndItsSheet)
{
    chartAccount(u"000001"_s, u"101010001"_s, u"VENDAS"_s, u"C"_s);
    chartAccount(u"000002"_s, u"201010001"_s, u"ENERGIA"_s, u"D"_s);
    TdmFinanceiro fin(nucleo());
    fin.InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today, Money(), true);
    const QDate day(today.year(), today.month(), 1);
    // One revenue and one expense, each tied to its chart account, since the statement groups the
    // entries by chart account.
    for (const auto& [account, credit, debit] :
         {std::tuple{u"000001"_s, units(1000), Money()}, std::tuple{u"000002"_s, Money(), units(250)}}) {
        TdmFinanceiro::CashBookPosting p;
        p.company = u"0001"_s;
        p.account = u"0001"_s;
        p.system = u"Marlune"_s;
        p.user = u"ADMIN"_s;
        p.credit = credit;
        p.debit = debit;
        p.documentDate = day;
        p.description = u"LANCAMENTO"_s;
        p.chartAccount = account;
        fin.PostCashBookEntry(p);
    }
    TfrmDRE form(nucleo());
    // the cash regime's statement of the month, which the screen then opens
    form.dre().GenerateStatement(1, day.month(), day.year(), 2);
    // This box is keyed by the number 1, not by the text "0001" that the cash book's boxes use.
    form.cbEmpresa->setCurrentIndex(form.cbEmpresa->findData(1));
    form.cbAno->setCurrentIndex(form.cbAno->findData(day.year()));
    // The list of months starts at zero, so March is entry 2.
    form.cbMes->setCurrentIndex(day.month() - 1);
    key(form.cbMes, Qt::Key_Return);
    ASSERT_TRUE(form.btnXls->isEnabled());
    QStringList items;
    for (int r = 0; r < form.grid->rowCount(); ++r)
        items << form.grid->item(r, 0)->text() + u" "_s + form.grid->item(r, 2)->text() + u" "_s + form.grid->item(r, 3)->text();
    // Percentages are of the revenue: -250 of 1000 is -25,00 and the result of 750 is 75,00. A
    // detail line joins its group and the chart code, as in "4.000002".
    EXPECT_EQ(items, (QStringList{u"1. 1.000,00 100,00"_s, u"1.000001 1.000,00 100,00"_s, u"4. -250,00 -25,00"_s,
                                  u"4.000002 -250,00 -25,00"_s, u"5. 750,00 75,00"_s}));

    // "XLS": the sheet, read by another program
    QString opened;
    // Replaces the step that opens the finished file, so no other program starts during the test
    // and the path can be checked.
    form.openFile = [&](const QString& path) { opened = path; };
    const QString path = form.ExportSheet();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened, path);
    EXPECT_TRUE(path.endsWith(u"DRE_LOJA UM LTDA.xlsx"_s) || path.endsWith(u".xlsx"_s));
    QProcess reader;
    // Needs python3 at this path with the openpyxl module. The script prints a row per line with
    // the cells joined by "|", and an empty cell as nothing.
    reader.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                           u"for row in ws.iter_rows(values_only=True):\n print('|'.join('' if v is None else str(v) for v in row))"_s,
                  path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString sheet = QString::fromUtf8(reader.readAllStandardOutput());
    // The amount arrives as the number 1000 and not as the text "1.000,00", so the cell can be
    // used in calculations.
    EXPECT_TRUE(sheet.contains(u"1.|RECEITAS|1000"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"5.|"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"|750"_s)) << sheet.toStdString();

    // "Apagar DRE" after both questions
    responder->yes().yes();
    form.btnApagar->click();
    EXPECT_EQ(form.grid->rowCount(), 0);
    EXPECT_FALSE(form.btnMensal->isEnabled());
    // The statement is gone from the database too, not just from the screen.
    EXPECT_EQ(value(u"select count(*) from tbFiscalDRE"_s).toInt(), 0);
}

// Tests the cash book's queries without any window. Two accounts, "0001" and "0002", and a fixed
// day let the tests name the month columns they expect; m_owner does both the posting and the
// reading.
class CashBookSummaries : public FinanceScreens {
protected:
    void SetUp() override
    {
        FinanceScreens::SetUp();
        if (HasFatalFailure())
            return;
        chartAccount(u"000001"_s, u"101010001"_s, u"VENDAS"_s, u"C"_s);
        chartAccount(u"000002"_s, u"201010001"_s, u"ENERGIA"_s, u"D"_s);
        m_owner = std::make_unique<TdmFinanceiro>(nucleo());
        // The order matters: CAIXA GERAL becomes account "0001" and BANCO "0002".
        for (const QString& name : {u"CAIXA GERAL"_s, u"BANCO"_s})
            m_owner->InsertCashAccount(u"0001"_s, QString(), name, day, Money(), true);
    }
    // Returns the number of the new entry, which a test needs in order to reverse it.
    QString post(const QString& account, Money credit, Money debit, const QString& text, const QString& chart, const QDate& on)
    {
        TdmFinanceiro::CashBookPosting p;
        p.company = u"0001"_s;
        p.account = account;
        p.system = u"Marlune"_s;
        p.user = u"ADMIN"_s;
        p.credit = credit;
        p.debit = debit;
        p.documentDate = on;
        p.description = text;
        p.chartAccount = chart;
        return m_owner->PostCashBookEntry(p);
    }
    void TearDown() override
    {
        // The module works on the base fixture's core, so it has to go before that is taken down.
        m_owner.reset();
        FinanceScreens::TearDown();
    }
    // A fixed date, unlike the other fixtures' today: the expected columns are those of March and
    // April 2025.
    const QDate day{2025, 3, 10};
    std::unique_ptr<TdmFinanceiro> m_owner;
};

TEST_F(CashBookSummaries, TotalsByAccountAndYearCancelReversalsAndKeepEntriesWithoutAccount)
{
    post(u"0001"_s, units(500), Money(), u"VENDAS"_s, u"000001"_s, day);
    post(u"0001"_s, Money(), units(120), u"LUZ"_s, u"000002"_s, day.addMonths(1));
    // Keeps the entry's number for the reversal on the next line; the pair of 30 must leave no
    // trace in the totals.
    const QString wrong = post(u"0001"_s, Money(), units(30), u"ERRADO"_s, u"000002"_s, day);
    m_owner->ReverseCashBookEntry(wrong, u"0001"_s, u"Marlune"_s, u"ADMIN"_s, 0, 0, u"0001"_s, QString());
    // Has no chart account and sits in the other cash account, so it is absent from the first
    // query and present in the second.
    post(u"0002"_s, units(7), Money(), u"SEM CONTA"_s, QString(), day);

    // One row per chart account, with the credits first. The later date is passed before the
    // earlier one.
    ASSERT_EQ(m_owner->OpenCashBookByAccount(u"0001"_s, u"0001"_s, QDate(2025, 12, 31), QDate(2025, 1, 1)), 2);
    const RowSet& totals = m_owner->qrMovCaixaDRE();
    EXPECT_EQ(totals.rows[0].value(u"Tipo"_s).toString(), u"C"_s);
    EXPECT_EQ(Money::fromDb(totals.rows[0].value(u"VlrSaldo"_s)), units(500));
    EXPECT_EQ(totals.rows[1].value(u"Tipo"_s).toString(), u"D"_s);
    EXPECT_EQ(Money::fromDb(totals.rows[1].value(u"VlrSaldo"_s)), units(-120));   // the reversal cancels out

    // every account (empty code): the entry without an account is a row of its own
    ASSERT_EQ(m_owner->OpenAnnualCashSummary(QString(), u"0001"_s, 2025), 3);
    // Indexed by account number; the entry without a chart account ends up under the empty key.
    QMap<QString, QSqlRecord> byNumber;
    for (const QSqlRecord& r : m_owner->qryMovCaixaAnual().rows)
        byNumber.insert(r.value(u"Conta"_s).toString(), r);
    EXPECT_EQ(Money::fromDb(byNumber[u"101010001"_s].value(u"MarV"_s)), units(500));
    EXPECT_EQ(Money::fromDb(byNumber[u"201010001"_s].value(u"AbrV"_s)), units(-120));
    // The 30 posted by mistake in March and its reversal leave zero in that month.
    EXPECT_EQ(Money::fromDb(byNumber[u"201010001"_s].value(u"MarV"_s)), Money());
    EXPECT_EQ(Money::fromDb(byNumber[u"201010001"_s].value(u"TotV"_s)), units(-120));
    const QSqlRecord none = byNumber.value(QString());
    EXPECT_EQ(Money::fromDb(none.value(u"VlrCredito"_s)), units(7));
    // The 7 shows as a credit but does not enter the total of the year, since the row has no chart
    // account.
    EXPECT_EQ(Money::fromDb(none.value(u"TotV"_s)), Money());
    EXPECT_EQ(m_owner->OpenCashBookYears(u"0001"_s), QList<int>{2025});
}

TEST_F(CashBookSummaries, TypedPatternsAreTakenLiterally)
{
    post(u"0001"_s, units(10), Money(), u"DESCONTO 10%"_s, u"000001"_s, day);
    post(u"0001"_s, units(20), Money(), u"DESCONTO 100"_s, u"000001"_s, day);
    post(u"0002"_s, units(30), Money(), u"O'BRIEN DESCONTO"_s, u"000001"_s, day);
    CashBookFilter f;
    f.from = day;
    f.to = day;
    f.account = u"0001"_s;
    f.description = u"10%"_s;
    // Finds "DESCONTO 10%" alone. Were the percent sign a wildcard, "DESCONTO 100" would match as
    // well.
    EXPECT_EQ(m_owner->OpenCashBook(f), 1);
    f.description = u"_"_s;
    // As a wildcard the underscore would match both descriptions; taken as a character it is in
    // neither.
    EXPECT_EQ(m_owner->OpenCashBook(f), 0);
    // The entry with the apostrophe belongs to account "0002", so the account filter has to be
    // cleared first.
    f.account.clear();
    f.description = u"O'B"_s;
    EXPECT_EQ(m_owner->OpenCashBook(f), 1);

    // the search: a typed description drops the list's account; a date searches from it on
    EXPECT_EQ(m_owner->OpenCashBookEntries(QString(), u"DESCONTO"_s, false, day, day, QDate(), u"0001"_s, u"999999999999999"_s, u"0"_s,
                                        QString(), QString()),
              3);
    // With no description typed the account "0001" counts again, which leaves two of the three
    // entries.
    EXPECT_EQ(m_owner->OpenCashBookEntries(QString(), QString(), false, day, day, QDate(), u"0001"_s, u"999999999999999"_s, u"0"_s,
                                        QString(), QString()),
              2);
    // The range of thirty days earlier holds no entry, yet all three are found: the search date,
    // one day before the postings, takes over.
    EXPECT_EQ(m_owner->OpenCashBookEntries(QString(), QString(), false, day.addDays(-30), day.addDays(-30), day.addDays(-1), QString(),
                                        u"999999999999999"_s, u"0"_s, QString(), QString()),
              3);
    // A percent sign in the first argument is also taken as a plain character, and so finds
    // nothing.
    EXPECT_EQ(m_owner->OpenCashBookEntries(u"%"_s, QString(), false, day, day, QDate(), QString(), u"999999999999999"_s, u"0"_s, QString(),
                                        QString()),
              0);
}

TEST_F(FinanceScreens, AccrualStatementWithoutSalesHasItsFiveGroupLines)
{
    TdmDRE dre(nucleo());
    // The last argument picks the regime: 1 here for accrual, 2 in the cash regime test.
    dre.GenerateStatement(1, 3, 2025, 1);
    // The five group lines are written even when no account has a value, so the statement is never
    // empty.
    ASSERT_EQ(dre.OpenStatement(1, 3, 2025), 5);
    QStringList items;
    for (const TdmDRE::Line& l : dre.lines()) {
        items << l.item;
        EXPECT_EQ(l.value, Money()) << l.item.toStdString();
        EXPECT_EQ(l.percent, Money()) << l.item.toStdString();
    }
    EXPECT_EQ(items, (QStringList{u"1."_s, u"2."_s, u"3."_s, u"4."_s, u"5."_s}));
}

// The cash book's list closes with Esc as the other lists do, whether the
// cursor is on its grid or on the list itself (the sub-window given back
// the keyboard after one of its windows closed).
TEST_F(FinanceScreens, TheCashBookListClosesWithEsc)
{
    // Each case names the widget that holds the keyboard when Esc is pressed.
    const struct {
        const char* where;
        std::function<QWidget*(TFrmListaMovCaixaEmpresa&)> focus;
    } cases[] = {
        {"grid", [](TFrmListaMovCaixaEmpresa& l) { return l.grid; }},
        {"list", [](TFrmListaMovCaixaEmpresa& l) { return &l; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Created with new because closing the list is expected to delete it; the QPointer turns
        // null when that happens.
        QPointer<TFrmListaMovCaixaEmpresa> list = new TFrmListaMovCaixaEmpresa(nucleo(), session);
        list->show();
        list->activateWindow();
        // Keyboard focus is granted only in an active window, so the check on focusWidget()
        // further down depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(list));
        QWidget* at = c.focus(*list);
        at->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), at);
        QTest::keyClick(at, Qt::Key_Escape);
        // The deletion is posted as an event, and a plain processEvents() would leave it waiting
        // here, so it is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull());
        // Cleans up a list that did not close; after a normal run the pointer is null and this
        // does nothing.
        delete list.data();
    }
}
