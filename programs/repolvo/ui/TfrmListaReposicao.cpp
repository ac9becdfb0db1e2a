/*
 * Builds the replenishment window and turns its buttons into calls on the Replenishment rules,
 * whose work rows it shows in one grid. A task button opens a panel for its dates or store, or
 * runs at once; the Run method then has the rules build the rows, chooses the columns and buttons
 * that apply, and fills the grid again. Typed cells are sent to the rules, and the grid is redrawn
 * from what they hold. OpenTransfer checks the requests before RunTransfer writes them. A
 * one-second timer probes the connection and refreshes the light, its message and the clock.
 */
#include "programs/repolvo/ui/TfrmListaReposicao.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace repolvoui {

namespace {

// Six fixed columns come first, then a stock and a request column for each store, then the total.
// The captions in the constructor follow the same order and have to change with these numbers.
constexpr int kCodigo = 0, kProduto = 1, kCusto = 2, kVenda = 3, kTTPD = 4, kLJ99 = 5, kFirstStore = 6;
constexpr int kTTLJ = kFirstStore + 2 * repolvo::kStores;
const int kColumns = kTTLJ + 1;
constexpr int kWidth = 35;

// A database error ends the action with its message, never the program.
void guarded(const std::function<void()>& action)
{
    // Qt does not support exceptions that leave a slot, so the handlers that reach the database
    // run through here.
    try {
        action();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

QString qty(Money v) { return v.format(u"#,##0.####"); }

QDateEdit* dateEdit(QWidget* parent, const QDate& d)
{
    auto* e = new QDateEdit(d, parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    return e;
}

} // namespace

// Store indexes start at 0: store 2 has its stock in column 6 + 4 = 10 and its request in column
// 11.
int TfrmListaReposicao::StockColumn(int store) { return kFirstStore + 2 * store; }
int TfrmListaReposicao::RequestColumn(int store) { return kFirstStore + 2 * store + 1; }

// The window works on the caller's rules and keep-alive and does not own them, so both have to
// outlive it. Store names must be loaded beforehand, as they are read once, here.
TfrmListaReposicao::TfrmListaReposicao(repolvo::Replenishment& rules, repolvo::KeepAlive& keepAlive, const QString& server,
                                       const QString& database, QWidget* parent)
    : QWidget(parent), m_rules(rules), m_keepAlive(keepAlive)
{
    setWindowTitle(u"REPOLVO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Buttons take their place in the order of the calls; the one made after addStretch() ends up
    // at the right.
    auto button = [this, top](const QString& text, const QString& hint = QString()) {
        auto* b = new QPushButton(text, this);
        b->setMinimumHeight(56);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        top->addWidget(b);
        return b;
    };
    auto* distribuir = button(u"Distribuir"_s, u"Distribuição"_s);
    auto* repor = button(u"Reposição"_s);
    auto* compras = button(u"Compras"_s, u"Análise para Compras"_s);
    auto* estoque = button(u"Estoque"_s, u"Estoque de Produtos"_s);
    auto* apagar = button(u"Apagar"_s, u"Apagar dados Listados"_s);
    m_xls = button(u"XLS"_s);
    m_transfer = button(u"Transferir"_s, u"Gerar Pedidos"_s);
    // the printout button of the window is kept hidden: it has no action
    auto* imprimir = button(u"Imprimir"_s);
    imprimir->setEnabled(false);
    imprimir->hide();
    top->addStretch();
    m_connect = button(u"Conectar"_s);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QGuiApplication::applicationDisplayName() + u" 2019"_s, this);
    title->setStyleSheet(u"font-weight: bold; color: red;"_s);
    m_mode = new QLabel(u"DISTRIBUIÇÃO"_s, this);
    m_mode->setStyleSheet(u"font-weight: bold; color: #c8a000;"_s);
    titles->addWidget(title, 0, Qt::AlignRight);
    titles->addWidget(m_mode, 0, Qt::AlignRight);
    top->addLayout(titles);
    layout->addLayout(top);

    // Panels start hidden and stack above the grid in the order they are made.
    auto panel = [this, layout](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        box->setStyleSheet(u"QGroupBox { font-weight: bold; color: #c8a000; }"_s);
        layout->addWidget(box);
        box->hide();
        return box;
    };
    m_repoPanel = panel(u"REPOSIÇÃO"_s);
    auto* rl = new QHBoxLayout(m_repoPanel);
    m_store = new QComboBox(m_repoPanel);
    // Added in store order, because the list's index is later passed to StoreCode as the store's
    // index.
    for (int i = 0; i < repolvo::kStores; ++i)
        m_store->addItem(m_rules.StoreName(i));
    m_store->setToolTip(u"Escolha a Loja"_s);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    m_from = dateEdit(m_repoPanel, yesterday);
    m_to = dateEdit(m_repoPanel, yesterday);
    auto* repoGo = new QPushButton(u"Confirmar"_s, m_repoPanel);
    auto* repoCancel = new QPushButton(u"Cancelar"_s, m_repoPanel);
    rl->addWidget(new QLabel(u"Escolha a Loja"_s, m_repoPanel));
    rl->addWidget(m_store);
    rl->addWidget(new QLabel(u"Data Inicial"_s, m_repoPanel));
    rl->addWidget(m_from);
    rl->addWidget(new QLabel(u"Data Final"_s, m_repoPanel));
    rl->addWidget(m_to);
    rl->addWidget(repoGo);
    rl->addWidget(repoCancel);

    m_distPanel = panel(u"DISTRIBUIÇÃO"_s);
    auto* dl = new QHBoxLayout(m_distPanel);
    dl->addWidget(new QLabel(u"Acrescentar mercadoria em trânsito\nao estoque de cada loja."_s, m_distPanel));
    // Shown ticked and disabled, so it only informs: goods in transit are always counted in a
    // distribution, and no code reads this box.
    auto* transit = new QCheckBox(u"Mercadoria em trânsito"_s, m_distPanel);
    transit->setChecked(true);
    transit->setEnabled(false);
    dl->addWidget(transit);
    auto* distGo = new QPushButton(u"Confirmar"_s, m_distPanel);
    auto* distCancel = new QPushButton(u"Cancelar"_s, m_distPanel);
    dl->addWidget(distGo);
    dl->addWidget(distCancel);

    m_comprasPanel = panel(u"COMPRAS"_s);
    auto* cl = new QHBoxLayout(m_comprasPanel);
    m_cFrom = dateEdit(m_comprasPanel, QDate::currentDate().addDays(-30));
    m_cTo = dateEdit(m_comprasPanel, QDate::currentDate());
    auto* comprasGo = new QPushButton(u"Confirmar"_s, m_comprasPanel);
    auto* comprasCancel = new QPushButton(u"Cancelar"_s, m_comprasPanel);
    cl->addWidget(new QLabel(u"Data Inicial"_s, m_comprasPanel));
    cl->addWidget(m_cFrom);
    cl->addWidget(new QLabel(u"Data Final"_s, m_comprasPanel));
    cl->addWidget(m_cTo);
    cl->addWidget(comprasGo);
    cl->addWidget(comprasCancel);

    // The same panel asks for confirmation and then shows the progress, so its gauges and its two
    // buttons are kept as members.
    m_transferPanel = panel(u"AGUARDE..."_s);
    auto* tl = new QVBoxLayout(m_transferPanel);
    tl->addWidget(new QLabel(u"Espere o final da execução da ação solicitada"_s, m_transferPanel));
    m_storeGauge = new QProgressBar(m_transferPanel);
    m_message = new QLabel(m_transferPanel);
    m_itemGauge = new QProgressBar(m_transferPanel);
    m_confirmTransfer = new QPushButton(u"Confirmar"_s, m_transferPanel);
    m_cancelTransfer = new QPushButton(u"Cancelar"_s, m_transferPanel);
    tl->addWidget(m_storeGauge);
    tl->addWidget(m_message);
    tl->addWidget(m_itemGauge);
    auto* tb = new QHBoxLayout;
    tb->addWidget(m_confirmTransfer);
    tb->addWidget(m_cancelTransfer);
    tl->addLayout(tb);

    m_wait = panel(u"AGUARDE..."_s);
    auto* wl = new QVBoxLayout(m_wait);
    wl->addWidget(new QLabel(u"Espere o final da execução\nda ação solicitada"_s, m_wait));

    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(kColumns);
    QStringList captions = {u"CODIGO"_s, u"PRODUTO"_s, u"CUSTO"_s, u"VENDA"_s, u"TOT.PD"_s, u"ESTQ"_s};
    for (int i = 0; i < repolvo::kStores; ++i)
        captions << m_rules.StoreName(i) << u"PED"_s;
    captions << u"TOT."_s;
    // This also creates the header items that setColumns later changes the text of; it has to run
    // before the first call there.
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setColumnWidth(kCodigo, 85);
    m_grid->setColumnWidth(kProduto, 431);
    m_grid->setColumnWidth(kCusto, 60);
    m_grid->setColumnWidth(kVenda, 60);
    m_grid->setColumnWidth(kTTPD, 50);
    m_grid->setColumnWidth(kLJ99, kWidth);
    m_grid->setColumnWidth(kTTLJ, kWidth);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_led = new QLabel(u"●"_s, this);
    bottom->addWidget(m_led);
    bottom->addWidget(new QLabel(u"Server: "_s + server + u" .:::. Banco: "_s + database + u"  .:::.   B150"_s, this));
    m_connection = new QLabel(this);
    bottom->addWidget(m_connection);
    bottom->addStretch();
    m_clock = new QLabel(this);
    m_clock->setAlignment(Qt::AlignRight);
    bottom->addWidget(m_clock);
    layout->addLayout(bottom);

    // one task's panel at a time: its Confirmar and Cancelar keep their
    // letters, and Enter walks only the task chosen
    const auto only = [this](QWidget* panel) {
        // The transfer and wait panels are not in this list, so choosing a task leaves them as
        // they are.
        for (QWidget* p : {m_repoPanel, m_distPanel, m_comprasPanel})
            if (p != panel)
                p->hide();
        panel->show();
    };
    connect(repor, &QPushButton::clicked, this, [this, only] {
        only(m_repoPanel);
        // The panel is already open when the query runs, so after an error the date keeps its
        // former value and can still be typed.
        guarded([this] { m_from->setDate(m_rules.FirstPendingSale(repolvo::Replenishment::StoreCode(m_store->currentIndex()))); });
        m_from->setFocus();
    });
    // Connected after the list was filled, so adding the names does not start a query for the
    // first store.
    connect(m_store, &QComboBox::currentIndexChanged, this, [this](int i) {
        guarded([this, i] { m_from->setDate(m_rules.FirstPendingSale(repolvo::Replenishment::StoreCode(i))); });
    });
    connect(repoGo, &QPushButton::clicked, this, [this] { guarded([this] { RunReposicao(); }); });
    connect(repoCancel, &QPushButton::clicked, m_repoPanel, &QWidget::hide);
    connect(distribuir, &QPushButton::clicked, this, [this, only] { only(m_distPanel); });
    connect(distGo, &QPushButton::clicked, this, [this] { guarded([this] { RunDistribuicao(); }); });
    connect(distCancel, &QPushButton::clicked, m_distPanel, &QWidget::hide);
    connect(compras, &QPushButton::clicked, this, [this, only] {
        only(m_comprasPanel);
        // The period goes back to the last 30 days each time the panel is opened, dropping dates
        // typed earlier.
        m_cFrom->setDate(QDate::currentDate().addDays(-30));
        m_cTo->setDate(QDate::currentDate());
        m_cFrom->setFocus();
    });
    connect(comprasGo, &QPushButton::clicked, this, [this] { guarded([this] { RunCompras(); }); });
    connect(comprasCancel, &QPushButton::clicked, m_comprasPanel, &QWidget::hide);
    connect(estoque, &QPushButton::clicked, this, [this] { guarded([this] { RunEstoque(); }); });
    connect(apagar, &QPushButton::clicked, this, [this] { guarded([this] { Clear(); }); });
    connect(m_xls, &QPushButton::clicked, this, [this] {
        // the spreadsheet program's native format is the workbook of today's
        // spreadsheet programs, so the name carries its own extension: an
        // ".xls" name over a workbook is refused or warned of when opened
        const QString path = QDir(apppaths::dataFolder()).filePath(u"Estoque_Geral.xlsx"_s);
        ExportSheet(path);
    });
    connect(m_transfer, &QPushButton::clicked, this, [this] { guarded([this] { OpenTransfer(); }); });
    // RunTransfer reports its own errors, because it has to put its buttons and rows in order
    // after a failure as well.
    connect(m_confirmTransfer, &QPushButton::clicked, this, [this] { RunTransfer(); });
    // Only closes the panel and resets the gauges; the requests typed in the grid stay with the
    // rules.
    connect(m_cancelTransfer, &QPushButton::clicked, this, [this] {
        m_message->clear();
        m_storeGauge->setValue(0);
        m_itemGauge->setValue(0);
        m_transferPanel->hide();
    });
    connect(m_connect, &QPushButton::clicked, this, [this] {
        showWait(true);
        // The result is not needed here: CheckConnection reads the new state and message from the
        // keep-alive.
        m_keepAlive.Reconnect();
        showWait(false);
        CheckConnection();
    });
    // The grid sends this signal for cells filled by the program too; m_filling lets cellEdited
    // tell the two apart.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // An error in the probe is caught here, so the light and the clock are still refreshed on
        // that tick.
        guarded([this] { m_keepAlive.Probe(); });
        CheckConnection();
    });
    m_timer->start(1000);

    // The sheet and the transfer stay off until a build has been run, even if rows from before are
    // shown below.
    enableButtons(false, false);
    setColumns(true, true, u"PED"_s);
    // the start date of REPOSIÇÃO: the oldest pending sale of store "01"
    // (yesterday without a connection)
    if (m_keepAlive.IsConnected()) {
        guarded([this] { m_from->setDate(m_rules.FirstPendingSale(u"01"_s)); });
        // Rows the rules already hold for this workstation appear at once.
        guarded([this] { showRows(); });
    }
    CheckConnection();
}

void TfrmListaReposicao::showWait(bool shown)
{
    m_wait->setVisible(shown);
    // Lets the panel be painted before the long call blocks the window. User input is left
    // waiting, so a click cannot start a second task in the middle of the first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Only displays the state the keep-alive holds; probing is left to the timer and reopening to
// "Conectar".
void TfrmListaReposicao::CheckConnection()
{
    const bool open = m_keepAlive.IsConnected();
    QPalette p = m_led->palette();
    // The light is a text character, so the label's text colour is what changes.
    p.setColor(QPalette::WindowText, open ? Qt::darkGreen : Qt::red);
    m_led->setPalette(p);
    m_connect->setEnabled(!open);
    m_connection->setText(m_keepAlive.Message());
    m_clock->setText(u"Data: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s) + u" .:::. Hora: "_s
                     + QTime::currentTime().toString(u"hh:mm:ss"_s));
}

void TfrmListaReposicao::enableButtons(bool sheet, bool transfer)
{
    m_xls->setEnabled(sheet);
    // RunTransfer leaves "Confirmar" disabled, and this is where the next build enables it again.
    // The transfer button, which opens the panel, follows its own flag.
    m_confirmTransfer->setEnabled(sheet);
    m_transfer->setEnabled(transfer);
}

// A negative onlyStore means every store. With onlyStore = 1 only columns 8 and 9 of the store
// pairs stay visible. Hidden columns keep their place, so StockColumn and RequestColumn hold in
// every view.
void TfrmListaReposicao::setColumns(bool stores, bool requests, const QString& caption, int onlyStore, bool totals)
{
    for (int i = 0; i < repolvo::kStores; ++i) {
        const bool shown = onlyStore < 0 || onlyStore == i;
        m_grid->setColumnHidden(StockColumn(i), !stores || !shown);
        m_grid->setColumnHidden(RequestColumn(i), !requests || !shown);
        m_grid->setColumnWidth(StockColumn(i), kWidth);
        m_grid->setColumnWidth(RequestColumn(i), kWidth);
        // The caption is set on hidden columns too, so no column keeps the word of an earlier
        // view.
        m_grid->horizontalHeaderItem(RequestColumn(i))->setText(caption);
    }
    // The total of requests means nothing without the requests, so it is hidden along with them.
    m_grid->setColumnHidden(kTTPD, !requests);
    if (requests)
        m_grid->setColumnWidth(kTTPD, 45);
    m_grid->setColumnHidden(kTTLJ, !totals);
}

// Rebuilds the grid from the rules' rows, so a refused or failed edit goes back to the stored
// value.
void TfrmListaReposicao::showRows()
{
    // Set while the cells are written; without it each one would come back through cellEdited as
    // if the user had typed it.
    m_filling = true;
    const QList<repolvo::WorkRow> rows = m_rules.Rows();
    m_grid->setRowCount(int(rows.size()));
    // In the ComprasEstoque mode the request columns are read-only and the comparison with the
    // warehouse is skipped.
    const bool editable = m_rules.CurrentMode() != repolvo::Mode::ComprasEstoque;
    QFont bold = m_grid->font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        const repolvo::WorkRow& w = rows[r];
        // Puts a new item in the cell; the grid deletes the one it replaces, so item pointers do
        // not survive a redraw. New items are editable by default, hence the flag is taken away
        // unless asked for.
        auto set = [&](int c, const QString& text, bool edit = false) {
            auto* item = new QTableWidgetItem(text);
            if (!edit)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
            return item;
        };
        set(kCodigo, w.codprd)->setData(Qt::UserRole, w.seq);
        set(kProduto, w.produto);
        set(kCusto, w.custo.format(u"0.00"), true);
        set(kVenda, w.venda.format(u"0.00"), true);
        auto* total = set(kTTPD, qty(w.ttpd()));
        set(kLJ99, qty(w.lj99));
        for (int i = 0; i < repolvo::kStores; ++i) {
            set(StockColumn(i), qty(w.lj[i]));
            // Requests are bold and red in every row; the yellow background below is what marks an
            // excess.
            auto* request = set(RequestColumn(i), qty(w.pd[i]), editable);
            request->setFont(bold);
            request->setForeground(QBrush(Qt::red));
        }
        set(kTTLJ, qty(w.ttlj()));
        // a request above the warehouse's stock stands out
        if (editable && w.ttpd() > w.lj99) {
            // With 5 in the warehouse, requests of 6 in all are marked, while exactly 5 is not.
            total->setBackground(QBrush(Qt::yellow));
            total->setForeground(QBrush(Qt::red));
            total->setFont(bold);
        }
    }
    m_filling = false;
}

// Reads the mark back from the cell, so it tells what the last redraw showed. A row without cells
// counts as not highlighted.
bool TfrmListaReposicao::IsHighlighted(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, kTTPD);
    return item && item->background().color() == QColor(Qt::yellow);
}

void TfrmListaReposicao::cellEdited(int row, int column)
{
    // Within the store pairs an odd offset is a request. Column 11 gives 11 - 6 = 5, odd, so a
    // request; column 10 gives 4, a stock cell.
    const bool request = column >= kFirstStore && column < kTTLJ && (column - kFirstStore) % 2 == 1;
    if (m_filling || (!request && column != kCusto && column != kVenda))
        return;
    const QString text = m_grid->item(row, column)->text();
    // Text that is no number and negative amounts are refused; zero is accepted, so a request can
    // be taken back by typing 0.
    const auto v = Money::parse(text);
    // The code cell carries the row's sequence number, which is how the rules know the row; the
    // position in the grid is not used for that.
    const int seq = m_grid->item(row, kCodigo)->data(Qt::UserRole).toInt();
    if (!v || v->isNegative()) {
        prompts::error(u"'"_s + text + u"' não é "_s + (request ? u"uma quantidade válida."_s : u"um valor válido."_s));
    } else if (request) {
        // The pair's index is the store's: for column 11, 5 / 2 gives store 2.
        guarded([&] { m_rules.SetRequest(seq, (column - kFirstStore) / 2, *v); });
    } else {
        // SetPrices takes both prices, so the one not edited is read back from its own cell, or
        // taken as zero if that text does not parse.
        const Money cost = column == kCusto ? *v : Money::parse(m_grid->item(row, kCusto)->text()).value_or(Money());
        const Money price = column == kVenda ? *v : Money::parse(m_grid->item(row, kVenda)->text()).value_or(Money());
        guarded([&] { m_rules.SetPrices(seq, cost, price); });
    }
    // Put off until the grid has finished with the edit, because the redraw deletes the very item
    // being changed. It also runs after a refusal, which brings back the former value.
    QTimer::singleShot(0, this, [this] { guarded([this] { showRows(); }); });
}

// Builds the requests of the chosen store from its pending sales in the period. Also called by
// RunTransfer to look again after a transfer.
void TfrmListaReposicao::RunReposicao()
{
    const int store = m_store->currentIndex();
    showWait(true);
    m_mode->setText(u"REPOSIÇÃO"_s);
    try {
        m_rules.BuildReposicao(repolvo::Replenishment::StoreCode(store), m_from->date(), m_to->date());
        m_rules.FilterRequests();
        // nothing pending: the period's sales of the store count as replenished
        if (m_rules.RowCount() == 0)
            m_rules.MarkSalesReplenished(repolvo::Replenishment::StoreCode(store), m_from->date(), m_to->date());
    } catch (...) {
        // The wait panel is taken down before the error goes on to the caller's guarded, or it
        // would stay up behind the message. The other Run methods do the same.
        showWait(false);
        throw;
    }
    // Only the chosen store's pair is shown, and the total over the stores is left out.
    setColumns(true, true, u"PED"_s, store, false);
    enableButtons(true, true);
    m_repoPanel->hide();
    showRows();
    showWait(false);
}

// Shows each store's stock for the user to type requests against. Unlike the other three builds it
// does not call FilterRequests, and building again keeps requests already typed.
void TfrmListaReposicao::RunDistribuicao()
{
    showWait(true);
    m_mode->setText(u"DISTRIBUIÇÃO"_s);
    try {
        m_rules.BuildDistribuicao();
    } catch (...) {
        showWait(false);
        throw;
    }
    setColumns(true, true, u"PED"_s);
    enableButtons(true, true);
    m_distPanel->hide();
    showRows();
    showWait(false);
}

// Lists the period's sales of all stores in the request columns, captioned "VND" here. They are
// figures to read, not requests.
void TfrmListaReposicao::RunCompras()
{
    showWait(true);
    m_mode->setText(u"COMPRAS"_s);
    try {
        m_rules.BuildCompras(m_cFrom->date(), m_cTo->date());
        m_rules.FilterRequests();
    } catch (...) {
        showWait(false);
        throw;
    }
    setColumns(true, true, u"VND"_s);
    // The sheet can be made, but sold quantities must not become a transfer, so that button stays
    // off.
    enableButtons(true, false);
    m_comprasPanel->hide();
    showRows();
    showWait(false);
}

// Needs no dates and no store, so it runs straight from its button without a panel.
void TfrmListaReposicao::RunEstoque()
{
    showWait(true);
    m_mode->setText(u"ESTOQUE"_s);
    try {
        m_rules.BuildEstoque();
        m_rules.FilterRequests();
    } catch (...) {
        showWait(false);
        throw;
    }
    // The request columns are hidden here, so their caption does not show.
    setColumns(true, false, u"VND"_s);
    enableButtons(true, false);
    showRows();
    showWait(false);
}

// Empties the rules' rows as well as the grid; the mode, the visible columns and the buttons stay
// as they were.
void TfrmListaReposicao::Clear()
{
    m_rules.Clear();
    showRows();
}

void TfrmListaReposicao::ExportSheet(const QString& path)
{
    try {
        // The file is opened in the system's program for it only when the rules report that it was
        // written.
        if (m_rules.ExportSheet(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

// ValidateRequests tells the user what is wrong, so a refusal needs no further message. On success
// the panel only opens; nothing is written until "Confirmar".
bool TfrmListaReposicao::OpenTransfer()
{
    if (!m_rules.ValidateRequests())
        return false;
    m_transferPanel->show();
    return true;
}

void TfrmListaReposicao::RunTransfer()
{
    // Both buttons are off for the whole run, so the transfer can be neither started twice nor
    // have its panel closed under it.
    m_confirmTransfer->setEnabled(false);
    m_cancelTransfer->setEnabled(false);
    m_storeGauge->setMaximum(repolvo::kStores);
    // At least 1, because a progress bar whose range is 0 to 0 shows a busy animation instead of a
    // value.
    m_itemGauge->setMaximum(std::max(1, m_rules.RowCount()));
    try {
        // The dates come from the replenishment panel in every mode; they bound the sales marked
        // as replenished, and a distribution marks none.
        m_rules.Transfer(
            m_from->date(), m_to->date(),
            [this](int store, const QString& message) {
                m_message->setText(message);
                m_storeGauge->setValue(store);
                // Repaints the gauge and message between steps, with user input held back as in
                // showWait.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [this](int done) {
                m_itemGauge->setValue(done);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    // Runs after a failure as well, so the grid shows what the rules hold now.
    guarded([this] { showRows(); });
    // Built again for the same store and period: what is still pending is listed, and if nothing
    // is, the period's sales are marked.
    if (m_rules.CurrentMode() == repolvo::Mode::Reposicao)
        guarded([this] { RunReposicao(); });
    // RunReposicao has just enabled this button through enableButtons, so it is switched off once
    // more. "Cancelar" comes back to let the user close the panel.
    m_confirmTransfer->setEnabled(false);
    m_cancelTransfer->setEnabled(true);
}

} // namespace repolvoui
