// precolux on each engine: the available quantity is the store's stock less
// what its open sale notes hold, the product box matches from the start or
// anywhere by GeralPesquisarProdutoDescricaoInicial, an unknown product kind
// lists nothing, the stock in every store follows the current row, and the
// window refuses a price typed as letters and toggles the stores with F7.

#include "backoffice/testing/BackOfficeFixture.h"
#include "programs/precolux/PriceSearch.h"
#include "programs/precolux/ui/TfrmPesquisa.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The column value for a whole number of units: m(50) is the database form of the amount 50.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
}

// Gives each test two products with stock, prices and sale notes chosen so that each filter of the
// search changes a number. The shirt has 10 in store 01 and two open notes holding 3 and 2, so 5
// remain available. The blouse has 4, no notes and a zero price.
class Precolux : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the inserts below would run against a fixture that is not ready.
        if (HasFatalFailure())
            return;
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"VESTUARIO"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
        // Both names contain CAMISA but only this one begins with it, which is what separates a
        // match from the start from a match anywhere.
        product(u"000001"_s, u"7890000000011"_s, u"CAMISA POLO"_s, 10, 50);
        product(u"000002"_s, u"7890000000028"_s, u"BLUSA CAMISA"_s, 4, 0);
        // Stock in a second store gives the store list a second row, and must not change the 10
        // counted for store 01.
        stock(u"02"_s, u"7890000000011"_s, u"000001"_s, 7);
        // open notes hold 3 + 2; an issued, a cancelled and another store's note hold nothing
        sale(u"01"_s, u"7890000000011"_s, 3);
        sale(u"01"_s, u"7890000000011"_s, 2);
        // The 9 on each of the next three notes would push the held quantity well past 5 if its
        // note were counted by mistake.
        sale(u"01"_s, u"7890000000011"_s, 9, 1, 0);
        sale(u"01"_s, u"7890000000011"_s, 9, 0, 1);
        sale(u"02"_s, u"7890000000011"_s, 9);
    }
    // Inserts the line, its model, the product and its store 01 stock. The line and the model
    // share one code, so the stock can be found by line or by barcode. The box quantity of 2 is
    // what makes the wholesale price differ between the two kinds.
    void product(const QString& code, const QString& barcode, const QString& name, int quantity, int price)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, barcode}, {u"Nomlin"_s, name}, {u"Reffab"_s, u"R"_s + code},
                                {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R"_s + code}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code},
                                {u"Codtam"_s, u"M"_s}, {u"QtdCaixa"_s, m(2)}});
        stock(u"01"_s, barcode, code, quantity, price);
    }
    // The second price is 5 below the sale price, so the shirt at 50 gets 45.
    void stock(const QString& store, const QString& barcode, const QString& code, int quantity, int price = 0)
    {
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                               {u"Atual"_s, m(quantity)}, {u"PrecoVenda"_s, m(price)}, {u"PrecoVenda2"_s, m(price - 5)},
                               {u"Endereco"_s, u"A1"_s}});
    }
    // Writes a note header and its single item with the same number, store, date and status. With
    // the defaults the note is neither issued nor cancelled, so it is open and holds its quantity.
    void sale(const QString& store, const QString& barcode, int quantity, int issued = 0, int cancelled = 0)
    {
        // The counter belongs to the fixture and grows with each call, so notes of different
        // stores also get different numbers: 000001, 000002 and so on.
        const QString number = QString::number(++m_sales).rightJustified(6, u'0');
        const QDateTime when(QDate(2026, 3, 2), QTime(10, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when}, {u"Status"_s, 1},
                                {u"Cupom"_s, issued}, {u"Cancelado"_s, cancelled}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"DTASAI"_s, when}, {u"Status"_s, 1},
                                {u"ITENS"_s, 1}, {u"Codprd"_s, barcode}, {u"Quanti"_s, m(quantity)}, {u"entsai"_s, u"S"_s}});
    }
    // Builds the settings by hand, so these tests depend on no stored parameter; the members not
    // set here keep their defaults.
    productsearch::Settings settings(int kind = 0) const
    {
        productsearch::Settings s;
        s.profile = u"PRECOLUX"_s;
        s.store = u"01"_s;
        s.productMode = kind;
        return s;
    }
    // "code:stock/reserved/available" of every row.
    static QStringList found(const precolux::PriceSearch& r)
    {
        QStringList out;
        for (const QSqlRecord& x : r.rows())
            out << x.value(u"Cod_produto"_s).toString() + u':'
                       + QString::number(Money::fromDb(x.value(u"Atual"_s)).units()) + u'/'
                       + QString::number(Money::fromDb(x.value(u"Reserva"_s)).units()) + u'/'
                       + QString::number(Money::fromDb(x.value(u"Disponivel"_s)).units());
        return out;
    }
    int m_sales = 0;
};

// Runs the same expectations for both kinds, since stock, held and available quantities must agree
// whether rows are lines or products.
TEST_F(Precolux, AvailableIsStockLessTheOpenSaleNotesInBothKinds)
{
    for (int kind : {0, 1}) {
        precolux::PriceSearch rules(nucleo(), settings(kind));
        productsearch::Fields f;
        f.product = u"CAMISA"_s;
        EXPECT_EQ(rules.search(f), 2) << kind;
        // The blouse comes first, so row 0 is the product without a price and row 1 is the shirt,
        // as the checks below assume. For the shirt, 10 in stock less 3 + 2 held gives 5.
        EXPECT_EQ(found(rules), (QStringList{u"000002:4/0/4"_s, u"000001:10/5/5"_s})) << kind;
        // the wholesale price: the box quantity times the second price in kind 0, the second price in kind 1
        const int polo = 1;
        // The second price is 50 - 5 = 45; for a line it is multiplied by the box quantity, 2 x 45
        // = 90.
        EXPECT_EQ(Money::fromDb(rules.rows().at(polo).value(u"Precoatacado"_s)), Money::fromUnits(kind == 0 ? 90 : 45));
        EXPECT_TRUE(rules.zeroPrice(0));
        EXPECT_FALSE(rules.zeroPrice(polo));
        // the stock in every store, by the line (kind 0) or the product (kind 1)
        const QList<QSqlRecord> stores = rules.storeStock(polo);
        // Fatal on purpose: the lines below index the list, which must have both entries.
        ASSERT_EQ(stores.size(), 2) << kind;
        EXPECT_EQ(stores[0].value(u"Codloj"_s).toString(), u"01"_s);
        EXPECT_EQ(stores[1].value(u"Codloj"_s).toString(), u"02"_s);
        EXPECT_EQ(Money::fromDb(stores[1].value(u"Atual"_s)), Money::fromUnits(7));
    }
    // a kind other than 0 or 1 lists nothing
    precolux::PriceSearch other(nucleo(), settings(2));
    EXPECT_EQ(other.search(productsearch::Fields{}), 0);
    EXPECT_TRUE(other.rows().isEmpty());
}

// The same word is searched with the parameter off and on: anywhere in the name it finds both
// products, from the start only CAMISA POLO.
TEST_F(Precolux, TheProductBoxMatchesFromTheStartOnlyWhenTheParameterSaysSo)
{
    for (const bool fromStart : {false, true}) {
        setParameter(u"GeralPesquisarProdutoDescricaoInicial"_s, fromStart ? 1 : 0);
        // The settings are read again after each change of the parameter, because PriceSearch
        // keeps the ones it was constructed with.
        const productsearch::Settings s = precolux::PriceSearch::SettingsOf(nucleo());
        EXPECT_EQ(s.descriptionFromStart, fromStart);
        precolux::PriceSearch rules(nucleo(), s);
        productsearch::Fields f;
        f.product = u"CAMISA"_s;
        rules.search(f);
        EXPECT_EQ(found(rules).size(), fromStart ? 1 : 2) << fromStart;
        if (fromStart) {
            EXPECT_EQ(found(rules), QStringList{u"000001:10/5/5"_s});
        }
    }
}

// The stored value 0199 must be cut to 01, the code under which the stock rows are kept.
TEST_F(Precolux, TheStoreIsTheWorkstationsFirstTwoCharacters)
{
    setParameter(u"idEstoqueAcabado"_s, u"0199"_s);
    EXPECT_EQ(precolux::PriceSearch::SettingsOf(nucleo()).store, u"01"_s);
}

// Drives the window through key events, so it covers the event filter as well as the search. The
// steps build on each other: the list found halfway is the one F7 and Escape act on.
TEST_F(Precolux, TheWindowRefusesALetterPriceAndTogglesTheStoresWithF7)
{
    precolux::PriceSearch rules(nucleo(), settings(0));
    precoluxui::TfrmPesquisa w(nucleo(), rules);
    // Showing the window empties the criteria boxes, so text has to be set after this line.
    w.show();
    EXPECT_EQ(w.windowTitle(), u"PRECOLUX"_s);
    w.txtPreco->setText(u"ABC"_s);
    w.txtPreco->setFocus();
    QTest::keyClick(w.txtPreco, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"VALOR NUMÉRICO INVÁLIDO"_s);
    // The refusal comes before any search, so the list is still the empty one filled when the
    // window was shown.
    EXPECT_EQ(w.dbgprodutos->rowCount(), 0);
    // an empty price searches without a price condition
    w.txtLinha->setText(u"POLO"_s);
    w.txtPreco->clear();
    QTest::keyClick(w.txtPreco, Qt::Key_Return);
    ASSERT_EQ(w.dbgprodutos->rowCount(), 1);
    EXPECT_EQ(w.dbgprodutos->item(0, 0)->text(), u"000001"_s);
    // Wholesale is off in these settings, so the columns are code, name, price and available
    // quantity, and the last one has index 3.
    EXPECT_EQ(w.dbgprodutos->item(0, 2)->text(), u"50,00"_s);
    EXPECT_EQ(w.dbgprodutos->item(0, 3)->text(), u"5"_s);   // Disp.: 10 less the 5 held
    EXPECT_EQ(w.lblMarca->text(), u"ACME"_s);
    EXPECT_EQ(w.lblDepto->text(), u"MODA"_s);
    EXPECT_FALSE(w.grdFiliais->isVisible());
    QTest::keyClick(w.dbgprodutos, Qt::Key_F7);
    EXPECT_TRUE(w.grdFiliais->isVisible());
    ASSERT_EQ(w.grdFiliais->rowCount(), 2);
    // Row 1 is store 02, as the stores come in code order, and column 1 is its stock of 7.
    EXPECT_EQ(w.grdFiliais->item(1, 1)->text(), u"7"_s);
    QTest::keyClick(w.grdFiliais, Qt::Key_Escape);
    EXPECT_FALSE(w.grdFiliais->isVisible());
    // Enter in the list closes nothing; Esc in a criteria box closes the window
    QTest::keyClick(w.dbgprodutos, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.txtCor, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
