// The base forms: the register form's button states and navigation, the
// missing-dataset message, and the frames of the common, dialog and list
// forms.

#include "core/forms/ui/TfrmPadrao.h"
#include "core/forms/ui/TfrmPadraoComum.h"
#include "core/forms/ui/TfrmPadraoLista.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/InputBoxes.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a one-column model whose texts run from 1 to n. The caller has to keep the returned
// pointer for as long as a cursor or form uses the model, since they are handed only the raw
// pointer.
std::unique_ptr<QStandardItemModel> rows(int n)
{
    auto m = std::make_unique<QStandardItemModel>(n, 1);
    for (int r = 0; r < n; ++r)
        m->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
    return m;
}

// The four navigation flags alone, so that a table row can state its expectation without the edit
// flags.
struct Nav {
    bool primeiro, anterior, proximo, ultimo;
};

Nav nav(const RegisterButtons& b)
{
    return {b.primeiro, b.anterior, b.proximo, b.ultimo};
}

} // namespace

TEST(RegisterRules, EditStateSwitchesTheEditButtons)
{
    DataSource dts;
    TfrmPadraoRules rules(dts);
    // A copy and not a reference: buttons() returns the live state, which SetEditState changes,
    // and the last check needs the state as it was at the start.
    const RegisterButtons browse = rules.buttons();
    EXPECT_TRUE(browse.novo && browse.editar && browse.excluir);
    EXPECT_FALSE(browse.cancelar || browse.confirmar);
    rules.SetEditState(true);
    EXPECT_FALSE(rules.buttons().novo || rules.buttons().editar || rules.buttons().excluir);
    EXPECT_TRUE(rules.buttons().cancelar && rules.buttons().confirmar);
    EXPECT_TRUE(rules.editing());
    rules.SetEditState(false);
    EXPECT_EQ(rules.buttons(), browse);
}

TEST(RegisterRules, NavigationFollowsTheRecordPosition)
{
    struct Case {
        int records;
        TfrmPadraoRules::Move move;
        int startRow;
        int row;
        Nav expected;
    };
    using M = TfrmPadraoRules::Move;
    // Rows count from 0 while the flags follow the 1-based recNo. In the first case Next goes from
    // row 0 to row 1, which is record 2 of 3 and touches neither end, so all four stay on. In the
    // second, Last reaches row 2, record 3 of 3, and the two forward flags go off.
    const Case cases[] = {
        {3, M::Next, 0, 1, {true, true, true, true}},
        {3, M::Last, 0, 2, {true, true, false, false}},
        {3, M::First, 2, 0, {false, false, true, true}},
        {3, M::Prior, 1, 0, {false, false, true, true}},
        {3, M::Next, 2, 2, {true, true, false, false}},     // stays on the last
        {1, M::Next, 0, 0, {false, false, false, false}},   // one record: all four off
        {1, M::First, 0, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        auto model = rows(c.records);
        DataSource dts;
        dts.setDataSet(model.get());
        // Has to follow setDataSet, which puts the cursor on row 0 by itself.
        dts.setCurrentRow(c.startRow);
        TfrmPadraoRules rules(dts);
        // FormShow turns first and previous off whatever the position, so the first case also
        // proves that Navigate turns them on again.
        rules.FormShow();
        rules.Navigate(c.move);
        EXPECT_EQ(dts.currentRow(), c.row);
        const Nav n = nav(rules.buttons());
        EXPECT_EQ(n.primeiro, c.expected.primeiro) << c.records << " " << int(c.move);
        EXPECT_EQ(n.anterior, c.expected.anterior);
        EXPECT_EQ(n.proximo, c.expected.proximo);
        EXPECT_EQ(n.ultimo, c.expected.ultimo);
    }
}

TEST(RegisterForm, WithoutADatasetEveryNavigationButtonComplains)
{
    ScopedResponder responder;
    TfrmPadrao form;
    form.show();
    // at show only first and previous are disabled
    EXPECT_FALSE(form.btnPrimeiro->isEnabled());
    EXPECT_FALSE(form.btnAnterior->isEnabled());
    EXPECT_TRUE(form.btnProximo->isEnabled());
    EXPECT_TRUE(form.btnUltimo->isEnabled());
    EXPECT_FALSE(form.btnCancelar->isEnabled());
    EXPECT_FALSE(form.btnConfirmar->isEnabled());
    EXPECT_EQ(form.width(), 670);
    EXPECT_EQ(form.height(), 550);
    form.btnProximo->click();
    form.btnUltimo->click();
    // The slots are called directly here, because click() does nothing on a disabled button and
    // these two are disabled since show.
    form.btnPrimeiroClick();
    form.btnAnteriorClick();
    ASSERT_EQ(responder->shown().size(), 4);
    for (const Prompt& p : responder->shown())
        EXPECT_EQ(p.text, u"Falta definir Dataset!");
    // The missing dataset stops Navigate before it updates the flags, which would have enabled all
    // four; the states set at show therefore remain.
    EXPECT_FALSE(form.btnPrimeiro->isEnabled());
    EXPECT_TRUE(form.btnProximo->isEnabled());
}

TEST(RegisterForm, ButtonsDriveTheCursorAndTheEditState)
{
    ScopedResponder responder;
    // Declared before the form, so the model is destroyed after it.
    auto model = rows(2);
    TfrmPadrao form;
    form.dts().setDataSet(model.get());
    form.show();
    // With two records the cursor starts on record 1, so a single step reaches the last one and
    // swaps which end is disabled.
    form.btnProximo->click();
    EXPECT_EQ(form.dts().recNo(), 2);
    EXPECT_TRUE(form.btnPrimeiro->isEnabled());
    EXPECT_FALSE(form.btnUltimo->isEnabled());
    form.btnNovo->click();
    EXPECT_FALSE(form.btnNovo->isEnabled());
    EXPECT_FALSE(form.btnExcluir->isEnabled());
    EXPECT_TRUE(form.btnConfirmar->isEnabled());
    form.btnCancelar->click();
    EXPECT_TRUE(form.btnEditar->isEnabled());
    EXPECT_FALSE(form.btnCancelar->isEnabled());
    form.btnFechar->click();
    EXPECT_FALSE(form.isVisible());
    // With a dataset bound and nothing typed, neither navigating, cancelling nor closing may raise
    // a message.
    EXPECT_TRUE(responder->shown().isEmpty());
}

// Confirmar of a register with a date that does not exist, or an amount
// with a letter, says so naming the field and leaves the register editing.
TEST(RegisterForm, ConfirmarRefusesADateThatDoesNotExistOrAnAmountWithALetter)
{
    ScopedResponder responder;
    TfrmPadrao form;
    auto* fields = new QFormLayout(form.body());
    auto* due = new QLineEdit(form.body());
    inputboxes::date(due);
    auto* value = new QLineEdit(form.body());
    inputboxes::amount(value);
    fields->addRow(u"Vencimento"_s, due);
    fields->addRow(u"Valor"_s, value);
    form.show();
    // Pressed once for all the cases: a refused Confirmar leaves the register editing, so the next
    // case can go on from there. The accepted case ends the editing and therefore has to come
    // last.
    form.btnNovo->click();
    // The first date is 31 February; the second amount has a capital letter O in place of a zero.
    // A null field marks the case that must be accepted.
    const struct {
        const char *date, *amount, *field;
    } cases[] = {{"31022026", "10,00", "VENCIMENTO"}, {"28022026", "1O,00", "VALOR"}, {"28022026", "10,00", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        responder->clear();
        due->setText(QString::fromLatin1(c.date));
        value->setText(QString::fromLatin1(c.amount));
        form.btnConfirmar->click();
        if (c.field) {
            ASSERT_EQ(responder->shown().size(), 1);
            // The message names the field by its row label in capitals: the row added as
            // Vencimento is looked for as VENCIMENTO.
            EXPECT_TRUE(responder->lastText().contains(QString::fromLatin1(c.field))) << responder->lastText().toStdString();
            EXPECT_TRUE(form.btnConfirmar->isEnabled());   // still editing
        } else {
            EXPECT_TRUE(responder->shown().isEmpty());
            EXPECT_FALSE(form.btnConfirmar->isEnabled());  // confirmed
        }
    }
}

TEST(CommonForms, FramesAndTitles)
{
    TfrmPadraoComum comum;
    EXPECT_EQ(comum.RXLabel2->text(), u"CADASTRO DE PADRÃO");
    TfrmPadraoDlg dlg;
    EXPECT_EQ(dlg.RXLabel2->text(), u"DIALOG DE PADRÃO");

    TfrmPadraoLista lista;
    EXPECT_EQ(lista.lblTitulo->text(), u"LISTA DE PADRÃO - GERAL");
    EXPECT_EQ(lista.lblFiltro->text(), u"F6 - Filtro (Desativado)");
    EXPECT_EQ(lista.lblTotal->text(), u"Linhas: 0 ");
    auto model = rows(3);
    // Binding alone has to refresh the total and make the first row current; the list is not even
    // shown here.
    lista.setDataSet(model.get());
    EXPECT_EQ(lista.lblTotal->text(), u"Linhas: 3 ");
    EXPECT_EQ(lista.currentRow(), 0);
    EXPECT_EQ(lista.grdTabelaLista->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The row is taken out of the model behind the list's back, so the total can only be right if
    // the list follows the model's own changes.
    model->removeRow(0);
    EXPECT_EQ(lista.lblTotal->text(), u"Linhas: 2 ");
}

// Esc in a register with typed data asks first, as Cancelar does: No keeps
// the window and what was typed, Yes discards it and closes; with nothing
// typed Esc closes without a word.
TEST(RegisterForm, EscWithTypedDataAsksBeforeItDiscards)
{
    // The last case scripts No as its answer, yet expects the window to close: with nothing typed
    // the question must not come up, so the answer is not used.
    const struct {
        bool type, discard;
        bool asked, open;
    } cases[] = {{true, false, true, true}, {true, true, true, false}, {false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.discard);
        // Responder and form are made anew for each case, so that neither a prompt already shown
        // nor a closed window carries over into the next.
        ScopedResponder responder;
        TfrmPadrao form;
        auto* fields = new QFormLayout(form.body());
        auto* name = new QLineEdit(form.body());
        fields->addRow(u"Nome"_s, name);
        form.show();
        // Puts the register into its edit state, so the case without typing shows that editing
        // alone does not bring up the question.
        form.btnNovo->click();
        if (c.type)
            QTest::keyClicks(name, u"ANA"_s);
        // The answer has to be scripted before Esc is pressed, since the question is raised and
        // answered while that key is being handled.
        if (c.discard)
            responder->yes();
        else
            responder->no();
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_EQ(!responder->shown().isEmpty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(responder->lastText(), TfrmPadraoRules::discardQuestion());
        }
        EXPECT_EQ(form.isVisible(), c.open);
        if (c.open) {
            EXPECT_EQ(name->text(), u"ANA"_s);
            // Confirmar still enabled means that No went back to the same edit, not just to an
            // open window.
            EXPECT_TRUE(form.btnConfirmar->isEnabled());
        }
    }
}
