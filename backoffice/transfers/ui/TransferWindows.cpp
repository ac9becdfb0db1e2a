/*
 * Runs the screens for stock transfer notes between stores: an editor for one note, the list that
 * opens it, and the list's filter, search and delivery date dialogs. In the editor, fillHeader()
 * shows the note, readHeader() takes the boxes back, and Salvar() does both around the save. The
 * list keeps filter, order and selection in one FilterState, which the filter and search dialogs
 * change and Ativa_Consulta_Notas() turns into rows. Keys reach both windows through event filters
 * on their grids. m_loading and m_filling mark changes made by the code, so signal handlers don't
 * take them for typing.
 */
#include "backoffice/transfers/ui/TransferWindows.h"

#include "backoffice/stock/ui/FormParts.h"

#include "backoffice/sales/ItemPicker.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/ui/NoteEditorParts.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/purchasing/ui/PurchaseNotePrints.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/ui/Grids.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/sales/SaleNote.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/transfers/TransferPrints.h"
#include "report/ui/ReportPrinter.h"
#include "backoffice/stock/products/ui/TfrmLancarItemTransferencia.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "schema/procedures/CampaignPrice.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace transfers;

namespace {

// The day as the boxes, the prints and the filter state spell it: 9 March 2024 gives "09/03/2024".
// An invalid date gives an empty string, so a missing day shows as blank.
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }
// Reads the same spelling back; a half-filled or impossible day such as "31/02/2024" comes back as
// an invalid QDate, which the caller must test before use.
QDate dateOf(const QLineEdit* box) { return QDate::fromString(box->text(), u"dd/MM/yyyy"_s); }
// Text that isn't an amount falls back to a default Money, so reading the header doesn't stop on a
// bad entry. postCell() uses Money::parse() instead, because there a bad entry has to be reported.
Money moneyOf(const QLineEdit* box) { return Money::parseOr(box->text(), Money()); }

// Rebuilds the box with a blank first row, which stands for nothing chosen and is what
// selectData() falls back to. The other rows show "code - name" and keep the code as their data.
// clear() and the first addItem() change the current index, so a box with a handler on
// currentIndexChanged needs m_loading set around this call.
void fillCompanies(QComboBox* box, const QList<QSqlRecord>& rows)
{
    box->clear();
    box->addItem(QString(), QString());
    for (const QSqlRecord& r : rows)
        box->addItem(r.value(0).toString() + u" - "_s + r.value(1).toString(), r.value(0).toString());
}

// Cuts the store out of the company code kept as the row's data: "0001" gives "01". The blank row
// gives an empty string. fillHeader() goes the other way by putting "00" in front.
QString storeOf(const QComboBox* box) { return box->currentData().toString().mid(2, 2); }

// An unknown value, such as a company that is no longer in the list, selects row 0 rather than -1,
// so the box must have its blank row before this is called.
void selectData(QComboBox* box, const QString& data)
{
    const int i = box->findData(data);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// A null field gives an empty cell, and a day, with or without a time, is cut to dd/MM/yyyy. Other
// values go through toString() unformatted, so amounts are formatted by the caller instead.
QString cell(const QSqlRecord& r, const QString& field)
{
    const QVariant v = r.value(field);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
        return dmy(db::toDate(v));
    return v.toString();
}

// Enter in a grid runs the action.
class GridEnter : public QObject {
public:
    // The grid is the parent, so it deletes the filter with itself and the caller needs no pointer
    // to it. What the action captures must live as long as the grid can receive keys.
    GridEnter(QTableWidget* grid, std::function<void()> action) : QObject(grid), m_action(std::move(action))
    {
        grid->installEventFilter(this);
    }
    // Returning true swallows the key, so neither the grid nor the dialog around it acts on the
    // same Enter after the action has run.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// ================================================================ editor

TfrmTransferencia::TfrmTransferencia(TNucleo& nucleo, const QString& system, const QString& user,
                                     const std::optional<Key>& key, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(nucleo), m_note(nucleo, m_produto, system, user), m_system(system),
      m_user(user)
{
    setObjectName(u"TfrmTransferencia"_s);
    setWindowTitle(u"TRANSFERÊNCIA DE PRODUTOS"_s);
    auto* title = new QLabel(u"TRANSFERÊNCIA DE PRODUTOS"_s, this);
    lblNumnfi = new QLabel(this);
    lblNumnfi->setStyleSheet(u"color: red; font-weight: bold"_s);
    cbemp = new QComboBox(this);
    cbforn = new QComboBox(this);
    cbNatureza = new QComboBox(this);
    cbTransportador = new QComboBox(this);
    edDtaent = new QLineEdit(this);
    edDtanfi = new QLineEdit(this);
    inputboxes::date(edDtaent);
    inputboxes::date(edDtanfi);
    // The issue day is shown but not typed, and readHeader() doesn't take it back. It stays in the
    // focus order, and a new note opens with the cursor on it.
    edDtaent->setReadOnly(true);
    lblResponsavel = new QLabel(this);
    auto money = [this] {
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edDescComercial = money();
    edPDescComercial = money();
    edFrete = money();
    edPFrete = money();
    edBCIcms = money();
    edVIcms = money();
    edBCSubst = money();
    edVSubst = money();
    lblTotais = new QLabel(this);
    DBGrid0 = salesui::readOnlyGrid({u"#"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"REF."_s, u"QTD"_s, u"UND."_s, u"CUSTO"_s, u"VENDA"_s,
                                     u"DESC."_s, u"FRETE"_s, u"TOTAL"_s},
                                    this);
    DBGrid0->setObjectName(u"DBGrid0"_s);
    // QTD and FRETE are typed in their cells (the other cells are read-only)
    DBGrid0->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    stockui::typedCells(DBGrid0);
    DBGrid0->installEventFilter(this);
    // Posts a typed quantity or freight. The call is queued because postCell() reloads the grid,
    // and setItem() would delete the very item this signal is still reporting; row, column and
    // text are copied out for the same reason. m_filling keeps out the changes made while the grid
    // is being filled.
    connect(DBGrid0, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || (item->column() != 4 && item->column() != 9))
            return;
        QMetaObject::invokeMethod(
            this, [this, row = item->row(), column = item->column(), text = item->text()] { postCell(row, column, text); },
            Qt::QueuedConnection);
    });

    // the registers' "..." beside the origin, destination, carrier and nature
    const auto withDots = [this](QComboBox* box, QPushButton*& dots, const QString& name, const std::function<void()>& open) {
        // The box is moved into the new pair widget, which takes its place in the head grid. dots
        // is a reference to the member pointer, so Button1 to Button4 get their values here.
        auto* pair = new QWidget(this);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        dots = new QPushButton(u"..."_s, pair);
        dots->setObjectName(name);
        // Without focus of its own the button leaves the cursor where it was, so the click itself
        // doesn't count as leaving the nature box or crossing the edge of the grid.
        dots->setFocusPolicy(Qt::NoFocus);
        dots->setMaximumWidth(28);
        row->addWidget(box, 1);
        row->addWidget(dots);
        connect(dots, &QPushButton::clicked, this, open);
        return pair;
    };
    // openScreen is read at the click, not now: the list assigns it after this constructor has
    // returned. The last argument reloads the lists, so that a company just registered can be
    // chosen.
    QWidget* origin = withDots(cbemp, Button1, u"Button1"_s, [this] { noteparts::OpenRegister(openScreen, 1001, cbemp, [this] { loadLists(); }); });
    QWidget* destination =
        withDots(cbforn, Button2, u"Button2"_s, [this] { noteparts::OpenRegister(openScreen, 1001, cbforn, [this] { loadLists(); }); });
    QWidget* carrier = withDots(cbTransportador, Button3, u"Button3"_s,
                                [this] { noteparts::OpenRegister(openScreen, 1004, cbTransportador, [this] { loadLists(); }); });
    QWidget* nature = withDots(cbNatureza, Button4, u"Button4"_s, [this] {
        ShowAuxiliaryPages(m_nucleo, {Tfrmcadauxiliares::Page::Cfop}, Tfrmcadauxiliares::Page::Cfop, this);
        loadLists();
        cbNatureza->setFocus();
    });
    auto* head = new QGridLayout;
    stockui::captionedFields(head, this, stockui::CaptionAt::Left,
                             {{0, 0, u"Nº NOTA"_s, lblNumnfi},
                              {1, 0, u"ORIGEM"_s, origin},
                              {1, 2, u"EMISSÃO"_s, edDtaent},
                              {2, 0, u"DESTINO"_s, destination},
                              {2, 2, u"SAÍDA"_s, edDtanfi},
                              {3, 0, u"TRANSPORTADOR"_s, carrier},
                              {4, 0, u"NATUREZA DA OPERAÇÃO"_s, nature},
                              {4, 2, u"RESPONSÁVEL"_s, lblResponsavel}});

    pages = new QTabWidget(this);
    auto* products = new QWidget(pages);
    auto* pl = new QVBoxLayout(products);
    pl->addWidget(DBGrid0);
    // F5: a line by its item, its code (a product line's six characters, or
    // a bar code) or the beginning of its description
    pnlPesquisa = new ItemSearchPanel(products, DBGrid0, 4,
                                      {{u"Item"_s, "edItem", 4, [this](const QString& t) { return salenote::LineWithItem(m_note.Items(), t); }},
                                       {u"Código"_s, "edCodigo", 20, [this](const QString& t) { return salenote::LineWithCode(m_note.Items(), t); }},
                                       {u"Descrição"_s, "edDescricao", 40,
                                        [this](const QString& t) { return salenote::LineWithDescription(m_note.Items(), t); }}},
                                      true);
    pl->addWidget(pnlPesquisa);
    pl->addWidget(new QLabel(u"INS - Incluir Item   DEL - Excluir Item   F3 - Lançar Item   F5 - Localizar"_s, products));
    pl->addWidget(lblTotais);
    pages->addTab(products, u"Produtos"_s);
    auto* summary = new QWidget(pages);
    auto* sl = new QFormLayout(summary);
    sl->addRow(u"DESCONTO"_s, edDescComercial);
    sl->addRow(u"%"_s, edPDescComercial);
    sl->addRow(u"FRETE"_s, edFrete);
    sl->addRow(u"% "_s, edPFrete);
    sl->addRow(u"BC. ICMS"_s, edBCIcms);
    sl->addRow(u"VLR.ICMS"_s, edVIcms);
    sl->addRow(u"BC.SUBST."_s, edBCSubst);
    sl->addRow(u"VLR.SUBST."_s, edVSubst);
    pages->addTab(summary, u"Resumo"_s);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"&Salvar"_s, this);
    auto* print = new QPushButton(u"&Imprimir"_s, this);
    cmdEtiq = new QPushButton(u"&Etiquetas"_s, this);
    cmdEtiq->setObjectName(u"cmdEtiq"_s);
    auto* leave = new QPushButton(u"Sai&r"_s, this);
    buttons->addStretch();
    for (QPushButton* b : {save, print, cmdEtiq, leave})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(head);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    stockui::statusBar(m_nucleo, this, layout);
    connect(save, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(print, &QPushButton::clicked, this, &TfrmTransferencia::printMenu);
    connect(cmdEtiq, &QPushButton::clicked, this, &TfrmTransferencia::cmdEtiqClick);
    connect(leave, &QPushButton::clicked, this, &QDialog::accept);
    // An amount typed here goes into the header and the percentages are worked out again from it;
    // the loop below goes from percentage to amount.
    for (QLineEdit* e : {edDescComercial, edFrete, edBCIcms, edVIcms, edBCSubst, edVSubst})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (!m_loading)
                Atualiza_Total_Notas();
        });
    for (QLineEdit* e : {edPDescComercial, edPFrete})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_loading)
                return;
            // The boxes go into the header first, so that amounts typed before aren't lost when
            // fillHeader() writes the header back over them once the percentages are applied.
            readHeader();
            m_note.ApplyPercentages(moneyOf(edPDescComercial), moneyOf(edPFrete));
            fillHeader();
            Atualiza_Total_Notas();
        });
    // a new note's number follows the chosen origin
    connect(cbemp, &QComboBox::currentIndexChanged, this, [this] {
        // While m_loading is set the index moves because the code fills the box, and refilling the
        // destinations at that point would drop the one already selected.
        if (m_loading)
            return;
        // The refill leaves the destination on its blank row, so it has to be chosen again after
        // the origin changes. A note already saved keeps its number.
        fillCompanies(cbforn, m_note.Destinations(storeOf(cbemp)));
        if (m_note.isNew())
            lblNumnfi->setText(m_note.ProvisionalNumber(storeOf(cbemp)));
    });

    // Enter walks the head in its order: origin, issue, destination, exit
    // day, carrier, nature; from the nature into the items (or the summary)
    {
        // setTabOrder() takes pairs, so the loop chains each widget to the one before it: cbemp to
        // edDtaent, edDtaent to cbforn, and so on to DBGrid0. A box added to the head needs its
        // place in this list.
        const QList<QWidget*> order{cbemp, edDtaent, cbforn, edDtanfi, cbTransportador, cbNatureza, pages, DBGrid0};
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
    cbNatureza->installEventFilter(this);
    // The nature box handles Enter itself in eventFilter(), because the nature must be checked
    // before the cursor moves on. The general Enter handling installed further down mustn't act on
    // it as well.
    formkeys::keepOnEnter(cbNatureza);
    // The signal comes from the whole application, so focusMoved() also hears of moves in other
    // windows and has to sort them out. With this as the receiver, the connection ends with the
    // editor.
    connect(qApp, &QApplication::focusChanged, this, &TfrmTransferencia::focusMoved);

    // The order matters here. The lists must be in the boxes before fillHeader() can select the
    // note's values in them. fillHeader() in turn must run before the items are read, because
    // Ativa_Consulta_ItensNotas() ends with the totals, which read the boxes back into the header
    // and would otherwise store blanks.
    loadLists();
    m_loading = true;
    if (key)
        m_note.Open(*key);
    else
        m_note.OpenNew(m_nucleo.parametro().GetIdEstoqueAcabado(), m_nucleo.GetServerDate());
    m_loading = false;
    fillHeader();
    Ativa_Consulta_ItensNotas();
    formkeys::EnterMovesOn(this);
    screenfit::fitToScreen(this);
    // a new note opens on its items' page, the cursor in its issue day
    pages->setCurrentIndex(0);
    if (!key)
        edDtaent->setFocus();
}

// The focus may sit in the grid's viewport or in a cell editor; both are descendants of DBGrid0
// and count as the grid. A null widget counts as outside.
bool TfrmTransferencia::insideGrid(const QWidget* w) const { return w && (w == DBGrid0 || DBGrid0->isAncestorOf(w)); }

// Saves the header when the cursor crosses the edge of the grid in either direction. Moving from
// cbNatureza to DBGrid0 gives false and true for insideGrid(), so it saves; moving from the grid
// into its own cell editor gives true twice and is ignored. If the save finds a field missing,
// Salvar() puts the cursor on that box, so the grid isn't entered.
void TfrmTransferencia::focusMoved(QWidget* from, QWidget* to)
{
    // only moves between this note's own controls: a notice or a dialog in
    // front of it, and its return, are no entering or leaving
    if (!from || !to || from->window() != this || to->window() != this || insideGrid(from) == insideGrid(to))
        return;
    // a move its leaving box sent back (the nature wanted) is none
    if (QApplication::focusWidget() != to)
        return;
    // the header saved as the grid is entered, so its lines have their
    // note, and as it is left
    if (!m_loading && !m_note.IsLocked())
        Salvar();
}

// Reads the lists again, at opening and after a register was visited, and keeps what is chosen.
// The choices are remembered by their data, not by row, because the new lists may have other rows
// or another order; a choice that is no longer found falls back to blank.
void TfrmTransferencia::loadLists()
{
    // The earlier value is put back at the end rather than false, so a caller that is itself
    // loading stays in that state. While it is set, clearing cbemp doesn't reset the destination
    // or the note's number.
    const bool loading = m_loading;
    m_loading = true;
    const QString origin = cbemp->currentData().toString(), destination = cbforn->currentData().toString(),
                  carrier = cbTransportador->currentData().toString(), nature = cbNatureza->currentData().toString();
    fillCompanies(cbemp, db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s));
    selectData(cbemp, origin);
    // The destinations depend on the origin. With no origin chosen they are left as they are; at
    // opening it is fillHeader() that fills them.
    if (!origin.isEmpty()) {
        fillCompanies(cbforn, m_note.Destinations(storeOf(cbemp)));
        selectData(cbforn, destination);
    }
    cbTransportador->clear();
    cbTransportador->addItem(QString(), QString());
    for (const QSqlRecord& r :
         db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT Codtrans, Razsoc FROM Transportadora ORDER BY Razsoc"_s))
        cbTransportador->addItem(r.value(1).toString(), r.value(0).toString());
    selectData(cbTransportador, carrier);
    cbNatureza->clear();
    cbNatureza->addItem(QString(), QString());
    for (const QSqlRecord& r : m_note.Natures())
        cbNatureza->addItem(r.value(1).toString(), r.value(0).toString());
    selectData(cbNatureza, nature);
    m_loading = loading;
}

// Shows the note's header in the boxes. m_loading is false on leaving, whatever it was on entry,
// so a caller that needs it set has to set it again after this call.
void TfrmTransferencia::fillHeader()
{
    m_loading = true;
    const Header& h = m_note.header();
    lblNumnfi->setText(m_note.key().number);
    // Store "01" is looked up as "0001", the form the rows carry. The destinations are refilled
    // before one is selected; the other way round the refill would blank the selection.
    selectData(cbemp, u"00"_s + h.origin);
    fillCompanies(cbforn, m_note.Destinations(h.origin));
    selectData(cbforn, h.destination.isEmpty() ? QString() : u"00"_s + h.destination);
    selectData(cbNatureza, h.nature);
    selectData(cbTransportador, h.carrier);
    inputboxes::show(edDtaent, dmy(h.issue));
    inputboxes::show(edDtanfi, dmy(h.date));
    lblResponsavel->setText(h.responsible);
    edDescComercial->setText(h.discount.format(u"########0.00"));
    edFrete->setText(h.freight.format(u"########0.00"));
    edBCIcms->setText(h.icmsBase.format(u"########0.00"));
    edVIcms->setText(h.icms.format(u"########0.00"));
    edBCSubst->setText(h.stBase.format(u"########0.00"));
    edVSubst->setText(h.st.format(u"########0.00"));
    m_loading = false;
}

// Takes the boxes into the header, the counterpart of fillHeader(). The number, the issue day and
// the responsible are for display and aren't read. Blank combos give empty strings, and it is left
// to Save() to answer which one is missing.
void TfrmTransferencia::readHeader()
{
    Header& h = m_note.header();
    h.origin = storeOf(cbemp);
    h.destination = storeOf(cbforn);
    h.nature = cbNatureza->currentData().toString();
    h.carrier = cbTransportador->currentData().toString();
    // An unfinished or impossible exit day keeps the one the header already has, so a bad entry
    // doesn't blank it; the next fillHeader() shows the kept day again.
    if (const QDate d = dateOf(edDtanfi); d.isValid())
        h.date = d;
    h.discount = moneyOf(edDescComercial);
    h.freight = moneyOf(edFrete);
    h.icmsBase = moneyOf(edBCIcms);
    h.icms = moneyOf(edVIcms);
    h.stBase = moneyOf(edBCSubst);
    h.st = moneyOf(edVSubst);
}

// Saves the header and tells whether the note is now stored. A caller that goes on to add lines
// must stop on false, because the cursor has then moved to a missing field or the window is
// closing.
bool TfrmTransferencia::Salvar()
{
    readHeader();
    const QDateTime now = QDateTime::currentDateTime();
    const auto r = m_note.Save(now.date(), now.time(), QString());
    // A locked note can't be changed, so the editor closes. reject() ends in done(), which tests
    // IsLocked() itself and doesn't try the save again.
    if (r == TransferNote::SaveResult::Locked) {
        reject();
        return false;
    }
    // The cursor goes to the box that holds up the save: the origin, the destination, or for any
    // other refusal the nature.
    if (r != TransferNote::SaveResult::Saved) {
        (r == TransferNote::SaveResult::NoOrigin ? static_cast<QWidget*>(cbemp)
                                                 : r == TransferNote::SaveResult::NoDestination ? cbforn : cbNatureza)
            ->setFocus();
        return false;
    }
    // Shows the header as it stands after the save, with the number from the note's key, and then
    // the totals that go with it.
    fillHeader();
    Atualiza_Total_Notas();
    return true;
}

// Reads the note's lines again and redraws the whole grid. The cursor goes to the line with the
// given bar code, or to the last one if no code is given or found: with three lines, no code
// selects row 2 and the code of the second line selects row 1. If a code occurs twice, the later
// line wins. A note without lines gives -1 and selects nothing.
void TfrmTransferencia::Ativa_Consulta_ItensNotas(const QString& barcode)
{
    const QList<QSqlRecord> items = m_note.Items();
    // Stays set until the cells are in place, because filling them can emit itemChanged, which
    // would then be posted as if the user had typed the value.
    m_filling = true;
    // currentColumn() is -1 before a cell was chosen, hence the lower bound. The column is kept so
    // that typing can go on in the same one after a reload.
    const int column = std::max(0, DBGrid0->currentColumn());
    DBGrid0->setRowCount(int(items.size()));
    int current = int(items.size()) - 1;
    // a line whose product has a campaign price in the origin store is drawn
    // in green (the selected row keeps the selection's colours)
    const QColor campaign(0, 128, 0);
    for (int i = 0; i < items.size(); ++i) {
        const QSqlRecord& r = items[i];
        const bool green = schema::procedures::LineOnCampaign(r);
        // The order must match the grid's headings, and other code counts on three positions:
        // column 0 holds the item number that postCell() and the delete key read back, and columns
        // 4 and 9 are the ones that can be typed.
        const QStringList cells{QString::number(Money::fromDb(r.value(u"ITENS"_s)).units()), r.value(u"codigopadrao"_s).toString(),
                                r.value(u"Desprd"_s).toString(), r.value(u"Reffab"_s).toString(),
                                Money::fromDb(r.value(u"Qtdped"_s)).format(u"0.###"), r.value(u"Undped"_s).toString(),
                                Money::fromDb(r.value(u"Prccus"_s)).format(u"###,###,##0.00"),
                                Money::fromDb(r.value(u"PRCVEN"_s)).format(u"###,###,##0.00"),
                                Money::fromDb(r.value(u"DescItem"_s)).format(u"###,###,##0.00"),
                                Money::fromDb(r.value(u"FreteItem"_s)).format(u"###,###,##0.00"),
                                Money::fromDb(r.value(u"PrecoTotal"_s)).format(u"###,###,##0.00")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (green)
                item->setForeground(campaign);
            // The grid's edit triggers apply to the whole table, so it is this flag that keeps the
            // other columns from opening an editor.
            if (c != 4 && c != 9)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid0->setItem(i, c, item);
        }
        if (!barcode.isEmpty() && r.value(u"Codprd"_s).toString() == barcode)
            current = i;
    }
    if (current >= 0) {
        DBGrid0->selectRow(current);
        DBGrid0->setCurrentCell(current, column);
    }
    m_filling = false;
    Atualiza_Total_Notas();
}

// Writes one typed cell to the note. A quantity must be above zero, while a freight isn't held to
// that: "0" in QTD gives a warning, "0" in FRETE goes on to SetFreight(). Text that is no amount
// is refused in both columns.
void TfrmTransferencia::postCell(int row, int column, const QString& text)
{
    // The call arrives through the event queue, and the grid may have been reloaded with fewer
    // rows since the cell was typed.
    if (row < 0 || row >= DBGrid0->rowCount() || !DBGrid0->item(row, 0))
        return;
    const int item = DBGrid0->item(row, 0)->text().toInt();
    // The grid was filled from Items() in the same order, so the row serves for both. If the list
    // has become shorter, value(row) gives an empty record and so an empty bar code, which sends
    // the cursor to the last line.
    const QString barcode = m_note.Items().value(row).value(u"Codprd"_s).toString();
    const auto value = Money::parse(text.trimmed());
    if (!value)
        prompts::warning(u"VALOR INVÁLIDO"_s);
    else if (column == 4 && !value->isPositive())
        prompts::warning(u"VALOR NÚMERICO INVÁLIDO"_s);
    else if (column == 4)
        m_note.SetQuantity(item, *value);
    else
        m_note.SetFreight(item, *value);
    // the line as written (a refused value given back), the cursor on its cell
    Ativa_Consulta_ItensNotas(barcode);
    DBGrid0->setCurrentCell(DBGrid0->currentRow(), column);
}

// Has the note compute its totals from the header and shows them. The amounts are the source here
// and the percentages follow from them; a typed percentage goes in through ApplyPercentages()
// instead.
void TfrmTransferencia::Atualiza_Total_Notas()
{
    // During loading the boxes may hold a mix of old and new values, so they aren't read into the
    // header.
    if (!m_loading)
        readHeader();
    const Totals t = m_note.ComputeTotals();
    m_loading = true;
    edPDescComercial->setText(t.discountPercent.format(u"0.00"));
    edPFrete->setText(t.freightPercent.format(u"0.00"));
    m_loading = false;
    lblTotais->setText(u"ITENS: "_s + QString::number(t.lines) + u"   QTD.: "_s + t.quantity.format(u"0") + u"   PRODUTOS: "_s +
                       t.products.format(u"########0.00") + u"   VALOR NOTA: "_s + t.value.format(u"########0.00"));
}

// Handles the grid's own keys; true means the key is used up and the table must not see it. A
// locked note refuses the three keys that change lines, but searching and leaving the grid still
// work.
bool TfrmTransferencia::gridKey(int key)
{
    if ((key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_F3) && m_note.IsLocked()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::Locked);
        return true;
    }
    const int row = DBGrid0->currentRow();
    switch (key) {
    case Qt::Key_F5:
        pnlPesquisa->start();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // a value typed is written as its cell is left; the totals again
        Atualiza_Total_Notas();
        return true;
    case Qt::Key_Escape:
        // Escape moves on to the next box. Left unhandled, the key would travel up to the dialog,
        // and QDialog closes on Escape.
        formkeys::focusNext(this);
        return true;
    case Qt::Key_Insert: {
        // The picker is given the note's number, day and store to work with, so the header has to
        // be saved before it opens.
        if (!Salvar())
            return true;
        picker::DocumentScreenKind() = picker::DocumentKind::Transfer;
        // The variable has the same name as the namespace. This works because a name before :: is
        // not looked up among variables, so picker::DocumentKind in its own arguments still finds
        // the namespace.
        TfrmFiltroItensCadastrados picker(m_nucleo, picker::DocumentKind::Transfer,
                                          {m_note.key().number, m_note.key().date.startOfDay(), m_note.key().store, 2,
                                           QString(), m_note.NatureKind(m_note.header().nature)},
                                          this);
        // Redraws the lines while the picker is still in front; the reload after it also covers
        // changes that came without this call.
        picker.linesAdded = [this] { Ativa_Consulta_ItensNotas(); };
        pickers::shower()(picker);
        Ativa_Consulta_ItensNotas();
        // New lines change the totals, so the header is saved again. The cursor returns to the
        // grid only if that succeeds; otherwise Salvar() has already sent it to the missing box or
        // closed the window.
        if (Salvar())
            formkeys::bringBack(DBGrid0);
        return true;
    }
    case Qt::Key_Delete:
        // The lock is asked for again after the question, as the note may have been locked from
        // elsewhere while the box stood open. The line is named by its item number from column 0,
        // not by its row; row is -1 in an empty grid.
        if (row >= 0 && prompts::confirm(texts::DeleteItemQuestion, u"Exclusão"_s, false) && !m_note.IsLocked()) {
            m_note.DeleteItem(DBGrid0->item(row, 0)->text().toInt());
            Ativa_Consulta_ItensNotas();
            Salvar();
        }
        return true;
    case Qt::Key_F3:
        if (!Salvar())
            return true;
        // The callback passes a bar code on to the reload, which puts the cursor on that product's
        // line instead of the last one.
        ShowItemEntry(m_nucleo, {itementry::Transfer, m_note.key().store, m_note.key().number, m_note.key().date.startOfDay()}, this,
                      [this](const QString& barcode) { Ativa_Consulta_ItensNotas(barcode); });
        Ativa_Consulta_ItensNotas();
        // back in front, the cursor in the items
        if (Salvar())
            formkeys::bringBack(DBGrid0);
        return true;
    default:
        return false;
    }
}

// Offers four layouts, then asks for the printer type. The setup dialog leaves its answer in the
// shared PrintChoice, so that is read after ShowPrintSetup() has returned. A page goes to an A4
// preview, a roll to the text document or the 40 column print, and another type prints nothing.
void TfrmTransferencia::printMenu()
{
    m_note.SetItemsDirection();
    // The print reads the note's rows from the database, where a note that hasn't been saved yet
    // has none.
    if (m_note.isNew())
        return;
    QMenu menu(this);
    QAction* summary = menu.addAction(u"Nota Resumida"_s);
    QAction* cost = menu.addAction(u"Nota Somente Preço de Custo"_s);
    QAction* sale = menu.addAction(u"Nota Somente com Preço de Venda"_s);
    QAction* both = menu.addAction(u"Nota com Preço de Custo e Venda"_s);
    QAction* chosen = menu.exec(DBGrid0->mapToGlobal(QPoint(0, 0)));
    // Closing the menu without a choice gives null, and the printer setup isn't shown then.
    if (!chosen)
        return;
    pickers::ShowPrintSetup(m_nucleo, this);
    const int type = PrintChoice::instance().kind;
    const Key& k = m_note.key();
    if (type == printtype::Page) {
        // the summary prints both prices, with the totals at cost
        const PriceMode mode = chosen == cost ? PriceMode::Cost : chosen == sale ? PriceMode::Sale : PriceMode::Both;
        pickers::PreviewOnChosenPrinter(TransferNoteA4(OpenNoteRows(m_nucleo.conexao().GetAdoConnection(), k, chosen == summary), mode,
                                                       k.number, k.date, QDateTime::currentDateTime()),
                                        u"TFrmrelTransferencia"_s, this);
        return;
    }
    if (type != printtype::Roll)
        return;
    DocumentPrinting printing(m_nucleo);
    // The text document needs both the parameter and a layout other than the summary. Failing
    // that, the 40 column print gets 0 for the summary and the cost layout, and 1 for the other
    // two.
    const bool text = m_nucleo.parametro().GetCheckoutColuna() && chosen != summary;
    if (text)
        printing.PrintTransferDocument(u"S"_s, u"2"_s, k.number, k.store, dmy(k.date), u"2"_s);
    else
        printing.PrintTransferNote40(chosen == summary || chosen == cost ? 0 : 1, k.store, k.number, k.date.startOfDay(), 2, 40);
    // both isn't compared anywhere: it is what remains once the other three are ruled out. The
    // macro keeps the compiler from warning about it.
    Q_UNUSED(both);
}

// Opens the label screen for this note and fills its list from the lines. The list is cleared at
// each click, so pressing the button twice doesn't double the labels.
void TfrmTransferencia::cmdEtiqClick()
{
    // one label screen while it is open; closing it (or the editor) ends it
    if (!labelForm) {
        labelForm = new TfrmEtiquetaProdutos(m_nucleo, labels, this);
        labelForm->setWindowFlag(Qt::Window);
        // Closing deletes the screen, so labelForm has to read as null afterwards; the test above
        // depends on it to build a new one.
        labelForm->setAttribute(Qt::WA_DeleteOnClose);
    }
    labelForm->labels().Clear();
    labelForm->SetStore(u"00"_s + m_note.key().store);
    labelForm->cbModelo->setCurrentIndex(-1);
    // the label printer (0) and the laser sheets (1) both print from the
    // screen's list; another kind adds nothing
    if (labels.printKind == 0 || labels.printKind == 1) {
        // The day is passed whole and also cut down to month and year: "15/03/2024" gives "03" and
        // "2024", joined as "032024".
        const QString date = dmy(m_note.key().date);
        for (const QSqlRecord& line : m_note.Items()) {
            // Labels come in whole pieces, so the quantity is brought to units first; a line with
            // nothing left after that adds no label.
            const Money quantity = Money::fromUnits(Money::fromDb(line.value(u"Qtdped"_s)).units());
            if (quantity.isPositive())
                labelForm->AddProductToLabelList(line.value(u"Codprd"_s).toString(), date.mid(3, 2) + date.mid(6, 4), quantity, date);
        }
    }
    labelForm->show();
    labelForm->raise();
}

// Watches the grid and the nature box. Grid keys go to gridKey() first. The nature is checked on
// both ways out of its box, the Enter key and the loss of focus, and two flags keep one exit from
// being checked twice.
bool TfrmTransferencia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid0 && event->type() == QEvent::KeyPress)
        if (gridKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    // the nature is wanted before the cursor leaves it; chosen, it gives the
    // lines their direction
    const auto natureLeft = [this] {
        if (cbNatureza->currentData().toString().isEmpty()) {
            // The warning box and setFocus() move the focus themselves. m_refusing stops a
            // FocusOut that results from this from raising the same warning again.
            m_refusing = true;
            prompts::warning(u"VOCÊ PRECISA INFORMAR A NATUREZA DA OPERAÇÃO!!!"_s);
            cbNatureza->setFocus();
            m_refusing = false;
            return false;
        }
        // The lines take their direction from the nature, so the chosen one has to be in the
        // header before SetItemsDirection() runs.
        readHeader();
        m_note.SetItemsDirection();
        return true;
    };
    if (watched == cbNatureza && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is used up whether or not the nature passes, so on a refusal the cursor stays in
        // the box. m_natureChecked covers focusField(), whose move would otherwise start the
        // FocusOut check below for a nature that was checked a moment ago.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // on to the items, or to the summary's first box
            m_natureChecked = true;
            if (natureLeft())
                formkeys::focusField(pages->currentIndex() == 0 ? static_cast<QWidget*>(DBGrid0) : edBCIcms);
            m_natureChecked = false;
            return true;
        }
    }
    // This is the way out by mouse or Tab. The tests leave out fills made by the code, a window
    // that is hidden, and focus lost to another window or to none, so switching to another program
    // doesn't raise the warning. The event still goes on to the base class, because the combo
    // needs its own FocusOut.
    if (watched == cbNatureza && event->type() == QEvent::FocusOut && !m_loading && !m_refusing && !m_natureChecked &&
        isVisible() && noteparts::BoxLeft(cbNatureza, {}) && QApplication::focusWidget() &&
        QApplication::focusWidget()->window() == this)
        natureLeft();
    return QDialog::eventFilter(watched, event);
}

// accept(), reject() and the window's close button all end up here, so this one place covers the
// ways of closing. Closing goes on whatever Save() answers.
void TfrmTransferencia::done(int r)
{
    // closing saves the header, as "Salvar" does, unless it was never valid
    if (!m_note.isNew() && !m_note.IsLocked()) {
        m_note.SetItemsDirection();
        readHeader();
        const QDateTime now = QDateTime::currentDateTime();
        m_note.Save(now.date(), now.time(), QString());
    }
    // The base class emits finished, on which the list reads its notes again, so the save has to
    // come before this call.
    QDialog::done(r);
}

// ================================================================ list

TfrmListaTransferencia::TfrmListaTransferencia(TNucleo& nucleo, const QString& system, const QString& user,
                                               const QString& profile, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(nucleo), m_list(nucleo), m_ops(nucleo, m_produto, system, user),
      m_system(system), m_user(user), m_profile(profile)
{
    setObjectName(u"TfrmListaTransferencia"_s);
    setWindowTitle(u"LISTA DE NOTAS DE TRANSFERÊNCIA"_s);
    grListaNotas = salesui::readOnlyGrid({u"Doc."_s, u"Data"_s, u"Envio"_s, u"Entrega"_s, u"CFOP"_s, u"Origem"_s, u"Destino"_s,
                                          u"Qtd"_s, u"Valor"_s, u"CANC."_s, u"CONF."_s, u"DEST."_s, u"Conf. Destino"_s,
                                          u"Atraso"_s},
                                         this);
    grListaNotas->installEventFilter(this);
    // a column's title orders the list by it (its title red, the previous
    // one's blue); at opening the list is in day order, its title red
    connect(grListaNotas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The previous column is needed to give its title back the normal colour, so this runs
        // before sortColumn is overwritten. Remember() comes before the reload, which replaces the
        // rows.
        stockui::paintSortTitle(grListaNotas, m_list.state().sortColumn, column);
        m_list.state().sortColumn = column;
        m_list.Remember();
        Ativa_Consulta_Notas();
    });
    lblFiltro = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"LISTA DE NOTAS DE TRANSFERÊNCIA"_s, this));
    layout->addWidget(grListaNotas);
    layout->addWidget(new QLabel(u"INS  - Inserir    DEL - Excluir"_s, this));
    layout->addWidget(new QLabel(u"F2   - Editar    F3 - Relatório    F4 - Confirmar    F5 - Pesquisa   F7 - Impressão   "
                                 "F8 - Check-in   F10 - Estornar "_s,
                                 this));
    layout->addWidget(new QLabel(u"F11 - Analisar  F12 - Registrar Entrega"_s, this));
    layout->addWidget(lblFiltro);
    stockui::statusBar(m_nucleo, this, layout);
    MenuF7 = new QMenu(this);
    MenuF7->setObjectName(u"MenuF7"_s);
    const QList<QPair<QString, NotePrint>> prints{{u"Nota Resumida"_s, NotePrint::Summary},
                                                  {u"Nota Somente Preço de Custo"_s, NotePrint::Cost},
                                                  {u"Nota Somente com Preço de Venda"_s, NotePrint::Sale},
                                                  {u"Nota com Preço de Custo e Venda"_s, NotePrint::Both},
                                                  {u"Nota com Departamento"_s, NotePrint::Departments}};
    // kind is copied into each action, because the loop's own variable is gone by the time a menu
    // item is chosen.
    for (const auto& [caption, kind] : prints)
        MenuF7->addAction(caption, this, [this, kind] { printNote(kind); });
    // The state is reset before the title is painted and the list is read, since both depend on
    // it. No title has been marked yet, hence the -1 as the earlier column below.
    m_list.state().reset(m_nucleo.GetServerDate(), m_nucleo.parametro().GetIdEstoqueAcabado());
    stockui::paintSortTitle(grListaNotas, -1, m_list.state().sortColumn);
    Ativa_Consulta_Notas();
    // the list's own size (its layout alone leaves the grid one row high),
    // inside the screen
    resize(1000, 600);
    screenfit::fitToScreen(this);
}

// Runs the query with the current state and redraws the grid and the filter line. A note with
// Cancelado 0, Cupom 1 and StatusEntrega 2 shows a blank, CONF. and TRAN. in black; with Cupom 0
// it shows PEND. in place of CONF. and the whole row is red.
void TfrmListaTransferencia::Ativa_Consulta_Notas()
{
    m_list.Refresh();
    const FilterState& s = m_list.state();
    lblFiltro->setText(FilterIndicator(s.any()));
    lblFiltro->setStyleSheet(s.any() ? u"color: red"_s : u"color: blue"_s);
    const RowSet& rows = m_list.rows();
    grListaNotas->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        // A null field converts to 0, so a note without these values counts as not cancelled, not
        // confirmed and with its delivery pending.
        const bool cancelled = r.value(u"Cancelado"_s).toInt() == 1;
        const bool confirmed = r.value(u"Cupom"_s).toInt() == 1;
        const int delivery = r.value(u"StatusEntrega"_s).toInt();
        // The order must match the headings given in the constructor. A click on a title stores
        // that same column position as the sort order.
        const QStringList cells{r.value(u"Numnfi"_s).toString(), cell(r, u"Dtanfi"_s), cell(r, u"DataMov"_s),
                                cell(r, u"DataEntrega"_s), r.value(u"Natureza"_s).toString(), r.value(u"Empresa"_s).toString(),
                                r.value(u"Fornecedor"_s).toString(), Money::fromDb(r.value(u"Qtd"_s)).format(u"###,###,##0.###"),
                                Money::fromDb(r.value(u"Vlrnfi"_s)).format(u"###,###,##0.00"), cancelled ? u"CANC."_s : QString(),
                                confirmed ? u"CONF."_s : u"PEND."_s,
                                delivery == 2 ? u"TRAN."_s : delivery == 3 ? u"CONF."_s : u"PEND."_s,
                                cell(r, u"dtConfirmacaoDestino"_s), r.value(u"DiasAtraso"_s).toString()};
        const QColor colour = cancelled || !confirmed ? Qt::red : Qt::black;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setForeground(colour);
            grListaNotas->setItem(i, c, item);
        }
    }
    // Below zero means there is no row to select, as in an empty list. eventFilter() later writes
    // the grid's row back into the same field.
    if (rows.current >= 0)
        grListaNotas->selectRow(rows.current);
}

// Tells whether the profile holds the right and shows the refusal itself, so a caller just stops
// on false. Where a note is needed, keyAction() tests for it first, so pressing such a key on an
// empty list gives no refusal message.
bool TfrmListaTransferencia::allowed(const QString& right, const QString& heading)
{
    if (m_nucleo.conexao().CheckAccessRight(right, m_profile, true))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, heading + texts::Blocked);
    return false;
}

// Opens the editor on the selected note, or on a new one if existing is false. There is one editor
// at a time: if it is already open it comes to the front and existing isn't looked at.
void TfrmListaTransferencia::openEditor(bool existing)
{
    if (editor) {
        editor->show();
        editor->raise();
        editor->activateWindow();
        return;
    }
    std::optional<Key> key;
    if (existing) {
        const QSqlRecord* r = m_list.current();
        if (!r)
            return;
        key = TransfersList::KeyOf(*r);
    }
    // The editor stays open beside the list, so it lives on the heap and deletes itself on
    // closing. openScreen and labels are set after construction, which means the constructor can't
    // use them; the editor reads them when a button is pressed.
    auto* note = new TfrmTransferencia(m_nucleo, m_system, m_user, key, this);
    note->setWindowFlag(Qt::Window);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->openScreen = openScreen;
    note->labels = labels;
    editor = note;
    // closed (and saved), the list is read again on the note
    connect(note, &QDialog::finished, this, [this, note] {
        // finished is emitted from done(), before the deferred delete, so note is still alive
        // here. With its key as the selection, a note that was just created becomes the one the
        // list looks for.
        m_list.state().selection = note->rules().key();
        Ativa_Consulta_Notas();
    });
    note->show();
}

// The editor is a child of this window. Closing it first runs its own done() and with it the save,
// which plain destruction along with the parent would skip.
void TfrmListaTransferencia::done(int r)
{
    if (editor)
        editor->close();
    QDialog::done(r);
}

// Writes the rows as a spreadsheet and returns true once the file is written. False stands for two
// cases: no folder chosen, which stays silent, and a failed write, which shows the exception's
// text.
bool TfrmListaTransferencia::exportSheet(const QString& fileName, const QStringList& headings, const QList<QSqlRecord>& rows,
                                         const QStringList& moneyFields)
{
    // the folder the user chooses; the file written is opened
    purchaseui::NoteSheetHooks& hooks = purchaseui::NoteSheetHooks::instance();
    const QString folder = hooks.chooseFolder ? hooks.chooseFolder(this) : QString();
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(fileName);
    try {
        // Opening the file is inside the try as well, so a runtime_error from it is shown in the
        // same way; exceptions of other types pass through to the caller.
        sheets::WriteSheet(path, headings, sheets::AllFields(rows, moneyFields), rows);
        if (hooks.open)
            hooks.open(path);
        return true;
    } catch (const std::runtime_error& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
}

// Shows the print setup and hands back its answer, which is left in the shared PrintChoice and not
// returned by the dialog call.
int TfrmListaTransferencia::askPrintType()
{
    pickers::ShowPrintSetup(m_nucleo, this);
    return PrintChoice::instance().kind;
}

// Puts out the rows already in the list, without a new query, so the result matches what is on the
// screen. A spreadsheet goes to a file; the three other types named here share one A4 preview.
void TfrmListaTransferencia::exportList()
{
    const int type = askPrintType();
    const FilterState& s = m_list.state();
    if (type == printtype::Spreadsheet)
        exportSheet(u"TRANSFERENCIAS.XLSX"_s,
                    {u"LISTA DE TRANSFERÊNCIAS - PERÍODO: "_s + s.from + u" à "_s + s.to, u"ORIGEM: "_s + s.origin,
                     u"DESTINO: "_s + s.destination},
                    m_list.rows().rows, {u"Qtd"_s, u"Vlrnfi"_s, u"Vlrtab"_s, u"Descon"_s, u"PrcVenTot"_s});
    else if (type == printtype::TextFile || type == printtype::Roll || type == printtype::Page)
        pickers::PreviewOnChosenPrinter(
            TransfersListA4(m_list.rows().rows, s.from, s.to, s.origin, s.destination, QDateTime::currentDateTime()),
            u"TfrmrelNotasdeTransferenciaGeral"_s, this);
}

// Unlike the list print, this runs a query of its own, built from the same filter state. An answer
// outside the four types ends it before the query is run.
void TfrmListaTransferencia::exportAnalysis()
{
    const int type = askPrintType();
    if (type != printtype::Spreadsheet && type != printtype::TextFile && type != printtype::Roll && type != printtype::Page)
        return;
    const FilterState& s = m_list.state();
    TdtmProduto::TransferFilter f;
    // The state keeps company codes while the analysis is given stores: "0001" gives "01", and an
    // empty code stays empty. The days are kept as text and are parsed back into dates here.
    f.origin = s.origin.mid(2, 2);
    f.destination = s.destination.mid(2, 2);
    f.from = QDate::fromString(s.from, u"dd/MM/yyyy"_s);
    f.to = QDate::fromString(s.to, u"dd/MM/yyyy"_s);
    f.daysFrom = s.delayFrom;
    f.daysTo = s.delayTo;
    // The flags change names on the way: pending becomes unconfirmed, confirmedAtOrigin becomes
    // confirmed, inTransit becomes notReceived and confirmedAtDestination becomes received.
    f.unconfirmed = s.pending;
    f.confirmed = s.confirmedAtOrigin;
    f.cancelled = s.cancelled;
    f.notReceived = s.inTransit;
    f.received = s.confirmedAtDestination;
    // Has to run before qryAnaliseTransf() is read, as both the spreadsheet and the preview take
    // their rows from it.
    m_produto.OpenTransferAnalysis(f);
    if (type == printtype::Spreadsheet) {
        exportSheet(u"ANALISE_TRANSFERENCIAS.XLSX"_s,
                    {u"ANÁLISE DE TRANSFERÊNCIAS - PERÍODO: "_s + s.from + u" à "_s + s.to, u"ORIGEM: "_s + s.origin,
                     u"DESTINO: "_s + s.destination},
                    m_produto.qryAnaliseTransf(), {u"VALOR"_s, u"QTDENVIADA"_s, u"QTDCONFIRMADA"_s});
        return;
    }
    // The company name for the preview comes from the selected note and is blank when the list has
    // none.
    const QSqlRecord* r = m_list.current();
    pickers::PreviewOnChosenPrinter(TransferAnalysisA4(m_produto.qryAnaliseTransf(), s.from, s.to,
                                                       r ? r->value(u"Empresa"_s).toString() : QString(), QDateTime::currentDateTime()),
                                    u"TfrmrelTransferenciaAnalise"_s, this);
}

// Prints the selected note in the layout picked from the F7 menu, then reads the list again.
void TfrmListaTransferencia::printNote(NotePrint chosen)
{
    const QSqlRecord* r = m_list.current();
    if (!r)
        return;
    // A copy, because r points into the list's own rows; whatever happens to the list from here
    // on, the prints below still have the company names.
    const QSqlRecord row = *r;
    const Key k = TransfersList::KeyOf(row);
    m_list.Remember();
    if (chosen == NotePrint::Departments) {
        const int type = askPrintType();
        m_produto.OpenNoteForPrint(u"D"_s, k.docKey());
        const QString title = u"NOTA DE TRANSFERÊNCIA - "_s + k.number;
        if (type == printtype::Spreadsheet)
            exportSheet(title + u".XLSX"_s, {title}, m_produto.qrNota(), {u"Qtdped"_s, u"PRCVEN"_s, u"Prccus"_s, u"PrecoTotal"_s});
        else
            pickers::PreviewOnChosenPrinter(TransferNoteDepartmentsA4(m_produto.qrNota(), k.number, k.date,
                                                                      row.value(u"Empresa"_s).toString(),
                                                                      row.value(u"Fornecedor"_s).toString(), QDateTime::currentDateTime()),
                                            u"TfrmRelTransferenciacomDepartamento"_s, this);
    } else {
        // the note at cost and sale price asks no print type; the others
        // print 40 columns on a roll printer and A4 on any other answer
        const bool both = chosen == NotePrint::Both, sale = chosen == NotePrint::Sale;
        // Traced through: Cost on a roll printer calls PrintTransferNote40() with 0, Sale calls it
        // with 1, and Both doesn't get there because its type is fixed as a page. The summary goes
        // with Cost on the roll, but with both prices on A4.
        const int type = both ? printtype::Page : askPrintType();
        if (type == printtype::Roll && !both) {
            DocumentPrinting(m_nucleo).PrintTransferNote40(sale ? 1 : 0, k.store, k.number, k.date.startOfDay(), 2, 40);
        } else {
            // the summary prints both prices, with the totals at cost; the
            // print at cost names its origin without the leading blank
            const PriceMode mode = sale ? PriceMode::Sale : chosen == NotePrint::Cost ? PriceMode::Cost : PriceMode::Both;
            pickers::PreviewOnChosenPrinter(TransferNoteA4(OpenNoteRows(m_nucleo.conexao().GetAdoConnection(), k,
                                                                        chosen == NotePrint::Summary, NotePrinter::List),
                                                           mode, k.number, k.date, QDateTime::currentDateTime(),
                                                           chosen == NotePrint::Cost ? u"ORIGEM: "_s : u" ORIGEM: "_s),
                                            u"TFrmrelTransferencia"_s, this);
        }
    }
    Ativa_Consulta_Notas();
}

// Opens the check-in screen for the selected note. The list is read before it, to start from the
// note's present state, and after it, to show what the check changed.
void TfrmListaTransferencia::checkIn()
{
    m_list.Remember();
    Ativa_Consulta_Notas();
    // Fetched after the reload, since that replaces the rows and a pointer taken earlier would no
    // longer be good.
    const QSqlRecord* r = m_list.current();
    if (!r)
        return;
    const QSqlRecord row = *r;
    const Key k = TransfersList::KeyOf(row);
    // Decides whether the check may go ahead; on a refusal nothing is opened. The text passed
    // along describes a check-in that is being repeated.
    if (!checkin::MayCheckIn(m_nucleo, k.docKey(), m_system, m_user, u"Realizando operacao de check-in na Transferencia novamente"_s))
        return;
    const checkin::Document doc{k.number,
                                k.store,
                                GeneralSettings::instance().product,
                                2,
                                k.date.startOfDay(),
                                m_user,
                                m_system,
                                row.value(u"Codcli"_s).toString()};
    TfrmConfereNotaItens screen(m_nucleo, this);
    screen.SetDocumentToCheck(doc);
    pickers::shower()(screen);
    m_list.Remember();
    Ativa_Consulta_Notas();
}

// Finds a note by number, day, origin or destination and makes the list show it. Enter in the
// destination, the last box, runs the query and moves into the grid; Enter there takes the row.
void TfrmListaTransferencia::search()
{
    QDialog d(this);
    d.setObjectName(u"TfrmPesquisaTransferencia"_s);
    d.setWindowTitle(u"PESQUISA DE NOTAS DE TRANSFERÊNCIA"_s);
    auto* number = new QLineEdit(&d);
    auto* date = new QLineEdit(&d);
    inputboxes::date(date);
    stockui::searchDay(date);
    auto* origin = new QLineEdit(&d);
    auto* destination = new QLineEdit(&d);
    auto* found = salesui::readOnlyGrid({u"NOTA"_s, u"DATA"_s, u"ORIGEM"_s, u"DESTINO"_s, u"VALOR"_s}, &d);
    auto* form = new QFormLayout;
    form->addRow(u"Nota"_s, number);
    form->addRow(u"Data"_s, date);
    form->addRow(u"Origem"_s, origin);
    form->addRow(u"Destino"_s, destination);
    auto* layout = new QVBoxLayout(&d);
    layout->addLayout(form);
    layout->addWidget(found);
    stockui::statusBar(m_nucleo, &d, layout);
    // Shared by the two lambdas below: run() fills it, and the Enter action reads it by the grid's
    // row number, so grid and list must keep the same order.
    QList<QSqlRecord> rows;
    auto run = [&] {
        // the date box holds its mask's slashes when nothing was typed
        const QString day = inputboxes::typed(date).trimmed();
        // With no day typed the search starts at 01/01/1900. A day such as "31/02/2024" is no date
        // and stops with the warning, and the earlier result stays in the grid.
        const QDate from = day.isEmpty() ? QDate(1900, 1, 1) : QDate::fromString(day, u"dd/MM/yyyy"_s);
        if (!from.isValid()) {
            prompts::warning(u"Data Inválida !!!"_s);
            return;
        }
        rows = FindTransfers(m_nucleo, number->text().toUpper(), from, origin->text().toUpper(), destination->text().toUpper());
        found->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            found->setItem(i, 0, new QTableWidgetItem(rows[i].value(u"Numnfi"_s).toString()));
            found->setItem(i, 1, new QTableWidgetItem(dmy(db::toDate(rows[i].value(u"Dtanfi"_s)))));
            found->setItem(i, 2, new QTableWidgetItem(rows[i].value(u"Origem"_s).toString()));
            found->setItem(i, 3, new QTableWidgetItem(rows[i].value(u"Destino"_s).toString()));
            found->setItem(i, 4, new QTableWidgetItem(Money::fromDb(rows[i].value(u"Vlrnfi"_s)).format(u"###,###,##0.00")));
        }
        found->setFocus();
        if (!rows.isEmpty())
            found->selectRow(0);
    };
    QObject::connect(destination, &QLineEdit::returnPressed, &d, run);
    auto* picker = new GridEnter(found, [&] {
        const int r = found->currentRow();
        // The grid can take Enter before a search has filled it, and currentRow() is -1 then.
        if (r < 0 || r >= rows.size())
            return;
        // the list narrows to the chosen note's day, every origin and destination
        FilterState& s = m_list.state();
        // With both ends on the note's day and the selection on its key, the reload after the
        // dialog can land on it. The state is touched on a choice only, so leaving the dialog in
        // another way keeps the old filter.
        s.from = s.to = dmy(db::toDate(rows[r].value(u"Dtanfi"_s)));
        s.origin.clear();
        s.destination.clear();
        s.selection = TransfersList::KeyOf(rows[r]);
        d.accept();
    });
    Q_UNUSED(picker);
    formkeys::EnterMovesOn(&d);
    // The lambdas hold references to the locals above, so this call has to last until the dialog
    // is closed.
    pickers::shower()(d);
    Ativa_Consulta_Notas();
}

// Does what a key asks, usually on the selected note. Actions that change a note follow one order:
// a note must be selected, the right must be held, Remember() keeps the place in the list, the
// change is made, and the list is read again to show it.
void TfrmListaTransferencia::keyAction(int key)
{
    const QSqlRecord* r = m_list.current();
    // The key is a copy and stays good after the list is read again. r points into the rows and
    // must not be used past a reload.
    const std::optional<Key> k = r ? std::optional<Key>(TransfersList::KeyOf(*r)) : std::nullopt;
    switch (key) {
    case Qt::Key_Insert:
        if (allowed(rights::Insert, u"INSERIR (INS)"_s))
            openEditor(false);
        break;
    case Qt::Key_Delete: {
        if (!k || !allowed(rights::Delete, u"EXCLUSÃO (DEL)"_s))
            break;
        // The note may have been confirmed or cancelled by someone else since the list was last
        // read, so it is read again and judged by its present state.
        m_list.Remember();
        Ativa_Consulta_Notas();
        // With Cupom 1 and Cancelado 0 the user needs the delete and the cancel right; with Cupom
        // 0, or on a note already cancelled, the delete right is enough.
        const QSqlRecord* now = m_list.current();
        if (!now)
            break;
        // a confirmed note is cancelled, which takes its own right too
        if (now->value(u"Cupom"_s).toInt() == 1 && now->value(u"Cancelado"_s).toInt() != 1 &&
            !allowed(rights::Cancel, u"CANCELAMENTO (DEL)"_s))
            break;
        m_ops.CancelOrDelete(TransfersList::KeyOf(*now), m_nucleo.GetServerDate(), QTime::currentTime());
        Ativa_Consulta_Notas();
        break;
    }
    case Qt::Key_F2:
        if (!k || !allowed(rights::Edit, u"EDITAR (F2)"_s))
            break;
        m_list.Remember();
        // A confirmed note isn't opened in the editor: its items are shown in a window of their
        // own. The editor is for notes not yet confirmed.
        if (r->value(u"Cupom"_s).toInt() == 1)
            ShowNoteItems(this, m_nucleo, m_user, k->number, k->store, k->date.startOfDay(), 2, r->value(u"Fornecedor"_s).toString(),
                          r->value(u"Codcli"_s).toString());
        else
            openEditor(true);
        break;
    case Qt::Key_F3:
        if (allowed(rights::Print, u"IMPRIMIR (F3)"_s))
            exportList();
        break;
    case Qt::Key_F4:
        if (!k || !allowed(rights::Confirm, u"CONFIRMAR (F4)"_s))
            break;
        m_list.Remember();
        m_ops.Confirm(*k);
        Ativa_Consulta_Notas();
        break;
    case Qt::Key_F5:
        if (allowed(rights::Search, u"PESQUISAR (F5)"_s))
            search();
        break;
    case Qt::Key_F11:
        if (allowed(rights::Print, u"IMPRIMIR (F11)"_s))
            exportAnalysis();
        break;
    case Qt::Key_F6:
        if (allowed(rights::Filter, u"FILTRAR (F6)"_s)) {
            m_list.Remember();
            // The dialog works on the list's own state and writes to it on OK, so after a cancel
            // the reload runs with the old filter.
            TfrmFiltroTransferencia f(m_nucleo, m_list.state(), this);
            f.exec();
            Ativa_Consulta_Notas();
        }
        break;
    case Qt::Key_F7:
        // popup() returns at once; printNote() runs later, from the action the user picks.
        if (allowed(rights::Print, u"IMPRIMIR (F7)"_s))
            MenuF7->popup(grListaNotas->mapToGlobal(QPoint(0, 0)));
        break;
    case Qt::Key_F8:
        if (k && allowed(rights::Confirm, u"CHECK-IN (F8)"_s))
            checkIn();
        break;
    case Qt::Key_F10:
        if (!k || !allowed(rights::Reverse, u"ESTORNAR (F10)"_s))
            break;
        m_list.Remember();
        m_ops.Reverse(*k);
        Ativa_Consulta_Notas();
        break;
    case Qt::Key_F12:
        if (!k || !allowed(rights::Delivery, u"DATA RECEBIMENTO (F12)"_s))
            break;
        // Without a valid day confirmed by OK nothing comes back, and the note is left as it is.
        if (const auto d = AskDeliveryDate(m_nucleo, this)) {
            m_list.Remember();
            m_ops.SetDeliveryDate(*k, *d);
            Ativa_Consulta_Notas();
        }
        break;
    case Qt::Key_Escape:
        // accept() ends in done(), which closes an open editor first so that its note is saved.
        accept();
        break;
    default:
        break;
    }
}

bool TfrmListaTransferencia::eventFilter(QObject* watched, QEvent* event)
{
    // A key has to be listed here as well as handled in keyAction(); a new shortcut needs both.
    static const QList<int> keys{Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F3,  Qt::Key_F4,  Qt::Key_F5,    Qt::Key_F6,
                                 Qt::Key_F7,     Qt::Key_F8,     Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_Escape};
    const bool listKey = stockui::listKey(watched, grListaNotas, event, keys, [this](int key) {
        // Moving through the grid changes its own current row but not the list's, so the row is
        // handed over first. keyAction() works on m_list.current() and would otherwise act on the
        // note selected at the last reload.
        m_list.rows().current = grListaNotas->currentRow();
        keyAction(key);
    });
    return listKey || QDialog::eventFilter(watched, event);
}

// ================================================================ dialogs

TfrmFiltroTransferencia::TfrmFiltroTransferencia(TNucleo& nucleo, FilterState& state, QWidget* parent)
    : QDialog(parent), m_state(state)
{
    // state is the caller's own object, kept by reference, so it must outlive the dialog. The
    // boxes are filled from it here, and it isn't written to before accept().
    setObjectName(u"TfrmFiltroTransferencia"_s);
    setWindowTitle(u"FILTRO DE TRANSFERÊNCIAS"_s);
    stockui::checkBoxes(this, {{&ckData, u"DATA"_s}, {&ckOrigem, u"ORIGEM"_s}, {&ckDestino, u"DESTINO"_s}, {&cbConfOrigem, u"CONF.ORIGEM"_s},
                               {&cbConfDestino, u"CONF.DESTINO"_s}, {&cbTransito, u"EM TRÂNSITO"_s}, {&cbPendente, u"PENDENTES"_s},
                               {&cbCancelada, u"CANCELADAS"_s}});
    edDataI = stockui::dateBox(this, u"edDataI"_s, QString());
    edDataF = stockui::dateBox(this, u"edDataF"_s, QString());
    edAtrasoDI = new QLineEdit(QString::number(state.delayFrom), this);
    edAtrasoDF = new QLineEdit(QString::number(state.delayTo), this);
    cbOrigem = new QComboBox(this);
    cbDestino = new QComboBox(this);
    const QList<QSqlRecord> companies =
        db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s);
    fillCompanies(cbOrigem, companies);
    fillCompanies(cbDestino, companies);
    // The pair 01/01/1900 and 31/12/2050 stands for no period. It is what accept() writes when
    // DATA is unticked, so the tick comes back off the next time the dialog opens.
    const bool openPeriod = state.from == u"01/01/1900"_s && state.to == u"31/12/2050"_s;
    ckData->setChecked(!openPeriod);
    ckOrigem->setChecked(!state.origin.isEmpty());
    selectData(cbOrigem, state.origin);
    ckDestino->setChecked(!state.destination.isEmpty());
    selectData(cbDestino, state.destination);
    cbConfOrigem->setChecked(state.confirmedAtOrigin);
    cbConfDestino->setChecked(state.confirmedAtDestination);
    cbTransito->setChecked(state.inTransit);
    cbPendente->setChecked(state.pending);
    cbCancelada->setChecked(state.cancelled);
    // each box's group follows its tick: the period opens wide when DATA
    // goes, the origin starts empty, the destination shows the list's
    const bool monthFirst = nucleo.parametro().GetGeralPadraoConfigWin();
    // Ticking brings back the list's days. Unticking shows the wide period, its last day spelled
    // in the order the configuration asks for; that text is for display, as accept() then writes
    // its own fixed pair instead of reading the boxes.
    const auto periodGroup = [this, monthFirst](bool on) {
        edDataI->setEnabled(on);
        edDataF->setEnabled(on);
        inputboxes::show(edDataI, on ? m_state.from : u"01/01/1900"_s);
        inputboxes::show(edDataF, on ? m_state.to : (monthFirst ? u"12/31/2050"_s : u"31/12/2050"_s));
    };
    // Called once by hand to set whether the boxes are enabled; the state's own days are then
    // shown over what it wrote. The signal is connected after that, so the setup doesn't trigger
    // it.
    periodGroup(ckData->isChecked());
    inputboxes::show(edDataI, state.from);
    inputboxes::show(edDataF, state.to);
    connect(ckData, &QCheckBox::toggled, this, periodGroup);
    cbOrigem->setEnabled(ckOrigem->isChecked());
    // The choice is blanked whether the tick is set or removed. Connecting after selectData() is
    // what keeps the list's origin in the box at opening.
    connect(ckOrigem, &QCheckBox::toggled, this, [this](bool on) {
        cbOrigem->setCurrentIndex(0);
        cbOrigem->setEnabled(on);
    });
    cbDestino->setEnabled(ckDestino->isChecked());
    connect(ckDestino, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            selectData(cbDestino, m_state.destination);
        else
            cbDestino->setCurrentIndex(0);
        cbDestino->setEnabled(on);
    });
    // the delays: digits and the point, nothing else
    for (QLineEdit* delay : {edAtrasoDI, edAtrasoDF})
        delay->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), delay));
    auto* form = new QGridLayout;
    form->addWidget(ckData, 0, 0);
    form->addWidget(edDataI, 0, 1);
    form->addWidget(edDataF, 0, 2);
    form->addWidget(ckOrigem, 1, 0);
    form->addWidget(cbOrigem, 1, 1, 1, 2);
    form->addWidget(ckDestino, 2, 0);
    form->addWidget(cbDestino, 2, 1, 1, 2);
    form->addWidget(new QLabel(u"ATRASO AO CONFIRMAR (DIAS)"_s, this), 3, 0);
    form->addWidget(edAtrasoDI, 3, 1);
    form->addWidget(edAtrasoDF, 3, 2);
    int row = 4;
    for (QCheckBox* b : {cbConfOrigem, cbConfDestino, cbTransito, cbPendente, cbCancelada})
        form->addWidget(b, row++, 0);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"&OK"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"&CANCELAR"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    stockui::statusBar(nucleo, this, layout);
    stockui::checkDatesOnLeaving(this, {edDataI, edDataF});
    formkeys::EnterMovesOn(this);
}

// Checks the whole form before writing anything, so a refused entry leaves the list's state as it
// was and the dialog open.
void TfrmFiltroTransferencia::accept()
{
    const QDate from = QDate::fromString(edDataI->text(), u"dd/MM/yyyy"_s);
    const QDate to = QDate::fromString(edDataF->text(), u"dd/MM/yyyy"_s);
    // The days are tested only while DATA is ticked, because their text isn't used otherwise.
    if (ckData->isChecked() && (!from.isValid() || !to.isValid())) {
        prompts::warning(u"Data Inválida!!!"_s);
        return;
    }
    // toInt() is stricter than the boxes' validator, which lets through an empty text and "1.5".
    // Both are refused here, as is a number too large for an int, so each box must hold a whole
    // number.
    bool okFrom = false, okTo = false;
    const int delayFrom = edAtrasoDI->text().toInt(&okFrom);
    const int delayTo = edAtrasoDF->text().toInt(&okTo);
    if (!okFrom || !okTo) {
        prompts::warning(u"VALOR INVÁLIDO"_s);
        return;
    }
    m_state.from = ckData->isChecked() ? edDataI->text() : u"01/01/1900"_s;
    m_state.to = ckData->isChecked() ? edDataF->text() : u"31/12/2050"_s;
    // A ticked box left on its blank row gives the same empty code as an unticked one, so that
    // tick is gone when the dialog opens again.
    m_state.origin = ckOrigem->isChecked() ? cbOrigem->currentData().toString() : QString();
    m_state.destination = ckDestino->isChecked() ? cbDestino->currentData().toString() : QString();
    m_state.delayFrom = delayFrom;
    m_state.delayTo = delayTo;
    m_state.confirmedAtOrigin = cbConfOrigem->isChecked();
    m_state.confirmedAtDestination = cbConfDestino->isChecked();
    m_state.inTransit = cbTransito->isChecked();
    m_state.pending = cbPendente->isChecked();
    m_state.cancelled = cbCancelada->isChecked();
    QDialog::accept();
}

// Asks for one day and returns it, or nothing if the dialog is closed without a valid one.
std::optional<QDate> AskDeliveryDate(TNucleo& nucleo, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(u"TfrmTransfDataEntrega"_s);
    d.setWindowTitle(u"Data de Entrega"_s);
    auto* heading = new QLabel(u"DATA DE ENTREGA"_s, &d);
    heading->setObjectName(u"lblTitulo"_s);
    auto* edit = new QLineEdit(&d);
    edit->setObjectName(u"edtDataEntrega"_s);
    inputboxes::date(edit);
    auto* buttons = new QDialogButtonBox(&d);
    buttons->addButton(u"&OK"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"&FECHAR"_s, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(heading);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    stockui::statusBar(nucleo, &d, layout);
    std::optional<QDate> result;
    // result is set just before accept(), so a value in it means OK was pressed on a real date. An
    // impossible date keeps the dialog open for another try.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        const QDate v = QDate::fromString(edit->text(), u"dd/MM/yyyy"_s);
        if (!v.isValid()) {
            prompts::cancelBox(Prompt::Icon::Warning, u"Data inválida"_s);
            return;
        }
        result = v;
        d.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    edit->setFocus();
    // result is returned right after this, so the call has to last until the dialog has closed.
    pickers::shower()(d);
    return result;
}
