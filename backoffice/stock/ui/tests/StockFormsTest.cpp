// The pricing and lot dialogs on screen: fields typed and left, the
// confirmation enabled by its key, and what each saves.

#include "backoffice/stock/ui/TFrmInfPrecos.h"
#include "backoffice/stock/ui/TfrmAjustedePreco.h"
#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"
#include "backoffice/stock/ui/TfrmFormaPrecoConstrucao.h"
#include "backoffice/stock/ui/TfrmInserirEstoqProduto.h"
#include "backoffice/stock/ui/TfrmListaLoteProduto.h"
#include "backoffice/stock/ui/TfrmLoteProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/access/LoginSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using F = PriceFormation::Field;

namespace {

// Delivers one key press straight to a widget, without a window being active or the widget holding
// the focus. sendEvent runs the handlers before it returns and leaves the event with its caller,
// so a local object is enough. The event carries no text, so a line edit inserts nothing from it;
// typing characters needs an event with text, as the helper typed further down builds.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Tells a field that it has lost the focus, which lets the form do its work on leaving. The
// application's real focus does not move, so a test can leave fields in whatever order it likes,
// even on a form that was never shown.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &out);
}

} // namespace

// A screen of 1366 x 768 shows the whole dialog: the last rows of each half
// and the two buttons.
TEST(PriceFormationForm, FitsAScreenOf1366By768)
{
    // The struct belongs to the test and the dialog writes its results back into it, so it has to
    // be declared before the form and outlive it.
    PriceFormationValues values;
    TfrmFormaPrecoConstrucao form(values);
    // The qualified call runs the base class's show, whatever the form itself declares under that
    // name. The events are processed next because the frame around a window, which frameGeometry
    // includes, is only known once the window is up.
    form.QDialog::show();
    QApplication::processEvents();
    EXPECT_LE(form.frameGeometry().height(), 768 - 40);   // below the task bar
    EXPECT_LE(form.frameGeometry().width(), 1366);
    const QRect inside = form.rect();
    for (QWidget* w : std::initializer_list<QWidget*>{form.field(F::ePrecoaVista), form.field(F::ePrecoaPrazo), form.field(F::ePrecoReal),
                                                       form.bConfirmar, form.bSair}) {
        ASSERT_NE(w, nullptr);
        // The fields may sit inside nested containers, so their position is translated into the
        // form's own coordinates before it is compared. contains takes the full rectangle: a field
        // whose top left corner fits but whose lower edge is cut off fails.
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(at)) << w->objectName().toStdString();
    }
}

// Measures the second pricing dialog by the same limits, 728 pixels high and 1366 wide with the
// frame. This form looks its fields up by name, so a misspelt or renamed one is caught by the null
// check in the loop before it is dereferenced.
TEST(PriceInformationForm, FitsAScreenOf1366By768)
{
    PriceFormationValues values;
    TFrmInfPrecos form(values);
    form.show();
    QApplication::processEvents();
    EXPECT_LE(form.frameGeometry().height(), 768 - 40);
    EXPECT_LE(form.frameGeometry().width(), 1366);
    const QRect inside = form.rect();
    for (QWidget* w : std::initializer_list<QWidget*>{form.field(u"ePrecoSemLucro"_s), form.field(u"ePrecoReal"_s), form.bConfirmar,
                                                       form.bSair}) {
        ASSERT_NE(w, nullptr);
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(at)) << w->objectName().toStdString();
    }
}

// Walks one price from the purchase to the instalment price and then confirms it. Each step builds
// on the figures left by the one before, so the order of the fields matters: discount, tax credit,
// profit, surcharge.
TEST(PriceFormationForm, TypedFieldsWorkOutThePricesAndConfirm)
{
    ScopedResponder responder;
    PriceFormationValues values;
    TfrmFormaPrecoConstrucao form(values);
    EXPECT_EQ(form.windowTitle(), u"FORMAÇÃO DE PREÇO DE VENDA"_s);
    form.field(F::ePrecoInicial)->setText(u"100"_s);
    leave(form.field(F::ePrecoInicial));
    form.field(F::edtPDescComl)->setText(u"10"_s);
    leave(form.field(F::edtPDescComl));
    form.field(F::edtPCredIcms)->setText(u"12"_s);
    leave(form.field(F::edtPCredIcms));
    // The credit is taken on the discounted price, not on the initial one: 100 less 10% is 90, 12%
    // of 90 is 10.80, and 90 less 10.80 leaves 79.20.
    EXPECT_EQ(form.field(F::eCreditoIcms)->text(), u"10,80"_s);
    EXPECT_EQ(form.field(F::ePrecoReal)->text(), u"79,20"_s);
    EXPECT_TRUE(form.field(F::ePrecoReal)->isReadOnly());

    form.field(F::edtPLucro)->setText(u"20"_s);
    key(form.field(F::edtPLucro), Qt::Key_Return);
    // The profit is a share of the sale price and not an addition to the cost: 79.20 / (1 - 0.20)
    // = 99.00, where adding 20% would give 95.04.
    EXPECT_EQ(form.field(F::ePrecoaVista)->text(), u"99,00"_s);   // 79.20 / 0.8

    // "&Alterar" waits for Enter in the surcharge %
    EXPECT_FALSE(form.bConfirmar->isEnabled());
    form.field(F::edtPAcrescimo)->setText(u"10"_s);
    key(form.field(F::edtPAcrescimo), Qt::Key_Return);
    ASSERT_TRUE(form.bConfirmar->isEnabled());
    // The surcharge is added on top of the cash price: 99.00 x 1.10 = 108.90.
    EXPECT_EQ(form.field(F::ePrecoaPrazo)->text(), u"108,90"_s);

    // a field that is not a number: the error box, nothing confirmed
    form.field(F::edtPFrete)->setText(u"1x"_s);
    // The freight was set without being left, so the confirmation itself has to read the fields
    // and find the bad one. The count of one box also proves that none of the steps above raised
    // an error.
    form.bConfirmar->click();
    EXPECT_FALSE(values.confirmed);
    EXPECT_EQ(responder->shown().size(), 1);
    form.field(F::edtPFrete)->setText(u"0,00"_s);
    form.bConfirmar->click();
    EXPECT_TRUE(values.confirmed);
    // The sale price handed back is the one with the surcharge, 108.90. The price before it
    // travels separately as the cash price, 99.00, and the read-only 79.20 becomes the acquisition
    // price. The zero freight typed back leaves these figures unchanged.
    EXPECT_EQ(values.salePrice, Money::fromCents(10890));
    EXPECT_EQ(values.cashPrice, Money::fromCents(9900));
    EXPECT_EQ(values.acquisitionPrice, Money::fromCents(7920));
}

namespace {

// The text of a field after typing "1", a separator and "5" into it empty.
template <class Form>
QString typed(Form&, QLineEdit* field, QChar separator)
{
    // Cleared first so that the result depends on the three key presses alone and not on a mask or
    // an earlier case. The form argument is not used; the call only names it beside its field.
    field->clear();
    const std::pair<int, QString> keys[] = {{Qt::Key_1, u"1"_s},
                                            {separator == u'.' ? Qt::Key_Period : Qt::Key_Comma, QString(separator)},
                                            {Qt::Key_5, u"5"_s}};
    for (const auto& [k, t] : keys) {
        // Both the key code and the text are filled in, because a form may decide by the code
        // while a line edit inserts the text. The text is read back without leaving the field, so
        // what is compared is the raw typing, before a mask is applied.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(field, &press);
    }
    return field->text();
}

} // namespace

// Crosses the two settings with the two separator keys on both pricing dialogs. Whichever key is
// pressed, the setting decides what appears: off gives "1,5", on gives "1.5". The setting is
// switched on the living forms, so it must act on keys typed after the change and not only at
// construction.
TEST(PricingForms, TheDecimalKeyFollowsTheWorkstationsParameter)
{
    ScopedResponder responder;
    PriceFormationValues values;
    TfrmFormaPrecoConstrucao formation(values);
    TFrmInfPrecos information(values);
    struct Case {
        bool usFormat;
        QChar typed;
        const char* shown;
    };
    for (const Case& c : {Case{false, u'.', "1,5"}, Case{false, u',', "1,5"}, Case{true, u',', "1.5"}, Case{true, u'.', "1.5"}}) {
        // The trace names the setting and the key in a failure message. Narrowing the character to
        // char is harmless here, as the two separators used are plain ASCII.
        SCOPED_TRACE(std::string(c.usFormat ? "GeralPadraoConfigWin on, " : "off, ") + char(c.typed.unicode()));
        formation.SetDecimalFormat(c.usFormat);
        information.SetDecimalFormat(c.usFormat);
        // the initial price, a percentage and the regional freight follow the rule
        for (F f : {F::ePrecoInicial, F::edtPFrete, F::eFreteReg})
            EXPECT_EQ(typed(formation, formation.field(f), c.typed), QString::fromLatin1(c.shown)) << int(f);
        for (const QString& name : {u"ePrecoInicial"_s, u"edtPIcmsST"_s, u"edtPLucro"_s})
            EXPECT_EQ(typed(information, information.field(name), c.typed), QString::fromLatin1(c.shown)) << name.toStdString();
    }
    // a value field keeps what was typed
    formation.SetDecimalFormat(false);
    // With the setting off, a field under the rule would have turned the point into a comma. The
    // point that survives here shows that the cash price is outside the rule.
    EXPECT_EQ(typed(formation, formation.field(F::ePrecoaVista), u'.'), u"1.5"_s);
}

// Deductions show their thousands; the acquisition price and the
// inventory price do not.
TEST(PriceInformationForm, EachFieldShowsItsMask)
{
    // The figures are large enough to need a thousands separator: 10% of 123456 is 12345.60, shown
    // as 12.345,6000, and the remaining 111110.40 is shown as 111110,4000. The prices are worked
    // out on construction, as no field is left or key pressed here.
    PriceFormationValues values;
    values.initialPrice = Money::fromUnits(123456);
    values.commercialDiscount = Money::fromUnits(10);
    TFrmInfPrecos form(values);
    EXPECT_EQ(form.field(u"eDescComl"_s)->text(), u"12.345,6000"_s);
    EXPECT_EQ(form.field(u"ePrecoInv"_s)->text(), u"111110,4000"_s);
    EXPECT_EQ(form.field(u"ePrecoReal"_s)->text(), u"111110,4000"_s);
}

// The dialog opens with the price by markup, 100 x 1.30 = 130, and changes to the price by target
// profit once a percentage is entered. Confirmation stays disabled until Enter is pressed in the
// profit field.
TEST(PriceInformationForm, ATargetProfitGivesThePriceAndConfirms)
{
    ScopedResponder responder;
    PriceFormationValues values;
    values.initialPrice = Money::fromUnits(100);
    values.icms = Money::fromUnits(18);
    values.markup = Money::fromUnits(30);
    TFrmInfPrecos form(values);
    EXPECT_EQ(form.field(u"ePrecoVendaTab"_s)->text(), u"130,0000"_s);
    form.field(u"edtPIcmsST"_s)->setText(u"5"_s);
    leave(form.field(u"edtPIcmsST"_s));
    // The 5 typed does not stay: on leaving, the field shows zero again, so with these values it
    // takes no part in the price worked out below.
    EXPECT_EQ(form.field(u"edtPIcmsST"_s)->text(), u"0,0000"_s);
    EXPECT_FALSE(form.bConfirmar->isEnabled());
    form.field(u"edtPLucro"_s)->setText(u"20"_s);
    key(form.field(u"edtPLucro"_s), Qt::Key_Return);
    ASSERT_TRUE(form.bConfirmar->isEnabled());
    leave(form.field(u"edtPLucro"_s));
    // Tax and profit are both shares of the sale price: 100 / (1 - 0.18 - 0.20) = 100 / 0.62 =
    // 161.2903. It is read after the field has been left as well, so leaving must not fall back to
    // the 130 of the markup.
    EXPECT_EQ(form.field(u"ePrecoVendaTab"_s)->text(), u"161,2903"_s);
    form.bConfirmar->click();
    // The sale price comes back with its four decimals, not rounded to cents. Unlike the formation
    // dialog, this one leaves the confirmed flag false, so a caller cannot tell from that flag
    // whether the price was taken.
    EXPECT_EQ(values.salePrice, *Money::parseSql(u"161.2903"_s));
    EXPECT_FALSE(values.confirmed);
}

// Gives each test one product line, L1, with the products A1 and A2 in the stores 01 and 02. That
// makes four stock rows, all with 10 in stock, bought at 40 and sold at 60. The row counts of 4
// for the line in both stores and 2 for the line in one store rest on this, so another product or
// store here changes them.
class StockForms : public BackOfficeTest {
protected:
    // The row the per-store list hands the price adjustment: store 01's A1.
    QSqlRecord adjustedRow()
    {
        return db::fetchOne(db(), u"SELECT E.*, P.CodMod, P.Lucro FROM Estoq E INNER JOIN Prodto P ON (P.Codprd = E.Codprd) "
                                  "WHERE E.Codloj = '01' AND E.Codprd = 'A1'"_s)
            .value();
    }
    void SetUp() override
    {
        // The base comes first, since the user name and the rows below need the core object and
        // the database it prepares.
        BackOfficeTest::SetUp();
        nucleo().SetUserName(u"MARIA"_s);
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"XAROPE"_s}, {u"Und"_s, u"FR"_s}});
        for (const char* p : {"A1", "A2"})
            insertRow(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(p)}, {u"Cod_Produto"_s, QString::fromLatin1(p)},
                                    {u"Codlin"_s, u"L1"_s}});
        for (const char* p : {"A1", "A2"})
            for (const char* s : {"01", "02"})
                insertRow(u"Estoq"_s, {{u"Codloj"_s, QString::fromLatin1(s)}, {u"Codprd"_s, QString::fromLatin1(p)},
                                       {u"Cod_Produto"_s, QString::fromLatin1(p)}, {u"Codlin"_s, u"L1"_s},
                                       {u"Atual"_s, Money::fromUnits(10).toDb()}, {u"PrecoCompra"_s, Money::fromUnits(40).toDb()},
                                       {u"PrecoVenda"_s, Money::fromUnits(60).toDb()}});
    }
};

// Follows the adjustment form through its ways of reaching a sale price: from the calculator, from
// the margin and by typing the price itself. The form is handed one stock row, but saving reaches
// the four rows of the line.
TEST_F(StockForms, PriceAdjustmentSavesTheLineInEveryStore)
{
    PriceFormationValues values;
    auto* form = new TfrmAjustedePreco(nucleo(), adjustedRow(), 0, values);
    EXPECT_EQ(form->edPVenda->text(), u"60,0000"_s);
    int calculators = 0;
    // Stands in for the calculator dialog: it counts its calls and answers at once as a user who
    // confirmed. The form takes the prices over from the struct after the call returns.
    form->openCalculator = [&](PriceFormationValues& v) {
        ++calculators;
        v.acquisitionPrice = Money::fromUnits(40);
        v.salePrice = Money::fromUnits(80);
        v.markup = Money::fromUnits(100);
        v.confirmed = true;
    };
    // no purchase price: the box and no calculator
    form->edPCompra->setText(u"0"_s);
    form->btnCusto->click();
    EXPECT_EQ(calculators, 0);
    EXPECT_EQ(responder->lastText(), ProductPriceAdjustment::InvalidPurchasePriceText());
    form->edPCompra->setText(u"40"_s);
    form->btnCusto->click();
    EXPECT_EQ(calculators, 1);
    EXPECT_EQ(form->edPVenda->text(), u"80,0000"_s);
    // Margin and sale price follow each other on leaving, both measured on the purchase price of
    // 40: a margin of 50% gives 40 x 1.50 = 60, and a price of 70 gives (70 - 40) / 40 = 75%.
    form->edmargem->setText(u"50"_s);
    leave(form->edmargem);
    EXPECT_EQ(form->edPVenda->text(), u"60,0000"_s);
    form->edPVenda->setText(u"70"_s);
    leave(form->edPVenda);
    EXPECT_EQ(form->edmargem->text(), u"75,0000"_s);
    form->btnSalvar->click();
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE PrecoVenda = ? AND Margem = ?"_s,
                    {Money::fromUnits(70).toDb(), Money::fromUnits(75).toDb()})
                  .toInt(),
              4);
    // The price log gets one row for each stock row changed, so it must agree with the four rows
    // counted above.
    EXPECT_EQ(value(u"SELECT count(*) FROM tbProdutoPrecoAlterado"_s).toInt(), 4);
    // Deferred deletion waits for an event loop, and none runs in this test. Asking for that event
    // type here destroys the form, which was created with new, while the fixture's objects it
    // works on still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StockForms, LotFormRefusesAnExpiredLotAndSavesAGoodOne)
{
    TfrmLoteProduto form(nucleo());
    form.rules().SetupLotForm(0, u"0001"_s, u"A1"_s, QString(), u"WJX"_s, u"MARIA"_s, QString(), QString(), QString(), QString(),
                              Money());
    form.fill();
    EXPECT_EQ(form.lbId->text(), u"A1"_s);
    EXPECT_EQ(form.lbCodBarras->text(), u"A1"_s);
    EXPECT_EQ(form.lbUnd->text(), u"FR"_s);
    EXPECT_EQ(form.edQtd->text(), u"0"_s);
    // A single digit is padded on leaving, and the validity month is carried into the manufacture
    // month, which the test never types.
    form.edMesVal->setText(u"5"_s);
    leave(form.edMesVal);
    EXPECT_EQ(form.edMesVal->text(), u"05"_s);
    EXPECT_EQ(form.edMesFab->text(), u"05"_s);
    form.edAnoVal->setText(u"2026"_s);
    form.edAnoFab->setText(u"2026"_s);
    form.edLote->setText(u"L-1"_s);
    form.edQtd->setText(u"4"_s);
    // The day is passed in, so the outcome does not depend on the clock: on 15 June 2026 a lot
    // valid until 05/2026 is over, while one valid until 07/2026 is accepted. A refusal leaves the
    // result at 0 and writes no row.
    form.Salvar(QDate(2026, 6, 15));
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(responder->lastText().startsWith(u"PRODUTO VENCIDO"_s));
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLoteProduto"_s).toInt(), 0);
    form.edMesVal->setText(u"07"_s);
    form.Salvar(QDate(2026, 6, 15));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The quantity is stored as the scaled integer of Money, so 4 pieces are compared by their raw
    // value and not with a plain 4.
    EXPECT_EQ(value(u"SELECT Qtd FROM tbLoteProduto WHERE idLote = 'L-1'"_s).toLongLong(), Money::fromUnits(4).raw());
}

TEST_F(StockForms, FilterDialogChecksItsBoxesAndWritesTheValues)
{
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    ProductFilterValues values = ProductFilterValues::initial(QString(), u"GERAL"_s);
    using B = ProductFilterDialog::Box;
    {
        // The first dialog lives in its own block. What it wrote must be found in the values
        // afterwards, when the dialog no longer exists, and the second dialog must then be able to
        // start from them.
        TfrmFiltroProdutoSimples form(nucleo(), values);
        EXPECT_EQ(form.windowTitle(), u"FILTRO DE PRODUTOS"_s);
        // the groups the boxes enable, with their titles and the captions of their fields
        QStringList groups, captions;
        for (const QGroupBox* g : form.findChildren<QGroupBox*>())
            groups << g->title();
        for (const QLabel* l : form.findChildren<QLabel*>())
            captions << l->text();
        for (const QString& g : {u"CÓDIGO"_s, u"PREÇO COMPRA"_s, u"PREÇO VENDA"_s, u"SETOR"_s, u"ESTABELECIMENTOS"_s})
            EXPECT_TRUE(groups.contains(g)) << g.toStdString();
        EXPECT_EQ(captions.count(u"DE"_s), 4);
        EXPECT_EQ(captions.count(u"ATÉ"_s), 4);
        EXPECT_TRUE(captions.contains(u"NCM"_s) && captions.contains(u"CST"_s));
        EXPECT_TRUE(form.box(B::Purchase)->isChecked());
        EXPECT_TRUE(form.edCompra2->isEnabled());
        EXPECT_FALSE(form.box(B::Code)->isChecked());
        EXPECT_FALSE(form.edCodigo1->isEnabled());
        form.box(B::Code)->setChecked(true);
        EXPECT_TRUE(form.edCodigo1->isEnabled());
        form.edCodigo1->setText(u"123"_s);
        // setText does not emit editingFinished, so the signal is raised by hand to run the
        // padding of the code to six digits, 123 to 000123.
        emit form.edCodigo1->editingFinished();
        EXPECT_EQ(form.edCodigo1->text(), u"000123"_s);
        form.box(B::Brand)->setChecked(true);
        form.cbMarca->setCurrentText(u"ACME"_s);
        form.box(B::Company)->setChecked(true);
        form.cbEmpresa->setCurrentIndex(0);
        form.btnOKClick();
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
        EXPECT_EQ(form.caption(), u"F6 - Filtro (Ativado)"_s);
        EXPECT_TRUE(form.captionRed());
    }
    EXPECT_EQ(values.codeFrom, u"000123"_s);
    EXPECT_EQ(values.brand, u"ACME"_s);
    // The company is registered under the four digits 0001, but the filter hands on the two-digit
    // store code, 01, which is the form the stock rows use.
    EXPECT_EQ(values.storeCode, u"01"_s);
    EXPECT_EQ(values.storeName, u"CENTRO"_s);
    // a price that is no number: the box, the dialog stays
    TfrmFiltroProdutoSimples again(nucleo(), values);
    EXPECT_TRUE(again.box(B::Code)->isChecked());
    again.edVenda1->setText(u"x"_s);
    again.btnOKClick();
    EXPECT_NE(again.result(), int(QDialog::Accepted));
    EXPECT_FALSE(responder->texts().isEmpty());
}

TEST_F(StockForms, LotListCreatesAndDeactivatesLots)
{
    TfrmListaLoteProduto list(nucleo());
    int forms = 0;
    // Replaces the lot window by a direct drive of the rules behind it. The ASSERT macros return
    // from this lambda only, so if one fails the test goes on and the missing row shows up in the
    // checks after the click.
    list.showForm = [&](ProductLotForm& f) {
        ++forms;
        f.setLotId(u"N1"_s);
        ASSERT_TRUE(f.leaveMonth(ProductLotForm::Field::ValidityMonth, u"12"_s));
        // The years are taken from today because Save is given the current date: a lot valid until
        // December of next year cannot have expired whenever the test runs.
        ASSERT_TRUE(f.leaveYear(ProductLotForm::Field::ValidityYear, QString::number(QDate::currentDate().year() + 1)));
        ASSERT_TRUE(f.leaveYear(ProductLotForm::Field::ManufactureYear, QString::number(QDate::currentDate().year())));
        ASSERT_TRUE(f.leaveQuantity(u"6"_s));
        EXPECT_TRUE(f.Save(QDate::currentDate()));
    };
    list.SetupLotList(u"XAROPE"_s, u"A1"_s, u"0001"_s, u"WJX"_s, u"MARIA"_s);
    EXPECT_EQ(list.lbTitulo->text(), u"XAROPE"_s);
    EXPECT_EQ(list.grid->rowCount(), 0);
    EXPECT_EQ(list.lbEstoque->text(), u"ESTOQUE DISPONÍVEL: 10"_s);
    list.btnCriar->click();
    EXPECT_EQ(forms, 1);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.lbTotal->text(), u"6"_s);
    list.grid->setCurrentCell(0, 0);
    // The answer is queued before the click, since the question is asked and answered inside the
    // click handler. The row has to be selected beforehand too, as the button acts on the current
    // one.
    responder->yes();
    list.btnInativar->click();
    // The total counts active lots only, so it falls from 6 to 0 while the deactivated lot stays
    // in the grid. Its state is then told by the icon, the red text and, for screen readers, the
    // accessible text.
    EXPECT_EQ(list.lbTotal->text(), u"0"_s);
    // the "Ativo" cell shows the inactive picture, no text
    EXPECT_TRUE(list.grid->item(0, 4)->text().isEmpty());
    EXPECT_FALSE(list.grid->item(0, 4)->icon().isNull());
    EXPECT_EQ(list.grid->item(0, 4)->data(Qt::AccessibleTextRole).toString(), u"Não"_s);
    EXPECT_EQ(list.grid->item(0, 0)->foreground().color(), QColor(Qt::red));
}

// Checks that one profile can edit prices but not insert products: the right is looked up for the
// mode asked for, so the two modes give different answers for the same user.
TEST_F(StockForms, StoreStockFormNeedsTheCallersRight)
{
    insertRow(u"tbPerfilUsuarios"_s, {{u"CodPerfil"_s, u"005"_s}, {u"NomePerfil"_s, u"VENDAS"_s}, {u"WJXListaProdutoInserir"_s, 0},
                                      {u"WJXListaProdutoEditarPrecos"_s, 1}});
    login::session().profileCode = u"005"_s;
    const QSqlRecord row = db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '01' AND Codprd = 'A1'"_s).value();
    // refused before any form opens
    EXPECT_FALSE(TfrmInserirEstoqProduto::Open(nucleo(), StoreStockEditor::Insert, row, u"L1"_s));
    EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);
    EXPECT_TRUE(StoreStockEditor::MayOpen(nucleo(), StoreStockEditor::Edit));
    // The login session is shared beyond this test and the fixture, so the restricted profile is
    // taken out again; otherwise tests that run later would be refused too.
    login::session() = login::Session();
}

TEST_F(StockForms, StoreStockFormAddsTheLineToAnotherStore)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0003"_s}, {u"Nomfan"_s, u"NORTE"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"SUL"_s}});
    const QSqlRecord row = db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '01' AND Codprd = 'A1'"_s).value();
    PriceFormationValues values;
    // In insert mode the store starts empty and can be typed, while the purchase price is copied
    // from the row the form was opened on, 40. The edit mode tested further down does the opposite
    // with the store.
    TfrmInserirEstoqProduto form(nucleo(), StoreStockEditor::Insert, row, u"L1"_s, values);
    int refreshed = 0;
    form.refreshList = [&] { ++refreshed; };
    EXPECT_EQ(form.lbTitulo->text(), u"INSERINDO PRODUTO"_s);
    EXPECT_TRUE(form.edLoja->isEnabled());
    EXPECT_EQ(form.edLoja->text(), QString());
    EXPECT_EQ(form.edCompra->text(), u"40,0000"_s);

    // The three stores cover the possible outcomes: 7 matches no company, 2 is a company whose
    // store already holds the product, and 3 is a company without it. The last one must stand at
    // the end, because its store is the one saved to below.
    const struct {
        const char* typed;
        QString box;   // empty: accepted
    } stores[] = {
        {"7", u"ESTA LOJA NÃO EXISTE NO CADASTRO DE EMPRESA"_s},
        {"2", u"OPERAÇÃO NÃO PODE SER REALIZADA COM ESTA LOJA,\r\nPOIS A MESMA JÁ POSSUI ESTE PRODUTO CADASTRADO NO SEU ESTOQUE"_s},
        {"3", QString()},
    };
    for (const auto& c : stores) {
        // Boxes add up in the responder, so they are cleared before each store; the comparison
        // then demands exactly the one expected text, or none at all.
        responder->clear();
        form.edLoja->setText(QString::fromLatin1(c.typed));
        leave(form.edLoja);
        EXPECT_EQ(responder->texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box}) << c.typed;
    }
    EXPECT_EQ(form.edLoja->text(), u"03"_s);

    form.edCompra->setText(u"10"_s);
    leave(form.edCompra);
    EXPECT_EQ(form.edCompra->text(), u"10,0000"_s);
    form.edMargem->setText(u"50"_s);
    leave(form.edMargem);
    EXPECT_EQ(form.edVenda->text(), u"15,0000"_s);
    form.edVenda->setText(u"12"_s);
    // Enter in the sale price works out the margin first, (12 - 10) / 10 = 20%, and saves at once.
    // The 20 that replaces the typed 50 is also what the stock rows and the log must hold.
    key(form.edVenda, Qt::Key_Return);
    EXPECT_EQ(form.edMargem->text(), u"20,0000"_s);
    EXPECT_EQ(refreshed, 1);
    // both products of the line, stock 0, the same prices
    const auto rows = db::fetchAll(db(), u"SELECT Atual, PrecoCompra, Margem, PrecoVenda FROM Estoq WHERE Codloj = '03'"_s);
    ASSERT_EQ(rows.size(), 2);
    for (const QSqlRecord& r : rows) {
        EXPECT_EQ(Money::fromDb(r.value(0)), Money());
        EXPECT_EQ(Money::fromDb(r.value(1)), Money::fromUnits(10));
        EXPECT_EQ(Money::fromDb(r.value(2)), Money::fromUnits(20));
        EXPECT_EQ(Money::fromDb(r.value(3)), Money::fromUnits(12));
    }
    // The search stops before the accented letters of the message, and the full text is compared
    // afterwards. The entry joins the store, the line and the three prices with semicolons.
    EXPECT_EQ(value(u"SELECT Operacao FROM tbLogSystem WHERE Operacao LIKE 'Realizando Inser%'"_s).toString(),
              u"Realizando Inserção de Produto na Estoque - CodLoja: 03 Linha: L1;10,0000;20,0000;12,0000"_s);
    // the form stays open for another store
    EXPECT_EQ(form.result(), 0);
}

TEST_F(StockForms, StoreStockFormEditsAStoresPrices)
{
    const QSqlRecord row = db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '02' AND Codprd = 'A1'"_s).value();
    const auto logs = [&] { return value(u"SELECT count(*) FROM tbProdutoPrecoAlterado"_s).toInt(); };
    // the purchase price alone, then the sale price
    const struct {
        const char *purchase, *sale;
        int logRows;
    } cases[] = {{"30", "60", 0}, {"30", "75", 1}};
    for (const auto& c : cases) {
        PriceFormationValues values;
        TfrmInserirEstoqProduto form(nucleo(), StoreStockEditor::Edit, row, u"L1"_s, values);
        EXPECT_EQ(form.lbTitulo->text(), u"EDITANDO PRODUTO"_s);
        EXPECT_EQ(form.edLoja->text(), u"02"_s);
        EXPECT_FALSE(form.edLoja->isEnabled());
        form.edCompra->setText(QString::fromLatin1(c.purchase));
        form.edVenda->setText(QString::fromLatin1(c.sale));
        // In edit mode Enter in the sale price saves and closes the form as accepted, whereas in
        // insert mode it stays open for another store.
        key(form.edVenda, Qt::Key_Return);
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << c.sale;
        EXPECT_EQ(logs(), c.logRows) << c.sale;
    }
    // store 02 only, both products
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE Codloj = '02' AND PrecoVenda = ? AND PrecoCompra = ?"_s,
                    {Money::fromUnits(75).toDb(), Money::fromUnits(30).toDb()})
                  .toInt(),
              2);
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE Codloj = '01' AND PrecoVenda = ?"_s, {Money::fromUnits(60).toDb()}).toInt(), 2);
    // The system log counts saves and not price changes: both edits are there, including the one
    // that left the sale price alone.
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Ajuste de Pre%'"_s).toInt(), 2);
}

TEST_F(StockForms, StoreStockFormPriceFormationNeedsAPurchasePrice)
{
    const QSqlRecord row = db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '02' AND Codprd = 'A1'"_s).value();
    PriceFormationValues values;
    TfrmInserirEstoqProduto form(nucleo(), StoreStockEditor::Edit, row, u"L1"_s, values);
    int opened = 0;
    // Checks what the calculator receives, the 60 of the row, before answering with a confirmed
    // result. The sale price and markup it sets, 90 and 100%, are what the form's two fields must
    // show afterwards.
    form.openCalculator = [&](PriceFormationValues& v) {
        ++opened;
        EXPECT_EQ(v.salePrice, Money::fromUnits(60));
        v.acquisitionPrice = v.purchasePrice = Money::fromUnits(45);
        v.salePrice = Money::fromUnits(90);
        v.markup = Money::fromUnits(100);
        v.confirmed = true;
    };
    form.edCompra->setText(u"0"_s);
    form.btnFormacao->click();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(responder->lastText().startsWith(u"VALOR DE COMPRA INVÁLIDO"_s));
    form.edCompra->setText(u"40"_s);
    form.btnFormacao->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form.edVenda->text(), u"90,0000"_s);
    EXPECT_EQ(form.edMargem->text(), u"100,0000"_s);
}

// The filter's lookups: Enter goes to "&OK" when the lookup holds a value
// and opens its list otherwise; Esc clears it.
TEST_F(StockForms, FilterLookupsTakeEnterAndEsc)
{
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    ProductFilterValues values = ProductFilterValues::initial(QString(), u"GERAL"_s);
    TfrmFiltroProdutoSimples form(nucleo(), values);
    form.show();
    form.box(ProductFilterDialog::Box::Brand)->setChecked(true);
    QComboBox* brand = form.cbMarca;
    ASSERT_TRUE(brand->isEnabled());
    brand->setFocus();
    key(brand, Qt::Key_Return);   // empty: its list opens
    EXPECT_TRUE(brand->view()->isVisible());
    brand->hidePopup();
    brand->setCurrentIndex(brand->findText(u"ACME"_s));
    brand->setFocus();
    // This time the key goes to the line edit inside the editable combo box, where real typing
    // arrives, and the empty case above sent it to the box itself. The form has to react to both.
    key(brand->lineEdit(), Qt::Key_Return);
    // The form's own focusWidget is asked, which remembers the focused child even when the window
    // is not the active one; the application's would be null then.
    EXPECT_EQ(form.focusWidget(), form.btnOK);
    key(brand->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(brand->currentText().isEmpty());
    EXPECT_TRUE(form.isVisible());   // Esc in a lookup clears it, the dialog stays
}

// The adjustment typed by keys: with no purchase price, the margin and then
// the sale price typed give the purchase price; Enter on "&SALVAR" saves it
// on every product of the line in every store.
TEST_F(StockForms, PriceAdjustmentByKeysWorksOutThePurchasePrice)
{
    PriceFormationValues values;
    auto* form = new TfrmAjustedePreco(nucleo(), adjustedRow(), 0, values);
    form->show();
    form->activateWindow();
    // From here on keys go through the real focus, and that exists only in an active window.
    // Without it the focus checks below would fail for reasons that have nothing to do with the
    // form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), form->edPCompra);
    // Types as a user would: the field must already hold the focus, so each call also proves that
    // the Enter before it moved on to the right field. Selecting the old text lets the new one
    // replace it.
    const auto type = [](QLineEdit* e, const QString& text) {
        EXPECT_EQ(QApplication::focusWidget(), e) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    };
    type(form->edPCompra, u"0"_s);
    type(form->edmargem, u"25"_s);
    type(form->edPVenda, u"50"_s);
    // With the purchase price at 0 the calculation runs backwards from the other two: 50 / 1.25 =
    // 40. The margin typed must come out unchanged.
    EXPECT_EQ(form->edPCompra->text(), u"40,0000"_s);
    EXPECT_EQ(form->edmargem->text(), u"25,0000"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->btnSalvar);
    QTest::keyClick(form->btnSalvar, Qt::Key_Return);
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE PrecoCompra = ? AND PrecoVenda = ?"_s,
                    {Money::fromUnits(40).toDb(), Money::fromUnits(50).toDb()})
                  .toInt(),
              4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The store typed by keys: one that no company ends with is refused on Tab
// and keeps the focus, its text selected; "3" then becomes "03" and Enter
// goes on to the purchase price.
TEST_F(StockForms, StoreStockFormStoreByKeys)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0003"_s}, {u"Nomfan"_s, u"NORTE"_s}});
    const QSqlRecord row = db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '01' AND Codprd = 'A1'"_s).value();
    PriceFormationValues values;
    TfrmInserirEstoqProduto form(nucleo(), StoreStockEditor::Insert, row, u"L1"_s, values);
    // Gives the form an empty callback, as this test looks only at the focus and the store field
    // and has no list to refresh.
    form.refreshList = [] {};
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), form.edLoja);
    responder->clear();
    QTest::keyClicks(form.edLoja, u"7"_s);
    QTest::keyClick(form.edLoja, Qt::Key_Tab);
    // Runs the event loop for a moment, so that work the form posts when the field is left is done
    // before the boxes and the focus are read.
    QTest::qWait(20);
    EXPECT_EQ(responder->texts(), QStringList{u"ESTA LOJA NÃO EXISTE NO CADASTRO DE EMPRESA"_s});
    EXPECT_EQ(QApplication::focusWidget(), form.edLoja);
    // Typed on purpose without clearing the field: had the refused 7 not been selected, the text
    // would now be "73".
    QTest::keyClicks(form.edLoja, u"3"_s);
    EXPECT_EQ(form.edLoja->text(), u"3"_s) << "the refused store is replaced by the one typed next";
    QTest::keyClick(form.edLoja, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(form.edLoja->text(), u"03"_s);
    EXPECT_EQ(QApplication::focusWidget(), form.edCompra);
}
