/*
 * Shows the campaign list and opens from it the campaign editor and the seller rankings; the
 * editor in turn opens a product filter, and the ranking opens the items of one seller. The list
 * owns the data object and hands it by reference to the windows it opens, so they share its row
 * sets: a window calls an operation, then reads the matching row set and redraws. Item changes are
 * written at once, while the campaign header and its stores wait for Salvar. Most keys are caught
 * in event filters on the grids, so they act only while the grid has the focus.
 */
#include "backoffice/reports/campaigns/ui/CampaignWindows.h"

#include "backoffice/general/SheetExport.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using campaigns::TdtmCampanhas;

namespace campaignsui {

namespace {

// Starts with empty lines because allowed() puts the name of the refused action in front of it.
const QString kBlocked = u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA."_s;
const QString kStarted = u"CAMPANHA JÁ INICIADA!!!"_s;
const QString kMoney = u"###,###,##0.00"_s;

// Turns a database value into the text of a cell, with money in a fixed two-decimal pattern and
// everything else in the common list format.
QString cellText(const QVariant& v, bool money = false)
{
    // Tested before the money branch, so that an absent price gives an empty cell and not a zero.
    if (v.isNull())
        return QString();
    if (money)
        return Money::fromDb(v).format(kMoney);
    // dates and moments as every list shows them, whichever engine gave them
    return listcells::display(v, listcells::Kind::Auto);
}

// Builds an empty list that selects whole rows, one at a time, and cannot be edited. A window that
// wants editing has to switch the triggers on again, as the campaign window does.
QTableWidget* makeGrid(QWidget* parent, const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

// A grid column: the field it reads and whether that is formatted as money. The position in the
// list is the position in the grid.
struct Col {
    QString field;
    bool money = false;
};

// Fills the grid so that grid row i is always record i of the row set; code that goes from the
// selected row back to a record relies on this. The table owns the new cells and deletes the ones
// they replace.
void fillGrid(QTableWidget* g, const RowSet& rows, const QList<Col>& cols)
{
    g->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        for (int c = 0; c < cols.size(); ++c)
            g->setItem(i, c, new QTableWidgetItem(cellText(rows.rows[i].value(cols[c].field), cols[c].money)));
    // A row set without a current record has a negative index, which falls back to the first row.
    // An empty grid selects nothing.
    if (rows.count())
        g->selectRow(std::max(0, rows.current));
}

// A name the file system takes: the characters it refuses become "_".
QString fileSafe(QString name)
{
    // A campaign called "A/B" gives "A_B". Pass a bare file name only, since the separators of a
    // full path would be replaced too.
    for (QChar& ch : name)
        if (QStringView(u"\\/:*?\"<>|").contains(ch))
            ch = u'_';
    return name;
}

// Writes the records to a sheet and tells the operator where it went. Runtime errors end in a
// message box, so the ranking window stays open and usable after a failed export.
void writeSheet(const QString& path, const QStringList& headings, const RowSet& rows, const QStringList& moneyFields)
{
    try {
        sheets::WriteSheet(path, headings, sheets::AllFields(rows.rows, moneyFields), rows.rows);
        prompts::info(u"Arquivo gerado com sucesso no caminho "_s + path);
    } catch (const std::runtime_error& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

// Child windows are run through this stored function instead of a direct exec(), which leaves one
// place that decides how they are shown.
ModalRunner defaultRunner()
{
    return [](QDialog& d) { return d.exec(); };
}

} // namespace

// ---------------------------------------------------------------- filter

TfrmFiltroProdutosCampanhas::TfrmFiltroProdutosCampanhas(TdtmCampanhas& data, const QString& store, const QString& id,
                                                         QWidget* parent)
    : QDialog(parent), m_data(data), m_store(store), m_id(id)
{
    setWindowTitle(u"Filtro de Produtos"_s);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(u"FILTRO DE CADASTRO DE PRODUTOS"_s, this);
    v->addWidget(title);
    auto* form = new QFormLayout;
    // Adds a labelled text field of at most 30 characters to the form and returns it, so the order
    // of the calls below is the order on screen.
    auto field = [&](const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(30);
        form->addRow(caption, e);
        return e;
    };
    edDescricao = field(u"Descrição"_s);
    edReferencia = field(u"Referência"_s);
    edMarca = field(u"Marca"_s);
    edFabricante = field(u"Fabricante"_s);
    edTamanho = field(u"Tamanho"_s);
    edCor = field(u"Cor"_s);
    edDepartamento = field(u"Departamento"_s);
    edSetor = field(u"Setor"_s);
    v->addLayout(form);
    grProdutos = makeGrid(this, {u"Código"_s, u"Produto"_s, u"Preço"_s});
    grProdutos->installEventFilter(this);
    v->addWidget(grProdutos);
    v->addWidget(new QLabel(u"F2 - Insere Todos os Itens"_s, this));
    formkeys::EnterMovesOn(this);
    // Qt asks the filter installed last first. Installed after EnterMovesOn, this one gets Enter
    // in the last field ahead of any filter placed there before, and can search instead of moving
    // on.
    edSetor->installEventFilter(this);
    // Covers leaving the field by Tab or mouse, where no Enter reaches the event filter.
    connect(edSetor, &QLineEdit::editingFinished, this, &TfrmFiltroProdutosCampanhas::Search);
}

// The values are matched to the members by position, and all are strings, so a swapped pair would
// compile and search the wrong column. Colour comes before size here although the form shows size
// first.
campaigns::ProductFilter TfrmFiltroProdutosCampanhas::filter() const
{
    return {edDescricao->text(), edReferencia->text(), edMarca->text(), edCor->text(), edTamanho->text(),
            edDepartamento->text(), edSetor->text()};
}

// Runs the search for the window's store and redraws the grid from the row set it leaves.
void TfrmFiltroProdutosCampanhas::Search()
{
    m_data.SearchProducts(m_store, filter());
    const RowSet& rows = m_data.qryPesquisaProdutos();
    grProdutos->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        const QVariant price = r.value(u"precovenda"_s);
        grProdutos->setItem(i, 0, new QTableWidgetItem(r.value(u"codprd"_s).toString()));
        grProdutos->setItem(i, 1, new QTableWidgetItem(r.value(u"Produto"_s).toString()));
        // A product without a stock row in this store has no price; its cell stays empty instead
        // of showing "R$ " with nothing or a zero behind it.
        grProdutos->setItem(i, 2, new QTableWidgetItem(price.isNull() ? QString() : u"R$ "_s + cellText(price, true)));
    }
}

// Inserts by the filter as the fields stand now, not by the rows in the grid. The flag is set
// before closing because the campaign window reads it afterwards to decide whether to reload its
// items.
void TfrmFiltroProdutosCampanhas::InsertAll()
{
    m_data.InsertFilteredItems(m_store, m_id, filter());
    inserted = true;
    accept();
}

void TfrmFiltroProdutosCampanhas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without a campaign number there is nothing to insert into, so the window reports it and
    // closes. The close is queued to happen after the show event has finished, not in the middle
    // of it.
    if (m_id.trimmed().isEmpty()) {
        prompts::error(u"ID de campanha não definido"_s);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

bool TfrmFiltroProdutosCampanhas::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key. Enter in the last field searches and moves to the grid,
    // where F2 then inserts everything the filter finds.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == edSetor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Search();
            grProdutos->setFocus();
            return true;
        }
        if (watched == grProdutos && key == Qt::Key_F2) {
            InsertAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- campaign

TfrmControleDeCampanhas::TfrmControleDeCampanhas(TdtmCampanhas& data, const QString& store, const QString& id,
                                                 bool showCancel, QWidget* parent)
    : QDialog(parent), runModal(defaultRunner()), m_data(data), m_store(store), m_id(id)
{
    // Opens a finished export with whatever program the desktop links to the file type.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setWindowTitle(u"CONTROLE DE CAMPANHAS"_s);
    auto* v = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    lblIDCampanha = new QLabel(id, this);
    head->addRow(u"ID Campanha"_s, lblIDCampanha);
    edtDescricaoCampanha = new QLineEdit(this);
    edtDescricaoCampanha->setMaxLength(100);
    head->addRow(u"DESCRIÇÃO"_s, edtDescricaoCampanha);
    auto* kind = new QGroupBox(u"TIPO"_s, this);
    auto* kl = new QHBoxLayout(kind);
    ckbPorPeriodo = new QCheckBox(u"POR PERÍODO"_s, kind);
    ckbPorQuantidade = new QCheckBox(u"POR QUANTIDADE"_s, kind);
    kl->addWidget(ckbPorPeriodo);
    kl->addWidget(ckbPorQuantidade);
    head->addRow(kind);
    // The two pointers come in by reference, so one helper creates the editors and stores them in
    // the members for the start and for the end.
    auto dateRow = [&](const QString& caption, QDateEdit*& d, QTimeEdit*& t) {
        auto* h = new QHBoxLayout;
        d = new QDateEdit(this);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        t = new QTimeEdit(this);
        t->setDisplayFormat(u"HH:mm:ss"_s);
        h->addWidget(d);
        h->addWidget(t);
        head->addRow(caption, h);
    };
    dateRow(u"INÍCIO"_s, dtpDataInicioCampanha, dtpHoraInicioCampanha);
    dateRow(u"FIM"_s, dtpDataFinalCampanha, dtpHoraFinalCampanha);
    v->addLayout(head);

    tabs = new QTabWidget(this);
    auto* products = new QWidget(tabs);
    auto* pv = new QVBoxLayout(products);
    grListaProdutosCampanha =
        makeGrid(products, {u"Código"_s, u"Descrição"_s, u"Preço Campanha"_s, u"Preço Padrão"_s, u"Desconto"_s, u"QtdInicial"_s,
                            u"QtdAtual"_s, u"QtdPromocao"_s, u"QtdVendida"_s, u"Cancelado"_s, u"Responsavel "_s,
                            u"dtCancelamento"_s});
    // Undoes the read-only setting of makeGrid. Which cells really open is decided cell by cell in
    // loadItems, which takes the editable flag off all but three columns.
    grListaProdutosCampanha->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed);
    grListaProdutosCampanha->installEventFilter(this);
    pv->addWidget(grListaProdutosCampanha);
    pnl = new QFrame(products);
    pnl->setFrameShape(QFrame::Box);
    auto* pl = new QFormLayout(pnl);
    pnlCaption = new QLabel(pnl);
    pnlEdit = new QLineEdit(pnl);
    pnlEdit2 = new QLineEdit(pnl);
    pnlEdit3 = new QLineEdit(pnl);
    pl->addRow(pnlCaption);
    pl->addRow(pnlEdit);
    pl->addRow(u"Descrição"_s, pnlEdit2);
    pl->addRow(u"Referência"_s, pnlEdit3);
    // One panel serves several operations. Its three fields report their keys to eventFilter,
    // which looks at m_panelKey to know what Enter means.
    for (QLineEdit* e : {pnlEdit, pnlEdit2, pnlEdit3}) {
        e->installEventFilter(this);
        formkeys::keepOnEnter(e);
    }
    pnl->hide();
    pv->addWidget(pnl);
    pv->addWidget(new QLabel(u"DEL - Inativar   F2 - Desc.Valor   F3 - Desc.Percentual   F4 - Preço Único   F5 - Pesquisar   "
                             "F7 - Localizar   F9 - Exportar para Excel"_s,
                             products));
    tabs->addTab(products, u"Produtos"_s);
    chkEmpresas = new QListWidget(tabs);
    tabs->addTab(chkEmpresas, u"Filiais"_s);
    v->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    cmdsalvar = new QPushButton(u"&Salvar"_s, this);
    cmdcancelar = new QPushButton(u"&Cancelar"_s, this);
    buttons->addStretch();
    buttons->addWidget(cmdsalvar);
    buttons->addWidget(cmdcancelar);
    v->addLayout(buttons);
    connect(cmdsalvar, &QPushButton::clicked, this, &TfrmControleDeCampanhas::Salvar);
    connect(cmdcancelar, &QPushButton::clicked, this, &TfrmControleDeCampanhas::Cancelar);
    // The list asks for this button only when it opens a new number. Cancelar deletes the
    // campaign, which is not what leaving a stored one should do.
    cmdcancelar->setVisible(showCancel);
    // The signal also fires when code fills the cells. Without the m_loading test, every reload
    // would write each row back to the database.
    connect(grListaProdutosCampanha, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_loading)
            saveRow(item->row());
    });
    formkeys::EnterMovesOn(this);
    // Installed after EnterMovesOn so that Enter in the last header field is seen here first and
    // leads to the product grid.
    dtpHoraFinalCampanha->installEventFilter(this);

    // the header: a new number or a stored campaign
    m_new = m_data.FindCampaign(m_id) == 0;
    const QDate today = QDate::currentDate();
    // A new campaign runs from today at midnight to the last second of the same day next month:
    // opened on 10 March, it is offered until 10 April 23:59:59. Where that day does not exist, Qt
    // takes the last day of the month.
    if (m_new) {
        dtpDataInicioCampanha->setDate(today);
        dtpHoraInicioCampanha->setTime(QTime(0, 0, 0));
        dtpDataFinalCampanha->setDate(today.addMonths(1));
        dtpHoraFinalCampanha->setTime(QTime(23, 59, 59));
        ckbPorPeriodo->setChecked(true);
        ckbPorQuantidade->setChecked(false);
    } else {
        const RowSet& c = m_data.qryPesquisaCampanha();
        edtDescricaoCampanha->setText(c.value(u"Descricao"_s).toString());
        const QDateTime start = db::toDateTime(c.value(u"dtInicial"_s)), end = db::toDateTime(c.value(u"dtFinal"_s));
        dtpDataInicioCampanha->setDate(start.date());
        dtpHoraInicioCampanha->setTime(start.time());
        dtpDataFinalCampanha->setDate(end.date());
        dtpHoraFinalCampanha->setTime(end.time());
        ckbPorPeriodo->setChecked(c.value(u"PorPeriodo"_s).toInt() == 1);
        ckbPorQuantidade->setChecked(c.value(u"PorQtdItem"_s).toInt() == 1);
    }
    for (const QString& company : m_data.ListCompanies()) {
        auto* item = new QListWidgetItem(company, chkEmpresas);
        // Cuts the code off the caption: "0001 - LOJA 0001" gives "0001". Salvar takes it apart in
        // the same way, so the caption format matters in both places.
        const QString code = company.section(u" -"_s, 0, 0);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A new campaign starts with every store ticked; the stored state is asked for only when
        // there is one.
        item->setCheckState(m_new || m_data.IsCampaignStoreActive(m_id, code) ? Qt::Checked : Qt::Unchecked);
    }
    loadItems();
    if (m_new)
        edtDescricaoCampanha->setFocus();
    else
        grListaProdutosCampanha->setFocus();
}

// Reads the items again and rebuilds the grid, keeping the selection on the same product. Called
// after each change, so the screen shows what was stored and not what was typed.
void TfrmControleDeCampanhas::loadItems()
{
    // Must be read before the query, because currentProduct looks into the very row set that
    // OpenCampaignItems refills.
    const QString keep = currentProduct();
    m_loading = true;
    m_data.OpenCampaignItems(m_id);
    const RowSet& rows = m_data.qryListaItensCampanha();
    QTableWidget* g = grListaProdutosCampanha;
    g->setRowCount(rows.count());
    const QList<Col> cols{{u"CodigoBarra"_s},     {u"DescricaoProduto"_s},       {u"PrecoCampanha"_s, true},
                          {u"PrecoVenda"_s, true}, {u"DescontoPerc"_s, true},     {u"QtdInicial"_s},
                          {u"QtdAtual"_s},         {u"QtdPromocao"_s},            {u"QtdVendida"_s},
                          {u"TextoCancelamentoItem"_s}, {u"ResponsavelCancelamento"_s}, {u"dtCancelamento"_s}};
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        const bool cancelled = r.value(u"CancelamentoItem"_s).toInt() == 1;
        const bool above = Money::fromDb(r.value(u"DescontoPerc"_s)) > Money::fromUnits(100);
        // Cancelled wins over the other colours: a cancelled item discounted by 120 % is gray, an
        // active one blue. Exactly 100 % is still black.
        const QColor colour = cancelled ? Qt::gray : above ? Qt::blue : Qt::black;
        for (int c = 0; c < cols.size(); ++c) {
            QString text = cellText(r.value(cols[c].field), cols[c].money);
            if (c == 4)
                text += u"%"_s;
            auto* item = new QTableWidgetItem(text);
            item->setForeground(colour);
            // Only the campaign price, the initial quantity and the promotion quantity may be
            // typed over. saveRow reads the same column numbers, so a moved column has to be
            // changed in both methods and in the list above.
            if (c != 2 && c != 5 && c != 7)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            g->setItem(i, c, item);
        }
    }
    m_loading = false;
    // Looks for the product and not for the old row number, since rows shift when items are added
    // or removed. If the product is gone, no row is chosen here.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.rows[i].value(u"IdProduto"_s).toString() == keep)
            g->selectRow(i);
}

// Gives the product id of the selected row, or an empty text when there is no selection or the row
// lies outside the loaded records.
QString TfrmControleDeCampanhas::currentProduct() const
{
    const int row = grListaProdutosCampanha->currentRow();
    const RowSet& rows = m_data.qryListaItensCampanha();
    return row >= 0 && row < rows.count() ? rows.rows[row].value(u"IdProduto"_s).toString() : QString();
}

// Stores one row after an edit, taking the three editable values from the cells and the product
// from the record at the same index.
void TfrmControleDeCampanhas::saveRow(int row)
{
    const RowSet& rows = m_data.qryListaItensCampanha();
    if (row < 0 || row >= rows.count())
        return;
    QTableWidget* g = grListaProdutosCampanha;
    auto text = [&](int c) { return g->item(row, c) ? g->item(row, c)->text() : QString(); };
    const auto price = Money::parse(text(2));
    bool ok1 = false, ok2 = false;
    const qint64 initial = text(5).toLongLong(&ok1), promo = text(7).toLongLong(&ok2);
    // All three must be readable, since they are written together. A price like "abc" or an empty
    // quantity stores nothing, and the reload puts the stored values back on screen.
    if (!price || !ok1 || !ok2) {
        prompts::warning(u"VALOR INVÁLIDO"_s);
        loadItems();
        return;
    }
    // The data object refuses a price below zero by throwing. The warning shows its text, and the
    // reload below then removes the refused value from the cell.
    try {
        m_data.UpdateCampaignItem(m_id, rows.rows[row].value(u"IdProduto"_s).toString(), *price, initial, promo);
    } catch (const std::runtime_error& e) {
        prompts::warning(QString::fromUtf8(e.what()));
    }
    // Queued because this runs inside the signal of the edited cell, and the reload replaces that
    // cell. Waiting for the event loop lets the table finish with it first.
    QMetaObject::invokeMethod(this, [this] { loadItems(); }, Qt::QueuedConnection);
}

// Opens the input panel for one operation and remembers its key, which later decides what Enter
// does with the text.
void TfrmControleDeCampanhas::showPanel(int key)
{
    m_panelKey = key;
    const bool locate = key == Qt::Key_F7;
    pnlCaption->setText(key == Qt::Key_F2   ? u"Desconto"_s
                        : key == Qt::Key_F3 ? u"Desconto %"_s
                        : key == Qt::Key_F4 ? u"Preço Único"_s
                                            : u"Código de Barras"_s);
    // A code to find or to add is limited to 20 characters. The other operations get 32767, Qt's
    // own default, which also lifts the limit left by an earlier use of the panel.
    pnlEdit->setMaxLength(key == Qt::Key_F8 || locate ? 20 : 32767);
    // Description and reference serve only to locate an item. Their form labels are separate
    // widgets and must be hidden as well, or they would stand there without a field.
    for (QLineEdit* e : {pnlEdit2, pnlEdit3}) {
        e->setVisible(locate);
        if (auto* label = qobject_cast<QFormLayout*>(pnl->layout())->labelForField(e))
            label->setVisible(locate);
    }
    pnl->show();
    pnlEdit->setFocus();
}

// Clears the fields so that the next operation starts empty, and sets the key to 0, for which
// Enter does nothing.
void TfrmControleDeCampanhas::hidePanel()
{
    for (QLineEdit* e : {pnlEdit, pnlEdit2, pnlEdit3})
        e->clear();
    pnl->hide();
    m_panelKey = 0;
    grListaProdutosCampanha->setFocus();
}

// Carries out the keys of the product grid. The event filter passes on only the keys it lists
// itself, so a new case here needs its key added there too.
void TfrmControleDeCampanhas::gridKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F7:
    case Qt::Key_F8:
        showPanel(key);
        break;
    // The filter window writes to the database itself; the flag only tells whether the grid is out
    // of date.
    case Qt::Key_F5: {
        TfrmFiltroProdutosCampanhas filter(m_data, m_store, m_id, this);
        runModal(filter);
        if (filter.inserted) {
            loadItems();
        }
        break;
    }
    case Qt::Key_F9:
        exportItems();
        break;
    case Qt::Key_Delete: {
        // Row, product and position are taken before anything is changed, because the reload below
        // replaces the records they come from.
        const int row = grListaProdutosCampanha->currentRow();
        const QString product = currentProduct();
        if (product.isEmpty())
            return;
        const int position = m_data.qryListaItensCampanha().rows[row].value(u"IdSequenciaProduto"_s).toInt();
        const RowSet& stored = m_data.qryPesquisaCampanha();
        m_data.FindCampaign(m_id);
        // An item may vanish only while the campaign has not begun or its header is not stored
        // yet. The start is compared with midnight today, so one of today at 00:00:00 counts as
        // begun and one of tomorrow does not. After that the item is cancelled and keeps its row.
        const bool notStarted =
            stored.isEmpty() || db::toDateTime(stored.value(u"dtInicial"_s)) > QDate::currentDate().startOfDay();
        if (notStarted) {
            if (!prompts::confirm(u"Tem certeza que Deseja remover este item da Campanha?"_s, u"Exclusão de Item"_s, false))
                return;
            m_data.DeleteCampaignItem(m_id, product);
        } else {
            if (!prompts::confirm(u"Este item será cancelado. Essa operação não pode ser desfeita. Deseja continuar?"_s, kStarted))
                return;
            m_data.CancelCampaignItem(m_id, product);
        }
        loadItems();
        // the item at the next position (a deleted item's rows move up); the
        // first item's list stays at its top
        const RowSet& items = m_data.qryListaItensCampanha();
        // With positions 1, 2 and 3, deleting 2 leaves 1 and 3, and the first position above 2 is
        // now at index 1. After the last item the selection stays on the final row; an empty list
        // gives -1, which the range check below catches.
        int next = 0;
        if (row > 0) {
            next = items.count() - 1;
            for (int i = 0; i < items.count(); ++i)
                if (items.rows[i].value(u"IdSequenciaProduto"_s).toInt() > position) {
                    next = i;
                    break;
                }
        }
        if (next >= 0 && next < grListaProdutosCampanha->rowCount())
            grListaProdutosCampanha->selectRow(next);
        break;
    }
    default:
        break;
    }
}

// Applies the discount typed in the panel to the whole campaign, then reloads and closes the
// panel. On input that cannot be read or is refused, the panel stays open.
void TfrmControleDeCampanhas::applyDiscount(const QString& text)
{
    const auto typed = TdtmCampanhas::ParseTyped(text);
    if (!typed) {
        prompts::error(u"'"_s + text + u"' não é um valor válido"_s);
        return;
    }
    try {
        // Input marked as a percentage counts as one even in the F2 panel, and F3 treats every
        // number so. The data object wants a fraction: 10 typed becomes 0.10.
        if (typed->percent || m_panelKey == Qt::Key_F3)
            m_data.SetDiscountByPercent(m_id, typed->value.mul(Money::fromRatio(1, 100)));
        else
            m_data.SetDiscountByValue(m_id, typed->value);
    } catch (const std::runtime_error& e) {
        // a price below zero: nothing written, the panel stays for another value
        prompts::warning(QString::fromUtf8(e.what()));
        pnlEdit->setFocus();
        pnlEdit->selectAll();
        return;
    }
    loadItems();
    hidePanel();
}

// Gives all items of the campaign the same price. It follows the course of applyDiscount, but
// takes a plain amount only, with no percentage form.
void TfrmControleDeCampanhas::applySinglePrice(const QString& text)
{
    const auto price = Money::parse(text.trimmed());
    if (!price) {
        prompts::error(u"'"_s + text + u"' não é um valor válido"_s);
        return;
    }
    // A negative price is refused as a whole with nothing written, so the typed text is selected
    // for correction and the grid needs no reload.
    try {
        m_data.SetSinglePrice(m_id, *price);
    } catch (const std::runtime_error& e) {
        prompts::warning(QString::fromUtf8(e.what()));
        pnlEdit->setFocus();
        pnlEdit->selectAll();
        return;
    }
    loadItems();
    hidePanel();
}

// Searches the loaded items from the top and selects the first match. Field 0 wants the exact bar
// code; fields 1 and 2 accept the beginning of the description or the reference in any case.
void TfrmControleDeCampanhas::locate(int field, const QString& text)
{
    const RowSet& rows = m_data.qryListaItensCampanha();
    // Every text starts with the empty one, so an empty description or reference would simply pick
    // the first item.
    if (field > 0 && text.isEmpty())
        return;
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        const bool found = field == 0   ? r.value(u"CodigoBarra"_s).toString() == text
                           : field == 1 ? r.value(u"DescricaoProduto"_s).toString().startsWith(text, Qt::CaseInsensitive)
                                        : r.value(u"reffab"_s).toString().startsWith(text, Qt::CaseInsensitive);
        if (found) {
            grListaProdutosCampanha->selectRow(i);
            hidePanel();
            return;
        }
    }
    // Nothing found: the panel stays open, with the focus back on the bar code field.
    pnlEdit->setFocus();
}

void TfrmControleDeCampanhas::addByCode(const QString& text)
{
    bool ok = false;
    // Fails for an empty text, for letters and for numbers beyond 64 bits, which 20 digits can
    // still reach.
    const qulonglong n = text.trimmed().toULongLong(&ok);
    if (!ok) {
        prompts::error(u"'"_s + text + u"' não é um número válido"_s);
        return;
    }
    // Pads to the 13 digits of a stored code: "123" becomes "0000000000123". A longer number is
    // not cut.
    const QString code = u"%1"_s.arg(n, 13, 10, QLatin1Char('0'));
    pnlEdit->setText(code);
    // The panel stays open with the text selected, so the next code overwrites it and several
    // products can be entered in a row.
    pnlEdit->selectAll();
    if (!m_data.ProductExists(code)) {
        prompts::warning(u"Item inexistente."_s);
        return;
    }
    // A product already in the campaign is not added twice, and no message tells the operator so;
    // the reload shows the list as it was.
    m_data.InsertCampaignItem(m_store, m_id, code);
    loadItems();
}

// Exports the items as last loaded, without a new query. The name and period in the heading come
// from the fields on screen, which may not be saved yet. The file name is fixed, so each export
// goes to the same path.
void TfrmControleDeCampanhas::exportItems()
{
    const QString path = QDir(apppaths::dataFolder()).filePath(u"ITENS_CAMPANHA.XLSX"_s);
    const QString heading = u"LISTA DE ITENS DA CAMPANHA "_s + edtDescricaoCampanha->text() + u" - PERÍODO: "_s +
                            dtpDataInicioCampanha->date().toString(u"dd/MM/yyyy"_s) + u" à "_s +
                            dtpDataFinalCampanha->date().toString(u"dd/MM/yyyy"_s);
    const RowSet& rows = m_data.qryListaItensCampanha();
    try {
        sheets::WriteSheet(path, {heading},
                           sheets::AllFields(rows.rows, {u"PrecoCusto"_s, u"PrecoVenda"_s, u"PrecoCampanha"_s, u"DescontoPerc"_s}),
                           rows.rows);
        // Reached only when the sheet was written, because a failure jumps to the message instead.
        openFile(path);
    } catch (const std::runtime_error& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

// Writes the header, then the stores, then refreshes the list and closes. The items are not
// touched, having been stored as they were entered.
void TfrmControleDeCampanhas::Salvar()
{
    const QDateTime start(dtpDataInicioCampanha->date(), dtpHoraInicioCampanha->time());
    const QDateTime end(dtpDataFinalCampanha->date(), dtpHoraFinalCampanha->time());
    // Asked again here and not taken from m_new. It has to come before the write below, which may
    // change the start date that "started" is judged by.
    const bool stored = m_data.FindCampaign(m_id) > 0;
    // whether the campaign, as stored before this save, is running
    const bool started = stored && db::toDateTime(m_data.qryPesquisaCampanha().value(u"dtInicial"_s)) <=
                                       QDate::currentDate().startOfDay();
    if (!stored)
        m_data.CreateCampaign(m_id, edtDescricaoCampanha->text(), start, end, ckbPorPeriodo->isChecked(),
                              ckbPorQuantidade->isChecked());
    else
        m_data.UpdateCampaign(m_id, edtDescricaoCampanha->text(), start, end, ckbPorPeriodo->isChecked(),
                              ckbPorQuantidade->isChecked());
    for (int i = 0; i < chkEmpresas->count(); ++i) {
        const QListWidgetItem* item = chkEmpresas->item(i);
        const QString code = item->text().section(u" -"_s, 0, 0);
        // The three outcomes for a store: ticked is added, unticked in a running campaign is
        // cancelled, and unticked in one that has not begun, or is new, is removed.
        if (item->checkState() == Qt::Checked)
            m_data.AddCampaignStore(m_id, code);
        else if (started)
            // a store taken out of a running campaign keeps its row, cancelled
            m_data.CancelCampaignStore(m_id, code);
        else
            m_data.RemoveCampaignStore(m_id, code);
    }
    m_data.RefreshCampaignList(m_id);
    // Tells reject() that the outcome is settled, so that closing asks no further question.
    m_closing = true;
    accept();
}

// Gives up the campaign after a confirmation. The delete is needed even though no header was
// saved, because items added in this window are already stored under the number.
void TfrmControleDeCampanhas::Cancelar()
{
    if (!prompts::confirm(u"A campanha não será salva. Deseja continuar?"_s))
        return;
    m_data.DeleteCampaign(m_id);
    m_data.RefreshCampaignList(m_id);
    m_closing = true;
    QDialog::reject();
}

// Escape and the window's close button arrive here. A stored campaign just closes, and its item
// changes remain; an unsaved one goes through Cancelar, where answering no keeps the window open.
void TfrmControleDeCampanhas::reject()
{
    if (m_closing || m_data.FindCampaign(m_id) > 0) {
        QDialog::reject();
        return;
    }
    Cancelar();
}

bool TfrmControleDeCampanhas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == grListaProdutosCampanha) {
        // Down on the last row is swallowed. In an empty grid the current row is -1 and so is the
        // count less one, so the key is swallowed there as well.
        if (key == Qt::Key_Down && grListaProdutosCampanha->currentRow() == grListaProdutosCampanha->rowCount() - 1)
            return true;
        // the grid's Enter is its own: it never reaches the window's buttons,
        // which would save and close the campaign behind the operator's back
        if (enter)
            return true;
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_F5 || key == Qt::Key_F7 ||
            key == Qt::Key_F8 || key == Qt::Key_F9 || key == Qt::Key_Delete) {
            gridKey(key);
            return true;
        }
    } else if (watched == dtpHoraFinalCampanha && enter) {
        // Enter in the last header field brings the product tab to the front before focusing its
        // grid, as the grid may be hidden behind the store list.
        tabs->setCurrentIndex(0);
        grListaProdutosCampanha->setFocus();
        return true;
    } else if (watched == pnlEdit || watched == pnlEdit2 || watched == pnlEdit3) {
        // Consumed here, so Escape closes the panel only; passed on, it would reach the dialog and
        // start closing the campaign.
        if (key == Qt::Key_Escape) {
            hidePanel();
            return true;
        }
        if (!enter)
            return QDialog::eventFilter(watched, event);
        auto* edit = static_cast<QLineEdit*>(watched);
        switch (m_panelKey) {
        case Qt::Key_F2:
        case Qt::Key_F3:
            applyDiscount(edit->text());
            break;
        case Qt::Key_F4:
            applySinglePrice(edit->text());
            break;
        case Qt::Key_F7:
            // The field that held the focus decides the search: 0 bar code, 1 description, 2
            // reference, the numbers locate() expects.
            locate(watched == pnlEdit ? 0 : watched == pnlEdit2 ? 1 : 2, edit->text());
            break;
        case Qt::Key_F8:
            addByCode(edit->text());
            break;
        default:
            break;
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- rankings

TfrmRankVendedoresItensCampanha::TfrmRankVendedoresItensCampanha(TdtmCampanhas& data, const campaigns::RankingFilter& handed,
                                                                 QWidget* parent)
    : QDialog(parent), m_data(data), m_filter(handed)
{
    setWindowTitle(u"RANKING DE VENDEDORES"_s);
    auto* v = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"CAMPANHA"_s, this);
    auto* gl = new QHBoxLayout(group);
    cmbCampanhas = new QComboBox(group);
    cmbCampanhas->addItems(m_data.CampaignChoices(false));
    gl->addWidget(cmbCampanhas);
    v->addWidget(group);
    lblVendedor = new QLabel(u"Vendedor: "_s + handed.seller, this);
    v->addWidget(lblVendedor);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* print = new QPushButton(u"&IMPRIMIR"_s, this);
    buttons->addWidget(ok);
    buttons->addWidget(print);
    v->addLayout(buttons);
    grid = makeGrid(this, {u"Código"_s, u"Descrição"_s, u"Original"_s, u"Campanha"_s, u"Qtd"_s, u"Total"_s});
    v->addWidget(grid);
    connect(ok, &QPushButton::clicked, this, &TfrmRankVendedoresItensCampanha::btnOkClick);
    connect(print, &QPushButton::clicked, this, &TfrmRankVendedoresItensCampanha::btnPrintClick);
    formkeys::EnterMovesOn(this);
    // the handed-over choice runs at once
    m_data.OpenSellerItemRanking(m_filter);
    // Shows the result of the query just run with the handed filter, so the window opens filled
    // and OK is needed only for another campaign.
    fill();
}

// Draws the grid from the item ranking's row set and runs no query itself, so a query must come
// first.
void TfrmRankVendedoresItensCampanha::fill()
{
    fillGrid(grid, m_data.qryRankVendedoresItens(),
             {{u"codprd"_s}, {u"desprd"_s}, {u"PrecoOriginal"_s, true}, {u"PrecoCampanha"_s, true}, {u"qtd"_s},
              {u"TotalVendido"_s, true}});
}

void TfrmRankVendedoresItensCampanha::btnOkClick()
{
    // The first four characters of a choice are its key: "0001 - VERAO" gives "0001". Seller,
    // store and period stay as they were handed over; only the campaign can be changed here.
    m_filter.key = cmbCampanhas->currentText().left(4);
    m_data.OpenSellerItemRanking(m_filter);
    fill();
}

void TfrmRankVendedoresItensCampanha::btnPrintClick()
{
    QStringList headings{u"RANKING DE VENDEDORES - CAMPANHA "_s + cmbCampanhas->currentText(), u"VENDEDOR: "_s + m_filter.seller};
    // The dates are always filled in the filter, so the flag decides whether the sheet mentions a
    // period.
    if (m_filter.byPeriod)
        headings << u"PERÍODO: "_s + m_filter.from.toString(u"dd/MM/yyyy"_s) + u" A "_s + m_filter.to.toString(u"dd/MM/yyyy"_s);
    // Only the name goes through fileSafe; applied to the whole path it would replace the folder
    // separators.
    writeSheet(QDir(apppaths::dataFolder())
                   .filePath(fileSafe(u"RANKCAMPANHA-"_s + m_filter.seller + cmbCampanhas->currentText()) + u".XLSX"_s),
               headings, m_data.qryRankVendedoresItens(), {u"PrecoOriginal"_s, u"PrecoCampanha"_s, u"TotalVendido"_s});
}

TfrmRankVendedoresCampanha::TfrmRankVendedoresCampanha(TdtmCampanhas& data, QWidget* parent)
    : QDialog(parent), runModal(defaultRunner()), m_data(data)
{
    setWindowTitle(u"RANKING DE VENDEDORES"_s);
    auto* v = new QVBoxLayout(this);
    auto* g1 = new QGroupBox(u"CAMPANHA"_s, this);
    auto* l1 = new QHBoxLayout(g1);
    cmbCampanhas = new QComboBox(g1);
    ckInativas = new QCheckBox(u"Inativas"_s, g1);
    // Ticked before fillChoices runs at the end of the constructor, so the first list of choices
    // includes inactive campaigns.
    ckInativas->setChecked(true);
    l1->addWidget(cmbCampanhas, 1);
    l1->addWidget(ckInativas);
    v->addWidget(g1);
    auto* g2 = new QGroupBox(u"LOJA "_s, this);
    auto* l2 = new QHBoxLayout(g2);
    edLoja = new QLineEdit(g2);
    l2->addWidget(edLoja);
    v->addWidget(g2);
    auto* g3 = new QGroupBox(u"PERÍODO"_s, this);
    auto* l3 = new QHBoxLayout(g3);
    edtInicio = new QDateEdit(QDate::currentDate().addMonths(-1), g3);
    edtFim = new QDateEdit(QDate::currentDate(), g3);
    // The dates start disabled to match the unticked period box, whose toggling enables and
    // disables them together.
    for (QDateEdit* d : {edtInicio, edtFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setEnabled(false);
        l3->addWidget(d);
    }
    ckPeriodo = new QCheckBox(u"Período"_s, g3);
    l3->addWidget(ckPeriodo);
    v->addWidget(g3);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* print = new QPushButton(u"&IMPRIMIR"_s, this);
    buttons->addWidget(ok);
    buttons->addWidget(print);
    v->addLayout(buttons);
    grid = makeGrid(this, {u"Vendedor"_s, u"Original"_s, u"Campanha"_s, u"Qtd"_s});
    grid->installEventFilter(this);
    v->addWidget(grid);
    v->addWidget(new QLabel(u"   F2 - Itens    "_s, this));
    connect(ok, &QPushButton::clicked, this, &TfrmRankVendedoresCampanha::btnOkClick);
    connect(print, &QPushButton::clicked, this, &TfrmRankVendedoresCampanha::btnPrintClick);
    connect(ckInativas, &QCheckBox::clicked, this, &TfrmRankVendedoresCampanha::fillChoices);
    connect(ckPeriodo, &QCheckBox::toggled, this, [this](bool on) {
        edtInicio->setEnabled(on);
        edtFim->setEnabled(on);
    });
    formkeys::EnterMovesOn(this);
    fillChoices();
}

// Rebuilds the campaign choices whenever the box for inactive ones is clicked. The earlier choice
// is not kept; the list returns to its first entry.
void TfrmRankVendedoresCampanha::fillChoices()
{
    cmbCampanhas->clear();
    cmbCampanhas->addItems(m_data.CampaignChoices(ckInativas->isChecked()));
    cmbCampanhas->setCurrentIndex(0);
}

// Collects the controls into a filter without running anything. The dates are passed even when the
// period is off; byPeriod tells whether they count.
campaigns::RankingFilter TfrmRankVendedoresCampanha::currentFilter() const
{
    campaigns::RankingFilter f;
    f.key = cmbCampanhas->currentText().left(4);
    f.store = edLoja->text();
    f.inactiveToo = ckInativas->isChecked();
    f.byPeriod = ckPeriodo->isChecked();
    f.from = edtInicio->date();
    f.to = edtFim->date();
    return f;
}

void TfrmRankVendedoresCampanha::btnOkClick()
{
    const campaigns::RankingFilter f = currentFilter();
    // Either call leaves its result in the same row set, so the grid is filled in one way for
    // both.
    if (f.byPeriod)
        m_data.OpenSellerRankingInPeriod(f);
    else
        m_data.OpenSellerRanking(f);
    fillGrid(grid, m_data.qryRankVendedores(),
             {{u"NomeFun"_s}, {u"TotalPrecoOriginal"_s, true}, {u"TotalPrecoCampanha"_s, true}, {u"QtdVendido"_s, true}});
}

void TfrmRankVendedoresCampanha::openItems()
{
    const RowSet& rows = m_data.qryRankVendedores();
    const int row = grid->currentRow();
    // No selection gives -1, and before the first OK there are no records, so F2 does nothing in
    // either case.
    if (row < 0 || row >= rows.count())
        return;
    // Takes the campaign, store and period from the controls as they stand now and adds the seller
    // of the selected row. The item window fills a row set of its own and leaves this ranking as
    // it is.
    campaigns::RankingFilter f = currentFilter();
    f.seller = rows.rows[row].value(u"NomeFun"_s).toString();
    TfrmRankVendedoresItensCampanha items(m_data, f, this);
    runModal(items);
}

// Exports the ranking last loaded by OK and does not run it again; the heading and file name come
// from the controls.
void TfrmRankVendedoresCampanha::btnPrintClick()
{
    QStringList headings{u"RANKING DE VENDEDORES - CAMPANHA "_s + cmbCampanhas->currentText()};
    if (ckPeriodo->isChecked())
        headings << u"PERÍODO: "_s + edtInicio->date().toString(u"dd/MM/yyyy"_s) + u" A "_s +
                        edtFim->date().toString(u"dd/MM/yyyy"_s);
    writeSheet(QDir(apppaths::dataFolder()).filePath(fileSafe(u"RANKCAMPANHA-"_s + cmbCampanhas->currentText()) + u".XLSX"_s),
               headings, m_data.qryRankVendedores(),
               {u"TotalPrecoOriginal"_s, u"TotalPrecoCampanha"_s, u"TotalPrecoVendido"_s, u"QtdVendido"_s});
}

bool TfrmRankVendedoresCampanha::eventFilter(QObject* watched, QEvent* event)
{
    // F2 works only while the grid has the focus; other keys go on to the dialog's normal
    // handling.
    if (watched == grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        openItems();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- list

TfrmListaCampanhas::TfrmListaCampanhas(TNucleo& nucleo, const QString& system, const QString& profile, QWidget* parent)
    : QDialog(parent), runModal(defaultRunner()), m_nucleo(nucleo), m_profile(profile), m_data(nucleo, system)
{
    setWindowTitle(u"LISTA DE CAMPANHAS"_s);
    auto* v = new QVBoxLayout(this);
    grid = makeGrid(this, {u"ID"_s, u"Descricao"_s, u"Data Inicial"_s, u"Data Final"_s, u"Status"_s, u"Qtd"_s, u"Criação"_s,
                           u"Responsavel"_s, u"Cancelamento"_s, u"Responsavel"_s});
    grid->installEventFilter(this);
    v->addWidget(grid);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(u"INS  - Inserir\nDEL - Excluir"_s, this));
    footer->addWidget(new QLabel(u"F2 - Editar   F3 - Relatório   F10 - Cancelar"_s, this));
    v->addLayout(footer);
    refresh();
}

// Reloads the list and redraws it. The id asks the data object to make that campaign the current
// one, and the grid then follows the current record.
void TfrmListaCampanhas::refresh(const QString& id)
{
    m_data.RefreshCampaignList(id);
    const RowSet& rows = m_data.qryListaCampanhas();
    const QList<Col> cols{{u"idCampanha"_s},  {u"Descricao"_s},          {u"dtInicial"_s},      {u"dtFinal"_s},
                          {u"StatusCampanha"_s}, {u"QtdProdutos"_s},      {u"dtCriacao"_s},      {u"ResponsavelCriacao"_s},
                          {u"dtCancelamento"_s}, {u"ResponsavelCancelamento"_s}};
    fillGrid(grid, rows, cols);
    // Comes after fillGrid, which creates the cells; a colour set earlier would be lost with the
    // old ones. Cancelled campaigns stay in the list, marked in red.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.rows[i].value(u"CancelamentoCampanha"_s).toInt() == 1)
            for (int c = 0; c < cols.size(); ++c)
                grid->item(i, c)->setForeground(Qt::red);
    if (rows.current >= 0)
        grid->selectRow(rows.current);
}

// Gives the number of the selected campaign in its stored form through FormatId, or an empty text
// when nothing is selected.
QString TfrmListaCampanhas::currentId() const
{
    const RowSet& rows = m_data.qryListaCampanhas();
    const int row = grid->currentRow();
    return row >= 0 && row < rows.count() ? TdtmCampanhas::FormatId(rows.rows[row].value(u"idCampanha"_s).toString())
                                          : QString();
}

// Checks one right for the profile the window was opened with. On refusal it shows the message
// itself, so callers simply return.
bool TfrmListaCampanhas::allowed(const QString& right, const QString& heading)
{
    if (m_nucleo.conexao().CheckAccessRight(right, m_profile, false))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, heading + kBlocked);
    return false;
}

// Carries out the list's keys. Each case checks its own right before doing anything, and most end
// by reloading the list.
void TfrmListaCampanhas::keyAction(int key)
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString id = currentId();
    switch (key) {
    case Qt::Key_Insert: {
        if (!allowed(campaigns::rights::Insert, u"INSERIR (INS)"_s))
            return;
        // The number is only handed to the window here; the header is stored by Salvar. If the
        // operator gives up, the reload finds no such campaign.
        const QString fresh = m_data.NextCampaignId();
        TfrmControleDeCampanhas screen(m_data, store, fresh, true, this);
        runModal(screen);
        refresh(fresh);
        break;
    }
    case Qt::Key_Delete: {
        // The right is checked first, so an operator without it gets the message even on an empty
        // list; with it, an empty list does nothing.
        if (!allowed(campaigns::rights::Delete, u"EXCLUIR (DEL)"_s) || id.isEmpty())
            return;
        m_data.FindCampaign(id);
        // The start is read fresh, as the list may have been on screen for a while. A campaign
        // whose start is not later than today's midnight can no longer be deleted, only cancelled
        // with F10.
        if (QDate::currentDate().startOfDay() >= db::toDateTime(m_data.qryPesquisaCampanha().value(u"dtInicial"_s))) {
            prompts::cancelBox(Prompt::Icon::Warning,
                               u"EXCLUIR (DEL)\r\n\r\n"_s + kStarted +
                                   u"\r\nVOCÊ NÃO PODE REALIZAR A EXCLUSÃO DE UMA CAMPANHA QUE JÁ ESTÁ EM ANDAMENTO."_s);
            return;
        }
        if (prompts::confirm(u"Deseja excluir esta campanha comercial?"_s, QString(), false)) {
            m_data.DeleteCampaign(id);
            refresh();
        }
        break;
    }
    case Qt::Key_F2: {
        if (!allowed(campaigns::rights::Edit, u"EDITAR (F2)"_s) || id.isEmpty())
            return;
        // Opened without the cancel button, because that button deletes the campaign. The reload
        // afterwards runs however the window was closed, since item changes are stored at once.
        TfrmControleDeCampanhas screen(m_data, store, id, false, this);
        runModal(screen);
        refresh(id);
        break;
    }
    case Qt::Key_F3: {
        if (!allowed(campaigns::rights::Print, u"RELATÓRIO (F3)"_s))
            return;
        TfrmRankVendedoresCampanha rank(m_data, this);
        runModal(rank);
        break;
    }
    case Qt::Key_F10:
        if (!allowed(campaigns::rights::Cancel, u"CANCELAR (F10)"_s) || id.isEmpty())
            return;
        // There is no test of the start date, so this also ends a campaign already under way. The
        // reload keeps it selected.
        if (prompts::confirm(u"Deseja cancelar esta campanha comercial?"_s)) {
            m_data.CancelCampaign(id);
            refresh(id);
        }
        break;
    default:
        break;
    }
}

bool TfrmListaCampanhas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys outside this list go on to the grid for normal navigation. keyAction has a case for
        // each of them, so the two must be changed together.
        if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F10) {
            keyAction(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace campaignsui
