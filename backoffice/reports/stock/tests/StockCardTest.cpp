// The stock card: the movements of one product from a start date to the
// present, filtered by store and kind contained in their codes, found by
// the bar code or the internal code, sale movements naming their seller;
// the screen opened from the menu, its search and its printout.

#include "backoffice/reports/stock/StockCard.h"
#include "backoffice/reports/stock/ui/TfrmPesqCardex.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "report/ReportDocument.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class StockCardTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"7891000000017"_s}, {u"Cod_Produto"_s, u"000123"_s}, {u"Codlin"_s, u"L1"_s},
                                {u"Codtam"_s, u"M"_s}});
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00007"_s}, {u"Nomabv"_s, u"JOANA"_s}});
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day(-3)}, {u"Status"_s, 1},
                                {u"Codven"_s, u"00007"_s}});
        // a purchase in store 01, a sale there logged without its responsible,
        // a transfer out of store 10 and a sale of store 10 a year ago
        move(1, u"0001"_s, day(-5), u"COMPRA"_s, u"000040"_s, u"ANA"_s, 0, 10, 10);
        move(2, u"0001"_s, day(-3), u"VENDA"_s, u"000050"_s, QString(), 10, -2, 8);
        move(3, u"0010"_s, day(-1), u"TRANSF(S)"_s, u"000060"_s, u"BETO"_s, 5, -1, 4, u"10"_s, u"01"_s);
        move(4, u"0010"_s, day(-400), u"VENDA"_s, u"000010"_s, u"BETO"_s, 6, -1, 5);
    }

    static QDateTime day(int offset) { return QDate::currentDate().addDays(offset).startOfDay().addSecs(10 * 3600); }

    void move(int id, const QString& company, const QDateTime& at, const QString& kind, const QString& doc, const QString& who, int before,
              int qty, int after, const QString& from = QString(), const QString& to = QString())
    {
        insertRow(u"tbMovEstoq"_s, {{u"ID_Mov"_s, id},
                                    {u"Codprd"_s, u"7891000000017"_s},
                                    {u"Codemp"_s, company},
                                    {u"Dtamov"_s, at},
                                    {u"Hormov"_s, at.time().toString(u"HH:mm:ss"_s)},
                                    {u"Tipdoc"_s, kind},
                                    {u"Numdoc"_s, doc},
                                    {u"ObsDoc"_s, u"CONFIRMACAO"_s},   // the remark differs from the number
                                    {u"NomResp"_s, who},
                                    {u"SaldoAnterior"_s, Money::fromUnits(before).toDb()},
                                    {u"Quanti"_s, Money::fromUnits(qty).toDb()},
                                    {u"SaldoAtual"_s, Money::fromUnits(after).toDb()},
                                    {u"idOrigem"_s, from},
                                    {u"idDestino"_s, to}});
    }

    QStringList kinds(const QString& code, const QDate& from, const QString& store, const QString& kind)
    {
        QStringList out;
        for (const QSqlRecord& r : stockreports::StockCard(db(), code, from, store, kind))
            out << r.value(u"Status"_s).toString();
        return out;
    }
};

TEST_F(StockCardTest, MovementsFromTheStartDateToThePresentByStoreAndKind)
{
    const QDate week = QDate::currentDate().addDays(-7);
    struct Case {
        const char* code;
        QDate from;
        const char* store;
        const char* kind;
        QStringList expected;
    } cases[] = {
        {"7891000000017", week, "", "", {u"COMPRA"_s, u"VENDA"_s, u"TRANSF(S)"_s}},
        {"000123", week, "", "", {u"COMPRA"_s, u"VENDA"_s, u"TRANSF(S)"_s}},   // the internal code
        {"7891000000017", week, "01", "", {u"COMPRA"_s, u"VENDA"_s}},
        // "1" is contained in "0001" and in "0010"
        {"7891000000017", week, "1", "", {u"COMPRA"_s, u"VENDA"_s, u"TRANSF(S)"_s}},
        {"7891000000017", week, "", "VEN", {u"VENDA"_s}},
        {"7891000000017", QDate::currentDate().addDays(-500), "10", "", {u"VENDA"_s, u"TRANSF(S)"_s}},
        {"7891000000017", week, "%", "", {}},   // a typed "%" is a character, not a pattern
        {"999", week, "", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kinds(QString::fromLatin1(c.code), c.from, QString::fromLatin1(c.store), QString::fromLatin1(c.kind)), c.expected)
            << c.code << " " << c.store << " " << c.kind;
    const QList<QSqlRecord> rows = stockreports::StockCard(db(), u"7891000000017"_s, week, u"01"_s, QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(u"Nomfun"_s).toString(), u"JOANA"_s);   // the sale's seller
    // written into the log for its other readers
    EXPECT_EQ(value(u"SELECT NomResp FROM tbMovEstoq WHERE ID_Mov = 2"_s).toString(), u"JOANA"_s);
    EXPECT_EQ(value(u"SELECT NomResp FROM tbMovEstoq WHERE ID_Mov = 1"_s).toString(), u"ANA"_s);
    EXPECT_EQ(Money::fromDb(rows[1].value(u"SaldoAnterior"_s)), Money::fromUnits(10));
    EXPECT_EQ(Money::fromDb(rows[1].value(u"SaldoAtual"_s)), Money::fromUnits(8));
    EXPECT_EQ(rows[0].value(u"Desprd"_s).toString(), u"CAMISA   M"_s);
    EXPECT_EQ(rows[0].value(u"Documento"_s).toString(), u"000040"_s);   // the document's number, not its remark
    EXPECT_EQ(rows[1].value(u"Documento"_s).toString(), u"000050"_s);
}

// The screen from the menu driven by its keys, as every program installs
// them: each button reached by Tab with its key, and pressed by Enter.
TEST_F(StockCardTest, TheScreenFromTheMenuSearchesAndPrints)
{
    formkeys::installConventions();
    logIn(u"000"_s);
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    QAction* entry = m_menu->menuAction(1102);
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    QCoreApplication::processEvents();
    auto* screen = qobject_cast<TfrmPesqCardex*>(m_menu->dispatcher().singleList(1102));
    ASSERT_TRUE(screen);
    EXPECT_EQ(formkeys::keyboardMisses(screen), QStringList());
    screen->window()->show();
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    const auto press = [](QPushButton* button) {
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button) << button->text().toStdString();
        QTest::keyClick(button, Qt::Key_Return);
    };
    EXPECT_EQ(screen->edLoja->text(), nucleo().parametro().GetIdEstoqueAcabado());
    screen->EdCodigo->setText(u"000123"_s);
    screen->edLoja->clear();
    screen->EdInicio->setText(QDate::currentDate().addDays(-7).toString(u"dd/MM/yyyy"_s));
    press(screen->btnOk);
    ASSERT_EQ(screen->dbgmodelo->rowCount(), 3);
    EXPECT_EQ(screen->dbgmodelo->item(1, 0)->text(), u"JOANA"_s);
    EXPECT_EQ(screen->dbgmodelo->item(2, 8)->text(), u"10"_s);
    EXPECT_EQ(screen->dbgmodelo->horizontalHeaderItem(3)->text(), u"DOC."_s);
    EXPECT_EQ(screen->dbgmodelo->item(0, 3)->text(), u"000040"_s);
    EXPECT_EQ(screen->lblProduto->text(), u"CAMISA   M"_s);
    // the printout goes to the printer the user picks, then to its preview
    {
        const auto output = std::make_shared<RecordingPageOutput>();
        const auto previous = report::installPageOutput(output);
        press(screen->btnPrint);
        report::installPageOutput(previous);
        ASSERT_EQ(output->jobs.size(), 1);
        EXPECT_TRUE(output->jobs[0].preview);
        EXPECT_EQ(output->jobs[0].printer, output->chosenPrinter);
        EXPECT_EQ(output->jobs[0].doc.title, u"RELATÓRIO DE MOVIMENTAÇÃO DE PRODUTOS"_s);
    }
    // the printout runs to today
    QStringList texts;
    screen->showReport = [&texts](const report::Document& doc) {
        for (const report::Page& p : doc.pages)
            for (const report::Item& i : p.items)
                texts << i.text;
    };
    press(screen->btnPrint);
    EXPECT_TRUE(texts.contains(u"RELATÓRIO DE MOVIMENTAÇÃO DE PRODUTOS"_s));
    EXPECT_TRUE(texts.contains(u"PERÍODO: "_s + QDate::currentDate().addDays(-7).toString(u"dd/MM/yyyy"_s) + u" à "_s
                               + QDate::currentDate().toString(u"dd/MM/yyyy"_s)));
    EXPECT_TRUE(texts.contains(u"PRODUTO: CAMISA   M"_s));
    EXPECT_TRUE(texts.contains(u"TRANSF(S)"_s));
    EXPECT_TRUE(texts.contains(u"000060"_s));
    EXPECT_FALSE(texts.contains(u"CONFIRMACAO"_s));
    // "..." writes the product the search chose
    screen->chooseProduct = [] { return u"7891000000017"_s; };
    press(screen->Button1);
    EXPECT_EQ(screen->EdCodigo->text(), u"7891000000017"_s);
    // a code that matches nothing
    screen->EdCodigo->setText(u"999"_s);
    screen->btnOk->click();
    EXPECT_EQ(screen->dbgmodelo->rowCount(), 0);
    EXPECT_EQ(responder->lastText(), u"Produto Não Localizado. Favor Verificar este Código!!!"_s);
    screen->close();
}

} // namespace
