#pragma once
// What the cash-book, chart-of-accounts, history and reconciliation windows
// share: the list frame (title, grid, key legend, filter indicator, status
// bar), grid cells, look-up boxes over rows, boxes in capitals and the way
// their dialogs are shown.

#include "core/RowSet.h"

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QPushButton;
class QEvent;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TNucleo;

namespace cbui {

struct ListParts {
    QLabel* title = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* legend = nullptr;
    QLabel* filter = nullptr;
    QStatusBar* status = nullptr;
};
// Lays the list out in the window: the title, a read-only grid of whole
// rows with the columns, the legend and the filter indicator, the status
// bar with the database. The grid's keys reach the window's event filter.
ListParts BuildList(QWidget* window, TNucleo& nucleo, const QString& title, const QStringList& columns, const QString& legend);
// "F6 - Filtro (Ativado)" in red, or "(Desativado)" in blue.
void ShowFilter(QLabel* label, bool on);
// The sorted column's title red, the others blue.
void ColourTitles(QTableWidget* grid, int sorted);

QTableWidgetItem* Cell(const QString& text, bool right = false, const QColor& colour = Qt::black);
QString MoneyText(const QVariant& v);
QString DateText(const QVariant& v);

// A look-up box over rows: shows text(row), keeps key(row).
void Fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& keyField, const std::function<QString(const QSqlRecord&)>& text,
          bool withEmpty = true);
QString KeyOf(const QComboBox* box);
void SetKey(QComboBox* box, const QString& key);

// What is typed in the box rewritten at once, the cursor kept.
void RewriteAsTyped(QLineEdit* box, const std::function<QString(const QString&)>& rewrite);
// A box whose letters go in capitals as typed, of at most maxLength.
QLineEdit* UpperBox(int maxLength);
// A date box (dd/mm/yyyy).
QLineEdit* DateBox();
// A box of an amount: digits, "," and "."; at most ten characters.
QLineEdit* AmountBox();

bool IsKey(QEvent* e, int key);
// The key of a key press that is one of the keys; 0 otherwise.
int CommandKey(QEvent* e, const QList<int>& keys);
bool IsEnter(QEvent* e);

// A row of two buttons at the right of the layout (a confirming and a
// closing one).
QPair<QPushButton*, QPushButton*> Buttons(QBoxLayout* layout, const QString& ok, const QString& cancel);
// A check box of a filter's "TIPO" group that enables its group (if any).
QCheckBox* Toggler(QWidget* kinds, const QString& caption, QWidget* group);
// The warning of a text field left empty.
extern const QString kBlankField;

// Shows a dialog modally (tests replace how: pickers::shower).
void Show(QDialog& dialog);

} // namespace cbui
