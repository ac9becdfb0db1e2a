// The ranking screens opened from the back office's dispatcher: the seller
// ranking with its evaluation breakdown and summary, the period check, the
// group ranking in the kind and title of its row, and the store
// replenishment list with its refusals.

#include "backoffice/reports/rankings/ui/RankingWindows.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ProgramValues.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

class RankingScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"caixa"_s, u"03"_s);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO LTDA"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomfun"_s, u"MARIA"_s}, {u"Nomabv"_s, u"MARIA"_s}});
        for (const auto& [number, grade, value] : {std::tuple{"000001", 9, 60}, std::tuple{"000002", 4, 40}})
            insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s},
                                    {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Codven"_s, u"00001"_s},
                                    {u"CodCaixa"_s, u"03"_s}, {u"Horven"_s, u"10:00:00"_s}, {u"Avaliacao"_s, grade},
                                    {u"Vlrtab"_s, QVariant::fromValue(Money::fromUnits(value))},
                                    {u"Vlrnfi"_s, QVariant::fromValue(Money::fromUnits(value))}});
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
    }
    void TearDown() override
    {
        pickers::shower() = [](QDialog& d) { d.exec(); };
        ShellTest::TearDown();
    }

    // Opens the screen by number and runs `drive` on the modal screen.
    template <class Form>
    bool open(int number, const std::function<void(Form&)>& drive)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* form = qobject_cast<Form*>(QApplication::activeModalWidget())) {
                shown = true;
                drive(*form);
                form->close();
            }
        });
        m_menu->dispatcher().Abre_Tela(number);
        QCoreApplication::processEvents();
        return shown;
    }

    const QDate today = QDate::currentDate();
};

TEST_F(RankingScreens, TheSellerRankingShowsItsSummaryAndTheEvaluationsOfTheSeller)
{
    QString subtitle, total;
    int grades = 0;
    pickers::shower() = [&](QDialog& d) {
        if (auto* e = qobject_cast<rankingui::TfrmRankAvaliacoesVendedor*>(&d)) {
            subtitle = e->lblSubTitulo->text();
            total = e->lblTotalNotas->text();
            grades = e->grid->rowCount();
        }
    };
    const bool shown = open<rankingui::TfrmRankVendedores>(71, [&](rankingui::TfrmRankVendedores& w) {
        EXPECT_EQ(w.edLoja->text(), u"01"_s);
        EXPECT_EQ(w.edCaixa->text(), u"03"_s);
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"MARIA"_s);
        EXPECT_EQ(w.DBGrid1->item(0, 7)->text(), u"100,00"_s);
        EXPECT_EQ(w.lblTotal->text(), u"Notas: 2 Total: 100,00 Ticket Médio: 50,00 "_s);
        key(w.DBGrid1, Qt::Key_F2);
        // an end before the start is refused and the start date selected
        w.EdFim->setText(today.addDays(-1).toString(u"dd/MM/yyyy"_s));
        key(w.EdFim, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"PERÍODO INVÁLIDO!!!"_s)) << responder->texts().join(u" | "_s).toStdString();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(subtitle, u"MARIA"_s);
    EXPECT_EQ(grades, 2);
    EXPECT_EQ(total, u"Total Notas Avaliadas: 2"_s);
}

TEST_F(RankingScreens, TheStoresRankingOpensInItsKindWithItsTitle)
{
    const bool shown = open<rankingui::TfrmRankProdutos>(84, [&](rankingui::TfrmRankProdutos& w) {
        EXPECT_EQ(w.lblTitulo->text(), u"RANKING EMPRESAS"_s);
        EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(0)->text(), u"EMPRESA"_s);
        // documents, not items: the share against an item total of 0 reads 0
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"ALFA COMERCIO LTDA"_s);
        EXPECT_EQ(w.DBGrid1->item(0, 4)->text(), u"0,00"_s);
        EXPECT_EQ(w.lblTotal->text(), u"Itens: 2 Total: 100,00 Val.Médio: 50,00 "_s);
    });
    EXPECT_TRUE(shown);
}

TEST_F(RankingScreens, TheReplenishmentListAsksForAStoreFirst)
{
    GeneralSettings::instance().centralStore = u"09"_s;
    const bool shown = open<rankingui::TfrmRankProdutosReposicao>(1103, [&](rankingui::TfrmRankProdutosReposicao& w) {
        EXPECT_EQ(w.lblCentral->text(), u"ID Depósito Central: 09"_s);
        EXPECT_EQ(w.cbemp->count(), 1);
        w.btnOk->click();
        EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"Você precisa Selecionar um Estabelecimento"_s));
        w.cbemp->setCurrentIndex(0);
        w.btnOk->click();
        EXPECT_EQ(w.lblItens->text(), u"Total de Itens: 0"_s);
    });
    EXPECT_TRUE(shown);
}

}  // namespace
