/*
 * Builds the stock document screens: lists with search and filter dialogs, and editors for
 * production orders and cargo manifests. In a list, a key goes from eventFilter to the derived
 * gridKey, and refresh() fills the grid from read(), cells(), colourOf() and keyOf().
 * DocumentListState joins these parts: the filter dialog holds it by reference and writes it on
 * OK, read() takes its period and order, and its relocate key brings the selection back after a
 * refresh. The manifest editor keeps number, date and company as the key its notes are stored
 * under, so it saves the head before it adds notes.
 */
#include "backoffice/stock/ui/StockDocumentWindows.h"

#include "backoffice/stock/StockDocuments.h"
#include "backoffice/stock/StockToolPrintouts.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"
#include "core/access/ui/TfrmLogin.h"
#include "report/ui/ReportPrinter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using stockui::dateBox;

// Runs a piece of work, mostly database calls, and passes on the bool of stockui::savedOrShown.
// Callers read false as "the work did not go through" and stop before changing their own state.
// Where the result is ignored, a member assigned inside the lambda keeps its former value if the
// call on the right throws, so a grid is then filled from the rows it had before.
template <class F>
bool guarded(F&& f)
{
    return stockui::savedOrShown(std::forward<F>(f));
}

// Used both to write dates into the boxes and to parse them back, so the two directions must keep
// the same pattern.
const QString kDate = u"dd/MM/yyyy"_s;
const QString kQuestion = u"Você tem Certeza de Realizar esta Operção?"_s;

QString money(const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.00"); }
// An invalid date becomes an empty text, because QDate::toString gives an empty string for it.
QString day(const QVariant& v) { return db::toDate(v).toString(kDate); }







} // namespace

// ================================================================ state

DocumentListState DocumentListState::currentMonth(const QString& order)
{
    // Company, supplier and relocate key stay at their defaults, so a new list is limited by the
    // month alone and starts on its first row.
    DocumentListState s;
    const QDate today = QDate::currentDate();
    s.start = textroutines::FirstDayOfMonthText(today, false);
    s.end = textroutines::LastDayOfMonthText(today, false);
    s.order = order;
    return s;
}

// The period is kept as text, exactly as the filter's boxes hold it, and is turned into a date
// here at each read. A blank or unreadable start becomes the first day of 1900, which stands for
// "no lower limit". The pattern d/M/yyyy also takes days and months of one digit.
QDate DocumentListState::from() const
{
    const QDate d = QDate::fromString(start, u"d/M/yyyy"_s);
    return d.isValid() ? d : QDate(1900, 1, 1);
}

QDate DocumentListState::to() const
{
    const QDate d = QDate::fromString(end, u"d/M/yyyy"_s);
    // The counterpart of from(): a text that does not parse means "no upper limit". The filter's
    // month-first open end, 12/31/2050, has no month 31, so it fails to parse as d/M/yyyy and
    // lands on this same last day of 2050.
    return d.isValid() ? d : QDate(2050, 12, 31);
}

// ================================================================ filter

TfrmFiltroDocumentos::TfrmFiltroDocumentos(const QString& title, DocumentListState& state, bool supplierBox, bool usFormat,
                                           QWidget* parent, const QString& supplierCaption)
    : TfrmFiltroDocumentos({u"TfrmFiltroDocumentos"_s, title, supplierBox, supplierCaption, true}, state, usFormat, parent)
{
}

// Restores the dialog from the list's state: a box is ticked and its group enabled when the state
// holds a limit of that kind. The state is held by reference but written in okClicked() alone, so
// leaving with Cancel changes nothing in the list. Without a supplier box, m_supplier and
// edFornecedor are not created here, and the other methods test them before use.
TfrmFiltroDocumentos::TfrmFiltroDocumentos(const DocumentFilterKind& kind, DocumentListState& state, bool usFormat, QWidget* parent)
    : QDialog(parent), m_state(state), m_us(usFormat), m_monthFirstOpenEnd(kind.monthFirstOpenEnd)
{
    const bool supplierBox = kind.supplierBox;
    const QString& supplierCaption = kind.supplierCaption;
    setObjectName(kind.name);
    setWindowTitle(kind.title);
    auto* tipo = new QGroupBox(u"TIPO"_s, this);
    auto* tl = new QHBoxLayout(tipo);
    m_data = new QCheckBox(u"DATA"_s, tipo);
    tl->addWidget(m_data);
    if (supplierBox) {
        m_supplier = new QCheckBox(supplierCaption, tipo);
        tl->addWidget(m_supplier);
    }
    m_company = new QCheckBox(u"EMPRESA"_s, tipo);
    tl->addWidget(m_company);
    auto* period = new QGroupBox(u"PERÍODO"_s, this);
    edData1 = dateBox(period, u"edData1"_s, state.start);
    edData2 = dateBox(period, u"edData2"_s, state.end);
    // The filter catches the loss of focus, where eventFilter() checks the typed date.
    for (QLineEdit* e : {edData1, edData2})
        e->installEventFilter(this);
    auto* pl = new QHBoxLayout(period);
    pl->addWidget(new QLabel(u"DE"_s, period));
    pl->addWidget(edData1);
    pl->addWidget(new QLabel(u"ATÉ"_s, period));
    pl->addWidget(edData2);
    period->setEnabled(false);
    auto* company = new QGroupBox(u"EMPRESA"_s, this);
    edEmpresa = stockui::upperEdit(company, u"edEmpresa"_s);
    (new QHBoxLayout(company))->addWidget(edEmpresa);
    company->setEnabled(false);
    QGroupBox* supplier = nullptr;
    if (supplierBox) {
        supplier = new QGroupBox(u"FORNECEDOR"_s, this);
        edFornecedor = stockui::upperEdit(supplier, u"edFornecedor"_s);
        (new QHBoxLayout(supplier))->addWidget(edFornecedor);
        supplier->setEnabled(false);
    }
    // The comparison is made on text, yet it serves to spot the open limits. Among dd/MM/yyyy
    // texts from 1900 to 2050, 01/01/1900 sorts lowest and 31/12/2050 highest, so any other day in
    // that range counts as a real limit. A month's list therefore opens with DATA ticked.
    if (state.start > u"01/01/1900"_s || state.end < u"31/12/2050"_s) {
        m_data->setChecked(true);
        period->setEnabled(true);
    }
    if (!state.company.isEmpty()) {
        m_company->setChecked(true);
        company->setEnabled(true);
        edEmpresa->setText(state.company);
    }
    if (supplier && !state.supplier.isEmpty()) {
        m_supplier->setChecked(true);
        supplier->setEnabled(true);
        edFornecedor->setText(state.supplier);
    }
    // Connected after the state has been restored, so the setChecked calls above do not run these
    // handlers. Unticking writes the open period into the disabled boxes; okClicked() stores those
    // texts like typed ones, and from() and to() turn them into the widest range. Ticking again
    // brings back the state's period.
    connect(m_data, &QCheckBox::toggled, this, [this, period](bool on) {
        period->setEnabled(on);
        edData1->setText(on ? m_state.start : u"01/01/1900"_s);
        // The month-first form of the open end needs both the date setting and a filter kind that
        // asks for it; in the other cases the day-first text is used.
        edData2->setText(on ? m_state.end : (m_us && m_monthFirstOpenEnd ? u"12/31/2050"_s : u"31/12/2050"_s));
    });
    // The company box is emptied in both directions: unticking must leave no limit behind, and
    // ticking starts from a blank name. The supplier's handler differs, as it puts the state's
    // supplier back when ticked.
    connect(m_company, &QCheckBox::toggled, this, [this, company](bool on) {
        company->setEnabled(on);
        edEmpresa->clear();
    });
    // Both m_supplier and the captured group are null when the kind has no supplier box, so the
    // connection is made just for kinds that have one.
    if (m_supplier)
        connect(m_supplier, &QCheckBox::toggled, this, [this, supplier](bool on) {
            supplier->setEnabled(on);
            edFornecedor->setText(on ? m_state.supplier : QString());
        });
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* cancel = new QPushButton(u"&CANCELAR"_s, this);
    connect(ok, &QPushButton::clicked, this, &TfrmFiltroDocumentos::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* body = new QVBoxLayout;
    body->addWidget(tipo);
    body->addWidget(period);
    if (supplier)
        body->addWidget(supplier);
    body->addWidget(company);
    stockui::bodyAndButtons(this, body, {ok, cancel});
    formkeys::EnterMovesOn(this);
}

// Copies the boxes into the shared state and closes with Accepted. Whether the filter counts as
// active depends on the ticks, not on the texts: a ticked company left blank still turns the
// list's label to active. The caller reads filterActive() afterwards and refreshes the list
// itself.
void TfrmFiltroDocumentos::okClicked()
{
    m_active = m_data->isChecked() || m_company->isChecked() || (m_supplier && m_supplier->isChecked());
    m_state.start = edData1->text();
    m_state.end = edData2->text();
    m_state.company = edEmpresa->text();
    // Without the supplier box the state's supplier is left as it was rather than cleared.
    if (edFornecedor)
        m_state.supplier = edFornecedor->text();
    accept();
}

// Checks a date box when it loses the focus. A box with nothing typed passes, because from() and
// to() read a blank text as an open limit. An invalid date shows the error and takes the focus
// back; the event itself still goes on to QDialog, so the box completes its normal focus handling.
bool TfrmFiltroDocumentos::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && event->type() == QEvent::FocusOut && !inputboxes::typed(e).isEmpty()
        && !QDate::fromString(e->text(), m_us ? u"MM/dd/yyyy"_s : kDate).isValid()) {
        prompts::error(u"Data Inválida!!!"_s);
        e->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ search

TfrmPesquisaDocumentos::TfrmPesquisaDocumentos(const QString& title, const QStringList& captions, const QList<Column>& columns,
                                               Query query, QWidget* parent)
    : TfrmPesquisaDocumentos(Kind{u"TfrmPesquisaDocumentos"_s, title, captions, columns}, std::move(query), parent)
{
}

// Lays out three search fields over a result grid. The captions and the columns come from the kind
// and the rows from the query, so one class serves the different documents. The query is kept and
// run by search() each time Enter is pressed in the last field.
TfrmPesquisaDocumentos::TfrmPesquisaDocumentos(const Kind& kind, Query query, QWidget* parent)
    : QDialog(parent), m_columns(kind.columns), m_query(std::move(query))
{
    const QStringList& captions = kind.captions;
    const QList<Column>& columns = kind.columns;
    setObjectName(kind.name);
    setWindowTitle(kind.title);
    auto* fields = new QGridLayout;
    edNumero = stockui::upperEdit(this, u"edNumero"_s);
    edData = dateBox(this, u"edData"_s, QString());
    edTexto = stockui::upperEdit(this, u"edTexto"_s);
    int c = 0;
    for (QLineEdit* e : {edNumero, edData, edTexto}) {
        // QStringList::value() gives an empty caption when the kind names fewer than three, where
        // operator[] would read out of range.
        fields->addWidget(new QLabel(captions.value(c), this), 0, c);
        fields->addWidget(e, 1, c++);
        e->installEventFilter(this);
    }
    // These two fields handle Enter in eventFilter(): the date must be checked before moving on,
    // and the text field starts the search. The number field has no such handling and follows the
    // general Enter rule set below.
    formkeys::keepOnEnter(edData);
    formkeys::keepOnEnter(edTexto);
    QStringList titles;
    for (const Column& col : columns)
        titles << col.title;
    grid = stockui::listTable(this, u"grid"_s, titles);
    grid->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(grid);
    formkeys::EnterMovesOn(this);
}

// Runs the query and shows its rows, keeping m_rows and the grid in the same order so that a grid
// row is also an index into m_rows. A blank date searches from the first day of 1900, that is,
// without a lower limit.
void TfrmPesquisaDocumentos::search()
{
    const QDate from = inputboxes::typed(edData).isEmpty() ? QDate(1900, 1, 1) : QDate::fromString(edData->text(), kDate);
    guarded([&] { m_rows = m_query(edNumero->text(), from, edTexto->text()); });
    grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant v = m_rows[r].value(m_columns[c].field);
            // The money flag is tested before the date flag, and a column with neither is shown as
            // the database's text. Both flags default to off in the column lists, so a plain
            // column names just its field and title.
            const QString text = m_columns[c].money ? money(v) : m_columns[c].date ? listcells::date(v) : v.toString();
            grid->setItem(r, c, new QTableWidgetItem(text));
        }
    // With the first row selected and the focus on the grid, a second Enter takes the first hit.
    if (!m_rows.isEmpty())
        grid->selectRow(0);
    grid->setFocus();
}

// Drives the dialog from the keyboard: Enter in the date moves to the text, Enter in the text
// searches, Enter in the grid chooses and Escape leaves. Handled keys return true so that they do
// not also reach the widget or the dialog's own Enter and Escape handling.
bool TfrmPesquisaDocumentos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edData && stockui::isEnterKey(event)) {
        // An invalid date keeps the cursor in the box with its text selected for retyping. A blank
        // one passes, since search() gives it a meaning.
        if (!inputboxes::typed(edData).isEmpty() && !QDate::fromString(edData->text(), kDate).isValid()) {
            prompts::error(u"Data Inválida !!!"_s);
            edData->selectAll();
            return true;
        }
        edTexto->setFocus();
        return true;
    }
    if (watched == edTexto && stockui::isEnterKey(event)) {
        search();
        return true;
    }
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // The row is checked against m_rows because the grid may have no current row, for which
        // currentRow() gives -1. The record is copied into m_chosen, so the caller can still read
        // it after the dialog has closed.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && grid->currentRow() >= 0 && grid->currentRow() < m_rows.size()) {
            m_chosen = m_rows[grid->currentRow()];
            accept();
            return true;
        }
        // m_chosen stays unset on this way out, which is how dialogKey() tells that nothing was
        // picked.
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ list base

DocumentListWindow::DocumentListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QString& legend,
                                       const QStringList& titles, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo)
{
    // The base builds the widgets but does not read rows: a virtual call made here would not reach
    // the overrides of the derived list. Each derived constructor sets its state and calls
    // refresh() itself.
    setObjectName(objectName);
    setWindowTitle(title);
    auto* heading = new QLabel(title, this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    grid = stockui::listTable(this, u"grListaNotas"_s, titles);
    grid->installEventFilter(this);
    // A click on a title sorts by that column. The old title must be recoloured before
    // sortedColumn is overwritten, and remember() must run before refresh() so that the selected
    // document is found again at its new place. sortBy() just changes the order text; the refresh
    // then reads the rows in that order.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (auto* old = grid->horizontalHeaderItem(m_state.sortedColumn))
            old->setForeground(Qt::blue);
        if (auto* now = grid->horizontalHeaderItem(column))
            now->setForeground(Qt::red);
        m_state.sortedColumn = column;
        remember();
        sortBy(column);
        refresh();
    });
    lblFiltro = new QLabel(this);
    lblFiltro->setObjectName(u"lblFiltro"_s);
    // The label starts as active because the lists open limited to the current month, which is
    // already a filter.
    setFilterLabel(true);
    auto* legendLabel = new QLabel(legend, this);
    auto* foot = new QHBoxLayout;
    foot->addWidget(legendLabel);
    foot->addStretch();
    foot->addWidget(lblFiltro);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grid);
    layout->addLayout(foot);
    resize(900, 520);
}

// Asks the standard question, runs the confirmation under guarded() and reads the list again
// whether or not it succeeded. A declined question returns without a refresh. Callers call
// remember() first, so the refresh lands on the same document.
void DocumentListWindow::confirmAsked(const QSqlRecord& row, const std::function<void(const QSqlRecord&)>& confirm)
{
    if (!prompts::confirm(kQuestion, u"Confirmação de Nota"_s, false))
        return;
    // The reference normally points into m_rows, which a refresh replaces; the copy stays valid
    // for the whole call.
    const QSqlRecord r = row;
    guarded([&] { confirm(r); });
    refresh();
}

// Handles the keys the lists share, F5 for the search and F6 for the filter, and returns false for
// the rest so that gridKey() goes on to its own. The search hands its record to chosen, which
// adjusts m_state, and the refresh that follows applies it. Because a refresh replaces m_rows,
// callers take their current row after this call, not before.
bool DocumentListWindow::dialogKey(int key, const DocumentDialogs& dialogs, TfrmPesquisaDocumentos::Query query,
                                   const std::function<void(const QSqlRecord&)>& chosen)
{
    if (key == Qt::Key_F5) {
        TfrmPesquisaDocumentos search(dialogs.search, std::move(query), this);
        pickers::shower()(search);
        if (search.chosen())
            chosen(*search.chosen());
        refresh();
        return true;
    }
    if (key == Qt::Key_F6) {
        runFilter(dialogs.filter);
        return true;
    }
    return false;
}

// The dialog writes into m_state when accepted, so the refresh needs no further copying. Cancel
// leaves both the state and the label as they were, and the list is simply read again.
void DocumentListWindow::runFilter(const DocumentFilterKind& kind)
{
    TfrmFiltroDocumentos filter(kind, m_state, m_nucleo.parametro().GetGeralPadraoConfigWin() == 1, this);
    if (filter.exec() == QDialog::Accepted)
        setFilterLabel(filter.filterActive());
    refresh();
}

// The search and filter descriptions are built on the first call and kept for the life of the
// program, so the returned reference stays valid. In a column's braces come field, title, money
// flag and date flag: the date column has false, true, and the quantities have true alone.
const DocumentDialogs& DocumentDialogs::productionOrders()
{
    static const DocumentDialogs d{{u"TfrmPesquisaOrdemProducao"_s,
                                    u"PESQUISA DE ORDENS DE COMPOSIÇÃO"_s,
                                    {u"Ordem"_s, u"Data"_s, u"Produto"_s},
                                    {{u"numpcp"_s, u"ORDEM"_s},
                                     {u"dtapcp"_s, u"DATA"_s, false, true},
                                     {u"desprd"_s, u"PRODUTO"_s},
                                     {u"qtdplanejado"_s, u"QTD.PLAN"_s, true},
                                     {u"undplanejado"_s, u"UND"_s},
                                     {u"qtdproduzido"_s, u"QTD.PROD."_s, true},
                                     {u"undproduzido"_s, u"UND"_s}}},
                                   {u"TfrmFiltroOrdemProducao"_s, u"FILTRO DE OC's"_s, true}};
    return d;
}

const DocumentDialogs& DocumentDialogs::manifests()
{
    // The last value in the filter's braces turns on the month-first open end, which the
    // constructor reads as monthFirstOpenEnd. The supplier caption before it must be written out
    // just to reach that place, since this filter has no supplier box.
    static const DocumentDialogs d{{u"TfrmPesquisaManifestoCarga"_s,
                                    u"PESQUISA DE MANIFESTOS DE CARGA"_s,
                                    {u"Nota"_s, u"Data"_s, u"Empresa"_s},
                                    {{u"Codman"_s, u"NOTA"_s}, {u"Dtaman"_s, u"DATA"_s, false, true}, {u"Razsoc"_s, u"EMPRESA"_s}, {u"Vlrtot"_s, u"VALOR"_s, true}}},
                                   {u"TfrmFiltroManifestoCarga"_s, u"FILTRO DE MANIFESTO"_s, false, u"FORNECEDOR"_s, true}};
    return d;
}

const DocumentDialogs& DocumentDialogs::requisitions()
{
    static const DocumentDialogs d{{u"TfrmPesquisaRequisicao"_s,
                                    u"PESQUISA DE REQUISIÇÕES"_s,
                                    {u"Nota"_s, u"Data"_s, u"Requisitante"_s},
                                    {{u"Numnfi"_s, u"NOTA"_s},
                                     {u"Dtanfi"_s, u"DATA"_s, false, true},
                                     {u"Fornecedor"_s, u"FORNECEDOR"_s},
                                     {u"Empresa"_s, u"EMPRESA"_s},
                                     {u"Vlrnfi"_s, u"VALOR"_s, true}}},
                                   {u"TfrmFiltroRequisicao"_s, u"FILTRO DE REQUISIÇÃO"_s, false}};
    return d;
}

// Keeps wording and colour together: red while a filter limits the list, blue when none does.
void DocumentListWindow::setFilterLabel(bool active)
{
    lblFiltro->setText(active ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s);
    lblFiltro->setStyleSheet(active ? u"color: red"_s : u"color: blue"_s);
}

// Gives a pointer into m_rows, or null when no valid row is selected. It holds until the next
// refresh() replaces the rows, so code that opens an editor or refreshes must copy the record or
// take its fields first.
const QSqlRecord* DocumentListWindow::current() const
{
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.size() ? &m_rows[r] : nullptr;
}

// Stores the key of the selected row for the next refresh. With no row selected the former key is
// kept, so a document picked in the search is not lost by a call on an empty list.
void DocumentListWindow::remember()
{
    if (const QSqlRecord* r = current())
        m_state.relocate = keyOf(*r);
}

// Used by a list that does not give its rows a colour by status.
QColor DocumentListWindow::colourOf(const QSqlRecord&) const { return Qt::black; }

// Reads the rows through the derived class and rebuilds the grid, then selects the row whose key
// equals m_state.relocate. If that document is no longer listed, found stays 0 and the first row
// is selected; with no rows the selection is left alone. The key is not cleared afterwards, so
// later refreshes keep looking for the same document until remember() or a search replaces it.
void DocumentListWindow::refresh()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    guarded([&] { m_rows = read(); });
    // Reached after a failed read too, as guarded() returns instead of throwing, so the waiting
    // box does not stay open.
    prompts::responder().closeWait();
    grid->setRowCount(int(m_rows.size()));
    int found = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QStringList texts = cells(m_rows[r]);
        const QColor colour = colourOf(m_rows[r]);
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setForeground(colour);
            grid->setItem(r, c, item);
        }
        if (!m_state.relocate.isEmpty() && keyOf(m_rows[r]) == m_state.relocate)
            found = r;
    }
    if (!m_rows.isEmpty())
        grid->setCurrentCell(found, 0);
}

// Escape closes the list before gridKey() sees it. Other keys go to gridKey(), and one it does not
// know goes on to the grid, so the arrows and paging keep working.
bool DocumentListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (gridKey(k))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ production editor

TfrmOrdemProducao::TfrmOrdemProducao(TNucleo& nucleo, int productMode, const QString& user, const QSqlRecord* current, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_orders(nucleo, productMode), m_user(user), m_new(current == nullptr)
{
    // A null record opens a new order, and m_new then tells save() to create it. An existing order
    // is copied from the list's record into the fields, so the record need not outlive the
    // constructor.
    setObjectName(u"TfrmOrdemProducao"_s);
    setWindowTitle(Tmsn::defaultCaption());
    lblTitulo = stockui::titleLabel(this, u"ORDEM DE COMPOSIÇÃO"_s);
    edDtaPCP = dateBox(this, u"edDtaPCP"_s, QDate::currentDate().toString(kDate));
    edCodprd = new QLineEdit(this);
    edCodprd->setObjectName(u"edCodprd"_s);
    edQtdPr = new QLineEdit(u"0"_s, this);
    edQtdPr->setObjectName(u"edQtdPr"_s);
    edUndPrd = new QLineEdit(this);
    edUndPrd->setObjectName(u"edUndPrd"_s);
    edUndPrd->setReadOnly(true);
    lblProduto = new QLabel(this);
    lblProduto->setStyleSheet(u"color: blue"_s);
    lblNumPCP = new QLabel(this);
    lblNumPCP->setStyleSheet(u"color: red"_s);
    lblTotCompra = new QLabel(u"Total Custo: R$ 0,00"_s, this);
    lblTotVenda = new QLabel(u"Total Venda: R$ 0,00"_s, this);
    for (QWidget* w : {static_cast<QWidget*>(edCodprd), static_cast<QWidget*>(edQtdPr)})
        w->installEventFilter(this);
    // Enter in the code is handled by eventFilter(), which moves on when the product was found and
    // otherwise keeps the cursor in the field.
    formkeys::keepOnEnter(edCodprd);
    dbgrd1 = stockui::listTable(this, u"dbgrd1"_s, {u"ITEM"_s, u"codite"_s, u"DESCRIÇÃO"_s, u"CUSTO"_s, u"VENDA"_s, u"PROD."_s, u"UND."_s,
                                       u"TOT.CUSTO"_s, u"TOT.VENDA"_s});
    dbgrd1->installEventFilter(this);
    if (current) {
        edDtaPCP->setText(day(current->value(u"dtapcp"_s)));
        edCodprd->setText(current->value(u"idProduto"_s).toString());
        lblProduto->setText(current->value(u"desprd"_s).toString());
        // Plain text without the display format, because save() and RefreshKitItems() parse this
        // field again.
        edQtdPr->setText(Money::fromDb(current->value(u"qtdproduzido"_s)).toPlainText());
        edUndPrd->setText(current->value(u"undproduzido"_s).toString());
        m_number = current->value(u"numpcp"_s).toString();
    } else {
        // A new order has its number from the start, since the kit's items are written under it
        // before the order's head is saved.
        guarded([&] { m_number = m_orders.NextNumber(); });
    }
    lblNumPCP->setText(m_number);
    auto* fields = new QGridLayout;
    stockui::captionedFields(fields, this, stockui::CaptionAt::Above,
                             {{0, 0, u"DATA"_s, edDtaPCP},
                              {0, 1, u"CÓDIGO"_s, edCodprd},
                              {0, 3, u"Nº ORDEM"_s, lblNumPCP},
                              {2, 0, u"PRODUZIDO"_s, edQtdPr},
                              {2, 1, u"UND."_s, edUndPrd}});
    fields->addWidget(lblProduto, 1, 2);
    auto* salvar = new QPushButton(u"&Salvar"_s, this);
    auto* imprimir = new QPushButton(u"&Imprimir"_s, this);
    auto* sair = new QPushButton(u"Sai&r"_s, this);
    connect(salvar, &QPushButton::clicked, this, [this] { save(); });
    // "&Imprimir": cost, sale or both, from the menu at the items' corner
    MenuImprimir = new QMenu(this);
    MenuImprimir->setObjectName(u"MenuImprimir"_s);
    // Each entry holds the caption, then whether cost and whether sale prices are printed; the
    // pair goes unchanged to print().
    const QList<std::tuple<QString, bool, bool>> prints{{u"Nota Somente Preço de Custo"_s, true, false},
                                                        {u"Nota Somente com Preço de Venda"_s, false, true},
                                                        {u"Nota com Preço de Custo e Venda"_s, true, true}};
    for (const auto& [caption, cost, sale] : prints)
        connect(MenuImprimir->addAction(caption), &QAction::triggered, this, [this, cost, sale] { print(cost, sale); });
    connect(imprimir, &QPushButton::clicked, this, [this] { MenuImprimir->popup(dbgrd1->mapToGlobal(QPoint(0, 0))); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    auto* body = new QVBoxLayout;
    body->addWidget(lblTitulo);
    body->addLayout(fields);
    body->addWidget(dbgrd1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(lblTotCompra);
    totals->addWidget(lblTotVenda);
    body->addLayout(totals);
    stockui::bodyAndButtons(this, body, {salvar, imprimir, sair});
    formkeys::EnterMovesOn(this);
    Ativa_Consulta_ItensPCP();
    edDtaPCP->setFocus();
}

// Finds the product of the typed code and fills in the description and unit. It returns false both
// when the lookup failed and when there is no such product; in the second case the description is
// cleared and a warning shown. On success the field gets the padded form of the code, which is
// what the explosion and save() then use.
bool TfrmOrdemProducao::lookUpProduct()
{
    std::optional<production::Product> p;
    if (!guarded([&] { p = m_orders.FindProduct(edCodprd->text()); }))
        return false;
    if (!p) {
        lblProduto->clear();
        prompts::warning(production::texts::NotFound);
        return false;
    }
    edCodprd->setText(m_orders.PadCode(edCodprd->text()));
    lblProduto->setText(p->description);
    edUndPrd->setText(p->unit);
    return true;
}

// Explodes the kit for the typed quantity and shows the items stored for the order. There are two
// ways to fail: an exception while writing, and a result that is not ok, which carries the text of
// the shortage. Both return false with the cursor back in the quantity. A quantity that does not
// parse stops before anything is looked up or written.
bool TfrmOrdemProducao::RefreshKitItems()
{
    const auto produced = Money::parse(edQtdPr->text());
    if (!produced) {
        prompts::error(u"'"_s + edQtdPr->text() + u"' não é um valor válido"_s);
        return false;
    }
    // Runs before the explosion because it replaces the typed code with its padded form, which the
    // call below reads from the field.
    lookUpProduct();
    production::ExplosionResult r;
    bool ran = true;
    try {
        // Called inside its own try instead of guarded(), so the failure can be shown under the
        // name of the items table.
        r = m_orders.ExplodeKit(m_number, edCodprd->text(), *produced);
    } catch (const std::exception& e) {
        // the kit is written in one transaction: a failed write leaves none
        // of this explosion's items, so the quantity is offered again
        prompts::writeError(u"ITENS DO PCP"_s, u"TABELA DE PCP"_s, QString::fromUtf8(e.what()));
        ran = false;
    }
    // The shortage text is meaningful only if the explosion ran; after an exception r is still the
    // default object.
    if (ran && !r.ok)
        prompts::error(r.shortageText, production::texts::ShortageTitle);
    // Read again after success and failure alike, so the grid shows what the database holds and
    // not what the explosion was meant to write.
    Ativa_Consulta_ItensPCP();
    if (!ran || !r.ok) {
        edQtdPr->setFocus();
        edQtdPr->selectAll();
        return false;
    }
    return true;
}

// Reads the order's items, shows them and adds up the two totals. The sums are taken from the
// database values, not from the formatted cells, so formatting does not enter into them. The grid
// rows follow m_items index by index, which the Delete key relies on.
void TfrmOrdemProducao::Ativa_Consulta_ItensPCP()
{
    guarded([&] { m_items = m_orders.Items(m_number); });
    dbgrd1->setRowCount(int(m_items.size()));
    Money cost, sale;
    for (int r = 0; r < m_items.size(); ++r) {
        const QSqlRecord& i = m_items[r];
        const QStringList t{i.value(u"numite"_s).toString(), i.value(u"codite"_s).toString(), i.value(u"desite"_s).toString(),
                            money(i.value(u"vlrCusto"_s)), money(i.value(u"vlrVenda"_s)),
                            Money::fromDb(i.value(u"QtdProduzido"_s)).format(u"0.####"), i.value(u"undite"_s).toString(),
                            money(i.value(u"totCusto"_s)), money(i.value(u"totVenda"_s))};
        for (int c = 0; c < t.size(); ++c)
            dbgrd1->setItem(r, c, new QTableWidgetItem(t[c]));
        cost += Money::fromDb(i.value(u"totCusto"_s));
        sale += Money::fromDb(i.value(u"totVenda"_s));
    }
    if (!m_items.isEmpty()) {
        lblTotCompra->setText(u"Total Custo: R$ "_s + cost.format(u"###,###,##0.00"));
        lblTotVenda->setText(u"Total Venda: R$ "_s + sale.format(u"###,###,##0.00"));
    }
}

// Checks date and quantity, then writes the head. m_new is cleared only after a successful write,
// so a failed first save is tried again as a new order, while a later save updates. It is run by
// the button and also when the items grid gets the focus.
bool TfrmOrdemProducao::save()
{
    const QDate date = QDate::fromString(edDtaPCP->text(), kDate);
    const auto produced = Money::parse(edQtdPr->text());
    if (!date.isValid() || !produced) {
        prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    if (!guarded([&] {
            m_orders.Save({m_number, date, edCodprd->text(), lblProduto->text(), edUndPrd->text(), *produced}, m_new, m_user);
        }))
        return false;
    m_new = false;
    lblNumPCP->setText(m_number);
    Ativa_Consulta_ItensPCP();
    return true;
}

// Takes the head from the table rather than from the fields, so the printout shows the saved
// order; an order that has not been saved yet has no row there and nothing is printed. The items
// are those last read into m_items.
void TfrmOrdemProducao::print(bool cost, bool sale)
{
    const auto order = db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT * FROM tbPCP01 WHERE numpcp = ?"_s, {m_number});
    if (!order)
        return;
    pickers::PreviewOnChosenPrinter(stockprint::ProductionOrder(*order, m_items, m_nucleo.parametro().GetCompanyRazsoc(), cost, sale,
                                                               QDateTime::currentDateTime()),
                                    u"TFrmrelOrdemProducao"_s, this);
}

// Ties the saving and the explosion to the movement of the focus. Going from the quantity to the
// grid first sends FocusOut to the quantity, which explodes the kit, and then FocusIn to the grid,
// which saves the head. Changing the tab order or the focus calls therefore changes when data is
// written.
bool TfrmOrdemProducao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCodprd && stockui::isEnterKey(event)) {
        if (lookUpProduct())
            edQtdPr->setFocus();
        return true;
    }
    // leaving the quantity looks the code up again and explodes the kit; a
    // box or another window taking the focus is no leaving
    if (watched == edQtdPr && event->type() == QEvent::FocusOut) {
        // The error and shortage boxes opened by RefreshKitItems() take the focus themselves;
        // without this test their opening could start another explosion.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            RefreshKitItems();
    }
    if (watched == dbgrd1 && event->type() == QEvent::FocusIn)
        save();
    if (watched == dbgrd1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int r = dbgrd1->currentRow();
        if (r >= 0 && r < m_items.size()) {
            // The item is addressed by its stored item number, not by the grid row, as the two can
            // differ once an item has been removed.
            guarded([&] { m_orders.DeleteItem(m_number, m_items[r].value(u"numite"_s).toInt()); });
            Ativa_Consulta_ItensPCP();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ production list

TfrmListaOrdemProducao::TfrmListaOrdemProducao(TNucleo& nucleo, int productMode, const QString& user, QWidget* parent)
    : DocumentListWindow(nucleo, u"TfrmListaOrdemProducao"_s, u"LISTA DE ORDENS DE COMPOSIÇÃO"_s,
                         u"INS - Inserir    DEL - Excluir    F2 - Editar    F3 - Relatório    F4 - Confirmar    F5 - Pesquisa    F10 - Estornar"_s,
                         {u"ORDEM"_s, u"DATA"_s, u"EMP."_s, u"ID.PRD."_s, u"PRODUTO"_s, u"PRODUZIDO"_s, QString(), u"TOT.CUSTO"_s,
                          u"TOT.VENDA"_s, QString()},
                         parent),
      m_orders(nucleo, productMode), m_mode(productMode), m_user(user)
{
    // The same order text that sortBy() sets for column 0, matching the title painted red here.
    m_state = DocumentListState::currentMonth(u"ORDER BY P1.numpcp, P1.dtapcp, P1.desprd, P1.qtdplanejado, P1.qtdproduzido"_s);
    if (auto* h = grid->horizontalHeaderItem(0))
        h->setForeground(Qt::red);
    // Called here and not in the base constructor, because read() and cells() need this class and
    // m_orders to be constructed.
    refresh();
}

QList<QSqlRecord> TfrmListaOrdemProducao::read() { return m_orders.List(m_state.from(), m_state.to(), m_state.order); }
QString TfrmListaOrdemProducao::keyOf(const QSqlRecord& r) const { return r.value(u"numpcp"_s).toString(); }

QStringList TfrmListaOrdemProducao::cells(const QSqlRecord& r) const
{
    // One text for each title given to the constructor, in the same order; the two untitled
    // columns hold the unit and the confirmation tick.
    return {r.value(u"numpcp"_s).toString(), day(r.value(u"dtapcp"_s)), r.value(u"idEstoque"_s).toString(),
            r.value(u"idProduto"_s).toString(), r.value(u"desprd"_s).toString(),
            Money::fromDb(r.value(u"qtdproduzido"_s)).format(u"0.####"), r.value(u"undproduzido"_s).toString(),
            money(r.value(u"totCusto"_s)), money(r.value(u"totVenda"_s)), r.value(u"status"_s).toInt() == 1 ? u"✔"_s : QString()};
}

// Black marks a confirmed order, status 1; red marks one still open.
QColor TfrmListaOrdemProducao::colourOf(const QSqlRecord& r) const { return r.value(u"status"_s).toInt() == 1 ? Qt::black : Qt::red; }

// The text is handed by read() to the list's query, so P1 must be a name that query gives its
// table. Further columns follow the leading one to put equal values in a fixed order.
void TfrmListaOrdemProducao::sortBy(int column)
{
    if (column == 0)
        m_state.order = u"ORDER BY P1.numpcp, P1.dtapcp, P1.desprd, P1.qtdplanejado, P1.qtdproduzido"_s;
    else if (column == 2)
        m_state.order = u"ORDER BY P1.desprd, P1.dtapcp, P1.numpcp, P1.qtdplanejado, P1.qtdproduzido"_s;
    else
        m_state.order = u"ORDER BY P1.dtapcp, P1.numpcp, P1.desprd, P1.qtdplanejado, P1.qtdproduzido"_s;
}

// Returns true for a key it handles even if there is no row to act on, so that key does not also
// reach the grid. The status rules are checked here before the question is asked: a confirmed
// order is neither edited, deleted nor confirmed again, and only a confirmed one is reversed.
bool TfrmListaOrdemProducao::gridKey(int key)
{
    // An order picked in the search becomes the row to return to, while the period stays as it is;
    // refresh() selects it if it is among the listed rows.
    if (dialogKey(key, DocumentDialogs::productionOrders(),
                  [this](const QString& n, const QDate& d, const QString& t) { return production::Search(m_nucleo, n, d, t); },
                  [this](const QSqlRecord& chosen) { m_state.relocate = chosen.value(u"numpcp"_s).toString(); }))
        return true;
    // Taken after dialogKey(), which may have refreshed the rows. The branches below read what
    // they need from it before their own refresh.
    const QSqlRecord* row = current();
    switch (key) {
    case Qt::Key_Insert: {
        remember();
        TfrmOrdemProducao editor(m_nucleo, m_mode, m_user, nullptr, this);
        editor.exec();
        refresh();
        return true;
    }
    case Qt::Key_F2:
        if (row && row->value(u"status"_s).toInt() != 1) {
            remember();
            // The editor works from its own copy, independent of the list's rows while it is open.
            const QSqlRecord copy = *row;
            TfrmOrdemProducao editor(m_nucleo, m_mode, m_user, &copy, this);
            editor.exec();
            refresh();
        }
        return true;
    case Qt::Key_F3:
        if (row) {
            // The answer selects the price columns: 0 prints cost alone, 1 sale alone and 2 both,
            // and a negative one gives up. With 0, choice != 1 is true and choice != 0 is false,
            // so cost is printed without sale. With no function set, both are printed.
            const int choice = askPrintColumns ? askPrintColumns() : 2;
            if (choice < 0)
                return true;
            const QList<QSqlRecord> items = m_orders.Items(row->value(u"numpcp"_s).toString());
            reportui::ReportPreview preview(stockprint::ProductionOrder(*row, items, m_nucleo.parametro().GetCompanyRazsoc(), choice != 1,
                                                                        choice != 0, QDateTime::currentDateTime()),
                                            this);
            preview.setObjectName(u"TFrmrelOrdemProducao"_s);
            preview.exec();
        }
        return true;
    case Qt::Key_F4:
    case Qt::Key_F10:
        if (row) {
            remember();
            // F4 and F10 share the branch: the tests differ by direction, while the question, the
            // waiting box and the refresh are common.
            const bool confirm = key == Qt::Key_F4;
            const int idx = row->value(u"idxpcp01"_s).toInt();
            // Tested before the status, so a confirmation with a zero or negative quantity is
            // refused with that message whatever the status is.
            if (confirm && !Money::fromDb(row->value(u"qtdproduzido"_s)).isPositive()) {
                prompts::info(production::texts::ZeroQuantity);
                return true;
            }
            if (confirm && row->value(u"status"_s).toInt() == 1) {
                prompts::info(production::texts::AlreadyConfirmed);
                return true;
            }
            if (!confirm && row->value(u"status"_s).toInt() != 1) {
                prompts::info(production::texts::NotConfirmed);
                return true;
            }
            if (!prompts::confirm(kQuestion, confirm ? production::texts::ConfirmTitle : production::texts::ReverseTitle, false))
                return true;
            prompts::responder().showWait(u"Aguarde..."_s);
            // The work is guarded, so after an error the waiting box is still closed and the list
            // still refreshed.
            guarded([&] { confirm ? m_orders.Confirm(idx, m_user) : m_orders.Reverse(idx, m_user); });
            prompts::responder().closeWait();
            refresh();
        }
        return true;
    case Qt::Key_Delete:
        if (row) {
            if (row->value(u"status"_s).toInt() == 1) {
                prompts::info(production::texts::AlreadyConfirmed);
                return true;
            }
            if (prompts::confirm(production::texts::DeleteQuestion, u"Exclusão"_s, false)) {
                // There is no remember() here, as the row's key goes with the order; if the key
                // kept from before is not listed, the refresh selects the first row.
                const int idx = row->value(u"idxpcp01"_s).toInt();
                guarded([&] { m_orders.Delete(idx, m_user); });
                refresh();
            }
        }
        return true;
    default:
        return false;
    }
}

// ================================================================ requisitions

TfrmListaRequisicao::TfrmListaRequisicao(TNucleo& nucleo, QWidget* parent)
    : DocumentListWindow(nucleo, u"TfrmListaRequisicao"_s, u"LISTA DE NOTAS DE REQUISIÇÃO"_s,
                         u"INS - Inserir    DEL - Excluir    F2 - Editar    F3 - Relatório    F4 - Confirma    F5 - Pesquisa"_s,
                         {u"Doc."_s, u"Data"_s, u"Requisitante"_s, u"Valor"_s, u"CANC."_s, u"CONF."_s}, parent)
{
    m_state = DocumentListState::currentMonth(requisitions::DefaultOrder);
    if (auto* h = grid->horizontalHeaderItem(0))
        h->setForeground(Qt::red);
    refresh();
}

QList<QSqlRecord> TfrmListaRequisicao::read()
{
    // Besides the period and order, the state's supplier and company narrow the list. This
    // screen's filter has no supplier box, so it leaves the supplier untouched.
    return requisitions::List(m_nucleo, m_state.from(), m_state.to(), m_state.supplier, m_state.company, m_state.order);
}

QString TfrmListaRequisicao::keyOf(const QSqlRecord& r) const { return r.value(u"Numnfi"_s).toString(); }

QStringList TfrmListaRequisicao::cells(const QSqlRecord& r) const
{
    // One text for each of the six titles; a cross marks Cancelado and a tick marks Cupom.
    return {r.value(u"Numnfi"_s).toString(), day(r.value(u"Dtanfi"_s)), r.value(u"Fornecedor"_s).toString(), money(r.value(u"Vlrnfi"_s)),
            r.value(u"Cancelado"_s).toInt() == 1 ? u"✘"_s : QString(), r.value(u"Cupom"_s).toInt() == 1 ? u"✔"_s : QString()};
}

QColor TfrmListaRequisicao::colourOf(const QSqlRecord& r) const
{
    // Black needs both conditions, confirmed and not cancelled. A note with Cancelado 1 and Cupom
    // 1 is therefore red, although its row shows the tick as well.
    return r.value(u"Cancelado"_s).toInt() != 1 && r.value(u"Cupom"_s).toInt() == 1 ? Qt::black : Qt::red;
}

void TfrmListaRequisicao::sortBy(int column) { m_state.order = requisitions::OrderFor(column); }

bool TfrmListaRequisicao::gridKey(int key)
{
    if (dialogKey(key, DocumentDialogs::requisitions(),
                  [this](const QString& n, const QDate& d, const QString& t) { return requisitions::Search(m_nucleo, n, d, t); },
                  [this](const QSqlRecord& chosen) {
                      // The period is moved to begin on the chosen note's day, keeping its end, so
                      // that an older note comes into the list and can be selected by its number.
                      m_state.start = day(chosen.value(u"Dtanfi"_s));
                      m_state.relocate = chosen.value(u"Numnfi"_s).toString();
                  }))
        return true;
    const QSqlRecord* row = current();
    switch (key) {
    case Qt::Key_Insert:
        remember();
        refresh();
        return true;
    case Qt::Key_F2:
        // The items are shown for a confirmed note, and only when the window was given a function
        // to show them; otherwise the key just reads the list again.
        if (row && row->value(u"Cupom"_s).toInt() == 1 && showItems) {
            showItems(this, *row);
        } else {
            remember();
            refresh();
        }
        return true;
    case Qt::Key_F3:
        prompts::warning(u"OPÇÃO NÃO DISPONÍVEL NO MOMENTO."_s);
        remember();
        refresh();
        return true;
    case Qt::Key_F4:
        if (row) {
            remember();
            // The row is passed on to confirmAsked(), which copies it, so the lambda gets a record
            // that does not depend on m_rows.
            confirmAsked(*row, [this](const QSqlRecord& r) {
                requisitions::Confirm(m_nucleo, r.value(u"Numnfi"_s).toString(), db::toDateTime(r.value(u"Dtanfi"_s)),
                                      r.value(u"Codloj"_s).toString());
            });
        }
        return true;
    default:
        return false;
    }
}

// ================================================================ manifest editor

TfrmManifestoCarga::TfrmManifestoCarga(TNucleo& nucleo, const QSqlRecord* current, bool readOnly, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_new(current == nullptr), m_readOnly(readOnly)
{
    // Opens a stored manifest from the list's record, or a new one when the record is null. For a
    // stored one, number, company and date are copied into members as its key; the fields may then
    // be edited without losing the row they came from. With readOnly set, the head fields are
    // disabled and addNotes() and deleteSelected() do nothing.
    setObjectName(u"TfrmManifestoCarga"_s);
    setWindowTitle(Tmsn::defaultCaption());
    lblTitulo = stockui::titleLabel(this, u"NOTA DE MANIFESTO DE CARGA"_s);
    const QDateTime now = QDateTime::currentDateTime();
    edDtaman = dateBox(this, u"edDtaman"_s, now.date().toString(kDate));
    edHorman = new QLineEdit(now.time().toString(u"HH:mm"_s), this);
    edHorman->setObjectName(u"edHorman"_s);
    // In this mask 9 requires a digit and 0 merely allows one, so an incomplete hour can be left
    // in the box; save() refuses it, as HH:mm needs two digits on each side.
    edHorman->setInputMask(u"90:00;_"_s);
    edDtasai = dateBox(this, u"edDtasai"_s, now.date().toString(kDate));
    edHorsai = new QLineEdit(now.time().toString(u"HH:mm"_s), this);
    edHorsai->setObjectName(u"edHorsai"_s);
    edHorsai->setInputMask(u"90:00;_"_s);
    cbemp = new QComboBox(this);
    cbTransportador = new QComboBox(this);
    cbResponsavel = new QComboBox(this);
    cbMotorista = new QComboBox(this);
    // The queries are kept as texts because each is used twice: to fill the box here and to fill
    // it again after its register's screen has been open.
    const QString companies = u"SELECT Codemp, Razsoc FROM Empresas ORDER BY Codemp"_s,
                  carriers = u"SELECT Codtrans, Razsoc FROM Transportadora ORDER BY Razsoc"_s,
                  employees = u"SELECT Codfun, Nomabv FROM tbFuncionarios ORDER BY Nomabv"_s,
                  drivers = u"SELECT f.Codfun, f.Nomabv FROM tbFuncionarios f INNER JOIN ccargo c ON c.Codcar = f.Codcar "
                            "WHERE c.Descar IN ('MOTORISTA', 'ENTREGADOR', 'MOTO-BOY') ORDER BY f.Nomabv"_s;
    stockui::fillCombo(cbemp, nucleo, companies);
    stockui::fillCombo(cbTransportador, nucleo, carriers);
    stockui::fillCombo(cbResponsavel, nucleo, employees);
    stockui::fillCombo(cbMotorista, nucleo, drivers);
    // each "...": the register's screen, then its list again, keeping the choice
    const auto dots = [this](QComboBox* box, const QString& name, int screen, const QString& list) {
        auto* b = new QPushButton(u"..."_s, this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(28);
        connect(b, &QPushButton::clicked, this, [this, box, screen, list] {
            if (openScreen)
                openScreen(screen);
            // The choice is kept as the entry's data and not as its index, since a record added in
            // the register can move the others in the list.
            const QString chosen = box->currentData().toString();
            stockui::fillCombo(box, m_nucleo, list);
            stockui::chooseData(box, chosen);
            box->setFocus();
        });
        return b;
    };
    Button1 = dots(cbemp, u"Button1"_s, 50, companies);
    Button3 = dots(cbTransportador, u"Button3"_s, 52, carriers);
    Button5 = dots(cbResponsavel, u"Button5"_s, 58, employees);
    // Same screen number as the responsible's button: both boxes are filled from tbFuncionarios,
    // this one limited to the driver posts.
    btn1 = dots(cbMotorista, u"btn1"_s, 58, drivers);
    lblCodman = new QLabel(this);
    lblCodman->setStyleSheet(u"color: red"_s);
    edQtdpes = new QLabel(this);
    edQtdVol = new QLabel(this);
    edVlrped = new QLabel(this);
    // This and showReport are members with a default, so a caller can replace the permission
    // question or the preview after construction without changing the methods that use them.
    requestAccess = [](const QString& right) { return RequestAccessPermission(2, 8, right); };
    showReport = [this](const report::Document& doc) {
        reportui::ReportPreview preview(doc, this);
        preview.setObjectName(u"TfrmRelManifestoCarga"_s);
        preview.exec();
    };
    grManifesto = stockui::listTable(this, u"grManifesto"_s, {QString(), u"DOCUMENTO"_s, u"DATA"_s, u"DESTINATÁRIO"_s, QString(),
                                                             u"COBRANÇA"_s, u"PRAZO"_s, u"VALOR"_s, u"PESO"_s, u"VOL."_s, u"REC."_s});
    grManifesto->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grManifesto->installEventFilter(this);
    if (current) {
        m_number = current->value(u"Codman"_s).toString();
        m_company = current->value(u"Codemp"_s).toString();
        m_date = db::toDateTime(current->value(u"Dtaman"_s));
        edDtaman->setText(m_date.date().toString(kDate));
        edHorman->setText(current->value(u"Horman"_s).toString());
        edDtasai->setText(day(current->value(u"Dtasai"_s)));
        edHorsai->setText(current->value(u"Horsai"_s).toString());
        stockui::chooseData(cbemp, m_company);
        stockui::chooseData(cbResponsavel, current->value(u"Codfun"_s).toString());
        stockui::chooseData(cbTransportador, current->value(u"Transp"_s).toString());
        stockui::chooseData(cbMotorista, current->value(u"Nommot"_s).toString());
    } else {
        // Company codes here are "00" followed by the two-digit stock id, for example "00" and
        // "01" giving "0001". addNotes() takes the id back out with mid(2, 2), so the two must
        // change together.
        stockui::chooseData(cbemp, u"00"_s + nucleo.parametro().GetIdEstoqueAcabado());
        m_company = cbemp->currentData().toString();
        guarded([&] { m_number = manifests::NextNumber(nucleo, m_company); });
    }
    lblCodman->setText(m_number);
    // a new manifest shows the next number of the company chosen
    connect(cbemp, &QComboBox::currentIndexChanged, this, [this] {
        const QString company = cbemp->currentData().toString();
        if (!m_new || company.isEmpty())
            return;
        guarded([&] { m_number = manifests::NextNumber(m_nucleo, company); });
        lblCodman->setText(m_number);
    });
    if (readOnly)
        for (QWidget* w : std::initializer_list<QWidget*>{edDtaman, edHorman, edDtasai, edHorsai, cbemp, cbTransportador, cbResponsavel,
                                                          cbMotorista})
            w->setEnabled(false);
    auto* fields = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> cells{{u"Nº NOTA"_s, lblCodman},       {u"EMISSÃO"_s, edDtaman},
                                                    {u"HORA"_s, edHorman},           {u"EMPRESA"_s, cbemp},
                                                    {u"TRANSPORTADOR"_s, cbTransportador}, {u"RESPONSÁVEL"_s, cbResponsavel},
                                                    {u"MOTORISTA"_s, cbMotorista},   {u"SAÍDA"_s, edDtasai},
                                                    {u"HORA"_s, edHorsai}};
    // Looks up the button that belongs beside a box; value() gives null for the fields without
    // one, and those are placed alone.
    const QHash<QWidget*, QPushButton*> withDots{{cbemp, Button1}, {cbTransportador, Button3}, {cbResponsavel, Button5}, {cbMotorista, btn1}};
    for (int i = 0; i < cells.size(); ++i) {
        // Three fields to a line, with captions on even grid rows and fields on the odd rows
        // below. TRANSPORTADOR has index 4: 4 / 3 is 1, so its caption is in row 2, its box in row
        // 3, and 4 % 3 puts both in column 1.
        fields->addWidget(new QLabel(cells[i].first, this), (i / 3) * 2, i % 3);
        QWidget* w = cells[i].second;
        if (QPushButton* b = withDots.value(w)) {
            auto* pair = new QWidget(this);
            auto* row = new QHBoxLayout(pair);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(w, 1);
            row->addWidget(b);
            w = pair;
        }
        fields->addWidget(w, (i / 3) * 2 + 1, i % 3);
    }
    auto* totals = new QHBoxLayout;
    for (auto [caption, label] : {std::pair{u"PESO"_s, edQtdpes}, std::pair{u"VOLUMES"_s, edQtdVol}, std::pair{u"VALOR TOTAL"_s, edVlrped}}) {
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(label);
    }
    auto* legend = new QLabel(u"INS - Inserir Pedido          DEL - Exluir Pedido"_s, this);
    auto* legend2 = new QLabel(u"F8 - Baixar Pagamento     F9 - Estornar Recebimento"_s, this);
    auto* salvar = new QPushButton(u"&Salvar"_s, this);
    cmdprint = new QPushButton(u"&Imprimir"_s, this);
    auto* sair = new QPushButton(u"Sai&r"_s, this);
    connect(salvar, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdprint, &QPushButton::clicked, this, [this] { print(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    auto* body = new QVBoxLayout;
    body->addWidget(lblTitulo);
    body->addLayout(fields);
    body->addWidget(grManifesto);
    body->addLayout(totals);
    body->addWidget(legend);
    body->addWidget(legend2);
    stockui::bodyAndButtons(this, body, {salvar, cmdprint, sair});
    // the head in its order: emission, company, carrier, responsible,
    // driver, departure
    const QList<QWidget*> order{edDtaman, edHorman, cbemp, cbTransportador, cbResponsavel, cbMotorista, edDtasai, edHorsai, grManifesto};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    formkeys::EnterMovesOn(this);
    // Enter in the departure time saves and goes to the notes
    formkeys::keepOnEnter(edHorsai);
    edHorsai->installEventFilter(this);
    // a new manifest shows its totals as zero
    refreshNotes();
    edDtaman->setFocus();
}

// Midnight of the typed day, the same form in which save() passes the emission; the hour is kept
// apart in Horman.
QDateTime TfrmManifestoCarga::emission() const { return QDate::fromString(edDtaman->text(), kDate).startOfDay(); }

// Checks dates, hours and company, writes the head and then takes the saved values over as the
// manifest's key. The members m_new, m_company and m_date change only after success, so after an
// error the old key still stands and the save can be repeated. It also reads the notes and totals
// again, which print() relies on.
bool TfrmManifestoCarga::save()
{
    const QDate emitted = QDate::fromString(edDtaman->text(), kDate), leaving = QDate::fromString(edDtasai->text(), kDate);
    const QTime hour = QTime::fromString(edHorman->text(), u"HH:mm"_s), leavingHour = QTime::fromString(edHorsai->text(), u"HH:mm"_s);
    if (!emitted.isValid() || !leaving.isValid() || !hour.isValid() || !leavingHour.isValid()) {
        prompts::error(u"Data Inválida"_s);
        return false;
    }
    // The two moments are built differently on purpose: the emission is at midnight with its hour
    // stored separately, while the departure carries its hour in the same value.
    manifests::Header h{m_number, cbemp->currentData().toString(), cbResponsavel->currentData().toString(),
                        cbTransportador->currentData().toString(), cbMotorista->currentData().toString(),
                        QDateTime(emitted, QTime(0, 0)), QDateTime(leaving, leavingHour)};
    if (h.company.isEmpty()) {
        prompts::error(u"INFORME A EMPRESA DO MANIFESTO."_s);
        return false;
    }
    // Numbers are given by company. If a new manifest was begun for one company and is saved under
    // another, the number is asked for again at the moment of saving.
    if (m_new && h.company != m_company)
        guarded([&] { h.number = manifests::NextNumber(m_nucleo, h.company); });
    // the emission time is kept in its own column
    const bool ok = guarded([&] {
        // The new head goes together with the key held so far, so a change of date or company can
        // be told from a new manifest; an empty former number marks a new one. The number returned
        // is the one used from here on.
        m_number = manifests::Save(m_nucleo, h, m_new ? QString() : m_number, m_date, m_company);
        // Must follow the save above: it looks for the row by the new date and company, which are
        // in the table only once the head has been written. If the save throws, this update is
        // skipped.
        db::exec(m_nucleo.conexao().GetAdoConnection(), u"UPDATE tbMancar01 SET Horman = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                 {hour.toString(u"HH:mm"_s), m_number, h.emission, h.company});
    });
    if (!ok)
        return false;
    m_new = false;
    m_company = h.company;
    m_date = h.emission;
    lblCodman->setText(m_number);
    refreshNotes();
    return true;
}

// Reads notes and totals under the current key and fills the grid and the labels. The totals come
// from their own query, not from adding up the rows. Grid rows follow m_notes index by index,
// which deleting, settling and reversing depend on.
void TfrmManifestoCarga::refreshNotes()
{
    guarded([&] {
        m_notes = manifests::Notes(m_nucleo, m_number, m_date, m_company);
        m_totals = manifests::ReadTotals(m_nucleo, m_number, m_date, m_company);
    });
    grManifesto->setRowCount(int(m_notes.size()));
    for (int r = 0; r < m_notes.size(); ++r) {
        const QSqlRecord& n = m_notes[r];
        // Eleven texts for the eleven titles; the empty fifth one keeps the untitled column's
        // place, so removing it would shift the values after it.
        const QStringList t{n.value(u"Numite"_s).toString(), n.value(u"Numdoc"_s).toString(), day(n.value(u"Dtaped"_s)),
                            n.value(u"Nomcli"_s).toString(), QString(), n.value(u"Operacao"_s).toString(), n.value(u"Prazo"_s).toString(),
                            money(n.value(u"Vlrped"_s)),
                            Money::fromDb(n.value(u"Qtdpes"_s)).format(u"###,###,##0.000"), n.value(u"QtdVol"_s).toString(),
                            n.value(u"Recebido"_s).toInt() == 1 ? u"✔"_s : QString()};
        for (int c = 0; c < t.size(); ++c)
            grManifesto->setItem(r, c, new QTableWidgetItem(t[c]));
    }
    // Weight is shown with three decimals, volumes as a whole number and the value with two.
    edQtdpes->setText(m_totals.weight.format(u"###,###,##0.000"));
    edQtdVol->setText(Money::fromUnits(m_totals.volumes).format(u"###,###,##0"));
    edVlrped->setText(m_totals.value.format(u"###,###,##0.00"));
}

// Lists the notes that can be added to a manifest of the given store. Both dates start on the day
// passed in, so the first search covers that day alone until the period is widened. The choice is
// read through chosen() after the dialog closes.
TfrmInsItemManifesto::TfrmInsItemManifesto(TNucleo& nucleo, const QString& store, const QDate& day, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_store(store)
{
    setObjectName(u"TfrmInsItemManifesto"_s);
    setWindowTitle(u"PEDIDOS DE CLIENTES"_s);
    edInicio = dateBox(this, u"edInicio"_s, day.toString(kDate));
    edTermino = dateBox(this, u"edTermino"_s, day.toString(kDate));
    edPedido = stockui::upperEdit(this, u"edPedido"_s);
    edNF = stockui::upperEdit(this, u"edNF"_s);
    edCliente = stockui::upperEdit(this, u"edCliente"_s);
    grid = stockui::listTable(this, u"grid"_s, {u"DATA"_s, u"N.FISCAL"_s, u"PEDIDO"_s, u"CLIENTE"_s});
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->installEventFilter(this);
    auto* f = new QGridLayout;
    int c = 0;
    for (auto [caption, e] : {std::pair{u"Início"_s, edInicio}, std::pair{u"Término"_s, edTermino}, std::pair{u"Pedido"_s, edPedido},
                              std::pair{u"N.Fiscal"_s, edNF}, std::pair{u"Cliente"_s, edCliente}}) {
        f->addWidget(new QLabel(caption, this), 0, c);
        f->addWidget(e, 1, c++);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(grid);
    // Enter in "Cliente" lists the notes and goes to them
    formkeys::keepOnEnter(edCliente);
    connect(edCliente, &QLineEdit::returnPressed, this, [this] { list(); });
    formkeys::EnterMovesOn(this);
    resize(720, 420);
    edInicio->setFocus();
}

// Reads the notes that match the five fields and the store, then moves to the grid, where the rows
// can be marked and taken. m_available keeps the same order as the grid, so a grid row serves as
// its index in take().
void TfrmInsItemManifesto::list()
{
    guarded([&] {
        m_available = manifests::AvailableNotes(m_nucleo, QDate::fromString(edInicio->text(), kDate),
                                                QDate::fromString(edTermino->text(), kDate), edPedido->text(), edNF->text(),
                                                edCliente->text(), m_store);
    });
    grid->setRowCount(int(m_available.size()));
    for (int r = 0; r < m_available.size(); ++r) {
        const QSqlRecord& n = m_available[r];
        const QStringList t{day(n.value(u"Dtanfi"_s)), n.value(u"NumeroNF"_s).toString(), n.value(u"Numnfi"_s).toString(),
                            n.value(u"Nomcli"_s).toString()};
        for (int col = 0; col < t.size(); ++col)
            grid->setItem(r, col, new QTableWidgetItem(t[col]));
    }
    grid->setFocus();
}

// Collects the selected notes and closes the dialog. With nothing selected it warns and stays
// open, returning false.
bool TfrmInsItemManifesto::take()
{
    QList<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows())
        if (i.row() < m_available.size())
            rows << i.row();
    if (rows.isEmpty()) {
        prompts::warning(u"Você precisa Selecionar pelo Menos um Pedido"_s);
        return false;
    }
    // Selected rows can come in the order in which they were marked; sorting makes the notes enter
    // the manifest in the order listed. With rows 5, 2 and 3 marked, they are added as 2, 3, 5.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        m_chosen << m_available[r];
    accept();
    return true;
}

// Escape closes without a choice, so chosen() stays empty. The test for a printable character
// leaves Enter and the arrows out, because their key text is empty or a control character, and
// they pass on to the usual handling.
bool TfrmInsItemManifesto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // a character typed in the list takes the selected notes
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            take();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Saves the head first, because the notes are stored under its number, date and company; if the
// save fails, or the manifest is read-only, nothing is added. With pick given, it chooses from
// today's available notes and no dialog opens. An empty choice writes nothing, and the notes are
// read again either way.
void TfrmManifestoCarga::addNotes(const std::function<QList<QSqlRecord>(const QList<QSqlRecord>&)>& pick)
{
    if (m_readOnly || !save())
        return;
    // The two characters after the leading "00" of the company code: "0001" gives store "01".
    const QString store = m_company.mid(2, 2);
    const QDate today = QDate::currentDate();
    QList<QSqlRecord> chosen;
    if (pick) {
        QList<QSqlRecord> available;
        guarded([&] { available = manifests::AvailableNotes(m_nucleo, today, today, QString(), QString(), QString(), store); });
        chosen = pick(available);
    } else {
        TfrmInsItemManifesto dialog(m_nucleo, store, today, this);
        pickers::shower()(dialog);
        chosen = dialog.chosen();
    }
    if (!chosen.isEmpty())
        guarded([&] { manifests::AddNotes(m_nucleo, m_number, m_date, m_company, chosen); });
    refreshNotes();
}

// Turns the selected rows into their stored item numbers before asking, so the deletion works on
// the lines that were selected when Delete was pressed. With no line selected there is no
// question.
void TfrmManifestoCarga::deleteSelected()
{
    if (m_readOnly)
        return;
    QList<int> lines;
    for (const QModelIndex& i : grManifesto->selectionModel()->selectedRows())
        if (i.row() < m_notes.size())
            lines << m_notes[i.row()].value(u"Numite"_s).toInt();
    if (lines.isEmpty() || !prompts::confirm(u"Deseja realmente Excluir este(s) Item(ns) do Manifesto"_s, u"Exclusão"_s, false))
        return;
    guarded([&] { manifests::DeleteNotes(m_nucleo, m_number, m_date, m_company, lines); });
    refreshNotes();
}

// One function object shared by all the manifest editors, created empty on first use. It is
// returned by reference so that the program can assign it once; settleCurrent() tests it before
// calling.
TfrmManifestoCarga::Settlement& TfrmManifestoCarga::settlement()
{
    static Settlement s;
    return s;
}

// Settles the receivable of the current note. The permission is asked before anything is looked
// up, and the title is searched by order number, order date, customer and company. The settlement
// itself belongs to the function held by settlement(); this method finds the rows, passes them on
// and then reads the notes again so the receipt tick is current.
void TfrmManifestoCarga::settleCurrent()
{
    const int row = grManifesto->currentRow();
    if (row < 0 || row >= m_notes.size())
        return;
    if (!requestAccess(u"WJXListaReceberBaixar"_s)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"DIREITO DE ACESSO NEGADO"_s);
        return;
    }
    const QSqlRecord& line = m_notes[row];
    QList<QSqlRecord> rows;
    guarded([&] {
        rows = manifests::Receivable(m_nucleo, line.value(u"Numped"_s).toString(), db::toDateTime(line.value(u"Dtaped"_s)),
                                     line.value(u"Codcli"_s).toString(), m_company);
    });
    // Just the first title is examined: a Status of 1 there gives the same message as no title at
    // all, and the settlement does not start.
    if (rows.isEmpty() || rows.first().value(u"Status"_s).toInt() == 1) {
        prompts::warning(u"Não Existe Título a Receber Lançado para Este Pedido!!!"_s);
        return;
    }
    if (settlement())
        settlement()(this, rows);
    refreshNotes();
}

// Undoes the receipt of the current note under a permission of its own, separate from the one for
// settling. The notes are read again even after an error, so the tick shows what is stored.
void TfrmManifestoCarga::reverseCurrent()
{
    const int row = grManifesto->currentRow();
    if (row < 0 || row >= m_notes.size())
        return;
    if (!requestAccess(u"WJXListaReceberEstornar"_s)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"DIREITO DE ACESSO NEGADO"_s);
        return;
    }
    // A copy, so the record stays usable even if m_notes is read again while it is in use.
    const QSqlRecord line = m_notes[row];
    guarded([&] { manifests::ReverseReceipt(m_nucleo, m_number, m_date, m_company, line); });
    refreshNotes();
}

// Saving first does two things: the printed head matches the fields, and save() ends by reading
// the notes and totals that go into the report. A refused save prints nothing.
void TfrmManifestoCarga::print()
{
    if (!save())
        return;
    stockprint::ManifestHeader h{m_number, cbTransportador->currentText(), cbMotorista->currentText(), m_totals.value, m_totals.weight,
                                 m_totals.volumes};
    QList<QSqlRecord> products;
    if (!guarded([&] { products = manifests::ProductSummary(m_nucleo, m_number); }))
        return;
    showReport(stockprint::CargoManifest(h, m_notes, products, m_nucleo.parametro().GetCompanyRazsoc(), QDateTime::currentDateTime()));
}

// Enter in the departure hour saves and moves to the notes only if the save succeeded; otherwise
// the cursor stays. In the notes, a handled key returns true so that the grid and the dialog do
// not act on it too.
bool TfrmManifestoCarga::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edHorsai && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (save())
                grManifesto->setFocus();
            return true;
        }
    }
    // entering the notes saves the header; leaving them shows the totals again
    if (watched == grManifesto && event->type() == QEvent::FocusIn && isVisible())
        save();
    // Skipped while the manifest is new, because there is no stored head under which notes could
    // be found.
    if (watched == grManifesto && event->type() == QEvent::FocusOut && isVisible() && !m_new)
        refreshNotes();
    if (watched == grManifesto && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            refreshNotes();
            return true;
        }
        if (k == Qt::Key_Escape) {
            // Escape leaves the grid for the next widget instead of closing the window, which is
            // what the dialog would do with it.
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_F8) {
            settleCurrent();
            return true;
        }
        if (k == Qt::Key_F9) {
            reverseCurrent();
            return true;
        }
        if (k == Qt::Key_Insert) {
            addNotes();
            return true;
        }
        if (k == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ manifests list

TfrmListaManifestoCarga::TfrmListaManifestoCarga(TNucleo& nucleo, QWidget* parent)
    : DocumentListWindow(nucleo, u"TfrmListaManifestoCarga"_s, u"LISTA DE MANIFESTOS DE CARGA"_s,
                         u"INS - Inserir    F2 - Editar    F3 - Relatório    F4 - Confirmar    F5 - Pesquisa"_s,
                         {u"Doc."_s, u"Data"_s, u"Empresa"_s, u"Motorista"_s, u"Valor"_s, u"CANC."_s, u"CONF."_s}, parent)
{
    // The order text comes from manifests, as does the one sortBy() sets, so the columns' order
    // rules stay beside the query that uses them.
    m_state = DocumentListState::currentMonth(manifests::DefaultOrder);
    if (auto* h = grid->horizontalHeaderItem(0))
        h->setForeground(Qt::red);
    refresh();
}

QList<QSqlRecord> TfrmListaManifestoCarga::read()
{
    return manifests::List(m_nucleo, m_state.from(), m_state.to(), m_state.company, m_state.order);
}

// Number, day and company together, because numbers are given by company: number 12 of company
// 0001 and number 12 of 0002 must not be taken for each other when the selection is restored. The
// search's result goes through this method as well, so its records need the same three fields.
QString TfrmListaManifestoCarga::keyOf(const QSqlRecord& r) const
{
    return r.value(u"Codman"_s).toString() + u'|' + day(r.value(u"Dtaman"_s)) + u'|' + r.value(u"Codemp"_s).toString();
}

QStringList TfrmListaManifestoCarga::cells(const QSqlRecord& r) const
{
    return {r.value(u"Codman"_s).toString(), day(r.value(u"Dtaman"_s)), r.value(u"Empresa"_s).toString(), r.value(u"Nommot"_s).toString(),
            money(r.value(u"Vlrtot"_s)), r.value(u"Cancelado"_s).toInt() == 1 ? u"✘"_s : QString(),
            r.value(u"Lancado"_s).toInt() == 1 ? u"✔"_s : QString()};
}

QColor TfrmListaManifestoCarga::colourOf(const QSqlRecord& r) const
{
    // Black for a manifest that is confirmed and not cancelled; an open or cancelled one is red.
    return r.value(u"Cancelado"_s).toInt() != 1 && r.value(u"Lancado"_s).toInt() == 1 ? Qt::black : Qt::red;
}

void TfrmListaManifestoCarga::sortBy(int column) { m_state.order = manifests::OrderFor(column); }

// F5 and F6 go to dialogKey(), and the rest is handled here. Unlike production orders, a confirmed
// manifest can still be opened with F2, but read-only.
bool TfrmListaManifestoCarga::gridKey(int key)
{
    if (dialogKey(key, DocumentDialogs::manifests(),
                  [this](const QString& n, const QDate& d, const QString& t) { return manifests::Search(m_nucleo, n, d, t); },
                  [this](const QSqlRecord& chosen) { m_state.relocate = keyOf(chosen); }))
        return true;
    const QSqlRecord* row = current();
    switch (key) {
    case Qt::Key_Insert: {
        TfrmManifestoCarga editor(m_nucleo, nullptr, false, this);
        // Set after construction, which is early enough because the "..." buttons look at it when
        // clicked.
        editor.openScreen = openScreen;
        editor.exec();
        remember();
        refresh();
        return true;
    }
    case Qt::Key_F2:
        if (row) {
            const QSqlRecord copy = *row;
            // The last flag is true for a confirmed manifest, Lancado 1, and opens the editor with
            // its head disabled and its notes closed to adding and deleting.
            TfrmManifestoCarga editor(m_nucleo, &copy, copy.value(u"Lancado"_s).toInt() == 1, this);
            editor.openScreen = openScreen;
            editor.exec();
            remember();
            refresh();
        }
        return true;
    case Qt::Key_F4:
        if (row) {
            remember();
            // Checked before confirmAsked(), so a manifest already confirmed gets the notice and
            // not the question.
            if (row->value(u"Lancado"_s).toInt() == 1) {
                prompts::info(u"Manifesto já confirmado Na Expedição"_s);
                return true;
            }
            confirmAsked(*row, [this](const QSqlRecord& r) {
                manifests::Confirm(m_nucleo, r.value(u"Codman"_s).toString(), db::toDateTime(r.value(u"Dtaman"_s)),
                                   r.value(u"Codemp"_s).toString());
            });
        }
        return true;
    default:
        return false;
    }
}
