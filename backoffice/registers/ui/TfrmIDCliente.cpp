/*
 * Lets the operator search customers, pick one for the current sale and act on the selected row by
 * keyboard. The window reads its mode and earlier search texts from currentSale() when shown,
 * hands the search and the choice to TfrmIDClienteRules, and writes the texts back when it closes.
 * Key presses in the boxes and grids pass through one event filter, which sends grid keys to
 * gridKey. The free functions below open this window or a key-based dialog, install the hooks the
 * rules need, and read the outcome from the same shared sale, so the mode must be set there before
 * the window opens.
 */
#include "backoffice/registers/ui/TfrmIDCliente.h"

#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "core/ui/FormKeys.h"

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "backoffice/registers/ui/TfrmCadastroSimplesCliente.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmClientePesqCPF.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmConsultaConvenio.h"
#include "backoffice/registers/ui/TfrmExibeDadosCliente.h"
#include "backoffice/general/LoyaltyLedger.h"
#include "core/Prompt.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "backoffice/registers/ui/BoxBehaviour.h"
#include "core/TNucleo.h"
#include "core/ui/NucleoWidgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Read-only grid with single whole-row selection, so the current row alone identifies a customer
// in the search result.
QTableWidget* makeGrid(const QStringList& captions, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A maxLength of 0 means no limit of its own: the QLineEdit default stays.
QLineEdit* upperBox(QWidget* parent, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    boxes::caseAsTyped(e);
    return e;
}

} // namespace

// Builds all three grids at once; showEvent later leaves only the current mode's grid visible. The
// lambdas set here keep a reference to nucleo, so it must outlive the window.
TfrmIDCliente::TfrmIDCliente(TNucleo& nucleo, Tdmclientes& customers, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, customers)
{
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    layout->addWidget(lblTitulo);
    auto* boxes = new QGridLayout;
    lblFone = new QLabel(this);
    lblEmpresa = new QLabel(this);
    txtFone = upperBox(this);
    txtCodigo = upperBox(this, 14);
    txtCNPJ = upperBox(this, 14);
    txtNome = upperBox(this);
    txtEmpresa = upperBox(this);
    // Left-to-right order on screen. Enter walks the boxes and searches from txtEmpresa, so that
    // box belongs at the end.
    const QList<QPair<QLabel*, QLineEdit*>> row = {{lblFone, txtFone},
                                                   {new QLabel(u"CÓDIGO"_s, this), txtCodigo},
                                                   {new QLabel(u"CNPJ/CPF"_s, this), txtCNPJ},
                                                   {new QLabel(u"NOME"_s, this), txtNome},
                                                   {lblEmpresa, txtEmpresa}};
    for (int i = 0; i < row.size(); ++i) {
        boxes->addWidget(row[i].first, 0, i);
        boxes->addWidget(row[i].second, 1, i);
        // The filter sees Enter and Escape before the box does, which is what lets eventFilter
        // give them their own meaning.
        row[i].second->installEventFilter(this);
    }
    layout->addLayout(boxes);
    GridFone = makeGrid({u"FONES"_s, u"NOME"_s, u"ENDEREÇO"_s}, this);
    GridConv = makeGrid({u"MATRÍCULA"_s, u"NOME"_s, u"EMPRESA"_s}, this);
    GridVeiculo = makeGrid({u"PLACA"_s, u"NOME"_s, u"MARCA"_s}, this);
    for (QTableWidget* g : {GridFone, GridConv, GridVeiculo}) {
        layout->addWidget(g);
        g->installEventFilter(this);
    }
    layout->addWidget(new QLabel(u"ENTER - Selecionar   INS - Ins. Cliente   F2 - Editar Cliente   F3 - Compras em Convênio   F4 - Histórico de Compras"_s, this));
    layout->addWidget(new QLabel(u"F5 - Vencimentos em Aberto   F10 - Nova Pesquisa"_s, this));
    auto* bar = new QStatusBar(this);
    bar->setObjectName(u"StatusBar1"_s);
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    nucleoui::ShowFormInStatusBar(nucleo, bar, this);
    // the running program's product name: the till and the attendance open
    // it too
    setWindowTitle(nucleoui::ProductName(QCoreApplication::applicationName()) + u" - Consulta LOCAL"_s);
    resize(760, 480);

    InstallSaleChoiceHooks(m_rules, nucleo, customers, this);
    openAgreementPurchases = [this, &nucleo](const QString& code) {
        TfrmConsultaConvenio w(nucleo, code, this);
        w.exec();
    };
    // An opener set by the program takes precedence over the retail register. In both cases an
    // empty code is passed on as "%%"; in the retail form it also selects New mode instead of
    // Show. The returned code is what the Insert key uses to choose the new customer.
    openRegister = [this, &nucleo](const QString& code) {
        if (customerRegisterOpener())
            return customerRegisterOpener()(code.isEmpty() ? u"%%"_s : code, this);
        const login::Session& s = login::session();
        TfrmClienteVAREJO form(nucleo, s.systemName, s.userName, s.profileCode, this);
        form.SetMode(code.isEmpty() ? TfrmClienteVAREJORules::Mode::New : TfrmClienteVAREJORules::Mode::Show);
        form.SetCustomerCode(code.isEmpty() ? u"%%"_s : code);
        form.exec();
        return form.rules().insertedCode();
    };
}

// Mode 1 gives GridConv, 2 gives GridVeiculo and anything else GridFone. Filling, selection and
// focus all go through here, so they agree on the visible grid.
QTableWidget* TfrmIDCliente::grid() const
{
    return m_mode == 1 ? GridConv : m_mode == 2 ? GridVeiculo : GridFone;
}

void TfrmIDCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const CurrentSale& s = currentSale();
    // Modes outside 0 to 2 fall back to 0, for example 3 becomes 0. fillGrid indexes a three-entry
    // array with m_mode and relies on this.
    m_mode = s.IdentificationMode >= 0 && s.IdentificationMode <= 2 ? s.IdentificationMode : 0;
    const auto texts = TfrmIDClienteRules::modeTexts(m_mode);
    lblTitulo->setText(texts.title);
    lblFone->setText(texts.firstCaption);
    lblEmpresa->setText(texts.thirdCaption);
    GridFone->setVisible(m_mode == 0);
    GridConv->setVisible(m_mode == 1);
    GridVeiculo->setVisible(m_mode == 2);
    // The slots 0, 1 and 2 hold phone, name and company in the order done() writes them. The code
    // and CNPJ boxes are not remembered.
    txtFone->setText(s.IdentificationSearchTexts[0]);
    txtNome->setText(s.IdentificationSearchTexts[1]);
    txtEmpresa->setText(s.IdentificationSearchTexts[2]);
    txtFone->selectAll();
    txtFone->setFocus();
}

// accept() and reject() both end here, so the search texts are kept for the next opening whether
// or not a customer was chosen.
void TfrmIDCliente::done(int r)
{
    currentSale().IdentificationSearchTexts = {txtFone->text(), txtNome->text(), txtEmpresa->text()};
    QDialog::done(r);
}

// The mode decides the kind of search; the box texts go to the rules as typed, and the grid is
// refilled from the result the rules now hold.
void TfrmIDCliente::search()
{
    m_rules.SearchCustomers(TfrmIDClienteRules::modeTexts(m_mode).kind, txtFone->text(), txtNome->text(), txtCNPJ->text(),
                            txtCodigo->text(), txtEmpresa->text());
    fillGrid();
}

// Grid row r always shows result row r. selectedCode and the Enter key depend on that match, so
// the grid must not be sorted or filtered on its own.
void TfrmIDCliente::fillGrid()
{
    // One entry per mode, in the caption order of that mode's grid. Modes 1 and 2 read the same
    // columns: Codmat appears as MATRÍCULA in one and as PLACA in the other.
    static const QStringList columns[] = {{u"Fones"_s, u"Nomcli"_s, u"End1"_s},
                                          {u"Codmat"_s, u"Nomcli"_s, u"Empresa"_s},
                                          {u"Codmat"_s, u"Nomcli"_s, u"Empresa"_s}};
    const RowSet& rows = m_rules.qrPesqCliente();
    QTableWidget* g = grid();
    g->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < 3; ++c)
            g->setItem(r, c, new QTableWidgetItem(rows.rows[r].value(columns[m_mode][c]).toString()));
    // Selecting the first row lets Enter choose it at once, without an arrow key first.
    if (rows.count() > 0)
        g->selectRow(0);
}

// Gives an empty string when no row is current (-1) or the row lies past the result: with 3 rows
// only 0 to 2 are accepted. Callers use the empty code as "nothing selected".
QString TfrmIDCliente::selectedCode() const
{
    const int r = grid()->currentRow();
    const RowSet& rows = m_rules.qrPesqCliente();
    return r >= 0 && r < rows.count() ? rows.rows[r].value(u"Codcli"_s).toString() : QString();
}

// Handles a key pressed in a grid. True means the key is used up, even when its action did not
// apply; false lets the normal grid handling, such as arrow movement, go on.
bool TfrmIDCliente::gridKey(int key)
{
    const QString code = selectedCode();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The rules choose from their own current row, so the grid's row has to be handed over
        // first.
        m_rules.MoveSearch(grid()->currentRow());
        m_rules.ChooseCurrentRow();
        accept();
        return true;
    case Qt::Key_Escape:
        // The rules are told of the cancellation before the window closes, so the opener finds the
        // outcome in place after the modal call.
        m_rules.CancelChoice();
        reject();
        return true;
    case Qt::Key_Insert: {
        if (!m_rules.MayRegisterCustomers() || !openRegister)
            return true;
        const QString added = openRegister(QString());
        // eventFilter cleared this flag for the same key press, so if it is true here it was set
        // since then, and the list is left as it was.
        if (!currentSale().CustomerSelectionCancelled)
            search();
        // the customer just registered is the one the operator came for:
        // chosen as Enter on its row would choose it
        if (!added.isEmpty()) {
            m_rules.ChooseCustomer(added);
            accept();
        }
        return true;
    }
    case Qt::Key_F2:
        // The empty-code check matters: openRegister takes an empty code as a request for a new
        // customer.
        if (!code.isEmpty() && m_rules.MayRegisterCustomers() && openRegister)
            openRegister(code);
        return true;
    case Qt::Key_F3:
        if (!code.isEmpty() && openAgreementPurchases)
            openAgreementPurchases(code);
        return true;
    case Qt::Key_F4:
        if (!code.isEmpty() && (openPurchaseHistory || customerui::purchaseHistoryOpener())) {
            // The row index is valid here because a non-empty code came from the bounds check in
            // selectedCode. Only mode 2 has a plate: ABC1234 becomes the filter "%ABC1234%", while
            // the other modes pass "%%".
            const QString plate = m_mode == 2 ? m_rules.qrPesqCliente().rows[grid()->currentRow()].value(u"Codmat"_s).toString() : QString();
            if (openPurchaseHistory)
                openPurchaseHistory(code, u"%"_s + plate + u"%"_s);
            else
                customerui::purchaseHistoryOpener()(code, u"%"_s + plate + u"%"_s, this);
        }
        return true;
    case Qt::Key_F5:
        // A callback set on this window wins over the program-wide opener; with neither set the
        // key does nothing.
        if (!code.isEmpty() && openDueInstalments)
            openDueInstalments(code);
        else if (!code.isEmpty() && customerui::dueInstalmentsOpener())
            customerui::dueInstalmentsOpener()(code, this);
        return true;
    case Qt::Key_F10:
        // The text is selected so that typing a new search replaces the old one.
        txtFone->setFocus();
        txtFone->selectAll();
        return true;
    default:
        return false;
    }
}

// Runs for the five boxes and three grids that had the filter installed. Returning true keeps the
// key from the widget, and so from QDialog's own Enter and Escape handling.
bool TfrmIDCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (watched == GridFone || watched == GridConv || watched == GridVeiculo) {
        // Moving through the list keeps the outcome flags. Any other key clears all three before
        // gridKey runs, so what the opener reads afterwards comes from the last action and not
        // from an earlier one.
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
            currentSale().CustomerSelectionCancelled = currentSale().CustomerLookedUp = currentSale().CustomerChosen = false;
        return gridKey(key) || QDialog::eventFilter(watched, e);
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in the last box runs the search and moves into the grid, so a second Enter chooses
        // the first row; in the other boxes it only moves on.
        if (watched == txtEmpresa) {
            search();
            grid()->setFocus();
        } else {
            formkeys::focusNext(this);
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// One opener for the whole program, created empty on first use. The reference lets the program
// assign it, and an empty one makes the window fall back to the retail register.
CustomerRegisterOpener& customerRegisterOpener()
{
    static CustomerRegisterOpener opener;
    return opener;
}

// The hooks hold references to nucleo and customers and a plain pointer to the window, so all
// three must stay alive as long as the rules can call them.
void InstallSaleChoiceHooks(TfrmIDClienteRules& rules, TNucleo& nucleo, Tdmclientes& customers, QWidget* window)
{
    rules.hooks.requestAccess = [](int mode, int level, const QString& key) { return RequestAccessPermission(mode, level, key); };
    rules.hooks.quickRegister = [window, &nucleo, &customers](const QString& code) {
        return OpenQuickCustomerRegister(nucleo, customers, 1, code, window);
    };
    rules.hooks.birthdayNotice = [window, &nucleo](const QString& name, const QString& date) {
        ShowCustomerBirthdayNotice(nucleo, name, date, window);
    };
}

// Runs the selection without the list window. The rules object lives only for this call, and
// parent serves as owner for any dialog the hooks open.
void ChooseSaleCustomer(TNucleo& nucleo, Tdmclientes& customers, const QString& customerCode, QWidget* parent)
{
    TfrmIDClienteRules choice(nucleo, customers);
    InstallSaleChoiceHooks(choice, nucleo, customers, parent);
    choice.SelectCustomerForSale(customerCode);
}

namespace {

// The lead form (3) or the CPF look-up (4): the customer its key finds, or
// the one it registers, goes through the sale's customer selection.
void identifyByKey(TNucleo& nucleo, Tdmclientes& customers, int mode, QWidget* parent)
{
    TfrmIDClienteRules choice(nucleo, customers);
    InstallSaleChoiceHooks(choice, nucleo, customers, parent);
    // Captures the local choice by reference. This holds because the dialogs using it are declared
    // later in the same function and are destroyed before it.
    const auto select = [&choice](const QString& code) { choice.SelectCustomerForSale(code); };
    if (mode == 3) {
        TfrmClienteLeadVelmora w(nucleo, select, parent);
        pickers::shower()(w);
    } else {
        TfrmClientePesqCPF w(nucleo, select, parent);
        pickers::shower()(w);
    }
}

} // namespace

// Runs one identification from start to end. The results travel through currentSale(), not through
// a return value, so the steps after the dialog read the sale again.
void IdentifyCustomer(TNucleo& nucleo, Tdmclientes& customers, int mode, bool payer, QWidget* parent)
{
    // Both values must be set before any dialog opens: TfrmIDCliente reads the mode in its
    // showEvent.
    currentSale().IdentificationMode = mode;
    currentSale().IdentifyingPayer = payer;
    if (mode == 3 || mode == 4) {
        identifyByKey(nucleo, customers, mode, parent);
    } else {
        TfrmIDCliente w(nucleo, customers, parent);
        w.exec();
    }
    const CurrentSale& sale = currentSale();
    // The notice depends only on the code now in the sale, while the data display below also needs
    // CustomerChosen. A zero or negative balance shows nothing.
    if (!sale.SaleCustomerCode.isEmpty()) {
        const Money balance = LoyaltyLedger(nucleo).Balance(sale.SaleCustomerCode);
        if (balance.isPositive())
            prompts::info(loyaltyBalanceNotice(balance));
    }
    if (sale.ShowCustomerDataAfterIdentification && sale.CustomerChosen) {
        TfrmExibeDadosClienteRules::Customer shown;
        // The payer flag picks the view: payments for the payer, purchases for the buyer.
        shown.view = payer ? TfrmExibeDadosClienteRules::View::Payments : TfrmExibeDadosClienteRules::View::Purchases;
        shown.code = sale.SaleCustomerCode;
        shown.name = sale.SaleCustomerName;
        shown.street = sale.SaleCustomerAddress;
        shown.reference = sale.SaleCustomerReference;
        shown.district = sale.SaleCustomerDistrict;
        shown.bonus = sale.CustomerBonusBalance;
        shown.agreementAvailable = sale.AgreementAvailable;
        shown.storeCreditAvailable = sale.StoreCreditAvailable;
        TfrmExibeDadosCliente data(nucleo, shown, parent);
        data.exec();
    }
}

QString loyaltyBalanceNotice(const Money& balance)
{
    return QStringLiteral("CLIENTE POSSUI R$") + balance.format(u"####0.00") + QStringLiteral(" EM CRÉDITO NA LOJA");
}

QString IdentifyCustomerByCpfForCancellation(TNucleo& nucleo, Tdmclientes& customers, QWidget* parent)
{
    CurrentSale& sale = currentSale();
    // Cleared first because the loop below runs only while the code is empty; an earlier
    // customer's code would end it before the look-up opened.
    sale.SaleCustomerCode.clear();
    sale.SaleCustomerName.clear();
    sale.CustomerChosen = false;
    // again and again until a customer was chosen
    while (sale.SaleCustomerCode.isEmpty())
        identifyByKey(nucleo, customers, 4, parent);
    return sale.SaleCustomerCode;
}
