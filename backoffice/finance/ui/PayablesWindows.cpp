/*
 * Builds the payables windows: the title list with its key commands, the entry, the filter, the
 * search, the payment history, the forecast period and the settlement. The windows keep the
 * controls and the focus, while reading, checking and writing go to rules objects or the finance
 * module, whose answers decide whether a dialog closes or a box may be left. A key on the list
 * reaches command(), which asks the right, takes the rows from work(), may open a dialog over the
 * list's own finance module, and ends in showRows(). The entry and the settlement fill their
 * look-ups in opened(), before any stored key is set in them.
 */
#include "backoffice/finance/ui/PayablesWindows.h"

#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/GeneralReceiptPreview.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

using finui::button;
using finui::cell;
using finui::isKey;

// ====================================================================== the list

namespace {

// Read from the same column table as the titles, so both stay in step when a column is added or
// moved; a width of 0 keeps the grid's default.
QList<int> payableWidths()
{
    QList<int> out;
    for (const payables::ColumnInfo& c : payables::Columns())
        out << c.width;
    return out;
}

// A column without a case here is shown as plain text, so a new date, amount or flag column needs
// its case as well as its entry in the column table.
finui::Cell payableCell(int column)
{
    switch (column) {
    case payables::ColCupom:
    case payables::ColAuthorised:
    case payables::ColSettled: return finui::Cell::Tick;
    case payables::ColDue:
    case payables::ColPaidOn: return finui::Cell::Date;
    case payables::ColValue:
    case payables::ColInterest:
    case payables::ColNotary:
    case payables::ColDiscount:
    case payables::ColTotal:
    case payables::ColOpen:
    case payables::ColPaid: return finui::Cell::Money;
    default: return finui::Cell::Text;
    }
}

} // namespace

// Inside this class m_rules is the payables list owned by FinanceListWindow; the callbacks given
// to setRules() go to the private member of the same name in ListWindow.
TfrmListaContasPagar::TfrmListaContasPagar(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : FinanceListWindow(nucleo, std::move(session), u"frmListaContasPagar"_s, payables::PayablesList::Title(),
                        finui::titlesOf(payables::Columns()), payableWidths(), payables::PayablesList::HelpLines(), parent)
{
    grListaContasPagar = grid;
    payables::PayablesList& r = *m_rules;
    // The callbacks hold a reference to the list's rules. This holds because the rules live behind
    // a unique_ptr that is filled before this body runs and is not replaced here.
    setRules({[&r](const QDate& day) { r.Open(day); }, [&r] { r.Ativa_Consulta_ContaPagar(); },
              [&r](int column) {
                  // The clicked column is stored in the list's state as well as sorted by, because
                  // showRows() reads it from there to mark the sorted title.
                  r.state().clickedColumn = column;
                  r.Ordena_Lista(column);
              },
              [&r](int row) { r.setCurrent(row); }, [&r] { return r.current(); }, [&r] { return r.rows().count(); }});
}

TfrmListaContasPagar::~TfrmListaContasPagar() = default;

// Called at the end of each command that was carried out. It rebuilds the column descriptions from
// the column table and hands over the rows, the current row, the sorted column and the filter flag
// together, so the grid and its indicators come from the same state.
void TfrmListaContasPagar::showRows()
{
    QList<finui::GridColumn> columns;
    for (int c = 0; c < payables::ColumnCount; ++c)
        columns.append({payables::Columns().at(c).field, payableCell(c)});
    // The day is read once and copied into the colouring function, so every row of one showing is
    // judged against the same date.
    const QDate now = today();
    fillRows(
        m_rules->rows().rows, columns,
        [now](const QSqlRecord& row) {
            // A paid title gives StateColour(true, false), green; an overdue one gives (false,
            // true), red; a title in another state gives (false, false), black.
            const payables::RowState state = payables::StateOf(row, now);
            return finui::StateColour(state == payables::RowState::Paid, state == payables::RowState::Overdue);
        },
        m_rules->current(), m_rules->state().clickedColumn, m_rules->state().filterOn);
}

// Runs one key of the list. A case that ends in break falls through to showRows() at the bottom,
// while a case that returns early leaves the grid as it was, so a new command that changes rows
// must end in break.
void TfrmListaContasPagar::command(int key, Qt::KeyboardModifiers)
{
    payables::PayablesList& r = *m_rules;
    // every key but Esc asks its right first
    static const QHash<int, std::pair<const char*, QString>> rights{
        {Qt::Key_Insert, {"WJXListaPagarInserir", QString()}},
        {Qt::Key_Delete, {"WJXListaPagarExcluir", u"EXCLUSÃO (DEL)"_s}},
        {Qt::Key_F2, {"WJXListaPagarEditar", u"EDIÇÃO (F2)"_s}},
        {Qt::Key_F3, {"WJXListaPagarImprimir", u"IMPRIMIR (F3)"_s}},
        {Qt::Key_F4, {"WJXListaPagarEmitirRecibo", u"EMITIR RECIBO (F4)"_s}},
        {Qt::Key_F5, {"WJXListaPagarPesquisar", u"PESQUISAR (F5)"_s}},
        {Qt::Key_F6, {"WJXListaPagarFiltrar", u"FILTRAR (F6)"_s}},
        {Qt::Key_F7, {"WJXListaPagarAutorizar", u"AUTORIZAÇÃO (F7)"_s}},
        {Qt::Key_F8, {"WJXListaPagarBaixar", u"BAIXAR TÍTULO(F8)"_s}},
        {Qt::Key_F9, {"WJXListaPagarEstornar", u"ESTORNO (F9)"_s}},
        {Qt::Key_F10, {"WJXListaPagarProvisionar", u"PROVISÃO (F10)"_s}},
        {Qt::Key_F11, {"WJXListaPagarVerPagamento", u"HISTÓRICO DE PAGAMENTOS (F11)"_s}},
        {Qt::Key_F12, {"WJXListaPagarAnalisar", u"ANALÍTICO (F12)"_s}}};
    // A key missing from the table skips this check and goes straight to the switch, so a new
    // command needs an entry here to be guarded. CommandAllowed gets the right's name and the
    // caption of the operation, which is blank for Insert.
    if (const auto right = rights.constFind(key);
        right != rights.constEnd() && !finance::CommandAllowed(m_nucleo, r.session(), QString::fromLatin1(right->first), right->second))
        return;
    switch (key) {
    case Qt::Key_Insert:
        // a saved entry reloads the list, so the last row is read from the rows the title joined
        if (openEntry(payables::PayableEntry::Mode::New))
            r.Ativa_Consulta_ContaPagar();
        // The index is taken after the reload above: with 12 titles read, row 11 becomes current.
        // A cancelled entry skips that first reload but still moves to the last row.
        r.setCurrent(r.rows().count() - 1);
        r.RememberAndReload();
        break;
    case Qt::Key_Delete:
        r.DeleteTitles(work());
        break;
    case Qt::Key_F2: {
        if (!r.currentRow())
            return;
        const QSqlRecord& t = *r.currentRow();
        // A title opens for editing only while nothing has been paid on it and it is not
        // authorised. With 50.00 paid, or with Autorizado at 1, the same key opens it in View
        // mode.
        const bool editable = MoneyOf(t, u"VlrpagTot"_s).isZero() && t.value(u"Autorizado"_s).toInt() == 0;
        openEntry(editable ? payables::PayableEntry::Mode::Edit : payables::PayableEntry::Mode::View);
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F3:
        print();
        r.RememberAndReload();
        break;
    case Qt::Key_F4: {
        // With no titles there is no row for the receipt, nor for rows.last() below, so the
        // command ends before the wait notice is put up.
        if (r.rows().isEmpty())
            return;
        prompts::responder().showWait(u"Aguarde..."_s);
        const QList<int> rows = work();
        const GeneralReceipt receipt = r.ReceiptOf(rows, QDate::currentDate());
        // The row selected last becomes the current one: rows picked in the order 4, 2, 7 leave
        // row 7 current.
        r.setCurrent(rows.last());
        // The notice is taken down before the receipt is shown, so it does not stay up over the
        // preview.
        prompts::responder().closeWait();
        pickers::PrintGeneralReceipt(m_nucleo, receipt, this);
        break;
    }
    case Qt::Key_F5:
        finui::open<TfrmPesquisaContasPagar>(m_nucleo, *m_finance, r, this);
        r.RememberAndReload();
        break;
    case Qt::Key_F6:
        finui::open<TfrmFiltroContasPagar>(m_nucleo, *m_finance, this);
        // The list is read again however the filter window was closed, so a cancelled filter also
        // refreshes the rows.
        r.Ativa_Consulta_ContaPagar();
        break;
    case Qt::Key_F7:
        r.ToggleAuthorisation(work());
        break;
    case Qt::Key_F8: {
        // The rows are fetched once, so the titles that PrepareSettlement checks are the same
        // ones, in the same order, that are copied for the dialog below.
        const QList<int> rows = work();
        if (r.PrepareSettlement(rows)) {
            QList<QSqlRecord> titles;
            // The records are copied out of the list, so the dialog works on its own set of
            // titles. The current row is passed beside them and is read only after
            // PrepareSettlement has agreed.
            for (int i : rows)
                titles << r.rows().rows.at(i);
            finui::open<Tfrmdtcontpag>(m_nucleo, *m_finance, r.session(), titles, *r.currentRow(), true, this);
        }
        // Runs after a refused preparation or a cancelled dialog too, so the list shows the stored
        // state in each case.
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F9:
        r.ReverseSettlements(work());
        break;
    case Qt::Key_F10:
        forecast();
        break;
    case Qt::Key_F11: {
        if (!r.currentRow())
            return;
        finui::open<TfrmHistoricoPagto>(*m_finance, r.currentRow()->value(u"idxctp"_s).toInt(), 0, this);
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F12:
        expenseReport();
        r.RememberAndReload();
        break;
    case Qt::Key_Escape: reject(); return;
    default: return;
    }
    showRows();
}

// Shows the entry modally and returns true only when it closed through accept(), which save()
// calls once the rules have saved. A new title, or a list without a current row, starts from an
// empty record.
bool TfrmListaContasPagar::openEntry(payables::PayableEntry::Mode mode)
{
    const QSqlRecord title = mode == payables::PayableEntry::Mode::New || !m_rules->currentRow() ? QSqlRecord() : *m_rules->currentRow();
    Tfrmcontpag entry(m_nucleo, *m_finance, m_rules->session(), mode, title, this);
    entry.openScreen = openScreen;
    finui::show(entry);
    return entry.result() == QDialog::Accepted;
}

// Asks for the layout in a small menu at the top left corner of the grid, then renders the
// document under the wait notice and previews it after the notice is closed.
void TfrmListaContasPagar::print()
{
    QMenu menu(this);
    QAction* detailed = menu.addAction(u"Detalhado"_s);
    menu.addAction(u"Resumido"_s);
    QAction* chosen = menu.exec(grListaContasPagar->mapToGlobal(QPoint(0, 0)));
    // Closing the menu without a choice gives a null action, and nothing is printed.
    if (!chosen)
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    const QString company = m_nucleo.parametro().GetCompanyRazsoc();
    // Only the detailed action is kept for the comparison, so any other choice means the summary.
    // A third entry in the menu would need its own pointer and test here.
    const report::Layout l = chosen == detailed ? m_rules->DetailedLayout(company) : m_rules->SummaryLayout(company);
    const report::Document doc = l.render();
    prompts::responder().closeWait();
    docoutput::PreviewSheets(doc, 1);
}

// Previews the expenses by account for the period, company and account range of the list's present
// filter, not for the selected rows.
void TfrmListaContasPagar::expenseReport()
{
    const bool synthetic = finance::AskSynthetic();
    const payables::Criteria& c = m_rules->criteria();
    const bool us = m_nucleo.parametro().GetGeralPadraoConfigWin();
    finance::AccountReportCriteria q;
    // The criteria keep the period as text in the workstation's date order, so the same setting
    // has to be used to read it back. Both ends must be real dates before a query is run.
    q.periodStart = finance::DateOfText(c.periodStart, us);
    q.periodEnd = finance::DateOfText(c.periodEnd, us);
    q.companyCode = c.companyCode;
    q.accountFrom = c.accountFrom;
    q.accountTo = c.accountTo;
    if (!q.periodStart.isValid() || !q.periodEnd.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return;
    }
    // Declared outside the block because the layout below still needs it. The block bounds the
    // life of the wait notice and of the connection handle to the reading itself.
    std::unique_ptr<finance::AccountReport> report;
    {
        prompts::WaitNotice wait;
        QSqlDatabase db = m_finance->Connection();
        report = finance::MakeAccountReport(db, finance::ExpensesByAccount(db, q));
    }
    // The company's name is taken from the current row, so it needs both a company in the filter
    // and a row to read; otherwise the heading speaks of all companies.
    const QString company = !c.companyCode.isEmpty() && m_rules->currentRow() ? m_rules->currentRow()->value(u"Empresa"_s).toString()
                                                                              : u"TODAS EMPRESAS DO GRUPO"_s;
    const QString title = synthetic ? u"RELATÓRIO SINTÉTICO DE DESPESAS"_s : u"RELATÓRIO ANALÍTICO DE DESPESAS"_s;
    docoutput::PreviewSheets(report->Layout(title, c.periodStart + u" A "_s + c.periodEnd, company, synthetic).render(), 1);
}

// Repeats the chosen titles over a range of months. An empty list is refused with a message before
// the period is asked for.
void TfrmListaContasPagar::forecast()
{
    payables::PayablesList& r = *m_rules;
    if (r.rows().isEmpty()) {
        finance::ShowBlocked(u"PROVISÃO (F10)"_s, u"VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA\r\nSEM EXISTIREM TÍTULOS LANÇADOS NO SISTEMA."_s);
        return;
    }
    // The rows are settled before the period dialog opens, so the forecast applies to what was
    // selected when the key was pressed.
    const QList<int> rows = work();
    TfrmPrevisaoDespesas d(this);
    finui::show(d);
    // Only the dialog's save button makes it confirmed. Any other way of closing writes nothing
    // and just reads the list again.
    if (d.confirmed())
        r.WriteForecast(rows, d.from(), d.to());
    else
        r.Ativa_Consulta_ContaPagar();
}

// ====================================================================== the entry

Tfrmcontpag::Tfrmcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, payables::PayableEntry::Mode mode,
                         const QSqlRecord& title, QWidget* parent)
    : FirstShowDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance, std::move(session), mode, title)
{
    // Whether the workstation writes the month first decides how amounts are typed in the boxes
    // built below.
    const bool us = m_rules.monthFirst();
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmcontpag"_s, payables::PayableEntry::Heading());
    auto* form = new QGridLayout;
    int row = 0;
    // Adds one line with a caption, a look-up box and its "..." button, then moves to the next
    // line. The outer function uses the local row and form and so is for this constructor only;
    // the inner one runs at a later click and therefore copies the box and the screen number.
    auto withButton = [&](const QString& caption, QComboBox* box, int screen) {
        form->addWidget(new QLabel(caption), row, 0);
        form->addWidget(box, row, 1, 1, 3);
        form->addWidget(finui::registerButton(box,
                                              [this, box, screen] {
                                                  if (openScreen)
                                                      openScreen(screen);
                                                  // The rules read their lists again, but only the box
                                                  // whose button was clicked is refilled, so the other
                                                  // look-ups keep their rows and choices. A further
                                                  // box using this helper needs its own branch below.
                                                  m_rules.OpenLists();
                                                  if (box == cbemp)
                                                      finui::fill(cbemp, m_rules.companies(), u"CODEMP"_s, u"NOMFAN"_s);
                                                  else if (box == cbforn)
                                                      finui::fill(cbforn, m_rules.suppliers(), u"Codforn"_s, u"RAZSOC"_s);
                                                  else if (box == cbbanco)
                                                      finui::fill(cbbanco, m_rules.banks(), u"codban"_s, u"desban"_s);
                                              }),
                        row, 4);
        ++row;
    };
    cbemp = new QComboBox;
    cbforn = new QComboBox;
    cbbanco = new QComboBox;
    cbConta = new QComboBox;
    withButton(u"EMPRESA"_s, cbemp, 1001);
    withButton(u"FORNECEDOR"_s, cbforn, 1003);
    auto* charges = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (const payables::ChargeType& t : payables::ChargeTypes()) {
        auto* b = new QRadioButton(t.button);
        chargeButtons << b;
        group->addButton(b);
        charges->addWidget(b);
        // The charge type is copied into the handler because the loop variable is gone by the time
        // of a click. The code is kept in m_chargeCode, where fields() reads it, and the label of
        // the title number follows the chosen type.
        connect(b, &QRadioButton::clicked, this, [this, t] {
            m_chargeCode = t.code;
            lblNumdpl->setText(t.label);
        });
    }
    // setChecked() does not emit clicked(), so the handler above does not run here. That matters
    // because lblNumdpl is created only further down; load() sets the code and the label later.
    chargeButtons.first()->setChecked(true);
    form->addLayout(charges, row++, 0, 1, 5);
    withButton(u"Banco"_s, cbbanco, 61);
    edNotfis = new QLineEdit;
    edNotfis->setMaxLength(12);
    // The number of digits is limited by the maximum length and their kind by this expression,
    // which also accepts an empty box.
    edNotfis->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edNotfis));
    edNumdpl = finui::upperBox(30);
    lblNumdpl = new QLabel(u"Boleto"_s);
    form->addWidget(new QLabel(u"Nota Fiscal"_s), row, 0);
    form->addWidget(edNotfis, row, 1);
    form->addWidget(lblNumdpl, row, 2);
    form->addWidget(edNumdpl, row++, 3);
    edDtaemi = finui::dateBox();
    edDtavct = finui::dateBox();
    finui::addLine(form, row, {{u"Emissão"_s, edDtaemi}, {u"Vencimento"_s, edDtavct}});
    edVlrtit = finui::amountBox(us);
    edtVlrJur = finui::amountBox(us);
    edtVlrCar = finui::amountBox(us);
    edVlrdes = finui::amountBox(us);
    finui::addLine(form, row, {{u"Valor"_s, edVlrtit}, {u"Juros"_s, edtVlrJur}});
    finui::addLine(form, row, {{u"Cartório"_s, edtVlrCar}, {u"Desconto"_s, edVlrdes}});
    form->addWidget(new QLabel(u"Conta"_s), row, 0);
    form->addWidget(cbConta, row, 1, 1, 3);
    form->addWidget(finui::chartAccountButton(
                        m_rules.finance(), cbConta,
                        finui::opening(openScreen, 63),
                        [this] {
                            // The rules must read their lists before the fill, or a register entry
                            // just added would be missing from the box.
                            m_rules.OpenLists();
                            finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Descricao"_s);
                        }),
                    row, 4);
    ++row;
    cbContabil = new QCheckBox(u"Despesa Contábil"_s);
    form->addWidget(cbContabil, row++, 1);
    edOBS = finui::upperBox(255);
    form->addWidget(new QLabel(u"Observação"_s), row, 0);
    form->addWidget(edOBS, row++, 1, 1, 4);
    layout->addLayout(form);

    pnlPlano = new QGroupBox;
    auto* plan = new QGridLayout(pnlPlano);
    ckProvisionar = new QCheckBox(u"Provisionar Novas Parcelas"_s);
    // two digits at most, each one optional: "3" is a quantity as "03" is
    edQtd = new QLineEdit(u"01"_s);
    edQtd->setInputMask(u"00;_"_s);
    rbIntervalo = new QRadioButton(u"Intervalo"_s);
    rbDiaFixo = new QRadioButton(u"Dia Fixo"_s);
    rbIntervalo->setChecked(true);
    edIntervalo = new QLineEdit(u"30"_s);
    edIntervalo->setInputMask(u"00;_"_s);
    edDiaFixo = new QLineEdit(u"01"_s);
    edDiaFixo->setInputMask(u"00;_"_s);
    edIntervalo->hide();
    edDiaFixo->hide();
    plan->addWidget(ckProvisionar, 0, 0, 1, 2);
    plan->addWidget(new QLabel(u"Qtd."_s), 1, 0);
    plan->addWidget(edQtd, 1, 1);
    plan->addWidget(rbIntervalo, 1, 2);
    plan->addWidget(edIntervalo, 1, 3);
    plan->addWidget(rbDiaFixo, 1, 4);
    plan->addWidget(edDiaFixo, 1, 5);
    grdPlano = new QTableWidget(0, 7);
    grdPlano->setHorizontalHeaderLabels({u"Titulo"_s, u"NotaFiscal"_s, u"Vencimento"_s, u"vlr. Titulo"_s, u"vlr.Juros"_s, u"vlr.Cartorio"_s,
                                         u"vlr.Desconto"_s});
    grdPlano->hide();
    plan->addWidget(grdPlano, 2, 0, 1, 6);
    layout->addWidget(pnlPlano);
    connect(ckProvisionar, &QCheckBox::toggled, this, &Tfrmcontpag::planTicked);
    connect(rbIntervalo, &QRadioButton::clicked, this, [this] {
        edIntervalo->show();
        edIntervalo->setEnabled(true);
        edDiaFixo->hide();
        edDiaFixo->setEnabled(false);
    });
    connect(rbDiaFixo, &QRadioButton::clicked, this, [this] {
        edDiaFixo->show();
        edDiaFixo->setEnabled(true);
        edIntervalo->hide();
        edIntervalo->setEnabled(false);
    });
    // No toggle has happened yet, so the handler is called by hand to start with the plan's
    // controls disabled, its grid hidden and the window at its lower height.
    planTicked(false);

    cmdSalvar = button(u"&Salvar"_s);
    cmdFechar = button(u"&Fechar"_s);
    finui::addConfirmAndClose(this, layout, cmdSalvar, cmdFechar, [this] { save(); });

    // leaving the fields; the invoice goes in front of the title number once:
    // passing through the box again does not put it there a second time
    connect(edNotfis, &QLineEdit::editingFinished, this, [this] {
        // With invoice 123 and title number A1 the box becomes 123A1; leaving the invoice box
        // again finds the prefix and changes nothing. An empty invoice leaves the title number as
        // typed.
        if (!edNotfis->text().isEmpty() && !edNumdpl->text().startsWith(edNotfis->text()))
            edNumdpl->setText(edNotfis->text() + edNumdpl->text());
    });
    // The rules receive all the fields, not just the number, and give their own answer; a refusal
    // brings the focus back to the box.
    connect(edNumdpl, &QLineEdit::editingFinished, this, [this] {
        if (!m_rules.CheckTitleNumber(fields()))
            edNumdpl->setFocus();
    });
    // activated() comes from a choice by the user and not from setKey(), so loading a stored title
    // does not replace its own account with the supplier's.
    connect(cbforn, &QComboBox::activated, this, [this] { finui::setKey(cbConta, m_rules.SupplierAccount(finui::keyOf(cbforn))); });
    for (QLineEdit* box : {edDtaemi, edDtavct})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (!finance::DateOfText(finui::dateText(box), m_rules.monthFirst()).isValid()) {
                prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
                box->setFocus();
            }
        });
    // The account is a combo box without an editingFinished signal, so leaving it is noticed
    // through this window's eventFilter().
    cbConta->installEventFilter(this);
    for (QLineEdit* box : {edVlrtit, edtVlrJur, edtVlrCar, edVlrdes})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            // An empty result means the text is not an amount. The message then differs for the
            // discount, which also keeps the focus in its own box, while the other three send it
            // to the title's value.
            const auto v = finance::AmountOfText(box->text());
            if (!v) {
                // the discount's own message has no closing period
                prompts::error(box == edVlrdes ? u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO"_s
                                               : u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s,
                               finance::Caption());
                (box == edVlrdes ? box : edVlrtit)->setFocus();
                return;
            }
            // The amount is written back in the standard form, so what buildPlan() and fields()
            // read later is text that has already been understood once.
            box->setText(finance::AmountText(*v));
            if (box != edVlrdes && ckProvisionar->isChecked())
                buildPlan();
        });
    // These three boxes shape the plan, so leaving one of them while the plan is ticked generates
    // the rows again.
    for (QLineEdit* box : {edQtd, edIntervalo, edDiaFixo})
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (ckProvisionar->isChecked())
                buildPlan();
        });
    formkeys::EnterMovesOn(this);
}

// Only watches the account box: the event is passed on to the base class in every case, so the
// focus change itself is not stopped. After the warning the focus is simply set back to the box.
bool Tfrmcontpag::eventFilter(QObject* watched, QEvent* e)
{
    // leaving the account box without an account, by the user (closing the
    // window is no leaving; focus moved by another field's check is none either)
    const auto userLeaves = [e] {
        // A plain setFocus() carries the reason "other", which is not in this list; that is how
        // focus moved by another check stays out. The cast is valid only for focus events, so the
        // caller must test the event type first.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        return why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason || why == Qt::ShortcutFocusReason;
    };
    // The order of the conditions matters: the type test comes before userLeaves(), which casts
    // the event. A disabled box, a box with an account and a move to the close button raise no
    // warning.
    if (watched == cbConta && e->type() == QEvent::FocusOut && userLeaves() && cbConta->isEnabled() && finui::keyOf(cbConta).isEmpty()
        && focusWidget() != cmdFechar) {
        prompts::cancelBox(Prompt::Icon::Warning, u"VOCÊ PRECISA INFORMAR UMA CONTA VÁLIDA!!!"_s, finance::Caption());
        cbConta->setFocus();
    }
    return finui::FirstShowDialog::eventFilter(watched, e);
}

// Switches the instalment plan on or off. It is both the handler of the tick and the way the
// constructor sets the starting state.
void Tfrmcontpag::planTicked(bool on)
{
    if (on && !m_rules.PlanAllowed()) {
        // The signal is blocked while the tick is taken back, otherwise toggled() would call this
        // method a second time. The rest then runs as for an unticked box.
        const QSignalBlocker block(ckProvisionar);
        ckProvisionar->setChecked(false);
        on = false;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edQtd, rbIntervalo, rbDiaFixo, edIntervalo, edDiaFixo, grdPlano})
        w->setEnabled(on);
    grdPlano->setVisible(on);
    // The height follows the grid, which is shown only with the plan: 617 with it and 436 without,
    // the width being kept.
    resize(width(), on ? 617 : 436);
    if (on)
        edQtd->setFocus();
}

// Runs on the first showing: the lists are read, the look-ups filled, the title loaded, and only
// then is the window limited according to the mode.
void Tfrmcontpag::opened()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    m_rules.OpenLists();
    finui::fill(cbemp, m_rules.companies(), u"CODEMP"_s, u"NOMFAN"_s);
    finui::fill(cbforn, m_rules.suppliers(), u"Codforn"_s, u"RAZSOC"_s);
    finui::fill(cbbanco, m_rules.banks(), u"codban"_s, u"desban"_s);
    finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Descricao"_s);
    // Must follow the fills above, because the company, supplier, bank and account are chosen by
    // key among the rows already in their boxes.
    load(m_rules.Initial());
    using Mode = payables::PayableEntry::Mode;
    // Instalments can be planned only for a new title. Disabling the group box also disables
    // everything inside it.
    pnlPlano->setEnabled(m_rules.mode() == Mode::New);
    // The account and the observation are not in the list of disabled controls, so they stay open
    // in View mode, and the focus starts on the account.
    if (m_rules.mode() == Mode::View) {
        for (QWidget* w : std::initializer_list<QWidget*>{cbemp, cbforn, cbbanco, edNotfis, edNumdpl, edDtaemi, edDtavct, edVlrtit, edtVlrJur,
                                                          edtVlrCar, edVlrdes, cbContabil})
            w->setEnabled(false);
        for (QRadioButton* b : chargeButtons)
            b->setEnabled(false);
        cbConta->setFocus();
    } else {
        cbemp->setFocus();
    }
    prompts::responder().closeWait();
}

// Puts a set of fields into the controls; fields() is its counterpart, so a field added to one has
// to be added to the other. Setting text from code emits no editingFinished, so none of the checks
// on leaving run here.
void Tfrmcontpag::load(const payables::PayableEntry::Fields& f)
{
    finui::setKey(cbemp, f.company);
    finui::setKey(cbforn, f.supplier);
    finui::setKey(cbbanco, f.bank);
    finui::setKey(cbConta, f.account);
    // The code is turned into an index once, and the button, the stored code and the label are all
    // taken from that same entry. Setting only the button would leave m_chargeCode behind.
    const int charge = payables::ChargeTypeIndex(f.chargeCode);
    chargeButtons.at(charge)->setChecked(true);
    m_chargeCode = payables::ChargeTypes().at(charge).code;
    lblNumdpl->setText(payables::ChargeTypes().at(charge).label);
    // texts() hands out writable pointers and therefore needs a set of fields that is not const,
    // hence the copy.
    payables::PayableEntry::Fields shown = f;
    for (const auto& [box, text] : texts(shown))
        box->setText(*text);
    edDtaemi->setText(f.issue);
    edDtavct->setText(f.due);
    cbContabil->setChecked(f.bookkeeping);
}

// Collects the controls as they stand, without checking them; checks are made by the rules that
// receive the result.
payables::PayableEntry::Fields Tfrmcontpag::fields() const
{
    payables::PayableEntry::Fields f;
    f.company = finui::keyOf(cbemp);
    f.supplier = finui::keyOf(cbforn);
    f.bank = finui::keyOf(cbbanco);
    f.chargeCode = m_chargeCode;
    // The pointers lead into the local f, so writing through them fills the result that is
    // returned below.
    for (const auto& [box, text] : texts(f))
        *text = box->text();
    f.issue = finui::dateText(edDtaemi);
    f.due = finui::dateText(edDtavct);
    f.account = finui::keyOf(cbConta);
    f.bookkeeping = cbContabil->isChecked();
    return f;
}

// The one table that pairs plain text boxes with fields, used in both directions by load() and
// fields(). The pointers are valid only as long as the given f. The two dates are left out because
// they are read through dateText().
QList<std::pair<QLineEdit*, QString*>> Tfrmcontpag::texts(payables::PayableEntry::Fields& f) const
{
    return {{edNotfis, &f.invoice},  {edNumdpl, &f.titleNumber}, {edVlrtit, &f.value}, {edtVlrJur, &f.interest},
            {edtVlrCar, &f.notary}, {edVlrdes, &f.discount},    {edOBS, &f.observation}};
}

// Generates the instalments from the boxes and replaces the whole content of the grid. Cells the
// user has changed by hand are lost at each call, because every cell gets a new item.
void Tfrmcontpag::buildPlan()
{
    const bool us = m_rules.monthFirst();
    payables::PlanInput in;
    in.titleNumber = edNumdpl->text();
    in.invoice = edNotfis->text();
    in.issue = finance::DateOfText(finui::dateText(edDtaemi), us);
    in.due = finance::DateOfText(finui::dateText(edDtavct), us);
    // Without a due date there is nothing to count the instalments from, so the message is given
    // and the rows already in the grid stay.
    if (!in.due.isValid()) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        return;
    }
    in.quantityText = edQtd->text();
    in.rule = rbDiaFixo->isChecked() ? payables::PlanRule::FixedDay : payables::PlanRule::Interval;
    // Text that is not a number becomes 0 here. Both figures are always passed, and the rule above
    // says which way the due dates are to be formed.
    in.interval = edIntervalo->text().toInt();
    in.fixedDay = edDiaFixo->text().toInt();
    // An empty or unreadable amount counts as zero, so a plan can be built before all the boxes
    // are filled.
    in.value = finance::AmountOfText(edVlrtit->text()).value_or(Money());
    in.interest = finance::AmountOfText(edtVlrJur->text()).value_or(Money());
    in.notary = finance::AmountOfText(edtVlrCar->text()).value_or(Money());
    in.discount = finance::AmountOfText(edVlrdes->text()).value_or(Money());
    // Stays an invalid date unless BuildPlan reports the month in which the fixed day does not
    // exist. The rows made up to then are still shown, and the message after the loop names that
    // month.
    QDate stopped;
    const QList<payables::PlanRow> plan = payables::BuildPlan(in, &stopped);
    grdPlano->setRowCount(int(plan.size()));
    for (int r = 0; r < plan.size(); ++r) {
        const payables::PlanRow& p = plan.at(r);
        grdPlano->setItem(r, 0, new QTableWidgetItem(p.title));
        grdPlano->setItem(r, 1, new QTableWidgetItem(p.invoice));
        QTableWidgetItem* due = new QTableWidgetItem(finance::DateText(p.due, us));
        // The grid has no column for the issue date, so it travels hidden in the due date's cell,
        // from where planRows() takes it back. Replacing this item without its data would lose the
        // date.
        due->setData(Qt::UserRole, p.issue);
        grdPlano->setItem(r, 2, due);
        // The order must match columns 3 to 6 and the pointer list in planRows(): for example,
        // index 2 is the notary charge and goes to column 5.
        const QList<Money> amounts{p.value, p.interest, p.notary, p.discount};
        for (int c = 0; c < 4; ++c)
            grdPlano->setItem(r, 3 + c, new QTableWidgetItem(finance::AmountText(amounts.at(c))));
    }
    if (stopped.isValid())
        prompts::error(u"ERRO!!!\r\n\r\nO DIA FIXO "_s + edDiaFixo->text() + u" NÃO EXISTE EM "_s + stopped.toString(u"MM/yyyy"_s)
                           + u". AS PARCELAS FORAM GERADAS ATÉ O MÊS ANTERIOR."_s,
                       finance::Caption());
}

// Reads the grid back into instalments, so what is saved includes changes typed into the cells. A
// grid without rows gives an empty list.
QList<payables::PlanRow> Tfrmcontpag::planRows() const
{
    const bool us = m_rules.monthFirst();
    QList<payables::PlanRow> out;
    for (int r = 0; r < grdPlano->rowCount(); ++r) {
        // A cell without an item gives an empty string instead of a null pointer being used.
        auto text = [&](int c) { return grdPlano->item(r, c) ? grdPlano->item(r, c)->text() : QString(); };
        payables::PlanRow p;
        p.title = text(0).trimmed();
        p.invoice = text(1).trimmed();
        p.due = finance::DateOfText(text(2), us);
        p.issue = grdPlano->item(r, 2) ? grdPlano->item(r, 2)->data(Qt::UserRole).toDate() : QDate();
        // Pointers to the four amounts in the order of columns 3 to 6, the same as in buildPlan().
        // Unreadable text becomes zero.
        Money* amounts[] = {&p.value, &p.interest, &p.notary, &p.discount};
        for (int c = 0; c < 4; ++c)
            *amounts[c] = finance::AmountOfText(text(3 + c)).value_or(Money());
        out << p;
    }
    return out;
}

// Turns the field name in a refused save into the control to be corrected. A name the rules may
// return needs its pair here, spelled exactly the same.
void Tfrmcontpag::focusOn(const QString& field)
{
    finui::focusField({{u"titleNumber"_s, edNumdpl}, {u"account"_s, cbConta}, {u"company"_s, cbemp}, {u"supplier"_s, cbforn},
                       {u"issue"_s, edDtaemi}, {u"due"_s, edDtavct}, {u"value"_s, edVlrtit}, {u"interest"_s, edtVlrJur},
                       {u"notary"_s, edtVlrCar}, {u"discount"_s, edVlrdes}, {u"plan"_s, grdPlano}, {u"quantity"_s, edQtd}},
                      field);
}

// Passes everything to the rules, the plan's rows included even when the plan is not ticked; the
// flag beside them tells which case it is. On refusal the window stays open with the focus on the
// field at fault.
void Tfrmcontpag::save()
{
    const payables::PayableEntry::Outcome o =
        m_rules.Save(fields(), ckProvisionar->isChecked(), planRows(), edQtd->text().trimmed().toInt());
    if (!o.saved) {
        focusOn(o.focus);
        return;
    }
    // Accepting is what openEntry() reports as true, which makes the Insert command read the list
    // again.
    accept();
}

// ====================================================================== the filter

TfrmFiltroContasPagar::TfrmFiltroContasPagar(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent)
    : FilterWindow(m_rules, parent), m_rules(nucleo, finance)
{
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmFiltroContasPagar"_s, payables::PayablesFilter::Heading());
    layout->addWidget(finui::tickGroup(
        {{&ckVenc, u"DT. VENC."_s},      {&ckFornecedor, u"FORNECEDOR"_s}, {&ckEmpresa, u"EMPRESA"_s},    {&ckPagas, u"PAGAS"_s},
         {&ckAPagar, u"A PAGAR"_s},      {&ckConta, u"CONTA"_s},           {&ckCaixa, u"CAIXA"_s},        {&ckDocPagto, u"DOC.PAGTO"_s},
         {&ckContabil, u"CONTÁBIL"_s},   {&ckNaoContabil, u"NÃO CONTÁBIL"_s}, {&ckPag, u"DT. PAG."_s},   {&ckTpCob, u"TP. COB"_s},
         {&ckDocNota, u"DOC. NOTA"_s},   {&ckEmis, u"DT. EMIS."_s},        {&ckAutorizado, u"AUTORIZADO"_s}},
        5));
    // the groups in two columns, so the window keeps within a 768-line screen
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    // The helper below holds this variable by reference, so groups go to the left side until it is
    // pointed at the right one.
    QBoxLayout* column = left;
    // The group is added empty and the widgets are put into its layout afterwards, since they need
    // no captions of their own. It uses the column current at the time of the call.
    auto group = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        QGroupBox* g = finui::addGroup(column, caption, {});
        for (QWidget* w : widgets)
            g->layout()->addWidget(w);
        return g;
    };
    edDtIni = finui::dateBox();
    edDtFim = finui::dateBox();
    grpPeriodo = group(u"PERÍODO"_s, {edDtIni, edDtFim});
    cbConta1 = new QComboBox;
    cbConta2 = new QComboBox;
    // each bound's "...": the picked account's number (the range compares numbers)
    const auto pickButton = [this, &finance](QComboBox* box, const QString& name) {
        // One button for each bound of the range. The click handler keeps a reference to the
        // finance module, which therefore has to outlive this window.
        QPushButton* dots = button(u"..."_s);
        dots->setObjectName(name);
        dots->setFocusPolicy(Qt::NoFocus);
        connect(dots, &QPushButton::clicked, this, [this, &finance, box] {
            finance.ShowChartAccountPicker();
            const QString code = finance.GetSelectedChartAccountCode();
            // The picker answers with the account's Codigo while the boxes are keyed by Conta, so
            // the code is looked up among the accounts to find the matching number. An empty code,
            // when nothing was picked, matches no row and leaves the box unchanged.
            for (const QSqlRecord& r : m_rules.accounts())
                if (!code.isEmpty() && r.value(u"Codigo"_s).toString() == code)
                    finui::setKey(box, r.value(u"Conta"_s).toString());
            box->setFocus();
        });
        return dots;
    };
    grpContas = group(u"CONTAS (INTERVALO)"_s, {cbConta1, pickButton(cbConta1, u"btnConta1"_s), cbConta2, pickButton(cbConta2, u"btnConta2"_s)});
    edFornecedor = finui::upperBox(60);
    grpFornecedor = group(u"FORNECEDOR"_s, {edFornecedor});
    cbEmpresa = new QComboBox;
    grpEmpresa = group(u"EMPRESA"_s, {cbEmpresa});
    left->addStretch();
    column = right;
    cbCaixa = new QComboBox;
    grpCaixa = group(u"CAIXA"_s, {cbCaixa});
    edDocPagto = finui::upperBox(30);
    grpDocPagto = group(u"DOC. DE PAGAMENTO"_s, {edDocPagto});
    cbTipCob = new QComboBox;
    grpTipCob = group(u"TIPO COBRANÇA"_s, {cbTipCob});
    edDocNota = finui::upperBox(12);
    grpDocNota = group(u"DOCUMENTO"_s, {edDocNota});
    right->addStretch();
    btnOK = button(u"OK"_s);
    btnCancel = button(u"Cancel"_s);
    finui::addConfirmAndClose(this, layout, btnOK, btnCancel, [this] { ok(); });

    m_rules.OpenLists();
    finui::fill(cbConta1, m_rules.accounts(), u"Conta"_s, u"Nome"_s);
    finui::fill(cbConta2, m_rules.accounts(), u"Conta"_s, u"Nome"_s);
    finui::fill(cbEmpresa, m_rules.companies(), u"codemp"_s, u"Nome"_s);
    finui::fill(cbCaixa, m_rules.cashAccounts(), u"Codcaixa"_s, u"Nome"_s);
    // The empty entry comes first so that index 0 means no charge type; the handler that resets
    // the look-ups relies on that.
    cbTipCob->addItem(QString());
    cbTipCob->addItems(m_rules.chargeTypes());
    payables::PayablesFilter::Boxes b;
    payables::PayablesFilter::Values v;
    m_rules.Initial(b, v);
    // The stored ticks and values are shown before any of the handlers below are connected.
    // Connected earlier, a tick set here would already reset its look-up box.
    finui::showTicks(ticks(b));
    edDtIni->setText(v.periodStart);
    edDtFim->setText(v.periodEnd);
    finui::setKey(cbConta1, v.accountFrom);
    finui::setKey(cbConta2, v.accountTo);
    edFornecedor->setText(v.supplier);
    finui::setKey(cbEmpresa, v.company);
    finui::setKey(cbCaixa, v.cashAccount);
    cbTipCob->setCurrentText(v.chargeType);
    edDocPagto->setText(v.paymentDocument);
    edDocNota->setText(v.invoiceDocument);
    enableGroups();
    const bool periodOpen = !(v.periodStart > payables::PayablesFilter::OpenStart() || v.periodEnd < u"31/12/2050"_s);
    grpPeriodo->setEnabled(!periodOpen || b.dueDate || b.paymentDate || b.issueDate);

    watchDates({ckVenc, ckPag, ckEmis}, edDtIni, edDtFim);
    const QList<std::pair<QCheckBox*, QCheckBox*>> exclusive{{ckPagas, ckAPagar}, {ckContabil, ckNaoContabil}};
    // Ticking one box of a pair unticks the other. The other's handler then runs with false and
    // does nothing, so the two do not call each other endlessly, and both may be left unticked.
    for (const auto& [a, other] : exclusive) {
        connect(a, &QCheckBox::toggled, this, [other](bool on) {
            if (on)
                other->setChecked(false);
        });
        connect(other, &QCheckBox::toggled, this, [a](bool on) {
            if (on)
                a->setChecked(false);
        });
    }
    // Unticking tells the rules and resets both bounds, while ticking keeps what the boxes show.
    // enableGroups() runs in both cases so that the group follows its tick.
    connect(ckConta, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_rules.AccountUnticked();
            finui::setKey(cbConta1, u"0"_s);
            finui::setKey(cbConta2, QString());
        }
        enableGroups();
    });
    // The text is cleared on unticking only, so a box that is disabled does not keep a value that
    // ok() would still read.
    for (auto [box, edit] : {std::pair{ckFornecedor, edFornecedor}, {ckDocPagto, edDocPagto}, {ckDocNota, edDocNota}})
        connect(box, &QCheckBox::toggled, this, [this, edit](bool on) {
            if (!on)
                edit->clear();
            enableGroups();
        });
    // Unlike the text boxes, a look-up box goes back to its empty first choice on ticking as well
    // as on unticking, so each use of the filter starts with a fresh choice.
    for (auto [box, combo] : {std::pair{ckEmpresa, cbEmpresa}, {ckCaixa, cbCaixa}, {ckTpCob, cbTipCob}})
        connect(box, &QCheckBox::toggled, this, [this, combo](bool) {
            combo->setCurrentIndex(0);
            enableGroups();
        });
    for (QLineEdit* box : {edDtIni, edDtFim})
        finui::checkOnLeaving(box, [this](const QString& text) {
            // Returning false keeps the focus in the box, so neither end of the period can be left
            // with text that is not a date.
            if (finance::DateOfText(text, m_rules.monthFirst()).isValid())
                return true;
            prompts::warning(u"Data Inválida!!!"_s, finance::Caption());
            return false;
        });
    formkeys::EnterMovesOn(this);
}

// Pairs each tick box with its flag for both showing and reading. The pointers lead into b, which
// must outlive the list, and a filter missing from here would be neither shown nor stored.
QList<std::pair<QCheckBox*, bool*>> TfrmFiltroContasPagar::ticks(payables::PayablesFilter::Boxes& b) const
{
    return {{ckVenc, &b.dueDate},          {ckPag, &b.paymentDate},         {ckEmis, &b.issueDate},           {ckFornecedor, &b.supplier},
            {ckEmpresa, &b.company},       {ckPagas, &b.paid},              {ckAPagar, &b.open},              {ckConta, &b.account},
            {ckCaixa, &b.cash},            {ckDocPagto, &b.paymentDocument}, {ckContabil, &b.bookkeeping},     {ckNaoContabil, &b.nonBookkeeping},
            {ckTpCob, &b.chargeType},      {ckDocNota, &b.invoiceDocument}, {ckAutorizado, &b.authorised}};
}

// The period group is missing on purpose of the table's form: it depends on three ticks rather
// than one and is handled by periodTicked().
QList<std::pair<QGroupBox*, QCheckBox*>> TfrmFiltroContasPagar::groups() const
{
    return {{grpContas, ckConta},   {grpFornecedor, ckFornecedor}, {grpEmpresa, ckEmpresa}, {grpCaixa, ckCaixa},
            {grpDocPagto, ckDocPagto}, {grpTipCob, ckTpCob},        {grpDocNota, ckDocNota}};
}

// Read from the shared criteria at each call, so a date tick shows the period as it is stored at
// that moment and not as it was when the window opened.
std::pair<QString, QString> TfrmFiltroContasPagar::storedPeriod() const
{
    return {payables::Criteria::instance().periodStart, payables::Criteria::instance().periodEnd};
}

// the period group follows the date ticks alone
void TfrmFiltroContasPagar::periodTicked(bool any) { grpPeriodo->setEnabled(any); }

// Gathers ticks and values, hands them to the rules and closes. Nothing is stored before this
// point by the values typed, and the list is read again by the command that opened the window.
void TfrmFiltroContasPagar::ok()
{
    payables::PayablesFilter::Boxes b;
    finui::readTicks(ticks(b));
    payables::PayablesFilter::Values v;
    v.periodStart = finui::dateText(edDtIni);
    v.periodEnd = finui::dateText(edDtFim);
    // The account bounds count only while their tick is set; without it both are sent empty
    // whatever the boxes show.
    v.accountFrom = b.account ? finui::keyOf(cbConta1) : QString();
    v.accountTo = b.account ? finui::keyOf(cbConta2) : QString();
    v.supplier = edFornecedor->text();
    v.company = finui::keyOf(cbEmpresa);
    v.cashAccount = finui::keyOf(cbCaixa);
    v.paymentDocument = edDocPagto->text();
    v.invoiceDocument = edDocNota->text();
    v.chargeType = cbTipCob->currentText();
    m_rules.Apply(b, v);
    accept();
}

// ====================================================================== the search

TfrmPesquisaContasPagar::TfrmPesquisaContasPagar(TNucleo& nucleo, TdmFinanceiro& finance, payables::PayablesList& list, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, finance), m_list(list)
{
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmPesquisaContasPagar"_s, payables::PayablesSearch::Heading());
    edNota = finui::upperBox();
    edTitulo = finui::upperBox();
    edVencimento = finui::dateBox();
    edFornecedor = finui::upperBox();
    edLoja = finui::upperBox(4);
    finui::captionedBoxes(layout,
                          {{u"Nota Fiscal"_s, edNota}, {u"Título"_s, edTitulo}, {u"Vencimento"_s, edVencimento},
                           {u"Fornecedor"_s, edFornecedor}, {u"Loja"_s, edLoja}},
                          this);
    grdPesquisa = finui::readOnlyGrid({u"NOTA"_s, u"TÍTULO"_s, u"FORNECEDOR"_s, u"VENC."_s, u"VALOR"_s, u"DT.PAG."_s});
    // The grid's keys pass through this window's eventFilter(), just as those of the boxes above,
    // which captionedBoxes() was given this window to watch.
    grdPesquisa->installEventFilter(this);
    layout->addWidget(grdPesquisa, 1);
    resize(760, 420);
}

// Runs the search and moves to the results. The due date is not among the arguments, because it is
// given to the rules by ConfirmDueDate() when Enter is pressed in its box.
void TfrmPesquisaContasPagar::search()
{
    m_rules.Search(edNota->text(), edTitulo->text(), edFornecedor->text(), edLoja->text());
    const QList<QSqlRecord>& rows = m_rules.rows();
    finui::fillGrid(grdPesquisa, rows,
                    {{u"notfis"_s}, {u"numdpl"_s}, {u"razsoc"_s}, {u"dtavct"_s, finui::Cell::Date}, {u"vlrtit"_s, finui::Cell::Money},
                     {u"dtapag"_s, finui::Cell::Date}});
    // The first result is made current so that Enter can choose it at once; with no results there
    // is no cell to select.
    if (!rows.isEmpty())
        grdPesquisa->setCurrentCell(0, 0);
    grdPesquisa->setFocus();
}

// Leads Enter through the boxes: invoice, title and supplier pass to the next control, the due
// date is confirmed first, and the last box starts the search. Returning true consumes the key, so
// the dialog does not also act on it.
bool TfrmPesquisaContasPagar::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = isKey(e, Qt::Key_Return) || isKey(e, Qt::Key_Enter);
    if (enter && watched == edVencimento) {
        // A refused date stays in the box fully selected, so the next typing replaces it.
        if (m_rules.ConfirmDueDate(finui::dateText(edVencimento)))
            edFornecedor->setFocus();
        else
            edVencimento->selectAll();
        return true;
    }
    if (enter && watched == edLoja) {
        search();
        return true;
    }
    if (enter && (watched == edNota || watched == edTitulo || watched == edFornecedor)) {
        formkeys::focusNext(this);
        return true;
    }
    // Reached only by keys the boxes did not take. The chosen row is applied to the caller's list,
    // which is held by reference, and the answer says whether the dialog is accepted.
    if (finui::choiceKeys(this, grdPesquisa, watched, e, [this](int row) { return m_rules.Choose(row, m_list); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the payment history

TfrmHistoricoPagto::TfrmHistoricoPagto(TdmFinanceiro& finance, int payable, int instalment, QWidget* parent)
    : QDialog(parent), m_finance(finance), m_payable(payable), m_instalment(instalment)
{
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmHistoricoPagto"_s, u"PAGAMENTOS"_s);
    grdPagtos = new QTableWidget(0, 6);
    grdPagtos->setHorizontalHeaderLabels({u"Caixa"_s, u"Lancto."_s, u"Data"_s, u"Descrição"_s, u"Pagto."_s, u"Valor"_s});
    grdPagtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPagtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPagtos->installEventFilter(this);
    layout->addWidget(grdPagtos);
    resize(760, 360);
}

// The payments are read here and not in the constructor, so each showing starts from the stored
// state. Setting the row count first makes room for the cells, because an item cannot be placed in
// a row that does not exist.
void TfrmHistoricoPagto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_finance.OpenTitlePaymentHistory(m_payable, m_instalment);
    const QList<QSqlRecord>& rows = m_finance.qryListaPagtos().rows;
    grdPagtos->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        grdPagtos->setItem(r, 0, cell(row.value(u"Nomcaixa"_s).toString()));
        grdPagtos->setItem(r, 1, cell(row.value(u"Numlan"_s).toString()));
        grdPagtos->setItem(r, 2, cell(row.value(u"Dtalan"_s).toDateTime().toString(u"dd/MM/yyyy hh:mm"_s)));
        grdPagtos->setItem(r, 3, cell(row.value(u"Descri"_s).toString()));
        grdPagtos->setItem(r, 4, cell(row.value(u"nmPagto"_s).toString()));
        grdPagtos->setItem(r, 5, cell(finui::moneyText(row.value(u"VlrOperacao"_s)), true));
    }
    grdPagtos->setFocus();
}

// Escape pressed in the grid closes the window; other events go on to the base class, so the
// grid's own movement keys still work.
bool TfrmHistoricoPagto::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdPagtos && isKey(e, Qt::Key_Escape)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the forecast period

namespace {

QLineEdit* monthBox()
{
    auto* box = new QLineEdit;
    // In this mask 9 asks for a digit and 0 allows one, so the month needs both digits while the
    // year may be shorter. What such a year means is left to ForecastMonthOf().
    box->setInputMask(u"99/0000;_"_s);
    return box;
}

} // namespace

// Two separate boxes are made, one for each end of the period, and given to the base dialog, which
// places them under their captions.
TfrmPrevisaoDespesas::TfrmPrevisaoDespesas(QWidget* parent)
    : PeriodDialog(u"frmPrevisaoDespesas"_s, u"PROVISÃO DE\nDESPESAS"_s, u"Mês Inicial"_s, monthBox(), u"Mês Final"_s, monthBox(), parent)
{
    connect(edMI, &QLineEdit::editingFinished, this, [this] {
        if (!leaveInitial())
            edMI->setFocus();
    });
    connect(edMF, &QLineEdit::editingFinished, this, [this] {
        if (!leaveFinal())
            edMF->setFocus();
    });
    edMI->setFocus();
}

// Turns the first month's text into m_from. A text that is no month leaves the earlier value
// untouched and returns false, which brings the focus back.
bool TfrmPrevisaoDespesas::leaveInitial()
{
    const auto m = payables::ForecastMonthOf(edMI->text());
    if (!m) {
        prompts::error(u"Mês Inicial Inválido !!!"_s, finance::Caption());
        return false;
    }
    m_from = *m;
    return true;
}

// Checks the last month and, when everything holds, opens the way to saving. m_to is written only
// at the end, so a refused text does not change it.
bool TfrmPrevisaoDespesas::leaveFinal()
{
    const auto m = payables::ForecastMonthOf(edMF->text());
    if (!m) {
        prompts::error(u"Mês Final Inválido !!!"_s, finance::Caption());
        return false;
    }
    // The first month is read again from its box, so the comparison below uses what is there now
    // and does not depend on that box having been left before.
    if (!leaveInitial())
        return false;
    // A start in 2025 with an end in 2024 is refused here.
    if (m->year < m_from.year) {
        prompts::error(u"Ano Final Menos que Ano Inicial !!!"_s, finance::Caption());
        return false;
    }
    m_to = *m;
    // The save button is enabled here after the checks have passed, which is what lets the dialog
    // become confirmed.
    btnSalvar->setEnabled(true);
    return true;
}

// ====================================================================== the settlement

Tfrmdtcontpag::Tfrmdtcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows,
                             QSqlRecord current, bool receivableDateEditable, QWidget* parent)
    : SettlementWindow(nucleo, parent), m_rules(nucleo, finance, std::move(session), std::move(rows), std::move(current))
    , m_receivableDateEditable(receivableDateEditable)
{
    const bool us = m_nucleo.parametro().GetGeralPadraoConfigWin();
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmdtcontpag"_s, settlement::SettlementDialog::Heading());
    auto* grid = new QGridLayout;
    edtData = finui::dateBox();
    lblAtraso = new QLabel;
    edtTxJurosMes = finui::amountBox(us);
    edtVlrJurosDia = finui::amountBox(us);
    lblOriginal = new QLabel;
    // This total is worked out by the rules and only shown, hence read-only.
    edtVlrJurosTotal = finui::amountBox(us);
    edtVlrJurosTotal->setReadOnly(true);
    edtVlrCartorio = finui::amountBox(us);
    edtVlrDesconto = finui::amountBox(us);
    lblTotal = new QLabel;
    cbCaixa = new QComboBox;
    cbPag = new QComboBox;
    edtVlrPago = finui::amountBox(us);
    edtDoc1 = finui::upperBox(20);
    mmoObservacao = new QLineEdit;
    mmoObservacao->setMaxLength(50);
    lblDiferenca = new QLabel;
    const QList<std::pair<QString, QWidget*>> cells{
        {u"DATA"_s, edtData},           {u"ATRASO"_s, lblAtraso},      {u"MÊS(%)"_s, edtTxJurosMes},       {u"DIARIO(R$)"_s, edtVlrJurosDia},
        {u"ABERTO"_s, lblOriginal},     {u"JUROS"_s, edtVlrJurosTotal}, {u"CARTÓRIO"_s, edtVlrCartorio},    {u"DESCONTO"_s, edtVlrDesconto},
        {u"TOTAL"_s, lblTotal},         {u"CAIXA"_s, cbCaixa},         {u"PAGAMENTO"_s, cbPag},            {u"VALOR PAGO"_s, edtVlrPago},
        {u"DOCUMENTO"_s, edtDoc1},      {u"OBSERVAÇÃO"_s, mmoObservacao}, {u"SALDO"_s, lblDiferenca}};
    finui::labelledCells(grid, cells, 1);
    layout->addLayout(grid);
    addOkCancel(layout);

    finui::checkOnLeaving(edtData, [this](const QString& text) {
        // The rules take the date first and the values are shown afterwards, whether it was
        // accepted or not, since the boxes are always redrawn from the rules.
        const bool taken = m_rules.LeaveDate(text);
        showValues();
        return taken;
    });
    connect(edtTxJurosMes, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveRate(edtTxJurosMes->text());
        showValues();
    });
    // Each box is paired with the method of the rules that takes its text, so one loop connects
    // them all. A further charge needs just another pair, and the redraw after it brings the total
    // and the balance up to date.
    const QList<std::pair<QLineEdit*, void (settlement::SettlementDialog::*)(const QString&)>> charges{
        {edtVlrJurosDia, &settlement::SettlementDialog::LeaveDaily},
        {edtVlrJurosTotal, &settlement::SettlementDialog::LeaveTotalInterest},
        {edtVlrCartorio, &settlement::SettlementDialog::LeaveNotary},
        {edtVlrDesconto, &settlement::SettlementDialog::LeaveDiscount}};
    for (const auto& [box, leave] : charges)
        connect(box, &QLineEdit::editingFinished, this, [this, box, leave] {
            (m_rules.*leave)(box->text());
            showValues();
        });
    // On entering, the box is filled with the amount the rules propose at that moment, so charges
    // changed before are already counted in it.
    finui::onEntering(edtVlrPago, [this] { return m_rules.EnterPaid(); });
    finui::leaveChecked(edtVlrPago, [this] {
        // The text is handed over before showValues(), which overwrites this box with the amount
        // the rules hold. OK becomes available only once an amount has been accepted.
        const bool taken = m_rules.LeavePaid(edtVlrPago->text());
        if (taken)
            cmdok->setEnabled(true);
        showValues();
        return taken;
    });
    // each time a box is left: an empty one says so and keeps the focus; a
    // card or debit form notes the customer in the observation
    finui::onLeaving(cbCaixa, cmdcancel, [this] { return m_rules.LeaveCashAccount(finui::keyOf(cbCaixa)); });
    // The cancel button is the exception, so a user without a payment form to choose can still
    // leave the dialog.
    finui::onLeaving(cbPag, cmdcancel, [this] {
        QString obs = mmoObservacao->text();
        // The rules may change obs through the reference. The changed text goes back into the box
        // only when the form was accepted.
        const bool chosen = m_rules.LeavePaymentForm(finui::keyOf(cbPag), obs);
        if (chosen)
            mmoObservacao->setText(obs);
        return chosen;
    });
    formkeys::EnterMovesOn(this);
}

// Opens the rules on the server's date, or on the local one when the server gives none, and then
// fills the controls from them.
void Tfrmdtcontpag::opened()
{
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    // Comes before the rest of this method, which reads the lists, the presets, the date and the
    // mode from the rules.
    m_rules.Open(today, m_receivableDateEditable);
    finui::fill(cbCaixa, m_rules.cashAccounts(), u"Codcaixa"_s, u"Nomcaixa"_s);
    finui::fill(cbPag, m_rules.paymentForms(), u"Codope"_s, u"Descricao"_s);
    // The presets are keys and need the rows filled in just above.
    finui::setKey(cbCaixa, m_rules.presetCashAccount());
    finui::setKey(cbPag, m_rules.presetPaymentForm());
    edtData->setText(finance::DateText(m_rules.date(), m_nucleo.parametro().GetGeralPadraoConfigWin()));
    edtData->setReadOnly(!m_rules.dateEditable());
    edtTxJurosMes->setEnabled(m_rules.mode() == 2);
    showValues();
    edtData->setFocus();
}

// Redraws every amount from the rules, so text in a box that has not been handed to them is
// replaced. Setting text emits no editingFinished, so the handlers that call this method are not
// started again by it.
void Tfrmdtcontpag::showValues()
{
    lblAtraso->setText(QString::number(m_rules.daysLate()));
    finui::showAmounts({{edtTxJurosMes, m_rules.rate()}, {edtVlrJurosDia, m_rules.daily()}, {lblOriginal, m_rules.open()},
                        {edtVlrJurosTotal, m_rules.totalInterest()}, {edtVlrCartorio, m_rules.notary()},
                        {edtVlrDesconto, m_rules.discount()}, {edtVlrPago, m_rules.paid()}});
    finui::showTotals({{lblTotal, m_rules.total()}, {lblDiferenca, m_rules.difference()}});
}

// Confirms the settlement with the look-ups, the document and the observation; the date and
// amounts are already in the rules from leaving their boxes.
void Tfrmdtcontpag::ok()
{
    // Disabled while the rules work, so a second press cannot confirm the same payment again. It
    // is enabled once more only when the confirmation was refused and the dialog stays open.
    cmdok->setEnabled(false);
    if (m_rules.Confirm(finui::keyOf(cbCaixa), finui::keyOf(cbPag), edtDoc1->text(), mmoObservacao->text())) {
        accept();
        return;
    }
    cmdok->setEnabled(true);
    // With a paid value of zero the focus goes to that box; with a positive one it is left where
    // it is.
    if (!m_rules.paid().isPositive())
        edtVlrPago->setFocus();
}
