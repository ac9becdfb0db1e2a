#pragma once
// Layout pieces the stock screens share.

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/InputBoxes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <exception>
#include <functional>
#include <initializer_list>

#include <span>

namespace stockui {

// The cells of a grid typed in: the box of a cell keeps its Enter, which
// ends the typing and reaches the grid (the grid's own Enter), so Enter
// never walks on to the window's next field from inside a cell.
class TypedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            formkeys::keepOnEnter(editor);
        return editor;
    }
};
inline void typedCells(QAbstractItemView* grid) { grid->setItemDelegate(new TypedCells(grid)); }

// The status bar at the foot of a screen's layout, showing the screen's
// database (nucleoui::ShowFormInStatusBar).
inline QStatusBar* statusBar(TNucleo& nucleo, QWidget* screen, QBoxLayout* layout)
{
    auto* bar = new QStatusBar(screen);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    nucleoui::ShowFormInStatusBar(nucleo, bar, screen);
    return bar;
}

// The screen's body above its buttons, which stand at the right.
inline void bodyAndButtons(QWidget* screen, QLayout* body, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    auto* layout = new QVBoxLayout(screen);
    layout->addLayout(body);
    layout->addLayout(row);
}

// A number field of a pricing dialog, right-aligned, its keys and exits
// watched by the screen.
inline QLineEdit* numberEdit(QWidget* screen, const QString& name, bool readOnly)
{
    auto* e = new QLineEdit(screen);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(screen);
    return e;
}

// The clothing edition's pricing screens, set by the edition at start: the
// store stock form shows its prices with two decimals and the price
// information rewrites the ICMS-ST percentage with two when it is left.
inline bool& clothingEdition()
{
    static bool on = false;
    return on;
}

// The fields of the pricing dialogs that follow the decimal-key rule: the
// initial price, the percentages (named "edtP...") and the regional freight.
inline bool takesDecimalKey(const QString& fieldName)
{
    return fieldName.startsWith(QStringLiteral("edtP")) || fieldName == QStringLiteral("ePrecoInicial")
           || fieldName == QStringLiteral("eFreteReg");
}

// A key typed into a field of a pricing dialog: a decimal separator is
// rewritten as the workstation writes numbers (core decimalKey); true when
// the dialog took the key.
inline bool decimalKeyTyped(QLineEdit* field, const QString& typed, bool usFormat)
{
    if (typed.size() != 1 || (typed != QStringLiteral(".") && typed != QStringLiteral(",")))
        return false;
    field->insert(QString(decimalKey(typed.at(0), usFormat)));
    return true;
}

// "&Alterar", disabled until the dialog's key enables it, and "&Sair".
inline void confirmAndLeave(QWidget* screen, QPushButton*& confirm, QPushButton*& leave)
{
    confirm = new QPushButton(QStringLiteral("&Alterar"), screen);
    confirm->setObjectName(QStringLiteral("bConfirmar"));
    confirm->setEnabled(false);
    leave = new QPushButton(QStringLiteral("&Sair"), screen);
}

// The rows of a pricing dialog: caption, value field and, when the row has
// one, its percentage field.
template <class Rows, class Edit>
QGridLayout* pricingRows(QWidget* screen, const Rows& rows, Edit edit)
{
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), screen), r, 0);
        grid->addWidget(edit(row.value), r, 1);
        if (row.percent)
            grid->addWidget(edit(*row.percent), r, 2);
        ++r;
    }
    return grid;
}

// The rows of a pricing dialog in two halves side by side: the first
// `firstHalf` rows (the acquisition, down to its price) at the left, the
// others (the sale) at the right, so the dialog fits a screen of 768 lines.
template <class Row, class Edit>
QHBoxLayout* pricingHalves(QWidget* screen, std::span<const Row> rows, std::size_t firstHalf, Edit edit)
{
    auto* halves = new QHBoxLayout;
    halves->addLayout(pricingRows(screen, rows.first(firstHalf), edit), 0);
    halves->addSpacing(16);
    QGridLayout* sale = pricingRows(screen, rows.subspan(firstHalf), edit);
    sale->setRowStretch(sale->rowCount(), 1);
    halves->addLayout(sale, 0);
    return halves;
}

// A caption of a form's grid and the field it names: the caption stands at
// (row, column), the field below it or at its right (see captionedFields),
// over `span` columns. Without a field the caption stands alone and the
// screen places what it names.
struct CaptionedField {
    int row;
    int column;
    QString caption;
    QWidget* field = nullptr;
    int span = 1;
};

enum class CaptionAt { Above, Left };

// The form's captions with their fields, each caption above its field or at
// its left.
inline void captionedFields(QGridLayout* grid, QWidget* parent, CaptionAt at, std::initializer_list<CaptionedField> fields)
{
    for (const CaptionedField& f : fields) {
        grid->addWidget(new QLabel(f.caption, parent), f.row, f.column);
        if (!f.field)
            continue;
        if (at == CaptionAt::Above)
            grid->addWidget(f.field, f.row + 1, f.column, 1, f.span);
        else
            grid->addWidget(f.field, f.row, f.column + 1, 1, f.span);
    }
}

// Runs a screen's save; a refusal shows its message and gives false.
template <class Save>
bool savedOrShown(Save save)
{
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
}

// The screen's title label at the top ("lblTitulo"), the window's caption
// being the product's.
inline QLabel* titleLabel(QWidget* parent, const QString& title)
{
    auto* l = new QLabel(title, parent);
    l->setObjectName(QStringLiteral("lblTitulo"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    return l;
}

// A named box; with a length it takes at most that many characters.
inline QLineEdit* namedEdit(QWidget* parent, const QString& name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A box that turns what is typed into capitals.
inline QLineEdit* upperEdit(QWidget* parent, const QString& name, int maxLength = 0)
{
    QLineEdit* e = namedEdit(parent, name, maxLength);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

// A filter's check boxes, each made under its caption.
inline void checkBoxes(QWidget* parent, std::initializer_list<std::pair<QCheckBox**, QString>> boxes)
{
    for (const auto& [box, caption] : boxes)
        *box = new QCheckBox(caption, parent);
}

// A list's keys on its grid: a key press of one of them runs `action`
// with it; true when it did.
// A list ordered by a column's title: the previous sort column's title
// turns blue, the new one's red.
inline void paintSortTitle(QTableWidget* grid, int previous, int current)
{
    if (QTableWidgetItem* p = grid->horizontalHeaderItem(previous))
        p->setForeground(QColor(Qt::blue));
    if (QTableWidgetItem* c = grid->horizontalHeaderItem(current))
        c->setForeground(QColor(Qt::red));
}

inline bool listKey(QObject* watched, const QTableWidget* grid, QEvent* event, const QList<int>& keys,
                    const std::function<void(int key)>& action)
{
    if (watched != grid || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!keys.contains(key))
        return false;
    action(key);
    return true;
}

// A date box (dd/mm/yyyy) holding the text.
inline QLineEdit* dateBox(QWidget* parent, const QString& name, const QString& text)
{
    QLineEdit* e = namedEdit(parent, name);
    inputboxes::date(e);
    e->setText(text);
    return e;
}

// The date boxes of a filter: a box left with a text that is not a date
// says "Data Inválida!!!" and takes the cursor back.
class LeftDateCheck : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && event->type() == QEvent::FocusOut && box->isEnabled() && box->window()->isVisible()) {
            const QString text = inputboxes::dateText(box);
            if (!text.isEmpty() && !inputboxes::dateOf(text).isValid()) {
                prompts::warning(QStringLiteral("Data Inválida!!!"));
                box->setFocus();
            }
        }
        return false;
    }
};
inline void checkDatesOnLeaving(QWidget* screen, std::initializer_list<QLineEdit*> boxes)
{
    auto* check = new LeftDateCheck(screen);
    for (QLineEdit* b : boxes)
        b->installEventFilter(check);
}

// The day box of a search: Enter with a text that is not a day says "Data
// Inválida !!!" and selects it, staying; an empty box (any day) or a day
// moves on.
class SearchDayEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const QString text = inputboxes::dateText(box);
        if (!text.isEmpty() && !inputboxes::dateOf(text).isValid()) {
            prompts::warning(QStringLiteral("Data Inválida !!!"));
            box->setFocus();
            box->selectAll();
        } else {
            formkeys::focusNext(box->window());
        }
        return true;
    }
};
inline void searchDay(QLineEdit* box)
{
    formkeys::keepOnEnter(box);
    box->installEventFilter(new SearchDayEnter(box));
}

// A grid of whole rows under the titles, read-only unless told otherwise.
inline QTableWidget* listTable(QWidget* parent, const QString& name, const QStringList& titles, bool readOnly = true)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    if (readOnly)
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A lookup box over (key, caption) rows, an empty entry first; the chosen
// key is kept when it is still there.
inline void fillCombo(QComboBox* box, TNucleo& nucleo, const QString& sql)
{
    const QString keep = box->currentData().toString();
    box->clear();
    box->addItem(QString(), QString());
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(), sql))
        box->addItem(r.value(1).toString(), r.value(0).toString());
    const int i = box->findData(keep);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// Chooses the entry of the key (the empty one when it is missing).
inline void chooseData(QComboBox* box, const QString& key)
{
    const int i = box->findData(key);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// A file of the working files' folder ("Temp" of the data folder).
inline QString tempFile(const QString& name)
{
    return QDir(apppaths::workFolder()).filePath(name);
}

inline bool isEnterKey(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<const QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

} // namespace stockui
