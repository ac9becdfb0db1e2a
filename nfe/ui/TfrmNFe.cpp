/*
 * Builds the NF-e entry dialog in code and carries data between its boxes and nfe::NFeEntry, which
 * holds the rules and the data module. The constructor only creates the widgets; FormShow must
 * then run to fill the lists, choose the issuer and propose a number. Items live in the data
 * module's temporary rows, filled by LoadDocument or the product search, and ShowItems redraws the
 * grid from them after each change. Leaving a field reaches its handler through eventFilter, and
 * flags such as m_showingItems and m_checkingNumber stop handlers from setting themselves off
 * again. Generation opens after a successful Totalize, and btnGerarClick then checks, generates,
 * clears the form and closes it.
 */
#include "nfe/ui/TfrmNFe.h"
#include "nfe/ui/PickLists.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/TextBoxGuard.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "nfe/NFeConsole.h"
#include "nfe/ui/FormGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One column of the item grid. The field name is the key shared by cellText, which reads the
// value, and NFeEntry::EditItemCell, which writes it back. readOnly is just the starting state,
// since the constructor copies it to m_readOnly and the running form changes it there.
struct GridColumn {
    const char* field;
    const char* title;
    bool readOnly;
};

// The item grid, in its order: positions 3, 5, 7, 17, 19 and 20 follow the
// purpose, position 4 (NCM) opens to editing with the product search.
const GridColumn kColumns[] = {
    {"CFOP", "CFOP", false},         {"CSTIcms", "CST Icms", false},   {"Icms", "Icms", false},
    {"Barras", "Cod.Barra", true},   {"NCM", "NCM", true},             {"Descricao", "Descrição", true},
    {"Qtd", "Qtd.", false},          {"Und", "Und", true},             {"Valor", "Preço", false},
    {"Total", "Total", true},        {"ValorDesc", "Desc.", false},    {"FreteItem", "Frete", false},
    {"SeguroItem", "Seguro", false}, {"OutDespItem", "OutDesp", false}, {"Ipi", "Ipi", false},
    {"Pis", "Pis", false},           {"Cofins", "Cofins", false},      {"Iss", "Iss", false},
    {"ValorIcms", "Vlr.Icms", true}, {"ValorIpi", "Vlr.Ipi", false},   {"ValorPis", "Vlr.Pis", true},
    {"ValorCofins", "Vlr.Cofins", true}, {"ValorIss", "Vlr.Iss", false}, {"CSTOrigem", "Origem", false},
    {"CSTIpi", "CST Ipi", false},    {"CSTPis", "CST Pis", false},     {"CSTCofins", "CST Cofins", false},
    {"Csosn", "Csosn", false},
};
// Zero-based indexes into kColumns: Barras, Descricao, Und, Iss, ValorIpi and ValorPis. They are
// plain positions, so inserting or moving a column in the table above means renumbering them, and
// kNcmColumn too.
constexpr int kPurposeColumns[] = {3, 5, 7, 17, 19, 20};
// Opened by edtPedidoKeyDown after a product search. ApplyPurpose leaves this column alone, so
// once open it stays open whatever purpose is chosen.
constexpr int kNcmColumn = 4;

QString money(Money m)
{
    return m.format(u"###,###,##0.00");
}

// Turns one field of an item into the text of its cell. The name is compared in lower case, so the
// spelling in kColumns may differ in case only. Quantities, rates and several typed amounts go
// through v, which drops idle zeros, while totals and computed taxes go through money and keep two
// decimals.
QString cellText(const nfe::TempItem& r, const QString& field)
{
    const QString f = field.toLower();
    // Writes four decimals, cuts the trailing zeros with the point if nothing is left after it,
    // then changes the point to a comma: 12.5000 gives 12,5 and 3.0000 gives 3. The fixed decimals
    // matter, because on a bare 100 the same pattern would cut the zeros of the whole part and
    // leave 1.
    auto v = [](Money m) { return m.toDecimalString(4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))).replace(QLatin1Char('.'), QLatin1Char(',')); };
    if (f == u"cfop") return r.cfop;
    if (f == u"csticms") return r.cstIcms;
    if (f == u"icms") return v(r.icms);
    if (f == u"barras") return r.barras;
    if (f == u"ncm") return r.ncm;
    if (f == u"descricao") return r.descricao;
    if (f == u"qtd") return v(r.qtd);
    if (f == u"und") return r.und;
    if (f == u"valor") return v(r.valor);
    if (f == u"total") return money(r.total);
    if (f == u"valordesc") return v(r.valorDesc);
    if (f == u"freteitem") return v(r.freteItem);
    if (f == u"seguroitem") return v(r.seguroItem);
    if (f == u"outdespitem") return v(r.outDespItem);
    if (f == u"ipi") return v(r.ipi);
    if (f == u"pis") return v(r.pis);
    if (f == u"cofins") return v(r.cofins);
    if (f == u"iss") return v(r.iss);
    if (f == u"valoricms") return money(r.valorIcms);
    if (f == u"valoripi") return money(r.valorIpi);
    if (f == u"valorpis") return money(r.valorPis);
    if (f == u"valorcofins") return money(r.valorCofins);
    if (f == u"valoriss") return money(r.valorIss);
    if (f == u"cstorigem") return r.cstOrigem;
    if (f == u"cstipi") return r.cstIpi;
    if (f == u"cstpis") return r.cstPis;
    if (f == u"cstcofins") return r.cstCofins;
    if (f == u"csosn") return r.csosn;
    // A field name with no branch above shows as an empty cell, with no error. A column added to
    // kColumns therefore needs its own line here.
    return QString();
}

QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0)
{
    return nfeui::textBox(parent, name, maxLength);
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    // The object name is used at run time: RunChecks looks up the box to focus with findChild and
    // the name given by the failed check.
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLabel* totalLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// Selects by the stored key, not by the text shown. findData gives -1 for a key the list lacks,
// and setting index -1 leaves the box empty, so callers can test currentIndex() < 0 to learn that
// the key was not there.
void selectKey(QComboBox* c, const QString& key)
{
    c->setCurrentIndex(c->findData(key));
}

// The reverse of selectKey: an empty string means that nothing is selected, which the callers test
// with isEmpty().
QString keyOf(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

// Reads a masked box without its punctuation: 000.001.234 comes out as 000001234. Numbers and keys
// go to the rules in this form.
QString digits(const QLineEdit* e)
{
    QString d;
    for (QChar c : e->text())
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

// The field names in column order, built once at the first call. ShowItems and cellEdited both
// index it by grid column, so it has to come from the same table that builds the headers.
const QStringList& TfrmNFe::itemColumns()
{
    static const QStringList list = nfeui::fieldNames(kColumns);
    return list;
}

// The order here matters. The widgets are created first, the signals are connected once the fixed
// lists are filled, and the event filters come after that. Filling cmbFinalidade changes its
// index, so an earlier connection would run ApplyPurpose before grdItens exists.
TfrmNFe::TfrmNFe(nfe::NFeEntry& rules, QWidget* parent) : QDialog(parent), m_rules(rules)
{
    // A copy of the starting flags that can change, one per column. ShowItems reads it when it
    // sets the flags of each cell.
    for (const GridColumn& c : kColumns)
        m_readOnly << c.readOnly;
    setObjectName(QStringLiteral("frmNFe"));
    setWindowTitle(QStringLiteral("Emissao de NF-e"));
    resize(1280, 720);
    auto* main = new QVBoxLayout(this);
    // These two create the boxes that caption places below, so they have to run before the top row
    // is laid out.
    buildTop();
    buildIdentification();
    auto* top = new QWidget(this);
    auto* topLayout = new QGridLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // Puts the label in one grid row and its box in the row beneath, in the same column. The buddy
    // link lets a shortcut in the label reach the box.
    auto caption = [&](const QString& text, QWidget* w, int row, int col) {
        auto* l = new QLabel(text, top);
        l->setBuddy(w);
        topLayout->addWidget(l, row, col);
        topLayout->addWidget(w, row + 1, col);
    };
    caption(QStringLiteral("EMITENTE"), cbEmitente, 0, 0);
    caption(QStringLiteral("*MOVIMENTO"), cbMov, 0, 1);
    caption(QStringLiteral("*ORIGEM"), cbOrigem, 0, 2);
    caption(QStringLiteral("*EMISSÃO"), edtDataPedido, 0, 3);
    caption(QStringLiteral("*DOCUMENTO"), edtPedido, 0, 4);
    topLayout->addWidget(lblAviso, 1, 5);
    topLayout->setColumnStretch(0, 3);
    topLayout->setColumnStretch(2, 3);
    main->addWidget(top);
    main->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    btnTotalizar = new QPushButton(QStringLiteral("&Totalizar"), this);
    btnTotalizar->setObjectName(QStringLiteral("btnTotalizar"));
    btnGerar = new QPushButton(QStringLiteral("&Gerar NFe"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    // Stays off until btnTotalizarClick gets a good result from Totalize.
    btnGerar->setEnabled(false);
    btnApagarDados = new QPushButton(QStringLiteral("&Apagar Dados"), this);
    btnApagarDados->setObjectName(QStringLiteral("btnApagarDados"));
    buttons->addWidget(btnTotalizar);
    buttons->addWidget(btnGerar);
    buttons->addWidget(btnApagarDados);
    buttons->addStretch(1);
    main->addLayout(buttons);

    pgDados = new QTabWidget(this);
    pgDados->setObjectName(QStringLiteral("pgDados"));
    pgDados->addTab(buildProductsPage(), QStringLiteral("Produtos"));
    pgDados->addTab(buildRecipientPage(), QStringLiteral("&Destinatário"));
    pgDados->addTab(buildCarrierPage(), QStringLiteral("&Transportador"));
    auto* extra = new QWidget(this);
    auto* extraLayout = new QVBoxLayout(extra);
    extraLayout->addWidget(new QLabel(QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), extra));
    memAdic = new QPlainTextEdit(extra);
    memAdic->setObjectName(QStringLiteral("memAdic"));
    extraLayout->addWidget(memAdic);
    pgDados->addTab(extra, QStringLiteral("Adicionais"));
    pgDados->addTab(buildReferencesPage(), QStringLiteral("NF-e Referenciada"));
    pgDados->addTab(buildPaperNotesPage(), QStringLiteral("Nota Fiscal Referenciada"));
    // Reloads the paper notes when their page comes to the front. The page is recognised by its
    // widget and not by a number, so adding or moving tabs does not break the test. The connection
    // follows the last addTab because the first one already changes the current index, at a time
    // when grdNFRef has not been created.
    connect(pgDados, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgDados->widget(index) == grdNFRef->parentWidget())
            ShowPaperNotes();
    });
    main->addWidget(pgDados, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("INS - INSERIR ITEM   F3 - EDITAR IMPOSTOS   CTRL+DEL - EXCLUIR ITEM"), StatusBar1));
    main->addWidget(StatusBar1);

    connect(btnTotalizar, &QPushButton::clicked, this, &TfrmNFe::btnTotalizarClick);
    connect(btnApagarDados, &QPushButton::clicked, this, &TfrmNFe::btnApagarDadosClick);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNFe::btnGerarClick);
    // activated fires when the user picks an entry and not when code sets the index. Code that
    // selects a state, such as SetIssuerPlace or fillRecipient, therefore has to call
    // fillMunicipalities itself.
    connect(cmbUF, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbUFCloseUp(); });
    connect(cmbDestUF, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbDestUFCloseUp(); });
    // Unlike the state boxes, this one also reacts to an index set by code, so the open columns
    // and the payment follow the purpose however it changes.
    connect(cmbFinalidade, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { ApplyPurpose(); });
    // cellChanged also fires for each cell written by ShowItems. The m_showingItems flag is what
    // tells a user's edit from a redraw.
    connect(grdItens, &QTableWidget::cellChanged, this, &TfrmNFe::cellEdited);
    // eventFilter sees nothing from a widget missing from this list. A new branch there that tests
    // a widget needs that widget added here.
    for (QWidget* w : std::initializer_list<QWidget*>{cbEmitente, edtNFe, cmbNatureza, edtRedBase, cmbFinalidade, edtDestCodigo,
                                                      edtTransCodigo, edtDestLogradouro, edtDestBairro, grdItens, edtPedido,
                                                      edtNFeComp, edtChaveNfeComp, listaNFeRef, grdNFRef, edtEmbUF, edtEmbLocal,
                                                      edtEmbDespacho, edtPesoBruto, edtPesoLiquido, edtQtdVolume})
        w->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    // These three have an Enter action of their own in eventFilter: loading a recipient, a carrier
    // or a source document.
    for (QWidget* w : std::initializer_list<QWidget*>{edtDestCodigo, edtTransCodigo, edtPedido})
        formkeys::keepOnEnter(w);
    // the keys' order is the reading order: the header, the identification,
    // then the boxes of every page, and the actions after the last of them;
    // Tab leaves the items (the arrows move among their cells)
    grdItens->setTabKeyNavigation(false);
    // the pages' "Adicionar" buttons are reached by Tab; Enter in the boxes
    // passes them by (Enter in the key box adds it)
    for (QPushButton* b : {btnAddChave, btnAddNFRef})
        b->setFocusPolicy(Qt::NoFocus);
    formkeys::pickerButton(btnPesqDest, edtDestCodigo);
    formkeys::pickerButton(btnPesqTransportador, edtTransCodigo);
    {
        const std::initializer_list<QWidget*> recipient{edtDestCodigo, btnPesqDest,      edtDestRazao,       edtDestDoc,     edtDestLogradouro,
                                                        edtDestNumero, edtDestComplemento, edtDestBairro,    edtDestCep,     edtDestFone,
                                                        edtDestIE,     edtDestIM,        edtDestSuframa,     cmbDestPais,    cmbDestUF,
                                                        cmbDestMunicipio, edtDestEmail,  CkbEnviarEmail};
        // setTabOrder works on pairs, so each box is chained to the one before it and the first
        // has nothing to be chained to. The explicit chain is needed because the boxes were
        // created in another order: edtDestDoc comes after edtDestComplemento in
        // buildRecipientPage but is reached right after the name.
        QWidget* before = nullptr;
        for (QWidget* w : recipient) {
            if (before)
                QWidget::setTabOrder(before, w);
            before = w;
        }
    }
    QWidget::setTabOrder(grdNFRef, btnTotalizar);
    QWidget::setTabOrder(btnTotalizar, btnGerar);
    QWidget::setTabOrder(btnGerar, btnApagarDados);
    // The form opens with the identification, recipient and carrier groups closed.
    // ShowDocumentFound is what opens them.
    setGroupsEnabled(false);
    ClearTotalLabels();
}

TfrmNFe::~TfrmNFe() = default;

void TfrmNFe::buildTop()
{
    cbEmitente = combo(this, "cbEmitente");
    cbMov = combo(this, "cbMov");
    // The letters before the first space carry meaning. MovementLetter is given these texts,
    // edtPedidoKeyDown cuts them at the space, and BuildValues tests for a leading V. The wording
    // after the dash can change freely, the start cannot.
    for (const char* t : {"V - VENDA", "T - TRANSF.", "C - COMPRA", "DS - DEV. SAIDA", "DE - DEV. ENTRADA", "S - SAÍDAS"})
        cbMov->addItem(QString::fromUtf8(t));
    cbOrigem = combo(this, "cbOrigem");
    edtDataPedido = box(this, "edtDataPedido");
    inputboxes::date(edtDataPedido);
    edtPedido = box(this, "edtPedido", 10);
    lblAviso = new QLabel(this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
}

// Lays the group out as two bands of captions and boxes, with one running column counter shared by
// the two helpers.
void TfrmNFe::buildIdentification()
{
    GroupBox1 = new QGroupBox(QStringLiteral("IDENTIFICADOR DA NF-e"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    edtModelo = box(GroupBox1, "edtModelo");
    edtModelo->setText(QStringLiteral("55"));
    edtModelo->setReadOnly(true);
    edtModelo->setEnabled(false);
    edtSerie = box(GroupBox1, "edtSerie", 3);
    edtSerie->setText(QStringLiteral("001"));
    // Accepts up to three digits and also an empty box, so an empty series is not stopped here.
    edtSerie->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtSerie));
    edtNFe = box(GroupBox1, "edtNFe");
    // Nine digit places with dots between the groups. The text read back contains the dots, so the
    // value is taken through digits() wherever a plain number is needed.
    edtNFe->setInputMask(QStringLiteral("999.999.999;_"));
    edtEmissao = box(GroupBox1, "edtEmissao");
    inputboxes::date(edtEmissao);
    edtSaida = box(GroupBox1, "edtSaida");
    inputboxes::date(edtSaida);
    cmbFinalidade = combo(GroupBox1, "cmbFinalidade");
    // ApplyPurpose decides by the first character of these texts, so each entry has to keep its
    // number in front.
    for (const char* t : {"1 - NORMAL", "2 - COMPLEMENTAR", "3 - AJUSTE", "4 - DEVOLUCAO"})
        cmbFinalidade->addItem(QString::fromLatin1(t));
    // ApplyPurpose selects entries here by position: index 7 is "8 - SEM PAGAMENTO" and index 0 is
    // "1 - DINHEIRO". BuildValues also passes on the index, so inserting an entry in the middle
    // changes what both of them mean.
    cmbPagamento = combo(GroupBox1, "cmbPagamento");
    // in the order of the payment kinds the builder gives each item
    for (const char* t : {"1 - DINHEIRO", "2 - CARTÃO CREDITO", "3 - CARTAO DÉBITO", "4 - CHEQUE", "5 - CREDITO LOJA",
                          "6 - DUPLICATA MERCANTIL", "7 - BOLETO BANCÁRIO", "8 - SEM PAGAMENTO", "9 - OUTROS"})
        cmbPagamento->addItem(QString::fromUtf8(t));
    cmbUF = combo(GroupBox1, "cmbUF");
    cmbMun = combo(GroupBox1, "cmbMun");
    cmbNatureza = combo(GroupBox1, "cmbNatureza");
    edtRedBase = box(GroupBox1, "edtRedBase", 8);
    edtRedBase->setText(QStringLiteral("0"));
    int col = 0;
    // Takes the next free column on each call through the captured col, so the order of the calls
    // is the order on screen.
    auto add = [&](const QString& text, QWidget* w, int stretch = 1) {
        auto* l = new QLabel(text, GroupBox1);
        l->setBuddy(w);
        g->addWidget(l, 0, col);
        g->addWidget(w, 1, col);
        g->setColumnStretch(col, stretch);
        ++col;
    };
    add(QStringLiteral("*MODELO"), edtModelo);
    add(QStringLiteral("*SÉRIE"), edtSerie);
    add(QStringLiteral("*NÚMERO NF-e"), edtNFe, 2);
    add(QStringLiteral("*EMISSÃO"), edtEmissao, 2);
    add(QStringLiteral("*SAÍDA"), edtSaida, 2);
    add(QStringLiteral("*FINALIDADE"), cmbFinalidade, 2);
    add(QStringLiteral("*FORMA DE PAGAMENTO"), cmbPagamento, 3);
    // The second band starts again at the left edge. Its spans of 2, 2, 2 and 1 begin at columns
    // 0, 2, 4 and 6 and so fill the same seven columns as the boxes above.
    col = 0;
    auto add2 = [&](const QString& text, QWidget* w, int span) {
        auto* l = new QLabel(text, GroupBox1);
        l->setBuddy(w);
        g->addWidget(l, 2, col, 1, span);
        g->addWidget(w, 3, col, 1, span);
        col += span;
    };
    add2(QStringLiteral("*U.F."), cmbUF, 2);
    add2(QStringLiteral("*MUNICIPIO DE OCORRÊNCIA"), cmbMun, 2);
    add2(QStringLiteral("*NATUREZA DA OPERAÇÃO"), cmbNatureza, 2);
    add2(QStringLiteral("RD.BS.%"), edtRedBase, 1);
}

QWidget* TfrmNFe::buildProductsPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    // Starts without rows. ShowItems sets the row count and creates the cells as items arrive.
    grdItens = new QTableWidget(0, int(std::size(kColumns)), page);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    QStringList titles;
    for (const GridColumn& c : kColumns)
        titles << QString::fromUtf8(c.title);
    grdItens->setHorizontalHeaderLabels(titles);
    grdItens->verticalHeader()->setDefaultSectionSize(20);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts editing at once. These triggers apply to the whole grid, and the
    // flags set on each cell by ShowItems decide whether an editor really opens.
    grdItens->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    v->addWidget(grdItens, 1);
    auto* totals = new QGridLayout;
    // Holds the address of the member pointer, so the loop can create each label and store it in
    // its member in one pass.
    struct T {
        const char* caption;
        QLabel** label;
        const char* name;
    };
    const T list[] = {
        {"Produtos", &lblProdutos, "lblProdutos"},     {"Desconto", &lblDesconto, "lblDesconto"},
        {"Total", &lblTotal, "lblTotal"},              {"Base ICMS", &lblBCIcms, "lblBCIcms"},
        {"Valor ICMS", &lblVlIcms, "lblVlIcms"},       {"Base Icms ST", &lblBCIcmsST, "lblBCIcmsST"},
        {"Valor Icms ST", &lblVLIcmsST, "lblVLIcmsST"}, {"Valor PIS", &lblVLPis, "lblVLPis"},
        {"Valor COFINS", &lblVLCofins, "lblVLCofins"}, {"Valor IPI", &lblVLIPI, "lblVLIPI"},
        {"Out.Desp.", &lblOutDesp, "lblOutDesp"},      {"Frete", &lblFrete, "lblFrete"},
        {"Base ISS", &lblBCIss, "lblBCIss"},           {"Valor ISS", &lblVLIss, "lblVLIss"},
    };
    int i = 0;
    for (const T& t : list) {
        *t.label = totalLabel(page, t.name);
        // Seven totals to a band, the caption above its value. The tenth entry, i = 9, gives band
        // 1 and column 2, so its caption goes to row 2 and its value to row 3. Column 7 is left
        // for the item count added below the loop.
        totals->addWidget(new QLabel(QString::fromUtf8(t.caption), page), (i / 7) * 2, i % 7);
        totals->addWidget(*t.label, (i / 7) * 2 + 1, i % 7);
        ++i;
    }
    lblItens = new QLabel(QStringLiteral("Itens: 0"), page);
    lblItens->setObjectName(QStringLiteral("lblItens"));
    totals->addWidget(new QLabel(QStringLiteral("Total de Itens"), page), 0, 7);
    totals->addWidget(lblItens, 1, 7);
    lblTotal->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    v->addLayout(totals);
    return page;
}

QWidget* TfrmNFe::buildRecipientPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    GroupBox3 = new QGroupBox(page);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* g = new QGridLayout(GroupBox3);
    edtDestCodigo = box(GroupBox3, "edtDestCodigo", 10);
    edtDestRazao = box(GroupBox3, "edtDestRazao", 60);
    edtDestLogradouro = box(GroupBox3, "edtDestLogradouro", 60);
    edtDestNumero = box(GroupBox3, "edtDestNumero", 10);
    edtDestComplemento = box(GroupBox3, "edtDestComplemento", 60);
    edtDestDoc = box(GroupBox3, "edtDestDoc", 20);
    edtDestIE = box(GroupBox3, "edtDestIE", 20);
    edtDestIM = box(GroupBox3, "edtDestIM", 20);
    edtDestSuframa = box(GroupBox3, "edtDestSuframa", 20);
    edtDestBairro = box(GroupBox3, "edtDestBairro", 60);
    edtDestCep = box(GroupBox3, "edtDestCep", 8);
    edtDestFone = box(GroupBox3, "edtDestFone", 10);
    cmbDestPais = combo(GroupBox3, "cmbDestPais");
    cmbDestUF = combo(GroupBox3, "cmbDestUF");
    cmbDestMunicipio = combo(GroupBox3, "cmbDestMunicipio");
    edtDestEmail = box(GroupBox3, "edtDestEmail", 100);
    btnPesqDest = new QPushButton(QStringLiteral("..."), GroupBox3);
    btnPesqDest->setObjectName(QStringLiteral("btnPesqDest"));
    btnPesqDest->setToolTip(QStringLiteral("Pesquisar Destinatário"));
    connect(btnPesqDest, &QPushButton::clicked, this, &TfrmNFe::btnPesqDestClick);
    g->addWidget(btnPesqDest, 9, 4);
    // Each entry gives the caption, the box, the row, the column and the number of columns
    // covered. The rows go up in twos.
    nfeui::placeCaptioned(g, GroupBox3, {
        {"CÓDIGO", edtDestCodigo, 0, 0, 1},          {"*RAZÃO SOCIAL", edtDestRazao, 0, 1, 3},
        {"*CNPJ/CPF/ID EX.", edtDestDoc, 0, 4, 1},   {"*LOGRADOURO", edtDestLogradouro, 2, 0, 2},
        {"*NUMERO", edtDestNumero, 2, 2, 1},         {"COMPLEMENTO", edtDestComplemento, 2, 3, 2},
        {"*BAIRRO", edtDestBairro, 4, 0, 2},         {"CEP", edtDestCep, 4, 2, 1},
        {"FONE", edtDestFone, 4, 3, 1},              {"*I.E.", edtDestIE, 4, 4, 1},
        {"I.M.", edtDestIM, 6, 0, 1},                {"SUFRAMA", edtDestSuframa, 6, 1, 1},
        {"*PAÍS", cmbDestPais, 6, 2, 1},             {"*U.F.", cmbDestUF, 6, 3, 1},
        {"*MUNICIPIO DO DESTINATÁRIO", cmbDestMunicipio, 6, 4, 1}, {"EMAIL", edtDestEmail, 8, 0, 3},
    });
    v->addWidget(GroupBox3);
    CkbEnviarEmail = new QCheckBox(QStringLiteral("ENVIAR NFE POR EMAIL"), page);
    CkbEnviarEmail->setObjectName(QStringLiteral("CkbEnviarEmail"));
    v->addWidget(CkbEnviarEmail);
    v->addStretch(1);
    return page;
}

QWidget* TfrmNFe::buildCarrierPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    GroupBox4 = new QGroupBox(page);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto* g = new QGridLayout(GroupBox4);
    cmbTipoFrete = combo(GroupBox4, "cmbTipoFrete");
    // BuildValues reads index 0 as freight paid by the issuer and any other index as not, so the
    // order of these two entries is part of the data.
    cmbTipoFrete->addItem(QStringLiteral("1 - DO EMITENTE"));
    cmbTipoFrete->addItem(QStringLiteral("2 - DO DESTINATÁRIO"));
    // Freight for the recipient's account is the starting choice.
    cmbTipoFrete->setCurrentIndex(1);
    edtTransCodigo = box(GroupBox4, "edtTransCodigo", 3);
    edtTransRazao = box(GroupBox4, "edtTransRazao", 60);
    edtTransLogradouro = box(GroupBox4, "edtTransLogradouro", 60);
    edtTransDoc = box(GroupBox4, "edtTransDoc", 20);
    edtTransIE = box(GroupBox4, "edtTransIE", 20);
    edtTransUF = box(GroupBox4, "edtTransUF", 2);
    edtTransCidade = box(GroupBox4, "edtTransCidade", 60);
    edtTransPlaca = box(GroupBox4, "edtTransPlaca", 8);
    edtTransUFPlaca = box(GroupBox4, "edtTransUFPlaca", 2);
    btnPesqTransportador = new QPushButton(QStringLiteral("..."), GroupBox4);
    btnPesqTransportador->setObjectName(QStringLiteral("btnPesqTransportador"));
    btnPesqTransportador->setToolTip(QStringLiteral("Pesquisar Transportador"));
    connect(btnPesqTransportador, &QPushButton::clicked, this, &TfrmNFe::btnPesqTransportadorClick);
    g->addWidget(btnPesqTransportador, 5, 4);
    nfeui::placeCaptioned(g, GroupBox4, {
        {"FRETE POR CONTA", cmbTipoFrete, 0, 0, 1}, {"CÓDIGO", edtTransCodigo, 0, 1, 1},
        {"RAZÃO SOCIAL", edtTransRazao, 0, 2, 3},    {"LOGRADOURO", edtTransLogradouro, 2, 0, 3},
        {"CNPJ / CPF", edtTransDoc, 2, 3, 1},        {"I.E.", edtTransIE, 2, 4, 1},
        {"U.F.", edtTransUF, 4, 0, 1},               {"CIDADE", edtTransCidade, 4, 1, 2},
        {"PLACA", edtTransPlaca, 4, 3, 1},           {"U.F. PLACA", edtTransUFPlaca, 4, 4, 1},
    });
    auto* volume = new QGroupBox(QStringLiteral(" VOLUME "), GroupBox4);
    auto* vg = new QGridLayout(volume);
    edtQtdVolume = box(volume, "edtQtdVolume", 15);
    edtEspecieVolume = box(volume, "edtEspecieVolume", 60);
    edtMarcaVolume = box(volume, "edtMarcaVolume", 60);
    edtNumeracaoVolume = box(volume, "edtNumeracaoVolume", 60);
    edtPesoBruto = box(volume, "edtPesoBruto", 15);
    edtPesoLiquido = box(volume, "edtPesoLiquido", 15);
    nfeui::placeCaptioned(vg, volume, {{"QTD", edtQtdVolume, 0, 0, 1}, {"ESPECIE", edtEspecieVolume, 0, 1, 1},
                                      {"MARCA", edtMarcaVolume, 0, 2, 1}, {"NUMERAÇÃO", edtNumeracaoVolume, 0, 3, 1},
                                      {"PESO BRUTO", edtPesoBruto, 0, 4, 1}, {"PESO LIQUIDO", edtPesoLiquido, 0, 5, 1}});
    g->addWidget(volume, 6, 0, 1, 5);
    auto* place = new QGroupBox(QStringLiteral("LOCAL DE EMBARQUE (SOMENTE PARA EXPORTAÇAO)"), GroupBox4);
    auto* pg = new QGridLayout(place);
    edtEmbUF = box(place, "edtEmbUF", 2);
    edtEmbLocal = box(place, "edtEmbLocal", 60);
    edtEmbDespacho = box(place, "edtEmbDespacho", 60);
    nfeui::placeCaptioned(pg, place, {{"UF", edtEmbUF, 0, 0, 1}, {"LOCAL DE EMBARQUE", edtEmbLocal, 0, 1, 1},
                                     {"LOCAL DE DESPACHO", edtEmbDespacho, 0, 2, 1}});
    g->addWidget(place, 7, 0, 1, 5);
    v->addWidget(GroupBox4);
    v->addStretch(1);
    return page;
}

QWidget* TfrmNFe::buildReferencesPage()
{
    auto* page = new QWidget(this);
    auto* f = new QFormLayout(page);
    edtNFeComp = box(page, "edtNFeComp");
    edtNFeComp->setInputMask(QStringLiteral("999.999.999;_"));
    edtChaveNfeComp = box(page, "edtChaveNfeComp");
    // Eleven groups of four, 44 digits in all. The key is checked and listed through digits(),
    // without the dots.
    edtChaveNfeComp->setInputMask(QStringLiteral("9999.9999.9999.9999.9999.9999.9999.9999.9999.9999.9999;_"));
    listaNFeRef = new QListWidget(page);
    listaNFeRef->setObjectName(QStringLiteral("listaNFeRef"));
    // Leaving this box makes referenceFieldExit look up the stored note and, when one is found,
    // write its key into the box below.
    f->addRow(QStringLiteral("PESQUISA NFe"), edtNFeComp);
    f->addRow(QStringLiteral("*CHAVE NF-e REFERENCIADA"), edtChaveNfeComp);
    btnAddChave = new QPushButton(QStringLiteral("&Adicionar"), page);
    btnAddChave->setObjectName(QStringLiteral("btnAddChave"));
    f->addRow(QString(), btnAddChave);
    f->addRow(QStringLiteral("LISTA DE NOTAS REFERENCIADAS"), listaNFeRef);
    connect(btnAddChave, &QPushButton::clicked, this, &TfrmNFe::btnAddChaveClick);
    return page;
}

QWidget* TfrmNFe::buildPaperNotesPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    UFNFRef = combo(page, "UFNFRef");
    CnpjRef = box(page, "CnpjRef");
    CnpjRef->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    ModeloRef = box(page, "ModeloRef", 2);
    ModeloRef->setText(QStringLiteral("01"));
    // The model is fixed, which is why ClearReferencedNotes leaves it alone while it empties the
    // boxes around it.
    ModeloRef->setReadOnly(true);
    SerieRef = box(page, "SerieRef", 3);
    SerieRef->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), SerieRef));
    NFRef = box(page, "NFRef", 6);
    NFRef->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), NFRef));
    dtEmissaoRef = box(page, "dtEmissaoRef");
    inputboxes::date(dtEmissaoRef);
    btnAddNFRef = new QPushButton(QStringLiteral("Adicionar &Nota"), page);
    btnAddNFRef->setObjectName(QStringLiteral("btnAddNFRef"));
    nfeui::placeCaptioned(g, page, {{"UF", UFNFRef, 0, 0, 1}, {"CNPJ", CnpjRef, 0, 1, 1}, {"MODELO", ModeloRef, 0, 2, 1},
                                    {"SÉRIE", SerieRef, 0, 3, 1}, {"NOTA", NFRef, 0, 4, 1}, {"EMISSÃO", dtEmissaoRef, 0, 5, 1}});
    g->addWidget(btnAddNFRef, 1, 6);
    v->addLayout(g);
    grdNFRef = new QTableWidget(0, 6, page);
    grdNFRef->setObjectName(QStringLiteral("grdNFRef"));
    grdNFRef->setHorizontalHeaderLabels({QStringLiteral("UF"), QStringLiteral("CNPJ"), QStringLiteral("MODELO"), QStringLiteral("SÉRIE"),
                                         QStringLiteral("NOTA"), QStringLiteral("EMISSÃO")});
    // Rows are not edited in place: they come in through btnAddNFRefClick and go out with the
    // Delete key in eventFilter.
    grdNFRef->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNFRef->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdNFRef, 1);
    connect(btnAddNFRef, &QPushButton::clicked, this, &TfrmNFe::btnAddNFRefClick);
    return page;
}

// Reads the referenced notes again and rebuilds every cell. The table must exist by then, so this
// may only run between CreateReferencedNotesTable and DropReferencedNotesTable. setItem hands the
// new item to the grid, which deletes the one it replaces.
void TfrmNFe::ShowPaperNotes()
{
    const RowSet& rows = m_rules.dm().RefreshReferencedNotes();
    grdNFRef->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& rec = rows.rows.at(r);
        // The fields follow the order of the grid's headers. The Delete handler in eventFilter
        // reads the cells back by these positions to find the note, so the two have to change
        // together.
        int c = 0;
        for (const char* field : {"UF", "Cnpj", "Modelo", "Serie", "NotaFiscal", "AAMM"})
            grdNFRef->setItem(r, c++, new QTableWidgetItem(rec.value(QString::fromLatin1(field)).toString()));
    }
}

void TfrmNFe::btnAddChaveClick()
{
    // the key as its digits; the same key may be listed twice
    listaNFeRef->addItem(digits(edtChaveNfeComp));
}

// The rules decide whether the note is taken. The grid is read again only when they accept it, and
// the typed boxes keep their text either way.
void TfrmNFe::btnAddNFRefClick()
{
    if (m_rules.AddPaperNote(keyOf(UFNFRef), digits(CnpjRef), ModeloRef->text(), SerieRef->text(), NFRef->text(), dtEmissaoRef->text()))
        ShowPaperNotes();
}

void TfrmNFe::ClearReferencedNotes()
{
    for (QLineEdit* e : {edtNFeComp, edtChaveNfeComp, CnpjRef, SerieRef, NFRef, dtEmissaoRef})
        e->clear();
    listaNFeRef->clear();
    UFNFRef->setCurrentIndex(-1);
    // Dropping the table and creating it again is how the notes are emptied. ShowPaperNotes has to
    // come after both, since it reads the table.
    m_rules.dm().DropReferencedNotesTable();
    m_rules.dm().CreateReferencedNotesTable();
    ShowPaperNotes();
}

// Checks the box being left. True means that the user may go on; false means that a message was
// shown or the value was refused, and the focus was sent back. The focus-out path ignores the
// answer, while Enter in the key box uses it to decide whether the key is added. A widget without
// a rule here gives true.
bool TfrmNFe::referenceFieldExit(QObject* watched)
{
    // the focus leaving for the box a check shows checks nothing again
    if (m_inAddressCheck)
        return true;
    m_inAddressCheck = true;
    // Clears the flag on whichever return is taken. Without it one refusal would leave the flag
    // set, and no later field would be checked.
    const auto done = qScopeGuard([this] { m_inAddressCheck = false; });
    // Sends the user back to the box, with the text selected when it is to be typed over, and
    // gives the false that the caller returns.
    auto refuse = [](QLineEdit* e, bool select) {
        if (select)
            e->selectAll();
        e->setFocus();
        return false;
    };
    // This box is never refused. StoredNoteKey supplies the number as it is to be shown, and the
    // key box changes only when a stored key was found, so a key typed by hand survives a failed
    // search.
    if (watched == edtNFeComp) {
        QString rewritten;
        const std::optional<QString> key = m_rules.StoredNoteKey(edtNFeComp->text(), edtSerie->text(), rewritten);
        edtNFeComp->setText(rewritten);
        if (key)
            edtChaveNfeComp->setText(*key);
        return true;
    }
    if (watched == edtChaveNfeComp) {
        const QString key = digits(edtChaveNfeComp);
        // An empty key passes, so the box can be left blank. The static check runs only on a key
        // with digits, and refuse only when that check fails.
        return key.isEmpty() || nfe::NFeEntry::CheckReferencedKey(key) || refuse(edtChaveNfeComp, true);
    }
    if (watched == edtEmbUF && edtEmbUF->text().trimmed().toUpper() == u"EX") {
        prompts::info(QStringLiteral("UF DO LOCAL DE EMBARQUE NÃO PODE SER EX"), Tmsn::defaultCaption());
        return refuse(edtEmbUF, false);
    }
    // A filled state marks the note as an export and makes the two places below mandatory. With SP
    // in the state and a blank place the user is sent back; with the state blank both may stay
    // empty.
    const bool exporting = !edtEmbUF->text().trimmed().isEmpty();
    if (watched == edtEmbLocal && exporting && edtEmbLocal->text().trimmed().isEmpty()) {
        prompts::info(QStringLiteral("É NECESSÁRIO INFORMAR O LOCAL DE EMBARQUE."), Tmsn::defaultCaption());
        return refuse(edtEmbLocal, false);
    }
    if (watched == edtEmbDespacho && exporting && edtEmbDespacho->text().trimmed().isEmpty()) {
        prompts::info(QStringLiteral("É NECESSÁRIO INFORMAR O LOCAL DE DESPACHO."), Tmsn::defaultCaption());
        return refuse(edtEmbDespacho, false);
    }
    if (watched == edtPesoBruto && !nfe::NFeEntry::IsMoneyText(edtPesoBruto->text())) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VALOR DE PESO BRUTO INVÁLIDO."), Tmsn::defaultCaption());
        return refuse(edtPesoBruto, true);
    }
    if (watched == edtPesoLiquido && !nfe::NFeEntry::IsMoneyText(edtPesoLiquido->text())) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VALOR DE PESO LÍQUIDO INVÁLIDO."), Tmsn::defaultCaption());
        return refuse(edtPesoLiquido, true);
    }
    if (watched == edtQtdVolume && !nfe::NFeEntry::IsIntegerText(edtQtdVolume->text())) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VALOR INFORMADO PARA QTD. DE VOLUMES É INVÁLIDO."), Tmsn::defaultCaption());
        return refuse(edtQtdVolume, false);
    }
    return true;
}

// --- lists ------------------------------------------------------------------------

void TfrmNFe::fillMunicipalities(QComboBox* c, const QString& stateCode)
{
    // Empties the list first, so a state without municipalities leaves no cities of the previous
    // state behind. Refilling loses the selection, so callers select the city only after this.
    c->clear();
    for (const QSqlRecord& r : m_rules.dm().Municipalities(stateCode).rows)
        c->addItem(r.value(QStringLiteral("NomeMunic")).toString(), r.value(QStringLiteral("CodMunic")).toString());
    // Keeps the state's abbreviation on the box itself. issuerState and recipientState read it
    // from here, so they follow the list filled last and not what the state box shows.
    c->setProperty("stateAbbreviation",
                  m_rules.dm().Municipalities(stateCode).value(QStringLiteral("SiglaUF")).toString());
}

// Fills the lists again and keeps each choice by its key. The states go before the municipalities,
// which depend on the state selected.
void TfrmNFe::fillLookups()
{
    nfe::TdmNFe& dm = m_rules.dm();
    const QString natureKey = keyOf(cmbNatureza);
    cmbNatureza->clear();
    for (const QSqlRecord& r : dm.NatureList().rows)
        cmbNatureza->addItem(r.value(QStringLiteral("OPF")).toString(), r.value(QStringLiteral("CFOP")).toString().trimmed());
    // A combo box filled from empty selects its first entry by itself. Selecting the earlier key
    // again undoes that, and when there was none the operation stays unselected until the user
    // picks one.
    selectKey(cmbNatureza, natureKey);
    const RowSet states = dm.StateList();
    for (QComboBox* c : {cmbUF, cmbDestUF}) {
        const QString key = keyOf(c);
        c->clear();
        for (const QSqlRecord& r : states.rows)
            c->addItem(r.value(QStringLiteral("SiglaUF")).toString(), r.value(QStringLiteral("UF")).toString());
        selectKey(c, key);
        // The issuer's and the recipient's state fall back to the first of the list, so that a
        // municipality list can be loaded for them. The paper note's state, filled further down,
        // has no such fallback and may stay empty.
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
    }
    const QString paperState = keyOf(UFNFRef);
    UFNFRef->clear();
    for (const QSqlRecord& r : states.rows)
        UFNFRef->addItem(r.value(QStringLiteral("SiglaUF")).toString(), r.value(QStringLiteral("UF")).toString());
    selectKey(UFNFRef, paperState);
    fillMunicipalities(cmbMun, keyOf(cmbUF));
    fillMunicipalities(cmbDestMunicipio, keyOf(cmbDestUF));
    const QString country = keyOf(cmbDestPais);
    cmbDestPais->clear();
    for (const QSqlRecord& r : dm.Countries().rows)
        cmbDestPais->addItem(r.value(QStringLiteral("Pais")).toString(), r.value(QStringLiteral("idPais")).toString());
    selectKey(cmbDestPais, country);
}

void TfrmNFe::cmbUFCloseUp()
{
    fillMunicipalities(cmbMun, keyOf(cmbUF));
}

void TfrmNFe::cmbDestUFCloseUp()
{
    fillMunicipalities(cmbDestMunicipio, keyOf(cmbDestUF));
}

// Comes from the property that fillMunicipalities sets on the city box.
QString TfrmNFe::issuerState() const
{
    return cmbMun->property("stateAbbreviation").toString();
}

QString TfrmNFe::recipientState() const
{
    return cmbDestMunicipio->property("stateAbbreviation").toString();
}

QString TfrmNFe::chosenCfop() const
{
    return keyOf(cmbNatureza);
}

// Puts the issuer's state and city on the form and starts the recipient in the same state. A
// recipient loaded later replaces that state through fillRecipient. A state the list lacks leaves
// the issuer's state and city empty and does not touch the recipient.
void TfrmNFe::SetIssuerPlace(const QString& stateCode, const QString& cityCode)
{
    selectKey(cmbUF, stateCode);
    if (cmbUF->currentIndex() < 0) {
        cmbUF->setCurrentIndex(-1);
        cmbMun->clear();
        return;
    }
    fillMunicipalities(cmbMun, stateCode);
    // The municipality keys carry the state's code in front, while cityCode comes without it:
    // state 35 and city 50308 select 3550308. The list has to hold that state's cities already,
    // hence the fill just before.
    selectKey(cmbMun, stateCode + cityCode);
    selectKey(cmbDestUF, stateCode);
    fillMunicipalities(cmbDestMunicipio, keyOf(cmbDestUF));
}

// --- start ----------------------------------------------------------------------------

void TfrmNFe::FormShow()
{
    // Prepares the form for a new entry and has to run before it is used, since the constructor
    // leaves the database lists empty. The lists come before the issuer because SetIssuerPlace
    // selects keys in them.
    nfe::NFeConsole& console = m_rules.console();
    nfe::TdmNFe& dm = m_rules.dm();
    // 1.-2. the lists
    fillLookups();
    // 3. the dates
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (QLineEdit* e : {edtDataPedido, edtEmissao, edtSaida})
        inputboxes::show(e, today);
    // 4. the settings and the component
    console.ConfigureComponent();
    // 5.-6. the issuer of the workstation's store
    const QString store = console.nucleo().parametro().GetIdEstoqueAcabado();
    cbEmitente->clear();
    for (const QSqlRecord& r : dm.Issuers(QStringLiteral("%%")).rows)
        cbEmitente->addItem(r.value(QStringLiteral("Nomfan")).toString(), r.value(QStringLiteral("Codemp")).toString());
    // Issuer keys have two more digits in front than the store's: store 01 looks for 0001. If the
    // list lacks that key, the issuer the console already holds is selected.
    selectKey(cbEmitente, QStringLiteral("00") + store);
    if (cbEmitente->currentIndex() < 0)
        selectKey(cbEmitente, console.issuer().codigo);
    const nfe::IssuerLoad& load = console.issuerLoad();
    // Without an issuer on record, the state and city keep what fillLookups selected.
    if (load.found)
        SetIssuerPlace(load.stateCode, load.cityCode);
    // 7. the next number
    ProposeNextNumber();
    // 8. the first page
    pgDados->setCurrentIndex(0);
    // 9. the referenced notes and the stores
    dm.CreateReferencedNotesTable();
    dm.RefreshReferencedNotes();
    cbOrigem->clear();
    for (const QSqlRecord& r : dm.StoreList().rows)
        cbOrigem->addItem(r.value(QStringLiteral("idEmpresa")).toString(), r.value(QStringLiteral("idLoja")).toString());
    // 10. the origin store
    selectKey(cbOrigem, store);
    ShowItems();
    // 11.
    cbEmitente->setFocus();
}

// Runs each time the issuer box loses the focus, even if the choice did not change. A new number
// is therefore proposed each time, over whatever was typed in the number box.
void TfrmNFe::ChooseIssuer()
{
    const QString key = keyOf(cbEmitente);
    if (key.isEmpty())
        return;
    bool ok = false;
    const int n = key.toInt(&ok);
    // Numeric codes are brought to four digits, so 7 becomes 0007. A code that is not a number
    // goes on as it is.
    const QString code = ok ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : key;
    nfe::NFeConsole& console = m_rules.console();
    const nfe::IssuerLoad load = console.ApplyIssuer(code);
    if (!load.found)
        prompts::warning(nfe::NFeConsole::issuerNotFoundText(), Tmsn::defaultCaption());
    else
        SetIssuerPlace(load.stateCode, load.cityCode);
    // Also reached when the issuer was not found, after the warning.
    ProposeNextNumber();
}

// Writes the proposed series and number and forgets any leave to reissue, which belonged to the
// number being replaced. The proposal is noted as checked, so leaving the box with it unchanged
// does not count as a new number.
QString TfrmNFe::ProposeNextNumber()
{
    const nfe::ProposedNumber p = m_rules.ProposeNextNumber();
    edtSerie->setText(p.series);
    edtNFe->setText(p.number);
    m_reissue = false;
    m_checkedNumber = p.number;
    return p.number;
}

// Checks the number when its box is left, in three steps: it must be a positive number, then the
// duplicate check, then the sequence guard. Each step may change the box, so the later ones read
// it again and do not rely on the text typed.
void TfrmNFe::edtNFeExit()
{
    // The messages and setFocus calls below move the focus and would bring the same event back
    // here.
    if (m_checkingNumber)
        return;
    m_checkingNumber = true;
    const auto done = qScopeGuard([this] { m_checkingNumber = false; });
    const QString typed = digits(edtNFe);
    bool ok = false;
    const qlonglong n = typed.toLongLong(&ok);
    // An empty box fails the conversion and gets the same message as zero.
    if (!ok || n <= 0) {
        prompts::warning(QStringLiteral("'") + edtNFe->text() + QStringLiteral("' NÃO É UM NÚMERO DE NF-e VÁLIDO."),
                         Tmsn::defaultCaption());
        edtNFe->setFocus();
        return;
    }
    const QString number = nfe::NineDigits(n);
    // Leave to reissue is given for one number. Typing another takes it back; leaving the box
    // again with the same one keeps it.
    if (number != m_checkedNumber)
        m_reissue = false;
    // Blocked sends the user back to the box, Reissue lets this number be used again and is passed
    // on by StoreValues, and Renumber puts a new proposal in the box. The code below runs in all
    // four cases, so the sequence guard also sees a number that was just proposed.
    switch (m_rules.CheckDuplicateNumber(edtSerie->text(), number, inputboxes::dateOf(edtEmissao->text()))) {
    case nfe::NFeEntry::Duplicate::None: break;
    case nfe::NFeEntry::Duplicate::Blocked: edtNFe->setFocus(); break;
    case nfe::NFeEntry::Duplicate::Reissue: m_reissue = true; break;
    case nfe::NFeEntry::Duplicate::Renumber: ProposeNextNumber(); break;
    }
    // the sequence guard, over what the number box holds now
    const qlonglong current = digits(edtNFe).toLongLong();
    edtNFe->setText(nfe::NineDigits(current));
    // A refused number is replaced by a fresh proposal and the focus stays in the box. The early
    // return is fine for m_checkedNumber, because ProposeNextNumber has already set it.
    if (m_rules.GuardSequence(current) == nfe::NFeEntry::Guard::Refused) {
        edtNFe->selectAll();
        ProposeNextNumber();
        edtNFe->setFocus();
        return;
    }
    m_checkedNumber = nfe::NineDigits(digits(edtNFe).toLongLong());
}

// --- items ---------------------------------------------------------------------------------

void TfrmNFe::ShowItems()
{
    // Redraws the whole grid from the temporary items. The flag is up for the duration because
    // each setText, setData and setFlags can raise cellChanged, which cellEdited would otherwise
    // take for typing and post back to the item.
    m_showingItems = true;
    const auto done = qScopeGuard([this] { m_showingItems = false; });
    const QList<nfe::TempItem>& rows = m_rules.dm().ReopenTempItems();
    grdItens->setRowCount(int(rows.size()));
    const QStringList& fields = itemColumns();
    for (int r = 0; r < rows.size(); ++r) {
        const nfe::TempItem& item = rows.at(r);
        const QColor colour = nfe::ItemDrawnRed(item.barras) ? QColor(Qt::red) : QColor(Qt::black);
        for (int c = 0; c < fields.size(); ++c) {
            auto* cell = grdItens->item(r, c);
            // Cells are created once and then reused, so a redraw with the same number of rows
            // changes only what the cells hold.
            if (!cell) {
                cell = new QTableWidgetItem;
                grdItens->setItem(r, c, cell);
            }
            cell->setText(cellText(item, fields.at(c)));
            // Every cell carries the number of its item. Editing, deleting and the search for a
            // failed item in RunChecks go by this number and not by the row.
            cell->setData(Qt::UserRole, item.item);
            cell->setForeground(colour);
            // The column flags take effect only here. Code that changes m_readOnly has to call
            // ShowItems afterwards, as ApplyPurpose and edtPedidoKeyDown do.
            const bool readOnly = m_readOnly.at(c);
            cell->setFlags(readOnly ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                                    : (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable));
        }
    }
}

void TfrmNFe::cellEdited(int row, int column)
{
    if (m_showingItems)
        return;
    QTableWidgetItem* cell = grdItens->item(row, column);
    if (!cell)
        return;
    // An empty answer means that the value was stored. Any other text is the message for the user,
    // and the redraw after it puts the stored value back over the one refused.
    const QString refused = m_rules.EditItemCell(cell->data(Qt::UserRole).toInt(), itemColumns().at(column), cell->text());
    if (!refused.isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, refused, Tmsn::defaultCaption());
        ShowItems();
        return;
    }
    // the row posted: the totals again
    btnTotalizarClick();
}

// Gives the items the CFOP of the operation chosen, on leaving the operation box. Both states go
// along, as read from the municipality lists. With no operation chosen the items keep what they
// have.
void TfrmNFe::ApplyItemCfops()
{
    const QString cfop = chosenCfop();
    if (cfop.isEmpty())
        return;
    m_rules.ApplyItemCfops({cfop, cbMov->currentText(), issuerState(), recipientState(), m_rules.console().issuer().codigo});
    ShowItems();
}

void TfrmNFe::ApplyBaseReduction()
{
    // A blank box counts as 0. Text that cannot be read as an amount, or a negative one, is
    // refused before any item is touched.
    const std::optional<Money> percent = Money::parse(edtRedBase->text().trimmed().isEmpty() ? QStringLiteral("0") : edtRedBase->text());
    if (!percent || percent->isNegative()) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VALOR NUMÉRICO INVÁLIDO"), Tmsn::defaultCaption());
        edtRedBase->setFocus();
        return;
    }
    Tmsn& msn = m_rules.console().nucleo().msn();
    msn.ShowWaitWindow(0, QStringLiteral("Aguarde..."));
    try {
        m_rules.ApplyBaseReduction(*percent, cbMov->currentText());
    } catch (...) {
        // The wait window has to come down before the error travels on, or it would stay over
        // whatever message the caller shows.
        msn.CloseWaitWindow();
        throw;
    }
    ShowItems();
    showTotals();
    msn.CloseWaitWindow();
}

// Computes and shows the totals without judging them: unlike btnTotalizarClick, it leaves the
// Gerar button as it was.
void TfrmNFe::ComputeNoteTotals()
{
    m_rules.ComputeNoteTotals(cbMov->currentText());
    showTotals();
}

// Writes the totals the rules hold and computes only the sums of two parts. Goods and services
// share a label, so products of 100 and services of 50 show as 150, and PIS and COFINS are joined
// in the same way.
void TfrmNFe::showTotals()
{
    const nfe::NoteTotals& t = m_rules.totals();
    lblItens->setText(QStringLiteral("Itens: ") + QString::number(t.items));
    lblBCIcms->setText(money(t.icmsBase));
    lblVlIcms->setText(money(t.icmsValue));
    lblBCIcmsST->setText(money(t.stBase));
    lblVLIcmsST->setText(money(t.stValue));
    lblVLIPI->setText(money(t.ipi));
    lblVLPis->setText(money(t.pisGoods + t.pisServices));
    lblVLCofins->setText(money(t.cofinsGoods + t.cofinsServices));
    lblBCIss->setText(money(t.issBase));
    lblVLIss->setText(money(t.issValue));
    lblProdutos->setText(money(t.products + t.services));
    lblOutDesp->setText(money(t.otherExpenses));
    lblFrete->setText(money(t.freight));
    lblDesconto->setText(money(t.discount));
    lblTotal->setText(money(t.noteTotal));
}

// The items are drawn again because totalling may change them, and the button to generate follows
// the answer: a failed total closes it even if an earlier one had opened it. Cell edits, deletions
// and the tax dialog all end here.
void TfrmNFe::btnTotalizarClick()
{
    const bool totalOk = m_rules.Totalize(cbMov->currentText());
    ShowItems();
    showTotals();
    btnGerar->setEnabled(totalOk);
}

void TfrmNFe::ApplyPurpose()
{
    // The leading digit of the entry is the purpose. 2, 3 and 4 open the columns in
    // kPurposeColumns; 1, or no choice, closes them and empties the boxes for the referenced note.
    const QString p = cmbFinalidade->currentText().left(1);
    const bool open = p == u"2" || p == u"3" || p == u"4";
    for (int c : kPurposeColumns)
        m_readOnly[c] = !open;
    if (!open) {
        edtNFeComp->clear();
        edtChaveNfeComp->clear();
    }
    // Purposes 3 and 4 take index 7, "8 - SEM PAGAMENTO", and the others index 0. This runs on a
    // change of purpose and again when its box loses the focus, so a payment picked by hand has to
    // be chosen after the purpose.
    cmbPagamento->setCurrentIndex(p == u"3" || p == u"4" ? 7 : 0);
    ShowItems();
}

// Touches only the labels. The totals kept by the rules stay as they are and would come back with
// the next showTotals.
void TfrmNFe::ClearTotalLabels()
{
    lblItens->setText(QStringLiteral("Itens: 0"));
    for (QLabel* l : {lblBCIcms, lblVlIcms, lblBCIcmsST, lblVLIcmsST, lblVLIPI, lblVLPis, lblVLCofins, lblBCIss, lblVLIss, lblProdutos,
                      lblFrete, lblOutDesp, lblDesconto, lblTotal})
        l->setText(money(Money()));
}

// Starts the entry over without closing the form. The temporary items are emptied in the rules
// before ShowItems, which would otherwise draw the old rows again.
void TfrmNFe::btnApagarDadosClick()
{
    // 1.
    ClearRecipient();
    ClearCarrier();
    ClearReferencedNotes();
    ClearTotalLabels();
    // 2.
    m_rules.ClearItems();
    ShowItems();
    // 3. the lists (those already filled stay)
    if (cmbNatureza->count() == 0 || cmbUF->count() == 0 || cmbDestPais->count() == 0)
        fillLookups();
    // 4.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    inputboxes::show(edtEmissao, today);
    inputboxes::show(edtSaida, today);
    // 5.-6.
    m_rules.console().ConfigureComponent();
    ProposeNextNumber();
    // 7.
    pgDados->setCurrentIndex(0);
    // The item list is now empty, so a new total is needed before a note can be generated.
    btnGerar->setEnabled(false);
    edtPedido->clear();
    edtPedido->setFocus();
}

// Opens or closes the groups for identification, recipient and carrier together with the button
// for totals. Closing also shuts off generation; opening does not restore it, since that depends
// on a good total.
void TfrmNFe::setGroupsEnabled(bool on)
{
    for (QGroupBox* g : {GroupBox1, GroupBox3, GroupBox4})
        g->setEnabled(on);
    btnTotalizar->setEnabled(on);
    if (!on)
        btnGerar->setEnabled(false);
    // the model stays disabled
    edtModelo->setEnabled(false);
}

void TfrmNFe::edtPedidoKeyPress()
{
    // Enter in the document number. LoadDocument opens the wait window and has no handler of its
    // own, so an error from the load is caught here and the window closed before the message
    // appears.
    try {
        edtPedido->setText(nfe::NFeEntry::FormatDocumentNumber(edtPedido->text()));
        LoadDocument(cbOrigem->currentData().toString(), edtPedido->text(), inputboxes::dateOf(edtDataPedido->text()));
    } catch (const std::exception& e) {
        m_rules.console().nucleo().msn().CloseWaitWindow();
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("INFORME UM NÚMERO VÁLIDO: ") + QString::fromUtf8(e.what()),
                           Tmsn::defaultCaption());
    }
}

// Brings a source document into the entry. The rules do the reading and call back into the form
// for the recipient, so its boxes are filled while the load is still going on; afterwards the form
// takes over the seller, carrier and items.
void TfrmNFe::LoadDocument(const QString& store, const QString& number, const QDate& date)
{
    Tmsn& msn = m_rules.console().nucleo().msn();
    msn.ShowWaitWindow(0, QStringLiteral("Aguarde..."));
    nfe::DocumentRequest req;
    req.movement = cbMov->currentText();
    req.store = store;
    req.number = number;
    req.date = date;
    req.series = edtSerie->text();
    req.noteNumber = digits(edtNFe);
    // The context as the form stands now, before the document's recipient is known. That is why
    // loadRecipient returns the recipient's state again after filling the boxes.
    req.cfop = {chosenCfop(), cbMov->currentText(), issuerState(), recipientState(), m_rules.console().issuer().codigo};
    // A code without a record empties the boxes but stays written, so the user can type the data
    // by hand.
    req.loadRecipient = [this](const QString& code) {
        edtDestCodigo->setText(code);
        if (const std::optional<nfe::Recipient> r = m_rules.LoadRecipient(code))
            fillRecipient(*r);
        else
            ClearRecipient();
        return recipientState();
    };
    req.loadWorkshopRecipient = [this](const QString& code) {
        edtDestCodigo->setText(code);
        // the workshop gives no I.M. nor e-mail switch: the form's stay
        const QString im = edtDestIM->text();
        const bool mail = CkbEnviarEmail->isChecked();
        if (const std::optional<nfe::Recipient> r = m_rules.LoadWorkshopRecipient(code)) {
            fillRecipient(*r);
            edtDestIM->setText(im);
            CkbEnviarEmail->setChecked(mail);
        } else {
            ClearRecipient();
        }
    };
    const nfe::LoadedDocument loaded = m_rules.LoadDocument(req);
    // A load that gives no kind leaves the source type and instalments of the previous document in
    // place.
    if (!loaded.kind.isEmpty()) {
        sourceType = loaded.kind;
        saleInstalments = loaded.instalments;
    }
    // Only a sale brings a seller, a reseller and a carrier. LoadCarrierByCode reads its code from
    // the box, so the box is filled first.
    if (loaded.kind == u"V") {
        sellerCode = loaded.sellerCode;
        sellerName = loaded.sellerName;
        sellerCpf = loaded.sellerCpf;
        resellerCnpj = loaded.resellerCnpj;
        if (!loaded.carrierCode.isEmpty()) {
            edtTransCodigo->setText(loaded.carrierCode);
            LoadCarrierByCode();
        }
    }
    ShowItems();
    showTotals();
    msn.CloseWaitWindow();
    // sourceNumber changes only for a document that was found. StoreValues and BuildValues take it
    // from here and not from edtPedido, which the user may have typed over since.
    if (loaded.found) {
        sourceNumber = number;
        ShowDocumentFound();
    } else {
        ShowDocumentNotFound();
    }
}

void TfrmNFe::ShowDocumentFound()
{
    // Also called after the product search, so it opens the groups for items that were picked by
    // hand.
    lblAviso->setText(QStringLiteral("DOCUMENTO ENCONTRADO."));
    setGroupsEnabled(true);
    // Only V, T and C add a line naming the document. Lines are appended, so text already in the
    // box stays. Any recipient cleared during the load has emptied the box before this point, so
    // the new lines are not lost.
    const QString m = nfe::MovementLetter(cbMov->currentText());
    if (m == u"V")
        memAdic->appendPlainText(QStringLiteral("PEDIDO: ") + edtPedido->text() + QStringLiteral("  |  VENDEDOR: ") + sellerCode
                                 + QStringLiteral(" - ") + sellerName);
    else if (m == u"T")
        memAdic->appendPlainText(QStringLiteral("TRANSF.: ") + edtPedido->text());
    else if (m == u"C")
        memAdic->appendPlainText(QStringLiteral("COMPRA: ") + edtPedido->text());
    const QString extra = m_rules.console().nucleo().parametro().GetNFeDadosAdicionais();
    if (!extra.isEmpty())
        memAdic->appendPlainText(extra);
    // A new document starts from a fresh proposal, which also takes back any leave to reissue.
    ProposeNextNumber();
    edtSerie->setFocus();
}

void TfrmNFe::ShowDocumentNotFound()
{
    lblAviso->setText(QStringLiteral("DOCUMENTO NÃO LOCALIZADO."));
    edtPedido->setFocus();
    // Closes the button for generation as well, so an entry cannot go on from a document that was
    // not located.
    setGroupsEnabled(false);
}

// --- recipient and carrier ------------------------------------------------------------------

void TfrmNFe::fillRecipient(const nfe::Recipient& r)
{
    edtDestRazao->setText(r.razao);
    edtDestLogradouro->setText(r.logradouro);
    edtDestNumero->setText(r.numero);
    edtDestComplemento->setText(r.complemento);
    edtDestDoc->setText(r.documento);
    edtDestIE->setText(r.ie);
    edtDestIM->setText(r.im);
    edtDestSuframa->setText(r.suframa);
    edtDestBairro->setText(r.bairro);
    edtDestCep->setText(r.cep);
    edtDestFone->setText(r.fone);
    edtDestEmail->setText(r.email);
    CkbEnviarEmail->setChecked(r.enviarEmail);
    // the location: a key the lists lack leaves the three empty
    selectKey(cmbDestUF, r.estado);
    // The city list must hold the new state's cities before the city can be selected two lines
    // below.
    fillMunicipalities(cmbDestMunicipio, r.estado);
    selectKey(cmbDestPais, r.pais);
    selectKey(cmbDestMunicipio, r.municipio);
    // All three or none: a known state and country with a municipality the list lacks are emptied
    // as well, so the user has to choose the whole location.
    if (cmbDestUF->currentIndex() < 0 || cmbDestPais->currentIndex() < 0 || cmbDestMunicipio->currentIndex() < 0) {
        cmbDestUF->setCurrentIndex(-1);
        cmbDestPais->setCurrentIndex(-1);
        cmbDestMunicipio->setCurrentIndex(-1);
    }
}

// Three outcomes. A registered recipient fills the boxes; a valid code without a record empties
// them for typing; both give true. Text that is no code gives false and leaves the other boxes
// untouched, and the Enter handler then keeps the focus on the code.
bool TfrmNFe::LoadRecipientByCode()
{
    QString code;
    const std::optional<nfe::Recipient> r = m_rules.EnterRecipientCode(edtDestCodigo->text(), code);
    edtDestCodigo->setText(code);
    if (r)
        fillRecipient(*r);
    else if (nfe::RecipientCode(code))
        ClearRecipient();
    else
        return false;
    return true;
}

// The lookup comes before the clearing, so if it throws the carrier already on the form is kept.
// The plate and its state are cleared too but do not come from the record, so they have to be
// typed after the code.
void TfrmNFe::LoadCarrierByCode()
{
    QString code;
    const std::optional<nfe::Carrier> c = m_rules.LoadCarrier(edtTransCodigo->text(), code);
    edtTransCodigo->setText(code);
    ClearCarrier();
    if (!c)
        return;
    edtTransRazao->setText(c->razao);
    edtTransLogradouro->setText(c->logradouro);
    edtTransDoc->setText(c->documento);
    edtTransIE->setText(c->ie);
    edtTransUF->setText(c->uf);
    edtTransCidade->setText(c->cidade);
}

// The recipient's code stays, because callers write it just before this. The operation and the
// additional information are emptied too, so after this ApplyItemCfops does nothing until an
// operation is chosen again.
void TfrmNFe::ClearRecipient()
{
    for (QLineEdit* e : {edtDestRazao, edtDestLogradouro, edtDestNumero, edtDestComplemento, edtDestDoc, edtDestIE, edtDestSuframa,
                         edtDestBairro, edtDestCep, edtDestFone})
        e->clear();
    cmbNatureza->setCurrentIndex(-1);
    CkbEnviarEmail->setChecked(false);
    memAdic->clear();
}

void TfrmNFe::ClearCarrier()
{
    for (QLineEdit* e : {edtTransRazao, edtTransLogradouro, edtTransDoc, edtTransIE, edtTransUF, edtTransCidade, edtTransPlaca,
                         edtTransUFPlaca})
        e->clear();
}

// Refuses a text of one or two characters once the outer spaces are off: "R " is refused, "Rua"
// passes. An empty one passes here too. The flag is shared with referenceFieldExit, so focus moved
// by one check does not set off the other.
bool TfrmNFe::checkAddress(QLineEdit* e, const QString& message)
{
    const qsizetype n = e->text().trimmed().size();
    if (n == 0 || n >= 3 || m_inAddressCheck)
        return true;
    m_inAddressCheck = true;
    prompts::info(message);
    e->setFocus();
    m_inAddressCheck = false;
    return false;
}

// --- storing ---------------------------------------------------------------------------------

nfe::NoteInput TfrmNFe::StoreValues() const
{
    // What the note's record takes from the form. m_reissue tells the rules that the user may use
    // a number that already exists.
    nfe::NoteInput in;
    in.numDoc = sourceNumber;
    in.tipDoc = sourceType;
    in.serie = edtSerie->text();
    in.numero = digits(edtNFe);
    in.emissao = inputboxes::dateOf(edtEmissao->text());
    in.recipientCode = edtDestCodigo->text();
    in.recipientDocument = edtDestDoc->text();
    in.recipientState = recipientState();
    in.cfop = chosenCfop();
    in.finalidade = cmbFinalidade->currentText();
    in.reissue = m_reissue;
    return in;
}

QString TfrmNFe::StoreNote(Money noteValue)
{
    // The number stored may differ from the one typed, so it goes back into the box and is noted
    // as checked. Leaving the box then does not treat it as a number just entered.
    const QString stored = m_rules.StoreNote(noteValue, StoreValues());
    edtNFe->setText(stored);
    m_checkedNumber = stored;
    return stored;
}

// --- generation ---------------------------------------------------------------------------

nfe::BuildInput TfrmNFe::BuildValues() const
{
    // Takes a full copy of the form for the builder, so generation no longer depends on the
    // widgets. Masked numbers go as digits, dates as parsed values, and list choices as key, text
    // or both, depending on what the builder needs.
    nfe::BuildInput b;
    b.sourceNumber = sourceNumber;
    b.recipientCode = edtDestCodigo->text().trimmed();
    b.natureza = cmbNatureza->currentText();
    b.cfop = chosenCfop();
    b.pagamento = cmbPagamento->currentText();
    b.paymentIndex = cmbPagamento->currentIndex();
    b.modelo = edtModelo->text();
    b.serie = edtSerie->text();
    b.numero = digits(edtNFe);
    b.emissao = inputboxes::dateOf(edtEmissao->text());
    b.saida = inputboxes::dateOf(edtSaida->text());
    b.finalidade = cmbFinalidade->currentText();
    b.issuerCityCode = keyOf(cmbMun);
    b.issuerCityName = cmbMun->currentText();
    b.issuerState = issuerState();
    // A short name for the recipient inside b, so the assignments below fill the result directly.
    nfe::Recipient& r = b.recipient;
    r.razao = edtDestRazao->text();
    r.documento = edtDestDoc->text();
    r.ie = edtDestIE->text();
    r.suframa = edtDestSuframa->text();
    r.cep = edtDestCep->text();
    r.logradouro = edtDestLogradouro->text();
    r.numero = edtDestNumero->text();
    r.complemento = edtDestComplemento->text();
    r.bairro = edtDestBairro->text();
    r.email = edtDestEmail->text();
    r.pais = keyOf(cmbDestPais);
    r.municipio = keyOf(cmbDestMunicipio);
    b.recipientCityName = cmbDestMunicipio->currentText();
    b.recipientState = recipientState();
    b.countryName = cmbDestPais->currentText();
    for (int i = 0; i < listaNFeRef->count(); ++i)
        b.referencedKeys << listaNFeRef->item(i)->text();
    b.freightByIssuer = cmbTipoFrete->currentIndex() == 0;
    b.carrier.documento = edtTransDoc->text();
    b.carrier.razao = edtTransRazao->text();
    b.carrier.ie = edtTransIE->text();
    b.carrier.logradouro = edtTransLogradouro->text();
    b.carrier.cidade = edtTransCidade->text();
    b.carrier.uf = edtTransUF->text();
    b.plate = edtTransPlaca->text();
    b.plateState = edtTransUFPlaca->text();
    // Filled by position: quantity, kind, brand, numbering, gross weight and net weight. A change
    // in the order of the fields in that structure would swap values here without an error, as all
    // of them are text.
    b.volume = {edtQtdVolume->text(),  edtEspecieVolume->text(), edtMarcaVolume->text(),
                edtNumeracaoVolume->text(), edtPesoBruto->text(), edtPesoLiquido->text()};
    b.embUF = edtEmbUF->text();
    b.embLocal = edtEmbLocal->text();
    b.embDespacho = edtEmbDespacho->text();
    b.additional = memAdic->toPlainText();
    b.sellerCpf = sellerCpf;
    // a sale of the shop's own database bills its instalments
    if (m_rules.console().settings().aplicativo == 0 && cbMov->currentText().startsWith(u'V'))
        b.instalments = saleInstalments;
    b.resellerCnpj = resellerCnpj;
    return b;
}

// Gathers the form once and runs the checks in order: items, then identification, then recipient.
// Each runs only if the one before found nothing, so the user gets one message at a time. True
// means that the note may be generated.
bool TfrmNFe::RunChecks()
{
    nfe::EntryValues v;
    v.issuerStateKey = keyOf(cmbUF);
    v.issuerCityKey = keyOf(cmbMun);
    v.issuerState = issuerState();
    v.cfop = chosenCfop();
    v.destBairro = edtDestBairro->text();
    v.destLogradouro = edtDestLogradouro->text();
    v.destCep = edtDestCep->text();
    v.destNumero = edtDestNumero->text();
    v.destDoc = edtDestDoc->text();
    v.destFone = edtDestFone->text();
    v.destIE = edtDestIE->text();
    v.destStateKey = keyOf(cmbDestUF);
    v.destCityKey = keyOf(cmbDestMunicipio);
    v.destState = recipientState();
    v.destEmail = edtDestEmail->text();
    v.sendEmail = CkbEnviarEmail->isChecked();
    v.embUF = edtEmbUF->text();
    v.embLocal = edtEmbLocal->text();
    v.embDespacho = edtEmbDespacho->text();
    const QList<nfe::TempItem> items = m_rules.dm().TempItems();
    std::optional<nfe::CheckFailure> f = nfe::NFeEntry::CheckItems(items);
    if (!f)
        f = nfe::NFeEntry::CheckIdentification(v, m_rules.console().issuer());
    if (!f)
        f = nfe::NFeEntry::CheckRecipient(v, items);
    if (!f)
        return true;
    if (f->plain)
        prompts::info(f->message, Tmsn::defaultCaption());
    else
        prompts::warning(f->message, Tmsn::defaultCaption());
    // A negative page or item means that the failure points to none. The page comes to the front
    // before the focus is set, so the box is visible when it receives it.
    if (f->page >= 0)
        pgDados->setCurrentIndex(f->page);
    if (f->item >= 0) {
        // The failure names the item's number and not its row, so the row is found through the
        // number kept in the cells of the first column.
        for (int row = 0; row < grdItens->rowCount(); ++row)
            if (QTableWidgetItem* cell = grdItens->item(row, 0); cell && cell->data(Qt::UserRole).toInt() == f->item)
                grdItens->setCurrentCell(row, 0);
    }
    if (!f->focus.isEmpty())
        if (auto* w = findChild<QWidget*>(f->focus))
            w->setFocus();
    return false;
}

// The final step. The certificate is tested first, then the entry, and only then is the note
// generated. Any failure returns with the form still open and its data in place, so the user can
// mend it and try again.
void TfrmNFe::btnGerarClick()
{
    nfe::NFeConsole& console = m_rules.console();
    try {
        // Both calls are made for the errors they can raise: a certificate that cannot be loaded
        // or read stops the process before anything is generated.
        FscDFeSSL::TDFeSSL& ssl = console.component().SSL();
        ssl.EnsureCertificate();
        (void)ssl.GetCertificateData();
    } catch (const std::exception& e) {
        prompts::warning(QStringLiteral("CERTIFICADO INVALIDO! ") + QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        return;
    }
    // Empties the component's list, so notes from an earlier attempt are not there beside the new
    // one.
    console.component().NotasFiscais().Clear();
    if (!RunChecks())
        return;
    const nfe::NoteInput in = StoreValues();
    Tmsn& msn = console.nucleo().msn();
    msn.ShowWaitWindow(0, QStringLiteral("Aguarde..."));
    nfe::GeneratedNote g;
    try {
        g = m_rules.GenerateNote(BuildValues(), in);
    } catch (const std::exception& e) {
        // Closed on both paths, and before the message, so the wait window does not cover it.
        msn.CloseWaitWindow();
        prompts::warning(QStringLiteral("A NF-e não foi gerada: ") + QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        return;
    }
    msn.CloseWaitWindow();
    // The number finally used comes from the rules and may not be the one in the box.
    edtNFe->setText(g.number);
    m_checkedNumber = g.number;
    // Kept in a member so that it can still be read after the dialog closes.
    generatedFile = g.fileName;
    prompts::info(QStringLiteral("Arquivo gerado em: ") + g.fileName, Tmsn::defaultCaption());
    ClearRecipient();
    ClearCarrier();
    ClearReferencedNotes();
    ShowItems();
    // accept goes through done(), which drops the table of referenced notes that
    // ClearReferencedNotes has just created again.
    accept();
}

// --- events ------------------------------------------------------------------------------------

bool TfrmNFe::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true swallows the event; anything else ends at the base class. Keys handled here
    // are swallowed so that the general Enter handling does not act on them a second time.
    // Focus-out events run their handler and still go on, since the widget itself needs them.
    const bool key = e->type() == QEvent::KeyPress;
    // Null for anything but a key press, so testing k also tests the type, and the cast is made
    // only when it is valid.
    auto* k = key ? static_cast<QKeyEvent*>(e) : nullptr;
    const bool enter = k && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
    // Enter on the items, the referenced keys or the paper notes (no cell
    // being edited) goes on to the next boxes, as from any other field
    if ((watched == grdItens || watched == listaNFeRef || watched == grdNFRef) && enter && k->modifiers() == Qt::NoModifier) {
        formkeys::focusNext(this);
        return true;
    }
    if (watched == grdItens && k) {
        bool consumed = false;
        gridKey(k, consumed);
        if (consumed)
            return true;
    }
    // Where fields are checked on leaving. The reason for the loss of focus is not looked at, so a
    // message box or another window taking it counts too; that is why the handlers that show
    // messages guard against being entered again. Widgets without a branch fall to
    // referenceFieldExit, which ignores those it does not know.
    if (e->type() == QEvent::FocusOut) {
        if (watched == edtNFe)
            edtNFeExit();
        else if (watched == cmbNatureza)
            ApplyItemCfops();
        else if (watched == edtRedBase)
            ApplyBaseReduction();
        else if (watched == cmbFinalidade)
            ApplyPurpose();
        else if (watched == cbEmitente)
            ChooseIssuer();
        else if (watched == edtDestLogradouro)
            checkAddress(edtDestLogradouro, QStringLiteral("Logradouro menor que 3 caracteres!"));
        else if (watched == edtDestBairro)
            checkAddress(edtDestBairro, QStringLiteral("Bairro menor que 3 caracteres!"));
        else
            referenceFieldExit(watched);
    }
    if (k && k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
        if (watched == listaNFeRef) {
            // takeItem removes the entry from the list and gives up its ownership, so it has to be
            // deleted here.
            if (QListWidgetItem* item = listaNFeRef->currentItem(); item && item->isSelected())
                delete listaNFeRef->takeItem(listaNFeRef->row(item));
            return true;
        }
        if (watched == grdNFRef) {
            const int r = grdNFRef->currentRow();
            if (r >= 0) {
                // A cell that was never created reads as empty text.
                auto cell = [&](int c) { return grdNFRef->item(r, c) ? grdNFRef->item(r, c)->text() : QString(); };
                // The order asked for is state, CNPJ, note, series and model, which is not that of
                // the columns, hence 4, 3, 2 at the end.
                m_rules.dm().RemoveReferencedNote(cell(0), cell(1), cell(4), cell(3), cell(2));
                ShowPaperNotes();
            }
            return true;
        }
    }
    if (k && watched == edtPedido && k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
        edtPedidoKeyDown();
        return true;
    }
    if (enter) {
        if (watched == edtPedido) {
            edtPedidoKeyPress();
            return true;
        }
        // a code loaded (or not registered, its data then typed): on to
        // the recipient's name; a code that is none stays to be mended
        if (watched == edtDestCodigo) {
            // Loading can show a message or move the focus. The step to the next box is taken only
            // if the user is still in the code box.
            if (LoadRecipientByCode() && edtDestCodigo->hasFocus())
                formkeys::focusNext(this);
            return true;
        }
        if (watched == edtChaveNfeComp) {
            // Enter checks the key first and lists it only if it passes; a refused key stays
            // selected in its box.
            if (referenceFieldExit(watched))
                btnAddChaveClick();
            return true;
        }
        // the carrier is looked up by its code; no code, no carrier: on to
        // the next box; a code that is none stays to be mended
        if (watched == edtTransCodigo) {
            // Only a code is looked up. With a blank box the carrier's other boxes keep their
            // text, so a carrier can be typed by hand.
            if (!edtTransCodigo->text().trimmed().isEmpty()) {
                try {
                    LoadCarrierByCode();
                } catch (const std::exception& ex) {
                    prompts::warning(QString::fromUtf8(ex.what()), Tmsn::defaultCaption());
                    edtTransCodigo->setFocus();
                    edtTransCodigo->selectAll();
                    return true;
                }
            }
            if (edtTransCodigo->hasFocus())
                formkeys::focusNext(this);
            return true;
        }
        // A refused address swallows Enter, or the focus would go on to the next box despite the
        // message.
        if (watched == edtDestLogradouro && !checkAddress(edtDestLogradouro, QStringLiteral("Logradouro menor que 3 caracteres!")))
            return true;
        if (watched == edtDestBairro && !checkAddress(edtDestBairro, QStringLiteral("Bairro menor que 3 caracteres!")))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// The two shortcuts of the item grid: Ctrl+Del deletes the current item and F3 opens the tax
// adjustment. consumed is set before anything can return, so the grid does not see the key even if
// the user says no or there is no current cell.
void TfrmNFe::gridKey(QKeyEvent* k, bool& consumed)
{
    if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
        consumed = true;
        QTableWidgetItem* cell = grdItens->currentItem();
        if (!cell)
            return;
        Prompt p;
        p.icon = Prompt::Icon::Question;
        p.buttons = Prompt::Buttons::YesNo;
        // No is the default answer, so an Enter pressed by habit does not delete the item.
        p.defaultYes = false;
        p.caption = QStringLiteral("Exclusão");
        p.text = QStringLiteral("Deseja realmente Excluir este Item");
        if (!prompts::ask(p).accepted())
            return;
        // Deletes by the item's number. The grid is then drawn again and the totals redone, since
        // both still include the deleted row.
        m_rules.dm().DeleteTempItem(cell->data(Qt::UserRole).toInt());
        ShowItems();
        btnTotalizarClick();
    } else if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
        consumed = true;
        {
            // The inner block ends the dialog's life before the items are read again.
            nfeui::TfrmAjusteTributacao dialog(m_rules.dm(), m_rules.console().nucleo().parametro().GetGeralPadraoConfigWin() == 1, this);
            // When this function is set it receives the dialog in place of exec(), so the
            // adjustment can be answered without a modal window. productSearchAnswer does the same
            // for the product search.
            if (taxAdjustmentAnswer)
                taxAdjustmentAnswer(dialog);
            else
                dialog.exec();
        }
        ShowItems();
        btnTotalizarClick();
    }
}

// Insert in the document number: the product search adds its rows to the
// items; the NCM column then opens for editing.
void TfrmNFe::edtPedidoKeyDown()
{
    {
        // Takes the text before the first space: "DS - DEV. SAIDA" gives DS.
        const QString movement = cbMov->currentText().section(u' ', 0, 0);
        // Filled by position: CFOP, movement, issuer's state, recipient's state and issuer's code,
        // the same order as in ApplyItemCfops and LoadDocument.
        const nfe::CfopContext context{chosenCfop(), cbMov->currentText(), issuerState(), recipientState(), m_rules.console().issuer().codigo};
        nfeui::TfrmPesquisaProduto search(m_rules, digits(edtNFe), edtSerie->text(), movement, context, this);
        if (productSearchAnswer)
            productSearchAnswer(search);
        else
            search.exec();
    }
    // Set before ShowItems, which turns the column flags into cell flags.
    m_readOnly[kNcmColumn] = false;
    ShowItems();
    ShowDocumentFound();
}

void TfrmNFe::btnPesqDestClick()
{
    // Only writes the code and leaves the focus in its box. The recipient is loaded when Enter is
    // pressed there, through LoadRecipientByCode.
    const QString code = nfeui::PickCode(nfeui::NewRecipientList(m_rules.dm(), this));
    edtDestCodigo->setFocus();
    edtDestCodigo->setText(code);
}

void TfrmNFe::btnPesqTransportadorClick()
{
    // Works like the recipient's button: the code is written, and Enter in the box loads the
    // carrier.
    const QString code = nfeui::PickCode(nfeui::NewCarrierList(m_rules.dm(), this));
    edtTransCodigo->setFocus();
    edtTransCodigo->setText(code);
}

// accept and reject both end here, so the table is dropped whether a note was generated or the
// form was given up.
void TfrmNFe::done(int r)
{
    // closing the form drops the referenced notes of the entry
    m_rules.dm().DropReferencedNotesTable();
    QDialog::done(r);
}
