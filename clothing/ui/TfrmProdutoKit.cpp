/*
 * Edits the component list of one kit, with the rows held by the TdtmProduto it is given and the
 * kit's own prices and flag written through the catalogue. Define_Kit has to come before the
 * window is shown, since an empty code makes refresh do nothing. Most events end in refresh, which
 * reopens the components, rebuilds the grid and then stores totals and flag. Two flags keep this
 * from feeding itself: m_refreshing stops a nested refresh, m_filling stops the grid's own fill
 * from being taken for typed quantities.
 */
#include "clothing/ui/TfrmProdutoKit.h"

#include "backoffice/sales/ItemPicker.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The one column whose items keep the editable flag; quantityEdited ignores changes in the others.
constexpr int kQuantityColumn = 2;

QTableWidgetItem* readOnly(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A price that is null in the database shows as a blank cell, not as zero.
QString priceText(const QVariant& v) { return v.isNull() ? QString() : Money::fromDb(v).format(u"###,##0.00"); }

} // namespace

TfrmProdutoKit::TfrmProdutoKit(TNucleo& nucleo, ClothingCatalogue& catalogue, TdtmProduto& produto, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_catalogue(catalogue), m_produto(produto)
{
    setObjectName(u"frmProdutoKit"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(u"Composição de Kit"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    root->addWidget(title);
    grdKit = new QTableWidget(0, 7, this);
    grdKit->setObjectName(u"grdKit"_s);
    grdKit->setHorizontalHeaderLabels(
        {u"CÓDIGO"_s, u"DESCRIÇÃO DO ITEM"_s, u"QTD."_s, u"UND."_s, u"LINHA"_s, u"CUSTO"_s, u"VENDA"_s});
    grdKit->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKit->setSelectionMode(QAbstractItemView::SingleSelection);
    grdKit->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdKit->verticalHeader()->hide();
    grdKit->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdKit->installEventFilter(this);
    // cellChanged also fires when code sets an item, which is why fillGrid raises m_filling around
    // its work.
    connect(grdKit, &QTableWidget::cellChanged, this, &TfrmProdutoKit::quantityEdited);
    root->addWidget(grdKit, 1);
    auto* bottom = new QHBoxLayout;
    ckbDecomporNaVenda = new QCheckBox(u"DECOMPOR NA VENDA"_s, this);
    ckbDecomporNaVenda->setObjectName(u"ckbDecomporNaVenda"_s);
    bottom->addWidget(ckbDecomporNaVenda);
    bottom->addStretch(1);
    lblTotCompra = new QLabel(u"Total Compra: R$ 0000,00"_s, this);
    lblTotCompra->setObjectName(u"lblTotCompra"_s);
    lblTotVenda = new QLabel(u"Total Venda: R$ 0000,00"_s, this);
    lblTotVenda->setObjectName(u"lblTotVenda"_s);
    bottom->addWidget(lblTotCompra);
    bottom->addSpacing(24);
    bottom->addWidget(lblTotVenda);
    root->addLayout(bottom);
    root->addWidget(new QLabel(u"INS - INSERIR ITEM     DEL - EXCLUIR ITEM"_s, this));
    resize(820, 420);
}

void TfrmProdutoKit::Define_Kit(const QString& code, bool decompose)
{
    // Stored only; the check box and the grid take these values in showEvent.
    m_codigoKit = code;
    m_decomporKit = decompose;
}

void TfrmProdutoKit::Atualiza_Totais()
{
    // The totals come from the components m_produto has open, so OpenKitComponents must have run
    // for this kit first.
    lblTotCompra->setText(u"Total Custo: R$ "_s + m_produto.KitPurchaseTotal().format(u"0.00"));
    lblTotVenda->setText(u"Total Venda: R$ "_s + m_produto.KitSaleTotal().format(u"0.00"));
    // The check box has no handler of its own: a tick reaches the database when this runs, at the
    // next refresh of a kit with components.
    m_catalogue.SaveKitDecomposeAndPrices(m_codigoKit, ckbDecomporNaVenda->isChecked());
    m_decomporKit = ckbDecomporNaVenda->isChecked();
}

void TfrmProdutoKit::refresh()
{
    // a refresh's own prompts or writes must not start another one
    if (m_refreshing || m_codigoKit.isEmpty())
        return;
    m_refreshing = true;
    // Lowers the flag on the way out even if a call below throws; otherwise later refreshes would
    // all return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_refreshing};
    const int n = m_produto.OpenKitComponents(m_nucleo.parametro().GetIdEstoqueAcabado(), m_codigoKit);
    fillGrid();
    // A kit without components has nothing written for it, neither prices nor flag.
    if (n > 0)
        Atualiza_Totais();
}

void TfrmProdutoKit::fillGrid()
{
    const int keep = grdKit->currentRow();
    m_filling = true;
    const auto& rows = m_produto.qryItensdoKit();
    grdKit->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        grdKit->setItem(r, 0, readOnly(row.value(u"Cod_ProdutoK"_s).toString()));
        grdKit->setItem(r, 1, readOnly(row.value(u"ProdutoK"_s).toString()));
        auto* q = new QTableWidgetItem(Money::fromDb(row.value(u"quantidade"_s)).format(u"###,##0.###"));
        q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdKit->setItem(r, kQuantityColumn, q);
        grdKit->setItem(r, 3, readOnly(row.value(u"undK"_s).toString()));
        grdKit->setItem(r, 4, readOnly(row.value(u"codlinK"_s).toString()));
        grdKit->setItem(r, 5, readOnly(priceText(row.value(u"PrecoCompra"_s)), true));
        grdKit->setItem(r, 6, readOnly(priceText(row.value(u"PrecoVenda"_s)), true));
    }
    // Keeps the user's place. After the last of three rows is deleted, keep is 2 and the bound 1,
    // so row 1 becomes current; on the first fill keep is -1 and row 0 is taken. The quantity
    // column is chosen so that typing starts an edit there.
    if (!rows.isEmpty())
        grdKit->setCurrentCell(qBound(0, keep, int(rows.size()) - 1), kQuantityColumn);
    m_filling = false;
}

void TfrmProdutoKit::quantityEdited(int row, int column)
{
    if (m_filling || column != kQuantityColumn)
        return;
    const std::optional<Money> q = Money::parse(grdKit->item(row, column)->text().trimmed());
    // Text that does not parse, zero and negative numbers are refused, and the refill puts the
    // stored quantity back in the cell.
    if (!q || !q->isPositive()) {
        prompts::warning(u"A quantidade do componente deve ser maior que zero."_s);
        fillGrid();
        return;
    }
    // The grid row serves as the component's index, which holds because fillGrid writes the rows
    // in list order and the grid is not sorted. The total labels follow at the next refresh.
    m_produto.qryItensdoKitquantidadeChange(row, *q);
}

void TfrmProdutoKit::insertItems()
{
    picker::DocumentScreenKind() = picker::DocumentKind::Kit;
    picker::DocumentKey key;
    key.store = m_nucleo.parametro().GetIdEstoqueAcabado();
    TfrmFiltroItensCadastrados dialog(m_nucleo, picker::DocumentKind::Kit, key, this);
    // Reads m_codigoKit when the picker calls it, not now. Capturing this is fine because the
    // dialog is local and ends before this method does.
    dialog.rules().addToKit = [this](const QStringList& ids) { m_catalogue.AddProductsToKit(m_codigoKit, ids); };
    pickers::shower()(dialog);
    refresh();
}

void TfrmProdutoKit::deleteCurrent()
{
    const int row = grdKit->currentRow();
    const auto& rows = m_produto.qryItensdoKit();
    // No current row gives -1, and the list may be empty; both end here before rows.at is reached.
    if (row < 0 || row >= rows.size())
        return;
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return;
    // The component is removed by its idInsumo, not by the code shown in the first column.
    m_produto.RemoveKitComponent(m_codigoKit, rows.at(row).value(u"idInsumo"_s).toString());
    refresh();
}

void TfrmProdutoKit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Must precede refresh, which stores whatever the box holds: a kit defined with the flag on
    // would otherwise be saved with it off.
    ckbDecomporNaVenda->setChecked(m_decomporKit);
    refresh();
    grdKit->setFocus();
}

void TfrmProdutoKit::closeEvent(QCloseEvent* e)
{
    // The last chance to store a tick of the check box made since the previous refresh.
    refresh();
    QDialog::closeEvent(e);
}

void TfrmProdutoKit::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Refreshes when the window becomes the active one again, for example after another window was
    // in front, and not when it loses activation.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        refresh();
}

bool TfrmProdutoKit::eventFilter(QObject* watched, QEvent* e)
{
    // The event is not consumed: it falls through to the next test, which passes it to QDialog.
    if (watched == grdKit && e->type() == QEvent::FocusOut && isVisible())
        refresh();
    if (watched != grdKit || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the quantity editor posts its own Enter; this one refreshes
        refresh();
        return true;
    case Qt::Key_Delete:
        deleteCurrent();
        return true;
    case Qt::Key_Insert:
        insertItems();
        return true;
    case Qt::Key_Escape:
        // close rather than reject, so that closeEvent and its final refresh run.
        close();
        return true;
    default:
        // Typed digits pass on to the grid, where they open the quantity editor.
        return false;
    }
}
