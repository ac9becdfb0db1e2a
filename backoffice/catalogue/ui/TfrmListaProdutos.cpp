/*
 * Shows the product list and starts the work done on it from keys pressed on the grid. ProductList
 * (m_rules) holds the rows, the current row and the sort order, and the grid is only a picture of
 * them: an action changes the rules, then showRows redraws. Moving in the grid reports the row
 * back through setCurrent. Events of the grid, the search boxes and the two panels pass through
 * one eventFilter. Optional callbacks such as registerWindow, searchWindow, pricesWindow and
 * editionKey, when set, take over or extend the built-in behaviour.
 */
#include "backoffice/catalogue/ui/TfrmListaProdutos.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"

#include "backoffice/catalogue/ui/TfrmCadastroProduto.h"
#include "backoffice/catalogue/ui/TfrmExibeUndProdutos.h"
#include "backoffice/catalogue/ui/TfrmFiltroAjustedePreco.h"
#include "backoffice/catalogue/ProductStockReport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"
#include "backoffice/stock/ui/TfrmListaLoteProduto.h"
#include "core/Prompt.h"
#include "report/ui/ReportPrinter.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QHeaderView>
#include <QFocusEvent>
#include <QTimer>
#include <QPushButton>
#include <QGridLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const char* const kMoney = "###,###,##0.00";
// Positions matter as well as names: a header click passes the column index to Ordena_Lista, and
// the double click that opens the price panel tests for 5 and 6, here Custo and Venda.
const QList<catalogueui::GridColumn> kColumns = {
    {"Código", "Codlin"},      {"Cod.Barras", "Codprd"},   {"Descrição", "Produto"},
    {"Referência", "Apresentacao"}, {"Marca", "Descri"},
    {"Custo", "PrecoCompra", "###,###,##0.00##"}, {"Venda", "PrecoVenda", kMoney},
    {"Atual", "Atual", "###,###,##0.####"}, {"Und", "Und"},        {"Dias Venc.", "QtdDiasVenc"},
    {"CST ICMS", "CST"},       {"Icms", "Icms", "0.00"},   {"CSTPIS", "CSTPIS"},
    {"Pis", "Pis", "0.00"},    {"CSTCOFINS", "CSTCOFINS"}, {"Cofins", "Cofins", "0.00"},
    {"CSOSN", "CSOSN"},        {"NCM", "NCM"},             {"Observação", "ObsLinha"},
};
// the clothing edition's list of lines: no cost, the bar code and the rate
// kept out of sight
const QList<catalogueui::GridColumn> kEditionColumns = {
    {"Linha", "Codlin"}, {"Cód.Barras", "Codprd"}, {"Descrição", "Produto"}, {"Marca", "Descri"},
    {"Venda", "PrecoVenda", "###,###,##0.00##"}, {"Estoque", "Atual", "###,###,##0.####"}, {"Und", "Und"},
    {"Icms", "Icms"}, {"Observação", "ObsLinha"},
};
// Used both to build the grid once and to refill it each time, so the edition has to be settled
// before the window is made; a later change would leave the headers and the rows on different
// column lists.
const QList<catalogueui::GridColumn>& columnsOfList()
{
    return ProductList::edition().query ? kEditionColumns : kColumns;
}

} // namespace

// The options are moved into m_options, so later initialisers must read m_options and not the
// parameter. The rules borrow *m_produto and read m_options, so both have to be declared ahead of
// m_rules in the class.
TfrmListaProdutos::TfrmListaProdutos(TNucleo& nucleo, ProductRegister::Options options, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_options(std::move(options)), m_produto(std::make_unique<TdtmProduto>(nucleo)),
      m_rules(std::make_unique<ProductList>(nucleo, *m_produto, m_options.system, m_options.user, m_options.profile))
{
    setObjectName(u"frmListaProdutos"_s);
    setWindowTitle(u"Produtos"_s);
    // close() destroys the window, so it has to be created with new, and a pointer kept elsewhere
    // dangles after Esc.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(u"CADASTRO DE PRODUTOS"_s);
    m_title->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(m_title);
    m_grid = catalogueui::makeGrid(columnsOfList());
    // Positions 1 and 7 of kEditionColumns are Cód.Barras and Icms. They are hidden, not removed,
    // so the other column indexes stay as listed.
    if (ProductList::edition().query)
        for (int hidden : {1, 7})
            m_grid->setColumnHidden(hidden, true);
    m_grid->installEventFilter(this);
    // the list's keys (Ins, F2, Del...) work as soon as it is on screen
    setFocusProxy(m_grid);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_rules->Ordena_Lista(column);
        showRows();
        m_grid->setFocus();
    });
    // Keeps the current row of the rules in step with the grid's cursor; the key actions read
    // their product from the rules. The row is -1 when the grid has no current cell.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { m_rules->setCurrent(row); });
    layout->addWidget(m_grid, 1);
    m_search = new QWidget;
    auto* search = new QHBoxLayout(m_search);
    // The order is a contract with ProductList::SearchBy: eventFilter casts a box's position
    // straight to that enum.
    for (const char* caption : {"Código de Barras", "Descrição", "Código Produto", "Referência"}) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromUtf8(caption));
        box->setPlaceholderText(QString::fromUtf8(caption));
        // Only the first box, the bar code, finds the list still empty and gets 20 characters; the
        // other three get 30.
        box->setMaxLength(m_searchBoxes.isEmpty() ? 20 : 30);
        box->installEventFilter(this);
        search->addWidget(box);
        m_searchBoxes << box;
    }
    m_search->hide();
    layout->addWidget(m_search);
    buildPanels(layout);
    m_total = new QLabel;
    layout->addWidget(m_total);
    lblTeclas1 = new QLabel(u"INS - Inserir   F2 - Editar   F3 - Relatório   F4 - Reajuste de Preço   F5 - Pesquisa   F7 - Estabelecimentos"_s);
    lblTeclas2 = new QLabel(u"DEL - Inativar   F8 - Inativos   F9 - Unidades de Venda   F10 - Ficha Técnica   F11 - Lotes de Produto   F12 - Trocar Código"_s);
    layout->addWidget(lblTeclas1);
    layout->addWidget(lblTeclas2);
    m_filter = new QLabel(u"F6 - Filtro (Desativado)"_s);
    m_filter->setStyleSheet(u"color: blue;"_s);
    layout->addWidget(m_filter);
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TfrmListaProdutos::~TfrmListaProdutos() = default;

void TfrmListaProdutos::buildPanels(QVBoxLayout* layout)
{
    // Each box becomes a child of the panel whose layout it is added to. eventFilter relies on
    // that parent to recognise the price boxes, so wrapping them in another widget would stop
    // their checks.
    const auto box = [this](QGridLayout* g, int col, const QString& caption, const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        g->addWidget(new QLabel(caption), 0, col);
        g->addWidget(e, 1, col);
        return e;
    };
    // the change of a line's code
    m_codePanel = new QGroupBox(u"MUDANÇA DE CÓDIGO"_s);
    m_codePanel->setObjectName(u"pnlCodigo"_s);
    auto* code = new QGridLayout(m_codePanel);
    edOriginal = box(code, 0, u"Original"_s, "edOriginal");
    edOriginal->setReadOnly(true);
    edNovo = box(code, 1, u"Novo"_s, "edNovo");
    btnSalvarCodigo = new QPushButton(u"&SALVAR"_s);
    btnCancelarCodigo = new QPushButton(u"&CANCELAR"_s);
    code->addWidget(btnSalvarCodigo, 1, 2);
    code->addWidget(btnCancelarCodigo, 1, 3);
    connect(btnSalvarCodigo, &QPushButton::clicked, this, &TfrmListaProdutos::SaveCode);
    connect(btnCancelarCodigo, &QPushButton::clicked, this, [this] {
        m_codePanel->hide();
        m_grid->setFocus();
    });
    m_codePanel->hide();
    layout->addWidget(m_codePanel);

    // the prices of the current row in the workstation's store
    m_pricePanel = new QGroupBox(u"REAJUSTE DE PREÇO"_s);
    m_pricePanel->setObjectName(u"pnlReajuste"_s);
    auto* prices = new QGridLayout(m_pricePanel);
    edPCompra = box(prices, 0, u"Compra"_s, "edPCompra");
    edmargem = box(prices, 1, u"Margem"_s, "edmargem");
    edPVenda = box(prices, 2, u"Varejo"_s, "edPVenda");
    edPAtacado = box(prices, 3, u"Atacado"_s, "edPAtacado");
    edMAtacado = box(prices, 4, u"Margem"_s, "edMAtacado");
    chkAtualizarTodasLojas = new QCheckBox(u"Atualizar todas as lojas"_s);
    chkAtualizarTodasLojas->setObjectName(u"chkAtualizarTodasLojas"_s);
    chkAtualizarTodasLojas->setChecked(true);
    prices->addWidget(chkAtualizarTodasLojas, 2, 0, 1, 3);
    // (hidden or shown once in its panel: shown before, it opens as a window of its own)
    chkAtualizarTodasLojas->setVisible(bool(ProductList::edition().savePrices));
    btnSalvarPreco = new QPushButton(u"&SALVAR"_s);
    btnCancelarPreco = new QPushButton(u"&CANCELAR"_s);
    prices->addWidget(btnSalvarPreco, 1, 5);
    prices->addWidget(btnCancelarPreco, 1, 6);
    connect(btnSalvarPreco, &QPushButton::clicked, this, &TfrmListaProdutos::SavePrices);
    connect(btnCancelarPreco, &QPushButton::clicked, this, [this] {
        m_pricePanel->hide();
        m_grid->setFocus();
    });
    m_pricePanel->hide();
    layout->addWidget(m_pricePanel);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        // the cost and the sale price columns
        if ((column == 5 || column == 6) && m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoReajustar"_s))
            ShowPricePanel();
    });
}

// Does nothing without a current row. The next free code is offered already selected, so typing
// replaces it and Enter or the button accepts it.
void TfrmListaProdutos::ShowCodePanel()
{
    if (m_rules->current() < 0)
        return;
    edOriginal->setText(m_rules->currentValue(u"Codlin"_s).trimmed());
    edNovo->setText(m_rules->NextFreeLineCode());
    m_codePanel->show();
    edNovo->setFocus();
    edNovo->selectAll();
}

void TfrmListaProdutos::SaveCode()
{
    // The focus-out handler does the same conversion; repeating it covers a save that comes while
    // edNovo still has the focus. When SixDigits gives no value, the text is used as typed.
    if (const auto six = ProductList::SixDigits(edNovo->text()))
        edNovo->setText(*six);
    // A refused code leaves the panel open with the cursor back in the box, and the list isn't
    // redrawn.
    if (!m_rules->ChangeLineCode(edNovo->text())) {
        edNovo->setFocus();
        return;
    }
    m_codePanel->hide();
    showRows();
    m_grid->setFocus();
}

void TfrmListaProdutos::pullPrices()
{
    // Filled by position, so the order must follow the struct: cost, margin, retail, wholesale,
    // wholesale margin, all stores.
    m_prices = {edPCompra->text(), edmargem->text(), edPVenda->text(), edPAtacado->text(), edMAtacado->text(),
                chkAtualizarTodasLojas->isChecked()};
}

// The all-stores choice isn't written back: the check box is its source, and the next pullPrices
// reads it again.
void TfrmListaProdutos::pushPrices()
{
    edPCompra->setText(m_prices.cost);
    edmargem->setText(m_prices.margin);
    edPVenda->setText(m_prices.retail);
    edPAtacado->setText(m_prices.wholesale);
    edMAtacado->setText(m_prices.wholesaleMargin);
}

// Starts from fresh values on each opening, so edits abandoned with Esc or the cancel button don't
// come back.
void TfrmListaProdutos::ShowPricePanel()
{
    m_prices = m_rules->OpenPricePanel();
    pushPrices();
    m_pricePanel->show();
    edPCompra->setFocus();
    edPCompra->selectAll();
}

// Runs the rule that belongs to the box just left, on a fresh copy of all the boxes. The values
// are pushed back even when the rule refuses, so whatever it changed in m_prices shows. False
// tells eventFilter to return the cursor to the box. A box with no rule counts as accepted.
bool TfrmListaProdutos::panelLeft(QLineEdit* box)
{
    pullPrices();
    bool ok = true;
    if (box == edPCompra)
        ok = m_rules->PanelCostLeft(m_prices);
    else if (box == edmargem)
        ok = m_rules->PanelMarginLeft(m_prices);
    else if (box == edMAtacado)
        ok = m_rules->PanelWholesaleMarginLeft(m_prices);
    else if (box == edPVenda || box == edPAtacado)
        ok = m_rules->PanelPriceLeft(m_prices, box == edPAtacado);
    pushPrices();
    return ok;
}

// Pulls the boxes again, so a value typed just before the save is included even if its box never
// lost the focus.
void TfrmListaProdutos::SavePrices()
{
    pullPrices();
    m_rules->SavePricePanel(m_prices);
    m_pricePanel->hide();
    showRows();
    m_grid->setFocus();
}

void TfrmListaProdutos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again when a hidden or minimised window returns; only the first one loads
    // the list, so the user's search and position survive.
    if (m_shown)
        return;
    m_shown = true;
    m_rules->Show();
    showRows();
}

void TfrmListaProdutos::refreshList()
{
    // Before the first show there is nothing to refresh, and showEvent will run the query itself.
    if (!m_shown)
        return;
    m_rules->Atualiza_Consulta();
    showRows();
}

// Compares Codlin exactly, with no trimming, and stops at the first match. When nothing matches,
// the current row stays where it was.
bool TfrmListaProdutos::LocateLine(const QString& line)
{
    const QList<QSqlRecord>& rows = m_rules->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).value(u"Codlin"_s).toString() == line) {
            // Set directly as well as through the grid, because currentCellChanged isn't emitted
            // when the cursor is already on that cell.
            m_rules->setCurrent(i);
            m_grid->setCurrentCell(i, 0);
            return true;
        }
    return false;
}

void TfrmListaProdutos::showRows()
{
    const QList<QSqlRecord>& rows = m_rules->rows();
    catalogueui::fillGrid(m_grid, rows, columnsOfList());
    // From here to the end of the method the grid emits no signals, so placing the cursor from
    // m_rules->current() doesn't call setCurrent back.
    const QSignalBlocker block(m_grid);
    // inactive lines in red
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).value(u"Nomlin"_s).toString().startsWith(u'*'))
            for (int c = 0; c < m_grid->columnCount(); ++c)
                m_grid->item(r, c)->setForeground(Qt::red);
    // The header of the sorted column is red and the rest are blue, set again on each redraw
    // because the sort may have moved.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->horizontalHeaderItem(c)->setForeground(c == m_rules->sortColumn() ? Qt::red : Qt::blue);
    if (m_rules->current() >= 0)
        m_grid->setCurrentCell(m_rules->current(), 0);
    m_title->setText(m_rules->title());
    m_total->setText(m_rules->total());
}

// Mode 0 inserts and mode 1 edits the current line.
void TfrmListaProdutos::OpenRegister(int mode)
{
    // The callback returns nothing, so the list is queried again whether or not something was
    // saved. The selected code is taken first, while the old rows are still loaded.
    if (registerWindow) {
        registerWindow(mode, mode == 1 ? m_rules->currentValue(u"Codlin"_s) : QString());
        m_rules->CodlinSelecionado = m_rules->currentValue(u"Codlin"_s);
        m_rules->Ativa_Consulta_PrdSimples();
        showRows();
        return;
    }
    // the parameter GeralProdutoTipoCadastro 2 chooses the grain dealers' register
    openRegisterOf(m_nucleo.parametro().GetGeralProdutoTipoCadastro() == 2, mode);
}

// The form borrows m_produto and lives until the end of this method, so its code and saved state
// can still be read after exec returns.
void TfrmListaProdutos::openRegisterOf(bool grainDealer, int mode)
{
    std::unique_ptr<TfrmCadastroProduto> form;
    if (grainDealer)
        form = std::make_unique<TfrmCadastroProdutoCerealista>(m_nucleo, *m_produto, m_options, this);
    else
        form = std::make_unique<TfrmCadastroProduto>(m_nucleo, *m_produto, m_options, this);
    form->openScreen = openScreen;
    // A store of spaces only goes as "%%", while any other text is passed untrimmed, as it stands.
    const QString store = m_rules->criteria.store.trimmed().isEmpty() ? u"%%"_s : m_rules->criteria.store;
    // The form is opened by Codprd, but the line to select afterwards is kept by Codlin.
    form->SetOpenMode(store, mode == 1 ? m_rules->currentValue(u"Codprd"_s) : QString(), mode);
    form->exec();
    // A new product has no row in the list yet, so its code comes from the form; after an edit the
    // current row still has it.
    if (mode == 0)
        m_rules->CodlinSelecionado = form->rules().f.code;
    else
        m_rules->CodlinSelecionado = m_rules->currentValue(u"Codlin"_s);
    // A form closed without saving costs no query and leaves the rows alone.
    if (form->saved()) {
        m_rules->Ativa_Consulta_PrdSimples();
        showRows();
    }
}

// The kind is the number stored in the F3 menu's action: 0 standard, 1 with cost, 2 with sale
// price. It prints the rows as loaded, so the report follows the list's present search and filter.
void TfrmListaProdutos::Exibe_Relatorio_Produtos(int kind)
{
    if (m_rules->rows().isEmpty()) {
        prompts::info(u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s);
        return;
    }
    const report::Document doc = catalogue::ProductStockReport(m_rules->rows(), kind, m_nucleo.parametro().GetCompanyRazsoc(),
                                                               QDateTime::currentDateTime());
    // the printer asked for first, the preview on it
    pickers::PreviewOnChosenPrinter(doc, u"TfrmrelProdutosPaisagem"_s, this);
}

// Gets the keys that the focused child didn't consume. Esc with a modifier goes to the base class.
void TfrmListaProdutos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Looks first at the panel boxes, then the search boxes, then the grid. Returning true keeps the
// key from the widget and from keyPressEvent, which would close the window on Esc.
bool TfrmListaProdutos::eventFilter(QObject* watched, QEvent* e)
{
    auto* panelBox = qobject_cast<QLineEdit*>(watched);
    const bool inPrices = panelBox && panelBox->parentWidget() == m_pricePanel;
    if (panelBox && (inPrices || panelBox == edOriginal || panelBox == edNovo)) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Escape) {
                (inPrices || panelBox == edOriginal ? m_pricePanel : m_codePanel)->hide();
                m_grid->setFocus();
                return true;
            }
            // Moving the focus also triggers the focus-out branch below, so Enter validates the
            // box just like Tab or a click elsewhere.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
        if (e->type() == QEvent::FocusOut && isVisible()) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Opening a context menu or switching to another window isn't leaving the box, so no
            // rule runs and the cursor isn't pulled back.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return false;
            if (panelBox == edNovo) {
                if (const auto six = ProductList::SixDigits(edNovo->text()))
                    edNovo->setText(*six);
            } else if (inPrices && m_pricePanel->isVisible() && !panelLeft(panelBox)) {
                // The focus is still changing while this event is handled, so a direct setFocus
                // could be overridden; the zero timer waits for the event loop. With the box as
                // context, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, panelBox, [panelBox] { panelBox->setFocus(); });
            }
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && m_searchBoxes.contains(box) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            m_search->hide();
            m_grid->setFocus();
            return true;
        }
        // Enter on a blank box starts no search and goes on to the edit.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !box->text().trimmed().isEmpty()) {
            const auto by = ProductList::SearchBy(m_searchBoxes.indexOf(box));
            // The product setting counts only for a search by code; the other three searches pass
            // 0.
            const int productSetting = by == ProductList::SearchBy::Code ? m_options.productSetting : 0;
            const ProductList::SearchResult r = m_rules->Search(by, box->text(), productSetting);
            // Redrawn before the result is examined, so the list is already up to date behind a
            // register window that opens next.
            showRows();
            // Goes past OpenRegister on purpose of the rule at its side: neither the
            // registerWindow callback nor the parameter for grain dealers is consulted. Mode 0
            // opens it for a new product.
            if (r == ProductList::SearchResult::Register) {
                openRegisterOf(false, 0);   // always the standard register
            }
            // After NotFound the search boxes stay open with the text in place for another try.
            if (r != ProductList::SearchResult::NotFound) {
                m_search->hide();
                m_grid->setFocus();
            }
            return true;
        }
        if (!k->text().isEmpty() && k->text().at(0).isLower()) {
            box->insert(k->text().toUpper());
            return true;
        }
    }
    if (watched == m_grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // The edition's handler is asked before the switch, so it can replace a built-in key as
        // well as add one. True means it dealt with the key, and the rows are redrawn.
        if (editionKey && editionKey(key)) {
            showRows();
            return true;
        }
        // The listed keys are consumed even when the right is missing or no row is current, so the
        // table never acts on them itself.
        switch (key) {
        case Qt::Key_Insert:
            if (m_rules->granted(u"WJXListaProdutoInserir"_s))
                OpenRegister(0);
            return true;
        case Qt::Key_F2:
            if (m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoEditar"_s))
                OpenRegister(1);
            return true;
        case Qt::Key_Delete:
            // The right is checked before InactivateCurrent runs, and the redraw depends on its
            // success.
            if (m_rules->granted(u"WJXListaProdutoExcluir"_s) && m_rules->InactivateCurrent())
                showRows();
            return true;
        case Qt::Key_F4:
            if (m_rules->granted(u"WJXListaProdutoReajustar"_s)) {
                TfrmFiltroAjustedePreco form(m_nucleo, *m_produto, m_options.system, m_options.user, this);
                form.exec();
            }
            return true;
        case Qt::Key_F3:
            if (m_rules->granted(u"WJXListaProdutoImprimir"_s)) {
                QMenu menu(this);
                // The numbers are report kinds, not menu positions: the second entry carries 2 and
                // the third 1. They go straight to Exibe_Relatorio_Produtos.
                menu.addAction(u"Relatório de Estoque Padrão"_s)->setData(0);
                menu.addAction(u"Relatório de Estoque com Preço de Venda"_s)->setData(2);
                menu.addAction(u"Relatório de Estoque com Preço de Custo"_s)->setData(1);
                if (gradeReport)
                    menu.addAction(u"Relatório de Estoque de Produtos em Grade"_s)->setData(3);
                // exec gives null when the menu is dismissed. Kind 3 is only offered when
                // gradeReport is set, so the call below never meets an empty callback.
                if (QAction* picked = menu.exec(m_grid->mapToGlobal(QPoint(0, 0)))) {
                    if (picked->data().toInt() == 3)
                        gradeReport();
                    else
                        Exibe_Relatorio_Produtos(picked->data().toInt());
                }
                // The query runs again even when no report was picked.
                m_rules->Atualiza_Consulta();
                showRows();
            }
            return true;
        case Qt::Key_F5:
            // With a searchWindow set, the built-in row of search boxes isn't opened by this key.
            if (m_rules->granted(u"WJXListaProdutoPesquisar"_s) && searchWindow) {
                searchWindow();
            } else if (m_rules->granted(u"WJXListaProdutoPesquisar"_s)) {
                m_search->show();
                m_searchBoxes.first()->setFocus();
            }
            return true;
        case Qt::Key_F7:
            if (m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoEstoque"_s)) {
                // Either window gets the line's Codlin, and the list is queried again afterwards
                // because neither route reports whether anything changed.
                if (pricesWindow) {
                    pricesWindow(m_rules->currentValue(u"Codlin"_s));
                } else {
                    TfrmExibeVariosPrecos form(m_nucleo, m_rules->currentValue(u"Codlin"_s), m_options.segment, this);
                    form.exec();
                }
                m_rules->Atualiza_Consulta();
                showRows();
            }
            return true;
        case Qt::Key_F8:
            if (m_rules->granted(u"WJXListaProdutoInativar"_s)) {
                TfrmListaProdutosInativos form(m_nucleo, *m_produto, m_options.system, m_options.user, this);
                form.exec();
                m_rules->Atualiza_Consulta();
                showRows();
            }
            return true;
        case Qt::Key_F10:
            if (m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoFichaTecnica"_s)) {
                // Unlike the windows of F7, F8 and F9, this one is followed by no new query.
                TfrmFichaProduto form(m_nucleo, m_rules->currentValue(u"Codlin"_s), this);
                form.exec();
            }
            return true;
        case Qt::Key_F9:
            if (m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoFracionar"_s)) {
                TfrmExibeUndProdutos form(m_nucleo, *m_produto, m_rules->currentValue(u"Codlin"_s), m_options.system,
                                          m_options.user, this);
                form.exec();
                m_rules->Atualiza_Consulta();
                showRows();
            }
            return true;
        case Qt::Key_F6:
            if (m_rules->granted(u"WJXListaProdutoFiltrar"_s)) {
                // A reference to the single shared instance, not a copy: it is loaded from the
                // rules before the form is built on it, and is handed back to them only when the
                // form is accepted.
                ProductFilterValues& values = ProductFilterValues::instance();
                values = m_rules->filterValues();
                TfrmFiltroProdutoSimples form(m_nucleo, values, this);
                // Lets the edition adjust the form before it is shown.
                if (editionFilter)
                    editionFilter(form);
                if (form.exec() == QDialog::Accepted) {
                    m_rules->takeFilter(values);
                    m_filter->setText(form.caption());
                    m_filter->setStyleSheet(form.captionRed() ? u"color: red;"_s : u"color: blue;"_s);
                }
                // Runs after a cancel too, keeping the present sort column.
                m_rules->Ordena_Lista(m_rules->sortColumn());
                showRows();
            }
            return true;
        case Qt::Key_F11:
            if (m_rules->current() >= 0) {
                TfrmListaLoteProduto form(m_nucleo, this);
                // The prefix is added, not padded to a width: an id of "1" gives "001" and "12"
                // gives "0012".
                form.SetupLotList(m_rules->currentValue(u"Nomlin"_s), m_rules->currentValue(u"Cod_Produto"_s),
                                  u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), m_options.system,
                                  m_options.user);
                form.exec();
            }
            return true;
        case Qt::Key_F12:
            if (m_rules->current() >= 0 && m_rules->granted(u"WJXListaProdutoTrocarCodigo"_s))
                ShowCodePanel();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        // Arrows, paging and other keys go on to the table, which moves the cursor and so updates
        // the current row.
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
