/*
 * Runs the register of clothing lines, their models and their sizes. The header edits a line, from
 * cmdnlClick or cmdeClick until cmdslClick or cmdclClick, with inserting and editing as its state.
 * The grade page has a grid and a panel for models and another pair for sizes. The grids only
 * mirror datasets held by TDmProd: a catalogue call loads them, then showModels or showSizes
 * redraws, so that order matters after each write. eventFilter carries the keys and the focus
 * exits, and queues the checks that may send the focus back. The panels' modes sit in runState(),
 * outside the window.
 */
#include "clothing/ui/TfrmCadProdutoVestrane.h"

#include "clothing/ui/TfrmAjustedePrecoVestrane.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/catalogue/ui/TfrmExibeUndProdutos.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/TFrmInfPrecos.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/TWinini.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "clothing/ui/TfrmCadastrarVariosTamanhos.h"
#include "clothing/ui/TfrmProdutoKit.h"
#include "core/Money.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/ui/NucleoWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The panels' modes and the size being altered, kept for the program's run.
struct RunState {
    QString ModoModelo, ModoProduto, CodBarraOriginal, CodProdutoOriginal;
};
RunState& runState()
{
    // Built on the first call and shared by every instance of the window, unlike the Private
    // struct, which each window has for itself.
    static RunState s;
    return s;
}

const QString kBrand = u"VOCÊ PRECISA SELECIONAR UMA MARCA VÁLIDA"_s;
const QString kDepartment = u"VOCÊ PRECISA SELECIONAR UM DEPARTAMENTO VÁLIDO"_s;
const QString kSector = u"VOCÊ PRECISA SELECIONAR UM GRUPO VÁLIDO"_s;
const QString kUnit = u"VOCÊ PRECISA INFORMAR UMA UNIDADE VÁLIDA"_s;
const QString kNcmEmpty = u"VOCÊ PRECISA INFORMAR UM NCM VÁLIDO"_s;
const QString kNcmUnknown = u"CÓDIGO NCM INVÁLIDO. VOCÊ PRECISA INFORMAR O UM NCM VÁLIDO"_s;
const QString kPhoto = u"VOCÊ PRECISA SELECIONAR UM CAMINHO VÁLIDO PARA FOTO DA LINHA"_s;
const QString kBelowAllowed = u"ATENÇÃO\r\n\r\nVALOR ABAIXO DO PERMITIDO. POR FAVOR CORRIGA O MESMO\r\n\r\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s;
// the largest price a box takes
const Money kLargest = Money::fromUnits(789000000);

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Makes a box that turns typing into capitals. textEdited is sent for the user's edits and not for
// setText, so the setText in the handler does not call it again, and text loaded from a row keeps
// its case. The cursor is put back because setText moves it to the end: a letter typed after the
// first character of a word leaves the cursor at 2, not behind the word.
QLineEdit* upper(QWidget* parent, const QString& name, int length)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
    });
    return e;
}

// A read-only list in which one whole row is selected. The callers fill it in the order of their
// rows and later use the grid's row number as the index into those rows, so sorting the grid on
// its own would make it point at the wrong record.
QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// Decodes the file to decide, so a path that exists but holds no readable image counts as no
// picture, just like a blank one.
bool pictureLoads(const QString& path) { return !path.trimmed().isEmpty() && !QImage(path).isNull(); }

// A null column is taken as zero in this helper and the two after it, so the box shows an amount
// and does not stay blank.
QString money2(const QVariant& v) { return (v.isNull() ? Money() : Money::fromDb(v)).format(u"##0.00"); }
QString rate(const QVariant& v) { return (v.isNull() ? Money() : Money::fromDb(v)).format(u"##0.##"); }
QString whole(const QVariant& v) { return (v.isNull() ? Money() : Money::fromDb(v)).format(u"##0"); }
// Blank and unreadable text both become zero here. Where the two must be told apart, as for the
// prices, checkPrice has to look at the text first.
Money valueOf(const QLineEdit* e) { return Money::parseOr(e->text().trimmed(), Money()); }

// The price formation of a size, from its row of the size list.
PriceFormationValues priceFormationOf(const QSqlRecord& r)
{
    // QSqlRecord gives an invalid variant for a column the row does not have, and that counts as
    // null, so a missing column ends as zero like a null one.
    const auto m = [&](const char* f) {
        const QVariant v = r.value(QString::fromLatin1(f));
        return v.isNull() ? Money() : Money::fromDb(v);
    };
    PriceFormationValues p;
    p.purchasePrice = m("PrecoCompra");
    p.incentive = m("Incentivo");
    p.commercialDiscount = m("DescComercial");
    p.icmsCredit = m("CredIcms");
    p.icmsAnticipation = m("AntIcms");
    p.inventoryPrice = m("PrecoInventario");
    p.freight = m("Frete");
    p.acquisitionPrice = m("PrecoAquisicao");
    p.icms = m("Icms");
    p.iss = m("Iss");
    p.ipi = m("Ipi");
    p.pis = m("Pis");
    p.cofins = m("Cofins");
    p.irpj = m("Irpj");
    p.csll = m("Cssl");
    p.cardCost = m("CustoCartao");
    p.profit = m("Lucro");
    p.priceWithoutProfit = m("PrecoSemLucro");
    p.priceWithProfit = m("PrecoComLucro");
    p.salePrice = m("PrecoVenda");
    p.markup = m("Margem");
    p.commission = m("Comissao");
    // The names part ways here: freightSt comes from the SubsIcms column, and surcharge a few
    // lines below from DescMaximo.
    p.freightSt = m("SubsIcms");
    p.financialCost = m("CFinanceiro");
    p.administrativeCost = m("CAdministrativo");
    p.surcharge = m("DescMaximo");
    return p;
}

} // namespace

// The four services are held by reference and belong to the caller, so they must outlive the
// window. The struct itself is deleted in the window's destructor.
struct TfrmCadProdutoVestrane::Private {
    TNucleo& nucleo;
    TdtmProduto& produto;
    TDmProd& dmProd;
    TdtmSistema& log;
    ClothingCatalogue catalogue;
    bool quietExits = false;  // a check moves the focus itself: leaving a box checks nothing
    // Never set together with editing: each place that sets one of them clears the other or first
    // makes sure it is not set. With both false the line is only being shown, and leaving a header
    // box refuses nothing.
    bool inserting = false;   // the line row is being inserted
    bool editing = false;     // the line row is being edited
    // During an insertion it already holds the next free code although no row has it yet;
    // cmdslClick replaces it with the code the save returns.
    QString line;             // the line shown (its code)
    // Keyed by object name. Captions could not serve, as "CST" and "Margem" occur more than once
    // in the panel.
    QMap<QString, QLineEdit*> sizeFields;
    QStatusBar* status = nullptr;
    Private(TNucleo& n, TdtmProduto& p, TDmProd& m, TdtmSistema& l) : nucleo(n), produto(p), dmProd(m), log(l), catalogue(n, p, m, l) {}
};

TfrmCadProdutoVestrane::TfrmCadProdutoVestrane(TNucleo& nucleo, TdtmProduto& produto, TDmProd& dmProd, TdtmSistema& log,
                                               QWidget* parent)
    : QDialog(parent), d(new Private(nucleo, produto, dmProd, log))
{
    setObjectName(u"frmCadProdutoVestrane"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Child dialogs built on the stack are run through this function, so it can be replaced where
    // exec() must not block. The dialog is destroyed soon after the call returns, and a
    // replacement must not keep the reference.
    showModal = [](QDialog& dialog) { dialog.exec(); };
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), u"Imagens (*.jpg *.jpeg *.bmp *.png)"_s);
    };
    auto* root = new QVBoxLayout(this);
    buildHeader(root);
    pages = new QTabWidget(this);
    // technical specification: the photo and the usage text
    auto* spec = new QWidget(pages);
    spec->setObjectName(u"tsAplicacao"_s);
    auto* specLayout = new QGridLayout(spec);
    specLayout->addWidget(new QLabel(u"Imagem do Produto"_s, spec), 0, 0);
    FotoLinha = new QLabel(spec);
    FotoLinha->setObjectName(u"FotoLinha"_s);
    FotoLinha->setFixedSize(220, 220);
    FotoLinha->setFrameShape(QFrame::Box);
    FotoLinha->setScaledContents(true);
    specLayout->addWidget(FotoLinha, 1, 0, 1, 2);
    localfotoLinha = new QLineEdit(spec);
    localfotoLinha->setObjectName(u"localfotoLinha"_s);
    localfotoLinha->setMaxLength(250);
    specLayout->addWidget(localfotoLinha, 2, 0);
    auto* btnImagem = new QPushButton(u"..."_s, spec);
    btnImagem->setObjectName(u"btnImagem"_s);
    connect(btnImagem, &QPushButton::clicked, this, &TfrmCadProdutoVestrane::btnImagemClick);
    specLayout->addWidget(btnImagem, 2, 1);
    specLayout->addWidget(new QLabel(u"Descritivo de Uso do Produto"_s, spec), 0, 2);
    edtAplicacao = new QTextEdit(spec);
    edtAplicacao->setObjectName(u"edtAplicacao"_s);
    specLayout->addWidget(edtAplicacao, 1, 2, 2, 1);
    pages->addTab(spec, u"Especificações Técnicas"_s);
    // consult
    auto* consult = new QWidget(pages);
    consult->setObjectName(u"tsConsulta"_s);
    auto* cl = new QGridLayout(consult);
    txtCod_Produto = upper(consult, u"txtCod_Produto"_s, 20);
    txtLinha = upper(consult, u"txtLinha"_s, 60);
    txtRef = upper(consult, u"txtRef"_s, 60);
    txtMarca = upper(consult, u"txtMarca"_s, 60);
    int col = 0;
    for (auto [caption, box] : {std::pair{u"Código  Prod."_s, txtCod_Produto}, std::pair{u"Produto"_s, txtLinha},
                                std::pair{u"Referência"_s, txtRef}, std::pair{u"Marca"_s, txtMarca}}) {
        cl->addWidget(new QLabel(caption, consult), 0, col);
        cl->addWidget(box, 1, col++);
        box->installEventFilter(this);
    }
    dbgprodutos = listGrid(consult, u"dbgprodutos"_s, {u"Linha"_s, u"Descrição"_s, u"Código"_s});
    dbgprodutos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgprodutos->installEventFilter(this);
    // A double click does the same as Enter on the row.
    connect(dbgprodutos, &QTableWidget::cellDoubleClicked, this, [this] { LocalizaProdutoCadastrado(); });
    cl->addWidget(dbgprodutos, 2, 0, 1, 4);
    pages->addTab(consult, u"Consulta"_s);
    // The third page, which showEvent selects as index 2; adding or moving a tab before it means
    // changing that number.
    pages->addTab(buildGradePage(), u"Grade"_s);
    root->addWidget(pages, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const char* name, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    cmdnl = button(u"&Nova Linha"_s, "cmdnl", [this] { cmdnlClick(); });
    cmde = button(u"E&ditar"_s, "cmde", [this] { cmdeClick(); });
    cmdSL = button(u"&Confirmar"_s, "cmdSL", [this] { cmdslClick(); });
    cmdCl = button(u"C&ancelar"_s, "cmdCl", [this] { cmdclClick(); });
    cmdel = button(u"&Excluir"_s, "cmdel", [this] { cmdelClick(); });
    cmdfechar = button(u"&Fechar"_s, "cmdfechar", [this] { close(); });
    cmdSL->setEnabled(false);
    cmdCl->setEnabled(false);
    root->addLayout(buttons);
    d->status = new QStatusBar(this);
    root->addWidget(d->status);
    nucleoui::ShowFormInStatusBar(nucleo, d->status, this);
    resize(942, 584);
}

TfrmCadProdutoVestrane::~TfrmCadProdutoVestrane() { delete d; }

void TfrmCadProdutoVestrane::buildHeader(QVBoxLayout* root)
{
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(u"Linha"_s, this), 0, 0);
    lblcodlin = new QLabel(this);
    lblcodlin->setObjectName(u"lblcodlin"_s);
    QFont f = lblcodlin->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    lblcodlin->setFont(f);
    lblcodlin->setStyleSheet(u"color: red"_s);
    header->addWidget(lblcodlin, 1, 0);
    txtDesc = upper(this, u"txtDesc"_s, 60);
    edNCM = upper(this, u"edNCM"_s, 8);
    edCEST = new QLineEdit(this);
    edCEST->setObjectName(u"edCEST"_s);
    edCEST->setMaxLength(7);
    cbbUnd = new QComboBox(this);
    cbbUnd->setObjectName(u"cbbUnd"_s);
    cbmarca = new QComboBox(this);
    cbmarca->setObjectName(u"cbmarca"_s);
    cbseg = new QComboBox(this);
    cbseg->setObjectName(u"cbseg"_s);
    cbgrupo = new QComboBox(this);
    cbgrupo->setObjectName(u"cbgrupo"_s);
    auto* sbNCM = new QPushButton(u"..."_s, this);
    sbNCM->setObjectName(u"sbNCM"_s);
    // a picker: Tab and F4 reach it, a box's Enter never presses it
    sbNCM->setFocusPolicy(Qt::NoFocus);
    connect(sbNCM, &QPushButton::clicked, this, [this] {
        TfrmListaNCM list(d->nucleo, this);
        showModal(list);
        // The focus goes to the box whether or not a code was chosen. A chosen code is only typed
        // in for the user: its CEST is looked up, and the code checked, when the box is left.
        edNCM->setFocus();
        if (!list.chosenNcm().isEmpty())
            edNCM->setText(list.chosenNcm());
    });
    const auto dots = [this](const char* name, void (TfrmCadProdutoVestrane::*slot)()) {
        auto* b = new QPushButton(u"..."_s, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* sbMarca = dots("sbMarca", &TfrmCadProdutoVestrane::sbMarcaClick);
    QPushButton* sbDepto = dots("sbDepto", &TfrmCadProdutoVestrane::sbDeptoClick);
    QPushButton* sbSetor = dots("sbSetor", &TfrmCadProdutoVestrane::sbSetorClick);
    int col = 1;
    for (auto [caption, w] : {std::pair<QString, QWidget*>{u"*Descrição"_s, txtDesc}, {u"*NCM"_s, edNCM}, {QString(), sbNCM},
                              {u"CEST"_s, edCEST}, {u"*Und."_s, cbbUnd}, {u"*Marca"_s, cbmarca}, {QString(), sbMarca},
                              {u"*Departamento"_s, cbseg}, {QString(), sbDepto}, {u"*Setor"_s, cbgrupo}, {QString(), sbSetor}}) {
        header->addWidget(new QLabel(caption, this), 0, col);
        header->addWidget(w, 1, col++);
        // The filter sees the focus exits and the Enter key of the header's fields; a field added
        // without it would skip its checks and leave Enter to the dialog's default button.
        w->installEventFilter(this);
    }
    header->setColumnStretch(1, 3);
    root->addLayout(header);
}

QWidget* TfrmCadProdutoVestrane::buildGradePage()
{
    auto* page = new QWidget(pages);
    page->setObjectName(u"tsGrade"_s);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel(u"INS - Ins. Modelo   F2 - Editar Modelo   F3 - Ins. Grade\nDEL - Inativar Modelo   F10 - Alterar Preço"_s, page));
    dbgmodelo3 = listGrid(page, u"dbgmodelo3"_s, {u"Modelo / Referência"_s, u"Cor"_s, u"Material"_s});
    dbgmodelo3->setColumnWidth(0, 200);
    dbgmodelo3->setColumnWidth(1, 150);
    dbgmodelo3->setColumnWidth(2, 146);
    dbgmodelo3->installEventFilter(this);
    // The row number is the model's index in sp_PesqModelo. A row of -1, sent when the grid loses
    // its current cell, is ignored, and so is the row that is already the current model, since its
    // sizes need no second load.
    connect(dbgmodelo3, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row != d->dmProd.currentModel()) {
            d->dmProd.sp_PesqModeloAfterScroll(row);
            showSizes();
        }
    });
    l->addWidget(dbgmodelo3, 1);

    PModelo = new QWidget(page);
    PModelo->setObjectName(u"PModelo"_s);
    auto* pm = new QGridLayout(PModelo);
    lblModelo = new QLabel(u"CADASTRO  DE MODELOS"_s, PModelo);
    pm->addWidget(lblModelo, 0, 0, 1, 6);
    edReffab = upper(PModelo, u"edReffab"_s, 60);
    edCor = upper(PModelo, u"edCor"_s, 30);
    edMaterial = upper(PModelo, u"edMaterial"_s, 60);
    edPublico = upper(PModelo, u"edPublico"_s, 30);
    int col = 0;
    for (auto [caption, box] : {std::pair{u"*Referência (Cód. Fabricante)"_s, edReffab}, std::pair{u"Cor"_s, edCor},
                                std::pair{u"Detalhes do Modelo (Material)"_s, edMaterial}, std::pair{u"Público Alvo"_s, edPublico}}) {
        pm->addWidget(new QLabel(caption, PModelo), 1, col);
        pm->addWidget(box, 2, col++);
        box->installEventFilter(this);
    }
    auto* save = new QPushButton(u"&Salvar"_s, PModelo);
    save->setObjectName(u"btnSalvarModelo"_s);
    connect(save, &QPushButton::clicked, this, &TfrmCadProdutoVestrane::btnSalvarModeloClick);
    auto* closeModel = new QPushButton(u"Fechar"_s, PModelo);
    closeModel->setObjectName(u"btnFecharModelo"_s);
    connect(closeModel, &QPushButton::clicked, this, [this] { closePanel(PModelo); });
    pm->addWidget(save, 2, 4);
    pm->addWidget(closeModel, 2, 5);
    formkeys::panelLetters(PModelo);
    l->addWidget(PModelo);

    l->addWidget(new QLabel(u"INS - Inserir   DEL - Inativar   F2 - Editar\nF7 - Preço Por Loja   F8 - Kit   F9 - Unidades"_s, page));
    dbgProdto3 = listGrid(page, u"dbgProdto3"_s,
                          {u"Tamanho"_s, u"Cód.Barras"_s, u"Compra"_s, u"Venda"_s, u"Atacado"_s, u"Atual"_s, u"Data"_s});
    for (auto [c, w] : {std::pair{0, 100}, {1, 96}, {2, 50}, {3, 50}, {4, 50}, {5, 40}, {6, 100}})
        dbgProdto3->setColumnWidth(c, w);
    dbgProdto3->installEventFilter(this);
    l->addWidget(dbgProdto3, 1);
    l->addWidget(buildSizePanel());
    return page;
}

QWidget* TfrmCadProdutoVestrane::buildSizePanel()
{
    Pcodprd = new QWidget(this);
    Pcodprd->setObjectName(u"Pcodprd"_s);
    auto* g = new QGridLayout(Pcodprd);
    lblProdto = new QLabel(u"CADASTRO  DE  PRODUTOS"_s, Pcodprd);
    g->addWidget(lblProdto, 0, 0, 1, 10);
    struct F {
        const char* caption;
        const char* name;
        int length;
    };
    // The order gives the place: ten boxes to a line, each line taking a caption row and a box row
    // under the title. "BC(%)" has i = 12, so its caption goes to row 1 + (12 / 10) * 2 = 3,
    // column 2, and its box to row 4. The second string becomes both the object name and the key
    // in sizeFields; eventFilter compares against it, so a renamed box must be renamed there too.
    const F fields[] = {{"Característica", "edTamanho", 30}, {"Código", "EDCodProduto", 10}, {"Barras", "EdCodBarra", 20},
                        {"Orig.", "CSTOrigem", 1}, {"Compra", "edPCompra", 16}, {"Margem", "edMargem", 10},
                        {"Venda", "edPVenda", 16}, {"Desc.Max.", "DescMax", 10}, {"Margem", "edMAtacado", 10},
                        {"Atacado", "edPAtacado", 16}, {"CST", "CSTIcms", 2}, {"Icms", "Icms", 8},
                        {"BC(%)", "edtRedbase", 6}, {"II", "II", 8}, {"CST", "CSTIpi", 2}, {"Ipi", "Ipi", 8},
                        {"CST", "CSTPis", 2}, {"Pis", "Pis", 8}, {"CST", "CSTCofins", 2}, {"Cofins", "Cofins", 8},
                        {"CSOSN", "Csosn", 4}, {"NCM", "edNCM2", 8}, {"CEST", "edCEST2", 8}, {"Fração", "edFracao", 4},
                        {"Mín.", "edEstMinimo", 4}, {"Máx.", "edEstmaximo", 4}, {"Localização", "Localizacao", 20}};
    int i = 0;
    for (const F& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        // Only the size's name is forced to capitals; the other boxes take codes and numbers as
        // typed.
        QLineEdit* e = name == u"edTamanho" ? upper(Pcodprd, name, f.length) : new QLineEdit(Pcodprd);
        e->setObjectName(name);
        e->setMaxLength(f.length);
        const int row = 1 + (i / 10) * 2, col = i % 10;
        g->addWidget(new QLabel(QString::fromUtf8(f.caption), Pcodprd), row, col);
        if (name == u"edMargem" || name == u"edNCM2") {
            // the price formation and the NCM list beside their boxes
            auto* cell = new QHBoxLayout;
            cell->setSpacing(2);
            cell->addWidget(e, 1);
            auto* b = new QPushButton(u"..."_s, Pcodprd);
            b->setObjectName(name == u"edMargem" ? u"sbMargem"_s : u"sbNCM2"_s);
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedWidth(24);
            if (name == u"edMargem")
                connect(b, &QPushButton::clicked, this, &TfrmCadProdutoVestrane::sbMargemClick);
            else
                connect(b, &QPushButton::clicked, this, [this] {
                    TfrmListaNCM list(d->nucleo, this);
                    showModal(list);
                    sizeField(u"edNCM2"_s)->setFocus();
                    if (!list.chosenNcm().isEmpty())
                        sizeField(u"edNCM2"_s)->setText(list.chosenNcm());
                });
            cell->addWidget(b);
            g->addLayout(cell, row + 1, col);
        } else {
            g->addWidget(e, row + 1, col);
        }
        e->installEventFilter(this);
        d->sizeFields.insert(name, e);
        ++i;
    }
    // The user cannot type here. The box gets its text from btnGerarCodigoClick for a new size, or
    // from the row when a size is altered.
    d->sizeFields.value(u"EDCodProduto"_s)->setReadOnly(true);
    d->sizeFields.value(u"EDCodProduto"_s)->setEnabled(false);
    cbFracionado = new QCheckBox(u"Fracionado"_s, Pcodprd);
    cbServico = new QCheckBox(u"Preço Variável"_s, Pcodprd);
    cbPromocao = new QCheckBox(u"Promoção"_s, Pcodprd);
    ckbKits = new QCheckBox(u"Kit"_s, Pcodprd);
    auto* flags = new QHBoxLayout;
    for (auto [c, name] : {std::pair{cbFracionado, "cbFracionado"}, {cbServico, "cbServico"}, {cbPromocao, "cbPromocao"}, {ckbKits, "ckbKits"}}) {
        c->setObjectName(QString::fromLatin1(name));
        // Enter moves on from a mark as from a box
        c->installEventFilter(this);
        flags->addWidget(c);
    }
    auto* code = new QPushButton(u"&Código"_s, Pcodprd);
    code->setObjectName(u"btnGerarCodigo"_s);
    connect(code, &QPushButton::clicked, this, &TfrmCadProdutoVestrane::btnGerarCodigoClick);
    auto* save = new QPushButton(u"&Salvar"_s, Pcodprd);
    save->setObjectName(u"btSalvaProdto"_s);
    connect(save, &QPushButton::clicked, this, &TfrmCadProdutoVestrane::btSalvaProdtoClick);
    auto* closeSize = new QPushButton(u"Fechar"_s, Pcodprd);
    closeSize->setObjectName(u"btnFechar"_s);
    connect(closeSize, &QPushButton::clicked, this, [this] { closePanel(Pcodprd); });
    flags->addStretch(1);
    flags->addWidget(code);
    flags->addWidget(save);
    flags->addWidget(closeSize);
    // The 27 boxes fill rows 1 to 6, which leaves row 7 for the marks and buttons. Up to 30 boxes
    // fit before this number has to move.
    g->addLayout(flags, 7, 0, 1, 10);
    // "&Código" and "&Salvar" answer their letters while the panel stands
    formkeys::panelLetters(Pcodprd);
    return Pcodprd;
}

// Gives null for a name that is not in the panel. The callers with fixed names rely on
// buildSizePanel having made the box; eventFilter compares the result with the watched object, so
// null simply means that it is not a size box.
QLineEdit* TfrmCadProdutoVestrane::sizeField(const QString& name) const { return d->sizeFields.value(name); }

QString TfrmCadProdutoVestrane::lineCode() const { return d->line; }

void TfrmCadProdutoVestrane::loadLookups()
{
    const auto fill = [](QComboBox* box, const Dataset& set, const QString& key, const QString& text) {
        // The chosen key, not the position, is remembered, because rows may have come or gone
        // since the list was last filled.
        const QString keep = box->currentData().toString();
        box->clear();
        box->addItem(QString(), QString());
        for (int r = 0; r < set.RecordCount(); ++r)
            box->addItem(set.value(r, text).toString(), set.value(r, key).toString());
        // findData gives -1 for a key that is no longer in the list, and max turns it into 0, the
        // empty entry that stands for no choice. checkChoice later refuses that entry.
        box->setCurrentIndex(std::max(0, box->findData(keep)));
    };
    for (const char* name : {"QGrupo", "qrMarcas", "sqlsegmento"})
        d->dmProd.dataset(QString::fromLatin1(name)).Open();
    fill(cbmarca, d->dmProd.dataset(u"qrMarcas"_s), u"codmar"_s, u"descri"_s);
    fill(cbseg, d->dmProd.dataset(u"sqlsegmento"_s), u"codseg"_s, u"nomseg"_s);
    fill(cbgrupo, d->dmProd.dataset(u"QGrupo"_s), u"CODGRP"_s, u"DESGRP"_s);
    d->produto.OpenTaxUnits();
    const QString unit = cbbUnd->currentData().toString();
    cbbUnd->clear();
    // The same refill as above, done by hand because the units come as a list of records. The
    // unit's code is both the text and the key.
    cbbUnd->addItem(QString(), QString());
    for (const QSqlRecord& r : d->produto.qryUndTrib())
        cbbUnd->addItem(r.value(u"Und"_s).toString(), r.value(u"Und"_s).toString());
    cbbUnd->setCurrentIndex(std::max(0, cbbUnd->findData(unit)));
}

void TfrmCadProdutoVestrane::showLine(int row)
{
    const Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
    // A row outside the dataset gives empty text for each field, so showLine(-1) clears the
    // header, and so does RecordCount() - 1 on an empty table.
    const auto v = [&](const char* f) { return row >= 0 && row < lines.RecordCount() ? lines.value(row, QString::fromLatin1(f)).toString() : QString(); };
    // Showing a row also makes it the window's current line: the saving, the audit texts and the
    // model loads all go by d->line from here on. The CEST box is not among the fields filled
    // here; fillCest derives it from the NCM.
    d->line = v("Codlin");
    lblcodlin->setText(d->line);
    txtDesc->setText(v("Nomlin"));
    edNCM->setText(v("NCM"));
    const auto choose = [](QComboBox* box, const QString& key) { box->setCurrentIndex(std::max(0, box->findData(key))); };
    choose(cbbUnd, v("Und"));
    choose(cbmarca, v("Codmar"));
    choose(cbseg, v("Codseg"));
    choose(cbgrupo, v("Codgrp"));
    localfotoLinha->setText(v("LocalFotoLinha"));
    edtAplicacao->setPlainText(v("obsLinha"));
    // A blank or unreadable path gives a null pixmap, which empties the frame, so the photo of the
    // line shown before does not stay.
    FotoLinha->setPixmap(QPixmap(localfotoLinha->text()));
}

void TfrmCadProdutoVestrane::Editar_Linha(const QString& line)
{
    Habilitar(true);
    // the lists first, so the line's brand, department, sector and unit are chosen in them
    loadLookups();
    Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
    if (!lines.Active())
        lines.Open();
    // When no row has the code, the header and d->line stay as they were.
    for (int r = 0; r < lines.RecordCount(); ++r)
        if (lines.value(r, u"Codlin"_s).toString() == line) {
            showLine(r);
            break;
        }
}

// Switches between editing a line and moving among lines: what one state enables the other
// disables. The two grids go with the fields, so their INS, DEL and function keys work only while
// a line is open for editing, as a disabled widget receives no key presses.
void TfrmCadProdutoVestrane::Habilitar(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtDesc, cbmarca, cbseg, cbgrupo, cbbUnd, edNCM, edCEST, localfotoLinha,
                                                      edtAplicacao, findChild<QPushButton*>(u"btnImagem"_s), cmdSL, cmdCl,
                                                      dbgProdto3, dbgmodelo3})
        w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdnl, cmde, cmdel, cmdfechar})
        w->setEnabled(!on);
}

// An NCM with no CEST empties the box, so the code found for the previous NCM is not carried over
// to the new one.
void TfrmCadProdutoVestrane::fillCest(const QString& ncm)
{
    if (!ncm.trimmed().isEmpty() && d->produto.HasCestForNcm(ncm))
        edCEST->setText(d->produto.FindCestForNcm(ncm));
    else
        edCEST->clear();
}

void TfrmCadProdutoVestrane::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    dbgmodelo3->setVisible(true);
    dbgProdto3->setVisible(true);
    // Everything starts locked with both panels hidden. The call at the end of this method,
    // cmdeClick or cmdnlClick, is what opens the fields again.
    Habilitar(false);
    Pcodprd->hide();
    PModelo->hide();
    loadLookups();
    // The models have to be loaded before positionOnFound can look for foundModel among them.
    if (!d->line.isEmpty() || AbrirEmEdicao) {
        d->catalogue.OpenLineModelsAt(d->line, QString(), QString());
        showModels();
        positionOnFound();
    }
    // Without wholesale prices, the two boxes of the size panel and the grid's fifth column are
    // hidden together, so no value is left visible that the user cannot edit.
    const bool wholesale = d->nucleo.parametro().GetAtivaAtacado();
    for (const char* name : {"edMAtacado", "edPAtacado"})
        sizeField(QString::fromLatin1(name))->setVisible(wholesale);
    dbgProdto3->setColumnWidth(4, wholesale ? 50 : 0);
    dbgProdto3->setColumnHidden(4, !wholesale);
    pages->setCurrentIndex(2);
    fillCest(edNCM->text());
    // An opening for alteration keeps the line that was set beforehand. Any other opening starts a
    // new line, and cmdnlClick then replaces d->line with a fresh code.
    if (AbrirEmEdicao)
        cmdeClick();
    else
        cmdnlClick();
}

void TfrmCadProdutoVestrane::closeEvent(QCloseEvent* e)
{
    // The datasets belong to the data module and outlast the window. loadLookups opens the two
    // lists again, and the methods that need tblinha after a new showing open it if it is not
    // active.
    d->dmProd.dataset(u"tblinha"_s).Close();
    d->dmProd.dataset(u"QGrupo"_s).Close();
    d->dmProd.dataset(u"qrMarcas"_s).Close();
    QDialog::closeEvent(e);
}

void TfrmCadProdutoVestrane::showModels()
{
    const Dataset& models = d->dmProd.dataset(u"sp_PesqModelo"_s);
    // Replacing the rows and choosing the current one would send currentCellChanged in the middle
    // of the refill and load sizes for passing rows. With the signals held back, the sizes are
    // drawn once by the showSizes call at the end.
    const QSignalBlocker block(dbgmodelo3);
    dbgmodelo3->setRowCount(models.RecordCount());
    for (int r = 0; r < models.RecordCount(); ++r) {
        dbgmodelo3->setItem(r, 0, new QTableWidgetItem(models.value(r, u"Reffab"_s).toString()));
        dbgmodelo3->setItem(r, 1, new QTableWidgetItem(models.value(r, u"Descor"_s).toString()));
        dbgmodelo3->setItem(r, 2, new QTableWidgetItem(models.value(r, u"DesMaterial"_s).toString()));
    }
    if (d->dmProd.currentModel() >= 0)
        dbgmodelo3->setCurrentCell(d->dmProd.currentModel(), 0);
    showSizes();
}

void TfrmCadProdutoVestrane::showSizes()
{
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    // With the dataset closed or no current model the count is 0, which empties the grid and does
    // not leave the sizes of another model on show.
    const int n = sizes.Active() && d->dmProd.currentModel() >= 0 ? sizes.RecordCount() : 0;
    dbgProdto3->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const auto cell = [&](int c, const QString& text, bool number = false) {
            auto* item = new QTableWidgetItem(text);
            if (number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgProdto3->setItem(r, c, item);
        };
        cell(0, sizes.value(r, u"Codtam"_s).toString());
        cell(1, sizes.value(r, u"Codprd"_s).toString());
        // the prices as every list shows an amount
        const auto price = [&](const QString& field) {
            const QVariant v = sizes.value(r, field);
            return inputboxes::formatAmount(v.isNull() ? Money() : Money::fromDb(v));
        };
        cell(2, price(u"PrecoCompra"_s), true);
        cell(3, price(u"PrecoVenda"_s), true);
        cell(4, price(u"PrecoVenda2"_s), true);
        cell(5, rate(sizes.value(r, u"Atual"_s)), true);
        cell(6, sizes.value(r, u"Dtaatu"_s).toDateTime().toString(u"dd/MM/yyyy"_s));
    }
    // The last size becomes the current one, so the grid's keys have a row to act on and a new
    // size takes its starting prices from it. Callers that want another row choose it after this
    // call, as positionOnFound does.
    if (n > 0)
        dbgProdto3->setCurrentCell(n - 1, 0);
}

void TfrmCadProdutoVestrane::positionOnFound()
{
    // the model, then the size, that the products list's search found
    if (!foundModel.isEmpty()) {
        const Dataset& models = d->dmProd.dataset(u"sp_PesqModelo"_s);
        for (int r = 0; r < models.RecordCount(); ++r)
            if (models.value(r, u"CodMod"_s).toString() == foundModel) {
                // Makes the row the current model in the data module without touching the grid;
                // showModels below brings the grid in line.
                d->dmProd.sp_PesqModeloAfterScroll(r);
                break;
            }
    }
    // Loads the sizes of the model that is now current, and must come before showModels, which
    // draws them. With no current model the code passed is empty.
    d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), d->nucleo.parametro().GetIdEstoqueAcabado());
    showModels();
    if (foundBarcode.isEmpty())
        return;
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    // Both limits are needed: showSizes leaves the grid empty when no model is current, even if
    // the dataset holds rows.
    for (int r = 0; r < dbgProdto3->rowCount() && r < sizes.RecordCount(); ++r)
        if (sizes.value(r, u"Codprd"_s).toString() == foundBarcode) {
            dbgProdto3->setCurrentCell(r, 0);
            break;
        }
}

QString TfrmCadProdutoVestrane::currentModelValue(const QString& field) const
{
    // Without a current model the answer is an empty string, which the callers use as their test
    // for nothing chosen.
    const int row = d->dmProd.currentModel();
    return row >= 0 ? d->dmProd.dataset(u"sp_PesqModelo"_s).value(row, field).toString() : QString();
}

void TfrmCadProdutoVestrane::Altera_Preco_Prodto()
{
    // the model's current size with its stock row in the store (its first one when none is chosen)
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    if (d->dmProd.currentModel() < 0 || !sizes.Active() || sizes.RecordCount() == 0)
        return;
    // A current row outside the dataset falls back to 0. The row mainly serves to name the model
    // and supply the starting values, since the dialog saves per model and not per size.
    const int row = dbgProdto3->currentRow() >= 0 && dbgProdto3->currentRow() < sizes.RecordCount() ? dbgProdto3->currentRow() : 0;
    // A copy of the record, so filling in CodMod below does not change the dataset.
    QSqlRecord source = sizes.rows().at(row);
    const int model = source.indexOf(u"CodMod"_s);
    // The dialog takes the model to save from this column alone, so an empty one is filled with
    // the code of the model chosen in the grid.
    if (model >= 0 && source.value(model).toString().isEmpty())
        source.setValue(model, currentModelValue(u"CodMod"_s));
    vestrane::TfrmAjustedePreco form(d->nucleo, source, 0, this);
    if (showModal)
        showModal(form);
    else
        form.exec();
    // Loaded again after every closing, cancelled or not, because showModal reports no result.
    d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), d->nucleo.parametro().GetIdEstoqueAcabado());
    showSizes();
}

QString TfrmCadProdutoVestrane::currentSizeValue(const QString& field) const
{
    const int row = dbgProdto3->currentRow();
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    return row >= 0 && row < sizes.RecordCount() ? sizes.value(row, field).toString() : QString();
}

void TfrmCadProdutoVestrane::audit(const QString& text)
{
    d->log.WriteSystemLog(login::session().systemName, d->nucleo.GetUserName(), text);
}

bool TfrmCadProdutoVestrane::right(const QString& key, bool refusalBox)
{
    // refusalBox is handed on as it is. startSizeAlteration passes false because it only asks
    // which boxes to grey out, which is no action to refuse.
    return d->nucleo.conexao().CheckAccessRight(key, ProgramValues::instance().profileCode, refusalBox);
}

void TfrmCadProdutoVestrane::focusNext(QWidget* from)
{
    // the next field as every window walks them (the "..." pickers passed
    // over); from a panel's last box, the panel's own "&Salvar"
    QWidget* panel = from->parentWidget() == PModelo || from->parentWidget() == Pcodprd ? from->parentWidget() : nullptr;
    // Both no next field and one outside the panel count as the panel's end. Enter in the last box
    // therefore only moves to the save button; nothing is saved until that button is pressed.
    QWidget* next = formkeys::nextField(from);
    if (panel && (!next || !panel->isAncestorOf(next)))
        next = panel->findChild<QPushButton*>(panel == PModelo ? u"btnSalvarModelo"_s : u"btSalvaProdto"_s);
    if (next)
        formkeys::focusField(next);
}

void TfrmCadProdutoVestrane::closePanel(QWidget* panel)
{
    // "Fechar" and Esc: the panel hidden, nothing saved, the focus back in its grid
    panel->hide();
    (panel == Pcodprd ? dbgProdto3 : dbgmodelo3)->setFocus();
}

// ---------------------------------------------------------------- the line

void TfrmCadProdutoVestrane::cmdnlClick()
{
    Habilitar(true);
    d->inserting = true;
    d->editing = false;
    // Clears the header and, with it, d->line, so the new code has to be set after this call and
    // not before.
    showLine(-1);
    d->line = d->catalogue.NextLineCodeText();
    lblcodlin->setText(d->line);
    // Opened for the new code and then for an empty model, so the models and sizes of the line
    // shown before leave the grids.
    d->catalogue.OpenLineModelsAt(d->line, QString(), QString());
    d->catalogue.OpenModelProductsInStore(QString(), d->nucleo.parametro().GetIdEstoqueAcabado());
    showModels();
    // Habilitar(true) has just enabled both grids. They are closed again because the line has no
    // row yet and a model needs one; Enter in the sector box reopens them after a successful save.
    dbgmodelo3->setEnabled(false);
    dbgProdto3->setEnabled(false);
    txtDesc->setFocus();
}

void TfrmCadProdutoVestrane::cmdeClick()
{
    // With no line shown there is nothing to edit, and the window stays in the state it was in.
    if (d->line.isEmpty())
        return;
    Habilitar(true);
    d->editing = true;
    d->inserting = false;
    txtDesc->setFocus();
}

bool TfrmCadProdutoVestrane::checkChoice(QComboBox* box, const QString& message)
{
    // The first entry of each list has an empty key, so leaving it selected counts as no choice.
    if (!box->currentData().toString().trimmed().isEmpty())
        return true;
    prompts::warning(message);
    box->setFocus();
    return false;
}

bool TfrmCadProdutoVestrane::Valida_Linha()
{
    // The warnings and setFocus calls below make boxes lose the focus. The flag keeps those exits
    // from queuing checks of their own, and the rollback restores its former value on return.
    const QScopedValueRollback quiet(d->quietExits, true);
    bool ok = checkChoice(cbmarca, kBrand);
    // checkChoice stands before && ok so that it runs even after a failure; the other way round,
    // the first missing choice would hide the rest. With brand and unit both missing the user gets
    // two warnings, and of these two boxes the unit has the focus last.
    ok = checkChoice(cbseg, kDepartment) && ok;
    ok = checkChoice(cbgrupo, kSector) && ok;
    ok = checkChoice(cbbUnd, kUnit) && ok;
    if (edNCM->text().trimmed().isEmpty()) {
        prompts::warning(kNcmEmpty);
        edNCM->setFocus();
        ok = false;
    }
    if (!d->produto.IsNcmRegistered(edNCM->text().trimmed())) {
        d->nucleo.msn().ShowInfo(kNcmUnknown);
        edNCM->setFocus();
        ok = false;
    }
    // The photo is mandatory: a blank path, or a file that does not decode, refuses the line.
    if (pictureLoads(localfotoLinha->text())) {
        FotoLinha->setPixmap(QPixmap(localfotoLinha->text()));
        d->catalogue.SaveLineSpecification(d->line, localfotoLinha->text(), edtAplicacao->toPlainText());
        audit(u"Ins. Foto na Linha: "_s + d->line);
    } else {
        prompts::warning(kPhoto);
        localfotoLinha->setFocus();
        ok = false;
    }
    return ok;
}

// Returns true only when the line was written. The Enter handling of the sector box relies on this
// to decide whether the model panel may open.
bool TfrmCadProdutoVestrane::cmdslClick()
{
    // Whatever is not an insertion is saved as an alteration, so the header checks count the line
    // as being edited.
    if (!d->inserting)
        d->editing = true;
    if (!Valida_Linha())
        return false;
    ClothingCatalogue::Line l;
    l.code = d->line;
    l.name = txtDesc->text().trimmed();
    l.ncm = edNCM->text().trimmed();
    l.unit = cbbUnd->currentData().toString();
    l.brand = cbmarca->currentData().toString();
    l.department = cbseg->currentData().toString();
    l.sector = cbgrupo->currentData().toString();
    l.photoPath = localfotoLinha->text().trimmed();
    l.usage = edtAplicacao->toPlainText();
    Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
    if (d->inserting) {
        // The code returned by SaveLine replaces the one shown since cmdnlClick.
        d->line = d->catalogue.SaveLine(l, true);
        lines.Close();
        lines.Open();
        // The dataset was closed and reopened to bring in the new row, and its last row is taken
        // as the new line; showLine sets d->line from it before the audit text is built.
        showLine(lines.RecordCount() - 1);
        audit(u"Cadastrando nova linha: "_s + d->line + u" - "_s + l.name);
    } else {
        d->catalogue.SaveLine(l, false);
        // An altered line also passes its classification and tax codes on. The CEST travels only
        // by this call, since it is not among the fields put into l.
        d->catalogue.PropagateLineFiscalAndClass(d->line, edCEST->text().trimmed(), l.ncm, l.department, l.brand, l.sector);
        audit(u"Alterando Linha: "_s + d->line + u" - "_s + l.name);
        lines.Open();
    }
    if (!l.photoPath.isEmpty() && pictureLoads(l.photoPath)) {
        d->catalogue.SaveLineSpecification(d->line, l.photoPath, l.usage);
        audit(u"Ins. Foto na Linha: "_s + d->line);
    }
    // A name starting with an asterisk marks the line as inactive, which gets an audit entry of
    // its own besides the one for the save.
    if (l.name.startsWith(u'*'))
        audit(u"Inativando Linha: "_s + d->line + u" - "_s + l.name);
    // Cleared before Habilitar disables the boxes: a focused box loses the focus when it is
    // disabled, and with a flag still set that would count as leaving it and could start a check.
    d->inserting = d->editing = false;
    loadLookups();
    Habilitar(false);
    return true;
}

void TfrmCadProdutoVestrane::cmdclClick()
{
    // Remembered first, because the next line clears the flag that tells a new line from an edited
    // one.
    const bool wasInserting = d->inserting;
    d->inserting = d->editing = false;
    if (wasInserting) {
        Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
        if (!lines.Active())
            lines.Open();
        // The abandoned new line has no row, so the last stored line is shown in its place. With
        // an empty table the index is -1 and the header is cleared.
        showLine(lines.RecordCount() - 1);
        d->catalogue.OpenLineModelsAt(d->line, QString(), QString());
        showModels();
    }
    Habilitar(false);
}

void TfrmCadProdutoVestrane::cmdelClick()
{
    if (d->line.isEmpty())
        return;
    // A line that still has models is turned down before the user is asked to confirm anything.
    if (d->dmProd.dataset(u"sp_PesqModelo"_s).RecordCount() > 0) {
        prompts::info(u"Impossível Exclusão. Há Dados Relacionados em Outras Tabelas!"_s);
        return;
    }
    if (!prompts::confirm(u"Deseja Realmente Excluir esta Linha de Produto?"_s, QString(), false))
        return;
    // DeleteLine has the last word: when it returns false the line is still shown, and the user
    // gets the same message as for existing models.
    if (!d->catalogue.DeleteLine(d->line)) {
        prompts::info(u"Impossível Exclusão. Há Dados Relacionados em Outras Tabelas!"_s);
        return;
    }
    Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
    lines.Open();
    showLine(lines.RecordCount() - 1);
    d->catalogue.OpenLineModelsAt(d->line, QString(), QString());
    showModels();
}

void TfrmCadProdutoVestrane::reloadAuxiliaryLists(QComboBox* focus)
{
    // Closed first, so that loadLookups opens them anew after the auxiliary window may have added
    // or renamed entries. The choices already made survive, because each box is set again by its
    // key.
    d->dmProd.dataset(u"QGrupo"_s).Close();
    d->dmProd.dataset(u"qrMarcas"_s).Close();
    d->dmProd.dataset(u"sqlsegmento"_s).Close();
    loadLookups();
    focus->setFocus();
}

void TfrmCadProdutoVestrane::sbMarcaClick()
{
    // Without a function set here no window opens, and the lists are merely reloaded.
    if (openScreen)
        openScreen(68);
    reloadAuxiliaryLists(cbmarca);
}

void TfrmCadProdutoVestrane::sbDeptoClick()
{
    // This list has a page of its own among the auxiliary registers, and only that page is
    // offered; the sector button does the same with its page.
    ShowAuxiliaryPages(d->nucleo, {Tfrmcadauxiliares::Page::Departments}, Tfrmcadauxiliares::Page::Departments, this);
    reloadAuxiliaryLists(cbseg);
}

void TfrmCadProdutoVestrane::sbSetorClick()
{
    ShowAuxiliaryPages(d->nucleo, {Tfrmcadauxiliares::Page::Sections}, Tfrmcadauxiliares::Page::Sections, this);
    reloadAuxiliaryLists(cbgrupo);
}

bool TfrmCadProdutoVestrane::edNCMExit()
{
    // Set here as well as in the queued call of eventFilter, so the check is quiet whoever calls
    // it.
    const QScopedValueRollback quiet(d->quietExits, true);
    const QString ncm = edNCM->text().trimmed();
    // The CEST follows the box's text before the code is judged, so it matches the NCM on show
    // even when that NCM is refused.
    fillCest(ncm);
    bool ok = true;
    if (ncm.isEmpty()) {
        prompts::warning(kNcmEmpty);
        ok = false;
    }
    if (!d->produto.IsNcmRegistered(ncm)) {
        d->nucleo.msn().ShowInfo(kNcmUnknown);
        ok = false;
    }
    if (!ok)
        edNCM->setFocus();
    return ok;
}

void TfrmCadProdutoVestrane::btnImagemClick()
{
    // Picking a photo counts as a change to the line unless the line is a new one.
    if (!d->inserting)
        d->editing = true;
    const QString path = choosePicture ? choosePicture() : QString();
    // A cancelled choice gives an empty path, which fails this test like an unreadable file, and
    // the current photo stays.
    if (!pictureLoads(path))
        return;
    FotoLinha->setPixmap(QPixmap(path));
    // Only the path is put in the form; it is stored when the line is confirmed.
    localfotoLinha->setText(path);
}

// ---------------------------------------------------------------- consult

void TfrmCadProdutoVestrane::searchProducts()
{
    // Wraps the text for a search anywhere in the column: "polo" becomes "%polo%", and a blank box
    // gives "%%", which as a LIKE pattern accepts any text.
    const auto pattern = [](const QLineEdit* e) { return u"%"_s + e->text().trimmed() + u"%"_s; };
    d->catalogue.OpenProductSearchByModel(pattern(txtLinha), pattern(txtRef), pattern(txtMarca), pattern(txtCod_Produto));
    // These rows stay in the data module, and LocalizaProdutoCadastrado reads them again by the
    // grid's row number, so the list must not be reordered in between.
    const auto& rows = d->produto.qrPesqProduto();
    dbgprodutos->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        dbgprodutos->setItem(r, 0, new QTableWidgetItem(rows.at(r).value(u"codlin"_s).toString()));
        dbgprodutos->setItem(r, 1, new QTableWidgetItem(rows.at(r).value(u"Produto"_s).toString()));
        dbgprodutos->setItem(r, 2, new QTableWidgetItem(rows.at(r).value(u"codprd"_s).toString()));
    }
    if (!rows.isEmpty())
        dbgprodutos->setCurrentCell(0, 0);
}

void TfrmCadProdutoVestrane::LocalizaProdutoCadastrado()
{
    const auto& rows = d->produto.qrPesqProduto();
    const int row = dbgprodutos->currentRow();
    if (row < 0 || row >= rows.size())
        return;
    const QString line = rows.at(row).value(u"codlin"_s).toString();
    const QString model = rows.at(row).value(u"codmod"_s).toString();
    Dataset& lines = d->dmProd.dataset(u"tblinha"_s);
    if (!lines.Active())
        lines.Open();
    for (int r = 0; r < lines.RecordCount(); ++r)
        if (lines.value(r, u"Codlin"_s).toString() == line)
            showLine(r);
    // The reference typed for the search goes along, so the models come from the same search as
    // the row chosen.
    d->catalogue.OpenLineModelsAt(line, txtRef->text().trimmed(), QString());
    showModels();
    // showModels has drawn the sizes once already. Here those of the model in the chosen row are
    // loaded for the store, and showSizes draws them again.
    d->catalogue.OpenModelProductsInStore(model, d->nucleo.parametro().GetIdEstoqueAcabado());
    showSizes();
}

// ---------------------------------------------------------------- models

void TfrmCadProdutoVestrane::startModelInsertion()
{
    runState().ModoModelo = u"I"_s;
    PModelo->show();
    lblModelo->setText(u"INSERINDO NOVOS MODELOS"_s);
    // Only the colour is cleared. The reference, the material and the public typed before stay,
    // which suits entering the next colour of the same reference.
    edCor->clear();
    edReffab->setFocus();
}

void TfrmCadProdutoVestrane::startModelAlteration()
{
    PModelo->show();
    // With mode A, btnSalvarModeloClick updates the current model under its CodMod and inserts
    // nothing.
    runState().ModoModelo = u"A"_s;
    edReffab->setText(currentModelValue(u"Reffab"_s));
    edCor->setText(currentModelValue(u"Descor"_s));
    edMaterial->setText(currentModelValue(u"DesMaterial"_s));
    edPublico->setText(currentModelValue(u"PublicoAlvo"_s));
    lblModelo->setText(u"EDITANDO MODELO - "_s + edReffab->text());
    edReffab->setFocus();
}

void TfrmCadProdutoVestrane::Cadastrar_Grade_Prodto()
{
    TfrmCadastrarVariosTamanhos grade(d->nucleo, d->catalogue, d->produto, d->dmProd, this);
    // The grade gets the model by line, reference and colour, read from the current model, so a
    // new model must be loaded as current before this is called. The window's outcome is not
    // returned; the callers reload the sizes afterwards.
    grade.SetModel(d->line, currentModelValue(u"Reffab"_s), currentModelValue(u"Descor"_s), edNCM->text().trimmed());
    showModal(grade);
}

void TfrmCadProdutoVestrane::btnSalvarModeloClick()
{
    const QString reference = edReffab->text().trimmed(), colour = edCor->text().trimmed();
    const QString module = login::session().systemName, user = d->nucleo.GetUserName();
    // As with lines, a leading asterisk marks the model as inactive and is noted in the audit log.
    if (reference.startsWith(u'*'))
        audit(u"Inativando Modelo: "_s + d->line + u" - "_s + reference);
    const QString store = d->nucleo.parametro().GetIdEstoqueAcabado();
    if (runState().ModoModelo == u"I") {
        // A model with this brand, reference and colour ends the insertion here; the panel stays
        // open with what was typed.
        if (d->catalogue.CheckModelExistsForBrand(cbmarca->currentData().toString(), reference, colour))
            return;
        d->catalogue.InsertModel(d->line, reference, colour, edMaterial->text().trimmed(), edPublico->text().trimmed(), module, user);
        // Loading by the new reference and colour makes the model just inserted available as the
        // current one, which is where the grade window gets its reference and colour.
        d->catalogue.OpenLineModelsAt(d->line, reference, colour);
        showModels();
        // the new model has no sizes: the grade starts from zero values
        PriceFormationValues::instance() = PriceFormationValues();
        Cadastrar_Grade_Prodto();
        // A second load, as the grade window may have added sizes. The panel then stays open with
        // the colour cleared, ready for another colour.
        d->catalogue.OpenLineModelsAt(d->line, reference, colour);
        showModels();
        edCor->clear();
        edReffab->setFocus();
        return;
    }
    // CodMod identifies the row, so the reference and the colour may both change. The reload after
    // it has to use the new values, since the old ones may no longer find the model.
    d->catalogue.UpdateModel(currentModelValue(u"CodMod"_s), reference, colour, edMaterial->text().trimmed(),
                             edPublico->text().trimmed(), module, user);
    d->catalogue.OpenLineModelsAt(d->line, reference, colour);
    showModels();
    (void)store;
    PModelo->hide();
    dbgmodelo3->setFocus();
}

void TfrmCadProdutoVestrane::inactivateModel()
{
    // The grid shows the current model's sizes, so any row in it means the model is still in use
    // and cannot be made inactive.
    if (dbgProdto3->rowCount() > 0) {
        prompts::info(u"Impossível Inativação. Há Dados Relacionados em Outras Tabelas!"_s);
        return;
    }
    // Both values are read before the reload below, after which another model may be the current
    // one; the audit text still needs the old reference.
    const QString model = currentModelValue(u"CodMod"_s), reference = currentModelValue(u"Reffab"_s);
    if (model.isEmpty())
        return;
    if (!prompts::confirm(u"Tem Certeza que quer Inativar esse Modelo?"_s, u"Atenção!"_s))
        return;
    d->catalogue.MarkModelInactive(model);
    d->catalogue.OpenLineModelsAt(d->line, QString(), QString());
    showModels();
    audit(u"Inativou Modelo: "_s + reference);
}

// ---------------------------------------------------------------- sizes

void TfrmCadProdutoVestrane::fillSizePanelFromRow(int row, bool altering)
{
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    const bool has = row >= 0 && row < sizes.RecordCount();
    // Without a valid row the answer is a null value, so amounts show as zero and codes as empty
    // text. This is how the panel opens for the first size of a model.
    const auto v = [&](const char* f) { return has ? sizes.value(row, QString::fromLatin1(f)) : QVariant(); };
    const auto set = [&](const char* field, const QString& text) { sizeField(QString::fromLatin1(field))->setText(text); };
    set("edPCompra", money2(v("PrecoCompra")));
    set("edPVenda", money2(v("PrecoVenda")));
    set("DescMax", money2(v("DescMaximo")));
    set("edPAtacado", money2(v("PrecoVenda2")));
    set("edMargem", money2(v("Margem")));
    set("edMAtacado", Money().format(u"##0.00"));
    if (altering && d->nucleo.parametro().GetAtivaAtacado()) {
        const Money cost = has ? Money::fromDb(v("PrecoCompra")) : Money();
        // The wholesale margin is worked out from the two prices: a purchase price of 20.00 and a
        // wholesale price of 25.00 give (25 - 20) * 100 / 20 = 25.00. A zero purchase price cannot
        // be divided by, and the box keeps the zero set above.
        if (!cost.isZero())
            set("edMAtacado", (Money::fromDb(v("PrecoVenda2")) - cost).mul(Money::fromUnits(100)).div(cost).format(u"##0.00"));
    }
    set("edFracao", whole(v("Fracao")));
    for (auto [field, column] : {std::pair{"CSTOrigem", "CSTorigem"}, {"CSTIcms", "CSTIcms"}, {"CSTIpi", "CSTIpi"}, {"CSTPis", "CSTPis"},
                                 {"CSTCofins", "CSTCofins"}, {"Csosn", "Csosn"}, {"Localizacao", "Endereco"}, {"edNCM2", "NCM"},
                                 {"edCEST2", "CEST"}})
        set(field, v(column).toString());
    for (auto [field, column] : {std::pair{"Icms", "Icms"}, {"edtRedbase", "RedBase"}, {"II", "II"}, {"Ipi", "IPI"}, {"Pis", "Pis"},
                                 {"Cofins", "Cofins"}})
        set(field, rate(v(column)));
    set("edEstMinimo", whole(v("Minimo")));
    set("edEstmaximo", whole(v("Maximo")));
    // The price formation is one object shared by the program. It is replaced on each fill, so
    // sbMargemClick opens with the values of this size and not with those of the last one.
    PriceFormationValues::instance() = has ? priceFormationOf(sizes.rows().at(row)) : PriceFormationValues();
}

void TfrmCadProdutoVestrane::startSizeInsertion()
{
    // Sizes hang under a model, so without a current one that has a reference the panel does not
    // open.
    if (currentModelValue(u"Reffab"_s).isEmpty())
        return;
    runState().ModoProduto = u"I"_s;
    Pcodprd->show();
    lblProdto->setText(u"INSERINDO NOVOS TAMANHOS"_s);
    for (const char* f : {"edTamanho", "EdCodBarra", "EDCodProduto"})
        sizeField(QString::fromLatin1(f))->clear();
    // The prices, taxes and limits of the current size serve as starting values for the new one.
    // The three boxes that identify a size were emptied before, so no code is carried over.
    fillSizePanelFromRow(dbgProdto3->currentRow(), false);
    sizeField(u"edTamanho"_s)->setFocus();
}

void TfrmCadProdutoVestrane::startSizeAlteration()
{
    const int row = dbgProdto3->currentRow();
    if (row < 0)
        return;
    Pcodprd->show();
    lblProdto->setText(u"EDITANDO TAMANHO - "_s + currentSizeValue(u"Codtam"_s));
    runState().ModoProduto = u"A"_s;
    sizeField(u"edTamanho"_s)->setText(currentSizeValue(u"Codtam"_s));
    sizeField(u"EdCodBarra"_s)->setText(currentSizeValue(u"Codprd"_s));
    sizeField(u"EDCodProduto"_s)->setText(currentSizeValue(u"Cod_Produto"_s));
    // Kept for the checks on leaving the code boxes, which must let a size keep its own codes, and
    // for the save, which passes the old bar code along with the new one.
    runState().CodBarraOriginal = currentSizeValue(u"Codprd"_s);
    runState().CodProdutoOriginal = currentSizeValue(u"Cod_Produto"_s);
    fillSizePanelFromRow(row, true);
    // An empty or null column converts to 0 and leaves the mark off.
    const auto flag = [&](const char* f) { return currentSizeValue(QString::fromLatin1(f)).toInt() != 0; };
    cbFracionado->setChecked(flag("Fracionado"));
    cbServico->setChecked(flag("Servico"));
    cbPromocao->setChecked(flag("Promocao"));
    ckbKits->setChecked(flag("Kit"));
    // Without the right, the price boxes are only greyed out. They keep the row's values, and
    // btSalvaProdtoClick reads them like the others, so the save writes back the same prices.
    if (!right(u"WJXListaProdutoEditarPrecos"_s, false)) {
        for (const char* f : {"edPCompra", "edMargem", "edPVenda", "DescMax", "edMAtacado", "edPAtacado"})
            sizeField(QString::fromLatin1(f))->setEnabled(false);
        Pcodprd->findChild<QPushButton*>(u"sbMargem"_s)->setEnabled(false);
    }
    if (!right(u"WJXListaProdutoEditarImpostos"_s, false)) {
        for (const char* f : {"CSTIcms", "Icms", "edtRedbase", "II", "CSTIpi", "Ipi", "CSTPis", "Pis", "CSTCofins", "Cofins", "edNCM2",
                              "edCEST2", "Csosn"})
            sizeField(QString::fromLatin1(f))->setEnabled(false);
        Pcodprd->findChild<QPushButton*>(u"sbNCM2"_s)->setEnabled(false);
    }
    sizeField(u"edTamanho"_s)->setFocus();
}

void TfrmCadProdutoVestrane::btnGerarCodigoClick()
{
    // a size being altered keeps its codes: a new bar code for it is typed
    // in its box, where PERMITEALTERARCODIGO and the store's codes are checked
    if (runState().ModoProduto != u"I")
        return;
    ClothingCatalogue::SizeCodes codes;
    try {
        // Both codes come from one call and are shown together; if it throws, neither box has been
        // touched.
        codes = d->catalogue.GenerateSizeCodes();
    } catch (const ProductError& e) {
        prompts::warning(e.message(), Tmsn::defaultCaption());
        return;
    }
    sizeField(u"EDCodProduto"_s)->setText(codes.productId);
    sizeField(u"EdCodBarra"_s)->setText(codes.barcode);
}

// Sale price from purchase price and margin: 20.00 with a margin of 50 gives 20 + 20 * 50 / 100 =
// 30.00. A blank margin leaves the sale price alone, whereas a margin of 0 makes it equal to the
// purchase price.
void TfrmCadProdutoVestrane::recomputeSale()
{
    if (sizeField(u"edMargem"_s)->text().trimmed().isEmpty())
        return;
    const Money cost = valueOf(sizeField(u"edPCompra"_s));
    const Money margin = valueOf(sizeField(u"edMargem"_s));
    sizeField(u"edPVenda"_s)->setText((cost + cost.mul(margin).div(Money::fromUnits(100))).format(u"0.00"));
}

// The reverse of recomputeSale, used after a sale price is typed. With a zero purchase price there
// is nothing to measure the margin against, and the box keeps its text.
void TfrmCadProdutoVestrane::recomputeMargin()
{
    const Money cost = valueOf(sizeField(u"edPCompra"_s));
    if (cost.isZero())
        return;
    sizeField(u"edMargem"_s)->setText(TdtmProduto::MarginOver(cost, valueOf(sizeField(u"edPVenda"_s))).format(u"0.00"));
}

bool TfrmCadProdutoVestrane::checkPrice(QLineEdit* e)
{
    const QString text = e->text().trimmed();
    // Blank text passes and later counts as zero; only text that is present and cannot be read as
    // a number is refused here.
    if (!text.isEmpty() && !Money::parse(text)) {
        prompts::warning(u"VALOR NÚMERICO INVÁLIDO"_s, Tmsn::defaultCaption());
        e->setFocus();
        return false;
    }
    if (valueOf(e) > kLargest) {
        prompts::warning(u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s, Tmsn::defaultCaption());
        e->setFocus();
    }
    return true;
}

bool TfrmCadProdutoVestrane::edPCompraExit()
{
    QLineEdit* purchase = sizeField(u"edPCompra"_s);
    // A blank purchase price is left blank, because edPVendaExit can work it out from the sale
    // price and the margin.
    if (purchase->text().trimmed().isEmpty())
        return true;
    if (!checkPrice(purchase))
        return false;
    const Money v = valueOf(purchase);
    purchase->setText(v.format(u"##0.00"));
    // A zero or negative price is only pointed out; the focus is not sent back.
    if (!v.isPositive())
        prompts::info(kBelowAllowed, Tmsn::defaultCaption());
    return true;
}

bool TfrmCadProdutoVestrane::edPVendaExit()
{
    QLineEdit* sale = sizeField(u"edPVenda"_s);
    if (!checkPrice(sale))
        return false;
    QLineEdit* purchase = sizeField(u"edPCompra"_s);
    QLineEdit* margin = sizeField(u"edMargem"_s);
    const Money s = valueOf(sale);
    // With a purchase price known, the typed sale price rules and the margin follows it. Without
    // one, the purchase price is derived further down from the margin as it stands.
    if (!valueOf(purchase).isZero())
        recomputeMargin();
    if (!s.isPositive()) {
        prompts::info(kBelowAllowed, Tmsn::defaultCaption());
        return true;
    }
    QLineEdit* wholesale = sizeField(u"edPAtacado"_s);
    const QString w = wholesale->text().trimmed();
    // A wholesale price not yet given starts out equal to the sale price. Zero is looked for in
    // both spellings, as the decimal separator may be a comma or a point.
    if (w.isEmpty() || w == u"0,00" || w == u"0.00")
        wholesale->setText(sale->text());
    if (valueOf(purchase).isZero()) {
        // the purchase price from the sale price and the margin
        const Money factor = Money::fromUnits(1) + valueOf(margin).div(Money::fromUnits(100));
        if (!factor.isZero())
            purchase->setText(s.div(factor).format(u"0.00"));
    }
    return true;
}

void TfrmCadProdutoVestrane::edPAtacadoExit()
{
    QLineEdit* wholesale = sizeField(u"edPAtacado"_s);
    const QString text = wholesale->text().trimmed();
    // Both a blank wholesale price and a zero purchase price skip the margin, but the check on the
    // price itself still runs.
    const Money cost = valueOf(sizeField(u"edPCompra"_s));
    // without a purchase price there is no margin to compute
    if (!text.isEmpty() && !cost.isZero())
        sizeField(u"edMAtacado"_s)->setText(TdtmProduto::MarginOver(cost, valueOf(wholesale)).format(u"0.00"));
    // the text compared as text: "0,00", an empty one or a leading minus is below
    if (!(text > u"0,00"_s)) {
        prompts::info(kBelowAllowed, Tmsn::defaultCaption());
        wholesale->setFocus();
    }
}

void TfrmCadProdutoVestrane::sbMargemClick()
{
    // A reference to the shared object: the price window works on it directly, and the lines after
    // the call copy its values into the panel.
    PriceFormationValues& pf = PriceFormationValues::instance();
    ShowPriceInformation(d->nucleo, pf, this);
    const auto set = [&](const char* f, const Money& v) { sizeField(QString::fromLatin1(f))->setText(v.format(u"0.00")); };
    set("edPCompra", pf.purchasePrice);
    set("Icms", pf.icms);
    set("Ipi", pf.ipi);
    set("Pis", pf.pis);
    set("Cofins", pf.cofins);
    set("edPVenda", pf.salePrice);
    set("edMargem", pf.markup);
    const Dataset& sizes = d->dmProd.dataset(u"sp_PesqProdto"_s);
    const int row = dbgProdto3->currentRow();
    // This rate is not in the price formation, so it is taken from the current row again; with no
    // row it shows as zero.
    sizeField(u"II"_s)->setText(rate(sizes.Active() && row >= 0 && row < sizes.RecordCount() ? sizes.value(row, u"II"_s) : QVariant()));
    sizeField(u"edPVenda"_s)->selectAll();
    // Ending in the sale price means that leaving the box runs edPVendaExit, which brings the
    // margin in line with the prices just copied.
    sizeField(u"edPVenda"_s)->setFocus();
}

void TfrmCadProdutoVestrane::btSalvaProdtoClick()
{
    const auto text = [&](const char* f) { return sizeField(QString::fromLatin1(f))->text().trimmed(); };
    if (d->nucleo.parametro().GetCompanyCRT() == 1 && text("Csosn").isEmpty()) {
        d->nucleo.msn().ShowInfo(u"VOCÊ PRECISA INFORMAR UM CSOSN VÁLIDO, POIS SUA EMPRESA ESTÁ CADASTRADA COMO SIMPLES NACIONAL"_s);
        sizeField(u"Csosn"_s)->setFocus();
        return;
    }
    if (text("EdCodBarra").isEmpty()) {
        d->nucleo.msn().ShowInfo(u"VOCÊ PRECISA INFORMAR UM CÓDIGO DE BARRAS VÁLIDO!"_s);
        sizeField(u"EdCodBarra"_s)->setFocus();
        return;
    }
    // Read once here, as the mode decides three things below: which boxes are required, whether an
    // old bar code is passed on, and whether the panel stays open.
    const bool inserting = runState().ModoProduto == u"I";
    if (text("edTamanho").startsWith(u'*'))
        audit(u"Inativando Tamanho: "_s + d->line + u" - "_s + text("edTamanho"));
    const QString store = d->nucleo.parametro().GetIdEstoqueAcabado();
    if (inserting && (text("edTamanho").isEmpty() || text("EDCodProduto").isEmpty())) {
        prompts::warning(u"ATENÇÃO\n \nOS CAMPOS: TAMANHO, COD.BARRAS E CÓDIGO\nDEVEM SER PREENCHIDOS COM VALORES\nDIFERENTES DE NULO OU BRANCO,\n"
                         "PARA CORRETO CADASTRO DO PRODUTO.\n \nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
        sizeField(u"edTamanho"_s)->setFocus();
    } else {
        {
            // The notice lasts as long as this block, so it is gone before the grid is reloaded.
            // The catch below closes it earlier, so that the warning does not share the screen
            // with it.
            prompts::WaitNotice wait{QString()};
            ClothingCatalogue::SizeProduct p;
            p.productId = text("EDCodProduto");
            p.barcode = text("EdCodBarra");
            p.line = d->line;
            p.reference = currentModelValue(u"Reffab"_s);
            p.size = text("edTamanho");
            p.colourCode = u"0000"_s;
            p.model = currentModelValue(u"CodMod"_s);
            p.cstOrigin = text("CSTOrigem");
            p.cstIcms = text("CSTIcms");
            p.cstIpi = text("CSTIpi");
            p.cstPis = text("CSTPis");
            p.cstCofins = text("CSTCofins");
            p.csosn = text("Csosn");
            p.ncm = text("edNCM2");
            p.cest = text("edCEST2");
            p.purchasePrice = valueOf(sizeField(u"edPCompra"_s));
            p.salePrice = valueOf(sizeField(u"edPVenda"_s));
            p.margin = valueOf(sizeField(u"edMargem"_s));
            p.icms = valueOf(sizeField(u"Icms"_s));
            p.ii = valueOf(sizeField(u"II"_s));
            p.ipi = valueOf(sizeField(u"Ipi"_s));
            p.pis = valueOf(sizeField(u"Pis"_s));
            p.cofins = valueOf(sizeField(u"Cofins"_s));
            p.maximumDiscount = valueOf(sizeField(u"DescMax"_s));
            p.baseReduction = valueOf(sizeField(u"edtRedbase"_s));
            p.fraction = int(valueOf(sizeField(u"edFracao"_s)).units());
            p.fractional = cbFracionado->isChecked();
            p.variablePrice = cbServico->isChecked();
            p.promotion = cbPromocao->isChecked();
            p.kit = ckbKits->isChecked();
            ClothingCatalogue::SizeStock s;
            s.location = text("Localizacao");
            s.user = d->nucleo.GetUserName();
            s.module = login::session().systemName;
            s.wholesalePrice = valueOf(sizeField(u"edPAtacado"_s));
            s.minimum = valueOf(sizeField(u"edEstMinimo"_s));
            s.maximum = valueOf(sizeField(u"edEstmaximo"_s));
            // the code exchange is written for an altered size only: the
            // original bar code kept from an earlier alteration says nothing
            // of a size being inserted, which exchanges no code
            try {
                d->catalogue.SaveSizeInEveryStore(p, s, inserting ? QString() : runState().CodBarraOriginal);
            } catch (const ProductError& e) {
                // a bar code another product holds: nothing written, the panel stays
                wait.close();
                prompts::warning(e.message(), Tmsn::defaultCaption());
                sizeField(u"EdCodBarra"_s)->setFocus();
                return;
            }
            audit(lblProdto->text() + u" - Barras:"_s + p.barcode + u" Linha:"_s + p.line + u" Ref.:"_s + p.reference + u" Tam.:"_s + p.size);
        }
    }
    d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), store);
    showSizes();
    // After an insertion the panel stays open with its prices and taxes, so the next size needs
    // only its name and codes, and these are cleared so they cannot be used twice. After an
    // alteration the work on that size is done and the panel closes.
    if (inserting) {
        for (const char* f : {"edTamanho", "EdCodBarra", "EDCodProduto"})
            sizeField(QString::fromLatin1(f))->clear();
        sizeField(u"edTamanho"_s)->setFocus();
    } else {
        Pcodprd->hide();
        dbgProdto3->setFocus();
    }
}

// The tests run from the general to the particular: a blank code passes, a changed one must have
// no movements, and only then do the rules for altering a size apply. Each refusal returns the
// focus to the box.
bool TfrmCadProdutoVestrane::EdCodBarraExit()
{
    QLineEdit* box = sizeField(u"EdCodBarra"_s);
    const QString barcode = box->text().trimmed();
    const QString original = runState().CodBarraOriginal;
    if (barcode.isEmpty())
        return true;
    if (barcode != original && d->catalogue.BarcodeHasMovements(barcode)) {
        d->nucleo.msn().ShowInfo(u"Já Existe Movimentação para o Código de Barra:"_s + barcode + u". Você não pode utilizá-lo"_s);
        box->setFocus();
        return false;
    }
    // Everything below concerns a size being altered whose code was really changed; an insertion
    // or an unchanged code ends here.
    if (runState().ModoProduto != u"A" || barcode == original)
        return true;
    if (!GeneralSettings::instance().productCodeEditable) {
        d->nucleo.msn().ShowInfo(u"Alteração de Código de Barra Impossível!!!."_s);
        // Here the old code is put back, because no other could be accepted. The refusals for a
        // code in use leave the typed text for correction.
        box->setText(original);
        box->setFocus();
        return false;
    }
    QString lineName;
    // lineName is passed by address so that the warning can say which product holds the code.
    if (d->catalogue.IsBarcodeUsedInStore(vestrane::Settings::instance().store, sizeField(u"EDCodProduto"_s)->text().trimmed(), barcode,
                                          &lineName)) {
        prompts::warning(u"ATENÇÃO\n \nO CÓDIGO DE BARRAS QUE VOCÊ ESTA TENTANDO\nCADASTRAR JÁ EXISTE CADASTRADO NO SEGUINTE\nPRODUTO: "_s
                         + lineName
                         + u"\n \nPOR FAVOR CADASTRE UM NOVO CÓDIGO DE BARRAS, OU\nREPITA O CÓDIGO DO PRODUTO.\n \n"
                           "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
        box->setFocus();
        return false;
    }
    return true;
}

bool TfrmCadProdutoVestrane::EDCodProdutoExit()
{
    QLineEdit* box = sizeField(u"EDCodProduto"_s);
    const QString code = box->text().trimmed();
    if (code.isEmpty())
        return true;
    const QString original = runState().CodProdutoOriginal;
    Dataset& stocked = d->dmProd.dataset(u"sp_PesqCodigoEstoq"_s);
    // Only the number of rows matters, so the dataset is closed again before any message is shown.
    const int rows = stocked.Open({{u"Codprd"_s, code}, {u"Loja"_s, vestrane::Settings::instance().store}});
    stocked.Close();
    // A size's own code is found in stock as well, so it is excluded by comparing with the
    // original.
    if (rows > 0 && code != original) {
        d->nucleo.msn().ShowInfo(u"Já Existe Movimentação Com Este Código! Favor Usar um Novo Código"_s);
        box->setFocus();
        return false;
    }
    if (runState().ModoProduto == u"A" && code != original && !GeneralSettings::instance().productCodeEditable) {
        d->nucleo.msn().ShowInfo(u"Alteração de Código Impossível!!!."_s);
        box->setText(original);
        box->setFocus();
        return false;
    }
    return true;
}

void TfrmCadProdutoVestrane::inactivateSize()
{
    const QString barcode = currentSizeValue(u"Codprd"_s);
    if (barcode.isEmpty())
        return;
    // Either a movement or a quantity other than zero stops the inactivation. The test is for
    // zero, so a negative quantity counts as stock too.
    if (d->catalogue.BarcodeHasMovements(barcode) || !d->produto.GetStockQuantity(u"%%"_s, barcode).isZero()) {
        prompts::info(u"Impossível Exclusão. Existe Movimentação Com Este Produto!"_s);
        return;
    }
    if (!prompts::confirm(u"Tem Certeza que quer Inativar esse Item?"_s, u"Atenção!"_s))
        return;
    d->catalogue.MarkSizeInactive(barcode);
    d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), d->nucleo.parametro().GetIdEstoqueAcabado());
    showSizes();
    // Uses the bar code read at the start, since after the reload the grid may stand on another
    // size.
    audit(u"Inativando Produto: "_s + barcode);
}

void TfrmCadProdutoVestrane::openKit()
{
    const QString product = currentSizeValue(u"Cod_Produto"_s);
    if (product.isEmpty())
        return;
    TfrmProdutoKit kit(d->nucleo, d->catalogue, d->produto, this);
    kit.Define_Kit(product, currentSizeValue(u"DecomporNaVenda"_s).toInt() != 0);
    showModal(kit);
    // The kit window gets the catalogue and may change the product, so the sizes are read again
    // before being drawn.
    d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), d->nucleo.parametro().GetIdEstoqueAcabado());
    showSizes();
}

// ---------------------------------------------------------------- keys

bool TfrmCadProdutoVestrane::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        // a message box or a list's popup taking the focus is no exit
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        const bool exit = isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // Header boxes are checked only while a line is being inserted or edited; moving among
        // stored lines refuses nothing.
        const bool header = (d->inserting || d->editing) && !d->quietExits;
        // leaving for "C&ancelar" gives up the line: no refusal then
        const bool cancelling = QApplication::focusWidget() == cmdCl;
        const QString name = watched->objectName();
        // Leaving any of these boxes works out the sale price again, not just the margin box. That
        // is how a new purchase price, which does not touch the sale price when left, gets into it
        // as the user walks on through the panel.
        static const QStringList recomputesSale{u"edMargem"_s, u"edFracao"_s, u"Icms"_s, u"edEstMinimo"_s, u"edEstmaximo"_s,
                                                u"CSTOrigem"_s, u"CSTIcms"_s, u"CSTIpi"_s, u"Ipi"_s, u"Pis"_s, u"CSTPis"_s,
                                                u"Cofins"_s, u"CSTCofins"_s, u"Csosn"_s, u"Localizacao"_s, u"II"_s};
        // Only a box of the size panel is returned for its own name, so the grids, the header and
        // the marks fail this test even though they pass through the same filter.
        const bool sizePanel = sizeField(name) == watched;
        // The size panel does not depend on the inserting and editing flags, which speak of the
        // line, so its checks look at the exit and the quiet flag alone.
        const bool checks = exit && !d->quietExits;
        // the checks that may refuse run once the focus has moved: they show
        // their box and send the focus back without a new exit
        std::function<void()> check;
        if (watched == edNCM && edNCM->isEnabled() && isVisible() && !d->line.isEmpty()) {
            if (exit && header && !cancelling)
                check = [this] { edNCMExit(); };
            else
                fillCest(edNCM->text());
        } else if (watched == txtDesc && exit && header && !cancelling) {
            check = [this] {
                if (!txtDesc->text().trimmed().isEmpty())
                    return;
                prompts::warning(u"ATENÇÃO\n\nDESCRIÇÃO EM BRANCO NÃO PERMITIDA\n\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s);
                txtDesc->setFocus();
            };
        } else if ((watched == cbmarca || watched == cbseg || watched == cbgrupo || watched == cbbUnd) && exit && header && !cancelling) {
            auto* box = static_cast<QComboBox*>(watched);
            check = [this, box] {
                checkChoice(box, box == cbmarca ? kBrand : box == cbseg ? kDepartment : box == cbgrupo ? kSector : kUnit);
            };
        } else if (sizePanel && name == u"EdCodBarra" && Pcodprd->isVisible()) {
            if (checks)
                check = [this] { EdCodBarraExit(); };
        } else if (sizePanel && name == u"EDCodProduto" && Pcodprd->isVisible()) {
            if (checks)
                check = [this] { EDCodProdutoExit(); };
        } else if (sizePanel && recomputesSale.contains(name)) {
            // Called at once and not queued, like the other plain recalculations here: it shows no
            // message and moves no focus.
            recomputeSale();
        } else if (sizePanel && name == u"edPCompra") {
            if (checks)
                check = [this] { edPCompraExit(); };
        } else if (sizePanel && name == u"edPVenda") {
            if (checks)
                check = [this] { edPVendaExit(); };
        } else if (sizePanel && name == u"edPAtacado") {
            if (checks)
                check = [this] { edPAtacadoExit(); };
        } else if (sizePanel && name == u"edNCM2") {
            // The size has NCM and CEST boxes of its own, filled by the same rule as the header's:
            // no CEST for the code means an empty box.
            const QString ncm = sizeField(u"edNCM2"_s)->text().trimmed();
            sizeField(u"edCEST2"_s)->setText(!ncm.isEmpty() && d->produto.HasCestForNcm(ncm) ? d->produto.FindCestForNcm(ncm) : QString());
        } else if (sizePanel && (name == u"edMAtacado" || name == u"DescMax")
                   && !sizeField(u"edMAtacado"_s)->text().trimmed().isEmpty()) {
            // The wholesale price follows its margin: a purchase price of 20.00 and a margin of 25
            // give 20 + 20 * 25 / 100 = 25.00. The condition above keeps the price when the margin
            // box is blank.
            const Money cost = valueOf(sizeField(u"edPCompra"_s));
            sizeField(u"edPAtacado"_s)->setText(
                (cost + cost.mul(valueOf(sizeField(u"edMAtacado"_s))).div(Money::fromUnits(100))).format(u"0.00"));
        }
        // Qt drops the queued call if the window is destroyed first, since the window is its
        // context object; the QPointer does the same service for the box by turning null.
        if (check)
            QMetaObject::invokeMethod(
                this,
                [this, check, box = QPointer<QWidget>(qobject_cast<QWidget*>(watched))] {
                    // a box whose panel closed (Esc, "Fechar") was not left
                    if (!isVisible() || !box || !box->isVisible())
                        return;
                    const QScopedValueRollback quiet(d->quietExits, true);
                    check();
                },
                Qt::QueuedConnection);
        // The event is passed on in every case, so the widget still does its own work on losing
        // the focus.
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (watched == dbgmodelo3) {
        switch (k->key()) {
        // Tab goes back and forth between the two grids; left to QTableWidget, it would step from
        // cell to cell.
        case Qt::Key_Tab:
            dbgProdto3->setFocus();
            return true;
        case Qt::Key_Delete:
            if (right(u"WJXListaProdutoInativar"_s))
                inactivateModel();
            // The handled keys are consumed even when the right is refused, so the grid does not
            // go on to use them in its own way.
            return true;
        case Qt::Key_Insert:
            if (right(u"WJXListaProdutoInserir"_s))
                startModelInsertion();
            return true;
        case Qt::Key_F2:
            if (right(u"WJXListaProdutoEditar"_s))
                startModelAlteration();
            return true;
        case Qt::Key_F10:
            if (right(u"WJXListaProdutoEditarPrecos"_s))
                Altera_Preco_Prodto();
            return true;
        case Qt::Key_F3:
            if (right(u"WJXListaProdutoInserir"_s)) {
                Cadastrar_Grade_Prodto();
                d->catalogue.OpenModelProductsInStore(currentModelValue(u"CodMod"_s), d->nucleo.parametro().GetIdEstoqueAcabado());
                showSizes();
            }
            return true;
        default:
            // Arrow keys and the like reach the grid, whose change of row then loads the sizes of
            // that model.
            return false;
        }
    }
    if (watched == dbgProdto3) {
        switch (k->key()) {
        case Qt::Key_Tab:
            dbgmodelo3->setFocus();
            return true;
        case Qt::Key_Delete:
            if (right(u"WJXListaProdutoInativar"_s))
                inactivateSize();
            return true;
        case Qt::Key_Insert:
            if (right(u"WJXListaProdutoInserir"_s))
                startSizeInsertion();
            return true;
        case Qt::Key_F2:
            if (right(u"WJXListaProdutoEditar"_s))
                startSizeAlteration();
            return true;
        case Qt::Key_F7:
            // Needs both the setting for several prices and a current size, as the window is
            // opened for one bar code; otherwise the key does nothing.
            if (GeneralSettings::instance().severalPrices && !currentSizeValue(u"Codprd"_s).isEmpty()) {
                // This kind is shared state outside the window, so it is set before the price
                // window is built.
                picker::DocumentScreenKind() = picker::DocumentKind::SaleNote;
                TfrmExibeVariosPrecos prices(d->nucleo, d->line,
                                             d->nucleo.winini().ini().readInt(u"Marlune"_s, u"Segmento"_s, 0), this);
                prices.SetListTarget(1, currentSizeValue(u"Codprd"_s), vestrane::Settings::instance().quantityDecimals);
                showModal(prices);
            }
            return true;
        case Qt::Key_F8:
            openKit();
            return true;
        case Qt::Key_F9:
            // The units belong to a product code, so an empty grid, which gives an empty code,
            // opens nothing.
            if (!currentSizeValue(u"Cod_Produto"_s).isEmpty()) {
                TfrmExibeUndProdutos units(d->nucleo, d->produto, currentSizeValue(u"Cod_Produto"_s), login::session().systemName,
                                           d->nucleo.GetUserName(), this);
                showModal(units);
            }
            return true;
        default:
            return false;
        }
    }
    if (watched == dbgprodutos) {
        if (isEnter(k)) {
            LocalizaProdutoCadastrado();
            return true;
        }
        return false;
    }
    // The "..." cells are layouts and not widgets, so the boxes in them still have the panel as
    // parent. The second test leaves out the marks, which are not line edits and must not reach
    // the cast below.
    if (w && w->parentWidget() == Pcodprd && sizeField(w->objectName()) == w) {
        // the decimal separator as the workstation writes numbers; the
        // quantities take digits and separators only
        static const QStringList whole{u"edFracao"_s, u"edEstMinimo"_s, u"edEstmaximo"_s};
        static const QStringList decimal{u"edPCompra"_s, u"edPVenda"_s, u"edMargem"_s, u"DescMax"_s, u"edMAtacado"_s,
                                         u"edPAtacado"_s, u"Icms"_s, u"edtRedbase"_s, u"II"_s, u"Ipi"_s, u"Pis"_s,
                                         u"Cofins"_s, u"edNCM2"_s, u"edCEST2"_s};
        const QString name = w->objectName();
        const QString typed = k->text();
        // In the whole-number boxes a typed "a" is swallowed, while "5", "," and "." go on.
        // isPrint lets control characters such as Backspace through, which would otherwise be
        // blocked along with the letters.
        if (whole.contains(name) && typed.size() == 1 && !typed.at(0).isDigit() && typed != u"," && typed != u"."
            && typed.at(0).isPrint())
            return true;
        // True means the helper has dealt with the key itself, so the box must not receive it
        // again.
        if ((whole.contains(name) || decimal.contains(name))
            && stockui::decimalKeyTyped(static_cast<QLineEdit*>(w), typed, d->nucleo.parametro().GetGeralPadraoConfigWin() != 0))
            return true;
    }
    if (watched == sizeField(u"EdCodBarra"_s) && k->key() == Qt::Key_F10) {
        const QString typed = sizeField(u"EdCodBarra"_s)->text().trimmed();
        // The check digit is only shown in a message; the box keeps what was typed.
        if (prompts::confirm(u"Deseja Gerar Dígito Verificador ?"_s, u"Confirmar"_s, false))
            prompts::info(ClothingCatalogue::Ean13CheckDigit(typed));
        return true;
    }
    // Esc inside a panel closes that panel alone. Left to QDialog, the key would dismiss the whole
    // window.
    if (k->key() == Qt::Key_Escape && w && (w->parentWidget() == PModelo || w->parentWidget() == Pcodprd)) {
        closePanel(w->parentWidget());
        return true;
    }
    // From here on Enter is the only key left to handle.
    if (!isEnter(k))
        return QDialog::eventFilter(watched, e);
    // The brand is the last of the four search boxes, so Enter starts the search there, while in
    // the other three it moves to the next.
    if (watched == txtMarca) {
        searchProducts();
        return true;
    }
    if (watched == txtDesc) {
        // A blank description keeps the focus where it is, so Enter cannot carry the user past it.
        if (txtDesc->text().trimmed().isEmpty())
            prompts::warning(u"ATENÇÃO\n\nDESCRICAO EM BRANCO NAO PERMITIDA. POR FAVOR CORRIGA A MESMA\n\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s);
        else
            focusNext(txtDesc);
        return true;
    }
    if (watched == cbgrupo) {
        // a new line confirmed here flows into its first model. Only a line
        // the confirmation wrote opens the model panel: a model saved under
        // a line refused here would hang on a line code no row holds.
        dbgmodelo3->setEnabled(true);
        const bool wasNew = !AbrirEmEdicao;
        if (cmdslClick() && wasNew) {
            // A successful cmdslClick ends with Habilitar(false), which has just disabled both
            // grids; inserting models under the new line needs them enabled.
            dbgProdto3->setEnabled(true);
            dbgmodelo3->setEnabled(true);
            runState().ModoModelo = u"I"_s;
            PModelo->show();
            lblModelo->setText(u"INSERINDO NOVOS MODELOS"_s);
            sizeField(u"edMargem"_s)->setText(Money().format(u"#####0.00"));
            edCor->clear();
            edReffab->setFocus();
        }
        return true;
    }
    // Each of these answers Enter by moving on, and the key is consumed so that the dialog does
    // not press its default button. The sector box is missing from the list because it was handled
    // above.
    if (w && (w->parentWidget() == PModelo || w->parentWidget() == Pcodprd || watched == edNCM || watched == edCEST
              || watched == cbmarca || watched == cbseg || watched == cbbUnd || watched == txtCod_Produto || watched == txtLinha
              || watched == txtRef)) {
        focusNext(w);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
