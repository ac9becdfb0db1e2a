// The campaign list opened from the back office's menu and driven by keys:
// Insert opens a new campaign, whose header is walked by Enter to the items
// grid, where Enter stays; products come in by F8, Delete removes one and
// the cursor goes to the item at the next position; "&Salvar" stores the
// campaign, which the list shows with its dates as every list does.

#include "backoffice/reports/campaigns/ui/CampaignWindows.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "core/ui/ListCells.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using campaignsui::TfrmControleDeCampanhas;
using campaignsui::TfrmListaCampanhas;

namespace {

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // a button's letter clicks it a moment later (its click is animated)
    if (modifiers & Qt::AltModifier)
        QTest::qWait(150);
    QCoreApplication::processEvents();
}

QString cell(QTableWidget* grid, int row, int column)
{
    return listcells::shownText(grid, grid->model()->index(row, column));
}

} // namespace

class CampaignScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000123"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"000123"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
        // four sizes of the shirt, codes 1 to 4, in stock in store 01
        for (int n = 1; n <= 4; ++n) {
            const QString code = u"%1"_s.arg(n, 13, 10, QLatin1Char('0')), id = u"%1"_s.arg(n, 10, 10, QLatin1Char('0'));
            insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000123"_s}, {u"Codmod"_s, u"M1"_s},
                                    {u"Codtam"_s, QString::number(n)}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000123"_s},
                                   {u"Atual"_s, Money::fromUnits(3).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(10 * n).toDb()},
                                   {u"PrecoCompra"_s, Money::fromUnits(5).toDb()}});
        }
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
    }
};

TEST_F(CampaignScreens, ANewCampaignIsKeyedFromTheListAndShownWithItsDates)
{
    bool screenStayed = false;
    int afterDelete = -1;
    QStringList left;
    const bool shown = fromMenu<TfrmListaCampanhas>(2006, [&](TfrmListaCampanhas& list) {
        list.activateWindow();
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [&] {
            auto* s = qobject_cast<TfrmControleDeCampanhas*>(QApplication::activeModalWidget());
            ASSERT_TRUE(s);
            s->activateWindow();
            QCoreApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), u"SEMANA DA CAMISA"_s);
            // the description, the two kinds, the dates and times: to the grid
            for (int i = 0; i < 7; ++i)
                press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), s->grListaProdutosCampanha);
            // Enter in the grid stays there: nothing is saved, nothing closes
            press(Qt::Key_Return);
            screenStayed = QApplication::activeModalWidget() == s;
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanha"_s).toInt(), 0);
            for (int n = 1; n <= 4; ++n) {
                s->grListaProdutosCampanha->setFocus();
                press(Qt::Key_F8);
                QTest::keyClicks(QApplication::focusWidget(), QString::number(n));
                press(Qt::Key_Return);
                press(Qt::Key_Escape);
            }
            ASSERT_EQ(s->grListaProdutosCampanha->rowCount(), 4);
            // the second item deleted: the cursor on the third, now second
            s->grListaProdutosCampanha->setFocus();
            s->grListaProdutosCampanha->setCurrentCell(1, 0);
            responder->yes();
            press(Qt::Key_Delete);
            EXPECT_EQ(responder->lastText(), u"Tem certeza que Deseja remover este item da Campanha?"_s);
            afterDelete = s->grListaProdutosCampanha->currentRow();
            for (int r = 0; r < s->grListaProdutosCampanha->rowCount(); ++r)
                left << s->grListaProdutosCampanha->item(r, 0)->text();
            press(Qt::Key_S, Qt::AltModifier);
        });
        press(Qt::Key_Insert);
        ASSERT_EQ(list.grid->rowCount(), 1);
        // the start at midnight shows its date, the end its time, on both engines
        const QDate today = QDate::currentDate();
        EXPECT_EQ(cell(list.grid, 0, 1), u"SEMANA DA CAMISA"_s);
        EXPECT_EQ(cell(list.grid, 0, 2), today.toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(cell(list.grid, 0, 3), today.addMonths(1).toString(u"dd/MM/yyyy"_s) + u" 23:59"_s);
        EXPECT_EQ(cell(list.grid, 0, 5), u"3"_s);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(screenStayed);
    EXPECT_EQ(afterDelete, 1);
    EXPECT_EQ(left, (QStringList{u"0000000000001"_s, u"0000000000003"_s, u"0000000000004"_s}));
    EXPECT_EQ(value(u"SELECT Descricao FROM tbCampanha"_s).toString(), u"SEMANA DA CAMISA"_s);
}

// F3 on the list opens the seller ranking, whose fields Enter walks to
// "&OK"; the ranking runs there, and F2 on its row opens the seller's items.
TEST_F(CampaignScreens, TheSellerRankingIsWalkedByEnterAndOpensItsItems)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    insertRow(u"tbCampanha"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"Descricao"_s, u"NATAL"_s}, {u"dtInicial"_s, today},
                                {u"dtFinal"_s, today.addDays(3)}});
    insertRow(u"tbCampanhaItens"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"IdSequenciaProduto"_s, 1}, {u"IdProduto"_s, u"0000000001"_s},
                                     {u"CodigoBarra"_s, u"0000000000001"_s}, {u"DescricaoProduto"_s, u"CAMISA"_s},
                                     {u"PrecoVenda"_s, Money::fromUnits(10).toDb()}, {u"PrecoCampanha"_s, Money::fromUnits(8).toDb()}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomfun"_s, u"ANA SILVA"_s}, {u"Nomabv"_s, u"ANA"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                            {u"Cancelado"_s, 0}, {u"TROCA"_s, 0}, {u"Codven"_s, u"00001"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"DTASAI"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"ITENS"_s, Money::fromUnits(1).toDb()}, {u"Codprd"_s, u"0000000000001"_s}, {u"desprd"_s, u"CAMISA"_s},
                            {u"Quanti"_s, Money::fromUnits(3).toDb()}, {u"entsai"_s, u"S"_s}, {u"TipoVenda"_s, u"CAMPANHA"_s}});
    QStringList walked, ranked;
    QString seller;
    const bool shown = fromMenu<TfrmListaCampanhas>(2006, [&](TfrmListaCampanhas& list) {
        list.activateWindow();
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [&] {
            auto* r = qobject_cast<campaignsui::TfrmRankVendedoresCampanha*>(QApplication::activeModalWidget());
            ASSERT_TRUE(r);
            r->activateWindow();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), r->cmbCampanhas);
            for (int i = 0; i < 4; ++i) {
                press(Qt::Key_Return);
                QWidget* f = QApplication::focusWidget();
                walked << (f == r->ckInativas ? u"Inativas"_s : f == r->edLoja ? u"LOJA"_s : f == r->ckPeriodo ? u"Período"_s
                           : qobject_cast<QAbstractButton*>(f) ? qobject_cast<QAbstractButton*>(f)->text() : u"-"_s);
            }
            EXPECT_EQ(r->grid->rowCount(), 0);   // nothing run before "&OK"
            press(Qt::Key_Return);
            for (int row = 0; row < r->grid->rowCount(); ++row)
                ranked << cell(r->grid, row, 0) + u" "_s + cell(r->grid, row, 2);
            r->runModal = [&](QDialog& items) {
                if (auto* i = qobject_cast<campaignsui::TfrmRankVendedoresItensCampanha*>(&items))
                    seller = i->lblVendedor->text();
                return 0;
            };
            r->grid->setFocus();
            r->grid->setCurrentCell(0, 0);
            press(Qt::Key_F2);
            r->close();
        });
        press(Qt::Key_F3);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(walked, (QStringList{u"Inativas"_s, u"LOJA"_s, u"Período"_s, u"&OK"_s}));
    EXPECT_EQ(ranked, QStringList{u"ANA 8,00"_s});
    EXPECT_EQ(seller, u"Vendedor: ANA"_s);
}
