/*
 * Shows the registered computers in a grid and makes the chosen one this workstation's name and
 * TI. The constructor takes the list once into m_list and copies it row by row into the grid's
 * model, then selects the row that matches this machine. Enter in the grid goes through
 * eventFilter to Choose, which looks the row up in m_list, not in the model, so the two must keep
 * the same order.
 */
#include "core/ui/TfrmTbComputadorSelecioneDlg.h"

#include "core/TNucleo.h"
#include "core/TWinini.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmTbComputadorSelecioneDlg::TfrmTbComputadorSelecioneDlg(TNucleo& nucleo, QWidget* parent)
    : QDialog(parent)
    , m_nucleo(nucleo)
{
    setObjectName(QStringLiteral("frmTbComputadorSelecioneDlg"));
    setWindowTitle(QStringLiteral("Selecione "));
    resize(591, 431);
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("SELECIONE O COMPUTADOR"), this);
    heading->setObjectName(QStringLiteral("lblTitulo"));
    lay->addWidget(heading);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdComputador"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    lay->addWidget(m_grid);

    m_list = computers::ListForPicker(nucleo);
    m_model = new QStandardItemModel(int(m_list.size()), 3, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("TI"), QStringLiteral("computador"), QStringLiteral("IP")});
    for (int i = 0; i < m_list.size(); ++i) {
        m_model->setItem(i, 0, new QStandardItem(QString::number(m_list.at(i).ti)));
        m_model->setItem(i, 1, new QStandardItem(m_list.at(i).computador));
        m_model->setItem(i, 2, new QStandardItem(m_list.at(i).ip));
    }
    m_grid->setModel(m_model);
    // A negative result means that no entry matches this machine's name and TI; the first row is
    // then selected, or none when the list is empty.
    const int here = computers::LocateWorkstation(m_list, nucleo::GetWindowsComputerName(), nucleo.winini().GetTI());
    if (here >= 0)
        m_grid->selectRow(here);
    else if (!m_list.isEmpty())
        m_grid->selectRow(0);
    // Installed after setModel, so the selection model that eventFilter asks is there by the first
    // key.
    m_grid->installEventFilter(this);
}

void TfrmTbComputadorSelecioneDlg::Choose(int row)
{
    // Refuses the -1 that eventFilter passes when nothing is selected: the identity stays as it
    // was and the dialog stays open.
    if (row < 0 || row >= m_list.size())
        return;
    m_nucleo.SetWorkstationName(m_list.at(row).computador);
    m_nucleo.SetTI(m_list.at(row).ti);
    m_chosen = true;
    accept();
}

bool TfrmTbComputadorSelecioneDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The current cell decides; without one the selected row does, and without either the
            // row is -1.
            Choose(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row()
                                                    : (m_grid->selectionModel()->selectedRows().isEmpty()
                                                           ? -1
                                                           : m_grid->selectionModel()->selectedRows().first().row()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
