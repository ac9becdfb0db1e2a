#pragma once
// What the finance windows share: the grid whose rows are selected whole
// and remembered in the order they were selected, the boxes (capitals as
// typed, amounts, dates), the look-up boxes over rows of a query, the red
// heading, the printout preview and the way dialogs are shown.

#include "report/ReportDocument.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTableWidget>

class QDialog;
class QLabel;
class QWidget;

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

// The red bold heading of a finance window.
QLabel* heading(const QString& text);

// Shows a dialog the way the finance windows do (modally; tests replace it).
void show(QDialog& dialog);
// The printer choice, then the document's preview.
void preview(QWidget* parent, const report::Document& doc, const QString& objectName);

} // namespace finui
