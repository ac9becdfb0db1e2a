/*
 * Builds the item table and fills it from a row set, both driven by one column table. NewItemGrid
 * takes the column count and titles from it, and ShowItems takes the field to read and the way to
 * draw it. ShowItems expects a grid made by NewItemGrid, as it writes cells by the same column
 * positions.
 */
#include "nfce/ui/ItemGrid.h"

#include "core/Money.h"
#include "core/RowSet.h"
#include "nfce/NFCeSale.h"

#include <QHeaderView>
#include <QTableWidget>

#include <iterator>

using namespace Qt::StringLiterals;

namespace nfceui {

namespace {

// The list's columns: the work table's column and its title.
struct GridColumn {
    // The field name looked up in each row, so it has to match the query's column.
    const char* column;
    // Decoded as UTF-8 because of the accents, where the column name is read as Latin-1.
    const char* title;
    // True sends the value through Money and aligns it right; false shows it as plain text.
    bool amount;
};
// The order here is the order on the screen. A column added here reaches the titles and the cells
// without another change.
const GridColumn kGridColumns[] = {
    {"Barras", "Cod.Barra", false},   {"Descricao", "Descrição", false},  {"Und", "Und", false},
    {"Valor", "Preço", true},         {"Qtd", "Qtd.", true},              {"Total", "Total", true},
    {"ValorDesc", "Desc.Item", true}, {"NCM", "NCM", false},              {"Icms", "Icms", true},
    {"Ipi", "Ipi", true},             {"Pis", "Pis", true},               {"Cofins", "Cofins", true},
    {"ValorIcms", "Vlr.Icms", true},  {"ValorPis", "Vlr.Pis", true},      {"ValorCofins", "Vlr.Cofins", true},
    {"CSTorigem", "CST Origem", false}, {"CSTIcms", "CST Icms", false},   {"CSTIpi", "CST Ipi", false},
    {"CSTPis", "CST Pis", false},     {"CSTCofins", "CST Cofins", false}, {"Csosn", "Csosn", false},
    {"Iss", "Iss", true},             {"ValorIss", "Vlr.Iss", true}};

} // namespace

QTableWidget* NewItemGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(std::size(kGridColumns)), parent);
    grid->setObjectName(u"grdItens"_s);
    QStringList titles;
    for (const GridColumn& c : kGridColumns)
        titles << QString::fromUtf8(c.title);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the list for the next box, as everywhere on the screens
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    return grid;
}

void ShowItems(QTableWidget* grid, const RowSet& rows)
{
    // Sets the size before the cells: rows left over from a longer list are dropped, and an empty
    // set clears the table.
    grid->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        // Decided once for a row and given to each of its cells, as the colour belongs to the item
        // and not to the row.
        const QColor colour = nfce::ItemDrawnRed(rows.rows[r].value(u"Barras"_s).toString().trimmed()) ? QColor(Qt::red)
                                                                                                       : QColor(Qt::black);
        for (int c = 0; c < int(std::size(kGridColumns)); ++c) {
            const QVariant v = rows.rows[r].value(QString::fromLatin1(kGridColumns[c].column));
            auto* item = new QTableWidgetItem(kGridColumns[c].amount ? Money::fromDb(v).format() : v.toString());
            if (kGridColumns[c].amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setForeground(colour);
            // The table takes ownership of the item and deletes the one that was in the cell.
            grid->setItem(r, c, item);
        }
    }
    // Comes after the filling, since the widths are measured from the texts now in the cells.
    grid->resizeColumnsToContents();
}

} // namespace nfceui
