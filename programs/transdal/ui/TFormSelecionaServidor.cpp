#include "programs/transdal/ui/TFormSelecionaServidor.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/ScreenHooks.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace transdalui {

TFormSelecionaServidor::TFormSelecionaServidor(TNucleo& nucleo, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_nucleo(nucleo)
{
    setObjectName(QStringLiteral("FormSelecionaServidor"));
    setWindowTitle(QStringLiteral("Selecione o Servidor Desejado"));
    resize(357, 442);
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("SERVIDORES"), this);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdServidores"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_grid);
    m_model = new QSqlQueryModel(this);

    QString error = QStringLiteral("banco de dados local não encontrado");
    if (QSqlDatabase::contains(Tconexao::localConnectionName())) {
        m_model->setQuery(QStringLiteral("Select nome, Server, Database, idfilial, odbc from Servers Order by nome"),
                          db::connection(Tconexao::localConnectionName()));
        error = m_model->lastError().isValid() ? m_model->lastError().text() : QString();
    }
    if (!error.isEmpty()) {
        prompts::info(Tconexao::BranchListFailureText(error), QString());
        m_nucleo.RequestTermination();
        return;
    }
    m_opened = true;
    m_grid->setModel(m_model);
    m_model->setHeaderData(0, Qt::Horizontal, QString());
    for (int c = 1; c < 5; ++c)
        m_grid->hideColumn(c);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    m_grid->installEventFilter(this);
}

void TFormSelecionaServidor::Choose(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QSqlRecord r = m_model->record(row);
    m_nucleo.SetChosenServer(r.value(1).toString().trimmed(), r.value(2).toString().trimmed(), r.value(4).toString().trimmed(),
                             r.value(3).toString().trimmed());
    m_chosen = true;
    accept();
}

bool TFormSelecionaServidor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose(m_grid->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void installServerChoice()
{
    screens::Hooks h = screens::hooks();
    h.pickBranch = [](TNucleo& nucleo) {
        TFormSelecionaServidor d(nucleo);
        if (d.opened())
            d.exec();
    };
    screens::install(h);
}

} // namespace transdalui
