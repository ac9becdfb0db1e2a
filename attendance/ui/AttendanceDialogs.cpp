/*
 * Builds small attendance windows entirely in code, with no form files, and wires two sets of
 * hooks at the end. A constructor lays out the widgets and, where the window has a list, most
 * often fills it there, with grid row r showing element r of a list kept in the dialog. The
 * choosing methods turn the grid's current row back into that element, so the grid and its list
 * must be refilled together and stay in the same order. A result is left in a member for the
 * caller to read after the dialog closes, or written to the shared AttendanceState. Keys go
 * through KeyFilter, or through a dialog's own eventFilter where focus matters too.
 */
#include "attendance/ui/AttendanceDialogs.h"

#include "attendance/AttendanceState.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/access/LoginSession.h"
#include "core/ui/NucleoWidgets.h"
#include "pos/ui/SaleScreenDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QStatusBar>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

namespace {

const QString kCaption = u"WJX Quorvel"_s;

// Gives an empty, read-only list with whole-row, single selection. It starts with no rows, so the
// caller sets the row count before filling it.
QTableWidget* listOf(QWidget* parent, const QStringList& headers)
{
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The row must already exist: QTableWidget ignores setItem outside its row count, so callers call
// setRowCount first. The table takes ownership of the new items and deletes those they replace.
void setRow(QTableWidget* t, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// Enter on a widget runs the action; Esc closes the dialog.
class KeyFilter : public QObject {
public:
    // Parented to the dialog, so a filter made with a bare new is freed together with it, and the
    // captures of the enter action need to live no longer than the dialog.
    KeyFilter(QDialog* dialog, std::function<void()> enter) : QObject(dialog), m_dialog(dialog), m_enter(std::move(enter)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_enter();
                // True consumes the key. Passed on, Enter would reach QDialog, which clicks its
                // default button, and the action would be followed by an unrelated click.
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_dialog->reject();
                return true;
            }
        }
        // Keys other than Enter and Esc go on to the widget, so typing and arrow movement work as
        // usual.
        return QObject::eventFilter(watched, e);
    }

private:
    QDialog* m_dialog;
    std::function<void()> m_enter;
};

} // namespace

// ---------------------------------------------------------------- retrieval

TfrmRecuperaPrevenda::TfrmRecuperaPrevenda(attendance::DocumentRecovery& recovery, QWidget* parent)
    : QDialog(parent), m_recovery(recovery)
{
    setWindowTitle(u"Recuperação de Pré-Venda"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"INFORME O NÚMERO"_s, this));
    layout->addWidget(new QLabel(u"DA PRÉ-VENDA"_s, this));
    txtNumero = new QLineEdit(this);
    // The pattern admits digits alone but also the empty string, so Lookup can run with nothing
    // typed.
    txtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), txtNumero));
    txtNumero->setMaxLength(50);
    layout->addWidget(txtNumero);
    txtNumero->installEventFilter(new KeyFilter(this, [this] { Lookup(); }));
    txtNumero->setFocus();
}

// Keeps the result of the card search in m_found and closes on a hit. On a miss the window stays
// open after the box, with the focus back in the field for another number.
void TfrmRecuperaPrevenda::Lookup()
{
    m_found = m_recovery.FindPresaleByCard(txtNumero->text());
    if (m_found) {
        accept();
        return;
    }
    prompts::cancelBox(Prompt::Icon::Warning, attendance::DocumentRecovery::CardNotFoundText(), Tmsn::defaultCaption());
    txtNumero->setFocus();
}

// ---------------------------------------------------------------- added items

TfrmIncluirNovosItensnaPrevenda::TfrmIncluirNovosItensnaPrevenda(attendance::DocumentRecovery& recovery, QWidget* parent)
    : QDialog(parent), m_recovery(recovery)
{
    setWindowTitle(u"INCLUIR NOVOS ITENS"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"INCLUIR NOVOS ITENS"_s, this));
    layout->addWidget(new QLabel(u"Selecione o pedido no qual deseja inserir o(s) novo(s) item(ns)"_s, this));
    grdPedidos = listOf(this, {u"Pedido"_s, u"Data"_s, u"Valor"_s, u"Atendente"_s, u"Cliente"_s});
    layout->addWidget(grdPedidos);
    // The list is read once, when the window is built; Salvar indexes this same m_list by grid
    // row, so the grid must not be sorted or filtered on its own.
    m_list = m_recovery.PendingPresales();
    grdPedidos->setRowCount(int(m_list.size()));
    for (int r = 0; r < m_list.size(); ++r) {
        const attendance::PendingPresale& p = m_list.at(r);
        setRow(grdPedidos, r, {p.number, p.date.toString(u"dd/MM/yyyy"_s), p.value.format(u"###,###,##0.00"), p.salesperson, p.customerName});
    }
    // Selecting the first row also makes it current, so Salvar works without a click. With no
    // pending pre-sales there is no current row and Salvar returns false.
    if (!m_list.isEmpty())
        grdPedidos->selectRow(0);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"Salvar"_s, this);
    auto* leave = new QPushButton(u"Sair"_s, this);
    buttons->addWidget(save);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the chosen pre-sale goes on to "Salvar" and Tab leaves the
    // list for the buttons (not from cell to cell)
    grdPedidos->setTabKeyNavigation(false);
    // Enter in the list just moves the focus to the button; nothing is saved until the button
    // itself is pressed.
    grdPedidos->installEventFilter(new KeyFilter(this, [save] { save->setFocus(); }));
    resize(640, 360);
}

// Returns false and leaves the window open when no row is current (currentRow is then -1).
// Otherwise the items are added first and m_saved is set after, so m_saved names a pre-sale whose
// AddItemsToPresale call has returned.
bool TfrmIncluirNovosItensnaPrevenda::Salvar()
{
    const int row = grdPedidos->currentRow();
    if (row < 0 || row >= m_list.size())
        return false;
    m_recovery.AddItemsToPresale(m_list.at(row));
    m_saved = m_list.at(row);
    accept();
    return true;
}

// ---------------------------------------------------------------- payment forms

TfrmListatpPags::TfrmListatpPags(TNucleo& nucleo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"PAGAMENTOS"_s, this));
    grdPagamentos = listOf(this, {u"CÓDIGO"_s, u"OPERAÇÃO"_s});
    layout->addWidget(grdPagamentos);
    // The columns are read by position below, so the order in the SELECT matters: 0 is the code, 1
    // the description. The records are not kept; after closing, the chosen code is found in the
    // grid's cells.
    const QList<QSqlRecord> rows = db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codope, Descri FROM Operac ORDER BY Codope"_s);
    grdPagamentos->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(grdPagamentos, r, {rows.at(r).value(0).toString(), rows.at(r).value(1).toString()});
    grdPagamentos->installEventFilter(new KeyFilter(this, [this] { accept(); }));
    resize(420, 360);
}

// ---------------------------------------------------------------- walk-in consumer

TfrmClienteConsumidor::TfrmClienteConsumidor(TNucleo& nucleo, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmClienteConsumidor"_s);
    setWindowTitle(u"Cliente Consumidor"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"CLIENTES ORÇAMENTO"_s, this));
    layout->addWidget(new QLabel(u"NOME DO CLIENTE"_s, this));
    txtNome = new QLineEdit(this);
    txtNome->setMaxLength(50);
    layout->addWidget(txtNome);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* close = new QPushButton(u"&FECHAR"_s, this);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name runs the same Ok as the button, so the blank-name check covers both ways.
    txtNome->installEventFilter(new KeyFilter(this, [this] { Ok(); }));
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    nucleoui::ShowFormInStatusBar(nucleo, status, this);
}

// Trimmed here, so a name of spaces counts as blank in Ok and callers get no outer spaces.
QString TfrmClienteConsumidor::name() const { return txtNome->text().trimmed(); }

// m_confirmed is set just before accept, past the blank check; a blank name warns and leaves the
// window open with the flag untouched.
bool TfrmClienteConsumidor::Ok()
{
    if (name().isEmpty()) {
        prompts::warning(BlankNameText(), Tmsn::defaultCaption());
        return false;
    }
    m_confirmed = true;
    accept();
    return true;
}

// ---------------------------------------------------------------- price plans

TfrmListaPlanos::TfrmListaPlanos(TNucleo& nucleo, attendance::AttendanceState& state,
                                 std::function<bool(int, int, const QString&)> requestAccess, QWidget* parent)
    : QDialog(parent), m_state(state), m_requestAccess(std::move(requestAccess))
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"SELECIONE PLANO"_s, this));
    grdPlanos = listOf(this, {u"TABELA"_s, u"%"_s});
    layout->addWidget(grdPlanos);
    // Columns are read by position: 1 name, 2 margin, 3 password flag. Ordering by idTabela also
    // decides which plan is first, and that plan is the fallback in Choose.
    const QList<QSqlRecord> rows = db::fetchAll(nucleo.conexao().GetAdoConnection(),
                                                u"SELECT idTabela, nomeTabela, Margemtabela, SenhaTabela FROM tbTabelaPreco ORDER BY idTabela"_s);
    grdPlanos->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Any nonzero SenhaTabela marks the plan as needing authorisation; a NULL converts to 0
        // and so reads as no password.
        const Plan p{rows.at(r).value(1).toString(), Money::fromDb(rows.at(r).value(2)), rows.at(r).value(3).toInt() != 0};
        m_plans.append(p);
        setRow(grdPlanos, r, {p.name, p.margin.format(u"##0.00")});
    }
    if (!m_plans.isEmpty())
        grdPlanos->selectRow(0);
    grdPlanos->installEventFilter(new KeyFilter(this, [this] { Choose(grdPlanos->currentRow()); }));
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    setObjectName(u"frmListaPlanos"_s);
    nucleoui::ShowFormInStatusBar(nucleo, status, this);
    resize(420, 360);
}

// Writes the plan's name and margin into the shared state and closes. A row outside the list
// changes nothing and keeps the window open, and Esc leaves the state as it was.
void TfrmListaPlanos::Choose(int row)
{
    if (row < 0 || row >= m_plans.size())
        return;
    // A copy, because it may be swapped for the first plan. With a password plan at row 3, a
    // granted request keeps row 3; a refusal, or no request function set, takes row 0 and the
    // window still closes. The function is tested before the call because calling an empty
    // std::function throws.
    Plan chosen = m_plans.at(row);
    // a plan with a password: the supervisor, or the first plan of the list
    if (chosen.password && !(m_requestAccess && m_requestAccess(2, 7, u"GeralAutorizarConversaoUnd"_s)))
        chosen = m_plans.first();
    m_state.currentPriceTable = chosen.name;
    m_state.priceTableMargin = chosen.margin;
    accept();
}

// ---------------------------------------------------------------- operation and counterpart

TFrmInfCliente::TFrmInfCliente(attendance::OperationChoice& choice, const QString& user, QWidget* parent)
    : QDialog(parent), m_choice(choice)
{
    setObjectName(u"FrmInfCliente"_s);
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"MOVIMENTAÇÃO DE PRODUTOS"_s, this));
    layout->addWidget(new QLabel(u"OPERAÇÃO"_s, this));
    cboOperacao = new QComboBox(this);
    m_natures = m_choice.Natures();
    // The blank first entry means no nature chosen yet and shifts the combo by one against
    // m_natures; nature() undoes the shift.
    cboOperacao->addItem(QString());
    for (const attendance::OperationNature& n : m_natures)
        cboOperacao->addItem(n.description);
    cboOperacao->installEventFilter(this);
    // a nature picked from the list moves on to the name
    connect(cboOperacao, &QComboBox::activated, this, [this] {
        // The blank entry can be picked too; nature() is then null and the focus stays on the
        // picker.
        if (nature())
            txtRazao->setFocus();
    });
    layout->addWidget(cboOperacao);
    layout->addWidget(new QLabel(u"RAZÃO SOCIAL"_s, this));
    txtRazao = new QLineEdit(this);
    connect(txtRazao, &QLineEdit::textEdited, txtRazao, [this](const QString& t) {
        // setText sends the cursor to the end, so its position is saved and put back. Typing x
        // after the B of ABCD gives ABxCD with the cursor at 3; setText moves it to 5 and the last
        // line returns it to 3. The slot hangs on textEdited, which setText does not emit, so it
        // does not call itself.
        const int at = txtRazao->cursorPosition();
        txtRazao->setText(t.toUpper());
        txtRazao->setCursorPosition(at);
    });
    txtRazao->installEventFilter(new KeyFilter(this, [this] { Search(); }));
    layout->addWidget(txtRazao);
    auto* responsible = new QHBoxLayout;
    responsible->addWidget(new QLabel(u"RESPONSÁVEL"_s, this));
    lblResponsavel = new QLabel(user, this);
    responsible->addWidget(lblResponsavel, 1);
    layout->addLayout(responsible);
    grdClientes = listOf(this, {u"CLIENTE / FORNECEDOR"_s, u"ENDEREÇO"_s, u"FONE / FAX"_s});
    grdClientes->installEventFilter(this);
    connect(grdClientes, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click copies the row's name and moves on in the tab order, while Enter in the
        // grid goes straight to the OK button.
        if (takeName())
            focusNextChild();
    });
    layout->addWidget(grdClientes);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"&OK"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // the form's name without its "Frm"
    status->addWidget(new QLabel(objectName().mid(3), status), 1);
    layout->addWidget(status);
    connect(btnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Cleared so that closing by this button does not leave a choice from an earlier Ok on the
        // same object.
        m_chosen = false;
        reject();
    });
    resize(640, 420);
    cboOperacao->setFocus();
}

// Handles Enter and focus loss on the nature picker, and Enter and Esc on the result grid. The
// name field has its own KeyFilter.
bool TFrmInfCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cboOperacao && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (requireNature())
                txtRazao->setFocus();
            // Consumed even when no nature was chosen, so Enter cannot also press the dialog's
            // default button behind the message.
            return true;
        }
    }
    // leaving the picker for the next field needs a nature
    if (watched == cboOperacao && e->type() == QEvent::FocusOut) {
        // The reason limits the check to Tab and Shift+Tab. Opening the drop-down, switching
        // windows or clicking FECHAR also takes the focus away, and none of these should raise the
        // message.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // The check is put off to the next turn of the event loop, because a box and a setFocus
        // inside FocusOut would interfere with the focus change still under way. The timer is tied
        // to this dialog, so it does not fire once the dialog is destroyed.
        if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason) && !nature())
            QTimer::singleShot(0, this, [this] { requireNature(); });
    }
    if (watched == grdClientes && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (takeName())
                btnOK->setFocus();
            return true;
        }
        // Esc steps back to the name for another search; consuming it keeps QDialog from closing
        // the window.
        if (key == Qt::Key_Escape) {
            txtRazao->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// True when a nature is chosen. Otherwise it shows the message and puts the focus back on the
// picker, so callers simply stop on false.
bool TFrmInfCliente::requireNature()
{
    if (nature())
        return true;
    prompts::info(attendance::OperationChoice::NoNatureText(), Tmsn::defaultCaption());
    cboOperacao->setFocus();
    return false;
}

// The current row's name replaces what was typed. Without a current row the typed text stands, and
// only a blank field fails, with a message and the focus on the name.
bool TFrmInfCliente::takeName()
{
    const int row = grdClientes->currentRow();
    if (row >= 0 && row < m_found.size())
        txtRazao->setText(m_found.at(row).name);
    if (!txtRazao->text().trimmed().isEmpty())
        return true;
    prompts::info(attendance::OperationChoice::NoNameText(), Tmsn::defaultCaption());
    txtRazao->setFocus();
    return false;
}

// Null for the blank entry or no selection. Combo index 3 gives m_natures.at(2), index 0 gives -1
// and so null. The pointer goes into m_natures, so it holds only while that list is not changed.
const attendance::OperationNature* TFrmInfCliente::nature() const
{
    const int i = cboOperacao->currentIndex() - 1;
    return i >= 0 && i < m_natures.size() ? &m_natures.at(i) : nullptr;
}

// Runs on Enter in the name: lists the counterparts of the chosen nature that match the text and
// selects the first, ready for takeName or Ok.
void TFrmInfCliente::Search()
{
    // May be null here; requireNature returns false in that case, so the pointer is dereferenced
    // only after that check.
    const attendance::OperationNature* n = nature();
    if (!requireNature())
        return;
    grdClientes->setFocus();
    // The wait notice stays up until closeWait, so a return added between the two would leave it
    // on screen.
    prompts::responder().showWait(attendance::OperationChoice::WaitText(*n));
    m_found = m_choice.Search(*n, txtRazao->text());
    prompts::responder().closeWait();
    // The first column's title depends on the nature, so it is replaced at every search. The table
    // owns the header item.
    grdClientes->setHorizontalHeaderItem(0, new QTableWidgetItem(attendance::OperationChoice::GridTitle(*n)));
    grdClientes->setRowCount(int(m_found.size()));
    for (int r = 0; r < m_found.size(); ++r)
        setRow(grdClientes, r, {m_found.at(r).name, m_found.at(r).address, m_found.at(r).phones});
    if (!m_found.isEmpty())
        grdClientes->selectRow(0);
}

// Passes the nature and the current row to Confirm, which decides whether the choice stands. On
// refusal the window stays open at the name; m_chosen is set only after Confirm agrees.
bool TFrmInfCliente::Ok()
{
    const attendance::OperationNature* n = nature();
    if (!requireNature())
        return false;
    const int row = grdClientes->currentRow();
    // Stays default-built when no row is current, for instance after a search with no results;
    // Confirm gets it in that form.
    attendance::Counterpart c;
    if (row >= 0 && row < m_found.size())
        c = m_found.at(row);
    if (!m_choice.Confirm(*n, c)) {
        txtRazao->setFocus();
        return false;
    }
    m_chosen = true;
    accept();
    return true;
}

// ---------------------------------------------------------------- reseller

TfrmPesqRevendedor::TfrmPesqRevendedor(TNucleo& nucleo, attendance::AttendanceState& state, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_state(state)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"SELECIONAR REVENDEDOR"_s, this));
    auto* fields = new QHBoxLayout;
    txtCodigo = new QLineEdit(this);
    txtDocumento = new QLineEdit(this);
    txtNome = new QLineEdit(this);
    for (auto [caption, box] : {std::pair{u"Código"_s, txtCodigo}, std::pair{u"CPF/CNPJ"_s, txtDocumento}, std::pair{u"Nome"_s, txtNome}}) {
        fields->addWidget(new QLabel(caption, this));
        fields->addWidget(box);
        // Enter walks through the fields like Tab. From the name this takes the focus away, which
        // is what triggers the search in eventFilter.
        box->installEventFilter(new KeyFilter(this, [this] { focusNextChild(); }));
    }
    layout->addLayout(fields);
    // leaving the name, by Enter or otherwise, lists again
    txtNome->installEventFilter(this);
    grdRevendedores = listOf(this, {u"Código"_s, u"Nome"_s, u"CPF/CNPJ"_s});
    grdRevendedores->installEventFilter(new KeyFilter(this, [this] { Choose(grdRevendedores->currentRow()); }));
    layout->addWidget(grdRevendedores);
    resize(640, 400);
    // Comes last because it fills the grid built above. The fields are still empty, so the window
    // opens with the result of a search without criteria.
    Search();
}

// The search hangs on FocusOut, not on a key, so Enter, Tab and a mouse click elsewhere all
// relist. The event is still passed on, since the line edit needs it too.
bool TfrmPesqRevendedor::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtNome && e->type() == QEvent::FocusOut)
        Search();
    return QDialog::eventFilter(watched, e);
}

// Replaces m_found and the grid together and selects the first row again, so an earlier selection
// is lost whenever the name loses the focus.
void TfrmPesqRevendedor::Search()
{
    m_found = attendance::SearchResellers(m_nucleo, txtCodigo->text().trimmed(), txtDocumento->text().trimmed(), txtNome->text().trimmed());
    grdRevendedores->setRowCount(int(m_found.size()));
    for (int r = 0; r < m_found.size(); ++r)
        setRow(grdRevendedores, r, {m_found.at(r).code, m_found.at(r).name, m_found.at(r).document});
    if (!m_found.isEmpty())
        grdRevendedores->selectRow(0);
}

// A row outside the list returns false and leaves the window open. For a valid row the window
// closes whatever ChooseReseller answers, so the caller must look at the result and not at the
// dialog having been accepted; m_name is set only on success.
bool TfrmPesqRevendedor::Choose(int row)
{
    if (row < 0 || row >= m_found.size())
        return false;
    m_chosen = attendance::ChooseReseller(m_nucleo, m_state, m_found.at(row));
    if (m_chosen)
        m_name = m_found.at(row).name;
    accept();
    return m_chosen;
}

// Fills three of the confirmation's hooks with windows created when the hook runs. The lambdas
// hold nucleo by reference and parent by pointer, so both must outlive the hooks.
void InstallConfirmationDialogs(attendance::ConfirmHooks& hooks, TNucleo& nucleo, QWidget* parent)
{
    hooks.exchangeReason = [parent]() -> std::optional<QString> {
        TfrmMotivoTroca dialog(parent);
        // The window goes through the replaceable shower instead of a direct exec, and its answer
        // is read after the shower returns, while the dialog is still alive on the stack.
        pickers::shower()(dialog);
        return dialog.reason();
    };
    hooks.rateSalesperson = [&nucleo, parent](const QString& store, const QString& number, int status, const QDate& date) {
        TfrmAvaliacaoVendedor dialog(nucleo, store, number, status, date, parent);
        pickers::shower()(dialog);
    };
    hooks.presaleId = [&nucleo, parent] {
        // The system name is read from the session when the hook runs, not when it is installed.
        TfrmPedeIDPrevenda card(nucleo, login::session().systemName, parent);
        pickers::shower()(card);
        return card.number();
    };
}

void InstallRecordedDocumentPrint(attendance::ConfirmHooks& hooks, TNucleo& nucleo, const attendance::AttendanceState& state,
                                  const QLabel* customerLabel, const QLabel* sellerLabel)
{
    // State and labels are captured by reference and pointer and read at print time, so the
    // document carries the store, customer and seller shown at that moment. All of them must
    // outlive the hook.
    hooks.print = [&nucleo, &state, customerLabel, sellerLabel](const QString& number, int status) {
        DocumentPrintRequest request = RecordedSaleRequest(nucleo, state.store, number, nucleo.GetServerDate(), status,
                                                           customerLabel->text(), sellerLabel->text(), state.exchangeMode);
        // Set after the request is built, because RecordedSaleRequest is not given the entry
        // nature.
        request.extraEntryText = state.entryNature;
        DocumentPrinting printing(nucleo);
        // an exchange prints its exchange document (the attendance has no
        // payment total that would have set the flag)
        PrintStoredDocumentByType(printing, request);
    };
}

} // namespace attendanceui
