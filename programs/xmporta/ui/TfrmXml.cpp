/*
 * Builds and drives xmporta's window and its two dialogs over an XmlStaging object, which holds
 * the note's rows; the grid is only a picture of them. An action writes to the staging first and
 * RefreshList then redraws the grid from it, finding the current row again by its Seq value, not
 * by its position. Keys pressed in the grid pass through eventFilter to HandleKey, which calls the
 * staging directly or opens a TfrmPesquisa, a search dialog fed by a callback. A typed cell goes
 * through cellEdited, and m_filling tells such edits from the grid's own redrawing. The list of
 * unverified authorisations works separately, on the staging's Trust() object.
 */
#include "programs/xmporta/ui/TfrmXml.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"

#include <QBrush>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace xmportaui {

namespace {

// The table of these is read by column number alongside Columns(), so a column added, dropped or
// moved in the staging's list needs the same change there; a list longer than the table would be
// read past its end.
struct GridColumn {
    const char* title;
    int width;
};
// Titles and widths of the grid, in the order of the list's columns; a
// title beginning with "*" is a value the user is expected to fill.
const GridColumn kGrid[] = {
    {"*Código EAN", 115}, {"*Linha", 60},         {"*Modelo", 70},       {"*Referência", 120},
    {"*Descrição Fornecedor", 350}, {"*Unidade", 60}, {"*Qtd", 40},       {"*Qtd por Caixa", 95},
    {"Preço Pedido", 90}, {"Desconto", 90},       {"Custo Total", 90},   {"Preço Compra", 90},
    {"Preço Custo", 90},  {"Preço Venda", 90},    {"Margem", 60},        {"*Segmento", 85},
    {"*Marca", 85},       {"*Grupo", 85},         {"*Tamanho", 80},      {"Cor", 80},
    {"Material", 90},     {"ICMS", 40},           {"IPI", 35},           {"PIS", 35},
    {"ISS", 35},          {"COFINS", 55},         {"II", 35},            {"Red. Base", 80},
    {"CST ICMS", 65},     {"CST IPI", 65},        {"CST PIS", 65},       {"CST COFINS", 85},
    {"CSOSN", 70},        {"CEST", 70},           {"NCM", 85},           {"CST ORIGEM", 90},
    {"Linha Fornecedor", 110}, {"Código Produto", 130}, {"Sequencial", 80}, {"Cadastro", 100},
};
// These columns show two fixed decimals, the rest of kMoney up to four. The grid asks about prices
// only for columns that are in kMoney, so a name has to stand in both lists to take effect.
const QStringList kPrices = {u"PrecoPedido"_s, u"PrecoCompra"_s, u"PrecoVenda"_s};
// Besides choosing the format, this list decides which columns report an invalid value when the
// staging refuses a typed text.
const QStringList kMoney = {u"Qtd"_s, u"QtdCaixa"_s, u"PrecoPedido"_s, u"DescontoTotal"_s, u"PrecoCustoTotal"_s,
                            u"PrecoCompra"_s, u"PrecoCustoUnitario"_s, u"PrecoVenda"_s, u"Margem"_s, u"Icms"_s,
                            u"Ipi"_s, u"Pis"_s, u"Iss"_s, u"Cofins"_s, u"II"_s, u"RedBase"_s};
// Seq has to stay locked: the edits read the row's key back from that cell, so a changed number
// would send them to another row.
const QStringList kReadOnly = {u"PrecoPedido"_s, u"DescontoTotal"_s, u"PrecoCustoTotal"_s, u"PrecoCompra"_s,
                               u"PrecoCustoUnitario"_s, u"Qtd"_s, u"Codprd"_s, u"Cadastro"_s, u"Seq"_s};

// Amounts as the program shows and reads them: "." as the decimal point.
QString amount(const QVariant& v, bool price)
{
    // A null amount gives an empty cell, which keeps it apart from a real zero.
    if (v.isNull())
        return {};
    return xmporta::FormatAmount(Money::fromDb(v), price ? u"0.00" : u"0.####");
}

} // namespace

// The search callback receives one text per entry of fields, in that order, and each column names
// the record field it shows. Callers that set one of the behaviour flags must give at least one
// field, because eventFilter compares the event's widget with the first or last of them.
TfrmPesquisa::TfrmPesquisa(const QString& title, const QStringList& fields, const QList<Column>& columns,
                           std::function<QList<QSqlRecord>(const QStringList&)> search, bool listAtShow, QWidget* parent)
    : QDialog(parent), m_columns(columns), m_search(std::move(search))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(title, this));
    auto* row = new QHBoxLayout;
    for (const QString& f : fields) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(f, this));
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(30);
        // textEdited is emitted for the user's typing only, so the setText here does not call this
        // handler again; texts set by code keep the case they were given.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            if (t != t.toUpper())
                edit->setText(t.toUpper());
        });
        edit->installEventFilter(this);
        box->addWidget(edit);
        row->addLayout(box);
        m_fields << edit;
    }
    layout->addLayout(row);
    m_grid = new QTableWidget(this);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        m_grid->setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i].title));
        m_grid->setColumnWidth(i, columns[i].width);
    }
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
    resize(720, 420);
    // With listAtShow the callback already runs inside the constructor, before the caller can set
    // any flag, so whatever it captures must be ready by then.
    if (listAtShow)
        Search();
}

void TfrmPesquisa::Search()
{
    QStringList texts;
    for (QLineEdit* f : m_fields)
        texts << f->text();
    ShowRows(m_search(texts));
}

// Takes rows from a search or straight from a caller, as openLookup does to open on a whole table.
// m_rows and the grid keep the same order, which lets Enter turn the current row number into its
// record.
void TfrmPesquisa::ShowRows(const QList<QSqlRecord>& rows)
{
    m_rows = rows;
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_columns.size(); ++c) {
            // The field is looked up by name; a name the record does not have gives an invalid
            // value and so an empty cell, without an error.
            const QVariant v = m_rows[r].value(m_columns[c].field);
            // Amounts are recognised by the column's title, not by its field, so rewording one of
            // these titles would also drop its two decimals. A quantity of 3 is shown as 3.00.
            const bool isMoney = m_columns[c].title == u"Compra"_s || m_columns[c].title == u"Venda"_s
                                 || m_columns[c].title == u"Quantidade"_s;
            m_grid->setItem(r, c, new QTableWidgetItem(isMoney ? amount(v, true) : v.toString()));
        }
    // With a first row selected, Enter chooses it as soon as the focus reaches the grid.
    if (!m_rows.isEmpty())
        m_grid->selectRow(0);
}

// Each call adds another label under the grid; it does not replace an earlier one.
void TfrmPesquisa::setFooter(const QString& text)
{
    auto* footer = new QLabel(text, this);
    footer->setObjectName(u"lblRodape"_s);
    layout()->addWidget(footer);
}

// Watches the search fields and the grid. Enter walks from field to field, then to the grid, where
// it accepts the current row; the flags change when the search runs and where Escape closes the
// dialog.
bool TfrmPesquisa::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && searchOnLeavingLast && !m_fields.isEmpty() && o == m_fields.last()) {
        // the focus leaving for another control, not the window losing it
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Search();
        // The event is passed on after the search, so the edit still does its own work on losing
        // the focus.
        return QDialog::eventFilter(o, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // The filter sees the key before the edit does, so the search uses the text without it: typing
    // M and then L searches first with an empty size and then with "M". It stands before the tests
    // for Escape and Enter, so those keys search too, and on Enter the text is already complete.
    if (searchAtEveryKey && o == m_fields.last())
        Search();
    // Where escOnlyInFirstField blocks it, Escape is still consumed; passed on, it would reach
    // QDialog, which closes on it.
    if (key == Qt::Key_Escape) {
        if (!escOnlyInFirstField || o == m_fields.first())
            reject();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    if (o == m_grid) {
        const int r = m_grid->currentRow();
        // On an empty result Enter does nothing and the dialog stays open. The record is stored
        // before accept(), because the caller reads it once exec() has returned.
        if (r >= 0 && r < m_rows.size()) {
            m_chosen = m_rows[r];
            accept();
        }
        return true;
    }
    // The filter is installed on the fields and the grid only, and the grid was dealt with above,
    // so this is a field; the cast pointer is merely compared.
    const int i = int(m_fields.indexOf(static_cast<QLineEdit*>(o)));
    if (i == m_fields.size() - 1) {
        // In the two other modes the search needs no call here: searchAtEveryKey has just run it
        // for this Enter, and with searchOnLeavingLast the setFocus below takes the focus from the
        // field and so runs it. Searching here as well would do it twice.
        if (!searchAtEveryKey && !searchOnLeavingLast)
            Search();
        m_grid->setFocus();
    } else if (i >= 0) {
        m_fields[i + 1]->setFocus();
    }
    return true;
}

TfrmAutorizacoes::TfrmAutorizacoes(spedapp::SupplierNoteTrust& trust, QWidget* parent) : QDialog(parent), m_trust(trust)
{
    setWindowTitle(u"Autorizações não verificadas"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"NOTAS DE COMPRA COM AUTORIZAÇÃO NÃO VERIFICADA"_s, this));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"gridAutorizacoes"_s);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const std::pair<const char*, int> columns[] = {{"Data", 80},   {"Loja", 40},       {"Nota", 60},  {"Série", 40},
                                                   {"Número", 80}, {"Fornecedor", 200}, {"Chave", 300}, {"Motivo", 600}};
    m_grid->setColumnCount(int(std::size(columns)));
    for (int i = 0; i < int(std::size(columns)); ++i) {
        m_grid->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromUtf8(columns[i].first)));
        m_grid->setColumnWidth(i, columns[i].second);
    }
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    auto* consult = new QPushButton(u"Consultar SEFAZ"_s, this);
    consult->setObjectName(u"btnConsultar"_s);
    auto* close = new QPushButton(u"Fechar"_s, this);
    close->setObjectName(u"btnFechar"_s);
    buttons->addStretch();
    buttons->addWidget(consult);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(consult, &QPushButton::clicked, this, [this] { ConsultCurrent(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 420);
    Refresh();
}

void TfrmAutorizacoes::Refresh()
{
    // Read before the row count changes, since shrinking the table can move or clear the current
    // row.
    const int keep = m_grid->currentRow();
    m_rows = m_trust.UnverifiedNotes();
    m_grid->setRowCount(int(m_rows.size()));
    // Same order as the column titles in the constructor; the first one is the date, which gets
    // its own format below.
    const QStringList fields = {u"Dtanfi"_s, u"Codloj"_s, u"Numnfi"_s,  u"Serie"_s,
                                u"NumeroNF"_s, u"Razsoc"_s, u"ChaveXml"_s, u"AutorizacaoXml"_s};
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant v = m_rows[r].value(fields[c]);
            m_grid->setItem(r, c, new QTableWidgetItem(c == 0 ? listcells::date(v) : v.toString().trimmed()));
        }
    // A confirmed note leaves the list, so the old position may be past the end: from row 2 of
    // three rows, with two left, the selection goes to row 1. At first opening -1 becomes 0. The
    // test for an empty list is needed because clamp requires its upper bound not to be below the
    // lower one.
    if (!m_rows.isEmpty())
        m_grid->selectRow(std::clamp(keep, 0, int(m_rows.size()) - 1));
    m_grid->setFocus();
}

// Asks again about the selected note and tells the outcome, for the button and for Enter in the
// grid alike. With an empty list there is no current row, and only the warning appears.
void TfrmAutorizacoes::ConsultCurrent()
{
    const int r = m_grid->currentRow();
    if (r < 0 || r >= m_rows.size()) {
        prompts::warning(u"Nenhuma nota de compra selecionada."_s);
        return;
    }
    // This refers into m_rows, which Refresh replaces, so the refresh has to stay the last step.
    const QSqlRecord& note = m_rows[r];
    const QString which = u"Nota %1, série %2 (nota de compra %3 da loja %4)"_s.arg(
        note.value(u"NumeroNF"_s).toString().trimmed(), note.value(u"Serie"_s).toString().trimmed(),
        note.value(u"Numnfi"_s).toString().trimmed(), note.value(u"Codloj"_s).toString().trimmed());
    try {
        const QString why = m_trust.ConsultAgain(note.value(u"Numnfi"_s).toString(), note.value(u"Codloj"_s).toString(),
                                                 note.value(u"Dtanfi"_s));
        // An empty answer means the authorisation was confirmed; otherwise the text is the reason,
        // and the note is still listed after the refresh.
        if (why.isEmpty())
            prompts::info(u"AUTORIZAÇÃO CONFIRMADA PELA SEFAZ:\r\n"_s + which + u"."_s);
        else
            prompts::warning(u"A SEFAZ NÃO CONFIRMOU A AUTORIZAÇÃO:\r\n"_s + which + u":\r\n"_s + why + u"."_s);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    Refresh();
}

bool TfrmAutorizacoes::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ConsultCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

const QStringList& TfrmXml::Columns() { return xmporta::XmlStaging::ListColumns(); }

TfrmXml::TfrmXml(xmporta::XmlStaging& staging, QWidget* parent)
    : QWidget(parent), m_staging(staging)
{
    setWindowTitle(u"XMPORTA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* load = new QPushButton(u"Buscar Nota "_s, this);
    load->setToolTip(u"Carregar XML"_s);
    load->setObjectName(u"btnCarregarXML"_s);
    auto* save = new QPushButton(u"Salvar"_s, this);
    save->setToolTip(u"Cadastrar Itens"_s);
    save->setObjectName(u"btnInserir"_s);
    auto* authorisations = new QPushButton(u"Autorizações"_s, this);
    authorisations->setToolTip(u"Notas de compra com autorização não verificada"_s);
    authorisations->setObjectName(u"btnAutorizacoes"_s);
    top->addWidget(load);
    top->addWidget(save);
    top->addWidget(authorisations);
    top->addStretch();
    top->addWidget(new QLabel(u"XMPORTA"_s, this));
    layout->addLayout(top);

    auto* header = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->addWidget(new QLabel(u"PESQUISAR PRODUTOS"_s, this));
    // LoadFile fills the value labels by index in this order. The CNPJ is the recipient's,
    // although it stands after the supplier and the carrier.
    const char* captions[] = {"Destinatário:", "Fornecedor:", "Transportadora:", "CNPJ:", "Data Emissão:"};
    for (int i = 0; i < 5; ++i) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        m_header[i] = new QLabel(u"----"_s, this);
        line->addWidget(m_header[i]);
        line->addStretch();
        labels->addLayout(line);
    }
    header->addLayout(labels);
    auto* filter = new QGroupBox(u"Filtro"_s, this);
    auto* fl = new QVBoxLayout(filter);
    m_registered = new QCheckBox(u"Cadastrados"_s, filter);
    m_new = new QCheckBox(u"Não cadastrados"_s, filter);
    fl->addWidget(m_registered);
    fl->addWidget(m_new);
    header->addWidget(filter);
    layout->addLayout(header);

    m_grid = new QTableWidget(this);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // a selected cell is filled silver; its text keeps the row's colour
    m_grid->setStyleSheet(u"QTableWidget::item:selected { background-color: silver; }"_s);
    m_grid->setColumnCount(int(Columns().size()));
    for (int i = 0; i < Columns().size(); ++i) {
        QString title = QString::fromUtf8(kGrid[i].title);
        // The asterisk marks a value the user should fill in; without Clothing() the size is not
        // one of those, so its title loses the mark.
        if (Columns()[i] == u"CodTam"_s && !m_staging.Clothing())
            title = u"Tamanho"_s;
        m_grid->setHorizontalHeaderItem(i, new QTableWidgetItem(title));
        m_grid->setColumnWidth(i, kGrid[i].width);
    }
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(u"F2 - Repetir Valor     F3 - Repetir Modelo     F5 - Pesquisar Modelo     F6 - Pesquisar Linha   "_s, this));
    layout->addWidget(new QLabel(
        u" F7 - Aplicar Margem    F8 - Aplicar Unidade  F9 - Aplicar Marca   Enter - Pesquisar Produto, Segmento, Grupos, Marcas"_s, this));
    auto* legend = new QHBoxLayout;
    const std::pair<const char*, Qt::GlobalColor> colours[] = {
        {"- Não cadastrado", Qt::red}, {"- Produto cadastrado", Qt::darkGreen}, {"- Modelo cadastrado", Qt::darkCyan}};
    for (const auto& [text, colour] : colours) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        legend->addWidget(l);
    }
    legend->addStretch();
    layout->addLayout(legend);

    connect(load, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(authorisations, &QPushButton::clicked, this, [this] { ShowAuthorisations(); });
    connect(m_registered, &QCheckBox::toggled, this, [this] { RefreshList(); });
    connect(m_new, &QCheckBox::toggled, this, [this] { RefreshList(); });
    // cellChanged is emitted for items set by code as well as for typed ones; cellEdited tells
    // them apart by m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
    // Cleared before the first listing, so that the window opens without items, in keeping with
    // the "----" in its header.
    m_staging.ClearStagingTable();
    RefreshList();
    // Enter walks the filter's two choices (the grid keeps its own Enter)
    formkeys::EnterMovesOn(this);
}

void TfrmXml::RefreshList()
{
    // The Seq is remembered instead of the row number, because a filter or a new note changes
    // which row stands where. If that Seq is no longer listed, the first row becomes current.
    const int keepSeq = currentSeq();
    const int keepColumn = std::max(0, m_grid->currentColumn());
    // Both boxes off and both on give the whole list: the sample note shows 3 rows with none
    // checked, 2 with only the unregistered ones, and 3 with both.
    const QList<QSqlRecord> rows = m_staging.ListRows(m_registered->isChecked(), m_new->isChecked());
    // Setting items emits cellChanged; without this flag each redrawn cell would be written back
    // to the staging as if typed, and would ask for yet another refresh.
    m_filling = true;
    m_grid->setRowCount(int(rows.size()));
    const QStringList& cols = Columns();
    int keepRow = rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& rec = rows[r];
        const int seq = rec.value(u"Seq"_s).toInt();
        if (seq == keepSeq)
            keepRow = r;
        const bool registered = !rec.value(u"Cadastro"_s).toString().trimmed().isEmpty();
        // Registered products are green whether or not they are complete; the others are black
        // once the staging finds the row complete, and red until then.
        const QColor colour = registered ? QColor(Qt::darkGreen) : m_staging.IsRowComplete(seq) ? QColor(Qt::black) : QColor(Qt::red);
        for (int c = 0; c < cols.size(); ++c) {
            // Values are taken by position, so ListRows must return its fields in the order of
            // Columns().
            const QVariant v = rec.value(c);
            auto* item = new QTableWidgetItem(kMoney.contains(cols[c]) ? amount(v, kPrices.contains(cols[c])) : v.toString());
            item->setForeground(QBrush(colour));
            if (kReadOnly.contains(cols[c]))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
        }
    }
    if (keepRow >= 0)
        m_grid->setCurrentCell(keepRow, keepColumn);
    m_filling = false;
}

void TfrmXml::chooseFile()
{
    const QString folder = QDir(apppaths::dataFolder()).filePath(u"XMPORTA"_s);
    QDir().mkpath(folder);
    const QString file = QFileDialog::getOpenFileName(this, u"Buscar Nota "_s, folder, u"Arquivo xml (*.xml)"_s);
    if (file.isEmpty())
        return;
    LoadFile(file);
}

void TfrmXml::LoadFile(const QString& file)
{
    // Stays false when the staging declines the note or throws; the header then keeps its earlier
    // texts and the focus is not moved, but the list is redrawn all the same.
    bool loaded = false;
    try {
        if (m_staging.LoadNote(file)) {
            loaded = true;
            const xmporta::NoteHeader& h = m_staging.Header();
            m_header[0]->setText(h.recipient);
            m_header[1]->setText(h.supplier);
            m_header[2]->setText(h.carrier);
            m_header[3]->setText(h.recipientTaxId);
            m_header[4]->setText(h.issued);
        }
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    RefreshList();
    // the note's items are the work now: the grid takes the keys its
    // footer names, from its first item
    if (loaded && m_grid->rowCount() > 0) {
        if (m_grid->currentRow() < 0)
            m_grid->setCurrentCell(0, 0);
        m_grid->setFocus();
    }
}

void TfrmXml::Save()
{
    // The filters come off first, so that after saving the list shows every row, including those
    // that may have held the note back.
    m_registered->setChecked(false);
    m_new->setChecked(false);
    try {
        m_staging.Save();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    RefreshList();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

void TfrmXml::ShowAuthorisations()
{
    // The dialog's constructor already queries the notes, so it is built inside the try too, and a
    // database error there becomes a message.
    try {
        TfrmAutorizacoes dialog(m_staging.Trust(), this);
        dialog.exec();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    m_grid->setFocus();
}

// The row's key as the grid shows it, or -1 when there is no current row.
int TfrmXml::currentSeq() const
{
    const int r = m_grid->currentRow();
    const int c = int(Columns().indexOf(u"Seq"_s));
    return r >= 0 && m_grid->item(r, c) ? m_grid->item(r, c)->text().toInt() : -1;
}

QString TfrmXml::currentColumn() const
{
    const int c = m_grid->currentColumn();
    return c >= 0 && c < Columns().size() ? Columns()[c] : QString();
}

// Takes the first column whichever cell is current, so the product code must stay first in the
// list. Empty means no row or a row without a code, and the lookups then do not open.
QString TfrmXml::currentCode() const
{
    const int r = m_grid->currentRow();
    return r >= 0 && m_grid->item(r, 0) ? m_grid->item(r, 0)->text() : QString();
}

void TfrmXml::cellEdited(int row, int column)
{
    if (m_filling || row < 0 || column < 0)
        return;
    const QString seqText = m_grid->item(row, int(Columns().indexOf(u"Seq"_s)))->text();
    const QString text = m_grid->item(row, column)->text();
    try {
        // A refused text is reported only for numeric columns; in the others the refresh below
        // simply brings back what the staging holds.
        if (!m_staging.SetValue(seqText.toInt(), Columns()[column], text) && kMoney.contains(Columns()[column]))
            prompts::error(u"'"_s + text + u"' não é um valor válido."_s);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    // Put off until Qt has finished with the edited cell, since the refresh replaces that very
    // item. It also shows the values that follow from the edit: a margin of 50 on a cost of 11.00
    // turns the selling price into 16.50.
    QTimer::singleShot(0, this, [this] { RefreshList(); });
}

void TfrmXml::bulkEdit(const QString& title, const std::function<bool(const QString&)>& apply)
{
    // a value the edit refuses is told and the box stays open with it
    QString value;
    // value lives outside the loop, so the box reopens with the refused text to be corrected.
    // Cancelling ends the loop with nothing applied.
    while (prompts::input(title, title, value)) {
        if (apply(value))
            break;
        prompts::error(u"'"_s + value + u"' não é um valor válido."_s);
    }
    RefreshList();
    m_grid->setFocus();
}

void TfrmXml::openLookup(const QString& kind)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    auto search = [this, kind](const QStringList& t) { return m_staging.SearchLookup(kind, t); };
    std::unique_ptr<TfrmPesquisa> dlg;
    // The last branch takes whatever kind is left; HandleKey sends only "Grupo" there. The model
    // and line dialogs start empty and wait for a search.
    if (kind == u"Modelo"_s) {
        dlg = std::make_unique<TfrmPesquisa>(
            u"PESQUISA MODELO"_s, QStringList{u"Referência"_s, u"Cor"_s, u"Tamanho"_s},
            QList<TfrmPesquisa::Column>{{u"LINHA"_s, u"Codlin"_s, 70}, {u"DESCRIÇÃO"_s, u"Nomlin"_s, 250},
                                        {u"REFFAB"_s, u"Reffab"_s, 120}, {u"COR"_s, u"Descor"_s, 80}, {u"TAM."_s, u"Codtam"_s, 60}},
            search, false, this);
        dlg->searchAtEveryKey = true;
    } else if (kind == u"Linha"_s)
        dlg = std::make_unique<TfrmPesquisa>(u"PESQUISA LINHA"_s, QStringList{u"Linha"_s, u"Descrição"_s},
                                             QList<TfrmPesquisa::Column>{{u"LINHA"_s, u"Codlin"_s, 80}, {u"DESCRIÇÃO"_s, u"Nomlin"_s, 300}},
                                             search, false, this);
    else if (kind == u"Segmento"_s)
        dlg = std::make_unique<TfrmPesquisa>(u"PESQUISA SEGMENTO"_s, QStringList{u"Segmento"_s, u"Descrição"_s},
                                             QList<TfrmPesquisa::Column>{{u"Código"_s, u"codseg"_s, 80}, {u"Descrição"_s, u"nomseg"_s, 300}},
                                             search, false, this);
    else if (kind == u"Marca"_s) {
        dlg = std::make_unique<TfrmPesquisa>(u"PESQUISA MARCAS"_s, QStringList{u"Marca"_s, u"Descrição"_s},
                                             QList<TfrmPesquisa::Column>{{u"Marca"_s, u"codmar"_s, 80}, {u"Descrição"_s, u"descri"_s, 300}},
                                             search, false, this);
        dlg->escOnlyInFirstField = true;
    } else
        dlg = std::make_unique<TfrmPesquisa>(u"PESQUISA GRUPO"_s, QStringList{u"Marca"_s, u"Descrição"_s},
                                             QList<TfrmPesquisa::Column>{{u"Código"_s, u"codgrp"_s, 80}, {u"Descrição"_s, u"desgrp"_s, 300}},
                                             search, false, this);
    // the window captions the dialogs have always had
    static const QHash<QString, QString> captions = {{u"Modelo"_s, u"frmPesquisaModelo"_s}, {u"Linha"_s, u"Pesquisa Segmento"_s},
                                                     {u"Segmento"_s, u"frmPesquisaSegmento"_s}, {u"Marca"_s, u"Pesquisa Marcas"_s},
                                                     {u"Grupo"_s, u"Pesquisa Grupos"_s}};
    // Replaces only the window's caption; the heading label inside keeps the title given to the
    // constructor.
    dlg->setWindowTitle(captions.value(kind));
    // the segment, brand and group dialogs open on their whole table
    if (kind == u"Segmento"_s || kind == u"Marca"_s || kind == u"Grupo"_s)
        dlg->ShowRows(m_staging.ListLookup(kind));
    if (dlg->exec() == QDialog::Accepted)
        m_staging.ApplyLookup(kind, code, dlg->chosen());
    RefreshList();
}

void TfrmXml::openProductLink()
{
    const QString code = currentCode();
    if (code.isEmpty()) {
        prompts::warning(u"Nenhum produto foi selecionado."_s);
        return;
    }
    // The eight texts reach SearchProducts in this order, so the fields cannot be rearranged here
    // alone.
    TfrmPesquisa dlg(u"PESQUISA PRODUTOS"_s,
                     {u"Código"_s, u"Descrição"_s, u"Referência"_s, u"Marca"_s, u"Fabricante"_s, u"Tamanho"_s,
                      u"Departamento"_s, u"Setor"_s},
                     {{u"Código"_s, u"Codprd"_s, 100}, {u"Descrição"_s, u"Descricao"_s, 300}, {u"Compra"_s, u"PrecoCompra"_s, 90},
                      {u"Venda"_s, u"PrecoVenda"_s, 90}, {u"Quantidade"_s, u"Atual"_s, 110}},
                     [this](const QStringList& f) { return m_staging.SearchProducts(f); }, false, this);
    dlg.setWindowTitle(u"Pesquisa Produto"_s);
    dlg.setFooter(u"ENTER - Inserir produto"_s);
    dlg.searchOnLeavingLast = true;
    // When the staging does not accept the link, the same dialog opens again with its texts and
    // results, until a product is linked or the user cancels.
    while (dlg.exec() == QDialog::Accepted) {
        // The code is the first field of the record by position, not by name, so SearchProducts
        // has to return it first.
        if (m_staging.LinkProduct(code, dlg.chosen().value(0).toString().trimmed()))
            break;
    }
    RefreshList();
}

// Returns true when the key is used up; false leaves it to the grid.
bool TfrmXml::HandleKey(int key)
{
    const int seq = currentSeq();
    const QString column = currentColumn();
    // After a repeat the cursor goes down to the row with the next Seq, in the same column, so
    // pressing the key again carries the value further. If a filter hides that row, the cursor
    // stays where it is.
    auto moveToNext = [&](bool done) {
        if (!done)
            return;
        RefreshList();
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (m_grid->item(r, int(Columns().indexOf(u"Seq"_s)))->text().toInt() == seq + 1)
                m_grid->setCurrentCell(r, m_grid->currentColumn());
    };
    switch (key) {
    case Qt::Key_F2: moveToNext(m_staging.RepeatToNextRow(seq, column)); return true;
    case Qt::Key_F3: moveToNext(m_staging.RepeatModelToNextRow(seq)); return true;
    case Qt::Key_F5:
        // Without Clothing() the key is swallowed with no effect, unlike Enter on the same column,
        // which is then left to the grid.
        if (m_staging.Clothing())
            openLookup(u"Modelo"_s);
        return true;
    case Qt::Key_F6:
        if (m_staging.Clothing())
            openLookup(u"Linha"_s);
        return true;
    case Qt::Key_F7:
        // A text that is not a number makes bulkEdit ask again, as "4O" typed for 40 does. With
        // 40, a purchase price of 10.00 gives a selling price of 14.00.
        bulkEdit(u"Margem"_s, [this](const QString& v) {
            const auto margin = xmporta::ParseAmount(v);
            if (!margin)
                return false;
            m_staging.ApplyMarginToAll(*margin);
            return true;
        });
        return true;
    case Qt::Key_F8:
        // This edit reports success for any text, so the box is never shown a second time; the
        // brand below works the same way.
        bulkEdit(u"Unidade"_s, [this](const QString& v) { m_staging.ApplyUnitToNew(v); return true; });
        return true;
    case Qt::Key_F9:
        bulkEdit(u"Marca"_s, [this](const QString& v) { m_staging.ApplyBrandToNew(v); return true; });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (column == u"Codprd"_s)
            openProductLink();
        else if (column == u"Codlin"_s && m_staging.Clothing())
            openLookup(u"Linha"_s);
        else if (column == u"CodMod"_s && m_staging.Clothing())
            openLookup(u"Modelo"_s);
        else if (column == u"Segmento"_s || column == u"Marca"_s || column == u"Grupo"_s)
            openLookup(column);
        else
            return false;
        return true;
    default:
        return false;
    }
}

bool TfrmXml::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_grid || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    // a database error ends the action with its message, never the program
    try {
        if (HandleKey(static_cast<QKeyEvent*>(e)->key()))
            return true;
    } catch (const std::exception& x) {
        prompts::error(QString::fromUtf8(x.what()));
        // The action may have stopped halfway, so the grid is redrawn from what the staging now
        // holds.
        RefreshList();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace xmportaui
