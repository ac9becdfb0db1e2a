/*
 * Lets the user look up products by a chosen field and an optional stock filter, and hands the
 * picked code to the callback given at construction. The rows live in m_rules: pesquisar builds a
 * request and has them searched, fill copies them into the grid, and choose reads them back by
 * grid row number. Grid and rows must therefore stay in the same order, with fill run after each
 * search. Keys on the text box, the grid and the stock boxes come through eventFilter, while
 * closing by accept or reject ends in done.
 */
#include "attendance/tactivo/ui/TfrmPesquisa.h"

#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "attendance/tactivo/ui/TouchPictures.h"
#include "core/Money.h"
#include "core/ui/TextBoxGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tactivoui {

TfrmPesquisa::TfrmPesquisa(TNucleo& nucleo, TdtmProduto& produto, std::function<void(const QString&, bool)> addProduct, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, produto), m_addProduct(std::move(addProduct))
{
    setObjectName(u"frmPesquisa"_s);
    setWindowTitle(u"PRODUCTS RESEARCH"_s);
    setStyleSheet(u"QDialog { background: rgb(0,25,65); } QLabel, QRadioButton, QCheckBox { color: white; font-size: 18px; } "
                  "QLineEdit { font-size: 24px; min-height: 46px; background: rgb(177,185,237); } "
                  "QPushButton { font-size: 18px; font-weight: bold; min-height: 60px; min-width: 110px; }"_s);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    txtPesq = new QLineEdit(this);
    coreui::typeInCapitals(txtPesq);
    btnPesquisa = new QPushButton(u"Search"_s, this);
    btnBack = new QPushButton(u"Back"_s, this);
    btnUp = new QPushButton(this);
    tbnDown = new QPushButton(this);
    btnUp->setIcon(touchpictures::arrow(true));
    tbnDown->setIcon(touchpictures::arrow(false));
    btnUp->setIconSize(QSize(40, 40));
    tbnDown->setIconSize(QSize(40, 40));
    // Without this, QDialog would let Enter click one of these buttons when the focused widget
    // leaves the key unhandled.
    for (QPushButton* b : {btnPesquisa, btnBack, btnUp, tbnDown})
        b->setAutoDefault(false);
    top->addWidget(new QLabel(u"Search"_s, this), 0, 0);
    top->addWidget(txtPesq, 0, 1, 1, 5);
    top->addWidget(btnPesquisa, 0, 6);
    top->addWidget(btnBack, 0, 7);
    top->addWidget(new QLabel(u"Search for:"_s, this), 1, 0);
    rgPesq = new QButtonGroup(this);
    const QStringList fields = tactivo::TouchProductSearch::SearchFields();
    // The button id is the field's index in SearchFields, and pesquisar sends that same number as
    // request.field. Buttons run five to a row from grid row 1, column 1: index 7 lands in row 2,
    // column 3. Two rows fit above the stock boxes in row 3.
    for (int i = 0; i < fields.size(); ++i) {
        auto* r = new QRadioButton(fields.at(i), this);
        r->setObjectName(u"rgPesq_"_s + QString::number(i));
        rgPesq->addButton(r, i);
        top->addWidget(r, 1 + i / 5, 1 + i % 5);
    }
    cbNegativos = new QCheckBox(u"Only Negatives"_s, this);
    cbZerados = new QCheckBox(u"Only Zeroed"_s, this);
    cbPositivos = new QCheckBox(u"Only Positive"_s, this);
    txtPesq->setObjectName(u"txtPesq"_s);
    cbNegativos->setObjectName(u"cbNegativos"_s);
    cbZerados->setObjectName(u"cbZerados"_s);
    cbPositivos->setObjectName(u"cbPositivos"_s);
    top->addWidget(cbNegativos, 3, 1);
    top->addWidget(cbZerados, 3, 2);
    top->addWidget(cbPositivos, 3, 3);
    top->addWidget(btnUp, 1, 6, 2, 1);
    top->addWidget(tbnDown, 1, 7, 2, 1);
    layout->addLayout(top);
    dbgprodutos = new QTableWidget(0, ColumnCount, this);
    dbgprodutos->setHorizontalHeaderLabels({u"Code"_s, u"Products's Name"_s, u"Price"_s, u"Available"_s, u"   "_s});
    dbgprodutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgprodutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgprodutos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgprodutos->verticalHeader()->hide();
    dbgprodutos->verticalHeader()->setDefaultSectionSize(44);
    dbgprodutos->setStyleSheet(u"QTableWidget { font-size: 21px; background: white; } QHeaderView::section { color: blue; "
                               "font-size: 21px; }"_s);
    // One width per column, in Column order. The loop reads up to ColumnCount, so a new column
    // needs an entry here as well as a header label.
    const int widths[] = {135, 800, 128, 100, 55};
    for (int c = 0; c < ColumnCount; ++c)
        dbgprodutos->setColumnWidth(c, widths[c]);
    // Stretching takes whatever width the other columns leave, so the 800 set above does not hold
    // for this column.
    dbgprodutos->horizontalHeader()->setSectionResizeMode(ColProduct, QHeaderView::Stretch);
    layout->addWidget(dbgprodutos, 1);
    statusBar = new QLabel(this);
    layout->addWidget(statusBar);
    AttachKeyboard(txtPesq);
    txtPesq->installEventFilter(this);
    dbgprodutos->installEventFilter(this);
    for (QCheckBox* c : {cbNegativos, cbZerados, cbPositivos}) {
        c->installEventFilter(this);
        // checking one unchecks the other two
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            // Unchecking the others fires their toggled signal too; returning here ends that
            // round. All three may be off, which means no stock filter.
            if (!on)
                return;
            for (QCheckBox* other : {cbNegativos, cbZerados, cbPositivos})
                if (other != c)
                    other->setChecked(false);
        });
    }
    connect(btnPesquisa, &QPushButton::clicked, this, [this] {
        CloseVirtualKeyboard();
        pesquisar();
    });
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    auto page = [this](int step) {
        const int rows = dbgprodutos->rowCount();
        // An empty grid must leave before the clamp, whose upper bound would be -1, below its
        // lower bound.
        if (rows == 0)
            return;
        // Stops at both ends instead of wrapping: with 5 rows, a step down from row 4 stays on 4.
        // With no current row (-1), either step ends on row 0.
        const int row = std::clamp(dbgprodutos->currentRow() + step, 0, rows - 1);
        dbgprodutos->selectRow(row);
    };
    connect(btnUp, &QPushButton::clicked, this, [page] { page(-1); });
    connect(tbnDown, &QPushButton::clicked, this, [page] { page(1); });
    connect(dbgprodutos, &QTableWidget::cellClicked, this, &TfrmPesquisa::dbgprodutosCellClick);
    resize(1244, 700);
}

// -1 while no radio button is checked; pesquisar turns that into field 0.
int TfrmPesquisa::field() const { return rgPesq->checkedId(); }

// An index without a button is ignored and the checked field stays as it was.
void TfrmPesquisa::setField(int f)
{
    if (QAbstractButton* b = rgPesq->button(f))
        b->setChecked(true);
}

// Showing resets the text and the field but leaves the stock boxes alone. No search runs here: the
// grid is filled with the rows m_rules already holds, and when there are any it takes the focus,
// so Enter can choose at once.
void TfrmPesquisa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    statusBar->setText(objectName());
    txtPesq->clear();
    setField(m_rules.DefaultField());
    fill();
    if (dbgprodutos->rowCount() > 0)
        dbgprodutos->setFocus();
    else
        txtPesq->setFocus();
}

// accept and reject both pass through here, so the on-screen keyboard is closed whichever way the
// dialog ends.
void TfrmPesquisa::done(int r)
{
    CloseVirtualKeyboard();
    QDialog::done(r);
}

void TfrmPesquisa::pesquisar()
{
    tactivo::TouchSearchRequest request;
    request.field = std::max(0, field());
    request.text = txtPesq->text();
    // The boxes exclude one another, so the order of these tests does not affect the result.
    request.stock = cbNegativos->isChecked() ? tactivo::StockFilter::Negatives
                    : cbZerados->isChecked() ? tactivo::StockFilter::Zeroed
                    : cbPositivos->isChecked() ? tactivo::StockFilter::Positives
                                               : tactivo::StockFilter::None;
    // Field 8 must have its parameters accepted before the search. When they are refused, the rows
    // in the grid stay and the text is selected for retyping.
    if (request.field == 8 && !m_rules.Parameters(request)) {
        txtPesq->selectAll();
        txtPesq->setFocus();
        return;
    }
    m_rules.Search(request);
    fill();
    dbgprodutos->setFocus();
}

// Grid row r always shows rows().at(r); choose depends on this, so the grid must not be sorted or
// filtered on its own.
void TfrmPesquisa::fill()
{
    const QList<QSqlRecord>& rows = m_rules.rows();
    dbgprodutos->setRowCount(int(rows.size()));
    const QIcon add = touchpictures::add();
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const Money price = Money::fromDb(row.value(u"Precovenda"_s));
        // The table takes ownership of each item and deletes the one it replaces, so refilling
        // needs no clearing first. The item is returned so that the last column can add its icon.
        auto cell = [&](int c, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align | Qt::AlignVCenter);
            // a product without a price shows in aqua
            if (price.isZero())
                item->setBackground(QColor(0, 255, 255));
            dbgprodutos->setItem(r, c, item);
            return item;
        };
        cell(ColCode, m_rules.ShownCodeOf(row), Qt::AlignLeft);
        cell(ColProduct, row.value(u"Produto"_s).toString(), Qt::AlignLeft);
        cell(ColPrice, price.format(u"##,###,##0.00"_s), Qt::AlignRight);
        cell(ColAvailable, Money::fromDb(row.value(u"Disponivel"_s)).format(u"##,###,##0.###"_s), Qt::AlignRight);
        cell(ColAdd, QString(), Qt::AlignCenter)->setIcon(add);
    }
    // A row that is still current after the refill is kept. Only when there is none, as after an
    // empty list, is the first one selected.
    if (!rows.isEmpty() && dbgprodutos->currentRow() < 0)
        dbgprodutos->selectRow(0);
}

// Takes the code from the row, passes it on and closes the dialog. With ownCode, as from the add
// cell, the code is CodeOf's; without it, as from Enter in the grid, it is Cod_Produto. The
// callback gets the flag to tell which one it received.
void TfrmPesquisa::choose(int row, bool ownCode)
{
    const QList<QSqlRecord>& rows = m_rules.rows();
    // Enter in an empty grid arrives here with row -1; the dialog then stays open.
    if (row < 0 || row >= rows.size())
        return;
    const QSqlRecord& r = rows.at(row);
    m_lastCode = ownCode ? tactivo::TouchProductSearch::CodeOf(r) : r.value(u"Cod_Produto"_s).toString();
    // The callback runs before accept, while the dialog is still open. With no callback or an
    // empty code the dialog is accepted all the same, and m_lastCode holds the result.
    if (m_addProduct && !m_lastCode.isEmpty())
        m_addProduct(m_lastCode, ownCode);
    accept();
}

void TfrmPesquisa::dbgprodutosCellClick(int row, int column)
{
    // A touch on another column only selects the row, so browsing the list does not add a product.
    if (column != ColAdd)
        return;
    choose(row, true);
}

// Enter depends on the widget: the text box moves the focus on, the grid chooses its current row
// and a stock box starts the search. Returning true keeps the key from the widget and from
// QDialog's own handling.
bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == txtPesq) {
            if (enter) {
                CloseVirtualKeyboard();
                // Enter in the text box does not search; it only moves to the next widget in the
                // tab order.
                focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (watched == dbgprodutos) {
            if (enter) {
                choose(dbgprodutos->currentRow(), false);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                m_lastCode.clear();
                reject();
                return true;
            }
        } else if (enter) {
            // Of the widgets watched here, only the three stock boxes reach this branch.
            pesquisar();
            return true;
        } else if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace tactivoui
