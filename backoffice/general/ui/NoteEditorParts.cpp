#include "backoffice/general/ui/NoteEditorParts.h"

#include "core/ui/FormKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QSet>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace noteparts {

void AddLookup(QGridLayout* grid, QWidget* head, QObject* filter, int row, int col, int span, const QString& caption, QComboBox*& box,
               QPushButton*& more, const char* name)
{
    grid->addWidget(new QLabel(caption, head), row, col, 1, span);
    box = new QComboBox(head);
    box->setObjectName(QString::fromLatin1(name));
    box->installEventFilter(filter);
    more = new QPushButton(u"..."_s, head);
    more->setFixedWidth(28);
    more->setFocusPolicy(Qt::NoFocus);
    auto* line = new QHBoxLayout;
    line->addWidget(box, 1);
    line->addWidget(more);
    grid->addLayout(line, row + 1, col, 1, span);
}

void OpenRegister(const std::function<void(int screen)>& openScreen, int screen, QComboBox* box, const std::function<void()>& reload)
{
    if (!openScreen)
        return;
    QSet<QString> before;
    for (int i = 0; i < box->count(); ++i)
        before.insert(box->itemData(i).toString());
    openScreen(screen);
    reload();
    // the record registered comes back chosen in the box
    for (int i = 0; i < box->count(); ++i)
        if (!box->itemData(i).toString().isEmpty() && !before.contains(box->itemData(i).toString())) {
            box->setCurrentIndex(i);
            break;
        }
    // the note stays in front of the main window, the focus in its box
    formkeys::bringBack(box);
}

QGroupBox* FreightGroup(const QStringList& options, QWidget* parent, QButtonGroup* group)
{
    auto* freight = new QGroupBox(u"Frete por conta do:"_s, parent);
    auto* fl = new QHBoxLayout(freight);
    for (int i = 0; i < options.size(); ++i) {
        auto* r = new QRadioButton(options.at(i), freight);
        r->setFocusPolicy(Qt::NoFocus);
        group->addButton(r, i);
        fl->addWidget(r);
    }
    return freight;
}

void ShowFreight(QButtonGroup* group, int id)
{
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

bool BoxLeft(QComboBox* box, std::initializer_list<const QWidget*> besides)
{
    const QWidget* next = QApplication::focusWidget();
    const bool ownList = next && (next == box->view() || box->view()->isAncestorOf(next));
    return !ownList && std::find(besides.begin(), besides.end(), next) == besides.end();
}

std::optional<bool> RouteKeys(QObject* watched, QEvent* e, const EditorKeys& keys)
{
    if (e->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto* k = static_cast<const QKeyEvent*>(e);
    if (watched == keys.grid)
        return keys.gridKey(k);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    if (keys.amounts.contains(watched))
        keys.amountEntered();
    else if (keys.percentages.contains(watched))
        keys.percentageEntered();
    else if (!keys.entered || !keys.entered(watched))
        formkeys::focusNext(keys.window);
    return true;
}

void LineEditing::watch(QTableWidget* grid, QObject* context, const bool& filling, Hooks hooks)
{
    m_hooks = std::move(hooks);
    QObject::connect(grid, &QTableWidget::itemChanged, context, [this, &filling](QTableWidgetItem* item) {
        if (!filling && (!m_hooks.accept || m_hooks.accept(item)))
            m_row = item->row();
    });
    QObject::connect(grid, &QTableWidget::currentCellChanged, context, [this, grid, &filling](int row, int, int previous, int) {
        if (filling)
            return;
        if (edited() && row != previous)
            m_hooks.post();
        m_hooks.current(grid->currentRow());
    });
}

void LineEditing::postEdited()
{
    if (edited())
        m_hooks.post();
}

int LineEditing::take(qsizetype count)
{
    const int row = m_row;
    m_row = -1;
    return row < count ? row : -1;
}

} // namespace noteparts

ItemSearchPanel::ItemSearchPanel(QWidget* parent, QTableWidget* grid, int column, QList<Box> boxes, bool capitals)
    : QWidget(parent), m_grid(grid), m_column(column), m_boxes(std::move(boxes))
{
    setObjectName(u"pnlPesquisa"_s);
    auto* sl = new QHBoxLayout(this);
    for (const Box& b : m_boxes) {
        sl->addWidget(new QLabel(b.caption, this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(b.name));
        edit->setMaxLength(b.length);
        if (capitals)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) { edit->setText(t.toUpper()); });
        edit->installEventFilter(this);
        sl->addWidget(edit);
        m_edits << edit;
    }
    hide();
}

void ItemSearchPanel::start()
{
    for (QLineEdit* edit : m_edits)
        edit->clear();
    show();
    m_edits.first()->setFocus();
}

bool ItemSearchPanel::eventFilter(QObject* watched, QEvent* e)
{
    const int at = m_edits.indexOf(qobject_cast<QLineEdit*>(watched));
    if (at < 0 || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
        hide();
        m_grid->setFocus();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int row = m_boxes.at(at).find(m_edits.at(at)->text());
    if (row < 0)
        return true;   // the cursor stays in the box
    hide();
    m_grid->setCurrentCell(row, m_column);
    m_grid->setFocus();
    return true;
}
