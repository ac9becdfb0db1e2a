// The sales screens the main menu opens: "Pedidos de Venda" opens the
// sale-notes list once, with its right, and not without; a sale note is
// keyed from it.

#include "core/ItemNumber.h"
#include "backoffice/sales/tests/SaleNoteFixture.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/sales/ui/tests/SaleNoteDriver.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "schema/procedures/Procedures.h"
#include "core/access/LoginSession.h"

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include <QCheckBox>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class SalesScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        builtScreens();
    }
};

TEST_F(SalesScreens, SaleNotesListOpensFromItsEntryOnceWithItsRight)
{
    QAction* item = m_menu->menuAction(2004);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().remove(u'&'), u"Pedidos de Venda"_s);
    ASSERT_TRUE(item->isEnabled());

    profile(u"002"_s, {});
    logIn(u"002"_s);
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(55), nullptr);
    EXPECT_EQ(responder->texts().first(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);

    profile(u"001"_s, {u"WJXListaSaidaAcessar"_s});
    logIn(u"001"_s, u"ANA"_s);
    item->trigger();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(m_menu->dispatcher().singleList(55));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->windowTitle(), u"WJX Quorvel"_s);
    EXPECT_EQ(list->lblTitulo->text(), u"LISTA DE PEDIDOS DE VENDA"_s);
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(55), list);
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_menu->dispatcher().singleList(55), nullptr);
}

// A sale note keyed from the menu: "Pedidos de Venda" opens the list, INS
// the note, which takes two products from the picker and its payment and is
// saved; the list then shows it, pending until it is confirmed.
class SaleNoteFromMenu : public SaleNoteFixture {
protected:
    void SetUp() override
    {
        SaleNoteFixture::SetUp();
        if (HasFatalFailure())
            return;
        nucleo::SetShortDateFormat(u"dd/MM/yyyy"_s);
        ProgramValues& pv = ProgramValues::instance();
        pv = ProgramValues();
        pv.systemName = u"WJX"_s;
        pv.userName = u"ANA PAULA"_s;
        pv.profileCode = u"000"_s;   // the administrators' profile holds every right
        nucleo().SetUserName(pv.userName);
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().showSingleList = [](QWidget* w) { w->show(); };
        m_menu->refreshAvailability();
        m_menu->show();   // the list is a child window of the main window
    }

    void TearDown() override
    {
        pickers::shower() = m_shower;
        m_menu.reset();
        SaleNoteFixture::TearDown();
    }

    pickers::Shower m_shower = pickers::shower();
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TfrmMenu> m_menu;
};

TEST_F(SaleNoteFromMenu, TheNoteOpensFromTheListTakesTwoItemsAndAPaymentAndIsSaved)
{
    m_menu->menuAction(2004)->trigger();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(m_menu->dispatcher().singleList(55));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->grdNotas->rowCount(), 0);

    salenotetest::Keyed keyed;
    pickers::shower() = salenotetest::newNoteDriver(*responder, keyed);
    QTest::keyClick(list->grdNotas, Qt::Key_Insert);

    EXPECT_EQ(keyed.opened, (QStringList{u"frmNotasdeVenda"_s, u"frmFiltroItensCadastrados"_s, u"frmPagamento"_s}));
    const auto head = db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = ? AND Status = 1"_s, {keyed.number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(u"TipNatureza"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrnfi"_s)), Money::fromUnits(172));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND ITENS IN (?, ?)"_s, {keyed.number, itemnumber::toDb(1), itemnumber::toDb(2)}).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Troco FROM Notven3 WHERE Numnfi = ?"_s, {keyed.number})), Money::fromUnits(28));

    // back on the list: the new note, pending until it is confirmed in stock
    ASSERT_EQ(list->grdNotas->rowCount(), 1);
    EXPECT_EQ(list->grdNotas->item(0, 0)->text(), keyed.number);
    ASSERT_EQ(list->rules().rows().size(), 1);
    EXPECT_EQ(salenotes::StatusLabel(list->rules().rows().first()), u"PEND."_s);
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ?"_s, {keyed.number});
    list->Reload();
    EXPECT_EQ(salenotes::StatusLabel(list->rules().rows().first()), u"CONF."_s);
    EXPECT_FALSE(responder->texts().contains(u"Data Inválida !!!"_s)) << responder->texts().join(u" | "_s).toStdString();
    list->close();
}

// The item picker offers the products list when nothing is found; Yes shows
// the list modally and searches again after it.
TEST_F(SalesScreens, ThePickerOpensTheProductsListForAProductNotFound)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    logIn(u"000"_s);
    TfrmFiltroItensCadastrados picker(nucleo(), picker::DocumentKind::SaleNote,
                                      {u"000001"_s, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), u"01"_s, 1});
    picker.show();
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* list = qobject_cast<TfrmListaProdutos*>(QApplication::activeModalWidget())) {
            shown = list->titleLabel()->text();
            list->close();
        }
    });
    responder->yes();
    picker.TxtCodigo->setText(u"NADA"_s);
    picker.search();
    EXPECT_TRUE(shown.startsWith(u"CADASTRO DE PRODUTOS"_s)) << shown.toStdString();
    EXPECT_EQ(responder->shown().first().text, u"Produto não Localizado Deseja Cadastrá-lo?"_s);
}

// The list on a database with notes: it opens on the current month (the
// whole of its last day, nothing of the month before), and the keys act on
// the row the arrows chose, not on the first one.
TEST_F(SaleNoteFromMenu, TheListOpensOnTheMonthAndItsKeysActOnTheChosenRow)
{
    schema::procedures::installCaller();   // as the program does at start-up
    // the opening login's session, which it copies into the program's values
    login::session().userName = u"ANA PAULA"_s;
    login::session().profileCode = u"000"_s;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const struct {
        const char* number;
        QDateTime date;
    } notes[] = {{"000001", {first, QTime(9, 0)}},
                 {"000002", {today, QTime(10, 0)}},
                 {"000003", {first.addMonths(1).addDays(-1), QTime(23, 30)}},
                 {"000004", {first.addDays(-1), QTime(12, 0)}}};
    for (const auto& n : notes) {
        const QString number = QString::fromLatin1(n.number);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, n.date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"0100000001"_s}, {u"Vlrnfi"_s, Money::fromUnits(50).toDb()},
                                {u"Vlrtab"_s, Money::fromUnits(50).toDb()}, {u"Descon"_s, Money().toDb()}, {u"Cupom"_s, 0},
                                {u"Cancelado"_s, 0}});
        itemLine(number, n.date, 1, u"P1"_s, Money::fromUnits(50));
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, n.date}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                                 {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, Money::fromUnits(50).toDb()}, {u"Troco"_s, Money().toDb()}});
    }
    const auto confirmed = [this](const char* number) {
        return value(u"SELECT Cupom FROM Notven WHERE Numnfi = ?"_s, {QString::fromLatin1(number)}).toInt();
    };

    m_menu->menuAction(2004)->trigger();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(m_menu->dispatcher().singleList(55));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->grdNotas->rowCount(), 3);
    EXPECT_EQ(list->grdNotas->item(0, 0)->text(), u"000001"_s);
    EXPECT_EQ(list->grdNotas->item(2, 0)->text(), u"000003"_s);
    EXPECT_EQ(list->grdNotas->item(1, 1)->text(), today.toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(list->grdNotas->item(1, 5)->text(), u"50,00"_s);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
    EXPECT_EQ(salenotes::FilterState::instance().from, first.toString(u"dd/MM/yyyy"_s));

    // the second row, confirmed by F4
    QTest::keyClick(list->grdNotas, Qt::Key_Down);
    responder->yes();
    QTest::keyClick(list->grdNotas, Qt::Key_F4);
    EXPECT_EQ(confirmed("000002"), 1);
    EXPECT_EQ(confirmed("000001"), 0);
    EXPECT_EQ(list->grdNotas->currentRow(), 1);
    EXPECT_FALSE(list->grdNotas->item(1, 7)->icon().isNull());

    // the third, pending, cannot be reversed; the second, confirmed, is
    QTest::keyClick(list->grdNotas, Qt::Key_Down);
    responder->clear();
    QTest::keyClick(list->grdNotas, Qt::Key_F10);
    EXPECT_EQ(responder->texts(), QStringList{salenotes::texts::ReverseNotConfirmed});
    EXPECT_EQ(confirmed("000002"), 1);
    QTest::keyClick(list->grdNotas, Qt::Key_Up);
    QTest::keyClick(list->grdNotas, Qt::Key_F10);
    EXPECT_EQ(confirmed("000002"), 0);
    EXPECT_EQ(list->grdNotas->currentRow(), 1);

    // F6: the month's period, walked by Enter to OK past the boxes that
    // stand disabled, and pressed there; the list is the same month's
    QStringList walked;
    pickers::shower() = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmFiltroNotasdeVenda*>(&d);
        ASSERT_TRUE(f);
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(f->chkData->isChecked());
        EXPECT_EQ(f->txtDataInicial->text(), first.toString(u"dd/MM/yyyy"_s));
        f->txtDataInicial->setFocus();
        for (int i = 0; i < 6 && d.isVisible(); ++i) {
            QWidget* at = QApplication::focusWidget();
            walked << (at ? at->objectName() + u":"_s + QString::fromLatin1(at->metaObject()->className()) : u"-"_s);
            QTest::keyClick(at ? at : &d, Qt::Key_Return);
        }
        EXPECT_EQ(d.result(), QDialog::Accepted) << walked.join(u" "_s).toStdString();
        if (d.isVisible())
            d.reject();
    };
    QTest::keyClick(list->grdNotas, Qt::Key_F6);
    EXPECT_EQ(walked, (QStringList{u":QLineEdit"_s, u":QLineEdit"_s, u":QPushButton"_s}));
    EXPECT_EQ(list->grdNotas->rowCount(), 3);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);

    // Esc closes the list
    QTest::keyClick(list->grdNotas, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_menu->dispatcher().singleList(55), nullptr);
}
