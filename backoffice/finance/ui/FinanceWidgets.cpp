#include "backoffice/finance/ui/FinanceWidgets.h"

#include "backoffice/finance/TdmFinanceiro.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/finance/payables/PayablesList.h"
#include "backoffice/registers/ui/BoxBehaviour.h"
#include "core/TNucleo.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"
#include "report/Bands.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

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

ListWindow::ListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QStringList& columns,
                       const QList<int>& widths, const QStringList& help, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo)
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
    for (int c = 0; c < widths.size() && c < columns.size(); ++c)
        if (widths.at(c) > 0)
            grid->setColumnWidth(c, widths.at(c));
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { titleClicked(column); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { currentChanged(row); });
    layout->addWidget(grid, 1);
    auto* hints = new QGridLayout;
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
    StatusBar1 = new QStatusBar;
    layout->addWidget(StatusBar1);
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
}

void ListWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    opened();
}

QDate ListWindow::today() const { return serverToday(m_nucleo); }

QList<int> ListWindow::work(int current, int rowCount) const { return finance::WorkRows(grid->selectionOrder(), current, rowCount); }

void ListWindow::showIndicators(int sortedColumn, int rowCount, bool filterOn)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->horizontalHeaderItem(c)->setForeground(c == sortedColumn ? Qt::red : Qt::blue);
    lblTotal->setText(u"Total: "_s + report::formatMask(qint64(rowCount), u"###,###,##0"));
    lblFiltro->setText(payables::FilterText(filterOn));
    lblFiltro->setStyleSheet(filterOn ? u"color: red;"_s : u"color: blue;"_s);
    layout()->activate();
    grid->setFocus();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Escape || (key >= Qt::Key_F2 && key <= Qt::Key_F12)) {
            command(key, k->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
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

QString moneyText(const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.00"); }

bool isKey(QEvent* e, int key) { return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key; }

bool isEnter(QEvent* e) { return isKey(e, Qt::Key_Return) || isKey(e, Qt::Key_Enter); }

QPushButton* button(const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    return b;
}

QPushButton* registerButton(QComboBox* box, std::function<void()> openAndRefill)
{
    QPushButton* dots = button(QStringLiteral("..."));
    dots->setFocusPolicy(Qt::NoFocus);
    QObject::connect(dots, &QPushButton::clicked, box, [box, openAndRefill = std::move(openAndRefill)] {
        const QString key = keyOf(box);
        openAndRefill();
        setKey(box, key);
        box->setFocus();
    });
    return dots;
}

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
                             if (!picked.isEmpty())
                                 key = picked;
                         } else if (openRegister) {
                             openRegister();
                         }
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


} // namespace finui
