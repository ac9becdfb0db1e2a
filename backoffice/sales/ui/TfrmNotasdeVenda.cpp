/*
 * Builds the sale-note entry screen and moves data between its boxes and m_rules, which holds the
 * note, computes its totals and stores it. takeHeader and typed() read the boxes; showHeader,
 * showItems and showTotals write them back, so typed text must reach the rules before a redraw.
 * Lines need a stored note, which is why the item-entry methods call Salvar first and stop when it
 * returns false. eventFilter turns focus changes into saves, recounts and checks, and passes keys
 * on to gridKey and the amount handlers. Two flags guard against re-entry: m_saving during a save
 * and m_filling while the grid is being filled.
 */
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"

#include "backoffice/stock/products/ui/TfrmLancarItemTransferencia.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/TfrmItensNotasdeVenda.h"
#include "backoffice/general/ProgramValues.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/FormKeys.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/ui/NucleoWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A box that is not editable also refuses focus, so Tab goes from one editable amount to the next
// without stopping on computed values.
QLineEdit* amountBox(QWidget* parent, const char* name, bool editable)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(10);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(!editable);
    if (!editable)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Any count other than 3 or 4 gives two places: decimals 4 shows four, 3 shows three, 2 or 0 shows
// two. The formats carry no thousands separator, as typed() reads some of these texts back.
QString shown(Money m, int decimals)
{
    return m.format(decimals == 4 ? u"########0.0000" : decimals == 3 ? u"########0.000" : u"########0.00");
}

} // namespace

// Holds one function for the whole program, empty until somebody assigns it through the returned
// reference. showSaleNote copies it into each form, so a later assignment affects only forms
// opened afterwards.
std::function<void(int)>& saleNoteScreenOpener()
{
    static std::function<void(int)> opener;
    return opener;
}

// Same arrangement as the screen opener, for the size-grade window that insertByGrade passes on.
std::function<void(QWidget* parent)>& saleNoteSizeGrades()
{
    static std::function<void(QWidget* parent)> grades;
    return grades;
}

namespace {
// config.ini [Marlune] Produto as the program read it: 1 size-grid products
bool sizeGridProducts() { return GeneralSettings::instance().product == 1; }
} // namespace

// Both functions must be set before the form is shown, because showEvent enables the company and
// seller buttons according to openScreen.
void showSaleNote(QWidget* parent, TNucleo& nucleo, int formMode, const QSqlRecord& listRow)
{
    TfrmNotasdeVenda form(nucleo, formMode, listRow, parent);
    form.openScreen = saleNoteScreenOpener();
    form.showSizeGrades = saleNoteSizeGrades();
    pickers::shower()(form);
}

// Only builds the widgets and connects them. The lists and the note itself are loaded by the first
// showEvent, once the caller has set the public functions.
TfrmNotasdeVenda::TfrmNotasdeVenda(TNucleo& nucleo, int formMode, const QSqlRecord& listRow, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_formMode(formMode), m_listRow(listRow), m_venda(nucleo),
      m_rules(nucleo, m_venda, login::session().systemName)
{
    setObjectName(u"frmNotasdeVenda"_s);
    setWindowTitle(salenote::texts::Title);
    auto* root = new QVBoxLayout(this);

    // ---- header
    auto* head = new QGroupBox(this);
    auto* h = new QGridLayout(head);
    const auto lookup = [&](int row, int col, const QString& caption, QComboBox*& box, QPushButton*& more, const char* name) {
        noteparts::AddLookup(h, head, this, row, col, 1, caption, box, more, name);
    };
    lookup(0, 0, u"EMPRESA"_s, cboEmpresa, btnEmpresa, "cboEmpresa");
    lookup(0, 1, u"DESTINATÁRIO"_s, cboDestinatario, btnDestinatario, "cboDestinatario");
    h->addWidget(new QLabel(u"DATA"_s, head), 0, 2);
    txtData = new QLineEdit(head);
    txtData->setObjectName(u"txtData"_s);
    inputboxes::date(txtData);
    txtData->setMaximumWidth(110);
    txtData->setFocusPolicy(Qt::ClickFocus);   // the Tab key passes it by
    txtData->installEventFilter(this);
    h->addWidget(txtData, 1, 2);
    h->addWidget(new QLabel(u"PEDIDO"_s, head), 0, 3);
    lblNumero = new QLabel(head);
    lblNumero->setObjectName(u"lblNumero"_s);
    lblNumero->setStyleSheet(u"font: bold 16px; color: #a00000;"_s);
    h->addWidget(lblNumero, 1, 3);
    lookup(2, 0, u"VENDEDOR"_s, cboVendedor, btnVendedor, "cboVendedor");
    lookup(2, 1, u"NATUREZA DA OPERAÇÃO"_s, cboNatureza, btnNatureza, "cboNatureza");
    h->addWidget(new QLabel(u"RESPONSÁVEL"_s, head), 2, 2);
    lblResponsavel = new QLabel(head);
    lblResponsavel->setObjectName(u"lblResponsavel"_s);
    h->addWidget(lblResponsavel, 3, 2);
    lblObservacao = new QLabel(u"OBSERVAÇÃO"_s, head);
    h->addWidget(lblObservacao, 4, 0);
    txtObservacao = new QLineEdit(head);
    txtObservacao->setObjectName(u"txtObservacao"_s);
    txtObservacao->setMaxLength(50);
    txtObservacao->installEventFilter(this);
    h->addWidget(txtObservacao, 5, 0, 1, 2);
    // The checked button's id is the freight value: takeHeader stores checkedId(), which is -1
    // when no button is checked.
    rgFrete = new QButtonGroup(this);
    QGroupBox* freight = noteparts::FreightGroup(salenote::FreightOptions(), head, rgFrete);
    h->addWidget(freight, 4, 2, 2, 2);
    root->addWidget(head);

    // ---- totals
    auto* totals = new QGroupBox(this);
    auto* t = new QGridLayout(totals);
    // Nine boxes fit on a row, and each row of boxes takes two grid rows, caption above box. Slot
    // 10, "(%) DESC.", gets its caption at row 10 / 9 * 2 = 2, column 10 % 9 = 1, and its box at
    // row 3. Inserting a total shifts all those after it.
    int slot = 0;
    const auto total = [&](const QString& caption, QLineEdit*& box, const char* name, bool editable, QLabel** label = nullptr) {
        auto* l = new QLabel(caption, totals);
        if (label)
            *label = l;
        t->addWidget(l, (slot / 9) * 2, slot % 9);
        box = amountBox(totals, name, editable);
        // Only editable boxes send their events to eventFilter; a new one must also be listed in
        // the EditorKeys there, and in typed(), to take part in the recount.
        if (editable)
            box->installEventFilter(this);
        t->addWidget(box, (slot / 9) * 2 + 1, slot % 9);
        ++slot;
    };
    total(u"ITENS"_s, txtItens, "txtItens", false);
    total(u"QUANT."_s, txtQuant, "txtQuant", false);
    total(u"PRODUTOS"_s, txtProdutos, "txtProdutos", false);
    total(u"Base ICMS"_s, txtBaseIcms, "txtBaseIcms", false);
    total(u"Valor ICMS"_s, txtValorIcms, "txtValorIcms", false);
    total(u"Base SUBIST."_s, txtBaseSubst, "txtBaseSubst", false);
    total(u"Valor SUBIST."_s, txtValorSubst, "txtValorSubst", false);
    // The weight captions are kept as members because showHeader hides them together with their
    // boxes.
    total(u"P. BRUTO"_s, txtPesoBruto, "txtPesoBruto", false, &lblPesoBruto);
    total(u"P. LIQUIDO"_s, txtPesoLiquido, "txtPesoLiquido", false, &lblPesoLiquido);
    total(u"Valor DESCONTO"_s, txtDesconto, "txtDesconto", true);
    total(u"(%) DESC."_s, txtPercDesconto, "txtPercDesconto", true);
    total(u"Valor SEGURO"_s, txtSeguro, "txtSeguro", true);
    total(u"Outras Desp."_s, txtOutras, "txtOutras", true);
    total(u"Valor IPI"_s, txtIpi, "txtIpi", false);
    total(u"Valor FRETE"_s, txtFrete, "txtFrete", true);
    total(u"(%) FRETE"_s, txtPercFrete, "txtPercFrete", true);
    total(u"VALOR NOTA"_s, txtValorNota, "txtValorNota", false);
    txtValorNota->setStyleSheet(u"font: bold;"_s);
    root->addWidget(totals);

    // ---- items
    pages = new QTabWidget(this);
    auto* products = new QWidget(pages);
    auto* pl = new QVBoxLayout(products);
    grdItens = new QTableWidget(0, 10, products);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels({u"ITEM"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"REF."_s, u"QTD"_s, u"UND"_s, u"VENDA"_s,
                                         u"TOTAL"_s, u"ICMS"_s, u"IPI"_s});
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing on a cell starts an edit at once, so the item flags set in showItems are what keeps
    // the other columns from being changed.
    grdItens->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdItens->verticalHeader()->hide();
    grdItens->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    grdItens->setWordWrap(false);
    // A width of 0 marks the description column, which stretches and therefore gets no fixed
    // width.
    const int widths[] = {45, 90, 0, 80, 60, 45, 95, 95, 60, 60};
    for (int c = 0; c < 10; ++c)
        if (widths[c] > 0)
            grdItens->setColumnWidth(c, widths[c]);
    grdItens->installEventFilter(this);
    // The tracker is given m_filling, which showItems holds true while it writes cells, so that a
    // refill can be told from a user's edit. Moving to another row updates the rules' current
    // line.
    m_lines.watch(grdItens, this, m_filling, {{}, [this] { postEditedLine(); }, [this](int row) { m_rules.SetCurrentLine(row); }});
    pl->addWidget(grdItens, 1);
    // The panel is only a front for the three finders of m_rules; the position of each box in this
    // list is the index used by box() below.
    pnlPesquisa = new ItemSearchPanel(products, grdItens, ColQtd,
                                      {{u"Item"_s, "txtPesqItem", 3, [this](const QString& t) { return m_rules.FindItem(t); }},
                                       {u"Código de Barras"_s, "txtPesqCodigo", 20, [this](const QString& t) { return m_rules.FindBarcode(t); }},
                                       {u"Descrição"_s, "txtPesqDescricao", 30,
                                        [this](const QString& t) { return m_rules.FindDescription(t); }}},
                                      false);
    txtPesqItem = pnlPesquisa->box(0);
    txtPesqCodigo = pnlPesquisa->box(1);
    txtPesqDescricao = pnlPesquisa->box(2);
    pl->addWidget(pnlPesquisa);
    // The help line follows the same test that decides in gridKey whether F4 does anything.
    pl->addWidget(new QLabel(sizeGridProducts() ? salenote::texts::SizeGridItemsHelp : salenote::texts::ItemsHelp, products));
    pages->addTab(products, u"Produtos"_s);
    root->addWidget(pages, 1);

    // ---- buttons
    auto* buttons = new QHBoxLayout;
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnPagamento = new QPushButton(u"&Pagamento"_s, this);
    btnSair = new QPushButton(u"Sai&r"_s, this);
    buttons->addStretch();
    for (QPushButton* b : {btnImprimir, btnSalvar, btnPagamento, btnSair}) {
        // In a QDialog push buttons are auto-default, so Enter in a text box would click one of
        // them. Switching that off leaves Enter to the key routing in eventFilter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    root->addWidget(StatusBar1);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnPagamento, &QPushButton::clicked, this, [this] { Pagamento(); });
    // reject is virtual, so this reaches the override below and its question about unsaved
    // changes.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The numbers are the screens that openScreen is asked for. Customer and nature have their own
    // dialogs and do not depend on that function.
    connect(btnEmpresa, &QPushButton::clicked, this, [this] { openRegister(1001, cboEmpresa); });
    connect(btnVendedor, &QPushButton::clicked, this, [this] { openRegister(58, cboVendedor); });
    connect(btnDestinatario, &QPushButton::clicked, this, [this] { chooseCustomer(); });
    connect(btnNatureza, &QPushButton::clicked, this, [this] { chooseNature(); });
    resize(980, 680);
}

void TfrmNotasdeVenda::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can get further show events, for instance after being hidden; loading again would
    // overwrite what the user has typed.
    if (m_opened)
        return;
    m_opened = true;
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
    // Without an opener these two buttons could do nothing, so they stay disabled.
    btnEmpresa->setEnabled(bool(openScreen));
    btnVendedor->setEnabled(bool(openScreen));
    pages->setCurrentIndex(0);
    // The lists come before the header because showHeader selects by key, and a key that is not
    // yet in its box selects nothing.
    loadLists();
    m_rules.Preenche_Campos_Notas(m_formMode, m_listRow);
    showHeader();
    showItems();
    showTotals();
    if (m_formMode == 1)
        btnSair->setFocus();
    else
        cboEmpresa->setFocus();
    // Taken last, after the amounts have been written in their display format; taken earlier, the
    // formatting alone would differ from this baseline.
    m_savedState = screenState();
}

// One string that stands for everything editable outside the grid: the four choices, date,
// observation, freight and the six amounts. A field left out here does not count as unsaved. Lines
// are absent because postEditedLine and deleteItems hand their changes to the rules directly.
QString TfrmNotasdeVenda::screenState() const
{
    const SaleNote::TypedAmounts t = typed();
    // The separator is a control character that is not normally typed. Without it neighbouring
    // fields could run together: "1" and "23" would give the same text as "12" and "3".
    return QStringList{cboEmpresa->currentData().toString(), cboDestinatario->currentData().toString(), cboVendedor->currentData().toString(),
                       cboNatureza->currentData().toString(), txtData->text(), txtObservacao->text(), QString::number(rgFrete->checkedId()),
                       t.discount, t.discountPercent, t.insurance, t.otherExpenses, t.freight, t.freightPercent}
        .join(QChar(0x1f));
}

const QString& TfrmNotasdeVenda::discardQuestion()
{
    static const QString t = u"ESTA NOTA TEM ALTERAÇÕES QUE NÃO FORAM SALVAS.\r\n\r\nDESEJA SAIR SEM SALVÁ-LAS?"_s;
    return t;
}

// Escape, the window's close button and Sair all end here. The question is skipped before the
// first showing, when no baseline exists yet, and during a save. Answering no keeps the form open
// with its contents.
void TfrmNotasdeVenda::reject()
{
    if (m_opened && !m_saving && hasUnsavedChanges() && !prompts::confirm(discardQuestion(), salenote::texts::Title, false))
        return;
    QDialog::reject();
}

// ------------------------------------------------------------------ printing

void TfrmNotasdeVenda::Imprimir()
{
    // the note's own exchange flag; the screen leaves HasExchangeLines as it is
    notedialogs::ReprintDocument(this, m_nucleo, m_rules.CurrentStore(), m_rules.CurrentNumber(), m_rules.CurrentDate(), 1);
}

// ------------------------------------------------------------------ header

void TfrmNotasdeVenda::loadLists()
{
    // Refills a box without losing the choice: the key is remembered before clear() and looked up
    // again afterwards. If the record is gone, findData returns -1 and the box ends with nothing
    // selected. This is what lets the register buttons call loadLists at any moment.
    const auto fill = [](QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& text,
                         const QString& extra) {
        const QString kept = box->currentData().toString();
        box->clear();
        for (const QSqlRecord& r : rows) {
            box->addItem(r.value(text).toString(), r.value(key).toString());
            // The extra field, where one is given, appears as the entry's tooltip: CODCGC for
            // companies and cgc for customers.
            if (!extra.isEmpty())
                box->setItemData(box->count() - 1, r.value(extra).toString(), Qt::ToolTipRole);
        }
        box->setCurrentIndex(box->findData(kept));
    };
    fill(cboEmpresa, m_rules.Companies(), u"CODEMP"_s, u"RAZSOC"_s, u"CODCGC"_s);
    fill(cboDestinatario, m_rules.Customers(), u"Codcli"_s, u"nomcli"_s, u"cgc"_s);
    fill(cboVendedor, m_rules.Sellers(), u"Codfun"_s, u"Nomabv"_s, QString());
    fill(cboNatureza, m_rules.Natures(), u"CFOP"_s, u"NATUREZA"_s, QString());
}

// An empty key and a key that is not in the list both end with index -1, which natureLeft treats
// as no choice.
void TfrmNotasdeVenda::select(QComboBox* box, const QString& key) { box->setCurrentIndex(key.isEmpty() ? -1 : box->findData(key)); }

void TfrmNotasdeVenda::showHeader()
{
    const SaleNote::Header& hd = m_rules.header();
    select(cboEmpresa, hd.company);
    select(cboDestinatario, hd.customer);
    select(cboVendedor, hd.seller);
    select(cboNatureza, hd.nature);
    txtData->setText(hd.date.toString(u"dd/MM/yyyy"_s));
    lblResponsavel->setText(hd.responsible);
    lblNumero->setText(m_rules.ShownNumber());
    txtObservacao->setText(hd.observation);
    noteparts::ShowFreight(rgFrete, hd.freight);
    // With product register type 2 the observation box is captioned "RPD:" and the weight boxes
    // appear. Otherwise they are hidden, though showTotals still fills them.
    const bool grain = m_nucleo.parametro().GetGeralProdutoTipoCadastro() == 2;
    lblObservacao->setText(grain ? u"RPD:"_s : u"OBSERVAÇÃO"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPesoBruto, lblPesoLiquido, txtPesoBruto, txtPesoLiquido})
        w->setVisible(grain);
}

// Copies the boxes into the rules' header. It runs on a save and also when the company or customer
// box loses focus, so it has to cope with a half-filled form; a box without a choice gives an
// empty key.
void TfrmNotasdeVenda::takeHeader()
{
    SaleNote::Header& hd = m_rules.header();
    hd.company = cboEmpresa->currentData().toString();
    hd.customer = cboDestinatario->currentData().toString();
    hd.seller = cboVendedor->currentData().toString();
    hd.nature = cboNatureza->currentData().toString();
    // A date that cannot be read leaves the previous one in the header. Salvar refuses such a date
    // before it gets here, but the focus handlers do not check it.
    const QDate date = QDate::fromString(txtData->text(), u"dd/MM/yyyy"_s);
    if (date.isValid())
        hd.date = date;
    hd.observation = txtObservacao->text();
    hd.freight = rgFrete->checkedId();
}

SaleNote::TypedAmounts TfrmNotasdeVenda::typed() const
{
    // Filled by position: discount, its percentage, insurance, other expenses, freight, its
    // percentage. The texts go as typed; turning them into amounts is left to the rules.
    return {txtDesconto->text(), txtPercDesconto->text(), txtSeguro->text(), txtOutras->text(), txtFrete->text(),
            txtPercFrete->text()};
}

// Rewrites the editable boxes along with the computed ones. Call it only after the rules have
// received typed(), or an amount just entered is replaced by the old one.
void TfrmNotasdeVenda::showTotals()
{
    const SaleNote::Totals& n = m_rules.totals();
    const int dec = n.decimals;
    txtItens->setText(QString::number(n.items));
    txtQuant->setText(shown(n.quantity, dec));
    txtProdutos->setText(shown(n.products, dec));
    txtValorNota->setText(shown(n.noteValue, dec));
    txtBaseIcms->setText(shown(n.icmsBase, dec));
    txtValorIcms->setText(shown(n.icmsValue, dec));
    txtBaseSubst->setText(shown(n.substitutionBase, dec));
    txtValorSubst->setText(shown(n.substitutionValue, dec));
    txtDesconto->setText(shown(n.discount, dec));
    txtPercDesconto->setText(shown(n.discountPercent, dec));
    txtSeguro->setText(shown(n.insurance, dec));
    txtOutras->setText(shown(n.otherExpenses, dec));
    txtIpi->setText(shown(n.ipi, dec));
    txtFrete->setText(shown(n.freight, dec));
    txtPercFrete->setText(shown(n.freightPercent, dec));
    // Weights have three places whatever number of decimals the note's amounts use.
    txtPesoBruto->setText(shown(n.grossWeight, 3));
    txtPesoLiquido->setText(shown(n.netWeight, 3));
}

// Enter in a value box. The focus moves on first, and typed() is read after that, so it sees
// whatever the boxes hold once the focus handlers have run.
void TfrmNotasdeVenda::amountEntered()
{
    formkeys::focusNext(this);
    m_rules.Atualiza_Total_Notas(typed());
    showTotals();
}

// Enter in a percentage box. It goes through a separate rules method, since value and percentage
// describe the same discount or freight and the one just typed has to lead. Here the recount comes
// before the focus moves.
void TfrmNotasdeVenda::percentageEntered()
{
    m_rules.Atualiza_Total_Percentual_Notas(typed());
    showTotals();
    formkeys::focusNext(this);
}

// Sends the user back to the nature box when it is left without a choice. The caller in
// eventFilter leaves out some cases, such as a running save, so that no second message appears.
void TfrmNotasdeVenda::natureLeft()
{
    if (cboNatureza->currentIndex() >= 0)
        return;
    prompts::warning(salenote::texts::NatureMissing);
    cboNatureza->setFocus();
}

void TfrmNotasdeVenda::openRegister(int screen, QComboBox* box)
{
    // loadLists is handed over as the refresh step, so records added in the register show up in
    // the box while the other choices stay.
    noteparts::OpenRegister(openScreen, screen, box, [this] { loadLists(); });
}

void TfrmNotasdeVenda::chooseCustomer()
{
    Tdmclientes customers(m_nucleo);
    // These fields belong to the shared current sale and are set before the identification dialog
    // runs.
    currentSale().IdentificationMode = 0;
    currentSale().IdentifyingPayer = false;
    IdentifyCustomer(m_nucleo, customers, 0, false, this);
    // The reload has to come before the selection: a customer registered in the dialog is not in
    // the old list, and select would leave the box empty. The chosen code comes back through the
    // shared sale, not as a return value.
    loadLists();
    select(cboDestinatario, currentSale().SaleCustomerCode);
    cboDestinatario->setFocus();
}

void TfrmNotasdeVenda::chooseNature()
{
    ShowAuxiliaryPages(m_nucleo, {Tfrmcadauxiliares::Page::Cfop}, Tfrmcadauxiliares::Page::Cfop, this);
    // The page returns no choice; the reload only brings in new natures and keeps the one selected
    // before.
    loadLists();
    cboNatureza->setFocus();
}

// ------------------------------------------------------------------ save and payment

bool TfrmNotasdeVenda::Salvar()
{
    // A save moves focus and may show messages, which can bring another call in through
    // eventFilter. That inner call gets false, so an item-entry method reaching this point stops
    // as well.
    if (m_saving)
        return false;
    // Checked before m_saving is set, so this exit has no flag to clear.
    if (!QDate::fromString(txtData->text(), u"dd/MM/yyyy"_s).isValid()) {
        prompts::error(u"Data Inválida!!!"_s);
        txtData->setFocus();
        return false;
    }
    // From here on every way out must clear the flag, or later saves would be refused and reject
    // would stop asking about changes. refusedAt does it for the refusals, the line after the
    // switch for success.
    m_saving = true;
    takeHeader();
    // The rules save their own state, not the boxes, so header and amounts are brought up to date
    // first.
    m_rules.Atualiza_Total_Notas(typed());
    const SaleNote::SaveResult r = m_rules.Salvar();
    // the cursor put on the box the refusal names (the nature's own check
    // on leaving it does not call it back while it goes)
    const auto refusedAt = [this](QWidget* box) {
        box->setFocus();
        m_saving = false;
        return false;
    };
    switch (r) {
    case SaleNote::SaveResult::NoCompany:
        return refusedAt(cboEmpresa);
    case SaleNote::SaveResult::NoCustomer:
        return refusedAt(cboDestinatario);
    case SaleNote::SaveResult::NoNature:
        return refusedAt(cboNatureza);
    case SaleNote::SaveResult::Saved:
        break;
    }
    m_saving = false;
    // A new note may show something else until it is stored, so the label now takes the number the
    // rules actually hold.
    lblNumero->setText(m_rules.CurrentNumber());
    showItems();
    showTotals();
    // The baseline follows showTotals, which reformats the amounts: a typed 5 is now shown with
    // its decimals, and an earlier snapshot would make the saved note look changed.
    m_savedState = screenState();
    // The payment form opens with the flag cleared and the baseline taken. Since entering the grid
    // also saves, it can appear at that moment too. The result stays true however the form is
    // closed, because the note is already stored.
    if (m_rules.PaymentToAdjust())
        openPaymentForm();
    return true;
}

void TfrmNotasdeVenda::Pagamento()
{
    // Does not save: the form works on the note as the rules hold it, and nothing happens when
    // they see no need for payment.
    if (m_rules.NeedsPayment())
        openPaymentForm();
}

void TfrmNotasdeVenda::openPaymentForm()
{
    // Rebuilt on each opening, so that the form gets the current number and recipient. In the list
    // below, the zero between gross and discount is the surcharge position.
    m_sale = notedialogs::NoteSaleContext(m_rules.CurrentStore(), m_rules.CurrentNumber(), m_rules.RecipientData());
    notedialogs::ShowPaymentFormOnNote(this, m_nucleo, m_venda, m_sale,
                                       {m_rules.CurrentNumber(), m_rules.CurrentStore(), m_rules.CurrentDate(), m_rules.PaymentGross(),
                                        Money(), m_rules.PaymentDiscount()},
                                       Money());
}

// ------------------------------------------------------------------ items

void TfrmNotasdeVenda::showItems()
{
    // Set until the end of the method so that the cells written here are not taken for edits by
    // the tracker. Do not return early in between.
    m_filling = true;
    const QList<QSqlRecord>& items = m_rules.Items();
    grdItens->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const QSqlRecord& row = items.at(r);
        // setItem hands the new cell to the table, which deletes the one it replaces. Only
        // quantity, price, ICMS and IPI are written as editable, the same four that postEditedLine
        // parses; making another column editable needs a change there too.
        const auto cell = [&](int col, const QString& text, bool editable, bool right = false) {
            auto* item = new QTableWidgetItem(text);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdItens->setItem(r, col, item);
        };
        const auto money = [&row](const char* f) { return Money::fromDb(row.value(QString::fromLatin1(f))); };
        cell(ColItem, QString::number(itemnumber::fromDb(row.value(u"ITENS"_s))), false);
        cell(ColCodigo, row.value(u"CODPRD"_s).toString(), false);
        cell(ColDescricao, row.value(u"DESPRD"_s).toString(), false);
        cell(ColRef, row.value(u"REffab"_s).toString(), false);
        // The quantity drops unused decimals, so 2 pieces show no zeros and 1.25 keeps its two
        // places, while prices show four places throughout.
        cell(ColQtd, money("Qtdped").format(u"##0.####"), true, true);
        cell(ColUnd, row.value(u"UndPed"_s).toString(), false);
        cell(ColVenda, money("PRCPED").format(u"###,###,##0.0000"), true, true);
        cell(ColTotal, money("PRECOTOTAL").format(u"###,###,##0.0000"), false, true);
        cell(ColIcms, money("ICMS").format(u"###,###,##0.00"), true, true);
        cell(ColIpi, money("IPI").format(u"###,###,##0.00"), true, true);
    }
    // The rules' line may be out of range, for example on an empty note; the grid's cursor is then
    // left alone.
    if (m_rules.CurrentLine() >= 0 && m_rules.CurrentLine() < grdItens->rowCount())
        grdItens->setCurrentCell(m_rules.CurrentLine(), ColQtd);
    // The cells now show stored values, so an edit still marked as pending no longer has anything
    // to post.
    m_lines.forget();
    m_filling = false;
}

void TfrmNotasdeVenda::Ativa_Consulta_ItensNotas()
{
    // The typed amounts go along because showTotals is about to rewrite their boxes.
    m_rules.Ativa_Consulta_ItensNotas(typed());
    showItems();
    showTotals();
}

void TfrmNotasdeVenda::postEditedLine()
{
    // The tracker gives the row that has an edit to post, checked against the current number of
    // lines. A negative result means there is none, so calling this without an edit does no harm.
    const int row = m_lines.take(m_rules.Items().size());
    if (row < 0)
        return;
    const auto cell = [&](int col) {
        const QTableWidgetItem* it = grdItens->item(row, col);
        return it ? it->text() : QString();
    };
    SaleNote::LineEdit l;
    // The line is identified by the stored item number and not by the text in the grid.
    l.item = itemnumber::fromDb(m_rules.Items().at(row).value(u"ITENS"_s));
    l.productCode = cell(ColCodigo);
    const std::optional<Money> qty = Money::parse(cell(ColQtd)), price = Money::parse(cell(ColVenda)),
                               icms = Money::parse(cell(ColIcms)), ipi = Money::parse(cell(ColIpi));
    // One unreadable value is enough to drop the whole edit, the valid cells of that line
    // included.
    if (!qty || !price || !icms || !ipi) {
        prompts::error(u"VALOR NÚMERICO INVÁLIDO"_s);
        l.productCode.clear();   // the edit is cancelled
    } else {
        l.quantity = *qty;
        l.price = *price;
        l.icms = *icms;
        l.ipi = *ipi;
    }
    // Called in both cases: an empty product code tells the rules that the edit was cancelled. The
    // redraw then puts the stored values back over the rejected text.
    m_rules.PostLine(l, typed());
    showItems();
    showTotals();
}

void TfrmNotasdeVenda::insertItems()
{
    if (!Salvar())
        return;   // no header, so no note to take the lines
    // Set before the picker is built, as it is shared state and not an argument.
    picker::DocumentScreenKind() = picker::DocumentKind::SaleNote;
    TfrmFiltroItensCadastrados picker(m_nucleo, picker::DocumentKind::SaleNote,
                                      {m_rules.CurrentNumber(), m_rules.CurrentDate(), m_rules.CurrentStore(), 1}, this);
    // Runs while the picker is still open, so the note behind it grows as lines are added.
    picker.linesAdded = [this] { Ativa_Consulta_ItensNotas(); };
    // The lines are read again before the search, otherwise a product added a moment ago would not
    // be found. showItems then moves the cursor to the line that was set.
    picker.moveToProduct = [this](const QString& product) {
        m_rules.Ativa_Consulta_ItensNotas(typed());
        m_rules.SetCurrentLine(m_rules.FindProduct(product));
        showItems();
        showTotals();
    };
    pickers::shower()(picker);
    // The rules take over the grid's cursor position first, so the final refresh leaves it where
    // it was.
    m_rules.SetCurrentLine(grdItens->currentRow());
    Ativa_Consulta_ItensNotas();
}

// Reached through F4, and only with size-grid products. The grid is refreshed once, after the
// window closes, without callbacks in between.
void TfrmNotasdeVenda::insertByGrade()
{
    if (!Salvar())
        return;   // no header, so no note to take the lines
    TfrmItensNotasdeVenda grade(m_nucleo, {itementry::SaleNote, m_rules.CurrentStore(), m_rules.CurrentNumber(), m_rules.CurrentDate()},
                                this);
    grade.showSizeGrades = showSizeGrades;
    pickers::shower()(grade);
    Ativa_Consulta_ItensNotas();
}

void TfrmNotasdeVenda::deleteItems()
{
    // Item numbers are collected, not row positions, so removing one line cannot shift the meaning
    // of the rest. Rows beyond the rules' list are passed over.
    QList<int> items;
    for (const QModelIndex& i : grdItens->selectionModel()->selectedRows())
        if (i.row() < m_rules.Items().size())
            items << itemnumber::fromDb(m_rules.Items().at(i.row()).value(u"ITENS"_s));
    // With nothing selected, the line under the cursor is taken; on an empty grid the list stays
    // empty.
    if (items.isEmpty() && grdItens->currentRow() >= 0 && grdItens->currentRow() < m_rules.Items().size())
        items << itemnumber::fromDb(m_rules.Items().at(grdItens->currentRow()).value(u"ITENS"_s));
    // A false result leaves grid and totals as they are, since there is nothing new to show.
    if (m_rules.DeleteLines(items, typed())) {
        showItems();
        showTotals();
    }
}

// Returns true when the key is used up and false when the table should still handle it. Keys that
// open a dialog are used up even if the save before it was refused.
bool TfrmNotasdeVenda::gridKey(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Insert:
        insertItems();
        return true;
    case Qt::Key_Delete:
        deleteItems();
        return true;
    case Qt::Key_F3:
        // the item entry by code or collector file, on the saved header
        if (Salvar()) {
            ShowItemEntry(m_nucleo, {itementry::SaleNote, m_rules.CurrentStore(), m_rules.CurrentNumber(), m_rules.CurrentDate()},
                          this, [this](const QString&) { Ativa_Consulta_ItensNotas(); });
            Ativa_Consulta_ItensNotas();
        }
        return true;
    case Qt::Key_F4:
        // F4 is used up even where size grids are not in use.
        if (sizeGridProducts())
            insertByGrade();
        return true;
    case Qt::Key_F5:
        pnlPesquisa->start();
        return true;
    case Qt::Key_Down:
        // With an edit pending, the arrow only posts it and the cursor stays on the line; the next
        // press moves.
        if (m_lines.edited()) {
            postEditedLine();
            return true;
        }
        // With three lines, row 2 gives 2 >= 2 and the key is used up, while row 1 goes on to the
        // table. An empty grid gives -1 >= -1 and is used up too.
        return grdItens->currentRow() >= grdItens->rowCount() - 1;   // no new line after the last
    case Qt::Key_Up:
        if (m_lines.edited()) {
            postEditedLine();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter posts a pending edit and is used up in either case, so it never goes on to the
        // table or the dialog.
        m_lines.postEdited();
        return true;
    case Qt::Key_Escape:
        // Escape in the grid goes to the next field. Left to the dialog, it would close the note.
        formkeys::focusNext(this);
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ keys

bool TfrmNotasdeVenda::eventFilter(QObject* watched, QEvent* e)
{
    // Only focus that the user moves by Tab or mouse saves. Focus returning from another window or
    // a popup, or set by code without a reason, does not, so closing a picker starts no second
    // save. Returning false lets the table receive its focus as usual.
    if (watched == grdItens && e->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            Salvar();   // entering the items saves the header first
        return false;
    }
    // Leaving the grid recounts the note. During a save this is skipped, because Salvar passes the
    // amounts itself and may be moving the focus to a refused box.
    if (watched == grdItens && e->type() == QEvent::FocusOut) {
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && !m_saving) {
            m_rules.Atualiza_Total_Notas(typed());
            showTotals();
        }
        return false;
    }
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;   // its own list, or another window in front
        // Only a new note reacts to a change of company. The header is taken first so that the
        // rules see the new choice, after which the number to show may be a different one.
        if (watched == cboEmpresa && m_rules.Mode() == 0) {
            takeHeader();
            m_rules.CompanyChanged();
            lblNumero->setText(m_rules.ShownNumber());
        } else if (watched == cboDestinatario) {
            // The comma makes takeHeader run before RecipientData, so the data belong to the
            // customer just chosen and not to the previous one. They are then copied to the shared
            // sale, from which chooseCustomer also reads the code.
            const SaleNote::Customer c = (takeHeader(), m_rules.RecipientData());
            CurrentSale& s = currentSale();
            s.SaleCustomerCode = c.code;
            s.SaleCustomerName = c.name;
            s.SaleCustomerSince = c.since;
            s.SaleCustomerAddress = c.address;
            s.SaleCustomerDistrict = c.district;
            s.SaleCustomerPhones = c.phones;
        } else if (watched == cboNatureza) {
            // (for "&Salvar" the save's own check names the nature)
            if (!m_saving && noteparts::BoxLeft(cboNatureza, {btnNatureza, btnSair, btnSalvar}))
                natureLeft();
        }
        return false;
    }
    // The first list of boxes calls amountEntered and the second percentageEntered; grid keys go
    // to gridKey. The last function handles single boxes that need a path of their own and returns
    // false for the rest.
    const noteparts::EditorKeys keys{this,
                                     grdItens,
                                     [this](const QKeyEvent* k) { return gridKey(k); },
                                     {txtDesconto, txtSeguro, txtOutras, txtFrete},
                                     {txtPercDesconto, txtPercFrete},
                                     [this] { amountEntered(); },
                                     [this] { percentageEntered(); },
                                     [this](QObject* box) {
                                         if (box != txtObservacao)
                                             return false;
                                         // The Tab reason is deliberate: with it, going from the
                                         // observation to the grid saves the header through the
                                         // FocusIn branch above. A plain setFocus() would enter
                                         // the items without saving.
                                         grdItens->setFocus(Qt::TabFocusReason);
                                         return true;
                                     }};
    // An empty result means the routing had no interest in the event, which then takes the
    // dialog's normal way; a value, even false, is final.
    if (const std::optional<bool> handled = noteparts::RouteKeys(watched, e, keys))
        return *handled;
    return QDialog::eventFilter(watched, e);
}
