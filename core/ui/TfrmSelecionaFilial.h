#pragma once
// The branch picker: when config.ini names no server (no database file on
// SQLite), the user chooses a server and database from the local list
// Servers of the work database (columns nome, Server, Database, idfilial,
// odbc). Enter takes the current row; Escape closes without a choice.

#include <QDialog>

class QSqlQueryModel;
class QTableView;
class TNucleo;

class TfrmSelecionaFilial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionaFilial(TNucleo& nucleo, QWidget* parent = nullptr);

    // False when the local list could not be read (the program ends).
    bool opened() const { return m_opened; }
    bool chosen() const { return m_chosen; }
    QTableView* grid() const { return m_grid; }
    void Choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
    bool m_opened = false;
    bool m_chosen = false;
};
