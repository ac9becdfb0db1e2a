/*
 * Shows the documents that PendingPresales returns and lets the cashier pick one. Listar loads the
 * documents and makes the first row current; that change of cell drives showDocument, which loads
 * the payments and items of the row. m_list owns the three record lists, and a row of GridVendas
 * is an index into its documents. Selecionar stores the number of the current row before
 * accepting, so the caller reads chosenNumber after exec returns.
 */
#include "pos/ui/TfrmListaPrevenda.h"

#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Money.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column count comes from the titles, so a new column needs just a title here and a setItem in
// the loop that fills the grid.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QTableWidgetItem* cell(const QString& text, bool number = false)
{
    auto* i = new QTableWidgetItem(text);
    if (number)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// The default mask shows two decimals; the quantity column passes its own mask with up to three
// optional ones.
QString money(const QSqlRecord& r, const char* column, const char16_t* mask = u"###,###,##0.00")
{
    return Money::fromDb(r.value(QString::fromLatin1(column))).format(mask);
}

// Fields are found by name, so the column order of the query does not matter. A name the record
// lacks gives an empty text, not an error, so a misspelt column shows up as an empty cell.
QString text(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString().trimmed();
}

} // namespace

TfrmListaPrevenda::TfrmListaPrevenda(QSqlDatabase db, const PendingPresales::Filters& filters, QWidget* parent)
    : QDialog(parent), m_list(db)
{
    m_list.SetFilters(filters);
    setObjectName(QStringLiteral("frmListaPrevenda"));
    setWindowTitle(QStringLiteral("WJX Quorvel"));
    resize(900, 620);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, Qt::white);
    top->setPalette(pal);
    auto* topRow = new QHBoxLayout(top);
    auto* title = new QLabel(QStringLiteral("VENDAS PENDENTES"), top);
    QFont f = title->font();
    f.setPixelSize(22);
    f.setBold(true);
    title->setFont(f);
    topRow->addWidget(title, 1);
    btnSair = new QPushButton(QStringLiteral("Sair"), top);
    btnSair->setToolTip(QStringLiteral("Sair do Sistema"));
    btnListar = new QPushButton(QStringLiteral("Listar"), top);
    btnListar->setToolTip(QStringLiteral("Listar"));
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), top);
    btnSelecionar->setToolTip(QStringLiteral("Selecionar"));
    for (QPushButton* b : {btnSair, btnListar, btnSelecionar}) {
        // An auto-default button in a QDialog is pressed by Enter from another widget. Turned off,
        // Enter stays with the grid, whose event filter takes it as the choice of a document.
        b->setAutoDefault(false);
        topRow->addWidget(b);
    }
    layout->addWidget(top);
    GridVendas = grid(this, "GridVendas",
                      {QStringLiteral("Pedido"), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Atendente"),
                       QStringLiteral("Cliente"), QStringLiteral("Total")});
    gridPag = grid(this, "gridPag", {QStringLiteral("Pagamento"), QStringLiteral("Valor"), QStringLiteral("Parc.")});
    GridItens = grid(this, "GridItens",
                     {QStringLiteral("Item"), QStringLiteral("E/S"), QStringLiteral("Codigo"), QStringLiteral("Cod.Barras"),
                      QStringLiteral("Produto"), QStringLiteral("Qtd."), QStringLiteral("Und."), QStringLiteral("Preço"),
                      QStringLiteral("Desc."), QStringLiteral("Total")});
    auto* middle = new QHBoxLayout;
    middle->addWidget(GridVendas, 3);
    middle->addWidget(gridPag, 2);
    layout->addLayout(middle, 3);
    layout->addWidget(GridItens, 2);
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QString(), status), 1);
    status->addWidget(new QLabel(QStringLiteral("F2 - ATUALIZAR LISTAGEM"), status), 1);
    layout->addWidget(status);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnListar, &QPushButton::clicked, this, [this] {
        Listar();
        GridVendas->setFocus();
    });
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmListaPrevenda::Selecionar);
    // The signal also fires when the current cell moves to another column of the same row, so
    // showDocument may query the same document again.
    connect(GridVendas, &QTableWidget::currentCellChanged, this, [this](int row) { showDocument(row); });
    connect(GridVendas, &QTableWidget::cellDoubleClicked, this, [this] { Selecionar(); });
    GridVendas->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    screenfit::fitToScreen(this);
}

void TfrmListaPrevenda::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The query runs on the first show alone; hiding and showing the dialog again keeps the list
    // and the row selected.
    if (!m_listed) {
        m_listed = true;
        Listar();
        GridVendas->setFocus();
    }
}

void TfrmListaPrevenda::Listar()
{
    m_list.OpenDocuments();
    const QList<QSqlRecord>& docs = m_list.documents();
    // Dropping the rows first also drops the current cell. The setCurrentCell(0, 0) below is then
    // a real change even if row 0 was current before, and it is this change that loads the
    // payments and items of the new first document.
    GridVendas->setRowCount(0);
    GridVendas->setRowCount(int(docs.size()));
    for (int r = 0; r < docs.size(); ++r) {
        const QSqlRecord& d = docs.at(r);
        GridVendas->setItem(r, 0, cell(text(d, "Numnfi")));
        GridVendas->setItem(r, 1, cell(db::toDateTime(d.value(QStringLiteral("Dtanfi"))).date().toString(QStringLiteral("dd/MM/yyyy"))));
        GridVendas->setItem(r, 2, cell(text(d, "Horven")));
        GridVendas->setItem(r, 3, cell(text(d, "Nomabv")));
        GridVendas->setItem(r, 4, cell(text(d, "Nomcli")));
        GridVendas->setItem(r, 5, cell(money(d, "Vlrnfi"), true));
    }
    if (docs.isEmpty())
        showDocument(-1);
    else
        GridVendas->setCurrentCell(0, 0);
    GridVendas->resizeColumnsToContents();
}

void TfrmListaPrevenda::showDocument(int row)
{
    // Both detail grids are emptied before the row is checked, so a row of -1, passed by Listar
    // for an empty list, leaves no details of an earlier document on the screen.
    gridPag->setRowCount(0);
    GridItens->setRowCount(0);
    if (row < 0 || row >= m_list.documents().size())
        return;
    const QSqlRecord& d = m_list.documents().at(row);
    const QString number = text(d, "Numnfi");
    const QDateTime date = db::toDateTime(d.value(QStringLiteral("Dtanfi")));
    // The payments and items are looked up by number and date together, both taken from the chosen
    // record and not from the formatted cells.
    m_list.OpenPayments(number, date);
    const QList<QSqlRecord>& pays = m_list.payments();
    gridPag->setRowCount(int(pays.size()));
    for (int r = 0; r < pays.size(); ++r) {
        gridPag->setItem(r, 0, cell(text(pays.at(r), "descri")));
        gridPag->setItem(r, 1, cell(money(pays.at(r), "vlrpag"), true));
        gridPag->setItem(r, 2, cell(text(pays.at(r), "qtdprc"), true));
    }
    m_list.OpenItems(number, date);
    const QList<QSqlRecord>& items = m_list.items();
    GridItens->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const QSqlRecord& i = items.at(r);
        GridItens->setItem(r, 0, cell(QString::number(itemnumber::fromDb(i.value(QStringLiteral("itens")))), true));
        GridItens->setItem(r, 1, cell(text(i, "entsai")));
        GridItens->setItem(r, 2, cell(text(i, "codigopadrao")));
        GridItens->setItem(r, 3, cell(text(i, "codprd")));
        GridItens->setItem(r, 4, cell(text(i, "desprd")));
        GridItens->setItem(r, 5, cell(money(i, "qtdped", u"###,###,##0.###"), true));
        GridItens->setItem(r, 6, cell(text(i, "undped")));
        GridItens->setItem(r, 7, cell(money(i, "prcven"), true));
        GridItens->setItem(r, 8, cell(money(i, "descitem"), true));
        GridItens->setItem(r, 9, cell(money(i, "precototal"), true));
    }
    GridItens->resizeColumnsToContents();
}

// Without a valid current row the dialog is rejected and m_chosen stays empty, so a caller that
// tests both the result and the number gets no choice. Enter, a double click and the button all
// come here.
void TfrmListaPrevenda::Selecionar()
{
    const int row = GridVendas->currentRow();
    if (!m_list.documents().isEmpty() && row >= 0 && row < m_list.documents().size()) {
        m_chosen = text(m_list.documents().at(row), "Numnfi");
        accept();
        return;
    }
    reject();
}

bool TfrmListaPrevenda::eventFilter(QObject* watched, QEvent* e)
{
    // These keys act while GridVendas has the focus; the filter is not installed on the two detail
    // grids. Returning true stops the key here, so neither the table nor the dialog handles it a
    // second time. Key_Return is the main Enter key and Key_Enter the keypad's.
    if (watched == GridVendas && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F2:
            Listar();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Selecionar();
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
