#pragma once
// The boxes of a register bound to the columns of its record editor: shown
// from the record, collected back before a save, editable in edit state.

#include "backoffice/registers/RegisterFamily.h"

#include <functional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTableWidget;

class RecordBoxes {
public:
    // A QLineEdit, QComboBox (the key in the item data), QCheckBox or
    // QPlainTextEdit for the column.
    void add(const QString& column, QWidget* box);
    void show(const regfamily::RecordEditor& record) const;
    void collect(regfamily::RecordEditor& record) const;
    void setEditable(bool on) const;
    void focus(const QString& column) const;
    // The first box that takes what is typed (null when none does).
    QWidget* firstEditable() const;
    // True when a box holds other than it was shown with (typed data).
    bool changedSinceShown() const;
    QWidget* box(const QString& column) const { return m_boxes.value(column); }

    // Fills a pick list with the rows' key and text; the first item is empty.
    static void fill(QComboBox* list, const QList<QSqlRecord>& rows, const QString& keyField, const QString& textField);
    static QString key(const QComboBox* list);
    static void select(QComboBox* list, const QString& key);

private:
    // The text boxes take the widths of the record's fields and name the
    // fields' captions in their refusals (done at the first show).
    void limit(const regfamily::RecordEditor& record) const;

    static QVariant valueOf(const QWidget* box);
    QStringList m_columns;
    mutable QHash<QString, QVariant> m_shown;
    QHash<QString, QPointer<QWidget>> m_boxes;
    mutable bool m_limited = false;
};

// A line box with its object name, length limit and case.
QLineEdit* lineBox(QWidget* parent, const char* name, int maxLength, bool upper = true);
// A pick list with its object name.
QComboBox* pickBox(QWidget* parent, const char* name);
// A read-only grid with its captions, and its rows shown by column name.
QTableWidget* resultGrid(QWidget* parent, const char* name, const QStringList& headers);
// The search page of a register: the search box, the option group of what
// to search by (the first option chosen when `firstChosen`) and the result
// grid "Código", "Razão Social", "Nome Fantasia".
struct SearchPage {
    QWidget* page = nullptr;
    QLineEdit* text = nullptr;
    QButtonGroup* by = nullptr;
    QTableWidget* grid = nullptr;
};
SearchPage searchPage(QWidget* parent, const QString& title, const QStringList& options, bool firstChosen);
void showRows(QTableWidget* grid, const QList<QSqlRecord>& rows, const QStringList& columns);
// Runs `job` whenever the control loses the focus to another control of its
// window (a result grid left moves the register to its current row).
void onLeaving(QWidget* control, std::function<void()> job);
