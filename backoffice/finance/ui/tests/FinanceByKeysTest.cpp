// The finance windows as the office staff meet them: opened from the back
// office's menu, every box walked with Enter, keys on the lists' rows.

#include "backoffice/finance/cashbook/ui/CashBookWindows.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/finance/ui/PayablesWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "schema/procedures/Procedures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

class FinanceByKeys : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO LTDA"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
        // each dialog shown runs the next step queued for it
        pickers::shower() = [this](QDialog& d) {
            d.show();
            d.activateWindow();
            QCoreApplication::processEvents();
            ASSERT_FALSE(m_steps.empty()) << "no step for " << d.objectName().toStdString();
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step(d);
        };
    }
    void TearDown() override
    {
        pickers::shower() = [](QDialog& d) { d.exec(); };
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog steps not run";
        ShellTest::TearDown();
    }
    template <class D>
    void then(std::function<void(D&)> step)
    {
        m_steps.push_back([step](QDialog& d) {
            auto* typed = qobject_cast<D*>(&d);
            ASSERT_NE(typed, nullptr) << "unexpected dialog " << d.objectName().toStdString();
            step(*typed);
        });
    }
    TFrmListaMovCaixaEmpresa* openCashBook()
    {
        QAction* entry = m_menu->menuAction(3003);
        EXPECT_TRUE(entry && entry->isEnabled());
        if (!entry)
            return nullptr;
        m_menu->show();
        entry->trigger();
        QCoreApplication::processEvents();
        auto* list = qobject_cast<TFrmListaMovCaixaEmpresa*>(m_menu->dispatcher().singleList(86));
        if (list) {
            list->activateWindow();
            list->grid->setFocus();
            QCoreApplication::processEvents();
        }
        return list;
    }
    // The only account of the chart (the new database's own taken out).
    void chartAccount(const QString& code, const QString& number, const QString& description, const QString& nature)
    {
        sql(u"delete from tbPlanoContas"_s);
        insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, code}, {u"Conta"_s, number}, {u"Descricao"_s, description}, {u"CD"_s, nature},
                                       {u"Grau"_s, u"5"_s}, {u"Tipo"_s, u"A"_s}});
    }
    // A supplier whose default account is the chart's only one.
    void supplierWithAccount()
    {
        chartAccount(u"000007"_s, u"201000001"_s, u"ALUGUEL"_s, u"D"_s);
        insertRow(u"tbDistribuidor"_s,
                  {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"ACME DISTRIBUIDORA"_s}, {u"NomFan"_s, u"ACME"_s}, {u"idConta"_s, u"000007"_s}});
    }
    // A new payable keyed from its first box to its value: the only company,
    // the supplier (its account), "Boleto", no bank, the invoice (the
    // title's number), today as issue and due date, 100.
    void keyTitle(Tfrmcontpag& f, const QString& number)
    {
        ASSERT_EQ(focused(), f.cbemp);
        press(Qt::Key_Return);
        if (f.cbforn->currentIndex() <= 0)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(finui::keyOf(f.cbConta), u"000007"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        typeText(number);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        typeText(today.toString(u"ddMMyyyy"_s));
        press(Qt::Key_Return);
        typeText(today.toString(u"ddMMyyyy"_s));
        press(Qt::Key_Return);
        typeText(u"100"_s);
    }
    // the box with the keyboard: the application's focus, else the active dialog's
    static QWidget* focused()
    {
        if (QWidget* w = QApplication::focusWidget())
            return w;
        if (QWidget* m = QApplication::activeModalWidget())
            return m->focusWidget();
        if (QWidget* a = QApplication::activeWindow())
            return a->focusWidget();
        return nullptr;
    }
    static void press(int key) { QTest::keyClick(focused(), Qt::Key(key)); }
    static void typeText(const QString& text) { QTest::keyClicks(focused(), text); }

    ScopedResponder responder;
    std::deque<std::function<void(QDialog&)>> m_steps;
    const QDate today = QDate::currentDate();
};


// A new database: the first cash account and the first entries keyed with
// Enter through every box, the next entry opening on the company, account
// and date of the last; Delete on the second row reverses that entry alone;
// the register deletes an account without entries and refuses one with.
TEST_F(FinanceByKeys, CashAccountsAndEntriesAreKeyedWithEnter)
{
    chartAccount(u"000001"_s, u"101000001"_s, u"VENDAS"_s, u"C"_s);
    TFrmListaMovCaixaEmpresa* list = openCashBook();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
    const auto account = [this](const QString& name) {
        then<TfrmCaixaEmpresa>([this, name](TfrmCaixaEmpresa& f) {
            EXPECT_EQ(focused(), f.cbEmpresa);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            typeText(name);
            press(Qt::Key_Return);
            EXPECT_EQ(f.edAbertura->text(), today.toString(u"dd/MM/yyyy"_s));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            ASSERT_EQ(focused(), f.btnSalvar);
            press(Qt::Key_Return);
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
    };
    then<TfrmListaCaixaEmpresa>([&](TfrmListaCaixaEmpresa& accounts) {
        account(u"cofre"_s);
        QTest::keyClick(accounts.grid, Qt::Key_Insert);
        account(u"banco"_s);
        QTest::keyClick(accounts.grid, Qt::Key_Insert);
        ASSERT_EQ(accounts.grid->rowCount(), 2);
        QTest::keyClick(accounts.grid, Qt::Key_Escape);
    });
    QTest::keyClick(list->grid, Qt::Key_F9);
    EXPECT_EQ(value(u"select NomCaixa from tbCaixaEmpresa where CodCaixa = '0002'"_s).toString(), u"BANCO"_s);
    EXPECT_EQ(auditRows(u"Ins. Caixa Empresa - Emp.: 0001 Desc.: COFRE"_s), 1);

    const auto entry = [&](const QString& debit, const QString& credit, const QString& text) {
        then<TfrmMovCaixaEmpresa>([=, this](TfrmMovCaixaEmpresa& f) {
            EXPECT_EQ(focused(), f.cbEmpresa);
            if (f.cbEmpresa->currentIndex() <= 0)
                press(Qt::Key_Down);
            press(Qt::Key_Return);
            if (f.edData->text().remove(u'/').trimmed().isEmpty())
                typeText(today.toString(u"ddMMyyyy"_s));
            press(Qt::Key_Return);
            EXPECT_EQ(f.cbCaixa->currentText(), u"COFRE"_s);
            press(Qt::Key_Return);
            typeText(text);
            press(Qt::Key_Return);
            typeText(debit);
            press(Qt::Key_Return);
            typeText(credit);
            press(Qt::Key_Return);
            press(Qt::Key_Down);
            press(Qt::Key_Return);   // the chart account
            press(Qt::Key_Return);   // no payment form
            press(Qt::Key_Return);   // no transfer
            ASSERT_EQ(focused(), f.btnSalvar) << responder->texts().join(u'|').toStdString();
            press(Qt::Key_Return);
            EXPECT_EQ(f.result(), QDialog::Accepted) << responder->texts().join(u'|').toStdString();
        });
        QTest::keyClick(list->grid, Qt::Key_Insert);
    };
    entry(u"0"_s, u"500"_s, u"abertura"_s);
    then<TfrmMovCaixaEmpresa>([this](TfrmMovCaixaEmpresa& f) {
        // the next entry opens on the last one's company, account and date
        EXPECT_EQ(f.cbEmpresa->currentText(), u"ALFA"_s);
        EXPECT_EQ(f.edData->text(), today.toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(finui::keyOf(f.cbCaixa), u"0001"_s);
        f.reject();
    });
    QTest::keyClick(list->grid, Qt::Key_Insert);
    entry(u"100"_s, u"0"_s, u"retirada"_s);
    entry(u"50"_s, u"0"_s, u"troco"_s);
    ASSERT_EQ(list->grid->rowCount(), 3);
    EXPECT_EQ(list->grid->currentRow(), 2);
    EXPECT_EQ(list->grid->item(2, 8)->text(), u"350,00"_s);

    list->grid->setCurrentCell(1, 0);
    responder->yes();
    QTest::keyClick(list->grid, Qt::Key_Delete);
    const QList<QSqlRecord> rows =
        db::fetchAll(db(), u"select Descri, Estornado from tbMovCaixaEmpresa where Codcaixa = '0001' order by Numlan"_s);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].value(1).toInt(), 0);
    EXPECT_EQ(rows[1].value(0).toString(), u"RETIRADA"_s);
    EXPECT_EQ(rows[1].value(1).toInt(), 1);
    EXPECT_EQ(rows[2].value(1).toInt(), 0);
    EXPECT_EQ(rows[3].value(0).toString(), u"Est.:RETIRADA"_s);
    ASSERT_EQ(list->grid->rowCount(), 2);
    EXPECT_EQ(list->grid->item(1, 5)->text(), u"TROCO"_s);
    EXPECT_EQ(list->grid->item(1, 8)->text(), u"450,00"_s);

    // the register: Delete on the second account (no entries), then on the first
    then<TfrmListaCaixaEmpresa>([this](TfrmListaCaixaEmpresa& accounts) {
        accounts.grid->setCurrentCell(1, 0);
        responder->clear();
        responder->yes();
        QTest::keyClick(accounts.grid, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Deseja realmente Excluir este Caixa"_s});
        ASSERT_EQ(accounts.grid->rowCount(), 1);
        responder->clear();
        QTest::keyClick(accounts.grid, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"EXCLUSÃO (DEL)\r\n\r\nCAIXA POSSUI REGISTRO DE MOVIMENTAÇÃO!!!\r\nVOCÊ NÃO PODE MAIS "
                                                  u"REALIZAR A OPERAÇÃO SOLICITADA"_s});
        QTest::keyClick(accounts.grid, Qt::Key_Escape);
    });
    QTest::keyClick(list->grid, Qt::Key_F9);
    EXPECT_EQ(value(u"select count(*) from tbCaixaEmpresa"_s).toInt(), 1);
    EXPECT_EQ(auditRows(u"Excl. Caixa de Empresa - Emp.: 0001Cod.: 0002"_s), 1);
    list->close();
}

// The history entries' search of cash-book entries, from the menu before
// the cash book was shown in the program's run: with no date typed it
// searches every date, from a typed date on it leaves the earlier entries.
TEST_F(FinanceByKeys, TheHistorySearchFindsEntriesBeforeTheCashBookWasShown)
{
    cashbook::ListState::instance() = cashbook::ListState();
    m_financeiro->InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today.addYears(-1), Money(), true);
    for (const auto& [date, text] : {std::pair{today.addMonths(-3), u"ANTIGO"_s}, std::pair{today, u"ABERTURA"_s}}) {
        TdmFinanceiro::CashBookPosting p;
        p.company = u"0001"_s;
        p.account = u"0001"_s;
        p.credit = Money::fromUnits(10);
        p.documentDate = date;
        p.description = text;
        m_financeiro->PostCashBookEntry(p);
    }
    const auto search = [this](const QString& date) {
        QStringList found;
        then<TfrmPesquisaCaixaEmpresa>([&, this, date](TfrmPesquisaCaixaEmpresa& f) {
            press(Qt::Key_Return);
            typeText(date);
            for (int i = 0; i < 3; ++i)
                press(Qt::Key_Return);
            for (int r = 0; r < f.grid->rowCount(); ++r)
                found << f.grid->item(r, 1)->text();
            QTest::keyClick(f.grid, Qt::Key_Escape);
        });
        EXPECT_TRUE(fromMenu<TfrmListaMovHistorico>(3007, [](TfrmListaMovHistorico& list) { QTest::keyClick(list.grid, Qt::Key_F5); }));
        return found;
    };
    EXPECT_EQ(search(QString()), (QStringList{today.addMonths(-3).toString(u"dd/MM/yyyy"_s), today.toString(u"dd/MM/yyyy"_s)}));
    EXPECT_EQ(search(today.toString(u"dd/MM/yyyy"_s)), QStringList{today.toString(u"dd/MM/yyyy"_s)});
}

// Titles keyed from the payables list with Enter through the entry: after
// each Insert the list stands on its last row, the supplier, company and
// account of the last title preset.
TEST_F(FinanceByKeys, ANewPayableLeavesTheListOnItsLastRow)
{
    supplierWithAccount();
    ASSERT_TRUE(fromMenu<TfrmListaContasPagar>(3004, [this](TfrmListaContasPagar& list) {
        for (const QString& number : {u"123"_s, u"124"_s, u"125"_s}) {
            then<Tfrmcontpag>([this, number](Tfrmcontpag& f) {
                keyTitle(f, number);
                for (int i = 0; i < 12 && f.isVisible(); ++i)
                    press(Qt::Key_Return);
                EXPECT_EQ(f.result(), QDialog::Accepted) << responder->texts().join(u'|').toStdString();
            });
            QTest::keyClick(list.grid, Qt::Key_Insert);
            ASSERT_EQ(list.grid->rowCount(), number.right(1).toInt() - 2);
            EXPECT_EQ(list.grid->currentRow(), list.grid->rowCount() - 1) << number.toStdString();
            EXPECT_EQ(list.grid->item(list.grid->currentRow(), payables::ColTitle)->text(), number);
        }
    }));
    EXPECT_EQ(value(u"select count(*) from Duppag where Codfab = 'F1' and PlanoConta = '000007'"_s).toInt(), 3);
}

// "Provisionar Novas Parcelas" by keys: a quantity of one digit builds its
// plan on Enter; raised after the plan was built, Salvar refuses it and
// writes nothing until Enter builds the plan again.
TEST_F(FinanceByKeys, APlanOfPayablesIsBuiltFromAQuantityOfOneDigit)
{
    supplierWithAccount();
    ASSERT_TRUE(fromMenu<TfrmListaContasPagar>(3004, [this](TfrmListaContasPagar& list) {
        then<Tfrmcontpag>([this](Tfrmcontpag& f) {
            keyTitle(f, u"55"_s);
            for (int i = 0; i < 12 && focused() != f.ckProvisionar; ++i)
                press(Qt::Key_Return);
            ASSERT_EQ(focused(), f.ckProvisionar);
            press(Qt::Key_Space);
            ASSERT_EQ(focused(), f.edQtd);
            typeText(u"3"_s);
            press(Qt::Key_Return);
            ASSERT_EQ(f.grdPlano->rowCount(), 3);
            for (int r = 0; r < 3; ++r) {
                EXPECT_EQ(f.grdPlano->item(r, 0)->text(), u"55-0"_s + QString::number(r + 1) + u"/3"_s);
                EXPECT_EQ(f.grdPlano->item(r, 2)->text(), today.addDays(30 * r).toString(u"dd/MM/yyyy"_s));
            }
            // four asked, three built
            f.edQtd->setFocus();
            f.edQtd->selectAll();
            typeText(u"4"_s);
            responder->clear();
            f.cmdSalvar->click();
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_EQ(responder->texts(), QStringList{u"ERRO!!!\r\n\r\nO PLANO TEM 3 PARCELA(S) PARA A QUANTIDADE 4.\r\nTECLE ENTER NA "
                                                      u"QUANTIDADE PARA GERAR AS PARCELAS."_s});
            EXPECT_EQ(value(u"select count(*) from Duppag"_s).toInt(), 0);
            EXPECT_EQ(focused(), f.edQtd);
            press(Qt::Key_Return);
            ASSERT_EQ(f.grdPlano->rowCount(), 4);
            f.cmdSalvar->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        QTest::keyClick(list.grid, Qt::Key_Insert);
    }));
    EXPECT_EQ(value(u"select count(*) from Duppag where Numdpl like '55-0_/4'"_s).toInt(), 4);
}

// Screen 105 from the menu: Enter walks the store, the two dates (today),
// the three texts and "Detalhado" to "&Ok", which asks for the output.
TEST_F(FinanceByKeys, TheExpensesReportIsWalkedWithEnterToItsOutput)
{
    ASSERT_TRUE(fromMenu<QDialog>(105, [this](QDialog& d) {
        d.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.objectName(), u"frmDlgRelatorioDespesas"_s);
        QStringList walked;
        for (int i = 0; i < 10 && !qobject_cast<QPushButton*>(focused()); ++i) {
            QWidget* w = focused();
            ASSERT_NE(w, nullptr);
            walked << QString::fromLatin1(w->metaObject()->className())
                          + (qobject_cast<QLineEdit*>(w) ? u" "_s + qobject_cast<QLineEdit*>(w)->text() : QString());
            press(Qt::Key_Return);
        }
        const QString day = today.toString(u"dd/MM/yyyy"_s);
        EXPECT_EQ(walked, (QStringList{u"QComboBox"_s, u"QLineEdit "_s + day, u"QLineEdit "_s + day, u"QLineEdit "_s, u"QLineEdit "_s,
                                       u"QLineEdit "_s, u"QCheckBox"_s}));
        bool asked = false;
        m_steps.push_back([&asked](QDialog& s) {
            asked = s.objectName() == u"TfrmSetupPrint"_s;
            s.reject();
        });
        press(Qt::Key_Return);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    }));
}

// F4 over two selected titles, one paid 80,00 and one open of 100,00: the
// receipt is of 180,00, with the number, creditor and text of the second.
TEST_F(FinanceByKeys, TheReceiptOfTwoTitlesTakesWhatIsPaidOrOwed)
{
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"ACME DISTRIBUIDORA"_s}, {u"NomFan"_s, u"ACME"_s}});
    TdmFinanceiro::PayableTitle t;
    t.company = u"0001"_s;
    t.supplier = u"F1"_s;
    t.noteNumber = u"1"_s;
    t.issueDate = t.dueDate = today;
    t.titleNumber = u"A1"_s;
    t.value = Money::fromUnits(80);
    t.observation = u"PRIMEIRO"_s;
    const int paid = m_financeiro->InsertPayable(t, u"WJX"_s, u"MARIA"_s);
    t.titleNumber = u"A2"_s;
    t.value = Money::fromUnits(100);
    t.observation = u"SEGUNDO"_s;
    const int open = m_financeiro->InsertPayable(t, u"WJX"_s, u"MARIA"_s);
    TdmFinanceiro::PayablePayment pay;
    pay.paymentDate = today;
    pay.amount1 = Money::fromUnits(80);
    m_financeiro->SettlePayable(paid, pay);
    m_financeiro->UpdatePayableStatus(paid);
    QStringList texts;
    ASSERT_TRUE(fromMenu<TfrmListaContasPagar>(3004, [&](TfrmListaContasPagar& list) {
        ASSERT_EQ(list.grid->rowCount(), 2);
        list.grListaContasPagar->selectInOrder({0, 1});
        m_steps.push_back([](QDialog& printer) { printer.accept(); });
        m_steps.push_back([&texts](QDialog& d) {
            auto* preview = qobject_cast<reportui::ReportPreview*>(&d);
            ASSERT_NE(preview, nullptr);
            texts = textsOf(preview->document());
        });
        QTest::keyClick(list.grid, Qt::Key_F4);
    }));
    EXPECT_TRUE(texts.contains(u"*180,00*"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Nº "_s + QString::number(open).rightJustified(10, u'0')));
    EXPECT_TRUE(texts.contains(u"SEGUNDO"_s));
    EXPECT_FALSE(texts.contains(u"PRIMEIRO"_s));
}
