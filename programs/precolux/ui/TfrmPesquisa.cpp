/*
 * Builds the search window and turns key presses into searches and list updates. The event filter
 * sees the keys of the boxes and both grids first; Enter in the price box leads to pesquisar,
 * which runs the search and calls fillGrid, and fillGrid ends in rowChanged for the first row.
 * Grid rows and the rows in m_rules share their index, so the grid has to be refilled after each
 * search, a failed one included. The details and store stock shown belong to the current row.
 */
#include "programs/precolux/ui/TfrmPesquisa.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/TextBoxGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace precoluxui {

namespace {

// Qt reports the main Enter key and the one on the keypad as different keys; both count here.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Decimals appear only when there are some: a quantity of 5 is shown as "5".
QString quantityText(const QSqlRecord& r, const QString& column)
{
    return Money::fromDb(r.value(column)).format(u"###,###,##0.###"_s);
}

// A missing price gives an empty cell, while a price of zero is still written out with its two
// decimals.
QString priceText(const QSqlRecord& r, const QString& column)
{
    return r.isNull(column) ? QString() : Money::fromDb(r.value(column)).format(u"###,###,##0.00"_s);
}

// The parent also becomes the event filter, so it has to be the window whose eventFilter knows
// this grid. Cells are read-only and selected by whole row, one at a time, which keeps the
// selection in step with the current row.
QTableWidget* grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(0, 0, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->installEventFilter(parent);
    return g;
}

QLabel* box(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(160);
    return l;
}

} // namespace

// Creates the widgets and links the current cell of the list to rowChanged. No search is run here;
// rules must outlive the window, which keeps only a reference.
TfrmPesquisa::TfrmPesquisa(TNucleo& nucleo, precolux::PriceSearch& rules, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_rules(rules)
{
    setObjectName(u"frmPesquisa"_s);
    setWindowTitle(u"PRECOLUX"_s);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"PESQUISA DE PRODUTOS"_s, this);
    title->setStyleSheet(u"font: bold 16px;"_s);
    layout->addWidget(title);

    auto* filters = new QGridLayout;
    int column = 0;
    // Each call takes the next column, the caption in row 0 and the box in row 1. The order of the
    // calls is also the order in which Enter moves through the boxes, since focusNextChild follows
    // the order of creation, and captions take no focus.
    auto filter = [&](const QString& caption, const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        // the criteria are typed in capitals
        coreui::typeInCapitals(e);
        e->installEventFilter(this);
        filters->addWidget(new QLabel(caption, this), 0, column);
        filters->addWidget(e, 1, column++);
        return e;
    };
    txtCod_Produto = filter(u"Código"_s, "txtCod_Produto", 20);
    txtLinha = filter(u"Produto"_s, "txtLinha", 60);
    txtRef = filter(u"Referência"_s, "txtRef", 60);
    txtCor = filter(u"Cor"_s, "txtCor", 30);
    txtTamanho = filter(u"Tamanho"_s, "txtTamanho", 30);
    txtMarca = filter(u"Marca"_s, "txtMarca", 30);
    txtDepto = filter(u"Departamento"_s, "txtDepto", 40);
    txtSetor = filter(u"Setor"_s, "txtSetor", 40);
    txtPreco = filter(u"Preço"_s, "txtPreco", 15);
    layout->addLayout(filters);

    dbgprodutos = grid(this, "dbgprodutos");
    grdFiliais = grid(this, "grdFiliais");
    grdFiliais->setColumnCount(2);
    grdFiliais->setHorizontalHeaderLabels({u"Loja"_s, u"Disp."_s});
    grdFiliais->setColumnWidth(0, 50);
    grdFiliais->setColumnWidth(1, 60);
    // Hidden until F7, yet rowChanged fills it all the same, so it is up to date when it appears.
    grdFiliais->hide();
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgprodutos, 3);
    middle->addWidget(grdFiliais, 1);
    layout->addLayout(middle, 1);
    connect(dbgprodutos, &QTableWidget::currentCellChanged, this, [this](int row) { rowChanged(row); });

    auto* boxes = new QGridLayout;
    lblMarca = box(this, "lblMarca");
    lblDepto = box(this, "lblDepto");
    lblEndereco = box(this, "lblEndereco");
    lblPrecoPraticado = box(this, "lblPrecoPraticado");
    lblPrecoPraticado->setText(u"F5 - VAREJO   F6 - ATACADO"_s);
    const QList<std::pair<QString, QLabel*>> shown{
        {u"MARCA"_s, lblMarca}, {u"DEPARTAMENTO"_s, lblDepto}, {u"ENDEREÇO"_s, lblEndereco}};
    for (int i = 0; i < shown.size(); ++i) {
        boxes->addWidget(new QLabel(shown[i].first, this), 0, i);
        boxes->addWidget(shown[i].second, 1, i);
    }
    // The caption and the label share a container so that showEvent can show or hide both with one
    // call.
    m_wholesaleBox = new QWidget(this);
    auto* wholesale = new QVBoxLayout(m_wholesaleBox);
    wholesale->setContentsMargins(0, 0, 0, 0);
    wholesale->addWidget(new QLabel(u"PREÇO PRATICADO"_s, m_wholesaleBox));
    wholesale->addWidget(lblPrecoPraticado);
    boxes->addWidget(m_wholesaleBox, 0, 3, 2, 1);
    layout->addLayout(boxes);

    status = new QStatusBar(this);
    statusForm = new QLabel(this);
    status->addWidget(statusForm, 2);
    status->addWidget(new QLabel(u"F7 - FILIAIS"_s, this), 1);
    status->addPermanentWidget(new QLabel(u"B150"_s, this));
    layout->addWidget(status);
}

// The criteria are emptied but the rows held by m_rules are not, so a list from an earlier search
// is shown again and gets the focus. With no rows the focus goes to the first box.
void TfrmPesquisa::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    nucleoui::ShowFormInStatusBar(m_nucleo, status, this);
    for (QLineEdit* x : {txtCod_Produto, txtLinha, txtRef, txtCor, txtTamanho, txtMarca, txtDepto, txtSetor, txtPreco})
        x->clear();
    m_wholesaleBox->setVisible(m_rules.settings().wholesale);
    fillGrid();
    if (!m_rules.rows().isEmpty())
        dbgprodutos->setFocus();
    else
        txtCod_Produto->setFocus();
}

// Returns -1 when nothing is selected or when the grid's row has no counterpart in the current
// result.
int TfrmPesquisa::currentRow() const
{
    const int r = dbgprodutos->currentRow();
    return r >= 0 && r < m_rules.rows().size() ? r : -1;
}

// Rebuilds the columns as well as the rows, because the wholesale price takes a column only when
// the settings ask for it. Titles, cells and widths must keep the same order.
void TfrmPesquisa::fillGrid()
{
    const bool wholesale = m_rules.settings().wholesale;
    QStringList titles{u"Código"_s, u"Nome do produto"_s, u"Preço"_s};
    if (wholesale)
        titles << u"Atacado"_s;
    titles << u"Disp."_s;
    // Clearing, resizing and selecting would otherwise emit currentCellChanged and query the store
    // stock in the middle of the rebuild. The block lasts to the end of the method, which is why
    // rowChanged is called directly at the end.
    const QSignalBlocker block(dbgprodutos);
    dbgprodutos->clear();
    dbgprodutos->setColumnCount(int(titles.size()));
    dbgprodutos->setHorizontalHeaderLabels(titles);
    const QList<QSqlRecord>& rows = m_rules.rows();
    dbgprodutos->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells{m_rules.shownCode(r), rows[r].value(u"Produto"_s).toString(), priceText(rows[r], u"PrecoVenda"_s)};
        if (wholesale)
            cells << priceText(rows[r], u"Precoatacado"_s);
        cells << quantityText(rows[r], u"Disponivel"_s);
        // a product without a sale price stands out
        const bool zero = m_rules.zeroPrice(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (zero) {
                item->setBackground(QColor(Qt::cyan));
                item->setForeground(palette().buttonText());
            }
            dbgprodutos->setItem(r, c, item);
        }
    }
    const int widths[] = {80, 450, 70, 70, 60};
    // The width list includes the wholesale column, so without it the index skips one: column 3 is
    // then the available quantity and takes 60, not 70.
    for (int c = 0; c < dbgprodutos->columnCount(); ++c)
        dbgprodutos->setColumnWidth(c, widths[(!wholesale && c >= 3) ? c + 1 : c]);
    if (!rows.isEmpty())
        dbgprodutos->setCurrentCell(0, 0);
    rowChanged(currentRow());
}

// Shows brand, department, address and store stock of one row. A row outside the result, such as
// -1 for an empty list, clears them so that nothing of the previous product stays on screen.
void TfrmPesquisa::rowChanged(int row)
{
    if (row < 0 || row >= m_rules.rows().size()) {
        grdFiliais->setRowCount(0);
        for (QLabel* l : {lblMarca, lblDepto, lblEndereco})
            l->clear();
        return;
    }
    const QSqlRecord& r = m_rules.rows().at(row);
    lblMarca->setText(r.value(u"Descri"_s).toString());
    lblDepto->setText(r.value(u"nomseg"_s).toString());
    lblEndereco->setText(r.value(u"Endereco"_s).toString());
    QList<QSqlRecord> stores;
    // If the query fails, stores stays empty and the grid is cleared below; the stock of another
    // product is never left beside this row.
    try {
        stores = m_rules.storeStock(row);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    grdFiliais->setRowCount(int(stores.size()));
    for (int i = 0; i < stores.size(); ++i) {
        grdFiliais->setItem(i, 0, new QTableWidgetItem(stores[i].value(u"Codloj"_s).toString()));
        grdFiliais->setItem(i, 1, new QTableWidgetItem(quantityText(stores[i], u"Atual"_s)));
    }
}

// Takes the price as typed, without checking it; the event filter does that before it calls this
// method.
void TfrmPesquisa::pesquisar()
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
    try {
        m_rules.search(f);
    } catch (const std::exception& e) {
        // the search closed the previous list before it failed
        fillGrid();
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    fillGrid();
    dbgprodutos->setFocus();
}

bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the list reads the store stock again for the current row. The event is not
    // consumed, so the grid still handles its focus as usual.
    if (event->type() == QEvent::FocusIn && watched == dbgprodutos)
        rowChanged(currentRow());
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (qobject_cast<QLineEdit*>(watched)) {
        // Tested before the general Enter case, which would only move on to the next widget. A
        // refused price keeps the focus and is selected, so typing replaces it.
        if (watched == txtPreco && isEnter(key)) {
            if (!precolux::PriceSearch::priceIsValid(txtPreco->text())) {
                prompts::warning(productsearch::SearchRules::InvalidPriceText());
                txtPreco->selectAll();
                txtPreco->setFocus();
            } else {
                pesquisar();
            }
            return true;
        }
        if (isEnter(key)) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // Other keys go on to the box itself; returning true here would make typing impossible.
        return false;
    }
    if (watched == dbgprodutos || watched == grdFiliais) {
        if (key == Qt::Key_F7 && watched == dbgprodutos) {
            // F7 works as a switch, and the focus follows: to the stores when they appear, back to
            // the list when they are hidden.
            const bool show = !grdFiliais->isVisible();
            grdFiliais->setVisible(show);
            (show ? static_cast<QWidget*>(grdFiliais) : dbgprodutos)->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape && watched == grdFiliais) {
            grdFiliais->hide();
            dbgprodutos->setFocus();
            return true;
        }
        // Enter and Esc in the list, and the other function keys, do nothing here
        if (isEnter(key) || key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F12))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace precoluxui
