/*
 * Builds four dialogs that ask for a period and, except for deliveries, a kind of report and a
 * person, then preview a commission report. The helpers at the top create the shared widgets,
 * parse the dates and show the finished layout. Each Ok handler follows one path: check the input,
 * open a query on the dialog's data object, read its rows, turn them into a layout, set the labels
 * and preview it. The rows belong to the last query opened, so they are read only after the Open
 * call. Radio ids and the blank first entry of each combo steer the choices along the way.
 */
#include "backoffice/reports/commissions/ui/CommissionDialogs.h"

#include "backoffice/reports/commissions/CommissionLayouts.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using commissionlayouts::Rows;

namespace commissionsui {

// Parses the date strictly in the given pattern and returns an invalid QDate when the text does
// not fit, so callers must test isValid().
QDate typedDate(const QString& text, bool twoDigitYear)
{
    // Qt reads yy as a year of the 1900s by default: 15/03/24 first becomes 1924, and the step
    // below moves it to 2024. Four-digit years stay as typed.
    QDate d = QDate::fromString(text.trimmed(), twoDigitYear ? u"dd/MM/yy"_s : u"dd/MM/yyyy"_s);
    // two digits read as this century
    if (d.isValid() && twoDigitYear && d.year() < 2000)
        d = d.addYears(100);
    return d;
}

namespace {

const QString kInvalidDate = u"Data Inválida"_s;

// A radio group of the captions in a grid of `columns`; ids from 0.
QButtonGroup* radios(QWidget* owner, QVBoxLayout* into, const QString& title, const QStringList& captions, int columns,
                     QGroupBox** box = nullptr)
{
    auto* g = new QGroupBox(title, owner);
    auto* grid = new QGridLayout(g);
    auto* group = new QButtonGroup(owner);
    // The position in captions is both the button id and the grid cell: with 4 columns, id 5 lands
    // in row 1, column 1. Handlers compare these ids with literals, so reordering captions changes
    // which report runs.
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], g);
        group->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    // Nothing is checked here, so checkedId() is -1 until a caller or the user picks a button.
    into->addWidget(g);
    if (box)
        *box = g;
    return group;
}

// Returns an empty combo inside a titled box. The box is handed out only when asked for, so that a
// dialog can switch the whole group on and off.
QComboBox* lookup(QWidget* owner, QVBoxLayout* into, const QString& title, QGroupBox** box = nullptr)
{
    auto* g = new QGroupBox(title, owner);
    auto* l = new QHBoxLayout(g);
    auto* c = new QComboBox(g);
    l->addWidget(c);
    into->addWidget(g);
    if (box)
        *box = g;
    return c;
}

// Rebuilds the list with the name as text and the code as item data. Refilling drops the earlier
// choice, because the index goes back to 0.
void fillLookup(QComboBox* c, const QList<QPair<QString, QString>>& items)
{
    c->clear();
    // Row 0 is blank with an empty code and stands for no choice. The Ok handlers test for that
    // empty code, and choose() falls back to this row.
    c->addItem(QString(), QString());
    for (const auto& [code, name] : items)
        c->addItem(name, code);
    c->setCurrentIndex(0);
}

void choose(QComboBox* c, const QString& code)
{
    // findData gives -1 for a code that is not in the list. Index -1 would leave the combo without
    // a current item, so the blank row is selected instead.
    const int i = c->findData(code);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// Both fields start at today's date. The mask and the format must describe the same pattern, and
// typedDate() must be called with the matching year width, or the prefilled text would not parse.
QPair<QLineEdit*, QLineEdit*> dates(QWidget* owner, QVBoxLayout* into, const QString& mask, const QString& format)
{
    auto* g = new QGroupBox(u"Período"_s, owner);
    auto* l = new QHBoxLayout(g);
    auto* a = new QLineEdit(g);
    auto* b = new QLineEdit(g);
    for (QLineEdit* e : {a, b}) {
        e->setInputMask(mask);
        e->setText(QDate::currentDate().toString(format));
    }
    l->addWidget(new QLabel(u"Data Inicial"_s, g));
    l->addWidget(a);
    l->addWidget(new QLabel(u"Data Final"_s, g));
    l->addWidget(b);
    into->addWidget(g);
    return {a, b};
}

// Only the close button is wired here, to reject(). Each dialog connects the returned Ok button to
// its own handler.
QPair<QPushButton*, QPushButton*> buttons(QDialog* owner, QVBoxLayout* into)
{
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(u"&Ok"_s, owner);
    auto* close = new QPushButton(u"&Fechar"_s, owner);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(close);
    into->addLayout(h);
    QObject::connect(close, &QPushButton::clicked, owner, &QDialog::reject);
    return {ok, close};
}

// Fills from and to from the two fields and shows one error if either fails to parse. Both outputs
// are written even then, so a caller must stop on false.
bool datesValid(QLineEdit* a, QLineEdit* b, QDate& from, QDate& to, bool twoDigitYear = false)
{
    from = typedDate(a->text(), twoDigitYear);
    to = typedDate(b->text(), twoDigitYear);
    if (from.isValid() && to.isValid())
        return true;
    prompts::error(kInvalidDate, u"Erro"_s);
    return false;
}

// The company, the period and the preview of a filled layout.
void showLayout(report::Layout& l, const QString& company)
{
    // The label has to be set before Preview, which takes the layout as it stands at that moment.
    commissionlayouts::setLabel(l, u"qrlblEmpresa"_s, company);
    if (!commissionlayouts::Preview(l))
        prompts::warning(u"Não foi possível abrir a visualização da impressão."_s);
}

} // namespace

// ---------------------------------------------------------------- sellers

TfrmDlgComissao::TfrmDlgComissao(TNucleo& nucleo, const QString& company, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_company(company), m_data(nucleo), m_venda(nucleo)
{
    setWindowTitle(u"COMISSÃO DE VENDEDORES"_s);
    auto* v = new QVBoxLayout(this);
    // No commission kind is checked at the start, while the report type below starts as analytic
    // with the seller box enabled.
    rgComissao = radios(this, v, u"Comissão por"_s,
                        {u"&Pagamento"_s, u"&Departamento"_s, u"Prod&uto"_s, u"&Cliente"_s, u"&Vendedor"_s, u"&Recebimento"_s,
                         u"P&edido"_s, u"&Liquidação"_s},
                        4);
    rgTipo = radios(this, v, u"Tipo do Relatório"_s, {u"&Analítico"_s, u"&Sintético"_s}, 2);
    rgTipo->button(0)->setChecked(true);
    cbvend = lookup(this, v, u"Vendedor"_s, &gbVendedor);
    fillLookup(cbvend, m_data.EmployeesOfRoles({u"VENDEDOR"_s, u"BALCONISTA"_s, u"ATENDENTE"_s}));
    std::tie(mdti, mdtf) = dates(this, v, u"00/00/0000;_"_s, u"dd/MM/yyyy"_s);
    std::tie(cmdok, cmdcancel) = buttons(this, v);
    connect(cmdok, &QPushButton::clicked, this, &TfrmDlgComissao::cmdokClick);
    connect(rgComissao, &QButtonGroup::idClicked, this, &TfrmDlgComissao::rgComissaoClick);
    connect(rgTipo, &QButtonGroup::idClicked, this, &TfrmDlgComissao::rgTipoClick);
    formkeys::EnterMovesOn(this);
}

void TfrmDlgComissao::chooseSeller(const QString& code)
{
    choose(cbvend, code);
}

// Kinds 0 and 2 exist only as analytic reports, so they force type 0 and lock the type buttons.
// Any other kind unlocks them and falls back to type 1: picking kind 5 selects synthetic, and the
// user may then switch to analytic.
void TfrmDlgComissao::rgComissaoClick(int kind)
{
    // Has no effect after a real click, but keeps the group in step when the method is called
    // directly.
    rgComissao->button(kind)->setChecked(true);
    const bool analyticOnly = kind == 0 || kind == 2;
    const int type = analyticOnly ? 0 : 1;
    rgTipo->button(type)->setChecked(true);
    for (QAbstractButton* b : rgTipo->buttons())
        b->setEnabled(!analyticOnly);
    // setChecked() does not emit idClicked, so the type handler must be called by hand to update
    // the seller box.
    rgTipoClick(type);
}

void TfrmDlgComissao::rgTipoClick(int type)
{
    rgTipo->button(type)->setChecked(true);
    // Disabling the box does not clear the combo. A seller picked earlier is still returned by
    // currentData() in a synthetic run, which is why cmdokClick() passes an empty seller in those
    // cases.
    gbVendedor->setEnabled(type == 0);
}

void TfrmDlgComissao::cmdokClick()
{
    QDate from, to;
    if (!datesValid(mdti, mdtf, from, to))
        return;
    const int kind = rgComissao->checkedId();
    const bool analytic = rgTipo->checkedId() == 0;
    const QString seller = cbvend->currentData().toString();
    // A synthetic report needs no seller. In the analytic state the seller is demanded even before
    // a kind is chosen.
    if (seller.isEmpty() && (kind == 0 || kind == 2 || analytic)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"Você precisa selecionar um Vendedor."_s);
        cbvend->setFocus();
        return;
    }
    // checkedId() is -1 while no kind is picked; the run ends here without a message.
    if (kind < 0)
        return;
    // The m_venda queries take the period as typed text, while the m_data queries take the parsed
    // dates. The same text later fills the report labels.
    const QString di = mdti->text(), df = mdtf->text();
    RowSet rows;
    QList<commissions::Rate> rates;
    {
        // The wait notice lives only inside this block, so it is gone before a message or the
        // preview appears. That is why rows and rates are declared outside.
        prompts::WaitNotice wait;
        switch (kind) {
        case 0:
            m_venda.OpenSellerCommissionByPaymentForm(seller, di, df);
            rows = m_venda.qrRelComissaoPag();
            break;
        case 1:
            if (analytic) {
                m_venda.OpenSellerCommissionByDepartment(seller, di, df);
                rows = m_venda.qrRelComissaoDepartamento();
            } else {
                m_venda.OpenDepartmentCommissionSummary(di, df);
                rows = m_venda.qrRelComissaoDeptoGeral();
                // A null rate still adds an empty entry, keeping the later rates in their
                // positions: 5, null, 3 gives three entries with 3 at index 2. Skipping it would
                // shift the headings built from this list.
                for (const QSqlRecord& r : m_venda.qrComissaoDeptoGeral().rows)
                    rates << (r.value(0).isNull() ? commissions::Rate() : commissions::Rate(Money::fromDb(r.value(0))));
            }
            break;
        case 2:
            m_data.OpenProductCommission(seller, from, to);
            rows = m_data.rows();
            break;
        case 3:
        case 4:
            // An empty seller asks for the general matrix. The rates come from the same m_data
            // query as the rows and become the column headings.
            if (kind == 3)
                m_data.OpenCustomerCommissionMatrix(analytic ? seller : QString(), from, to);
            else
                m_data.OpenSellerCommissionMatrix(analytic ? seller : QString(), from, to);
            rows = m_data.rows();
            rates = m_data.rates();
            break;
        case 5:
        case 7:
            // The seller cannot be empty in the analytic branch, since the check above has already
            // returned.
            if (analytic)
                m_data.OpenReceiptCommission(seller, from, to);
            else
                m_data.OpenCreditorReceiptCommission(from, to);
            rows = m_data.rows();
            break;
        case 6:
            m_data.OpenOrderCommission(analytic ? seller : QString(), from, to);
            rows = m_data.rows();
            break;
        default:
            return;
        }
    }
    if (rows.isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, u"NÃO EXISTEM VENDAS REGISTRADAS PARA ESTE PERÍODO"_s);
        return;
    }
    const Rows set(rows);
    const QString sellerName = cbvend->currentText();
    const QString first = analytic ? sellerName : u"COLABORADOR"_s;
    QStringList headings;
    // Six headings are built whatever the number of rates; only the Matrix layouts use them.
    for (int i = 0; i < 6; ++i)
        headings << commissions::RateHeading(rates, i);
    using namespace commissionlayouts;
    // The lambda is called at once so that l is initialised directly from the chosen branch. The
    // choice by kind and type must mirror the query switch above, because each layout reads the
    // rows of its own query.
    report::Layout l = [&] {
        switch (kind) {
        case 0:
            return PaymentForm(set);
        case 1:
            return analytic ? Department(set) : Matrix(set, MatrixKind::DepartmentGeneral, u"COLABORADOR"_s, headings);
        case 2:
            return Product(set);
        case 3:
            return Matrix(set, analytic ? MatrixKind::CustomerAnalytic : MatrixKind::CustomerGeneral, first, headings);
        case 4:
            return Matrix(set, analytic ? MatrixKind::SellerAnalytic : MatrixKind::SellerGeneral, first, headings);
        case 6:
            return RateTotal(set, analytic ? RateTotalKind::OrderAnalytic : RateTotalKind::OrderSynthetic, first);
        // Kinds 5 and 7 arrive here; the query switch has already returned for any unknown kind.
        default:
            return RateTotal(set, analytic ? RateTotalKind::ReceiptAnalytic : RateTotalKind::ReceiptSynthetic, first);
        }
    }();
    // The layouts carry different label names. PaymentForm, Product and the analytic Department
    // get start, end and seller separately; the others get one period text, such as 01/03/2024 A
    // 31/03/2024, plus the seller when analytic.
    if (kind == 0 || kind == 2 || (kind == 1 && analytic)) {
        setLabel(l, u"lbli"_s, di);
        setLabel(l, u"lblf"_s, df);
        setLabel(l, u"nomfun"_s, sellerName);
    } else {
        setLabel(l, u"lblPeriodo"_s, di + u" A "_s + df);
        if (analytic)
            setLabel(l, u"lblVendedor"_s, sellerName);
    }
    showLayout(l, m_company);
}

// ---------------------------------------------------------------- managers, collectors, sellers

TfrmDlgComissaoCobrador::TfrmDlgComissaoCobrador(TNucleo& nucleo, const QString& company, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_company(company), m_data(nucleo)
{
    setWindowTitle(u"COMISSÃO"_s);
    auto* v = new QVBoxLayout(this);
    rgTipoFunc = radios(this, v, QString(), {u"Gerente"_s, u"Cobrador"_s, u"Vendedor"_s}, 3);
    rgTipoComissao = radios(this, v, u"Comissão por:"_s, {u"Liquidez"_s, u"Venda"_s}, 2, &gbTipoComissao);
    rgTipoRelatorio = radios(this, v, u"Tipo do Relatório"_s, {u"&Analítico"_s, u"&Sintético"_s}, 2);
    rgTipoFunc->button(0)->setChecked(true);
    rgTipoComissao->button(0)->setChecked(true);
    rgTipoRelatorio->button(0)->setChecked(true);
    cmbFunc = lookup(this, v, u"Funcionário"_s);
    cbLojas = lookup(this, v, u"Loja"_s);
    fillLookup(cbLojas, m_data.Companies());
    std::tie(mdti, mdtf) = dates(this, v, u"00/00/0000;_"_s, u"dd/MM/yyyy"_s);
    std::tie(cmdok, cmdcancel) = buttons(this, v);
    connect(cmdok, &QPushButton::clicked, this, &TfrmDlgComissaoCobrador::cmdokClick);
    connect(rgTipoFunc, &QButtonGroup::idClicked, this, &TfrmDlgComissaoCobrador::rgTipoFuncClick);
    for (QComboBox* c : {cmbFunc, cbLojas})
        c->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    // The initial setChecked(true) does not trigger the handler, so this call loads the first
    // employee list and sets the commission group.
    rgTipoFuncClick(0);
}

// Reloads the employees for the chosen role, which clears the current employee. A code must
// therefore be chosen after the role. kind indexes roles and has to be 0, 1 or 2.
void TfrmDlgComissaoCobrador::rgTipoFuncClick(int kind)
{
    rgTipoFunc->button(kind)->setChecked(true);
    static const QList<QStringList> roles{{u"GERENTE"_s}, {u"COBRADOR"_s}, {u"VENDEDOR"_s, u"BALCONISTA"_s, u"ATENDENTE"_s}};
    fillLookup(cmbFunc, m_data.EmployeesOfRoles(roles[kind]));
    // collectors earn on liquidity only
    if (kind == 1)
        rgTipoComissao->button(0)->setChecked(true);
    gbTipoComissao->setEnabled(kind != 1);
}

// Searches only the list of the current role; a code from another role selects the blank row,
// which cmdokClick() treats as no particular employee.
void TfrmDlgComissaoCobrador::chooseEmployee(const QString& code)
{
    choose(cmbFunc, code);
}

void TfrmDlgComissaoCobrador::chooseStore(const QString& company)
{
    choose(cbLojas, company);
}

// Escape on either combo clears its choice instead of closing the dialog. Returning true stops the
// key there; passed on, it would reach QDialog, which rejects on Escape.
bool TfrmDlgComissaoCobrador::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == cmbFunc || watched == cbLojas)) {
        static_cast<QComboBox*>(watched)->setCurrentIndex(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDlgComissaoCobrador::cmdokClick()
{
    QDate from, to;
    if (!datesValid(mdti, mdtf, from, to))
        return;
    // Employee and store are both optional: a blank choice is passed as "%%" instead of an empty
    // code, so no prompt is needed.
    const QString code = cmbFunc->currentData().toString().isEmpty() ? u"%%"_s : cmbFunc->currentData().toString();
    const QString store = cbLojas->currentData().toString().isEmpty() ? u"%%"_s : cbLojas->currentData().toString();
    const int kind = rgTipoFunc->checkedId();
    // Collectors are excluded here as well, so the result does not depend on the state of the
    // disabled group.
    const bool sale = kind != 1 && rgTipoComissao->checkedId() == 1;
    using commissionlayouts::Employee;
    // Each branch below sets the layout together with its query, so the columns printed match the
    // rows fetched.
    Employee layout;
    int count = 0;
    {
        prompts::WaitNotice wait;
        if (kind == 0) {
            count = sale ? m_data.OpenManagerSaleCommission(code, store, from, to) : m_data.OpenManagerReceiptCommission(code, store, from, to);
            layout = sale ? Employee::ManagerSale : Employee::Manager;
        } else if (kind == 1) {
            count = m_data.OpenCollectorCommission(code, store, from, to);
            layout = Employee::Collector;
        } else {
            count = sale ? m_data.OpenSellerSaleCommission(code, store, from, to) : m_data.OpenSellerReceiptCommission(code, store, from, to);
            layout = sale ? Employee::SellerSale : Employee::Seller;
        }
    }
    // The Open calls return a count, and zero ends the run before any layout is built.
    if (count == 0) {
        prompts::cancelBox(Prompt::Icon::Warning, u"NÃO EXISTEM REGISTROS PARA ESTE PERÍODO"_s);
        return;
    }
    const Rows set(m_data.rows());
    report::Layout l = rgTipoRelatorio->checkedId() == 0 ? commissionlayouts::EmployeeAnalytic(set, layout)
                                                         : commissionlayouts::EmployeeSynthetic(set, layout);
    commissionlayouts::setLabel(l, u"lblPeriodo"_s, u"PERÍODO: "_s + mdti->text() + u" A "_s + mdtf->text());
    showLayout(l, m_company);
}

// ---------------------------------------------------------------- executors

TfrmDlgComissaoExecutor::TfrmDlgComissaoExecutor(TNucleo& nucleo, const QString& company, QWidget* parent)
    : QDialog(parent), m_company(company), m_data(nucleo)
{
    setWindowTitle(u"COMISSÃO DE EXECUTOR"_s);
    auto* v = new QVBoxLayout(this);
    // The ids run the other way round from the other dialogs: 0 is synthetic and 1 is analytic.
    rgTipo = radios(this, v, u"Tipo do Relatório"_s, {u"&Sintético"_s, u"&Analítico"_s}, 2);
    rgTipo->button(0)->setChecked(true);
    cbvend = lookup(this, v, u"Executor"_s, &gbVendedor);
    fillLookup(cbvend, m_data.EmployeesOfRoles({u"EXECUTOR"_s, u"MECANICO"_s, u"ALINHADOR"_s}));
    // Matches the synthetic type checked above, since setChecked() does not run rgTipoClick().
    gbVendedor->setEnabled(false);
    std::tie(mdti, mdtf) = dates(this, v, u"00/00/0000;_"_s, u"dd/MM/yyyy"_s);
    std::tie(cmdok, cmdcancel) = buttons(this, v);
    connect(cmdok, &QPushButton::clicked, this, &TfrmDlgComissaoExecutor::cmdokClick);
    connect(rgTipo, &QButtonGroup::idClicked, this, &TfrmDlgComissaoExecutor::rgTipoClick);
    formkeys::EnterMovesOn(this);
}

void TfrmDlgComissaoExecutor::rgTipoClick(int type)
{
    rgTipo->button(type)->setChecked(true);
    gbVendedor->setEnabled(type == 1);
}

void TfrmDlgComissaoExecutor::chooseExecutor(const QString& code)
{
    choose(cbvend, code);
}

void TfrmDlgComissaoExecutor::cmdokClick()
{
    QDate from, to;
    if (!datesValid(mdti, mdtf, from, to))
        return;
    const bool analytic = rgTipo->checkedId() == 1;
    const QString executor = cbvend->currentData().toString();
    // Only the analytic report is for one executor; a synthetic run ignores whatever the disabled
    // combo still holds.
    if (analytic && executor.isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, u"Você precisa selecionar um Executor."_s);
        cbvend->setFocus();
        return;
    }
    {
        prompts::WaitNotice wait;
        if (analytic)
            m_data.OpenExecutorServices(executor, from, to);
        else
            m_data.OpenExecutorCommission(from, to);
    }
    // an empty period previews an empty report
    const Rows set(m_data.rows());
    report::Layout l = analytic ? commissionlayouts::Executor(set) : commissionlayouts::ExecutorGeneral(set);
    const QString span = mdti->text() + u" A "_s + mdtf->text();
    // The analytic heading puts the name first, as in NAME - PERÍODO: 01/03/2024 A 31/03/2024; the
    // general one shows just the span.
    commissionlayouts::setLabel(l, u"lblPeriodo"_s, analytic ? cbvend->currentText() + u" - PERÍODO: "_s + span : span);
    showLayout(l, m_company);
}

// ---------------------------------------------------------------- deliverers

TfrmdlgComissaoEntregas::TfrmdlgComissaoEntregas(TNucleo& nucleo, const QString& company, QWidget* parent)
    : QDialog(parent), m_company(company), m_data(nucleo)
{
    setWindowTitle(u"COMISSÃO DE ENTREGAS"_s);
    auto* v = new QVBoxLayout(this);
    // This dialog uses two-digit years, so its handler must pass true to datesValid().
    std::tie(mdti, mdtf) = dates(this, v, u"99/99/00;_"_s, u"dd/MM/yy"_s);
    std::tie(cmdok, cmdcancel) = buttons(this, v);
    connect(cmdok, &QPushButton::clicked, this, &TfrmdlgComissaoEntregas::cmdokClick);
    formkeys::EnterMovesOn(this);
}

void TfrmdlgComissaoEntregas::cmdokClick()
{
    // the button is off for the run; pressed from the keyboard it keeps the
    // focus, so an Enter after the preview runs it again and never reaches
    // "&Fechar"
    const bool focused = cmdok->hasFocus();
    // Disabling a focused widget takes its focus away, so the focus has to be read before this
    // line.
    cmdok->setEnabled(false);
    QDate from, to;
    if (datesValid(mdti, mdtf, from, to, true)) {
        m_data.OpenDeliveryCommission(from, to);
        const Rows set(m_data.rows());
        report::Layout l = commissionlayouts::Delivery(set);
        // The labels repeat the two-digit text as typed, while the query receives the full dates.
        commissionlayouts::setLabel(l, u"lbli"_s, mdti->text());
        commissionlayouts::setLabel(l, u"lblf"_s, mdtf->text());
        showLayout(l, m_company);
    }
    // Runs after invalid dates too, so the button comes back on either path. It must precede
    // setFocus(), because a disabled widget cannot take the focus.
    cmdok->setEnabled(true);
    if (focused)
        cmdok->setFocus();
}

} // namespace commissionsui
