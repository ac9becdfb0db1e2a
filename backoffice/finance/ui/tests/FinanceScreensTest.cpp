// The finance windows from the back office's menu: the receivables list
// settles an instalment through its settlement dialog and edits one through
// the instalment editor (its account's register, its collector), the payables list
// pays a title and writes forecast copies, and a customer's open
// instalments are received from the customer screens' opener.

#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/finance/ui/ReceivablesWindows.h"
#include "backoffice/finance/ui/PayablesWindows.h"
#include "backoffice/finance/ui/SalesSettlementWindows.h"
#include "backoffice/finance/ui/CashSummaryWindow.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/cashbook/ui/TfrmConciliarDinheiro.h"
#include "backoffice/finance/reports/ui/TfrmDRE.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "schema/procedures/Procedures.h"
#include "core/access/LoginSession.h"
#include "core/testing/DropDownPick.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "report/PageOutput.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

void type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->editingFinished();
}

Money units(qint64 n) { return Money::fromUnits(n); }

} // namespace

class FinanceScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"caixa"_s, u"01"_s);
        setParameter(u"CopiasRecebimentos"_s, 1);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO LTDA"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CR"_s}, {u"calcularJuros"_s, 0}, {u"TipCred"_s, 1}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"010"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"CODTIP"_s, u"CR"_s}, {u"QTDPRC"_s, 10},
                                {u"NUMDIA"_s, 30}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA SILVA"_s}});
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"ACME DISTRIBUIDORA"_s}, {u"NomFan"_s, u"ACME"_s}});
        m_financeiro->InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, today.addYears(-1), Money(), true);
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
        ReceivablesListState::instance() = ReceivablesListState();
        voucher = QDir(folder()).filePath(u"impressora.txt"_s);
        // the roll printer is an ESC/POS printer: its bytes land in the file
        RollPrinterSettings::instance().escPosTarget = u"file:"_s + voucher;
    }
    void TearDown() override
    {
        pickers::shower() = [](QDialog& d) { d.exec(); };
        customerui::dueInstalmentsOpener() = nullptr;
        customerui::purchaseHistoryOpener() = nullptr;
        RollPrinterSettings::instance() = RollPrinterSettings();
        ShellTest::TearDown();
    }

    // A title of the customer with one open instalment due today.
    int instalment(Money value)
    {
        TdmFinanceiro::ReceivableTitle t;
        t.company = u"0001"_s;
        t.customer = u"C1"_s;
        t.seller = u"00001"_s;
        t.paymentForm = u"010"_s;
        t.document = u"000123"_s;
        t.emission = today.addDays(-30);
        t.firstDue = today;
        t.count = 1;
        t.value = t.total = value;
        return m_financeiro->InsertReceivableTitle(t, {{u"01"_s, today, value, u"000123"_s, true, {}, {}}}, u"WJX"_s, u"MARIA"_s).instalmentId;
    }

    // A coupon sale of today to the customer C1 with its agreement
    // instalment of 80,00 due on `due`, confirmed and not billed.
    void confirmedAgreementInstalment(const QDate& due)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000500"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"C1"_s}});
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000500"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s},
                                         {u"codope"_s, u"050"_s}, {u"numparc"_s, u"1"_s}, {u"valparc"_s, QVariant::fromValue(units(80))},
                                         {u"dtavct"_s, QDateTime(due, QTime())}, {u"Codcli"_s, u"C1"_s}, {u"Faturado"_s, 0},
                                         {u"CONVCONFIRMADO"_s, 1}});
    }

    // The window in front, as a modal dialog would stand.
    static void front(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Enter from the last box reaches `button` and presses it: the dialog
    // closes accepted.
    static void enterConfirms(QDialog& d, QWidget* button)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }

    // F8 on the receivables list from the menu, on the row `pick` names (the
    // first when none is given): the settlement dialog in front, run by
    // `drive`, closed if it is still open. False when it did not open.
    bool settleFromTheList(const std::function<void(Tfrmdtcontpag&)>& drive,
                           const std::function<int(QTableWidget&)>& pick = nullptr)
    {
        bool driven = false;
        pickers::shower() = [&](QDialog& d) {
            auto* s = qobject_cast<Tfrmdtcontpag*>(&d);
            ASSERT_TRUE(s);
            driven = true;
            const auto closing = qScopeGuard([s] {
                if (s->isVisible())
                    s->reject();
            });
            front(*s);
            if (!HasFatalFailure())
                drive(*s);
        };
        return keyOnTheReceivablesList(Qt::Key_F8, pick) && driven;
    }

    // The receivables list from the menu and `key` on the row `pick` names
    // (the first when none is given). False when the list did not open.
    bool keyOnTheReceivablesList(Qt::Key key, const std::function<int(QTableWidget&)>& pick = nullptr)
    {
        return fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
            QTableWidget& g = *list.grListaContasReceber;
            g.setFocus();
            if (pick)
                g.setCurrentCell(pick(g), 0);
            QTest::keyClick(&g, key);
        });
    }

    QString printed()
    {
        QFile f(voucher);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    const QDate today = QDate::currentDate();
    QString voucher;
};

// The title entry opens within a 1366 x 768 screen with boxes that show a
// whole date and amount; Esc clears a list's choice and, with nothing left
// to clear or from any other box, closes the window.
TEST_F(FinanceScreens, TheTitleEntryFitsTheScreenShowsItsValuesWholeAndEscCloses)
{
    const finance::Session session{u"WJX"_s, u"MARIA"_s, QString()};
    {
        Tfrmconreceber entry(nucleo(), *m_financeiro, session, 0);
        entry.show();
        QCoreApplication::processEvents();
        EXPECT_LE(entry.frameGeometry().width(), 1366);
        EXPECT_LE(entry.frameGeometry().height(), 768);
        const std::pair<QLineEdit*, QString> shown[] = {{entry.txtdtemissao, u"28/12/2026"_s}, {entry.TXTDTVENC, u"28/01/2027"_s},
                                                        {entry.txtvlrtit, u"1.234.567,89"_s},  {entry.txtVlrdes, u"1.234,56"_s},
                                                        {entry.txtvlrtot, u"1.233.333,33"_s},  {entry.edComissao, u"12.345,67"_s}};
        for (const auto& [box, text] : shown) {
            box->setText(text);
            // the frame and the box's margins leave the rest to the text
            EXPECT_GE(box->width() - 8, box->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
        // the company chosen: the first Esc clears it, the second closes
        finui::setKey(entry.cbemp, u"0001"_s);
        ASSERT_EQ(finui::keyOf(entry.cbemp), u"0001"_s);
        entry.cbemp->setFocus();
        key(entry.cbemp, Qt::Key_Escape);
        EXPECT_TRUE(entry.isVisible());
        EXPECT_TRUE(finui::keyOf(entry.cbemp).isEmpty());
        key(entry.cbemp, Qt::Key_Escape);
        EXPECT_FALSE(entry.isVisible());
        EXPECT_EQ(entry.result(), int(QDialog::Rejected));
    }
    Tfrmconreceber entry(nucleo(), *m_financeiro, session, 0);
    entry.show();
    QCoreApplication::processEvents();
    entry.txtvlrtit->setFocus();
    key(entry.txtvlrtit, Qt::Key_Escape);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(value(u"select count(*) from tbContas00"_s).toInt(), 0);
}

// The instalment grid has the card titles and, for a cheque payment form,
// the cheque titles with each keyed cheque's number after its instalment.
TEST_F(FinanceScreens, TheTitleEntryGridShowsCardOrChequeColumns)
{
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CH"_s}, {u"calcularJuros"_s, 0}, {u"TipCred"_s, 1}, {u"TipCheq"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CHEQUE"_s}, {u"CODTIP"_s, u"CH"_s}, {u"QTDPRC"_s, 2},
                            {u"NUMDIA"_s, 30}});
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000101"_s}, {u"Conta"_s, u"1.1.01"_s}, {u"Descricao"_s, u"VENDAS"_s}, {u"CD"_s, u"C"_s}});
    const finance::Session session{u"WJX"_s, u"MARIA"_s, QString()};
    Tfrmconreceber entry(nucleo(), *m_financeiro, session, 0);
    entry.show();
    QCoreApplication::processEvents();
    const auto titles = [&] {
        QStringList t;
        for (int c = 0; c < entry.GridCartao->columnCount(); ++c)
            t << entry.GridCartao->horizontalHeaderItem(c)->text();
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{u"PARC."_s, u"VENC."_s, u"VALOR"_s, u"JUROS(%)"_s, u"JUROSDIA"_s, u"DIAS ATRASO"_s, u"PROTESTO"_s,
                                     u"TOTAL"_s, u"PAGO"_s, u"PAG."_s, u"F.PAG."_s}));
    finui::setKey(entry.cbemp, u"0001"_s);
    finui::setKey(entry.cbcli, u"C1"_s);
    finui::setKey(entry.cbConta, u"000101"_s);
    entry.txtdtemissao->setText(today.toString(u"dd/MM/yyyy"_s));
    entry.txtvlrtit->setText(u"200,00"_s);
    entry.txtparc->setText(u"2"_s);
    finui::setKey(entry.cbcodope, u"020"_s);
    entry.choosePaymentForm();
    entry.edCheque->setText(u"000111"_s);
    entry.edVenc->setFocus();
    key(entry.edVenc, Qt::Key_Return);
    ASSERT_EQ(entry.GridCartao->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(titles(), (QStringList{u"PARC."_s, u"CHEQUE"_s, u"VENC."_s, u"VALOR"_s, u"JUROS(%)"_s, u"JUROS DIA"_s, u"ATRAZO"_s,
                                     u"PROTESTO"_s, u"TOTAL"_s, u"PAGO"_s, u"PAG."_s}));
    EXPECT_EQ(entry.GridCartao->item(0, 1)->text(), u"000111"_s);
    EXPECT_EQ(entry.GridCartao->item(0, 3)->text(), u"100,00"_s);
    EXPECT_EQ(entry.txtNumLote->text(), u"000111"_s);
    // the bank's "..." opens the bank register and lists the banks again
    QList<int> screens;
    entry.openScreen = [&](int screen) {
        screens << screen;
        insertRow(u"Bancos"_s, {{u"Codban"_s, u"341"_s}, {u"Desban"_s, u"ITAU"_s}});
    };
    auto* bankDots = entry.findChild<QPushButton*>(u"btnBanco"_s);
    ASSERT_TRUE(bankDots);
    bankDots->click();
    EXPECT_EQ(screens, QList<int>{61});
    finui::setKey(entry.cbBanco, u"341"_s);
    EXPECT_EQ(entry.cbBanco->currentText(), u"ITAU"_s);
}

// An instalment just keyed is edited in the grid: the cell written is
// stored with the row (total and balance following), a monthly interest
// gives the daily one, Ctrl+Delete removes nothing, and an instalment
// received meanwhile is not touched.
TEST_F(FinanceScreens, TheTitleEntryGridEditsAnInstalmentInPlace)
{
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CH"_s}, {u"calcularJuros"_s, 0}, {u"TipCred"_s, 1}, {u"TipCheq"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CHEQUE"_s}, {u"CODTIP"_s, u"CH"_s}, {u"QTDPRC"_s, 2},
                            {u"NUMDIA"_s, 30}});
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000101"_s}, {u"Conta"_s, u"1.1.01"_s}, {u"Descricao"_s, u"VENDAS"_s}, {u"CD"_s, u"C"_s}});
    const finance::Session session{u"WJX"_s, u"MARIA"_s, QString()};
    Tfrmconreceber entry(nucleo(), *m_financeiro, session, 0);
    entry.show();
    QCoreApplication::processEvents();
    finui::setKey(entry.cbemp, u"0001"_s);
    finui::setKey(entry.cbcli, u"C1"_s);
    finui::setKey(entry.cbConta, u"000101"_s);
    entry.txtdtemissao->setText(today.toString(u"dd/MM/yyyy"_s));
    entry.txtvlrtit->setText(u"200,00"_s);
    entry.txtparc->setText(u"2"_s);
    finui::setKey(entry.cbcodope, u"020"_s);
    entry.choosePaymentForm();
    entry.edCheque->setText(u"000111"_s);
    entry.edVenc->setFocus();
    key(entry.edVenc, Qt::Key_Return);
    ASSERT_EQ(entry.GridCartao->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    const auto stored = [&] {
        return *db::fetchOne(db(), u"select Valor, Juros, JurosDia, Vlrtot, Saldo, NumLote, Venc from tbContas01"_s);
    };
    // the cheque number and totals are read-only where they are computed
    EXPECT_TRUE(entry.GridCartao->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(entry.GridCartao->item(0, 8)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(entry.GridCartao->item(0, 9)->flags() & Qt::ItemIsEditable);
    entry.GridCartao->item(0, 3)->setText(u"120,00"_s);   // VALOR
    QCoreApplication::processEvents();
    EXPECT_EQ(Money::fromDb(stored().value(0)), Money::fromUnits(120));
    EXPECT_EQ(Money::fromDb(stored().value(3)), Money::fromUnits(120));
    EXPECT_EQ(Money::fromDb(stored().value(4)), Money::fromUnits(120));
    entry.GridCartao->item(0, 4)->setText(u"3,00"_s);     // JUROS(%)
    QCoreApplication::processEvents();
    EXPECT_EQ(Money::fromDb(stored().value(1)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(stored().value(2)), Money::fromCents(12));   // 3 / 100 x 120 / 30
    EXPECT_EQ(entry.GridCartao->item(0, 5)->text(), u"0,12"_s);
    entry.GridCartao->item(0, 1)->setText(u"000222"_s);   // CHEQUE
    QCoreApplication::processEvents();
    EXPECT_EQ(stored().value(5).toString(), u"000222"_s);
    // a value that is no amount writes nothing
    responder->clear();
    entry.GridCartao->item(0, 3)->setText(u"12x"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(responder->lastText().contains(u"VALOR VÁLIDO"_s));
    EXPECT_EQ(Money::fromDb(stored().value(0)), Money::fromUnits(120));
    // Ctrl+Delete deletes nothing
    entry.GridCartao->setFocus();
    entry.GridCartao->setCurrentCell(0, 0);
    QKeyEvent ctrlDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::sendEvent(entry.GridCartao, &ctrlDelete);
    EXPECT_EQ(value(u"select count(*) from tbContas01"_s).toInt(), 1);
    // received at another workstation meanwhile: Enter on the row is refused
    sql(u"update tbContas01 set Vlrpag = 50"_s);
    entry.GridCartao->setCurrentCell(0, 0);
    responder->clear();
    key(entry.GridCartao, Qt::Key_Return);
    EXPECT_TRUE(responder->lastText().contains(u"JÁ TEM RECEBIMENTO"_s)) << responder->lastText().toStdString();
    EXPECT_EQ(Money::fromDb(stored().value(0)), Money::fromUnits(120));
}

// Leaving the payable entry's account box without an account is refused
// and the focus goes back; a discount that is no number has its own text.
TEST_F(FinanceScreens, ThePayableEntryRefusesLeavingTheAccountEmptyAndAWrongDiscount)
{
    const finance::Session session{u"WJX"_s, u"MARIA"_s, QString()};
    Tfrmcontpag entry(nucleo(), *m_financeiro, session, payables::PayableEntry::Mode::New, QSqlRecord());
    entry.show();
    QCoreApplication::processEvents();
    finui::setKey(entry.cbConta, QString());
    responder->clear();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(entry.cbConta, &out);
    EXPECT_EQ(responder->texts(), QStringList{u"VOCÊ PRECISA INFORMAR UMA CONTA VÁLIDA!!!"_s});
    responder->clear();
    entry.edVlrdes->setText(u"x"_s);
    Q_EMIT entry.edVlrdes->editingFinished();
    EXPECT_EQ(responder->texts(), QStringList{u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO"_s});
}

TEST_F(FinanceScreens, AnInstalmentIsSettledFromTheReceivablesList)
{
    const int id = instalment(units(100));
    QStringList dialogs;
    pickers::shower() = [&](QDialog& d) {
        dialogs << d.objectName();
        auto* s = qobject_cast<Tfrmdtcontpag*>(&d);
        ASSERT_TRUE(s);
        d.show();
        EXPECT_EQ(s->lblOriginal->text(), u"100,00"_s);
        EXPECT_EQ(finui::keyOf(s->cbCaixa), u"0001"_s);
        EXPECT_EQ(finui::keyOf(s->cbPag), u"001"_s);
        EXPECT_FALSE(s->cmdok->isEnabled());
        // leaving the cash-account box empty says so, every time it is left
        finui::setKey(s->cbCaixa, QString());
        for (int left = 0; left < 2; ++left) {
            responder->clear();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(s->cbCaixa, &out);
            EXPECT_EQ(responder->lastText(), u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir o Caixa de Pagamento\r\ndo Título."_s) << left;
        }
        finui::setKey(s->cbCaixa, u"0001"_s);
        type(s->edtVlrPago, u"100,00"_s);
        ASSERT_TRUE(s->cmdok->isEnabled());
        s->cmdok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    const bool shown = fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
        EXPECT_EQ(list.lblTitulo->text(), u"LISTA DE CONTAS A RECEBER"_s);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        EXPECT_EQ(list.grListaContasReceber->item(0, 4)->text(), u"MARIA SILVA"_s);
        EXPECT_EQ(list.grListaContasReceber->item(0, 13)->text(), u"100,00"_s);
        if (const QString shots = qEnvironmentVariable("MARLUNE_SCREENSHOTS"); !shots.isEmpty()) {
            QCoreApplication::processEvents();
            list.grab().save(QDir(shots).filePath(u"receivables-list.png"_s));
        }
        key(list.grListaContasReceber, Qt::Key_F8);
        // the settled instalment is green, its "Fin." column checked
        EXPECT_EQ(list.grListaContasReceber->item(0, 13)->text(), u"0,00"_s);
        EXPECT_EQ(list.grListaContasReceber->item(0, 0)->foreground().color(), QColor(0, 128, 0));
        EXPECT_FALSE(list.grListaContasReceber->item(0, receivables::ColSettled)->icon().isNull());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialogs, QStringList{u"frmdtcontpag"_s});
    EXPECT_EQ(value(u"select Status from tbContas01 where idxcr1 = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(Money::fromDb(value(u"select VlrCredito from tbMovCaixaEmpresa where idxCR = ?"_s, {id})), units(100));
}

// The chart-of-accounts picker the program installed, put back after a test
// that replaces it.
struct PickerRestore {
    TdmFinanceiro::ChartAccountPicker saved = TdmFinanceiro::chartAccountPicker();
    ~PickerRestore() { TdmFinanceiro::chartAccountPicker() = saved; }
};

TEST_F(FinanceScreens, WithoutAPickerTheInstalmentEditorTakesANewAccountFromTheRegisterAndDropsTheCollector)
{
    const PickerRestore restore;
    TdmFinanceiro::chartAccountPicker() = nullptr;
    const int id = instalment(units(100));
    sql(u"update tbContas01 set CodCob = '00007' where idxcr1 = ?"_s, {id});
    QList<int> screens;
    pickers::shower() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmParcelaReceber*>(&d);
        ASSERT_TRUE(e);
        ASSERT_TRUE(e->openScreen);
        // the chart of accounts' register: an account is added there
        e->openScreen = [&](int screen) {
            screens << screen;
            insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000301"_s}, {u"Conta"_s, u"3.1.01"_s}, {u"Descricao"_s, u"JUROS RECEBIDOS"_s},
                                           {u"CD"_s, u"C"_s}});
        };
        d.show();
        EXPECT_EQ(e->edtVlrtit->text(), u"100,00"_s);
        e->cmdConta->click();
        EXPECT_EQ(finui::keyOf(e->cbConta), QString());
        finui::setKey(e->cbConta, u"000301"_s);
        EXPECT_EQ(e->cbConta->currentText(), u"3.1.01 - JUROS RECEBIDOS"_s);
        key(e->cbCobrador, Qt::Key_Escape);
        e->cmdSalvar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    const bool shown = fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        key(list.grListaContasReceber, Qt::Key_F2);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(screens, QList<int>{63});
    EXPECT_EQ(value(u"select Conta from tbContas01 where idxcr1 = ?"_s, {id}).toString(), u"000301"_s);
    EXPECT_EQ(value(u"select CodCob from tbContas01 where idxcr1 = ?"_s, {id}).toString(), QString());
}

TEST_F(FinanceScreens, WithThePickerInstalledTheInstalmentEditorTakesThePickedAccount)
{
    const int id = instalment(units(100));
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000302"_s}, {u"Conta"_s, u"3.1.02"_s}, {u"Descricao"_s, u"MULTAS RECEBIDAS"_s},
                                   {u"CD"_s, u"C"_s}});
    const PickerRestore restore;
    int picked = 0;
    TdmFinanceiro::chartAccountPicker() = [&](TdmFinanceiro& f) {
        ++picked;
        f.SetSelectedChartAccountCode(u"000302"_s);
    };
    QList<int> screens;
    pickers::shower() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmParcelaReceber*>(&d);
        ASSERT_TRUE(e);
        e->openScreen = [&](int screen) { screens << screen; };
        d.show();
        e->cmdConta->click();
        EXPECT_EQ(finui::keyOf(e->cbConta), u"000302"_s);
        EXPECT_EQ(e->cbConta->currentText(), u"3.1.02 - MULTAS RECEBIDAS"_s);
        e->cmdSalvar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    ASSERT_TRUE(fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
        ASSERT_EQ(list.lblTotal->text(), u"Total: 1"_s);
        key(list.grListaContasReceber, Qt::Key_F2);
    }));
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(screens.isEmpty());
    EXPECT_EQ(value(u"select Conta from tbContas01 where idxcr1 = ?"_s, {id}).toString(), u"000302"_s);
}

// The payables filter's account bounds take the picked account's number.
TEST_F(FinanceScreens, ThePayablesFilterAccountBoundsTakeThePickedAccount)
{
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000302"_s}, {u"Conta"_s, u"3.1.02"_s}, {u"Descricao"_s, u"MULTAS RECEBIDAS"_s},
                                   {u"CD"_s, u"C"_s}});
    const PickerRestore restore;
    TdmFinanceiro::chartAccountPicker() = [&](TdmFinanceiro& f) { f.SetSelectedChartAccountCode(u"000302"_s); };
    TfrmFiltroContasPagar filter(nucleo(), *m_financeiro);
    filter.show();
    filter.ckConta->setChecked(true);
    for (const char* name : {"btnConta1", "btnConta2"}) {
        auto* dots = filter.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(dots) << name;
        dots->click();
    }
    EXPECT_EQ(finui::keyOf(filter.cbConta1), u"3.1.02"_s);
    EXPECT_EQ(finui::keyOf(filter.cbConta2), u"3.1.02"_s);
}

// The ICMS notifications: the company box shows the tax number, the
// account's "..." waits for rows like the creditor and account boxes, and Esc
// sets the company box, or from the other boxes the supplier box, to any.
TEST_F(FinanceScreens, TheIcmsNotificationsBoxesAndEsc)
{
    sql(u"update Empresas set CODCGC = '11222333000181' where codemp = '0001'"_s);
    const finance::Session session{u"WJX"_s, u"MARIA"_s, QString()};
    TfrmNotificacaoICMS form(nucleo(), session);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.btnConta);
    EXPECT_FALSE(form.btnConta->isEnabled());
    EXPECT_FALSE(form.cbConta->isEnabled());
    finui::setKey(form.cbEmpresa, u"0001"_s);
    EXPECT_EQ(form.cbEmpresa->currentText(), u"11222333000181 - ALFA"_s);
    key(form.cbEmpresa, Qt::Key_Escape);
    EXPECT_TRUE(finui::keyOf(form.cbEmpresa).isEmpty());
    EXPECT_TRUE(form.isVisible());
    for (QComboBox* box : {form.cbFornecedor, form.cbCredor}) {
        finui::setKey(form.cbFornecedor, u"F1"_s);
        ASSERT_EQ(finui::keyOf(form.cbFornecedor), u"F1"_s);
        key(box, Qt::Key_Escape);
        EXPECT_TRUE(finui::keyOf(form.cbFornecedor).isEmpty()) << box->objectName().toStdString();
    }
}

TEST_F(FinanceScreens, APayableIsPaidAndForecastFromThePayablesList)
{
    TdmFinanceiro::PayableTitle t;
    t.company = u"0001"_s;
    t.supplier = u"F1"_s;
    t.titleNumber = u"ALUGUEL"_s;
    t.noteNumber = u"77"_s;
    t.issueDate = today;
    t.dueDate = today;
    t.value = units(500);
    const int id = m_financeiro->InsertPayable(t, u"WJX"_s, u"MARIA"_s);
    m_financeiro->SetPayableAuthorisation(id, true, u"MARIA"_s);
    const QDate next = today.addMonths(1);
    pickers::shower() = [&](QDialog& d) {
        d.show();
        if (auto* s = qobject_cast<Tfrmdtcontpag*>(&d)) {
            type(s->edtVlrPago, u"500,00"_s);
            s->cmdok->click();
        } else if (auto* f = qobject_cast<TfrmPrevisaoDespesas*>(&d)) {
            EXPECT_FALSE(f->btnSalvar->isEnabled());
            f->edMI->setText(next.toString(u"MM/yyyy"_s));
            f->edMF->setText(next.toString(u"MM/yyyy"_s));
            ASSERT_TRUE(f->leaveFinal());
            f->btnSalvar->click();
        } else {
            ADD_FAILURE() << d.objectName().toStdString();
        }
    };
    ASSERT_TRUE(fromMenu<TfrmListaContasPagar>(3004, [&](TfrmListaContasPagar& list) {
        EXPECT_EQ(list.lblTitulo->text(), u"LISTA DE CONTAS A PAGAR"_s);
        ASSERT_EQ(list.grListaContasPagar->rowCount(), 1);
        key(list.grListaContasPagar, Qt::Key_F8);
        EXPECT_EQ(list.grListaContasPagar->item(0, payables::ColPaid)->text(), u"500,00"_s);
        key(list.grListaContasPagar, Qt::Key_F10);
    }));
    EXPECT_EQ(value(u"select status from Duppag where idxctp = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from Duppag where Numdpl = 'ALUGUEL' and idxctp <> ?"_s, {id}).toInt(), 1);
}

TEST_F(FinanceScreens, ACustomersOpenInstalmentsAreReceivedWithTheirVoucher)
{
    const int id = instalment(units(80));
    bool received = false;
    pickers::shower() = [&](QDialog& d) {
        d.show();
        if (auto* w = qobject_cast<TfrmInfVencCliente*>(&d)) {
            ASSERT_EQ(w->grdVenc->rowCount(), 1);
            EXPECT_EQ(w->lblTotal->text(), u"TOTAL EM COMPRAS : R$ 80,00"_s);
            w->rules().requestAuthorisation = [] { return true; };
            // without a selection F8 says so
            key(w->grdVenc, Qt::Key_F8);
            EXPECT_EQ(responder->lastText(), u" Você deve selecionar um Título a ser baixado!"_s);
            w->grdVenc->selectInOrder({0});
            key(w->grdVenc, Qt::Key_F8);
            EXPECT_EQ(w->grdVenc->rowCount(), 0);
        } else if (auto* p = qobject_cast<TfrmPagarTitulo*>(&d)) {
            EXPECT_EQ(p->lblVlrTotal->text(), u"80,00"_s);
            type(p->edVlrPago, u"80,00"_s);
            ASSERT_TRUE(p->cmdok->isEnabled());
            p->cmdok->click();
            received = d.result() == QDialog::Accepted;
        }
    };
    ASSERT_TRUE(customerui::dueInstalmentsOpener());
    customerui::dueInstalmentsOpener()(u"C1"_s, nullptr);
    EXPECT_TRUE(received);
    EXPECT_EQ(value(u"select Status from tbContas01 where idxcr1 = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja where idxcr = ?"_s, {id}).toInt(), 1);
    EXPECT_TRUE(printed().contains(u"COMPROVANTE DE PAGAMENTO"_s));
    EXPECT_TRUE(printed().contains(u"MARIA SILVA"_s));
    EXPECT_TRUE(printed().contains(u"VISTO CAIXA"_s));
}

TEST_F(FinanceScreens, StoreCreditSalesAreBilledFromTheirSettlementScreen)
{
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000900"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"C1"_s}});
    for (int i = 1; i <= 2; ++i)
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000900"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s},
                                         {u"codope"_s, u"010"_s}, {u"numparc"_s, QString::number(i)}, {u"valparc"_s, QVariant::fromValue(units(50))},
                                         {u"dtavct"_s, QDateTime(today.addMonths(i), QTime())}, {u"Codcli"_s, u"C1"_s}, {u"Faturado"_s, 0}});
    const bool shown = fromMenu<TfrmFechaVendas>(200504, [&](TfrmFechaVendas& w) {
        EXPECT_EQ(w.objectName(), u"frmFechaCred"_s);
        EXPECT_FALSE(w.btnFaturar->isEnabled());
        EXPECT_EQ(w.btnFaturar->text().remove(u'&'), u"Faturar"_s);
        EXPECT_EQ(formkeys::mnemonicOf(w.btnFaturar->text()), u'f');
        finui::setKey(w.cbemp, u"0001"_s);
        key(w.DataF, Qt::Key_Return);
        ASSERT_EQ(w.grid->rowCount(), 2);
        EXPECT_EQ(w.grid->item(0, 2)->text(), u"MARIA SILVA"_s);
        EXPECT_EQ(w.lblLiquido->text(), u"R$ 100,00"_s);
        ASSERT_TRUE(w.btnFaturar->isEnabled());
        responder->yes();
        w.btnFaturar->click();
        EXPECT_EQ(w.grid->rowCount(), 0);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from tbContas00 where Numlote = '000900'"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbContasReceber where Faturado = 1"_s).toInt(), 2);
}

TEST_F(FinanceScreens, TheCashSummaryShowsThePaymentsOfTheDay)
{
    insertRow(u"Operac"_s, {{u"Codope"_s, u"071"_s}, {u"Descri"_s, u"PIX"_s}});
    for (int i = 1; i <= 3; ++i) {
        const QString number = QString::number(i).rightJustified(6, u'0');
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"071"_s},
                                 {u"Vlrpag"_s, QVariant::fromValue(i == 3 ? Money::fromCents(3334) : Money::fromCents(3333))}, {u"Troco"_s, 0}});
    }
    const bool shown = fromMenu<TfrmResumoCaixa>(2101, [&](TfrmResumoCaixa& w) {
        EXPECT_EQ(w.edLoja->text(), u"01"_s);
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"PIX"_s);
        EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 3 Total: 100,00  Ticket Médio: 33,33"_s);
        // another store has no sale
        w.edLoja->setText(u"02"_s);
        w.btnOk->click();
        EXPECT_EQ(w.DBGrid1->rowCount(), 0);
        EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 0 Total: 0,00  Ticket Médio: 0,00"_s);
    });
    ASSERT_TRUE(shown);
}

// The operator box from the menu's window: a whole number comes back with
// five digits even when no employee has it, the focus staying; a code typed
// without Enter still chooses the sales summed; an end before the start
// sends the focus back to the start; Enter in the grid goes back to it too.
TEST_F(FinanceScreens, TheCashSummarysOperatorAndPeriodChecksKeepTheirBoxes)
{
    insertRow(u"Operac"_s, {{u"Codope"_s, u"071"_s}, {u"Descri"_s, u"PIX"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00008"_s}, {u"Nomabv"_s, u"BETO"_s}});
    for (const auto& [number, cashier, cents] : {std::tuple{u"000001"_s, u"00007"_s, 1000}, {u"000002"_s, u"00008"_s, 2500}}) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcai"_s, cashier}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"071"_s},
                                 {u"Vlrpag"_s, QVariant::fromValue(Money::fromCents(cents))}, {u"Troco"_s, 0}});
    }
    const bool shown = fromMenu<TfrmResumoCaixa>(2101, [&](TfrmResumoCaixa& w) {
        EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 2 Total: 35,00  Ticket Médio: 17,50"_s);
        w.medtOperador->setFocus();
        w.medtOperador->setText(u"7"_s);
        responder->clear();
        key(w.medtOperador, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"CÓDIGO NÃO LOCALIZADO!!!"_s});
        EXPECT_EQ(w.medtOperador->text(), u"00007"_s);
        EXPECT_TRUE(w.lblNomeOperador->text().isEmpty());
        EXPECT_EQ(w.focusWidget(), w.medtOperador);
        w.btnOk->click();
        EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 1 Total: 10,00  Ticket Médio: 10,00"_s);
        // a code that is no number stays as typed
        responder->clear();
        w.medtOperador->setText(u"7A"_s);
        key(w.medtOperador, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"CÓDIGO INVÁLIDO!!!"_s});
        EXPECT_EQ(w.medtOperador->text(), u"7A"_s);
        // a known one, typed without Enter, and "&OK"
        w.medtOperador->setText(u"8"_s);
        w.btnOk->click();
        EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 1 Total: 25,00  Ticket Médio: 25,00"_s);
        w.medtOperador->setFocus();
        responder->clear();
        key(w.medtOperador, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty());
        EXPECT_EQ(w.medtOperador->text(), u"00008"_s);
        EXPECT_EQ(w.lblNomeOperador->text(), u"BETO"_s);
        // an end before the start
        w.EdInicio->setText(today.addDays(1).toString(u"dd/MM/yyyy"_s));
        w.EdFim->setFocus();
        responder->clear();
        key(w.EdFim, Qt::Key_Return);
        ASSERT_EQ(responder->texts().size(), 1);
        EXPECT_EQ(responder->texts().first(), u"PERÍODO INVÁLIDO!!!\r\n \r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA."_s);
        EXPECT_EQ(w.focusWidget(), w.EdInicio);
        // Enter in the grid: back to the start date
        w.DBGrid1->setFocus();
        key(w.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.EdInicio);
    });
    ASSERT_TRUE(shown);
}

// On a workstation whose batches read month first the period boxes are
// still read as they show the dates, day first. The summaries' status bars
// name the database.
TEST_F(FinanceScreens, TheCashSummaryReadsItsPeriodAsItShowsIt)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    const QDate day(2025, 1, 5);
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"DI"_s}, {u"TipDin"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"071"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"CODTIP"_s, u"DI"_s}});
    sql(u"update Empresas set idEstado = '35', Franquia = 0 where codemp = '0001'"_s);
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"071"_s},
                             {u"Vlrpag"_s, QVariant::fromValue(units(12))}, {u"Troco"_s, 0}});
    for (const int tag : {2101, 69}) {
        SCOPED_TRACE(tag);
        bool shown = false;
        if (tag == 2101)
            shown = fromMenu<TfrmResumoCaixa>(tag, [&](TfrmResumoCaixa& w) {
                w.EdInicio->setText(u"05/01/2025"_s);
                w.EdFim->setText(u"05/01/2025"_s);
                w.btnOk->click();
                EXPECT_EQ(w.lblTotal->text(), u"Pagtos.: 1 Total: 12,00  Ticket Médio: 12,00"_s);
                ASSERT_TRUE(w.StatusBar1);
                EXPECT_TRUE(w.StatusBar1->findChild<QLabel*>(u"panel0"_s)->text().startsWith(u"Banco de dados: "_s));
            });
        else
            shown = fromMenu<TfrmResumoCaixaLojas>(tag, [&](TfrmResumoCaixaLojas& w) {
                w.EdInicio->setText(u"05/01/2025"_s);
                w.EdFim->setText(u"05/01/2025"_s);
                w.btnOk->click();
                ASSERT_EQ(w.DBGrid1->rowCount(), 1);
                EXPECT_EQ(w.DBGrid1->item(0, 7)->text(), u"12,00"_s);
                ASSERT_TRUE(w.StatusBar1);
                EXPECT_TRUE(w.StatusBar1->findChild<QLabel*>(u"panel0"_s)->text().startsWith(u"Banco de dados: "_s));
            });
        EXPECT_TRUE(shown);
    }
    // the year of the store: its current year offered, the month's receipts
    EXPECT_TRUE(fromMenu<TfrmResumoCaixaAnual>(68, [&](TfrmResumoCaixaAnual& w) {
        EXPECT_EQ(w.cbAno->currentText(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(w.edLoja->text(), u"01"_s);
        w.cbAno->setCurrentText(u"2025"_s);
        w.btnOk->click();
        // every payment form, the one used with its month, total and average
        QStringList used;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            if (w.DBGrid1->item(r, 13)->text() != u"0,00"_s)
                used << w.DBGrid1->item(r, 0)->text() + u' ' + w.DBGrid1->item(r, 1)->text() + u' ' + w.DBGrid1->item(r, 13)->text() + u' '
                            + w.DBGrid1->item(r, 14)->text();
        EXPECT_GT(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(used, QStringList{u"DINHEIRO 12,00 12,00 1,00"_s});
        ASSERT_TRUE(w.StatusBar1);
        EXPECT_TRUE(w.StatusBar1->findChild<QLabel*>(u"panel0"_s)->text().startsWith(u"Banco de dados: "_s));
    }));
}

// The same window in the till: this computer's till and its open shift's
// start and operator fill the fields.
TEST_F(FinanceScreens, TheCashSummaryInTheTillOpensOnTheTillsShift)
{
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00007"_s}, {u"Nomabv"_s, u"ANA"_s}});
    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"01"_s}, {u"CodCaixa"_s, u"00007"_s},
                                        {u"Dtaabt"_s, QDateTime(today.addDays(-1), QTime())}, {u"Horabt"_s, u"08:00:00"_s}});
    const QString before = login::session().systemName;
    login::session().systemName = u"CAIXA"_s;
    {
        TfrmResumoCaixa w(nucleo());
        w.show();
        EXPECT_EQ(w.edLoja->text(), u"01"_s);
        EXPECT_EQ(w.edCaixa->text(), u"01"_s);
        EXPECT_EQ(w.medtOperador->text(), u"00007"_s);
        EXPECT_EQ(w.lblNomeOperador->text(), u"ANA"_s);
        EXPECT_EQ(w.EdInicio->text(), today.addDays(-1).toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(w.EdFim->text(), today.toString(u"dd/MM/yyyy"_s));
    }
    login::session().systemName = before;
}

TEST_F(FinanceScreens, TheAgreementPurchasesOfAPeriodAreListedFromTheMenu)
{
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"P1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1},
                              {u"Desconto"_s, QVariant::fromValue(units(10))}, {u"DescAuto"_s, 0}, {u"OrdLisConv"_s, 0},
                              {u"Cgc"_s, u"11222333000181"_s}, {u"IE1"_s, u"0620011223344"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"M1"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Codass"_s, u"P1"_s}, {u"Codmat"_s, u"345"_s}});
    const QDate day(today.year(), today.month(), 1);
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000700"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"M1"_s}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000700"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                             {u"Codope"_s, u"050"_s}, {u"Codcli"_s, u"M1"_s}, {u"Vlrpag"_s, QVariant::fromValue(units(200))}, {u"Troco"_s, 0}});
    const bool shown = fromMenu<TfrmListaConvenio>(210301, [&](TfrmListaConvenio& w) {
        EXPECT_EQ(w.objectName(), u"frmListaComprasConvenio"_s);
        EXPECT_FALSE(w.btnExportar->isEnabled());
        finui::setKey(w.cbAssociacoes, u"P1"_s);
        w.DataI->setText(day.toString(u"dd/MM/yyyy"_s));
        w.DataF->setText(day.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
        key(w.DataF, Qt::Key_Return);
        ASSERT_EQ(w.GridConvenio->rowCount(), 1);
        EXPECT_EQ(w.GridConvenio->item(0, 4)->text(), u"ANA"_s);
        EXPECT_EQ(w.lblSubTotal->text(), u"200,00"_s);
        EXPECT_EQ(w.lblDesconto->text(), u"20,00"_s);
        EXPECT_EQ(w.lblTotal->text(), u"180,00"_s);
        EXPECT_EQ(w.lblTituloDes->text(), u"Desconto (10,00%):"_s);
        EXPECT_TRUE(w.btnExportar->isEnabled());
        // the nota fiscal dialog for the listed document: the partner's
        // register lacks its address, so "&OK" goes
        bool notaFiscal = false;
        pickers::shower() = [&](QDialog& d) {
            auto* nf = qobject_cast<Tfrmdlgnotafiscal*>(&d);
            ASSERT_TRUE(nf);
            notaFiscal = true;
            EXPECT_EQ(nf->NumNfi->text(), u"000700"_s);
            EXPECT_EQ(nf->Vlrnfi->text(), u"180,00"_s);
            EXPECT_FALSE(nf->ok->isVisibleTo(nf));
            EXPECT_EQ(nf->rules().opening().documents.size(), 1);
            // the products in agreement, for the partner the list names
            EXPECT_TRUE(nf->rgTipo[2]->isChecked());
            EXPECT_EQ(nf->lblCliente->text(), u"PREFEITURA"_s);
            EXPECT_EQ(nf->lblDoc1Titulo->text(), u"CNPJ:"_s);
            EXPECT_EQ(nf->lblDoc1->text(), u"11222333000181"_s);
            EXPECT_EQ(nf->lblDoc2Titulo->text(), u"I.E.:"_s);
            EXPECT_EQ(nf->lblDoc2->text(), u"0620011223344"_s);
        };
        w.btnNFiscal->click();
        EXPECT_TRUE(notaFiscal);
        EXPECT_TRUE(responder->lastText().contains(u"EXISTEM DADOS CADASTRAIS DO CLIENTE"_s));
        // a period that is no date
        w.DataF->setText(u"31/02/2024"_s);
        key(w.DataF, Qt::Key_Return);
        EXPECT_TRUE(responder->lastText().endsWith(u" É Uma Data Inválida!!!"_s)) << responder->lastText().toStdString();
    });
    ASSERT_TRUE(shown);
}

TEST_F(FinanceScreens, TheCustomerIdentificationOpensThePurchaseHistory)
{
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000800"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"C1"_s}, {u"Vlrnfi"_s, QVariant::fromValue(units(80))}});
    ASSERT_TRUE(customerui::purchaseHistoryOpener());
    bool shown = false;
    pickers::shower() = [&](QDialog& d) {
        auto* w = qobject_cast<TfrmInfCompraValCliente*>(&d);
        ASSERT_TRUE(w);
        shown = true;
        ASSERT_EQ(w->DBGrid1->rowCount(), 1);
        EXPECT_EQ(w->DBGrid1->item(0, 2)->text(), u"000800"_s);
        EXPECT_EQ(w->lblTotal->text(), u"TOTAL EM COMPRAS : R$ 80,00"_s);
    };
    customerui::purchaseHistoryOpener()(u"C1"_s, u"%%"_s, nullptr);
    EXPECT_TRUE(shown);
}

TEST_F(FinanceScreens, BillingAnAgreementOpensTheNotaFiscalOfItsProducts)
{
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"E1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Dtafec"_s, 5},
                              {u"Dtaven"_s, 10}});
    sql(u"update Clientes set Codass = 'E1', Codmat = '123' where Codcli = 'C1'"_s);
    const QDate due = today.addDays(20);
    confirmedAgreementInstalment(due);
    QStringList shownDialogs;
    int kind = -1, mode = 0;
    bool emitDueDates = false;
    pickers::shower() = [&](QDialog& d) {
        shownDialogs << d.objectName();
        if (auto* nf = qobject_cast<Tfrmdlgnotafiscal*>(&d)) {
            for (size_t i = 0; i < nf->rgTipo.size(); ++i)
                if (nf->rgTipo[i]->isChecked())
                    kind = int(i);
            mode = nf->issueBase.screenMode;
            // the kind preset, the due dates are still to be printed
            emitDueDates = nf->rbEmitir->isChecked();
        }
    };
    const bool shown = fromMenu<TfrmFaturaConvenio>(200507, [&](TfrmFaturaConvenio& w) {
        finui::setKey(w.cbAssociacoes, u"E1"_s);
        w.DATA->setText(due.toString(u"dd/MM/yyyy"_s));
        w.list();
        ASSERT_EQ(w.GridConvenio->rowCount(), 1);
        responder->yes();
        w.rules().AskPrinted();
        responder->yes();
        w.bill();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from Notven where Faturado = 1"_s).toInt(), 1);
    ASSERT_EQ(shownDialogs.size(), 1);
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(emitDueDates);
}



// The settlement of an instalment from the receivables list (F8): a pick in
// the cash-account or payment-form drop-down by the mouse, with nothing
// chosen before, chooses and refuses nothing; Enter leaving the box with
// nothing chosen refuses with the focus kept there.
TEST_F(FinanceScreens, APickInTheSettlementsDropDownsChoosesAndOnlyLeavingTheBoxRefuses)
{
    instalment(units(100));
    ASSERT_TRUE(settleFromTheList([&](Tfrmdtcontpag& d) {
        Tfrmdtcontpag* s = &d;
        struct Drop {
            QComboBox* list;
            QString key, refusal;
        };
        const Drop drops[] = {{s->cbCaixa, u"0001"_s, u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir o Caixa de Pagamento\r\ndo Título."_s},
                              {s->cbPag, u"001"_s, u"Você Precisa Definir a Forma de Pagamento"_s}};
        for (const Drop& drop : drops) {
            SCOPED_TRACE(drop.key.toStdString());
            formkeys::focusField(drop.list);
            finui::setKey(drop.list, QString());
            responder->clear();
            testing_ui::pickByMouse(drop.list, drop.key);
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
            EXPECT_EQ(finui::keyOf(drop.list), drop.key);
            EXPECT_EQ(QApplication::focusWidget(), drop.list);
            // nothing chosen and Enter: refused, the focus kept in the box
            finui::setKey(drop.list, QString());
            QTest::keyClick(drop.list, Qt::Key_Return);
            ASSERT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
            EXPECT_TRUE(responder->texts().first().contains(drop.refusal)) << responder->texts().first().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), drop.list);
            finui::setKey(drop.list, drop.key);
        }
    }));
    EXPECT_EQ(value(u"select Status from tbContas01"_s).toInt(), 0);
}

// The settlement dialog of the receivables list walked by Enter, on the
// current row (not the first) with nothing selected: a date that is no date
// (an empty box) keeps the one before with its two boxes, the amount paid proposes the
// total, a value above it is refused where it was typed, the observation
// takes fifty characters and Enter leaves it for "&OK".
TEST_F(FinanceScreens, TheSettlementDialogIsWalkedByEnterOnTheCurrentRow)
{
    instalment(units(100));
    const int second = instalment(units(40));
    const bool driven = settleFromTheList(
        [&](Tfrmdtcontpag& d) {
        Tfrmdtcontpag* s = &d;
        EXPECT_EQ(s->lblOriginal->text(), u"40,00"_s);
        ASSERT_EQ(QApplication::focusWidget(), s->edtData);
        const QString day = s->edtData->text();
        responder->clear();
        // (a date that is no date of the calendar is refused by the box itself)
        s->edtData->clear();
        QTest::keyClick(s->edtData, Qt::Key_Return);
        ASSERT_EQ(responder->shown().size(), 2) << responder->texts().join(u'|').toStdString();
        EXPECT_EQ(responder->shown().at(0).text, u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s);
        EXPECT_EQ(responder->shown().at(1).text, u"Data Inválida"_s);
        EXPECT_EQ(responder->shown().at(1).caption, u"Aviso"_s);
        EXPECT_EQ(QApplication::focusWidget(), s->edtData);
        s->edtData->setText(day);
        QStringList walked;
        const QList<QWidget*> order{s->edtTxJurosMes, s->edtVlrJurosDia, s->edtVlrCartorio, s->edtVlrDesconto, s->cbCaixa, s->cbPag, s->edtVlrPago};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), next) << walked.join(u' ').toStdString();
            walked << next->metaObject()->className();
        }
        EXPECT_EQ(s->edtVlrPago->text(), u"40,00"_s);
        EXPECT_EQ(s->edtVlrPago->selectedText(), u"40,00"_s);
        responder->clear();
        s->edtVlrPago->setText(u"45,00"_s);
        QTest::keyClick(s->edtVlrPago, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"VALOR INFORMADO SUPERIOR AO SALDO. FAVOR CORRIGIR"_s});
        EXPECT_EQ(QApplication::focusWidget(), s->edtVlrPago);
        EXPECT_FALSE(s->cmdok->isEnabled());
        s->edtVlrPago->setText(u"40,00"_s);
        QTest::keyClick(s->edtVlrPago, Qt::Key_Return);
        EXPECT_TRUE(s->cmdok->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), s->edtDoc1);
        QTest::keyClicks(s->edtDoc1, u"rec9"_s);
        QTest::keyClick(s->edtDoc1, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), s->mmoObservacao);
        QTest::keyClicks(s->mmoObservacao, QString(60, u'x'));
        EXPECT_EQ(s->mmoObservacao->text(), QString(50, u'x'));
        enterConfirms(d, s->cmdok);
        },
        [](QTableWidget& g) {
            for (int r = 0; r < g.rowCount(); ++r)
                if (g.item(r, 13)->text() == u"40,00"_s)
                    return r;
            return -1;
        });
    ASSERT_TRUE(driven);
    EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from tbContas01 where idxcr1 = ?"_s, {second})), units(40));
    EXPECT_EQ(value(u"select Numdoc1 from tbContas01 where idxcr1 = ?"_s, {second}).toString(), u"REC9"_s);
    EXPECT_EQ(value(u"select count(*) from tbContas01 where Vlrpag > 0"_s).toInt(), 1);
}

// Without the right to change the interest rate, leaving the rate box says
// so every time, even with the rate untouched, and shows the rate before.
TEST_F(FinanceScreens, TheSettlementsRateBoxWithoutItsRightShowsTheRefusalAndTheRateBefore)
{
    setParameter(u"WJXTaxaPadraoparaRecebimentos"_s, QVariant::fromValue(Money::fromUnits(3)));
    sql(u"update Tipcrd set calcularJuros = 1 where CODTIP = 'CR'"_s);
    profile(u"002"_s, {u"WJXListaReceberAcessar"_s, u"WJXListaReceberBaixar"_s});
    logIn(u"002"_s);
    m_menu->refreshAvailability();
    instalment(units(100));
    ASSERT_TRUE(settleFromTheList([&](Tfrmdtcontpag& d) {
        Tfrmdtcontpag* s = &d;
        EXPECT_EQ(s->edtTxJurosMes->text(), u"3,00"_s);
        for (const QString& typed : {u"3,00"_s, u"5,00"_s}) {
            formkeys::focusField(s->edtTxJurosMes);
            s->edtTxJurosMes->setText(typed);
            responder->clear();
            QTest::keyClick(s->edtTxJurosMes, Qt::Key_Return);
            const QStringList texts = responder->texts();
            ASSERT_FALSE(texts.isEmpty()) << typed.toStdString();
            EXPECT_EQ(texts.last(), u"ALTERAR JUROS\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"_s)
                << texts.join(u'|').toStdString();
            EXPECT_EQ(s->edtTxJurosMes->text(), u"3,00"_s);
        }
    }));
}

// The payables filter from the list's F6, driven by its boxes: it opens on
// the month by due date, a date box unticked opens the period, the paid and
// open boxes exclude each other, "CONTA" unticked and cancelled leaves the
// range open all the same, a period date that is no date keeps the focus,
// and the collection type alone leaves the label off while it applies.
TEST_F(FinanceScreens, ThePayablesFilterIsDrivenFromTheListsF6)
{
    // the criteria live for the run: the next list opens without these
    const auto restore = qScopeGuard([] {
        payables::Criteria::instance() = payables::Criteria();
        payables::ListState::instance() = payables::ListState();
    });
    const QDate first(today.year(), today.month(), 1);
    for (const auto& [number, charge] : {std::pair{u"BOL-1"_s, u"BOL"_s}, {u"CHQ-1"_s, u"CHQ"_s}}) {
        TdmFinanceiro::PayableTitle t;
        t.company = u"0001"_s;
        t.supplier = u"F1"_s;
        t.titleNumber = number;
        t.noteNumber = u"77"_s;
        t.chargeType = charge;
        t.issueDate = t.dueDate = first;
        t.value = units(100);
        m_financeiro->InsertPayable(t, u"WJX"_s, u"MARIA"_s);
    }
    int step = 0;
    pickers::shower() = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmFiltroContasPagar*>(&d);
        ASSERT_TRUE(f);
        front(*f);
        if (step++ == 0) {
            EXPECT_TRUE(f->ckVenc->isChecked());
            EXPECT_TRUE(f->grpPeriodo->isEnabled());
            EXPECT_EQ(f->edDtIni->text(), first.toString(u"dd/MM/yyyy"_s));
            EXPECT_EQ(f->edDtFim->text(), first.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
            // a period date that is no date keeps the focus
            formkeys::focusField(f->edDtIni);
            f->edDtIni->clear();
            responder->clear();
            QTest::keyClick(f->edDtIni, Qt::Key_Return);
            EXPECT_EQ(responder->texts(), QStringList{u"Data Inválida!!!"_s});
            EXPECT_EQ(QApplication::focusWidget(), f->edDtIni);
            f->ckPagas->setChecked(true);
            f->ckAPagar->setChecked(true);
            EXPECT_FALSE(f->ckPagas->isChecked());
            f->ckContabil->setChecked(true);
            f->ckNaoContabil->setChecked(true);
            EXPECT_FALSE(f->ckContabil->isChecked());
            f->ckConta->setChecked(true);
            EXPECT_TRUE(f->grpContas->isEnabled());
            f->ckConta->setChecked(false);
            EXPECT_FALSE(f->grpContas->isEnabled());
            f->ckVenc->setChecked(false);
            EXPECT_FALSE(f->grpPeriodo->isEnabled());
            EXPECT_EQ(f->edDtIni->text(), u"01/01/1900"_s);
            EXPECT_EQ(f->edDtFim->text(), u"31/12/2050"_s);
            f->btnCancel->setFocus();
            QTest::keyClick(f->btnCancel, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
            return;
        }
        // the cancelled dialog stored nothing but the open range
        EXPECT_TRUE(f->ckVenc->isChecked());
        EXPECT_FALSE(f->ckConta->isChecked());
        EXPECT_FALSE(f->ckAPagar->isChecked());
        f->ckVenc->setChecked(false);
        f->ckTpCob->setChecked(true);
        EXPECT_TRUE(f->grpTipCob->isEnabled());
        f->cbTipCob->setCurrentText(u"BOL"_s);
        f->btnOK->setFocus();
        QTest::keyClick(f->btnOK, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    ASSERT_TRUE(fromMenu<TfrmListaContasPagar>(3004, [&](TfrmListaContasPagar& list) {
        ASSERT_EQ(list.grListaContasPagar->rowCount(), 2);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
        list.grListaContasPagar->setFocus();
        QTest::keyClick(list.grListaContasPagar, Qt::Key_F6);
        EXPECT_EQ(list.grListaContasPagar->rowCount(), 2);
        EXPECT_EQ(payables::Criteria::instance().accountFrom, u"0"_s);
        EXPECT_EQ(payables::Criteria::instance().accountTo, u"999999999999999"_s);
        EXPECT_TRUE(payables::Criteria::instance().byDueDate);
        QTest::keyClick(list.grListaContasPagar, Qt::Key_F6);
        ASSERT_EQ(list.grListaContasPagar->rowCount(), 1);
        EXPECT_EQ(list.grListaContasPagar->item(0, payables::ColTitle)->text(), u"BOL-1"_s);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Desativado)"_s);
        EXPECT_EQ(payables::Criteria::instance().periodStart, u"01/01/1900"_s);
    }));
    EXPECT_EQ(step, 2);
}

// The ICMS notifications from the menu, on a workstation whose batches read
// month first: the period boxes are read as they show it (day/month/year);
// a value above the note's total is refused; a due date typed in the grid
// and left for the next column is the note's, so F4 posts it once the
// creditor and the account are chosen; the unconfirmed note is red.
TEST_F(FinanceScreens, TheIcmsNotificationsAreSearchedEditedAndPostedFromTheMenu)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    const QDate entry(2025, 1, 5);
    insertRow(u"tbPlanoContas"_s, {{u"CD"_s, u"D"_s}, {u"Codigo"_s, u"000310"_s}, {u"Conta"_s, u"3.10"_s}, {u"Descricao"_s, u"ICMS"_s}});
    int line = 0;
    for (const auto& [number, nf, cupom, total, rate] :
         {std::tuple{u"C00001"_s, u"123456"_s, 1, 1000, 7}, {u"C00002"_s, u"123457"_s, 0, 100, 12}}) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(entry, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, cupom}, {u"Codcli"_s, u"F1"_s}, {u"NumeroNF"_s, nf},
                                {u"VlrNfi"_s, QVariant::fromValue(units(total))}});
        insertRow(u"Iteven"_s, {{u"Codprd"_s, QString::number(++line).rightJustified(6, u'0')}, {u"Numnfi"_s, number},
                                {u"DTASAI"_s, QDateTime(entry, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"PrecoTotal"_s, QVariant::fromValue(units(total))}, {u"Icms"_s, QVariant::fromValue(units(rate))}});
    }
    const bool shown = fromMenu<TfrmNotificacaoICMS>(100, [&](TfrmNotificacaoICMS& w) {
        front(w);
        EXPECT_FALSE(w.cbCredor->isEnabled());
        for (QLineEdit* box : {w.edInicio, w.edFim})
            box->setText(entry.toString(u"dd/MM/yyyy"_s));
        formkeys::focusField(w.ckConfirmadas);
        responder->clear();
        QTest::keyClick(w.ckConfirmadas, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        ASSERT_EQ(w.grid->rowCount(), 2);
        EXPECT_EQ(w.lblNotas->text(), u"00002"_s);
        // 18 % of 1.000 less 7 % of it, and 18 % of 100 less 12 %
        EXPECT_EQ(w.lblValor->text(), u"116,00"_s);
        EXPECT_TRUE(w.cbCredor->isEnabled());
        int mine = -1;
        for (int r = 0; r < 2; ++r) {
            if (w.grid->item(r, 1)->text() == u"123456"_s)
                mine = r;
            else
                EXPECT_EQ(w.grid->item(r, 1)->foreground().color(), QColor(Qt::red));
        }
        ASSERT_GE(mine, 0);
        EXPECT_EQ(w.grid->item(mine, 7)->text(), u"110,00"_s);
        // a value above the note's total: refused, the row as it was
        w.grid->setFocus();
        w.grid->setCurrentCell(mine, 7);
        w.grid->item(mine, 7)->setText(u"2.000,00"_s);
        responder->clear();
        QTest::keyClick(w.grid, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"O valor da notificação está igual ou superior ao valor da nota, você deve corrigi-lo!!!"_s});
        EXPECT_EQ(w.grid->item(mine, 7)->text(), u"110,00"_s);
        // the due date typed and the column left
        w.grid->setCurrentCell(mine, 6);
        w.grid->item(mine, 6)->setText(u"10/02/2025"_s);
        w.grid->setCurrentCell(mine, 7);
        EXPECT_EQ(db::toDate(value(u"select dtVencNotificacao from Notven where Numnfi = 'C00001'"_s)), QDate(2025, 2, 10));
        responder->clear();
        QTest::keyClick(w.grid, Qt::Key_F4);
        EXPECT_EQ(responder->texts(), QStringList{u"Você precisa selecionar o Credor!!!"_s});
        finui::setKey(w.cbCredor, u"F1"_s);
        finui::setKey(w.cbConta, u"000310"_s);
        responder->clear();
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F4);
        EXPECT_EQ(responder->texts(), QStringList{u"Lançamento realizado com sucesso!!!"_s});
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from Duppag"_s).toInt(), 1);
    EXPECT_EQ(value(u"select numdpl from Duppag"_s).toString(), u"N.ICMS-123456"_s);
    EXPECT_EQ(Money::fromDb(value(u"select vlrtit from Duppag"_s)), units(110));
    EXPECT_EQ(db::toDate(value(u"select dtavct from Duppag"_s)), QDate(2025, 2, 10));
    EXPECT_EQ(value(u"select ConfNotificacao from Notven where Numnfi = 'C00001'"_s).toInt(), 1);
}

// The cash reconciliation from the menu, by keys: the store's company is
// proposed and focused, Enter goes on to the operator, whose Enter searches;
// with no operator chosen each till's cash sales are a line of their own;
// F5 gives each line its account, "Lançar" posts the day and the search
// then reports it reconciled. Esc empties the company, and a search
// without one says so and goes back to it.
TEST_F(FinanceScreens, TheCashReconciliationOfADayIsKeyedFromTheMenu)
{
    // (the new database's chart has its account 000001)
    const QDateTime day(today, QTime(0, 0));
    for (const auto& [number, till, cents] : {std::tuple{u"000001"_s, u"00001"_s, 30000}, {u"000002"_s, u"00002"_s, 4550}}) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 1}, {u"Cancelado"_s, 0},
                                {u"Codcai"_s, till}, {u"Cupom"_s, 1}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Codope"_s, u"001"_s},
                                 {u"Vlrpag"_s, QVariant::fromValue(Money::fromCents(cents))}, {u"Troco"_s, 0}});
    }
    const PickerRestore restore;
    TdmFinanceiro::chartAccountPicker() = [](TdmFinanceiro& f) { f.SetSelectedChartAccountCode(u"000001"_s); };
    const bool shown = fromMenu<TfrmConciliarDinheiro>(200505, [&](TfrmConciliarDinheiro& w) {
        front(w);
        EXPECT_EQ(finui::keyOf(w.cbEmpresa), u"0001"_s);
        EXPECT_EQ(QApplication::focusWidget(), w.cbEmpresa);
        EXPECT_EQ(w.edData->text(), today.toString(u"dd/MM/yyyy"_s));
        QTest::keyClick(w.cbEmpresa, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.cbOperador);
        responder->clear();
        QTest::keyClick(w.cbOperador, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        ASSERT_EQ(w.grid->rowCount(), 2);
        EXPECT_EQ(w.grid->item(0, 3)->text(), u"VENDAS EM DINHEIRO"_s);
        EXPECT_EQ(w.grid->item(1, 3)->text(), u"VENDAS EM DINHEIRO"_s);
        EXPECT_EQ(w.lblTotal->text(), u"TOTAL: R$ 345,50"_s);
        ASSERT_TRUE(w.btnLancar->isEnabled());
        for (int r = 0; r < 2; ++r) {
            w.grid->setFocus();
            w.grid->setCurrentCell(r, 0);
            QTest::keyClick(w.grid, Qt::Key_F5);
            EXPECT_EQ(w.grid->item(r, 5)->text(), u"000001"_s) << r;
        }
        responder->clear();
        w.btnLancar->setFocus();
        QTest::keyClick(w.btnLancar, Qt::Key_Return);
        ASSERT_FALSE(responder->texts().isEmpty());
        EXPECT_TRUE(responder->texts().last().startsWith(u"MOVIMENTO DE CAIXA JÁ CONFERIDO."_s)) << responder->texts().join(u'|').toStdString();
        EXPECT_FALSE(w.btnLancar->isEnabled());
        // Esc empties the company; a search without it says so
        formkeys::focusField(w.cbEmpresa);
        QTest::keyClick(w.cbEmpresa, Qt::Key_Escape);
        EXPECT_TRUE(finui::keyOf(w.cbEmpresa).isEmpty());
        EXPECT_TRUE(w.isVisible());
        formkeys::focusField(w.cbOperador);
        responder->clear();
        QTest::keyClick(w.cbOperador, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"Você deve selecionar uma empresa"_s});
        EXPECT_EQ(QApplication::focusWidget(), w.cbEmpresa);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaEmpresa where Codcaixa = '0001'"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from Notven3 where conferido = 1"_s).toInt(), 2);
}

// The income statement from the menu on a database without movements, in
// the accrual regime: Enter walks company and year to the month, whose
// Enter generates the five group lines in zeros; "Apagar DRE" asks twice
// and then empties the grid and switches the buttons off.
TEST_F(FinanceScreens, TheIncomeStatementOfAnEmptyMonthFromTheMenu)
{
    setParameter(u"WJXRegimeContabil"_s, 1);
    const bool shown = fromMenu<TfrmDRE>(3006, [&](TfrmDRE& w) {
        front(w);
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.cbAno->currentText(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(w.cbMes->currentText(), u"01 - JANEIRO"_s);
        EXPECT_EQ(w.cbEmpresa->currentData().toInt(), 0);
        ASSERT_EQ(QApplication::focusWidget(), w.cbEmpresa);
        QTest::keyClick(w.cbEmpresa, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.cbAno);
        QTest::keyClick(w.cbAno, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.cbMes);
        QTest::keyClick(w.cbMes, Qt::Key_Return);
        ASSERT_EQ(w.grid->rowCount(), 5);
        QStringList items;
        for (int r = 0; r < 5; ++r)
            items << w.grid->item(r, 0)->text() + u' ' + w.grid->item(r, 2)->text();
        EXPECT_EQ(items, (QStringList{u"1. 0,00"_s, u"2. 0,00"_s, u"3. 0,00"_s, u"4. 0,00"_s, u"5. 0,00"_s}));
        ASSERT_TRUE(w.btnApagar->isEnabled());
        responder->clear();
        responder->yes().no();
        w.btnApagar->click();
        EXPECT_EQ(w.grid->rowCount(), 5);
        responder->yes().yes();
        w.btnApagar->click();
        EXPECT_EQ(responder->texts(), (QStringList{u"Deseja Remover este DRE?"_s, u"Tem Certeza de Excluir este DRE?"_s,
                                                   u"Deseja Remover este DRE?"_s, u"Tem Certeza de Excluir este DRE?"_s}));
        EXPECT_EQ(w.grid->rowCount(), 0);
        EXPECT_FALSE(w.btnMensal->isEnabled());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from tbFiscalDRE"_s).toInt(), 0);
}

// The receivables list from the menu, by keys on rows that are not the
// first: Delete asks and deletes the row it was pressed on; F8 over a
// selection holding a settled instalment says so for it and opens no
// dialog; F10 on a settled one is refused before its right; a click on
// "Vl.Aberto" lists the largest open amounts first; Esc closes the list.
TEST_F(FinanceScreens, TheReceivablesListsCommandsActOnTheRowTheyArePressedOn)
{
    const QList<int> ids{instalment(units(10)), instalment(units(30)), instalment(units(20))};
    sql(u"update tbContas01 set Status = 1, Vlrpag = Valor, Dtapag = Venc where idxcr1 = ?"_s, {ids.at(2)});
    int dialogs = 0;
    pickers::shower() = [&](QDialog&) { ++dialogs; };
    const bool shown = fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
        auto* g = qobject_cast<finui::SelectionGrid*>(list.grListaContasReceber);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->rowCount(), 3);
        const auto rowOf = [&](const QString& value) {
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 7)->text() == value)
                    return r;
            return -1;
        };
        // sorted by the open amount, largest first (the settled one is 0)
        g->horizontalHeader()->sectionClicked(13);
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(g->item(0, 7)->text(), u"30,00"_s);
        EXPECT_EQ(g->item(1, 7)->text(), u"10,00"_s);
        EXPECT_EQ(g->item(2, 7)->text(), u"20,00"_s);
        EXPECT_EQ(g->horizontalHeaderItem(13)->foreground().color(), QColor(Qt::red));
        // F8 over the open one and the settled one
        g->setFocus();
        g->setCurrentCell(rowOf(u"10,00"_s), 0);
        g->selectInOrder({rowOf(u"10,00"_s), rowOf(u"20,00"_s)});
        responder->clear();
        QTest::keyClick(g, Qt::Key_F8);
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(responder->texts().first().startsWith(u"TÍTULO JÁ CONFIRMADO!!!"_s));
        // F10 on the settled one
        g->clearSelection();
        g->clearOrder();
        g->setCurrentCell(rowOf(u"20,00"_s), 0);
        responder->clear();
        QTest::keyClick(g, Qt::Key_F10);
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(responder->texts(), QStringList{u"PRORROGAÇÃO DE TÍTULO (F10)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR EM UM TÍTULO\r\nCOM RECEBIMENTO JÁ CONFIRMADO."_s});
        // Delete on the second row: asked, and that row goes
        g->clearSelection();
        g->clearOrder();
        const int second = rowOf(u"10,00"_s);
        ASSERT_EQ(second, 1);
        g->setCurrentCell(second, 0);
        responder->clear();
        responder->yes();
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Deseja realmente Excluir este Item"_s});
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(rowOf(u"10,00"_s), -1);
        EXPECT_EQ(list.lblTotal->text(), u"Total: 2"_s);
        QTest::keyClick(g, Qt::Key_Escape);
        EXPECT_FALSE(list.isVisible());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select count(*) from tbContas01 where idxcr1 = ?"_s, {ids.at(0)}).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbContas01"_s).toInt(), 2);
}

// A title keyed from the receivables list's Insert, by Enter from box to
// box: the payment form proposes its count and first due date, the note's
// Enter goes to the document, the first due date's Enter to "&Confirmar"
// (a date past ten years is refused there, the focus kept), and the value
// is split to the cent.
TEST_F(FinanceScreens, AReceivableTitleIsKeyedBoxByBoxFromTheListsInsert)
{
    sql(u"update Operac set QTDPRC = 3 where Codope = '010'"_s);
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000101"_s}, {u"Conta"_s, u"1.1.01"_s}, {u"Descricao"_s, u"VENDAS"_s}, {u"CD"_s, u"C"_s}});
    bool keyed = false;
    pickers::shower() = [&](QDialog& d) {
        auto* e = qobject_cast<Tfrmconreceber*>(&d);
        if (!e) {
            d.reject();
            return;
        }
        keyed = true;
        front(*e);
        ASSERT_EQ(QApplication::focusWidget(), e->cbemp);
        const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        finui::setKey(e->cbemp, u"0001"_s);
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->cbcli);
        finui::setKey(e->cbcli, u"C1"_s);
        for (QWidget* next : std::initializer_list<QWidget*>{e->cbcre, e->cbConta, e->cbCobrador, e->txtdtemissao}) {
            enter();
            ASSERT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
        }
        finui::setKey(e->cbConta, u"000101"_s);
        e->txtdtemissao->setText(today.toString(u"dd/MM/yyyy"_s));
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->txtvlrtit);
        e->txtvlrtit->setText(u"100,00"_s);
        for (QWidget* next : std::initializer_list<QWidget*>{e->txtVlrdes, e->edPDesconto, e->txtparc, e->cbcodope}) {
            enter();
            ASSERT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
        }
        finui::setKey(e->cbcodope, u"010"_s);
        emit e->cbcodope->activated(e->cbcodope->currentIndex());
        EXPECT_EQ(e->txtparc->text(), u"3"_s);
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->txtObs);
        QTest::keyClicks(e->txtObs, u"ACORDO"_s);
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->txtNumLote);
        e->txtNumLote->setText(u"777"_s);
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->TXTDTVENC);
        const QString proposed = e->TXTDTVENC->text();
        e->TXTDTVENC->setText(today.addDays(3651).toString(u"dd/MM/yyyy"_s));
        responder->clear();
        enter();
        EXPECT_EQ(responder->texts(),
                  QStringList{u"Data de vencimento muito acima do limite máximo de vencimento. Por favor diminua esse prazo."_s});
        ASSERT_EQ(QApplication::focusWidget(), e->TXTDTVENC);
        e->TXTDTVENC->setText(proposed);
        enterConfirms(d, e->cmdsalvar);
    };
    ASSERT_TRUE(keyOnTheReceivablesList(Qt::Key_Insert));
    ASSERT_TRUE(keyed);
    QStringList values;
    for (const QSqlRecord& r : db::fetchAll(db(), u"select Valor from tbContas01 order by NumParc"_s))
        values << Money::fromDb(r.value(0)).format(u"###,###,##0.00");
    EXPECT_EQ(values, (QStringList{u"33,33"_s, u"33,33"_s, u"33,34"_s}));
    EXPECT_EQ(value(u"select NumLote from tbContas00"_s).toString(), u"777"_s);
}

// The receipt of a customer's instalment walked by Enter from its payment
// date to "&OK", on the second instalment alone: the amount received is
// proposed as the final amount, one above it shows the change and is
// brought down to it, the observation takes 150 characters.
TEST_F(FinanceScreens, TheInstalmentReceiptIsWalkedByEnter)
{
    instalment(units(80));
    const int second = instalment(units(25));
    sql(u"update tbContas01 set Venc = ? where idxcr1 = ?"_s, {QDateTime(today.addDays(30), QTime()), second});
    bool received = false;
    pickers::shower() = [&](QDialog& d) {
        d.show();
        if (auto* w = qobject_cast<TfrmInfVencCliente*>(&d)) {
            ASSERT_EQ(w->grdVenc->rowCount(), 2);
            w->rules().requestAuthorisation = [] { return true; };
            w->grdVenc->selectInOrder({1});
            key(w->grdVenc, Qt::Key_F8);
        } else if (auto* p = qobject_cast<TfrmPagarTitulo*>(&d)) {
            front(*p);
            ASSERT_EQ(p->grdVenc->rowCount(), 1);
            EXPECT_EQ(p->lblVlrTotal->text(), u"25,00"_s);
            ASSERT_EQ(QApplication::focusWidget(), p->eddtPag);
            const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
            for (QWidget* next : std::initializer_list<QWidget*>{p->edTxJurosMes, p->edVlrCartorio, p->edVlrDesconto, p->cmbPagto, p->edtDoc1,
                                                                 p->edVlrPago}) {
                enter();
                ASSERT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
            }
            EXPECT_EQ(p->edVlrPago->text(), u"25,00"_s);
            p->edVlrPago->setText(u"30,00"_s);
            responder->clear();
            enter();
            EXPECT_EQ(responder->texts(), QStringList{u"OBRIGADO PELA\nPREFERÊNCIA\nTROCO\nR$ 5,00"_s});
            EXPECT_EQ(p->edVlrPago->text(), u"25,00"_s);
            ASSERT_EQ(QApplication::focusWidget(), p->edObs);
            QTest::keyClicks(p->edObs, QString(160, u'a'));
            EXPECT_EQ(p->edObs->text(), QString(150, u'A'));
            enterConfirms(d, p->cmdok);
            received = d.result() == QDialog::Accepted;
        }
    };
    customerui::dueInstalmentsOpener()(u"C1"_s, nullptr);
    EXPECT_TRUE(received);
    EXPECT_EQ(value(u"select Status from tbContas01 where idxcr1 = ?"_s, {second}).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbContas01 where Status = 1"_s).toInt(), 1);
}

// F3 of a customer's open instalments: the print set-up starts from this
// computer's print type and copies, and the sheet is previewed with the
// copies chosen there.
TEST_F(FinanceScreens, TheCustomersDueDateSheetTakesTheCopiesChosen)
{
    instalment(units(80));
    setParameter(u"checkoutTipoImpressao"_s, 3);
    setParameter(u"CopiasCupom"_s, 2);
    auto recorder = std::make_shared<RecordingPageOutput>();
    const auto previous = report::installPageOutput(recorder);
    const PrintChoice choiceBefore = PrintChoice::instance();
    const auto restore = qScopeGuard([&] {
        report::installPageOutput(previous);
        PrintChoice::instance() = choiceBefore;
    });
    QString presetCopies;
    pickers::shower() = [&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->show();
            QCoreApplication::processEvents();
            presetCopies = setup->edCopias->text();
            setup->edCopias->setText(u"3"_s);
            QTest::mouseClick(setup->btnOK, Qt::LeftButton);
            return;
        }
        auto* w = qobject_cast<TfrmInfVencCliente*>(&d);
        ASSERT_TRUE(w);
        w->show();
        key(w->grdVenc, Qt::Key_F3);
    };
    customerui::dueInstalmentsOpener()(u"C1"_s, nullptr);
    EXPECT_EQ(presetCopies, u"2"_s);
    ASSERT_EQ(recorder->jobs.size(), 1);
    EXPECT_EQ(recorder->jobs.first().copies, 3);
    EXPECT_TRUE(textsOf(recorder->jobs.first().doc).contains(u"LISTA DE VENCIMENTOS"_s));
}

// The instalment editor from the list's F2, walked by Enter: from the value
// to the note, which takes 250 characters and whose Enter goes on to
// "&Salvar"; Esc in "Cobrador" clears it and the save writes no collector.
TEST_F(FinanceScreens, TheInstalmentEditorIsWalkedByEnterFromTheListsF2)
{
    const int id = instalment(units(100));
    sql(u"update tbContas01 set CodCob = '00007' where idxcr1 = ?"_s, {id});
    bool edited = false;
    pickers::shower() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmParcelaReceber*>(&d);
        ASSERT_TRUE(e);
        edited = true;
        front(*e);
        formkeys::focusField(e->edtVlrtit);
        const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        for (QWidget* next : std::initializer_list<QWidget*>{e->edtVlrCar, e->edtVlrdes, e->cbConta}) {
            enter();
            ASSERT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
        }
        formkeys::focusField(e->cbCobrador);
        QTest::keyClick(e->cbCobrador, Qt::Key_Escape);
        EXPECT_TRUE(finui::keyOf(e->cbCobrador).isEmpty());
        EXPECT_TRUE(e->isVisible());
        enter();
        ASSERT_EQ(QApplication::focusWidget(), e->mmoOBS);
        e->mmoOBS->clear();
        QTest::keyClicks(e->mmoOBS, QString(260, u'n'));
        EXPECT_EQ(e->mmoOBS->text(), QString(250, u'n'));
        enterConfirms(d, e->cmdSalvar);
    };
    ASSERT_TRUE(keyOnTheReceivablesList(Qt::Key_F2));
    ASSERT_TRUE(edited);
    EXPECT_EQ(value(u"select Historico from tbContas01 where idxcr1 = ?"_s, {id}).toString(), QString(250, u'n'));
    EXPECT_TRUE(value(u"select CodCob from tbContas01 where idxcr1 = ?"_s, {id}).toString().trimmed().isEmpty());
}

// F10 of the receivables list on a month-first workstation: the extension
// dialog opens on the new date, "SALVAR" waits until it has been left, and
// the date typed day first is the instalment's new due date.
TEST_F(FinanceScreens, TheExtensionsNewDateIsTakenAsTyped)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    const int id = instalment(units(100));
    const QDate due(today.year() + 1, 2, 5);
    bool extended = false;
    pickers::shower() = [&](QDialog& d) {
        auto* p = qobject_cast<TfrmProrrogarTitulo*>(&d);
        ASSERT_TRUE(p);
        front(*p);
        EXPECT_EQ(p->edMI->text(), today.toString(u"dd/MM/yyyy"_s));
        ASSERT_EQ(QApplication::focusWidget(), p->edMF);
        EXPECT_FALSE(p->btnSalvar->isEnabled());
        p->edMF->setText(due.toString(u"dd/MM/yyyy"_s));
        QTest::keyClick(p->edMF, Qt::Key_Return);
        ASSERT_TRUE(p->btnSalvar->isEnabled());
        p->btnSalvar->click();
        extended = p->confirmed();
    };
    ASSERT_TRUE(keyOnTheReceivablesList(Qt::Key_F10));
    ASSERT_TRUE(extended);
    EXPECT_EQ(db::toDate(value(u"select Venc from tbContas01 where idxcr1 = ?"_s, {id})), due);
}

// F6 and F5 of the receivables list. The filter: the payment date's box
// unticks the due date's, unticking it opens the period, a period date
// that is no date is refused in place, "CONTA" unticked and cancelled
// leaves the range open, the collector alone lights the label. The search:
// a due date that is no date keeps its box; a found instalment chosen by
// Enter narrows the list to its due date, on that title.
TEST_F(FinanceScreens, TheReceivablesFilterAndSearchAreDrivenFromTheList)
{
    instalment(units(100));
    const int later = instalment(units(40));
    const QDate laterDue = today.addDays(40);
    sql(u"update tbContas01 set Venc = ?, NumLote = '000456' where idxcr1 = ?"_s, {QDateTime(laterDue, QTime()), later});
    int step = 0;
    pickers::shower() = [&](QDialog& d) {
        front(d);
        if (auto* f = qobject_cast<TfrmFiltroContasReceber*>(&d)) {
            if (step++ == 0) {
                EXPECT_TRUE(f->ckVenc->isChecked());
                f->ckPag->setChecked(true);
                EXPECT_FALSE(f->ckVenc->isChecked());
                formkeys::focusField(f->edVencimento1);
                f->edVencimento1->setText(u"31/02/2027"_s);
                responder->clear();
                QTest::keyClick(f->edVencimento1, Qt::Key_Return);
                EXPECT_EQ(responder->texts(), QStringList{u"Data Inválida!!!"_s});
                EXPECT_EQ(QApplication::focusWidget(), f->edVencimento1);
                f->ckPag->setChecked(false);
                EXPECT_EQ(f->edVencimento1->text(), u"01/01/1900"_s);
                EXPECT_EQ(f->edVencimento2->text(), u"31/12/2050"_s);
                f->ckConta->setChecked(true);
                f->ckConta->setChecked(false);
                f->btnCancelar->setFocus();
                QTest::keyClick(f->btnCancelar, Qt::Key_Return);
                return;
            }
            f->ckCobrador->setChecked(true);
            f->btnOK->setFocus();
            QTest::keyClick(f->btnOK, Qt::Key_Return);
            return;
        }
        auto* s = qobject_cast<TfrmPesquisaContasReceber*>(&d);
        ASSERT_TRUE(s);
        formkeys::focusField(s->edTitulo);
        s->edTitulo->setText(u"456"_s);
        QTest::keyClick(s->edTitulo, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), s->edVencimento);
        s->edVencimento->setText(u"31/02/2027"_s);
        responder->clear();
        QTest::keyClick(s->edVencimento, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"Data Inválida !!!"_s});
        EXPECT_EQ(QApplication::focusWidget(), s->edVencimento);
        s->edVencimento->clear();
        QTest::keyClick(s->edVencimento, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), s->edCliente);
        QTest::keyClick(s->edCliente, Qt::Key_Return);
        ASSERT_EQ(s->grdPesquisa->rowCount(), 1);
        ASSERT_EQ(QApplication::focusWidget(), s->grdPesquisa);
        QTest::keyClick(s->grdPesquisa, Qt::Key_Return);
        EXPECT_FALSE(s->isVisible());
    };
    ASSERT_TRUE(fromMenu<TfrmListaContasReceber>(3005, [&](TfrmListaContasReceber& list) {
        list.grListaContasReceber->setFocus();
        QTest::keyClick(list.grListaContasReceber, Qt::Key_F6);
        EXPECT_EQ(ReceivablesListState::instance().AccountFrom, u"0"_s);
        EXPECT_EQ(ReceivablesListState::instance().AccountTo, u"999999999999999"_s);
        EXPECT_EQ(ReceivablesListState::instance().ByDueDate, 1);
        QTest::keyClick(list.grListaContasReceber, Qt::Key_F6);
        EXPECT_EQ(list.lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
        QTest::keyClick(list.grListaContasReceber, Qt::Key_F5);
        ASSERT_EQ(list.grListaContasReceber->rowCount(), 1);
        EXPECT_EQ(list.grListaContasReceber->item(0, 0)->text(), u"000456"_s);
        EXPECT_EQ(ReceivablesListState::instance().PeriodStart, laterDue);
    }));
    EXPECT_EQ(step, 2);
}

// The card settlement from the menu by keys, on a month-first workstation:
// the store's company is proposed, Esc clears it and Enter in the end date
// then refuses with the focus on the company; with it the period typed day
// first lists the card instalment, No leaves "Confirmar" off until the next
// listing, Yes bills it.
TEST_F(FinanceScreens, TheCardSettlementIsKeyedFromTheMenu)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    const QDate day(2025, 1, 5);
    insertRow(u"Credor"_s, {{u"Codcre"_s, u"C01"_s}, {u"Nomcre"_s, u"REDE CARTOES"_s}});
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CC"_s}, {u"TipCart"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"VISA"_s}, {u"CODTIP"_s, u"CC"_s}, {u"percen"_s, QVariant::fromValue(units(3))},
                            {u"Codcre"_s, u"C01"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000100"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000100"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, u"020"_s},
                                     {u"numparc"_s, u"1"_s}, {u"valparc"_s, QVariant::fromValue(units(100))},
                                     {u"dtavct"_s, QDateTime(day.addMonths(1), QTime())}, {u"Faturado"_s, 0}});
    const bool shown = fromMenu<TfrmFechaVendas>(200501, [&](TfrmFechaVendas& w) {
        front(w);
        EXPECT_EQ(finui::keyOf(w.cbemp), u"0001"_s);
        ASSERT_EQ(QApplication::focusWidget(), w.DataI);
        formkeys::focusField(w.cbemp);
        QTest::keyClick(w.cbemp, Qt::Key_Escape);
        EXPECT_TRUE(finui::keyOf(w.cbemp).isEmpty());
        formkeys::focusField(w.DataF);
        responder->clear();
        QTest::keyClick(w.DataF, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"Você precisa Selecionar uma Empresa!"_s});
        EXPECT_EQ(QApplication::focusWidget(), w.cbemp);
        finui::setKey(w.cbemp, u"0001"_s);
        w.DataI->setText(u"05/01/2025"_s);
        formkeys::focusField(w.DataI);
        QTest::keyClick(w.DataI, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.DataF);
        w.DataF->setText(u"05/01/2025"_s);
        responder->clear();
        QTest::keyClick(w.DataF, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        ASSERT_EQ(w.grid->rowCount(), 1);
        EXPECT_EQ(w.lblLiquido->text(), u"R$ 97,00"_s);
        ASSERT_TRUE(w.btnFaturar->isEnabled());
        responder->no();
        w.btnFaturar->click();
        EXPECT_FALSE(w.btnFaturar->isEnabled());
        QTest::keyClick(w.DataF, Qt::Key_Return);
        ASSERT_TRUE(w.btnFaturar->isEnabled());
        responder->clear();
        responder->yes();
        w.btnFaturar->click();
        EXPECT_TRUE(responder->texts().contains(u"Vendas Enviadas com Sucesso!"_s)) << responder->texts().join(u'|').toStdString();
        EXPECT_EQ(w.grid->rowCount(), 0);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(u"select Codcli from tbContas00 where Numlote = '000100'"_s).toString(), u"C01"_s);
    EXPECT_EQ(Money::fromDb(value(u"select Valor from tbContas01"_s)), units(97));
}

// The agreement instalments falling due on a date, from the menu on a
// month-first workstation: the date typed day first lists them; without a
// partner (matched exactly) nothing is listed.
TEST_F(FinanceScreens, TheClosedAgreementsListReadsItsDateAsShown)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"P1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"DescAuto"_s, 0},
                              {u"OrdLisConv"_s, 0}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"M1"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Codass"_s, u"P1"_s}, {u"Codmat"_s, u"345"_s}});
    const QDate sold(2024, 12, 20), due(2025, 1, 5);
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000700"_s}, {u"Dtanfi"_s, QDateTime(sold, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"M1"_s}, {u"Numpar"_s, 1}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000700"_s}, {u"Dtanfi"_s, QDateTime(sold, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                             {u"Codope"_s, u"050"_s}, {u"Codcli"_s, u"M1"_s}, {u"Vlrpag"_s, QVariant::fromValue(units(60))}, {u"Troco"_s, 0}});
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000700"_s}, {u"Dtanfi"_s, QDateTime(sold, QTime())}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, u"050"_s},
                                     {u"numparc"_s, u"1"_s}, {u"valparc"_s, QVariant::fromValue(units(60))},
                                     {u"dtavct"_s, QDateTime(due, QTime())}, {u"Codcli"_s, u"M1"_s}});
    const bool shown = fromMenu<TfrmListaConvenio>(210302, [&](TfrmListaConvenio& w) {
        EXPECT_EQ(w.objectName(), u"frmListaConvFechado"_s);
        EXPECT_EQ(w.DataI->text(), today.toString(u"dd/MM/yyyy"_s));
        w.DataI->setText(u"05/01/2025"_s);
        responder->clear();
        key(w.DataI, Qt::Key_Return);
        EXPECT_EQ(w.GridConvenio->rowCount(), 0);
        EXPECT_EQ(responder->lastText(), u"Não Existem Vendas Faturadas para este cliente neste período"_s);
        finui::setKey(w.cbAssociacoes, u"P1"_s);
        w.DataI->setText(u"05/01/2025"_s);
        key(w.DataI, Qt::Key_Return);
        ASSERT_EQ(w.GridConvenio->rowCount(), 1);
        EXPECT_EQ(w.GridConvenio->item(0, 4)->text(), u"ANA"_s);
        EXPECT_EQ(w.lblTotal->text(), u"60,00"_s);
        EXPECT_EQ(w.Label6->text(), u"Venc.:05/01/2025 Total da Fatura:"_s);
    });
    ASSERT_TRUE(shown);
}

// The agreement billing by keys on a month-first workstation: choosing the
// company proposes its due date, Enter there lists the confirmed instalment
// due that day, "Faturar" writes one title for it.
TEST_F(FinanceScreens, TheAgreementBillingListsTheProposedDueDateOnAMonthFirstWorkstation)
{
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
    // closing on the 31st, due on the 5th of the month after
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"E1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Dtafec"_s, 31},
                              {u"Dtaven"_s, 5}, {u"Aposent"_s, 1}, {u"DescAuto"_s, 1}});
    sql(u"update Clientes set Codass = 'E1', Codmat = '123' where Codcli = 'C1'"_s);
    const QDate closing = today.day() > (today.month() == 2 ? 28 : 31) ? today.addMonths(1) : today;
    const QDate due = QDate(closing.year(), closing.month(), 1).addMonths(1).addDays(4);
    confirmedAgreementInstalment(due);
    pickers::shower() = [](QDialog&) {};
    const bool shown = fromMenu<TfrmFaturaConvenio>(200507, [&](TfrmFaturaConvenio& w) {
        finui::setKey(w.cbAssociacoes, u"E1"_s);
        EXPECT_EQ(w.DATA->text(), due.toString(u"dd/MM/yyyy"_s));
        responder->clear();
        key(w.DATA, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        ASSERT_EQ(w.GridConvenio->rowCount(), 1);
        ASSERT_TRUE(w.btnFaturar->isEnabled());
        responder->yes();
        w.btnFaturar->click();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(db::toDate(value(u"select dtVenc from tbContas00 where Codcli = 'E1'"_s)), due);
    EXPECT_EQ(Money::fromDb(value(u"select Valor from tbContas01 where Codcli = 'E1'"_s)), units(80));
}

// The nota fiscal dialog walked by keys: a due date that is no date is
// refused with the focus kept, a note number typed short is written with
// six digits on leaving a transport field, a seal that is no number says
// so, and Esc in a later due date clears it with its value.
TEST_F(FinanceScreens, TheNotaFiscalDialogsFieldsAreCheckedOnLeaving)
{
    agreements::NotaFiscalOpening o;
    o.mode = 3;
    o.operationType = u"S"_s;
    Tfrmdlgnotafiscal d(nucleo(), o);
    front(d);
    formkeys::focusField(d.edDVenc[0]);
    d.edDVenc[0]->setText(u"31/02/2027"_s);
    responder->clear();
    QTest::keyClick(d.edDVenc[0], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(responder->texts(), QStringList{u"ERRO!!!\n\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA"_s});
    EXPECT_EQ(QApplication::focusWidget(), d.edDVenc[0]);
    d.edDVenc[0]->clear();
    formkeys::focusField(d.NF);
    d.NF->setText(u"42"_s);
    formkeys::focusField(d.edEspecie);
    QTest::keyClick(d.edEspecie, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.NF->text(), u"000042"_s);
    formkeys::focusField(d.Selo);
    d.Selo->setText(u"A1"_s);
    responder->clear();
    QTest::keyClick(d.Selo, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(responder->texts(), QStringList{u"Você precisa informar somente uma sequência\nnumérica para o selo da Nota Fiscal"_s});
    formkeys::focusField(d.edDVenc[2]);
    d.edDVenc[2]->setText(u"10/03/2027"_s);
    d.edVVenc[2]->setText(u"50,00"_s);
    QTest::keyClick(d.edDVenc[2], Qt::Key_Escape);
    EXPECT_TRUE(inputboxes::typed(d.edDVenc[2]).isEmpty());
    EXPECT_EQ(d.edVVenc[2]->text(), u"0,00"_s);
    EXPECT_TRUE(d.isVisible());
}
