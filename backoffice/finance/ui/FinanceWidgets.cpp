/*
 * Supplies the widgets, grids and window bases that the finance screens are put together from.
 * ListWindow ties a SelectionGrid to list rules: keys, title clicks and row changes go to the
 * rules, and fillRows redraws the grid with signals blocked so that the redraw doesn't feed back
 * into them. The free functions build boxes, buttons and layouts, and translate between combo box
 * entries and string keys. Small event filters and signal handlers add behaviour on entering or
 * leaving a field, and they are parented to or tied to the box they watch, so they end with it.
 */
#include "backoffice/finance/ui/FinanceWidgets.h"

#include "backoffice/finance/TdmFinanceiro.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/finance/payables/PayablesList.h"
#include "backoffice/registers/ui/BoxBehaviour.h"
#include "core/TNucleo.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"
#include "report/Bands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace finui {

// A read-only grid that remembers in which order its rows were selected, which Qt's selection
// model does not keep.
SelectionGrid::SelectionGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStyleSheet(u"QTableWidget::item:selected { color: white; }"_s);
    verticalHeader()->hide();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionGrid::track);
}

// Keeps m_order in step with the selection. Example: selecting rows 4, 1 and 3 one at a time gives
// 4, 1, 3; deselecting 1 leaves 4, 3, and selecting it again puts it last.
void SelectionGrid::track(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The selection arrives cell by cell, so the row is dropped only when it is no longer selected
    // as a whole.
    for (const QModelIndex& i : deselected.indexes())
        if (!selectionModel()->isRowSelected(i.row(), QModelIndex()))
            m_order.removeAll(i.row());
    // A selected row brings one index for each column; the contains test keeps it to a single
    // entry.
    for (const QModelIndex& i : selected.indexes())
        if (!m_order.contains(i.row()))
            m_order << i.row();
}

// Selects the rows one by one on purpose: each call raises its own selectionChanged, and track
// appends the row. One combined selection would lose the given order. A row listed twice stays at
// its first place.
void SelectionGrid::selectInOrder(const QList<int>& rows)
{
    clearSelection();
    m_order.clear();
    for (int r : rows)
        selectionModel()->select(model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SelectionGrid::clearOrder()
{
    // With the model blocked, track isn't called, so the order has to be emptied by hand here.
    // Other listeners to the selection hear nothing either.
    const QSignalBlocker block(selectionModel());
    clearSelection();
    m_order.clear();
}

ListWindow::ListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QStringList& columns,
                       const QList<int>& widths, const QStringList& help, QWidget* parent)
    : FirstShowDialog(parent), m_nucleo(nucleo)
{
    setObjectName(objectName);
    setWindowTitle(finance::Caption());
    resize(1200, 600);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = heading(title);
    layout->addWidget(lblTitulo);
    grid = new SelectionGrid;
    grid->setColumnCount(int(columns.size()));
    grid->setHorizontalHeaderLabels(columns);
    // A width of 0, or a list shorter than the columns, leaves the default width; surplus widths
    // are ignored.
    for (int c = 0; c < widths.size() && c < columns.size(); ++c)
        if (widths.at(c) > 0)
            grid->setColumnWidth(c, widths.at(c));
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { titleClicked(column); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { currentChanged(row); });
    layout->addWidget(grid, 1);
    auto* hints = new QGridLayout;
    // Hints fill two rows downwards and then move right: hint 0 is top left, 1 below it, 2 at the
    // top of the next column.
    for (int i = 0; i < help.size(); ++i)
        hints->addWidget(new QLabel(help.at(i)), i % 2, i / 2);
    auto* foot = new QHBoxLayout;
    foot->addLayout(hints);
    foot->addStretch(1);
    layout->addLayout(foot);
    lblFiltro = new QLabel;
    lblTotal = new QLabel;
    lblTotal->setStyleSheet(u"color: red;"_s);
    auto* indicators = new QHBoxLayout;
    indicators->addStretch(1);
    indicators->addWidget(lblFiltro);
    indicators->addSpacing(24);
    indicators->addWidget(lblTotal);
    layout->addLayout(indicators);
    StatusBar1 = formStatusBar(m_nucleo, layout, this);
}

// the grid, freed after the list's own part, reports nothing to it
ListWindow::~ListWindow()
{
    // The header is a sender of its own, so the grid's disconnect doesn't cover it and it gets a
    // second one.
    grid->disconnect(this);
    grid->horizontalHeader()->disconnect(this);
}

// Called by FirstShowDialog at the first show, so the list is read when the window appears and not
// while it is being built.
void ListWindow::opened()
{
    m_rules.open(today());
    showRows();
}

void ListWindow::reload()
{
    m_rules.reload();
    showRows();
}

void ListWindow::titleClicked(int column)
{
    // The rules sort the rows and the grid is redrawn from them; Qt's own sorting is not used, so
    // grid row numbers keep matching the rules' rows.
    m_rules.sort(column);
    showRows();
}

// Keeps the rules' current row equal to the grid's. The row is -1 when the grid has no current
// cell.
void ListWindow::currentChanged(int row) { m_rules.setCurrent(row); }

QDate ListWindow::today() const { return serverToday(m_nucleo); }

// Passes on the rows in the order they were selected, not from top to bottom, together with the
// current row.
QList<int> ListWindow::work(int current, int rowCount) const { return finance::WorkRows(grid->selectionOrder(), current, rowCount); }

// Replaces the whole content of the grid. A negative current row sets no current cell.
void ListWindow::fillRows(const QList<QSqlRecord>& rows, const QList<GridColumn>& columns,
                          const std::function<QColor(const QSqlRecord&)>& colour, int current, int sortedColumn, bool filterOn)
{
    // Clearing and refilling move the current cell; without this block currentChanged would
    // overwrite the rules' current row halfway through the redraw.
    const QSignalBlocker block(grid);
    // The remembered order holds row numbers of the old content, which would point at other
    // records after the refill.
    grid->clearOrder();
    grid->clearContents();
    fillGrid(grid, rows, columns, colour);
    // NoUpdate moves the current cell without selecting its row, so the selection order stays
    // empty after a redraw.
    if (current >= 0)
        grid->setCurrentCell(current, 0, QItemSelectionModel::NoUpdate);
    showIndicators(sortedColumn, int(rows.size()), filterOn);
}

void ListWindow::showIndicators(int sortedColumn, int rowCount, bool filterOn)
{
    // The sorted column's title is red and the others are blue; an index outside the grid, such as
    // -1, leaves them all blue.
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->horizontalHeaderItem(c)->setForeground(c == sortedColumn ? Qt::red : Qt::blue);
    lblTotal->setText(u"Total: "_s + report::formatMask(qint64(rowCount), u"###,###,##0"));
    lblFiltro->setText(payables::FilterText(filterOn));
    lblFiltro->setStyleSheet(filterOn ? u"color: red;"_s : u"color: blue;"_s);
    // Applies the labels' new sizes at once instead of at the next pass of the event loop.
    layout()->activate();
    // The command keys are caught by a filter on the grid, so it needs the focus back after each
    // redraw.
    grid->setFocus();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        // Insert, Delete, Escape and F2 to F12 go to command and are swallowed. Escape therefore
        // doesn't close the window unless command does so. F1 and the other keys keep their normal
        // effect.
        if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Escape || (key >= Qt::Key_F2 && key <= Qt::Key_F12)) {
            command(key, k->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FirstShowDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    // Set before opened() runs, so a further show event raised during it doesn't start the opening
    // again.
    m_opened = true;
    opened();
}

void SettlementWindow::addOkCancel(QBoxLayout* layout)
{
    cmdok = button(QStringLiteral("&OK"));
    cmdcancel = button(QStringLiteral("&CANCELAR"));
    // The confirm button stays disabled until the window enables it; the other button rejects the
    // dialog.
    cmdok->setEnabled(false);
    addConfirmAndClose(this, layout, cmdok, cmdcancel, [this] { ok(); });
}

FilterWindow::FilterWindow(finance::ListFilter& rules, QWidget* parent) : QDialog(parent), m_filter(rules) {}

// Must run before a date can be ticked, because dateTicked uses all three stored members. A second
// call would connect the boxes twice.
void FilterWindow::watchDates(const QList<QCheckBox*>& dates, QLineEdit* start, QLineEdit* end)
{
    m_dates = dates;
    m_start = start;
    m_end = end;
    for (QCheckBox* box : dates)
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) { dateTicked(box, on); });
}

// Makes each group usable only while its own box is ticked. It reads the present state, so it also
// suits a window that has just been filled.
void FilterWindow::enableGroups()
{
    for (const auto& [group, box] : groups())
        group->setEnabled(box->isChecked());
}

// Lets at most one date be chosen, with none also allowed, which an exclusive button group would
// not permit.
void FilterWindow::dateTicked(QCheckBox* box, bool on)
{
    if (on) {
        // The others are unticked with their signals blocked, so this method isn't entered again
        // for them and the period set below isn't undone.
        untickOthers(box, m_dates);
        const auto [start, end] = storedPeriod();
        m_start->setText(start);
        m_end->setText(end);
        periodTicked(true);
        return;
    }
    // While another date is still ticked the period belongs to that one and must stay.
    if (std::any_of(m_dates.begin(), m_dates.end(), [](const QCheckBox* b) { return b->isChecked(); }))
        return;
    // With no date ticked the boxes go back to the open period, so the dates of the former choice
    // don't linger.
    m_start->setText(finance::ListFilter::OpenStart());
    m_end->setText(m_filter.OpenEnd());
    periodTicked(false);
}

PeriodDialog::PeriodDialog(const QString& objectName, const QString& headingText, const QString& firstCaption, QLineEdit* first,
                           const QString& secondCaption, QLineEdit* second, QWidget* parent)
    : QDialog(parent), edMI(first), edMF(second)
{
    setObjectName(objectName);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(headingText));
    auto* period = new QGroupBox(u"PERÍODO"_s);
    auto* form = new QFormLayout(period);
    // The boxes are made by the caller, which can pick their kind; adding them to the form makes
    // them children of the dialog, which then frees them.
    form->addRow(firstCaption, edMI);
    form->addRow(secondCaption, edMF);
    layout->addWidget(period);
    auto* buttons = new QHBoxLayout;
    btnSalvar = button(u"SALVAR"_s);
    btnCancelar = button(u"CANCELAR"_s);
    btnSalvar->setEnabled(false);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        // Set before accept, so whoever continues after the dialog closes already finds the
        // answer.
        m_confirmed = true;
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// A length of 0 or less means no limit beyond Qt's own.
QLineEdit* upperBox(int maxLength)
{
    auto* box = new QLineEdit;
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    boxes::caseAsTyped(box);
    return box;
}

namespace {

// The keys an amount box takes.
class AmountKeys : public QObject {
public:
    AmountKeys(QLineEdit* box, bool monthFirst) : QObject(box), m_monthFirst(monthFirst) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only a single printable character is judged; keys with a control character or no text go
        // straight to the box.
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;   // Backspace, Enter, arrows and the other keys with no text
        const QChar c = finance::AmountKey(t.at(0), m_monthFirst);
        // A null character from AmountKey means the key is refused, so it is swallowed without a
        // trace.
        if (c.isNull())
            return true;
        // AmountKey may answer with a different character than the one typed. That one is inserted
        // at the cursor, replacing a selection as typing would, and the original key is swallowed
        // so that only one of them appears.
        if (c != t.at(0)) {
            static_cast<QLineEdit*>(watched)->insert(QString(c));
            return true;
        }
        return false;
    }

private:
    bool m_monthFirst;
};

} // namespace

QLineEdit* amountBox(bool monthFirst)
{
    auto* box = new QLineEdit;
    box->setAlignment(Qt::AlignRight);
    // The filter has the box as its parent and needs no other owner.
    box->installEventFilter(new AmountKeys(box, monthFirst));
    return box;
}

QStatusBar* formStatusBar(TNucleo& nucleo, QBoxLayout* layout, QWidget* form)
{
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(bar);
    nucleoui::ShowFormInStatusBar(nucleo, bar, form);
    return bar;
}

QLineEdit* dateBox()
{
    auto* box = new QLineEdit;
    inputboxes::date(box);
    return box;
}

QString dateText(const QLineEdit* box) { return inputboxes::dateText(box); }

// Rebuilds the list with the key kept as string data, which is the form keyOf and setKey work
// with: a numeric key 7 is stored as "7".
void fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& text, bool withEmpty)
{
    // Listeners hear nothing of the rebuild, so a caller has to refresh whatever depends on the
    // choice.
    const QSignalBlocker block(box);
    box->clear();
    // The blank entry has an empty key and stands for no choice.
    if (withEmpty)
        box->addItem(QString(), QString());
    for (const QSqlRecord& r : rows)
        box->addItem(r.value(text).toString(), r.value(key).toString());
}

// Having no current entry and having the blank entry current give the same empty key, so callers
// need a single test.
QString keyOf(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentData().toString(); }

// An unknown key falls back to the blank first entry if there is one, else to no entry at all, so
// a stale choice is never left standing. Example: with the keys "", "1" and "2", asking for "9"
// selects index 0; with only "1" and "2" it gives -1.
void setKey(QComboBox* box, const QString& key)
{
    const int i = box->findData(key);
    box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 && box->itemData(0).toString().isEmpty() ? 0 : -1));
}

QString moneyText(const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.00"); }

// The type is tested first, because the cast is valid for key events only.
bool isKey(QEvent* e, int key) { return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key; }

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(QEvent* e) { return isKey(e, Qt::Key_Return) || isKey(e, Qt::Key_Enter); }

QPushButton* button(const QString& caption)
{
    auto* b = new QPushButton(caption);
    // Inside a QDialog push buttons are auto-default, and Enter in a text box would press one of
    // them. Here Enter is used to move between fields, so this is turned off.
    b->setAutoDefault(false);
    return b;
}

// Remembers the key, lets the caller change the register and refill the list, then selects the
// same key again. If that entry has gone, setKey falls back to blank. The box is the connection's
// context, so the click handler ends with it.
QPushButton* registerButton(QComboBox* box, std::function<void()> openAndRefill)
{
    QPushButton* dots = button(QStringLiteral("..."));
    // The button takes no focus, so clicking it doesn't count as leaving the box and sets off no
    // leaving check.
    dots->setFocusPolicy(Qt::NoFocus);
    QObject::connect(dots, &QPushButton::clicked, box, [box, openAndRefill = std::move(openAndRefill)] {
        const QString key = keyOf(box);
        openAndRefill();
        setKey(box, key);
        box->setFocus();
    });
    return dots;
}

// Chooses between two ways to an account: the picker when one is installed, otherwise the register
// window. finance is captured by reference and has to outlive the button. openRegister may be
// empty, but refill is called without a test and must be set.
QPushButton* chartAccountButton(TdmFinanceiro& finance, QComboBox* box, std::function<void()> openRegister,
                                std::function<void()> refill)
{
    QPushButton* dots = button(QStringLiteral("..."));
    dots->setFocusPolicy(Qt::NoFocus);
    QObject::connect(dots, &QPushButton::clicked, box,
                     [&finance, box, openRegister = std::move(openRegister), refill = std::move(refill)] {
                         QString key = keyOf(box);
                         if (TdmFinanceiro::chartAccountPicker()) {
                             finance.ShowChartAccountPicker();
                             const QString picked = finance.GetSelectedChartAccountCode();
                             // A picker closed without a choice returns an empty code, and the
                             // former key then stays.
                             if (!picked.isEmpty())
                                 key = picked;
                         } else if (openRegister) {
                             openRegister();
                         }
                         // The refill comes before setKey, because the picked account can only be
                         // found once it is in the list.
                         refill();
                         setKey(box, key);
                         box->setFocus();
                     });
    return dots;
}

QTableWidgetItem* cell(const QString& text, bool right)
{
    auto* i = new QTableWidgetItem(text);
    i->setTextAlignment(right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return i;
}

QTableWidget* readOnlyGrid(const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

QDate serverToday(TNucleo& nucleo)
{
    const QDate d = nucleo.GetServerDate();
    // The workstation's date is only a fallback for when the server gives no valid one.
    return d.isValid() ? d : QDate::currentDate();
}

QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(u"color: red; font-weight: bold; font-size: 13pt;"_s);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void show(QDialog& dialog) { pickers::shower()(dialog); }

void fillGrid(QTableWidget* grid, const QList<QSqlRecord>& rows, const QList<GridColumn>& columns,
              const std::function<QColor(const QSqlRecord&)>& colour)
{
    grid->setRowCount(int(rows.size()));
    const QIcon check = grid->style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        // Without a colour function the rows are black; the colour is worked out once per record
        // and used for all its cells.
        const QColor foreground = colour ? colour(row) : QColor(Qt::black);
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = row.value(columns.at(c).field);
            QTableWidgetItem* item = nullptr;
            switch (columns.at(c).cell) {
            case Cell::Tick:
                item = cell(QString());
                // NULL converts to 0 and so shows no tick, like a stored 0.
                if (v.toInt() != 0)
                    item->setIcon(check);
                break;
            case Cell::Date: item = cell(finance::ShortDate(v)); break;
            case Cell::Money: item = cell(moneyText(v), true); break;
            case Cell::Right: item = cell(v.toString(), true); break;
            case Cell::Text: item = cell(v.toString()); break;
            }
            item->setForeground(foreground);
            grid->setItem(r, c, item);
        }
    }
}

QColor StateColour(bool settled, bool overdue)
{
    // Settled is tested first, so a record that is both settled and overdue shows green.
    return settled ? QColor(0, 128, 0) : overdue ? QColor(Qt::red) : QColor(Qt::black);
}

void addButtons(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void addConfirmAndClose(QDialog* dialog, QBoxLayout* layout, QPushButton* confirm, QPushButton* close, std::function<void()> run)
{
    addButtons(layout, {confirm, close});
    QObject::connect(confirm, &QPushButton::clicked, dialog, std::move(run));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Places caption and widget side by side, so two pairs fill columns 0 to 3. row is the caller's
// counter and moves on by one, which lets calls simply follow each other.
void addLine(QGridLayout* grid, int& row, std::initializer_list<std::pair<QString, QWidget*>> cells)
{
    int column = 0;
    for (const auto& [caption, w] : cells) {
        grid->addWidget(new QLabel(caption), row, column++);
        grid->addWidget(w, row, column++);
    }
    ++row;
}

QGroupBox* tickGroup(const QList<std::pair<QCheckBox**, QString>>& boxes, int perRow)
{
    auto* tipo = new QGroupBox(u"TIPO"_s);
    auto* tl = new QGridLayout(tipo);
    // Creates each check box and stores it through the caller's pointer, so those pointers are
    // usable only after this call. perRow is a divisor and must be above 0. With 3 per row, box 4
    // lands in row 1, column 1.
    for (int i = 0; i < boxes.size(); ++i) {
        *boxes.at(i).first = new QCheckBox(boxes.at(i).second);
        tl->addWidget(*boxes.at(i).first, i / perRow, i % perRow);
    }
    return tipo;
}

QGroupBox* addGroup(QBoxLayout* layout, const QString& caption, std::initializer_list<std::pair<QString, QWidget*>> widgets)
{
    auto* g = new QGroupBox(caption);
    auto* gl = new QHBoxLayout(g);
    for (const auto& [label, w] : widgets) {
        // An empty caption adds no label, so the widget isn't indented by a blank one.
        if (!label.isEmpty())
            gl->addWidget(new QLabel(label));
        gl->addWidget(w);
    }
    layout->addWidget(g);
    return g;
}

void captionedBoxes(QBoxLayout* layout, std::initializer_list<std::pair<QString, QLineEdit*>> boxes, QObject* filter)
{
    auto* fields = new QHBoxLayout;
    for (const auto& [caption, box] : boxes) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        column->addWidget(box);
        fields->addLayout(column);
        // The filter is usually a window that treats certain keys in these boxes; it isn't owned
        // here.
        box->installEventFilter(filter);
    }
    layout->addLayout(fields);
}

void labelledCells(QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& cells, int columns)
{
    for (int i = 0; i < cells.size(); ++i) {
        // Each cell takes two grid columns. With two cells per line, cell 3 goes to row 1 with its
        // label in column 2 and its widget in column 3.
        grid->addWidget(new QLabel(cells.at(i).first), i / columns, (i % columns) * 2);
        grid->addWidget(cells.at(i).second, i / columns, (i % columns) * 2 + 1);
    }
}

// Keys for a list in which one row is chosen. A true result means the key is used up, and the
// caller's eventFilter should pass that on.
bool choiceKeys(QDialog* dialog, QTableWidget* grid, QObject* watched, QEvent* e, const std::function<bool(int row)>& choose)
{
    if (watched != grid)
        return false;
    if (isEnter(e)) {
        // choose gets -1 when no row is current, so it has to cope with that. If it refuses, Enter
        // closes the dialog as cancelled.
        if (choose(grid->currentRow()))
            dialog->accept();
        else
            dialog->reject();
        return true;
    }
    if (isKey(e, Qt::Key_Escape)) {
        dialog->reject();
        return true;
    }
    return false;
}

// Runs taken whenever editing ends, by Enter or by loss of focus.
void leaveChecked(QLineEdit* box, std::function<bool()> taken)
{
    // the box's Enter is its own: a refused text keeps the focus (its own
    // message said why), a good one moves on as every Enter does
    formkeys::keepOnEnter(box);
    // Both handlers share this flag. QLineEdit emits returnPressed before editingFinished, so the
    // second handler can tell an Enter from a plain loss of focus.
    auto entered = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::returnPressed, box, [entered] { *entered = true; });
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, entered, taken = std::move(taken)] {
        // Read and reset in one step, so an Enter that was refused isn't remembered the next time
        // the box is left.
        const bool byEnter = std::exchange(*entered, false);
        if (!taken()) {
            formkeys::focusField(box);
            return;
        }
        // After a loss of focus the user has already gone elsewhere, and taken may itself have
        // moved the focus; in both cases it must not be moved again.
        if (byEnter && QApplication::focusWidget() == box)
            formkeys::focusNext(box->window());
    });
}

void checkOnLeaving(QLineEdit* box, std::function<bool(const QString& text)> check)
{
    // The check gets the text as dateText returns it, not the raw content of the box.
    leaveChecked(box, [box, check = std::move(check)] { return check(dateText(box)); });
}

void untickOthers(QCheckBox* box, const QList<QCheckBox*>& group)
{
    for (QCheckBox* other : group)
        if (other != box) {
            // Blocked so that the unticked boxes don't run their own toggled handlers; anything
            // depending on them is left to the caller.
            const QSignalBlocker block(other);
            other->setChecked(false);
        }
}

void showAmounts(std::initializer_list<std::pair<QWidget*, Money>> amounts)
{
    for (const auto& [w, v] : amounts)
        w->setProperty("text", finance::AmountText(v));
}

void showTotals(std::initializer_list<std::pair<QWidget*, Money>> totals)
{
    // Totals carry thousands separators by this mask, while showAmounts uses AmountText, the form
    // that onEntering also puts into a box for editing.
    for (const auto& [w, v] : totals)
        w->setProperty("text", v.format(u"###,###,##0.00"));
}

namespace {

// On entry puts the amount in its editable form into the box and selects it, so typing replaces
// it. The value is asked for at that moment, not when the filter is made. Returning false leaves
// the box its own focus handling.
class EnteringFilter : public QObject {
public:
    EnteringFilter(QLineEdit* box, std::function<Money()> entered) : QObject(box), m_entered(std::move(entered)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->setText(finance::AmountText(m_entered()));
            box->selectAll();
        }
        return false;
    }

private:
    std::function<Money()> m_entered;
};

} // namespace

void onEntering(QLineEdit* box, std::function<Money()> entered) { box->installEventFilter(new EnteringFilter(box, std::move(entered))); }

namespace {

// Runs a check when a combo box is really left, and takes the focus back if the check fails.
class LeavingFilter : public QObject {
public:
    LeavingFilter(QComboBox* box, QWidget* except, std::function<bool()> left) : QObject(box), m_except(except), m_left(std::move(left)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::FocusOut)
            return false;
        auto* box = static_cast<QComboBox*>(watched);
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening a popup, switching to another window or closing this one also takes the focus
        // away, but the user hasn't finished with the field.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !box->window()->isVisible())
            return false;
        QWidget* next = QApplication::focusWidget();
        // The excepted widget can be reached without the check, so a refused value doesn't bar the
        // way to it.
        if (m_except && next == m_except)
            return false;
        if (formkeys::leftForItsDropDown(box))
            return false;
        if (!m_left())
            box->setFocus();
        // The focus event always goes on to the combo box, whatever the check said.
        return false;
    }

private:
    // Compared by address and never dereferenced; null means no exception.
    QWidget* m_except;
    std::function<bool()> m_left;
};

} // namespace

void onLeaving(QComboBox* box, QWidget* except, std::function<bool()> left)
{
    box->installEventFilter(new LeavingFilter(box, except, std::move(left)));
}

QVBoxLayout* dialogFrame(QDialog* dialog, const QString& objectName, const QString& headingText)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading(headingText));
    return layout;
}

// Keeps a reference to the opener and looks at it only when run. An opener assigned later is
// therefore used and an empty one does nothing, but the function object itself must outlive the
// result.
std::function<void()> opening(const std::function<void(int screen)>& opener, int screen)
{
    return [&opener, screen] {
        if (opener)
            opener(screen);
    };
}

// Counterpart of readTicks: the same list of pairs serves both directions, so a box added to it is
// loaded and stored alike. The bools are reached through pointers and must still exist at each
// call.
void showTicks(const QList<std::pair<QCheckBox*, bool*>>& ticks)
{
    for (const auto& [box, on] : ticks)
        box->setChecked(*on);
}

void readTicks(const QList<std::pair<QCheckBox*, bool*>>& ticks)
{
    for (const auto& [box, on] : ticks)
        *on = box->isChecked();
}

// A name that isn't in the list leaves the focus where it is.
void focusField(const QList<std::pair<QString, QWidget*>>& fields, const QString& field)
{
    for (const auto& [name, w] : fields)
        if (name == field)
            w->setFocus();
}


} // namespace finui
