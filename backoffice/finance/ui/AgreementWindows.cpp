/*
 * Shows the purchases made under agreements, a customer's purchase history, and the dialog that
 * gathers the data of a nota fiscal and has it issued. The windows hold widgets and key handling,
 * while queries, texts and checks come from the rule object each one keeps in m_rules. From a
 * list, the rows on screen become a NotaFiscalOpening. The nota fiscal dialog loads that opening
 * into its rules, fills its boxes from them, checks each box as it loses the focus, and on OK
 * hands the typed fields with issueBase to NotaFiscalIssue. A caller may still change issueBase
 * between building the dialog and showing it.
 */
#include "backoffice/finance/ui/AgreementWindows.h"

#include "textprint/TextPrinter.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using agreements::ListKind;

// ====================================================================== lists

TfrmListaConvenio::TfrmListaConvenio(TNucleo& nucleo, ListKind kind, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(std::make_unique<agreements::AgreementList>(nucleo, nucleo.conexao().GetAdoConnection(), kind))
{
    // One window serves both lists. The kind decides captions and object names, and whether there
    // are two dates (a period) or a single due date.
    const bool period = kind == ListKind::Period;
    setObjectName(period ? u"frmListaComprasConvenio"_s : u"frmListaConvFechado"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(agreements::AgreementList::Heading()));
    auto* top = new QGridLayout;
    cbAssociacoes = new QComboBox;
    cbAssociacoes->setObjectName(u"cbAssociacoes"_s);
    finui::fill(cbAssociacoes, m_rules->Partners().rows, u"Codcli"_s, u"Nomcli"_s);
    edEmpresa = finui::upperBox(60);
    edEmpresa->setObjectName(u"edEmpresa"_s);
    DataI = finui::dateBox();
    // The object name follows the kind although the member is DataI in both, so a lookup by name
    // finds "DataI" in one list and "Data" in the other.
    DataI->setObjectName(period ? u"DataI"_s : u"Data"_s);
    top->addWidget(new QLabel(u"CLIENTE"_s), 0, 0);
    top->addWidget(cbAssociacoes, 0, 1);
    top->addWidget(new QLabel(u"EMPRESA"_s), 0, 2);
    top->addWidget(edEmpresa, 0, 3);
    top->addWidget(new QLabel(period ? u"PERÍODO"_s : u"VENCIMENTO"_s), 0, 4);
    top->addWidget(DataI, 0, 5);
    if (period) {
        // DataF is created for the period list alone. The other methods test this pointer to learn
        // whether they deal with one date or two.
        DataF = finui::dateBox();
        DataF->setObjectName(u"DataF"_s);
        top->addWidget(DataF, 0, 6);
    } else {
        // The due-date list starts on the server's day, not the computer's. The period list leaves
        // its dates as dateBox made them.
        DataI->setText(finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s));
    }
    layout->addLayout(top);
    // Both sets of headings have six columns in the same order, since showRows fills either grid
    // with the same cells.
    GridConvenio = finui::readOnlyGrid(period ? QStringList{u"Pedido"_s, u"Emissão"_s, u"Loja"_s, u"Matrícula"_s, u"Conveniado"_s, u"Valor"_s}
                                              : QStringList{u"NOTA"_s, u"DATA"_s, u"LOJA"_s, u"MATRÍCULA"_s, u"CONVENIADO"_s, u"VALOR"_s});
    GridConvenio->setObjectName(u"GridConvenio"_s);
    layout->addWidget(GridConvenio, 1);
    auto* totals = new QGridLayout;
    lblSubTotal = new QLabel;
    lblTituloDes = new QLabel(u"Desconto (0%):"_s);
    lblDesconto = new QLabel;
    Label6 = new QLabel(u"Total da Fatura:"_s);
    lblTotal = new QLabel;
    totals->addWidget(new QLabel(u"Sub-Total:"_s), 0, 0);
    totals->addWidget(lblSubTotal, 0, 1);
    totals->addWidget(lblTituloDes, 1, 0);
    totals->addWidget(lblDesconto, 1, 1);
    totals->addWidget(Label6, 2, 0);
    totals->addWidget(lblTotal, 2, 1);
    btnImprimir = finui::button(u"Imprimir"_s);
    btnNFiscal = finui::button(u"N. Fiscal"_s);
    btnExportar = finui::button(u"Exportar"_s);
    auto* leave = finui::button(u"&Sair"_s);
    // Nothing is listed yet, so there is nothing to print, issue or export. showRows sets the
    // three buttons again after a listing.
    btnImprimir->setEnabled(false);
    btnNFiscal->setEnabled(false);
    btnExportar->setEnabled(false);
    totals->addWidget(btnImprimir, 0, 3);
    totals->addWidget(btnNFiscal, 0, 4);
    totals->addWidget(btnExportar, 1, 3);
    totals->addWidget(leave, 2, 3);
    totals->setColumnStretch(2, 1);
    layout->addLayout(totals);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmListaConvenio::print);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmListaConvenio::exportPeriod);
    connect(btnNFiscal, &QPushButton::clicked, this, &TfrmListaConvenio::notaFiscal);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // the export-type dialog: Enter keeps the chosen kind, closing it the last one
    m_rules->chooseKind = [this](int proposed) {
        pickers::ShowAgreementExport(proposed, this);
        return agreementExportType();
    };
    m_rules->openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // Watched in the due-date list alone: Enter on the customer proposes a due date there, and a
    // period has none to propose.
    if (!period)
        cbAssociacoes->installEventFilter(this);
    (period ? DataF : DataI)->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(820, 540);
}

// Defined here, where AgreementList is a complete type, because unique_ptr needs the full type to
// delete its object.
TfrmListaConvenio::~TfrmListaConvenio() = default;

// Enter in the last date box runs the listing and goes no further. Enter on the customer fills in
// the due date but is passed on, so the key keeps its usual effect.
bool TfrmListaConvenio::eventFilter(QObject* watched, QEvent* e)
{
    if (finui::isEnter(e)) {
        if (watched == (DataF ? DataF : DataI)) {
            list();
            return true;
        }
        if (watched == cbAssociacoes)
            proposeDueDate();
    }
    return QDialog::eventFilter(watched, e);
}

// The proposal starts from the date already in the box, or from the server's day when that text is
// no date. If the rules give no valid date, the box keeps what it had.
void TfrmListaConvenio::proposeDueDate()
{
    // the boxes show and take dates day first
    QDate base = inputboxes::dateOf(DataI->text());
    if (!base.isValid())
        base = finui::serverToday(m_nucleo);
    const QDate due = m_rules->ProposedDueDate(finui::keyOf(cbAssociacoes), base);
    if (due.isValid())
        DataI->setText(due.toString(u"dd/MM/yyyy"_s));
}

// With a single date box the same day is both ends of the range. An invalid date stops here,
// before the rules are asked, so the rows listed earlier stay on screen.
void TfrmListaConvenio::list()
{
    const QDate first = inputboxes::dateOf(DataI->text());
    const QDate last = DataF ? inputboxes::dateOf(DataF->text()) : first;
    if (!first.isValid() || !last.isValid()) {
        prompts::info(DataF ? DataI->text() + u" ou "_s + DataF->text() + u" É Uma Data Inválida!!!"_s
                            : DataI->text() + u" É Uma Data Inválida!!!"_s);
        return;
    }
    m_rules->List(finui::keyOf(cbAssociacoes), edEmpresa->text(), first, last);
    showRows();
}

// The setup dialog leaves its answer in the shared PrintChoice, so the choice has to be read after
// that dialog closes. A cancelled setup prints nothing.
void TfrmListaConvenio::print()
{
    pickers::ShowPrintSetup(m_nucleo, this);
    const int kind = PrintChoice::instance().kind;
    if (kind == PrintChoice::Cancelled)
        return;
    m_rules->Print(kind);
}

void TfrmListaConvenio::exportPeriod()
{
    // The key is read before the export so that the focus test below rests on the customer chosen
    // when the button was pressed.
    const QString before = finui::keyOf(cbAssociacoes);
    m_rules->Export();
    if (before.isEmpty() && m_rules->kind() == ListKind::Period)
        cbAssociacoes->setFocus();
    // Draws the grid again from the rules, so that it matches whatever rows they hold after the
    // export.
    showRows();
}

// Copies the rules' rows into the grid one to one: grid row r is record r. notaFiscal uses the
// grid's current row as an index into those records, so the grid must not be sorted or filtered on
// its own.
void TfrmListaConvenio::showRows()
{
    const RowSet& rows = m_rules->rows();
    GridConvenio->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        // The order of these cells must follow the headings set in the constructor. The amount is
        // last, at index 5, and is the cell that gets the flag in the loop below.
        const QStringList cells{row.value(u"numnfi"_s).toString(), finance::ShortDate(row.value(u"dtanfi"_s)), row.value(u"Codloj"_s).toString(),
                                row.value(u"codmat"_s).toString(), row.value(u"nomcli"_s).toString(), finui::moneyText(row.value(u"Vlrpag"_s))};
        for (int c = 0; c < cells.size(); ++c)
            GridConvenio->setItem(r, c, finui::cell(cells.at(c), c == 5));
    }
    if (!rows.isEmpty()) {
        lblSubTotal->setText(m_rules->subtotalText());
        lblTituloDes->setText(m_rules->discountCaption());
        lblDesconto->setText(m_rules->discountText());
        lblTotal->setText(m_rules->totalText());
        Label6->setText(m_rules->totalCaption());
    }
    // The rules decide when the commands are allowed, and the three buttons switch together.
    btnImprimir->setEnabled(m_rules->commandsEnabled());
    btnNFiscal->setEnabled(m_rules->commandsEnabled());
    btnExportar->setEnabled(m_rules->commandsEnabled());
}

// Opens the nota fiscal dialog for the whole listing. The current row only supplies the note shown
// at the top; the documents to be covered are collected from all the rows.
void TfrmListaConvenio::notaFiscal()
{
    const RowSet& rows = m_rules->rows();
    // With no current row the first record stands in. Only an empty list gives null, and the
    // command then does nothing.
    const QSqlRecord* current = GridConvenio->currentRow() >= 0 && GridConvenio->currentRow() < rows.count()
                                    ? &rows.rows.at(GridConvenio->currentRow())
                                    : (rows.isEmpty() ? nullptr : &rows.rows.first());
    if (!current)
        return;
    const bool period = m_rules->kind() == ListKind::Period;
    agreements::NotaFiscalOpening o;
    // The two numbers run opposite ways: a period list sends mode 3 with source 2, the due-date
    // list mode 2 with source 3. okClick later reads the typed dates for mode 2 but not for mode
    // 3.
    o.mode = period ? 3 : 2;
    o.sourceScreen = period ? 2 : 3;
    o.operationType = u"S"_s;
    o.note = {current->value(u"numnfi"_s).toString(), current->value(u"Codloj"_s).toString(), db::toDateTime(current->value(u"dtanfi"_s)), 1};
    o.recipientKind = 1;
    o.recipientCode = finui::keyOf(cbAssociacoes);
    o.productsTotal = lblTotal->text();
    o.substitutionFromBase = useSubstitutionBase;
    if (!period) {
        // The single date of this list serves twice, as the limit of the sales and as the first
        // due date, and the whole total falls due on it.
        o.salesUpTo = o.firstDueDate = finui::dateText(DataI);
        o.firstDueValue = lblTotal->text();
    }
    // every listed document, once
    QSet<QString> seen;
    for (const QSqlRecord& r : rows.rows) {
        agreements::NoteKey k{r.value(u"numnfi"_s).toString(), r.value(u"Codloj"_s).toString(), db::toDateTime(r.value(u"dtanfi"_s)), 1};
        if (!seen.contains(k.number + k.store + k.date.toString(Qt::ISODate))) {
            seen.insert(k.number + k.store + k.date.toString(Qt::ISODate));
            o.documents << k;
        }
    }
    Tfrmdlgnotafiscal d(m_nucleo, o, this);
    // the agreement lists issue the products in agreement
    d.rgTipo[2]->setChecked(true);
    // These go in after the dialog is built and before it is shown, as okClick starts from a copy
    // of issueBase.
    d.issueBase.companyText = edEmpresa->text();
    // In this mode okClick does not take the dates from the dialog's boxes, so the period of the
    // list has to be passed on here.
    if (period) {
        d.issueBase.dateText = finui::dateText(DataI);
        d.issueBase.secondDateText = finui::dateText(DataF);
    }
    finui::show(d);
}

// ====================================================================== purchase history

TfrmInfCompraValCliente::TfrmInfCompraValCliente(TNucleo& nucleo, const QString& customer, const QString& platePattern, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, nucleo.conexao().GetAdoConnection())
{
    setObjectName(u"frmInfCompraValCliente"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(agreements::PurchaseHistory::Heading()));
    DBGrid1 = finui::readOnlyGrid({u"DATA"_s, u"LOJA"_s, u"NOTA"_s, u"TOTAL"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(u"F2 - ITENS   F6 - REIMPRESSÃO"_s));
    lblTotal = new QLabel;
    lblMedia = new QLabel;
    layout->addWidget(lblTotal);
    layout->addWidget(lblMedia);
    // The history is read once, on opening. The grid, the totals and selected() all work on these
    // same rows.
    m_rules.Open(customer, platePattern);
    const RowSet& rows = m_rules.rows();
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        DBGrid1->setItem(r, 0, finui::cell(finance::ShortDate(row.value(u"Dtanfi"_s))));
        QTableWidgetItem* store = finui::cell(row.value(u"Codloj"_s).toString());
        store->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(r, 1, store);
        QTableWidgetItem* number = finui::cell(row.value(u"Numnfi"_s).toString());
        number->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(r, 2, number);
        DBGrid1->setItem(r, 3, finui::cell(finui::moneyText(row.value(u"Vlrnfi"_s)), true));
    }
    // Selects the first purchase, so that F2 and F6 have a row to work on at once.
    if (rows.count())
        DBGrid1->setCurrentCell(0, 0);
    lblTotal->setText(m_rules.totalText());
    lblMedia->setText(m_rules.averageText());
    DBGrid1->installEventFilter(this);
    resize(560, 460);
}

// Returns the record behind the grid's current row, or null when there is none. It relies on grid
// row r being record r, as the constructor fills them. The pointer leads into the rules' rows and
// must not be kept past a new reading of them.
const QSqlRecord* TfrmInfCompraValCliente::selected() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < m_rules.rows().count() ? &m_rules.rows().rows.at(r) : nullptr;
}

// Shows the items through a function registered in noteViews(). Where none has been set, or no row
// is selected, F2 does nothing.
void TfrmInfCompraValCliente::showItems()
{
    const QSqlRecord* r = selected();
    if (!r || !customerui::noteViews().items)
        return;
    customerui::NoteKey k;
    k.number = r->value(u"Numnfi"_s).toString();
    k.store = r->value(u"Codloj"_s).toString();
    k.date = db::toDateTime(r->value(u"Dtanfi"_s));
    k.status = r->value(u"Status"_s).toInt();
    k.customerCode = r->value(u"Codcli"_s).toString();
    k.customerName = r->value(u"Nomcli"_s).toString();
    customerui::noteViews().items(this, k);
}

void TfrmInfCompraValCliente::reprint()
{
    const QSqlRecord* r = selected();
    if (!r || !m_rules.ReprintAllowed())
        return;
    // the sale's own store: the computer's store would name another document
    notedialogs::ReprintDocument(this, m_nucleo, r->value(u"Codloj"_s).toString(), r->value(u"Numnfi"_s).toString(),
                                 db::toDateTime(r->value(u"Dtanfi"_s)), r->value(u"Status"_s).toInt());
}

// The keys are taken at the grid, which has the focus, before the table handles them. Returning
// true keeps each handled key from being processed a second time.
bool TfrmInfCompraValCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F2: showItems(); return true;
        case Qt::Key_F6: reprint(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== nota fiscal dialog

namespace {

// Writes an amount with four decimals, the form in which fill and recomputeValue show money in the
// dialog.
QString four(Money m) { return m.format(u"0.0000"); }

// Tells a blank box from a wrong one: blank counts as zero, while text that does not read as an
// amount gives no value. The callers that refuse input test for that missing value.
std::optional<Money> amountOf(const QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return Money();
    return finance::AmountOfText(t);
}

} // namespace

Tfrmdlgnotafiscal::Tfrmdlgnotafiscal(TNucleo& nucleo, const agreements::NotaFiscalOpening& opening, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, nucleo.conexao().GetAdoConnection())
{
    setObjectName(u"frmdlgnotafiscal"_s);
    setWindowTitle(agreements::NotaFiscalData::Caption());
    // The rules must be loaded first. The recipient, the operations, the carriers and the field
    // values used from here on are read from them.
    m_rules.Load(opening);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(agreements::NotaFiscalData::Heading()));
    // Makes a text box with its object name and length limit. Installing the filter here is what
    // brings the box under checkLeaving and the key rules of eventFilter.
    auto box = [this](const char* name, int width) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            b->setMaxLength(width);
        b->installEventFilter(this);
        return b;
    };
    auto* g = new QGridLayout;
    int row = 0;
    // A caption and its widget take two grid columns: col 1 means columns 2 and 3. The row is
    // captured by reference, so each ++row moves the calls that follow.
    auto put = [&](const QString& caption, QWidget* w, int col) {
        g->addWidget(new QLabel(caption), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    // the recipient as its register holds it
    const QSqlRecord* who = m_rules.recipient().row();
    auto field = [who](const char* name) { return who ? who->value(QString::fromLatin1(name)).toString().trimmed() : QString(); };
    // Tipcli 1 marks a company, which shows Cgc and IE1; any other value shows Cpf and Rg.
    const bool company = who && who->value(u"Tipcli"_s).toInt() == 1;
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblCliente = label("lblCliente", field("Nomcli"));
    lblEndereco = label("lblEndereco", field("End1"));
    lblCidade = label("lblCidade", field("Nomcid") + u" - "_s + field("SiglaEstado"));
    lblDoc1Titulo = label("lblDoc1Titulo", company ? u"CNPJ:"_s : u"CPF:"_s);
    lblDoc1 = label("lblDoc1", company ? field("Cgc") : field("Cpf"));
    lblDoc2Titulo = label("lblDoc2Titulo", company ? u"I.E.:"_s : u"RG:"_s);
    lblDoc2 = label("lblDoc2", company ? field("IE1") : field("Rg"));
    g->addWidget(new QLabel(u"CLIENTE"_s), row, 0);
    g->addWidget(lblCliente, row, 1, 1, 3);
    g->addWidget(lblDoc1Titulo, row, 4);
    g->addWidget(lblDoc1, row, 5);
    ++row;
    g->addWidget(new QLabel(u"ENDEREÇO"_s), row, 0);
    g->addWidget(lblEndereco, row, 1, 1, 3);
    g->addWidget(lblDoc2Titulo, row, 4);
    g->addWidget(lblDoc2, row, 5);
    ++row;
    g->addWidget(new QLabel(u"CIDADE"_s), row, 0);
    g->addWidget(lblCidade, row, 1, 1, 3);
    ++row;
    NumNfi = new QLabel(opening.note.number);
    NF = box("NF", 10);
    Selo = box("Selo", 20);
    Data = box("Data", 10);
    put(u"Nº.PEDIDO"_s, NumNfi, 0);
    put(u"N. FISCAL"_s, NF, 1);
    put(u"SELO"_s, Selo, 2);
    ++row;
    cbNatureza = new QComboBox;
    cbNatureza->setObjectName(u"cbNatureza"_s);
    finui::fill(cbNatureza, m_rules.operations().rows, u"CFOP"_s, u"Descricao"_s);
    cbNatureza->installEventFilter(this);
    put(u"C.F.O.P.:"_s, cbNatureza, 0);
    put(u"VENDAS ATÉ"_s, Data, 1);
    ++row;
    // three due dates a line, each with its value beside it
    auto* dues = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        // The name is a temporary that lives until the end of this statement, which is enough
        // because box copies it into a QString.
        edDVenc[size_t(i)] = box(QStringLiteral("edDVenc%1").arg(i + 1).toLatin1().constData(), 10);
        edVVenc[size_t(i)] = box(QStringLiteral("edVVenc%1").arg(i + 1).toLatin1().constData(), 15);
        const int line = i / 3, col = (i % 3) * 4;
        dues->addWidget(new QLabel(u"VENC."_s + QString::number(i + 1)), line, col);
        dues->addWidget(edDVenc[size_t(i)], line, col + 1);
        dues->addWidget(new QLabel(u"R$"_s), line, col + 2);
        dues->addWidget(edVVenc[size_t(i)], line, col + 3);
    }
    g->addLayout(dues, row++, 0, 1, 6);
    rbEmitir = new QRadioButton(u"&Emitir Venc."_s);
    rbOmitir = new QRadioButton(u"&Omitir Venc."_s);
    rbEmitir->setChecked(true);
    // the due dates' choice and the kind of note are two choices of their
    // own: choosing the kind keeps "&Emitir Venc."
    auto* dueChoice = new QButtonGroup(this);
    dueChoice->addButton(rbEmitir);
    dueChoice->addButton(rbOmitir);
    g->addWidget(rbEmitir, row, 1);
    g->addWidget(rbOmitir, row, 3);
    ++row;
    g->addWidget(new QLabel(u"TIPO"_s), row, 0);
    // The position in this list is the kind sent for issuing, and index 2 is preselected by number
    // here and in the agreement lists. A new kind therefore belongs at the end.
    const std::array<QString, 3> kinds{u"Nota Fiscal de &Produtos"_s, u"Nota Fiscal do &Valor em Convênio"_s, u"Nota Fiscal de Produtos em &Convênio"_s};
    auto* kindChoice = new QButtonGroup(this);
    for (size_t i = 0; i < kinds.size(); ++i) {
        rgTipo[i] = new QRadioButton(kinds[i]);
        rgTipo[i]->setObjectName(u"rgTipo"_s + QString::number(i));
        kindChoice->addButton(rgTipo[i]);
        g->addWidget(rgTipo[i], row, 1 + int(i) * 2);
    }
    ++row;
    edtBIcms = box("edtBIcms", 15);
    edtVIcms = box("edtVIcms", 15);
    edtBSIcms = box("edtBSIcms", 15);
    edtVSIcms = box("edtVSIcms", 15);
    put(u"BASE ICMS"_s, edtBIcms, 0);
    put(u"VAL.ICMS"_s, edtVIcms, 1);
    put(u"BASE SUB."_s, edtBSIcms, 2);
    ++row;
    put(u"VAL.SUB."_s, edtVSIcms, 0);
    edVFrete = box("edVFrete", 15);
    edtVSeguro = box("edtVSeguro", 15);
    edtOutDesp = box("edtOutDesp", 15);
    put(u"FRETE"_s, edVFrete, 1);
    put(u"SEGURO"_s, edtVSeguro, 2);
    ++row;
    put(u"OUT. DESP."_s, edtOutDesp, 0);
    edQtd = box("edQtd", 5);
    edEspecie = box("edEspecie", 30);
    put(u"QTD."_s, edQtd, 1);
    put(u"ESPÉCIE"_s, edEspecie, 2);
    ++row;
    edMarca = box("edMarca", 30);
    edNumeros = box("edNumeros", 50);
    edPBruto = box("edPBruto", 10);
    put(u"MARCA"_s, edMarca, 0);
    put(u"NÚMEROS"_s, edNumeros, 1);
    put(u"P.BRUTO"_s, edPBruto, 2);
    ++row;
    edPLiq = box("edPLiq", 10);
    cbTransportadora = new QComboBox;
    cbTransportadora->setObjectName(u"cbTransportadora"_s);
    finui::fill(cbTransportadora, m_rules.carriers().rows, u"Codtrans"_s, u"Razsoc"_s);
    cbTransportadora->installEventFilter(this);
    put(u"P.LÍQUIDO"_s, edPLiq, 0);
    put(u"TRANSPORTADORA"_s, cbTransportadora, 1);
    ++row;
    edCFrete = box("edCFrete", 1);
    edPlaca = box("edPlaca", 10);
    edUFPlaca = box("edUFPlaca", 2);
    put(u"FRETE"_s, edCFrete, 0);
    put(u"PLACA"_s, edPlaca, 1);
    put(u"UF"_s, edUFPlaca, 2);
    ++row;
    edtDescon = box("edtDescon", 15);
    edtDIcms = box("edtDIcms", 15);
    edtDPis = box("edtDPis", 15);
    put(u"DESC.COMERCIAL"_s, edtDescon, 0);
    put(u"DESC.ICMS"_s, edtDIcms, 1);
    put(u"DESC.PIS/COFINS"_s, edtDPis, 2);
    ++row;
    Vlrnfi = new QLabel(opening.productsTotal);
    VlrNota = new QLabel;
    VlrNota->setObjectName(u"VlrNota"_s);
    put(u"TOTAL PRODUTOS"_s, Vlrnfi, 0);
    put(u"VALOR DA NOTA"_s, VlrNota, 1);
    ++row;
    g->addWidget(new QLabel(u"DADOS ADICIONAIS"_s), row++, 0);
    for (int i = 0; i < 6; ++i) {
        edAdic[size_t(i)] = box(QStringLiteral("edAdic%1").arg(i + 1).toLatin1().constData(), 50);
        g->addWidget(edAdic[size_t(i)], row++, 0, 1, 6);
    }
    layout->addLayout(g);
    ok = finui::button(u"&OK"_s);
    Fechar = finui::button(u"&CANCELAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(Fechar);
    layout->addLayout(buttons);
    // Collects what is known before the user types. "S" covers every operation type other than
    // "E". okClick copies this block and adds the typed values, so the block itself stays as the
    // opening and the caller left it.
    issueBase.origin = opening.operationType == u"E"_s ? u"E"_s : u"S"_s;
    issueBase.listRow = opening.note;
    issueBase.orderNumber = opening.note.number;
    issueBase.agreementNotes = opening.documents;
    issueBase.store = nucleo.GetStoreCode();
    issueBase.model = textprint::Settings::instance().notaFiscalModel;
    issueBase.screenMode = opening.mode;
    // the agreement invoice screen issues the products in agreement
    if (opening.mode == 4)
        rgTipo[2]->setChecked(true);
    issueBase.agreementCompany = opening.recipientCode;
    issueBase.totalText = opening.productsTotal;
    // A caller that sets issue takes over the OK button completely: okClick is then skipped, with
    // its amount check and its closing of the dialog.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (issue)
            issue(*this);
        else
            okClick();
    });
    connect(Fechar, &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
    // Comes after all the boxes exist, because it writes to them and ends by reading them back for
    // the note's value.
    fill();
    formkeys::EnterMovesOn(this);
    NF->setFocus();
    // the recipient's gaps: a warning, and no "&OK"
    const QString gap = m_rules.RecipientProblem();
    if (!gap.isEmpty()) {
        prompts::warning(gap);
        // The button is hidden, not disabled. The data can still be looked at, and the dialog left
        // by cancelling.
        ok->setVisible(false);
    }
}

// Opens the dialog for one row of a note list, in mode 1. The row is its own only document, and
// its codes are trimmed before they are used as keys.
void Tfrmdlgnotafiscal::IssueListNote(TNucleo& nucleo, const QSqlRecord& row, QWidget* parent, const QString& operationType)
{
    agreements::NotaFiscalOpening o;
    o.mode = 1;
    o.operationType = operationType == u"E"_s ? u"E"_s : u"S"_s;
    // an entry note goes to the supplier of the purchase
    o.recipientKind = o.operationType == u"E"_s ? 3 : 1;
    o.recipientCode = row.value(u"Codcli"_s).toString().trimmed();
    o.productsTotal = Money::fromDb(row.value(u"Vlrnfi"_s)).format(u"###,###,##0.00");
    o.note = {row.value(u"Numnfi"_s).toString().trimmed(), row.value(u"Codloj"_s).toString().trimmed(),
              db::toDateTime(row.value(u"Dtanfi"_s)), row.value(u"Status"_s).toInt()};
    o.documents = {o.note};
    Tfrmdlgnotafiscal dialog(nucleo, o, parent);
    // the products note prints the row's totals
    notafiscal::NotaFiscalIssue::TakeNoteAmounts(dialog.issueBase, row);
    finui::show(dialog);
}

// Checks the amounts, joins issueBase with what was typed, and lets NotaFiscalIssue decide. The
// dialog closes only when the note was issued; a refusal leaves it open for correction.
void Tfrmdlgnotafiscal::okClick()
{
    // an amount box that holds no number would be stored and printed as
    // zero: it is refused before anything is written
    for (QLineEdit* b : {edtBIcms, edtVIcms, edtBSIcms, edtVSIcms, edVFrete, edtVSeguro, edtOutDesp, edtDescon, edtDIcms, edtDPis})
        if (!amountOf(b)) {
            prompts::error(u"ERRO!!!\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO"_s);
            b->setFocus();
            return;
        }
    notafiscal::IssueInput in = issueBase;
    in.nf = NF->text();
    in.seal = Selo->text();
    in.cfop = finui::keyOf(cbNatureza);
    // Stays -1 when no kind is marked, which is how the issuing code learns that none was chosen.
    in.kind = -1;
    for (size_t i = 0; i < rgTipo.size(); ++i)
        if (rgTipo[i]->isChecked())
            in.kind = int(i);
    in.printDueDates = rbEmitir->isChecked();
    // The due values go over as typed text, while typedFields turns the same boxes into amounts.
    // The loop runs over the size of instalments, which must not exceed the six boxes.
    for (size_t i = 0; i < in.instalments.size(); ++i)
        in.instalments[i] = edVVenc[i]->text();
    in.productsTotal = Vlrnfi->text();
    // In these two modes the dates come from this dialog's own boxes. In the others the text
    // already in issueBase stands.
    if (in.screenMode == 2 || in.screenMode == 4) {
        in.dateText = Data->text();
        in.secondDateText = edDVenc[0]->text();
    }
    notafiscal::NotaFiscalIssue issuing(m_nucleo, m_nucleo.conexao().GetAdoConnection(), m_rules);
    switch (issuing.Confirm(in, typedFields())) {
    case notafiscal::IssueOutcome::Refused:
        // the cursor goes to the box the refusal names
        switch (issuing.refused()) {
        case notafiscal::IssueField::Instalments: formkeys::focusField(edVVenc[0]); break;
        case notafiscal::IssueField::Cfop: cbNatureza->setFocus(); break;
        case notafiscal::IssueField::Kind: rgTipo[0]->setFocus(); break;
        case notafiscal::IssueField::Number: formkeys::focusField(NF); break;
        case notafiscal::IssueField::Seal: formkeys::focusField(Selo); break;
        case notafiscal::IssueField::None: break;
        }
        return;
    case notafiscal::IssueOutcome::Issued:
        m_result = true;
        accept();
        return;
    case notafiscal::IssueOutcome::NotIssued:
        // only cancelling remains
        m_result = false;
        // The dialog stays open with OK switched off, so the same issue cannot be started again
        // from here.
        ok->setEnabled(false);
        return;
    }
}

// Writes the loaded fields into the boxes, money with four decimals. cbNatureza is not touched and
// keeps the entry it got when its list was filled.
void Tfrmdlgnotafiscal::fill()
{
    const agreements::NotaFiscalFields& f = m_rules.fields();
    NF->setText(f.number);
    Selo->setText(f.seal);
    Data->setText(f.salesUpTo);
    for (size_t i = 0; i < 6; ++i) {
        edDVenc[i]->setText(f.dueDates[i]);
        edVVenc[i]->setText(four(f.dueValues[i]));
        edAdic[i]->setText(f.additional[i]);
    }
    edtBIcms->setText(four(f.icmsBase));
    edtVIcms->setText(four(f.icms));
    edtBSIcms->setText(four(f.substitutionBase));
    edtVSIcms->setText(four(f.substitutionValue));
    edVFrete->setText(four(f.freight));
    edtVSeguro->setText(four(f.insurance));
    edtOutDesp->setText(four(f.otherExpenses));
    edQtd->setText(f.volumes);
    edEspecie->setText(f.kind);
    edMarca->setText(f.brand);
    edNumeros->setText(f.numbers);
    edPBruto->setText(f.grossWeight);
    edPLiq->setText(f.netWeight);
    finui::setKey(cbTransportadora, f.carrier);
    edCFrete->setText(f.freightPayer);
    edPlaca->setText(f.plate);
    edUFPlaca->setText(f.plateState);
    edtDescon->setText(four(f.commercialDiscount));
    edtDIcms->setText(four(f.icmsDiscount));
    edtDPis->setText(four(f.pisDiscount));
    // Has to come last: the value is worked out from the boxes, so one filled after this line
    // would be left out of it.
    recomputeValue();
}

// Starts from the loaded fields and overwrites those that have a box, so a value without a box is
// carried through unchanged. Text that is no amount becomes zero here, which is why okClick
// refuses such text before calling this.
agreements::NotaFiscalFields Tfrmdlgnotafiscal::typedFields() const
{
    agreements::NotaFiscalFields f = m_rules.fields();
    auto money = [](const QLineEdit* b) { return amountOf(b).value_or(Money()); };
    f.number = NF->text().trimmed();
    f.seal = Selo->text().trimmed();
    f.cfop = finui::keyOf(cbNatureza);
    f.salesUpTo = Data->text();
    for (size_t i = 0; i < 6; ++i) {
        f.dueDates[i] = finui::dateText(edDVenc[i]);
        f.dueValues[i] = money(edVVenc[i]);
        f.additional[i] = edAdic[i]->text();
    }
    f.icmsBase = money(edtBIcms);
    f.icms = money(edtVIcms);
    f.substitutionBase = money(edtBSIcms);
    f.substitutionValue = money(edtVSIcms);
    f.freight = money(edVFrete);
    f.insurance = money(edtVSeguro);
    f.otherExpenses = money(edtOutDesp);
    f.volumes = edQtd->text();
    f.kind = edEspecie->text();
    f.brand = edMarca->text();
    f.numbers = edNumeros->text();
    f.grossWeight = edPBruto->text();
    f.netWeight = edPLiq->text();
    f.carrier = finui::keyOf(cbTransportadora);
    f.freightPayer = edCFrete->text();
    f.plate = edPlaca->text();
    f.plateState = edUFPlaca->text();
    f.commercialDiscount = money(edtDescon);
    f.icmsDiscount = money(edtDIcms);
    f.pisDiscount = money(edtDPis);
    f.printDueDates = rbEmitir->isChecked();
    return f;
}

// Recalculates from what the boxes hold now and not from the loaded fields, so the label follows
// edits. It runs during typing errors too, where an unreadable amount counts as zero.
void Tfrmdlgnotafiscal::recomputeValue() { VlrNota->setText(four(agreements::NotaFiscalData::NoteValue(typedFields()))); }

// With no carrier chosen there is nothing to check and OK keeps its state. This is the one place
// that makes OK visible again after checkOperation has hidden it.
void Tfrmdlgnotafiscal::checkCarrier()
{
    const QString code = finui::keyOf(cbTransportadora);
    if (code.isEmpty())
        return;
    const QString gap = m_rules.CarrierProblem(code);
    if (gap.isEmpty())
        ok->setVisible(true);
    else
        prompts::warning(gap);
}

// When the rules find a gap in the chosen operation, it warns, moves on to the carrier and hides
// OK. An empty choice or an operation without a gap changes nothing.
void Tfrmdlgnotafiscal::checkOperation()
{
    const QString cfop = finui::keyOf(cbNatureza);
    if (cfop.isEmpty())
        return;
    const QString gap = m_rules.OperationProblem(cfop);
    if (gap.isEmpty())
        return;
    prompts::warning(gap);
    cbTransportadora->setFocus();
    ok->setVisible(false);
}

// A field left: false when it must keep the focus.
bool Tfrmdlgnotafiscal::checkLeaving(QObject* w)
{
    const QString badAmount = u"ERRO!!!\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO"_s;
    // Finds which of the twelve due boxes was left. A blank date is allowed, as not all six due
    // dates need be used; other text must be a date under the configured format.
    for (size_t i = 0; i < 6; ++i) {
        if (w == edDVenc[i]) {
            const QString t = finui::dateText(edDVenc[i]);
            if (!t.trimmed().isEmpty() && !finance::DateOfText(t, m_nucleo.parametro().GetGeralPadraoConfigWin()).isValid()) {
                prompts::error(u"ERRO!!!\n\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA"_s);
                return false;
            }
            return true;
        }
        if (w == edVVenc[i] && !amountOf(edVVenc[i])) {
            prompts::error(badAmount);
            return false;
        }
    }
    for (QLineEdit* b : {edVFrete, edtVSeguro, edtOutDesp, edtDescon, edtDIcms, edtDPis})
        if (w == b && !amountOf(b)) {
            prompts::error(badAmount);
            return false;
        }
    // Unlike a bad amount, a seal that is not numeric only brings a message: the function goes on
    // and the focus may leave.
    if (w == Selo && !Selo->text().trimmed().isEmpty()) {
        bool number = false;
        Selo->text().trimmed().toLongLong(&number);
        if (!number)
            prompts::info(u"Você precisa informar somente uma sequência\nnumérica para o selo da Nota Fiscal"_s);
    }
    if (w == edtDescon || w == edtDIcms || w == edtDPis || w == edtVSIcms)
        recomputeValue();
    // Leaving any of these boxes, or an additional line, puts the note number into its standard
    // form again, so a number typed loosely is corrected on the way through the dialog.
    const QList<QObject*> rewriteNumber{NF, edEspecie, edCFrete, edPlaca, edUFPlaca, edQtd, edMarca, edNumeros, edPBruto, edPLiq};
    if (rewriteNumber.contains(w) || std::find(edAdic.begin(), edAdic.end(), w) != edAdic.end())
        NF->setText(agreements::NotaFiscalData::NoteNumberText(NF->text()));
    if (w == cbTransportadora)
        checkCarrier();
    if (w == cbNatureza)
        checkOperation();
    return true;
}

// Two jobs for all watched fields: checking a field as it loses the focus, and the dialog's
// special keys. Returning true ends a key here; whatever is not handled goes on to QDialog.
bool Tfrmdlgnotafiscal::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (!checkLeaving(watched))
            QTimer::singleShot(0, static_cast<QWidget*>(watched), qOverload<>(&QWidget::setFocus));
        // False lets the widget process its own loss of focus, whether or not the check failed.
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape clears a field instead of leaving. The handled cases return true because
        // QDialog's own answer to Escape is to reject the dialog.
        if (k->key() == Qt::Key_Escape) {
            if (watched == cbTransportadora || watched == cbNatureza) {
                finui::setKey(cbTransportadora, QString());
                return true;
            }
            // Starts at 1, the second due date. Each of these five boxes clears itself and sets
            // its value to 0.00; the first one is handled with the shared list below.
            for (size_t i = 1; i < 6; ++i)
                if (watched == edDVenc[i]) {
                    edDVenc[i]->clear();
                    edVVenc[i]->setText(Money().format(u"#####0.00"));
                    return true;
                }
            // these fields share the first due date's key handler
            const QList<QObject*> firstDue{edDVenc[0], edtBIcms, edtVIcms, edtBSIcms, edtVSIcms, edtOutDesp, edEspecie, edPlaca,
                                           edUFPlaca, edQtd, edMarca, edNumeros, edPBruto, edPLiq};
            // Escape in any of these fields empties the first due date and its value, and leaves
            // the field's own text as it is.
            if (firstDue.contains(watched) || std::find(edAdic.begin(), edAdic.end(), watched) != edAdic.end()) {
                edDVenc[0]->clear();
                edVVenc[0]->setText(Money().format(u"#####0.00"));
                return true;
            }
        }
        // F5 on an empty additional line: the sale note's salesperson
        if (k->key() == Qt::Key_F5 && std::find(edAdic.begin(), edAdic.end(), watched) != edAdic.end()) {
            auto* line = static_cast<QLineEdit*>(watched);
            // Text already on the line is never overwritten. The seller's text is cut to the
            // line's limit of 50 characters, and F5 ends here even when nothing was written.
            if (line->text().isEmpty() && !m_rules.SellerText().isEmpty())
                line->setText(m_rules.SellerText().left(line->maxLength()));
            return true;
        }
        // The box takes 1 or 2: a typed "3" is dropped before it reaches the box. Backspace and
        // Enter also carry text, so they are let through by name.
        if (watched == edCFrete && !k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return
            && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape && k->text() != u"1"_s && k->text() != u"2"_s)
            return true;
        // the standard texts of the additional data
        const bool f3 = k->key() == Qt::Key_F3, f4 = k->key() == Qt::Key_F4;
        // A standard text fills two lines, so it can start on the first or the fourth: F3 on the
        // fourth writes lines four and five. Both lines are replaced, whatever they held.
        if ((f3 || f4) && (watched == edAdic[0] || watched == edAdic[3])) {
            const size_t first = watched == edAdic[0] ? 0 : 3;
            edAdic[first]->setText(f3 ? u"MERCADORIA JA TRIBUTADA, CONFORME DECRETO 20.389"_s
                                      : u"ALIQUOTA ZERO DE ICMS, CONFORME CONVENIO ICMS 01"_s);
            edAdic[first + 1]->setText(f3 ? u"DE 27 DE SETEMBRO DE 1999."_s : u"DE 02 DE MARCO DE 1999."_s);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
