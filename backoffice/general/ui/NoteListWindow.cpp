#include "backoffice/general/ui/NoteListWindow.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/ui/NucleoWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

} // namespace

NoteListWindow::NoteListWindow(TNucleo& nucleo, const QString& objectName, const QString& caption, const QString& title,
                               QList<Column> columns, const QStringList& help, const QString& gridStyle, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_columns(std::move(columns))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(title);
    lblTitulo->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(lblTitulo);
    m_grid = new QTableWidget(0, int(m_columns.size()));
    QStringList captions;
    for (const Column& c : m_columns)
        captions << QString::fromUtf8(c.caption);
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setStyleSheet(gridStyle + u"QTableWidget::item:selected { color: white; }"_s);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &NoteListWindow::sortBy);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { setCurrentRow(row); });
    layout->addWidget(m_grid, 1);
    for (const QString& line : help)
        m_hints << new QLabel(line);
    lblFiltro = new QLabel;
    auto* foot = new QHBoxLayout;
    auto* keys = new QVBoxLayout;
    for (int i = 0; i < std::min<qsizetype>(2, m_hints.size()); ++i)
        keys->addWidget(m_hints.at(i));
    foot->addLayout(keys, m_hints.size() > 2 ? 0 : 1);
    for (int i = 2; i < m_hints.size(); ++i)
        foot->addWidget(m_hints.at(i), 1);
    foot->addWidget(lblFiltro);
    layout->addLayout(foot);
    StatusBar1 = new QStatusBar;
    layout->addWidget(StatusBar1);
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
}

// the grid, freed after the list's own part, reports nothing to it
NoteListWindow::~NoteListWindow() { m_grid->disconnect(this); }

QDate NoteListWindow::today() const
{
    const QDate today = m_nucleo.GetServerDate();
    return today.isValid() ? today : QDate::currentDate();
}

void NoteListWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // each showing (not a restore from the task bar) starts over
    if (e->spontaneous())
        return;
    openRows(today());
    showRows();
    m_grid->setFocus();
}

void NoteListWindow::Reload()
{
    reloadRows();
    showRows();
}

void NoteListWindow::sortBy(int column)
{
    sortRows(column);
    showRows();
    m_grid->setFocus();
}

void NoteListWindow::showRows()
{
    const QSignalBlocker block(m_grid);
    const QList<QSqlRecord>& rows = listRows();
    m_grid->clearContents();
    m_grid->setRowCount(int(rows.size()));
    const QIcon cancelled = style()->standardIcon(QStyle::SP_DialogCancelButton);
    const QIcon confirmed = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const bool isCancelled = flag(row.value(u"Cancelado"_s));
        const bool isConfirmed = flag(row.value(u"Cupom"_s));
        // black for a confirmed note, red for a cancelled or a pending one
        const QColor colour = isConfirmed && !isCancelled ? QColor(Qt::black) : QColor(Qt::red);
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns.at(c);
            const QVariant v = row.value(QString::fromLatin1(column.field));
            auto* item = new QTableWidgetItem;
            switch (column.cell) {
            case Cell::Date: item->setText(db::toDate(v).toString(u"dd/MM/yyyy"_s)); break;
            case Cell::Amount:
                item->setText((v.isNull() ? Money() : Money::fromDb(v)).format(QStringView(column.format)));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Cell::Cancelled:
                if (isCancelled)
                    item->setIcon(cancelled);
                break;
            case Cell::Confirmed:
                if (isConfirmed)
                    item->setIcon(confirmed);
                break;
            case Cell::Centred:
                item->setText(v.toString());
                item->setTextAlignment(Qt::AlignCenter);
                break;
            case Cell::Text: item->setText(v.toString()); break;
            }
            item->setForeground(colour);
            m_grid->setItem(r, c, item);
        }
    }
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->horizontalHeaderItem(c)->setForeground(c == sortedColumn() ? Qt::red : Qt::blue);
    if (currentRow() >= 0)
        m_grid->setCurrentCell(currentRow(), 0);
    const bool on = filterOn();
    lblFiltro->setText(filterIndicator(on));
    lblFiltro->setStyleSheet(on ? u"color: red;"_s : u"color: blue;"_s);
}

bool NoteListWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid && e->type() == QEvent::KeyPress) {
        const auto action = m_keys.constFind(static_cast<QKeyEvent*>(e)->key());
        if (action != m_keys.constEnd()) {
            (*action)();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
