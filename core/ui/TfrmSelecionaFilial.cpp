/*
 * Builds the list dialog from a Look, fills it with one query on the local connection and hands
 * the chosen row to the TNucleo it was given. The constructor does the reading itself: on failure
 * it tells the user, asks for termination and leaves opened() false, with no model on the grid. On
 * success the grid's key presses pass through eventFilter, which sends Enter to Choose; Choose
 * stores the server, marks the choice and closes the dialog.
 */
#include "core/ui/TfrmSelecionaFilial.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/ui/NucleoWidgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TfrmSelecionaFilial::Look branchLook()
{
    TfrmSelecionaFilial::Look look;
    look.objectName = QStringLiteral("frmSelecionaFilial");
    look.caption = QStringLiteral("CONEXÃO COM SERVIDOR");
    // CustomizeWindowHint drops the default title bar buttons, so the title stays without a close
    // button. size stays invalid and heading empty, which the constructor takes as the layout's
    // own size and no title line.
    look.flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return look;
}

} // namespace

TfrmSelecionaFilial::TfrmSelecionaFilial(TNucleo& nucleo, QWidget* parent) : TfrmSelecionaFilial(nucleo, branchLook(), parent) {}

TfrmSelecionaFilial::TfrmSelecionaFilial(TNucleo& nucleo, const Look& look, QWidget* parent)
    : QDialog(parent, look.flags)
    , m_nucleo(nucleo)
{
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    if (look.size.isValid())
        resize(look.size);
    auto* lay = new QVBoxLayout(this);
    if (!look.heading.isEmpty()) {
        auto* title = new QLabel(look.heading, this);
        title->setAlignment(Qt::AlignCenter);
        lay->addWidget(title);
    }
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdServidores"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    if (look.wideList)
        m_grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_grid);
    QStatusBar* bar = nullptr;
    if (look.statusBar) {
        bar = new QStatusBar(this);
        lay->addWidget(bar);
    }
    m_model = new QSqlQueryModel(this);

    QString error;
    if (!QSqlDatabase::contains(Tconexao::localConnectionName())) {
        error = QStringLiteral("banco de dados local não encontrado");
    } else {
        // Choose reads these columns by position, so their order must stay: 0 nome, 1 Server, 2
        // Database, 3 idfilial, 4 odbc.
        m_model->setQuery(QStringLiteral("Select nome, Server, Database, idfilial, odbc from Servers Order by nome"),
                          db::connection(Tconexao::localConnectionName()));
        if (m_model->lastError().isValid())
            error = db::failureText(db::driverError(m_model->lastError()));
    }
    if (!error.isEmpty()) {
        prompts::info(Tconexao::BranchListFailureText(error), QString());
        m_nucleo.RequestTermination();
        return;
    }
    m_opened = true;
    m_grid->setModel(m_model);
    m_model->setHeaderData(0, Qt::Horizontal, QString());
    // Hidden rather than left out of the query, as Choose still needs their values. The view has
    // these columns only once the model is set.
    for (int c = 1; c < 5; ++c)
        m_grid->hideColumn(c);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    if (bar)
        nucleoui::ShowFormInStatusBar(m_nucleo, bar, this);
    m_grid->installEventFilter(this);
}

void TfrmSelecionaFilial::Choose(int row)
{
    // With no current row the grid gives -1, so Enter in an empty list leaves the dialog open.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QSqlRecord r = m_model->record(row);
    // odbc (4) goes before idfilial (3): the arguments do not follow the query's order.
    m_nucleo.SetChosenServer(r.value(1).toString().trimmed(), r.value(2).toString().trimmed(), r.value(4).toString().trimmed(),
                             r.value(3).toString().trimmed());
    m_chosen = true;
    accept();
}

bool TfrmSelecionaFilial::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Choose(m_grid->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
