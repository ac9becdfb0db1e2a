// The products list opened from the main menu, and the product register it
// opens: a product created, edited and opened again.

#include "backoffice/catalogue/ui/TfrmCadastroProduto.h"
#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/catalogue/ui/TfrmFiltroAjustedePreco.h"
#include "backoffice/catalogue/ui/TfrmExibeUndProdutos.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/catalogue/tests/CatalogueFixture.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "core/ui/FormKeys.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include "core/testing/DropDownPick.h"
#include <QTimer>
#include <QImage>
#include <QFocusEvent>
#include <QCheckBox>
#include "backoffice/stock/PriceFormation.h"
#include "core/Db.h"
#include "core/Money.h"

#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"
#include "backoffice/stock/ui/TfrmListaLoteProduto.h"
#include "backoffice/stock/ui/TfrmLoteProduto.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using Field = ProductRegister::Field;

class ProductScreens : public ShellTest {
public:
    using ShellTest::insertRow;
    using ShellTest::value;

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        seedCatalogue(*this);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().showSingleList = [](QWidget* w) {
            w->setWindowFlag(Qt::Window);
            w->show();
        };
        logIn(u"000"_s);
    }

    // Runs body on the modal register once it is shown.
    void onRegister(std::function<void(TfrmCadastroProduto&)> body)
    {
        QTimer::singleShot(0, [body] {
            auto* form = qobject_cast<TfrmCadastroProduto*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            body(*form);
            if (form->isVisible())
                form->closeButton()->click();
        });
    }

    static void set(TfrmCadastroProduto& f, Field field, const QString& text) { f.edit(field)->setText(text); }
    static void pick(QComboBox* box, const QString& code) { box->setCurrentIndex(box->findData(code)); }
    // The modal window of that kind now shown, made the active one (null
    // when another is shown).
    template <class Window>
    static Window* shownModal()
    {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (w) {
            QApplication::setActiveWindow(w);
            if (!QTest::qWaitForWindowActive(w))
                return nullptr;
        }
        return w;
    }
    // The register made the active window, its header and classification as
    // a clerk leaves them: the rice's unit, brand, department and section.
    static void describe(TfrmCadastroProduto& f, const QString& description, const QString& reference)
    {
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.edit(Field::Description)->setText(description);
        f.edit(Field::Reference)->setText(reference);
        f.unitBox()->setCurrentText(QStringLiteral("UN"));
        pick(f.brandBox(), QStringLiteral("0001"));
        pick(f.departmentBox(), QStringLiteral("001"));
        pick(f.sectionBox(), QStringLiteral("0101"));
    }

    void press(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // The products list, opened from its menu entry (screen 1005).
    TfrmListaProdutos* openList()
    {
        m_menu->dispatcher().Abre_Tela(1005);
        return qobject_cast<TfrmListaProdutos*>(m_menu->dispatcher().singleList(1005));
    }

    // One product, ARROZ, in the workstation's store.
    void saveRice(bool kit = false) { saveProduct(u"ARROZ"_s, u"SACO 5KG"_s, kit); }
    // The rice saved and the product list open from the menu on its row.
    TfrmListaProdutos* riceOnTheList()
    {
        saveRice();
        if (HasFatalFailure())
            return nullptr;
        auto* list = openList();
        if (list)
            list->grid()->setCurrentCell(0, 0);
        return list;
    }
    // One product of the rice's brand, department and taxes.
    void saveProduct(const QString& description, const QString& reference, bool kit = false)
    {
        TdtmProduto produto(nucleo());
        ProductRegister r(nucleo(), produto, ProductRegister::Options{});
        r.SetOpenMode(u"01"_s, QString(), 0);
        r.Show();
        r.f.description = description;
        r.f.reference = reference;
        r.f.unit = u"UN"_s;
        r.f.brand = u"0001"_s;
        r.f.department = u"001"_s;
        r.f.section = u"0101"_s;
        r.f.ncm = u"01012100"_s;
        r.f.cstIcms = u"00"_s;
        r.f.icms = u"7,00"_s;
        r.f.cost = u"10"_s;
        r.f.price = u"20"_s;
        r.f.kit = kit;
        ASSERT_TRUE(r.Save()) << responder->texts().join(u" | "_s).toStdString();
    }

    static QString shots()
    {
        const QByteArray dir = qgetenv("SCREENSHOT_DIR");
        return dir.isEmpty() ? QString() : QString::fromLocal8Bit(dir);
    }
};

TEST_F(ProductScreens, TheRegisterOpensFromTheListCreatesEditsAndReopens)
{
    ASSERT_TRUE(m_menu->dispatcher().available(1005));
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleLabel()->text(), u"CADASTRO DE PRODUTOS - LOJA 0001"_s);
    EXPECT_EQ(list->grid()->rowCount(), 0);

    QString code;
    onRegister([&](TfrmCadastroProduto& f) {
        EXPECT_EQ(f.edit(Field::Barcode)->text(), u"2000000000015"_s);
        f.edit(Field::Description)->setText(u"REFRIGERANTE COLA"_s);
        f.edit(Field::Reference)->setText(u"LATA 350ML"_s);
        f.unitBox()->setCurrentText(u"UN"_s);
        pick(f.brandBox(), u"0001"_s);
        pick(f.departmentBox(), u"001"_s);
        pick(f.sectionBox(), u"0101"_s);
        set(f, Field::Ncm, u"01012100"_s);
        set(f, Field::CstIcms, u"00"_s);
        set(f, Field::Icms, u"18,00"_s);
        set(f, Field::Cost, u"10,00"_s);
        set(f, Field::Price, u"20,00"_s);
        code = f.rules().f.code;
        if (!shots().isEmpty())
            f.grab().save(QDir(shots()).filePath(u"product-register.png"_s));
        f.saveButton()->click();
        EXPECT_FALSE(f.isVisible()) << responder->texts().join(u" | "_s).toStdString();
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_EQ(code, u"000001"_s);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->item(0, 2)->text(), u"REFRIGERANTE COLA"_s);
    EXPECT_EQ(list->grid()->item(0, 6)->text(), u"20,00"_s);

    // edit: the product comes back as saved; a new price is kept
    onRegister([&](TfrmCadastroProduto& f) {
        EXPECT_EQ(f.edit(Field::Description)->text(), u"REFRIGERANTE COLA"_s);
        EXPECT_EQ(f.sectionBox()->currentData().toString(), u"0101"_s);
        set(f, Field::Price, u"22,50"_s);
        f.saveButton()->click();
        EXPECT_FALSE(f.isVisible()) << responder->texts().join(u" | "_s).toStdString();
    });
    list->grid()->setCurrentCell(0, 0);
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(list->grid()->item(0, 6)->text(), u"22,50"_s);

    // reopened: the change is there; closing saves nothing
    onRegister([&](TfrmCadastroProduto& f) {
        EXPECT_EQ(f.edit(Field::Price)->text(), u"22,5000"_s);
        EXPECT_EQ(f.edit(Field::Icms)->text(), u"18,00"_s);
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(value(u"select count(*) from Linhas"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Alterando Produto:%'"_s).toInt(), 1);
    // F5: a bar code not in the list offers the register (the standard one)
    press(list->grid(), Qt::Key_F5);
    ASSERT_TRUE(list->searchPanel()->isVisibleTo(list));
    list->searchBox(0)->setText(u"7890000000000"_s);
    responder->yes();
    onRegister([&](TfrmCadastroProduto& f) { EXPECT_EQ(f.objectName(), u"frmCadastroProduto"_s); });
    press(list->searchBox(0), Qt::Key_Return);
    EXPECT_FALSE(list->searchPanel()->isVisibleTo(list));
    if (!shots().isEmpty()) {
        list->resize(1100, 500);
        list->grab().save(QDir(shots()).filePath(u"products-list.png"_s));
    }
}

TEST_F(ProductScreens, FunctionKeysOpenTheirWindows)
{
    auto* list = riceOnTheList();
    if (HasFatalFailure())
        return;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);

    QStringList seen;
    auto closeSoon = [&seen] {
        QTimer::singleShot(0, [&seen] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen << w->objectName();
                w->close();
            }
        });
    };
    closeSoon();
    press(list->grid(), Qt::Key_F4);
    closeSoon();
    press(list->grid(), Qt::Key_F9);
    for (int key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F10}) {
        closeSoon();
        press(list->grid(), key);
    }
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    closeSoon();
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(seen, (QStringList{u"frmFiltroAjustedePreco"_s, u"frmExibeUndProdutos"_s, u"frmExibeVariosPrecos"_s,
                                 u"frmListaProdutosInativos"_s, u"frmFichaProduto"_s, u"frmCadastroProdutoCerealista"_s}));

    // the register's "..." beside the brand opens the manufacturers' screen
    m_menu->dispatcher().registerScreen(u"TfrmFabricantes"_s, [](QWidget* owner, const menu::ScreenRow&) {
        auto* w = new QDialog(owner);
        w->setObjectName(u"frmFabricantes"_s);
        return w;
    });
    setParameter(u"GeralProdutoTipoCadastro"_s, 0);
    onRegister([&](TfrmCadastroProduto& f) {
        closeSoon();
        f.registerButton(Field::Brand)->click();
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(seen.last(), u"frmFabricantes"_s);

    // a profile without the insert right: the refusal box, nothing opens
    profile(u"010"_s, {u"WjxListaProdutoAcessar"_s});
    logIn(u"010"_s);
    delete list;
    list = openList();
    ASSERT_NE(list, nullptr);
    responder->clear();
    press(list->grid(), Qt::Key_Insert);
    EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);
}

// F6 filters the list through the product filter and says so in red; the
// next showing of the list starts unfiltered again. F11 opens the lots.
TEST_F(ProductScreens, FilterAndLotsFromTheList)
{
    saveRice();
    if (HasFatalFailure())
        return;
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);

    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TfrmFiltroProdutoSimples*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->box(ProductFilterDialog::Box::Description)->setChecked(true);
        f->edDescr->setText(u"FEIJAO"_s);
        f->btnOK->click();
    });
    press(list->grid(), Qt::Key_F6);
    EXPECT_EQ(list->grid()->rowCount(), 0);
    EXPECT_EQ(list->filterLabel()->text(), u"F6 - Filtro (Ativado)"_s);

    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TfrmFiltroProdutoSimples*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->edDescr->text(), u"FEIJAO"_s);  // the list's criteria come back
        f->edDescr->setText(u"ARR"_s);
        f->btnOK->click();
    });
    press(list->grid(), Qt::Key_F6);
    ASSERT_EQ(list->grid()->rowCount(), 1);

    list->grid()->setCurrentCell(0, 0);
    QString seen;
    QTimer::singleShot(0, [&seen] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen = w->objectName();
            w->close();
        }
    });
    press(list->grid(), Qt::Key_F11);
    EXPECT_EQ(seen, u"TfrmListaLoteProduto"_s);
}

namespace {

// The modal window shown next: its name, after `drive` ran on it; then it
// is closed unless it closed itself.
void onNextModal(QStringList& seen, std::function<void(QWidget&)> drive = {})
{
    QTimer::singleShot(0, [&seen, drive] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        seen << w->objectName();
        if (drive)
            drive(*w);
        if (w->isVisible())
            w->close();
    });
}

void leaveBox(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

} // namespace

// F12 renames the current line everywhere; a taken code is refused.
TEST_F(ProductScreens, F12ChangesTheLinesCode)
{
    saveRice();
    if (HasFatalFailure())
        return;
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000077"_s}, {u"Nomlin"_s, u"*OUTRA"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"7777"_s}, {u"Cod_Produto"_s, u"000077"_s}, {u"Codlin"_s, u"000077"_s}});
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    list->grid()->setCurrentCell(0, 0);
    press(list->grid(), Qt::Key_F12);
    ASSERT_TRUE(list->codePanel()->isVisible());
    EXPECT_EQ(list->edOriginal->text(), u"000001"_s);
    EXPECT_EQ(list->edNovo->text(), u"000078"_s);   // the next free line code
    // the internal code of another product: refused, nothing renamed
    list->edNovo->setText(u"77"_s);
    list->btnSalvarCodigo->click();
    EXPECT_EQ(responder->lastText(), u"CÓDIGO JÁ CADASTRADO. VOCÊ DE INFORMAR OUTRO CÓDIGO"_s);
    EXPECT_EQ(list->edNovo->text(), u"000077"_s);
    EXPECT_TRUE(list->codePanel()->isVisible());
    list->edNovo->setText(u"50"_s);
    list->btnSalvarCodigo->click();
    EXPECT_FALSE(list->codePanel()->isVisible());
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->item(0, 0)->text(), u"000050"_s);
    for (const char* table : {"Linhas", "Modelo", "Prodto", "Estoq"})
        EXPECT_EQ(value(u"select count(*) from "_s + QString::fromLatin1(table) + u" where Codlin = '000001'"_s).toInt(), 0) << table;
    EXPECT_EQ(value(u"select Cod_Produto from Prodto where Codlin = '000050'"_s).toString(), u"000050"_s);
    // the internal bar code followed the line's code ("20", 0000000050, check digit)
    EXPECT_EQ(value(u"select Codprd from Prodto where Codlin = '000050'"_s).toString(), u"2000000000503"_s);
    EXPECT_EQ(value(u"select count(*) from Estoq where Codprd = '2000000000503'"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao = 'Mudando Código do produto: 000001;000050'"_s).toInt(), 1);
}

// The price panel of a row, from a double click on its sale price.
TEST_F(ProductScreens, ThePricePanelChangesTheRowsPricesInTheWorkstationsStore)
{
    saveRice();
    if (HasFatalFailure())
        return;
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    emit list->grid()->cellDoubleClicked(0, 6);
    ASSERT_TRUE(list->pricePanel()->isVisible());
    EXPECT_EQ(list->edPCompra->text(), u"10,0000"_s);
    EXPECT_EQ(list->edPVenda->text(), u"20,0000"_s);
    list->edPCompra->setText(u"0"_s);
    leaveBox(list->edPCompra);
    EXPECT_EQ(responder->lastText(), u"VALOR DE VENDA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s);
    list->edPCompra->setText(u"12"_s);
    leaveBox(list->edPCompra);
    list->edmargem->setText(u"50"_s);
    leaveBox(list->edmargem);
    EXPECT_EQ(list->edPVenda->text(), u"18,0000"_s);
    list->edPAtacado->setText(u"15"_s);
    leaveBox(list->edPAtacado);
    EXPECT_EQ(list->edMAtacado->text(), u"25,00"_s);
    list->btnSalvarPreco->click();
    EXPECT_FALSE(list->pricePanel()->isVisible());
    const auto row = db::fetchOne(db(), u"select PrecoCompra, PrecoVenda, PrecoVenda2 from Estoq where Codloj = '01'"_s);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(Money::fromDb(row->value(0)), Money::fromUnits(12));
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromUnits(18));
    EXPECT_EQ(Money::fromDb(row->value(2)), Money::fromUnits(15));
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codloj = '02'"_s)), Money::fromUnits(20));
}

// Prices per store (F7) open the store stock form (Ins, F2) and the price
// adjustment (F10); the register's "..." beside the cost opens the price
// formation, its department's the auxiliary registers' one page, and its
// photo panel takes a picture.
TEST_F(ProductScreens, TheRegistersAndPricesPerStoresWindowsOpen)
{
    auto* list = riceOnTheList();
    ASSERT_NE(list, nullptr);
    QStringList seen;
    onNextModal(seen, [this, &seen](QWidget& prices) {
        auto* grid = prices.findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rowCount(), 2);
        grid->setCurrentCell(1, 0);
        for (int key : {Qt::Key_Insert, Qt::Key_F2, Qt::Key_F10}) {
            onNextModal(seen);
            press(grid, key);
        }
    });
    press(list->grid(), Qt::Key_F7);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(seen, (QStringList{u"frmExibeVariosPrecos"_s, u"TfrmInserirEstoqProduto"_s, u"TfrmInserirEstoqProduto"_s, u"TfrmAjustedePreco"_s}));

    seen.clear();
    const QString picture = QDir(folder()).filePath(u"foto.png"_s);
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    onRegister([&](TfrmCadastroProduto& f) {
        // the cost's "...": the price formation over the register's values
        onNextModal(seen, [](QWidget& formation) {
            auto* values = &PriceFormationValues::instance();
            EXPECT_EQ(values->purchasePrice, Money::fromUnits(10));
            EXPECT_EQ(values->salePrice, Money::fromUnits(20));
            values->purchasePrice = Money::fromUnits(11);
            values->salePrice = Money::fromUnits(25);
            values->markup = Money::fromCents(12727);
            values->confirmed = true;
            static_cast<QDialog&>(formation).accept();
        });
        f.costButton()->click();
        EXPECT_EQ(f.edit(Field::Cost)->text(), u"11,00"_s);
        EXPECT_EQ(f.edit(Field::Price)->text(), u"25,00"_s);
        // the department's "...": the auxiliary registers, that page alone
        onNextModal(seen, [&seen](QWidget& aux) {
            auto* pages = aux.findChild<QTabWidget*>();
            ASSERT_NE(pages, nullptr);
            QStringList visible;
            for (int i = 0; i < pages->count(); ++i)
                if (pages->isTabVisible(i))
                    visible << pages->tabText(i);
            seen << visible.join(u","_s);
        });
        f.registerButton(Field::Department)->click();
        // "Grava Foto": the chosen picture and its path; a file that is no
        // picture is refused with its box
        f.choosePhotoFile = [&picture] { return picture; };
        f.savePhotoBox()->setChecked(true);
        EXPECT_FALSE(f.savePhotoBox()->isChecked());
        EXPECT_EQ(f.photoPathBox()->text(), picture);
        EXPECT_FALSE(f.picture()->pixmap().isNull());
        f.choosePhotoFile = [this] { return QDir(folder()).filePath(u"nada.txt"_s); };
        f.savePhotoBox()->setChecked(true);
        EXPECT_EQ(responder->lastText(), u"Ocorreu algum Tipo de Erro!!!\r\nTente Novamente!!!"_s);
        EXPECT_EQ(f.photoPathBox()->text(), picture);
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(seen, (QStringList{u"TfrmFormaPrecoConstrucao"_s, u"frmcadauxiliares"_s, u"De&partamentos"_s}));
}

// The list opened from the menu takes Ins at once (its grid has the focus),
// and brought forward again from the menu it shows the stock as it is now.
TEST_F(ProductScreens, TheListTakesInsAtOnceAndIsReadAgainWhenBroughtForward)
{
    saveRice();
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->grid()->rowCount(), 1);
    int atual = -1;
    for (int c = 0; c < list->grid()->columnCount(); ++c)
        if (list->grid()->horizontalHeaderItem(c)->text() == u"Atual"_s)
            atual = c;
    ASSERT_GE(atual, 0);
    const QString before = list->grid()->item(0, atual)->text();
    sql(u"UPDATE Estoq SET Atual = 470000"_s);
    EXPECT_EQ(list->grid()->item(0, atual)->text(), before);
    m_menu->dispatcher().Abre_Tela(1005);
    EXPECT_EQ(m_menu->dispatcher().singleList(1005), list);
    EXPECT_EQ(list->grid()->item(0, atual)->text(), u"47"_s);

    list->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), list->grid());
    bool opened = false;
    onRegister([&](TfrmCadastroProduto&) { opened = true; });
    press(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Insert);
    EXPECT_TRUE(opened);
    list->close();
}

// The kit tab: a quantity typed in the grid is written at once and the list
// comes back with its totals, the focus on the component code; what is no
// quantity is refused and the row shows what is stored.
TEST_F(ProductScreens, AKitComponentsQuantityIsTypedInTheGrid)
{
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000900"_s}, {u"Nomlin"_s, u"PECA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000900"_s}, {u"Codlin"_s, u"000900"_s}});
    insertRow(u"Prodto"_s, {{u"Codlin"_s, u"000900"_s}, {u"CodMod"_s, u"000900"_s}, {u"Codprd"_s, u"B000900"_s}, {u"Cod_Produto"_s, u"000900"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B000900"_s}, {u"Cod_Produto"_s, u"000900"_s}, {u"Codlin"_s, u"000900"_s},
                           {u"PrecoCompra"_s, Money::fromCents(150).toDb()}, {u"PrecoVenda"_s, Money::fromCents(300).toDb()}});
    saveRice(true);
    if (HasFatalFailure())
        return;
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    const int rice = list->grid()->item(0, 0)->text() == u"000900"_s ? 1 : 0;
    list->grid()->setCurrentCell(rice, 0);
    QString quantity, costAfter, refused;
    onRegister([&](TfrmCadastroProduto& f) {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.kitCodeBox()->setText(u"000900"_s);
        f.kitAddButton()->click();
        QTableWidget* grid = f.kitGrid();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentColumn(), 2);
        EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        ASSERT_TRUE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
        grid->setFocus();
        grid->item(0, 2)->setText(u"3"_s);
        QTest::qWait(20);
        quantity = value(u"select quantidade from LinhasKit where idInsumo = '000900'"_s).toString();
        costAfter = f.kitGrid()->item(0, 5)->text();
        EXPECT_EQ(QApplication::focusWidget(), f.kitCodeBox());
        responder->clear();
        f.kitGrid()->item(0, 2)->setText(u"abc"_s);
        QTest::qWait(20);
        refused = responder->lastText();
        EXPECT_EQ(f.kitGrid()->item(0, 2)->text(), u"3,00"_s);
        // a component listed already: no second row, the grid takes the focus
        f.kitCodeBox()->setFocus();
        f.kitCodeBox()->setText(u"000900"_s);
        f.kitAddButton()->click();
        EXPECT_EQ(f.kitGrid()->rowCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), f.kitGrid());
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(Money::fromDb(QVariant(quantity)), Money::fromUnits(3));
    EXPECT_EQ(costAfter, u"4,50"_s);
    EXPECT_EQ(refused, u"A quantidade do componente deve ser maior que zero."_s);
}

// Enter walks the register's fields in its tab order, from the description
// to "&SALVAR": the unit and brand lists, the location and the tick boxes
// move on too; the "..." buttons are left out. (The empty fields' own
// refusals take the focus back only once events run, after the walk.)
TEST_F(ProductScreens, EnterWalksTheRegisterInItsTabOrder)
{
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QStringList walked;
    onRegister([&](TfrmCadastroProduto& f) {
        // a department and a section left empty open their registers
        pick(f.departmentBox(), u"001"_s);
        pick(f.sectionBox(), u"0101"_s);
        f.edit(Field::Description)->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < 80; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at)
                break;
            walked << (at == f.saveButton()          ? f.saveButton()->text()
                       : at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                    : at->objectName());
            if (at == f.saveButton())
                break;
            QTest::keyClick(at, Qt::Key_Return);
        }
    });
    press(list->grid(), Qt::Key_Insert);
    const QStringList expected{
        u"*DESCRIÇÃO"_s, u"*REFERÊNCIA / APRESENTAÇÃO"_s, u"*UND"_s, u"MARCA"_s, u"DEPARTAMENTO"_s, u"SEÇÃO"_s,
        u"CÓD.BARRAS EMB."_s, u"QTD. EMB."_s, u"MÍNIMO"_s, u"MÁXIMO"_s, u"LOCALIZAÇÃO"_s,   // stock disabled without EnbEstoq
        u"*NCM / NBS"_s, u"*CEST"_s, u"*ORIG."_s, u"*CST"_s, u"ICMS"_s, u"II"_s, u"*CST IPI"_s, u"IPI"_s, u"*CST PIS"_s, u"PIS"_s,
        u"*CST COFINS"_s, u"COFINS"_s, u"CSOSN"_s, u"SIMPLES"_s, u"ISS"_s, u"BC(%)"_s, u"CUSTO"_s, u"MARGEM"_s, u"VAREJO"_s,
        u"COMISSÃO"_s, u"DESC. %"_s, u"DESC. R$"_s, u"MARGEM 02"_s, u"TABELA 02"_s, u"COMISSÃO 02"_s, u"MARGEM 03"_s,
        u"TABELA 03"_s, u"COMISSÃO 03"_s, u"MARGEM 04"_s, u"TABELA 04"_s, u"COMISSÃO 04"_s, u"FRACIONADO"_s, u"BALANÇA"_s,
        u"PREÇO VARIÁVEL"_s, u"KITS"_s, u"GRADE"_s, u"PROMOÇÃO"_s, u"FÓRMULA"_s, u"USO CONTÍNUO"_s, u"CONTROLADO"_s,
        u"INFORMAR CRM"_s, u"Atualizar todas as lojas"_s, u"QTD DIAS PARA VENCIMENTO"_s, u"&SALVAR"_s};
    EXPECT_EQ(walked.join(u" > "_s).toStdString(), expected.join(u" > "_s).toStdString());
}

// The department and the section picked in their drop-downs with the mouse
// choose them and open no register (the drop-down opening is no leaving of
// the box); a section left empty by Enter says so and opens the sections'
// register once.
TEST_F(ProductScreens, APickInTheSectionsDropDownOpensNoRegister)
{
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    int registers = 0;
    const pickers::Shower kept = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (qobject_cast<Tfrmcadauxiliares*>(&d))
            ++registers;
        d.reject();
    };
    onRegister([&](TfrmCadastroProduto& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // the boxes before them, which refuse being left empty
        set(f, Field::Description, u"ARROZ"_s);
        set(f, Field::Reference, u"SACO 5KG"_s);
        f.unitBox()->setCurrentIndex(f.unitBox()->findText(u"UN"_s));
        responder->clear();
        testing_ui::pickByMouse(f.departmentBox(), u"001"_s);
        testing_ui::pickByMouse(f.sectionBox(), u"0101"_s);
        EXPECT_EQ(registers, 0);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_EQ(f.sectionBox()->currentData().toString(), u"0101"_s);
        EXPECT_EQ(QApplication::focusWidget(), f.sectionBox());
        // nothing chosen and Enter: the refusal and the register, once
        pick(f.sectionBox(), QString());
        QTest::keyClick(f.sectionBox(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(registers, 1);
        EXPECT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
    });
    press(list->grid(), Qt::Key_Insert);
    pickers::shower() = kept;
}

// The kit tab's line search: Enter in "Preço" searches, every second row of
// the result is light blue and the grid takes the focus; Enter chooses.
TEST_F(ProductScreens, TheLineSearchPaintsEverySecondRowAndChoosesByEnter)
{
    saveRice();
    saveProduct(u"ARROZ INTEGRAL"_s, u"SACO 1KG"_s);
    if (HasFatalFailure())
        return;
    TfrmLinhasEstoqPesquisa search(nucleo());
    search.show();
    QApplication::setActiveWindow(&search);
    search.nameBox()->setText(u"ARROZ"_s);
    QLineEdit* price = search.findChildren<QLineEdit*>().last();
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Return);
    ASSERT_EQ(search.grid()->rowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), search.grid());
    const QColor blue(145, 200, 255);
    EXPECT_NE(search.grid()->item(0, 0)->background().color(), blue);
    EXPECT_EQ(search.grid()->item(1, 0)->background().color(), blue);
    EXPECT_EQ(search.grid()->item(1, 2)->background().color(), blue);
    search.grid()->setCurrentCell(1, 0);
    QTest::keyClick(search.grid(), Qt::Key_Return);
    EXPECT_TRUE(search.chosen());
    EXPECT_FALSE(search.GetSelectedCode().isEmpty());
}

// A save refused for a missing brand names no field in its text: the focus
// goes to the brand's list, not to the last field left nor to the cost.
TEST_F(ProductScreens, ASaveRefusedForTheBrandPutsTheFocusInTheBrand)
{
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QWidget* after = nullptr;
    QWidget* location = nullptr;
    bool inBrand = false;
    onRegister([&](TfrmCadastroProduto& f) {
        QApplication::setActiveWindow(&f);
        f.edit(Field::Description)->setText(u"FEIJAO"_s);
        f.edit(Field::Reference)->setText(u"SACO 1KG"_s);
        f.unitBox()->setCurrentText(u"UN"_s);
        pick(f.departmentBox(), u"001"_s);
        pick(f.sectionBox(), u"0101"_s);
        set(f, Field::Ncm, u"01012100"_s);
        set(f, Field::Cost, u"10,00"_s);
        set(f, Field::Price, u"20,00"_s);
        location = f.findChild<QLineEdit*>(u"LOCALIZAÇÃO"_s);
        f.edit(Field::Maximum)->setFocus(Qt::TabFocusReason);
        location->setFocus(Qt::TabFocusReason);   // the maximum is left
        QApplication::processEvents();
        responder->clear();
        f.saveButton()->click();
        QApplication::processEvents();
        after = QApplication::focusWidget();
        inBrand = after && (after == f.brandBox() || f.brandBox()->isAncestorOf(after));
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_TRUE(responder->lastText().contains(u"VOCÊ PRECISA DEFINIR UMA MARCA"_s)) << responder->lastText().toStdString();
    EXPECT_NE(after, location);
    EXPECT_TRUE(inBrand);
}

// The tax boxes keyed at a steady pace: each box Enter enters has its text
// selected, so a code typed over the one there replaces it whole (no key
// dropped at the box's length); Enter from ISS goes on to BC(%) and then
// to the cost, never back up the page.
TEST_F(ProductScreens, TheTaxBoxesTakeWhatIsTypedOverThemAndLeadToTheCost)
{
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QStringList problems;
    onRegister([&](TfrmCadastroProduto& f) {
        QApplication::setActiveWindow(&f);
        const struct {
            Field before, box;
            const char* first;
            const char* second;
        } cases[] = {
            {Field::Ii, Field::CstIpi, "00", "50"},
            {Field::Ipi, Field::CstPis, "01", "49"},
            {Field::Pis, Field::CstCofins, "01", "49"},
            {Field::Icms, Field::Ii, "0,00", "2,00"},
        };
        for (const auto& c : cases) {
            QLineEdit* box = f.edit(c.box);
            // the first code keyed, then the box entered again by Enter
            // from the box before it and the second typed over it
            for (const char* typed : {c.first, c.second}) {
                f.edit(c.before)->setFocus(Qt::TabFocusReason);
                QTest::keyClick(f.edit(c.before), Qt::Key_Return);
                if (QApplication::focusWidget() != box) {
                    problems << box->objectName() + u": Enter from "_s + f.edit(c.before)->objectName() + u" went to "_s
                                    + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"(none)"_s);
                    break;
                }
                QTest::keyClicks(box, QString::fromLatin1(typed));
                if (box->text() != QString::fromLatin1(typed))
                    problems << box->objectName() + u": typed "_s + QString::fromLatin1(typed) + u", shows "_s + box->text();
            }
        }
        // ISS, BC(%), the cost: on in reading order
        QLineEdit* iss = f.edit(Field::Iss);
        QLineEdit* base = f.edit(Field::BaseReduction);
        iss->setFocus(Qt::TabFocusReason);
        QTest::keyClick(iss, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), base);
        const QPoint issAt = iss->mapTo(&f, QPoint(0, 0)), baseAt = base->mapTo(&f, QPoint(0, 0));
        EXPECT_TRUE(baseAt.y() > issAt.y() || (baseAt.y() == issAt.y() && baseAt.x() > issAt.x()))
            << baseAt.x() << "," << baseAt.y() << " before " << issAt.x() << "," << issAt.y();
        QTest::keyClick(base, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.edit(Field::Cost));
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// With the keyboard conventions every program installs: in the register's
// brand box F4 opens the manufacturers' screen, and Tab from the box
// reaches its "..." which Enter presses; the register is in front again
// after each. (Last of the file: the conventions stay for the process.)
TEST_F(ProductScreens, TheBrandsRegisterIsOpenedFromItsBoxByF4AndByTabAndEnter)
{
    saveRice();
    if (HasFatalFailure())
        return;
    coreui::installLook();
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    m_menu->dispatcher().registerScreen(u"TfrmFabricantes"_s, [](QWidget* owner, const menu::ScreenRow&) {
        auto* w = new QDialog(owner);
        w->setObjectName(u"frmFabricantes"_s);
        return w;
    });
    QStringList seen;
    const auto closeSoon = [&seen] {
        QTimer::singleShot(0, [&seen] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen << w->objectName();
                w->close();
            }
        });
    };
    onRegister([&](TfrmCadastroProduto& f) {
        QComboBox* brand = f.brandBox();
        ASSERT_TRUE(brand->isEnabled());
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(brand);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        closeSoon();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        EXPECT_EQ(seen, QStringList{u"frmFabricantes"_s});
        EXPECT_EQ(QApplication::activeModalWidget(), &f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(brand);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.registerButton(Field::Brand));
        closeSoon();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(seen, (QStringList{u"frmFabricantes"_s, u"frmFabricantes"_s}));
        EXPECT_EQ(QApplication::activeModalWidget(), &f);
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_EQ(seen.size(), 2);
}

// F9 on the products list: the units of the line, keyed as the staff do.
// Ins opens the entry window, Enter walks its boxes (the margin sets the
// retail price) and Enter on OK saves, the window staying open for the
// next unit; Esc leaves it. The list shows the smallest multiple first; F2
// on the second row edits it with the unit fixed; Del on it asks, No the
// default, and Yes deletes that row only.
TEST_F(ProductScreens, SaleUnitsKeyedFromTheProductsList)
{
    auto* list = riceOnTheList();
    if (HasFatalFailure())
        return;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    const QString line = list->grid()->item(0, 0)->text();

    QStringList walked, titles;
    const auto typeInto = [](QWidget* focus, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(focus);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* units = qobject_cast<TfrmExibeUndProdutos*>(QApplication::activeModalWidget());
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->windowTitle(), u"UNIDADES"_s);
        units->grid()->setFocus();
        // Ins: two units keyed in one opening of the entry window
        QTimer::singleShot(0, [&] {
            auto* entry = qobject_cast<TfrmInserirUndProduto*>(QApplication::activeModalWidget());
            ASSERT_NE(entry, nullptr);
            titles << entry->windowTitle();
            entry->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
            entry->box(SaleUnits::Box::Unit)->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([entry] { return QApplication::focusWidget() == entry->box(SaleUnits::Box::Unit); }));
            const struct {
                const char* unit;
                const char* multiple;
            } keyed[] = {{"DZ", "12"}, {"CX", "6"}};
            for (const auto& k : keyed) {
                QWidget* f = QApplication::focusWidget();
                ASSERT_EQ(f, entry->box(SaleUnits::Box::Unit));
                typeInto(f, QString::fromLatin1(k.unit));
                QTest::keyClick(f, Qt::Key_Return);
                typeInto(QApplication::focusWidget(), QString::fromLatin1(k.multiple));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // to the bar code
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // to the cost
                typeInto(QApplication::focusWidget(), u"8"_s);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                typeInto(QApplication::focusWidget(), u"25"_s);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(entry->box(SaleUnits::Box::Retail)->text().replace(u'.', u','), u"10,0000"_s);
                // retail, wholesale, commission, the password box, then OK
                for (int i = 0; i < 8 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i) {
                    walked << QApplication::focusWidget()->objectName();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
                auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
                ASSERT_NE(ok, nullptr) << walked.join(u" "_s).toStdString() << " focus "
                                       << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
                EXPECT_EQ(ok->text(), u"&OK"_s);
                // SAIR is in the Tab order after OK
                auto* leave = entry->findChild<QPushButton*>(u"cmdSair"_s);
                ASSERT_NE(leave, nullptr);
                EXPECT_TRUE(leave->focusPolicy() & Qt::TabFocus);
                QTest::keyClick(ok, Qt::Key_Return);
                EXPECT_TRUE(entry->isVisible());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(units->grid(), Qt::Key_Insert);
        ASSERT_EQ(units->grid()->rowCount(), 2);
        EXPECT_EQ(units->grid()->item(0, 0)->text(), u"CX"_s);
        EXPECT_EQ(units->grid()->item(1, 0)->text(), u"DZ"_s);
        // F2 on the second row: that unit, which cannot be changed
        units->grid()->setCurrentCell(1, 0);
        QTimer::singleShot(0, [&] {
            auto* entry = qobject_cast<TfrmInserirUndProduto*>(QApplication::activeModalWidget());
            ASSERT_NE(entry, nullptr);
            titles << entry->windowTitle();
            EXPECT_EQ(entry->box(SaleUnits::Box::Unit)->text(), u"DZ"_s);
            EXPECT_FALSE(entry->box(SaleUnits::Box::Unit)->isEnabled());
            entry->reject();
        });
        QTest::keyClick(units->grid(), Qt::Key_F2);
        // Del on the second row: No keeps it, Yes deletes it alone
        units->grid()->setCurrentCell(1, 0);
        responder->no();
        QTest::keyClick(units->grid(), Qt::Key_Delete);
        EXPECT_EQ(units->grid()->rowCount(), 2);
        EXPECT_FALSE(responder->shown().last().defaultYes);
        units->grid()->setCurrentCell(1, 0);
        responder->yes();
        QTest::keyClick(units->grid(), Qt::Key_Delete);
        ASSERT_EQ(units->grid()->rowCount(), 1);
        EXPECT_EQ(units->grid()->item(0, 0)->text(), u"CX"_s);
        driven = true;
        QTest::keyClick(units->grid(), Qt::Key_Escape);
    });
    press(list->grid(), Qt::Key_F9);
    ASSERT_TRUE(driven);
    EXPECT_EQ(titles, (QStringList{u"INSERINDO UNIDADE"_s, u"EDITANDO UNIDADE"_s}));
    EXPECT_EQ(value(u"select count(*) from tbConversaoUND where Codigo = ?"_s, {line}).toInt(), 1);
    EXPECT_EQ(value(u"select Und from tbConversaoUND where Codigo = ?"_s, {line}).toString(), u"CX"_s);
    EXPECT_EQ(auditRows(u"Excluindo Unidade de Venda:"_s + line + u"-DZ"_s), 1);
}

// A lot typed by keys from the list's F11 and its "Criar", on the
// workstation's own date: the month left by Enter gets its two digits and
// goes to the manufacture month too; a quantity that is no number keeps the
// focus after its message; the lot is saved.
TEST_F(ProductScreens, ALotTypedByKeysFromTheList)
{
    auto* list = riceOnTheList();
    ASSERT_NE(list, nullptr);
    const int year = QDate::currentDate().year();
    QString validityMonth, manufactureMonth, refusal, afterMonth, afterRefusal;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto* lots = qobject_cast<TfrmListaLoteProduto*>(QApplication::activeModalWidget());
        ASSERT_NE(lots, nullptr);
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TfrmLoteProduto*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            EXPECT_EQ(QApplication::focusWidget(), f->edMesVal);
            QTest::keyClicks(f->edMesVal, u"7"_s);
            QTest::keyClick(f->edMesVal, Qt::Key_Return);
            afterMonth = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            validityMonth = f->edMesVal->text();
            manufactureMonth = f->edMesFab->text();
            QTest::keyClicks(f->edAnoVal, QString::number(year + 1));
            QTest::keyClick(f->edAnoVal, Qt::Key_Return);
            QTest::keyClick(f->edMesFab, Qt::Key_Return);
            QTest::keyClicks(f->edAnoFab, QString::number(year));
            QTest::keyClick(f->edAnoFab, Qt::Key_Return);
            QTest::keyClicks(f->edLote, u"L-7"_s);
            QTest::keyClick(f->edLote, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f->edQtd);
            responder->clear();
            f->edQtd->selectAll();
            QTest::keyClicks(f->edQtd, u",,"_s);
            QTest::keyClick(f->edQtd, Qt::Key_Tab);
            QTest::qWait(20);
            refusal = responder->lastText();
            afterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            f->edQtd->setFocus();
            f->edQtd->selectAll();
            QTest::keyClicks(f->edQtd, u"0"_s);
            f->btnSalvar->setFocus();
            QTest::keyClick(f->btnSalvar, Qt::Key_Return);
            saved = f->result() == QDialog::Accepted;
            if (!saved)
                f->reject();
        });
        lots->btnCriar->click();
        lots->accept();
    });
    press(list->grid(), Qt::Key_F11);
    EXPECT_EQ(validityMonth, u"07"_s);
    EXPECT_EQ(manufactureMonth, u"07"_s);
    EXPECT_EQ(afterMonth, u"edAnoVal"_s);
    EXPECT_TRUE(refusal.startsWith(u"QUANTIDADE INVÁLIDA"_s)) << refusal.toStdString();
    EXPECT_EQ(afterRefusal, u"edQtd"_s);
    EXPECT_TRUE(saved) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT MesValidade FROM tbLoteProduto WHERE idLote = 'L-7'"_s).toInt(), 7);
}

// The filter by keys from the list's F6: Space unticks "COMPRA", whose
// range becomes the unchecked one; Space ticks "CÓDIGO" and a code typed
// short is completed on Enter, which walks on to the next box; Enter on the
// focused "&OK" confirms, and the next showing counts the purchase range as
// set again.
TEST_F(ProductScreens, FilterByKeysFromTheList)
{
    auto* list = riceOnTheList();
    ASSERT_NE(list, nullptr);
    QString codeFrom, afterCode;
    bool purchaseTicked = false, purchaseAgain = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TfrmFiltroProdutoSimples*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QCheckBox* purchase = f->box(ProductFilterDialog::Box::Purchase);
        purchaseTicked = purchase->isChecked();
        purchase->setFocus();
        QTest::keyClick(purchase, Qt::Key_Space);
        QCheckBox* code = f->box(ProductFilterDialog::Box::Code);
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Space);
        f->edCodigo1->setFocus();
        f->edCodigo1->selectAll();
        QTest::keyClicks(f->edCodigo1, u"1"_s);
        QTest::keyClick(f->edCodigo1, Qt::Key_Return);
        codeFrom = f->edCodigo1->text();
        afterCode = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        f->btnOK->setFocus();
        QTest::keyClick(f->btnOK, Qt::Key_Return);
    });
    press(list->grid(), Qt::Key_F6);
    EXPECT_TRUE(purchaseTicked);
    EXPECT_EQ(codeFrom, u"000001"_s);
    EXPECT_EQ(afterCode, u"edCodigo2"_s);
    const ProductFilterValues& v = ProductFilterValues::instance();
    EXPECT_EQ(v.codeFrom, u"000001"_s);
    EXPECT_EQ(v.purchaseFrom, Money());
    EXPECT_EQ(v.purchaseTo, Money::fromCents(9999999));
    EXPECT_EQ(list->filterLabel()->text(), u"F6 - Filtro (Ativado)"_s);
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TfrmFiltroProdutoSimples*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        purchaseAgain = f->box(ProductFilterDialog::Box::Purchase)->isChecked();
        f->btnCancelar->click();
    });
    press(list->grid(), Qt::Key_F6);
    EXPECT_TRUE(purchaseAgain);
}

// A user whose profile lacks the rights to edit prices and taxes opens an
// existing product from the list by F2 with every price box and every tax
// box disabled (no refusal said); a new product opened by Insert keeps them
// all enabled.
TEST_F(ProductScreens, TheRightsToEditPricesAndTaxesLockTheirBoxesOfAnExistingProduct)
{
    saveRice();
    profile(u"005"_s, {u"WjxListaProdutoAcessar"_s, u"WJXListaProdutoInserir"_s, u"WJXListaProdutoEditar"_s});
    logIn(u"005"_s);
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    const QList<Field> prices{Field::Cost, Field::Margin, Field::Price, Field::Commission, Field::DiscountPercent,
                              Field::DiscountValue, Field::Margin2, Field::Price2, Field::Commission2, Field::Margin3,
                              Field::Price3, Field::Commission3, Field::Margin4, Field::Price4, Field::Commission4};
    const QList<Field> taxes{Field::Ncm, Field::Cest, Field::Origin, Field::CstIcms, Field::Icms, Field::BaseReduction,
                             Field::Ii, Field::CstIpi, Field::Ipi, Field::CstPis, Field::Pis, Field::CstCofins,
                             Field::Cofins, Field::Csosn, Field::Simples, Field::Iss};
    const auto enabledOf = [](TfrmCadastroProduto& f, const QList<Field>& fields) {
        QStringList on;
        for (Field fd : fields)
            if (f.edit(fd)->isEnabled())
                on << f.edit(fd)->objectName();
        return on.join(u", "_s).toStdString();
    };
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "F2 on the rice" : "Insert");
        bool opened = false;
        onRegister([&](TfrmCadastroProduto& f) {
            opened = true;
            EXPECT_EQ(f.focusWidget(), f.edit(Field::Description));
            if (existing) {
                EXPECT_EQ(enabledOf(f, prices), "");
                EXPECT_EQ(enabledOf(f, taxes), "");
                EXPECT_FALSE(f.costButton()->isEnabled());
                EXPECT_FALSE(f.ncmButton()->isEnabled());
                EXPECT_TRUE(f.edit(Field::Description)->isEnabled());
            } else {
                for (Field fd : prices + taxes)
                    EXPECT_TRUE(f.edit(fd)->isEnabled()) << f.edit(fd)->objectName().toStdString();
                EXPECT_TRUE(f.costButton()->isEnabled());
                EXPECT_TRUE(f.ncmButton()->isEnabled());
            }
            EXPECT_EQ(responder->texts(), QStringList());
        });
        responder->clear();
        list->grid()->setCurrentCell(0, 0);
        press(list->grid(), existing ? Qt::Key_F2 : Qt::Key_Insert);
        EXPECT_TRUE(opened);
    }
}

// The NCM typed by keys on a new product and left by Enter or by Tab: the
// last product of that NCM gives the empty CST of ICMS with its rate, and
// the cursor goes on to the origin with its text selected whole (the CEST,
// filled from the NCM, is passed over). An NCM refused keeps the cursor.
// A service's ISS then makes the ICMS CST "41" with no rate.
TEST_F(ProductScreens, TheNcmTakenLeadsToTheOriginWithTheDefaultsOfItsLastProduct)
{
    saveRice();
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Tab");
        bool driven = false;
        onRegister([&](TfrmCadastroProduto& f) {
            driven = true;
            describe(f, u"FEIJAO"_s, u"SACO 1KG"_s);
            QLineEdit* ncm = f.edit(Field::Ncm);
            formkeys::focusField(ncm);
            ASSERT_EQ(QApplication::focusWidget(), ncm);
            responder->clear();
            QTest::keyClicks(ncm, u"0101"_s);
            QTest::keyClick(ncm, key);
            QTest::qWait(50);
            EXPECT_EQ(responder->texts(), QStringList{u"CÓDIGO NCM INCOMPLETO. VOCÊ PRECISA INFORMAR O NCM CORRETAMENTE"_s});
            EXPECT_EQ(QApplication::focusWidget(), ncm);
            responder->clear();
            QTest::keyClick(ncm, Qt::Key_End);
            QTest::keyClicks(ncm, u"2100"_s);
            QTest::keyClick(ncm, key);
            QTest::qWait(50);
            EXPECT_EQ(responder->texts(), QStringList());
            EXPECT_EQ(f.edit(Field::CstIcms)->text(), u"00"_s);
            EXPECT_EQ(f.edit(Field::Icms)->text(), u"7,00"_s);
            QLineEdit* origin = f.edit(Field::Origin);
            EXPECT_EQ(QApplication::focusWidget(), origin)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
            QTest::keyClicks(origin, u"0"_s);
            EXPECT_EQ(origin->text(), u"0"_s);
            // a service: ISS 5 on leaving it clears the ICMS
            QLineEdit* iss = f.edit(Field::Iss);
            formkeys::focusField(iss);
            QTest::keyClicks(iss, u"5"_s);
            QTest::keyClick(iss, Qt::Key_Return);
            QTest::qWait(50);
            EXPECT_EQ(f.edit(Field::CstIcms)->text(), u"41"_s);
            EXPECT_EQ(f.edit(Field::Icms)->text(), u"0,00"_s);
            // (a situation without ICMS takes its rate of 0: the ICMS box
            // left again says nothing)
            formkeys::focusField(f.edit(Field::Icms));
            responder->clear();
            QTest::keyClick(f.edit(Field::Icms), Qt::Key_Tab);
            QTest::qWait(50);
            EXPECT_EQ(responder->texts(), QStringList());
            EXPECT_EQ(QApplication::focusWidget(), f.edit(Field::Ii));
            responder->clear();
        });
        press(list->grid(), Qt::Key_Insert);
        EXPECT_TRUE(driven);
    }
}

// A new product keyed from the list: the bar code of the rice typed in its
// box and left names the rice as the catalogue describes it (line and
// reference) and keeps the cursor; the observation takes one paragraph,
// its Enter leading on to SALVAR, whose Enter saves the observation typed.
TEST_F(ProductScreens, AnotherProductsBarcodeNamesItAndTheObservationsEnterLeadsToSalvar)
{
    saveRice();
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    bool driven = false;
    onRegister([&](TfrmCadastroProduto& f) {
        driven = true;
        describe(f, u"FEIJAO"_s, u"SACO 1KG"_s);
        set(f, Field::Ncm, u"01012100"_s);
        set(f, Field::CstIcms, u"00"_s);
        set(f, Field::Icms, u"7,00"_s);
        set(f, Field::Cost, u"4,00"_s);
        set(f, Field::Price, u"8,00"_s);
        QLineEdit* barcode = f.edit(Field::Barcode);
        const QString own = barcode->text();
        formkeys::focusField(barcode);
        QTest::keyClicks(barcode, u"2000000000015"_s);
        responder->clear();
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::qWait(50);
        ASSERT_EQ(responder->texts().size(), 1);
        EXPECT_TRUE(responder->texts().first().contains(u"PRODUTO: ARROZ SACO 5KG"_s)) << responder->texts().first().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), barcode);
        QTest::keyClick(barcode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(barcode, own);
        responder->clear();
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_EQ(responder->texts(), QStringList());

        f.tabs()->setCurrentIndex(f.tabs()->indexOf(f.findChild<QPlainTextEdit*>(u"edObsLinha"_s)));
        auto* memo = f.findChild<QPlainTextEdit*>(u"edObsLinha"_s);
        ASSERT_TRUE(memo);
        formkeys::focusField(memo);
        QTest::keyClicks(memo, u"GRAO TIPO 1"_s);
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_EQ(memo->toPlainText(), u"GRAO TIPO 1"_s);
        EXPECT_EQ(QApplication::focusWidget(), f.saveButton());
        QTest::keyClick(f.saveButton(), Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_FALSE(f.isVisible()) << responder->texts().join(u" | "_s).toStdString();
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_TRUE(driven);
    EXPECT_EQ(value(u"SELECT ObsLinha FROM Linhas WHERE Nomlin = 'FEIJAO'"_s).toString(), u"GRAO TIPO 1"_s);
}

// The bulk price adjustment opened by F4 and keyed: the filter boxes walked
// by Enter (letters upper-cased); leaving "Setor" previews the products as
// they stand (the new price and margin are the stored ones, the rice's
// stored margin 0 beside its price of 20 over a cost of 10); F2 with 10%
// previews 22,00 and 120,00; a fixed price in percent is refused with the
// panel kept, Esc hides it; Salvar by Enter, answered Yes twice, writes the
// new price.
TEST_F(ProductScreens, TheBulkAdjustmentIsKeyedFromF4)
{
    saveRice();
    saveProduct(u"CAFE"_s, u"PACOTE 500G"_s);
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* d = shownModal<TfrmFiltroAjustedePreco>();
        ASSERT_TRUE(d);
        driven = true;
        EXPECT_EQ(d->windowTitle(), u"FILTRO DE CADASTRO DE PRODUTOS"_s);
        EXPECT_EQ(QApplication::focusWidget(), d->filterBox(u"Descrição"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"arr"_s);
        EXPECT_EQ(d->filterBox(u"Descrição"_s)->text(), u"ARR"_s);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->filterBox(u"Setor"_s));
        EXPECT_EQ(d->grid()->rowCount(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(d->grid()->rowCount(), 1);
        auto row = [d] {
            QStringList c;
            for (int k = 2; k < d->grid()->columnCount(); ++k)
                c << d->grid()->item(0, k)->text();
            return c.join(u" | "_s).toStdString();
        };
        EXPECT_EQ(d->grid()->item(0, 0)->text(), u"2000000000015"_s);
        EXPECT_EQ(row(), "10,00 | 0,00 | 20,00 | 0,00 | 20,00");
        formkeys::focusField(d->grid());
        QTest::keyClick(d->grid(), Qt::Key_F2);
        ASSERT_EQ(QApplication::focusWidget(), d->valueBox());
        QTest::keyClicks(d->valueBox(), u"10%"_s);
        QTest::keyClick(d->valueBox(), Qt::Key_Return);
        EXPECT_EQ(row(), "10,00 | 0,00 | 20,00 | 120,00 | 22,00");
        EXPECT_EQ(QApplication::focusWidget(), d->grid());
        QTest::keyClick(d->grid(), Qt::Key_F4);
        QTest::keyClicks(d->valueBox(), u"5%"_s);
        responder->clear();
        QTest::keyClick(d->valueBox(), Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"REAJUSTE PERCENTUAL INVÁLIDO PARA ESTA OPÇÃO"_s});
        EXPECT_EQ(QApplication::focusWidget(), d->valueBox());
        QTest::keyClick(d->valueBox(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), d->grid());
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->grid(), Qt::Key_F2);
        QTest::keyClicks(d->valueBox(), u"10%"_s);
        QTest::keyClick(d->valueBox(), Qt::Key_Return);
        responder->clear();
        responder->yes().yes();
        QPushButton* save = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == u"&Salvar"_s)
                save = b;
        ASSERT_TRUE(save);
        formkeys::focusField(save);
        QTest::keyClick(save, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Preços alterados com sucesso"_s);
        EXPECT_TRUE(d->isVisible());
        d->close();
    });
    press(list->grid(), Qt::Key_F4);
    EXPECT_TRUE(driven);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = '2000000000015' AND Codloj = '01'"_s)),
              Money::fromUnits(22));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = '2000000000022' AND Codloj = '01'"_s)),
              Money::fromUnits(20));
}

// The grain dealers' register, opened from the list by Insert while the
// register kind is 2 and keyed by a user without the price and tax rights
// (whom this register does not ask): the weights take four decimals on
// Enter, a stock of 2,4 is shown whole on leaving it, a cost of 0 left says
// its refusal yet the product saves with cost and price 0 (SALVAR by its
// letter); F2 shows the weights stored.
TEST_F(ProductScreens, TheGrainDealersRegisterIsKeyedFromTheList)
{
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    GeneralSettings& settings = GeneralSettings::instance();
    const bool stockEditable = settings.stockEditable;
    settings.stockEditable = true;
    profile(u"005"_s, {u"WjxListaProdutoAcessar"_s, u"WJXListaProdutoInserir"_s, u"WJXListaProdutoEditar"_s});
    logIn(u"005"_s);
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    bool driven = false;
    onRegister([&](TfrmCadastroProduto& f) {
        driven = true;
        EXPECT_EQ(f.objectName(), u"frmCadastroProdutoCerealista"_s);
        EXPECT_TRUE(f.edit(Field::Cost)->isEnabled());
        EXPECT_TRUE(f.edit(Field::Ncm)->isEnabled());
        describe(f, u"MILHO"_s, u"SACA 60KG"_s);
        set(f, Field::Ncm, u"01012100"_s);
        set(f, Field::CstIcms, u"00"_s);
        set(f, Field::Icms, u"7,00"_s);
        const auto key = [&](Field fd, const QString& text, Qt::Key k) {
            QLineEdit* e = f.edit(fd);
            formkeys::focusField(e);
            QTest::keyClicks(e, text);
            QTest::keyClick(e, k);
            QTest::qWait(30);
            return e->text();
        };
        EXPECT_EQ(key(Field::GrossWeight, u"25.5"_s, Qt::Key_Return), u"25,5000"_s);
        EXPECT_EQ(key(Field::NetWeight, u"25"_s, Qt::Key_Return), u"25,0000"_s);
        EXPECT_EQ(key(Field::Stock, u"2,4"_s, Qt::Key_Tab), u"2"_s);
        responder->clear();
        key(Field::Cost, QString(), Qt::Key_Tab);
        EXPECT_EQ(responder->texts(), QStringList{u"VALOR DE COMPRA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s});
        ASSERT_EQ(QApplication::focusWidget(), f.edit(Field::Cost));
        // SALVAR by its letter from the cost: the save refuses nothing
        responder->clear();
        QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(250);
        EXPECT_FALSE(f.isVisible()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(responder->texts().join(u"|"_s).contains(u"VALOR DE VENDA"_s));
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_TRUE(driven);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PesoBruto FROM Prodto P JOIN Linhas L ON L.Codlin = P.Codlin WHERE L.Nomlin = 'MILHO'"_s)),
              Money::fromCents(2550));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq E JOIN Linhas L ON L.Codprd = E.Codprd WHERE L.Nomlin = 'MILHO' AND E.Codloj = '01'"_s)),
              Money::fromUnits(2));
    ASSERT_EQ(list->grid()->rowCount(), 1);
    list->grid()->setCurrentCell(0, 0);
    driven = false;
    onRegister([&](TfrmCadastroProduto& f) {
        driven = true;
        EXPECT_EQ(f.edit(Field::GrossWeight)->text(), u"25,5000"_s);
        EXPECT_EQ(f.edit(Field::NetWeight)->text(), u"25,0000"_s);
        EXPECT_TRUE(f.edit(Field::Price)->isEnabled());
    });
    press(list->grid(), Qt::Key_F2);
    EXPECT_TRUE(driven);
    settings.stockEditable = stockEditable;
}

// The NCM picker opened from the register's "...": the description typed
// and left lists the NCMs containing it; Enter on the second row writes
// that NCM in the register. The inactive list of F8: F2 on the second of
// two inactive lines reactivates that one.
TEST_F(ProductScreens, TheNcmPickerAndTheInactiveListActOnTheRowChosen)
{
    saveRice();
    saveProduct(u"CAFE"_s, u"PACOTE 500G"_s);
    saveProduct(u"ACUCAR"_s, u"KG"_s);
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    const QList<QSqlRecord> ncms = db::fetchAll(db(), u"SELECT NCM, descricao FROM tbFiscalNCM ORDER BY NCM LIMIT 400"_s);
    ASSERT_GE(ncms.size(), 2);
    // a word of plain letters shared by at least two NCMs (the first such, in
    // alphabetical order)
    QString word, second;
    QMap<QString, QSet<QString>> byWord;
    const QRegularExpression plain(u"^[A-Za-z]{6,}$"_s);
    for (const QSqlRecord& r : ncms)
        for (const QString& w : r.value(1).toString().split(u' ', Qt::SkipEmptyParts))
            if (plain.match(w).hasMatch())
                byWord[w.toUpper()].insert(r.value(0).toString());
    for (auto it = byWord.cbegin(); it != byWord.cend() && word.isEmpty(); ++it)
        if (it.value().size() >= 2)
            word = it.key();
    ASSERT_FALSE(word.isEmpty());
    bool driven = false;
    onRegister([&](TfrmCadastroProduto& f) {
        QTimer::singleShot(0, [&] {
            auto* picker = shownModal<TfrmListaNCM>();
            ASSERT_TRUE(picker);
            driven = true;
            EXPECT_EQ(picker->windowTitle(), u"LISTA DE NCM"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // the code, empty
            QTest::keyClicks(QApplication::focusWidget(), word.toLower());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // the description left
            ASSERT_GE(picker->grid()->rowCount(), 2);
            for (int r = 0; r < picker->grid()->rowCount(); ++r)
                EXPECT_TRUE(picker->grid()->item(r, 1)->text().toUpper().contains(word)) << picker->grid()->item(r, 1)->text().toStdString();
            second = picker->grid()->item(1, 0)->text().trimmed();
            formkeys::focusField(picker->grid());
            picker->grid()->setCurrentCell(1, 0);
            QTest::keyClick(picker->grid(), Qt::Key_Return);
        });
        f.ncmButton()->click();
        EXPECT_FALSE(second.isEmpty());
        EXPECT_EQ(f.edit(Field::Ncm)->text(), second);
    });
    press(list->grid(), Qt::Key_Insert);
    EXPECT_TRUE(driven);

    sql(u"UPDATE Linhas SET Nomlin = '*' || Nomlin WHERE Nomlin IN ('CAFE', 'ACUCAR')"_s);
    driven = false;
    QTimer::singleShot(0, [&] {
        auto* inactive = qobject_cast<TfrmListaProdutosInativos*>(QApplication::activeModalWidget());
        ASSERT_TRUE(inactive);
        driven = true;
        ASSERT_EQ(inactive->grid()->rowCount(), 2);
        const QString chosen = inactive->grid()->item(1, 1)->text();
        formkeys::focusField(inactive->grid());
        inactive->grid()->setCurrentCell(1, 0);
        responder->yes();
        QTest::keyClick(inactive->grid(), Qt::Key_F2);
        EXPECT_EQ(inactive->grid()->rowCount(), 1);
        EXPECT_NE(inactive->grid()->item(0, 1)->text(), chosen);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Linhas WHERE Nomlin = ?"_s, {chosen.mid(1)}).toInt(), 1);
        inactive->close();
    });
    press(list->grid(), Qt::Key_F8);
    EXPECT_TRUE(driven);
}
