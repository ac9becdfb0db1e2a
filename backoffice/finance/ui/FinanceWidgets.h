#pragma once
// What the finance windows share: the grid whose rows are selected whole
// and remembered in the order they were selected, the boxes (capitals as
// typed, amounts, dates), the look-up boxes over rows of a query, the red
// heading, the printout preview and the way dialogs are shown.

#include "report/ReportDocument.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTableWidget>

#include <functional>

class QEvent;
class QLabel;
class QPushButton;
class QTableWidgetItem;
class QStatusBar;
class QWidget;
class TNucleo;
class TdmFinanceiro;

namespace finui {

// Whole rows, several at once; selectionOrder() gives the selected rows in
// the order the user selected them.
class SelectionGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit SelectionGrid(QWidget* parent = nullptr);
    QList<int> selectionOrder() const { return m_order; }
    // Selects the rows in this order (tests and callers that know them).
    void selectInOrder(const QList<int>& rows);
    void clearOrder();

private:
    void track(const QItemSelection& selected, const QItemSelection& deselected);
    QList<int> m_order;
};

// The frame of the finance lists: the red title, the grid, the key legend
// (two columns of two lines), the filter indicator, the row count and the
// status bar. Insert, Delete, F2 to F12 and Esc on the grid reach command();
// a click on a column title reaches titleClicked(); the first showing,
// opened().
class ListWindow : public QDialog {
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    SelectionGrid* grid = nullptr;
    QLabel* lblFiltro = nullptr;
    QLabel* lblTotal = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    virtual void command(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) = 0;

protected:
    // widths: 0 keeps the default width of a column.
    ListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QStringList& columns, const QList<int>& widths,
               const QStringList& help, QWidget* parent);
    virtual void opened() = 0;
    virtual void titleClicked(int column) = 0;
    virtual void currentChanged(int row) = 0;
    // After the rows are shown: the sorted column's title red (the others
    // blue), "Total: " and the count, the filter indicator.
    void showIndicators(int sortedColumn, int rowCount, bool filterOn);
    // The rows of a command: the selection in its order, or the current row.
    QList<int> work(int current, int rowCount) const;
    QDate today() const;

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    TNucleo& m_nucleo;

private:
    bool m_opened = false;
};

// A box whose letters go in capitals as typed.
QLineEdit* upperBox(int maxLength = 0);
// A box of an amount: digits, one decimal separator (a "." or "," typed
// becomes the workstation's), Backspace and Enter.
QLineEdit* amountBox(bool monthFirst);
// A date box (dd/mm/yyyy mask).
QLineEdit* dateBox();
// The date box's text, "dd/mm/yyyy" when it holds a date.
QString dateText(const QLineEdit* box);

// A look-up box over rows: shows `text`, keeps `key`; withEmpty adds an
// empty first choice.
void fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& text, bool withEmpty = true);
QString keyOf(const QComboBox* box);
void setKey(QComboBox* box, const QString& key);

// The small pieces of the finance windows: a money column's text
// ("###,###,##0.00"), a key press of the key (Enter either key), a button
// Enter does not press by default, a grid cell (right-aligned for amounts),
// a read-only grid of whole rows, the server's date (today without one).
QString moneyText(const QVariant& v);
bool isKey(QEvent* e, int key);
bool isEnter(QEvent* e);
QPushButton* button(const QString& caption);
// The "..." beside a look-up box that opens its register: a click runs
// openAndRefill (the register, then the box filled again) and keeps the
// box's choice and the focus on it; Tab passes it by.
QPushButton* registerButton(QComboBox* box, std::function<void()> openAndRefill);
// The "..." beside a chart-of-accounts box: the chart-of-accounts picker
// when the program installed one (its choice taken into the box), the
// register through openRegister otherwise; the box is filled again by
// refill either way, its choice kept when nothing was picked.
QPushButton* chartAccountButton(TdmFinanceiro& finance, QComboBox* box, std::function<void()> openRegister,
                                std::function<void()> refill);
QTableWidgetItem* cell(const QString& text, bool right = false);
QTableWidget* readOnlyGrid(const QStringList& titles);
QDate serverToday(TNucleo& nucleo);

// The red bold heading of a finance window.
QLabel* heading(const QString& text);

// Shows a dialog the way the finance windows do (modally; tests replace it).
void show(QDialog& dialog);

} // namespace finui
