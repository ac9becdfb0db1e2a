/*
 * Provides the purchase notes list window with its search and filter dialogs. Function keys and
 * menus lead to methods that work on the shared list object m_rules, either directly or through
 * m_operations, which was built over the same object. The filter dialog writes its choices into
 * the list's state and the search dialog passes the picked note to the list; the window then reads
 * the list again. Editors open without blocking, so their results come back through a callback on
 * closing. Several captions, menus and fields depend on purchase::ClothingEdition().
 */
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"

#include "backoffice/purchasing/PurchaseNote.h"

#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchasePrintouts.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/AppPaths.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"
#include "report/ui/ReportPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

using Cell = NoteListWindow::Cell;
// Each entry is a caption, the record field it reads, and optionally the cell kind and number
// pattern. Note the pairing of the dates: "Emissão" reads Dtaent and "Entrada" reads Dtanfi.
const QList<NoteListWindow::Column> kColumns{{"Doc.", "Numnfi"},
                                             {"Estabelecimento", "fantasia"},
                                             {"Fornecedor", "Fornecedor"},
                                             {"Emissão", "Dtaent", Cell::Date},
                                             {"Entrada", "Dtanfi", Cell::Date},
                                             {"NFe", "NumeroNF"},
                                             {"Natureza", "Natureza"},
                                             {"Estoq.", "idEstoque", Cell::Centred},
                                             {"Qtd", "Qtd", Cell::Amount, u"###,###,##0.###"},
                                             {"Valor", "Vlrnfi", Cell::Amount, u"###,###,###,##0.0000"},
                                             {"CANC.", "Cancelado", Cell::Cancelled},
                                             {"CONF.", "Cupom", Cell::Confirmed},
                                             {"Dt Confirm.", "DtConfirmacao", Cell::Date},
                                             {"Cob.", "idCobranca", Cell::Centred}};

// Null counts as not set; any nonzero number counts as set.
bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }
// Null becomes a default Money, so callers can format the result without a test of their own.
Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); }

// Holds the list window now open, or null. Returning a reference to the pointer lets the
// constructor and destructor assign it. It does not own the window.
TfrmListaNotasdeCompra*& openList()
{
    static TfrmListaNotasdeCompra* list = nullptr;
    return list;
}

void preview(QWidget* parent, const report::Document& doc, const QString& name)
{
    purchaseui::PreviewMaximised(parent, doc, name);
}

} // namespace

TfrmListaNotasdeCompra* TfrmListaNotasdeCompra::instance() { return openList(); }

TfrmListaNotasdeCompra::TfrmListaNotasdeCompra(TNucleo& nucleo, const PurchaseEditorOptions& options, QWidget* parent)
    : NoteListWindow(nucleo, u"frmListaNotasdeCompra"_s, purchaselist::PurchaseNotesList::Title(), purchaselist::PurchaseNotesList::Title(),
                     kColumns, purchaselist::PurchaseNotesList::HelpLines(), u"QTableWidget { font-family: Arial; font-weight: bold; } "_s,
                     parent),
      m_options(options), m_rules(nucleo),
      m_operations(nucleo, m_rules, login::session().systemName, login::session().userName, login::session().profileCode)
{
    // The newest window becomes the one instance() returns.
    openList() = this;
    // A replaceable hook that StartImporter() hands on. startDetached() lets the started program
    // outlive this application.
    startProgram = [](const QString& path, const QStringList& args) { return QProcess::startDetached(path, args); };
    grListaNotas = grid();
    lblHint1 = hint(0);
    lblHint2 = hint(1);
    lblHint3 = hint(2);
    // The keys hold no rules of their own. Where a right is tested in this class, the test sits in
    // the method, so another caller of InsertNote() or EditNote() meets it too.
    setKeys({{Qt::Key_Insert, [this] { InsertNote(); }}, {Qt::Key_F2, [this] { EditNote(); }}, {Qt::Key_F3, [this] { ListReports(); }},
             {Qt::Key_F4, [this] { ConfirmNote(); }}, {Qt::Key_F5, [this] { SearchNotes(); }}, {Qt::Key_F6, [this] { FilterNotes(); }},
             {Qt::Key_F7, [this] { PrintMenu(); }}, {Qt::Key_F8, [this] { CheckIn(); }}, {Qt::Key_F9, [this] { StartImporter(); }},
             {Qt::Key_F10, [this] { ReverseNote(); }}, {Qt::Key_Delete, [this] { DeleteNote(); }}, {Qt::Key_Escape, [this] { close(); }}});

    // the clothing edition's menus have dividers between their items
    const bool clothing = purchase::ClothingEdition();
    // Skips an empty menu so that it never opens with a divider. In the F7 menu the first call
    // adds one only when "Nota Resumida" has already been put in.
    const auto divider = [clothing](QMenu* menu) {
        if (clothing && !menu->isEmpty())
            menu->addSeparator();
    };
    MenuF3 = new QMenu(this);
    MenuF3->addAction(clothing ? u"Lista de Compras"_s : u"Listagem Geral"_s, this, &TfrmListaNotasdeCompra::PrintGeneralList);
    divider(MenuF3);
    MenuF3->addAction(u"Agrupado por Fornecedor"_s, this, &TfrmListaNotasdeCompra::PrintBySupplier);
    divider(MenuF3);
    MenuF3->addAction(u"Listagem Fiscal"_s, this, &TfrmListaNotasdeCompra::PrintFiscalList);
    MenuF7 = new QMenu(this);
    // Looks up the current row when the menu item is chosen, not when the menu is built, and does
    // nothing without one. The actions below capture this lambda by copy, because the local itself
    // is gone once the constructor returns.
    const auto printCurrent = [this](PurchasePrint variant) {
        const QSqlRecord* row = m_rules.currentRow();
        if (!row)
            return;
        // Store, number, date and status together identify the note to print.
        const TdtmProduto::DocKey key{salenotes::StoreOf(*row), salenotes::NumberOf(*row), salenotes::DateOf(*row), salenotes::StatusOf(*row)};
        purchaseui::PrintNote(this, m_nucleo, variant, key);
    };
    if (clothing)
        MenuF7->addAction(u"Nota Resumida"_s, this, [printCurrent] { printCurrent(PurchasePrint::Summary); });
    divider(MenuF7);
    MenuF7->addAction(u"Nota Somente Preço de Custo"_s, this, [printCurrent] { printCurrent(PurchasePrint::Cost); });
    divider(MenuF7);
    MenuF7->addAction(u"Nota Somente com Preço de Venda"_s, this, [printCurrent] { printCurrent(PurchasePrint::Sale); });
    divider(MenuF7);
    MenuF7->addAction(u"Nota com Preço de Custo e Venda"_s, this, [printCurrent] { printCurrent(PurchasePrint::CostAndSale); });
    if (clothing) {
        divider(MenuF7);
        MenuF7->addAction(u"Nota com Departamento"_s, this, [printCurrent] { printCurrent(PurchasePrint::Department); });
    }
    // the shop's own entry nota fiscal of the note, on its text-printer form
    divider(MenuF7);
    MenuF7->addAction(u"Nota &Fiscal"_s, this, &TfrmListaNotasdeCompra::IssueNotaFiscal);
}

TfrmListaNotasdeCompra::~TfrmListaNotasdeCompra()
{
    // Clears the pointer only if it is still this window's. If a second list was opened later,
    // closing the first leaves instance() pointing at the second.
    if (openList() == this)
        openList() = nullptr;
}

// Reads the list again while staying on the same note: the key has to be kept before Reload()
// replaces the rows. Row pointers obtained earlier must be fetched again afterwards.
void TfrmListaNotasdeCompra::reloadOnCurrent()
{
    m_rules.KeepCurrentKey();
    Reload();
}

// Opens the note editor in mode 0 for a new note, 1 for an existing one, or 2 for one whose Cupom
// is set. In mode 0, or without a current row, number and store stay empty and the date invalid.
void TfrmListaNotasdeCompra::openEditor(int mode)
{
    const QSqlRecord* row = m_rules.currentRow();
    QString number, store;
    QDate date;
    if (mode != 0 && row) {
        number = salenotes::NumberOf(*row);
        store = salenotes::StoreOf(*row);
        date = salenotes::DateOf(*row).date();
    }
    // A createEditor hook, when set, takes the place of the standard editor. Either may return
    // null, and then nothing is opened.
    TfrmNotasdeCompra* note = createEditor ? createEditor(mode, number, date, store, this)
                                           : CreatePurchaseNoteEditor(m_nucleo, m_options, mode, number, date, store, this);
    if (!note)
        return;
    editor = note;
    note->setWindowFlag(Qt::Window);
    note->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps a callback that the editor's creator may have set, so that it still runs, ahead of the
    // list's own work.
    const auto earlier = note->closed;
    // Runs when the editor reports its closing. It reads the editor's check box and rules, so it
    // must be called while the editor still exists; WA_DeleteOnClose removes it afterwards.
    note->closed = [this, note, earlier] {
        if (earlier)
            earlier();
        // Not every editor has this box, hence the null test. The choice is carried back into the
        // list's state.
        if (note->chkAlterarPrecoLojas)
            m_rules.state().alterPriceAllStores = note->chkAlterarPrecoLojas->isChecked();
        // back on the note just saved
        if (!note->rules().CurrentNumber().isEmpty()) {
            // An editor without a current number leaves the remembered position as it was. The
            // values are stored before Reload() so that it can find them.
            m_rules.state().lastNumber = note->rules().CurrentNumber();
            m_rules.state().lastDate = salenotes::DateText(note->rules().CurrentDate().date());
            m_rules.state().lastStore = note->rules().Key().store;
        }
        Reload();
    };
    // show() returns at once and the list stays usable, which is why the reload hangs on the
    // callback above and not on the next line here.
    note->show();
}

// Starts a new note. The action name passed to Allowed() differs between the editions; the right
// tested is the same.
void TfrmListaNotasdeCompra::InsertNote()
{
    if (!m_operations.Allowed(purchaselist::rights::Insert, purchase::ClothingEdition() ? u"INSERIR (INS)"_s : u"INSERÇÃO (INS)"_s))
        return;
    openEditor(0);
}

void TfrmListaNotasdeCompra::EditNote()
{
    if (!m_operations.Allowed(purchaselist::rights::Edit, u"EDIÇÃO (F2)"_s) || !m_rules.currentRow())
        return;
    // The list is read again before editing, so that the mode is chosen from the note's present
    // Cupom and not from an older row.
    reloadOnCurrent();
    // Fetched anew because the reload may have replaced the rows, or the note may no longer be in
    // the list.
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    // Example: Cupom 1 opens in mode 2; Cupom 0 or null opens in mode 1.
    openEditor(flag(row->value(u"Cupom"_s)) ? 2 : 1);
}

void TfrmListaNotasdeCompra::ListReports()
{
    if (!m_operations.Allowed(purchaselist::rights::Print, purchase::ClothingEdition() ? u"IMPRESSÃO (F3)"_s : u"RELATÓRIO (F3)"_s))
        return;
    // popup() does not wait; the chosen action runs later from the event loop. The menu appears at
    // the grid's top left corner.
    MenuF3->popup(grListaNotas->mapToGlobal(QPoint(0, 0)));
}

void TfrmListaNotasdeCompra::PrintMenu()
{
    // the clothing edition shows only the core's refusal here
    if (purchase::ClothingEdition()) {
        if (!m_nucleo.conexao().CheckAccessRight(purchaselist::rights::Print, login::session().profileCode, true))
            return;
    } else if (!m_operations.Allowed(purchaselist::rights::Print, u"REIMPRESSÃO (F7)"_s)) {
        return;
    }
    MenuF7->popup(grListaNotas->mapToGlobal(QPoint(0, 0)));
}

void TfrmListaNotasdeCompra::IssueNotaFiscal()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    // A copy, since the pointer leads into the list's own rows and those may change while the note
    // is being issued.
    const QSqlRecord note = *row;
    Tfrmdlgnotafiscal::IssueListNote(m_nucleo, note, this, u"E"_s);
    // the note now carries the number printed
    reloadOnCurrent();
}

// Prints the rows now in the list, headed with the company name and the period of the filter
// state.
void TfrmListaNotasdeCompra::PrintGeneralList()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    purchaseprint::ListLayout layout{m_nucleo.parametro().GetCompanyRazsoc(), m_rules.state().from, m_rules.state().to};
    const report::Document doc = layout.General(m_rules.rows(), QDateTime::currentDateTime());
    // The wait message is closed before the preview opens, so it does not stay up while the user
    // reads the report.
    prompts::responder().closeWait();
    preview(this, doc, u"TfrmrelNotasdeCompraGeral"_s);
    reloadOnCurrent();
}

// Ordering comes first, because the report is laid out from the rows in the order the list holds
// them at that moment.
void TfrmListaNotasdeCompra::PrintBySupplier()
{
    // the list stays ordered by supplier; the red title stays where it was
    m_rules.Ordena_Lista(2);
    purchaseprint::ListLayout layout{m_nucleo.parametro().GetCompanyRazsoc(), m_rules.state().from, m_rules.state().to};
    preview(this, layout.BySupplier(m_rules.rows(), QDateTime::currentDateTime()), u"TfrmrelNotasdeCompraAgrupadas"_s);
    reloadOnCurrent();
}

// Unlike the other two lists, this one does not print the rows on screen: it runs its own query
// for the period. The supplier and company chosen in the filter are not passed to it.
void TfrmListaNotasdeCompra::PrintFiscalList()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    TdtmFiscal fiscal(m_nucleo);
    // The filter state keeps its dates as text, so they are converted for the query.
    fiscal.OpenEntryIcmsList(u"%%"_s, salenotes::DateOfText(m_rules.state().from), salenotes::DateOfText(m_rules.state().to));
    purchaseprint::ListLayout layout{m_nucleo.parametro().GetCompanyRazsoc(), m_rules.state().from, m_rules.state().to};
    const report::Document doc = layout.Fiscal(fiscal.qry().rows, QDateTime::currentDateTime());
    prompts::responder().closeWait();
    preview(this, doc, u"TfrmrelListaFiscaldeCompras"_s);
    reloadOnCurrent();
}

// The operation works on the same list object as this window, so redrawing the rows is enough here
// and no reload is requested.
void TfrmListaNotasdeCompra::ConfirmNote()
{
    m_operations.Confirm();
    showRows();
}

void TfrmListaNotasdeCompra::SearchNotes()
{
    if (!m_operations.Allowed(purchaselist::rights::Search, purchase::ClothingEdition() ? u"PESQUISAR (F5)"_s : u"PESQUISA (F5)"_s))
        return;
    {
        // The dialog holds a reference to m_rules; the enclosing block destroys it before the list
        // is read again.
        TfrmPesquisaNotasdeCompra search(m_nucleo, m_rules, this);
        pickers::shower()(search);
    }
    reloadOnCurrent();
}

// The dialog edits the list's filter state in place, and only when its values are accepted. After
// a cancel the reload therefore runs with the earlier filter.
void TfrmListaNotasdeCompra::FilterNotes()
{
    if (!m_operations.Allowed(purchaselist::rights::Filter, u"FILTRO (F6)"_s))
        return;
    {
        TfrmFiltroNotasdeCompra filter(m_nucleo, m_rules.state(), this);
        pickers::shower()(filter);
    }
    // cancelled or not, the list is read again
    Reload();
}

void TfrmListaNotasdeCompra::CheckIn()
{
    // An empty result means there is no note to check and no screen is opened. The note comes as
    // its own record, so it does not depend on the list's rows.
    const std::optional<QSqlRecord> note = m_operations.CheckIn();
    if (note) {
        // The values are positional: number, store, product mode, status, date, user, system and
        // the Codcli text. Their order must follow the fields of checkin::Document.
        const checkin::Document doc{salenotes::NumberOf(*note),  salenotes::StoreOf(*note),
                                    m_options.productMode,       salenotes::StatusOf(*note),
                                    salenotes::DateOf(*note),    login::session().userName,
                                    login::session().systemName, note->value(u"Codcli"_s).toString()};
        TfrmConfereNotaItens screen(m_nucleo, this);
        screen.SetDocumentToCheck(doc);
        pickers::shower()(screen);
    }
    // Runs with or without a check-in, so a change made in the screen shows in the list.
    reloadOnCurrent();
}

void TfrmListaNotasdeCompra::StartImporter()
{
    // The starter hook and its arguments are passed in, so replacing startProgram changes how the
    // importer is launched without touching the operation.
    m_operations.StartImporter(apppaths::programFolder(), startProgram, programArguments);
}

void TfrmListaNotasdeCompra::ReverseNote()
{
    m_operations.Reverse();
    showRows();
}

void TfrmListaNotasdeCompra::DeleteNote()
{
    // The day comes from today() and is handed to the operation, which does not have to get it
    // from this window.
    m_operations.Delete(today());
    showRows();
}

// ------------------------------------------------------------------ search

TfrmPesquisaNotasdeCompra::TfrmPesquisaNotasdeCompra(TNucleo& nucleo, purchaselist::PurchaseNotesList& list, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_list(list)
{
    setObjectName(u"frmPesquisaNotasdeCompra"_s);
    setWindowTitle(u"PESQUISA DE NOTAS DE COMPRA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"PESQUISA DE NOTAS DE COMPRA"_s);
    title->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(title);
    auto* fields = new QHBoxLayout;
    // Takes the member pointer by reference and creates the edit into it, so edNota, edData and
    // edEmpresa are usable only after their call.
    const auto box = [&](const QString& caption, QLineEdit*& edit) {
        auto* form = new QFormLayout;
        edit = new QLineEdit;
        edit->installEventFilter(this);
        // Turns typed text into capitals. textEdited is not emitted by setText(), so this does not
        // call itself. setText() moves the cursor to the end, hence the restore: typing "b" inside
        // "AC" gives "ABC" with the cursor still at 2, after the B.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            const int at = edit->cursorPosition();
            edit->setText(t.toUpper());
            edit->setCursorPosition(at);
        });
        form->addRow(caption, edit);
        fields->addLayout(form);
    };
    box(u"NFe"_s, edNota);
    box(u"Data"_s, edData);
    box(u"Fornecedor"_s, edEmpresa);
    edNota->setMaxLength(12);
    inputboxes::date(edData);
    layout->addLayout(fields);
    grid = new QTableWidget(0, 5);
    grid->setHorizontalHeaderLabels({u"NOTA"_s, u"DATA"_s, u"FORNECEDOR"_s, u"EMPRESA"_s, u"VALOR"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    layout->addWidget(grid, 1);
    lblResumo = new QLabel;
    layout->addWidget(lblResumo);
    auto* status = new QStatusBar;
    layout->addWidget(status);
    nucleoui::ShowFormInStatusBar(m_nucleo, status, this);
    resize(760, 460);
}

// Runs the search with whatever fields are filled. An empty date passes an invalid QDate, meaning
// no date was given; a date that does not exist, such as 31/02/2024, stops the search with a
// warning and leaves the earlier results standing.
void TfrmPesquisaNotasdeCompra::Search()
{
    const QString typed = inputboxes::typed(edData);
    QDate from;
    if (!typed.isEmpty()) {
        from = QDate::fromString(typed, u"dd/MM/yyyy"_s);
        if (!from.isValid()) {
            prompts::warning(u"Data Inválida !!!"_s);
            edData->selectAll();
            return;
        }
    }
    // The result is kept as a member because Pick() later looks the chosen record up in it.
    m_found = purchaselist::SearchNotes(m_nucleo, edNota->text().trimmed(), from, edEmpresa->text().trimmed());
    grid->setRowCount(int(m_found.rows.size()));
    for (int r = 0; r < m_found.rows.size(); ++r) {
        const QSqlRecord& row = m_found.rows.at(r);
        // Grid row r shows record r. Pick() relies on this, so the grid must not be sorted apart
        // from m_found.
        grid->setItem(r, 0, new QTableWidgetItem(row.value(u"NumeroNF"_s).toString()));
        grid->setItem(r, 1, new QTableWidgetItem(salenotes::DateText(db::toDate(row.value(u"Dtanfi"_s)))));
        grid->setItem(r, 2, new QTableWidgetItem(row.value(u"Fornecedor"_s).toString()));
        grid->setItem(r, 3, new QTableWidgetItem(row.value(u"Empresa"_s).toString()));
        auto* value = new QTableWidgetItem(money(row.value(u"Vlrnfi"_s)).format(u"###,###,##0.00"));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 4, value);
    }
    lblResumo->setText(m_found.Summary());
    // With results, focus moves to the first row so that Enter picks it. Without any, it stays put
    // and another search can be typed.
    if (!m_found.rows.isEmpty()) {
        grid->setCurrentCell(0, 0);
        grid->setFocus();
    }
}

// Hands the selected record to the list and closes. Without a valid row the dialog still closes,
// but the list receives nothing.
void TfrmPesquisaNotasdeCompra::Pick()
{
    const int row = grid->currentRow();
    if (row >= 0 && row < m_found.rows.size())
        purchaselist::PickSearchResult(m_list, m_found.rows.at(row));
    accept();
}

// Drives the dialog from the keyboard: Enter goes from note to date to supplier, then searches,
// and on the grid picks the row. Escape cancels from any of these. Handled keys are consumed so
// that QDialog does not act on them as well.
bool TfrmPesquisaNotasdeCompra::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (enter && watched == grid) {
            Pick();
            return true;
        }
        if (enter && watched == edData) {
            const QString typed = inputboxes::typed(edData);
            // An empty date may be passed over; a wrong one keeps the focus in the box with its
            // text selected for retyping.
            if (!typed.isEmpty() && !QDate::fromString(typed, u"dd/MM/yyyy"_s).isValid()) {
                prompts::warning(u"Data Inválida !!!"_s);
                edData->selectAll();
                return true;
            }
            edEmpresa->setFocus();
            return true;
        }
        if (enter && watched == edNota) {
            edData->setFocus();
            return true;
        }
        if (enter && watched == edEmpresa) {
            Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ------------------------------------------------------------------ filter

TfrmFiltroNotasdeCompra::TfrmFiltroNotasdeCompra(TNucleo& nucleo, purchaselist::FilterState& state, QWidget* parent)
    : QDialog(parent), m_state(state)
{
    // Builds the boxes, then fills them from the filter state. The state is held by reference and
    // is left unchanged until Accept() has validated the dates.
    setObjectName(u"frmFiltroNotasdeCompra"_s);
    setWindowTitle(u"FILTRO DE COMPRAS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* kind = new QGroupBox(u"TIPO"_s);
    auto* kinds = new QGridLayout(kind);
    chkEmissao = new QCheckBox(u"DATA EMISSÃO"_s);
    chkEntrada = new QCheckBox(u"DATA ENTRADA"_s);
    chkFornecedor = new QCheckBox(u"FORNECEDOR"_s);
    chkEmpresa = new QCheckBox(u"EMPRESA"_s);
    chkConfirmadas = new QCheckBox(u"CONFIRMADAS"_s);
    chkPendentes = new QCheckBox(u"PENDENTES"_s);
    chkCanceladas = new QCheckBox(u"CANCELADAS"_s);
    kinds->addWidget(chkEmissao, 0, 0);
    kinds->addWidget(chkEntrada, 0, 1);
    kinds->addWidget(chkFornecedor, 1, 0);
    kinds->addWidget(chkEmpresa, 1, 1);
    kinds->addWidget(chkConfirmadas, 2, 0);
    kinds->addWidget(chkPendentes, 2, 1);
    kinds->addWidget(chkCanceladas, 2, 2);
    layout->addWidget(kind);
    grpPeriodo = new QGroupBox(u"PERÍODO"_s);
    auto* period = new QHBoxLayout(grpPeriodo);
    edInicio = new QLineEdit;
    edFim = new QLineEdit;
    inputboxes::date(edInicio);
    inputboxes::date(edFim);
    const bool clothing = purchase::ClothingEdition();
    if (clothing)
        period->addWidget(new QLabel(u"DE"_s));
    period->addWidget(edInicio);
    period->addWidget(new QLabel(clothing ? u"ATÉ"_s : u"à"_s));
    period->addWidget(edFim);
    layout->addWidget(grpPeriodo);
    grpFornecedor = new QGroupBox(u"FORNECEDOR"_s);
    auto* supplier = new QHBoxLayout(grpFornecedor);
    edFornecedor = new QLineEdit;
    edFornecedor->setMaxLength(60);
    supplier->addWidget(edFornecedor);
    layout->addWidget(grpFornecedor);
    grpEmpresa = new QGroupBox(u"EMPRESA"_s);
    auto* company = new QHBoxLayout(grpEmpresa);
    cbEmpresa = new QComboBox;
    // The combo shows the name but carries the code as item data; the state stores the code, so
    // both the lookup below and Accept() go by the data.
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cbEmpresa->addItem(r.value(1).toString(), r.value(0).toString());
    company->addWidget(cbEmpresa);
    layout->addWidget(grpEmpresa);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"&OK"_s);
    auto* cancel = new QPushButton(u"&CANCELAR"_s);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    auto* status = new QStatusBar;
    layout->addWidget(status);
    nucleoui::ShowFormInStatusBar(nucleo, status, this);
    // Accept() with a capital validates and stores; QDialog's accept() closes. The dialog stays
    // open when the first returns false.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Accept())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // the state as it stands
    grpEmpresa->setEnabled(false);
    inputboxes::show(edInicio, m_state.from);
    inputboxes::show(edFim, m_state.to);
    grpPeriodo->setEnabled(false);
    // 01/01/1900 to 31/12/2050 stands for no period. The dates are compared as text, day first:
    // "01/01/2024" sorts after "01/01/1900" at the first digit of the year, so it counts as a
    // period and the group is opened.
    if (m_state.from > u"01/01/1900"_s || m_state.to < u"31/12/2050"_s) {
        (m_state.byEntryDate ? chkEmissao : chkEntrada)->setChecked(true);
        grpPeriodo->setEnabled(true);
    }
    chkFornecedor->setChecked(!m_state.supplier.isEmpty());
    grpFornecedor->setEnabled(!m_state.supplier.isEmpty());
    edFornecedor->setText(m_state.supplier);
    // A code that the combo does not hold gives index -1, which leaves it without a selection.
    if (!m_state.company.isEmpty()) {
        chkEmpresa->setChecked(true);
        grpEmpresa->setEnabled(true);
        cbEmpresa->setCurrentIndex(cbEmpresa->findData(m_state.company));
    }
    chkConfirmadas->setChecked(m_state.confirmedOnly);
    chkPendentes->setChecked(m_state.pendingOnly);
    chkCanceladas->setChecked(m_state.cancelledOnly);
    if (clothing) {
        // the clothing edition's filter: one "DATA" box over the issue date,
        // the supplier and the company
        if (nucleo.parametro().GetGeralPadraoConfigWin() == 1)
            m_openEnd = u"12/31/2050"_s;
        chkEmissao->setText(u"DATA"_s);
        chkEmissao->setObjectName(u"cbPeriodo"_s);
        // Unticked as well as hidden, because Accept() reads these boxes in both editions and a
        // tick set above from the state would otherwise still count.
        for (QCheckBox* b : {chkEntrada, chkConfirmadas, chkPendentes, chkCanceladas}) {
            b->setChecked(false);
            b->hide();
        }
        // the month-first open end sorts before "31/12/2050" as text, yet it
        // is the period the unticked "DATA" gave: the box stays unticked
        chkEmissao->setChecked(m_state.from > u"01/01/1900"_s || (m_state.to < u"31/12/2050"_s && m_state.to != m_openEnd));
        // The group is set by hand because setChecked() does not emit clicked, so the handler
        // below does not run for the starting value.
        grpPeriodo->setEnabled(chkEmissao->isChecked());
        // Ticking brings back the period of the state; unticking writes 01/01/1900 to the open
        // end, so Accept() can store the two boxes as they stand.
        connect(chkEmissao, &QCheckBox::clicked, this, [this](bool on) {
            grpPeriodo->setEnabled(on);
            inputboxes::show(edInicio, on ? m_state.from : u"01/01/1900"_s);
            inputboxes::show(edFim, on ? m_state.to : m_openEnd);
        });
    } else {
        // Connected to clicked and not to toggled: dateKindToggled() changes the other box by
        // code, and with toggled that change would call it again.
        connect(chkEmissao, &QCheckBox::clicked, this, [this](bool on) { dateKindToggled(chkEmissao, on); });
        connect(chkEntrada, &QCheckBox::clicked, this, [this](bool on) { dateKindToggled(chkEntrada, on); });
    }
    // Unticking empties the name; ticking again restores the one in the state, not what was typed
    // meanwhile.
    connect(chkFornecedor, &QCheckBox::clicked, this, [this](bool on) {
        grpFornecedor->setEnabled(on);
        edFornecedor->setText(on ? m_state.supplier : QString());
    });
    connect(chkEmpresa, &QCheckBox::clicked, this, [this](bool on) { grpEmpresa->setEnabled(on); });
    for (QLineEdit* box : {edInicio, edFim})
        box->installEventFilter(this);
    formkeys::EnterMovesOn(this);
}

// Checks a period box as focus leaves it and brings the focus back if the date is wrong. Losing
// focus to a popup, such as the box's own context menu, is not leaving, and a hidden dialog is not
// checked.
bool TfrmFiltroNotasdeCompra::eventFilter(QObject* watched, QEvent* e)
{
    // a period date is a date before the focus leaves it
    if (e->type() == QEvent::FocusOut && (watched == edInicio || watched == edFim) && isVisible()
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (!validDate(box)) {
            prompts::warning(u"Data Inválida!!!"_s);
            box->setFocus();
        }
    }
    // The event is passed on even after a warning, so the line edit still does its own focus
    // handling.
    return QDialog::eventFilter(watched, e);
}

// Example: "12/31/2050" fails as a day-first date because there is no month 31, yet it passes in
// edFim when it equals m_openEnd. The same text in edInicio is refused.
bool TfrmFiltroNotasdeCompra::validDate(const QLineEdit* box) const
{
    // a date typed day first, or the open end the unticked "DATA" wrote
    const QString t = inputboxes::typed(box);
    return QDate::fromString(t, u"dd/MM/yyyy"_s).isValid() || (box == edFim && t == m_openEnd);
}

// Keeps the two date kinds opposite: after a click, one is ticked and the other is not.
void TfrmFiltroNotasdeCompra::dateKindToggled(QCheckBox* box, bool on)
{
    QCheckBox* other = box == chkEmissao ? chkEntrada : chkEmissao;
    other->setChecked(!on);
    // the box ticked opens the period; the one unticked closes it on the start date
    grpPeriodo->setEnabled(on);
    if (on) {
        inputboxes::show(edInicio, m_state.from);
        inputboxes::show(edFim, m_state.to);
    } else {
        // Example: with a start of 05/03/2024, unticking sets the end to 05/03/2024 too, a period
        // of one day.
        inputboxes::show(edFim, inputboxes::typed(edInicio));
    }
}

// Validates both dates before writing, so a refusal leaves the state wholly as it was. On success
// the values go straight into the list's own state, ready for the caller's reload.
bool TfrmFiltroNotasdeCompra::Accept()
{
    const QString from = inputboxes::typed(edInicio), to = inputboxes::typed(edFim);
    for (QLineEdit* box : {edInicio, edFim})
        if (!validDate(box)) {
            prompts::warning(u"Data Inválida!!!"_s);
            box->setFocus();
            return false;
        }
    bool any = false;
    for (QCheckBox* b : {chkEmissao, chkEntrada, chkFornecedor, chkEmpresa, chkConfirmadas, chkPendentes, chkCanceladas})
        any = any || b->isChecked();
    // On when at least one box is ticked, whichever it is.
    m_state.filterOn = any;
    // Stored as the typed text, the form in which the constructor compares and shows them.
    m_state.from = from;
    m_state.to = to;
    // An unticked supplier or company is stored as an empty string, which the constructor reads
    // back as not chosen.
    m_state.supplier = chkFornecedor->isChecked() ? edFornecedor->text().trimmed() : QString();
    m_state.company = chkEmpresa->isChecked() ? cbEmpresa->currentData().toString() : QString();
    // Set from the "DATA EMISSÃO" box, matching how the constructor ticks it. The clothing edition
    // has a single date box, so there the flag is set whether or not that box is ticked.
    m_state.byEntryDate = chkEmissao->isChecked() || purchase::ClothingEdition();
    m_state.confirmedOnly = chkConfirmadas->isChecked();
    m_state.pendingOnly = chkPendentes->isChecked();
    m_state.cancelledOnly = chkCanceladas->isChecked();
    return true;
}
