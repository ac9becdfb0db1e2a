/*
 * Builds the attendance dialogs: a delivery board with its delivery-person picker, a sale-order
 * window that serves three screens, a requisition form and a calendar. The list dialogs share one
 * pattern: date boxes are parsed by dateOf, a query fills m_rows, and the grid is filled so that
 * grid row r always stands for m_rows[r], which is how a selection turns back into a record. The
 * picker hands its result to the delivery board through the DelivererChoice singleton, not through
 * a return value. Printing, item display and picking go through callable members set in the
 * constructors, so they can be replaced without touching the key handling. A 15-second timer
 * re-queries the delivery board and is stopped while a window opened from a grid key is up.
 */
#include "attendance/ui/AttendanceBoards.h"

#include "attendance/AttendanceSettings.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "report/EscPos.h"
#include "textprint/TextPrinter.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace attendance;

namespace attendanceui {

namespace {

const QString kMoneyMask = u"###,###,##0.00"_s;

// Builds an empty read-only grid that selects whole rows, which lets callers work with row numbers
// alone. With `multiple` each click toggles a row, so several orders can be marked without holding
// a modifier key.
QTableWidget* gridOf(QWidget* parent, const QStringList& heads, bool multiple = false)
{
    auto* g = new QTableWidget(0, int(heads.size()), parent);
    g->setHorizontalHeaderLabels(heads);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The row must already exist, so callers use setRowCount first. The table takes ownership of the
// item and deletes the one it replaces, which is why a refresh can simply write over old cells.
void setCell(QTableWidget* g, int row, int column, const QString& text, bool right = false)
{
    auto* it = new QTableWidgetItem(text);
    if (right)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(row, column, it);
}

// The mask forces digits into fixed places but does not check the calendar: 31/02/2024 fits it and
// is refused only by dateOf. An unfilled box reads as "//".
QLineEdit* dateBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setInputMask(u"99/99/9999"_s);
    e->setFixedWidth(100);
    return e;
}

// The date of a masked box; when it is none, the conversion error's box and
// the focus in the box for the date to be corrected (`quiet`: neither).
std::optional<QDate> dateOf(QLineEdit* box, bool quiet = false)
{
    // The format has to agree with the mask of dateBox and with the text the showEvent methods
    // write, otherwise even today's date would fail to parse.
    const QDate d = QDate::fromString(box->text(), u"dd/MM/yyyy"_s);
    if (!d.isValid()) {
        if (quiet)
            return std::nullopt;
        prompts::warning(u"'"_s + box->text() + u"' não é uma data válida"_s);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    }
    return d;
}

// A null or unreadable value gives an invalid date, whose text is empty, so the cell stays blank
// instead of showing an error.
QString dateText(const QVariant& v) { return v.toDateTime().date().toString(u"dd/MM/yyyy"_s); }

} // namespace

// ---------------------------------------------------------------- delivery person

DelivererChoice& DelivererChoice::instance()
{
    // One instance lives for the whole process, so a choice outlasts the picker that made it.
    // Whoever opens the picker has to reset it first, as GridKey does for a dispatch.
    static DelivererChoice c;
    return c;
}

TfrmListaEntregador::TfrmListaEntregador(DeliveryBoard& board, QWidget* parent) : QDialog(parent), m_board(board)
{
    setObjectName(u"TfrmListaEntregador"_s);
    setWindowTitle(u"ENTREGADOR"_s);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(u"ENTREGADOR"_s, this);
    head->setStyleSheet(u"font-weight: bold; font-size: 16px;"_s);
    layout->addWidget(head);
    grdEntregadores = gridOf(this, {u"NOME"_s});
    // The dialog watches the grid's keys itself, because Enter must confirm the current row and
    // Escape must run Cancel, not just the plain reject of QDialog.
    grdEntregadores->installEventFilter(this);
    layout->addWidget(grdEntregadores);
    layout->addWidget(new QLabel(u"ENTER - Confirmar Entregador   ESC - Cancela Entregador"_s, this));
    resize(360, 400);
}

// Reads the people again at every showing, so the list follows changes between two openings. The
// first row is selected and the grid focused so that Enter works at once; the key filter listens
// to the grid alone.
void TfrmListaEntregador::showEvent(QShowEvent* e)
{
    m_rows = m_board.DeliveryPeople();
    grdEntregadores->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        setCell(grdEntregadores, r, 0, m_rows.at(r).value(u"Nomabv"_s).toString());
    if (!m_rows.isEmpty())
        grdEntregadores->selectRow(0);
    grdEntregadores->setFocus();
    QDialog::showEvent(e);
}

// Takes a grid row, stores that person's code and name in DelivererChoice and accepts. An index
// out of range, such as the -1 of a grid with no current row, leaves the dialog open and the
// choice as it was.
void TfrmListaEntregador::Choose(int row)
{
    // Lets Choose work before the dialog has ever been shown, when showEvent has not filled m_rows
    // yet.
    if (m_rows.isEmpty())
        m_rows = m_board.DeliveryPeople();
    if (row < 0 || row >= m_rows.size())
        return;
    DelivererChoice::instance().code = m_rows.at(row).value(u"Codfun"_s).toString();
    DelivererChoice::instance().name = m_rows.at(row).value(u"Nomabv"_s).toString();
    accept();
}

// Overwrites the shared choice with a default one before closing, so a person chosen earlier is
// not taken for the answer of this opening.
void TfrmListaEntregador::Cancel()
{
    DelivererChoice::instance() = DelivererChoice();
    reject();
}

// Returning true consumes the key. If Escape went on to the dialog, it would close through reject
// and skip the clearing done in Cancel.
bool TfrmListaEntregador::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdEntregadores && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose(grdEntregadores->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- delivery board

TfrmListaEntregas::TfrmListaEntregas(TNucleo& nucleo, TdtmVenda& venda, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_venda(venda), m_board(nucleo, venda)
{
    // The tab loop below fixes the column layout that showRows fills by number, and the callables
    // assigned after it are what GridKey runs. Changing the heads means changing showRows too.
    setObjectName(u"TfrmListaEntregas"_s);
    setWindowTitle(u"CONTROLE DE ENTREGAS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"LOJA"_s, this));
    edtLoja = new QLineEdit(this);
    edtLoja->setFixedWidth(50);
    filters->addWidget(edtLoja);
    filters->addWidget(new QLabel(u"CAIXA"_s, this));
    edtCaixa = new QLineEdit(this);
    edtCaixa->setMaxLength(3);
    edtCaixa->setFixedWidth(50);
    filters->addWidget(edtCaixa);
    filters->addWidget(new QLabel(u"PERÍODO"_s, this));
    filters->addWidget(new QLabel(u"De"_s, this));
    edtDe = dateBox(this);
    filters->addWidget(edtDe);
    filters->addWidget(new QLabel(u"Até"_s, this));
    edtAte = dateBox(this);
    filters->addWidget(edtAte);
    btnOK = new QPushButton(u"&OK"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    filters->addWidget(btnOK);
    filters->addStretch();
    filters->addWidget(btnFechar);
    layout->addLayout(filters);
    pgEntregas = new QTabWidget(this);
    // The order of the titles is a contract: currentTab casts the tab index straight to
    // DeliveryTab, and grids, legends and legendTexts use the same index.
    const QStringList titles{u"&Pendentes"_s, u"&Despachadas"_s, u"&Entregues"_s, u"&Canceladas"_s};
    const QStringList legendTexts{u"F2 - Exibir Itens   F3 - Despachar Entrega   F6 - Reimpressão   F8 - Conferir"_s,
                                  u"F2 - Exibir Itens   F3 - Registrar Retorno   F4 - Estornar Saída   F6 - Reimpressão"_s,
                                  u"F2 - Exibir Itens   F4 - Estornar Retorno   F6 - Reimpressão"_s, QString()};
    for (int t = 0; t < 4; ++t) {
        auto* page = new QWidget(pgEntregas);
        auto* v = new QVBoxLayout(page);
        QStringList heads{u"Nº Doc"_s, u"Data"_s, u"Hora"_s, u"Cliente"_s, u"Valor"_s};
        // Column 5 exists on the first three tabs and column 6 on tabs 1 and 2 alone. Tab 2, for
        // example, has five common columns plus "Tempo" and "Entregador", seven in all, while tab
        // 3 stops at five.
        if (t == 0)
            heads << u"Aguardando À"_s;
        else if (t == 1)
            heads << u"Saiu À"_s;
        else if (t == 2)
            heads << u"Tempo"_s;
        if (t == 1 || t == 2)
            heads << u"Entregador"_s;
        grids[t] = gridOf(page, heads);
        grids[t]->installEventFilter(this);
        v->addWidget(grids[t]);
        legends[t] = new QLabel(legendTexts.at(t), page);
        v->addWidget(legends[t]);
        pgEntregas->addTab(page, titles.at(t));
    }
    layout->addWidget(pgEntregas, 1);
    for (QLineEdit* e : {edtLoja, edtCaixa, edtDe, edtAte})
        e->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { RefreshList(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the pages are added, because adding the first page already changes the
    // current tab. A refresh at that point would find empty date boxes and raise the date warning
    // during construction.
    connect(pgEntregas, &QTabWidget::currentChanged, this, [this] { RefreshList(); });
    tmrAtualiza = new QTimer(this);
    tmrAtualiza->setInterval(15000);
    // the timed refresh waits while a date is not one (being typed, say):
    // its conversion error every 15 seconds would pile boxes on the
    // operator; "&OK", the tabs and the till's Enter still show it
    connect(tmrAtualiza, &QTimer::timeout, this, [this] { refresh(true); });

    // The picker works on this window's own m_board and reports through DelivererChoice, so
    // nothing is returned here.
    pickDeliverer = [this] {
        TfrmListaEntregador picker(m_board, this);
        pickers::shower()(picker);
    };
    showItems = [this](const QSqlRecord& row) {
        ShowNoteItems(this, m_nucleo, m_board.user(), row.value(u"Numnfi"_s).toString(), edtLoja->text().trimmed(),
                      row.value(u"Dtanfi"_s).toDateTime(), row.value(u"Status"_s).toInt(), row.value(u"Nomcli"_s).toString(),
                      row.value(u"Codcli"_s).toString());
    };
    // The print type is read after the setup window has closed. Type 0 prints the document, 1
    // opens the A4 preview, and another value does nothing.
    reprint = [this](const QSqlRecord& row) {
        pickers::ShowPrintSetup(m_nucleo, this);
        const int kind = m_nucleo.parametro().GetCheckoutTipoImpressao();
        DocumentPrinting printing(m_nucleo);
        const QString number = row.value(u"Numnfi"_s).toString();
        const QString store = row.value(u"Codloj"_s).toString();
        const QString status = row.value(u"Status"_s).toString();
        if (kind == 0)
            printing.PrintSaleDocument(u"S"_s, u"2"_s, number, store, dateText(row.value(u"Dtanfi"_s)), status, 1);
        else if (kind == 1)
            printing.PreviewA4Document(u"VENDA"_s, number, store, dateText(row.value(u"Dtanfi"_s)), status, 1);
    };
    // Fills the check-in document from the row, with system and user taken from m_board. The code
    // mode folds the setting into two values: 0 stays 0, and any other kind, say 3, becomes 1.
    checkItems = [this](const QSqlRecord& row) {
        checkin::Document doc;
        doc.number = row.value(u"Numnfi"_s).toString();
        doc.store = row.value(u"Codloj"_s).toString();
        doc.date = row.value(u"Dtanfi"_s).toDateTime();
        doc.status = 1;
        doc.system = m_board.system();
        doc.user = m_board.user();
        doc.counterpart = row.value(u"Codcli"_s).toString();
        doc.codeMode = AttendanceSettings::instance().productCodeKind == 0 ? 0 : 1;
        TfrmConfereNotaItens screen(m_nucleo, this);
        screen.SetDocumentToCheck(doc);
        // The recipient and address labels are hidden before the window is shown, since the
        // document built here fills no address.
        screen.lblDestinatario->hide();
        screen.lblEndereco->hide();
        pickers::shower()(screen);
    };
    resize(900, 560);
}

TfrmListaEntregas::~TfrmListaEntregas() = default;

// The system and user kept by the board go into the item and check-in windows when a key is
// pressed, so this has to be called before the operator starts working.
void TfrmListaEntregas::SetContext(const QString& system, const QString& user) { m_board.SetContext(system, user); }

// Each showing starts over: today's server date in both boxes, store and till from the parameters,
// first tab. The boxes must be filled before RefreshList because the query reads its filter from
// them.
void TfrmListaEntregas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QString today = m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s);
    edtDe->setText(today);
    edtAte->setText(today);
    edtLoja->setText(m_nucleo.parametro().GetIdEstoqueAcabado());
    edtCaixa->setText(m_nucleo.parametro().GetCaixa().left(3));
    // Going back to the first tab would emit currentChanged and run the query once more; with the
    // signal blocked, only the explicit RefreshList below does it.
    pgEntregas->blockSignals(true);
    pgEntregas->setCurrentIndex(0);
    pgEntregas->blockSignals(false);
    RefreshList();
    grids[0]->setFocus();
    tmrAtualiza->start();
}

DeliveryTab TfrmListaEntregas::currentTab() const { return DeliveryTab(pgEntregas->currentIndex()); }

bool TfrmListaEntregas::RefreshList() { return refresh(false); }

// Reloads the current tab and puts the selection back on the same document, returning false when a
// date is invalid. `timed` makes the date check silent. Both dates are checked before m_rows is
// touched, so a bad date leaves the old list on screen and usable.
bool TfrmListaEntregas::refresh(bool timed)
{
    const int tab = pgEntregas->currentIndex();
    // The document number is taken before the reload, because afterwards the same row index may
    // hold another delivery.
    const std::optional<QSqlRecord> current = currentRow();
    const QString remembered = current ? current->value(u"Numnfi"_s).toString() : QString();
    const std::optional<QDate> from = dateOf(edtDe, timed);
    if (!from)
        return false;
    const std::optional<QDate> to = dateOf(edtAte, timed);
    if (!to)
        return false;
    m_rows = m_board.Rows(currentTab(), {edtLoja->text().trimmed(), edtCaixa->text().trimmed(), *from, *to});
    showRows(tab);
    // Looks the document up by number, not by position: if it sat on row 1 and a newer one now
    // comes before it, row 2 is selected. If it has left the tab, the selection stays where
    // showRows put it.
    for (int r = 0; r < m_rows.size(); ++r)
        if (!remembered.isEmpty() && m_rows.at(r).value(u"Numnfi"_s).toString() == remembered) {
            grids[tab]->selectRow(r);
            break;
        }
    return true;
}

void TfrmListaEntregas::showRows(int tab)
{
    QTableWidget* g = grids[tab];
    g->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QSqlRecord& row = m_rows.at(r);
        // Shows the invoice number when there is one and the internal Numnfi otherwise. Only the
        // display changes; refresh and the actions go on identifying the document by Numnfi.
        const QString numero = row.value(u"NumeroNF"_s).toString().trimmed();
        setCell(g, r, 0, numero.isEmpty() ? row.value(u"Numnfi"_s).toString() : numero);
        setCell(g, r, 1, dateText(row.value(u"Dtanfi"_s)));
        setCell(g, r, 2, row.value(u"Hora"_s).toString());
        setCell(g, r, 3, row.value(u"Nomcli"_s).toString());
        setCell(g, r, 4, Money::fromDb(row.value(u"Vlrnfi"_s)).format(kMoneyMask), true);
        // These conditions mirror the heads built in the constructor, so no cell is written to a
        // column the tab does not have.
        if (tab != int(DeliveryTab::Cancelled))
            setCell(g, r, 5, row.value(u"Tempo"_s).toString(), true);
        if (tab == int(DeliveryTab::Dispatched) || tab == int(DeliveryTab::Delivered))
            setCell(g, r, 6, row.value(u"Entregador"_s).toString());
    }
    // The first row is selected only when the grid has no current row, so a timed refresh does not
    // pull the operator back to the top.
    if (!m_rows.isEmpty() && g->currentRow() < 0)
        g->selectRow(0);
}

// Returns a copy of the record, which lets GridKey go on using it whatever happens to m_rows
// later. m_rows belongs to the tab loaded last, hence the check of the grid's index against its
// size.
std::optional<QSqlRecord> TfrmListaEntregas::currentRow() const
{
    const int tab = pgEntregas->currentIndex();
    const int row = grids[tab]->currentRow();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row);
}

// Runs an action with the refresh timer stopped. A modal window keeps processing events, so
// without this the list would be queried again behind it. Starting the timer afterwards counts a
// full 15 seconds from the moment the action ends.
void TfrmListaEntregas::paused(const std::function<void()>& action)
{
    tmrAtualiza->stop();
    action();
    tmrAtualiza->start();
}

// Applies a function key to the current row and then reloads, since the action may have moved the
// delivery to another tab. Without a row, or with a key the tab does not accept, it returns with
// no reload.
void TfrmListaEntregas::GridKey(int key)
{
    const std::optional<QSqlRecord> row = currentRow();
    if (!row)
        return;
    const DeliveryTab tab = currentTab();
    switch (key) {
    case Qt::Key_F2:
        paused([&] { showItems(*row); });
        break;
    case Qt::Key_F3:
    case Qt::Key_F4: {
        const int k = key == Qt::Key_F3 ? 3 : 4;
        // Whether F3 or F4 means something on this tab is decided by DeliveryBoard. Asking first
        // keeps the picker from opening for a key that would change nothing.
        if (!DeliveryBoard::StateOfKey(tab, k))
            return;
        if (tab == DeliveryTab::Pending) {
            // Cleared before the picker opens, so the person of the previous dispatch cannot slip
            // into this one. Closing the picker without choosing leaves the default code, and that
            // is what ApplyKey receives.
            DelivererChoice::instance() = DelivererChoice();
            paused([&] { pickDeliverer(); });
        }
        m_board.ApplyKey(tab, k, *row, DelivererChoice::instance().code);
        break;
    }
    case Qt::Key_F6:
        paused([&] { reprint(*row); });
        break;
    case Qt::Key_F8:
        // F8 acts on the pending and cancelled tabs; on the other two it leaves without a refresh.
        if (tab != DeliveryTab::Pending && tab != DeliveryTab::Cancelled)
            return;
        paused([&] { checkItems(*row); });
        break;
    default:
        return;
    }
    RefreshList();
}

// Receives the keys of the four grids and the four filter boxes. True means the key was dealt with
// here; false lets the watched widget handle it.
bool TfrmListaEntregas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    for (QTableWidget* g : grids)
        if (watched == g && (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_F6 || key == Qt::Key_F8)) {
            GridKey(key);
            return true;
        }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtCaixa) {
        if (enter) {
            RefreshList();
            edtDe->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // only digits and Backspace are typed into the till
        const QString text = k->text();
        // Keys that carry no text, such as the arrows, pass through to the box. A letter is
        // consumed here, before the line edit sees it.
        if (key != Qt::Key_Backspace && !text.isEmpty() && !text.at(0).isDigit())
            return true;
        return false;
    }
    if (watched == edtLoja || watched == edtDe || watched == edtAte) {
        if (enter) {
            // Moves along the creation order of the fields, so Enter in the last date lands on
            // "&OK" without pressing it. Consuming the key also keeps the dialog from clicking its
            // default button.
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- sale orders

TfrmPedidosVenda::TfrmPedidosVenda(TNucleo& nucleo, OrderScreen kind, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_kind(kind)
{
    // The three screens share this class and differ by `kind`: object name, title, grid columns,
    // button text, query and the action behind the button.
    setObjectName(kind == OrderScreen::Invoicing ? u"TfrmFaturamentoPedidos"_s
                  : kind == OrderScreen::Slips   ? u"TfrmEmissaoBoletos"_s
                                                 : u"TfrmEmissaoPedidos"_s);
    setWindowTitle(TitleOf(kind));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(TitleOf(kind), this);
    head->setStyleSheet(u"font-weight: bold; font-size: 16px;"_s);
    layout->addWidget(head);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(u"PERÍODO"_s, this));
    edtDe = dateBox(this);
    edtAte = dateBox(this);
    period->addWidget(edtDe);
    period->addWidget(new QLabel(u"a"_s, this));
    period->addWidget(edtAte);
    period->addStretch();
    layout->addLayout(period);
    // The two column sets match the two branches of LoadList. In the slip list the due date is
    // column 4 and the value column 5; in the order lists the value is column 3 and the due date
    // column 4.
    if (kind == OrderScreen::Slips)
        grdPedidos = gridOf(this, {u"DOCUMENTO"_s, u"DATA"_s, u"CLIENTE"_s, u"PAGAMENTO"_s, u"VENCIMENTO"_s, u"VALOR"_s}, true);
    else
        grdPedidos = gridOf(this, {u"PEDIDO"_s, u"DATA"_s, u"CLIENTE"_s, u"VALOR"_s, u"VENCIMENTO"_s}, true);
    layout->addWidget(grdPedidos, 1);
    auto* buttons = new QHBoxLayout;
    btnAcao = new QPushButton(kind == OrderScreen::Invoicing ? u"Faturar"_s : u"Emitir"_s, this);
    // Starts disabled because there is nothing to act on; LoadList enables it once a period has
    // brought rows.
    btnAcao->setEnabled(false);
    btnSair = new QPushButton(u"&Sair"_s, this);
    buttons->addStretch();
    buttons->addWidget(btnAcao);
    buttons->addWidget(btnSair);
    layout->addLayout(buttons);
    edtDe->installEventFilter(this);
    edtAte->installEventFilter(this);
    connect(btnAcao, &QPushButton::clicked, this, [this] { Act(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    printOrder = [this](const QSqlRecord& row) {
        DocumentPrinting printing(m_nucleo);
        printing.PrintSaleDocument(u"S"_s, u"1"_s, row.value(u"Numnfi"_s).toString(), row.value(u"Codloj"_s).toString(),
                                   dateText(row.value(u"Dtanfi"_s)), row.value(u"Status"_s).toString(), 1);
    };
    // the slip kinds of TPBOLETOBANCARIO have no layout of their own: the
    // slips of a title are printed by the slip program
    printSlip = [](int, const QString&, const QString&, const QString&) {};
    resize(760, 480);
}

QString TfrmPedidosVenda::TitleOf(OrderScreen kind)
{
    // Issue leaves the switch and takes the title after it, so the function returns a title on
    // every path.
    switch (kind) {
    case OrderScreen::Invoicing: return u"FATURAMENTO DE PEDIDOS DE VENDA"_s;
    case OrderScreen::Slips: return u"EMISSÃO DE BOLETOS DE VENDA"_s;
    case OrderScreen::Issue: break;
    }
    return u"EMISSÃO DE PEDIDOS DE VENDA"_s;
}

// Proposes today's server date for both ends but loads nothing. The list comes when the operator
// presses Enter in the second date.
void TfrmPedidosVenda::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QString today = m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s);
    edtDe->setText(today);
    edtAte->setText(today);
    edtDe->setFocus();
}

// Enter leads from the first date to the second and from there to the load. It is consumed in both
// boxes, so it does not also reach the dialog's default button.
bool TfrmPedidosVenda::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtDe) {
                edtAte->setFocus();
                return true;
            }
            if (watched == edtAte) {
                LoadList();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Checks both dates, then fills m_rows with open instalments for the slip screen or with
// uninvoiced orders for the other two. An invalid date stops it with the old list and its
// selection intact.
void TfrmPedidosVenda::LoadList()
{
    const std::optional<QDate> from = dateOf(edtDe);
    if (!from)
        return;
    const std::optional<QDate> to = dateOf(edtAte);
    if (!to)
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    prompts::WaitNotice wait(u"Aguarde..."_s);
    m_rows = m_kind == OrderScreen::Slips ? OpenSlipInstalments(d, *from, *to)
                                          : UninvoicedOrders(d, m_kind == OrderScreen::Invoicing ? OrderListKind::Invoicing
                                                                                                : OrderListKind::Issue,
                                                             *from, *to);
    // Drops the old marks before the rows change, because a selected index would otherwise point
    // at a different order of the new list.
    grdPedidos->clearSelection();
    grdPedidos->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QSqlRecord& row = m_rows.at(r);
        if (m_kind == OrderScreen::Slips) {
            setCell(grdPedidos, r, 0, row.value(u"Numdoc"_s).toString());
            setCell(grdPedidos, r, 1, dateText(row.value(u"Dtanfi"_s)));
            setCell(grdPedidos, r, 2, row.value(u"Nomcli"_s).toString());
            setCell(grdPedidos, r, 3, row.value(u"Operacao"_s).toString());
            setCell(grdPedidos, r, 4, dateText(row.value(u"Venc"_s)));
            setCell(grdPedidos, r, 5, Money::fromDb(row.value(u"Valor"_s)).format(kMoneyMask), true);
        } else {
            setCell(grdPedidos, r, 0, row.value(u"Numnfi"_s).toString());
            setCell(grdPedidos, r, 1, dateText(row.value(u"Dtanfi"_s)));
            setCell(grdPedidos, r, 2, row.value(u"Nomcli"_s).toString());
            setCell(grdPedidos, r, 3, Money::fromDb(row.value(u"Vlrnfi"_s)).format(kMoneyMask), true);
            setCell(grdPedidos, r, 4, row.value(u"DVenc1"_s).toString());
        }
    }
    // The notice is closed by hand so that it is gone before the message about an empty period
    // appears.
    wait.close();
    if (m_rows.isEmpty())
        prompts::info(EmptyPeriodText(), u"Informação"_s);
    else
        btnAcao->setEnabled(true);
}

// The numbers returned index m_rows directly and hold good only until the next LoadList.
QList<int> TfrmPedidosVenda::selectedRows() const
{
    QList<int> out;
    // in the order the rows were selected
    for (const QModelIndex& i : grdPedidos->selectionModel()->selectedRows())
        out << i.row();
    return out;
}

// Asks for confirmation, handles the marked rows by kind and reloads. The button goes off first,
// so a second click cannot start the work again, and comes back only when LoadList finds rows.
// After a "No" it therefore stays off until the period is loaded once more.
void TfrmPedidosVenda::Act()
{
    btnAcao->setEnabled(false);
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    // "No" is the default answer, so a stray Enter does not set the action off.
    p.defaultYes = false;
    if (m_kind == OrderScreen::Slips) {
        p.text = u"Deseja Realmente Emitir os Pedidos Selecionados"_s;
        p.caption = u"Emissão de Pedidos"_s;
    } else {
        p.text = u"Deseja Realmente Faturar este Período"_s;
        p.caption = u"Faturamento de Crediário"_s;
    }
    if (!prompts::ask(p).accepted())
        return;
    const QList<int> chosen = selectedRows();
    if (m_kind == OrderScreen::Slips) {
        if (chosen.isEmpty()) {
            prompts::warning(u"Não Existem Boletos a Serem Emitidos!!!"_s);
        } else {
            // The notice lives only in this block and is gone before LoadList below puts up its
            // own.
            prompts::WaitNotice wait(u"Aguarde..."_s);
            const int kind = AttendanceSettings::instance().bankSlipMode;
            for (int r : chosen)
                printSlip(kind, m_rows.at(r).value(u"Codcli"_s).toString(), m_rows.at(r).value(u"Codemp"_s).toString(),
                          m_rows.at(r).value(u"Numtit"_s).toString());
        }
    } else if (m_kind == OrderScreen::Issue) {
        if (chosen.isEmpty()) {
            prompts::warning(u"Não Existem Pedidos Selecionados para Serem Faturados!!!"_s);
            // With nothing marked on the issue screen the method ends here and the list is not
            // queried again; the slip screen only warns and still reloads.
            return;
        }
        for (int r : chosen)
            printOrder(m_rows.at(r));
    }
    // Has to come last, since the loops above read m_rows through indexes taken before the reload.
    LoadList();
}

// ---------------------------------------------------------------- requisition

TFrmRequisicao::TFrmRequisicao(TNucleo& nucleo, QList<RequisitionLine> lines, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_lines(std::move(lines))
{
    // The lines are moved into m_lines and stay unchanged until Ok writes them. The window shows
    // only the number, the requesting company and the choice of store.
    setObjectName(u"TFrmRequisicao"_s);
    setWindowTitle(u"REQUISIÇÃO"_s);
    auto* layout = new QGridLayout(this);
    auto* head = new QLabel(u"REQUISIÇÃO"_s, this);
    head->setStyleSheet(u"font-weight: bold; font-size: 16px;"_s);
    layout->addWidget(head, 0, 0);
    // This is the number proposed on opening. It is stored only when Ok runs, so a cancelled form
    // stores nothing.
    lblNumero = new QLabel(NextRequisitionNumber(nucleo.conexao().GetAdoConnection()), this);
    lblNumero->setStyleSheet(u"font-weight: bold; font-size: 16px; color: red;"_s);
    layout->addWidget(lblNumero, 0, 1);
    layout->addWidget(new QLabel(u"Solicitante"_s, this), 1, 0);
    lblSolicitante = new QLabel(CompanyOf(nucleo).name, this);
    layout->addWidget(lblSolicitante, 1, 1);
    layout->addWidget(new QLabel(u"Solicitada"_s, this), 2, 0);
    cbLojas = new QComboBox(this);
    // the stores are the company rows ("00" + store); the old store table
    // is one the schema updater drops
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    // Companies without a trade name are left out. The combo keeps just the name, which is also
    // what goes into the file as the requested store.
    for (const QSqlRecord& r : db::fetchAll(d, u"SELECT Nomfan FROM Empresas WHERE Nomfan IS NOT NULL ORDER BY "_s
                                                   + db::Dialect::of(d).ciOrder(u"Nomfan"_s)))
        cbLojas->addItem(r.value(0).toString());
    layout->addWidget(cbLojas, 2, 1);
    layout->addWidget(new QLabel(u"Endereço"_s, this), 3, 0);
    layout->addWidget(new QLabel(u"Rua / Av."_s, this), 3, 1);
    btnOK = new QPushButton(u"&OK"_s, this);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    layout->addWidget(btnOK, 4, 0);
    layout->addWidget(btnCancelar, 4, 1);
    connect(btnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the store goes to "&OK" (it does not press it)
    cbLojas->installEventFilter(this);
}

bool TFrmRequisicao::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cbLojas && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The label is the only place the number is kept, so its text must stay the bare number, with no
// prefix or formatting.
QString TFrmRequisicao::number() const { return lblNumero->text(); }

RequisitionCompany TFrmRequisicao::CompanyOf(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    // The values are placed by position and have to follow the field order of RequisitionCompany;
    // swapping two of them would still compile, as they are all texts.
    return {p.GetCompanyNomfan(), p.GetCompanyEndcom(), p.GetCompanyFone01(),
            p.GetCompanyCodcgc(), p.GetCompanyInsEst(), p.GetCompanyIM()};
}

// Stores the number, writes the file, offers to print it, then runs cancelAttendance and closes.
// The number comes first because the file is written with the value that storing returned, not
// with the label's text.
bool TFrmRequisicao::Ok()
{
    const QString stored = StoreRequisitionNumber(m_nucleo.conexao().GetAdoConnection(), number());
    prompts::WaitNotice wait(u"Aguarde..."_s);
    // The date comes from the server and the time of day from this machine's clock.
    const QString path = WriteRequisitionFile(CompanyOf(m_nucleo), stored, cbLojas->currentText(),
                                              QDateTime(m_nucleo.GetServerDate(), QTime::currentTime()), m_lines);
    wait.close();
    // The outcome of the print question is not looked at: the requisition is already stored and
    // written, so the form closes as accepted either way.
    textprint::TextPrinter::instance().AskAndSend(u"Deseja Emitir Requisicao Agora?"_s, u"WJX Quorvel"_s, path,
                                                  m_nucleo.parametro().GetPortaImpressora(), report::ExistingFile::Refuse);
    // The callback is optional, and calling an unset one would throw, hence the test.
    if (cancelAttendance)
        cancelAttendance();
    accept();
    return true;
}

// ---------------------------------------------------------------- calendar

TfrmCalendario::TfrmCalendario(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TfrmCalendario"_s);
    setWindowTitle(u"CALENDÁRIO"_s);
    auto* layout = new QVBoxLayout(this);
    calendario = new QCalendarWidget(this);
    // Starts on this machine's date, while the delivery and order windows ask the server for
    // theirs.
    calendario->setSelectedDate(QDate::currentDate());
    layout->addWidget(calendario);
}

} // namespace attendanceui
