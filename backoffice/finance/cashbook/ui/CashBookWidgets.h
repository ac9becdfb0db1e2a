#pragma once
// What the cash-book, chart-of-accounts, history and reconciliation windows
// share beside the finance windows' boxes (finui::): the list frame (title,
// grid, key legend, filter indicator, status bar), coloured grid cells,
// look-up boxes whose text is built from the row, the grid's command keys,
// button rows and the filters' check boxes.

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
QString DateText(const QVariant& v);

// A look-up box over rows: shows text(row), keeps key(row).
void Fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& keyField, const std::function<QString(const QSqlRecord&)>& text,
          bool withEmpty = true);

// The key of a key press that is one of the keys; 0 otherwise.
int CommandKey(QEvent* e, const QList<int>& keys);

// A row of two buttons at the right of the layout (a confirming and a
// closing one).
QPair<QPushButton*, QPushButton*> Buttons(QBoxLayout* layout, const QString& ok, const QString& cancel);
// A check box of a filter's "TIPO" group that enables its group (if any).
QCheckBox* Toggler(QWidget* kinds, const QString& caption, QWidget* group);
// The warning of a text field left empty.
extern const QString kBlankField;

} // namespace cbui
