/*
 * Runs the cash-book windows: the list of movements with its command keys and printouts, the entry
 * form, the filter, the search, the year chooser and the register of cash accounts. A key pressed
 * on a list's grid passes through eventFilter to command, which opens a dialog or printout and
 * afterwards reloads or redraws the list. The movement list owns the finance module and the
 * CashBookList; its dialogs work on these by reference, so a filter or a row to return to that a
 * dialog sets is in place for the next Refresh. The entry form leaves checking and writing to its
 * CashBookEntry and only shows the refusal at the right box.
 */
#include "backoffice/finance/cashbook/ui/CashBookWindows.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashBookPrintouts.h"
#include "backoffice/finance/cashbook/ChartOfAccounts.h"
#include "backoffice/finance/cashbook/ui/CashBookWidgets.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Boxes filled with this text are read back through inputboxes::dateOf, so its day-first form must
// stay one that function reads. An invalid date gives an empty text.
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

QString accountText(const QSqlRecord& r) { return r.value(u"NomCaixa"_s).toString(); }

const QString kNoCompany =
    u"ATENÇÃO\r\n\r\nVOCÊ DEVE SELECIONAR UMA EMPRESA\r\nPARA ESTE LANÇAMENTO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;

} // namespace

// ================================================================ the list

TFrmListaMovCaixaEmpresa::TFrmListaMovCaixaEmpresa(TNucleo& nucleo, const cashbook::Session& session, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_finance(std::make_unique<TdmFinanceiro>(nucleo)),
      m_list(std::make_unique<cashbook::CashBookList>(nucleo, *m_finance, session))
{
    setObjectName(u"TFrmListaMovCaixaEmpresa"_s);
    setWindowTitle(Tmsn::defaultCaption());
    // The window deletes itself when closed, so it has to be created with new, and a pointer to it
    // must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    const cbui::ListParts p = cbui::BuildList(
        this, nucleo, u"MOVIMENTO DE CAIXA"_s,
        {u"Data"_s, u"Doc."_s, u"Caixa"_s, u"Emp."_s, u"Pag."_s, u"Descrição"_s, u"Débito"_s, u"Crédito"_s, u"Saldo"_s, u"Lançam."_s,
         u"Data"_s, u"Origem"_s, u"Destino"_s},
        u"INS - Inserir   DEL - Estornar   F2 - Editar    F3 - Gerar Relatório    F5 - Pesquisa    F7 - Flx.Período   F8 - Flx.Futuro   "
        u"F9 - Caixas   F10 - Reprocessar saldo de Caixa"_s);
    lblTitulo = p.title;
    grid = p.grid;
    lblFiltro = p.filter;
    // BuildList lets the last column fill the width. With thirteen columns the widths stay as set
    // instead, and the grid scrolls sideways.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setColumnWidth(5, 260);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmListaMovCaixaEmpresa::sortBy);
    // The commands act on the current row held by m_list, not on the grid's selection, so each
    // move of the cursor is passed on to it.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { m_list->setCurrent(row); });
    // Esc closes the list wherever the cursor is in it, not only on its grid
    formkeys::escCloses(this);
    printMenu = new QMenu(this);
    const QStringList items{u"Extrato de Caixa"_s, u"Saldo de Transações"_s, u"Movimento de Caixa"_s, u"Movimento de Caixa Anual"_s};
    // Print recognises the chosen item by this text, so a caption changed here must be changed
    // there as well.
    for (int i = 0; i < items.size(); ++i) {
        printMenu->addAction(items.at(i));
        if (i < 2)
            printMenu->addSeparator();
    }
}

// The unique_ptr members are destroyed here, where TdmFinanceiro is a complete type.
TFrmListaMovCaixaEmpresa::~TFrmListaMovCaixaEmpresa() = default;

void TFrmListaMovCaixaEmpresa::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event also comes when the window is shown again, for instance after being minimised.
    // The flag keeps that from resetting the filter the user has set since.
    if (m_shown)
        return;
    m_shown = true;
    // The state must be reset before Refresh, which loads by it. The first filter is derived from
    // today's date, and the indicator is switched on without asking state.filterOn.
    m_list->state().reset(QDate::currentDate());
    cbui::ShowFilter(lblFiltro, true);
    Refresh();
}

void TFrmListaMovCaixaEmpresa::Refresh()
{
    {
        // The inner block ends the notice as soon as the rows are loaded, before the grid is
        // drawn.
        prompts::WaitNotice wait(u"Aguarde..."_s);
        m_list->Refresh();
    }
    draw();
}

// Rebuilds the grid from the rows m_list already holds, without a query, so commands that change
// those rows in place can call it instead of Refresh.
void TFrmListaMovCaixaEmpresa::draw()
{
    const RowSet& rows = m_list->rows();
    // Emptying and refilling the grid would send currentCellChanged, with row -1 among others, and
    // the connected handler would overwrite the list's current row. The block lasts to the end, so
    // putting the cursor back is not reported either.
    const QSignalBlocker block(grid);
    grid->setRowCount(0);
    grid->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        // A reversed entry stays in the list with its whole row in red.
        const QColor colour = row.value(u"Estornado"_s).toInt() != 0 ? QColor(Qt::red) : QColor(Qt::black);
        const auto text = [&](const char* f) { return cbui::Cell(row.value(QString::fromLatin1(f)).toString(), false, colour); };
        const auto money = [&](const char* f) { return cbui::Cell(finui::moneyText(row.value(QString::fromLatin1(f))), true, colour); };
        grid->setItem(r, 0, cbui::Cell(cbui::DateText(row.value(u"Dtadoc"_s)), false, colour));
        grid->setItem(r, 1, text("Numdoc"));
        grid->setItem(r, 2, text("NomCaixa"));
        grid->setItem(r, 3, text("Codemp"));
        grid->setItem(r, 4, text("Codope"));
        grid->setItem(r, 5, text("Descri"));
        grid->setItem(r, 6, money("Vlrdebito"));
        grid->setItem(r, 7, money("Vlrcredito"));
        grid->setItem(r, 8, money("VlrSaldoAtual"));
        grid->setItem(r, 9, text("Numlan"));
        grid->setItem(r, 10, cbui::Cell(cbui::DateText(row.value(u"Dtalan"_s)), false, colour));
        grid->setItem(r, 11, text("idCaixaOrigem"));
        grid->setItem(r, 12, text("idCaixaDestino"));
    }
    cbui::ColourTitles(grid, m_list->state().sortColumn);
    // A current row of -1 means there is none, as in an empty list; the grid then gets no cursor.
    if (m_list->current() >= 0)
        grid->setCurrentCell(m_list->current(), 0);
}

void TFrmListaMovCaixaEmpresa::sortBy(int column)
{
    // The row is kept first, while the current index still belongs to the old order. The column
    // index from the header is the same number ColourTitles compares with sortColumn.
    m_list->KeepCurrent();
    m_list->SortBy(column);
    draw();
}

// Runs the command of one key. Each command except Esc asks Granted first and returns at once on a
// refusal, before a dialog opens or the list changes. The state is held by reference, so what a
// dialog writes into it is what the following reload works with.
void TFrmListaMovCaixaEmpresa::command(int key)
{
    using cashbook::Granted;
    TNucleo& n = m_nucleo;
    const cashbook::Session& s = m_list->session();
    cashbook::ListState& state = m_list->state();
    switch (key) {
    case Qt::Key_Insert: {
        if (!Granted(n, s, u"WJXListaCaixaInserir"_s, u"INSERIR (INS)"_s))
            return;
        // There is no row to start from in an insert, so the form gets an empty record.
        TfrmMovCaixaEmpresa form(n, *m_finance, s, cashbook::CashBookEntry::Mode::Insert, state, QSqlRecord(), this);
        finui::show(form);
        // The last row is made current after the first reload so that KeepCurrent notes it, and
        // made current again after the second, whichever row that reload returned to. With 12 rows
        // the index is 11; with none it is -1, which draw takes as no cursor.
        m_list->Refresh();
        m_list->setCurrent(m_list->rows().count() - 1);
        m_list->KeepCurrent();
        m_list->Refresh();
        m_list->setCurrent(m_list->rows().count() - 1);
        draw();
        break;
    }
    case Qt::Key_F2: {
        // An edit needs a current row: rows().row() is tested here because it is dereferenced for
        // the form below.
        if (!Granted(n, s, u"WJXListaCaixaEditar"_s, u"EDITAR (F2)"_s) || !m_list->rows().row())
            return;
        TfrmMovCaixaEmpresa form(n, *m_finance, s, cashbook::CashBookEntry::Mode::Edit, state, *m_list->rows().row(), this);
        finui::show(form);
        // The order counts: the edited row is noted before the reload replaces the rows, the
        // recalculation runs on the reloaded list, and the window's own Refresh then loads once
        // more and draws.
        m_list->KeepCurrent();
        m_list->Refresh();
        m_list->RecalculateCurrent();
        Refresh();
        break;
    }
    case Qt::Key_Delete:
        if (!Granted(n, s, u"WJXListaCaixaExcluir"_s, u"ESTORNO (DEL)"_s))
            return;
        // The window does not reload here; it draws the rows as Reverse leaves them in m_list.
        m_list->Reverse();
        draw();
        break;
    case Qt::Key_F3: {
        if (!Granted(n, s, u"WJXListaCaixaImprimir"_s, u"IMPRIMIR (F3)"_s))
            return;
        // The menu opens at the grid's top left corner, since it is called by a key and not at a
        // mouse position. Dismissing it gives a null action: nothing is printed, but the list is
        // still reloaded.
        if (QAction* chosen = printMenu->exec(grid->mapToGlobal(QPoint(0, 0))))
            Print(chosen->text());
        m_list->KeepCurrent();
        Refresh();
        break;
    }
    case Qt::Key_F5: {
        if (!Granted(n, s, u"WJXListaCaixaPesquisar"_s, u"PESQUISAR (F5)"_s))
            return;
        TfrmPesquisaCaixaEmpresa search(*m_list, this);
        finui::show(search);
        // A chosen hit has already been written into the state as the row to return to.
        // KeepCurrent would replace it with the old row, so it runs only when the search was left
        // without a choice.
        if (!search.chosen())
            m_list->KeepCurrent();
        Refresh();
        break;
    }
    case Qt::Key_F6: {
        if (!Granted(n, s, u"WJXListaCaixaFiltrar"_s, u"FILTRAR (F6)"_s))
            return;
        // The dialog works directly on the list's state, so the indicator and the reload need
        // nothing handed back from it.
        TfrmFiltroCaixaEmpresa filter(n, *m_finance, state, this);
        finui::show(filter);
        cbui::ShowFilter(lblFiltro, state.filterOn);
        Refresh();
        break;
    }
    case Qt::Key_F7: {
        if (!Granted(n, s, u"WJXListaCaixaFluxoPresente"_s, u"FLUXO PRESENTE (F7)"_s))
            return;
        {
            // The notice covers the query only; its block ends before the preview opens.
            prompts::WaitNotice wait;
            m_finance->OpenPeriodCashFlow(state.filter.from, state.filter.to);
        }
        pickers::PreviewOnChosenPrinter(
            cashbook::CashFlowSheet(m_finance->qrFluxoPeriodo(),
                                    u"FLUXO DE CAIXA CORRENTE "_s + dmy(state.filter.from) + u" a "_s + dmy(state.filter.to),
                                    n.parametro().GetCompanyRazsoc(), QDateTime::currentDateTime()),
            u"TfrmRelFluxoCaixa"_s, this);
        Refresh();
        break;
    }
    case Qt::Key_F8: {
        if (!Granted(n, s, u"WJXListaCaixaFluxoFuturo"_s, u"FLUXO FUTURO (F8)"_s))
            return;
        {
            prompts::WaitNotice wait;
            // Unlike the period flow, this one takes nothing from the list's filter, which is why
            // its title carries no dates.
            m_finance->OpenFutureCashFlow();
        }
        pickers::PreviewOnChosenPrinter(cashbook::CashFlowSheet(m_finance->spFluxoFuturo(), u"FLUXO DE CAIXA FUTURO "_s,
                                                                n.parametro().GetCompanyRazsoc(), QDateTime::currentDateTime()),
                                        u"TfrmRelFluxoCaixa"_s, this);
        Refresh();
        break;
    }
    case Qt::Key_F9: {
        if (!Granted(n, s, u"WJXListaCaixaCadastrarCaixas"_s, u"LISTA DE CAIXAS (F9)"_s))
            return;
        // The movements show the account's name, which can be changed in the register, so the list
        // is reloaded afterwards.
        TfrmListaCaixaEmpresa accounts(n, *m_finance, s, this);
        finui::show(accounts);
        Refresh();
        break;
    }
    case Qt::Key_F10:
        // Reprocessing has no right of its own: it asks for the same right as F2, under its own
        // caption.
        if (!Granted(n, s, u"WJXListaCaixaEditar"_s, u"REPROCESSAR SADO DE CAIXAS (F10)"_s))
            return;
        m_list->Recompute();
        draw();
        break;
    case Qt::Key_Escape:
        // With WA_DeleteOnClose the deletion is only scheduled by close(), so the window still
        // exists while the event filter returns.
        close();
        break;
    default:
        break;
    }
}

// Builds and previews the printout whose menu caption is given; a text that matches no caption
// prints nothing. The first two sheets use the rows loaded in the list, the other two run their
// own query with values of the filter.
void TFrmListaMovCaixaEmpresa::Print(const QString& item)
{
    const cashbook::ListState& state = m_list->state();
    const CashBookFilter& f = state.filter;
    const QString period = dmy(f.from) + u" A "_s + dmy(f.to);
    // The heading names the company and account of the current row, not those of the filter, so
    // with several accounts in the list the cursor decides what is printed here.
    const QString heading = m_list->currentValue(u"Empresa"_s).toString() + u" - "_s + m_list->currentValue(u"NomCaixa"_s).toString();
    const auto paymentName = [this](const QString& code) { return m_finance->GetPaymentFormName(code); };
    const QDateTime now = QDateTime::currentDateTime();
    if (item == u"Extrato de Caixa"_s) {
        // The document is held outside the block so that it can be built under the notice and
        // previewed once the notice is gone.
        std::optional<report::Document> doc;
        {
            prompts::WaitNotice wait;
            doc = cashbook::StatementSheet(m_list->rows(), u"EXTRATO DE CAIXA: "_s + period, heading,
                                           m_finance->OpenCashStatementSummary(f.from, f.to, f.account, f.rangeFrom, f.rangeTo), paymentName,
                                           now);
        }
        pickers::PreviewOnChosenPrinter(*doc, u"TfrmRelExtratoCaixaEmpresa_01"_s, this);
    } else if (item == u"Saldo de Transações"_s) {
        pickers::PreviewOnChosenPrinter(
            cashbook::TransactionBalanceSheet(m_list->rows(), u"SALDO DE TRANSAÇÕES: "_s + period, heading, paymentName, now),
            u"TfrmRelExtratoCaixaEmpresa_02"_s, this);
    } else if (item == u"Movimento de Caixa"_s) {
        m_finance->OpenCashBookByAccount(f.account, f.company, f.to, f.from);
        pickers::PreviewOnChosenPrinter(cashbook::CashByAccountSheet(m_finance->qrMovCaixaDRE(), now), u"TfrmRelMovCaixaDRE"_s, this);
    } else if (item == u"Movimento de Caixa Anual"_s) {
        // The years offered depend on the filter's company, so the query for them runs before the
        // dialog is built.
        TfrmAnoMovimento chooser(m_finance->OpenCashBookYears(f.company), this);
        finui::show(chooser);
        // Besides a cancelled dialog this catches "&OK" on a list without years, where year() is
        // 0.
        if (chooser.result() != QDialog::Accepted || chooser.year() <= 0)
            return;
        // Account and company still come from the filter, but the chosen year takes the place of
        // its period.
        m_finance->OpenAnnualCashSummary(f.account, f.company, chooser.year());
        pickers::PreviewOnChosenPrinter(cashbook::AnnualCashSheet(m_finance->qryMovCaixaAnual(), f.companyName, chooser.year(), now),
                                        u"TfrmRelMovCaixaAnual"_s, this);
    }
}

// Takes the command keys from the grid before the grid can act on them. A key reaches command only
// if it is listed here, so a new case there needs its key added to this list. Other keys, such as
// the arrows, give 0 and go on to the grid.
bool TFrmListaMovCaixaEmpresa::eventFilter(QObject* watched, QEvent* e)
{
    if (const int k = watched == grid ? cbui::CommandKey(e, {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6,
                                                             Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_Escape})
                                      : 0) {
        command(k);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ================================================================ the entry form

TfrmMovCaixaEmpresa::TfrmMovCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session,
                                         cashbook::CashBookEntry::Mode mode, cashbook::ListState& state, const QSqlRecord& current,
                                         QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(finance), m_entry(nucleo, finance, session, mode, current), m_state(state)
{
    setObjectName(u"TfrmMovCaixaEmpresa"_s);
    setWindowTitle(u"LANÇAMENTO DE CAIXA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbEmpresa = new QComboBox;
    edData = finui::dateBox();
    lblCaixa = new QLabel(u"CAIXA"_s);
    cbCaixa = new QComboBox;
    edDescricao = finui::upperBox(40);
    const bool monthFirst = nucleo.parametro().GetGeralPadraoConfigWin() == 1;
    edDebito = finui::amountBox(monthFirst);
    edCredito = finui::amountBox(monthFirst);
    // The limit counts the separator too: "1234567,89" just fits with its ten characters.
    edDebito->setMaxLength(10);
    edCredito->setMaxLength(10);
    cbConta = new QComboBox;
    btnConta = new QPushButton(u"..."_s);
    btnConta->setFixedWidth(30);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(cbConta, 1);
    accountRow->addWidget(btnConta);
    cbPagamento = new QComboBox;
    chkTransferencia = new QCheckBox(u"Realizar Transferência"_s);
    lblDestino = new QLabel(u"CAIXA DESTINO"_s);
    cbDestino = new QComboBox;
    form->addRow(u"EMPRESA"_s, cbEmpresa);
    form->addRow(u"DATA"_s, edData);
    form->addRow(lblCaixa, cbCaixa);
    form->addRow(u"DESCRIÇÃO"_s, edDescricao);
    form->addRow(u"DÉBITO"_s, edDebito);
    form->addRow(u"CRÉDITO"_s, edCredito);
    form->addRow(u"CONTA"_s, accountRow);
    form->addRow(u"CONDIÇÃO DE PAGAMENTO"_s, cbPagamento);
    form->addRow(QString(), chkTransferencia);
    form->addRow(lblDestino, cbDestino);
    layout->addLayout(form);
    std::tie(btnSalvar, btnSair) = cbui::Buttons(layout, u"&Salvar"_s, u"&Sai&r"_s);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmMovCaixaEmpresa::Save);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConta, &QPushButton::clicked, this, &TfrmMovCaixaEmpresa::PickChartAccount);
    // The transfer box starts unticked and toggled is sent only on a change, so the destination
    // has to be hidden here once.
    lblDestino->hide();
    cbDestino->hide();
    // A transfer names a destination account in place of a credit typed by hand. Disabling the
    // credit box does not empty it: fields() hands its text on together with the transfer flag.
    connect(chkTransferencia, &QCheckBox::toggled, this, [this](bool on) {
        edCredito->setEnabled(!on);
        lblDestino->setVisible(on);
        cbDestino->setVisible(on);
        lblCaixa->setText(on ? u"CAIXA ORIGEM"_s : u"CAIXA"_s);
    });
    // These two boxes are watched for the focus leaving them: the company decides when the account
    // may be chosen, and the description must not stay blank.
    cbEmpresa->installEventFilter(this);
    edDescricao->installEventFilter(this);
    formkeys::EnterMovesOn(this);

    // the look-ups
    finance.OpenCompanies();
    cbui::Fill(cbEmpresa, finance.qrEmpresas().rows, u"Codemp"_s, [](const QSqlRecord& r) { return r.value(u"Nomfan"_s).toString(); });
    finance.OpenChartAccounts();
    // The masked number takes the place of whatever stands before the first " - " in Descricao.
    // With Conta "101" and Descricao "101 - BANCO - MATRIZ" the text is "1.01 - BANCO - MATRIZ". A
    // description without " - " adds nothing after the number.
    cbui::Fill(cbConta, finance.qrPlanoConta().rows, u"Codigo"_s, [](const QSqlRecord& r) {
        return chartaccounts::MaskedNumber(r.value(u"Conta"_s).toString()) + u" - "_s
               + r.value(u"Descricao"_s).toString().section(u" - "_s, 1);
    });
    finance.OpenPaymentForms();
    cbui::Fill(cbPagamento, finance.qrModoPagamento().rows(), u"Codope"_s,
               [](const QSqlRecord& r) { return r.value(u"Codope"_s).toString() + u" - "_s + r.value(u"Descri"_s).toString(); });

    // The values are set only now because a key can be selected only once its box has been filled.
    // Initial serves both modes, so the code up to the mode test is common to them.
    const cashbook::EntryFields f = m_entry.Initial(state);
    finui::setKey(cbEmpresa, f.company);
    fillAccounts(cbCaixa, f.account);
    fillAccounts(cbDestino, QString());
    edData->setText(f.date);
    edDescricao->setText(f.description);
    edDebito->setText(f.debit);
    edCredito->setText(f.credit);
    finui::setKey(cbConta, f.chartAccount);
    finui::setKey(cbPagamento, f.paymentForm);
    // In an edit the company, date, amounts and transfer are fixed. The description, the chart
    // account and the payment form remain open to change.
    if (mode == cashbook::CashBookEntry::Mode::Edit) {
        chkTransferencia->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(cbEmpresa), static_cast<QWidget*>(edData), static_cast<QWidget*>(edDebito),
                           static_cast<QWidget*>(edCredito)})
            w->setEnabled(false);
    }
    // The account stays locked until the focus leaves a chosen company. In an edit the company box
    // is disabled and cannot be left, so the account remains locked throughout.
    cbCaixa->setEnabled(false);
    cbEmpresa->setFocus();
}

// Reads the accounts anew and selects keep. Fill by itself would put the box's earlier key back,
// so the key is set once more here; an empty keep asks for the blank first entry.
void TfrmMovCaixaEmpresa::fillAccounts(QComboBox* box, const QString& keep)
{
    cbui::Fill(box, cashbook::CashAccounts(m_nucleo), u"Codcaixa"_s, accountText);
    finui::setKey(box, keep);
}

// Gathers the form as it stands, without checking it: look-up boxes give their keys, not the text
// shown, and the amounts go as typed. The checks belong to m_entry.Save, which names the field it
// refuses.
cashbook::EntryFields TfrmMovCaixaEmpresa::fields() const
{
    cashbook::EntryFields f;
    f.company = finui::keyOf(cbEmpresa);
    f.date = inputboxes::dateText(edData);
    f.account = finui::keyOf(cbCaixa);
    f.description = edDescricao->text();
    f.debit = edDebito->text();
    f.credit = edCredito->text();
    f.chartAccount = finui::keyOf(cbConta);
    f.paymentForm = finui::keyOf(cbPagamento);
    f.transfer = chkTransferencia->isChecked();
    f.destination = finui::keyOf(cbDestino);
    return f;
}

// Runs when the focus leaves the company box. Without a company it warns and takes the focus back;
// otherwise it refills the accounts and unlocks their box.
void TfrmMovCaixaEmpresa::CompanyLeft()
{
    if (finui::keyOf(cbEmpresa).isEmpty()) {
        prompts::warning(kNoCompany, Tmsn::defaultCaption());
        cbEmpresa->setFocus();
        return;
    }
    const bool insert = m_entry.mode() == cashbook::CashBookEntry::Mode::Insert;
    // An insert drops the former account so that the first one can be proposed below; an edit
    // would keep its own.
    fillAccounts(cbCaixa, insert ? QString() : finui::keyOf(cbCaixa));
    // Index 0 is the blank entry that Fill adds, so the first account is at index 1. Three
    // accounts give a count of 4 and select index 1; no accounts give a count of 1 and the box
    // stays blank.
    if (insert && cbCaixa->count() > 1)
        cbCaixa->setCurrentIndex(1);
    cbCaixa->setEnabled(true);
}

void TfrmMovCaixaEmpresa::PickChartAccount()
{
    m_finance.ShowChartAccountPicker();
    const QString code = m_finance.GetSelectedChartAccountCode();
    // Without a picked code the chart account chosen before is left as it was.
    if (!code.isEmpty())
        finui::setKey(cbConta, code);
}

// Hands the fields to m_entry, which saves them or returns a refusal. Only a save without refusal
// closes the dialog; after a refusal everything typed stays in place for correction.
void TfrmMovCaixaEmpresa::Save()
{
    const std::optional<cashbook::EntryRefusal> refused = m_entry.Save(fields(), m_state);
    if (!refused) {
        accept();
        return;
    }
    prompts::cancelBox(Prompt::Icon::Error, refused->text, Tmsn::defaultCaption());
    using F = cashbook::EntryField;
    // The debit box is the fallback, so the pointer is valid even for a field without a case
    // below. The focus is moved after the message has been closed, so that it ends on the box
    // concerned.
    QWidget* focus = edDebito;
    switch (refused->focus) {
    case F::Company: focus = cbEmpresa; break;
    case F::Date: focus = edData; break;
    case F::Account: focus = cbCaixa; break;
    case F::Description: focus = edDescricao; break;
    case F::Debit: focus = edDebito; break;
    case F::Credit: focus = edCredito; break;
    case F::ChartAccount: focus = cbConta; break;
    case F::PaymentForm: focus = cbPagamento; break;
    case F::Destination: focus = cbDestino; break;
    }
    focus->setFocus();
}

bool TfrmMovCaixaEmpresa::eventFilter(QObject* watched, QEvent* e)
{
    // Going back to the company in an insert locks the account again, until CompanyLeft has
    // refilled the box.
    if (watched == cbEmpresa && e->type() == QEvent::FocusIn && m_entry.mode() == cashbook::CashBookEntry::Mode::Insert)
        cbCaixa->setEnabled(false);
    // When FocusOut arrives, focusWidget() already names the widget taking over the focus. That
    // lets the user reach the exit button without first filling the boxes, and a dialog no longer
    // visible gives no warnings.
    if (e->type() == QEvent::FocusOut && isVisible() && focusWidget() != btnSair) {
        if (watched == cbEmpresa)
            CompanyLeft();
        else if (watched == edDescricao && edDescricao->text().trimmed().isEmpty()) {
            prompts::warning(cbui::kBlankField, Tmsn::defaultCaption());
            edDescricao->setFocus();
        }
    }
    // The focus events are passed on and not consumed, since the boxes need them for their own
    // cursor and drawing.
    return QDialog::eventFilter(watched, e);
}

// ================================================================ the filter

TfrmFiltroCaixaEmpresa::TfrmFiltroCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, cashbook::ListState& state, QWidget* parent)
    : QDialog(parent), m_finance(finance), m_state(state)
{
    setObjectName(u"TfrmFiltroCaixaEmpresa"_s);
    setWindowTitle(u"FILTRO CAIXA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(u"TIPO"_s);
    // Toggler adds its check boxes to the layout of kinds, so the group needs one before the first
    // toggle. The group owns it.
    new QHBoxLayout(kinds);
    layout->addWidget(kinds);
    auto* gPeriod = new QGroupBox(u"PERÍODO"_s);
    auto* gAccount = new QGroupBox(u"CAIXA"_s);
    auto* gCompany = new QGroupBox(u"EMPRESA"_s);
    auto* gText = new QGroupBox(u"LANÇAMENTO"_s);
    auto* gRange = new QGroupBox(u"CONTAS (INTERVALO)"_s);
    edDe = finui::dateBox();
    edAte = finui::dateBox();
    auto* pl = new QFormLayout(gPeriod);
    pl->addRow(u"DE"_s, edDe);
    pl->addRow(u"ATÉ"_s, edAte);
    cbCaixa = new QComboBox;
    (new QVBoxLayout(gAccount))->addWidget(cbCaixa);
    cbEmpresa = new QComboBox;
    (new QVBoxLayout(gCompany))->addWidget(cbEmpresa);
    edLancamento = finui::upperBox(40);
    (new QVBoxLayout(gText))->addWidget(edLancamento);
    cbContaDe = new QComboBox;
    cbContaAte = new QComboBox;
    auto* rl = new QFormLayout(gRange);
    for (QComboBox* box : {cbContaDe, cbContaAte}) {
        auto* row = new QHBoxLayout;
        auto* pick = new QPushButton(u"..."_s);
        pick->setFixedWidth(30);
        row->addWidget(box, 1);
        row->addWidget(pick);
        rl->addRow(box == cbContaDe ? u"DE"_s : u"ATÉ"_s, row);
        // the picked account's number (the range compares numbers)
        connect(pick, &QPushButton::clicked, this, [this, box] {
            m_finance.ShowChartAccountPicker();
            const QString code = m_finance.GetSelectedChartAccountCode();
            // The picker gives the account's code, while the box is keyed by the number. Code
            // "000012" in a row whose Conta is "10101" sets the box to "10101"; without a code or
            // a matching row the box is left alone.
            for (const QSqlRecord& r : m_finance.qrPlanoConta().rows)
                if (!code.isEmpty() && r.value(u"Codigo"_s).toString() == code)
                    finui::setKey(box, r.value(u"Conta"_s).toString());
        });
    }
    const auto toggle = [kinds](const QString& caption, QGroupBox* group) { return cbui::Toggler(kinds, caption, group); };
    chkData = toggle(u"DATA"_s, gPeriod);
    chkCaixa = toggle(u"CAIXA"_s, gAccount);
    chkEmpresa = toggle(u"EMPRESA"_s, gCompany);
    chkLancamento = toggle(u"LANÇAMENTO"_s, gText);
    // The reversals have no group to enable: the tick is itself the filter value.
    chkEstornos = toggle(u"ESTORNOS"_s, nullptr);
    chkConta = toggle(u"CONTA"_s, gRange);
    for (QGroupBox* g : {gPeriod, gAccount, gCompany, gText, gRange})
        layout->addWidget(g);
    std::tie(btnOK, btnCancelar) = cbui::Buttons(layout, u"&OK"_s, u"&CANCELAR"_s);
    formkeys::EnterMovesOn(this);

    // the dialog's own look-ups
    cbui::Fill(cbCaixa, cashbook::CashAccounts(nucleo), u"Codcaixa"_s,
               [](const QSqlRecord& r) { return r.value(u"Codcaixa"_s).toString() + u" - "_s + accountText(r); }, false);
    finance.OpenCompanies();
    // The rows are kept in the dialog because Apply needs them later to find the chosen company's
    // code and name.
    m_companies = finance.qrEmpresas().rows;
    cbui::Fill(cbEmpresa, m_companies, u"Codemp"_s,
               [](const QSqlRecord& r) { return r.value(u"Codemp"_s).toString() + u" - "_s + r.value(u"Nomfan"_s).toString(); }, false);
    finance.OpenChartAccounts();
    for (QComboBox* box : {cbContaDe, cbContaAte}) {
        cbui::Fill(box, finance.qrPlanoConta().rows, u"Conta"_s, [](const QSqlRecord& r) { return r.value(u"Descricao"_s).toString(); }, false);
        // The boxes can be typed in, so an end of the range need not be the number of an existing
        // account.
        box->setEditable(true);
    }

    const CashBookFilter& f = state.filter;
    // Shows both ends of the range. An end that is an account's number selects that account; one
    // that is not in the box, such as the open end 999999999999999, is shown as plain text.
    const auto showRange = [this](const QString& from, const QString& to) {
        finui::setKey(cbContaDe, from);
        if (finui::keyOf(cbContaDe) != from)
            cbContaDe->setEditText(from);
        finui::setKey(cbContaAte, to);
        if (finui::keyOf(cbContaAte) != to)
            cbContaAte->setEditText(to);
    };
    edDe->setText(dmy(f.from));
    edAte->setText(dmy(f.to));
    showRange(f.rangeFrom, f.rangeTo);
    // The period from 01/01/1900 to 31/12/2050 stands for no date filter. Narrowing either end
    // ticks the box: 01/01/1900 to 31/12/2024 shows as ticked.
    chkData->setChecked(f.from > QDate(1900, 1, 1) || f.to < QDate(2050, 12, 31));
    chkEmpresa->setChecked(!f.companyName.isEmpty());
    if (!f.company.isEmpty())
        finui::setKey(cbEmpresa, f.company);
    chkCaixa->setChecked(!f.account.isEmpty());
    if (!f.account.isEmpty())
        finui::setKey(cbCaixa, f.account);
    chkLancamento->setChecked(!f.description.isEmpty());
    edLancamento->setText(f.description);
    chkEstornos->setChecked(f.showReversed);
    chkConta->setChecked(f.rangeActive());

    // These handlers are connected only after the boxes have their first values. Connected
    // earlier, the ticks set above would run them, and the account and company just selected would
    // be cleared again. The connections made in Toggler do exist by then, so the groups already
    // follow the first ticks.
    connect(chkData, &QCheckBox::toggled, this, [this](bool on) {
        edDe->setText(on ? dmy(m_state.filter.from) : u"01/01/1900"_s);
        edAte->setText(on ? dmy(m_state.filter.to) : u"31/12/2050"_s);
    });
    // ticked or not, the box starts empty, and "&OK" with nothing chosen
    // filters every account (company): the box shows what the list is
    // filtered by, never an account (company) the user did not see chosen
    connect(chkCaixa, &QCheckBox::toggled, this, [this] { cbCaixa->setCurrentIndex(-1); });
    connect(chkEmpresa, &QCheckBox::toggled, this, [this] { cbEmpresa->setCurrentIndex(-1); });
    // Apply takes the description without looking at the tick, so emptying the box is what removes
    // this filter. Ticking it brings back the description held in the state.
    connect(chkLancamento, &QCheckBox::toggled, this, [this](bool on) { edLancamento->setText(on ? m_state.filter.description : QString()); });
    // The handler holds its own copy of showRange, because the constructor's local one is gone by
    // the time it runs.
    connect(chkConta, &QCheckBox::toggled, this, [this, showRange](bool on) {
        if (!on) {
            m_state.filter.rangeFrom = u"0"_s;
            m_state.filter.rangeTo = u"999999999999999"_s;
        }
        showRange(m_state.filter.rangeFrom, m_state.filter.rangeTo);
    });
    for (QLineEdit* box : {edDe, edAte})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            // The check is left out when the focus goes to the cancel button, so a half-typed date
            // does not hold the user in the dialog.
            if (isVisible() && !inputboxes::dateOf(box->text()).isValid() && focusWidget() != btnCancelar) {
                prompts::cancelBox(Prompt::Icon::Error, u"Data Inválida!!!"_s, Tmsn::defaultCaption());
                box->setFocus();
            }
        });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the dialog into the list's filter. Both dates are checked before the first write here, so
// a refused date returns false with the dialog still open and none of these values taken over.
bool TfrmFiltroCaixaEmpresa::Apply()
{
    const QDate from = inputboxes::dateOf(edDe->text());
    const QDate to = inputboxes::dateOf(edAte->text());
    if (!from.isValid() || !to.isValid()) {
        prompts::cancelBox(Prompt::Icon::Error, u"Data Inválida!!!"_s, Tmsn::defaultCaption());
        (from.isValid() ? edAte : edDe)->setFocus();
        return false;
    }
    CashBookFilter& f = m_state.filter;
    m_state.filterOn = chkData->isChecked() || chkCaixa->isChecked() || chkEmpresa->isChecked() || chkLancamento->isChecked()
                       || chkEstornos->isChecked();
    f.from = from;
    f.to = to;
    // The key counts only while the text is still that of the selected item. If an account was
    // chosen and "10199" then typed over it, the index may still point to the old item; the texts
    // differ, so the typed "10199" is used, trimmed.
    const auto rangeEnd = [](const QComboBox* box) {
        const QString key = finui::keyOf(box);
        return !key.isEmpty() && box->currentText() == box->itemText(box->currentIndex()) ? key : box->currentText().trimmed();
    };
    // Without the tick the range is opened to its widest ends, so the chosen accounts have no
    // effect.
    f.rangeFrom = chkConta->isChecked() ? rangeEnd(cbContaDe) : u"0"_s;
    f.rangeTo = chkConta->isChecked() ? rangeEnd(cbContaAte) : u"999999999999999"_s;
    f.account = chkCaixa->isChecked() ? finui::keyOf(cbCaixa) : QString();
    // Both are emptied first, so an unticked box or no matching row leaves no company. Code and
    // name are then taken from the same row, which keeps them together.
    f.company.clear();
    f.companyName.clear();
    if (chkEmpresa->isChecked())
        for (const QSqlRecord& r : m_companies)
            if (r.value(u"Codemp"_s).toString() == finui::keyOf(cbEmpresa)) {
                f.company = r.value(u"Codemp"_s).toString();
                f.companyName = r.value(u"Nomfan"_s).toString();
            }
    f.description = edLancamento->text();
    f.showReversed = chkEstornos->isChecked();
    return true;
}

// ================================================================ the search

TfrmPesquisaCaixaEmpresa::TfrmPesquisaCaixaEmpresa(cashbook::CashBookList& list, QWidget* parent) : QDialog(parent), m_list(list)
{
    setObjectName(u"TfrmPesquisaCaixaEmpresa"_s);
    setWindowTitle(u"PESQUISA LANÇAMENTOS DE CAIXA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QHBoxLayout;
    edNumero = finui::upperBox(10);
    edData = new QLineEdit;
    edData->setMaxLength(10);
    edCaixa = finui::upperBox(20);
    edDescricao = finui::upperBox(30);
    // All four boxes are watched by the dialog's eventFilter, which gives Enter its meaning in
    // each of them.
    for (auto [caption, box] : {std::pair{u"Número Doc."_s, edNumero}, std::pair{u"Data Doc."_s, edData}, std::pair{u"Caixa"_s, edCaixa},
                                std::pair{u"Descrição"_s, edDescricao}}) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(caption));
        col->addWidget(box);
        form->addLayout(col);
        box->installEventFilter(this);
    }
    layout->addLayout(form);
    grid = new QTableWidget(0, 6);
    grid->setHorizontalHeaderLabels({u"Nº DOC."_s, u"DATA"_s, u"CAIXA"_s, u"EMPRESA"_s, u"DÉBITO"_s, u"CRÉDITO"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    layout->addWidget(grid, 1);
    resize(760, 420);
}

// Accepts an empty date, which means the search does not ask for one, and a date that can be read.
// On a refusal the text is selected, so typing replaces it.
bool TfrmPesquisaCaixaEmpresa::takeDate()
{
    const QString t = edData->text().trimmed();
    if (!t.isEmpty() && !inputboxes::dateOf(t).isValid()) {
        prompts::cancelBox(Prompt::Icon::Error, u"Data Inválida !!!"_s, Tmsn::defaultCaption());
        edData->selectAll();
        edData->setFocus();
        return false;
    }
    return true;
}

// Runs the search and returns the number of hits, or -1 without a query when the date cannot be
// read. The list's own filter goes along with the texts typed, so the hits are looked for under
// the same account, company, period and range as the list's rows.
int TfrmPesquisaCaixaEmpresa::Search()
{
    if (!takeDate())
        return -1;
    const CashBookFilter& f = m_list.state().filter;
    TdmFinanceiro& fin = m_list.finance();
    const int n = fin.OpenCashBookEntries(edCaixa->text(), edDescricao->text(), f.showReversed, f.from, f.to,
                                          inputboxes::dateOf(edData->text().trimmed()), f.account, f.rangeTo, f.rangeFrom, f.company,
                                          edNumero->text());
    const RowSet& rows = fin.qrPesquisaCaixaEmpresa();
    grid->setRowCount(0);
    // n is used to index the rows of qrPesquisaCaixaEmpresa, so it must be the count returned by
    // the very call that filled them.
    grid->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        grid->setItem(r, 0, cbui::Cell(row.value(u"Numdoc"_s).toString()));
        grid->setItem(r, 1, cbui::Cell(cbui::DateText(row.value(u"Dtadoc"_s))));
        grid->setItem(r, 2, cbui::Cell(row.value(u"NomCaixa"_s).toString()));
        grid->setItem(r, 3, cbui::Cell(row.value(u"Empresa"_s).toString()));
        grid->setItem(r, 4, cbui::Cell(finui::moneyText(row.value(u"VlrDebito"_s)), true));
        grid->setItem(r, 5, cbui::Cell(finui::moneyText(row.value(u"VlrCredito"_s)), true));
    }
    // With hits the focus moves to the first one, so the next Enter chooses it. Without hits it
    // stays in the text box, ready for another try.
    if (n > 0) {
        grid->setCurrentCell(0, 0);
        grid->setFocus();
    }
    return n;
}

// Notes the selected hit in the list's state as the row to return to, by document number and
// account together. The rows are read from the finance module again, so they must still be those
// of the last Search. With no row selected the index is -1 and the dialog stays open.
void TfrmPesquisaCaixaEmpresa::Choose()
{
    const int r = grid->currentRow();
    const RowSet& rows = m_list.finance().qrPesquisaCaixaEmpresa();
    if (r < 0 || r >= rows.count())
        return;
    m_list.state().relocateNumber = rows.rows.at(r).value(u"Numdoc"_s).toString();
    m_list.state().relocateAccount = rows.rows.at(r).value(u"Codcaixa"_s).toString();
    // Tells the list that the state already holds the row to return to and must not be overwritten
    // with the old one.
    m_chosen = true;
    accept();
}

// Leads the user through the search with Enter: from the number to the date, from a readable date
// to the account, and from the account or description to the search itself. On the grid Enter
// chooses the row. Enter and Esc are consumed here, so the dialog's own handling of them does not
// run as well.
bool TfrmPesquisaCaixaEmpresa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        if (finui::isKey(e, Qt::Key_Escape)) {
            reject();
            return true;
        }
        if (finui::isEnter(e)) {
            if (watched == grid)
                Choose();
            else if (watched == edNumero)
                edData->setFocus();
            else if (watched == edData) {
                if (takeDate())
                    edCaixa->setFocus();
            } else
                Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

TfrmAnoMovimento::TfrmAnoMovimento(const QList<int>& years, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"pnlAno"_s);
    setWindowTitle(u"Selecione o Ano da Movimentação"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Selecione o Ano da Movimentação"_s));
    cbAno = new QComboBox;
    // The year is stored as a number beside its text, and year() reads that number back.
    for (int y : years)
        cbAno->addItem(QString::number(y), y);
    layout->addWidget(cbAno);
    cbAno->installEventFilter(this);
    auto [ok, cancel] = cbui::Buttons(layout, u"&OK"_s, u"&Cancelar"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// Without a selected entry, as when no years were given, the result is 0, which callers take as no
// choice.
int TfrmAnoMovimento::year() const { return cbAno->currentIndex() < 0 ? 0 : cbAno->currentData().toInt(); }

// ================================================================ the cash accounts register

TfrmListaCaixaEmpresa::TfrmListaCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(finance), m_session(session)
{
    setObjectName(u"TfrmListaCaixaEmpresa"_s);
    setWindowTitle(Tmsn::defaultCaption());
    const cbui::ListParts p = cbui::BuildList(this, nucleo, u"LISTA DE CAIXAS"_s, {u"Caixa"_s, u"Descrição"_s, u"Abertura"_s},
                                              u"INS  - Inserir    DEL - Excluir    F2 - Editar "_s);
    grid = p.grid;
    // The register has no filter, so the indicator BuildList creates is hidden.
    p.filter->hide();
    resize(620, 420);
}

void TfrmListaCaixaEmpresa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        Refresh();
    }
}

// Gives an empty text when no row is current. The index is checked against m_rows, so the code
// belongs to the rows last loaded, even after a command has changed the table.
QString TfrmListaCaixaEmpresa::currentCode() const
{
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.size() ? m_rows.at(r).value(u"Codcaixa"_s).toString() : QString();
}

// Loads the accounts anew and puts the cursor on the one noted in CashAccountToRelocate, which
// lives outside this dialog.
void TfrmListaCaixaEmpresa::Refresh()
{
    prompts::WaitNotice wait(u"Aguarde..."_s);
    m_rows = cashbook::CashAccounts(m_nucleo);
    grid->setRowCount(0);
    grid->setRowCount(int(m_rows.size()));
    // The first row is the fallback and -1 marks an empty list. With codes 001, 002 and 003 and
    // 002 noted, the cursor goes to index 1; a noted code that is not found leaves it at 0.
    int at = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QSqlRecord& row = m_rows.at(r);
        grid->setItem(r, 0, cbui::Cell(row.value(u"Codcaixa"_s).toString()));
        grid->setItem(r, 1, cbui::Cell(row.value(u"Nomcaixa"_s).toString()));
        grid->setItem(r, 2, cbui::Cell(cbui::DateText(row.value(u"Dtaini"_s))));
        if (row.value(u"Codcaixa"_s).toString() == cashbook::CashAccountToRelocate())
            at = r;
    }
    if (at >= 0)
        grid->setCurrentCell(at, 0);
}

void TfrmListaCaixaEmpresa::command(int key)
{
    const int r = grid->currentRow();
    const bool onRow = r >= 0 && r < m_rows.size();
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_F2: {
        // Only the edit needs a row; an insert also works on an empty list.
        if (key == Qt::Key_F2 && !onRow)
            return;
        // The empty record is what tells the form to register a new account.
        TfrmCaixaEmpresa form(m_nucleo, m_finance, m_session, key == Qt::Key_F2 ? m_rows.at(r) : QSqlRecord(), this);
        finui::show(form);
        // With no rows loaded currentCode() is empty, and the noted code is not overwritten with
        // it.
        if (!m_rows.isEmpty())
            cashbook::CashAccountToRelocate() = currentCode();
        Refresh();
        break;
    }
    case Qt::Key_Delete:
        if (!onRow || !cashbook::Granted(m_nucleo, m_session, u"WJXListaCaixaExcluir"_s, u"EXCLUSÃO (DEL)"_s))
            return;
        if (cashbook::DeleteCashAccount(m_nucleo, m_finance, m_session, m_rows.at(r).value(u"Codemp"_s).toString(), currentCode())) {
            // m_rows still holds the old rows here, so the code noted is the one just handed to
            // the deletion. If that account is gone, Refresh finds no match and goes to the first
            // row.
            cashbook::CashAccountToRelocate() = currentCode();
            Refresh();
        }
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

bool TfrmListaCaixaEmpresa::eventFilter(QObject* watched, QEvent* e)
{
    // Only this grid's four commands are taken; the other keys go on to the grid, which moves its
    // cursor with them.
    if (const int k = watched == grid ? cbui::CommandKey(e, {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_Escape}) : 0) {
        command(k);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Serves both a new and an existing account. The code decides: an empty record has no Codcaixa, so
// m_code is empty and the form starts as a new account.
TfrmCaixaEmpresa::TfrmCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, const QSqlRecord& current,
                                   QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(finance), m_session(session), m_code(current.value(u"Codcaixa"_s).toString())
{
    setObjectName(u"TfrmCaixaEmpresa"_s);
    setWindowTitle(u"REGISTRO DE CAIXA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbEmpresa = new QComboBox;
    // the name within its column
    edNome = finui::upperBox(30);
    edAbertura = finui::dateBox();
    chkDinheiro = new QCheckBox(u"DINHEIRO"_s);
    form->addRow(u"EMPRESA"_s, cbEmpresa);
    form->addRow(u"DESCRIÇÃO"_s, edNome);
    form->addRow(u"ABERTURA"_s, edAbertura);
    form->addRow(QString(), chkDinheiro);
    layout->addLayout(form);
    std::tie(btnSalvar, btnSair) = cbui::Buttons(layout, u"&Salvar"_s, u"&Sai&r"_s);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCaixaEmpresa::Save);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    cbEmpresa->installEventFilter(this);
    edNome->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    finance.OpenCompanies();
    cbui::Fill(cbEmpresa, finance.qrEmpresas().rows, u"Codemp"_s, [](const QSqlRecord& r) { return r.value(u"Nomfan"_s).toString(); });
    if (m_code.isEmpty()) {
        edAbertura->setText(dmy(QDate::currentDate()));
        // Index 0 is the blank entry added by Fill, so the company of a new account has to be
        // chosen deliberately.
        cbEmpresa->setCurrentIndex(0);
    } else {
        finui::setKey(cbEmpresa, current.value(u"Codemp"_s).toString());
        edAbertura->setText(cbui::DateText(current.value(u"Dtaini"_s)));
        // The opening date of an existing account is shown but cannot be changed. Save still reads
        // it from the disabled box and passes it on as it was.
        edAbertura->setEnabled(false);
        edNome->setText(current.value(u"Nomcaixa"_s).toString());
        chkDinheiro->setChecked(current.value(u"CaixaDinheiro"_s).toBool());
    }
    cbEmpresa->setFocus();
}

// Checks the opening date, whose box is not watched by the event filter, and then hands everything
// to SaveCashAccount. m_code goes along, empty for a new account.
void TfrmCaixaEmpresa::Save()
{
    const QDate opening = inputboxes::dateOf(edAbertura->text());
    if (!opening.isValid()) {
        prompts::cancelBox(Prompt::Icon::Error, u"Data Inválida!!!"_s, Tmsn::defaultCaption());
        edAbertura->setFocus();
        return;
    }
    cashbook::SaveCashAccount(m_nucleo, m_finance, m_session, {finui::keyOf(cbEmpresa), edNome->text(), opening, chkDinheiro->isChecked()},
                              m_code);
    accept();
}

// Asks for the company and the name as the focus leaves their boxes and brings it back when one is
// blank. Moving to the exit button is exempt, so the form can be left unfilled.
bool TfrmCaixaEmpresa::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && isVisible() && focusWidget() != btnSair) {
        // The two warnings share one text and differ only in the words for what is still to be
        // done.
        const auto refuse = [](const QString& what) {
            prompts::warning(u"ATENÇÃO\r\n\r\nVOCÊ DEVE "_s + what
                                 + u"\r\nPARA ESTE CADASTRO SER CONCLUÍDO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s,
                             Tmsn::defaultCaption());
        };
        if (watched == cbEmpresa && finui::keyOf(cbEmpresa).isEmpty()) {
            refuse(u"SELECIONAR UMA EMPRESA"_s);
            cbEmpresa->setFocus();
        } else if (watched == edNome && edNome->text().trimmed().isEmpty()) {
            refuse(u"CADASTRAR O NOME DO CAIXA"_s);
            edNome->setFocus();
        }
    }
    return QDialog::eventFilter(watched, e);
}
