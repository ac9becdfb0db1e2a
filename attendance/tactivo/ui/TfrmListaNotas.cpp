/*
 * Shows the sales of a period in three grids and turns taps on their icon cells into rule calls
 * and callbacks. Inicio loads the rows of each tab into m_rows and fill draws them in the same
 * order, so a grid row number is an index into m_rows. Because entering a grid can reload it
 * between the press and the click of one tap, EnterGrid saves the former rows in m_tapped and
 * CellClick uses them to find the sale that was touched. The owner supplies printing, items and
 * payments as std::function members, each tested before it is called.
 */
#include "attendance/tactivo/ui/TfrmListaNotas.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"

#include <algorithm>
#include <utility>

#include <QDateEdit>
#include <QFocusEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tactivoui {

namespace {

struct Column {
    const char16_t* field;
    const char16_t* title;
};
// The outer index is the tab. The number of data columns also tells where the icon columns begin,
// in fill and in CellClick alike, so a column added here moves both together.
const QList<QList<Column>>& columns()
{
    static const QList<QList<Column>> c{
        {{u"Num_Nota", u"ID"}, {u"Dtanfi", u"Date"}, {u"Horven", u"Hour"}, {u"Nomabv", u"Salesman"}, {u"NomCli", u"Client"},
         {u"Vlrnfi", u"Amount"}},
        {{u"Num_Nota", u"ID"}, {u"Dtanfi", u"Date"}, {u"Horven", u"Hour"}, {u"Nomabv", u"Salesman"}, {u"NomCli", u"Client"},
         {u"Vlrnfi", u"Amount"}},
        {{u"Num_Nota", u"Nº Doc"}, {u"Dtanfi", u"Emission"}, {u"Horven", u"Hour"}, {u"Nomabv", u"Salesman"}, {u"Vlrnfi", u"Amount"},
         {u"RespCancel", u"Responsible"}, {u"DataCancel", u"Date"}, {u"HoraCancel", u"Hour"}, {u"MOTIVCANCEL", u"Reason"}}};
    return c;
}

QString cellText(const QSqlRecord& r, const QString& field)
{
    const QVariant v = r.value(field);
    if (field == u"Vlrnfi"_s)
        return Money::fromDb(v).format(u"###,###,##0.00");
    if (field == u"Dtanfi"_s || field == u"DataCancel"_s)
        return v.isNull() ? QString() : db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
    return v.toString();
}

} // namespace

// The order of the names is the order of the icon columns: fill draws them and CellClick picks the
// action by the same index.
QStringList TfrmListaNotas::IconFields(int tab)
{
    switch (tab) {
    case tactivo::TouchSalesList::Pending: return {u"Detalhe"_s, u"Impressao"_s, u"Cancelar"_s};
    case tactivo::TouchSalesList::Sales: return {u"Detalhe"_s, u"Pagamento"_s, u"Impressao"_s, u"Cancelar"_s};
    default: return {u"Detalhe"_s, u"Impressao"_s};
    }
}

TfrmMotivCancel::TfrmMotivCancel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"REASON FOR CANCELLATION"_s);
    memMotivCancel = new QPlainTextEdit(this);
    btnOk = new QPushButton(u"OK"_s, this);
    btnBack = new QPushButton(u"Back"_s, this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"REASON FOR CANCELLATION"_s, this));
    v->addWidget(memMotivCancel);
    auto* h = new QHBoxLayout;
    h->addWidget(btnBack);
    h->addWidget(btnOk);
    v->addLayout(h);
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    // Text of blanks alone trims to nothing, so the dialog stays open with a warning. The reason
    // is stored before accept, since the caller reads it once exec returns.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        const QString text = memMotivCancel->toPlainText().trimmed();
        if (text.isEmpty()) {
            prompts::warning(u"YOU NEED TO REPORT A REASON FOR CANCELLATION"_s);
            return;
        }
        m_confirmed = true;
        m_reason = text;
        accept();
    });
}

// A new showing starts unconfirmed. m_reason is not cleared, so confirmed() has to be asked before
// reason().
void TfrmMotivCancel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    memMotivCancel->clear();
    m_confirmed = false;
    memMotivCancel->setFocus();
}

TfrmListaNotas::TfrmListaNotas(tactivo::TouchSalesList& rules, QWidget* parent) : QDialog(parent), m_rules(rules)
{
    setObjectName(u"frmListaNotas"_s);
    setWindowTitle(u"SALES"_s);
    setStyleSheet(u"QTableWidget { font-size: 18px; } QPushButton { font-size: 20px; min-height: 50px; }"_s);
    auto* top = new QHBoxLayout;
    btnBack = new QPushButton(u"<"_s, this);
    btnBack->setToolTip(u"Back"_s);
    top->addWidget(btnBack);
    top->addWidget(new QLabel(u"SALES"_s, this), 1);
    top->addWidget(new QLabel(u"PERIOD"_s, this));
    edInicio = new QDateEdit(this);
    edFim = new QDateEdit(this);
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        e->setCalendarPopup(true);
        top->addWidget(e);
    }
    btnOk = new QPushButton(u"OK"_s, this);
    top->addWidget(btnOk);
    btnPrint = new QPushButton(u"Print"_s, this);
    btnUp = new QPushButton(u"▲"_s, this);
    tbnDown = new QPushButton(u"▼"_s, this);
    for (QPushButton* b : {btnPrint, btnUp, tbnDown})
        top->addWidget(b);
    PaginaControle = new QTabWidget(this);
    const QStringList titles{u"Pending"_s, u"Sales"_s, u"Canceled"_s};
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget(PaginaControle);
        auto* v = new QVBoxLayout(page);
        grids[t] = new QTableWidget(page);
        grids[t]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grids[t]->setSelectionBehavior(QAbstractItemView::SelectRows);
        footers[t] = new QLabel(u"Amount:"_s, page);
        footers[t]->setAlignment(Qt::AlignRight);
        v->addWidget(grids[t]);
        v->addWidget(footers[t]);
        PaginaControle->addTab(page, titles.at(t));
        connect(grids[t], &QTableWidget::cellClicked, this, [this, t](int row, int column) { CellClick(t, row, column); });
    }
    grids[tactivo::TouchSalesList::Pending]->installEventFilter(this);
    grids[tactivo::TouchSalesList::Sales]->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(PaginaControle);
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, &TfrmListaNotas::Inicio);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmListaNotas::btnPrintClick);
    connect(btnUp, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(tbnDown, &QPushButton::clicked, this, [this] { moveRow(1); });
    resize(1000, 640);
}

void TfrmListaNotas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    edInicio->setDate(QDate::currentDate());
    edFim->setDate(QDate::currentDate());
    PaginaControle->setCurrentIndex(0);
    Inicio();
    edInicio->setFocus();
}

void TfrmListaNotas::HideSalesTab()
{
    // The tab is hidden, not removed, so the indexes of the others do not shift and currentIndex()
    // still serves as the tab number.
    PaginaControle->setTabVisible(tactivo::TouchSalesList::Sales, false);
}

void TfrmListaNotas::Inicio()
{
    prompts::WaitNotice wait(u"Wait..."_s);
    for (int t = 0; t < 3; ++t) {
        // Rows saved for a tap belong to the former load and must not decide what the next click
        // acts on.
        m_tapped[t].reset();
        m_rows[t] = m_rules.Load(tactivo::TouchSalesList::Tab(t), edInicio->date(), edFim->date());
        fill(t);
    }
}

bool TfrmListaNotas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Focus arrives on the press and cellClicked on the release, so EnterGrid has finished its
        // reload before CellClick runs. The Canceled grid has no such reload.
        for (const int tab : {int(tactivo::TouchSalesList::Pending), int(tactivo::TouchSalesList::Sales)})
            if (watched == grids[tab])
                EnterGrid(tab, static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
// Number, status and date must all agree; the time of day in Dtanfi is left out of the comparison.
bool sameNote(const QSqlRecord& a, const QSqlRecord& b)
{
    return a.value(u"Numnfi"_s).toString() == b.value(u"Numnfi"_s).toString() &&
           a.value(u"Status"_s).toInt() == b.value(u"Status"_s).toInt() &&
           db::toDateTime(a.value(u"Dtanfi"_s)).date() == db::toDateTime(b.value(u"Dtanfi"_s)).date();
}
int rowOf(const QList<QSqlRecord>& rows, const QSqlRecord& note)
{
    for (int r = 0; r < rows.size(); ++r)
        if (sameNote(rows.at(r), note))
            return r;
    return -1;
}
} // namespace

void TfrmListaNotas::EnterGrid(int tab, bool byTap)
{
    // Entering the list reads it again. When a tap brought the focus, the
    // rows the operator was looking at are kept for that tap, so that it
    // acts on the sale it touched even if the rows moved.
    const int current = grids[tab]->currentRow();
    // The current sale is copied before m_rows is replaced. currentRow() is -1 when no row is
    // current, and then nothing is kept.
    const std::optional<QSqlRecord> kept =
        current >= 0 && current < m_rows[tab].size() ? std::optional<QSqlRecord>(m_rows[tab].at(current)) : std::nullopt;
    m_tapped[tab].reset();
    if (byTap)
        m_tapped[tab] = m_rows[tab];
    {
        prompts::WaitNotice wait(u"Wait..."_s);
        m_rows[tab] = m_rules.Load(tactivo::TouchSalesList::Tab(tab), edInicio->date(), edFim->date());
    }
    fill(tab);
    if (kept) {
        const int r = rowOf(m_rows[tab], *kept);
        if (r >= 0)
            grids[tab]->selectRow(r);
    }
}

void TfrmListaNotas::fill(int tab)
{
    const QList<Column>& cols = columns().at(tab);
    const QStringList icons = IconFields(tab);
    static const QHash<QString, QString> iconText{
        {u"Detalhe"_s, u"Items"_s}, {u"Pagamento"_s, u"Payment"_s}, {u"Impressao"_s, u"Print"_s}, {u"Cancelar"_s, u"Cancel"_s}};
    QTableWidget* g = grids[tab];
    // clear also drops the headers and the selection, which is why the headers are rebuilt here
    // and callers select their row after fill.
    g->clear();
    // Pending gets 6 data and 3 icon columns, Sales 6 and 4, Canceled 9 and 2.
    g->setColumnCount(int(cols.size() + icons.size()));
    QStringList headers;
    for (const Column& c : cols)
        headers << QString::fromUtf16(c.title);
    for (qsizetype i = 0; i < icons.size(); ++i)
        headers << QString();
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(int(m_rows[tab].size()));
    for (int r = 0; r < m_rows[tab].size(); ++r) {
        for (int c = 0; c < cols.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(cellText(m_rows[tab].at(r), QString::fromUtf16(cols.at(c).field))));
        for (int i = 0; i < icons.size(); ++i)
            g->setItem(r, int(cols.size()) + i, new QTableWidgetItem(iconText.value(icons.at(i))));
    }
    if (tab != tactivo::TouchSalesList::Sales)
        footers[tab]->setText(tactivo::TouchSalesList::TotalsText(m_rows[tab]));
}

void TfrmListaNotas::btnPrintClick()
{
    const int tab = PaginaControle->currentIndex();
    if (m_rules.PrintGranted(tactivo::TouchSalesList::Tab(tab)) && printList)
        printList(tab, m_rows[tab], edInicio->date(), edFim->date());
    edInicio->setFocus();
}

void TfrmListaNotas::moveRow(int step)
{
    QTableWidget* g = grids[PaginaControle->currentIndex()];
    if (g->rowCount() == 0)
        return;
    // With no current row currentRow() is -1, so both steps land on row 0; on the last of 5 rows a
    // step down gives 5, clamped to 4. An empty grid has to return earlier, as the upper bound
    // would fall below the lower one.
    g->selectRow(std::clamp(g->currentRow() + step, 0, g->rowCount() - 1));
}

// Finds the sale behind the tapped cell, brings it up to date where the list was or is read again,
// and then runs the icon's action on it. The saved rows are taken out of m_tapped, so they serve a
// single click.
void TfrmListaNotas::CellClick(int tab, int row, int column)
{
    // the rows as they were when the tap began (see EnterGrid)
    const std::optional<QList<QSqlRecord>> seen = std::exchange(m_tapped[tab], std::nullopt);
    const QList<QSqlRecord>& shown = seen ? *seen : m_rows[tab];
    if (row < 0 || row >= shown.size())
        return;
    const QStringList icons = IconFields(tab);
    // In Pending, column 8 minus 6 data columns gives 2, the Cancelar icon; column 5 gives -1, a
    // data cell, and the tap does nothing.
    const int at = column - int(columns().at(tab).size());
    if (at < 0 || at >= icons.size())
        return;
    const QString action = icons.at(at);
    QSqlRecord note = shown.at(row);
    // If the touched sale was at row 2 and a new one came in above it, row 2 of m_rows is now
    // another sale; rowOf finds the touched one at row 3.
    if (seen) {
        // the touched sale in the list as it was read again; gone, nothing is done
        const int now = rowOf(m_rows[tab], note);
        if (now < 0)
            return;
        grids[tab]->selectRow(now);
        note = m_rows[tab].at(now);
    }
    if (tab == tactivo::TouchSalesList::Pending) {
        // the pending list is read again and the tapped sale found by its number
        const QString number = note.value(u"Numnfi"_s).toString();
        {
            prompts::WaitNotice wait(u"Wait..."_s);
            m_rows[tab] = m_rules.Load(tactivo::TouchSalesList::Pending, edInicio->date(), edFim->date());
        }
        fill(tab);
        int found = -1;
        // The number alone decides here, and the search ends at the first match. A sale that has
        // left the pending list stops the action.
        for (int r = 0; r < m_rows[tab].size() && found < 0; ++r)
            if (m_rows[tab].at(r).value(u"Numnfi"_s).toString() == number)
                found = r;
        if (found < 0)
            return;
        grids[tab]->selectRow(found);
        note = m_rows[tab].at(found);
    }
    if (action == u"Detalhe"_s) {
        if (detail)
            detail(note);
    } else if (action == u"Pagamento"_s) {
        if (payments && m_rules.HasPayment(note))
            payments(note);
    } else if (action == u"Impressao"_s) {
        if (!m_rules.PrintAllowed(tactivo::TouchSalesList::Tab(tab)))
            return;
        // A set-up that was closed ends the print; without a printSetup callback it goes on at
        // once.
        if (tab != tactivo::TouchSalesList::Sales && printSetup && !printSetup())
            return;
        if (tab == tactivo::TouchSalesList::Sales && printDefaults)
            printDefaults();
        if (print)
            print(note.value(u"Numnfi"_s).toString(), db::toDateTime(note.value(u"Dtanfi"_s)), note.value(u"Status"_s).toInt());
    } else if (action == u"Cancelar"_s) {
        // The callback is set before Cancel so that it is in place if the rules ask for a reason.
        // Going back yields nullopt, which can't be mistaken for a typed text.
        m_rules.reason = [this]() -> std::optional<QString> {
            TfrmMotivCancel dialog(this);
            dialog.exec();
            if (!dialog.confirmed())
                return std::nullopt;
            return dialog.reason();
        };
        m_rules.Cancel(tactivo::TouchSalesList::Tab(tab), note);
        // All three tabs are reloaded, whether or not the cancellation went through, because a
        // cancelled sale may leave one tab and appear in another.
        Inicio();
    }
}

} // namespace tactivoui
