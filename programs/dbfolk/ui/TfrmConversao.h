#pragma once
// dbfolk's window: "Escolher arquivo" opens a .dbf or .xls file, shows it in
// the grid and creates its table (dropping an older table of that name);
// "Importar para BD" copies its records into the table; "Importar para
// Excel" writes them to an .xlsx sheet in a chosen folder.

#include "programs/dbfolk/LegacyImport.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;

namespace dbfolkui {

class TfrmConversao : public QWidget {
    Q_OBJECT
public:
    TfrmConversao(QSqlDatabase db, dbfolk::DateOrder dates, QWidget* parent = nullptr);

    QPushButton *btnEscolher, *btnImportarBD, *btnImportarExcel;
    QTableWidget* grdDados;

    // The file and folder choices (dialogs; tests answer them); an empty
    // text is a cancelled choice.
    std::function<QString()> chooseFile;
    std::function<QString()> chooseFolder;
    // Opens the written sheet (the desktop's program for it).
    std::function<void(const QString&)> openSheet;

    void ChooseFile();
    void ImportToDatabase();
    void ExportToSheet();
    const std::optional<dbfolk::SourceTable>& source() const { return m_source; }

private:
    void showSource();

    QSqlDatabase m_db;
    dbfolk::DateOrder m_dates;
    std::optional<dbfolk::SourceTable> m_source;
};

} // namespace dbfolkui
