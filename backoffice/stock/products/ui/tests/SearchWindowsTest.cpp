// The product search windows on screen: the detailed search's filters,
// check boxes, price check, grid keys and per-store grid; the address
// dialog from F4; the label screen's search adding its products; the quick
// search's two Enters; the parts search's details, picture and quantities.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/stock/products/tests/ProductModulesFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using productsearch::Member;

namespace {

QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }

void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

void type(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->setText(text);
}

// The dialogs a window opens show through this, one action per run.
struct ScriptedShow {
    explicit ScriptedShow(std::function<void(QDialog&)> act) { pickers::shower() = [act](QDialog& d) { d.show(); act(d); }; }
    ~ScriptedShow() { pickers::shower() = [](QDialog& d) { d.exec(); }; }
};

class RecordingScreen : public productsearch::SaleScreen {
public:
    void setCodeField(const QString& code) override { field = code; }
    QString codeField() const override { return field; }
    void ChecaCodigo(const QString& code, const QString&, Money quantity) override
    {
        entered << code + u'*' + QString::number(quantity.toDb().toLongLong());
    }
    QString field;
    QStringList entered;
};

} // namespace

class SearchWindows : public ProductModulesTest {
protected:
    void SetUp() override
    {
        ProductModulesTest::SetUp();
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}, {u"Apelido"_s, u"CENTRO"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"BAIRRO"_s}, {u"Apelido"_s, u"BAIRRO"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"PECAS"_s}});
        // (code, name, stock here, stock in the other store, price)
        product(u"000001"_s, u"CAMISA POLO"_s, 5, 2, 50);
        product(u"000002"_s, u"CAMISA REGATA"_s, 0, 1, 0);
        product(u"000003"_s, u"CALCA"_s, 3, 0, 70);
    }
    void product(const QString& code, const QString& name, int here, int there, int price)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s},
                                {u"Codmar"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code}});
        const int stocks[] = {here, there};
        for (int s = 0; s < 2; ++s)
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"0%1"_s.arg(s + 1)}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code},
                                   {u"Codlin"_s, code}, {u"Atual"_s, m(stocks[s])}, {u"PrecoVenda"_s, m(price)},
                                   {u"Endereco"_s, u"CORREDOR "_s + code.right(1)}});
    }
    productsearch::Settings settings(const QString& profile = u"WJX"_s, int mode = 1)
    {
        productsearch::Settings s;
        s.profile = profile;
        s.operationMode = mode;
        s.store = u"01"_s;
        return s;
    }
    QStringList column(QTableWidget* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }

};

TEST_F(SearchWindows, TheDetailedSearchFiltersAndChooses)
{
    TfrmPesquisa w(nucleo(), *m_produto, *m_produtos, settings());
    w.show();
    EXPECT_TRUE(w.txtCod_Produto->hasFocus() || !w.isActiveWindow());
    // one "Somente" box at a time
    w.cbZerados->setChecked(true);
    w.cbPositivos->setChecked(true);
    EXPECT_FALSE(w.cbZerados->isChecked());
    w.cbPositivos->setChecked(false);

    // a price that is no amount keeps the focus in the field
    type(w.txtPreco, u"abc"_s);
    key(w.txtPreco, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"VALOR NUMÉRICO INVÁLIDO"_s);
    EXPECT_EQ(w.dbgprodutos->rowCount(), 0);
    w.txtPreco->clear();

    type(w.txtLinha, u"camisa"_s);
    EXPECT_EQ(w.txtLinha->text(), u"camisa"_s);   // set directly; typing is upper-cased
    key(w.cbNegativos, Qt::Key_Return);
    ASSERT_EQ(w.dbgprodutos->rowCount(), 2);
    EXPECT_EQ(column(w.dbgprodutos, 0), (QStringList{u"000001"_s, u"000002"_s}));
    EXPECT_EQ(column(w.dbgprodutos, 3), (QStringList{u"5"_s, u"0"_s}));
    // the product without a sale price stands out
    EXPECT_EQ(w.dbgprodutos->item(1, 1)->background().color(), QColor(Qt::cyan));
    EXPECT_NE(w.dbgprodutos->item(0, 1)->background().color(), QColor(Qt::cyan));
    EXPECT_EQ(w.lblMarca->text(), u"ACME"_s);
    EXPECT_EQ(w.lblDepto->text(), u"PECAS"_s);
    EXPECT_EQ(w.lblEndereco->text(), u"CORREDOR 1"_s);

    // F7 shows the stock of every store, Esc hides it again
    key(w.dbgprodutos, Qt::Key_F7);
    EXPECT_TRUE(w.grdFiliais->isVisible());
    EXPECT_EQ(column(w.grdFiliais, 0), (QStringList{u"CENTRO"_s, u"BAIRRO"_s}));
    EXPECT_EQ(column(w.grdFiliais, 1), (QStringList{u"5"_s, u"2"_s}));
    key(w.grdFiliais, Qt::Key_Escape);
    EXPECT_FALSE(w.grdFiliais->isVisible());
    EXPECT_TRUE(w.isVisible());

    // F5 does nothing in the back office; Enter chooses the product
    key(w.dbgprodutos, Qt::Key_F5);
    EXPECT_TRUE(w.isVisible());
    w.dbgprodutos->setCurrentCell(0, 0);
    key(w.dbgprodutos, Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(productsearch::SearchResult::instance().code, u"000001"_s);
    EXPECT_EQ(productsearch::SearchResult::instance().stock, Money::fromUnits(5));
    EXPECT_EQ(productsearch::SearchResult::instance().priceKind, u"VAREJO"_s);

    // Esc in the grid leaves the opener no product
    TfrmPesquisa again(nucleo(), *m_produto, *m_produtos, settings());
    again.show();
    EXPECT_EQ(again.dbgprodutos->rowCount(), 2);   // the last search's rows
    key(again.dbgprodutos, Qt::Key_Escape);
    EXPECT_EQ(again.result(), int(QDialog::Rejected));
    EXPECT_TRUE(productsearch::SearchResult::instance().code.isEmpty());
}

TEST_F(SearchWindows, F4SetsTheModelsAddressAndReturnsToTheProduct)
{
    TfrmPesquisaParcial w(nucleo(), *m_produto, *m_produtos, settings());
    w.show();
    type(w.txtLinha, u"CA"_s);
    key(w.txtPreco, Qt::Key_Return);
    ASSERT_EQ(w.dbgprodutos->rowCount(), 3);
    w.dbgprodutos->setCurrentCell(2, 0);   // CAMISA REGATA, after CALCA and CAMISA POLO
    int shown = 0;
    {
        ScriptedShow show([&](QDialog& d) {
            auto& address = dynamic_cast<TfrmCadEnderecoEstoque&>(d);
            ++shown;
            EXPECT_EQ(address.edEndereco->text(), u"CORREDOR 2"_s);
            address.edEndereco->setText(u"PRATELEIRA 9"_s);
            key(address.edEndereco, Qt::Key_Return);
            EXPECT_TRUE(address.saved());
        });
        key(w.dbgprodutos, Qt::Key_F4);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Endereco = 'PRATELEIRA 9' AND Codprd = '000002'"_s).toInt(), 2);
    EXPECT_EQ(w.dbgprodutos->currentRow(), 2);
    EXPECT_EQ(w.dbgprodutos->item(2, 5)->text(), u"PRATELEIRA 9"_s);   // the address column

    // Esc in the dialog writes nothing
    {
        ScriptedShow show([&](QDialog& d) {
            auto& address = dynamic_cast<TfrmCadEnderecoEstoque&>(d);
            address.edEndereco->setText(u"OUTRO"_s);
            key(address.edEndereco, Qt::Key_Escape);
        });
        key(w.dbgprodutos, Qt::Key_F4);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Endereco = 'OUTRO'"_s).toInt(), 0);
}

TEST_F(SearchWindows, TheLabelScreensSearchAddsItsProducts)
{
    LabelSettings ls;
    ls.programFolder = folder();
    TfrmEtiquetaProdutos labels(nucleo(), ls);
    labels.show();
    labels.SetStore(u"0001"_s);
    struct Case {
        Member member;
        int key;                 // F2, or Enter on the first row
        QStringList quantities;  // of the label rows afterwards
    };
    const Case cases[] = {
        // F2 of the detailed search: only the available rows, with their quantity
        {Member::Detailed, Qt::Key_F2, {u"3"_s, u"5"_s}},
        // F2 of the partial search: every row, one label for what has no stock
        {Member::Partial, Qt::Key_F2, {u"3"_s, u"5"_s, u"1"_s}},
        // a product chosen: its stock in the searched store
        {Member::Detailed, Qt::Key_Return, {u"3"_s}},
    };
    for (const Case& c : cases) {
        labels.btnLimpar->click();
        labels.productSearch = [&](const QString& store) {
            EXPECT_EQ(store, u"01"_s);
            productsearch::Settings s = settings(u"WJX"_s, 3);
            s.store = store;
            productsearchui::show(productsearchui::create(c.member, nucleo(), *m_produto, *m_produtos, s, &labels));
        };
        ScriptedShow show([&](QDialog& d) {
            auto& search = dynamic_cast<ProductSearchWindow&>(d);
            search.pesquisar();
            search.dbgprodutos->setCurrentCell(0, 0);
            key(search.dbgprodutos, c.key);
            EXPECT_FALSE(search.isVisible());
        });
        key(labels.txtcod, Qt::Key_F5);
        EXPECT_EQ(column(labels.grOrcamento, 0), c.quantities);
    }
}

TEST_F(SearchWindows, TheQuickSearchShowsThenChooses)
{
    RecordingScreen screen;
    productsearch::installSaleScreen(&screen);
    TfrmPesquisaSuper w(nucleo(), *m_produto, *m_produtos, settings(u"ATENDIMENTO"_s, 2));
    w.show();
    type(w.txtPesquisa, u"XYZ"_s);
    key(w.txtPesquisa, Qt::Key_Return);
    EXPECT_EQ(w.lblDescricao->text(), u"PRODUTO NÃO CADASTRADO"_s);
    EXPECT_EQ(w.lblPreco->text(), u"R$ 0,00"_s);
    type(w.txtPesquisa, u"POLO"_s);
    key(w.txtPesquisa, Qt::Key_Return);   // still shows "not registered": searches
    EXPECT_EQ(w.lblDescricao->text(), u"CAMISA POLO  (ACME)"_s);
    EXPECT_EQ(w.lblPreco->text(), u"R$ 50,00"_s);
    EXPECT_EQ(w.lblDisponivel->text(), u"5"_s);
    EXPECT_TRUE(w.isVisible());
    key(w.txtPesquisa, Qt::Key_Return);   // chooses what is shown
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(screen.entered, QStringList{u"000001*0"_s});
    // closing leaves no code behind
    EXPECT_TRUE(productsearch::SearchResult::instance().code.isEmpty());
}

TEST_F(SearchWindows, ThePartsSearchShowsThePartAndTakesQuantities)
{
    // a picture that loads, one that is damaged, one that is missing
    const QString good = folder() + u"/peca.png"_s, damaged = folder() + u"/quebrada.png"_s;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    insertRow(u"especifica"_s, {{u"codlin"_s, u"000001"_s}, {u"aplicacao"_s, u"GOL 1.0"_s}, {u"caminhoFoto"_s, good}});
    insertRow(u"especifica"_s, {{u"codlin"_s, u"000002"_s}, {u"aplicacao"_s, u"UNO"_s}, {u"caminhoFoto"_s, damaged}});
    insertRow(u"especifica"_s, {{u"codlin"_s, u"000003"_s}, {u"caminhoFoto"_s, folder() + u"/nada.png"_s}});

    RecordingScreen screen;
    productsearch::installSaleScreen(&screen);
    TfrmPesquisaPecas w(nucleo(), *m_produto, *m_produtos, settings(u"ATENDIMENTO"_s, 2));
    w.show();
    EXPECT_EQ(w.txtQtd->text(), u"01"_s);
    type(w.txtLinha, u"CA"_s);
    key(w.txtLinha, Qt::Key_Return);
    ASSERT_EQ(w.dbgprodutos->rowCount(), 3);
    // CALCA: no application, a picture that does not exist, and no message
    EXPECT_EQ(w.lblAtual->text(), u"3"_s);
    EXPECT_EQ(w.lblPreco->text(), u"R$ 70,00"_s);
    EXPECT_EQ(w.lblLocalizacao->text(), u"CORREDOR 3"_s);
    EXPECT_TRUE(w.lblAplicacao->text().isEmpty());
    EXPECT_EQ(w.imgFoto->text(), u"IMAGEM NÃO DISPONÍVEL"_s);
    EXPECT_TRUE(responder->texts().isEmpty());
    // CAMISA POLO: its application and picture
    w.dbgprodutos->setCurrentCell(1, 0);
    EXPECT_EQ(w.lblAplicacao->text(), u"GOL 1.0"_s);
    EXPECT_FALSE(w.imgFoto->pixmap().isNull());
    // CAMISA REGATA: the damaged picture is reported
    w.dbgprodutos->setCurrentCell(2, 0);
    EXPECT_TRUE(responder->lastText().startsWith(u"URGENTE !!!\r\n\r\nOCORREU UM ERRO NA TENTATIVA DE CARREGAR IMAGEM\r\nERRO:"_s));
    EXPECT_TRUE(responder->lastText().endsWith(u"CONTATE O SUPORTE TÉCNICO."_s));
    EXPECT_EQ(w.imgFoto->text(), u"IMAGEM NÃO DISPONÍVEL"_s);
    responder->clear();

    // three parts in a row, each with its own quantity; the window stays
    const struct {
        int row;
        const char* quantity;
        const char* entered;
    } parts[] = {{0, "2", "000003*20000"}, {1, "1,5", "000001*15000"}, {0, "01", "000003*10000"}};
    QStringList expected;
    for (const auto& p : parts) {
        w.dbgprodutos->setCurrentCell(p.row, 0);
        key(w.dbgprodutos, Qt::Key_Return);
        EXPECT_TRUE(w.txtQtd->hasFocus() || !w.isActiveWindow());
        w.txtQtd->setText(QString::fromLatin1(p.quantity));
        key(w.txtQtd, Qt::Key_Return);
        expected << QString::fromLatin1(p.entered);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(screen.entered, expected);
    // a quantity that is no amount
    w.txtQtd->setText(u"abc"_s);
    key(w.txtQtd, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"VOCÊ PRECISA INFORMAR UMA QUANTIDADE VÁLIDA"_s);
    EXPECT_EQ(screen.entered.size(), 3);
    // Esc in the grid closes with no product
    key(w.dbgprodutos, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(productsearch::SearchResult::instance().code.isEmpty());
}

TEST_F(SearchWindows, F10OffersThePriceTablesOfTheRowsOwnProduct)
{
    // two sizes of one line (size-grid products), each with its own price
    // in this store
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L7"_s}, {u"Codprd"_s, u"7001"_s}, {u"Nomlin"_s, u"BERMUDA"_s}, {u"Und"_s, u"UN"_s},
                            {u"Codmar"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M7"_s}, {u"Codlin"_s, u"L7"_s}});
    const std::pair<const char*, int> sizes[] = {{"7001", 40}, {"7002", 60}};
    for (const auto& [code, price] : sizes) {
        const QString c = QString::fromLatin1(code);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, c}, {u"Codlin"_s, u"L7"_s}, {u"CodMod"_s, u"M7"_s}, {u"Cod_Produto"_s, c}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codlin"_s, u"L7"_s},
                               {u"Atual"_s, m(1)}, {u"PrecoVenda"_s, m(price)}});
    }
    insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, 1}, {u"NomeTabela"_s, u"VAREJO"_s}, {u"MargemTabela"_s, m(0)}, {u"SenhaTabela"_s, 0}});

    struct Case {
        const char* code;
        const char* price;
    };
    const Case cases[] = {{"7001", "40,00"}, {"7002", "60,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        productsearch::Settings sizeGrid = settings(u"ATENDIMENTO"_s, 2);
        sizeGrid.productMode = 1;
        TfrmPesquisa w(nucleo(), *m_produto, *m_produtos, sizeGrid);
        w.show();
        type(w.txtLinha, u"BERMUDA"_s);
        key(w.cbNegativos, Qt::Key_Return);
        const int row = int(column(w.dbgprodutos, 0).indexOf(QString::fromLatin1(c.code)));
        ASSERT_GE(row, 0);
        w.dbgprodutos->setCurrentCell(row, 0);
        QString shown;
        {
            ScriptedShow show([&](QDialog& d) {
                auto* grid = d.findChild<QTableWidget*>(u"grid"_s);
                if (grid && grid->rowCount() > 0)
                    shown = grid->item(0, 2)->text();
                d.reject();
            });
            key(w.dbgprodutos, Qt::Key_F10);
        }
        EXPECT_EQ(shown, QString::fromLatin1(c.price));
    }
}
