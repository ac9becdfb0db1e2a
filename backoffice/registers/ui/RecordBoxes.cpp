/*
 * Moves a register's values between its record editor and its widgets, and builds the line boxes,
 * pick lists, grids and search page such registers use. The boxes are added first; show then
 * writes the record into them and remembers what each one holds, and collect writes them back. The
 * remembered values are what changedSinceShown compares with. Each box is handled by its widget
 * type, tested in turn, so a new kind of widget needs a branch in show, collect and valueOf alike.
 */
#include "backoffice/registers/ui/RecordBoxes.h"

#include "backoffice/registers/ui/FamilyForm.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/TextBoxGuard.h"

#include <QCheckBox>
#include <QRegularExpressionValidator>
#include <QFocusEvent>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QLineEdit>
#include <QPlainTextEdit>

void RecordBoxes::add(const QString& column, QWidget* box)
{
    // The hash has no order of its own; this list keeps the order of adding, which firstEditable
    // follows when it looks for the box to start in.
    m_columns << column;
    m_boxes.insert(column, box);
}

void RecordBoxes::limit(const regfamily::RecordEditor& record) const
{
    // Set once and not cleared, so a box added after the first show gets no width, caption or
    // validator from here.
    m_limited = true;
    using K = regfamily::Field::Kind;
    for (const regfamily::Field& f : record.fields()) {
        // a document, a number or an amount is typed with the marks its
        // column does not keep: only a text is stored as typed
        const bool asTyped = f.kind == K::Text || f.kind == K::Upper || f.kind == K::Lower || f.kind == K::Number;
        // Field and box names are matched without regard to case here, while the lookups by
        // m_columns use the name exactly as it was added.
        for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
            if (it.key().compare(f.column, Qt::CaseInsensitive) == 0) {
                coreui::limitBox(it.value(), asTyped ? f.width : 0, f.caption);
                // an amount is shown as money and refused when it is none
                if (auto* e = qobject_cast<QLineEdit*>(it.value()); e && f.kind == K::Money)
                    inputboxes::amount(e, 2);
                // a number that is no amount takes its digits only
                if (auto* e = qobject_cast<QLineEdit*>(it.value()); e && f.kind == K::Number)
                    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            }
    }
}

void RecordBoxes::show(const regfamily::RecordEditor& record) const
{
    if (!m_limited)
        limit(record);
    for (const QString& c : m_columns) {
        QWidget* w = m_boxes.value(c);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            inputboxes::show(e, record.text(c));   // a masked box shows the stored digits in its mask
        else if (auto* l = qobject_cast<QComboBox*>(w))
            select(l, record.text(c));
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            b->setChecked(record.flag(c));
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setPlainText(record.text(c));
        // The value is read back from the box, not taken from the record, so a change of form made
        // by a mask or the money format does not count as typing.
        m_shown.insert(c, valueOf(w));
    }
}

void RecordBoxes::collect(regfamily::RecordEditor& record) const
{
    // A box that has been destroyed reads as null through its QPointer and matches no branch, so
    // the record keeps its value for that column.
    for (const QString& c : m_columns) {
        QWidget* w = m_boxes.value(c);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            record.set(c, inputboxes::stored(e));
        else if (auto* l = qobject_cast<QComboBox*>(w))
            record.set(c, key(l));
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            record.set(c, b->isChecked());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            record.set(c, p->toPlainText());
    }
}

void RecordBoxes::setEditable(bool on) const
{
    for (const QString& c : m_columns) {
        QWidget* w = m_boxes.value(c);
        // Text boxes turn read-only instead of disabled, so their text can still be selected and
        // copied; the other kinds have no such state and are disabled.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(!on);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setReadOnly(!on);
        else if (w)
            w->setEnabled(on);
    }
}

QWidget* RecordBoxes::firstEditable() const
{
    for (const QString& c : m_columns) {
        QWidget* w = m_boxes.value(c);
        // Tab focus is required, so a box that can only be clicked into is passed over. Read-only
        // text boxes are still enabled and need the separate tests below.
        if (!w || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly())
            continue;
        if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && p->isReadOnly())
            continue;
        return w;
    }
    return nullptr;
}

QVariant RecordBoxes::valueOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<const QComboBox*>(w))
        return key(l);
    if (auto* b = qobject_cast<const QCheckBox*>(w))
        return b->isChecked();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    return QVariant();
}

bool RecordBoxes::changedSinceShown() const
{
    // Compares present values, not keystrokes: text typed and then restored counts as unchanged.
    // The answer has meaning only after show has filled m_shown.
    for (const QString& c : m_columns)
        if (QWidget* w = m_boxes.value(c); w && valueOf(w) != m_shown.value(c))
            return true;
    return false;
}

void RecordBoxes::focus(const QString& column) const
{
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0 && it.value())
            formkeys::focusField(it.value());   // its page shown, its text selected
}

void RecordBoxes::fill(QComboBox* list, const QList<QSqlRecord>& rows, const QString& keyField, const QString& textField)
{
    // The chosen key survives the refill. With "7" chosen and new rows "1" and "2", select appends
    // "7" again and the list ends as blank, 1, 2, 7.
    const QString keep = key(list);
    // Clearing and adding move the current index; blocked signals keep listeners from taking those
    // steps for a user's choice.
    list->blockSignals(true);
    list->clear();
    list->addItem(QString(), QString());
    for (const QSqlRecord& r : rows)
        list->addItem(r.value(textField).toString(), r.value(keyField).toString());
    select(list, keep);
    list->blockSignals(false);
}

QString RecordBoxes::key(const QComboBox* list)
{
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
}

void RecordBoxes::select(QComboBox* list, const QString& key)
{
    // An empty key takes item 0, which fill keeps blank; a list filled in another way needs its
    // blank item first too. An unknown key "9" in a list of three items is appended and chosen at
    // index 3.
    int i = key.isEmpty() ? 0 : list->findData(key);
    if (i < 0) {
        // a stored key the list lacks stays as it is, so a save keeps it
        list->addItem(key, key);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
}

QLineEdit* lineBox(QWidget* parent, const char* name, int maxLength, bool upper)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Zero or less leaves QLineEdit's own limit in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (upper)
        FamilyForm::upperCase(e);
    return e;
}

QComboBox* pickBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QTableWidget* resultGrid(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void showRows(QTableWidget* grid, const QList<QSqlRecord>& rows, const QStringList& columns)
{
    grid->setRowCount(int(rows.size()));
    // Cells are matched by position, so the columns must be named in the order of the grid's
    // headers. The grid owns its items and deletes those replaced here.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < columns.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(rows.at(i).value(columns.at(c)).toString()));
}

SearchPage searchPage(QWidget* parent, const QString& title, const QStringList& options, bool firstChosen)
{
    SearchPage p;
    p.page = new QWidget(parent);
    // a search, no part of the record: Enter does not walk into it
    formkeys::outsideTheRecord(p.page);
    auto* layout = new QVBoxLayout(p.page);
    p.text = lineBox(p.page, "txtpesq", 0);
    p.text->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffc0; }"));
    // Enter runs the search: the focus stays in the box
    formkeys::keepOnEnter(p.text);
    layout->addWidget(p.text);
    auto* group = new QGroupBox(title, p.page);
    auto* row = new QHBoxLayout(group);
    p.by = new QButtonGroup(p.page);
    int id = 0;
    for (const QString& option : options) {
        auto* r = new QRadioButton(option, group);
        // The ids count from 0 in the order of the options, so the group's checkedId is the index
        // of the chosen option, or -1 while none is chosen.
        p.by->addButton(r, id++);
        row->addWidget(r);
    }
    // With an empty option list there is no button 0, hence the second test.
    if (firstChosen && p.by->button(0))
        p.by->button(0)->setChecked(true);
    layout->addWidget(group);
    p.grid = resultGrid(p.page, "gridPesquisa", {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia")});
    layout->addWidget(p.grid, 1);
    return p;
}

namespace {

// Event filter that runs a job when the watched control loses the focus. It passes the event on to
// the base filter, so the control still handles its own focus loss, after the job.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QObject* parent, std::function<void()> job) : QObject(parent), m_job(std::move(job)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            // Switching to another window or opening a popup, such as a context menu, also takes
            // the focus, but the user has not moved on within the form.
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                m_job();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_job;
};

} // namespace

void onLeaving(QWidget* control, std::function<void()> job)
{
    // The control is the watcher's parent and deletes it. A second call adds another watcher, and
    // both jobs then run.
    control->installEventFilter(new LeaveWatcher(control, std::move(job)));
}
