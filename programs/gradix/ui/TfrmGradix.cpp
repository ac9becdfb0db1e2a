/*
 * Shows three linked grids and writes limit edits straight to the database. The first show loads
 * companies and departments and selects the first of each; a change of row in either grid reloads
 * the sectors. m_sectors mirrors grdSetores row for row, and sectorEdited relies on that to find
 * the record behind a cell. Code that fills or corrects cells blocks the grid's signals, so that
 * only the user's edits are treated as edits.
 */
#include "programs/gradix/ui/TfrmGradix.h"

#include "core/Prompt.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gradixui {

namespace {

QTableWidget* grid(QWidget* parent, const char* name, const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Cells are read-only unless asked otherwise; only the minimum and maximum cells pass true.
QTableWidgetItem* cell(const QString& text, bool editable = false)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The columns are field names, placed from left to right in the order given. Signals are blocked
// so that refilling a grid cannot trigger a sector load through a change of current cell.
void fill(QTableWidget* g, const QList<QSqlRecord>& rows, const QStringList& columns)
{
    const QSignalBlocker block(g);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            g->setItem(r, c, cell(rows[r].value(columns[c]).toString()));
}

} // namespace

TfrmGradix::TfrmGradix(gradix::GroupLimits& rules, QWidget* parent) : QWidget(parent), m_rules(rules)
{
    setObjectName(u"frmGradix"_s);
    setWindowTitle(u"Valida Máximo e Mínimo por Grupo"_s);
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"CAPACIDADE DE LOJA POR SETOR"_s, this);
    title->setStyleSheet(u"font: bold 16px;"_s);
    layout->addWidget(title);
    auto* grids = new QGridLayout;
    grdEmpresas = grid(this, "grdEmpresas", {u"Código"_s, u"Empresa"_s});
    grdDeptos = grid(this, "grdDeptos", {u"Código"_s, u"Depto."_s});
    grdSetores = grid(this, "grdSetores", {u"Setor"_s, u"MIN."_s, u"MAX."_s});
    grdEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDeptos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblEmpresas = new QLabel(this);
    lblDeptos = new QLabel(this);
    lblSetores = new QLabel(this);
    grids->addWidget(grdEmpresas, 0, 0);
    grids->addWidget(grdDeptos, 0, 1);
    grids->addWidget(grdSetores, 0, 2);
    grids->addWidget(lblEmpresas, 1, 0);
    grids->addWidget(lblDeptos, 1, 1);
    grids->addWidget(lblSetores, 1, 2);
    layout->addLayout(grids, 1);
    // Moving sideways within a row also changes the current cell; comparing rows avoids a needless
    // query.
    connect(grdDeptos, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            LoadSectors();
    });
    connect(grdEmpresas, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            LoadSectors();
    });
    // itemChanged fires for changes made by code as well, not only for typing, hence the blockers
    // in LoadSectors and sectorEdited.
    connect(grdSetores, &QTableWidget::itemChanged, this, &TfrmGradix::sectorEdited);
}

void TfrmGradix::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can receive several show events, for example after being hidden; the flag keeps the
    // load to the first.
    if (!m_loaded)
        Load();
}

QString TfrmGradix::current(QTableWidget* g) const
{
    // Column 0 holds the code in the company and department grids. With no current row the result
    // is empty, and the sector query is then run with an empty code.
    const int r = g->currentRow();
    return r >= 0 && g->item(r, 0) ? g->item(r, 0)->text() : QString();
}

void TfrmGradix::Load()
{
    // Set before the queries, so a failed load is not repeated by the next show event.
    m_loaded = true;
    try {
        const QList<QSqlRecord> companies = m_rules.Companies();
        fill(grdEmpresas, companies, {u"codemp"_s, u"apelido"_s});
        lblEmpresas->setText(u"Total de Empresas Encontradas: "_s + gradix::GroupLimits::CountText(companies.size()));
        const QList<QSqlRecord> departments = m_rules.Departments();
        fill(grdDeptos, departments, {u"codseg"_s, u"nomseg"_s});
        lblDeptos->setText(u"Total de Setores Encontrados: "_s + gradix::GroupLimits::CountText(departments.size()));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    {
        // Without the blockers each of the two selections would load the sectors by itself, the
        // first with no department chosen. Blocked, they lead to the single load below.
        const QSignalBlocker a(grdEmpresas), b(grdDeptos);
        if (grdEmpresas->rowCount() > 0)
            grdEmpresas->setCurrentCell(0, 0);
        if (grdDeptos->rowCount() > 0)
            grdDeptos->setCurrentCell(0, 0);
    }
    LoadSectors();
}

void TfrmGradix::LoadSectors()
{
    try {
        m_sectors = m_rules.Sectors(current(grdEmpresas), current(grdDeptos));
    } catch (const std::exception& e) {
        // After a failed query the grid is emptied, so rows of the previous company or department
        // do not stay under the new selection.
        m_sectors.clear();
        prompts::error(QString::fromUtf8(e.what()));
    }
    // Every setItem below would otherwise reach sectorEdited and write the value just read back to
    // the database.
    const QSignalBlocker block(grdSetores);
    grdSetores->setRowCount(int(m_sectors.size()));
    for (int r = 0; r < m_sectors.size(); ++r) {
        const QSqlRecord& s = m_sectors[r];
        grdSetores->setItem(r, 0, cell(s.value(u"desgrp"_s).toString()));
        grdSetores->setItem(r, 1, cell(gradix::GroupLimits::QuantityText(s.value(u"minimo"_s).toInt()), true));
        grdSetores->setItem(r, 2, cell(gradix::GroupLimits::QuantityText(s.value(u"maximo"_s).toInt()), true));
    }
    lblSetores->setText(u"Total de Setores Encontrados: "_s + gradix::GroupLimits::CountText(m_sectors.size()));
}

void TfrmGradix::sectorEdited(QTableWidgetItem* item)
{
    const int r = item->row();
    // Leaves out the name column and any row without a record in m_sectors.
    if (r < 0 || r >= m_sectors.size() || item->column() < 1)
        return;
    QSqlRecord& s = m_sectors[r];
    const QString column = item->column() == 1 ? u"minimo"_s : u"maximo"_s;
    const std::optional<int> typed = gradix::GroupLimits::ParseQuantity(item->text());
    // The setText calls below would emit itemChanged again and re-enter this method.
    const QSignalBlocker block(grdSetores);
    if (!typed) {
        prompts::error(gradix::GroupLimits::InvalidQuantityText(item->text()));
        item->setText(gradix::GroupLimits::QuantityText(s.value(column).toInt()));
        return;
    }
    // SetLimits writes both values, so the one not edited comes from the record. Typing 1.200
    // under MAX. in a row of 1 and 10 sends 1 and 1200.
    const int minimum = item->column() == 1 ? *typed : s.value(u"minimo"_s).toInt();
    const int maximum = item->column() == 2 ? *typed : s.value(u"maximo"_s).toInt();
    try {
        m_rules.SetLimits(current(grdEmpresas), current(grdDeptos), s.value(u"idSetor"_s).toString(), minimum, maximum);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        item->setText(gradix::GroupLimits::QuantityText(s.value(column).toInt()));
        return;
    }
    // The record changes only after the write went through; until then it holds the old values,
    // which the error paths put back in the cell.
    s.setValue(u"minimo"_s, minimum);
    s.setValue(u"maximo"_s, maximum);
    // Shows the value in the grid's own format, so a typed 1250 turns into 1.250.
    item->setText(gradix::GroupLimits::QuantityText(*typed));
}

} // namespace gradixui
