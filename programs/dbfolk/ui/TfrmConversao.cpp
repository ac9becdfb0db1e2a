/*
 * Carries one source table, m_source, from a chosen file to the database or to a sheet. ChooseFile
 * reads and checks the file, fills the grid and creates the table; the two import handlers then
 * work from m_source and return silently while it is empty. Exceptions from the dbfolk calls are
 * caught in each handler and shown as prompts, so the window stays usable after a failure.
 */
#include "programs/dbfolk/ui/TfrmConversao.h"

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dbfolkui {

TfrmConversao::TfrmConversao(QSqlDatabase db, dbfolk::DateOrder dates, QWidget* parent)
    : QWidget(parent), m_db(std::move(db)), m_dates(dates)
{
    setObjectName(u"frmConversao"_s);
    setWindowTitle(u"Dbfolk"_s);
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnEscolher = new QPushButton(u"Escolher arquivo"_s, this);
    btnImportarBD = new QPushButton(u"Importar para BD"_s, this);
    btnImportarExcel = new QPushButton(u"Importar para Excel"_s, this);
    for (QPushButton* b : {btnEscolher, btnImportarBD, btnImportarExcel})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    grdDados = new QTableWidget(this);
    grdDados->setObjectName(u"grdDados"_s);
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdDados, 1);
    connect(btnEscolher, &QPushButton::clicked, this, &TfrmConversao::ChooseFile);
    connect(btnImportarBD, &QPushButton::clicked, this, &TfrmConversao::ImportToDatabase);
    connect(btnImportarExcel, &QPushButton::clicked, this, &TfrmConversao::ExportToSheet);

    // These defaults are set while constructing, so a replacement has to be assigned afterwards.
    // Both choosers capture this as the dialogs' parent.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, u"Abrir"_s, apppaths::programFolder(),
                                            u"Arquivos de dados (*.dbf *.DBF *.xls *.XLS)"_s);
    };
    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, u"Selecione uma pasta"_s, apppaths::programFolder());
    };
    openSheet = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

void TfrmConversao::showSource()
{
    grdDados->clear();
    // clear() drops items and headers but keeps the table's dimensions, so without a source the
    // counts are zeroed by hand.
    if (!m_source) {
        grdDados->setRowCount(0);
        grdDados->setColumnCount(0);
        return;
    }
    grdDados->setColumnCount(int(m_source->fields.size()));
    grdDados->setHorizontalHeaderLabels(m_source->fields);
    grdDados->setRowCount(int(m_source->records.size()));
    // Each record is walked by its own length, so a short record just leaves its last cells empty.
    // The grid owns the items.
    for (int r = 0; r < m_source->records.size(); ++r)
        for (int c = 0; c < m_source->records[r].size(); ++c)
            grdDados->setItem(r, c, new QTableWidgetItem(m_source->records[r][c].toString()));
}

void TfrmConversao::ChooseFile()
{
    const QString path = chooseFile ? chooseFile() : QString();
    // A cancelled choice keeps the previous source and grid.
    if (path.isEmpty())
        return;
    try {
        dbfolk::SourceTable s = dbfolk::ReadFile(path, m_dates);
        dbfolk::CheckNames(s);
        m_source = std::move(s);
        showSource();
        // The prompt's outcome is not examined: the table is created as soon as it returns.
        prompts::info(dbfolk::CreateStatement(m_db, *m_source));
        dbfolk::CreateTable(m_db, *m_source);
    } catch (const std::exception& e) {
        // Any failing step ends here, even CreateTable after the grid was filled. Dropping the
        // source keeps the import buttons idle until another file loads.
        m_source.reset();
        showSource();
        prompts::error(QString::fromUtf8(e.what()));
    }
}

void TfrmConversao::ImportToDatabase()
{
    if (!m_source)
        return;
    try {
        // m_source is kept afterwards, so another click runs the import over the same records
        // again.
        dbfolk::Import(m_db, *m_source);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    prompts::info(u"Importação Finalizada!"_s);
}

void TfrmConversao::ExportToSheet()
{
    if (!m_source)
        return;
    // The count appears before the folder is asked for, so it is shown even when that choice is
    // cancelled.
    prompts::info(u"Quantidade de Registros: "_s + QString::number(m_source->records.size()));
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    const QString path = dbfolk::SheetPath(*m_source, folder);
    try {
        dbfolk::WriteSheet(*m_source, path);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    if (openSheet)
        openSheet(path);
    prompts::info(u"Importação Finalizada!"_s);
}

} // namespace dbfolkui
