// The back office's windows on a shop's screen (1366 x 768), opened from
// their menu entries: the users list and the stock count, each opening
// centred inside the screen with its columns as wide as their headings and
// the values they show.

#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/stock/ui/InventoryWindows.h"
#include "core/access/ui/TfrmSenha.h"
#include "core/access/ui/TfrmSenhasLista.h"
#include "core/access/ui/TfrmUsuarios.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/ScreenFit.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class ShopScreenWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        builtScreens();
        // the main window as the program shows it: maximised
        screenfit::placeMaximized(m_menu.get());
        m_menu->show();
    }

    // What of the window the shop's screen misses: its place and its cut
    // columns.
    static QStringList misses(QWidget* w)
    {
        return windowchecks::misplaced(w, windowchecks::shopScreen()) + windowchecks::cutColumns(w);
    }

    static bool activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
};

// "Usuários": a user with a long name added by its form (Insert, Enter
// through the login, the profile and the discount, Enter on Confirmar, then
// its password), then the list shows the users' names, profiles and
// discounts whole.
TEST_F(ShopScreenWindows, TheUsersListShowsItsColumnsWhole)
{
    profile(u"002"_s, {u"WJXSistemaUsuario"_s});
    sql(u"update tbPerfilUsuarios set NomePerfil = 'GERENTE DE LOJA E CAIXA' where CodPerfil = '002'"_s);
    logIn(u"002"_s);
    QStringList seen, found;
    const bool shown = fromMenu<TfrmSenhasLista>(99001, [&](TfrmSenhasLista& list) {   // Sistema, Usuários
        seen << u"list"_s;
        if (!activate(&list))
            return;
        // the user's form, in front of the list
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfrmUsuarios*>(QApplication::activeModalWidget());
            if (!form || !activate(form))
                return;
            seen << u"form"_s;
            QTest::keyClicks(QApplication::focusWidget(), u"maria aparecida dos santos"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), u"12,50"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (form->isVisible())
                form->reject();
        });
        // then its password, asked at once, once its dialog holds the focus
        QTimer password;
        password.setInterval(20);
        QObject::connect(&password, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<TfrmSenha*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isActiveWindow() || !QApplication::focusWidget())
                return;
            password.stop();
            seen << u"password"_s;
            QTest::keyClicks(dlg->edtNova, u"ma2027"_s);
            QTest::keyClick(dlg->edtNova, Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), u"ma2027"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (dlg->isVisible())
                dlg->reject();
        });
        password.start();
        QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
        password.stop();
        found = misses(&list);
        seen << QString::number(list.dataSet() ? list.dataSet()->rowCount() : 0);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen, (QStringList{u"list"_s, u"form"_s, u"password"_s, u"1"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from Senhas where SE_NOMOPE = 'MARIA APARECIDA DOS SANTOS'"_s).toInt(), 1);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// "Ajuste de Estoque", Insert: the counting screen (CONFERÊNCIA DE ESTOQUE)
// opens centred at its own size, under the suite's caption with its name in
// its title line, with room for its lines; a product counted
// by its bar code shows its code and long description whole, and F2 on its
// line sets the counted quantity through a dialog under the suite's caption. On a database
// without a company, leaving the empty company by Tab is refused once and
// Esc closes the screen without a word.
TEST_F(ShopScreenWindows, TheStockCountOpensCentredWithItsLinesWhole)
{
    profile(u"003"_s, {u"WjxInventarioAcessar"_s, u"WJXInventarioInserir"_s});
    logIn(u"003"_s);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000777"_s}, {u"Nomlin"_s, u"BISCOITO RECHEADO SABOR CHOCOLATE COM BAUNILHA"_s}, {u"Und"_s, u"UN"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"7891000100103"_s}, {u"Codlin"_s, u"000777"_s}, {u"Cod_Produto"_s, u"000777"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, u"7891000100103"_s}, {u"Cod_Produto"_s, u"000777"_s},
                           {u"Atual"_s, Money::fromUnits(12).toDb()}});
    const QString filial = u"VOCÊ PRECISA SELECIONAR UMA FILIAL"_s;
    for (const bool company : {false, true}) {
        SCOPED_TRACE(company ? "with the company" : "without a company");
        sql(u"delete from Empresas"_s);
        if (company)
            insertRow(u"Empresas"_s, {{u"Codemp"_s, u"00"_s + store}, {u"Nomfan"_s, u"CENTRO"_s}});
        responder->clear();
        QAction* entry = m_menu->menuAction(1008);
        ASSERT_TRUE(entry);
        entry->trigger();
        auto* list = qobject_cast<TfrmListaInventario*>(m_menu->dispatcher().singleList(1008));
        ASSERT_TRUE(list) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_TRUE(activate(list->window()));
        QStringList found, steps;
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* count = qobject_cast<TfrmContaProdutos*>(QApplication::activeModalWidget());
            if (!count || !activate(count))
                return;
            steps << u"opened"_s;
            if (company) {
                count->edCodigo->setFocus();
                QTest::keyClicks(count->edCodigo, u"7891000100103"_s);
                QTest::keyClick(count->edCodigo, Qt::Key_Return);
                steps << QString::number(count->grdInv->rowCount());
                // F2 on the line: the quantity dialog under the suite's caption
                // sets the counted quantity
                responder->type(u"3"_s);
                count->grdInv->setFocus();
                QTest::keyClick(count->grdInv, Qt::Key_F2);
                const QList<Prompt> asked = responder->shown();
                const auto quantity = std::find_if(asked.begin(), asked.end(), [](const Prompt& p) { return p.text == u"Quantidade"_s; });
                if (quantity == asked.end() || quantity->caption != Tmsn::defaultCaption())
                    found << u"quantity asked under %1"_s.arg(quantity == asked.end() ? u"nothing"_s : quantity->caption);
                steps << count->grdInv->item(0, 3)->text();
                count->edCodigo->setFocus();
            } else {
                count->cbEmpresas->setFocus();
                QTest::keyClick(count->cbEmpresas, Qt::Key_Tab);
                steps << (QApplication::focusWidget() == count->cbEmpresas ? u"back on the company"_s : u"elsewhere"_s);
            }
            found += misses(count);
            // the suite's caption over the screen's own title line
            if (count->windowTitle() != Tmsn::defaultCaption())
                found << u"caption %1"_s.arg(count->windowTitle());
            if (auto* title = count->findChild<QLabel*>(u"lblTitulo"_s); !title || title->text() != u"CONFERÊNCIA DE ESTOQUE"_s)
                found << u"no title line"_s;
            // the counting screen's size, with room for its lines
            if (count->height() < 643 || count->width() < 1000)
                found << u"counting screen %1x%2"_s.arg(count->width()).arg(count->height());
            if (count->grdInv->viewport()->height() < 10 * count->grdInv->verticalHeader()->defaultSectionSize())
                found << u"room for %1 lines"_s.arg(count->grdInv->viewport()->height() / count->grdInv->verticalHeader()->defaultSectionSize());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closed = !count->isVisible();
            if (!closed)
                count->reject();
        });
        QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_Insert);
        EXPECT_EQ(steps, company ? (QStringList{u"opened"_s, u"1"_s, u"3"_s}) : (QStringList{u"opened"_s, u"back on the company"_s}))
            << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(closed);
        EXPECT_EQ(responder->texts().filter(filial).size(), company ? 0 : 1) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Usuários", F2 on the third user: the discount box opens entered; a
// discount that is no amount is refused on leaving it by Tab, the box
// focused again with its text selected, so the next typing replaces it;
// Enter then walks to Confirmar and saves that user's discount only.
TEST_F(ShopScreenWindows, AUsersDiscountRefusedOnLeavingIsSelectedForRetyping)
{
    profile(u"002"_s, {u"WJXSistemaUsuario"_s});
    profile(u"003"_s, {});
    for (const char* name : {"ANA", "BRUNO", "CARLA"})
        sql(u"insert into Senhas (SE_NOMOPE, CodPerfil, Desconto) values (?, ?, 0)"_s,
            {QString::fromLatin1(name), name[0] == 'A' ? u"002"_s : u"003"_s});
    logIn(u"002"_s, u"ANA"_s);
    QStringList seen;
    const bool shown = fromMenu<TfrmSenhasLista>(99001, [&](TfrmSenhasLista& list) {   // Sistema, Usuários
        if (!activate(&list))
            return;
        list.grdTabelaLista->setFocus();
        QTest::keyClick(list.grdTabelaLista, Qt::Key_Down);
        QTest::keyClick(list.grdTabelaLista, Qt::Key_Down);
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfrmUsuarios*>(QApplication::activeModalWidget());
            if (!form || !activate(form))
                return;
            seen << form->edtLogin->text() << form->edtDesconto->selectedText();
            QTest::keyClicks(form->edtDesconto, u"abc"_s);
            QTest::keyClick(form->edtDesconto, Qt::Key_Tab);
            QCoreApplication::processEvents();
            seen << responder->lastText() << QApplication::focusWidget()->objectName() << form->edtDesconto->selectedText();
            QTest::keyClicks(QApplication::focusWidget(), u"7,5"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (form->isVisible())
                form->reject();
        });
        QTest::keyClick(list.grdTabelaLista, Qt::Key_F2);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen, (QStringList{u"CARLA"_s, u"0,00"_s, u"VALOR DE DESCONTO INVÁLIDO"_s, u"edtDesconto"_s, u"abc"_s}))
        << seen.join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(value(u"select Desconto from Senhas where SE_NOMOPE = 'CARLA'"_s)), *Money::parse(u"7,5"_s));
    EXPECT_EQ(value(u"select count(*) from Senhas where Desconto <> 0"_s).toInt(), 1);
}
