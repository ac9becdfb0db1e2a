/*
 * Searches products by the five filter boxes and hands one row back to the caller. Enter walks
 * through the boxes; in the colour or size box it also runs Search, which fills m_rows and copies
 * them into the grid. The grid can be reordered while m_rows keeps the order the search gave, so
 * each grid item carries its index into m_rows and choose goes through that index. The result is
 * blank from the moment the window shows until choose fills it and accepts.
 */
#include "clothing/ui/TfrmPesquisaProduto.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/ui/ScreenFit.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// the grid's columns and the fields they show
const QStringList kTitles{u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"REFFAB"_s, u"COR"_s, u"TAM."_s};
// Pairs with the titles by position, so a column is added or moved in both lists. Codlin and
// Codmod are not shown here, yet choose reads them from the same records.
const QStringList kFields{u"Codprd"_s, u"Nomlin"_s, u"Reffab"_s, u"Descor"_s, u"Codtam"_s};
} // namespace

TfrmPesquisaProduto::TfrmPesquisaProduto(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmPesquisaProduto"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(u"PESQUISA DE PRODUTOS"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    v->addWidget(title);
    auto* form = new QFormLayout;
    auto box = [&](const QString& name, const QString& label, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(length);
        e->installEventFilter(this);
        form->addRow(label, e);
        return e;
    };
    edBarras = box(u"edBarras"_s, u"Cód.Barras"_s, 20);
    edDescricao = box(u"edDescricao"_s, u"Descrição"_s, 60);
    edReffab = box(u"edReffab"_s, u"Referência"_s, 100);
    edCor = box(u"edCor"_s, u"Cor"_s, 50);
    v->addLayout(form);
    m_grid = new QTableWidget(0, int(kTitles.size()), this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setHorizontalHeaderLabels(kTitles);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(1, 320);
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmPesquisaProduto::sortBy);
    v->addWidget(m_grid, 1);
    auto* sizeRow = new QFormLayout;
    edTam = new QLineEdit(this);
    edTam->setObjectName(u"edTam"_s);
    edTam->setMaxLength(50);
    edTam->installEventFilter(this);
    sizeRow->addRow(u"Tamanho"_s, edTam);
    v->addLayout(sizeRow);
    setTabOrder(edBarras, edDescricao);
    setTabOrder(edDescricao, edReffab);
    setTabOrder(edReffab, edCor);
    // The grid follows the colour box, so Enter there puts the focus on the results Search is
    // about to fill, and the next Enter picks the first row.
    setTabOrder(edCor, m_grid);
    setTabOrder(m_grid, edTam);
    resize(900, 560);
    screenfit::fitToScreen(this);
}

void TfrmPesquisaProduto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // no earlier result survives
    m_result = Result();
    edBarras->setFocus();
}

void TfrmPesquisaProduto::Search()
{
    clothing::SearchFilter f{edBarras->text(), edDescricao->text(), edReffab->text(), edCor->text(), edTam->text()};
    try {
        m_rows = clothing::SearchProducts(m_nucleo.conexao().GetAdoConnection(), f);
    } catch (const std::exception& ex) {
        prompts::cancelBox(Prompt::Icon::Error, QString::fromUtf8(ex.what()), Tmsn::defaultCaption());
        // With the rows emptied, the code below empties the grid too, so a failed search leaves no
        // earlier product to choose.
        m_rows.clear();
    }
    // Sorting stays off during the fill: with it on, setItem could move the row and the next cells
    // would land on another one.
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < kFields.size(); ++c) {
            auto* it = new QTableWidgetItem(m_rows.at(r).value(kFields.at(c)).toString());
            // The index travels with the item: if a sort brings record 4 to the top, the item in
            // row 0 still answers 4.
            it->setData(Qt::UserRole, r);
            m_grid->setItem(r, c, it);
        }
    if (m_sorted >= 0)
        m_grid->sortItems(m_sorted);
    // Set after the sort, so the current row is the top one as displayed.
    if (!m_rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

void TfrmPesquisaProduto::sortBy(int column)
{
    // Before the first sort m_sorted is -1 and no title needs its colour put back. The same title
    // clicked again turns blue, then red, and the order stays ascending.
    if (m_sorted >= 0)
        m_grid->horizontalHeaderItem(m_sorted)->setForeground(QColor(Qt::blue));
    m_grid->sortItems(column);
    m_grid->horizontalHeaderItem(column)->setForeground(QColor(Qt::red));
    m_sorted = column;
}

void TfrmPesquisaProduto::choose()
{
    const int row = m_grid->currentRow();
    // With no current row, as after an empty search, the window stays open and the result blank.
    if (row < 0 || !m_grid->item(row, 0))
        return;
    const QSqlRecord& r = m_rows.at(m_grid->item(row, 0)->data(Qt::UserRole).toInt());
    m_result = {r.value(u"Codlin"_s).toString(), r.value(u"Codmod"_s).toString(), r.value(u"Codprd"_s).toString()};
    accept();
}

bool TfrmPesquisaProduto::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == m_grid) {
        if (enter) {
            choose();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    // Escape in a box goes this way to QDialog, which closes the window with the result still
    // blank.
    if (!enter)
        return QDialog::eventFilter(watched, e);
    if (watched == edBarras || watched == edDescricao || watched == edReffab) {
        focusNextChild();
        return true;
    }
    if (watched == edCor || watched == edTam) {
        focusNextChild();
        Search();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
