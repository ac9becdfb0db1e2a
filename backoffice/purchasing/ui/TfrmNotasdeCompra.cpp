/*
 * Builds the purchase-note editor window and carries data between its boxes and m_rules, which
 * does the calculating, checking and storing. Text moves in a circle: takeHeader copies the boxes
 * into the rules' header, a rule runs, and the show methods write the result back, so a rule
 * called without takeHeader first works on old text. Grid lines go a separate way, through m_lines
 * and postEditedLine. The note is saved at many moments besides the button: on entering the grid,
 * on Enter in an amount, before inserting items and on closing. The flags m_filling, m_saving and
 * m_closing keep the focus handlers quiet while the code itself fills boxes, saves or closes.
 */
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmPagamentoCompra.h"

#include "backoffice/stock/products/ui/TfrmLancarItemTransferencia.h"

#include "backoffice/sales/ItemPicker.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/purchasing/ui/PurchaseItemDialogs.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/stock/ui/TfrmListaLoteProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter, so both
// have to be tested.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

QLineEdit* amountBox(QWidget* parent, const char* name, bool editable = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(10);
    e->setAlignment(Qt::AlignRight);
    // Read-only alone would still let Tab and the mouse put the cursor in the box; without a focus
    // policy the totals are passed over.
    if (!editable) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// A null date shows as an empty cell, which postEditedLine later reads back as empty text.
QString dateShown(const QVariant& v) { return v.isNull() ? QString() : db::toDateTime(v).date().toString(u"dd/MM/yyyy"_s); }

// The columns the grid lets be typed into.
bool editableColumn(int c)
{
    using C = TfrmNotasdeCompra;
    // showItems takes the editable flag off the cells of every column not named here. A column
    // added to this list must also be read in postEditedLine, or what is typed in it is dropped at
    // the next redraw.
    switch (c) {
    case C::ColQtd: case C::ColCusto: case C::ColDesconto: case C::ColFrete: case C::ColSeguro: case C::ColDespesas:
    case C::ColAquisicao: case C::ColMargem: case C::ColVenda: case C::ColCst: case C::ColIcms: case C::ColIpi:
    case C::ColAdicao: case C::ColSeqDi: case C::ColValidade: case C::ColFabricacao: case C::ColLote:
        return true;
    default:
        return false;
    }
}

} // namespace

const QList<TfrmNotasdeCompra::Column>& TfrmNotasdeCompra::ClothingColumns()
{
    // The order matters, not just the membership: the constructor uses the place in this list as
    // the place on the screen. ColVenda stands at index 6, so the sale price appears right after
    // the cost at index 5.
    static const QList<Column> columns{ColItem, ColCodigo, ColDescricao, ColQtd, ColUnd, ColCusto, ColVenda,
                                       ColDesconto, ColTotal, ColIcms, ColIpi, ColMargem, ColAdicao, ColSeqDi};
    return columns;
}

bool& PurchasePriceInAllStores()
{
    // One flag for the whole process, handed out by reference so that callers can both read and
    // set it. It starts false and outlives the editor whose check box wrote it.
    static bool all = false;
    return all;
}

TfrmNotasdeCompra* CreatePurchaseNoteEditor(TNucleo& nucleo, const PurchaseEditorOptions& options, int mode, const QString& number,
                                            const QDate& date, const QString& store, QWidget* parent)
{
    // Register type 2 gets the grain dealer's window, any other type the plain one. Both are
    // returned as the base type, so callers need not know which they hold.
    TfrmNotasdeCompra* note = nucleo.parametro().GetGeralProdutoTipoCadastro() == 2
                                  ? new TfrmNotasdeCompraCerealista(nucleo, options, mode, number, date, store, parent)
                                  : new TfrmNotasdeCompra(nucleo, options, mode, number, date, store, parent);
    // the sheet printouts and the supplier payment plan of this library
    note->printNote = [note, &nucleo](PurchasePrint variant, const TdtmProduto::DocKey& k) { purchaseui::PrintNote(note, nucleo, variant, k); };
    // The hook keeps bare references to the note and to nucleo. It is stored in the note itself
    // and so goes away with it, but nucleo has to outlive the window.
    note->openPaymentPlan = [note, &nucleo](const TfrmNotasdeCompra::PlanRequest& r) { purchaseui::ShowPaymentPlan(note, nucleo, r); };
    return note;
}

TfrmNotasdeCompra::TfrmNotasdeCompra(TNucleo& nucleo, const PurchaseEditorOptions& options, int mode, const QString& number,
                                     const QDate& date, const QString& store, QWidget* parent, bool grainDealer)
    : QWidget(parent), m_nucleo(nucleo), m_options(options), m_openMode(mode), m_openNumber(number), m_openStore(store),
      m_openDate(date), m_rules(nucleo, login::session().systemName, grainDealer), m_documents(nucleo)
{
    // Nothing is read from the note in this constructor. Mode, number, date and store are only
    // kept in the m_open members, and load() uses them when the window is first shown.
    setObjectName(grainDealer ? u"frmNotasdeCompraCerealista"_s : u"frmNotasdeCompra"_s);
    setWindowTitle(purchase::texts::Title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // the fields scroll on a small screen; the buttons stay in view
    auto* page = new QWidget(this);
    outer->addWidget(page, 1);
    auto* root = new QVBoxLayout(screenfit::scrollBody(page));
    // The grain dealer's window keeps its own layout even in the clothing edition, hence the
    // second condition. The same pair of tests comes back in showTotals, itemEntry and gridKey and
    // should stay alike in all of them.
    const bool clothing = purchase::ClothingEdition() && !grainDealer;
    if (clothing)
        setWindowTitle(purchase::texts::ClothingTitle);
    lblTitulo = new QLabel(clothing ? purchase::texts::ClothingTitle : purchase::texts::Title, this);
    lblTitulo->setStyleSheet(u"font: bold 14px;"_s);
    root->addWidget(lblTitulo);

    // ---- header
    auto* head = new QGroupBox(this);
    auto* h = new QGridLayout(head);
    // The box and button pointers are taken by reference, so the call fills the members named in
    // it. Until its line has run, such a member must not be used.
    const auto lookup = [&](int row, int col, int span, const QString& caption, QComboBox*& box, QPushButton*& more, const char* name) {
        noteparts::AddLookup(h, head, this, row, col, span, caption, box, more, name);
    };
    // Captions and boxes share a column in paired rows: a field asked for at row 2 has its caption
    // in row 2 and its box in row 3. The length counts only for plain text; a date box is set up
    // by inputboxes::date and ignores it.
    const auto text = [&](int row, int col, const QString& caption, QLineEdit*& box, const char* name, int length, bool date) {
        h->addWidget(new QLabel(caption, head), row, col);
        box = new QLineEdit(head);
        box->setObjectName(QString::fromLatin1(name));
        if (date)
            inputboxes::date(box);
        else
            box->setMaxLength(length);
        box->installEventFilter(this);
        h->addWidget(box, row + 1, col);
    };
    lookup(0, 0, 2, clothing ? u"EMPRESA"_s : u"ESTABELECIMENTO"_s, cbemp, Button1, "cbemp");
    lookup(0, 2, 2, u"FORNECEDOR"_s, cbforn, Button2, "cbforn");
    h->addWidget(new QLabel(u"Nº NOTA"_s, head), 0, 4);
    lblNumnfi = new QLabel(u"000000"_s, head);
    lblNumnfi->setObjectName(u"lblNumnfi"_s);
    lblNumnfi->setStyleSheet(u"font: bold 16px; color: #c00000;"_s);
    h->addWidget(lblNumnfi, 1, 4);
    text(2, 0, u"EMISSÃO"_s, edDtaent, "edDtaent", 10, true);
    text(2, 1, u"ENTRADA"_s, edDtanfi, "edDtanfi", 10, true);
    text(2, 2, u"Nº NFE"_s, edNumeroNF, "edNumeroNF", 10, false);
    h->addWidget(new QLabel(u"CHAVE NFe"_s, head), 2, 3, 1, 2);
    edChaveNFe = new QLineEdit(head);
    edChaveNFe->setObjectName(u"edChaveNFe"_s);
    // Eleven groups of four digits make the 44 of an NFe key. The dots belong to the mask and come
    // back with text(), even from an empty box, which is why takeHeader strips them before the key
    // reaches the rules.
    edChaveNFe->setInputMask(u"9999.9999.9999.9999.9999.9999.9999.9999.9999.9999.9999;_"_s);
    edChaveNFe->installEventFilter(this);
    h->addWidget(edChaveNFe, 3, 3, 1, 2);
    lookup(4, 0, 2, u"NATUREZA DA OPERAÇÃO"_s, cbNatureza, Button4, "cbNatureza");
    lookup(4, 2, 2, u"TRANSPORTADOR"_s, cbTransportador, Button3, "cbTransportador");
    h->addWidget(new QLabel(u"RESPONSÁVEL"_s, head), 4, 4);
    lblResponsavel = new QLabel(head);
    lblResponsavel->setObjectName(u"lblResponsavel"_s);
    lblResponsavel->setStyleSheet(u"color: #c00000;"_s);
    h->addWidget(lblResponsavel, 5, 4);
    auto* observation = new QLabel(u"OBSERVAÇÃO"_s, head);
    h->addWidget(observation, 6, 0);
    // The box is built in every edition and at most hidden, so showHeader and takeHeader can use
    // it without a null test. The bank and payment boxes of the clothing edition work the same
    // way.
    edtObs = new QLineEdit(head);
    // the clothing edition has no observation box
    observation->setVisible(!clothing);
    edtObs->setVisible(!clothing);
    edtObs->setObjectName(u"edtObs"_s);
    edtObs->setMaxLength(150);
    edtObs->installEventFilter(this);
    h->addWidget(edtObs, 7, 0, 1, 4);
    chkAlterarPrecoLojas = new QCheckBox(u"Alterar preço em todas as lojas"_s, head);
    chkAlterarPrecoLojas->setObjectName(u"chkAlterarPrecoLojas"_s);
    // clicked comes only from the user, unlike toggled, so a setChecked from code would not change
    // the shared flag.
    connect(chkAlterarPrecoLojas, &QCheckBox::clicked, this, [](bool on) { PurchasePriceInAllStores() = on; });
    // Enter on it moves on, as from the boxes around it
    chkAlterarPrecoLojas->installEventFilter(this);
    h->addWidget(chkAlterarPrecoLojas, 7, 4);
    root->addWidget(head);

    // ---- amounts
    auto* amounts = new QGroupBox(this);
    auto* a = new QGridLayout(amounts);
    int slot = 0;
    // Eight fields fit in a row, each with its caption above the box. Slot 3 has its caption in
    // row 0 and box in row 1, column 3; slot 8 starts the next pair, rows 2 and 3, column 0. Only
    // editable boxes get the event filter, as the read-only ones take no keys.
    const auto amount = [&](const QString& caption, QLineEdit*& box, const char* name, bool editable = true) {
        a->addWidget(new QLabel(caption, amounts), (slot / 8) * 2, slot % 8);
        box = amountBox(amounts, name, editable);
        if (editable)
            box->installEventFilter(this);
        a->addWidget(box, (slot / 8) * 2 + 1, slot % 8);
        ++slot;
    };
    amount(u"Base ICMS"_s, edBCIcms, "edBCIcms");
    amount(u"Valor ICMS"_s, edVIcms, "edVIcms");
    amount(u"Base SUBIST."_s, edBCSubst, "edBCSubst");
    amount(u"Valor SUBIST."_s, edVSubst, "edVSubst");
    amount(u"Valor FRETE"_s, edFrete, "edFrete");
    amount(u"(%) FRETE"_s, edPFrete, "edPFrete");
    amount(u"Valor DESCONTO"_s, edDescComercial, "edDescComercial");
    amount(u"(%) DESC."_s, edPDescComercial, "edPDescComercial");
    amount(u"Valor SEGURO"_s, edSeguro, "edSeguro");
    amount(u"Outras Desp."_s, edDespesas, "edDespesas");
    amount(u"Valor IPI"_s, edIPI, "edIPI");
    // Outside the clothing edition this box is not built, so eventFilter tests the pointer before
    // comparing with it. The extra field also moves the two totals after it one slot to the right.
    if (clothing)
        amount(u"(%) ICMS"_s, edPICMS, "edPICMS");
    amount(u"PRODUTOS"_s, edVlrtab2, "edVlrtab2", false);
    amount(u"VALOR NOTA"_s, edVlrnfi2, "edVlrnfi2", false);
    edVlrnfi2->setStyleSheet(u"font: bold;"_s);
    lblPesoBruto = new QLabel(amounts);
    lblPesoBruto->setObjectName(u"lblPesoBruto"_s);
    lblPesoLiquido = new QLabel(amounts);
    lblPesoLiquido->setObjectName(u"lblPesoLiquido"_s);
    // Column 5 is free here only without the ICMS percentage: the note value then has slot 12,
    // column 4. In the clothing edition it has slot 13, which is row 3, column 5, the same cell as
    // this label. They do not collide because showTotals hides both weights in that case. Another
    // amount field would need this position checked again.
    a->addWidget(lblPesoBruto, 3, 5, 1, 2);
    a->addWidget(lblPesoLiquido, 3, 7);
    root->addWidget(amounts);

    // ---- pages
    pages = new QTabWidget(this);
    auto* products = new QWidget(pages);
    auto* pl = new QVBoxLayout(products);
    DBGrid0 = new QTableWidget(0, ColumnCount, products);
    DBGrid0->setObjectName(u"DBGrid0"_s);
    // The headings are given by position while the cells are written by Col value, so this list
    // must keep the order of the Column enumeration.
    DBGrid0->setHorizontalHeaderLabels({u"ITEM"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"REF."_s, u"QTD"_s, u"UND"_s, u"CUSTO"_s, u"TOTAL"_s,
                                        u"DESCONTO"_s, u"FRETE"_s, u"SEGURO"_s, u"DESPESAS"_s, u"PRC TOTAL"_s, u"AQUISIÇÃO"_s,
                                        u"QtdCAIXA"_s, u"UNDVenda"_s, u"CustoUND"_s, u"MARGEM"_s, u"VENDA"_s, u"CST"_s, u"ICMS"_s,
                                        u"IPI"_s, u"ADIÇÃO"_s, u"SEQ.DI"_s, u"Validade"_s, u"Fabricacao"_s, u"Lote"_s});
    DBGrid0->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid0->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid0->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBGrid0->verticalHeader()->hide();
    DBGrid0->setWordWrap(false);
    DBGrid0->setColumnWidth(ColItem, 40);
    DBGrid0->setColumnWidth(ColDescricao, 220);
    DBGrid0->setColumnHidden(ColCst, grainDealer);
    if (clothing) {
        // the edition's fourteen columns in its order; the rest stay filled
        // (a posted line keeps their values) but hidden
        QHeaderView* head = DBGrid0->horizontalHeader();
        const QList<Column>& shown = ClothingColumns();
        for (int c = 0; c < ColumnCount; ++c)
            DBGrid0->setColumnHidden(c, !shown.contains(Column(c)));
        // moveSection changes only where a column is seen; its logical number stays, so the Col
        // values go on addressing the right cells. The visual index has to be asked for afresh in
        // each pass, since earlier moves shift the columns not yet placed. Positions below i are
        // already settled and are not disturbed.
        for (int i = 0; i < shown.size(); ++i)
            head->moveSection(head->visualIndex(shown.at(i)), i);
        DBGrid0->horizontalHeaderItem(ColUnd)->setText(u"UND."_s);
        DBGrid0->horizontalHeaderItem(ColDesconto)->setText(u"DESC."_s);
    }
    DBGrid0->installEventFilter(this);
    m_lines.watch(DBGrid0, this, m_filling,
                  {[this](QTableWidgetItem* item) {
                       // a change of QTD on a note confirmed meanwhile is cancelled
                       if (item->column() == ColQtd && m_rules.Mode() != 2 && m_rules.StoredLocked()) {
                           // showItems draws the line again from the rules, which wipes the typed
                           // quantity. Only QTD is stopped this early; an edit in another column
                           // meets the same lock in postEditedLine.
                           prompts::cancelBox(Prompt::Icon::Warning, purchase::texts::Locked);
                           showItems();
                           return false;
                       }
                       return true;
                   },
                   [this] { postEditedLine(); }, [this](int row) { m_rules.SetCurrentLine(row); }});
    DBGrid0->setMinimumHeight(160);
    pl->addWidget(DBGrid0, 1);
    pnlPesquisa = new ItemSearchPanel(products, DBGrid0, ColQtd,
                                      {{u"Item"_s, "edItem", 4, [this](const QString& t) { return m_rules.FindItem(t); }},
                                       {u"Código"_s, "edBarras", 20, [this](const QString& t) { return m_rules.FindCode(t); }},
                                       {u"Descrição"_s, "edDescricao", 40, [this](const QString& t) { return m_rules.FindDescription(t); }}},
                                      true);
    // The indexes follow the order in which the three searches are listed above: item, code,
    // description.
    edItem = pnlPesquisa->box(0);
    edBarras = pnlPesquisa->box(1);
    edDescricao = pnlPesquisa->box(2);
    pl->addWidget(pnlPesquisa);
    auto* footer = new QHBoxLayout;
    const auto foot = [&](const QString& caption, QLineEdit*& box, const char* name) {
        footer->addWidget(new QLabel(caption, products));
        box = amountBox(products, name, false);
        footer->addWidget(box);
    };
    foot(u"ITENS"_s, edNumite, "edNumite");
    foot(u"QUANT."_s, edQtdite, "edQtdite");
    foot(u"PRODUTOS"_s, edVlrtab, "edVlrtab");
    foot(u"VALOR NOTA"_s, edVlrnfi, "edVlrnfi");
    pl->addLayout(footer);
    auto* legend = new QLabel(clothing ? purchase::texts::ClothingItemsHelp : purchase::texts::ItemsHelp, products);
    legend->setStyleSheet(u"color: #c00000;"_s);
    legend->setWordWrap(true);
    pl->addWidget(legend);
    pages->addTab(products, u"Produtos"_s);

    // ---- "Resumo da Nota"
    auto* summaryPage = new QWidget(pages);
    // twelve instalment rows: the page scrolls on a small screen
    QWidget* summary = screenfit::scrollBody(summaryPage);
    auto* sm = new QGridLayout(summary);
    int srow = 0;
    // The grain dealer's window has no bank, payment type or instalment boxes; it shows a payment
    // plan table in their place. Code that touches these members has to test rgPagamento,
    // cbxCODBAN or grainDealer() first, as showHeader, loadLists and instalmentEvent do.
    if (!grainDealer) {
        auto* bank = new QLabel(u"Banco"_s, summary);
        sm->addWidget(bank, srow, 0);
        bank->setVisible(!clothing);
        cbxCODBAN = new QComboBox(summary);
        cbxCODBAN->setObjectName(u"cbxCODBAN"_s);
        cbxCODBAN->installEventFilter(this);
        sm->addWidget(cbxCODBAN, srow, 1, 1, 2);
        auto* kinds = new QGroupBox(summary);
        auto* kl = new QHBoxLayout(kinds);
        rgPagamento = new QButtonGroup(this);
        // shown in the screen's order; the ids are the stored codes
        for (int code : {0, 1, 2, 3, 4, 6, 5}) {
            auto* r = new QRadioButton(purchase::PaymentTypeCaptions().at(code), kinds);
            r->setFocusPolicy(Qt::NoFocus);
            rgPagamento->addButton(r, code);
            kl->addWidget(r);
        }
        // Only the captions change here; the chosen type reaches the header at the next
        // takeHeader. The labels are created further down, which is fine because the handler runs
        // on a click. Rows 7 to 12 keep their plain title caption.
        connect(rgPagamento, &QButtonGroup::idClicked, this, [this](int id) {
            for (int i = 0; i < 6; ++i)
                lblTitulos[i]->setText(QString::number(i + 1) + u"º."_s + purchase::TitleCaption(purchase::PaymentType(id)));
        });
        sm->addWidget(kinds, srow, 3, 1, 6);
        // nor a payment type or bank
        kinds->setVisible(!clothing);
        cbxCODBAN->setVisible(!clothing);
        ++srow;
    }
    sm->addWidget(new QLabel(u"COBRANÇA"_s, summary), srow, 0);
    cbCobranca = new QComboBox(summary);
    cbCobranca->setObjectName(u"cbCobranca"_s);
    cbCobranca->installEventFilter(this);
    sm->addWidget(cbCobranca, srow, 1, 1, 2);
    sm->addWidget(new QLabel(u"ESTOQUE"_s, summary), srow, 3);
    cbEstoque = new QComboBox(summary);
    cbEstoque->setObjectName(u"cbEstoque"_s);
    cbEstoque->installEventFilter(this);
    sm->addWidget(cbEstoque, srow, 4, 1, 2);
    ++srow;
    rgTipoFrete = new QButtonGroup(this);
    QGroupBox* freight = noteparts::FreightGroup(purchase::FreightOptions(), summary, rgTipoFrete);
    sm->addWidget(freight, srow, 0, 1, 9);
    freight->setVisible(!clothing);
    ++srow;
    if (!grainDealer) {
        // Two blocks of six rows stand side by side, each three columns wide, with captions above
        // the boxes. For i = 7, the eighth instalment, r is srow + 2 and c is 3: second row of the
        // right-hand block. The loop runs to purchase::Instalments, so the edDVenc, edTVenc and
        // edVVenc arrays need at least that many places.
        for (int i = 0; i < purchase::Instalments; ++i) {
            const int r = srow + (i % 6) * 2, c = (i / 6) * 3;
            const QString n = QString::number(i + 1);
            sm->addWidget(new QLabel(n + u"º.VCTO."_s, summary), r, c);
            lblTitulos[i] = new QLabel(n + u"º.TÍTULO"_s, summary);
            sm->addWidget(lblTitulos[i], r, c + 1);
            sm->addWidget(new QLabel(n + u"º.VALOR"_s, summary), r, c + 2);
            edDVenc[i] = new QLineEdit(summary);
            edDVenc[i]->setObjectName(u"edDVenc"_s + n);
            inputboxes::date(edDVenc[i]);
            edTVenc[i] = new QLineEdit(summary);
            edTVenc[i]->setObjectName(u"edTVenc"_s + n);
            edTVenc[i]->setMaxLength(20);
            edVVenc[i] = amountBox(summary, "edVVenc");
            // amountBox takes a fixed name, so the numbered one replaces it here; without this
            // every value box would bear the same object name.
            edVVenc[i]->setObjectName(u"edVVenc"_s + n);
            for (QLineEdit* e : {edDVenc[i], edTVenc[i], edVVenc[i]})
                e->installEventFilter(this);
            sm->addWidget(edDVenc[i], r + 1, c);
            sm->addWidget(edTVenc[i], r + 1, c + 1);
            sm->addWidget(edVVenc[i], r + 1, c + 2);
        }
    } else {
        // The table only displays. The plan is changed through btnPagamentoClick, and showPlan
        // fills the rows again afterwards.
        grdPlano = new QTableWidget(0, 6, summary);
        grdPlano->setObjectName(u"grdPlano"_s);
        grdPlano->setHorizontalHeaderLabels({u"TIPO"_s, u"COBRANÇA"_s, u"TÍTULO"_s, u"PARC."_s, u"VENC."_s, u"VALOR"_s});
        grdPlano->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdPlano->verticalHeader()->hide();
        grdPlano->horizontalHeader()->setStretchLastSection(true);
        sm->addWidget(grdPlano, srow, 0, 1, 9);
    }
    sm->setRowStretch(sm->rowCount(), 1);
    pages->addTab(summaryPage, u"Resumo da Nota"_s);

    // ---- import declaration
    auto* di = new QWidget(pages);
    auto* dl = new QGridLayout(di);
    const auto diBox = [&](int col, const QString& caption, QLineEdit*& box, const char* name, int length, bool date) {
        dl->addWidget(new QLabel(caption, di), 0, col);
        box = new QLineEdit(di);
        box->setObjectName(QString::fromLatin1(name));
        if (date) {
            inputboxes::date(box);
        } else {
            box->setMaxLength(length);
            // textEdited is sent for typing but not for setText, so the upper-case text written
            // back does not start the handler again.
            connect(box, &QLineEdit::textEdited, box, [box](const QString& t) { box->setText(t.toUpper()); });
        }
        box->installEventFilter(this);
        dl->addWidget(box, 1, col);
    };
    diBox(0, u"DI/DSI/DS/DREI"_s, edDINumero, "edDINumero", 12, false);
    diBox(1, u"DATA DI"_s, edDIData, "edDIData", 10, true);
    diBox(2, u"LOCAL DE DESEMBARAÇO"_s, edDILocalDesembaraco, "edDILocalDesembaraco", 60, false);
    diBox(3, u"DATA DES."_s, edDIDataDesembaraco, "edDIDataDesembaraco", 10, true);
    dl->setRowStretch(2, 1);
    pages->addTab(di, u"DI"_s);
    root->addWidget(pages, 1);
    // Index 1 is "Resumo da Nota", by the order of the addTab calls. A page added before it would
    // need this number changed, as well as the test for page 0 in eventFilter.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            edBCIcms->setFocus();   // the amounts panel
    });

    // ---- buttons
    auto* buttons = new QHBoxLayout;
    cmdprint = new QPushButton(u"&Imprimir"_s, this);
    cmdsalvar = new QPushButton(u"&Salvar"_s, this);
    cmdEtiq = new QPushButton(u"&Etiquetas"_s, this);
    cmdSair = new QPushButton(u"Sai&r"_s, this);
    if (grainDealer)
        btnPagamento = new QPushButton(u"&Pagamento"_s, this);
    buttons->addStretch();
    for (QPushButton* b : {cmdprint, cmdsalvar, cmdEtiq, cmdSair, btnPagamento}) {
        // btnPagamento exists only in the grain dealer's window and is null in the plain one.
        if (!b)
            continue;
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->setContentsMargins(9, 0, 9, 0);
    outer->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
    outer->addWidget(StatusBar1);

    MenuF3 = new QMenu(this);
    if (purchase::ClothingEdition()) {
        MenuF3->addAction(u"Nota Resumida"_s, this, [this] { print(PurchasePrint::Summary); });
        MenuF3->addSeparator();
    }
    MenuF3->addAction(u"Nota Somente Preço de Custo"_s, this, [this] { print(PurchasePrint::Cost); });
    MenuF3->addSeparator();
    MenuF3->addAction(u"Nota Somente com Preço de Venda"_s, this, [this] { print(PurchasePrint::Sale); });
    MenuF3->addSeparator();
    MenuF3->addAction(u"Nota com Preço de Custo e Venda"_s, this, [this] { print(PurchasePrint::CostAndSale); });
    connect(cmdprint, &QPushButton::clicked, this, [this] { MenuF3->popup(DBGrid0->mapToGlobal(QPoint(0, 0))); });
    connect(cmdsalvar, &QPushButton::clicked, this, [this] { cmdsalvarClick(); });
    connect(cmdEtiq, &QPushButton::clicked, this, [this] { cmdEtiqClick(); });
    connect(cmdSair, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes as "Sair" does (the close saves the note)
    formkeys::escCloses(this);
    if (btnPagamento)
        connect(btnPagamento, &QPushButton::clicked, this, [this] { btnPagamentoClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { openRegister(1001, cbemp); });
    connect(Button2, &QPushButton::clicked, this, [this] { openRegister(1003, cbforn); });
    connect(Button3, &QPushButton::clicked, this, [this] { openRegister(1004, cbTransportador); });
    connect(Button4, &QPushButton::clicked, this, [this] { chooseCfop(); });
}

TfrmNotasdeCompra::~TfrmNotasdeCompra() = default;

// ------------------------------------------------------------------ showing

void TfrmNotasdeCompra::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can get several show events in its life. Loading again on a later one would put the
    // stored note over text still being typed. The flag is set before load(), so a show event
    // arriving during the load does not start a second one.
    if (m_loaded)
        return;
    m_loaded = true;
    DBGrid0->setVisible(true);
    pages->setCurrentIndex(0);
    load();
}

void TfrmNotasdeCompra::loadLists()
{
    m_filling = true;
    const auto fill = [](QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& shown) {
        // Clearing the box loses its selection, so the key is kept and looked up again afterwards.
        // If the row has gone from the register, findData gives -1 and the box ends up with
        // nothing selected. Keys are trimmed as they are stored in the box, so the lookup compares
        // trimmed text.
        const QString kept = box->currentData().toString();
        box->clear();
        for (const QSqlRecord& r : rows)
            box->addItem(r.value(shown).toString(), r.value(key).toString().trimmed());
        box->setCurrentIndex(kept.isEmpty() ? -1 : box->findData(kept));
    };
    // the store, supplier and carrier lists show the CNPJ beside the name;
    // the box shows the name
    const auto fillColumns = [](QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& document,
                                const QString& shown) {
        const QString kept = box->currentData().toString();
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        // (a list box's own model is a standard one too: the grid tells
        // whether the columns are set up)
        if (!model || !qobject_cast<QTableView*>(box->view())) {
            model = new QStandardItemModel(box);
            box->setModel(model);
            auto* view = new QTableView(box);
            view->horizontalHeader()->hide();
            view->verticalHeader()->hide();
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setShowGrid(false);
            view->horizontalHeader()->setStretchLastSection(true);
            box->setView(view);
        }
        // clear() removes the columns and headings together with the rows, so both are set again
        // on every refill.
        model->clear();
        model->setColumnCount(2);
        // hidden, the headings tell the grid what its columns hold
        model->setHorizontalHeaderLabels({u"CNPJ"_s, u"Nome"_s});
        for (const QSqlRecord& r : rows) {
            // The key is put on the name item, not on the CNPJ item, because QComboBox looks for
            // its data in the model column, set to 1 below. On the other item, currentData() would
            // come back empty and takeHeader would lose the store, supplier or carrier.
            auto* name = new QStandardItem(r.value(shown).toString());
            name->setData(r.value(key).toString().trimmed(), Qt::UserRole);
            model->appendRow({new QStandardItem(r.value(document).toString()), name});
        }
        box->setModelColumn(1);
        box->setCurrentIndex(kept.isEmpty() ? -1 : box->findData(kept));
    };
    fillColumns(cbforn, m_rules.Suppliers(), u"Codforn"_s, u"CGC"_s, u"Razsoc"_s);
    // Read once and used for three boxes: the store itself, the stock store and the collection
    // store.
    const QList<QSqlRecord> companies = m_rules.Companies();
    fillColumns(cbemp, companies, u"Codemp"_s, u"CODCGC"_s, u"Nomfan"_s);
    for (QComboBox* b : {cbEstoque, cbCobranca})
        fill(b, companies, u"Codemp"_s, u"Nomfan"_s);
    fill(cbNatureza, m_rules.Natures(), u"CFOP"_s, u"Operacao"_s);
    fillColumns(cbTransportador, m_rules.Carriers(), u"Codtrans"_s, u"Cgc"_s, u"Razsoc"_s);
    // Null in the grain dealer's window, which has no bank box.
    if (cbxCODBAN)
        fill(cbxCODBAN, m_rules.Banks(), u"CODBAN"_s, u"DESBAN"_s);
    m_filling = false;
}

void TfrmNotasdeCompra::load()
{
    loadLists();
    // When the note cannot be loaded, the window still opens, on a new note: mode 0 gives the
    // rules a usable header for the show calls that follow. The lists are filled before this,
    // since showHeader can only select keys already in them.
    if (!m_rules.LoadByMode(m_openMode, m_openNumber, m_openDate, m_openStore)) {
        prompts::error(u"Nota de compra não encontrada: "_s + m_openNumber);
        m_rules.LoadByMode(0);
    }
    showHeader();
    showTotals();
    showItems();
    showPlan();
    EnableEditing(m_rules.EditingEnabled());
}

void TfrmNotasdeCompra::EnableEditing(bool enabled)
{
    // First every box, button and table gets the same state, then the exceptions below are put
    // back. The order cannot be turned round, because findChildren also reaches the search boxes
    // and the totals. A new widget is covered automatically unless it is added to the exceptions.
    for (QComboBox* b : findChildren<QComboBox*>())
        b->setEnabled(enabled);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(enabled);
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->setEnabled(enabled);
    for (QTableWidget* b : findChildren<QTableWidget*>())
        b->setEnabled(enabled);
    for (QAbstractButton* b : rgTipoFrete->buttons())
        b->setEnabled(enabled);
    if (rgPagamento)
        for (QAbstractButton* b : rgPagamento->buttons())
            b->setEnabled(enabled);
    chkAlterarPrecoLojas->setEnabled(enabled);
    // the search boxes and the totals stay usable
    for (QLineEdit* b : {edItem, edBarras, edDescricao, edNumite, edQtdite, edVlrtab, edVlrnfi, edVlrtab2, edVlrnfi2})
        b->setEnabled(true);
    // These two follow their own rules whatever was passed in, so they may be closed in a note
    // that is otherwise open for editing.
    cbCobranca->setEnabled(m_rules.CollectionSelectable());
    cbEstoque->setEnabled(m_rules.StockSelectable());
    cmdEtiq->setEnabled(true);
    DBGrid0->setEnabled(true);
    if (grdPlano)
        grdPlano->setEnabled(true);
    // The grid itself stays enabled so that lines can still be selected and scrolled. In mode 2
    // typing is shut out by taking away the edit triggers instead.
    DBGrid0->setEditTriggers(m_rules.Mode() == 2 ? QAbstractItemView::NoEditTriggers
                                                 : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                       | QAbstractItemView::AnyKeyPressed);
    if (enabled)
        cbemp->setFocus();
}

void TfrmNotasdeCompra::showHeader()
{
    m_filling = true;
    const PurchaseNote::Header& hd = m_rules.header();
    // An empty key, or one the list does not hold, leaves the box without a selection, and the
    // next takeHeader reads that back as an empty key.
    const auto select = [](QComboBox* box, const QString& key) { box->setCurrentIndex(key.isEmpty() ? -1 : box->findData(key)); };
    select(cbemp, hd.company);
    select(cbforn, hd.supplier);
    select(cbNatureza, hd.cfop);
    select(cbTransportador, hd.carrier);
    select(cbEstoque, hd.stockCompany);
    select(cbCobranca, hd.collectionCompany);
    lblNumnfi->setText(m_rules.ShownNumber().isEmpty() ? u"000000"_s : m_rules.ShownNumber());
    lblResponsavel->setText(hd.responsible);
    inputboxes::show(edDtaent, hd.issueDate);
    inputboxes::show(edDtanfi, hd.entryDate);
    edNumeroNF->setText(hd.invoiceNumber);
    edChaveNFe->setText(hd.accessKey);
    edtObs->setText(hd.observation);
    edBCIcms->setText(hd.icmsBase);
    edVIcms->setText(hd.icmsValue);
    edBCSubst->setText(hd.stBase);
    edVSubst->setText(hd.stValue);
    edFrete->setText(hd.freightValue);
    edPFrete->setText(hd.freightPercent);
    edDescComercial->setText(hd.discount);
    edPDescComercial->setText(hd.discountPercent);
    edSeguro->setText(hd.insurance);
    edDespesas->setText(hd.otherExpenses);
    edIPI->setText(hd.ipi);
    inputboxes::show(edDIData, hd.diDate);
    inputboxes::show(edDIDataDesembaraco, hd.diClearance);
    edDINumero->setText(hd.diNumber);
    edDILocalDesembaraco->setText(hd.diPlace);
    noteparts::ShowFreight(rgTipoFrete, hd.freight);
    if (rgPagamento) {
        // button() gives null for a code without a radio button, and then the selection stays as
        // it was. Checking a button from code does not send idClicked, so the six captions have to
        // be written here as well.
        if (QAbstractButton* b = rgPagamento->button(int(hd.payment)))
            b->setChecked(true);
        for (int i = 0; i < 6; ++i)
            lblTitulos[i]->setText(QString::number(i + 1) + u"º."_s + purchase::TitleCaption(hd.payment));
        select(cbxCODBAN, hd.bank);
    }
    m_filling = false;
    showInstalments();
}

void TfrmNotasdeCompra::showInstalments()
{
    // The grain dealer's window never builds the instalment boxes, so their pointers must not be
    // touched there.
    if (m_rules.grainDealer())
        return;
    const PurchaseNote::Header& hd = m_rules.header();
    for (int i = 0; i < purchase::Instalments; ++i) {
        inputboxes::show(edDVenc[i], hd.instalments[i].due);
        edTVenc[i]->setText(hd.instalments[i].title);
        edVVenc[i]->setText(hd.instalments[i].value);
        // RowEditable decides for title and value. The due date is left open in every row.
        edTVenc[i]->setReadOnly(!m_rules.RowEditable(i));
        edVVenc[i]->setReadOnly(!m_rules.RowEditable(i));
    }
}

// Copies every header box into the rules as typed, without checking anything. It overwrites the
// whole header, so a value a rule has just worked out must be shown in its box before the next
// call, or the old text replaces it. The ICMS percentage is not taken here; eventFilter hands it
// to the rules itself.
void TfrmNotasdeCompra::takeHeader()
{
    PurchaseNote::Header& hd = m_rules.header();
    hd.company = cbemp->currentData().toString();
    hd.supplier = cbforn->currentData().toString();
    hd.cfop = cbNatureza->currentData().toString();
    hd.carrier = cbTransportador->currentData().toString();
    hd.stockCompany = cbEstoque->currentData().toString();
    hd.collectionCompany = cbCobranca->currentData().toString();
    hd.issueDate = inputboxes::dateText(edDtaent);
    hd.entryDate = inputboxes::dateText(edDtanfi);
    hd.invoiceNumber = edNumeroNF->text().trimmed();
    // "3524.1234" followed by empty groups becomes "35241234", and an untouched box becomes an
    // empty string.
    hd.accessKey = QString(edChaveNFe->text()).remove(u'.').remove(u'_').trimmed();
    hd.observation = edtObs->text();
    hd.icmsBase = edBCIcms->text();
    hd.icmsValue = edVIcms->text();
    hd.stBase = edBCSubst->text();
    hd.stValue = edVSubst->text();
    hd.freightValue = edFrete->text();
    hd.freightPercent = edPFrete->text();
    hd.discount = edDescComercial->text();
    hd.discountPercent = edPDescComercial->text();
    hd.insurance = edSeguro->text();
    hd.otherExpenses = edDespesas->text();
    hd.ipi = edIPI->text();
    hd.diNumber = edDINumero->text();
    hd.diDate = inputboxes::dateText(edDIData);
    hd.diPlace = edDILocalDesembaraco->text();
    hd.diClearance = inputboxes::dateText(edDIDataDesembaraco);
    hd.freight = rgTipoFrete->checkedId();
    if (rgPagamento) {
        // checkedId() is -1 when no button is chosen; code 3 is then stored, so the conversion to
        // PaymentType does not get a negative number.
        hd.payment = purchase::PaymentType(rgPagamento->checkedId() < 0 ? 3 : rgPagamento->checkedId());
        hd.bank = cbxCODBAN->currentIndex() < 0 ? QString() : cbxCODBAN->currentData().toString();
        for (int i = 0; i < purchase::Instalments; ++i) {
            hd.instalments[i].due = inputboxes::dateText(edDVenc[i]);
            hd.instalments[i].title = edTVenc[i]->text();
            hd.instalments[i].value = edVVenc[i]->text();
        }
    }
}

// Besides the totals, this writes eight header amounts back to their boxes, because a rule may
// have changed them, such as a discount worked out from its percentage. Text typed in those boxes
// and not yet taken is lost, so callers reacting to input run takeHeader first. The ICMS base and
// value are not among them.
void TfrmNotasdeCompra::showTotals()
{
    const PurchaseNote::Totals& n = m_rules.totals();
    const PurchaseNote::Header& hd = m_rules.header();
    edNumite->setText(QString::number(n.items));
    edQtdite->setText(n.quantity.format(u"0"));
    // the totals in the form of the lines: 1.175,0000
    edVlrtab->setText(inputboxes::formatAmount(n.products, 2));
    edVlrtab2->setText(edVlrtab->text());
    edVlrnfi->setText(inputboxes::formatAmount(n.noteValue, purchase::ClothingEdition() && !m_rules.grainDealer() ? 2 : 4));
    edVlrnfi2->setText(edVlrnfi->text());
    for (const auto& [box, value] : std::initializer_list<std::pair<QLineEdit*, QString>>{
             {edVSubst, hd.stValue}, {edDescComercial, hd.discount}, {edFrete, hd.freightValue}, {edIPI, hd.ipi},
             {edSeguro, hd.insurance}, {edDespesas, hd.otherExpenses}, {edPDescComercial, hd.discountPercent},
             {edPFrete, hd.freightPercent}})
        box->setText(value);
    const bool weights = m_rules.grainDealer()
                         || (m_nucleo.parametro().GetGeralProdutoTipoCadastro() == 2 && !purchase::ClothingEdition());
    lblPesoBruto->setVisible(weights);
    lblPesoLiquido->setVisible(weights);
    lblPesoBruto->setText(u"P. BRUTO: "_s + n.grossWeight.format(u"########0.000"));
    lblPesoLiquido->setText(u"P. LIQUIDO: "_s + n.netWeight.format(u"########0.000"));
}

void TfrmNotasdeCompra::showItems()
{
    // Filling cells sends the same change signals as typing; with the flag up they are not taken
    // for edits. The grid is rebuilt whole from Items(), so this also serves to throw away a
    // refused edit.
    m_filling = true;
    const QList<QSqlRecord>& items = m_rules.Items();
    DBGrid0->setRowCount(int(items.size()));
    const QColor campaign(0, 128, 0);
    for (int r = 0; r < items.size(); ++r) {
        const QSqlRecord& row = items.at(r);
        const bool green = PurchaseNote::OnCampaign(row);
        const auto money = [&row](const char* f) { return Money::fromDb(row.value(QString::fromLatin1(f))); };
        const auto cell = [&](int col, const QString& text) {
            // The table takes ownership in setItem and deletes the item it replaces, so redrawing
            // needs no cleaning up.
            auto* item = new QTableWidgetItem(text);
            if (!editableColumn(col))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (green)
                item->setForeground(campaign);
            DBGrid0->setItem(r, col, item);
        };
        cell(ColItem, QString::number(PurchaseNote::ItemNumber(row)));
        cell(ColCodigo, row.value(u"CODPRD"_s).toString());
        cell(ColDescricao, row.value(u"DESPRD"_s).toString());
        cell(ColRef, row.value(u"REffab"_s).toString());
        cell(ColQtd, money("Qtdped").format(u"0.####"));
        cell(ColUnd, row.value(u"Undped"_s).toString());
        // amounts as every list shows them (an edited cell is read back
        // without its thousands points); the costs and prices with four
        // decimals
        cell(ColCusto, inputboxes::formatAmount(money("Prcped"), 4));
        cell(ColTotal, inputboxes::formatAmount(money("PRECOTOTAL"), 4));
        cell(ColDesconto, inputboxes::formatAmount(money("DescItem")));
        cell(ColFrete, inputboxes::formatAmount(money("FreteItem")));
        cell(ColSeguro, inputboxes::formatAmount(money("SeguroItem")));
        cell(ColDespesas, inputboxes::formatAmount(money("OutDespItem")));
        cell(ColPrcTotal, inputboxes::formatAmount(money("PrcTotal")));
        cell(ColAquisicao, inputboxes::formatAmount(money("PrecoAquisicao"), 4));
        cell(ColQtdCaixa, money("QUANTI").format(u"0.####"));
        cell(ColUndVenda, row.value(u"UND"_s).toString());
        cell(ColCustoUnd, inputboxes::formatAmount(money("Prccus"), 4));
        cell(ColMargem, money("Margem").format(u"0.00"));
        cell(ColVenda, inputboxes::formatAmount(money("PRCVEN"), 4));
        cell(ColCst, row.value(u"CSTICMS"_s).toString());
        cell(ColIcms, money("ICMS").format(u"0.00"));
        cell(ColIpi, money("IPI").format(u"0.00"));
        cell(ColAdicao, row.value(u"adiDI"_s).toString());
        cell(ColSeqDi, row.value(u"seqadiDI"_s).toString());
        cell(ColValidade, dateShown(row.value(u"DtValidade"_s)));
        cell(ColFabricacao, dateShown(row.value(u"DtFabricacao"_s)));
        cell(ColLote, row.value(u"Lote"_s).toString());
    }
    // The rules keep the current line across a redraw. The bounds are tested because it can be
    // negative when there is none, or past the end once lines are gone.
    if (m_rules.CurrentLine() >= 0 && m_rules.CurrentLine() < DBGrid0->rowCount())
        DBGrid0->setCurrentCell(m_rules.CurrentLine(), ColQtd);
    // Drops the note of any cell edited but not posted. The grid now shows the rules' own values,
    // and posting that row again would be pointless.
    m_lines.forget();
    m_filling = false;
}

void TfrmNotasdeCompra::showPlan()
{
    if (!grdPlano)
        return;
    // The plan is read anew on every call, so it can be used after the payment dialog as well as
    // after a load. An empty plan simply leaves no rows.
    m_documents.OpenPaymentPlan(planKey());
    const QList<QSqlRecord>& plan = m_documents.qryPagtoCompra();
    grdPlano->setRowCount(int(plan.size()));
    for (int r = 0; r < plan.size(); ++r) {
        const QSqlRecord& p = plan.at(r);
        const QStringList cells{p.value(u"tpCobranca"_s).toString(), p.value(u"idCobranca"_s).toString(), p.value(u"Titulo"_s).toString(),
                                p.value(u"Parcela"_s).toString(), dateShown(p.value(u"dtVencimento"_s)),
                                Money::fromDb(p.value(u"valorTitulo"_s)).format(u"###,###,##0.0000")};
        for (int c = 0; c < cells.size(); ++c)
            grdPlano->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

TdtmDocumento::PlanKey TfrmNotasdeCompra::planKey() const
{
    // The plan is kept under the store code with two zeros in front: store "01" is looked up as
    // "0001". cmdEtiqClick builds the store for the labels in the same way.
    return {u"00"_s + m_rules.CurrentStore(), m_rules.CurrentNumber(), m_rules.CurrentDate(), 3};
}

// ------------------------------------------------------------------ save and totals

bool TfrmNotasdeCompra::cmdsalvarClick()
{
    // A save can move the focus and open message boxes, and the focus handlers save too. Without
    // this test such a handler would start a second save inside the first. The inner call just
    // returns false.
    if (m_saving)
        return false;
    // A cell still waiting in the grid is posted before the header is taken, so the save works
    // with the line as the user sees it.
    m_lines.postEdited();
    m_saving = true;
    takeHeader();
    const PurchaseNote::SaveResult r = m_rules.Salvar();
    QWidget* focus = nullptr;
    switch (r) {
    case PurchaseNote::SaveResult::NoStore:
        focus = cbemp;
        break;
    case PurchaseNote::SaveResult::NoSupplier:
        focus = cbforn;
        break;
    case PurchaseNote::SaveResult::NoCfop:
        focus = cbNatureza;
        break;
    case PurchaseNote::SaveResult::NoCarrier:
        focus = cbTransportador;
        break;
    // The note was closed to changes meanwhile, so the boxes go back to what the rules hold and
    // typed text is dropped. m_saving is cleared here because this path returns before the common
    // reset below.
    case PurchaseNote::SaveResult::Locked:
        m_saving = false;
        showHeader();
        showTotals();
        showItems();
        EnableEditing(m_rules.EditingEnabled());
        return false;
    default:
        break;
    }
    // the cursor put on the box the refusal names (the checks of the box it
    // leaves, the nature's among them, are not called while it goes)
    if (focus && !m_closing)
        focus->setFocus();
    m_saving = false;
    // After any other refusal the boxes keep what was typed, so the user can correct it and save
    // again. Only a successful save redraws everything, which brings up the number a new note has
    // received.
    if (r != PurchaseNote::SaveResult::Saved)
        return false;
    showHeader();
    showTotals();
    showItems();
    showPlan();
    return true;
}

void TfrmNotasdeCompra::Atualiza_Total_Notas()
{
    // The boxes are read before the calculation because showTotals then writes several of the same
    // amounts over them.
    takeHeader();
    m_rules.Atualiza_Total_Notas();
    showTotals();
}

void TfrmNotasdeCompra::Ativa_Consulta_ItensNotas()
{
    takeHeader();
    m_rules.Ativa_Consulta_ItensNotas();
    showItems();
    showTotals();
}

void TfrmNotasdeCompra::amountEntered()
{
    // The focus moves before the save. If the save is refused, it then pulls the cursor to the box
    // it names, and that move is the last one.
    formkeys::focusNext(this);
    cmdsalvarClick();
    Atualiza_Total_Notas();
}

void TfrmNotasdeCompra::percentageEntered()
{
    // The percentages are taken and the rule run before the save. showTotals must come in between:
    // cmdsalvarClick reads the boxes again, and without it the old amounts on the screen would
    // replace the ones just worked out in the header.
    takeHeader();
    m_rules.Atualiza_Total_Percentual_Notas();
    showTotals();
    cmdsalvarClick();
    Atualiza_Total_Notas();
    formkeys::focusNext(this);
}

void TfrmNotasdeCompra::closeEvent(QCloseEvent* e)
{
    // From here on the focus handlers do nothing and a refused save does not move the cursor, so a
    // window on its way out asks no more about the boxes it leaves.
    m_closing = true;
    cmdsalvarClick();   // a refused save does not keep the window open
    if (labelForm)
        labelForm->close();
    // Called after the save attempt, so whoever listens, such as a list, finds the note in its
    // final state.
    if (closed)
        closed();
    e->accept();
}

// ------------------------------------------------------------------ registers

void TfrmNotasdeCompra::openRegister(int screen, QComboBox* box)
{
    // loadLists goes along as the refresh. It keeps the current selections by key, so a visit to
    // the register does not disturb the other boxes.
    noteparts::OpenRegister(openScreen, screen, box, [this] { loadLists(); });
}

void TfrmNotasdeCompra::chooseCfop()
{
    ShowAuxiliaryPages(m_nucleo, {Tfrmcadauxiliares::Page::Cfop}, Tfrmcadauxiliares::Page::Cfop, this);
    loadLists();
    cbNatureza->setFocus();
}

// ------------------------------------------------------------------ print, labels, payment

void TfrmNotasdeCompra::print(PurchasePrint variant)
{
    // Only the key of the note goes to the hook, not the text on the screen. Without a hook the
    // menu entries do nothing.
    if (printNote)
        printNote(variant, m_rules.Key());
}

void TfrmNotasdeCompra::cmdEtiqClick()
{
    // An open label window is used again instead of opening a second one; Clear() below removes
    // the products listed before. Qt::Window makes it a window of its own although the editor is
    // its parent, and closing it destroys it.
    if (!labelForm) {
        labelForm = new TfrmEtiquetaProdutos(m_nucleo, m_options.labels, this);
        labelForm->setWindowFlag(Qt::Window);
        labelForm->setAttribute(Qt::WA_DeleteOnClose);
    }
    labelForm->labels().Clear();
    labelForm->SetStore(u"00"_s + m_rules.CurrentStore());
    labelForm->cbModelo->setCurrentIndex(-1);
    // every line of the note, its quantity in whole units: the label screen
    // prints them on the label printer or on laser sheets
    for (const QSqlRecord& line : m_rules.LabelLines()) {
        // The label's second argument is month and year cut from this text: "15/03/2024" gives
        // "03" from position 3 and "2024" from position 6, so "032024". The cutting depends on the
        // format here staying dd/MM/yyyy.
        const QString date = db::toDateTime(line.value(u"DTASAI"_s)).date().toString(u"dd/MM/yyyy"_s);
        const Money quantity = Money::fromUnits(Money::fromDb(line.value(u"Quanti"_s)).units());
        // A line whose whole units come to zero or less gets no labels.
        if (quantity.isPositive())
            labelForm->AddProductToLabelList(line.value(u"Codprd"_s).toString(), date.mid(3, 2) + date.mid(6, 4), quantity, date);
    }
    labelForm->show();
    labelForm->raise();
}

void TfrmNotasdeCompra::btnPagamentoClick()
{
    // A plan already on record has to pass two gates: titles already authorised stop the change
    // outright, and otherwise the user must agree to losing the old plan. Without a plan neither
    // question comes up.
    if (m_documents.OpenPaymentPlan(planKey())) {
        const QString authorised = m_documents.ListAuthorisedTitles(planKey());
        if (!authorised.isEmpty()) {
            prompts::cancelBox(Prompt::Icon::Warning, u"O PAGAMENTO NÃO PODE SER ALTERADO\r\n"_s + authorised);
            return;
        }
        Prompt p;
        p.icon = Prompt::Icon::Question;
        p.buttons = Prompt::Buttons::YesNo;
        // Enter alone answers No, since going on erases the payments recorded before.
        p.defaultYes = false;
        p.caption = u"Alteração de Forma de Pagamento"_s;
        p.text = u"A Operação a seguir apagará as formas de pagamentos registradas anteriormente!\r\nDeseja continuar?"_s;
        if (prompts::ask(p).button != PromptAnswer::Button::Yes)
            return;
    }
    takeHeader();
    const PurchaseNote::Header& hd = m_rules.header();
    PlanRequest r;
    r.number = m_rules.CurrentNumber();
    r.store = m_rules.CurrentStore();
    r.entryDate = hd.entryDate;
    r.issueDate = hd.issueDate;
    // A note without an NFe number passes on its own number as shown in the header, so the titles
    // still have something to refer to.
    r.invoice = hd.invoiceNumber.isEmpty() ? lblNumnfi->text() : hd.invoiceNumber;
    r.supplier = hd.supplier;
    r.collection = hd.collectionCompany;
    // An empty or unreadable amount counts as zero here and does not stop the plan.
    const auto amount = [](const QString& t) { return purchaseentry::Amount(t).value_or(Money()); };
    r.products = m_rules.totals().products;
    // Freight 50, insurance 10, other expenses 5 and IPI 20 go over as one addition of 85. The
    // discount travels separately as a positive amount and is not subtracted here.
    r.additions = amount(hd.freightValue) + amount(hd.insurance) + amount(hd.otherExpenses) + amount(hd.ipi);
    r.discount = amount(hd.discount);
    if (openPaymentPlan)
        openPaymentPlan(r);
    showPlan();
}

// ------------------------------------------------------------------ items

void TfrmNotasdeCompra::afterLinesChanged()
{
    // Run after the dialogs that change lines. The header is taken before the instalments are
    // cleared, because takeHeader reads the instalment boxes too and would bring the old values
    // back. For the same reason showInstalments has to follow: until the boxes are emptied, the
    // next takeHeader would restore them.
    takeHeader();
    m_rules.Ativa_Consulta_ItensNotas();
    if (!m_rules.grainDealer())
        m_rules.ClearInstalments();
    m_rules.Atualiza_Total_Notas();
    showItems();
    showTotals();
    showInstalments();
}

void TfrmNotasdeCompra::postEditedLine()
{
    // Gives the row waiting to be posted, or a negative number when there is none. The count of
    // lines is passed so that a row no longer in the list can be recognised.
    const int row = m_lines.take(m_rules.Items().size());
    if (row < 0)
        return;
    // The note may have been confirmed after it was opened here, so the stored state is asked as
    // well as the mode. Redrawing drops the typed text.
    if (m_rules.Mode() == 2 || m_rules.StoredLocked()) {
        showItems();
        return;
    }
    const auto cell = [&](int col) {
        const QTableWidgetItem* it = DBGrid0->item(row, col);
        return it ? it->text().trimmed() : QString();
    };
    const auto money = [&](int col, bool& ok) {
        // The points only separate thousands and are removed before reading: "1.175,50" is read as
        // "1175,50". The ok flag is only ever lowered, so one bad cell is enough to refuse the
        // whole line.
        const auto v = purchaseentry::Amount(cell(col).remove(u'.'));
        ok = ok && v.has_value();
        return v.value_or(Money());
    };
    PurchaseNote::LineEdit l;
    // The line is named by its item number, not by its grid row. All the cells go along, not just
    // the edited one, and as they are displayed: the decimals showItems gives a column are the
    // ones that come back from it.
    l.item = PurchaseNote::ItemNumber(m_rules.Items().at(row));
    l.productCode = cell(ColCodigo);
    bool ok = true;
    l.quantity = money(ColQtd, ok);
    l.cost = money(ColCusto, ok);
    l.discount = money(ColDesconto, ok);
    l.freight = money(ColFrete, ok);
    l.insurance = money(ColSeguro, ok);
    l.otherExpenses = money(ColDespesas, ok);
    l.acquisition = money(ColAquisicao, ok);
    l.margin = money(ColMargem, ok);
    l.salePrice = money(ColVenda, ok);
    l.icms = money(ColIcms, ok);
    l.ipi = money(ColIpi, ok);
    l.cst = cell(ColCst);
    l.addition = cell(ColAdicao);
    l.additionSequence = cell(ColSeqDi);
    l.lot = cell(ColLote);
    l.validUntil = inputboxes::dateOf(cell(ColValidade));
    l.madeOn = inputboxes::dateOf(cell(ColFabricacao));
    // PostLine is still called, with an empty product code, and showItems then puts the stored
    // values back in the row.
    if (!ok) {
        prompts::error(u"VALOR INVÁLIDO"_s);
        l.productCode.clear();   // the edit is cancelled
    }
    takeHeader();
    m_rules.PostLine(l);
    showItems();
    showTotals();
}

void TfrmNotasdeCompra::insertItems()
{
    cmdsalvarClick();
    // Mode 1 is taken as the sign that the header is stored; the result of the save itself is not
    // looked at.
    if (m_rules.Mode() != 1)
        return;   // no header written, no note to take the lines
    // This setting is shared by the document screens, so it is set each time, just before the
    // dialog is built.
    picker::DocumentScreenKind() = picker::DocumentKind::PurchaseNote;
    TfrmFiltroItensCadastrados picker(m_nucleo, picker::DocumentKind::PurchaseNote,
                                      {m_rules.CurrentNumber(), m_rules.CurrentDate(), m_rules.CurrentStore(), 3}, this);
    picker.linesAdded = [this] { Ativa_Consulta_ItensNotas(); };
    picker.moveToProduct = [this](const QString& product) {
        m_rules.Ativa_Consulta_ItensNotas();
        for (int i = 0; i < m_rules.Items().size(); ++i)
            if (m_rules.Items().at(i).value(u"CODPRD"_s).toString() == product)
                m_rules.SetCurrentLine(i);
        showItems();
    };
    // The picker lives on the stack and its callbacks hold this window, so the shower may return
    // only when the dialog is finished. The same goes for the other dialogs shown this way.
    pickers::shower()(picker);
    afterLinesChanged();
}

void TfrmNotasdeCompra::deleteItems()
{
    QList<int> items;
    // The rows are turned into item numbers before anything is deleted, since row positions shift
    // as lines go. A row beyond the rules' list is passed over.
    for (const QModelIndex& i : DBGrid0->selectionModel()->selectedRows())
        if (i.row() < m_rules.Items().size())
            items << PurchaseNote::ItemNumber(m_rules.Items().at(i.row()));
    takeHeader();
    // When nothing is deleted the screen is left alone. Otherwise the instalments are shown again
    // too, so that the boxes agree with the header before the next takeHeader reads them.
    if (m_rules.DeleteLines(items)) {
        showItems();
        showTotals();
        showInstalments();
    }
}

void TfrmNotasdeCompra::itemEntry(bool inVolumes)
{
    picker::DocumentScreenKind() = picker::DocumentKind::PurchaseNote;
    if (inVolumes) {
        TfrmLancarItemCompraFracionada entry(m_nucleo, m_rules.Key(), m_options.productMode, this);
        pickers::shower()(entry);
    } else {
        TfrmLancarItemNotaCompra entry(m_nucleo, m_rules.Key(), m_options.productMode, this);
        // the clothing edition's grid shows each line as it is written
        if (purchase::ClothingEdition() && !m_rules.grainDealer())
            entry.lineWritten = [this] { Ativa_Consulta_ItensNotas(); };
        pickers::shower()(entry);
    }
    afterLinesChanged();
}

void TfrmNotasdeCompra::averageCost()
{
    // Without a current line there is nothing to work out a cost for, so the dialog is not opened.
    if (m_rules.CurrentLine() < 0)
        return;
    TfrmCalcCustoMedio cost(m_rules, this);
    pickers::shower()(cost);
    afterLinesChanged();
}

void TfrmNotasdeCompra::productRegister()
{
    const int row = DBGrid0->currentRow();
    if (row < 0 || row >= m_rules.Items().size() || !openProductRegister)
        return;
    PriceFormationValues& formed = PriceFormationValues::instance();
    // The register answers through a shared object, not a return value. The flag is cleared before
    // the call so an earlier confirmation is not mistaken for this one, and again afterwards so
    // the next reader does not find it still set. The price is taken only if the register
    // confirmed it while it was open.
    formed.confirmed = false;
    openProductRegister(m_rules.CurrentStore(), m_rules.Items().at(row).value(u"CODPRD"_s).toString());
    if (formed.confirmed) {
        m_rules.SetAcquisitionPrice(row, formed.acquisitionPrice);
        formed.confirmed = false;
        showItems();
    }
}

void TfrmNotasdeCompra::productLots()
{
    const int row = DBGrid0->currentRow();
    if (row < 0 || row >= m_rules.Items().size())
        return;
    const QSqlRecord& line = m_rules.Items().at(row);
    TfrmListaLoteProduto lots(m_nucleo, this);
    // The lots are listed for the stock set in the system's parameters, not for the store of this
    // note.
    lots.SetupLotList(line.value(u"DESPRD"_s).toString(), line.value(u"codigopadrao"_s).toString(),
                      u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), login::session().systemName, m_nucleo.GetUserName());
    pickers::shower()(lots);
}

bool TfrmNotasdeCompra::gridKey(const QKeyEvent* k)
{
    // Returning true swallows the key, so the table does not act on it either.
    if ((k->key() == Qt::Key_F8 || k->key() == Qt::Key_F9) && purchase::ClothingEdition() && !m_rules.grainDealer())
        return true;   // the clothing edition has no register or lot keys here
    switch (k->key()) {
    case Qt::Key_F5:
        pnlPesquisa->start();
        return true;
    case Qt::Key_F8:
        productRegister();
        return true;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F9:
        // The first switch only decides whether a key may go on; the second does the work. A key
        // that changes lines is checked here and swallowed when refused, while F5 and F8 have
        // already returned without the check. A new key that changes lines must be added to both
        // switches.
        if (m_rules.RefuseChange())
            return true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With an edit waiting, the arrow posts it and is used up, so the cursor stays on the
        // line. Without one the table moves normally, except for Down on the last row: with three
        // rows, row 2 is not below 3 - 1 and the key is swallowed. In an empty grid -1 against -1
        // gives the same.
        if (m_lines.edited()) {
            if (m_rules.RefuseChange()) {
                showItems();
                return true;
            }
            postEditedLine();
            return true;
        }
        // no empty line after the last
        return k->key() == Qt::Key_Down && DBGrid0->currentRow() >= DBGrid0->rowCount() - 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a note opened in mode 2 Enter goes through without the refusal message;
        // postEditedLine refuses any change there by itself.
        if (m_rules.Mode() != 2 && m_rules.RefuseChange())
            return true;
        m_lines.postEdited();
        Atualiza_Total_Notas();
        return true;
    case Qt::Key_Escape:
        // In the grid Esc only moves on to the next box and does not close the window.
        formkeys::focusNext(this);
        return true;
    default:
        return false;
    }
    switch (k->key()) {
    case Qt::Key_Insert:
        insertItems();
        break;
    case Qt::Key_Delete:
        deleteItems();
        break;
    case Qt::Key_F3:
        itemEntry(false);
        break;
    case Qt::Key_F6:
        itemEntry(true);
        break;
    case Qt::Key_F7: {
        // one unit at a time by code or from a collector file
        const TdtmProduto::DocKey k = m_rules.Key();
        ShowItemEntry(m_nucleo, {itementry::PurchaseNote, k.store, k.number, k.date}, this,
                      [this](const QString&) { Ativa_Consulta_ItensNotas(); });
        afterLinesChanged();
        break;
    }
    case Qt::Key_F4:
        averageCost();
        break;
    case Qt::Key_F9:
        productLots();
        break;
    default:
        break;
    }
    return true;
}

// ------------------------------------------------------------------ payment rows

bool TfrmNotasdeCompra::instalmentEvent(QObject* watched, QEvent* e)
{
    for (int i = 0; i < purchase::Instalments; ++i) {
        // Finds the row the box belongs to. For any other widget the loop runs out, false is
        // returned and eventFilter goes on with its own tests.
        if (watched != edDVenc[i] && watched != edTVenc[i] && watched != edVVenc[i])
            continue;
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Opening a popup or switching to another window does not count as leaving the box.
            // The three flags keep moves made by the code itself from starting the checks.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || m_saving || m_filling || m_closing)
                return false;
            takeHeader();
            bool ok = true;
            if (watched == edDVenc[i])
                ok = m_rules.DueDateLeft(i);
            else if (watched == edTVenc[i])
                ok = m_rules.TitleLeft(i);
            else if (!edVVenc[i]->isReadOnly())
                ok = m_rules.ValueLeft(i);
            // showHeader also runs for the first due date, because leaving it can save the note
            // and give it its number.
            if (watched == edDVenc[i] && i == 0)
                showHeader();   // the save of row 1 fixed the number
            showInstalments();
            // A refused entry gets the cursor back. After an accepted first due date it goes
            // straight to the first title, provided that row is open and the date is not empty.
            if (!ok)
                static_cast<QWidget*>(watched)->setFocus();
            else if (watched == edDVenc[0] && m_rules.RowEditable(0) && !m_rules.header().instalments[0].due.isEmpty())
                edTVenc[0]->setFocus();
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // In rows 2 to 12 Esc empties the due date and is used up. In the first row it is not
        // handled here and passes on.
        if (k->key() == Qt::Key_Escape && watched == edDVenc[i] && i > 0) {
            edDVenc[i]->clear();
            return true;
        }
        if (!isEnter(k))
            return false;
        // The key is used up either way; the cursor moves on only if the rules accept the title.
        if (watched == edTVenc[i]) {
            takeHeader();
            if (m_rules.TitleEntered(i))
                formkeys::focusNext(this);
            return true;
        }
        if (watched == edVVenc[i]) {
            amountEntered();
            return true;
        }
        // Only a due date gets this far. Moving on is enough, because losing the focus runs
        // DueDateLeft.
        formkeys::focusNext(this);
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ keys

bool TfrmNotasdeCompra::eventFilter(QObject* watched, QEvent* e)
{
    // Coming back from a popup or another window does not save again; only a real move into the
    // grid does.
    if (watched == DBGrid0 && e->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (!m_saving && !m_filling && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cmdsalvarClick();   // the header row exists before lines are touched
        return false;
    }
    // Unlike on entry, switching to another window counts here, so a pending line is posted and
    // the totals are worked out then too.
    if (watched == DBGrid0 && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && !m_saving) {
            m_lines.postEdited();
            Atualiza_Total_Notas();
        }
        return false;
    }
    // Comes before the general focus handling because it can use up a key. It is skipped for the
    // grain dealer, whose instalment boxes do not exist.
    if (!m_rules.grainDealer() && instalmentEvent(watched, e))
        return true;
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // The checks below open messages and move the focus. They run only when the user really
        // leaves a box, not during filling, saving or closing or when a list drops down.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || m_filling || m_saving || m_closing)
            return false;
        // A change of store can alter the note's number and the stores for collection and stock.
        // Only these three are shown again, so text typed elsewhere stays.
        if (watched == cbemp) {
            takeHeader();
            m_rules.StoreChanged();
            m_filling = true;
            lblNumnfi->setText(m_rules.ShownNumber());
            cbCobranca->setCurrentIndex(cbCobranca->findData(m_rules.header().collectionCompany));
            cbEstoque->setCurrentIndex(cbEstoque->findData(m_rules.header().stockCompany));
            m_filling = false;
        } else if (watched == edDtaent) {
            takeHeader();
            if (!m_rules.IssueDateLeft())
                edDtaent->setFocus();
        } else if (watched == edDtanfi) {
            takeHeader();
            if (!m_rules.EntryDateLeft())
                edDtanfi->setFocus();
        } else if (watched == cbNatureza) {
            // (for "&Salvar" the save's own check names the nature)
            if (noteparts::BoxLeft(cbNatureza, {Button4, cmdSair, cmdsalvar}) && cbNatureza->currentIndex() < 0 && isVisible()) {
                Prompt p;
                p.icon = Prompt::Icon::Warning;
                p.text = purchase::texts::CfopMissing;
                prompts::ask(p);
                cbNatureza->setFocus();
            }
        }
        return false;
    }
    // Sorts the boxes by what Enter does in them: the first list saves as amounts, the second
    // works out amounts from percentages, and the last function handles the boxes with a path of
    // their own. A new header box belongs in one of these to take part.
    const noteparts::EditorKeys keys{this,
                                     DBGrid0,
                                     [this](const QKeyEvent* k) { return gridKey(k); },
                                     {edBCIcms, edVIcms, edBCSubst, edVSubst, edFrete, edDescComercial, edSeguro, edDespesas, edIPI,
                                      edDINumero, edDIData, edDILocalDesembaraco, edDIDataDesembaraco},
                                     {edPFrete, edPDescComercial},
                                     [this] { amountEntered(); },
                                     [this] { percentageEntered(); },
                                     [this](QObject* box) {
                                         // The rate goes to the rules directly, as takeHeader does
                                         // not read this box. When it is refused, the text is
                                         // selected and the cursor stays, so it can be typed over
                                         // at once.
                                         if (edPICMS && box == edPICMS) {
                                             takeHeader();
                                             if (!m_rules.IcmsRateEntered(edPICMS->text())) {
                                                 edPICMS->selectAll();
                                                 edPICMS->setFocus();
                                                 return true;
                                             }
                                             // The new value must be in its box before
                                             // amountEntered, whose save reads the boxes again and
                                             // would otherwise put the old ICMS value back in the
                                             // header.
                                             edVIcms->setText(m_rules.header().icmsValue);
                                             amountEntered();
                                             return true;
                                         }
                                         // From the carrier Enter follows the open page: to the
                                         // grid on the products page, which in turn saves the
                                         // header, and otherwise to the bank, or just to the next
                                         // box where there is no bank.
                                         if (box == cbTransportador) {
                                             if (pages->currentIndex() == 0)
                                                 DBGrid0->setFocus(Qt::TabFocusReason);
                                             else if (cbxCODBAN)
                                                 cbxCODBAN->setFocus();
                                             else
                                                 formkeys::focusNext(this);
                                             return true;
                                         }
                                         if (cbxCODBAN && box == cbxCODBAN) {
                                             edDVenc[0]->setFocus();
                                             return true;
                                         }
                                         return false;
                                     }};
    // An empty result means the event was not one for these keys, and the base class gets it. A
    // value is the final answer, true when the key was used up.
    if (const std::optional<bool> handled = noteparts::RouteKeys(watched, e, keys))
        return *handled;
    return QWidget::eventFilter(watched, e);
}
