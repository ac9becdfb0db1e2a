/*
 * Shows query results in read-only grids and tables and turns keys pressed in these dialogs into
 * actions. Each dialog asks its m_rules object to load, then copies the result into widgets, so a
 * grid's row number is also an index into the rules' rows and both have to be refreshed together.
 * makeGrid and fillGrid serve the lists described by a column table; the product sheet fills its
 * tables by hand. Keys arrive through event filters installed on the grids and boxes, and
 * returning true there keeps a handled key from Qt's own handling. The search and the NCM picker
 * keep the choice for the caller to read once the dialog is accepted.
 */
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "core/ui/FormKeys.h"

#include "backoffice/stock/ui/TfrmAjustedePreco.h"
#include "backoffice/stock/ui/TfrmInserirEstoqProduto.h"

#include "backoffice/stock/TdtmProduto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using catalogueui::GridColumn;

namespace catalogueui {

// Takes only the titles from the column list. The grid has no parent yet; the layout it is added
// to hands it to the dialog.
QTableWidget* makeGrid(const QList<GridColumn>& columns)
{
    // The column count is fixed here and fillGrid changes just the row count, so a grid has to be
    // filled with the same column list it was made from.
    auto* grid = new QTableWidget(0, int(columns.size()));
    QStringList titles;
    for (const GridColumn& c : columns)
        titles << QString::fromUtf8(c.title);
    grid->setHorizontalHeaderLabels(titles);
    // Typing is off by default; the kit page of the product register sets its own triggers after
    // this call.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One selected row at a time lets the dialogs take currentRow() as the row the operator means.
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// Puts a new item in each cell; setItem takes ownership of it and deletes the one it replaces.
// Colours and flags set on the old items go with them, so Busca paints its stripes again and
// showKit locks its columns again after each fill.
void fillGrid(QTableWidget* grid, const lookups::Rows& rows, const QList<GridColumn>& columns)
{
    // Without this the fill would emit itemChanged for its cells, and the kit grid would take the
    // loaded quantities for typed ones.
    const QSignalBlocker block(grid);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            // The lookup ignores upper and lower case, and a field the row does not have gives a
            // null value, which ends as an empty cell instead of an error.
            const QVariant v = rows.at(r).value(QLatin1StringView(columns.at(c).field));
            // a money column without a value (no stock row) stays empty
            const QString text = !columns.at(c).mask ? v.toString().trimmed()
                                 : v.isNull()        ? QString()
                                                     : Money::fromDb(v).format(QString::fromLatin1(columns.at(c).mask));
            auto* item = new QTableWidgetItem(text);
            // A mask marks a figure of either kind: quantities with ####0 are set to the right
            // just like prices.
            if (columns.at(c).mask)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    grid->resizeColumnsToContents();
    // The first row becomes current, so Enter or F2 works straight after a load. An empty list
    // leaves currentRow() at -1.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

} // namespace catalogueui

namespace {

// Each entry is title, record field and, for figures, a mask. Estoque keeps ####0 whatever
// decimals SetListTarget asks for, since those reach the total label alone.
const QList<GridColumn> kStoreColumns = {{"Cód.", "Codloj"}, {"Loja", "Loja"}, {"Compra", "PrecoCompra", "###,###,##0.00"},
                                         {"Venda", "PrecoVenda", "###,###,##0.00"}, {"Estoque", "Atual", "####0"}};
const QList<GridColumn> kInactiveColumns = {{"Código", "codlin"}, {"Produto", "nomlin"}};
const QList<GridColumn> kSearchColumns = {{"Código", "Codlin"}, {"Descrição", "Nomlin"}, {"Estoque", "Estoque", "####0"}};
const QList<GridColumn> kNcmColumns = {{"Código", "NCM"}, {"Descrição", "Descricao"}};

// Puts the caption in layout row 0 and its box in row 1 of the same column. The caption is also
// the object name, by which findChild can reach the box. Both get their parent when the layout
// joins the dialog's.
QLineEdit* field(QGridLayout* g, int col, const QString& caption, int length)
{
    auto* e = new QLineEdit;
    e->setObjectName(caption);
    e->setMaxLength(length);
    g->addWidget(new QLabel(caption), 0, col);
    g->addWidget(e, 1, col);
    return e;
}

// Covers the main Enter key and the one on the number pad. The type has to be tested first,
// because the cast holds for key events alone.
bool isEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Typing "a" inserts "A" and returns true, so the box does not add the small letter as well;
// insert replaces a selection as typing would. Digits, capitals and control keys return false and
// go on to the box. Pasted text does not pass through here letter by letter and keeps its case.
bool upperCase(QLineEdit* edit, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (t.isEmpty() || !t.at(0).isLower())
        return false;
    edit->insert(t.toUpper());
    return true;
}

} // namespace

TfrmExibeVariosPrecos::TfrmExibeVariosPrecos(TNucleo& nucleo, const QString& line, int segment, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_line(line), m_segment(segment)
{
    setObjectName(u"frmExibeVariosPrecos"_s);
    setWindowTitle(u"ESTABELECIMENTOS"_s);
    auto* main = new QVBoxLayout(this);
    m_grid = catalogueui::makeGrid(kStoreColumns);
    m_grid->installEventFilter(this);
    main->addWidget(m_grid, 1);
    m_total = new QLabel;
    main->addWidget(m_total);
    main->addWidget(new QLabel(u"INS - Inserir    F2 - Editar    F10 - Mudar Preços"_s));
    resize(560, 320);
    // m_targetMode is still -1 here, so this loads the listing of m_line; a caller that then uses
    // SetListTarget loads a second time over it.
    Ativa_Lista_Estoque();
}

// Reloads from the rules and redraws list and total. The constructor, SetListTarget and the three
// key actions all end here, and it keeps the operator's place in the list.
void TfrmExibeVariosPrecos::Ativa_Lista_Estoque()
{
    // Read before fillGrid, which moves the current cell to the first row.
    const int at = m_grid->currentRow();
    if (m_targetMode >= 0)
        m_rules.ListStoreStock(m_nucleo, m_targetMode, m_targetCode);
    else
        m_rules.Ativa_Lista_Estoque(m_nucleo, m_line);
    catalogueui::fillGrid(m_grid, m_rules.rows, kStoreColumns);
    // Three decimals give the mask "####0.000", none gives "####0" without the point.
    const QString mask = m_decimals > 0 ? u"####0."_s + QString(m_decimals, u'0') : u"####0"_s;
    m_total->setText(m_rules.totalStock.format(mask));
    // The place is kept by row number, not by store: from row 4 of a list that now has three rows,
    // the cursor stays on the first row, where fillGrid put it.
    if (at >= 0 && at < m_grid->rowCount())
        m_grid->setCurrentCell(at, 0);
}

// The three values are stored before the reload because Ativa_Lista_Estoque reads them from the
// members. A mode of 0 or more switches the listing; m_line stays and still serves InsertStore on
// an empty row.
void TfrmExibeVariosPrecos::SetListTarget(int mode, const QString& code, int quantityDecimals)
{
    m_targetMode = mode;
    m_targetCode = code;
    m_decimals = quantityDecimals;
    setWindowTitle(u"LISTA DE PREÇOS"_s);
    Ativa_Lista_Estoque();
}

void TfrmExibeVariosPrecos::InsertStore()
{
    // the line of the detail rows, the window's own when the line has none
    const QSqlRecord row = m_rules.detailOf(std::max(0, m_grid->currentRow()));
    // The current row was raised from -1 to 0 above, so an insert also works when no row is
    // selected; an empty record then falls back on m_line.
    const QString line = row.isEmpty() ? m_line : row.value(u"Codlin"_s).toString();
    TfrmInserirEstoqProduto::Open(m_nucleo, StoreStockEditor::Insert, row, line, this, [this] { Ativa_Lista_Estoque(); });
    // Reloads when Open returns, whether or not the form has run the callback it was given.
    Ativa_Lista_Estoque();
}

// Unlike InsertStore this passes the current row as it is: an empty record means there is nothing
// to edit, and no form opens. The line comes from the row itself, not from m_line.
void TfrmExibeVariosPrecos::EditStore()
{
    const QSqlRecord row = m_rules.detailOf(m_grid->currentRow());
    if (row.isEmpty())
        return;
    TfrmInserirEstoqProduto::Open(m_nucleo, StoreStockEditor::Edit, row, row.value(u"Codlin"_s).toString(), this,
                                  [this] { Ativa_Lista_Estoque(); });
    Ativa_Lista_Estoque();
}

// Changing prices asks for the same Edit right as the store stock form, tested here before either
// kind of price form is opened.
void TfrmExibeVariosPrecos::AdjustPrices()
{
    const QSqlRecord row = m_rules.detailOf(m_grid->currentRow());
    if (row.isEmpty() || !StoreStockEditor::MayOpen(m_nucleo, StoreStockEditor::Edit))
        return;
    // A window set by the caller replaces the shared form altogether and receives the row alone,
    // without the segment. The reload follows as soon as the callback returns.
    if (adjustWindow) {
        adjustWindow(row);
        Ativa_Lista_Estoque();
        return;
    }
    auto* form = new TfrmAjustedePreco(m_nucleo, row, m_segment, PriceFormationValues::instance(), this);
    // exec blocks until the form closes, so the reload below reads the prices as the form left
    // them.
    form->exec();
    Ativa_Lista_Estoque();
}

bool TfrmExibeVariosPrecos::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert:
            InsertStore();
            return true;
        case Qt::Key_F2:
            EditStore();
            return true;
        case Qt::Key_F10:
            AdjustPrices();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

TfrmListaProdutosInativos::TfrmListaProdutosInativos(TNucleo& nucleo, TdtmProduto& produto, const QString& system,
                                                     const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(produto), m_system(system), m_user(user)
{
    setObjectName(u"frmListaProdutosInativos"_s);
    setWindowTitle(u"LISTA DE INATIVOS"_s);
    auto* main = new QVBoxLayout(this);
    auto* filter = new QGridLayout;
    m_code = field(filter, 0, u"Código"_s, 14);
    m_name = field(filter, 1, u"Produto"_s, 60);
    m_code->installEventFilter(this);
    m_name->installEventFilter(this);
    main->addLayout(filter);
    m_grid = catalogueui::makeGrid(kInactiveColumns);
    m_grid->installEventFilter(this);
    main->addWidget(m_grid, 1);
    m_total = new QLabel;
    main->addWidget(m_total);
    main->addWidget(new QLabel(u"F2 - Reativar Cadastro"_s));
    resize(560, 380);
    // The first load uses these fixed patterns; what the operator types later goes through
    // m_rules.Filter in the event filter.
    AtivaListaInativos(u"%%"_s, u"*%"_s);
}

// Loads by ready-made patterns. The total is a text the rules have prepared, so it is shown
// without formatting.
void TfrmListaProdutosInativos::AtivaListaInativos(const QString& codePattern, const QString& namePattern)
{
    m_rules.AtivaListaInativos(m_produto, codePattern, namePattern);
    catalogueui::fillGrid(m_grid, m_rules.rows, kInactiveColumns);
    m_total->setText(m_rules.total);
}

bool TfrmListaProdutosInativos::eventFilter(QObject* watched, QEvent* e)
{
    // The filter runs when the product box is left, with the texts of both boxes, so a code typed
    // alone takes effect once the operator has passed through the product box. Enter there gets
    // here too, because focusNext moves the focus. There is no return, so the box still receives
    // its own FocusOut.
    if (watched == m_name && e->type() == QEvent::FocusOut) {
        m_rules.Filter(m_produto, m_code->text(), m_name->text());
        catalogueui::fillGrid(m_grid, m_rules.rows, kInactiveColumns);
        m_total->setText(m_rules.total);
    }
    if ((watched == m_code || watched == m_name) && isEnter(e)) {
        formkeys::focusNext(this);
        return true;
    }
    if (watched == m_grid && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        // The grid is redrawn from the rules' rows only when Reactivate succeeds; a refusal leaves
        // list and cursor as they were.
        if (m_rules.Reactivate(m_nucleo, m_produto, m_grid->currentRow(), m_system, m_user)) {
            catalogueui::fillGrid(m_grid, m_rules.rows, kInactiveColumns);
            m_total->setText(m_rules.total);
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

TfrmFichaProduto::TfrmFichaProduto(TNucleo& nucleo, const QString& line, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_line(line)
{
    setObjectName(u"frmFichaProduto"_s);
    setWindowTitle(u"FICHA TÉCNICA DO PRODUTO"_s);
    auto* main = new QVBoxLayout(this);
    m_product = new QLabel;
    m_product->setStyleSheet(u"font-weight: bold;"_s);
    m_supplier = new QLabel;
    m_prices = new QLabel;
    main->addWidget(m_product);
    main->addWidget(m_supplier);
    main->addWidget(m_prices);
    // makeGrid is not used for these tables: their rows are structs with typed members, not
    // records looked up by field name.
    auto table = [](const QStringList& titles) {
        auto* t = new QTableWidget(0, int(titles.size()));
        t->setHorizontalHeaderLabels(titles);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        return t;
    };
    main->addWidget(new QLabel(u"VENDAS - 12 MESES"_s));
    m_sales = table({u"Ano"_s, u"Mês"_s, u"Preço Médio"_s, u"Qtd."_s, u"Total"_s});
    main->addWidget(m_sales);
    main->addWidget(new QLabel(u"COMPRAS - 12 ÚLTIMAS"_s));
    m_purchases = table({u"Fornecedor"_s, u"Data"_s, u"Custo"_s, u"Aquisicao"_s, u"Qtd."_s, u"Total"_s});
    main->addWidget(m_purchases);
    main->addWidget(new QLabel(u"ESTOQUE"_s));
    m_stock = table({u"Estabelecimento"_s, u"Qtd."_s});
    main->addWidget(m_stock);
    m_totals = new QLabel;
    main->addWidget(m_totals);
    resize(720, 640);
    Ativa_Listas();
}

// Loads the whole sheet in one call and then just formats it. The totals at the foot are the
// sheet's own figures, not sums made here.
void TfrmFichaProduto::Ativa_Listas()
{
    m_rules.Ativa_Listas(m_nucleo, m_line);
    const lookups::ProductSheet& s = m_rules;
    m_product->setText(s.product);
    m_supplier->setText(s.supplier);
    m_prices->setText(QStringList{s.cost, s.acquisition, s.salePrice, s.margin}.join(u"   "_s));
    const QString money = u"###,###,##0.00"_s;
    auto set = [](QTableWidget* t, int r, int c, const QString& text) { t->setItem(r, c, new QTableWidgetItem(text)); };
    // The row count has to be set first, because setItem ignores a row outside the table.
    m_sales->setRowCount(int(s.sales.size()));
    for (int r = 0; r < s.sales.size(); ++r) {
        const auto& m = s.sales.at(r);
        set(m_sales, r, 0, QString::number(m.year));
        set(m_sales, r, 1, QString::number(m.month));
        set(m_sales, r, 2, m.averagePrice.format(money));
        set(m_sales, r, 3, m.quantity.format(u"####0"));
        set(m_sales, r, 4, m.total.format(money));
    }
    m_purchases->setRowCount(int(s.purchases.size()));
    for (int r = 0; r < s.purchases.size(); ++r) {
        const auto& p = s.purchases.at(r);
        set(m_purchases, r, 0, p.supplier);
        set(m_purchases, r, 1, p.date.toString(u"dd/MM/yyyy"_s));
        set(m_purchases, r, 2, p.cost.format(money));
        set(m_purchases, r, 3, p.acquisition.format(money));
        set(m_purchases, r, 4, p.quantity.format(u"####0"));
        set(m_purchases, r, 5, p.total.format(money));
    }
    m_stock->setRowCount(int(s.stock.size()));
    for (int r = 0; r < s.stock.size(); ++r) {
        set(m_stock, r, 0, s.stock.at(r).name);
        set(m_stock, r, 1, s.stock.at(r).quantity.format(u"####0"));
    }
    m_totals->setText(u"Compras: "_s + s.purchasesQuantity.format(u"####0") + u" / "_s + s.purchasesTotal.format(money)
                      + u"   Vendas: "_s + s.salesQuantity.format(u"####0") + u" / "_s + s.salesTotal.format(money)
                      + u"   Estoque: "_s + s.stockTotal.format(u"####0"));
}

TfrmLinhasEstoqPesquisa::TfrmLinhasEstoqPesquisa(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmLinhasEstoqPesquisa"_s);
    setWindowTitle(u"PESQUISA DE PRODUTOS"_s);
    auto* main = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    int col = 0;
    // The order counts: entries 0 and 1 become m_code and m_name, which Busca searches by, and the
    // last one is where Enter starts the search.
    for (const char* caption : {"Código", "Produto", "Referência", "Marca", "Departamento", "Setor", "Preço"}) {
        QLineEdit* e = field(fields, col++, QString::fromUtf8(caption), 60);
        e->installEventFilter(this);
        m_fields << e;
    }
    m_code = m_fields.at(0);
    m_name = m_fields.at(1);
    main->addLayout(fields);
    auto* search = new QPushButton(u"&Busca"_s);
    main->addWidget(search);
    m_grid = catalogueui::makeGrid(kSearchColumns);
    m_grid->installEventFilter(this);
    main->addWidget(m_grid, 1);
    connect(search, &QPushButton::clicked, this, &TfrmLinhasEstoqPesquisa::Busca);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { choose(row); });
    resize(793, 513);
}

// Nothing is listed until this runs. With results the focus goes to the grid, where Enter takes
// the first row; without them it stays put, so the text can be corrected.
void TfrmLinhasEstoqPesquisa::Busca()
{
    const bool found = m_rules.Busca(m_nucleo, m_code->text(), m_name->text()) > 0;
    // The new items have no background, so the stripes are laid after each search: with five rows,
    // rows 1 and 3 turn blue.
    catalogueui::fillGrid(m_grid, m_rules.rows, kSearchColumns);
    // every second row light blue (the selection draws over it)
    for (int r = 1; r < m_grid->rowCount(); r += 2)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grid->item(r, c))
                item->setBackground(QColor(145, 200, 255));
    if (found)
        m_grid->setFocus();
}

// Reached by Enter and by double click. The rules decide whether the row counts, and the dialog
// stays open unless they set chosen.
void TfrmLinhasEstoqPesquisa::choose(int row)
{
    m_rules.Choose(row);
    if (m_rules.chosen)
        accept();
}

bool TfrmLinhasEstoqPesquisa::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && m_fields.contains(edit)) {
        // Enter is kept from the dialog, which would otherwise press its default button from any
        // of the boxes.
        if (isEnter(e)) {
            if (edit == m_fields.last())
                Busca();
            else
                formkeys::focusNext(this);
            return true;
        }
        if (upperCase(edit, e))
            return true;
    }
    if (watched == m_grid && isEnter(e)) {
        choose(m_grid->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

TfrmListaNCM::TfrmListaNCM(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmListaNCM"_s);
    setWindowTitle(u"LISTA DE NCM"_s);
    auto* main = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    m_code = field(fields, 0, u"Código"_s, 10);
    m_description = field(fields, 1, u"Descrição"_s, 100);
    m_code->installEventFilter(this);
    m_description->installEventFilter(this);
    main->addLayout(fields);
    m_grid = catalogueui::makeGrid(kNcmColumns);
    m_grid->installEventFilter(this);
    main->addWidget(m_grid, 1);
    main->addWidget(new QLabel(u"ENT - Adicionar NCM ao Cadastro"_s));
    resize(720, 480);
    // Both boxes are still empty, so the first list is loaded with empty texts.
    Ativa_Lista_NCM();
}

void TfrmListaNCM::Ativa_Lista_NCM()
{
    m_rules.Ativa_Lista_NCM(m_nucleo, m_code->text(), m_description->text());
    catalogueui::fillGrid(m_grid, m_rules.rows, kNcmColumns);
}

bool TfrmListaNCM::eventFilter(QObject* watched, QEvent* e)
{
    // The list follows the boxes when the description is left, by Tab, mouse or the Enter handled
    // below. The event then goes on to the box as usual.
    if (watched == m_description && e->type() == QEvent::FocusOut)
        Ativa_Lista_NCM();
    if ((watched == m_code || watched == m_description) && isEnter(e)) {
        formkeys::focusNext(this);
        return true;
    }
    if (watched == m_grid && isEnter(e)) {
        const int row = m_grid->currentRow();
        // The current row is -1 on an empty list. Enter is swallowed all the same and the picker
        // stays open.
        if (row >= 0 && row < m_rules.rows.size()) {
            m_chosen = m_rules.rows.at(row).value(u"NCM"_s).toString().trimmed();
            accept();
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
