/*
 * Shows the product search as four kinds of window over one base, plus a dialog for a model's
 * stock address. Event filters catch the keys: the filter fields lead to a search, which reads the
 * fields, asks the rules for rows, fills the grid and moves to the target row. In the grids a key
 * goes to the window's own handler first and then to the shared one. The rules and product modules
 * are shared state, so a row is moved to before its details are shown. The functions at the end
 * create windows on borrowed or owned modules and show them.
 */
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "core/SystemTexts.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/TextBoxGuard.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using productsearch::Member;

namespace {

// Gives 0 for anything but a key press, and no Qt key has that value, so callers can test the
// result as a flag. Releases count as 0 too, which keeps one stroke from acting twice.
int keyOf(QEvent* e)
{
    return e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Texts are typed in capitals.
QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength = 60)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    coreui::typeInCapitals(e);
    // The parent serves twice: it owns the edit and filters its events. It must therefore be the
    // window whose eventFilter handles the keys, not a mere container.
    e->installEventFilter(parent);
    return e;
}

QLabel* box(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

QTableWidget* grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(0, 0, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->installEventFilter(parent);
    return g;
}

// A caption over its field, in a grid of the window.
void field(QGridLayout* layout, int column, const QString& caption, QWidget* w)
{
    layout->addWidget(new QLabel(caption), 0, column);
    layout->addWidget(w, 1, column);
}

// A null price shows as blank, so it can be told from a real price of 0,00. Prices use two
// decimals; quantities go through quantityMask instead.
QString priceText(const QSqlRecord& r, const QString& column)
{
    return r.isNull(column) ? QString() : Money::fromDb(r.value(column)).format(u"###,##0.00");
}

} // namespace

// ---------------------------------------------------------------- the stock address

TfrmCadEnderecoEstoque::TfrmCadEnderecoEstoque(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TfrmCadEnderecoEstoque"_s);
    setWindowTitle(u"ENDEREÇAMENTO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"ENDEREÇAMENTO"_s, this);
    title->setStyleSheet(u"font: bold 14px;"_s);
    layout->addWidget(title);
    // The length of 200 agrees with SetModelStockAddress, which throws for 201 characters.
    edEndereco = upperEdit(this, "edEndereco", 200);
    layout->addWidget(edEndereco);
}

// Must be called before the dialog is shown: Enter saves under the model stored here, and the
// dialog itself never asks for one.
void TfrmCadEnderecoEstoque::SetModel(const QString& model, const QString& address)
{
    m_model = model;
    edEndereco->setText(address);
}

bool TfrmCadEnderecoEstoque::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (watched == edEndereco && isEnter(key)) {
        try {
            // Saving comes before m_saved and accept, so a failed save just shows its message: the
            // dialog stays open with the typed text and m_saved is not set.
            productsearch::SetModelStockAddress(m_nucleo, m_model, edEndereco->text());
            m_saved = true;
            accept();
        } catch (const std::exception& e) {
            prompts::error(QString::fromUtf8(e.what()));
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- shared

ProductSearchWindow::ProductSearchWindow(Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                                         const productsearch::Settings& settings, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(&produto), m_produtos(&produtos),
      m_rules(member, nucleo, produto, produtos, settings)
{
    setWindowTitle(u"PESQUISA DE PRODUTOS"_s);
    dbgprodutos = grid(this, "dbgprodutos");
    grdFiliais = grid(this, "grdFiliais");
    grdFiliais->setColumnCount(2);
    grdFiliais->setHorizontalHeaderLabels({u"Loja"_s, u"Disp."_s});
    status = new QStatusBar(this);
    status->setObjectName(u"StatusBar1"_s);
    // The signal also comes for a move along the same row, where the details need not be loaded
    // again, so only a change of row is passed on.
    connect(dbgprodutos, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            rowChanged(row);
    });
    // gridActivated decides whether the window closes: the shared version chooses the product,
    // while the parts window just goes to its quantity field and returns false.
    connect(dbgprodutos, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (gridActivated(row))
            accept();
    });
}

// Defined here because deleting the two owned modules needs their complete types, which the
// headers included above provide.
ProductSearchWindow::~ProductSearchWindow() = default;

// Takes over modules this window was already built on. Moving a unique_ptr leaves the object where
// it is, so m_produto and m_produtos keep pointing at the same modules.
void ProductSearchWindow::keepModules(std::unique_ptr<TdtmProduto> produto, std::unique_ptr<TdmProdutos> produtos)
{
    m_ownProduto = std::move(produto);
    m_ownProdutos = std::move(produtos);
}

QVBoxLayout* ProductSearchWindow::startLayout(const char* objectName, int width, int height)
{
    setObjectName(QString::fromLatin1(objectName));
    resize(width, height);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"PESQUISA DE PRODUTOS"_s, this);
    title->setStyleSheet(u"font: bold 16px;"_s);
    layout->addWidget(title);
    return layout;
}

// The column comes from the number of items already in the grid, two for each filter: with two
// filters in place count() is 4 and the next goes to column 2. Nothing else may be put into this
// grid, or the columns shift.
QLineEdit* ProductSearchWindow::addFilter(QGridLayout* filters, const QString& caption, const char* name, int maxLength)
{
    QLineEdit* e = upperEdit(this, name, maxLength);
    // each field is a caption over its edit
    field(filters, filters->count() / 2, caption, e);
    return e;
}

// Returns true when the key was used up. Enter in the price field is special: a price that cannot
// be read keeps the focus there with its text selected, and a valid one runs priceAccepted, which
// the detailed window uses to move to the check boxes and the partial one to search.
bool ProductSearchWindow::filterKeys(QObject* watched, int key, QLineEdit* price, const std::function<void()>& priceAccepted)
{
    if (!key || !qobject_cast<QLineEdit*>(watched))
        return false;
    if (watched == price && isEnter(key)) {
        if (!productsearch::SearchRules::priceIsValid(price->text())) {
            prompts::warning(productsearch::SearchRules::InvalidPriceText());
            price->selectAll();
            price->setFocus();
        } else {
            priceAccepted();
        }
        return true;
    }
    if (isEnter(key)) {
        formkeys::moveOn(this);
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void ProductSearchWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    nucleoui::ShowFormInStatusBar(m_nucleo, status, this);
}

// The grid's row counts only if the rules hold a row with that index. -1 stands for no row, and
// code that reads rows().at() must rule it out first.
int ProductSearchWindow::currentRow() const
{
    const int r = dbgprodutos->currentRow();
    return r >= 0 && r < m_rules.rows().size() ? r : -1;
}

QString ProductSearchWindow::quantityMask() const
{
    return TNucleo::BuildNumberMask(m_nucleo.parametro().GetCasaDecimal(), true);
}

QString ProductSearchWindow::money(const QSqlRecord& r, const QString& f, const QString& mask) const
{
    return r.isNull(f) ? QString() : Money::fromDb(r.value(f)).format(mask);
}

void ProductSearchWindow::fillGrid()
{
    const QList<Column> cols = columns();
    // Clearing and refilling could otherwise signal row changes and load details for rows in
    // passing. As nothing is signalled, showing the details of a row is left to the caller.
    const QSignalBlocker block(dbgprodutos);
    dbgprodutos->clear();
    dbgprodutos->setColumnCount(int(cols.size()));
    QStringList titles;
    for (const Column& c : cols)
        titles << c.title;
    dbgprodutos->setHorizontalHeaderLabels(titles);
    const int n = int(m_rules.rows().size());
    dbgprodutos->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        // a product without a sale price stands out
        const bool zero = m_rules.zeroPrice(r);
        for (int c = 0; c < cols.size(); ++c) {
            auto* item = new QTableWidgetItem(cols[c].text(r));
            if (zero)
                item->setBackground(QColor(Qt::cyan));
            dbgprodutos->setItem(r, c, item);
        }
    }
    dbgprodutos->resizeColumnsToContents();
}

// Shows the store list the product module holds at the moment, so rowChanged must move the rules
// to the row first; otherwise the stock shown would be that of the previous product.
void ProductSearchWindow::fillStores()
{
    const QList<QSqlRecord>& rows = m_produto->qryLstStq();
    grdFiliais->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grdFiliais->setItem(r, 0, new QTableWidgetItem(rows[r].value(u"Apelido"_s).toString()));
        grdFiliais->setItem(r, 1, new QTableWidgetItem(money(rows[r], u"Atual"_s, quantityMask())));
    }
}

void ProductSearchWindow::pesquisar()
{
    int target = -1;
    try {
        target = m_rules.search(fields());
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    fillGrid();
    if (target >= 0) {
        dbgprodutos->setCurrentCell(target, 0);
        // Called directly because setCurrentCell sends no signal when the cell was already
        // current, as when a second search ends on row 0 again; the details would then still be
        // those of the old product.
        rowChanged(target);
    } else {
        grdFiliais->setRowCount(0);
    }
    afterSearch(target);
}

void ProductSearchWindow::afterSearch(int)
{
    dbgprodutos->setFocus();
}

void ProductSearchWindow::rowChanged(int row)
{
    if (row < 0)
        return;
    try {
        m_rules.moveTo(row);
    } catch (const std::exception&) {
        // the stock by store and the specification only help: none shown
    }
    fillStores();
}

bool ProductSearchWindow::gridActivated(int row)
{
    return m_rules.chooseByDoubleClick(row);
}

// Hook for the keys of one window. It runs before the shared keys, so returning true both uses the
// key up and keeps its shared meaning from applying.
bool ProductSearchWindow::gridKey(int, int)
{
    return false;
}

void ProductSearchWindow::editAddress(int row)
{
    const QSqlRecord& r = m_rules.rows().at(row);
    TfrmCadEnderecoEstoque d(m_nucleo, this);
    d.SetModel(r.value(u"Codmod"_s).toString(), r.value(u"Endereco"_s).toString());
    pickers::shower()(d);
    // Has to come before pesquisar, since row is an index into the present rows, which the search
    // replaces. The search runs even when the dialog was cancelled, because the dialog's result is
    // not looked at.
    m_rules.rememberProduct(row);
    pesquisar();
}

// Sends the code and quantity of each label item and then closes. Which rows qualify is up to the
// rules: with 5 in stock and 2 reserved, the detailed search gives 3 and the partial one 5.
void ProductSearchWindow::addToLabels()
{
    for (const productsearch::LabelItem& item : m_rules.labelItems())
        pickers::AddProductToLabelForm(item.code, QString(), item.quantity, QString());
    accept();
}

bool ProductSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (key && (watched == dbgprodutos || watched == grdFiliais)) {
        // May be -1, as in an empty grid. Enter, F5 and F6 pass it on as it is, while F4 demands a
        // row because editAddress indexes the rows directly.
        const int row = currentRow();
        if (gridKey(key, row))
            return true;
        if (isEnter(key)) {
            if (m_rules.chooseByEnter(row))
                accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_rules.cancel();
            reject();
            return true;
        }
        if (key == Qt::Key_F2 && m_rules.labelMode()) {
            addToLabels();
            return true;
        }
        if (key == Qt::Key_F4 && row >= 0 && m_rules.addressKeyWorks()) {
            editAddress(row);
            return true;
        }
        if ((key == Qt::Key_F5 || key == Qt::Key_F6) && m_rules.keyAcceptsPriceKind()) {
            // F6 asks for the wholesale price and F5 for the retail one; the window stays open
            // when the rules refuse the choice.
            if (m_rules.chooseWithPriceKind(row, key == Qt::Key_F6))
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- detailed

TfrmPesquisa::TfrmPesquisa(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                           const productsearch::Settings& settings, QWidget* parent)
    : ProductSearchWindow(Member::Detailed, nucleo, produto, produtos, settings, parent)
{
    QVBoxLayout* layout = startLayout("frmPesquisa", 1000, 600);
    auto* filters = new QGridLayout;
    txtCod_Produto = addFilter(filters, u"Código"_s, "txtCod_Produto", 20);
    txtLinha = addFilter(filters, u"Produto"_s, "txtLinha");
    txtRef = addFilter(filters, u"Referência"_s, "txtRef");
    txtCor = addFilter(filters, u"Cor"_s, "txtCor", 30);
    txtTamanho = addFilter(filters, u"Tamanho"_s, "txtTamanho", 30);
    txtMarca = addFilter(filters, u"Marca"_s, "txtMarca", 30);
    txtDepto = addFilter(filters, u"Departamento"_s, "txtDepto", 40);
    txtSetor = addFilter(filters, u"Setor"_s, "txtSetor", 40);
    txtPreco = addFilter(filters, u"Preço"_s, "txtPreco", 15);
    layout->addLayout(filters);
    auto* checks = new QHBoxLayout;
    cbNegativos = new QCheckBox(u"Somente Negativos"_s, this);
    cbNegativos->setObjectName(u"cbNegativos"_s);
    cbZerados = new QCheckBox(u"Somente Zerados"_s, this);
    cbZerados->setObjectName(u"cbZerados"_s);
    cbPositivos = new QCheckBox(u"Somente Positivos"_s, this);
    cbPositivos->setObjectName(u"cbPositivos"_s);
    for (QCheckBox* c : {cbNegativos, cbZerados, cbPositivos}) {
        c->installEventFilter(this);
        checks->addWidget(c);
        // one at a time: ticking one clears the other two
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            // Clearing another box sends toggled(false) from it and ends here, so the boxes do not
            // set each other off. With Negativos ticked, ticking Zerados unticks Negativos and
            // stops.
            if (!on)
                return;
            for (QCheckBox* other : {cbNegativos, cbZerados, cbPositivos})
                if (other != c)
                    other->setChecked(false);
        });
    }
    checks->addStretch();
    layout->addLayout(checks);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgprodutos, 3);
    middle->addWidget(grdFiliais, 1);
    grdFiliais->hide();
    layout->addLayout(middle, 1);
    auto* boxes = new QGridLayout;
    lblMarca = box(this, "lblMarca");
    lblDepto = box(this, "lblDepto");
    lblEndereco = box(this, "lblEndereco");
    lblPrecoPraticado = box(this, "lblPrecoPraticado");
    lblPrecoPraticado->setText(u"F5 - VAREJO   F6 - ATACADO"_s);
    field(boxes, 0, u"MARCA"_s, lblMarca);
    field(boxes, 1, u"DEPARTAMENTO"_s, lblDepto);
    field(boxes, 2, u"ENDEREÇO"_s, lblEndereco);
    // Column 3 is found by position just below, row 0 for the caption and row 1 for the box, so
    // that both are hidden together; a change of column must be made in both places.
    field(boxes, 3, u"PREÇO PRATICADO"_s, lblPrecoPraticado);
    // the wholesale price only where wholesale prices are offered
    for (int i = 0; i < 2; ++i)
        boxes->itemAtPosition(i, 3)->widget()->setVisible(m_rules.settings().wholesale);
    layout->addLayout(boxes);
    layout->addWidget(status);
    status->addPermanentWidget(new QLabel(m_rules.settings().backOffice() ? u"F2 LANÇAR ITENS   F4 - ENDEREÇO   F7 - FILIAIS"_s
                                                                          : u"F4 - ENDEREÇO   F7 - FILIAIS"_s,
                                          this),
                               1);
}

productsearch::Fields TfrmPesquisa::fields() const
{
    productsearch::Fields f;
    f.code = txtCod_Produto->text();
    f.product = txtLinha->text();
    f.reference = txtRef->text();
    f.colour = txtCor->text();
    f.size = txtTamanho->text();
    f.brand = txtMarca->text();
    f.department = txtDepto->text();
    f.sector = txtSetor->text();
    f.price = txtPreco->text();
    // At most one of the three is true, because the boxes clear each other; with none ticked the
    // quantity filters nothing.
    f.negatives = cbNegativos->isChecked();
    f.zeroed = cbZerados->isChecked();
    f.positives = cbPositivos->isChecked();
    return f;
}

QList<ProductSearchWindow::Column> TfrmPesquisa::columns() const
{
    // Returns a reference to the rules' rows, not a copy. The rows are looked up on each call, so
    // a column made here reads whatever the latest search found.
    const auto rows = [this]() -> const QList<QSqlRecord>& { return m_rules.rows(); };
    QList<Column> c{{u"Código"_s, [this](int r) { return m_rules.shownCode(r); }},
                    {u"Nome do produto"_s, [rows](int r) { return rows().at(r).value(u"Produto"_s).toString(); }},
                    {u"Preço"_s, [rows](int r) { return priceText(rows().at(r), u"PrecoVenda"_s); }}};
    if (m_rules.settings().wholesale)
        c.append({u"Atacado"_s, [rows](int r) { return priceText(rows().at(r), u"Precoatacado"_s); }});
    c.append({u"Disp."_s, [this, rows](int r) { return money(rows().at(r), u"Disponivel"_s, quantityMask()); }});
    return c;
}

void TfrmPesquisa::showEvent(QShowEvent* e)
{
    ProductSearchWindow::showEvent(e);
    for (QLineEdit* x : {txtCod_Produto, txtLinha, txtRef, txtCor, txtTamanho, txtMarca, txtDepto, txtSetor, txtPreco})
        x->clear();
    // the rows of the product query stay from the last search
    fillGrid();
    if (!m_rules.rows().isEmpty()) {
        dbgprodutos->setCurrentCell(0, 0);
        dbgprodutos->setFocus();
    } else {
        txtCod_Produto->setFocus();
    }
}

void TfrmPesquisa::rowChanged(int row)
{
    // The base moves the rules and fills the stores. Its early return for a negative row does not
    // end this method, so the check is repeated before the row is read.
    ProductSearchWindow::rowChanged(row);
    if (row < 0)
        return;
    const QSqlRecord& r = m_rules.rows().at(row);
    lblMarca->setText(r.value(u"Descri"_s).toString());
    lblDepto->setText(r.value(u"nomseg"_s).toString());
    lblEndereco->setText(r.value(u"Endereco"_s).toString());
}

bool TfrmPesquisa::gridKey(int key, int row)
{
    // Handled before the row check, since the stores' grid can be shown or hidden with no row at
    // all. The focus follows it: into the stores' grid when shown, back to the products when
    // hidden.
    if (key == Qt::Key_F7) {
        const bool show = !grdFiliais->isVisible();
        grdFiliais->setVisible(show);
        (show ? grdFiliais : dbgprodutos)->setFocus();
        return true;
    }
    if (row < 0)
        return false;
    if (key == Qt::Key_F8) {
        pickers::ShowUnitConversion(m_nucleo, m_rules.keepCode(row), this);
        return true;
    }
    if (key == Qt::Key_F10) {
        const QString code = m_rules.rows().at(row).value(u"Codprd"_s).toString();
        // The sale screen gets the first say; the picker opens only if it returns false, and then
        // works on the sale screen's current line.
        if (!productsearch::saleScreen().ChoosePriceTableForLine(code))
            pickers::SelectPriceTable(m_nucleo, code, productsearch::saleScreen().currentWorkLine(), this);
        return true;
    }
    return false;
}

bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (filterKeys(watched, key, txtPreco, [this] { cbNegativos->setFocus(); }))
        return true;
    if (key && qobject_cast<QCheckBox*>(watched) && isEnter(key)) {
        pesquisar();
        return true;
    }
    if (key == Qt::Key_Escape && qobject_cast<QCheckBox*>(watched)) {
        reject();
        return true;
    }
    // Must stand before the call to the base, where Esc in this grid cancels the search and closes
    // the window.
    if (key == Qt::Key_Escape && watched == grdFiliais) {
        // Esc in the stores' grid only hides it
        grdFiliais->hide();
        dbgprodutos->setFocus();
        return true;
    }
    // When the window is shown again or the focus returns, the current cell may be the same as
    // before and then no signal comes; the focus event refreshes the details instead. It is not
    // consumed here, so the grid still gets its focus.
    if (event->type() == QEvent::FocusIn && watched == dbgprodutos)
        rowChanged(currentRow());
    return ProductSearchWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- quick

TfrmPesquisaSuper::TfrmPesquisaSuper(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                                     const productsearch::Settings& settings, QWidget* parent)
    : ProductSearchWindow(Member::Quick, nucleo, produto, produtos, settings, parent)
{
    QVBoxLayout* layout = startLayout("frmPesquisaSuper", 760, 300);
    layout->addWidget(new QLabel(u"CÓDIGO / DESCRIÇÃO"_s, this));
    txtPesquisa = upperEdit(this, "txtPesquisa", 60);
    txtPesquisa->setStyleSheet(u"font: bold 20px;"_s);
    layout->addWidget(txtPesquisa);
    auto* boxes = new QGridLayout;
    lblDescricao = box(this, "lblDescricao");
    lblPreco = box(this, "lblPreco");
    lblMarca = box(this, "lblMarca");
    lblDepto = box(this, "lblDepto");
    lblDisponivel = box(this, "lblDisponivel");
    field(boxes, 0, u"DESCRIÇÃO"_s, lblDescricao);
    field(boxes, 1, u"PREÇO"_s, lblPreco);
    field(boxes, 2, u"MARCA"_s, lblMarca);
    field(boxes, 3, u"DEPARTAMENTO"_s, lblDepto);
    field(boxes, 4, u"DISPONÍVEL"_s, lblDisponivel);
    layout->addLayout(boxes);
    dbgprodutos->hide();
    grdFiliais->hide();
    layout->addStretch();
    layout->addWidget(status);
}

productsearch::Fields TfrmPesquisaSuper::fields() const
{
    productsearch::Fields f;
    f.code = txtPesquisa->text();
    return f;
}

QList<ProductSearchWindow::Column> TfrmPesquisaSuper::columns() const
{
    return {{u"Nome do produto"_s, [this](int r) { return m_rules.rows().at(r).value(u"Produto"_s).toString(); }}};
}

void TfrmPesquisaSuper::showEvent(QShowEvent* e)
{
    ProductSearchWindow::showEvent(e);
    txtPesquisa->clear();
    // The description box is part of the state: quickEnter gets its text, and an empty one means
    // that nothing is shown yet, so the first Enter searches instead of choosing.
    for (QLabel* l : {lblDescricao, lblPreco, lblMarca, lblDepto, lblDisponivel})
        l->clear();
    txtPesquisa->setFocus();
}

void TfrmPesquisaSuper::showFirst()
{
    const productsearch::QuickDisplay d = m_rules.quickDisplay();
    lblDescricao->setText(d.description);
    lblPreco->setText(d.price);
    lblMarca->setText(d.brand);
    lblDepto->setText(d.department);
    lblDisponivel->setText(d.available);
    // Selected so that the next typing replaces it, while another Enter on the same text chooses
    // the product now shown.
    txtPesquisa->selectAll();
    txtPesquisa->setFocus();
}

// Replaces the base's move of the focus to the grid, which is hidden in this window.
void TfrmPesquisaSuper::afterSearch(int)
{
    showFirst();
}

// QDialog's accept and reject both end in done, so this one override covers choosing as well as
// Esc.
void TfrmPesquisaSuper::done(int r)
{
    // however the quick search closes, it leaves no code behind
    m_rules.cancel();
    ProductSearchWindow::done(r);
}

bool TfrmPesquisaSuper::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (watched == txtPesquisa && isEnter(key)) {
        bool chosen = false;
        try {
            // With "123" typed, the first Enter passes an empty description and gets false, and
            // showFirst then puts "MEIA  (ACME)" in the box. The second Enter passes that text and
            // gets true, which closes the window.
            chosen = m_rules.quickEnter(txtPesquisa->text(), lblDescricao->text());
        } catch (const std::exception& e) {
            prompts::error(QString::fromUtf8(e.what()));
            return true;
        }
        if (chosen)
            accept();
        else if (!txtPesquisa->text().trimmed().isEmpty())
            showFirst();
        return true;
    }
    if (watched == txtPesquisa && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ProductSearchWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- partial

TfrmPesquisaParcial::TfrmPesquisaParcial(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                                         const productsearch::Settings& settings, QWidget* parent)
    : ProductSearchWindow(Member::Partial, nucleo, produto, produtos, settings, parent)
{
    QVBoxLayout* layout = startLayout("frmPesquisaParcial", 1000, 600);
    auto* filters = new QGridLayout;
    txtCod_Produto = addFilter(filters, u"Código"_s, "txtCod_Produto", 20);
    txtLinha = addFilter(filters, u"Produto"_s, "txtLinha");
    txtRef = addFilter(filters, u"Referência"_s, "txtRef");
    txtMarca = addFilter(filters, u"Marca"_s, "txtMarca", 30);
    txtDepto = addFilter(filters, u"Departamento"_s, "txtDepto", 40);
    txtSetor = addFilter(filters, u"Setor"_s, "txtSetor", 40);
    txtPreco = addFilter(filters, u"Preço"_s, "txtPreco", 15);
    layout->addLayout(filters);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgprodutos, 3);
    grdFiliais->setHorizontalHeaderLabels({u"Loja"_s, u"Atual"_s});
    middle->addWidget(grdFiliais, 1);
    layout->addLayout(middle, 1);
    lblPrecoPraticado = box(this, "lblPrecoPraticado");
    lblPrecoPraticado->setText(u"PREÇO PRATICADO:   F5 - VAREJO   F6 - ATACADO"_s);
    lblPrecoPraticado->setVisible(m_rules.settings().wholesale);
    layout->addWidget(lblPrecoPraticado);
    layout->addWidget(status);
}

productsearch::Fields TfrmPesquisaParcial::fields() const
{
    productsearch::Fields f;
    f.code = txtCod_Produto->text();
    f.product = txtLinha->text();
    f.reference = txtRef->text();
    f.brand = txtMarca->text();
    f.department = txtDepto->text();
    f.sector = txtSetor->text();
    f.price = txtPreco->text();
    return f;
}

QList<ProductSearchWindow::Column> TfrmPesquisaParcial::columns() const
{
    const auto rows = [this]() -> const QList<QSqlRecord>& { return m_rules.rows(); };
    QList<Column> c{{u"Local"_s, [rows](int r) { return rows().at(r).value(u"Codloj"_s).toString(); }},
                    {u"Código"_s, [this](int r) { return m_rules.shownCode(r); }},
                    {u"Nome do produto"_s, [rows](int r) { return rows().at(r).value(u"Produto"_s).toString(); }},
                    {u"Preço"_s, [rows](int r) { return priceText(rows().at(r), u"PrecoVenda"_s); }}};
    if (m_rules.settings().wholesale)
        c.append({u"Atacado"_s, [rows](int r) { return priceText(rows().at(r), u"Precoatacado"_s); }});
    c.append({u"Disponível"_s, [this, rows](int r) { return money(rows().at(r), u"Disponivel"_s, quantityMask()); }});
    c.append({u"Endereço"_s, [rows](int r) { return rows().at(r).value(u"Endereco"_s).toString(); }});
    return c;
}

void TfrmPesquisaParcial::showEvent(QShowEvent* e)
{
    ProductSearchWindow::showEvent(e);
    for (QLineEdit* x : {txtCod_Produto, txtLinha, txtRef, txtMarca, txtDepto, txtSetor, txtPreco})
        x->clear();
    fillGrid();
    // only the label screen finds the last rows again
    if (m_rules.labelMode() && !m_rules.rows().isEmpty()) {
        dbgprodutos->setCurrentCell(0, 0);
        dbgprodutos->setFocus();
    } else {
        txtCod_Produto->setFocus();
    }
}

bool TfrmPesquisaParcial::eventFilter(QObject* watched, QEvent* event)
{
    // With no check boxes after it, the price is the last filter here, so a valid price starts the
    // search at once.
    if (filterKeys(watched, keyOf(event), txtPreco, [this] { pesquisar(); }))
        return true;
    return ProductSearchWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- parts

TfrmPesquisaPecas::TfrmPesquisaPecas(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                                     const productsearch::Settings& settings, QWidget* parent)
    : ProductSearchWindow(Member::Parts, nucleo, produto, produtos, settings, parent)
{
    QVBoxLayout* layout = startLayout("frmPesquisaPecas", 1000, 620);
    auto* filters = new QGridLayout;
    txtCod_Produto = addFilter(filters, u"Código"_s, "txtCod_Produto", 20);
    txtLinha = addFilter(filters, u"Produto"_s, "txtLinha");
    txtRef = addFilter(filters, u"Referência"_s, "txtRef");
    layout->addLayout(filters);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgprodutos, 3);
    auto* side = new QVBoxLayout;
    imgFoto = box(this, "imgFoto");
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setMinimumSize(220, 180);
    side->addWidget(imgFoto);
    side->addWidget(grdFiliais);
    middle->addLayout(side, 1);
    layout->addLayout(middle, 1);
    auto* boxes = new QGridLayout;
    lblAtual = box(this, "lblAtual");
    lblPreco = box(this, "lblPreco");
    lblDepto = box(this, "lblDepto");
    lblAplicacao = box(this, "lblAplicacao");
    lblAplicacao->setWordWrap(true);
    lblLocalizacao = box(this, "lblLocalizacao");
    txtQtd = upperEdit(this, "txtQtd", 4);
    field(boxes, 0, u"ATUAL"_s, lblAtual);
    field(boxes, 1, u"PREÇO"_s, lblPreco);
    field(boxes, 2, u"DEPARTAMENTO"_s, lblDepto);
    field(boxes, 3, u"LOCALIZAÇÃO"_s, lblLocalizacao);
    field(boxes, 4, u"QTD."_s, txtQtd);
    layout->addLayout(boxes);
    layout->addWidget(new QLabel(u"APLICAÇÃO"_s, this));
    layout->addWidget(lblAplicacao);
    layout->addWidget(status);
    // the boxes follow every move of the product query
    m_produto->partsSearchRefresh = [this] { ShowPartDetails(); };
}

TfrmPesquisaPecas::~TfrmPesquisaPecas()
{
    // The callback holds this window, and a borrowed product module can outlive it, so a later
    // move would call into a destroyed window. The module is still alive here even when the window
    // owns it, because the base's members are destroyed after this destructor.
    m_produto->partsSearchRefresh = nullptr;
}

productsearch::Fields TfrmPesquisaPecas::fields() const
{
    productsearch::Fields f;
    f.code = txtCod_Produto->text();
    f.product = txtLinha->text();
    f.reference = txtRef->text();
    return f;
}

QList<ProductSearchWindow::Column> TfrmPesquisaPecas::columns() const
{
    const auto rows = [this]() -> const QList<QSqlRecord>& { return m_rules.rows(); };
    return {{u"Código"_s, [this](int r) { return m_rules.shownCode(r); }},
            {u"Produto"_s, [rows](int r) { return rows().at(r).value(u"Produto"_s).toString(); }},
            {u"Preço"_s, [rows](int r) { return priceText(rows().at(r), u"Prcven"_s); }},
            {u"Disponivel"_s, [this, rows](int r) { return money(rows().at(r), u"Disponivel"_s, quantityMask()); }},
            {u"Und"_s, [rows](int r) { return rows().at(r).value(u"Und"_s).toString(); }}};
}

void TfrmPesquisaPecas::showEvent(QShowEvent* e)
{
    ProductSearchWindow::showEvent(e);
    for (QLineEdit* x : {txtCod_Produto, txtLinha, txtRef})
        x->clear();
    // The default quantity; "01" is read as one unit.
    txtQtd->setText(u"01"_s);
    imgFoto->setText(u"IMAGEM NÃO DISPONÍVEL"_s);
    txtCod_Produto->setFocus();
}

void TfrmPesquisaPecas::afterSearch(int row)
{
    // Without a target row nothing moves, so the callback does not run and the boxes would keep
    // the previous part.
    if (row < 0)
        ShowPartDetails();
    dbgprodutos->setFocus();
}

void TfrmPesquisaPecas::rowChanged(int row)
{
    // the product module's move calls ShowPartDetails
    ProductSearchWindow::rowChanged(row);
    if (row < 0)
        ShowPartDetails();
}

void TfrmPesquisaPecas::ShowPartDetails()
{
    // Reads the row from the grid, since the module's callback passes none. Without a current row
    // it hands over -1 and shows what the rules give back for that.
    const productsearch::PartDetails d = m_rules.partDetails(currentRow());
    lblPreco->setText(d.price);
    lblDepto->setText(d.department);
    lblAtual->setText(d.available);
    lblLocalizacao->setText(d.location);
    lblAplicacao->setText(d.application);
    imgFoto->clear();
    imgFoto->setText(u"IMAGEM NÃO DISPONÍVEL"_s);
    // A product without a picture, or whose file is gone, quietly keeps the placeholder; only a
    // file that exists and cannot be decoded raises the message below.
    if (d.picturePath.isEmpty() || !QFile::exists(d.picturePath))
        return;
    QImageReader reader(d.picturePath);
    const QImage image = reader.read();
    if (image.isNull()) {
        prompts::error(u"URGENTE !!!\r\n\r\nOCORREU UM ERRO NA TENTATIVA DE CARREGAR IMAGEM\r\nERRO:\r\n"_s + systemtexts::failureText(reader.errorString())
                       + u"\r\n\r\nCONTATE O SUPORTE TÉCNICO."_s);
        return;
    }
    // Scaled to the label's size at this moment with the proportions kept, so a 440 by 200 picture
    // in a 220 by 180 label becomes 220 by 100.
    imgFoto->setPixmap(QPixmap::fromImage(image).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TfrmPesquisaPecas::gridKey(int key, int row)
{
    if (isEnter(key)) {
        gridActivated(row);
        return true;
    }
    return false;
}

bool TfrmPesquisaPecas::gridActivated(int)
{
    // the part is chosen with its quantity
    ShowPartDetails();
    txtQtd->setFocus();
    txtQtd->selectAll();
    // False keeps the window open: the part is chosen later, by Enter in the quantity field.
    return false;
}

bool TfrmPesquisaPecas::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (key && watched == txtQtd && isEnter(key)) {
        // There are three outcomes: no value for a quantity that cannot be read, true to close the
        // window, false to stay for the next part. "abc" gives the first; "1,5" gives one of the
        // others, as closeAfterPart says. An exception is shown and ends the key here.
        std::optional<bool> close;
        try {
            close = m_rules.chooseWithQuantity(currentRow(), txtQtd->text());
        } catch (const std::exception& e) {
            prompts::error(QString::fromUtf8(e.what()));
            return true;
        }
        if (!close) {
            prompts::error(productsearch::SearchRules::InvalidQuantityText());
            txtQtd->setFocus();
            txtQtd->selectAll();
        } else if (*close) {
            accept();
        } else {
            dbgprodutos->setFocus();
        }
        return true;
    }
    if (key && qobject_cast<QLineEdit*>(watched)) {
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (isEnter(key)) {
            // the reference searches whatever it holds; the code and the
            // description only when typed, else Enter moves on
            if (watched == txtRef || !static_cast<QLineEdit*>(watched)->text().trimmed().isEmpty())
                pesquisar();
            else
                formkeys::moveOn(this);
            return true;
        }
    }
    return ProductSearchWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- openers

namespace productsearchui {

// The switch has no default label, so a compiler can warn when a new Member has no window; the
// null after it is reached just for a value outside the enum. The window borrows the modules, so
// the caller must keep them alive longer than the window.
ProductSearchWindow* create(Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                            const productsearch::Settings& settings, QWidget* parent)
{
    switch (member) {
    case Member::Detailed: return new TfrmPesquisa(nucleo, produto, produtos, settings, parent);
    case Member::Quick: return new TfrmPesquisaSuper(nucleo, produto, produtos, settings, parent);
    case Member::Partial: return new TfrmPesquisaParcial(nucleo, produto, produtos, settings, parent);
    case Member::Parts: return new TfrmPesquisaPecas(nucleo, produto, produtos, settings, parent);
    }
    return nullptr;
}

ProductSearchWindow* create(Member member, TNucleo& nucleo, const productsearch::Settings& settings, QWidget* parent)
{
    auto produto = std::make_unique<TdtmProduto>(nucleo);
    auto produtos = std::make_unique<TdmProdutos>(nucleo, *produto);
    ProductSearchWindow* w = create(member, nucleo, *produto, *produtos, settings, parent);
    // Without this the two local pointers would delete the modules on return and leave the window
    // pointing at destroyed objects.
    w->keepModules(std::move(produto), std::move(produtos));
    return w;
}

// A number outside 0 to 3 gives no member, and the caller has to decide what happens then.
std::optional<Member> memberOfParameter(int tipoPesquisaProduto)
{
    switch (tipoPesquisaProduto) {
    case 0: return Member::Detailed;
    case 1: return Member::Quick;
    case 2: return Member::Partial;
    case 3: return Member::Parts;
    default: return std::nullopt;
    }
}

// Takes ownership: the window is deleted as soon as the shower returns, so the caller must not use
// the pointer afterwards and has to read the choice from elsewhere, such as SearchResult.
void show(ProductSearchWindow* window)
{
    const std::unique_ptr<ProductSearchWindow> owned(window);
    pickers::shower()(*window);
}

} // namespace productsearchui
