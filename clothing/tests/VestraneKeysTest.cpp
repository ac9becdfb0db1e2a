// The clothing edition's screens as the shop's staff meet them: opened from
// the edition's menu on a 1366 x 768 screen and driven by keys.

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "backoffice/purchasing/ui/PurchaseItemDialogs.h"
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"
#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/stock/ui/TfrmInserirEstoqProduto.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "schema/testing/TableRows.h"
#include "clothing/tests/EditionHooks.h"
#include "clothing/ui/TfrmCadProdutoVestrane.h"
#include "clothing/ui/TfrmCadastrarVariosTamanhos.h"
#include "clothing/ui/TfrmAjustedePrecoVestrane.h"
#include "clothing/ui/TfrmdlgRelInventarioVestrane.h"
#include "report/ReportDocument.h"
#include "report/ui/ReportPrinter.h"
#include "clothing/ui/TfrmDlgRegistroPonto.h"
#include "clothing/ui/TfrmLocalEntregaClienteVestrane.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/TdtmSistema.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs `drive` once on the next modal window other than the one active now
// (the watch ends when the returned timer is deleted).
QPointer<QTimer> onNextModal(std::function<void(QWidget*)> drive)
{
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, drive = std::move(drive)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        drive(modal);
    });
    timer->start();
    return timer;
}

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    // a button's letter presses it as a click does, released a moment later
    if (m & Qt::AltModifier)
        QTest::qWait(150);
    QCoreApplication::processEvents();
}

QWidget* focused() { return QApplication::focusWidget(); }

// The window the keys go to, active as the operator's would be.
void activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    QCoreApplication::processEvents();
}

// Runs `drive` on the next modal window, made the active one, when it is a
// W (a failure naming what opened instead); `seen` tells whether it was.
template <class W>
QPointer<QTimer> onNext(bool& seen, std::function<void(W&)> drive)
{
    return onNextModal([&seen, drive = std::move(drive)](QWidget* w) {
        auto* typed = qobject_cast<W*>(w);
        if (!typed) {
            ADD_FAILURE() << "another window opened: " << w->metaObject()->className();
            w->close();
            return;
        }
        seen = true;
        activate(typed);
        drive(*typed);
    });
}

} // namespace

class VestraneKeys : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        vestrane::Settings::instance() = vestrane::Settings();
        schema::procedures::installCaller();
        coreui::installLook();
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        vestrane::RegisterScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        clearEditionHooks();
        ShellTest::TearDown();
    }
    ScreenDispatcher& d() { return m_menu->dispatcher(); }

    // The registers a clothing line needs, as a shop has them.
    void catalogueRegisters()
    {
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Razsoc"_s, u"LOJA PRAIA LTDA"_s}, {u"Nomfan"_s, u"PRAIA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"MARCA"_s}, {u"Codforn"_s, u"0007"_s}});
        insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"ROUPAS"_s}});
        if (value(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE NCM = '61091000'"_s).toInt() == 0)
            insertRow(u"tbFiscalNCM"_s, {{u"NCM"_s, u"61091000"_s}, {u"Descricao"_s, u"CAMISETAS"_s}});
        if (value(u"SELECT COUNT(*) FROM tbFiscalUndTributavel WHERE Und = 'PC'"_s).toInt() == 0)
            insertRow(u"tbFiscalUndTributavel"_s, {{u"Und"_s, u"PC"_s}, {u"nmUnd"_s, u"PECA"_s}});
    }
    QString photo()
    {
        const QString path = m_dir.filePath(u"camisa.png"_s);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path);
        return path;
    }
    TfrmListaProdutos* productList()
    {
        m_menu->menuAction(1005)->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<TfrmListaProdutos*>(d().singleList(1005));
    }
    static void pick(QComboBox* box, const QString& text)
    {
        // a list box chosen by keys: its text typed
        box->setFocus();
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
};

// Closes, and names, a window that opens over `form` unasked while it is
// driven.
class UnaskedWindows {
public:
    explicit UnaskedWindows(QWidget* form)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, form] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != form && !m_allowed) {
                opened << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        m_timer.start();
    }
    // While true, a window over the form is the test's own.
    bool m_allowed = false;
    QStringList opened;

private:
    QTimer m_timer;
};

// Enter from the focused field until `until` has the focus (at most `steps`
// presses); the fields passed, by name.
QStringList enterTo(QWidget* until, int steps = 60)
{
    QStringList walked;
    for (int i = 0; i < steps && focused() && focused() != until; ++i) {
        walked << focused()->objectName();
        key(focused(), Qt::Key_Return);
    }
    return walked;
}

// A new line from the products list's Ins: the header walked by Enter, the
// sector's Enter refused without a photo (no model panel then), then
// confirming the line into its first model; the model saved by Enter on
// "&Salvar" flows into its whole grade, whose sizes get a stock row in every
// store; Esc closes the panel back to the models.
TEST_F(VestraneKeys, ANewLineFromTheProductsListFlowsIntoItsModelAndGrade)
{
    catalogueRegisters();
    const QString picture = photo();
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    bool registered = false;
    onNext<TfrmCadProdutoVestrane>(registered, [&](TfrmCadProdutoVestrane& formRef) {
        TfrmCadProdutoVestrane* form = &formRef;
        EXPECT_EQ(form->lblcodlin->text(), u"000001"_s);
        EXPECT_EQ(form->dbgmodelo3->rowCount(), 0);
        EXPECT_FALSE(form->dbgmodelo3->isEnabled());
        EXPECT_FALSE(form->dbgProdto3->isEnabled());
        EXPECT_EQ(focused(), form->txtDesc);
        // Enter in an empty description: its box, the key goes nowhere
        responder->clear();
        key(form->txtDesc, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"ATENÇÃO\n\nDESCRICAO EM BRANCO NAO PERMITIDA. POR FAVOR CORRIGA A MESMA\n\n"
                                                  "EM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s});
        EXPECT_EQ(focused(), form->txtDesc);
        QTest::keyClicks(form->txtDesc, u"camisa"_s);
        key(form->txtDesc, Qt::Key_Return);
        ASSERT_EQ(focused(), form->edNCM);
        QTest::keyClicks(form->edNCM, u"61091000"_s);
        EXPECT_EQ(enterTo(form->cbbUnd), (QStringList{u"edNCM"_s, u"edCEST"_s}));
        for (auto [box, text] : {std::pair{form->cbbUnd, u"PC"_s}, {form->cbmarca, u"MARCA"_s}, {form->cbseg, u"MODA"_s}}) {
            ASSERT_EQ(focused(), box);
            QTest::keyClicks(box, text);
            key(box, Qt::Key_Return);
        }
        ASSERT_EQ(focused(), form->cbgrupo);
        QTest::keyClicks(form->cbgrupo, u"ROUPAS"_s);
        // no photo: the line is refused, no model panel opens
        responder->clear();
        key(form->cbgrupo, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"VOCÊ PRECISA SELECIONAR UM CAMINHO VÁLIDO PARA FOTO DA LINHA"_s});
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Linhas"_s).toInt(), 0);
        EXPECT_FALSE(form->PModelo->isVisible());
        form->choosePicture = [&] { return picture; };
        form->findChild<QPushButton*>(u"btnImagem"_s)->click();
        EXPECT_EQ(form->localfotoLinha->text(), picture);
        form->cbgrupo->setFocus();
        key(form->cbgrupo, Qt::Key_Return);
        EXPECT_EQ(value(u"SELECT Nomlin FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"CAMISA"_s);
        EXPECT_EQ(value(u"SELECT Codforn FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"0007"_s);
        ASSERT_TRUE(form->PModelo->isVisible());
        EXPECT_EQ(form->lblModelo->text(), u"INSERINDO NOVOS MODELOS"_s);
        ASSERT_EQ(focused(), form->edReffab);
        QTest::keyClicks(form->edReffab, u"r10"_s);
        key(form->edReffab, Qt::Key_Return);
        QTest::keyClicks(focused(), u"azul"_s);
        auto* save = form->findChild<QPushButton*>(u"btnSalvarModelo"_s);
        EXPECT_EQ(enterTo(save), (QStringList{u"edCor"_s, u"edMaterial"_s, u"edPublico"_s}));
        // "&Salvar": the model, then its whole grade at once
        bool graded = false;
        onNext<TfrmCadastrarVariosTamanhos>(graded, [&](TfrmCadastrarVariosTamanhos& gradeRef) {
            TfrmCadastrarVariosTamanhos* grade = &gradeRef;
            ASSERT_EQ(focused(), grade->edTam(1));
            QTest::keyClicks(focused(), u"P"_s);
            key(focused(), Qt::Key_Return);
            QTest::keyClicks(focused(), u"M"_s);
            enterTo(grade->field(u"edCompra"_s));
            QTest::keyClicks(focused(), u"40"_s);
            key(focused(), Qt::Key_Return);
            QTest::keyClicks(focused(), u"50"_s);
            enterTo(grade->field(u"CSOSN"_s));
            QTest::keyClicks(focused(), u"102"_s);
            key(focused(), Qt::Key_Return);
            EXPECT_FALSE(grade->isVisible()) << responder->texts().join(u" | "_s).toStdString();
        });
        key(save, Qt::Key_Return);
        EXPECT_TRUE(graded);
        activate(form);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Modelo WHERE Codlin = '000001' AND Reffab = 'R10' AND Descor = 'AZUL'"_s).toInt(), 1);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE Codlin = '000001'"_s).toInt(), 2);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codlin = '000001' AND Atual = 0"_s).toInt(), 4);
        EXPECT_EQ(form->dbgmodelo3->rowCount(), 1);
        EXPECT_EQ(form->dbgProdto3->rowCount(), 2);
        // the panel waits for the next colour of the reference
        EXPECT_TRUE(form->PModelo->isVisible());
        EXPECT_TRUE(form->edCor->text().isEmpty());
        EXPECT_EQ(form->edReffab->text(), u"R10"_s);
        // Esc: the panel closes back to the models
        form->edReffab->setFocus();
        key(form->edReffab, Qt::Key_Escape);
        EXPECT_FALSE(form->PModelo->isVisible());
        EXPECT_EQ(focused(), form->dbgmodelo3);
        EXPECT_TRUE(form->isVisible());
        form->close();
    });
    key(list->grid(), Qt::Key_Insert);
    EXPECT_TRUE(registered);
}

// A line of the products list opened by F2: its brand, unit, department and
// sector chosen in their lists, so Enter through the header confirms it as
// it stands. The size panel: F2 and Ins walked by Enter to "&Salvar" without
// any other window opening, Esc and "Fechar" back to the sizes, "&Código"
// and Enter on "&Salvar" writing the new size in every store; a wholesale
// price left empty is below the allowed.
TEST_F(VestraneKeys, ALineOpenedByF2KeepsItsChoicesAndItsSizesAreKeyed)
{
    catalogueRegisters();
    setParameter(u"ativaAtacado"_s, 1);
    const QString picture = photo();
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"0123"_s},
                            {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"NCM"_s, u"61091000"_s}, {u"LocalFotoLinha"_s, picture}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2000000000015"_s}, {u"Cod_Produto"_s, u"0000000001"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, u"P"_s}});
    for (const QString& store : {u"01"_s, u"02"_s})
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, u"2000000000015"_s}, {u"Cod_Produto"_s, u"0000000001"_s},
                               {u"Codlin"_s, u"000001"_s}, {u"Codmod"_s, u"000010"_s}, {u"Codtam"_s, u"P"_s}, {u"Atual"_s, Money().toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"Margem"_s, Money::fromUnits(150).toDb()},
                               {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}, {u"PrecoVenda2"_s, Money::fromUnits(45).toDb()}});
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    bool registered = false;
    onNext<TfrmCadProdutoVestrane>(registered, [&](TfrmCadProdutoVestrane& formRef) {
        TfrmCadProdutoVestrane* form = &formRef;
        UnaskedWindows unasked(form);
        EXPECT_EQ(form->txtDesc->text(), u"CAMISA"_s);
        EXPECT_EQ(form->cbbUnd->currentText(), u"PC"_s);
        EXPECT_EQ(form->cbmarca->currentText(), u"MARCA"_s);
        EXPECT_EQ(form->cbseg->currentText(), u"MODA"_s);
        EXPECT_EQ(form->cbgrupo->currentText(), u"ROUPAS"_s);
        EXPECT_EQ(form->dbgmodelo3->rowCount(), 1);
        EXPECT_EQ(form->dbgProdto3->rowCount(), 1);
        // F2 on the size: the panel walked by Enter to its "&Salvar"
        auto* saveSize = form->findChild<QPushButton*>(u"btSalvaProdto"_s);
        form->dbgProdto3->setFocus();
        key(form->dbgProdto3, Qt::Key_F2);
        ASSERT_TRUE(form->Pcodprd->isVisible());
        EXPECT_EQ(form->lblProdto->text(), u"EDITANDO TAMANHO - P"_s);
        ASSERT_EQ(focused(), form->sizeField(u"edTamanho"_s));
        const QStringList walked = enterTo(saveSize);
        EXPECT_EQ(focused(), saveSize) << walked.join(u" > "_s).toStdString();
        EXPECT_TRUE(walked.contains(u"edPAtacado"_s));
        EXPECT_TRUE(walked.contains(u"ckbKits"_s));
        EXPECT_EQ(unasked.opened, QStringList());
        // a wholesale price left empty is below the allowed
        responder->clear();
        form->sizeField(u"edPAtacado"_s)->setFocus();
        form->sizeField(u"edPAtacado"_s)->clear();
        key(form->sizeField(u"edPAtacado"_s), Qt::Key_Tab);
        EXPECT_EQ(responder->texts(), QStringList{u"ATENÇÃO\r\n\r\nVALOR ABAIXO DO PERMITIDO. POR FAVOR CORRIGA O MESMO\r\n\r\n"
                                                  "EM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s});
        EXPECT_EQ(focused(), form->sizeField(u"edPAtacado"_s));
        // Esc: back to the sizes, nothing saved
        key(focused(), Qt::Key_Escape);
        EXPECT_FALSE(form->Pcodprd->isVisible());
        EXPECT_EQ(focused(), form->dbgProdto3);
        EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda2 FROM Estoq WHERE Codloj = '01'"_s)), Money::fromUnits(45));

        // Ins: a new size from the current one's values; "&Código", then
        // Enter on "&Salvar"
        key(form->dbgProdto3, Qt::Key_Insert);
        ASSERT_TRUE(form->Pcodprd->isVisible());
        EXPECT_EQ(form->lblProdto->text(), u"INSERINDO NOVOS TAMANHOS"_s);
        ASSERT_EQ(focused(), form->sizeField(u"edTamanho"_s));
        QTest::keyClicks(focused(), u"m"_s);
        key(focused(), Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(form->sizeField(u"EDCodProduto"_s)->text(), u"0000000002"_s);
        const QString barcode = form->sizeField(u"EdCodBarra"_s)->text();
        EXPECT_EQ(barcode.left(12), u"200000000002"_s);
        form->sizeField(u"edTamanho"_s)->setFocus();
        enterTo(saveSize);
        key(saveSize, Qt::Key_Return);
        EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = ?"_s, {barcode}).toString(), u"M"_s);
        // (the wholesale margin "0,00" left on the way made the wholesale
        // the purchase price)
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codprd = ? AND PrecoVenda = ? AND PrecoVenda2 = ?"_s,
                        {barcode, Money::fromUnits(50).toDb(), Money::fromUnits(20).toDb()}).toInt(), 2);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando troca%'"_s).toInt(), 0);
        EXPECT_EQ(form->dbgProdto3->rowCount(), 2);
        // the panel stays for the next size, emptied; "Fechar" closes it
        EXPECT_TRUE(form->Pcodprd->isVisible());
        EXPECT_TRUE(form->sizeField(u"edTamanho"_s)->text().isEmpty());
        key(form->findChild<QPushButton*>(u"btnFechar"_s), Qt::Key_Return);
        EXPECT_FALSE(form->Pcodprd->isVisible());
        EXPECT_EQ(focused(), form->dbgProdto3);
        EXPECT_EQ(unasked.opened, QStringList());
        // Enter through the header to the sector confirms the line as it stands
        responder->clear();
        form->txtDesc->setFocus();
        enterTo(form->cbgrupo);
        key(form->cbgrupo, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList());
        EXPECT_FALSE(form->cmdSL->isEnabled());
        EXPECT_EQ(auditRows(u"Alterando Linha: 000001 - CAMISA"_s), 1);
        EXPECT_EQ(value(u"SELECT Codmar FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"0123"_s);
        EXPECT_FALSE(form->PModelo->isVisible());

        form->close();
    });
    list->grid()->setFocus();
    key(list->grid(), Qt::Key_F2);
    EXPECT_TRUE(registered);
}

// The register's models and sizes by their keys: Delete refused on a size
// with stock and on a model with sizes; a size without movements
// inactivated (its audit line), then its model; F2 alters a model and
// closes its panel; F10 in the bar code tells its check digit; the consult
// page finds a size by Enter and moves the register to it.
TEST_F(VestraneKeys, ModelsAndSizesAreInactivatedAndFoundByTheirKeys)
{
    catalogueRegisters();
    const QString picture = photo();
    for (const auto& [line, name] : {std::pair{u"000001"_s, u"CAMISA"_s}, std::pair{u"000002"_s, u"CALCA"_s}})
        insertRow(u"Linhas"_s, {{u"Codlin"_s, line}, {u"Nomlin"_s, name}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"0123"_s},
                                {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"NCM"_s, u"61091000"_s}, {u"LocalFotoLinha"_s, picture}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000011"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R11"_s}, {u"Descor"_s, u"VERDE"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000020"_s}, {u"Codlin"_s, u"000002"_s}, {u"Reffab"_s, u"C20"_s}, {u"Descor"_s, u"PRETA"_s}});
    struct Size {
        QString barcode, id, model, size;
        int stock;
    };
    for (const Size& z : {Size{u"2000000000015"_s, u"0000000001"_s, u"000010"_s, u"P"_s, 3},
                          Size{u"2000000000022"_s, u"0000000002"_s, u"000011"_s, u"M"_s, 0},
                          Size{u"2000000000039"_s, u"0000000003"_s, u"000020"_s, u"40"_s, 0}}) {
        const QString line = z.model == u"000020" ? u"000002"_s : u"000001"_s;
        insertRow(u"Prodto"_s, {{u"Codprd"_s, z.barcode}, {u"Cod_Produto"_s, z.id}, {u"Codlin"_s, line}, {u"CodMod"_s, z.model},
                                {u"Codtam"_s, z.size}, {u"Reffab"_s, QString()}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, z.barcode}, {u"Cod_Produto"_s, z.id}, {u"Codlin"_s, line},
                               {u"Codmod"_s, z.model}, {u"Codtam"_s, z.size}, {u"Atual"_s, Money::fromUnits(z.stock).toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}});
    }
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 2);
    list->grid()->setCurrentCell(0, 0);
    bool registered = false;
    onNext<TfrmCadProdutoVestrane>(registered, [&](TfrmCadProdutoVestrane& formRef) {
        TfrmCadProdutoVestrane* form = &formRef;
        UnaskedWindows unasked(form);
        ASSERT_EQ(form->lblcodlin->text(), u"000001"_s);
        ASSERT_EQ(form->dbgmodelo3->rowCount(), 2);
        // Delete on a model with a size in the store: refused
        form->dbgmodelo3->setFocus();
        form->dbgmodelo3->setCurrentCell(0, 0);
        responder->clear();
        key(form->dbgmodelo3, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Impossível Inativação. Há Dados Relacionados em Outras Tabelas!"_s});
        // Delete on the size with stock: refused
        form->dbgProdto3->setFocus();
        responder->clear();
        key(form->dbgProdto3, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Impossível Exclusão. Existe Movimentação Com Este Produto!"_s});
        // F10 in the bar code: the check digit told, the box as it was
        key(form->dbgProdto3, Qt::Key_F2);
        QLineEdit* barcode = form->sizeField(u"EdCodBarra"_s);
        barcode->setFocus();
        barcode->setText(u"200000000001"_s);
        responder->clear();
        responder->yes();
        key(barcode, Qt::Key_F10);
        EXPECT_EQ(responder->texts(), (QStringList{u"Deseja Gerar Dígito Verificador ?"_s, u"5"_s}));
        EXPECT_EQ(barcode->text(), u"200000000001"_s);
        barcode->setText(u"2000000000015"_s);
        key(barcode, Qt::Key_Escape);
        // the second model: its size without movements inactivated, then the model
        form->dbgmodelo3->setFocus();
        form->dbgmodelo3->setCurrentCell(1, 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->dbgProdto3->rowCount(), 1);
        form->dbgProdto3->setFocus();
        responder->clear();
        responder->yes();
        key(form->dbgProdto3, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Tem Certeza que quer Inativar esse Item?"_s});
        EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2000000000022'"_s).toString(), u"*M"_s);
        EXPECT_EQ(auditRows(u"Inativando Produto: 2000000000022"_s), 1);
        EXPECT_EQ(form->dbgProdto3->rowCount(), 0);
        form->dbgmodelo3->setFocus();
        responder->clear();
        responder->yes();
        key(form->dbgmodelo3, Qt::Key_Delete);
        EXPECT_EQ(responder->texts(), QStringList{u"Tem Certeza que quer Inativar esse Modelo?"_s});
        EXPECT_EQ(value(u"SELECT Reffab FROM Modelo WHERE Codmod = '000011'"_s).toString(), u"*R11"_s);
        EXPECT_EQ(auditRows(u"Inativou Modelo: R11"_s), 1);
        EXPECT_EQ(form->dbgmodelo3->rowCount(), 1);
        // F2 alters the remaining model; its panel closes on "&Salvar"
        form->dbgmodelo3->setCurrentCell(0, 0);
        key(form->dbgmodelo3, Qt::Key_F2);
        ASSERT_TRUE(form->PModelo->isVisible());
        EXPECT_EQ(form->lblModelo->text(), u"EDITANDO MODELO - R10"_s);
        ASSERT_EQ(focused(), form->edReffab);
        EXPECT_EQ(form->edCor->text(), u"AZUL"_s);
        key(form->edReffab, Qt::Key_Return);
        key(focused(), Qt::Key_End);
        QTest::keyClicks(focused(), u" claro"_s);
        auto* save = form->findChild<QPushButton*>(u"btnSalvarModelo"_s);
        enterTo(save);
        key(save, Qt::Key_Return);
        EXPECT_FALSE(form->PModelo->isVisible());
        EXPECT_EQ(value(u"SELECT Descor FROM Modelo WHERE Codmod = '000010'"_s).toString(), u"AZUL CLARO"_s);
        EXPECT_EQ(focused(), form->dbgmodelo3);
        // the consult page: Enter in "Marca" searches, Enter in the grid goes to the row
        form->pages->setCurrentIndex(1);
        form->txtLinha->setFocus();
        QTest::keyClicks(form->txtLinha, u"calca"_s);
        key(form->txtLinha, Qt::Key_Return);
        EXPECT_EQ(focused(), form->txtRef);
        key(form->txtRef, Qt::Key_Return);
        ASSERT_EQ(focused(), form->txtMarca);
        key(form->txtMarca, Qt::Key_Return);
        ASSERT_EQ(form->dbgprodutos->rowCount(), 1);
        // (the internal code shown as the search's "Código")
        EXPECT_EQ(form->dbgprodutos->item(0, 2)->text(), u"0000000003"_s);
        form->dbgprodutos->setFocus();
        key(form->dbgprodutos, Qt::Key_Return);
        EXPECT_EQ(form->lblcodlin->text(), u"000002"_s);
        EXPECT_EQ(form->txtDesc->text(), u"CALCA"_s);
        EXPECT_EQ(form->dbgmodelo3->item(0, 0)->text(), u"C20"_s);
        ASSERT_EQ(form->dbgProdto3->rowCount(), 1);
        EXPECT_EQ(form->dbgProdto3->item(0, 0)->text(), u"40"_s);
        EXPECT_EQ(unasked.opened, QStringList());
        form->close();
    });
    list->grid()->setFocus();
    key(list->grid(), Qt::Key_F2);
    EXPECT_TRUE(registered);
}

// "Inventário" of the Estoque menu: the boxes walked by Enter in capitals;
// with no store chosen and with no number the report ends with its branch's
// message (the detailed list's, the fiscal book's); the store chosen by
// keys and the count's number give the detailed list titled "(TODOS)".
TEST_F(VestraneKeys, TheInventoryReportEndsWithItsBranchsMessage)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"FEMININO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"BLUSA"_s}, {u"Codgrp"_s, u"01"_s}});
    insertRow(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"DTAINV"_s, QDateTime(QDate::currentDate(), QTime())},
                                    {u"C_INV"_s, u"00000007"_s}, {u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s},
                                    {u"CODLIN"_s, u"000001"_s}, {u"codgrp"_s, u"01"_s}, {u"DESPRD"_s, u"BLUSA P1"_s},
                                    {u"qtd"_s, Money::fromUnits(5).toDb()}, {u"qtd_sis"_s, Money::fromUnits(3).toDb()},
                                    {u"Prccus"_s, Money::fromUnits(10).toDb()}, {u"Prcven"_s, Money::fromUnits(25).toDb()}});
    QStringList previews;
    const bool shown = fromMenu<TfrmdlgRelInventarioVestrane>(1205, [&](TfrmdlgRelInventarioVestrane& w) {
        activate(&w);
        w.preview = [&](const report::Document& doc, const QString& layout) {
            QString title;
            for (const report::Page& p : doc.pages)
                for (const report::Item& it : p.items)
                    if (it.kind == report::Item::Text && it.text.startsWith(u"INVENTARIO"_s) && title.isEmpty())
                        title = it.text;
            previews << layout + u": "_s + title;
        };
        ASSERT_EQ(focused(), w.txtLinha);
        QTest::keyClicks(w.txtLinha, u"blusa"_s);
        EXPECT_EQ(w.txtLinha->text(), u"BLUSA"_s);
        EXPECT_EQ(enterTo(w.edNumdoc), (QStringList{u"txtLinha"_s, u"txtRef"_s, u"txtDepto"_s, u"txtGrupo"_s, u"txtMarca"_s,
                                                    u"txtForn"_s, u"cbLojas"_s}));
        EXPECT_EQ(w.cbLojas->currentIndex(), -1);
        QTest::keyClicks(w.edNumdoc, u"7"_s);
        const auto ok = [&] {
            responder->clear();
            key(focused(), Qt::Key_O, Qt::AltModifier);
            return responder->texts();
        };
        // no store chosen
        EXPECT_EQ(ok(), QStringList{u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s});
        // no number, "Fiscal"
        w.edNumdoc->setFocus();
        w.edNumdoc->clear();
        w.rbFiscal->setFocus();
        key(w.rbFiscal, Qt::Key_Space);
        EXPECT_EQ(ok(), QStringList{u"Inventário Informado Não Foi Localizado!!!"_s});
        EXPECT_TRUE(previews.isEmpty());
        // the store by keys and the count's number: "Todos"
        w.rbTodos->setFocus();
        key(w.rbTodos, Qt::Key_Space);
        w.cbLojas->setFocus();
        QTest::keyClicks(w.cbLojas, u"CENTRO"_s);
        ASSERT_EQ(w.cbLojas->currentData().toString(), u"0001"_s);
        w.edNumdoc->setFocus();
        QTest::keyClicks(w.edNumdoc, u"7"_s);
        EXPECT_EQ(ok(), QStringList());
        EXPECT_EQ(previews, QStringList{u"TfrmrelAjustesGrupo: INVENTARIO DE PRODUTOS - No.00000007 (TODOS)"_s});
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_TRUE(shown);
}

// The product search's price-table choice (its F10) in the edition: the
// chosen price goes into the work line, its two-place price and the line's
// total rounded halves to even (2,125 gives 2,12; 3 x 2,125 = 6,375 gives
// 6,38).
TEST_F(VestraneKeys, ThePriceTableChoiceRoundsHalvesToEven)
{
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"2000000000015"_s}, {u"Cod_Produto"_s, u"0000000001"_s},
                           {u"Codlin"_s, u"000001"_s}, {u"PrecoVenda"_s, Money::fromRaw(21250).toDb()}});
    insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, 1}, {u"NomeTabela"_s, u"VAREJO"_s}, {u"MargemTabela"_s, Money().toDb()},
                                   {u"SenhaTabela"_s, 0}});
    insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, u"ZTQ0101"_s}, {u"item"_s, 1}, {u"Codprd"_s, u"2000000000015"_s},
                          {u"qtdped"_s, Money::fromUnits(3).toDb()}, {u"Precoped"_s, Money::fromUnits(3).toDb()},
                          {u"Preco1"_s, Money::fromUnits(3).toDb()}, {u"vlrtot"_s, Money::fromUnits(9).toDb()}});
    const QSqlRecord line = db::fetchOne(db(), u"SELECT * FROM Orc2"_s).value();
    bool chosen = false;
    onNext<TfrmSelecionaTabPreco>(chosen, [&](TfrmSelecionaTabPreco& dRef) {
        TfrmSelecionaTabPreco* d = &dRef;
        ASSERT_EQ(d->grid->rowCount(), 1);
        d->grid->setCurrentCell(0, 0);
        key(d->grid, Qt::Key_Return);
    });
    pickers::SelectPriceTable(nucleo(), u"2000000000015"_s, line, m_menu.get());
    EXPECT_TRUE(chosen);
    const QSqlRecord r = db::fetchOne(db(), u"SELECT Precoped, Preco1, vlrtot FROM Orc2"_s).value();
    EXPECT_EQ(Money::fromDb(r.value(0)), Money::fromRaw(21250));
    EXPECT_EQ(Money::fromDb(r.value(1)), Money::fromCents(212));
    EXPECT_EQ(Money::fromDb(r.value(2)), Money::fromCents(638));
}

// The time-clock sheet (screen 39): the employee chosen by keys, the period
// typed and walked by Enter to "&Ok"; the sheet previewed after the printer
// choice lists every day of the period with the punches of its own dates;
// a start date left empty is refused with "Data Inválida".
TEST_F(VestraneKeys, TheTimeClockSheetOfAnEmployeeAndItsPeriod)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM LTDA"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomfun"_s, u"JOANA PEREIRA"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Horent"_s, u"08:00"_s}, {u"Horint"_s, u"12:00 AS 13:00"_s}});
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QString day1 = first.toString(u"dd/MM/yy"_s);
    // the first of the month this year and a punch of the same day a year before
    for (const QString& punch : {day1 + u" 07:55"_s, day1 + u" 18:02"_s, first.addYears(-1).toString(u"dd/MM/yy"_s) + u" 06:00"_s})
        insertRow(u"TBMARCACAOPONTO"_s, {{u"Codfun"_s, u"00012"_s}, {u"Data"_s, punch}});
    QStringList shown;
    report::Document sheet;
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d))
            sheet = preview->document();
    };
    bool opened = false;
    onNext<TfrmDlgRegistroPonto>(opened, [&](TfrmDlgRegistroPonto& dialogRef) {
        TfrmDlgRegistroPonto* dialog = &dialogRef;
        EXPECT_EQ(dialog->mdti->text(), today.toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(dialog->mdtf->text(), today.toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(dialog->cbvend->currentIndex(), -1);
        dialog->cbvend->setFocus();
        QTest::keyClicks(dialog->cbvend, u"JOANA"_s);
        key(dialog->cbvend, Qt::Key_Return);
        ASSERT_EQ(focused(), dialog->mdti);
        // no start date
        dialog->mdti->clear();
        key(dialog->mdti, Qt::Key_Return);
        ASSERT_EQ(focused(), dialog->mdtf);
        key(dialog->mdtf, Qt::Key_Return);
        ASSERT_EQ(focused(), dialog->cmdok);
        responder->clear();
        key(dialog->cmdok, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"Data Inválida"_s});
        ASSERT_FALSE(responder->shown().isEmpty());
        EXPECT_EQ(responder->shown().last().caption, u"Erro"_s);
        EXPECT_TRUE(shown.isEmpty());
        // the first to the third of this month
        dialog->mdti->setFocus();
        QTest::keyClicks(dialog->mdti, first.toString(u"ddMMyyyy"_s));
        key(dialog->mdti, Qt::Key_Return);
        QTest::keyClicks(dialog->mdtf, first.addDays(2).toString(u"ddMMyyyy"_s));
        key(dialog->mdtf, Qt::Key_Return);
        key(dialog->cmdok, Qt::Key_Return);
        dialog->close();
    });
    m_menu->Abre_Tela(39);
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown, (QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmrelRegistroPonto"_s}));
    QStringList texts;
    for (const report::Page& p : sheet.pages)
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text)
                texts << it.text;
    EXPECT_TRUE(texts.contains(u"FOLHA DE REGISTRO DE PONTO - "_s + QString::number(today.year())));
    EXPECT_TRUE(texts.contains(u"COLABORADOR(A): JOANA PEREIRA"_s));
    // the three days, the punches of this year's first only
    for (const QString& d : {u"01"_s, u"02"_s, u"03"_s})
        EXPECT_TRUE(texts.contains(d)) << d.toStdString();
    EXPECT_TRUE(texts.contains(u"07:55"_s));
    EXPECT_TRUE(texts.contains(u"18:02"_s));
    EXPECT_FALSE(texts.contains(u"06:00"_s));
    EXPECT_TRUE(texts.contains(u"através do meu crachá no período de 01 a 03 do mês vigente, são veridicas, e para afirmar "
                               "assino o presente relatório,"_s));
}

// "Sai&r" of the Sistema menu asks "Deseja Realmente Sair do Sistema ?" under
// "Confirmar" with No its default; No keeps the program open.
TEST_F(VestraneKeys, LeavingAsksWithNoTheDefault)
{
    responder->clear();
    responder->no();
    m_menu->menuAction(99005)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(responder->texts(), QStringList{u"Deseja Realmente Sair do Sistema ?"_s});
    const Prompt& asked = responder->shown().last();
    EXPECT_EQ(asked.caption, u"Confirmar"_s);
    EXPECT_EQ(asked.buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(asked.icon, Prompt::Icon::Question);
    EXPECT_FALSE(asked.defaultYes);
    EXPECT_TRUE(m_menu->isVisible());
}

// The edition's dispatcher rows as their menu entries open them: the stock
// consult with tipoPesquisaProduto 4 opens nothing and shows nothing; the
// shop's replenishment (1104) keeps the ranking's designed title while
// screen 89 titles it "REPOSIÇÃO DE PRODUTOS"; the auxiliary registers open
// on their sectors' page.
TEST_F(VestraneKeys, TheDispatcherOpensTheEditionsRowsTheirWay)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    const auto opened = [&](const std::function<void()>& open) {
        QString what;
        const QPointer<QTimer> watch = onNextModal([&](QWidget* w) {
            what = QString::fromLatin1(w->metaObject()->className());
            if (auto* title = w->findChild<QLabel*>(u"lblTitulo"_s))
                what += u": "_s + title->text();
            if (auto* tabs = w->findChild<QTabWidget*>())
                what += u" ["_s + tabs->tabText(tabs->currentIndex()) + u"]"_s;
            w->close();
        });
        open();
        QTest::qWait(50);
        delete watch.data();
        return what;
    };
    setParameter(u"tipoPesquisaProduto"_s, 4);
    responder->clear();
    EXPECT_EQ(opened([&] { m_menu->menuAction(1101)->trigger(); }), QString());
    EXPECT_EQ(responder->texts(), QStringList());
    responder->clear();
    const QString designed = opened([&] { m_menu->menuAction(1104)->trigger(); });
    EXPECT_TRUE(designed.startsWith(u"TfrmRankProdutos"_s)) << designed.toStdString();
    EXPECT_FALSE(designed.contains(u"REPOSIÇÃO DE PRODUTOS"_s)) << designed.toStdString();
    EXPECT_EQ(opened([&] { m_menu->Abre_Tela(89); }).toStdString(), "TfrmRankProdutosVestrane: REPOSIÇÃO DE PRODUTOS");
    EXPECT_EQ(opened([&] { m_menu->menuAction(1010)->trigger(); }).toStdString(), "Tfrmcadauxiliares [&Seções]");
}

// F9 on the sale-notes list (Pedidos de Venda): the delivery place walked
// by Enter, the delivery person chosen by keys, "OK" writing the note's
// delivery columns and the audit line with the note's number, day and
// store; an hour that is none is refused in its box and nothing is written.
TEST_F(VestraneKeys, TheDeliveryPlaceOfASaleNoteByItsKeys)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}, {u"Nomfan"_s, u"VESTE"_s}});
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"91"_s}, {u"Descar"_s, u"ENTREGADOR"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00003"_s}, {u"Nomfun"_s, u"PAULO SOUZA"_s}, {u"Nomabv"_s, u"PAULO"_s}, {u"Codcar"_s, u"91"_s}});
    const QDate today = QDate::currentDate();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000022"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}});
    m_menu->menuAction(2004)->trigger();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(d().singleList(55));
    ASSERT_NE(list, nullptr);
    QTableWidget* grid = list->grdNotas;
    ASSERT_EQ(grid->rowCount(), 1);
    bool placed = false;
    onNext<TfrmLocalEntregaClienteVestrane>(placed, [&](TfrmLocalEntregaClienteVestrane& formRef) {
        TfrmLocalEntregaClienteVestrane* form = &formRef;
        EXPECT_EQ(form->txtTaxa->text(), u"0,00"_s);
        form->txtEndereco->setFocus();
        QTest::keyClicks(form->txtEndereco, u"RUA DO SOL, 5"_s);
        key(form->txtEndereco, Qt::Key_Return);
        key(focused(), Qt::Key_Return);
        QTest::keyClicks(focused(), u"CENTRO"_s);
        key(focused(), Qt::Key_Return);
        ASSERT_EQ(focused(), form->txtData);
        key(form->txtData, Qt::Key_Home);
        QTest::keyClicks(form->txtData, today.toString(u"ddMMyyyy"_s));
        key(form->txtData, Qt::Key_Return);
        ASSERT_EQ(focused(), form->txtHora);
        key(form->txtHora, Qt::Key_Home);
        QTest::keyClicks(form->txtHora, u"2500"_s);
        enterTo(form->cbEntregador);
        QTest::keyClicks(form->cbEntregador, u"PAULO"_s);
        key(form->cbEntregador, Qt::Key_Return);
        ASSERT_EQ(focused(), form->txtTaxa);
        QTest::keyClicks(form->txtTaxa, u"7,50"_s);
        enterTo(form->btnOk);
        // the hour is none: refused, nothing written
        responder->clear();
        key(form->btnOk, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"Hora Inválida"_s});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(focused(), form->txtHora);
        EXPECT_EQ(value(u"SELECT COALESCE(EndEntrega, '') FROM Notven"_s).toString(), QString());
        form->txtHora->setFocus();
        key(form->txtHora, Qt::Key_Home);
        QTest::keyClicks(form->txtHora, u"1430"_s);
        enterTo(form->btnOk);
        key(form->btnOk, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    grid->setFocus();
    key(grid, Qt::Key_F9);
    EXPECT_TRUE(placed);
    const auto r = db::fetchOne(db(), u"SELECT EndEntrega, BaiEntrega, DataEntrega, HoraEntrega, IDEntregador, txEntrega FROM Notven"_s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(0).toString(), u"RUA DO SOL, 5"_s);
    EXPECT_EQ(r->value(1).toString(), u"CENTRO"_s);
    EXPECT_EQ(db::toDate(r->value(2)), today);
    EXPECT_EQ(r->value(3).toString(), u"14:30"_s);
    EXPECT_EQ(r->value(4).toString(), u"00003"_s);
    EXPECT_EQ(Money::fromDb(r->value(5)), Money::fromCents(750));
    EXPECT_EQ(auditRows(u"Ins. Local da Entrega na Nota de Venda: 000022;"_s + today.toString(u"dd/MM/yyyy"_s) + u";01"_s), 1);
}

// "C&lientes" opens the register WJXClienteTipoCadastro chooses: the retail
// register (0), the TDM one (1); with school registers (2) nothing opens and
// nothing is shown.
TEST_F(VestraneKeys, TheCustomersEntryOpensTheRegisterOfItsKind)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"MARIA"_s}});
    for (const auto& [kind, expected] : {std::pair{0, "TfrmClienteVAREJO"}, std::pair{1, "TfrmClienteTDM"}, std::pair{2, ""}}) {
        SCOPED_TRACE(kind);
        setParameter(u"WJXClienteTipoCadastro"_s, kind);
        QString opened;
        const QPointer<QTimer> watch = onNextModal([&](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        responder->clear();
        m_menu->menuAction(2001)->trigger();
        QTest::qWait(50);
        delete watch.data();
        EXPECT_EQ(opened.toStdString(), std::string(expected));
        EXPECT_EQ(responder->texts(), QStringList());
    }
}

namespace {

// The registers a clothing purchase note needs: the store's company, a
// supplier, an entry CFOP and a model with two sizes in the store, the
// second inactive ("*" before its size).
void purchaseRegisters(QSqlDatabase c)
{
    const auto row = [&c](const QString& table, const QVariantMap& values) { testrows::insert(c, table, values); };
    row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    row(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}, {u"NomFan"_s, u"SUL"_s},
                              {u"CGC"_s, u"11222333000181"_s}});
    db::exec(c, u"DELETE FROM Natureza WHERE CFOP = '1102'"_s);
    row(u"Natureza"_s, {{u"CFOP"_s, u"1102"_s}, {u"natureza"_s, u"COMPRA PARA COMERCIALIZACAO"_s}, {u"TIPO"_s, u"E"_s}});
    row(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    row(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
    row(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"ROUPAS"_s}});
    row(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"01"_s}, {u"Und"_s, u"PC"_s},
                      {u"Ncm"_s, u"61091000"_s}, {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}});
    row(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    for (const auto& [id, barcode, sizeText] : {std::tuple{"0000000001", "2001230000011", "P"}, std::tuple{"0000000002", "2001230000028", "*M"}}) {
        row(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(barcode)}, {u"Cod_Produto"_s, QString::fromLatin1(id)}, {u"Codlin"_s, u"000001"_s},
                          {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, QString::fromLatin1(sizeText)}});
        row(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, QString::fromLatin1(barcode)}, {u"Cod_Produto"_s, QString::fromLatin1(id)},
                         {u"Codlin"_s, u"000001"_s}, {u"Codmod"_s, u"000010"_s}, {u"Atual"_s, Money::fromUnits(1).toDb()},
                         {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(50).toDb()},
                         {u"Margem"_s, Money::fromUnits(150).toDb()}});
    }
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The line CAMISA (brand 0123, sector and department 01, as the catalogue
// registers give them) with its model R10 AZUL and the sizes given ("P",
// then "M"), each with a stock row in each store given holding the
// quantity given, bought at 20,00 and sold at 50,00 unless `stock` says
// otherwise; `product` adds columns to the sizes' rows.
void camisaLine(QSqlDatabase c, const QStringList& sizes, const QList<std::pair<QString, int>>& stores,
                const QVariantMap& product = {}, const QVariantMap& stock = {})
{
    const auto row = [&c](const QString& table, const QVariantMap& values) { testrows::insert(c, table, values); };
    row(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"0123"_s},
                      {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"NCM"_s, u"61091000"_s}});
    row(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    static const QStringList barcodes{u"2000000000015"_s, u"2000000000022"_s, u"2000000000039"_s};
    for (int i = 0; i < sizes.size(); ++i) {
        const QString id = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
        QVariantMap p{{u"Codprd"_s, barcodes.at(i)}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000010"_s},
                      {u"Codtam"_s, sizes.at(i)}};
        p.insert(product);
        row(u"Prodto"_s, p);
        for (const auto& [store, quantity] : stores) {
            QVariantMap e{{u"Codloj"_s, store}, {u"Codprd"_s, barcodes.at(i)}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                          {u"Codmod"_s, u"000010"_s}, {u"Codtam"_s, sizes.at(i)}, {u"Atual"_s, Money::fromUnits(quantity).toDb()},
                          {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}};
            e.insert(stock);
            row(u"Estoq"_s, e);
        }
    }
}


} // namespace

// The edition's purchase note from its list's Ins: a freight typed on a note
// without products gives zero percentages and the note value in two
// decimals, an ICMS ST value stays out of the note value; F3's item entry
// has no NCM box, starts its cost and sale at "0,0000", and Enter in
// "Venda" asks before writing the size, a No keeping the boxes; a size
// keyed by its internal code and marked inactive is refused as inactive.
TEST_F(VestraneKeys, ThePurchaseNotesTotalsAndItsItemEntryByKeys)
{
    purchaseRegisters(db());
    m_menu->menuAction(1006)->trigger();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(d().singleList(1006));
    ASSERT_TRUE(list);
    key(list->grListaNotas, Qt::Key_Insert);
    ASSERT_TRUE(list->editor) << responder->texts().join(u"|"_s).toStdString();
    TfrmNotasdeCompra* note = list->editor;
    activate(note->window());
    note->cbforn->setCurrentIndex(note->cbforn->findData(u"0007"_s));
    note->cbNatureza->setCurrentIndex(note->cbNatureza->findData(u"1102"_s));

    // the twelve instalment rows alike: no title nor value without a due date
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(note->edTVenc[i]->isReadOnly() && note->edVVenc[i]->isReadOnly()) << i;
    typeInto(note->edFrete, u"5"_s);
    key(note->edFrete, Qt::Key_Return);
    EXPECT_EQ(note->edPFrete->text(), u"0,00"_s);
    EXPECT_EQ(note->edPDescComercial->text(), u"0,00"_s);
    EXPECT_EQ(note->edFrete->text(), u"5,00"_s);
    EXPECT_EQ(note->edVlrnfi2->text(), u"5,00"_s);
    typeInto(note->edVSubst, u"7"_s);
    key(note->edVSubst, Qt::Key_Return);
    EXPECT_EQ(note->edVlrnfi2->text(), u"5,00"_s) << "the ICMS ST stays out of the note value";
    const QString number = note->lblNumnfi->text();

    bool seen = false;
    QStringList problems;
    auto watch = onNext<TfrmLancarItemNotaCompra>(seen, [&](TfrmLancarItemNotaCompra& entry) {
        if (entry.edCusto->text() != u"0,0000"_s || entry.edVenda->text() != u"0,0000"_s || entry.edMargem->text() != u"0,00"_s)
            problems << u"starts at "_s + entry.edCusto->text() + u' ' + entry.edMargem->text() + u' ' + entry.edVenda->text();
        if (entry.edNCM->isVisible())
            problems << u"an NCM box"_s;
        // the inactive size by its internal code
        typeInto(entry.edCodigo, u"2"_s);
        responder->clear();
        key(entry.edCodigo, Qt::Key_Return);
        if (responder->texts() != QStringList{purchaseentry::Inactive})
            problems << u"inactive: "_s + responder->texts().join(u"|"_s);
        if (entry.edCodigo->text() != u"2001230000028"_s)
            problems << u"inactive code shown as "_s + entry.edCodigo->text();
        // the active size by its internal code, Enter walking to "Venda"
        typeInto(entry.edCodigo, u"1"_s);
        key(entry.edCodigo, Qt::Key_Return);
        if (entry.edCodigo->text() != u"2001230000011"_s || entry.edCusto->text() != u"20,0000"_s || entry.edVenda->text() != u"50,0000"_s)
            problems << u"found as "_s + entry.edCodigo->text() + u' ' + entry.edCusto->text() + u' ' + entry.edVenda->text();
        QTest::keyClicks(focused(), u"3"_s);
        QStringList walked;
        for (int i = 0; i < 4 && focused() != entry.edVenda; ++i) {
            walked << focused()->objectName();
            key(focused(), Qt::Key_Return);
        }
        if (walked != QStringList{u"edQtd"_s, u"edCusto"_s, u"edMargem"_s})
            problems << u"walked "_s + walked.join(u","_s);
        // No keeps the boxes and writes nothing
        responder->clear();
        responder->no();
        key(entry.edVenda, Qt::Key_Return);
        if (responder->texts() != QStringList{purchaseentry::Question})
            problems << u"asked "_s + responder->texts().join(u"|"_s);
        if (entry.edQtd->text() != u"3"_s || entry.edMargem->text() != u"150,0000"_s || entry.written() != 0)
            problems << u"after No "_s + entry.edQtd->text() + u' ' + entry.edMargem->text();
        responder->yes();
        key(entry.edVenda, Qt::Key_Return);
        if (entry.written() != 1 || focused() != entry.edCodigo)
            problems << u"after Yes, focus on "_s + (focused() ? focused()->objectName() : QString());
        // the note's grid shows the line while the dialog stays open
        if (note->DBGrid0->rowCount() != 1)
            problems << u"the grid holds "_s + QString::number(note->DBGrid0->rowCount());
        key(entry.edCodigo, Qt::Key_Escape);
    });
    note->DBGrid0->setFocus();
    key(note->DBGrid0, Qt::Key_F3);
    EXPECT_TRUE(seen);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    ASSERT_EQ(note->DBGrid0->rowCount(), 1);
    EXPECT_EQ(note->edVlrtab->text(), u"60,00"_s);
    EXPECT_EQ(note->edVlrnfi->text(), u"65,00"_s);
    EXPECT_EQ(note->edPFrete->text(), u"8,33"_s);
    EXPECT_EQ(value(u"SELECT Ncm FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"61091000"_s) << "the line's NCM untouched";
    // "&Salvar" by Enter, the note in front again after its dialog
    activate(note->window());
    responder->clear();
    note->cmdsalvar->setFocus();
    ASSERT_EQ(focused(), note->cmdsalvar);
    key(note->cmdsalvar, Qt::Key_Return);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {number})), Money::fromUnits(65))
        << responder->texts().join(u"|"_s).toStdString();
    // a due date typed gives its row the title and the value; a plan of the
    // note value to the cent is saved
    auto* pages = note->findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == u"Resumo da Nota"_s)
            pages->setCurrentIndex(i);
    const QString due = QDate::currentDate().addDays(30).toString(u"ddMMyyyy"_s);
    note->edDVenc[0]->setFocus();
    QTest::keyClicks(note->edDVenc[0], due);
    key(note->edDVenc[0], Qt::Key_Return);
    EXPECT_EQ(note->edTVenc[0]->text(), number + u"/01"_s);
    EXPECT_FALSE(note->edVVenc[0]->isReadOnly());
    EXPECT_TRUE(note->edTVenc[1]->isReadOnly());
    typeInto(note->edVVenc[0], u"65"_s);
    note->edDVenc[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(note->edVVenc[0]->text(), u"65,0000"_s);
    responder->clear();
    activate(note->window());
    note->cmdsalvar->setFocus();
    key(note->cmdsalvar, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList());
    EXPECT_EQ(Money::fromDb(value(u"SELECT VVenc1 FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {number})), Money::fromUnits(65));

    // another workstation confirms the note while F3's entry is open: Enter
    // in "Venda" closes the entry and writes nothing
    bool again = false;
    QStringList closed;
    auto watchAgain = onNext<TfrmLancarItemNotaCompra>(again, [&](TfrmLancarItemNotaCompra& entry) {
        typeInto(entry.edCodigo, u"1"_s);
        key(entry.edCodigo, Qt::Key_Return);
        sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ? AND Status = 3"_s, {number});
        entry.edVenda->setFocus();
        responder->clear();
        key(entry.edVenda, Qt::Key_Return);
        closed = responder->texts();
        if (entry.isVisible()) {
            closed << u"still open"_s;
            entry.reject();
        }
    });
    activate(note->window());
    note->DBGrid0->setFocus();
    key(note->DBGrid0, Qt::Key_F3);
    EXPECT_TRUE(again);
    EXPECT_EQ(closed, QStringList{purchase::texts::Locked});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Status = 3"_s, {number}).toInt(), 1);
    note->close();
    QCoreApplication::processEvents();
}

// The edition's filter on a workstation writing dates month first: "DATA"
// unticked opens the period to "12/31/2050", which the filter takes, so a
// note issued two years ago is listed; reopened, "DATA" stays unticked.
TEST_F(VestraneKeys, ThePurchaseNotesFilterOpensItsPeriodMonthFirst)
{
    purchaseRegisters(db());
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    const QDateTime old = QDate::currentDate().addYears(-2).startOfDay();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000070"_s}, {u"Dtanfi"_s, old}, {u"Dtaent"_s, old}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"Codcli"_s, u"0007"_s}, {u"Codope"_s, u"1102"_s}});
    m_menu->menuAction(1006)->trigger();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(d().singleList(1006));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->grListaNotas->rowCount(), 0);
    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        QStringList problems;
        auto watch = onNext<TfrmFiltroNotasdeCompra>(seen, [&](TfrmFiltroNotasdeCompra& f) {
            if (f.chkEmissao->isChecked() != (round == 0))
                problems << u"DATA ticked: "_s + (f.chkEmissao->isChecked() ? u"yes"_s : u"no"_s);
            if (round == 0) {
                f.chkEmissao->setFocus();
                key(f.chkEmissao, Qt::Key_Space);
            }
            if (f.edFim->text() != u"12/31/2050"_s)
                problems << u"ends "_s + f.edFim->text();
            responder->clear();
            key(focused(), Qt::Key_O, Qt::AltModifier);
            if (!responder->texts().isEmpty())
                problems << responder->texts().join(u"|"_s);
            if (f.isVisible()) {
                problems << u"still open"_s;
                f.reject();
            }
        });
        list->grListaNotas->setFocus();
        key(list->grListaNotas, Qt::Key_F6);
        EXPECT_TRUE(seen);
        EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "") << "round " << round;
        EXPECT_EQ(list->grListaNotas->rowCount(), 1) << "round " << round;
    }
}

// The products list's F5: "PESQUISA DE PRODUTOS" walked by Enter from the
// bar code to the colour, whose Enter lists the products of the part typed
// (an inactive model left out), the second row chosen by Down and Enter,
// and the register opens on its line, model and size; Esc in the grid
// opens nothing.
TEST_F(VestraneKeys, TheProductSearchOpensTheRegisterOnTheRowChosen)
{
    catalogueRegisters();
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"0123"_s},
                            {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000002"_s}, {u"Nomlin"_s, u"CALCA"_s}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"0123"_s},
                            {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"NCM"_s, u"61091000"_s}});
    const QList<std::tuple<QString, QString, QString, QString>> models{
        {u"000010"_s, u"000001"_s, u"R10"_s, u"AZUL"_s}, {u"000011"_s, u"000001"_s, u"R11"_s, u"VERDE"_s},
        {u"000012"_s, u"000001"_s, u"*R12"_s, u"PRETA"_s}, {u"000013"_s, u"000002"_s, u"C13"_s, u"AZUL"_s}};
    int n = 0;
    for (const auto& [model, line, reference, colour] : models) {
        insertRow(u"Modelo"_s, {{u"Codmod"_s, model}, {u"Codlin"_s, line}, {u"Reffab"_s, reference}, {u"Descor"_s, colour}});
        for (const QString& size : {u"P"_s, u"M"_s}) {
            ++n;
            const QString id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
            const QString barcode = u"20"_s + id + u"0"_s;
            insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, line}, {u"CodMod"_s, model},
                                    {u"Codtam"_s, size}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, line},
                                   {u"Codmod"_s, model}, {u"Codtam"_s, size}, {u"Atual"_s, Money().toDb()},
                                   {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}});
        }
    }
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    for (int round = 0; round < 2; ++round) {
        bool searched = false, registered = false;
        QStringList problems;
        QString chosenReference, chosenSize;
        auto watch = onNext<QDialog>(searched, [&](QDialog& search) {
            if (QString::fromLatin1(search.metaObject()->className()) != u"TfrmPesquisaProduto"_s) {
                problems << QString::fromLatin1(search.metaObject()->className());
                search.reject();
                return;
            }
            auto* barcode = search.findChild<QLineEdit*>(u"edBarras"_s);
            auto* description = search.findChild<QLineEdit*>(u"edDescricao"_s);
            auto* colour = search.findChild<QLineEdit*>(u"edCor"_s);
            auto* grid = search.findChild<QTableWidget*>(u"DBGrid1"_s);
            if (focused() != barcode)
                problems << u"starts in "_s + (focused() ? focused()->objectName() : QString());
            key(barcode, Qt::Key_Return);
            QTest::keyClicks(focused(), u"cam"_s);
            if (focused() != description)
                problems << u"description not second"_s;
            key(focused(), Qt::Key_Return);
            key(focused(), Qt::Key_Return);
            if (focused() != colour)
                problems << u"colour not fourth"_s;
            key(colour, Qt::Key_Return);
            if (focused() != grid)
                problems << u"the grid not focused"_s;
            // CAMISA's two active models, two sizes each
            if (grid->rowCount() != 4)
                problems << u"rows: "_s + QString::number(grid->rowCount());
            if (round == 1) {
                key(grid, Qt::Key_Escape);
                return;
            }
            key(grid, Qt::Key_Down);
            chosenReference = grid->item(grid->currentRow(), 2)->text();
            chosenSize = grid->item(grid->currentRow(), 4)->text();
            onNext<TfrmCadProdutoVestrane>(registered, [&](TfrmCadProdutoVestrane& form) {
                UnaskedWindows unasked(&form);
                if (form.txtDesc->text() != u"CAMISA"_s)
                    problems << u"register on "_s + form.txtDesc->text();
                const int m = form.dbgmodelo3->currentRow();
                if (m < 0 || form.dbgmodelo3->item(m, 0)->text() != chosenReference)
                    problems << u"model row "_s + QString::number(m);
                const int s = form.dbgProdto3->currentRow();
                if (s < 0 || form.dbgProdto3->item(s, 0)->text() != chosenSize)
                    problems << u"size row "_s + QString::number(s);
                form.close();
            });
            key(grid, Qt::Key_Return);
        });
        list->grid()->setFocus();
        key(list->grid(), Qt::Key_F5);
        EXPECT_TRUE(searched);
        EXPECT_EQ(registered, round == 0);
        EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "") << "round " << round;
    }
}

// "Saldo Estoque" from the edition's menu: the dialog starts in "PRODUTO"
// with no store chosen; OK on a filter that finds nothing says so; with
// every store the layout names "TODAS AS EMPRESAS DO GRUPO" and sums a
// size's stock over the stores; a store chosen by keys prints its code and
// trade name and only its rows.
TEST_F(VestraneKeys, TheStockBalanceFromTheMenuListsEveryStoreOrTheOneChosen)
{
    catalogueRegisters();
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}, {u"NomFan"_s, u"SUL"_s}});
    camisaLine(db(), {u"P"_s}, {{u"01"_s, 3}, {u"02"_s, 4}});
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList texts, shown;
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->show();
            setup->rgTipo->button(3)->setChecked(true);
            setup->btnOK->click();
        } else if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d)) {
            texts = textsOf(preview->document());
        }
    };
    const bool opened = fromMenu<TfrmdlgRelEstoque>(1203, [&](TfrmdlgRelEstoque& w) {
        activate(&w);
        EXPECT_EQ(focused(), w.txtLinha);
        EXPECT_EQ(w.cbLojas->currentIndex(), -1);
        const auto ok = [&] {
            responder->clear();
            shown.clear();
            // the dialog in front again after the print set-up and the preview
            activate(&w);
            key(focused() ? focused() : &w, Qt::Key_O, Qt::AltModifier);
        };
        QTest::keyClicks(w.txtLinha, u"CALCA"_s);
        ok();
        EXPECT_EQ(responder->texts(), QStringList{u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s});
        w.txtLinha->setFocus();
        w.txtLinha->clear();
        ok();
        // the print type, then the printer, then the layout on it
        EXPECT_EQ(shown, (QStringList{u"TfrmSetupPrint"_s, u"TfrmSelecionaImpressora"_s, u"TfrmRelEstoqueVestrane"_s}))
            << responder->texts().join(u"|"_s).toStdString();
        EXPECT_TRUE(texts.contains(u"PRODUTOS COM SALDO EM ESTOQUE"_s)) << texts.join(u"|"_s).toStdString();
        EXPECT_TRUE(texts.contains(u"TODAS AS EMPRESAS DO GRUPO"_s)) << texts.join(u"|"_s).toStdString();
        EXPECT_TRUE(texts.contains(u"7"_s)) << texts.join(u"|"_s).toStdString();
        // the second store by keys
        w.cbPorLoja->setFocus();
        key(w.cbPorLoja, Qt::Key_Space);
        w.cbLojas->setFocus();
        QTest::keyClicks(w.cbLojas, u"PRAIA"_s);
        ASSERT_EQ(w.cbLojas->currentData().toString(), u"0002"_s);
        ok();
        EXPECT_TRUE(texts.contains(u"02-PRAIA"_s)) << texts.join(u"|"_s).toStdString();
        EXPECT_TRUE(texts.contains(u"4"_s)) << texts.join(u"|"_s).toStdString();
        EXPECT_FALSE(texts.contains(u"7"_s));
    });
    EXPECT_TRUE(opened);
}

// The products list's F3 menu: each stock report asks for the printer
// first and previews its layout on it; on an empty list the report says
// nothing was found.
TEST_F(VestraneKeys, TheProductListsReportsAskForThePrinterFirst)
{
    catalogueRegisters();
    camisaLine(db(), {u"P"_s}, {{u"01"_s, 2}});
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList shown;
    pickers::shower() = [&](QDialog& d) { shown << d.objectName(); };
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    // the report of the menu's nth entry, chosen by keys
    const auto report = [&](int downs) {
        shown.clear();
        responder->clear();
        QTimer::singleShot(50, [downs] {
            QWidget* menu = QApplication::activePopupWidget();
            if (!menu)
                return;
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        list->grid()->setFocus();
        key(list->grid(), Qt::Key_F3);
        QCoreApplication::processEvents();
    };
    report(1);   // "Relatório de Estoque Padrão"
    EXPECT_EQ(shown, (QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmrelProdutosPaisagem"_s}));
    report(4);   // "Relatório de Estoque de Produtos em Grade"
    EXPECT_EQ(shown, (QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmRelEstoqueGrade"_s}));
    // an empty list
    sql(u"UPDATE Linhas SET Nomlin = '*CAMISA'"_s);
    list->rules().Atualiza_Consulta();
    report(1);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(responder->texts(), QStringList{u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s});
}

// "Tabela de Preços" with the table by grade (model 3): OK asks for the
// printer, then previews one line per model with its sale price; a filter
// that finds nothing says so.
TEST_F(VestraneKeys, ThePriceTableByGradeAsksForThePrinterFirst)
{
    catalogueRegisters();
    setParameter(u"GeralModeloRelatorioTabeladePrecos"_s, 3);
    camisaLine(db(), {u"P"_s, u"M"_s}, {{u"01"_s, 2}}, {{u"Dtaatu"_s, QDate::currentDate().startOfDay()}});
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList shown, texts;
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d))
            texts = textsOf(preview->document());
    };
    const bool opened = fromMenu<TfrmdlgRelTabelaPrecos>(1201, [&](TfrmdlgRelTabelaPrecos& w) {
        activate(&w);
        const auto ok = [&] {
            responder->clear();
            shown.clear();
            texts.clear();
            activate(&w);
            w.btnOk->setFocus();
            key(w.btnOk, Qt::Key_Return);
        };
        w.txtLinha->setFocus();
        QTest::keyClicks(w.txtLinha, u"CALCA"_s);
        ok();
        EXPECT_EQ(responder->texts(), QStringList{u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s});
        EXPECT_EQ(shown, QStringList());
        w.txtLinha->setFocus();
        w.txtLinha->clear();
        ok();
        EXPECT_EQ(shown, (QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmrelTabelaPrecosVestrane"_s}))
            << responder->texts().join(u"|"_s).toStdString();
        EXPECT_EQ(texts.count(u"CAMISA R10 AZUL - R10 ( MARCA )"_s), 1) << texts.join(u"|"_s).toStdString();
    });
    EXPECT_TRUE(opened);
}

// The purchase-orders list's F3 in the edition: "Por Empresa" without a
// company is refused before anything is read, the focus on the company;
// "Geral" lists the day's orders on the printer asked for first.
TEST_F(VestraneKeys, ThePurchaseOrdersReportChecksItsChoicesAndAsksForThePrinter)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}, {u"NomFan"_s, u"SUL"_s}});
    insertRow(u"tbPedidos01"_s, {{u"Numped"_s, u"000001"_s}, {u"Codemp"_s, u"0001"_s}, {u"CodForn"_s, u"0007"_s},
                                 {u"Dtaped"_s, QDate::currentDate().startOfDay()}, {u"DtaPrev"_s, QDate::currentDate().startOfDay()},
                                 {u"Vlrped"_s, Money::fromUnits(90).toDb()}});
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList shown;
    pickers::shower() = [&](QDialog& d) { shown << d.objectName(); };
    bool seen = false;
    QStringList problems;
    // the entry "Pedidos de Compra" is untagged: it opens screen 11
    const bool opened = openScreen<TfrmListaPedidosCompra>(11, [&](TfrmListaPedidosCompra& list) {
        activate(&list);
        auto watch = onNext<TfrmDlgRelPedidosCompra>(seen, [&](TfrmDlgRelPedidosCompra& d) {
            d.rbEmpresa->setFocus();
            key(d.rbEmpresa, Qt::Key_Space);
            responder->clear();
            d.cbEmpresa->setCurrentIndex(-1);
            key(focused(), Qt::Key_O, Qt::AltModifier);
            if (responder->texts() != QStringList{u"Selecione uma Empresa!"_s})
                problems << u"company: "_s + responder->texts().join(u"|"_s);
            if (focused() != d.cbEmpresa)
                problems << u"focus on "_s + (focused() ? focused()->objectName() : QString());
            if (!shown.isEmpty())
                problems << u"shown "_s + shown.join(u","_s);
            d.rbGeral->setFocus();
            key(d.rbGeral, Qt::Key_Space);
            key(focused(), Qt::Key_O, Qt::AltModifier);
            if (shown != QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmrelPedidosCompraGeral"_s})
                problems << u"shown "_s + shown.join(u","_s) + u" "_s + responder->texts().join(u"|"_s);
            d.reject();
        });
        list.grid->setFocus();
        key(list.grid, Qt::Key_F3);
    });
    EXPECT_TRUE(opened) << responder->texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(seen);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// INS in the edition's purchase note: the note is saved and numbered, the
// picker lists the store's active sizes by the filters typed (Enter walks
// the boxes; only Enter in "Data Cadastro" lists), Enter on the row chosen
// asks the purchase's question and adds that size, the plan is emptied.
TEST_F(VestraneKeys, ThePurchaseNotesInsertPicksASizeFromTheCatalogue)
{
    purchaseRegisters(db());
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2001230000035"_s}, {u"Cod_Produto"_s, u"0000000003"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, u"G"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"2001230000035"_s}, {u"Cod_Produto"_s, u"0000000003"_s},
                           {u"Codlin"_s, u"000001"_s}, {u"Codmod"_s, u"000010"_s}, {u"Atual"_s, Money().toDb()},
                           {u"PrecoCompra"_s, Money::fromUnits(22).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(55).toDb()}});
    m_menu->menuAction(1006)->trigger();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(d().singleList(1006));
    ASSERT_TRUE(list);
    key(list->grListaNotas, Qt::Key_Insert);
    ASSERT_TRUE(list->editor);
    TfrmNotasdeCompra* note = list->editor;
    activate(note->window());
    note->cbforn->setCurrentIndex(note->cbforn->findData(u"0007"_s));
    note->cbNatureza->setCurrentIndex(note->cbNatureza->findData(u"1102"_s));
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList problems;
    pickers::shower() = [&](QDialog& d) {
        auto* picker = qobject_cast<TfrmFiltroItensCadastrados*>(&d);
        if (!picker) {
            problems << d.objectName();
            return;
        }
        picker->show();
        activate(picker);
        picker->txtLinha->setFocus();
        QTest::keyClicks(picker->txtLinha, u"CAM"_s);
        key(picker->txtLinha, Qt::Key_Return);
        if (picker->grid->rowCount() != 0)
            problems << u"Enter in the description listed"_s;
        picker->txtTamanho->setFocus();
        key(picker->txtTamanho, Qt::Key_Return);
        picker->dtCadastro->setFocus();
        key(picker->dtCadastro, Qt::Key_Return);
        // G then P, by size: the inactive M is left out
        if (picker->grid->rowCount() != 2) {
            problems << u"listed "_s + QString::number(picker->grid->rowCount());
            return;
        }
        key(picker->grid, Qt::Key_Down);
        const QString chosen = picker->grid->item(picker->grid->currentRow(), 0)->text();
        if (chosen != u"0000000001"_s)
            problems << u"chosen "_s + chosen;
        responder->clear();
        responder->yes();
        key(picker->grid, Qt::Key_Return);
        if (responder->texts() != QStringList{u"Deseja realmente Inserir este Item na Compra?"_s})
            problems << u"asked "_s + responder->texts().join(u"|"_s);
        key(picker->grid, Qt::Key_Escape);
    };
    note->DBGrid0->setFocus();
    key(note->DBGrid0, Qt::Key_Insert);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    ASSERT_EQ(note->DBGrid0->rowCount(), 1);
    EXPECT_EQ(note->DBGrid0->item(0, TfrmNotasdeCompra::ColCodigo)->text(), u"2001230000011"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {note->lblNumnfi->text()}).toInt(), 1);
    note->close();
    QCoreApplication::processEvents();
}

// F7 of the products list: the line's stock per store; INS there inserts
// the line into a store typed as "2" (written "02"), one stock row per size
// at the prices typed, and stays open for another store; a store that
// already stocks the line is refused with the focus back on the store.
TEST_F(VestraneKeys, TheStockPerStoreInsertsTheLineIntoAStoreByKeys)
{
    catalogueRegisters();
    camisaLine(db(), {u"P"_s, u"M"_s}, {{u"01"_s, 2}});
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    bool listed = false, inserting = false;
    QStringList problems;
    auto watch = onNext<TfrmExibeVariosPrecos>(listed, [&](TfrmExibeVariosPrecos& prices) {
        if (prices.grid()->rowCount() != 1)
            problems << u"stores listed "_s + QString::number(prices.grid()->rowCount());
        onNext<TfrmInserirEstoqProduto>(inserting, [&](TfrmInserirEstoqProduto& form) {
            if (form.lbTitulo->text() != u"INSERINDO PRODUTO"_s)
                problems << u"title "_s + form.lbTitulo->text();
            if (focused() != form.edLoja)
                problems << u"starts in "_s + (focused() ? focused()->objectName() : QString());
            // the first store already has the line
            QTest::keyClicks(form.edLoja, u"1"_s);
            responder->clear();
            key(form.edLoja, Qt::Key_Return);
            if (!responder->lastText().startsWith(u"OPERAÇÃO NÃO PODE SER REALIZADA COM ESTA LOJA,"_s))
                problems << u"store 1: "_s + responder->texts().join(u"|"_s);
            if (focused() != form.edLoja)
                problems << u"focus after the refusal on "_s + (focused() ? focused()->objectName() : QString());
            form.edLoja->selectAll();
            QTest::keyClicks(form.edLoja, u"2"_s);
            key(form.edLoja, Qt::Key_Return);
            if (form.edLoja->text() != u"02"_s)
                problems << u"store written "_s + form.edLoja->text();
            typeInto(form.edCompra, u"30"_s);
            key(form.edCompra, Qt::Key_Return);
            typeInto(form.edMargem, u"100"_s);
            key(form.edMargem, Qt::Key_Return);
            if (form.edVenda->text() != u"60,00"_s)
                problems << u"sale "_s + form.edVenda->text();
            key(form.edVenda, Qt::Key_Return);
            if (!form.isVisible() || focused() != form.edLoja)
                problems << u"the form closed or left the store"_s;
            key(form.edLoja, Qt::Key_Escape);
        });
        prices.grid()->setFocus();
        key(prices.grid(), Qt::Key_Insert);
        if (prices.grid()->rowCount() != 2)
            problems << u"stores after the insert "_s + QString::number(prices.grid()->rowCount());
        key(prices.grid(), Qt::Key_Escape);
    });
    list->grid()->setFocus();
    key(list->grid(), Qt::Key_F7);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(inserting);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codloj = '02' AND Atual = 0 AND PrecoVenda = ?"_s, {Money::fromUnits(60).toDb()}).toInt(), 2);
}

// F10 of the stock per store: the model's price adjustment opens with the
// row's prices (the wholesale margin in four decimals), a "." typed becomes
// ",", the margin left gives the sale price, a discount that is no number
// is refused, and "&OK" writes every size of the model with its audit line.
TEST_F(VestraneKeys, ThePriceAdjustmentFromTheStockPerStoreWritesEverySize)
{
    catalogueRegisters();
    camisaLine(db(), {u"P"_s, u"M"_s}, {{u"01"_s, 2}}, {{u"NCM"_s, u"61091000"_s}},
               {{u"PrecoCompra"_s, Money::fromUnits(30).toDb()}, {u"PrecoVenda2"_s, Money::fromUnits(40).toDb()}});
    TfrmListaProdutos* list = productList();
    ASSERT_NE(list, nullptr);
    bool listed = false, adjusting = false;
    QStringList problems;
    auto watch = onNext<TfrmExibeVariosPrecos>(listed, [&](TfrmExibeVariosPrecos& prices) {
        onNext<vestrane::TfrmAjustedePreco>(adjusting, [&](vestrane::TfrmAjustedePreco& form) {
            if (form.edPVenda->text() != u"50,0000"_s || form.edMAtacado->text() != u"33,3333"_s)
                problems << u"opens with "_s + form.edPVenda->text() + u' ' + form.edMAtacado->text();
            if (focused() != form.edPCompra)
                problems << u"starts in "_s + (focused() ? focused()->objectName() : QString());
            form.edPCompra->selectAll();
            QTest::keyClicks(form.edPCompra, u"32.5"_s);
            if (form.edPCompra->text() != u"32,5"_s)
                problems << u"typed "_s + form.edPCompra->text();
            key(form.edPCompra, Qt::Key_Return);
            typeInto(form.edmargem, u"100"_s);
            key(form.edmargem, Qt::Key_Return);
            if (form.edPVenda->text() != u"65,0000"_s)
                problems << u"sale "_s + form.edPVenda->text();
            typeInto(form.edPDescMax, u"1,2,3"_s);
            responder->clear();
            form.edPDescPad->setFocus();
            QCoreApplication::processEvents();
            if (responder->texts() != QStringList{u"Valor de Desconto Máximo Inválido!!!"_s} || focused() != form.edPDescMax)
                problems << u"discount: "_s + responder->texts().join(u"|"_s);
            typeInto(form.edPDescMax, u"10"_s);
            form.btnSalvar->setFocus();
            key(form.btnSalvar, Qt::Key_Return);
            if (form.isVisible()) {
                problems << u"still open: "_s + responder->texts().join(u"|"_s);
                form.reject();
            }
        });
        prices.grid()->setFocus();
        key(prices.grid(), Qt::Key_F10);
        key(prices.grid(), Qt::Key_Escape);
    });
    list->grid()->setFocus();
    key(list->grid(), Qt::Key_F7);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(adjusting);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codmod = '000010' AND PrecoVenda = ? AND PrecoCompra = ?"_s,
                    {Money::fromUnits(65).toDb(), Money::fromRatio(325, 10).toDb()})
                  .toInt(),
              2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alterando Preço Modelo:000010; PrcCompra:%'"_s).toInt(), 1);
}
