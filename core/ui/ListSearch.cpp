#include "core/ui/ListSearch.h"

#include "core/ui/AppFilter.h"
#include "core/TextFold.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace listsearch {

int findRow(const QAbstractItemModel* model, int column, int from, const QString& typed, const QModelIndex& parent)
{
    if (!model)
        return -1;
    const int rows = model->rowCount(parent);
    const QString wanted = textfold::fold(typed);
    if (rows <= 0 || wanted.isEmpty())
        return -1;
    from = std::clamp(from, 0, rows - 1);
    for (int k = 0; k < rows; ++k) {
        const int row = (from + k) % rows;
        const QString shown = model->index(row, column, parent).data(Qt::DisplayRole).toString();
        if (textfold::fold(shown).startsWith(wanted))
            return row;
    }
    return -1;
}

namespace {

const char* const kSearched = "listsearch.searched";

// The open list of a list box, or a grid or list that asked for it (a grid
// may give typed keys a meaning of its own).
bool searched(const QAbstractItemView* view)
{
    if (view->property(kSearched).toBool())
        return true;
    const QWidget* p = view->parentWidget();
    return p && p->inherits("QComboBoxPrivateContainer");
}

bool searchKey(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier)
        return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

class SearchFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!searchKey(k))
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != QApplication::focusWidget())
            return false;
        // a blank opens a list or ticks a row unless a search goes on
        if (k->key() == Qt::Key_Space && !searching(w))
            return false;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() || !combo->model())
                return false;
            const int row = next(w, combo->model(), combo->modelColumn(), combo->currentIndex(), k->text(), combo->rootModelIndex());
            if (row >= 0 && row != combo->currentIndex()) {
                combo->setCurrentIndex(row);
                emit combo->activated(row);
                emit combo->textActivated(combo->itemText(row));
            }
            return true;
        }
        auto* view = qobject_cast<QAbstractItemView*>(w);
        // (a cell being edited has the focus in its editor, not here)
        if (!view || !view->model() || (view->editTriggers() & QAbstractItemView::AnyKeyPressed) || !searched(view))
            return false;
        const QModelIndex current = view->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const int row = next(w, view->model(), column, current.isValid() ? current.row() : 0, k->text(), view->rootIndex());
        if (row >= 0)
            view->setCurrentIndex(view->model()->index(row, column, view->rootIndex()));
        return true;
    }

private:
    bool searching(const QWidget* w) const
    {
        return m_widget == w && m_clock.isValid() && m_clock.elapsed() <= QApplication::keyboardInputInterval();
    }

    // The search typed so far in this widget: the key joins it when it came
    // within the keyboard's interval, else starts a new one. A key typed
    // again alone goes on to the next row that starts with it.
    int next(QWidget* w, const QAbstractItemModel* model, int column, int current, const QString& key, const QModelIndex& parent)
    {
        const bool joins = searching(w);
        m_widget = w;
        m_clock.start();
        const QString before = joins ? m_typed : QString();
        m_typed = before + key;
        const bool repeated = before.size() == 1 && textfold::fold(before) == textfold::fold(key);
        if (!joins || repeated) {
            if (repeated)
                m_typed = key;
            // from the row after the current one, so a repeated letter moves on
            const int row = findRow(model, column, current + 1, m_typed, parent);
            return row;
        }
        return findRow(model, column, std::max(current, 0), m_typed, parent);
    }

    QPointer<QWidget> m_widget;
    QElapsedTimer m_clock;
    QString m_typed;
};

} // namespace

void searchAsTyped(QAbstractItemView* view)
{
    if (view)
        view->setProperty(kSearched, true);
}

void install()
{
    coreui::installAppFilterOnce<SearchFilter>();
}

} // namespace listsearch
