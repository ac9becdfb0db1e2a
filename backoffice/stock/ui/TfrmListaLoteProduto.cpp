/*
 * Shows the lots of one product as a table and turns the buttons into calls on the list rules,
 * which hold the rows. SetupLotList must run first, because it tells the rules which product and
 * company to list. Two refreshes work in sequence: m_rules.Refresh() acts on the rules, then the
 * form's own refresh() copies their lots into the grid. A grid row number doubles as the lot's
 * index in the rules, so the grid has to keep their order.
 */
#include "backoffice/stock/ui/TfrmListaLoteProduto.h"

#include "backoffice/stock/ui/TfrmLoteProduto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmListaLoteProduto::TfrmListaLoteProduto(TNucleo& nucleo, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo)
{
    setObjectName(u"TfrmListaLoteProduto"_s);
    setWindowTitle(u"LISTAGEM DE LOTES"_s);
    btnSair = new QPushButton(u"Sair"_s, this);
    btnCriar = new QPushButton(u"Criar"_s, this);
    btnEditar = new QPushButton(u"Editar"_s, this);
    btnInativar = new QPushButton(u"Inativar"_s, this);
    btnReativar = new QPushButton(u"Reativar"_s, this);
    lbTitulo = new QLabel(this);
    lbTotal = new QLabel(this);
    lbEstoque = new QLabel(this);
    grid = new QTableWidget(0, 5, this);
    grid->setHorizontalHeaderLabels({u"Lote"_s, u"Data Fab."_s, u"Data Val."_s, u"Qtd"_s, u"Ativo"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(u"LISTAGEM DE LOTES"_s, this));
    header->addStretch();
    for (QPushButton* b : {btnSair, btnCriar, btnEditar, btnInativar, btnReativar})
        header->addWidget(b);
    auto* foot = new QHBoxLayout;
    foot->addWidget(lbEstoque);
    foot->addStretch();
    foot->addWidget(lbTotal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(lbTitulo);
    layout->addWidget(grid);
    layout->addLayout(foot);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCriar, &QPushButton::clicked, this, [this] { openForm(-1); });
    // openForm reads -1 as a new lot, and currentRow() is also -1 when no row is current; without
    // this test Editar on an empty list would open the creation form.
    connect(btnEditar, &QPushButton::clicked, this, [this] {
        if (grid->currentRow() >= 0)
            openForm(grid->currentRow());
    });
    connect(btnInativar, &QPushButton::clicked, this, [this] {
        m_rules.Deactivate(grid->currentRow());
        refresh();
    });
    connect(btnReativar, &QPushButton::clicked, this, [this] {
        m_rules.Reactivate(grid->currentRow());
        refresh();
    });
}

void TfrmListaLoteProduto::SetupLotList(const QString& description, const QString& productId, const QString& companyCode,
                                        const QString& moduleName, const QString& userName)
{
    m_rules.SetupLotList(description, productId, companyCode, moduleName, userName);
    lbTitulo->setText(description);
    m_rules.Refresh();
    refresh();
}

void TfrmListaLoteProduto::refresh()
{
    // The position is kept by number, not by lot: with row 4 current and only 4 lots left, the
    // test 4 < 4 fails below and the old position is not set again.
    const int current = grid->currentRow();
    const auto& lots = m_rules.lots();
    grid->setRowCount(int(lots.size()));
    // the "Ativo" cell carries no text, only the lot's picture: active or inactive
    const QIcon activeIcon = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon inactiveIcon = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (int i = 0; i < lots.size(); ++i) {
        const QSqlRecord& r = lots[i];
        const bool active = r.value(u"LoteAtivo"_s).toInt() != 0;
        const QString cells[] = {r.value(u"idLote"_s).toString(), r.value(u"dtFab"_s).toString(), r.value(u"dtVal"_s).toString(),
                                 Money::fromDb(r.value(u"Qtd"_s)).format(u"###,###,##0.###"), QString()};
        for (int c = 0; c < 5; ++c) {
            // The table owns its items, and setItem deletes the one it replaces, so repeated
            // redraws need no clearing first.
            auto* item = new QTableWidgetItem(cells[c]);
            item->setForeground(active ? Qt::darkGreen : Qt::red);
            grid->setItem(i, c, item);
        }
        QTableWidgetItem* activeCell = grid->item(i, 4);
        activeCell->setIcon(active ? activeIcon : inactiveIcon);
        // An icon alone gives a screen reader nothing to say, so the state is also set as words
        // here and in the tooltip.
        activeCell->setData(Qt::AccessibleTextRole, active ? u"Sim"_s : u"Não"_s);
        activeCell->setToolTip(active ? u"Sim"_s : u"Não"_s);
    }
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, 0);
    lbTotal->setText(m_rules.totalText());
    lbEstoque->setText(m_rules.stockText());
}

// The rules prepare the form's own rules before fill() reads them; the reverse order would show an
// unprepared form. When showForm is set it replaces the modal run. The list is redrawn however the
// form was closed, even by Sair.
void TfrmListaLoteProduto::openForm(int row)
{
    TfrmLoteProduto form(m_nucleo, this);
    m_rules.SetupForm(form.rules(), row);
    form.fill();
    if (showForm)
        showForm(form.rules());
    else
        form.exec();
    m_rules.Refresh();
    refresh();
}
