#include "backoffice/finance/ui/PayablesWindows.h"

#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/reports/documents/DocumentOutput.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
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

namespace {

QString money(const QVariant& v) { return finui::moneyText(v); }

} // namespace

// ====================================================================== the list

namespace {

QStringList payableTitles()
{
    QStringList out;
    for (const payables::ColumnInfo& c : payables::Columns())
        out << c.title;
    return out;
}

QList<int> payableWidths()
{
    QList<int> out;
    for (const payables::ColumnInfo& c : payables::Columns())
        out << c.width;
    return out;
}

} // namespace

TfrmListaContasPagar::TfrmListaContasPagar(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : finui::ListWindow(nucleo, u"frmListaContasPagar"_s, payables::PayablesList::Title(), payableTitles(), payableWidths(),
                        payables::PayablesList::HelpLines(), parent)
    , m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_rules(std::make_unique<payables::PayablesList>(nucleo, *m_finance, std::move(session)))
{
    grListaContasPagar = grid;
}

TfrmListaContasPagar::~TfrmListaContasPagar() = default;

void TfrmListaContasPagar::opened()
{
    m_rules->Open(today());
    showRows();
}

void TfrmListaContasPagar::currentChanged(int row) { m_rules->setCurrent(row); }

void TfrmListaContasPagar::Ativa_Consulta_ContaPagar()
{
    m_rules->Ativa_Consulta_ContaPagar();
    showRows();
}

void TfrmListaContasPagar::showRows()
{
    finui::SelectionGrid* g = grListaContasPagar;
    const QSignalBlocker block(g);
    g->clearOrder();
    const QList<QSqlRecord>& rows = m_rules->rows().rows;
    g->clearContents();
    g->setRowCount(int(rows.size()));
    const QDate now = today();
    const QIcon check = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const bool right = true;
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const payables::RowState state = payables::StateOf(row, now);
        const QColor colour = state == payables::RowState::Paid      ? QColor(0, 128, 0)
                              : state == payables::RowState::Overdue ? QColor(Qt::red)
                                                                     : QColor(Qt::black);
        for (int c = 0; c < payables::ColumnCount; ++c) {
            const QString field = payables::Columns().at(c).field;
            const QVariant v = row.value(field);
            QTableWidgetItem* item = nullptr;
            switch (c) {
            case payables::ColCupom:
            case payables::ColAuthorised:
            case payables::ColSettled:
                item = cell(QString());
                if (v.toInt() != 0)
                    item->setIcon(check);
                break;
            case payables::ColDue:
            case payables::ColPaidOn: item = cell(finance::ShortDate(v)); break;
            case payables::ColValue:
            case payables::ColInterest:
            case payables::ColNotary:
            case payables::ColDiscount:
            case payables::ColTotal:
            case payables::ColOpen:
            case payables::ColPaid: item = cell(money(v), right); break;
            default: item = cell(v.toString()); break;
            }
            item->setForeground(colour);
            g->setItem(r, c, item);
        }
    }
    if (m_rules->current() >= 0)
        g->setCurrentCell(m_rules->current(), 0, QItemSelectionModel::NoUpdate);
    showIndicators(m_rules->state().clickedColumn, int(rows.size()), m_rules->state().filterOn);
}

void TfrmListaContasPagar::titleClicked(int column)
{
    m_rules->state().clickedColumn = column;
    m_rules->Ordena_Lista(column);
    showRows();
}

QList<int> TfrmListaContasPagar::work() const { return ListWindow::work(m_rules->current(), m_rules->rows().count()); }

void TfrmListaContasPagar::command(int key, Qt::KeyboardModifiers)
{
    payables::PayablesList& r = *m_rules;
    auto allowed = [&](const char* right, const QString& label) {
        return finance::CommandAllowed(m_nucleo, r.session(), QString::fromLatin1(right), label);
    };
    switch (key) {
    case Qt::Key_Insert:
        if (!allowed("WJXListaPagarInserir", QString()))
            return;
        openEntry(payables::PayableEntry::Mode::New);
        r.setCurrent(r.rows().count() - 1);
        r.RememberAndReload();
        break;
    case Qt::Key_Delete:
        if (!allowed("WJXListaPagarExcluir", u"EXCLUSÃO (DEL)"_s))
            return;
        r.DeleteTitles(work());
        break;
    case Qt::Key_F2: {
        if (!allowed("WJXListaPagarEditar", u"EDIÇÃO (F2)"_s) || !r.currentRow())
            return;
        const QSqlRecord& t = *r.currentRow();
        const bool editable = MoneyOf(t, u"VlrpagTot"_s).isZero() && t.value(u"Autorizado"_s).toInt() == 0;
        openEntry(editable ? payables::PayableEntry::Mode::Edit : payables::PayableEntry::Mode::View);
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F3:
        if (!allowed("WJXListaPagarImprimir", u"IMPRIMIR (F3)"_s))
            return;
        print();
        r.RememberAndReload();
        break;
    case Qt::Key_F4: {
        if (!allowed("WJXListaPagarEmitirRecibo", u"EMITIR RECIBO (F4)"_s) || r.rows().isEmpty())
            return;
        prompts::responder().showWait(u"Aguarde..."_s);
        const QList<int> rows = work();
        const GeneralReceipt receipt = r.ReceiptOf(rows, QDate::currentDate());
        r.setCurrent(rows.last());
        prompts::responder().closeWait();
        pickers::PrintGeneralReceipt(m_nucleo, receipt, this);
        break;
    }
    case Qt::Key_F5: {
        if (!allowed("WJXListaPagarPesquisar", u"PESQUISAR (F5)"_s))
            return;
        {
            TfrmPesquisaContasPagar search(m_nucleo, *m_finance, r, this);
            finui::show(search);
        }
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F6: {
        if (!allowed("WJXListaPagarFiltrar", u"FILTRAR (F6)"_s))
            return;
        {
            TfrmFiltroContasPagar filter(m_nucleo, *m_finance, this);
            finui::show(filter);
        }
        r.Ativa_Consulta_ContaPagar();
        break;
    }
    case Qt::Key_F7:
        if (!allowed("WJXListaPagarAutorizar", u"AUTORIZAÇÃO (F7)"_s))
            return;
        r.ToggleAuthorisation(work());
        break;
    case Qt::Key_F8: {
        if (!allowed("WJXListaPagarBaixar", u"BAIXAR TÍTULO(F8)"_s))
            return;
        const QList<int> rows = work();
        if (r.PrepareSettlement(rows)) {
            QList<QSqlRecord> titles;
            for (int i : rows)
                titles << r.rows().rows.at(i);
            Tfrmdtcontpag d(m_nucleo, *m_finance, r.session(), titles, *r.currentRow(), true, this);
            finui::show(d);
        }
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F9:
        if (!allowed("WJXListaPagarEstornar", u"ESTORNO (F9)"_s))
            return;
        r.ReverseSettlements(work());
        break;
    case Qt::Key_F10:
        if (!allowed("WJXListaPagarProvisionar", u"PROVISÃO (F10)"_s))
            return;
        forecast();
        break;
    case Qt::Key_F11: {
        if (!allowed("WJXListaPagarVerPagamento", u"HISTÓRICO DE PAGAMENTOS (F11)"_s) || !r.currentRow())
            return;
        {
            TfrmHistoricoPagto history(*m_finance, r.currentRow()->value(u"idxctp"_s).toInt(), 0, this);
            finui::show(history);
        }
        r.RememberAndReload();
        break;
    }
    case Qt::Key_F12:
        if (!allowed("WJXListaPagarAnalisar", u"ANALÍTICO (F12)"_s))
            return;
        expenseReport();
        r.RememberAndReload();
        break;
    case Qt::Key_Escape: reject(); return;
    default: return;
    }
    showRows();
}

void TfrmListaContasPagar::openEntry(payables::PayableEntry::Mode mode)
{
    const QSqlRecord title = mode == payables::PayableEntry::Mode::New || !m_rules->currentRow() ? QSqlRecord() : *m_rules->currentRow();
    Tfrmcontpag entry(m_nucleo, *m_finance, m_rules->session(), mode, title, this);
    entry.openScreen = openScreen;
    finui::show(entry);
}

void TfrmListaContasPagar::print()
{
    QMenu menu(this);
    QAction* detailed = menu.addAction(u"Detalhado"_s);
    menu.addAction(u"Resumido"_s);
    QAction* chosen = menu.exec(grListaContasPagar->mapToGlobal(QPoint(0, 0)));
    if (!chosen)
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    const QString company = m_nucleo.parametro().GetCompanyRazsoc();
    const report::Layout l = chosen == detailed ? m_rules->DetailedLayout(company) : m_rules->SummaryLayout(company);
    const report::Document doc = l.render();
    prompts::responder().closeWait();
    docoutput::PreviewSheets(doc, 1);
}

void TfrmListaContasPagar::expenseReport()
{
    const bool synthetic = finance::AskSynthetic();
    const payables::Criteria& c = m_rules->criteria();
    const bool us = m_nucleo.parametro().GetGeralPadraoConfigWin();
    finance::AccountReportCriteria q;
    q.periodStart = finance::DateOfText(c.periodStart, us);
    q.periodEnd = finance::DateOfText(c.periodEnd, us);
    q.companyCode = c.companyCode;
    q.accountFrom = c.accountFrom;
    q.accountTo = c.accountTo;
    if (!q.periodStart.isValid() || !q.periodEnd.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return;
    }
    std::unique_ptr<finance::AccountReport> report;
    {
        prompts::WaitNotice wait;
        QSqlDatabase db = m_finance->Connection();
        report = finance::MakeAccountReport(db, finance::ExpensesByAccount(db, q));
    }
    const QString company = !c.companyCode.isEmpty() && m_rules->currentRow() ? m_rules->currentRow()->value(u"Empresa"_s).toString()
                                                                              : u"TODAS EMPRESAS DO GRUPO"_s;
    const QString title = synthetic ? u"RELATÓRIO SINTÉTICO DE DESPESAS"_s : u"RELATÓRIO ANALÍTICO DE DESPESAS"_s;
    docoutput::PreviewSheets(report->Layout(title, c.periodStart + u" A "_s + c.periodEnd, company, synthetic).render(), 1);
}

void TfrmListaContasPagar::forecast()
{
    payables::PayablesList& r = *m_rules;
    if (r.rows().isEmpty()) {
        finance::ShowBlocked(u"PROVISÃO (F10)"_s, u"VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA\r\nSEM EXISTIREM TÍTULOS LANÇADOS NO SISTEMA."_s);
        return;
    }
    const QList<int> rows = work();
    TfrmPrevisaoDespesas d(this);
    finui::show(d);
    if (d.confirmed())
        r.WriteForecast(rows, d.from(), d.to());
    else
        r.Ativa_Consulta_ContaPagar();
}

// ====================================================================== the entry

Tfrmcontpag::Tfrmcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, payables::PayableEntry::Mode mode,
                         const QSqlRecord& title, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance, std::move(session), mode, title)
{
    setObjectName(u"frmcontpag"_s);
    setWindowTitle(finance::Caption());
    const bool us = m_rules.monthFirst();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(payables::PayableEntry::Heading()));
    auto* form = new QGridLayout;
    int row = 0;
    auto withButton = [&](const QString& caption, QComboBox* box, int screen) {
        form->addWidget(new QLabel(caption), row, 0);
        form->addWidget(box, row, 1, 1, 3);
        form->addWidget(finui::registerButton(box,
                                              [this, box, screen] {
                                                  if (openScreen)
                                                      openScreen(screen);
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
        connect(b, &QRadioButton::clicked, this, [this, t] {
            m_chargeCode = t.code;
            lblNumdpl->setText(t.label);
        });
    }
    chargeButtons.first()->setChecked(true);
    form->addLayout(charges, row++, 0, 1, 5);
    withButton(u"Banco"_s, cbbanco, 61);
    edNotfis = new QLineEdit;
    edNotfis->setMaxLength(12);
    edNotfis->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edNotfis));
    edNumdpl = finui::upperBox(30);
    lblNumdpl = new QLabel(u"Boleto"_s);
    form->addWidget(new QLabel(u"Nota Fiscal"_s), row, 0);
    form->addWidget(edNotfis, row, 1);
    form->addWidget(lblNumdpl, row, 2);
    form->addWidget(edNumdpl, row++, 3);
    edDtaemi = finui::dateBox();
    edDtavct = finui::dateBox();
    form->addWidget(new QLabel(u"Emissão"_s), row, 0);
    form->addWidget(edDtaemi, row, 1);
    form->addWidget(new QLabel(u"Vencimento"_s), row, 2);
    form->addWidget(edDtavct, row++, 3);
    edVlrtit = finui::amountBox(us);
    edtVlrJur = finui::amountBox(us);
    edtVlrCar = finui::amountBox(us);
    edVlrdes = finui::amountBox(us);
    form->addWidget(new QLabel(u"Valor"_s), row, 0);
    form->addWidget(edVlrtit, row, 1);
    form->addWidget(new QLabel(u"Juros"_s), row, 2);
    form->addWidget(edtVlrJur, row++, 3);
    form->addWidget(new QLabel(u"Cartório"_s), row, 0);
    form->addWidget(edtVlrCar, row, 1);
    form->addWidget(new QLabel(u"Desconto"_s), row, 2);
    form->addWidget(edVlrdes, row++, 3);
    form->addWidget(new QLabel(u"Conta"_s), row, 0);
    form->addWidget(cbConta, row, 1, 1, 3);
    form->addWidget(finui::chartAccountButton(
                        m_rules.finance(), cbConta,
                        [this] {
                            if (openScreen)
                                openScreen(63);
                        },
                        [this] {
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
    edQtd = new QLineEdit(u"01"_s);
    edQtd->setInputMask(u"99;_"_s);
    rbIntervalo = new QRadioButton(u"Intervalo"_s);
    rbDiaFixo = new QRadioButton(u"Dia Fixo"_s);
    rbIntervalo->setChecked(true);
    edIntervalo = new QLineEdit(u"30"_s);
    edIntervalo->setInputMask(u"99;_"_s);
    edDiaFixo = new QLineEdit(u"01"_s);
    edDiaFixo->setInputMask(u"99;_"_s);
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
    planTicked(false);

    auto* buttons = new QHBoxLayout;
    cmdSalvar = button(u"&Salvar"_s);
    cmdFechar = button(u"&Fechar"_s);
    buttons->addStretch();
    buttons->addWidget(cmdSalvar);
    buttons->addWidget(cmdFechar);
    layout->addLayout(buttons);
    connect(cmdSalvar, &QPushButton::clicked, this, &Tfrmcontpag::save);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);

    // leaving the fields
    connect(edNotfis, &QLineEdit::editingFinished, this, [this] {
        if (!edNotfis->text().isEmpty() && !edNumdpl->text().startsWith(edNotfis->text()))
            edNumdpl->setText(edNotfis->text() + edNumdpl->text());
    });
    connect(edNumdpl, &QLineEdit::editingFinished, this, [this] {
        if (!m_rules.CheckTitleNumber(fields()))
            edNumdpl->setFocus();
    });
    connect(cbforn, &QComboBox::activated, this, [this] { finui::setKey(cbConta, m_rules.SupplierAccount(finui::keyOf(cbforn))); });
    for (QLineEdit* box : {edDtaemi, edDtavct})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (!finance::DateOfText(finui::dateText(box), m_rules.monthFirst()).isValid()) {
                prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
                box->setFocus();
            }
        });
    for (QLineEdit* box : {edVlrtit, edtVlrJur, edtVlrCar, edVlrdes})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            const auto v = finance::AmountOfText(box->text());
            if (!v) {
                prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s, finance::Caption());
                (box == edVlrdes ? box : edVlrtit)->setFocus();
                return;
            }
            box->setText(finance::AmountText(*v));
            if (box != edVlrdes && ckProvisionar->isChecked())
                buildPlan();
        });
    for (QLineEdit* box : {edQtd, edIntervalo, edDiaFixo})
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (ckProvisionar->isChecked())
                buildPlan();
        });
    formkeys::EnterMovesOn(this);
}

void Tfrmcontpag::planTicked(bool on)
{
    if (on && !m_rules.PlanAllowed()) {
        const QSignalBlocker block(ckProvisionar);
        ckProvisionar->setChecked(false);
        on = false;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edQtd, rbIntervalo, rbDiaFixo, edIntervalo, edDiaFixo, grdPlano})
        w->setEnabled(on);
    grdPlano->setVisible(on);
    resize(width(), on ? 617 : 436);
    if (on)
        edQtd->setFocus();
}

void Tfrmcontpag::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    prompts::responder().showWait(u"Aguarde..."_s);
    m_rules.OpenLists();
    finui::fill(cbemp, m_rules.companies(), u"CODEMP"_s, u"NOMFAN"_s);
    finui::fill(cbforn, m_rules.suppliers(), u"Codforn"_s, u"RAZSOC"_s);
    finui::fill(cbbanco, m_rules.banks(), u"codban"_s, u"desban"_s);
    finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Descricao"_s);
    load(m_rules.Initial());
    using Mode = payables::PayableEntry::Mode;
    pnlPlano->setEnabled(m_rules.mode() == Mode::New);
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

void Tfrmcontpag::load(const payables::PayableEntry::Fields& f)
{
    finui::setKey(cbemp, f.company);
    finui::setKey(cbforn, f.supplier);
    finui::setKey(cbbanco, f.bank);
    finui::setKey(cbConta, f.account);
    const int charge = payables::ChargeTypeIndex(f.chargeCode);
    chargeButtons.at(charge)->setChecked(true);
    m_chargeCode = payables::ChargeTypes().at(charge).code;
    lblNumdpl->setText(payables::ChargeTypes().at(charge).label);
    edNotfis->setText(f.invoice);
    edNumdpl->setText(f.titleNumber);
    edDtaemi->setText(f.issue);
    edDtavct->setText(f.due);
    edVlrtit->setText(f.value);
    edtVlrJur->setText(f.interest);
    edtVlrCar->setText(f.notary);
    edVlrdes->setText(f.discount);
    cbContabil->setChecked(f.bookkeeping);
    edOBS->setText(f.observation);
}

payables::PayableEntry::Fields Tfrmcontpag::fields() const
{
    payables::PayableEntry::Fields f;
    f.company = finui::keyOf(cbemp);
    f.supplier = finui::keyOf(cbforn);
    f.bank = finui::keyOf(cbbanco);
    f.chargeCode = m_chargeCode;
    f.invoice = edNotfis->text();
    f.titleNumber = edNumdpl->text();
    f.issue = finui::dateText(edDtaemi);
    f.due = finui::dateText(edDtavct);
    f.value = edVlrtit->text();
    f.interest = edtVlrJur->text();
    f.notary = edtVlrCar->text();
    f.discount = edVlrdes->text();
    f.account = finui::keyOf(cbConta);
    f.bookkeeping = cbContabil->isChecked();
    f.observation = edOBS->text();
    return f;
}

void Tfrmcontpag::buildPlan()
{
    const bool us = m_rules.monthFirst();
    payables::PlanInput in;
    in.titleNumber = edNumdpl->text();
    in.invoice = edNotfis->text();
    in.issue = finance::DateOfText(finui::dateText(edDtaemi), us);
    in.due = finance::DateOfText(finui::dateText(edDtavct), us);
    if (!in.due.isValid()) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        return;
    }
    in.quantityText = edQtd->text();
    in.rule = rbDiaFixo->isChecked() ? payables::PlanRule::FixedDay : payables::PlanRule::Interval;
    in.interval = edIntervalo->text().toInt();
    in.fixedDay = edDiaFixo->text().toInt();
    in.value = finance::AmountOfText(edVlrtit->text()).value_or(Money());
    in.interest = finance::AmountOfText(edtVlrJur->text()).value_or(Money());
    in.notary = finance::AmountOfText(edtVlrCar->text()).value_or(Money());
    in.discount = finance::AmountOfText(edVlrdes->text()).value_or(Money());
    QDate stopped;
    const QList<payables::PlanRow> plan = payables::BuildPlan(in, &stopped);
    grdPlano->setRowCount(int(plan.size()));
    for (int r = 0; r < plan.size(); ++r) {
        const payables::PlanRow& p = plan.at(r);
        grdPlano->setItem(r, 0, new QTableWidgetItem(p.title));
        grdPlano->setItem(r, 1, new QTableWidgetItem(p.invoice));
        QTableWidgetItem* due = new QTableWidgetItem(finance::DateText(p.due, us));
        due->setData(Qt::UserRole, p.issue);
        grdPlano->setItem(r, 2, due);
        const QList<Money> amounts{p.value, p.interest, p.notary, p.discount};
        for (int c = 0; c < 4; ++c)
            grdPlano->setItem(r, 3 + c, new QTableWidgetItem(finance::AmountText(amounts.at(c))));
    }
    if (stopped.isValid())
        prompts::error(u"ERRO!!!\r\n\r\nO DIA FIXO "_s + edDiaFixo->text() + u" NÃO EXISTE EM "_s + stopped.toString(u"MM/yyyy"_s)
                           + u". AS PARCELAS FORAM GERADAS ATÉ O MÊS ANTERIOR."_s,
                       finance::Caption());
}

QList<payables::PlanRow> Tfrmcontpag::planRows() const
{
    const bool us = m_rules.monthFirst();
    QList<payables::PlanRow> out;
    for (int r = 0; r < grdPlano->rowCount(); ++r) {
        auto text = [&](int c) { return grdPlano->item(r, c) ? grdPlano->item(r, c)->text() : QString(); };
        payables::PlanRow p;
        p.title = text(0).trimmed();
        p.invoice = text(1).trimmed();
        p.due = finance::DateOfText(text(2), us);
        p.issue = grdPlano->item(r, 2) ? grdPlano->item(r, 2)->data(Qt::UserRole).toDate() : QDate();
        Money* amounts[] = {&p.value, &p.interest, &p.notary, &p.discount};
        for (int c = 0; c < 4; ++c)
            *amounts[c] = finance::AmountOfText(text(3 + c)).value_or(Money());
        out << p;
    }
    return out;
}

void Tfrmcontpag::focusOn(const QString& field)
{
    const QList<std::pair<QString, QWidget*>> map{{u"titleNumber"_s, edNumdpl}, {u"account"_s, cbConta}, {u"company"_s, cbemp},
                                                  {u"supplier"_s, cbforn},      {u"issue"_s, edDtaemi},   {u"due"_s, edDtavct},
                                                  {u"value"_s, edVlrtit},       {u"interest"_s, edtVlrJur}, {u"notary"_s, edtVlrCar},
                                                  {u"discount"_s, edVlrdes},    {u"plan"_s, grdPlano}};
    for (const auto& [name, w] : map)
        if (name == field)
            w->setFocus();
}

void Tfrmcontpag::save()
{
    const payables::PayableEntry::Outcome o =
        m_rules.Save(fields(), ckProvisionar->isChecked(), planRows(), edQtd->text().trimmed().toInt());
    if (!o.saved) {
        focusOn(o.focus);
        return;
    }
    accept();
}

// ====================================================================== the filter

TfrmFiltroContasPagar::TfrmFiltroContasPagar(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, finance)
{
    setObjectName(u"frmFiltroContasPagar"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(payables::PayablesFilter::Heading()));
    auto* tipo = new QGroupBox(u"TIPO"_s);
    auto* tl = new QGridLayout(tipo);
    const QList<std::pair<QCheckBox**, QString>> boxes{
        {&ckVenc, u"DT. VENC."_s},      {&ckFornecedor, u"FORNECEDOR"_s}, {&ckEmpresa, u"EMPRESA"_s},    {&ckPagas, u"PAGAS"_s},
        {&ckAPagar, u"A PAGAR"_s},      {&ckConta, u"CONTA"_s},           {&ckCaixa, u"CAIXA"_s},        {&ckDocPagto, u"DOC.PAGTO"_s},
        {&ckContabil, u"CONTÁBIL"_s},   {&ckNaoContabil, u"NÃO CONTÁBIL"_s}, {&ckPag, u"DT. PAG."_s},   {&ckTpCob, u"TP. COB"_s},
        {&ckDocNota, u"DOC. NOTA"_s},   {&ckEmis, u"DT. EMIS."_s},        {&ckAutorizado, u"AUTORIZADO"_s}};
    for (int i = 0; i < boxes.size(); ++i) {
        *boxes.at(i).first = new QCheckBox(boxes.at(i).second);
        tl->addWidget(*boxes.at(i).first, i / 5, i % 5);
    }
    layout->addWidget(tipo);
    auto group = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        auto* g = new QGroupBox(caption);
        auto* gl = new QHBoxLayout(g);
        for (QWidget* w : widgets)
            gl->addWidget(w);
        layout->addWidget(g);
        return g;
    };
    edDtIni = finui::dateBox();
    edDtFim = finui::dateBox();
    grpPeriodo = group(u"PERÍODO"_s, {edDtIni, edDtFim});
    cbConta1 = new QComboBox;
    cbConta2 = new QComboBox;
    grpContas = group(u"CONTAS (INTERVALO)"_s, {cbConta1, cbConta2});
    edFornecedor = finui::upperBox(60);
    grpFornecedor = group(u"FORNECEDOR"_s, {edFornecedor});
    cbEmpresa = new QComboBox;
    grpEmpresa = group(u"EMPRESA"_s, {cbEmpresa});
    cbCaixa = new QComboBox;
    grpCaixa = group(u"CAIXA"_s, {cbCaixa});
    edDocPagto = finui::upperBox(30);
    grpDocPagto = group(u"DOC. DE PAGAMENTO"_s, {edDocPagto});
    cbTipCob = new QComboBox;
    grpTipCob = group(u"TIPO COBRANÇA"_s, {cbTipCob});
    edDocNota = finui::upperBox(12);
    grpDocNota = group(u"DOCUMENTO"_s, {edDocNota});
    auto* buttons = new QHBoxLayout;
    btnOK = button(u"OK"_s);
    btnCancel = button(u"Cancel"_s);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFiltroContasPagar::ok);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_rules.OpenLists();
    finui::fill(cbConta1, m_rules.accounts(), u"Conta"_s, u"Nome"_s);
    finui::fill(cbConta2, m_rules.accounts(), u"Conta"_s, u"Nome"_s);
    finui::fill(cbEmpresa, m_rules.companies(), u"codemp"_s, u"Nome"_s);
    finui::fill(cbCaixa, m_rules.cashAccounts(), u"Codcaixa"_s, u"Nome"_s);
    cbTipCob->addItem(QString());
    cbTipCob->addItems(m_rules.chargeTypes());
    payables::PayablesFilter::Boxes b;
    payables::PayablesFilter::Values v;
    m_rules.Initial(b, v);
    const QList<std::pair<QCheckBox*, bool>> ticks{
        {ckVenc, b.dueDate},     {ckPag, b.paymentDate},          {ckEmis, b.issueDate},          {ckFornecedor, b.supplier},
        {ckEmpresa, b.company},  {ckPagas, b.paid},               {ckAPagar, b.open},             {ckConta, b.account},
        {ckCaixa, b.cash},       {ckDocPagto, b.paymentDocument}, {ckContabil, b.bookkeeping},    {ckNaoContabil, b.nonBookkeeping},
        {ckTpCob, b.chargeType}, {ckDocNota, b.invoiceDocument},  {ckAutorizado, b.authorised}};
    for (const auto& [box, on] : ticks)
        box->setChecked(on);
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

    for (QCheckBox* box : {ckVenc, ckPag, ckEmis})
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) { dateTicked(box, on); });
    const QList<std::pair<QCheckBox*, QCheckBox*>> exclusive{{ckPagas, ckAPagar}, {ckContabil, ckNaoContabil}};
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
    connect(ckConta, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_rules.AccountUnticked();
            finui::setKey(cbConta1, u"0"_s);
            finui::setKey(cbConta2, QString());
        }
        enableGroups();
    });
    for (auto [box, edit] : {std::pair{ckFornecedor, edFornecedor}, {ckDocPagto, edDocPagto}, {ckDocNota, edDocNota}})
        connect(box, &QCheckBox::toggled, this, [this, edit](bool on) {
            if (!on)
                edit->clear();
            enableGroups();
        });
    for (auto [box, combo] : {std::pair{ckEmpresa, cbEmpresa}, {ckCaixa, cbCaixa}, {ckTpCob, cbTipCob}})
        connect(box, &QCheckBox::toggled, this, [this, combo](bool) {
            combo->setCurrentIndex(0);
            enableGroups();
        });
    for (QLineEdit* box : {edDtIni, edDtFim})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (!finance::DateOfText(finui::dateText(box), m_rules.monthFirst()).isValid()) {
                prompts::warning(u"Data Inválida!!!"_s, finance::Caption());
                box->setFocus();
            }
        });
    formkeys::EnterMovesOn(this);
}

void TfrmFiltroContasPagar::enableGroups()
{
    grpContas->setEnabled(ckConta->isChecked());
    grpFornecedor->setEnabled(ckFornecedor->isChecked());
    grpEmpresa->setEnabled(ckEmpresa->isChecked());
    grpCaixa->setEnabled(ckCaixa->isChecked());
    grpDocPagto->setEnabled(ckDocPagto->isChecked());
    grpTipCob->setEnabled(ckTpCob->isChecked());
    grpDocNota->setEnabled(ckDocNota->isChecked());
}

void TfrmFiltroContasPagar::dateTicked(QCheckBox* box, bool on)
{
    if (on) {
        for (QCheckBox* other : {ckVenc, ckPag, ckEmis})
            if (other != box) {
                const QSignalBlocker block(other);
                other->setChecked(false);
            }
        grpPeriodo->setEnabled(true);
        edDtIni->setText(payables::Criteria::instance().periodStart);
        edDtFim->setText(payables::Criteria::instance().periodEnd);
    } else if (!ckVenc->isChecked() && !ckPag->isChecked() && !ckEmis->isChecked()) {
        grpPeriodo->setEnabled(false);
        edDtIni->setText(payables::PayablesFilter::OpenStart());
        edDtFim->setText(m_rules.OpenEnd());
    }
}

void TfrmFiltroContasPagar::ok()
{
    payables::PayablesFilter::Boxes b;
    b.dueDate = ckVenc->isChecked();
    b.paymentDate = ckPag->isChecked();
    b.issueDate = ckEmis->isChecked();
    b.supplier = ckFornecedor->isChecked();
    b.company = ckEmpresa->isChecked();
    b.paid = ckPagas->isChecked();
    b.open = ckAPagar->isChecked();
    b.account = ckConta->isChecked();
    b.cash = ckCaixa->isChecked();
    b.paymentDocument = ckDocPagto->isChecked();
    b.bookkeeping = ckContabil->isChecked();
    b.nonBookkeeping = ckNaoContabil->isChecked();
    b.chargeType = ckTpCob->isChecked();
    b.invoiceDocument = ckDocNota->isChecked();
    b.authorised = ckAutorizado->isChecked();
    payables::PayablesFilter::Values v;
    v.periodStart = finui::dateText(edDtIni);
    v.periodEnd = finui::dateText(edDtFim);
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
    setObjectName(u"frmPesquisaContasPagar"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(payables::PayablesSearch::Heading()));
    auto* fields = new QHBoxLayout;
    edNota = finui::upperBox();
    edTitulo = finui::upperBox();
    edVencimento = finui::dateBox();
    edFornecedor = finui::upperBox();
    edLoja = finui::upperBox(4);
    for (auto [caption, box] : {std::pair{u"Nota Fiscal"_s, edNota}, {u"Título"_s, edTitulo}, {u"Vencimento"_s, edVencimento},
                                {u"Fornecedor"_s, edFornecedor}, {u"Loja"_s, edLoja}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        column->addWidget(box);
        fields->addLayout(column);
        box->installEventFilter(this);
    }
    layout->addLayout(fields);
    grdPesquisa = new QTableWidget(0, 6);
    grdPesquisa->setHorizontalHeaderLabels({u"NOTA"_s, u"TÍTULO"_s, u"FORNECEDOR"_s, u"VENC."_s, u"VALOR"_s, u"DT.PAG."_s});
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesquisa->installEventFilter(this);
    layout->addWidget(grdPesquisa, 1);
    resize(760, 420);
}

void TfrmPesquisaContasPagar::search()
{
    m_rules.Search(edNota->text(), edTitulo->text(), edFornecedor->text(), edLoja->text());
    const QList<QSqlRecord>& rows = m_rules.rows();
    grdPesquisa->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        grdPesquisa->setItem(r, 0, cell(row.value(u"notfis"_s).toString()));
        grdPesquisa->setItem(r, 1, cell(row.value(u"numdpl"_s).toString()));
        grdPesquisa->setItem(r, 2, cell(row.value(u"razsoc"_s).toString()));
        grdPesquisa->setItem(r, 3, cell(finance::ShortDate(row.value(u"dtavct"_s))));
        grdPesquisa->setItem(r, 4, cell(money(row.value(u"vlrtit"_s)), true));
        grdPesquisa->setItem(r, 5, cell(finance::ShortDate(row.value(u"dtapag"_s))));
    }
    if (!rows.isEmpty())
        grdPesquisa->setCurrentCell(0, 0);
    grdPesquisa->setFocus();
}

bool TfrmPesquisaContasPagar::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = isKey(e, Qt::Key_Return) || isKey(e, Qt::Key_Enter);
    if (enter && watched == edVencimento) {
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
    if (watched == grdPesquisa && enter) {
        if (m_rules.Choose(grdPesquisa->currentRow(), m_list))
            accept();
        else
            reject();
        return true;
    }
    if (watched == grdPesquisa && isKey(e, Qt::Key_Escape)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the payment history

TfrmHistoricoPagto::TfrmHistoricoPagto(TdmFinanceiro& finance, int payable, int instalment, QWidget* parent)
    : QDialog(parent), m_finance(finance), m_payable(payable), m_instalment(instalment)
{
    setObjectName(u"frmHistoricoPagto"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"PAGAMENTOS"_s));
    grdPagtos = new QTableWidget(0, 6);
    grdPagtos->setHorizontalHeaderLabels({u"Caixa"_s, u"Lancto."_s, u"Data"_s, u"Descrição"_s, u"Pagto."_s, u"Valor"_s});
    grdPagtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPagtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPagtos->installEventFilter(this);
    layout->addWidget(grdPagtos);
    resize(760, 360);
}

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
        grdPagtos->setItem(r, 5, cell(money(row.value(u"VlrOperacao"_s)), true));
    }
    grdPagtos->setFocus();
}

bool TfrmHistoricoPagto::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdPagtos && isKey(e, Qt::Key_Escape)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the forecast period

TfrmPrevisaoDespesas::TfrmPrevisaoDespesas(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmPrevisaoDespesas"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"PROVISÃO DE\nDESPESAS"_s));
    auto* period = new QGroupBox(u"PERÍODO"_s);
    auto* pl = new QFormLayout(period);
    edMI = new QLineEdit;
    edMF = new QLineEdit;
    for (QLineEdit* box : {edMI, edMF})
        box->setInputMask(u"99/0000;_"_s);
    pl->addRow(u"Mês Inicial"_s, edMI);
    pl->addRow(u"Mês Final"_s, edMF);
    layout->addWidget(period);
    auto* buttons = new QHBoxLayout;
    btnSalvar = button(u"SALVAR"_s);
    btnCancelar = button(u"CANCELAR"_s);
    btnSalvar->setEnabled(false);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edMI, &QLineEdit::editingFinished, this, [this] {
        if (!leaveInitial())
            edMI->setFocus();
    });
    connect(edMF, &QLineEdit::editingFinished, this, [this] {
        if (!leaveFinal())
            edMF->setFocus();
    });
    formkeys::EnterMovesOn(this);
    edMI->setFocus();
}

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

bool TfrmPrevisaoDespesas::leaveFinal()
{
    const auto m = payables::ForecastMonthOf(edMF->text());
    if (!m) {
        prompts::error(u"Mês Final Inválido !!!"_s, finance::Caption());
        return false;
    }
    if (!leaveInitial())
        return false;
    if (m->year < m_from.year) {
        prompts::error(u"Ano Final Menos que Ano Inicial !!!"_s, finance::Caption());
        return false;
    }
    m_to = *m;
    btnSalvar->setEnabled(true);
    return true;
}

// ====================================================================== the settlement

Tfrmdtcontpag::Tfrmdtcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows,
                             QSqlRecord current, bool receivableDateEditable, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance, std::move(session), std::move(rows), std::move(current))
    , m_receivableDateEditable(receivableDateEditable)
{
    setObjectName(u"frmdtcontpag"_s);
    setWindowTitle(finance::Caption());
    const bool us = m_nucleo.parametro().GetGeralPadraoConfigWin();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(settlement::SettlementDialog::Heading()));
    auto* grid = new QGridLayout;
    edtData = finui::dateBox();
    lblAtraso = new QLabel;
    edtTxJurosMes = finui::amountBox(us);
    edtVlrJurosDia = finui::amountBox(us);
    lblOriginal = new QLabel;
    edtVlrJurosTotal = finui::amountBox(us);
    edtVlrJurosTotal->setReadOnly(true);
    edtVlrCartorio = finui::amountBox(us);
    edtVlrDesconto = finui::amountBox(us);
    lblTotal = new QLabel;
    cbCaixa = new QComboBox;
    cbPag = new QComboBox;
    edtVlrPago = finui::amountBox(us);
    edtDoc1 = finui::upperBox(20);
    mmoObservacao = new QPlainTextEdit;
    mmoObservacao->setMaximumHeight(60);
    lblDiferenca = new QLabel;
    const QList<std::pair<QString, QWidget*>> cells{
        {u"DATA"_s, edtData},           {u"ATRASO"_s, lblAtraso},      {u"MÊS(%)"_s, edtTxJurosMes},       {u"DIARIO(R$)"_s, edtVlrJurosDia},
        {u"ABERTO"_s, lblOriginal},     {u"JUROS"_s, edtVlrJurosTotal}, {u"CARTÓRIO"_s, edtVlrCartorio},    {u"DESCONTO"_s, edtVlrDesconto},
        {u"TOTAL"_s, lblTotal},         {u"CAIXA"_s, cbCaixa},         {u"PAGAMENTO"_s, cbPag},            {u"VALOR PAGO"_s, edtVlrPago},
        {u"DOCUMENTO"_s, edtDoc1},      {u"OBSERVAÇÃO"_s, mmoObservacao}, {u"SALDO"_s, lblDiferenca}};
    for (int i = 0; i < cells.size(); ++i) {
        grid->addWidget(new QLabel(cells.at(i).first), i, 0);
        grid->addWidget(cells.at(i).second, i, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    cmdok = button(u"&OK"_s);
    cmdcancel = button(u"&CANCELAR"_s);
    cmdok->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    layout->addLayout(buttons);
    connect(cmdok, &QPushButton::clicked, this, &Tfrmdtcontpag::ok);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(edtData, &QLineEdit::editingFinished, this, [this] {
        if (!m_rules.LeaveDate(finui::dateText(edtData)))
            edtData->setFocus();
        showValues();
    });
    connect(edtTxJurosMes, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveRate(edtTxJurosMes->text());
        showValues();
    });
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
    edtVlrPago->installEventFilter(this);
    connect(edtVlrPago, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.LeavePaid(edtVlrPago->text()))
            cmdok->setEnabled(true);
        else
            edtVlrPago->setFocus();
        showValues();
    });
    connect(cbCaixa, &QComboBox::activated, this, [this] { m_rules.LeaveCashAccount(finui::keyOf(cbCaixa)); });
    connect(cbPag, &QComboBox::activated, this, [this] {
        QString obs = mmoObservacao->toPlainText();
        if (m_rules.LeavePaymentForm(finui::keyOf(cbPag), obs))
            mmoObservacao->setPlainText(obs);
    });
    formkeys::EnterMovesOn(this);
}

void Tfrmdtcontpag::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    m_rules.Open(today, m_receivableDateEditable);
    finui::fill(cbCaixa, m_rules.cashAccounts(), u"Codcaixa"_s, u"Nomcaixa"_s);
    finui::fill(cbPag, m_rules.paymentForms(), u"Codope"_s, u"Descricao"_s);
    finui::setKey(cbCaixa, m_rules.presetCashAccount());
    finui::setKey(cbPag, m_rules.presetPaymentForm());
    edtData->setText(finance::DateText(m_rules.date(), m_nucleo.parametro().GetGeralPadraoConfigWin()));
    edtData->setReadOnly(!m_rules.dateEditable());
    edtTxJurosMes->setEnabled(m_rules.mode() == 2);
    showValues();
    edtData->setFocus();
}

void Tfrmdtcontpag::showValues()
{
    lblAtraso->setText(QString::number(m_rules.daysLate()));
    edtTxJurosMes->setText(finance::AmountText(m_rules.rate()));
    edtVlrJurosDia->setText(finance::AmountText(m_rules.daily()));
    lblOriginal->setText(finance::AmountText(m_rules.open()));
    edtVlrJurosTotal->setText(finance::AmountText(m_rules.totalInterest()));
    edtVlrCartorio->setText(finance::AmountText(m_rules.notary()));
    edtVlrDesconto->setText(finance::AmountText(m_rules.discount()));
    lblTotal->setText(m_rules.total().format(u"###,###,##0.00"));
    lblDiferenca->setText(m_rules.difference().format(u"###,###,##0.00"));
    edtVlrPago->setText(finance::AmountText(m_rules.paid()));
}

bool Tfrmdtcontpag::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtVlrPago && e->type() == QEvent::FocusIn) {
        edtVlrPago->setText(finance::AmountText(m_rules.EnterPaid()));
        edtVlrPago->selectAll();
    }
    return QDialog::eventFilter(watched, e);
}

void Tfrmdtcontpag::ok()
{
    cmdok->setEnabled(false);
    if (m_rules.Confirm(finui::keyOf(cbCaixa), finui::keyOf(cbPag), edtDoc1->text(), mmoObservacao->toPlainText().left(50))) {
        accept();
        return;
    }
    cmdok->setEnabled(true);
    if (!m_rules.paid().isPositive())
        edtVlrPago->setFocus();
}
