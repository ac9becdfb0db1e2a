#pragma once
// The branch picker: when config.ini names no server (no database file on
// SQLite), the user chooses a server and database from the local list
// Servers of the work database (columns nome, Server, Database, idfilial,
// odbc). Enter takes the current row; Escape closes without a choice.
// A program with its own server choice gives its own window (caption, title
// line, size, flags) and keeps this list and its choice.

#include <QDialog>
#include <QSize>
#include <QString>

class QSqlQueryModel;
class QTableView;
class TNucleo;

class TfrmSelecionaFilial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionaFilial(TNucleo& nucleo, QWidget* parent = nullptr);

    struct Look {
        QString objectName;
        QString caption;
        QString heading;   // a centred title line above the list, or none
        QSize size;        // the window's size, or the layout's own
        Qt::WindowFlags flags;
        bool statusBar = true;
        bool wideList = false;   // the name column fills the list's width
    };
    TfrmSelecionaFilial(TNucleo& nucleo, const Look& look, QWidget* parent = nullptr);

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
