#pragma once
// The frame the note lists share (sale notes, purchase notes): the bold
// title, the grid of whole rows one at a time, the key legend, the filter
// indicator and the status bar. Each showing (not a restore from the task
// bar) opens the list on today; a click on a column title sorts by it
// (that title red, the others blue); a note is black once confirmed and
// red while pending or cancelled. The keys the list answers on its grid
// are the subsystem's (setKeys); everything else belongs to the list's own
// rules, reached through the hooks below.

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QStatusBar;
class QTableWidget;
class TNucleo;

class NoteListWindow : public QWidget {
    Q_OBJECT
public:
    // How a column shows its field.
    enum class Cell { Text, Centred, Date, Amount, Cancelled, Confirmed };
    struct Column {
        const char* caption;
        const char* field;
        Cell cell = Cell::Text;
        const char16_t* format = nullptr;   // Amount: the money format
    };

    ~NoteListWindow() override;

    // Reads the list again and shows it.
    void Reload();
    // Brought forward again: the notes as they are now.
    Q_INVOKABLE void refreshList() { Reload(); }

    QLabel* lblTitulo = nullptr;
    QLabel* lblFiltro = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    // help: the legend's lines; the first two stand one above the other,
    // a third beside them. gridStyle goes before the selection's colour.
    NoteListWindow(TNucleo& nucleo, const QString& objectName, const QString& caption, const QString& title, QList<Column> columns,
                   const QStringList& help, const QString& gridStyle, QWidget* parent);

    // The list's rules.
    virtual void openRows(const QDate& today) = 0;
    virtual void reloadRows() = 0;
    virtual void sortRows(int column) = 0;
    virtual const QList<QSqlRecord>& listRows() const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    virtual int sortedColumn() = 0;
    virtual bool filterOn() = 0;
    virtual QString filterIndicator(bool on) const = 0;

    // The keys of the grid and what each runs.
    void setKeys(QHash<int, std::function<void()>> keys) { m_keys = std::move(keys); }
    void showRows();
    QDate today() const;
    QTableWidget* grid() const { return m_grid; }
    QLabel* hint(int i) const { return m_hints.value(i); }

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    TNucleo& m_nucleo;

private:
    void sortBy(int column);

    QList<Column> m_columns;
    QTableWidget* m_grid = nullptr;
    QList<QLabel*> m_hints;
    QHash<int, std::function<void()>> m_keys;
};
