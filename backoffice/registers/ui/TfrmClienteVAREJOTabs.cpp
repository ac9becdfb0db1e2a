// The customer register's purchases, receivables, ledgers, prices and
// vehicles tabs.

#include "backoffice/registers/ui/TfrmClienteVAREJO.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/registers/ui/TfrmLancCreditoFidelidade.h"
#include "backoffice/registers/ui/TfrmVeiculoCliente.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "report/ui/ReportPrinter.h"

#include <QBrush>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds and runs the register's account pages: purchases, receivables, bonus and loyalty ledgers,
// prices and vehicles. Each grid is created with its field names stored on it, and a refresh asks
// m_tabs or m_vehicles to read the customer in txtCodigo, then copies the resulting RowSets into
// the grids in the same row order, so a grid row number is also an index into its RowSet.
// buildAccountTabs must run before the other methods here, since they use the widgets it creates.
// Entering a page, double-clicking most grids and closing the entry windows all lead back to the
// same refresh methods.
enum class Shown { Text, Amount, Date, Count };

// One grid column: the header text, the field read from the row, and how its value is written. The
// accented captions are UTF-8, the field names Latin-1, and grid() converts them accordingly.
struct Column {
    const char* caption;
    const char* field;
    Shown shown = Shown::Text;
};

// Null is tested before any conversion so that a missing amount or date leaves the cell blank
// instead of showing a zero or an invalid date. Text falls out of the switch to the plain
// conversion at the end.
QString shownValue(const QVariant& v, Shown shown)
{
    if (v.isNull())
        return QString();
    switch (shown) {
    case Shown::Amount:
        return Money::fromDb(v).format(u"###,###,##0.00");
    case Shown::Date:
        return db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    case Shown::Count:
        return QString::number(v.toLongLong());
    case Shown::Text:
        break;
    }
    return v.toString();
}

// Makes a read-only grid with one selectable row at a time and no rows yet. The field and format
// of each column travel with the widget in its "fields" property, which is all fill() needs later
// to load it.
QTableWidget* grid(QWidget* parent, std::initializer_list<Column> columns)
{
    auto* g = new QTableWidget(0, int(columns.size()), parent);
    QStringList captions;
    for (const Column& c : columns)
        captions << QString::fromUtf8(c.caption);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    QVariantList fields;
    // The pair is wrapped in a QVariant so that it is appended as one element; a bare list would
    // be joined to the outer one and fill() would no longer find one entry per column.
    for (const Column& c : columns)
        fields.append(QVariant(QVariantList{QString::fromLatin1(c.field), int(c.shown)}));
    g->setProperty("fields", fields);
    return g;
}

// Replaces the grid's contents with the rows, in their order, which must stay so because callers
// use the current grid row to index the same RowSet. setItem deletes the item it replaces, so
// refilling does not leak cells.
void fill(QTableWidget* g, const RowSet& rows)
{
    const QVariantList fields = g->property("fields").toList();
    g->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QVariantList f = fields.at(c).toList();
            g->setItem(r, c, new QTableWidgetItem(shownValue(rows.rows.at(r).value(f.at(0).toString()), Shown(f.at(1).toInt()))));
        }
    // The first row becomes current only when none was, so a refresh keeps the user's place: with
    // row 3 current and five rows read again, row 3 stays current. On a grid with connected
    // signals this also fires currentCellChanged.
    if (rows.count() > 0 && g->currentRow() < 0)
        g->setCurrentCell(0, 0);
}

QLabel* valueLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* dateBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    inputboxes::date(e);
    return e;
}

} // namespace

// Creates the pages and adds them to tabs, which must already exist and takes ownership of each
// page. The order of the addTab calls is the order in which Enter on the agreement boxes walks
// through the pages.
void TfrmClienteVAREJO::buildAccountTabs()
{
    // ---- purchases
    tabCompras = new QWidget;
    auto* pl = new QVBoxLayout(tabCompras);
    auto* filters = new QHBoxLayout;
    txtDtInicio = dateBox(tabCompras);
    txtDtFim = dateBox(tabCompras);
    txtLoja = new QLineEdit(tabCompras);
    txtDtInicio->setObjectName(QStringLiteral("txtDtInicio"));
    txtDtFim->setObjectName(QStringLiteral("txtDtFim"));
    txtLoja->setObjectName(QStringLiteral("txtLoja"));
    filters->addWidget(new QLabel(QStringLiteral("PERÍODO"), tabCompras));
    filters->addWidget(txtDtInicio);
    filters->addWidget(txtDtFim);
    filters->addWidget(new QLabel(QStringLiteral("LOJA"), tabCompras));
    filters->addWidget(txtLoja);
    pl->addLayout(filters);
    pl->addWidget(new QLabel(TfrmClienteVAREJOTabs::purchasesCaption(), tabCompras));
    grdCompras = grid(tabCompras, {{"NOTA", "Numnfi"}, {"DATA", "Dtanfi", Shown::Date}, {"HORA", "Horven"}, {"LOJA", "Codloj"},
                                   {"VALOR", "Vlrnfi", Shown::Amount}});
    grdCompras->setObjectName(QStringLiteral("grdCompras"));
    pl->addWidget(grdCompras);
    // the instalments open when the program set their opener
    auto* purchaseKeys = customerui::keyButtons(tabCompras, {{&cmdItens, QStringLiteral("F2 - Itens da Compra")},
                                                             {&cmdFormasPagto, QStringLiteral("F3 - Forma de Pag.")}});
    purchaseKeys->addLayout(customerui::disabledKeys(tabCompras, {{&cmdVencimentos, QStringLiteral("F5 - Vencimentos")}}));
    purchaseKeys->addLayout(customerui::keyButtons(tabCompras, {{&cmdImpressao, QStringLiteral("F7 - Impressão")}}));
    connect(cmdItens, &QPushButton::clicked, this, [this] { openPurchase(false); });
    connect(cmdFormasPagto, &QPushButton::clicked, this, [this] { openPurchase(true); });
    pl->addLayout(purchaseKeys);
    // F2, F3 and F7 are caught by eventFilter on the grid itself, so they work while the grid has
    // the focus; the buttons reach the same methods from anywhere on the page.
    grdCompras->installEventFilter(this);
    // The code is passed as a function, so it is read from the box when needed and not fixed at
    // the time the page is built, when no customer is shown.
    customerui::connectDueInstalments(cmdVencimentos, grdCompras, [this] { return txtCodigo->text(); }, this);
    connect(cmdImpressao, &QPushButton::clicked, this, [this] { printPurchases(); });
    pl->addLayout(customerui::balanceBoxes(tabCompras, lblSaldos, lblSaldoTotal));
    tabs->addTab(tabCompras, QStringLiteral("C&ompras"));
    // Enter in the store refreshes the tab and goes on to the purchases it
    // lists (a period refused keeps the focus in its box); the wait shown
    // while they are read may leave the window inactive a moment, the
    // focus still the store's
    connect(txtLoja, &QLineEdit::returnPressed, this, [this] {
        refreshPurchases();
        if (focusWidget() == txtLoja && grdCompras->isVisible() && grdCompras->isEnabled())
            formkeys::focusField(grdCompras);
    });
    connect(grdCompras, &QTableWidget::cellDoubleClicked, this, [this] { refreshPurchases(); });

    // ---- receivables
    tabPagamentos = new QWidget;
    auto* rl = new QVBoxLayout(tabPagamentos);
    grdContas = grid(tabPagamentos, {{"Doc.", "numlote"}, {"Prc.", "numparc"}, {"Vl.Tit", "valor", Shown::Amount},
                                     {"Vl.Atual", "saldo", Shown::Amount}, {"Venc.", "venc", Shown::Date}, {"DT.Pag.", "dtapag", Shown::Date},
                                     {"Vl.Pago", "Vlrpag", Shown::Amount}, {"Dias", "DiasAtrazo", Shown::Count}});
    grdPagtos = grid(tabPagamentos, {{"Data", "dtalan", Shown::Date}, {"Hora", "horlan"}, {"Vl.Pago", "vlrCredito", Shown::Amount},
                                     {"Responsável", "nmResponsavel"}});
    rl->addWidget(grdContas);
    rl->addWidget(grdPagtos);
    auto* al = new QGridLayout;
    // The order of these captions must match the boxes array in refreshAccount, which fills the
    // labels by the same index.
    const QString accountBoxes[] = {QStringLiteral("TOTAL"), QStringLiteral("PAGO"), QStringLiteral("ATRASO"), QStringLiteral("VENCER")};
    for (int b = 0; b < 4; ++b) {
        al->addWidget(new QLabel(accountBoxes[b], tabPagamentos), 0, b);
        for (int k = 0; k < 3; ++k) {
            // First index is the box, second the figure: count, amount, days. Row 0 of the layout
            // holds the captions, so lblContas[2][1], the amount of ATRASO, sits at row 2, column
            // 2.
            lblContas[b][k] = valueLabel(tabPagamentos);
            al->addWidget(lblContas[b][k], k + 1, b);
        }
    }
    rl->addLayout(al);
    tabs->addTab(tabPagamentos, QStringLiteral("&Pagamentos"));
    // Moving to another receivable moves the data to the same row and then shows its payments. The
    // row is -1 when the grid loses its current cell, and that must not reach MoveReceivable.
    connect(grdContas, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && m_customers.MoveReceivable(row))
            showPayments();
    });
    connect(grdContas, &QTableWidget::cellDoubleClicked, this, [this] { refreshAccount(); });

    // ---- bonus ledger
    tabBonus = new QWidget;
    auto* bl = new QVBoxLayout(tabBonus);
    grdBonus = grid(tabBonus, {{"Lanc.", "idLan"}, {"Data", "Datalan", Shown::Date}, {"Doc.", "idDoc"}, {"Data", "Datadoc", Shown::Date},
                               {"Descricao", "Descricao"}, {"Inicial", "vlrInicial", Shown::Amount}, {"Crédito", "vlrCredito", Shown::Amount},
                               {"Débito", "vlrDebito", Shown::Amount}, {"Saldo", "vlrFinal", Shown::Amount}});
    bl->addWidget(grdBonus);
    tabs->addTab(tabBonus, QStringLiteral("Crédito / &Bônus"));
    connect(grdBonus, &QTableWidget::cellDoubleClicked, this, [this] { refreshAccount(); });

    // ---- loyalty ledger
    tabFidelidade = new QWidget;
    auto* fl = new QVBoxLayout(tabFidelidade);
    lblSaldoFidelidade = new QLabel(QStringLiteral("Saldo: "), tabFidelidade);
    fl->addWidget(lblSaldoFidelidade);
    fl->addWidget(new QLabel(QStringLiteral("INS - Inserir Lançamento"), tabFidelidade));
    grdFidelidade = grid(tabFidelidade, {{"Lanc.", "idLan"}, {"Data Lan.", "Datalan", Shown::Date}, {"Doc.", "idDoc"},
                                         {"Data Doc.", "Datadoc", Shown::Date}, {"Descricao", "Descricao"},
                                         {"Inicial", "vlrInicial", Shown::Amount}, {"Crédito", "vlrCredito", Shown::Amount},
                                         {"Débito", "vlrDebito", Shown::Amount}, {"Saldo", "vlrFinal", Shown::Amount}});
    fl->addWidget(grdFidelidade);
    fl->addLayout(customerui::keyButtons(tabFidelidade, {{&cmdInserirFidelidade, QStringLiteral("INS - Inserir Lançamento")}}));
    // its letter is the I: Alt+F is "&Fechar" alone, which an ambiguous
    // letter would only focus instead of pressing
    tabs->addTab(tabFidelidade, QStringLiteral("F&idelidade"));
    // INS is taken from the grid's own key presses, so it acts while the ledger has the focus; the
    // button below does the same by mouse.
    grdFidelidade->installEventFilter(this);
    connect(cmdInserirFidelidade, &QPushButton::clicked, this, [this] { insertLoyaltyEntry(); });

    // ---- prices: shown, never edited
    tabPrecos = new QWidget;
    auto* prl = new QVBoxLayout(tabPrecos);
    prl->addWidget(new QLabel(QStringLiteral("TABELA DE PREÇOS"), tabPrecos));
    grdPrecos = grid(tabPrecos, {{"Código", "Codlin"}, {"Descrição", "Nomlin"}, {"Venda", "PrecoVenda", Shown::Amount}});
    prl->addWidget(grdPrecos);
    // its letter is the R: Alt+P is "&Pagamentos" alone, one press one page
    tabs->addTab(tabPrecos, QStringLiteral("P&reços"));

    // ---- vehicles
    tabVeiculos = new QWidget;
    auto* vl = new QVBoxLayout(tabVeiculos);
    grdVeiculos = grid(tabVeiculos, {{"PLACA", "PlacaVeiculo"}, {"UF", "idUF"}, {"MARCA", "MarcaVeiculo"}, {"MODELO", "ModeloVeiculo"},
                                     {"POTÊNCIA", "PotenciaVeiculo"}, {"COMBUSTÍVEL", "CombustivelVeiculo"}, {"ARO", "AroVeiculo"}});
    vl->addWidget(grdVeiculos);
    vl->addLayout(customerui::keyButtons(tabVeiculos, {{&cmdCriarVeiculo, QStringLiteral("Criar")},
                                                       {&cmdEditarVeiculo, QStringLiteral("Editar")},
                                                       {&cmdExcluirVeiculo, QStringLiteral("Excluir")}}));
    tabs->addTab(tabVeiculos, QStringLiteral("&Veículos"));
    connect(cmdCriarVeiculo, &QPushButton::clicked, this, [this] { createVehicle(); });
    connect(cmdEditarVeiculo, &QPushButton::clicked, this, [this] { editVehicle(); });
    connect(cmdExcluirVeiculo, &QPushButton::clicked, this, [this] { deleteVehicle(); });
    connect(grdVeiculos, &QTableWidget::cellDoubleClicked, this, [this] { refreshAccount(); });
}

// Copies the period and store held by the rules into the boxes that refreshPurchases and the
// printout read. An invalid date becomes empty text.
void TfrmClienteVAREJO::showPurchasesFilter()
{
    txtDtInicio->setText(m_rules.purchasesFrom().toString(QStringLiteral("dd/MM/yyyy")));
    txtDtFim->setText(m_rules.purchasesTo().toString(QStringLiteral("dd/MM/yyyy")));
    txtLoja->setText(m_rules.purchasesStore());
    // A disabled page takes no input from the user, but fill() can still write its grid, so
    // refreshPurchases goes on updating the prices.
    tabPrecos->setEnabled(false);
}

// Reads a page's data when the user arrives at it, and does nothing while no customer is loaded.
// The prices page has no branch here: its grid is filled by refreshPurchases, so it shows what the
// last purchases refresh brought.
void TfrmClienteVAREJO::accountTabEntered(QWidget* page)
{
    if (!m_rules.loaded())
        return;
    if (page == tabCompras) {
        refreshPurchases();
    } else if (page == tabPagamentos || page == tabBonus) {
        refreshAccount();
    } else if (page == tabFidelidade) {
        // refreshAccount fills the ledger grid, while the balance above it comes from
        // RefreshLoyalty; the label is set last so that it shows the balance just read.
        refreshAccount();
        m_tabs.RefreshLoyalty(txtCodigo->text());
        lblSaldoFidelidade->setText(m_tabs.loyaltyLabel());
    } else if (page == tabVeiculos) {
        refreshVehicles();
    }
}

// Besides the purchases, this brings the balances, the loyalty label and the price grid up to
// date, so a refused period leaves all of them as they were, not just the purchases list.
void TfrmClienteVAREJO::refreshPurchases()
{
    const QString code = txtCodigo->text();
    // a period box empty or not holding a date is refused naming it, and
    // the cursor goes there; the grid keeps what it showed
    if (!periodTyped())
        return;
    m_tabs.RefreshPurchases(code, inputboxes::dateText(txtDtInicio), inputboxes::dateText(txtDtFim), txtLoja->text());
    fill(grdCompras, m_tabs.qrListaCompras());
    customerui::showBalances(m_tabs, lblSaldos, lblSaldoTotal);
    lblSaldoFidelidade->setText(m_tabs.loyaltyLabel());
    fill(grdPrecos, m_tabs.qrPrcporCli());
}

// Returns true when both period boxes are acceptable; otherwise warns and puts the cursor in the
// box at fault. Callers must stop on false, as the period then cannot be used for reading or
// printing.
bool TfrmClienteVAREJO::periodTyped()
{
    int box = 0;
    const QString refusal = TfrmClienteVAREJOTabs::PeriodRefusal(inputboxes::dateText(txtDtInicio), inputboxes::dateText(txtDtFim), &box);
    if (refusal.isEmpty())
        return true;
    prompts::warning(refusal, TfrmClienteVAREJORules::caption());
    // PeriodRefusal reports the box by number: 0 is the start of the period, anything else the
    // end.
    QLineEdit* wrong = box == 0 ? txtDtInicio : txtDtFim;
    // The page is brought forward before the focus is set, because a box on a hidden page cannot
    // take the cursor. A refresh started from the loyalty page can therefore end on the purchases
    // page.
    tabs->setCurrentWidget(tabCompras);
    formkeys::focusField(wrong);
    return false;
}

// Reloads the receivables with their payments and totals, and both ledgers, in one go, which is
// why several pages share it.
void TfrmClienteVAREJO::refreshAccount()
{
    m_tabs.RefreshAccount(txtCodigo->text());
    // Taken once, so every row is coloured against the same day even if midnight passes during the
    // loop.
    const QDate today = QDate::currentDate();
    {
        // While the grid is refilled its signals stay blocked, otherwise clearing and setting the
        // current cell would run the row handler and move the receivables in the middle of the
        // fill. The braces end the block right after.
        const QSignalBlocker block(grdContas);
        // With no current cell left, fill() starts again at the first row instead of keeping a
        // position that belonged to the previous list.
        grdContas->setCurrentCell(-1, -1);
        fill(grdContas, m_customers.qrContasReceber());
    }
    for (int r = 0; r < grdContas->rowCount(); ++r) {
        const auto colour = TfrmClienteVAREJOTabs::colourOf(m_customers.qrContasReceber().rows.at(r), today);
        const QBrush brush(colour == TfrmClienteVAREJOTabs::RowColour::Green ? QColor(Qt::darkGreen)
                           : colour == TfrmClienteVAREJOTabs::RowColour::Red ? QColor(Qt::red)
                                                                              : QColor(Qt::black));
        // fill() has created an item for every cell, so item() is not null here. Refilling makes
        // new items without colour, so the colouring has to follow each fill.
        for (int c = 0; c < grdContas->columnCount(); ++c)
            grdContas->item(r, c)->setForeground(brush);
    }
    // Needed because the row handler was silenced above; without it the payments grid would keep
    // the rows of the earlier receivable.
    showPayments();
    const TfrmClienteVAREJOTabs::AccountBox boxes[] = {m_tabs.total(), m_tabs.paid(), m_tabs.late(), m_tabs.due()};
    for (int b = 0; b < 4; ++b) {
        // Counts and days are turned into Money only to get the same digit grouping as the
        // amounts, here without decimals.
        lblContas[b][0]->setText(Money::fromUnits(boxes[b].count).format(u"###,###,##0"));
        lblContas[b][1]->setText(boxes[b].amount.format(u"###,###,##0.00"));
        lblContas[b][2]->setText(Money::fromUnits(boxes[b].days).format(u"###,###,##0"));
    }
    fill(grdBonus, m_customers.qrBonusCliente());
    fill(grdFidelidade, m_customers.qrClienteFidelidade());
}

void TfrmClienteVAREJO::showPayments() { fill(grdPagtos, m_customers.qrPagtos()); }

void TfrmClienteVAREJO::refreshVehicles()
{
    m_vehicles.ListCustomerVehicles(txtCodigo->text());
    fill(grdVeiculos, m_vehicles.qryLista());
}

// Handles the shortcut keys of the watched widgets. Returning true consumes the key, so neither
// the grid nor the dialog acts on it as well; everything else goes on to QDialog.
bool TfrmClienteVAREJO::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == grdFidelidade && key == Qt::Key_Insert) {
            insertLoyaltyEntry();
            return true;
        }
        if (watched == grdCompras && key == Qt::Key_F7) {
            printPurchases();
            return true;
        }
        if (watched == grdCompras && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
            openPurchase(key == Qt::Key_F3);
            return true;
        }
        // Enter on the last two agreement boxes goes on to the next tab
        if ((watched == chkDescAuto || watched == chkPedAutorizacao) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // On the last page there is nowhere to go: with six pages and index 5, next is 6 and
            // the page stays. The key is consumed even then, so Enter does not go on to press a
            // default button of the dialog.
            const int next = tabs->currentIndex() + 1;
            if (next < tabs->count()) {
                tabs->setCurrentIndex(next);
                if (QWidget* first = formkeys::nextField(tabs->tabBar()))
                    formkeys::focusField(first);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The current grid row is passed as the index into the purchases list, and is -1 when the grid has
// none. The flag chooses between the payments view and the items view.
void TfrmClienteVAREJO::openPurchase(bool payments)
{
    customerui::openPurchaseView(this, m_tabs.qrListaCompras(), grdCompras->currentRow(), payments, txtNome->text(), txtCodigo->text());
}

// The report is made from the period and store as they stand in the boxes now, which may differ
// from what the grid was last filled with. The period is checked first, so a wrong date is refused
// before a printer is asked for.
void TfrmClienteVAREJO::printPurchases()
{
    if (!m_rules.loaded())
        return;
    if (!periodTyped())
        return;
    QString printer;
    pickers::SelectPrinter(this, &printer);
    const report::Document doc = m_tabs.PurchasesReport(txtCodigo->text(), inputboxes::dateText(txtDtInicio), inputboxes::dateText(txtDtFim), txtLoja->text(),
                                                        txtNome->text());
    reportui::ReportPreview preview(doc, this);
    preview.setObjectName(QStringLiteral("TfrmRelComprasCliente"));
    preview.setPrinterName(printer);
    // The preview is a local object, so the function called here has to return only after the
    // window is done with.
    pickers::shower()(preview);
}

// The permission is asked only once a customer is known to be loaded, since the test stops at the
// first failure.
void TfrmClienteVAREJO::insertLoyaltyEntry()
{
    if (!m_rules.loaded() || !m_tabs.InsertLoyaltyEntryAllowed())
        return;
    {
        // The inner block destroys the entry window before the data is read again.
        TfrmLancCreditoFidelidade entry(m_nucleo, m_system, m_user, this);
        entry.rules().CustomerCode = txtCodigo->text();
        entry.exec();
    }
    // Both refreshes are needed, whatever the window returned: the first updates the balances and
    // the loyalty label, the second the ledger grid.
    refreshPurchases();
    refreshAccount();
}

void TfrmClienteVAREJO::createVehicle()
{
    // a pending record is saved through its checks first; one refused stays on screen
    if (cmdSalvar->isEnabled()) {
        // click() runs the save at once, so editing() already tells the outcome: still editing
        // means the record was not saved, and no vehicle may be added to it. The code is read from
        // its box only after this, as the save left it.
        cmdSalvar->click();
        if (m_rules.editing())
            return;
    }
    if (!m_rules.loaded())
        return;
    // The flag stays set in m_vehicles between calls, so both this method and editVehicle set it
    // each time before opening the shared form.
    m_vehicles.InsertMode = true;
    ShowVehicleForm(m_nucleo, m_vehicles, txtCodigo->text(), this);
    refreshVehicles();
}

void TfrmClienteVAREJO::editVehicle()
{
    RowSet& list = m_vehicles.qryLista();
    // The form receives m_vehicles and not a row, so the chosen vehicle is passed by making it
    // current in the list. With nothing selected this is -1, the form is not opened and the list
    // is just read again.
    list.current = grdVeiculos->currentRow();
    if (list.current >= 0 && list.current < list.count()) {
        m_vehicles.InsertMode = false;
        ShowVehicleForm(m_nucleo, m_vehicles, txtCodigo->text(), this);
    }
    refreshVehicles();
}

void TfrmClienteVAREJO::deleteVehicle()
{
    RowSet& list = m_vehicles.qryLista();
    const int row = grdVeiculos->currentRow();
    // The row is checked before the question, so an empty grid asks nothing.
    if (row >= 0 && row < list.count()
        && prompts::confirm(QStringLiteral("Deseja Realmente Excluir Este Veículo?"), Tmsn::defaultCaption(), false)) {
        // value() reads from the current row, so the row must be set before idVeiculo is taken;
        // the deletion goes by that id and not by the plate.
        list.current = row;
        m_vehicles.DeleteVehicle(list.value(QStringLiteral("idVeiculo")).toInt());
    }
    refreshVehicles();
}
