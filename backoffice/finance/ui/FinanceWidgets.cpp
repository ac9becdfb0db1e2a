#include "backoffice/finance/ui/FinanceWidgets.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/BoxBehaviour.h"
#include "core/ui/InputBoxes.h"
#include "report/ui/ReportPrinter.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace finui {

SelectionGrid::SelectionGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStyleSheet(u"QTableWidget::item:selected { color: white; }"_s);
    verticalHeader()->hide();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionGrid::track);
}

void SelectionGrid::track(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (const QModelIndex& i : deselected.indexes())
        if (!selectionModel()->isRowSelected(i.row(), QModelIndex()))
            m_order.removeAll(i.row());
    for (const QModelIndex& i : selected.indexes())
        if (!m_order.contains(i.row()))
            m_order << i.row();
}

void SelectionGrid::selectInOrder(const QList<int>& rows)
{
    clearSelection();
    m_order.clear();
    for (int r : rows)
        selectionModel()->select(model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SelectionGrid::clearOrder()
{
    const QSignalBlocker block(selectionModel());
    clearSelection();
    m_order.clear();
}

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
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;   // Backspace, Enter, arrows and the other keys with no text
        const QChar c = finance::AmountKey(t.at(0), m_monthFirst);
        if (c.isNull())
            return true;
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
    box->installEventFilter(new AmountKeys(box, monthFirst));
    return box;
}

QLineEdit* dateBox()
{
    auto* box = new QLineEdit;
    inputboxes::date(box);
    return box;
}

QString dateText(const QLineEdit* box) { return inputboxes::dateText(box); }

void fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& key, const QString& text, bool withEmpty)
{
    const QSignalBlocker block(box);
    box->clear();
    if (withEmpty)
        box->addItem(QString(), QString());
    for (const QSqlRecord& r : rows)
        box->addItem(r.value(text).toString(), r.value(key).toString());
}

QString keyOf(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentData().toString(); }

void setKey(QComboBox* box, const QString& key)
{
    const int i = box->findData(key);
    box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 && box->itemData(0).toString().isEmpty() ? 0 : -1));
}

QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(u"color: red; font-weight: bold; font-size: 13pt;"_s);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void show(QDialog& dialog) { pickers::shower()(dialog); }

void preview(QWidget* parent, const report::Document& doc, const QString& objectName)
{
    QString printer;
    pickers::SelectPrinter(parent, &printer);
    reportui::ReportPreview p(doc, parent);
    p.setObjectName(objectName);
    p.setPrinterName(printer);
    pickers::shower()(p);
}

} // namespace finui
