#pragma once
// The data-movement program's server choice: when config.ini names no
// database server, the user picks one of the local list Servers (columns
// nome, Server, Database, idfilial, odbc). Enter takes the current row: its
// server and database, and its branch as the program's own company code;
// Escape closes without a choice.

#include <QDialog>

class QSqlQueryModel;
class QTableView;
class TNucleo;

namespace transdalui {

class TFormSelecionaServidor : public QDialog {
public:
    explicit TFormSelecionaServidor(TNucleo& nucleo, QWidget* parent = nullptr);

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

// Installs the dialog as the start-up connection's branch picker.
void installServerChoice();

} // namespace transdalui
