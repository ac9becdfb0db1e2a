/*
 * Three Qt dialogs that close sales by payment kind, bill agreement customers, and record and post
 * ICMS notifications. Each owns its own TdmFinanceiro and a rules object built on it; the dialogs
 * lay out widgets, check typed dates and pass keys and texts to the rules, which hold the listed
 * rows, the totals and the decision on what is allowed. Control runs in one loop: Enter in the
 * last filter field, a button or a grid key calls a rules method, then showRows rebuilds the grid,
 * labels and enabled states from the rules. Grid row r shows row r of the rules' list, so row
 * numbers can be handed straight back to them. The billing dialog also opens the nota fiscal
 * window once billing succeeds.
 */
#include "backoffice/finance/ui/SalesSettlementWindows.h"

#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using salesettlement::Kind;

namespace {

// The switch has no default, so a compiler with switch warnings on can point out a Kind added
// without a name here. The empty return is reached only by a value outside the enumerators.
QString objectNameOf(Kind k)
{
    switch (k) {
    case Kind::Card: return u"frmFechaCartao"_s;
    case Kind::Cheque: return u"frmFechaCheque"_s;
    case Kind::StoreCredit: return u"frmFechaCred"_s;
    case Kind::Agreement: return u"frmFechaConv"_s;
    case Kind::Cash: return u"frmFechaDinheiro"_s;
    }
    return {};
}

// Gives the totals labels the same "R$ " prefix as the zero text they are created with.
QString real(Money m) { return u"R$ "_s + m.format(u"###,##0.00"); }

} // namespace

// m_rules is built with *m_finance, and members are initialised in declaration order, so the class
// must declare m_finance before m_rules. Destruction then runs in reverse and the rules go before
// the finance module they refer to.
TfrmFechaVendas::TfrmFechaVendas(TNucleo& nucleo, finance::Session session, Kind kind, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_rules(std::make_unique<salesettlement::SalesSettlement>(nucleo, *m_finance, std::move(session), kind))
{
    setObjectName(objectNameOf(kind));
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(salesettlement::SalesSettlement::Heading(kind)));
    auto* period = new QGroupBox(u"PERÍODO / EMPRESA"_s);
    auto* pg = new QGridLayout(period);
    cbemp = new QComboBox;
    cbemp->setObjectName(u"cbemp"_s);
    finui::fill(cbemp, m_rules->Companies(), u"Codemp"_s, u"Nomfan"_s);
    finui::setKey(cbemp, m_rules->OpeningCompany());
    DataI = finui::dateBox();
    DataI->setObjectName(u"DataI"_s);
    DataF = finui::dateBox();
    DataF->setObjectName(u"DataF"_s);
    // Today comes from the server rather than this machine's clock, and both ends of the period
    // start on it, so the first listing covers a single day unless the user widens it.
    const QString today = finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s);
    DataI->setText(today);
    DataF->setText(today);
    pg->addWidget(new QLabel(u"Empresa"_s), 0, 0);
    pg->addWidget(cbemp, 0, 1, 1, 3);
    pg->addWidget(new QLabel(u"Data Inicial"_s), 1, 0);
    pg->addWidget(DataI, 1, 1);
    pg->addWidget(new QLabel(u"Data Final"_s), 1, 2);
    pg->addWidget(DataF, 1, 3);
    layout->addWidget(period);
    // showRows walks the same Columns(kind) list to fill the cells, so titles and values stay
    // aligned as long as both take their order from there.
    QStringList titles;
    for (const salesettlement::Column& c : salesettlement::SalesSettlement::Columns(kind))
        titles << c.title;
    grid = finui::readOnlyGrid(titles);
    grid->setObjectName(u"grid"_s);
    // Only the agreement kind acts on selected rows in confirm, so only its grid keeps the
    // selection mode readOnlyGrid gave it; the others need no more than a current row.
    if (kind != Kind::Agreement)
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid, 1);
    auto* totals = new QHBoxLayout;
    lblBruto = new QLabel(u"R$ 0,00"_s);
    lblDesconto = new QLabel(u"R$ 0,00"_s);
    lblLiquido = new QLabel(u"R$ 0,00"_s);
    for (const auto& [caption, label] : {std::pair{u"BRUTO:"_s, lblBruto}, {u"DESCONTO:"_s, lblDesconto}, {u"LÍQUIDO:"_s, lblLiquido}}) {
        totals->addWidget(new QLabel(caption));
        totals->addWidget(label);
        totals->addSpacing(20);
    }
    totals->addStretch();
    btnFaturar = finui::button(salesettlement::SalesSettlement::ConfirmCaption(kind));
    btnFaturar->setObjectName(u"btnFaturar"_s);
    // Nothing is listed yet. showRows is the place that enables the button, according to
    // confirmEnabled.
    btnFaturar->setEnabled(false);
    auto* leave = finui::button(u"&Sair"_s);
    totals->addWidget(btnFaturar);
    totals->addWidget(leave);
    layout->addLayout(totals);
    connect(btnFaturar, &QPushButton::clicked, this, &TfrmFechaVendas::confirm);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sees keys before the box does: Enter in the final date runs the listing, and Esc
    // in the company box is caught for the card kind.
    DataF->installEventFilter(this);
    cbemp->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(820, 520);
    DataI->setFocus();
}

// Defined in this file so that the unique_ptr members are destroyed where their types are
// complete.
TfrmFechaVendas::~TfrmFechaVendas() = default;

// Returning true consumes the key. Without that, Enter could go on to the dialog's default button
// after the listing, and Esc could reach QDialog, which closes on it.
bool TfrmFechaVendas::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DataF && finui::isEnter(e)) {
        list();
        return true;
    }
    // Esc clears the company of the card screen
    if (watched == cbemp && m_rules->kind() == Kind::Card && finui::isKey(e, Qt::Key_Escape)) {
        cbemp->setCurrentIndex(0);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Both dates must be readable before the rules are asked; otherwise the grid keeps its present
// rows. Focus goes to the first bad box: with both unreadable it is DataI, with only the final
// date unreadable it is DataF.
void TfrmFechaVendas::list()
{
    // day first, as the boxes show the dates
    const QDate from = inputboxes::dateOf(DataI->text()), to = inputboxes::dateOf(DataF->text());
    if (!from.isValid() || !to.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        (from.isValid() ? DataF : DataI)->setFocus();
        return;
    }
    // When List returns false on the card screen and no company is chosen, the cursor is put in
    // the company box. showRows follows whatever List returned, so the grid shows the rows the
    // rules now hold.
    if (!m_rules->List(finui::keyOf(cbemp), from, to) && m_rules->kind() == Kind::Card && finui::keyOf(cbemp).isEmpty())
        cbemp->setFocus();
    showRows();
}

// The agreement kind sends the selected row numbers, which index rows() because showRows fills the
// grid in that order. The other kinds send an empty list and disable the button first, so a second
// click cannot start another confirmation while this one runs; showRows then sets the button again
// from confirmEnabled.
void TfrmFechaVendas::confirm()
{
    QList<int> selected;
    if (m_rules->kind() == Kind::Agreement)
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            selected << i.row();
    else
        btnFaturar->setEnabled(false);
    m_rules->Confirm(selected);
    showRows();
}

// Redraws everything from the rules, so it has to run after each call that may change their rows.
// The selection is cleared first, because row numbers chosen in the old list would point at
// different sales in the new one.
void TfrmFechaVendas::showRows()
{
    const QList<salesettlement::Column> cols = salesettlement::SalesSettlement::Columns(m_rules->kind());
    const QList<QSqlRecord>& rows = m_rules->rows();
    grid->clearSelection();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = rows.at(r).value(cols.at(c).field);
            // The amount flag is tested before the date flag, and a column with neither shows its
            // plain text. The same amount flag is passed to cell() as its second argument.
            const QString text = cols.at(c).amount ? finui::moneyText(v) : cols.at(c).date ? finance::ShortDate(v) : v.toString();
            grid->setItem(r, c, finui::cell(text, cols.at(c).amount));
        }
    // With no rows the labels are left alone, so after a listing that finds nothing they still
    // show the totals of the last one that had rows.
    if (!rows.isEmpty()) {
        const salesettlement::Totals t = m_rules->totals();
        lblBruto->setText(real(t.gross));
        lblDesconto->setText(real(t.discount));
        lblLiquido->setText(real(t.net));
    }
    // This has the last word on the button, including after confirm has disabled it.
    btnFaturar->setEnabled(m_rules->confirmEnabled());
}

// ====================================================================== agreement billing

TfrmFaturaConvenio::TfrmFaturaConvenio(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_rules(std::make_unique<salesettlement::AgreementBilling>(nucleo, *m_finance, std::move(session)))
{
    setObjectName(u"frmFaturaConvenio"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(salesettlement::AgreementBilling::Heading()));
    auto* top = new QGridLayout;
    cbAssociacoes = new QComboBox;
    cbAssociacoes->setObjectName(u"cbAssociacoes"_s);
    // The key stored for each entry is Codcli; proposeDueDate, list and bill all read the customer
    // back through it.
    finui::fill(cbAssociacoes, m_rules->Companies().rows, u"Codcli"_s, u"Nomcli"_s);
    edEmpresa = finui::upperBox(50);
    edEmpresa->setObjectName(u"edEmpresa"_s);
    DATA = finui::dateBox();
    DATA->setObjectName(u"DATA"_s);
    top->addWidget(new QLabel(u"CLIENTE"_s), 0, 0);
    top->addWidget(cbAssociacoes, 0, 1);
    top->addWidget(new QLabel(u"EMPRESA"_s), 0, 2);
    top->addWidget(edEmpresa, 0, 3);
    top->addWidget(new QLabel(u"VENC."_s), 0, 4);
    top->addWidget(DATA, 0, 5);
    layout->addLayout(top);
    // The order of these titles is repeated by hand in the cells list of showRows, which also
    // refers to columns 2 and 5 by number. Moving a column means changing both places.
    GridConvenio = finui::readOnlyGrid({u"Pedido"_s, u"Data"_s, u"Loja"_s, u"Matrícula"_s, u"Conveniado"_s, u"Valor"_s});
    GridConvenio->setObjectName(u"GridConvenio"_s);
    layout->addWidget(GridConvenio, 1);
    auto* totals = new QGridLayout;
    lblSubTotal = new QLabel(u"R$ 0,00"_s);
    lblDescTitulo = new QLabel(u"Desconto (0%):"_s);
    lblDesconto = new QLabel(u"R$ 0,00"_s);
    lblTotal = new QLabel(u"R$ 0,00"_s);
    totals->addWidget(new QLabel(u"Sub-Total:"_s), 0, 0);
    totals->addWidget(lblSubTotal, 0, 1);
    totals->addWidget(lblDescTitulo, 1, 0);
    totals->addWidget(lblDesconto, 1, 1);
    totals->addWidget(new QLabel(u"Total da Fatura:"_s), 2, 0);
    totals->addWidget(lblTotal, 2, 1);
    btnImprimir = finui::button(u"Imprimir"_s);
    btnFaturar = finui::button(u"Faturar"_s);
    auto* leave = finui::button(u"&Sair"_s);
    btnImprimir->setEnabled(false);
    btnFaturar->setEnabled(false);
    totals->addWidget(btnImprimir, 0, 3);
    totals->addWidget(btnFaturar, 1, 3);
    totals->addWidget(leave, 2, 3);
    totals->setColumnStretch(2, 1);
    layout->addLayout(totals);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmFaturaConvenio::print);
    connect(btnFaturar, &QPushButton::clicked, this, &TfrmFaturaConvenio::bill);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the box has been filled, so loading the customers does not propose a date; a
    // later change of customer does.
    connect(cbAssociacoes, &QComboBox::currentIndexChanged, this, &TfrmFaturaConvenio::proposeDueDate);
    DATA->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(760, 520);
}

TfrmFaturaConvenio::~TfrmFaturaConvenio() = default;

bool TfrmFaturaConvenio::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DATA && finui::isEnter(e)) {
        list();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Works the due date out from the server's current day and the chosen customer's record. company()
// gives null when the key matches no customer, and the date box then keeps its text. Otherwise the
// proposal replaces whatever was typed there, so changing the customer discards a manually entered
// date.
void TfrmFaturaConvenio::proposeDueDate()
{
    if (const QSqlRecord* c = m_rules->company(finui::keyOf(cbAssociacoes)))
        DATA->setText(salesettlement::AgreementBilling::DueDate(finui::serverToday(m_nucleo), *c).toString(u"dd/MM/yyyy"_s));
}

QDate TfrmFaturaConvenio::dueDate() const
{
    return inputboxes::dateOf(DATA->text());
}

// The due date is needed for the listing itself, since List takes it along with the customer. An
// unreadable date stops here with the cursor back in the box and the old rows still shown.
void TfrmFaturaConvenio::list()
{
    const QDate due = dueDate();
    if (!due.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        DATA->setFocus();
        return;
    }
    m_rules->List(finui::keyOf(cbAssociacoes), due);
    showRows();
}

// Previews the invoice first and only then lets the rules ask whether it was printed, as the user
// can answer only after seeing it. showRows afterwards picks up any change in which buttons are
// enabled.
void TfrmFaturaConvenio::print()
{
    if (m_rules->rows().isEmpty())
        return;
    docoutput::PreviewSheets(m_rules->Invoice().render(), 2);
    m_rules->AskPrinted();
    showRows();
}

// Bills through the rules, then opens the nota fiscal window for the notes behind the chosen rows.
// The rows are copied into listed, and the total and customer are read, before Bill runs, because
// Bill may change the rules' rows and showRows rewrites the grid and labels. Row numbers in chosen
// therefore refer to the copy, not to the rules' current list.
void TfrmFaturaConvenio::bill()
{
    // what is billed: the selected rows, or every row when none is
    const RowSet listed = m_rules->rows();
    // selectedRows promises no order, so the numbers are sorted to follow the list: picking row 4
    // and then row 1 gives 1, 4. With nothing selected in a list of three rows, chosen becomes 0,
    // 1, 2.
    QList<int> chosen;
    for (const QModelIndex& i : GridConvenio->selectionModel()->selectedRows())
        chosen << i.row();
    std::sort(chosen.begin(), chosen.end());
    if (chosen.isEmpty())
        for (int r = 0; r < listed.count(); ++r)
            chosen << r;
    const QString total = lblTotal->text();
    const QString company = finui::keyOf(cbAssociacoes);
    // When Bill returns false the window is only redrawn, and no nota fiscal is opened.
    if (!m_rules->Bill()) {
        showRows();
        return;
    }
    showRows();
    // the nota fiscal of the billed products in agreement
    agreements::NotaFiscalOpening o;
    o.mode = 4;
    o.operationType = u"S"_s;
    o.recipientKind = 1;
    o.recipientCode = company;
    o.productsTotal = total;
    // Several rows may belong to one note, and each note must enter the documents once. Number,
    // store and date together identify it: rows with notes 10, 10 and 11 of the same store and day
    // give two documents, and the first, 10, also becomes o.note.
    QSet<QString> seen;
    for (int r : chosen) {
        // Guards the access to the copy, since the row numbers come from the grid and not from
        // listed itself.
        if (r < 0 || r >= listed.count())
            continue;
        const QSqlRecord& row = listed.rows.at(r);
        agreements::NoteKey k{row.value(u"Numnfi"_s).toString(), row.value(u"Codloj"_s).toString(), db::toDateTime(row.value(u"Dtanfi"_s)), 1};
        const QString key = k.number + u'|' + k.store + u'|' + k.date.toString(Qt::ISODate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (o.documents.isEmpty())
            o.note = k;
        o.documents << k;
    }
    // With no note collected there is nothing to open the window for.
    if (o.documents.isEmpty())
        return;
    Tfrmdlgnotafiscal d(m_nucleo, o, this);
    // Set before the window is shown, so that it opens with the company text typed on this screen.
    d.issueBase.companyText = edEmpresa->text();
    finui::show(d);
}

void TfrmFaturaConvenio::showRows()
{
    const RowSet& rows = m_rules->rows();
    GridConvenio->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        // Same order as the grid's titles. Fields are read by name, so the column order of the
        // query does not matter.
        const QStringList cells{row.value(u"Numnfi"_s).toString(), finance::ShortDate(row.value(u"Dataven"_s)), row.value(u"Codloj"_s).toString(),
                                row.value(u"Codmat"_s).toString(), row.value(u"Nomcli"_s).toString(), finui::moneyText(row.value(u"Vlrpag"_s))};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = finui::cell(cells.at(c), c == 5);
            if (c == 2)
                item->setTextAlignment(Qt::AlignCenter);
            GridConvenio->setItem(r, c, item);
        }
    }
    // The totals are also refreshed when the list is empty but the subtotal is still positive.
    // With neither, the labels keep their previous texts.
    if (!rows.isEmpty() || m_rules->subtotal().isPositive()) {
        lblSubTotal->setText(real(m_rules->subtotal()));
        lblDescTitulo->setText(m_rules->discountCaption());
        lblDesconto->setText(real(m_rules->discount()));
        lblTotal->setText(real(m_rules->total()));
    }
    btnImprimir->setEnabled(m_rules->printEnabled());
    btnFaturar->setEnabled(m_rules->billEnabled());
}

// ====================================================================== ICMS notifications

TfrmNotificacaoICMS::TfrmNotificacaoICMS(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_rules(std::make_unique<icms::IcmsNotifications>(nucleo, *m_finance, std::move(session)))
{
    setObjectName(u"frmNotificacaoICMS"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(icms::IcmsNotifications::Heading()));
    // QSqlDatabase is a light handle to a shared connection, so copying it, here and into the
    // lambda below, opens nothing new.
    QSqlDatabase d = m_finance->Connection();
    auto* filter = new QGroupBox(u" Filtro para Pesquisa de Notas "_s);
    auto* fg = new QGridLayout(filter);
    cbEmpresa = new QComboBox;
    cbEmpresa->setObjectName(u"cbEmpresa"_s);
    // In SQL, joining text with NULL gives NULL, so without COALESCE a company lacking either its
    // CODCGC or its name would have no label at all.
    finui::fill(cbEmpresa,
                db::fetchAll(d, u"SELECT Codemp, COALESCE(CODCGC, '') || ' - ' || COALESCE(Nomfan, '') AS Nome FROM Empresas ORDER BY Codemp"_s),
                u"Codemp"_s, u"Nome"_s);
    // Read once and used for two boxes, the supplier filter and the creditor of the posting, so
    // both offer the same entries in the same order.
    const QList<QSqlRecord> suppliers =
        db::fetchAll(d, u"SELECT Codforn, Razsoc FROM tbDistribuidor WHERE Razsoc IS NOT NULL AND NomFan IS NOT NULL ORDER BY Razsoc"_s);
    cbFornecedor = new QComboBox;
    cbFornecedor->setObjectName(u"cbFornecedor"_s);
    finui::fill(cbFornecedor, suppliers, u"Codforn"_s, u"Razsoc"_s);
    edInicio = finui::dateBox();
    edFim = finui::dateBox();
    const QString today = finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s);
    edInicio->setText(today);
    edFim->setText(today);
    edNota = finui::upperBox(9);
    ckConfirmadas = new QCheckBox(u"Apenas Confirmadas em Estoque "_s);
    fg->addWidget(new QLabel(u"ESTABELECIMENTO"_s), 0, 0);
    fg->addWidget(cbEmpresa, 0, 1, 1, 3);
    fg->addWidget(new QLabel(u"FORNECEDOR"_s), 1, 0);
    fg->addWidget(cbFornecedor, 1, 1, 1, 3);
    fg->addWidget(new QLabel(u"INICIO"_s), 2, 0);
    fg->addWidget(edInicio, 2, 1);
    fg->addWidget(new QLabel(u"FIM"_s), 2, 2);
    fg->addWidget(edFim, 2, 3);
    fg->addWidget(new QLabel(u"Nº NFE"_s), 3, 0);
    fg->addWidget(edNota, 3, 1);
    fg->addWidget(ckConfirmadas, 3, 2, 1, 2);
    layout->addWidget(filter);
    auto* money = new QGroupBox(u" Registro Financeiro "_s);
    auto* mg = new QGridLayout(money);
    cbCredor = new QComboBox;
    cbCredor->setObjectName(u"cbCredor"_s);
    finui::fill(cbCredor, suppliers, u"Codforn"_s, u"Razsoc"_s);
    cbConta = new QComboBox;
    cbConta->setObjectName(u"cbConta"_s);
    // Kept as a lambda because it is needed twice: to fill the box now, and as the callback given
    // to chartAccountButton for filling it again. It captures d by value, since it outlives this
    // constructor's local variables.
    const auto fillAccounts = [this, d] {
        finui::fill(cbConta,
                    db::fetchAll(d, u"SELECT Codigo, Conta || ' - ' || COALESCE(Descricao, '') AS Nome FROM tbPlanoContas ORDER BY Conta"_s),
                    u"Codigo"_s, u"Nome"_s);
    };
    fillAccounts();
    mg->addWidget(new QLabel(u"*Credor"_s), 0, 0);
    mg->addWidget(cbCredor, 0, 1);
    mg->addWidget(new QLabel(u"*Conta"_s), 1, 0);
    mg->addWidget(cbConta, 1, 1);
    btnConta = finui::chartAccountButton(*m_finance, cbConta, {}, fillAccounts);
    btnConta->setObjectName(u"btnConta"_s);
    mg->addWidget(btnConta, 1, 2);
    layout->addWidget(money);
    // A plain table rather than readOnlyGrid, because clearance, due date and value are typed into
    // the cells. showRows decides cell by cell what may be edited.
    grid = new QTableWidget(0, 9);
    grid->setObjectName(u"grid"_s);
    grid->setHorizontalHeaderLabels({u"Empresa"_s, u"Nota"_s, u"Emissão"_s, u"Entrada"_s, u"Confirmação"_s, u"Desembaraço"_s, u"*Vencimento"_s,
                                     u"*Notificação"_s, u"Lançado"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    lblNotas = new QLabel(u"00000"_s);
    lblValor = new QLabel(u"0,00"_s);
    foot->addWidget(new QLabel(u"NOTAS"_s));
    foot->addWidget(lblNotas);
    foot->addSpacing(20);
    foot->addWidget(new QLabel(u"VALOR TOTAL"_s));
    foot->addWidget(lblValor);
    foot->addStretch();
    foot->addWidget(new QLabel(u"F4 - Confirmar"_s));
    auto* close = finui::button(u"&Fechar"_s);
    foot->addWidget(close);
    layout->addLayout(foot);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving a cell stores its row, even when the move stays within that row. previousRow is -1
    // when no cell was current, and m_filling keeps out the signals showRows causes itself.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int) {
        if (!m_filling && previousRow >= 0)
            commitRow(previousRow);
    });
    ckConfirmadas->installEventFilter(this);
    grid->installEventFilter(this);
    // These serve only the posting, so they stay disabled until a search has found rows. The list
    // type is spelled out because the pointers are of different widget classes and could not be
    // deduced to one type.
    for (QWidget* b : std::initializer_list<QWidget*>{cbCredor, cbConta, btnConta})
        b->setEnabled(false);
    for (QComboBox* b : {cbEmpresa, cbFornecedor, cbCredor, cbConta})
        b->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(900, 600);
}

TfrmNotificacaoICMS::~TfrmNotificacaoICMS() = default;

bool TfrmNotificacaoICMS::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ckConfirmadas && finui::isEnter(e)) {
        search();
        return true;
    }
    // Esc in the company box sets it to any company; in the supplier,
    // creditor or account box it sets the supplier box to any supplier
    if (finui::isKey(e, Qt::Key_Escape) && (watched == cbEmpresa || watched == cbFornecedor || watched == cbCredor || watched == cbConta)) {
        // An empty key stands for no restriction. The key is consumed, so Esc in these boxes does
        // not close the dialog.
        finui::setKey(watched == cbEmpresa ? cbEmpresa : cbFornecedor, QString());
        return true;
    }
    // F4 is caught only while the grid has the focus, so the current row is the one posted.
    if (watched == grid && finui::isKey(e, Qt::Key_F4)) {
        post();
        return true;
    }
    if (watched == grid && finui::isEnter(e)) {
        commitRow(grid->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Gathers the filter boxes into one icms::Filter. Both dates are required: if either is unreadable
// the search is not made and the previous result stays in the grid.
void TfrmNotificacaoICMS::search()
{
    // the period is read day/month/year, as the boxes show it
    icms::Filter f;
    f.company = finui::keyOf(cbEmpresa);
    f.supplier = finui::keyOf(cbFornecedor);
    f.noteNumber = edNota->text().trimmed();
    f.start = inputboxes::dateOf(edInicio->text());
    f.end = inputboxes::dateOf(edFim->text());
    f.confirmedOnly = ckConfirmadas->isChecked();
    if (!f.start.isValid() || !f.end.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return;
    }
    m_rules->Search(f);
    showRows();
}

// Compares the three editable cells of a row with what the rules hold and stores them only if one
// differs. The range check matters because currentRow() is -1 when the grid has no current cell.
void TfrmNotificacaoICMS::commitRow(int row)
{
    if (row < 0 || row >= m_rules->count())
        return;
    // A table cell without an item returns null, which is read here as empty text.
    auto cellText = [&](int c) { return grid->item(row, c) ? grid->item(row, c)->text().trimmed() : QString(); };
    // the grid's dates are day/month/year, as it shows them
    const QDate clearance = inputboxes::dateOf(cellText(5)), due = inputboxes::dateOf(cellText(6));
    const std::optional<Money> value = Money::parse(cellText(7));
    const QSqlRecord& r = m_rules->rows().rows.at(row);
    // nothing typed: nothing to write
    if (clearance == db::toDate(r.value(u"dtDesembaraco"_s)) && due == db::toDate(r.value(u"dtVencNotificacao"_s)) && value
        && *value == Money::fromDb(r.value(u"VlrNotificacao"_s)))
        return;
    // Reached with no value when the text cannot be read as money. Redrawing from the stored rows
    // drops all that was typed in the row, so a new due date entered next to the value "abc" is
    // lost with it.
    if (!value) {
        prompts::error(u"Valor Inválido"_s, finance::Caption());
        showRows();
        return;
    }
    // r refers into the rules' rows, so it must not be used after Edit, which may change them.
    m_rules->Edit(row, clearance, due, *value);
    showRows();
}

// Posts the current row with the chosen creditor and account. Cell texts reach the rules only
// through commitRow, so an edit has to be stored, by Enter or by moving to another cell, before F4
// can take it into account.
void TfrmNotificacaoICMS::post()
{
    m_rules->Post(grid->currentRow(), finui::keyOf(cbCredor), finui::keyOf(cbConta));
    showRows();
}

void TfrmNotificacaoICMS::showRows()
{
    // Changing the row count and the current cell emits currentCellChanged. Without this flag the
    // handler would call commitRow on half-filled rows, and commitRow would call back into this
    // method.
    m_filling = true;
    const RowSet& rows = m_rules->rows();
    const int current = grid->currentRow();
    grid->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        // A NULL Lancado converts to 0, so it counts as not posted.
        const bool posted = row.value(u"Lancado"_s).toInt() != 0;
        const QStringList cells{row.value(u"Codemp"_s).toString(),       row.value(u"Nota"_s).toString(),
                                finance::ShortDate(row.value(u"Dtaent"_s)), finance::ShortDate(row.value(u"Dtanfi"_s)),
                                finance::ShortDate(row.value(u"DataMov"_s)), finance::ShortDate(row.value(u"dtDesembaraco"_s)),
                                finance::ShortDate(row.value(u"dtVencNotificacao"_s)), finui::moneyText(row.value(u"VlrNotificacao"_s)),
                                posted ? u"✔"_s : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Leaves columns 5, 6 and 7 editable, the ones commitRow reads, and only while the row
            // is not posted. A posted row is locked completely.
            if (c < 5 || c == 8 || posted)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // notes not confirmed in stock are red
            item->setForeground(row.value(u"Cupom"_s).toInt() == 1 ? QColor(Qt::black) : QColor(Qt::red));
            grid->setItem(r, c, item);
        }
    }
    // Returns to the row that was current, if the list still has it, but to its first column. It
    // must come before m_filling is cleared, or the move itself would trigger a commit.
    if (current >= 0 && current < rows.count())
        grid->setCurrentCell(current, 0);
    const bool any = !rows.isEmpty();
    cbCredor->setEnabled(any);
    cbConta->setEnabled(any);
    btnConta->setEnabled(any);
    // Padded to five digits: 12 notes show as 00012.
    lblNotas->setText(QString::number(rows.count()).rightJustified(5, u'0'));
    lblValor->setText(m_rules->total().format(u"###,###,##0.00"));
    m_filling = false;
}
