#pragma once
// What the finance windows share: the grid whose rows are selected whole
// and remembered in the order they were selected, the boxes (capitals as
// typed, amounts, dates), the look-up boxes over rows of a query, the red
// heading, the printout preview and the way dialogs are shown.

#include "backoffice/finance/payables/FinanceScreens.h"
#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTableWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QBoxLayout;
class QVBoxLayout;
class QCheckBox;
class QEvent;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidgetItem;
class QStatusBar;
class QWidget;
class TNucleo;
class TdmFinanceiro;

namespace finance {
class ListFilter;
}

// The registers a finance window's "..." buttons open (screen numbers of
// the dispatcher).
using ScreenOpener = std::function<void(int screen)>;

namespace finui {

// How a grid column shows its field: as text (to the right), a short date,
// a money amount, or a tick when the field is not zero.
enum class Cell { Text, Right, Date, Money, Tick };
struct GridColumn {
    QString field;
    Cell cell = Cell::Text;
};
// The titles and the fields of a subsystem's column table.
template <class Columns>
QStringList titlesOf(const Columns& columns)
{
    QStringList out;
    for (const auto& c : columns)
        out << c.title;
    return out;
}
// Fills the grid with the rows, each cell as its column says, every cell
// of a row in colour(row) (black without one).
void fillGrid(QTableWidget* grid, const QList<QSqlRecord>& rows, const QList<GridColumn>& columns,
              const std::function<QColor(const QSqlRecord&)>& colour = {});
// The colour of a title row in the lists: green once settled, red when
// overdue, else black.
QColor StateColour(bool settled, bool overdue);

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

// A dialog that fills itself when it is first shown (its look-ups, the
// values of what it edits): opened() runs once, on that showing.
class FirstShowDialog : public QDialog {
    Q_OBJECT
protected:
    using QDialog::QDialog;
    virtual void opened() = 0;
    void showEvent(QShowEvent* e) override;

private:
    bool m_opened = false;
};

// The frame of the finance lists: the red title, the grid, the key legend
// (two columns of two lines), the filter indicator, the row count and the
// status bar. Insert, Delete, F2 to F12 and Esc on the grid reach command();
// a click on a column title reaches titleClicked(); the first showing,
// opened().
class ListWindow : public FirstShowDialog {
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    SelectionGrid* grid = nullptr;
    QLabel* lblFiltro = nullptr;
    QLabel* lblTotal = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    virtual void command(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) = 0;
    ~ListWindow() override;

protected:
    // widths: 0 keeps the default width of a column.
    ListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QStringList& columns, const QList<int>& widths,
               const QStringList& help, QWidget* parent);
    // What the frame asks of the list's rules: open it on a day, read it
    // again, sort it by a column (remembered as the sorted one), its current
    // row and count.
    struct Rules {
        std::function<void(const QDate& today)> open;
        std::function<void()> reload;
        std::function<void(int column)> sort;
        std::function<void(int row)> setCurrent;
        std::function<int()> current;
        std::function<int()> count;
    };
    // With rules: the first showing opens them and shows the rows, a click
    // on a title sorts by it, the grid's current row is theirs.
    void setRules(Rules rules) { m_rules = std::move(rules); }
    virtual void showRows() {}
    // The rules read again and the rows shown.
    void reload();
    void opened() override;
    virtual void titleClicked(int column);
    virtual void currentChanged(int row);
    // After the rows are shown: the sorted column's title red (the others
    // blue), "Total: " and the count, the filter indicator.
    void showIndicators(int sortedColumn, int rowCount, bool filterOn);
    // The rows shown again (the selection cleared, the current row kept),
    // then the indicators.
    void fillRows(const QList<QSqlRecord>& rows, const QList<GridColumn>& columns, const std::function<QColor(const QSqlRecord&)>& colour,
                  int current, int sortedColumn, bool filterOn);
    // The rows of a command: the selection in its order, or the current row.
    QList<int> work(int current, int rowCount) const;
    QList<int> work() const { return work(m_rules.current(), m_rules.count()); }
    QDate today() const;

    bool eventFilter(QObject* watched, QEvent* e) override;

    TNucleo& m_nucleo;

private:
    Rules m_rules;
};

// The settlement dialogs of payables and receivables ("PAGAMENTO DE
// TÍTULO"): "&OK", enabled by the dialog once the paid value is taken, and
// "&CANCELAR" under the values, which show again after each box.
class SettlementWindow : public FirstShowDialog {
    Q_OBJECT
public:
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

    virtual void ok() = 0;

protected:
    SettlementWindow(TNucleo& nucleo, QWidget* parent) : FirstShowDialog(parent), m_nucleo(nucleo) {}
    // The two buttons at the foot of the layout.
    void addOkCancel(QBoxLayout* layout);
    virtual void showValues() = 0;

    TNucleo& m_nucleo;
};

// A finance list over its own finance module and its rules (List, built on
// the core, that module and the session).
template <class List> class FinanceListWindow : public ListWindow {
public:
    List& rules() { return *m_rules; }
    TdmFinanceiro& finance() { return *m_finance; }
    // Screens opened by number (the registers of the entry's "..." buttons).
    ScreenOpener openScreen;

protected:
    FinanceListWindow(TNucleo& nucleo, finance::Session session, const QString& objectName, const QString& title,
                      const QStringList& columns, const QList<int>& widths, const QStringList& help, QWidget* parent)
        : ListWindow(nucleo, objectName, title, columns, widths, help, parent)
        , m_finance(std::make_unique<TdmFinanceiro>(nucleo))
        , m_rules(std::make_unique<List>(nucleo, *m_finance, std::move(session)))
    {
    }

    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<List> m_rules;
};

// What the payables' and the receivables' filter windows share over their
// filter rules: the date ticks over the period boxes (one at a time: a tick
// shows the stored period, unticking the last shows the open one) and the
// groups each enabled while its box is ticked.
class FilterWindow : public QDialog {
    Q_OBJECT
protected:
    FilterWindow(finance::ListFilter& rules, QWidget* parent);
    // The date ticks and the period boxes they fill, connected.
    void watchDates(const QList<QCheckBox*>& dates, QLineEdit* start, QLineEdit* end);
    // Each group with the box that enables it.
    virtual QList<std::pair<QGroupBox*, QCheckBox*>> groups() const = 0;
    virtual void enableGroups();
    // The stored period a date tick shows.
    virtual std::pair<QString, QString> storedPeriod() const = 0;
    // After a date tick; any: a date box stays ticked.
    virtual void periodTicked(bool any) = 0;

private:
    void dateTicked(QCheckBox* box, bool on);

    finance::ListFilter& m_filter;
    QList<QCheckBox*> m_dates;
    QLineEdit *m_start = nullptr, *m_end = nullptr;
};

// The two-box period dialogs (the forecast months, the new due date): the
// red heading, the "PERÍODO" group with the boxes under their captions,
// "SALVAR" (enabled by the dialog) and "CANCELAR"; Enter moves on.
class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *edMI = nullptr, *edMF = nullptr;
    QPushButton *btnSalvar = nullptr, *btnCancelar = nullptr;
    // "SALVAR" closed the dialog.
    bool confirmed() const { return m_confirmed; }

protected:
    PeriodDialog(const QString& objectName, const QString& heading, const QString& firstCaption, QLineEdit* first,
                 const QString& secondCaption, QLineEdit* second, QWidget* parent);

private:
    bool m_confirmed = false;
};

// A box whose letters go in capitals as typed.
QLineEdit* upperBox(int maxLength = 0);
// A box of an amount: digits, one decimal separator (a "." or "," typed
// becomes the workstation's), Backspace and Enter.
QLineEdit* amountBox(bool monthFirst);
// The window's status bar at the foot of its layout, its first panel the
// database (nucleoui::ShowFormInStatusBar).
QStatusBar* formStatusBar(TNucleo& nucleo, QBoxLayout* layout, QWidget* form);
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

// The dialogs' pieces: the buttons in a row at the right of the layout;
// the check boxes of a "TIPO" group, perRow a line; a group of labelled
// widgets (an empty label shows none) added to the layout; the boxes with
// their captions above them, side by side, each watched by `filter`; label
// and widget pairs in `columns` columns of the grid; the search grid's
// keys (Enter chooses the current row through `choose`, which says whether
// the dialog is accepted, Esc closes); the box's text checked on leaving
// it, the cursor kept there when `check` refuses it.
void addButtons(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons);
// The dialog's two buttons at the right: the first runs `confirm`, the
// second closes the dialog.
void addConfirmAndClose(QDialog* dialog, QBoxLayout* layout, QPushButton* confirm, QPushButton* close, std::function<void()> run);
// One line of a form: each caption before its widget, then the next line.
void addLine(QGridLayout* grid, int& row, std::initializer_list<std::pair<QString, QWidget*>> cells);
QGroupBox* tickGroup(const QList<std::pair<QCheckBox**, QString>>& boxes, int perRow);
QGroupBox* addGroup(QBoxLayout* layout, const QString& caption, std::initializer_list<std::pair<QString, QWidget*>> widgets);
void captionedBoxes(QBoxLayout* layout, std::initializer_list<std::pair<QString, QLineEdit*>> boxes, QObject* filter);
void labelledCells(QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& cells, int columns);
bool choiceKeys(QDialog* dialog, QTableWidget* grid, QObject* watched, QEvent* e, const std::function<bool(int row)>& choose);
// Leaving the box (by Enter, Tab or a click) runs `taken`: false keeps the
// focus in the box, Enter with a text taken moves on.
void leaveChecked(QLineEdit* box, std::function<bool()> taken);
// The same for a date box, `check` given its text.
void checkOnLeaving(QLineEdit* box, std::function<bool(const QString& text)> check);
// Ticking a box of a group of excluding boxes unticks the others (without
// their signals).
void untickOthers(QCheckBox* box, const QList<QCheckBox*>& group);
// The amounts shown in their boxes or labels (the amount text), the totals
// in theirs ("###,###,##0.00").
void showAmounts(std::initializer_list<std::pair<QWidget*, Money>> amounts);
void showTotals(std::initializer_list<std::pair<QWidget*, Money>> totals);
// Entering the box shows what `entered` gives, selected.
void onEntering(QLineEdit* box, std::function<Money()> entered);
// Leaving a look-up box (for another control of the window, its popup and
// the `except` button aside) runs `left`; false gives the box the focus back.
void onLeaving(QComboBox* box, QWidget* except, std::function<bool()> left);
// The widget of the field named, given the focus.
void focusField(const QList<std::pair<QString, QWidget*>>& fields, const QString& field);

// A finance dialog's frame: its name, the finance caption, the layout
// with the red heading on top.
QVBoxLayout* dialogFrame(QDialog* dialog, const QString& objectName, const QString& headingText);
// What a "..." runs to open a register's screen through the program's
// opener (nothing without one).
std::function<void()> opening(const std::function<void(int screen)>& opener, int screen);
// The boxes ticked as the flags say, and the flags as the boxes are.
void showTicks(const QList<std::pair<QCheckBox*, bool*>>& ticks);
void readTicks(const QList<std::pair<QCheckBox*, bool*>>& ticks);

// The red bold heading of a finance window.
QLabel* heading(const QString& text);

// Shows a dialog the way the finance windows do (modally; tests replace it).
void show(QDialog& dialog);
// A dialog made of the arguments, shown, and freed.
template <class Dialog, class... Args>
void open(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    show(dialog);
}

} // namespace finui
