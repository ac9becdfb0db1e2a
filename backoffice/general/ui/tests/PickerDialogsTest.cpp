// The shared small dialogs on screen: the print set-up's ways out, the
// salesperson, operator and price-table lists with their keys, the printer
// choice and the agreement export type.

#include "backoffice/general/tests/StaffRows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/access/LoginSession.h"
#include "core/Tmsn.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the dialogs by sending key presses straight to a widget, which runs the event filters at
// once and needs neither focus nor a visible window; several dialogs here are never shown. Dialogs
// built by the tests get their own choice object, while those opened by a launcher work on the
// program-wide instance and are reached through ScriptedShow. The fixture tests then check the
// choice object, the work line in the database or the label form's fields.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// The launchers show their dialog through this, one action per run.
struct ScriptedShow {
    // show() returns at once, unlike exec(), so the action runs on a visible dialog and the
    // launcher then carries on with whatever the action chose.
    explicit ScriptedShow(std::function<void(QDialog&)> act) { pickers::shower() = [act](QDialog& d) { d.show(); act(d); }; }
    // Puts back the modal default whatever was installed before, so two of these must not overlap:
    // the end of the first would also remove the second's action.
    ~ScriptedShow() { pickers::shower() = [](QDialog& d) { d.exec(); }; }
};

} // namespace

TEST(PrintSetupDialog, OnlyOkKeepsTheChosenKind)
{
    // This test has no back-office fixture, so it brings its own responder to take the message
    // about bad copies.
    ScopedResponder responder;
    enum Way { Ok, Fechar, CloseBox, BadCopies };
    const struct {
        Way way;
        int kind, copies;
        // The last field tells whether the dialog stays open. Only OK with valid copies stores 3;
        // both ways of closing leave kind 99 and copies 1. With bad copies the kind is already 2,
        // but the copies stay 1 and the dialog stays open.
        bool open;
    } cases[] = {{Ok, 2, 3, false}, {Fechar, 99, 1, false}, {CloseBox, 99, 1, false}, {BadCopies, 2, 1, true}};
    for (const auto& c : cases) {
        PrintChoice choice;
        choice.kind = 1;
        choice.copies = 1;
        TfrmSetupPrint d(3, choice);
        // The kind from the parameter stays readable in the rules, while the shared choice turns
        // to 99 once the dialog shows.
        EXPECT_EQ(d.rules().result(), 3);
        d.show();
        EXPECT_EQ(choice.kind, 99);
        EXPECT_EQ(d.edCopias->text(), u"1"_s);
        d.rgTipo->button(2)->setChecked(true);
        d.edCopias->setText(c.way == BadCopies ? u"x"_s : u"3"_s);
        switch (c.way) {
        case Ok:
        case BadCopies: d.btnOK->click(); break;
        case Fechar: d.btnFechar->click(); break;
        case CloseBox: d.close(); break;
        }
        EXPECT_EQ(choice.kind, c.kind) << c.way;
        EXPECT_EQ(choice.copies, c.copies) << c.way;
        EXPECT_EQ(d.isVisible(), c.open) << c.way;
        EXPECT_EQ(responder->texts().isEmpty(), c.way != BadCopies) << c.way;
        // Each round checks whether there are messages, so those of this round must not reach the
        // next.
        responder->clear();
    }
}

TEST(PrinterDialog, OkKeepsTheSelectedPrinterElseTheCurrentOne)
{
    const struct {
        int select;   // -1: nothing selected
        bool ok;
        int index;
        // Index 0 comes back both for Cancel and for OK without a selection, and it is also a real
        // printer, so only the empty name tells that nothing was chosen.
        QString name;
    } cases[] = {{1, true, 1, u"FISCAL"_s}, {1, false, 0, QString()}, {-1, true, 0, QString()}};
    for (const auto& c : cases) {
        TfrmSelecionaImpressora d({u"LASER"_s, u"FISCAL"_s}, 0);
        d.show();
        if (c.select >= 0)
            d.list->setCurrentRow(c.select);
        else
            d.list->clearSelection();
        (c.ok ? d.btnOK : d.btnCancelar)->click();
        EXPECT_EQ(d.printerIndex(), c.index) << c.select << c.ok;
        EXPECT_EQ(d.printerName(), c.name) << c.select << c.ok;
    }
}

TEST(AgreementExportDialog, EnterTakesTheType)
{
    TfrmPadraoExpConvenio d(2);
    // the product's name as caption, the title whole, the kinds in two columns
    EXPECT_EQ(d.windowTitle(), Tmsn::defaultCaption());
    EXPECT_EQ(d.lblTitulo->text(), u"EXPORTAÇÃO DE CONVÊNIO"_s);
    d.show();
    // The sizes and positions below are final only after the pending layout events have run.
    QApplication::processEvents();
    EXPECT_GE(d.lblTitulo->width(), QFontMetrics(d.lblTitulo->font()).horizontalAdvance(d.lblTitulo->text()));
    EXPECT_GE(d.width(), QFontMetrics(d.font()).horizontalAdvance(d.windowTitle()) + 160);
    // Buttons 0 and 1 share a row and 2 stands under 0, which makes the order run across and then
    // down.
    EXPECT_EQ(d.rgtpExpConv->button(0)->y(), d.rgtpExpConv->button(1)->y());
    EXPECT_LT(d.rgtpExpConv->button(0)->x(), d.rgtpExpConv->button(1)->x());
    EXPECT_EQ(d.rgtpExpConv->button(2)->x(), d.rgtpExpConv->button(0)->x());
    EXPECT_EQ(d.rgtpExpConv->checkedId(), 2);
    // Types run from 0 to 3, so 9 falls back to 0 instead of leaving no button checked.
    EXPECT_EQ(TfrmPadraoExpConvenio(9).rgtpExpConv->checkedId(), 0);
    d.rgtpExpConv->button(3)->setChecked(true);
    key(d.rgtpExpConv->button(3), Qt::Key_Return);
    EXPECT_EQ(agreementExportType(), 3);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

class PickerDialogs : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The session is program-wide; a fresh one keeps a login made by an earlier test out of
        // these lists.
        login::session() = login::Session();
        insertStaff(db());
    }
    static QStringList column(const QTableWidget* g, int c)
    {
        QStringList cells;
        // Each cell of the column must hold an item, since item() returns null for an empty one.
        for (int r = 0; r < g->rowCount(); ++r)
            cells << g->item(r, c)->text();
        return cells;
    }
};

TEST_F(PickerDialogs, SalespersonListChoosesClearsAndAsksThePassword)
{
    // One state passes through all the dialogs below: the salesperson chosen in the first block is
    // what Esc clears in the second.
    SaleState state;
    {
        TfrmListaVendedores d(nucleo(), u"WJX"_s, u"01"_s, state);
        // every store's salespeople in the back office, by short name
        EXPECT_EQ(column(d.grid, 1), (QStringList{u"ANA"_s, u"ZECA"_s}));
        // The dialog is not shown, so isVisible() would be false in any case; isVisibleTo() tells
        // whether the box itself is hidden.
        EXPECT_FALSE(d.edComissao->isVisibleTo(&d));
        // No row was selected by the test, so Enter takes the first one, ANA.
        key(d.grid, Qt::Key_Return);
        EXPECT_EQ(state.salespersonCode, u"00002"_s);
        EXPECT_EQ(state.salespersonName, u"ANA"_s);
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    {
        // Under this system name the list keeps to the given store, so ANA is missing here
        // although the back office lists her.
        TfrmListaVendedores d(nucleo(), u"CAIXA"_s, u"01"_s, state);
        EXPECT_EQ(column(d.grid, 0), QStringList{u"00001"_s});
        // the till's list: the attendance program's caption, short names
        EXPECT_EQ(d.windowTitle(), u"Clivora"_s);
        db::exec(db(), u"update tbFuncionarios set Nomfun = 'JOSE CARLOS' where Codfun = '00001'"_s);
        // The rows are read when the dialog is built, so the changed name needs a new one. It
        // still shows ZECA, so the column does not come from Nomfun.
        TfrmListaVendedores again(nucleo(), u"CAIXA"_s, u"01"_s, state);
        EXPECT_EQ(column(again.grid, 1), QStringList{u"ZECA"_s});
        key(d.grid, Qt::Key_Escape);
        EXPECT_TRUE(state.salespersonCode.isEmpty());
        EXPECT_TRUE(state.salespersonName.isEmpty());
    }
    // with the password and commission switches on: a wrong case is refused,
    // the right password shows the commission, Enter there keeps the typed one
    state.askSalespersonPassword = true;
    state.enterCommission = true;
    TfrmListaVendedores d(nucleo(), u"WJX"_s, u"01"_s, state);
    EXPECT_TRUE(d.edComissao->isVisibleTo(&d));
    // The answers are used up in order: the password in the wrong case, OK on its refusal, Cancel
    // on the next prompt, OK on the denial.
    responder->type(u"ABC123"_s).ok().cancel().ok();
    key(d.grid, Qt::Key_Return);
    EXPECT_TRUE(responder->texts().contains(u"Senha Inválida!"_s));
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    EXPECT_TRUE(state.salespersonCode.isEmpty());
    responder->type(u"abc123"_s);
    key(d.grid, Qt::Key_Return);
    EXPECT_EQ(state.salespersonCode, u"00002"_s);
    // The salesperson is already stored at this point, and the box offers the commission 2,5000 to
    // be changed.
    EXPECT_EQ(d.edComissao->text(), u"2,5000"_s);
    d.edComissao->setText(u"3,75"_s);
    key(d.edComissao, Qt::Key_Return);
    // The typed 3,75 replaces the offered 2,5000; fromCents(375) is 3.75.
    EXPECT_EQ(state.salespersonCommission, Money::fromCents(375));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(PickerDialogs, OperatorListShowsEveryStore)
{
    OperatorChoice choice;
    ScriptedShow show([](QDialog& d) {
        // The launcher creates the dialog itself, so the grid can only be found by its object
        // name.
        auto* grid = d.findChild<QTableWidget*>(u"grid"_s);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->rowCount(), 2);
        grid->setCurrentCell(1, 0);
        key(grid, Qt::Key_Return);
    });
    // The launcher writes to the program-wide choice, so it is emptied first; otherwise an
    // operator left by an earlier test could pass for this result.
    OperatorChoice::instance() = OperatorChoice();
    pickers::ShowOperatorsList(nucleo());
    EXPECT_EQ(OperatorChoice::instance().code, u"00004"_s);
    EXPECT_EQ(OperatorChoice::instance().name, u"CAIO"_s);
}

TEST_F(PickerDialogs, PriceTableChoiceGoesIntoTheWorkLine)
{
    // Raw money has four decimals: 903333 is 90.3333, which the grid shows as 90,33. That
    // difference lets the test see which price is rounded.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"A1"_s}, {u"Cod_Produto"_s, u"A1"_s}, {u"Codlin"_s, u"L1"_s},
                           {u"PrecoVenda"_s, Money::fromUnits(100).toDb()}, {u"PrecoVenda2"_s, Money::fromRaw(903333).toDb()}});
    // Table 2 is expected to offer the stock row's PrecoVenda2, and with a margin of zero the
    // price comes through unchanged.
    for (const auto& t : {std::pair{1, "VAREJO"}, std::pair{2, "ATACADO"}})
        insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, t.first}, {u"NomeTabela"_s, QString::fromLatin1(t.second)},
                                       {u"MargemTabela"_s, Money().toDb()}, {u"SenhaTabela"_s, 0}});
    insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, u"S1"_s}, {u"item"_s, 1}, {u"Codprd"_s, u"A1"_s},
                          {u"qtdped"_s, Money::fromUnits(3).toDb()}, {u"Precoped"_s, Money::fromUnits(100).toDb()},
                          {u"Preco1"_s, Money::fromUnits(100).toDb()}, {u"vlrtot"_s, Money::fromUnits(300).toDb()}});
    // Both calls below use this one copy of the line, which stays true to the table because the
    // first call changes nothing.
    const QSqlRecord line = db::fetchOne(db(), u"SELECT * FROM Orc2"_s).value();
    const auto prices = [&] {
        const QSqlRecord r = db::fetchOne(db(), u"SELECT Precoped, Preco1, vlrtot FROM Orc2"_s).value();
        return QList<Money>{Money::fromDb(r.value(0)), Money::fromDb(r.value(1)), Money::fromDb(r.value(2))};
    };
    const QList<Money> before = prices();
    {
        // Esc: nothing chosen, the line stays
        ScriptedShow show([](QDialog& d) { key(d.findChild<QTableWidget*>(u"grid"_s), Qt::Key_Escape); });
        // The block ends before the next ScriptedShow is made, so this one's destructor cannot
        // remove the other's action.
        pickers::SelectPriceTable(nucleo(), u"L1"_s, line);
        EXPECT_EQ(prices(), before);
    }
    ScriptedShow show([](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>(u"grid"_s);
        EXPECT_EQ(grid->item(1, 0)->text(), u"0002"_s);
        EXPECT_EQ(grid->item(1, 2)->text(), u"90,33"_s);
        grid->setCurrentCell(1, 0);
        key(grid, Qt::Key_Return);
    });
    // The total must come from the unrounded price: 3 x 90.3333 is 270.9999, rounded to 271.00,
    // while 3 x 90.33 would give 270.99.
    pickers::SelectPriceTable(nucleo(), u"L1"_s, line);
    // 90.3333 kept, 90.33 shown, 3 x 90.3333 = 271.00
    EXPECT_EQ(prices(), (QList<Money>{Money::fromRaw(903333), Money::fromCents(9033), Money::fromUnits(271)}));
}

TEST_F(PickerDialogs, SaleUnitsShownOnlyWhenThereAreAny)
{
    const struct {
        const char* unit;
        int factor, price;
        // Password "1" marks the unit that needs the supervisor's permission, "0" the one that is
        // free.
        const char* password;
    } units[] = {{"CX", 12, 100, "0"}, {"FD", 24, 190, "1"}};
    for (const auto& u : units)
        insertRow(u"tbConversaoUND"_s, {{u"Codigo"_s, u"789"_s}, {u"Und"_s, QString::fromLatin1(u.unit)},
                                        {u"Multiplo"_s, Money::fromUnits(u.factor).toDb()},
                                        {u"PrecoVenda"_s, Money::fromUnits(u.price).toDb()},
                                        {u"Comissao"_s, Money::fromCents(150).toDb()}, {u"Senha"_s, QString::fromLatin1(u.password)}});
    int shown = 0;
    // The launcher uses the program-wide choice, so the unit is set there to see that a product
    // without units leaves it alone.
    SaleUnitChoice::instance().unit = u"PC"_s;
    {
        ScriptedShow show([&](QDialog&) { ++shown; });
        pickers::ShowUnitConversion(nucleo(), u"000"_s);
    }
    EXPECT_EQ(shown, 0);
    // a product without units keeps the unit chosen before
    EXPECT_EQ(SaleUnitChoice::instance().unit, u"PC"_s);

    SaleUnitChoice choice;
    choice.unit = u"UN"_s;
    TfrmConversaoUND d(nucleo(), choice);
    int asked = 0;
    bool permit = false;
    // Replaced before the first Enter, so that permission is counted and answered here instead of
    // being asked on screen.
    d.askPermission = [&] {
        ++asked;
        return permit;
    };
    // The UN set above must be gone once units are found, so closing without a choice cannot pass
    // off an old unit as the new one.
    ASSERT_TRUE(d.Acha_Unidades(u"789"_s));
    EXPECT_TRUE(choice.unit.isEmpty());
    EXPECT_EQ(column(d.grid, 1), (QStringList{u"12,000"_s, u"24,000"_s}));
    EXPECT_EQ(column(d.grid, 2), (QStringList{u"100,00"_s, u"190,00"_s}));
    // the guarded unit: refused, then permitted
    d.grid->setCurrentCell(1, 0);
    key(d.grid, Qt::Key_Return);
    EXPECT_EQ(asked, 1);
    // A refusal leaves the unit empty and the dialog usable, so the same row can be tried again.
    EXPECT_TRUE(choice.unit.isEmpty());
    permit = true;
    key(d.grid, Qt::Key_Return);
    EXPECT_EQ(choice.unit, u"FD"_s);
    EXPECT_EQ(choice.factor, Money::fromUnits(24));
    EXPECT_EQ(choice.price, Money::fromUnits(190));
    EXPECT_EQ(choice.commission, Money::fromCents(150));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // an unguarded one needs no permission
    d.grid->setCurrentCell(0, 0);
    key(d.grid, Qt::Key_Return);
    // Still two, one refusal and one permission for FD: choosing CX asked nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(choice.unit, u"CX"_s);
}

TEST_F(PickerDialogs, AProductGoesIntoTheOpenLabelForm)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s}});
    // No label form exists yet, so there is nobody to take the product.
    EXPECT_FALSE(pickers::AddProductToLabelForm(u"789"_s, QString(), Money::fromUnits(2), QString()));
    LabelSettings settings;
    settings.programFolder = folder();
    TfrmEtiquetaProdutos form(nucleo(), settings);
    form.show();
    form.SetStore(u"0001"_s);
    // True means that a shown form took the code, not that a row was added, so the row count is
    // checked separately.
    EXPECT_TRUE(pickers::AddProductToLabelForm(u"789"_s, QString(), Money::fromUnits(2), QString()));
    // On failure the messages shown by the form are printed, since they may say why the product
    // was not listed.
    ASSERT_EQ(form.grOrcamento->rowCount(), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(form.grOrcamento->item(0, 0)->text(), u"2"_s);
}

TEST_F(PickerDialogs, OnlyAShownLabelFormThatStillExistsTakesAProduct)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    LabelSettings settings;
    settings.programFolder = folder();
    {
        // Created on the heap so that it can be destroyed while the test goes on; an entry that
        // outlived its form would be called on freed memory below.
        auto* gone = new TfrmEtiquetaProdutos(nucleo(), settings);
        gone->show();
        delete gone;
    }
    TfrmEtiquetaProdutos hidden(nucleo(), settings);
    // Two cases at once: the deleted form must have left the register, and the hidden one must be
    // passed over.
    EXPECT_FALSE(pickers::AddProductToLabelForm(u"789"_s, QString(), Money::fromUnits(2), QString()));
    EXPECT_EQ(hidden.txtcod->text(), QString());
    hidden.show();
    // Product 789 has no rows in this test, and the call is still true because the shown form
    // received the code.
    EXPECT_TRUE(pickers::AddProductToLabelForm(u"789"_s, QString(), Money::fromUnits(2), QString()));
    EXPECT_EQ(hidden.txtcod->text(), u"789"_s);
}
