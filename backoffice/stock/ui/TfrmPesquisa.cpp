/*
 * Collects the filters, has the search rules run them, and shows the rows found with details of
 * the current one. Enter walks through the filters and, on a check box, starts the search; in the
 * grid it chooses the row and closes the dialog. The chosen row stays with the rules, where the
 * opener reads it through rules(). Grid row numbers index rules().rows() directly, so the grid
 * must keep the order of that list. Keys are handled in one event filter installed on the filters,
 * the check boxes and both grids.
 */
#include "backoffice/stock/ui/TfrmPesquisa.h"

#include "core/TNucleo.h"
#include "core/ui/NucleoWidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Builds a read-only table that selects single whole rows, with one column per caption. It has no
// parent yet; adding it to the dialog's layout gives it its owner. The constructor calls it as
// ::grid because the member of the same name hides it there.
QTableWidget* grid(const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()));
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A null value gives an empty cell, which keeps "no value" distinct from a stored zero. The
// default mask is for prices; stock quantities pass their own.
QString money(const QVariant& v, QStringView mask = u"###,###,##0.00")
{
    return v.isNull() ? QString() : Money::fromDb(v).format(mask);
}

} // namespace

// m_produto is declared before m_rules, so the product module exists when the rules take a
// reference to it. Swapping the two members in the class would dereference an empty pointer here.
TfrmPesquisa::TfrmPesquisa(TNucleo& nucleo, const QString& store, QWidget* parent)
    : QDialog(parent), m_produto(std::make_unique<TdtmProduto>(nucleo)),
      m_rules(std::make_unique<productsearch::DetailedSearch>(nucleo, *m_produto, store))
{
    setObjectName(u"TfrmPesquisa"_s);
    setWindowTitle(u"PESQUISA DE PRODUTOS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    int col = 0;
    const auto field = [&](const QString& caption, const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        // upper case as typed
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText does not emit textEdited, so this does not call itself. It does move the
            // cursor to the end: typing x inside "AB" gives "AxB" with the cursor at 2, setText
            // puts it at 3, and the saved position brings it back.
            if (t != t.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
        filters->addWidget(new QLabel(caption, this), 0, col);
        filters->addWidget(e, 1, col++);
        // The order of creation is the order Enter follows, so moving one of the field() calls
        // below changes the keyboard path as well as the column.
        m_order << e;
        return e;
    };
    edCodigo = field(u"Código"_s, "edCodigo");
    edProduto = field(u"Produto"_s, "edProduto");
    edReferencia = field(u"Referência"_s, "edReferencia");
    edCor = field(u"Cor"_s, "edCor");
    edTamanho = field(u"Tamanho"_s, "edTamanho");
    edMarca = field(u"Marca"_s, "edMarca");
    edDepartamento = field(u"Departamento"_s, "edDepartamento");
    edSetor = field(u"Setor"_s, "edSetor");
    edPreco = field(u"Preço"_s, "edPreco");
    layout->addLayout(filters);
    auto* checks = new QHBoxLayout;
    chkNegativos = new QCheckBox(u"Somente Negativos"_s, this);
    chkZerados = new QCheckBox(u"Somente Zerados"_s, this);
    chkPositivos = new QCheckBox(u"Somente Positivos"_s, this);
    for (QCheckBox* c : {chkNegativos, chkZerados, chkPositivos}) {
        c->installEventFilter(this);
        checks->addWidget(c);
        m_order << c;
        // the three exclude each other
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            // Switching a box off changes nothing else, so all three may be off, but no more than
            // one is on.
            if (!on)
                return;
            for (QCheckBox* other : {chkNegativos, chkZerados, chkPositivos})
                if (other != c) {
                    const QSignalBlocker block(other);
                    other->setChecked(false);
                }
        });
    }
    checks->addStretch();
    layout->addLayout(checks);
    grid = ::grid({u"Código"_s, u"Nome do produto"_s, u"Preço"_s, u"Atacado"_s, u"Disp."_s});
    grid->setObjectName(u"grdPesquisa"_s);
    grid->installEventFilter(this);
    layout->addWidget(grid, 1);
    // The choice is recorded before accept(), because the opener may read it as soon as the dialog
    // closes.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_rules->Choose(row);
        accept();
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { showDetails(); });
    auto* details = new QHBoxLayout;
    lblMarca = new QLabel(this);
    lblDepto = new QLabel(this);
    lblEndereco = new QLabel(this);
    for (auto [caption, label] : {std::pair{u"MARCA"_s, lblMarca}, {u"DEPARTAMENTO"_s, lblDepto}, {u"ENDEREÇO"_s, lblEndereco}}) {
        details->addWidget(new QLabel(caption, this));
        details->addWidget(label, 1);
    }
    layout->addLayout(details);
    gridLojas = ::grid({u"Loja"_s, u"Disp."_s});
    gridLojas->setObjectName(u"grdLojas"_s);
    gridLojas->installEventFilter(this);
    gridLojas->hide();
    layout->addWidget(gridLojas);
    auto* status = new QStatusBar(this);
    nucleoui::ShowFormInStatusBar(nucleo, status, this);
    status->addPermanentWidget(new QLabel(u"F2 LANÇAR ITENS   F4 - ENDEREÇO   F7 - FILIAIS"_s, this));
    layout->addWidget(status);
    resize(800, 520);
}

// Members are destroyed in reverse order of declaration: the rules go first, then the product
// module they refer to.
TfrmPesquisa::~TfrmPesquisa() = default;

// Each showing starts with empty filter texts, but the check boxes and the rows of an earlier
// search stay. With rows present the grid gets the focus, so Enter can choose at once; otherwise
// typing starts at the code.
void TfrmPesquisa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    for (QLineEdit* f : {edCodigo, edProduto, edReferencia, edCor, edTamanho, edMarca, edDepartamento, edSetor, edPreco})
        f->clear();
    if (grid->rowCount() > 0)
        grid->setFocus();
    else
        edCodigo->setFocus();
}

void TfrmPesquisa::pesquisar()
{
    // The values are matched by position, and nine of them are strings, so two swapped entries
    // would still compile and filter on the wrong column.
    productsearch::Filters f{edCodigo->text(), edProduto->text(), edReferencia->text(), edCor->text(), edTamanho->text(), edMarca->text(),
                             edDepartamento->text(), edSetor->text(), edPreco->text(),
                             chkNegativos->isChecked(), chkZerados->isChecked(), chkPositivos->isChecked()};
    m_rules->Search(f);
    showRows();
    grid->setFocus();
}

void TfrmPesquisa::showRows()
{
    const QList<QSqlRecord>& rows = m_rules->rows();
    // Filling the grid and setting its current cell would emit currentCellChanged; with the
    // signals blocked the details are drawn once, by the call at the end.
    const QSignalBlocker block(grid);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& p = rows.at(r);
        const QStringList cells{p.value(u"Cod_produto"_s).toString(), p.value(u"Produto"_s).toString(), money(p.value(u"Precovenda"_s)),
                                money(p.value(u"Precoatacado"_s)), money(p.value(u"Disponivel"_s), u"###,##0.###")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // a product without a sale price stands out
            if (Money::fromDb(p.value(u"Precovenda"_s)).isZero())
                item->setBackground(QColor(Qt::cyan));
            grid->setItem(r, c, item);
        }
    }
    // Making the first row current lets Enter choose it directly. With no rows nothing is current,
    // and showDetails blanks the labels.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
    showDetails();
}

void TfrmPesquisa::showDetails()
{
    const int r = grid->currentRow();
    const QList<QSqlRecord>& rows = m_rules->rows();
    // When no row is current, r is -1 and an empty record is used; its values are invalid and read
    // as empty strings, which clears the labels of the previous product.
    const QSqlRecord p = r >= 0 && r < rows.size() ? rows.at(r) : QSqlRecord();
    lblMarca->setText(p.value(u"Descri"_s).toString());
    lblDepto->setText(p.value(u"nomseg"_s).toString());
    lblEndereco->setText(p.value(u"Endereco"_s).toString());
}

bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == grid) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_rules->Choose(grid->currentRow());
            accept();
            return true;
        case Qt::Key_Escape:
            productsearch::DetailedSearch::Cancel();
            reject();
            return true;
        case Qt::Key_F2:
            // Only label mode with a receiver set sends the items and closes the dialog. In other
            // cases F2 does nothing but is still consumed.
            if (productsearch::OperationMode() == productsearch::LabelMode && addToLabels) {
                for (const auto& [code, quantity] : m_rules->Available())
                    addToLabels(code, quantity);
                accept();
            }
            return true;
        // F7 toggles the store list, and the stores are asked for only when it opens. The focus
        // then moves into that list, whose way back is the Escape branch below.
        case Qt::Key_F7: {
            gridLojas->setVisible(!gridLojas->isVisible());
            if (gridLojas->isVisible()) {
                const QList<QSqlRecord>& stores = m_rules->StoresOf(grid->currentRow());
                gridLojas->setRowCount(int(stores.size()));
                for (int r = 0; r < stores.size(); ++r) {
                    gridLojas->setItem(r, 0, new QTableWidgetItem(stores.at(r).value(u"Apelido"_s).toString()));
                    gridLojas->setItem(r, 1, new QTableWidgetItem(money(stores.at(r).value(u"Atual"_s), u"###,##0.###")));
                }
                gridLojas->setFocus();
            }
            return true;
        }
        default:
            return QDialog::eventFilter(watched, e);
        }
    }
    // This has to come before the general Escape: here the key only closes the store list and
    // returns to the products, while the next test would close the whole dialog.
    if (watched == gridLojas && key == Qt::Key_Escape) {
        gridLojas->hide();
        grid->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (!enter)
        return QDialog::eventFilter(watched, e);
    // A price that does not read keeps the focus, with its text selected so that the next typing
    // replaces it.
    if (watched == edPreco && !productsearch::DetailedSearch::PriceValid(edPreco->text())) {
        edPreco->selectAll();
        return true;
    }
    if (qobject_cast<QCheckBox*>(watched)) {
        pesquisar();
        return true;
    }
    // Check boxes have returned above, so this only moves on from a text filter: the price is at 8
    // and goes to 9, the first check box. Enter in the store list gives -1 and is simply consumed.
    const int at = int(m_order.indexOf(static_cast<QWidget*>(watched)));
    if (at >= 0 && at + 1 < m_order.size())
        m_order.at(at + 1)->setFocus();
    return true;
}
