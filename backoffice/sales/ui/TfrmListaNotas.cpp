/*
 * Runs the dialog that lists sale documents on tabs, one grid to a page. Data flows one way:
 * readFilters copies the filter fields into m_list, m_list loads the rows, and showPage writes
 * them into the grid, so a grid's row number doubles as the index into m_list.rows of that page.
 * Keys pressed in a field or grid arrive in eventFilter, which finds the page from the watched
 * grid and calls m_actions or a method here. At the till a picked document is left in m_chosen and
 * the dialog is accepted. Steps that leave the dialog, such as opening a written file or choosing
 * a folder, go through replaceable function members that are tested before they are called.
 */
#include "backoffice/sales/ui/TfrmListaNotas.h"

#include "core/ui/NucleoWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/GeneralReceiptPreview.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/DeliveryData.h"
#include "backoffice/sales/cash/FiscalLists.h"
#include "backoffice/sales/documents/PageDocuments.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/general/SheetExport.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TdtmSistema.h"
#include "core/TextRoutines.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "sped/sintegra/PrinterDays.h"

#include <QColor>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace documentlist;

namespace {

// An action of a key, a button or a menu: its failure is said, the list
// stays open.
void reported(const std::function<void()>& f)
{
    // Qt does not support an exception travelling through its event loop, so what a slot or key
    // handler throws has to end here. What is caught must derive from std::exception; other thrown
    // types pass through.
    try {
        f();
    } catch (const std::exception& ex) {
        prompts::error(QString::fromUtf8(ex.what()));
    }
}

// Gives the text of one grid cell, trying null, money and date in that order before falling back
// to the plain string. The order matters because each test returns at once.
QString cellText(const QVariant& v, bool money)
{
    // Tested before money, so that a null amount leaves the cell blank instead of being formatted
    // as a number.
    if (v.isNull())
        return {};
    if (money)
        return Money::fromDb(v).format(u"###,###,##0.00");
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
        return db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
    // Recognises an ISO stamp by its shape: 2024-03-05T14:30:00 has 19 characters, a dash at index
    // 4 and a T at index 10, so it is shown as 05/03/2024. Text that misses one of these marks,
    // such as a bare 2024-03-05, is shown as it stands.
    const QString s = v.toString();
    // dates the embedded engine hands over as ISO text
    if (s.size() >= 19 && s.at(4) == u'-' && s.at(10) == u'T')
        return db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
    return s;
}

const QString kAccessDenied = texts::AccessDenied;

} // namespace

// The comparison is exact and case-sensitive. A name that matches none of the three, an empty one
// included, counts as the back office, which gets its totals without a parameter and has the F11
// export.
TfrmListaNotas::Program TfrmListaNotas::ProgramOf(const QString& systemName)
{
    if (systemName == u"CAIXA"_s)
        return Program::Till;
    if (systemName == u"ATENDIMENTO"_s || systemName == u"TACTIVO"_s)
        return Program::Attendance;
    return Program::BackOffice;
}

// Builds the widgets and hooks but loads no rows; that waits for the first showEvent. The program
// is taken from the session once, here, and from then on decides which keys, menus and totals are
// offered.
TfrmListaNotas::TfrmListaNotas(TNucleo& nucleo, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_list(nucleo),
      m_actions(nucleo, m_list, login::session().systemName, login::session().userName)
{
    setObjectName(u"frmListaNotas"_s);
    m_program = ProgramOf(login::session().systemName);
    m_till = m_program == Program::Till;
    setWindowTitle(u"WJX Quorvel"_s);
    // The file is already on disk when this runs, so a failure to open it is a warning that tells
    // where it lies, not an error.
    openFile = [](const QString& path) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            prompts::warning(u"O arquivo "_s + QDir::toNativeSeparators(path)
                             + u" foi gravado, mas nenhum programa desta estação o abriu: abra-o pelo gerenciador de arquivos."_s);
    };
    chooseSintegraFile = [this] {
        // A cancelled dialog gives an empty path, which WriteSintegra takes as the signal to stop.
        return QFileDialog::getSaveFileName(this, u"Gerar Sintegra"_s, ProposedSintegraFile(), u"Arquivo texto (*.txt *.Txt)"_s);
    };
    chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, windowTitle(), apppaths::programFolder()); };
    openCustomerForm = [this](const QString& code) { customerforms::OpenCustomerForm(m_nucleo, code, this); };

    DocumentActions::Hooks& h = m_actions.hooks();
    h.askPermission = [](const QString& right) { return RequestAccessPermission(2, 7, right); };
    h.askReason = [this] { return notedialogs::AskCancellationReason(this); };
    h.askCustomer = [this]() -> std::optional<QString> {
        Tdmclientes customers(m_nucleo);
        // The customer dialog answers through the shared current sale, not through a return value.
        // Without clearing the code first, closing the dialog with no choice would hand back the
        // code of an earlier customer as if it had just been picked.
        currentSale().SaleCustomerCode.clear();
        IdentifyCustomer(m_nucleo, customers, 0, false, this);
        const QString code = currentSale().SaleCustomerCode.trimmed();
        return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    };
    h.askCustomerByCpf = [this]() -> std::optional<QString> {
        Tdmclientes customers(m_nucleo);
        const QString code = IdentifyCustomerByCpfForCancellation(m_nucleo, customers, this);
        return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    };
    h.askSeller = [this](const QSqlRecord&) -> std::optional<QString> {
        SaleState& s = SaleState::instance();
        // Cleared for the same reason as the customer code: the picker leaves its answer in the
        // shared SaleState, and an empty code afterwards is how a closed picker is told from a
        // choice.
        s.salespersonCode.clear();
        pickers::ShowSalespeopleList(m_nucleo, login::session().systemName, this);
        return s.salespersonCode.isEmpty() ? std::nullopt : std::optional<QString>(s.salespersonCode);
    };

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"MOVIMENTAÇÃO DE NOTAS"_s);
    title->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(title);
    auto* filters = new QGridLayout;
    edDataIni = new QDateEdit;
    edDataFim = new QDateEdit;
    for (QDateEdit* d : {edDataIni, edDataFim})
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    // These texts are the defaults of the time range. showEvent fills the dates, store, till and
    // operator from m_list but not the hours, so the whole day comes from here.
    edHoraIni = new QLineEdit(u"00:00:00"_s);
    edHoraFim = new QLineEdit(u"23:59:59"_s);
    for (QLineEdit* t : {edHoraIni, edHoraFim})
        t->setInputMask(u"99:99:99"_s);
    edLoja = new QLineEdit;
    edCaixa = new QLineEdit;
    edOperacao = new QLineEdit;
    edOperacao->setObjectName(u"edOperacao"_s);
    edOperacao->setMaxLength(3);
    edVendedor = new QLineEdit;
    edOperador = new QLineEdit;
    lblVendedor = new QLabel;
    lblOperador = new QLabel;
    auto* btnVendedor = new QPushButton(u"..."_s);
    auto* btnOperador = new QPushButton(u"..."_s);
    filters->addWidget(new QLabel(u"PERÍODO"_s), 0, 0);
    filters->addWidget(edDataIni, 1, 0);
    filters->addWidget(edDataFim, 1, 1);
    filters->addWidget(new QLabel(u"HORÁRIO"_s), 0, 2);
    filters->addWidget(edHoraIni, 1, 2);
    filters->addWidget(edHoraFim, 1, 3);
    filters->addWidget(new QLabel(u"LOJA CX.  PAG."_s), 0, 4);
    filters->addWidget(edLoja, 1, 4);
    filters->addWidget(edCaixa, 1, 5);
    filters->addWidget(edOperacao, 1, 6);
    filters->addWidget(new QLabel(u"ATENDENTE"_s), 2, 0);
    filters->addWidget(edVendedor, 3, 0);
    filters->addWidget(btnVendedor, 3, 1);
    filters->addWidget(lblVendedor, 3, 2, 1, 2);
    filters->addWidget(new QLabel(u"OPERADOR"_s), 2, 4);
    filters->addWidget(edOperador, 3, 4);
    filters->addWidget(btnOperador, 3, 5);
    filters->addWidget(lblOperador, 3, 6, 1, 2);
    layout->addLayout(filters);
    // The fields share the grids' event filter, which gives Enter, Escape and the digit check on
    // edOperacao their meaning here.
    for (QWidget* w : std::initializer_list<QWidget*>{edDataIni, edDataFim, edHoraIni, edHoraFim, edLoja, edCaixa, edOperacao, edVendedor,
                                                      edOperador})
        w->installEventFilter(this);
    // Leaving the field pads the code but does not reload the list; the reload is kept for Enter,
    // which eventFilter handles before the field sees it.
    connect(edOperacao, &QLineEdit::editingFinished, this, [this] { paymentField(false); });
    connect(btnVendedor, &QPushButton::clicked, this, [this] {
        pickers::ShowSalespeopleList(m_nucleo, login::session().systemName, this);
        const SaleState& s = SaleState::instance();
        if (!s.salespersonCode.isEmpty()) {
            edVendedor->setText(s.salespersonCode);
            lblVendedor->setText(s.salespersonName);
        }
    });
    connect(btnOperador, &QPushButton::clicked, this, [this] {
        pickers::ShowOperatorsList(m_nucleo, this);
        const OperatorChoice& o = OperatorChoice::instance();
        if (!o.code.isEmpty()) {
            edOperador->setText(o.code);
            lblOperador->setText(o.name);
        }
    });

    // Tabs are added in the order of the Page values, so a tab's index is its Page. currentPage,
    // RefreshAll and ShowOnlyPendingAndQuotes depend on this, and a tab inserted elsewhere would
    // make them act on the wrong page.
    pages = new QTabWidget;
    for (int p = 0; p < PageCount; ++p) {
        const Page page = Page(p);
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        QTableWidget* g = grids[p] = new QTableWidget(0, int(ColumnsOf(page).size()));
        QStringList captions;
        for (const Column& c : ColumnsOf(page))
            captions << c.caption;
        g->setHorizontalHeaderLabels(captions);
        for (int c = 0; c < ColumnsOf(page).size(); ++c)
            if (ColumnsOf(page).at(c).document)
                listcells::setColumnKind(g, c, listcells::Kind::Document);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The confirmed sales take several selected rows because F1 changes the seller of the
        // whole selection; the other pages work on the current row.
        g->setSelectionMode(page == Confirmed ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        g->installEventFilter(this);
        // a click among the pre-sales shows them afresh, the clicked one current
        if (page == Pending)
            connect(g, &QTableWidget::cellClicked, this, [this] { RefreshPage(Pending); });
        // Double-click picks a document at the till alone, and there from the pre-sales, quotes
        // and confirmed sales. The row is checked against m_list because the grid and the list are
        // separate copies.
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, page](int row) {
            // the row of the page that was clicked
            if (!m_till || (page != Pending && page != Quotes && page != Confirmed) || row >= m_list.rows(page).size())
                return;
            // The second value is false for a double-click, while F8 and Enter on a pre-sale set
            // it to true, so whoever reads m_chosen can tell the two ways apart.
            m_chosen = SaleScreenNumber{salenotes::NumberOf(m_list.rows(page).at(row)), false};
            accept();
        });
        v->addWidget(g, 1);
        if (page == Nfce || page == Nfe) {
            // The loop variable is a reference to the pointer, so the new labels land in the
            // member array itself. A plain pointer copy would leave the array unfilled for
            // showPage.
            auto& states = page == Nfce ? nfceStates : nfeStates;
            for (QLabel*& l : states) {
                l = new QLabel(u"Total:"_s);
                v->addWidget(l);
            }
        } else {
            totals[p] = new QLabel(u"Total:"_s);
            v->addWidget(totals[p]);
        }
        if (!HintOf(page).isEmpty())
            v->addWidget(new QLabel(HintOf(page)));
        pages->addTab(box, CaptionOf(page));
    }
    layout->addWidget(pages, 1);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"&OK"_s);
    btnImprimir = new QPushButton(u"&IMPRIMIR"_s);
    btnCancelar = new QPushButton(u"&CANCEL."_s);
    btnFechar = new QPushButton(u"&FECHAR"_s);
    for (QPushButton* b : {btnOK, btnImprimir, btnCancelar, btnFechar}) {
        // An auto-default button in a QDialog can be pressed by Enter. It is turned off on these
        // four because Enter here moves between fields, reloads the list or picks a pre-sale.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    auto* status = new QStatusBar;
    // the database worked on, never the window's inner name
    if (TNucleo* n = TNucleo::instance())
        nucleoui::ShowFormInStatusBar(*n, status, this);
    layout->addWidget(status);
    connect(btnOK, &QPushButton::clicked, this, &TfrmListaNotas::RefreshAll);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmListaNotas::PrintButton);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmListaNotas::CancelButton);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The order of the entries is part of the logic: F6 enables or disables them by position,
    // treating the first and the last as valid for pre-sales too. A new entry has to be placed
    // with that in mind.
    reprintMenu = new QMenu(this);
    // The page is asked for when the entry is clicked, not when the menu is built, so it is the
    // tab open at that moment.
    reprintMenu->addAction(u"Pedido de Venda"_s, this, [this] { reported([&] { Reprint(currentPage()); }); });
    reprintMenu->addAction(u"Recibo Geral"_s, this, [this] { reported([&] { GeneralReceipt(false); }); });
    reprintMenu->addAction(u"Recibo Serviços"_s, this, [this] { reported([&] { GeneralReceipt(true); }); });
    reprintMenu->addAction(u"Contrato de Venda"_s, this, [this] { reported([&] { SaleContract(); }); });
    reprintMenu->addAction(u"Carnê de Venda"_s, this, [this] { reported([&] { PaymentBooklet(currentPage()); }); });
    nfceMenu = new QMenu(this);
    // The number passed is an index that fiscalList uses for the query, the file name and the
    // heading: 0 to 2 are the NFCe lists, 3 and 4 the NFe lists.
    nfceMenu->addAction(u"Lista de NFCe (Numeração)"_s, this, [this] { fiscalList(0); });
    nfceMenu->addAction(u"Lista de NFCe (Pagamento)"_s, this, [this] { fiscalList(1); });
    nfceMenu->addAction(u"ListadeNFCe (CFOP)"_s, this, [this] { fiscalList(2); });
    nfeMenu = new QMenu(this);
    nfeMenu->addAction(u"Lista de NFe (Numeração)"_s, this, [this] { fiscalList(3); });
    nfeMenu->addAction(u"Lista de NFe (CFOP)"_s, this, [this] { fiscalList(4); });
    resize(1100, 650);
}

void TfrmListaNotas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later shows keep the filters and rows as they were left. The flag is set before the load, so
    // a further show event during it does not start a second one.
    if (m_shown)
        return;
    m_shown = true;
    m_list.Defaults(QDate::currentDate());
    // The defaults have to reach the fields before RefreshAll, because that begins by reading the
    // fields back into the filters and would otherwise overwrite the defaults with the widgets'
    // initial values.
    const Filters& f = m_list.filters();
    edDataIni->setDate(f.from);
    edDataFim->setDate(f.to);
    edLoja->setText(f.store);
    edCaixa->setText(f.till);
    edOperador->setText(f.operatorCode);
    lblOperador->setText(f.operatorCode.isEmpty() ? QString() : m_list.EmployeeName(f.operatorCode));
    RefreshAll();
}

// Copies the fields into m_list's filters without checking them; employee codes are padded and
// looked up when Enter is pressed in their field. PrintButton and LocateNote do not call this, so
// they use the filters last read, not what has been typed since.
void TfrmListaNotas::readFilters()
{
    Filters& f = m_list.filters();
    f.from = edDataIni->date();
    f.to = edDataFim->date();
    f.hi = edHoraIni->text();
    f.hf = edHoraFim->text();
    f.store = edLoja->text().trimmed();
    f.till = edCaixa->text().trimmed();
    f.payment = edOperacao->text().trimmed();
    f.seller = edVendedor->text().trimmed();
    f.operatorCode = edOperador->text().trimmed();
}

// The other tabs are hidden, not removed, so the match between tab index and Page stays intact.
// RefreshAll still loads and fills the hidden pages.
void TfrmListaNotas::ShowOnlyPendingAndQuotes()
{
    for (int page = 0; page < documentlist::PageCount; ++page)
        pages->setTabVisible(page, page == documentlist::Pending || page == documentlist::Quotes);
    pages->setCurrentIndex(documentlist::Pending);
}

// Reloads all pages with one call to the list, then redraws them and returns to the pre-sales,
// whichever tab was open before.
void TfrmListaNotas::RefreshAll()
{
    readFilters();
    prompts::responder().showWait(u"Aguarde..."_s);
    try {
        m_list.RefreshAll();
    } catch (const std::exception& e) {
        // The wait notice is closed by hand on both ways out, since nothing closes it when the
        // scope ends. It goes before the message so that the two are not up together.
        prompts::responder().closeWait();
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    prompts::responder().closeWait();
    for (int p = 0; p < PageCount; ++p)
        showPage(Page(p));
    pages->setCurrentIndex(Pending);
    // A focus set by code carries neither the Tab nor the mouse reason, so eventFilter does not
    // answer it with another reload of this page.
    grids[Pending]->setFocus();
}

// Reloads one page and then looks for the document that was current, leaving the other pages' rows
// and the open tab alone.
void TfrmListaNotas::RefreshPage(Page page)
{
    readFilters();
    // the document that was current stays current
    const int at = grids[page]->currentRow();
    // The document's number is remembered instead of its row, since a reload can shift rows. If
    // the current note was at row 2 and a new one now stands above it, showPage would stay on row
    // 2, and the loop at the end moves on to row 3.
    const std::optional<QString> before = at >= 0 && at < m_list.rows(page).size()
                                              ? std::optional(salenotes::NumberOf(m_list.rows(page).at(at)))
                                              : std::nullopt;
    prompts::responder().showWait(u"Aguarde..."_s);
    try {
        m_list.Refresh(page);
    } catch (const std::exception& e) {
        prompts::responder().closeWait();
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    prompts::responder().closeWait();
    showPage(page);
    // If the number is no longer listed the loop finds nothing, and the current row stays where
    // showPage put it.
    if (before) {
        const QList<QSqlRecord>& rows = m_list.rows(page);
        for (int r = 0; r < rows.size(); ++r)
            if (salenotes::NumberOf(rows[r]) == *before) {
                grids[page]->setCurrentCell(r, 0);
                break;
            }
    }
}

// Copies the rows m_list already holds into the page's grid and totals; it does not reload them.
// That makes it the way to redraw after an action that changed the list's rows.
void TfrmListaNotas::showPage(Page page)
{
    QTableWidget* g = grids[page];
    const QList<QSqlRecord>& rows = m_list.rows(page);
    const QList<Column>& columns = ColumnsOf(page);
    // Read before the row count changes, because shrinking the table can move or drop the current
    // row.
    const int keep = g->currentRow();
    g->setRowCount(int(rows.size()));
    // while the last delivery place given was confirmed, the confirmed sales
    // show how far their delivery went: separated red, dispatched navy,
    // delivered green
    const bool deliveries = page == Confirmed && salenotes::PendingDelivery::instance().confirmed;
    for (int r = 0; r < rows.size(); ++r) {
        // A status is looked up once per row and its colour is then given to each cell of that
        // row; without a colour the cells keep the grid's normal one.
        const std::optional<QColor> colour = deliveries ? DeliveryColour(rows[r].value(u"StatusEntrega"_s).toInt()) : std::nullopt;
        for (int c = 0; c < columns.size(); ++c) {
            QString text = cellText(rows[r].value(columns[c].field), columns[c].money);
            // The flag is shown as a tick. A null reads as 0, so it gives the same empty cell as a
            // plain zero.
            if (columns[c].field == u"Autorizado"_s)
                text = rows[r].value(columns[c].field).toInt() != 0 ? u"✔"_s : QString();
            auto* item = new QTableWidgetItem(text);
            if (colour)
                item->setForeground(*colour);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // redraws do not pile up items.
            g->setItem(r, c, item);
        }
    }
    // Keeps the old row number within the new range: row 9 in a list now 5 long becomes 4, and -1,
    // meaning no current row, becomes 0. The empty list is left out because std::clamp is
    // undefined when its upper bound, here -1, lies below its lower one.
    if (!rows.isEmpty())
        g->setCurrentCell(std::clamp(keep, 0, int(rows.size()) - 1), 0);
    // the till and the attendance total their sales pages only when the
    // parameter says so; the labels keep their last text
    if ((page == Confirmed || page == Nfce || page == Nfe) && m_program != Program::BackOffice
        && !m_nucleo.parametro().ReadBoolParameter(u"ECFExibirResumoListaNotas"_s))
        return;
    // These two pages have four state labels in place of the single totals label, which the
    // constructor does not create for them. Writing to totals[page] here would go through a
    // pointer that was not set.
    if (page == Nfce || page == Nfe) {
        const auto states = StateTotals(page, rows);
        auto& labels = page == Nfce ? nfceStates : nfeStates;
        for (int k = 0; k < 4; ++k)
            labels[k]->setText(states[k]);
    } else {
        totals[page]->setText(TotalsText(page, rows));
    }
}

// A status outside 1 to 3, and so also a null read as 0, gives no colour.
std::optional<QColor> TfrmListaNotas::DeliveryColour(int deliveryStatus)
{
    switch (deliveryStatus) {
    case 1: return QColor(0xFF, 0x00, 0x00);
    case 2: return QColor(0x00, 0x00, 0x80);
    case 3: return QColor(0x00, 0x80, 0x00);
    default: return std::nullopt;
    }
}

Page TfrmListaNotas::currentPage() const { return Page(pages->currentIndex()); }

// Gives the record of the page's current row as m_list.Whole supplies it, not the grid's text. It
// is empty when no row is current or the grid's row lies beyond the loaded list, so callers test
// it before use.
std::optional<QSqlRecord> TfrmListaNotas::currentRow(Page page) const
{
    const int r = grids[page]->currentRow();
    const QList<QSqlRecord>& rows = m_list.rows(page);
    if (r < 0 || r >= rows.size())
        return std::nullopt;
    return m_list.Whole(page, r);
}

QList<QSqlRecord> TfrmListaNotas::selectedRows(Page page) const
{
    QList<QSqlRecord> out;
    const QList<QSqlRecord>& rows = m_list.rows(page);
    QList<int> indexes;
    for (const QModelIndex& i : grids[page]->selectionModel()->selectedRows())
        indexes << i.row();
    // The selection model does not promise top-to-bottom order: picking row 5 and then row 2 may
    // report 5 first. Sorting makes the actions run in the order seen on the screen.
    std::sort(indexes.begin(), indexes.end());
    for (int r : indexes)
        if (r < rows.size())
            out << m_list.Whole(page, r);
    return out;
}

// An empty result stands both for a cancelled choice and for no chooser being set; writeFile stops
// quietly on either.
QString TfrmListaNotas::folder() { return chooseFolder ? chooseFolder() : QString(); }

// Asks for a folder, lets the caller's function write the file there, and opens it. False means
// either that the folder choice was cancelled, with no message, or that the writer threw, with its
// message already shown, so callers need not report again.
bool TfrmListaNotas::writeFile(const QString& file, const std::function<void(const QString& path)>& write)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    const QString path = QDir(dir).filePath(file);
    try {
        write(path);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
    if (openFile)
        openFile(path);
    return true;
}

bool TfrmListaNotas::sheetOf(Page page, const QString& file, const QString& name)
{
    return writeFile(file, [&](const QString& path) { m_list.WriteSheet(page, path, m_list.SheetHeading(name)); });
}

void TfrmListaNotas::PrintButton()
{
    // The right is checked before the page is looked at, so it covers the fiscal menus as well as
    // the two printed lists.
    if (!m_nucleo.conexao().CheckAccessRight(u"GeralListadeNotasImprimir"_s, login::session().profileCode, false)) {
        prompts::warning(kAccessDenied);
        return;
    }
    const Page page = currentPage();
    const QPoint corner = grids[page]->mapToGlobal(QPoint(0, 0));
    // the attendance offers no fiscal report menus
    if ((page == Nfce || page == Nfe) && m_program == Program::Attendance)
        return;
    if (page == Nfce) {
        nfceMenu->popup(corner);
        return;
    }
    if (page == Nfe) {
        nfeMenu->popup(corner);
        return;
    }
    // Pre-sales, quotes, other exits and returns have nothing to print from this button and leave
    // before the print choice is asked.
    if (page != Confirmed && page != Cancelled)
        return;
    // The picker leaves its answer in the shared PrintChoice, which is why it is read straight
    // after the call.
    pickers::ShowPrintSetup(m_nucleo, this);
    const int kind = PrintChoice::instance().kind;
    if (kind == PrintChoice::Cancelled)
        return;
    const Filters& f = m_list.filters();
    const QString from = f.from.toString(u"dd/MM/yyyy"_s), to = f.to.toString(u"dd/MM/yyyy"_s);
    cashreports::CashReports reports(m_nucleo);
    if (page == Confirmed) {
        if (kind == 2) {
            sheetOf(page, u"NOTASCONFIRMADAS.xlsx"_s, u"LISTA DE NOTAS CONFIRMADAS"_s);
        } else if (kind >= 0 && kind <= 3) {
            // The confirmed report is given a copy of the rows already loaded, so it shows the
            // sales the grid shows. The cancelled reports below receive just the filter values.
            RowSet rows;
            rows.rows = m_list.rows(Confirmed);
            reports.PreviewConfirmedNotesByPeriod(f.store, m_nucleo.parametro().GetCaixa(), from, to, f.payment, lblOperador->text(), rows);
        }
        return;
    }
    // Here 0 and 1 lead to the same printout, 2 writes a sheet and 3 opens a preview. The
    // confirmed sales differ: there 0, 1 and 3 all open the one preview.
    if (kind == 0 || kind == 1)
        reports.PrintCancelledNotes40(from, to, lblOperador->text(), f.store, f.till, f.hi, f.hf);
    else if (kind == 2)
        sheetOf(page, u"NOTASCANCELADAS.xlsx"_s, u"LISTA DE NOTAS CANCELADAS"_s);
    else if (kind == 3)
        reports.PreviewCancelledNotes(from, to, lblOperador->text(), f.store, f.till, f.hi, f.hf);
}

// Runs one of five fiscal lists. The kind picks the query, the type picked by the user decides
// between sheet, printout and preview, and the same opened rows feed whichever is chosen.
void TfrmListaNotas::fiscalList(int kind)
{
    pickers::ShowPrintSetup(m_nucleo, this);
    const int type = PrintChoice::instance().kind;
    // A choice outside 0 to 3 stops here, before the filters are read or a query is run.
    if (type < 0 || type > 3)
        return;
    readFilters();
    const Filters& f = m_list.filters();
    const QString from = f.from.toString(u"dd/MM/yyyy"_s), to = f.to.toString(u"dd/MM/yyyy"_s);
    TdtmFiscal fiscal(m_nucleo);
    const QString computer = nucleo::GetWindowsComputerName();
    // Points into one of the row sets owned by fiscal, so fiscal has to outlive its use. The sheet
    // writer below runs inside this call, which keeps that true.
    const RowSet* rows = nullptr;
    switch (kind) {
    case 0: fiscal.OpenNfceList(from, to, f.store, computer); rows = &fiscal.qryRelNFCe(); break;
    case 1: fiscal.OpenNfcePaymentList(from, to, f.store, computer); rows = &fiscal.qryRelNFCePagamento(); break;
    case 2: fiscal.OpenNfceCfopList(from, to, f.store, computer); rows = &fiscal.qryRelNFCeCFOP(); break;
    case 3: fiscal.OpenNfeList(from, to, f.store); rows = &fiscal.qryRelNFe(); break;
    default: fiscal.OpenNfeCfopList(from, to, f.store); rows = &fiscal.qryRelNFeCFOP(); break;
    }
    // Both tables are indexed by kind and must keep five entries in the order of the switch above.
    static const QStringList files{u"NFCeEmitidas.xlsx"_s, u"NFCePagamento.xlsx"_s, u"NFCeEmitidas.xlsx"_s, u"NFeEmitidas.xlsx"_s,
                                   u"NFeEmitidas.xlsx"_s};
    static const QStringList headings{u"LISTA DE NFCe - PERÍODO: "_s, u"LISTA DE NFCe POR PAGAMENTO - PERÍODO: "_s,
                                      u"LISTA DE NFCe POR CFOP - PERÍODO: "_s, u"LISTA DE NFe EMITIDAS- PERÍODO: "_s,
                                      u"LISTA DE NFe EMITIDAS-PERÍODO: "_s};
    if (type == 2) {
        // For kind 1 and the days 01/03/2024 to 31/03/2024 the heading becomes LISTA DE NFCe POR
        // PAGAMENTO - PERÍODO: 01/03/2024 à 31/03/2024.
        const QString heading = headings.at(kind) + from + u" à "_s + to;
        writeFile(files.at(kind), [&](const QString& path) {
            sheets::WriteSheet(path, {heading}, sheets::AllFields(rows->rows), rows->rows);
        });
        return;
    }
    cashreports::FiscalLists lists(m_nucleo, fiscal);
    // Types 0 and 1 choose the printed form where there is one. The two CFOP lists, kinds 2 and 4,
    // have a preview alone, so they open it for these types too.
    const bool roll = type == 0 || type == 1;
    switch (kind) {
    case 0: roll ? lists.PrintNfceList40(from, to, f.store) : lists.PreviewNfceList(from, to); break;
    case 1: roll ? lists.PrintNfcePaymentList40(from, to, f.store) : lists.PreviewNfcePaymentList(from, to); break;
    case 2: lists.PreviewNfceCfopList(from, to); break;
    case 3: roll ? lists.PrintNfeList40(from, to, f.store) : lists.PreviewNfeList(from, to); break;
    default: lists.PreviewNfeCfopList(from, to); break;
    }
}

void TfrmListaNotas::CancelButton()
{
    const Page page = currentPage();
    reported([&] {
        if (const std::optional<QSqlRecord> row = currentRow(page))
            m_actions.Cancel(page, *row, QDate::currentDate());
    });
    // Stands outside the guarded call, so the pages are redrawn even when the cancellation failed
    // part way. All of them are done because a document that changes state may belong to another
    // page.
    for (int p = 0; p < PageCount; ++p)
        showPage(Page(p));
}

void TfrmListaNotas::ShowItems(Page page)
{
    const std::optional<QSqlRecord> row = currentRow(page);
    if (!row)
        return;
    ShowNoteItems(this, m_nucleo, login::session().userName, salenotes::NumberOf(*row), salenotes::StoreOf(*row), salenotes::DateOf(*row),
                  salenotes::StatusOf(*row), row->value(u"NomCli"_s).toString(), row->value(u"Codcli"_s).toString(), returnReceiver);
}

void TfrmListaNotas::ShowCustomer()
{
    const std::optional<QSqlRecord> row = currentRow(Pending);
    if (!row || !openCustomerForm)
        return;
    // A pre-sale without a customer code has no form to open, so the key does nothing.
    const QString code = row->value(u"Codcli"_s).toString().trimmed();
    if (!code.isEmpty())
        openCustomerForm(code);
}

void TfrmListaNotas::ShowPayments()
{
    const std::optional<QSqlRecord> row = currentRow(Confirmed);
    if (!row)
        return;
    // Counts the payment rows first, so that a note without payments gets a message instead of an
    // empty window. Number, store and date are matched together to find the rows of this one note.
    const bool any = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT COUNT(*) FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"_s,
                                {salenotes::NumberOf(*row), salenotes::StoreOf(*row), salenotes::DateOf(*row)})
                         .toInt()
                     > 0;
    if (!any) {
        prompts::info(texts::NoPayment);
        return;
    }
    ShowNotePayments(this, m_nucleo, salenotes::NumberOf(*row), salenotes::StoreOf(*row), salenotes::DateOf(*row),
                     salenotes::MoneyOf(*row, u"Vlrtab"_s), salenotes::MoneyOf(*row, u"Acrescimo"_s), salenotes::MoneyOf(*row, u"Descon"_s));
}

// The parameter is consulted for confirmed sales, quotes and cancelled notes; pre-sales and other
// exits go to the reprint without it.
void TfrmListaNotas::Reprint(Page page)
{
    const std::optional<QSqlRecord> row = currentRow(page);
    if (!row)
        return;
    if ((page == Confirmed || page == Quotes || page == Cancelled)
        && !m_nucleo.parametro().ReadBoolParameter(u"permitirImprimir"_s)) {
        if (page == Confirmed)
            prompts::warning(u"Impressão de Venda (F6) Bloqueada para este Terminal."_s);
        else if (page == Cancelled)
            prompts::warning(u"Impressão de Venda Cancelada(F6) Bloqueada para este Terminal."_s);
        return;
    }
    // (the grids print an exchange as an exchange: its TROCA is the flag)
    notedialogs::ReprintDocument(this, m_nucleo, salenotes::StoreOf(*row), salenotes::NumberOf(*row), salenotes::DateOf(*row),
                                 salenotes::StatusOf(*row), true);
}

// Works on the current confirmed sale whatever tab is open. Inside this method the bare name
// GeneralReceipt means the method itself, so the receipt type has to be written with a leading ::.
void TfrmListaNotas::GeneralReceipt(bool services)
{
    const std::optional<QSqlRecord> row = currentRow(Confirmed);
    if (!row)
        return;
    const ReceiptText t = services ? ServicesReceiptOf(m_nucleo, *row) : GeneralReceiptOf(m_nucleo, *row);
    QString name = row->value(u"NomCli"_s).toString().trimmed();
    // The name is asked for when the sale has none and the parameter wants it. Closing the
    // question leaves the name empty and the receipt is still printed.
    if (name.isEmpty() && m_nucleo.parametro().ReadBoolParameter(u"SolicitarClienteRecibo"_s)) {
        TfrmPedeNomeCliente ask(this);
        pickers::shower()(ask);
        if (ask.result() == QDialog::Accepted)
            name = ask.txtNome->text().trimmed();
    }
    ::GeneralReceipt receipt{salenotes::NumberOf(*row), name, t.text, salenotes::DateOf(*row).date(), t.value,
                             u"00"_s + salenotes::StoreOf(*row)};
    pickers::PrintGeneralReceipt(m_nucleo, receipt, this);
}

void TfrmListaNotas::Observations(Page page)
{
    const std::optional<QSqlRecord> row = currentRow(page);
    if (!row)
        return;
    const login::Session& session = login::session();
    TfrmEntregaCliente dialog(m_nucleo, 1, session.systemName, session.userName,
                              {salenotes::NumberOf(*row), salenotes::DateOf(*row), salenotes::StoreOf(*row), salenotes::StatusOf(*row)}, this);
    pickers::shower()(dialog);
    // Written once the dialog has closed, without looking at its result, so the log records that
    // the function was used on this note.
    TdtmSistema(m_nucleo).WriteSystemLog(session.systemName, session.userName,
                                         u"Função F7 - Alterar Observações da Nota:"_s + DocumentActions::LogKey(*row));
}

void TfrmListaNotas::SaleContract()
{
    const std::optional<QSqlRecord> row = currentRow(Confirmed);
    if (!row)
        return;
    // Taken once and used for both the amount in words and the amount in figures, so the two in
    // the contract agree.
    const Money value = salenotes::MoneyOf(*row, u"Valor_Nota"_s);
    // the guarantor who signs with the buyer; none leaves the contract
    // without its guarantor clause and signature
    QString guarantor;
    // Cancelling the question stops the contract, while accepting it blank goes on without a
    // guarantor.
    if (!prompts::input(u"Contrato de Venda"_s, u"Nome do avalista (em branco: sem avalista)"_s, guarantor))
        return;
    PageDocuments(m_nucleo).PreviewSaleContract(m_nucleo.parametro().GetCompanyRazsoc(), row->value(u"NomCli"_s).toString(),
                                                salenotes::NumberOf(*row), salenotes::DateOf(*row).date(), textroutines::AmountInWords(value),
                                                value.format(u"###,###,##0.00"), salenotes::StoreOf(*row), guarantor.simplified());
}

void TfrmListaNotas::PaymentBooklet(Page page)
{
    const std::optional<QSqlRecord> row = currentRow(page);
    if (!row)
        return;
    PageDocuments(m_nucleo).PreviewDocumentBooklet(salenotes::StoreOf(*row), salenotes::NumberOf(*row), salenotes::DateOf(*row).date());
}

QString TfrmListaNotas::ProposedSintegraFile()
{
    // the data folder, where the suite keeps the files it writes
    return QDir(apppaths::dataFolder()).filePath(u"Sintegra.Txt"_s);
}

// Writes the Sintegra file for the filtered period and store, then, if a coupon printer hook is
// set, goes on to print the coupon of the current confirmed sale. Each failed or refused step ends
// the method, so no coupon is attempted after an export that failed.
void TfrmListaNotas::WriteSintegra()
{
    readFilters();
    const Filters& f = m_list.filters();
    const QString path = chooseSintegraFile ? chooseSintegraFile() : QString();
    if (path.isEmpty())
        return;
    sintegra::SalesExportRequest rq;
    rq.from = f.from;
    rq.to = f.to;
    rq.store = f.store;
    rq.serial = printerSerial;
    bool ok = false;
    // The till's number becomes the printer's order: 003 gives 3, while a text that is not a
    // number, or an empty one, gives 1.
    const int order = m_nucleo.parametro().GetCaixa().toInt(&ok);
    rq.printerOrder = ok ? order : 1;
    rq.counters = printerCounters;
    // A reader supplied from outside takes precedence. The one built here holds its own copy of
    // the store, so it does not depend on the filter object while the export calls it.
    if (!rq.counters)
        // the store's coupons of every till, each till's day as the till kept
        // it at its Z (counters, totals and serial number)
        rq.counters = [db = m_nucleo.conexao().GetAdoConnection(), store = f.store](const QDate& day, const QString& till) {
            return sintegra::ReadPrinterDay(db, store, till, day);
        };
    prompts::responder().showWait(u"Aguarde..."_s);
    try {
        sintegra::WriteSalesFile(m_nucleo.conexao().GetAdoConnection(), rq, path);
    } catch (const std::exception& e) {
        prompts::responder().closeWait();
        // A layout error brings its own finished message and is shown as it is. Other failures
        // carry just a cause, so the path of the file is put in front of it.
        const auto* layout = dynamic_cast<const sintegra::LayoutError*>(&e);
        prompts::error(layout ? layout->message()
                              : u"O arquivo do Sintegra "_s + QDir::toNativeSeparators(path) + u" não foi gravado: "_s
                                    + QString::fromUtf8(e.what()));
        return;
    }
    prompts::responder().closeWait();
    prompts::info(u"Arquivo do Sintegra gerado: "_s + QDir::toNativeSeparators(path));
    if (openFile)
        openFile(path);
    // Without the hook the work ends with the file written and opened.
    if (!printFiscalCoupon)
        return;
    const std::optional<QSqlRecord> row = currentRow(Confirmed);
    if (!row)
        return;
    // a second coupon would register the sale twice and lose the first number
    if (const QString fiscal = row->value(u"NUMERONF"_s).toString().trimmed(); !fiscal.isEmpty()) {
        prompts::info(u"O documento "_s + salenotes::NumberOf(*row) + u" já possui cupom fiscal ou nota: "_s + fiscal
                      + u". O cupom não será emitido novamente."_s);
        return;
    }
    printFiscalCoupon(*row);
    // The page is loaded again so that what the coupon changed in the sale is shown; RefreshPage
    // puts the cursor back on the same document.
    RefreshPage(Confirmed);
}

void TfrmListaNotas::ExportCustomers()
{
    readFilters();
    // The query runs inside the writer, so cancelling the folder choice costs no query, and a
    // failing query is reported by writeFile in the same way as a failing write.
    writeFile(u"CLIENTES_VENDAS_CONFIRMADAS.xlsx"_s, [this](const QString& path) {
        const QList<QSqlRecord> rows = m_list.CustomerSales();
        // the columns named as the listing names them: the shop server
        // gives its fields' names in small letters
        QList<sheets::Column> columns;
        // The order of this list is the order of the columns in the sheet. Valor is the one column
        // flagged through the third value.
        for (const QString& f : {u"Cliente"_s, u"Fone"_s, u"Loja"_s, u"Data"_s, u"Hora"_s, u"Pedido"_s, u"Valor"_s, u"Vendedor"_s, u"Operacao"_s})
            columns.append({f, QString(), f == u"Valor"_s});
        sheets::WriteSheet(path, {m_list.SheetHeading(u"LISTA DE CLIENTES COM VENDAS CONFIRMADAS"_s)}, columns, rows);
    });
}

void TfrmListaNotas::LocateNote()
{
    const Filters& f = m_list.filters();
    // The search window answers through this shared result. The number is emptied first, so
    // closing the window without a choice is seen as no number; the store starts as the one in the
    // filter.
    salenotes::TfrmPesquisaListaNotasRules::result() = {QString(), QString(), f.store};
    TfrmPesquisaListaNotas search(m_nucleo, f.from.toString(u"dd/MM/yyyy"_s), f.to.toString(u"dd/MM/yyyy"_s), this);
    pickers::shower()(search);
    const QString number = salenotes::TfrmPesquisaListaNotasRules::result().number;
    if (number.isEmpty())
        return;
    // The search is among the rows loaded in the grid. A number that is not there leaves the
    // current row as it was, without a message.
    const QList<QSqlRecord>& rows = m_list.rows(Confirmed);
    for (int r = 0; r < rows.size(); ++r)
        if (salenotes::NumberOf(rows[r]) == number) {
            grids[Confirmed]->setCurrentCell(r, 0);
            return;
        }
}

// Checks an employee code when Enter is pressed and shows the name beside it. True lets the focus
// move on; false means that a message was shown and the field keeps the focus. An empty field is
// valid and means no filter.
bool TfrmListaNotas::employeeField(QLineEdit* field, QLabel* name)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        name->clear();
        return true;
    }
    bool ok = false;
    // The converted number is dropped; the call serves to learn whether the text is numeric.
    text.toLongLong(&ok);
    if (!ok) {
        prompts::error(u"CÓDIGO INVÁLIDO!!!"_s);
        field->setFocus();
        return false;
    }
    // Codes are looked up at a width of five, so 42 becomes 00042. A longer code is not cut.
    field->setText(text.rightJustified(5, u'0'));
    const QString found = m_list.EmployeeName(field->text());
    if (found.isEmpty()) {
        prompts::warning(u"CÓDIGO NÃO LOCALIZADO!!!"_s);
        name->clear();
        field->setFocus();
        return false;
    }
    name->setText(found);
    return true;
}

// Pads the payment code to three digits, so 1 becomes 001. A padded code comes out unchanged, so
// it does no harm that this can run on Enter and again when the field loses the focus.
void TfrmListaNotas::paymentField(bool enter)
{
    const QString text = edOperacao->text().trimmed();
    if (!text.isEmpty())
        edOperacao->setText(text.rightJustified(3, u'0'));
    if (enter) {
        RefreshAll();
        // Has to follow RefreshAll, which ends by putting the focus in the pre-sales grid.
        edDataIni->setFocus();
    }
}

// Handles the keys and focus of the filter fields and grids. Returning true swallows the event;
// what is not handled goes on to QDialog.
bool TfrmListaNotas::eventFilter(QObject* watched, QEvent* e)
{
    // entering the grid of the pre-sales, quotes, confirmed sales or returns
    // by the keyboard or the mouse shows that page afresh
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Focus coming back for another reason, such as a closed menu or a reactivated window,
        // does not reload. A mouse click into the pre-sales is left out too, since the cellClicked
        // connection in the constructor already refreshes them and the load would run twice.
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason)
            for (const Page p : {Pending, Quotes, Confirmed, Returns})
                if (watched == grids[p] && !(p == Pending && why == Qt::MouseFocusReason))
                    RefreshPage(p);
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // the filter fields
    if (auto* w = qobject_cast<QWidget*>(watched); w && !qobject_cast<QTableWidget*>(watched)) {
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Drops printable characters that are not digits. Backspace and the arrows carry no
        // printable text, so they still reach the field.
        if (watched == edOperacao && !k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit())
            return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The employee checks sit in the conditions on purpose: a rejected code enters its
            // branch and stops, while an accepted one makes the condition false and falls through
            // to the last else, which moves to the next field.
            if (watched == edOperacao)
                paymentField(true);
            else if (watched == edVendedor && !employeeField(edVendedor, lblVendedor))
                return true;
            else if (watched == edOperador && !employeeField(edOperador, lblOperador))
                return true;
            else
                formkeys::moveOn(this);
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    // the grids: Ctrl+Delete and Ctrl+F4 are swallowed
    if ((k->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Delete || key == Qt::Key_F4))
        return true;
    // The starting value is replaced by the page of the watched grid. The fields have returned
    // above, and the grids are the other widgets that carry this filter.
    Page page = Pending;
    for (int p = 0; p < PageCount; ++p)
        if (watched == grids[p])
            page = Page(p);
    const auto& run = reported;
    switch (key) {
    // The function keys return true on pages where they do nothing, so they go no further. Where
    // an action is followed by showPage in the same guarded call, an exception skips the redraw
    // and the grid keeps its text.
    case Qt::Key_F1:
        if (page == Confirmed)
            run([&] { m_actions.ChangeSeller(selectedRows(Confirmed)); showPage(Confirmed); });
        return true;
    case Qt::Key_F2:
        if (page != Nfce && page != Nfe && page != Returns)
            run([&] { ShowItems(page); });
        return true;
    case Qt::Key_F3:
        if (page == Pending)
            run([&] { ShowCustomer(); });
        else if (page == Confirmed)
            run([&] { ShowPayments(); });
        return true;
    // On a pre-sale this authorises it. On a confirmed sale it changes the customer, and the
    // number of selected rows goes along because that grid allows several while the change takes
    // the current one.
    case Qt::Key_F4:
        if (page == Pending)
            run([&] { if (auto r = currentRow(page)) m_actions.AuthorisePreSale(*r); showPage(page); });
        else if (page == Confirmed)
            run([&] { m_actions.ChangeCustomer(page, currentRow(page), int(grids[page]->selectionModel()->selectedRows().size())); showPage(page); });
        return true;
    case Qt::Key_F5:
        if (page == Pending)
            run([&] { m_actions.ChangeCustomer(page, currentRow(page), 0); showPage(page); });
        else if (page == Confirmed)
            run([&] { LocateNote(); });
        return true;
    case Qt::Key_F6:
        if (page == Pending || page == Confirmed) {
            // With the five entries of the menu the loop reaches 1, 2 and 3: the two receipts and
            // the contract. They read the current row of the confirmed sales whatever tab is open,
            // so from the pre-sales they would act on a different document.
            const QList<QAction*> acts = reprintMenu->actions();
            // the pre-sales reprint the document and the booklet
            for (int i = 1; i + 1 < acts.size(); ++i)
                acts[i]->setEnabled(page == Confirmed);
            reprintMenu->popup(grids[page]->mapToGlobal(QPoint(0, 0)));
        } else if (page == Quotes || page == OtherExits || page == Cancelled) {
            run([&] { Reprint(page); });
        }
        return true;
    case Qt::Key_F7:
        if (page == Pending || page == Confirmed)
            run([&] { Observations(page); });
        return true;
    case Qt::Key_F8:
        // "F8 - Recuperar Pedido" at the till: the pre-sale goes to the sale
        // screen as Enter sends it
        if (m_till && page == Pending) {
            if (const std::optional<QSqlRecord> r = currentRow(page)) {
                m_chosen = SaleScreenNumber{salenotes::NumberOf(*r), true};
                accept();
            }
            return true;
        }
        // Outside the till's pre-sales this key needs the retrieval hook; without one it does
        // nothing.
        if (retrieveDocument && (page == Pending || page == Quotes || page == Confirmed))
            run([&] {
                const std::optional<QSqlRecord> r = currentRow(page);
                if (!r)
                    return;
                // An empty key means that the document is not to be retrieved, and the list stays
                // as it is.
                const auto key = m_actions.PrepareRetrieval(page, *r, QDate::currentDate(), otherDayPresales, edLoja->text());
                // The hook is called once. If it takes the document the dialog closes; if it
                // returns false the list stays open and is loaded again.
                if (key && retrieveDocument(*key))
                    accept();
                else if (key)
                    RefreshAll();
            });
        return true;
    case Qt::Key_F9:
        if (page == Confirmed)
            run([&] { WriteSintegra(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // At the till Enter on a pre-sale does what F8 does there, and it is swallowed even when
        // no row is current. On other pages and programs it goes on to the dialog.
        if (m_till && page == Pending) {
            if (const std::optional<QSqlRecord> r = currentRow(page)) {
                m_chosen = SaleScreenNumber{salenotes::NumberOf(*r), true};
                accept();
            }
            return true;
        }
        return QDialog::eventFilter(watched, e);
    case Qt::Key_F12:
        // Needs the till, the confirmed page and the hook together. The page is drawn again
        // afterwards from the rows m_list holds.
        if (page == Confirmed && m_till && issueMfe)
            run([&] { if (auto r = currentRow(page)) issueMfe(*r); showPage(page); });
        return true;
    case Qt::Key_F11:
        // The customer export belongs to the back office; in the other programs the key is
        // swallowed without effect.
        if (page == Confirmed && m_program == Program::BackOffice)
            run([&] { ExportCustomers(); });
        return true;
    default:
        return QDialog::eventFilter(watched, e);
    }
}
