/*
 * Shows a read-only grid of log rows whose query the subclass supplies. The base constructor
 * builds the grid and an empty model; showing the dialog calls the open_ override to fill the
 * model, attaches it to the grid and selects the last row. Closing clears the model again.
 */
#include "core/ui/TfrmListaLog.h"

#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/ui/ListCells.h"
#include "core/ui/NucleoWidgets.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmListaLog::TfrmListaLog(TNucleo& nucleo, const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_nucleo(nucleo)
{
    setObjectName(objectName);
    // captioned with the program's product name
    setWindowTitle(nucleoui::ProductName(nucleo.description()));
    auto* lay = new QVBoxLayout(this);
    auto* lbl = new QLabel(title, this);
    lbl->setObjectName(QStringLiteral("lblTitulo"));
    lbl->setAlignment(Qt::AlignCenter);
    lay->addWidget(lbl);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdLog"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(m_grid);
    m_model = new QSqlQueryModel(this);
    resize(900, 500);
}

void TfrmListaLog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Called here and not in the constructor, where the subclass's override is not yet in place.
    // Showing the dialog again also runs the query again.
    open_(*m_model);
    m_grid->setModel(m_model);
    if (m_model->rowCount() > 0) {
        // Rows count from 0, so with 50 loaded rows this selects row 49; an empty list selects
        // nothing.
        m_grid->selectRow(m_model->rowCount() - 1);
        m_grid->scrollToBottom();
    }
}

void TfrmListaLog::closeEvent(QCloseEvent* e)
{
    m_model->clear();
    QDialog::closeEvent(e);
}

TfrmListaLogError::TfrmListaLogError(TNucleo& nucleo, QWidget* parent)
    : TfrmListaLog(nucleo, QStringLiteral("frmListaLogError"), QStringLiteral("LOG DE ERROS WJX"), parent)
{
}

void TfrmListaLogError::open_(QSqlQueryModel& model)
{
    TdtmSistema(m_nucleo).OpenErrorList(model);
}

TfrmListaLogSistema::TfrmListaLogSistema(TNucleo& nucleo, QWidget* parent)
    : TfrmListaLog(nucleo, QStringLiteral("frmListaLogSistema"), QStringLiteral("LOG DO SISTEMA WJX"), parent)
{
    // Data is the row's date and time
    listcells::setColumnKind(grid(), 1, listcells::Kind::Seconds);
}

void TfrmListaLogSistema::open_(QSqlQueryModel& model)
{
    TdtmSistema(m_nucleo).OpenSystemList(model);
}
