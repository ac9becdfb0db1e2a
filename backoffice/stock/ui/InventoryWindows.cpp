/*
 * Four dialogs run a stock count from the keyboard: the list of inventories, its filter, its
 * search, and the counting screen with its catalogue picker. Event filters turn key presses into
 * calls on a TdtmInventario, which does the database work and keeps the row sets the grids are
 * filled from. The list owns that object and lends it to the counting and search dialogs, so a row
 * set can be refilled by another window and the grids are read again after a child closes. Grid
 * rows and row set records are matched by index. The list's filter lives in the shared ListState,
 * which the filter and search dialogs write and RefreshList reads.
 */
#include "backoffice/stock/ui/InventoryWindows.h"

#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFit.h"
#include "textprint/TextPrinter.h"
#include "backoffice/stock/InventoryPrintouts.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "backoffice/stock/CollectorFile.h"
#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QColor>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// An invalid date gives an empty string, because QDate formats an invalid day as nothing. A
// missing date therefore shows as a blank cell instead of a made-up day.
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// A workbook written opens in the desktop's program for it; where none
// opens it, the clerk is told where it was written.
void openSheet(const std::function<bool(const QString&)>& open, const QString& path)
{
    // An unset opener counts the same as one that reports failure: in both cases the message with
    // the path is what tells the clerk where the workbook lies.
    if (!open || !open(path))
        prompts::info(u"ARQUIVO GERADO COM SUCESSO!\r\n"_s + path);
}

// The default opener of the counting screen and of the list. The path has to become a file URL
// first, since openUrl would otherwise read a drive letter such as "C:" as a URL scheme.
bool openOnDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

// Shared by the counting, catalogue and list grids. It leaves the edit triggers at Qt's default,
// which lets cells be typed in, so a caller that wants a read-only grid has to set NoEditTriggers
// itself. The search dialog has a member of the same name, which hides this function there.
QTableWidget* grid(const QStringList& captions, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Shows a database quantity with up to three decimals, which appear when they are needed, so a
// whole count stays free of trailing zeros and a zero still shows as 0.
QString qty(const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.###"); }

// Runs an action, showing a refusal or a database error in the error box.
template <class F>
bool guarded(F&& f)
{
    // The result tells the caller whether to go on with its success message or its next step.
    // Exceptions derived from std::exception stop here, so a wait window opened before the call
    // can be closed by the line after it in both outcomes.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

// ================================================================ counting

TfrmContaProdutos::TfrmContaProdutos(TNucleo& nucleo, TdtmInventario& inventory, const QString& system, const QString& user,
                                     const QString& companyCode, const QString& numberText, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_inv(inventory), m_system(system), m_user(user)
{
    setObjectName(u"TfrmContaProdutos"_s);
    // the suite's caption, as its message boxes carry; the screen's name
    // stands in its title line
    setWindowTitle(Tmsn::defaultCaption());
    // A replaceable member and not a direct call, so whoever creates the screen can decide what
    // happens to a finished workbook before exportSheet uses it.
    openFile = openOnDesktop;
    cbEmpresas = new QComboBox(this);
    for (const QSqlRecord& r :
         db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cbEmpresas->addItem(r.value(1).toString(), r.value(0).toString());
    // findData gives -1 for an unknown company, which max turns into 0, the first entry. With no
    // companies at all the box stays at index -1, the state that the number field's handler and
    // the event filter test for.
    cbEmpresas->setCurrentIndex(std::max(0, cbEmpresas->findData(companyCode)));
    // An empty number is a valid start: OpenInventory then looks for a pending inventory or takes
    // the next number. The length limit of 8 also cuts a longer text passed in.
    edInventario = new QLineEdit(numberText, this);
    edInventario->setMaxLength(8);
    lblData = new QLabel(this);
    cbInvAnterior = new QComboBox(this);
    lblResponsavel = new QLabel(user, this);
    // One reading counts one unit unless the clerk types another quantity first. CountReading puts
    // the 1 back after a successful reading, so a larger quantity applies to a single code.
    edQtd = new QLineEdit(u"1"_s, this);
    edQtd->setMaxLength(6);
    edCodigo = new QLineEdit(this);
    edCodigo->setMaxLength(20);
    grdInv = grid({u"Código"_s, u"Descrição"_s, u"Sist."_s, u"Cont."_s, u"DIF.Atual"_s, u"DIF.Ant."_s, u"CONF."_s, u"OBSERVAÇÃO"_s},
                  this);
    // the boxes by their names, as the keyboard's rules of each name them
    cbEmpresas->setObjectName(u"cbEmpresas"_s);
    edInventario->setObjectName(u"edInventario"_s);
    cbInvAnterior->setObjectName(u"cbInvAnterior"_s);
    edQtd->setObjectName(u"edQtd"_s);
    edCodigo->setObjectName(u"edCodigo"_s);
    // These triggers open the whole grid to typing, but Atualiza_Totais removes the editable flag
    // from the cells outside columns 3 and 7. What can be typed in is thus the counted quantity
    // and the observation. OpenInventory sets the triggers again for the inventory it opens.
    grdInv->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Enter in a cell ends its typing in the grid
    stockui::typedCells(grdInv);
    // The boxes must exist before the groups below are built, because those lists copy the
    // pointers and the lambdas keep the copies. Their parent changes later, when the filter
    // panel's layouts take them in.
    stockui::checkBoxes(this, {{&cbNegativos, u"Negativos"_s}, {&cbZerados, u"Zerados"_s}, {&cbPositivos, u"Positivos"_s}, {&cbExatos, u"Exatos"_s},
                               {&cbDivergentes, u"Divergentes"_s}, {&cbSobrando, u"Sobrando"_s}, {&cbFaltando, u"Faltando"_s}});
    // one box of each group at a time; the boxes apply at "Confirmar" (or at
    // the next refresh after "Cancelar")
    for (const QList<QCheckBox*>& group : {QList<QCheckBox*>{cbNegativos, cbZerados, cbPositivos},
                                           QList<QCheckBox*>{cbExatos, cbDivergentes, cbSobrando, cbFaltando}})
        for (QCheckBox* b : group)
            connect(b, &QCheckBox::toggled, this, [b, group](bool on) {
                // Unticking another box fires this same handler for that box with on false, which
                // does nothing, so the calls end there. Unticking the last box is allowed and
                // leaves the group without a choice.
                if (on)
                    for (QCheckBox* other : group)
                        if (other != b)
                            other->setChecked(false);
            });

    auto* top = new QGridLayout;
    // Each caption takes the row given and its field the row below. "Qtd." at row 2 puts edQtd in
    // row 3, and the code box, spanning 3 columns from column 1, fills columns 1 to 3 of that row.
    // "Inventário Base" has no field here; its box and button go in as baseRow at row 1, column 3.
    stockui::captionedFields(top, this, stockui::CaptionAt::Above,
                             {{0, 0, u"Empresa"_s, cbEmpresas},
                              {0, 1, u"Inventário"_s, edInventario},
                              {0, 2, u"Data"_s, lblData},
                              {0, 3, u"Inventário Base"_s},
                              {0, 4, u"Responsável"_s, lblResponsavel},
                              {2, 0, u"Qtd."_s, edQtd},
                              {2, 1, u"Código"_s, edCodigo, 3}});
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(cbInvAnterior, 1);
    btnOKBase = new QPushButton(u"&OK"_s, this);
    btnOKBase->setObjectName(u"btnOKBase"_s);
    // Enter in the boxes moves on (the quantity to the code); the base
    // inventory is taken by its own button
    btnOKBase->setAutoDefault(false);
    baseRow->addWidget(btnOKBase);
    top->addLayout(baseRow, 1, 3);
    connect(btnOKBase, &QPushButton::clicked, this, [this] {
        // the chosen base inventory's differences onto this inventory's lines
        prompts::responder().showWait(u"Aguarde..."_s);
        m_inv.AssociatePreviousInventory(company(), cbInvAnterior->currentData().toString(), number());
        prompts::responder().closeWait();
        // The refresh rebuilds every row and finds the selection again by product code, so the
        // code under the cursor is remembered first. Without it the cursor would jump to whichever
        // product was counted last.
        const int r = grdInv->currentRow();
        if (r >= 0 && grdInv->item(r, 0))
            m_lastCode = grdInv->item(r, 0)->text();
        Atualiza_Totais();
    });
    btnLimparInv = new QPushButton(u"&Limpar"_s, this);
    btnLimparInv->setObjectName(u"btnLimparInv"_s);
    btnLimparInv->setAutoDefault(false);
    // Column 4 of row 3 is the first one free beside the code box, which ends at column 3.
    top->addWidget(btnLimparInv, 3, 4);
    connect(btnLimparInv, &QPushButton::clicked, this, &TfrmContaProdutos::ClearInventory);
    // The panel starts hidden and F6 in the grid shows it. Ticking a box reads nothing by itself;
    // filter() looks at the boxes when the lines are next opened.
    pnlFiltro = new QGroupBox(u"FILTRAR LISTAGEM"_s, this);
    pnlFiltro->setObjectName(u"pnlFiltro"_s);
    {
        auto* fl = new QHBoxLayout(pnlFiltro);
        auto* stock = new QGroupBox(u"Estoque"_s, pnlFiltro);
        auto* sl = new QVBoxLayout(stock);
        for (QCheckBox* b : {cbNegativos, cbZerados, cbPositivos})
            sl->addWidget(b);
        auto* counting = new QGroupBox(u"Contagem"_s, pnlFiltro);
        auto* cl = new QVBoxLayout(counting);
        for (QCheckBox* b : {cbExatos, cbDivergentes, cbSobrando, cbFaltando})
            cl->addWidget(b);
        fl->addWidget(stock);
        fl->addWidget(counting);
        auto* buttons = new QVBoxLayout;
        btnConfirmarFiltro = new QPushButton(u"Confirmar"_s, pnlFiltro);
        btnCancelarFiltro = new QPushButton(u"Cancelar"_s, pnlFiltro);
        for (QPushButton* b : {btnConfirmarFiltro, btnCancelarFiltro}) {
            // A push button in a QDialog is auto-default unless told otherwise, and Enter in one
            // of the dialog's fields could then click it. Enter has its own meaning on this
            // screen, so that is turned off.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        fl->addLayout(buttons);
        connect(btnConfirmarFiltro, &QPushButton::clicked, this, [this] {
            // The lines are read while the ticks stand. The focus then goes to the grid before the
            // panel hides, because Qt would otherwise hand the focus of a hidden widget to the
            // next field in the tab order.
            Atualiza_Totais();
            grdInv->setFocus();
            pnlFiltro->hide();
        });
        connect(btnCancelarFiltro, &QPushButton::clicked, this, [this] {
            grdInv->setFocus();
            pnlFiltro->hide();
        });
        pnlFiltro->hide();
    }
    auto* totals = new QHBoxLayout;
    // The list holds the addresses of the label members, so the loop both creates each label and
    // stores it for Atualiza_Totais to fill. The order here is the order on the screen.
    for (auto [label, caption] : {std::pair{&lblItens, u"Itens"_s}, {&lblSis, u"Sistema"_s}, {&lblQtd, u"Atual"_s}, {&lblDif, u"Diferença"_s}}) {
        totals->addWidget(new QLabel(caption, this));
        *label = new QLabel(this);
        totals->addWidget(*label);
        totals->addSpacing(16);
    }
    totals->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stockui::titleLabel(this, u"CONFERÊNCIA DE ESTOQUE"_s));
    layout->addLayout(top);
    layout->addWidget(grdInv);
    layout->addWidget(pnlFiltro);
    layout->addWidget(new QLabel(u"DEL - EXCLUIR  F1 - INFORMAR QTD  F2 - ALTERAR  QTD  F5 - PESQUISAR   F6 - FILTRAR"_s, this));
    layout->addWidget(new QLabel(u"F7 - IMP.TXT F8 - DIVERGÊNCIA  F9 - CONFERÊNCIA   F12 - GERAR XLS "_s, this));
    layout->addLayout(totals);
    // The star lets the empty text pass as well as digits. That matters because QLineEdit holds
    // back editingFinished while its validator finds the text incomplete, and an empty number is
    // how the next inventory is asked for.
    edInventario->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edInventario));
    // The keys and exits of these five widgets go through eventFilter. The inventory number is not
    // among them: it reacts through editingFinished, connected just below.
    for (QWidget* w : {static_cast<QWidget*>(edCodigo), static_cast<QWidget*>(edQtd), static_cast<QWidget*>(grdInv),
                       static_cast<QWidget*>(cbEmpresas), static_cast<QWidget*>(cbInvAnterior)})
        w->installEventFilter(this);
    connect(edInventario, &QLineEdit::editingFinished, this, [this] {
        // without a company there is nothing to open: the company's refusal
        // keeps the focus
        if (cbEmpresas->currentIndex() < 0)
            return;
        OpenInventory();
        edCodigo->setFocus();
    });
    connect(edQtd, &QLineEdit::editingFinished, this, [this] {
        if (!Money::parse(edQtd->text().trimmed())) {
            prompts::error(u"Você precisa informar uma quantidade Válida"_s);
            edQtd->setFocus();
        }
    });
    // a counted quantity or an observation typed in the grid is written as
    // the row is left, and the lines are read again
    connect(grdInv, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The grid emits itemChanged for cells filled by the program too. m_filling is true while
        // Atualiza_Totais builds the rows, and without that test each refresh would be posted back
        // as if it had been typed. Columns 3 and 7 are the count and the observation.
        if (m_filling || (item->column() != 3 && item->column() != 7))
            return;
        // The write waits for the event loop because postEdit rebuilds the grid and so deletes the
        // very item whose signal is running, with its cell editor perhaps still closing. Row,
        // column and text are copied now, since the item may be gone when the call runs. A key
        // that ended the typing is also recorded by then.
        QMetaObject::invokeMethod(this, [this, row = item->row(), column = item->column(), text = item->text()] {
            postEdit(row, column, text);
        }, Qt::QueuedConnection);
    });
    // the counting screen's own size, inside the screen
    resize(1000, 643);
    // This first opening fills the labels, the base list and the grid and reads the filter boxes,
    // so it has to come after all of them are created and after the handlers are connected.
    OpenInventory();
    screenfit::fitToScreen(this);
}

// The key stored behind the entry, not the name on display; it is empty when no company is
// selected.
QString TfrmContaProdutos::company() const { return cbEmpresas->currentData().toString(); }
QString TfrmContaProdutos::number() const { return edInventario->text().trimmed(); }

// Each group allows one tick at a time, but the two groups combine: "Negativos" with "Divergentes"
// sets both negatives and divergent. With no tick, all seven flags are false.
LineFilter TfrmContaProdutos::filter() const
{
    LineFilter f;
    f.negatives = cbNegativos->isChecked();
    f.zeros = cbZerados->isChecked();
    f.positives = cbPositivos->isChecked();
    f.exact = cbExatos->isChecked();
    f.divergent = cbDivergentes->isChecked();
    f.surplus = cbSobrando->isChecked();
    f.missing = cbFaltando->isChecked();
    return f;
}

// Writes under the system and user the screen was opened with, so the entries carry the operator
// and not the workstation.
void TfrmContaProdutos::log(const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, text); }

// Settles the number and its date, then loads everything that depends on them. It runs when the
// screen is built, when a number is typed and after a clear. If a pending inventory blocks a new
// one, it returns early with the number still empty and the grid, base list and edit state as they
// were.
void TfrmContaProdutos::OpenInventory()
{
    if (number().isEmpty()) {
        const QString pending = m_inv.FindPendingInventory(company());
        // A pending inventory stops a new one unless the parameter allows several to be open. The
        // check belongs to the empty number alone; a number that was typed or passed in is opened
        // without it.
        if (!pending.isEmpty() && !m_nucleo.parametro().GetWJXInventarioPermiteAbrirQuorvelInventario()) {
            prompts::cancelBox(Prompt::Icon::Warning, texts::Pending(pending, QString()));
            lblData->clear();
            edInventario->setFocus();
            return;
        }
        edInventario->setText(m_inv.NextInventoryNumber(company()));
        // The day comes from the server, so counts begun on two workstations do not differ with
        // the clocks of those machines.
        m_date = m_nucleo.GetServerDate();
    } else {
        // a typed number whose inventory has no lines yet counts from today,
        // so its readings carry a day
        const QDate d = m_inv.InventoryDate(company(), number());
        m_date = d.isValid() ? d : m_nucleo.GetServerDate();
    }
    lblData->setText(dmy(m_date));
    // The query fills qryListaNumInv, so it must run before the loop below. The blank entry placed
    // first keeps index 0 meaning "no base", which Esc in the box and an unmatched lookup both
    // rely on.
    m_inv.ListConfirmedInventories(company());
    cbInvAnterior->clear();
    cbInvAnterior->addItem(QString(), QString());
    for (const QSqlRecord& r : m_inv.qryListaNumInv())
        cbInvAnterior->addItem(r.value(0).toString() + u" - "_s + dmy(db::toDate(r.value(1))), r.value(0).toString());
    // The catalogue dialog and the collector import are not given a number; they work on what
    // m_inv holds as current. The company, number and day are therefore set here as soon as they
    // are known.
    m_inv.SetCurrentInventory(company(), number(), m_date);
    Atualiza_Totais();
    // the base inventory the lines were compared with
    {
        // Without a current row, -1 becomes 0 and the first line speaks for the whole inventory. A
        // base that is not in the list gives -1 from findData and ends at the blank entry.
        // Selecting it writes nothing; that is left to the OK button.
        const int r = std::max(0, grdInv->currentRow());
        const QList<QSqlRecord>& lines = m_inv.qrInv3();
        if (r < lines.size())
            cbInvAnterior->setCurrentIndex(std::max(0, cbInvAnterior->findData(lines.at(r).value(u"idInvAnterior"_s).toString())));
    }
    // Set both ways, because the same window can go from a confirmed inventory to an open one when
    // another number is typed, and must then allow typing and clearing again.
    const bool confirmed = m_inv.IsInventoryConfirmed(company(), number());
    grdInv->setEditTriggers(confirmed ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    btnLimparInv->setEnabled(!confirmed);
}

void TfrmContaProdutos::ClearInventory()
{
    // The state is tested first, so a confirmed inventory returns without even asking the
    // question.
    if (m_inv.IsInventoryConfirmed(company(), number())
        || !prompts::confirm(u"Você tem certeza que deseja limpar o inventário atual?"_s, u"Limpar inventário"_s, false))
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    // The log entry follows the clearing inside the same guarded block, so a clearing that fails
    // leaves no entry. When either throws, the message is shown and the screen is not reopened.
    const bool cleared = guarded([&] {
        m_inv.ClearPendingInventory(company(), number());
        log(u"Limpando Inventário - Emp. "_s + company() + u";Inv. "_s + number());
    });
    prompts::responder().closeWait();
    if (!cleared)
        return;
    // The number field still holds its text, so this reopens the same inventory. Its date is read
    // again and falls back to the server's day if there is none left.
    OpenInventory();
    Atualiza_Totais();
}

// Lets the clerk pick products from the catalogue and returns the code chosen, empty when none
// was. The picker works on the current inventory of m_inv, which is why that is set first. The F5
// key calls it from the grid, where the result moves the cursor, and from the fields, where it is
// ignored.
QString TfrmContaProdutos::addFromCatalogue()
{
    m_inv.SetCurrentInventory(company(), number(), m_date);
    QString chosen;
    // When set, this function stands in for the dialog and delivers the code by itself; the
    // refresh and the header below follow in the same way.
    if (chooseFromCatalogue) {
        chosen = chooseFromCatalogue();
    } else {
        TfrmFiltroInventario dialog(m_inv, cbInvAnterior->currentData().toString(), this);
        // Called while the dialog is still open, after each product it adds, so the grid behind
        // already shows and selects the new line.
        dialog.linesAdded = [this](const QString& code) {
            m_lastCode = code;
            Atualiza_Totais();
        };
        dialog.exec();
        chosen = dialog.chosen();
    }
    m_lastCode = chosen;
    Atualiza_Totais();
    // Comes after the refresh because saveHeader looks at the rows in the grid; called earlier it
    // would miss the first line of a new inventory.
    saveHeader();
    return chosen;
}

// The one place that fills the counting grid. It reads the lines again through the filter,
// rebuilds all cells, selects the product in m_lastCode and updates the totals. Methods that
// change a line set m_lastCode first and then call this, instead of patching single cells.
void TfrmContaProdutos::Atualiza_Totais()
{
    m_inv.OpenInventoryItems(company(), number(), filter());
    // Has to be raised before the first setItem and lowered after the last, or the itemChanged
    // handler would queue a write for the cells being filled.
    m_filling = true;
    const QList<QSqlRecord>& lines = m_inv.qrInv3();
    grdInv->setRowCount(int(lines.size()));
    int current = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QSqlRecord& r = lines[i];
        // A difference other than zero in either direction paints the whole row red: a QTDDIF of 2
        // and one of -2 look alike, and 0 stays black.
        const bool divergent = Money::fromDb(r.value(u"QTDDIF"_s)) != Money();
        // The order matches the captions given in the constructor. Other code counts on the
        // positions: column 0 is read back as the product's bar code, 3 is the count and 7 the
        // observation.
        const QStringList cells{r.value(u"CODPRD"_s).toString(), r.value(u"DESPRD"_s).toString(), qty(r.value(u"QTD_SIS"_s)),
                                qty(r.value(u"QTD"_s)), qty(r.value(u"QTDDIF"_s)), qty(r.value(u"qtdDifAnterior"_s)),
                                r.value(u"STATUS"_s).toInt() == 1 ? u"✔"_s : QString(), r.value(u"Observacao"_s).toString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Clearing the flag per cell is what keeps code, description and differences from
            // being typed over while the grid as a whole accepts editing.
            if (c != 3 && c != 7)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setForeground(divergent ? Qt::red : Qt::black);
            grdInv->setItem(i, c, item);
        }
        if (cells[0] == m_lastCode)
            current = i;
    }
    m_filling = false;
    // the codes and the descriptions shown whole
    screenfit::widenToValues(grdInv);
    // When m_lastCode is not among the filtered lines, current is still -1 and no row is selected
    // here. postEdit looks for that case afterwards and picks a neighbour.
    if (current >= 0)
        grdInv->selectRow(current);
    // Read after OpenInventoryItems, like the rows, so labels and grid speak of the same opening.
    // The item count is a plain number and becomes a Money just to share the format.
    const Totals& t = m_inv.totals();
    lblItens->setText(Money::fromUnits(t.items).format(u"####0.###"));
    lblSis->setText(t.system.format(u"####0.###"));
    lblQtd->setText(t.counted.format(u"####0.###"));
    lblDif->setText(t.difference.format(u"####0.###"));
}

// Writes one typed cell and puts the cursor back. It arrives through the event queue, so the row
// is checked again in case the grid was rebuilt in between. The product is identified by the code
// in column 0 and not by the row, since the refresh can move it.
void TfrmContaProdutos::postEdit(int row, int column, const QString& text)
{
    if (row < 0 || row >= grdInv->rowCount() || !grdInv->item(row, 0))
        return;
    const QString barcode = grdInv->item(row, 0)->text();
    // Taken before the refresh, which may drop the edited product from the filtered list. With
    // rows A and B, an edit of B that makes it disappear leaves the cursor on A. For the first row
    // it is empty, and no neighbour is chosen.
    const QString above = row > 0 && grdInv->item(row - 1, 0) ? grdInv->item(row - 1, 0)->text() : QString();
    if (column == 3) {
        // A text that is no number is reported and not written. The refresh further down then puts
        // the stored quantity back in the cell. An observation has no such check and is stored as
        // typed, even when emptied.
        const auto quantity = Money::parse(text.trimmed());
        if (!quantity)
            prompts::error(u"Você precisa informar uma quantidade Válida"_s);
        else
            m_inv.SetCountedQuantity(company(), number(), *quantity, barcode);
    } else {
        m_inv.SetObservation(company(), number(), barcode, text);
    }
    // the cursor stays on the product, or on the one above it when the
    // filters no longer list it; the typing ended by Enter stays in the
    // grid, by Up or Down goes back to the code
    const bool byEnter = m_cellEnded == Qt::Key_Return || m_cellEnded == Qt::Key_Enter;
    // Used once and cleared, so that a later edit ended by a mouse click is not taken for one
    // ended by Enter.
    m_cellEnded = 0;
    m_lastCode = barcode;
    Atualiza_Totais();
    bool listed = false;
    for (int r = 0; r < grdInv->rowCount() && !listed; ++r)
        listed = grdInv->item(r, 0) && grdInv->item(r, 0)->text() == barcode;
    if (!listed && !above.isEmpty()) {
        m_lastCode = above;
        for (int r = 0; r < grdInv->rowCount(); ++r)
            if (grdInv->item(r, 0) && grdInv->item(r, 0)->text() == above)
                grdInv->selectRow(r);
    }
    if (byEnter)
        grdInv->setFocus();
    else
        edCodigo->setFocus();
}

// Once a line is listed, the company and the number are locked, because the lines already belong
// to them, and the header is stored. With an empty grid it does nothing, so opening and leaving a
// new inventory stores no header from here.
void TfrmContaProdutos::saveHeader()
{
    if (grdInv->rowCount() > 0) {
        cbEmpresas->setEnabled(false);
        edInventario->setEnabled(false);
        m_inv.SaveHeader(company(), number(), m_system, m_user);
    }
}

// Takes one reading: the code box, turned into a bar code where needed, counted with the quantity
// box. Refusals come in order: confirmed inventory, inactive bar code, quantity that is no whole
// number. They return before anything is counted and leave the code in its box, so the clerk sees
// what was refused.
void TfrmContaProdutos::CountReading()
{
    if (m_inv.IsInventoryConfirmed(company(), number())) {
        prompts::warning(texts::AlreadyConfirmed);
        saveHeader();
        return;
    }
    QString code = edCodigo->text().trimmed();
    TdtmProduto produto(m_nucleo);
    // a code of up to ten characters is an internal product code, turned
    // into its product's bar code; a code no product has as internal code
    // is taken as the bar code it may be (an EAN-8, a shop's own short
    // code): emptying it would refuse as invalid a bar code the catalogue
    // holds
    if (code.size() <= 10 && !m_nucleo.parametro().GetInventarioSemCodigoReduzido()) {
        // A short code such as "123" is replaced by the bar code of the product that has it as
        // internal code. If there is none, "123" itself goes on as the bar code. A 13-digit code
        // skips this step, and so does every code when the parameter switches short codes off.
        const QString barcode = produto.GetCodprdByProductId(code);
        if (!barcode.isEmpty())
            code = barcode;
        edCodigo->setText(code);
    }
    // Asked after the conversion because the check works on bar codes; an internal code would not
    // be recognised by it.
    if (produto.IsBarcodeInactive(code)) {
        prompts::warning(u"Código de Barras Inativado no Cadastro Atual."_s);
        saveHeader();
        return;
    }
    bool ok = false;
    // toInt takes whole numbers: "12" gives 12, while an empty box or "abc" leaves ok false and
    // nothing is counted.
    const int quantity = edQtd->text().trimmed().toInt(&ok);
    if (!ok) {
        prompts::error(u"Você precisa informar uma quantidade Válida"_s);
        edQtd->setFocus();
        return;
    }
    // The base inventory goes along so that the line records what it is compared with. When this
    // returns false, the code and quantity stay in their boxes and no log entry is written.
    if (m_inv.AddCountedQuantity(company(), number(), cbInvAnterior->currentData().toString(), code, m_date,
                                 Money::fromUnits(quantity))) {
        m_lastCode = code;
        Atualiza_Totais();
        // Ready for the next reading: the quantity returns to 1 and the cursor to the empty code
        // box, so codes can be read one after another without touching the keyboard.
        edQtd->setText(u"1"_s);
        edCodigo->clear();
        edCodigo->setFocus();
        log(u"Ins. Item no Inventario - Emp. "_s + company() + u"; Inv. "_s + number() + u"; Prod. "_s + code);
    }
    saveHeader();
}

void TfrmContaProdutos::ImportCollector(const QString& file)
{
    if (file.isEmpty()) {
        prompts::warning(u"Você Precisa Informar o Caminho para Importação!!!"_s);
        return;
    }
    // ImportCollectorFile receives nothing but the path, so the inventory the readings belong to
    // has to be the current one beforehand.
    m_inv.SetCurrentInventory(company(), number(), m_date);
    prompts::responder().showWait(u"Importando..."_s);
    // The result is not needed: the lines are read again in both cases, so the grid shows what is
    // stored after a failed import too.
    guarded([&] { m_inv.ImportCollectorFile(file); });
    prompts::responder().closeWait();
    Atualiza_Totais();
    saveHeader();
}

void TfrmContaProdutos::exportSheet()
{
    const QString folder = apppaths::workFolder();
    // mkpath creates the missing folders of the path and succeeds when they already exist, so it
    // can run before each export. The file name is fixed, so successive exports go to the same
    // path.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"INVENTARIO.XLSX"_s);
    // The sheet is written with the same filter as the grid, so it carries the lines the boxes
    // select. It is opened when the writing succeeded; a failure has already shown its message.
    if (guarded([&] { m_inv.ExportInventorySheet(path, company(), cbEmpresas->currentText(), number(), filter()); }))
        openSheet(openFile, path);
    Atualiza_Totais();
}

// Handles a key pressed on the grid and returns true when the key is used up. False hands it on to
// the table, which still needs the arrows and the letters that start an edit. The confirmed state
// is asked for at each key, so a posting made elsewhere takes effect at once.
bool TfrmContaProdutos::gridKey(int key)
{
    const bool confirmed = m_inv.IsInventoryConfirmed(company(), number());
    const int row = grdInv->currentRow();
    const QString barcode = row >= 0 && grdInv->item(row, 0) ? grdInv->item(row, 0)->text() : QString();
    // The modifier keys are left out because pressing Shift or Ctrl alone also arrives as a key
    // press, and the warning would appear before the combination was complete.
    if (confirmed && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
        // a posted count is only looked at: filtered, printed, exported
        prompts::warning(u"ATENÇÃO\r\n\r\nBALANÇO JÁ LANÇADO NO SISTEMA!!!!\r\nVOCÊ NÃO PODE MAIS ALTERAR NENHUM ITEM."_s);
        // After the warning, filter, divergence report, conference list and export still run on a
        // confirmed inventory. The other keys end here, so the deleting and changing cases below
        // are not reached with it.
        if (key != Qt::Key_F6 && key != Qt::Key_F8 && key != Qt::Key_F9 && key != Qt::Key_F12)
            return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        edCodigo->setFocus();
        return true;
    case Qt::Key_F6:
        pnlFiltro->show();
        cbNegativos->setFocus();
        return true;
    case Qt::Key_Delete:
        // One question covers all selected rows, while the test is on the current row. The codes
        // can be read from the grid inside the loop because the grid is rebuilt after it;
        // refreshing at each deletion would make the remaining indexes wrong.
        if (!barcode.isEmpty() && prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false)) {
            for (const QModelIndex& i : grdInv->selectionModel()->selectedRows()) {
                const QString code = grdInv->item(i.row(), 0)->text();
                m_inv.DeleteInventoryLine(company(), number(), code);
                log(u"Exc. Item do Inventario - cod: "_s + number() + u"; Produto:"_s + code + u"; Emp:"_s + company());
            }
            Atualiza_Totais();
            edCodigo->setFocus();
        }
        return true;
    case Qt::Key_F2:
        if (!barcode.isEmpty()) {
            // The cell's text is parsed and written again without thousands separators, so the
            // dialog offers a plain number to edit. A text that cannot be parsed is offered as 0.
            QString text = Money::parseOr(grdInv->item(row, 3)->text(), Money()).format(u"0.###");
            // the quantity dialog carries the suite's caption over "Quantidade"
            if (prompts::input(Tmsn::defaultCaption(), u"Quantidade"_s, text)) {
                // A typed value that is no number is refused without a write. Cancelling the
                // dialog also skips it, and in each case the refresh below keeps the cursor on the
                // product.
                if (const auto v = Money::parse(text)) {
                    m_inv.SetCountedQuantity(company(), number(), *v, barcode);
                    log(u"Alterando qtd do item no inventario - Emp:"_s + company() + u";Inv:"_s + number() + u";Barras:"_s +
                        barcode + u";NovoQtd:"_s + v->format(u"0.###"));
                } else {
                    prompts::warning(u"VALOR INVÁLIDO"_s);
                }
            }
            m_lastCode = barcode;
            Atualiza_Totais();
        }
        return true;
    case Qt::Key_F7: {
        // in the grid: the collector's readings downloaded into a file by
        // the outside reader (its absence is said)
        TfrmSolicitaPath path(TfrmSolicitaPath::Mode::Download, [](const QString& file) { LoadDataCollector(file); }, this);
        path.exec();
        Atualiza_Totais();
        return true;
    }
    case Qt::Key_F5: {
        if (confirmed) {
            prompts::warning(texts::AlreadyConfirmed);
            return true;
        }
        // the grid moves to the product chosen, or says why it cannot
        const QString chosen = addFromCatalogue();
        if (chosen.isEmpty()) {
            prompts::error(u"CÓDIGO NÃO LOCALIZADO!!!"_s);
            return true;
        }
        bool listed = false;
        for (int r = 0; r < grdInv->rowCount() && !listed; ++r)
            if (grdInv->item(r, 0) && grdInv->item(r, 0)->text() == chosen) {
                grdInv->selectRow(r);
                listed = true;
            }
        if (!listed)
            prompts::error(u"CÓDIGO NÃO REGISTRADO NO INVENTÁRIO!!!"_s);
        return true;
    }
    case Qt::Key_F8:
        // The call returns the number of divergent lines and leaves them in qry(), from which the
        // report is built, so it has to come before the preview. Zero lines gives a message
        // instead of an empty page.
        if (m_inv.ListDivergentItems(company(), number()) == 0) {
            prompts::error(texts::NoDivergence);
        } else {
            reportui::ReportPreview preview(
                inventoryprint::DivergenceReport(m_inv.qry(),
                                                 cbEmpresas->currentText() + u" - INVENTÁRIO: "_s + number() + u" DATA: "_s +
                                                     lblData->text(),
                                                 QDateTime::currentDateTime()),
                this);
            preview.setObjectName(u"TfrmRelConferenciaInventarioPaisagem"_s);
            preview.exec();
        }
        return true;
    case Qt::Key_F9:
        if (grdInv->rowCount() > 0) {
            // a page printer (3) gets the page layout, every other answer the text list
            if ((askPrintType ? askPrintType() : 3) == 3) {
                // The lines are read again so that the sheet shows the stored quantities at the
                // moment of printing. The text variant does the same in printConference.
                m_inv.OpenInventoryItems(company(), number(), filter());
                reportui::ReportPreview preview(inventoryprint::ConferenceList(m_inv.qrInv3(), u"LISTA PARA CONFERÊNCIA DE ESTOQUE"_s,
                                                                               cbEmpresas->currentText(),
                                                                               m_nucleo.parametro().GetCasaDecimal(),
                                                                               QDateTime::currentDateTime()),
                                                this);
                preview.setObjectName(u"TfrmrelListaContagem"_s);
                preview.exec();
            } else {
                printConference();
            }
        }
        return true;
    case Qt::Key_F12:
        exportSheet();
        return true;
    default:
        return false;
    }
}

// Writes the conference list as a text file in the work folder and then offers to print it.
// Nothing is offered when the writing failed, since an older file with the same name could still
// be there.
void TfrmContaProdutos::printConference()
{
    const QString title = u"LISTA PARA CONFERÊNCIA DE ESTOQUE"_s;
    prompts::responder().showWait(u"Aguarde..."_s);
    const QString folder = apppaths::workFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"Invent.txt"_s);
    Tparametro& p = m_nucleo.parametro();
    // A configured page of nine lines or fewer is not used: 0 or 9 gives 66, 10 gives 10 and 60
    // gives 60. The setting being absent thus cannot produce pages without room for items.
    const int perPage = p.GetGeralImpressoraLinhasporPagina() > 9 ? p.GetGeralImpressoraLinhasporPagina() : 66;
    const bool written = guarded([&] {
        m_inv.OpenInventoryItems(company(), number(), filter());
        m_inv.WriteConferenceText(path, title, p.GetCompanyRazsoc(), p.GetIdEstoqueAcabado(), perPage, QDateTime::currentDateTime());
    });
    // The wait window closes before the print question, which needs the clerk's answer.
    prompts::responder().closeWait();
    if (written)
        textprint::TextPrinter::instance().AskAndSend(u"Deseja Imprimir Relatório Agora?"_s, windowTitle(), path,
                                                      textprint::Settings::instance().printerPath, report::ExistingFile::Replace);
}

// Sorts the events of the watched widgets. The order matters: the grid and the base inventory box
// return inside their own blocks, so the F1, F5 and F7 further down apply to the company, quantity
// and code boxes. The same F5 and F7 mean something else in the grid.
bool TfrmContaProdutos::eventFilter(QObject* watched, QEvent* event)
{
    // the company must be chosen before the focus moves on from it (by
    // Tab or a click in the window); the focus leaving for the notice
    // itself, or the window closing by Esc, is no moving on
    if (watched == cbEmpresas && event->type() == QEvent::FocusOut && cbEmpresas->currentIndex() < 0) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) {
            prompts::warning(u"VOCÊ PRECISA SELECIONAR UMA FILIAL"_s);
            formkeys::focusField(cbEmpresas);
        }
        // The focus event is never held back, because the box has to process its own loss of
        // focus; the correction is made by putting the focus back.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == grdInv) {
        // the key that ends a cell's typing (it reaches the grid from the cell)
        const QWidget* typing = QApplication::focusWidget();
        // While a cell is being typed in, the focus is on its editor, a descendant of the grid and
        // not the grid itself. Just the keys that end the typing are noted, and postEdit uses them
        // to decide whether the cursor stays in the grid or returns to the code.
        if (typing && typing != grdInv && grdInv->isAncestorOf(typing) &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down))
            m_cellEnded = key;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_inv.IsInventoryConfirmed(company(), number()))
            return true;   // written as the cell closes
        return gridKey(key) || QDialog::eventFilter(watched, event);
    }
    if (watched == cbInvAnterior) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edCodigo->setFocus();
            return true;
        }
        // Esc here means "no base inventory" and is used up, otherwise the dialog would take it
        // and close the counting screen.
        if (key == Qt::Key_Escape) {
            cbInvAnterior->setCurrentIndex(0);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (key == Qt::Key_F1) {
        edQtd->setFocus();
        return true;
    }
    if (key == Qt::Key_F7 || key == Qt::Key_F5) {
        // Both keys add to the count, so one test of the state serves them before either dialog
        // opens.
        if (m_inv.IsInventoryConfirmed(company(), number())) {
            prompts::warning(texts::AlreadyConfirmed);
        } else if (key == Qt::Key_F5) {
            addFromCatalogue();
        } else {
            // in the fields: a collector's file imported into the count
            TfrmSolicitaPath path(TfrmSolicitaPath::Mode::Import, [this](const QString& file) { ImportCollector(file); }, this);
            path.exec();
        }
        return true;
    }
    if (watched == edCodigo && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The key is used up after the reading. If it went on, the dialog would treat the same
        // Enter as its own, although CountReading has already decided where the cursor goes.
        CountReading();
        return true;
    }
    // the quantity given, the code it counts
    if (watched == edQtd && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        formkeys::focusField(edCodigo);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing a QDialog all end in done, so the header is stored whichever
// way the clerk leaves.
void TfrmContaProdutos::done(int r)
{
    saveHeader();
    QDialog::done(r);
}

// ================================================================ product filter

TfrmFiltroInventario::TfrmFiltroInventario(TdtmInventario& inventory, const QString& baseNumber, QWidget* parent)
    : QDialog(parent), m_inv(inventory), m_base(baseNumber)
{
    setObjectName(u"TfrmFiltroInventario"_s);
    setWindowTitle(u"FILTRO DE CADASTRO DE PRODUTOS"_s);
    auto box = [this] {
        auto* e = new QLineEdit(this);
        e->setMaxLength(30);
        // textEdited fires for typing and not for setText, so rewriting the text here does not
        // call the handler again. setText moves the cursor to the end; restoring it lets letters
        // be inserted in the middle of a word.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
        return e;
    };
    txtLinha = box();
    txtTamanho = box();
    txtMarca = box();
    txtCor = box();
    txtDepartamento = box();
    txtReferencia = box();
    txtSetor = box();
    // Esc closes the dialog from the first six fields, not from "Setor"
    txtSetor->installEventFilter(this);
    cbNegativos = new QCheckBox(u"Somente Negativos"_s, this);
    cbZerados = new QCheckBox(u"Somente Zerados"_s, this);
    cbPositivos = new QCheckBox(u"Somente Positivos"_s, this);
    const QList<QCheckBox*> signs{cbNegativos, cbZerados, cbPositivos};
    for (QCheckBox* b : signs) {
        connect(b, &QCheckBox::toggled, this, [b, signs](bool on) {
            if (on)
                for (QCheckBox* other : signs)
                    if (other != b)
                        other->setChecked(false);
        });
        // The three boxes are watched so that Enter on any of them starts the search, through the
        // last branch of eventFilter.
        b->installEventFilter(this);
    }
    DBGrid1 = grid({u"Código"_s, u"Produto"_s, u"Atual"_s}, this);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->installEventFilter(this);
    auto* form = new QGridLayout;
    const QList<QPair<QString, QLineEdit*>> fields{{u"Descrição"_s, txtLinha},       {u"Tamanho"_s, txtTamanho},
                                                   {u"Marca"_s, txtMarca},          {u"Cor"_s, txtCor},
                                                   {u"Departamento"_s, txtDepartamento}, {u"Referência"_s, txtReferencia},
                                                   {u"Setor"_s, txtSetor}};
    int row = 0;
    // The counter runs on through both loops: the seven fields take rows 0 to 6 and the three
    // boxes rows 7 to 9.
    for (const auto& [caption, e] : fields) {
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(e, row++, 1);
    }
    for (QCheckBox* b : signs)
        form->addWidget(b, row++, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1);
    layout->addWidget(new QLabel(u"ENTER - Lança Item na Conferência   F2 - Lança Todos os Itens"_s, this));
    formkeys::EnterMovesOn(this);
}

CatalogueFilter TfrmFiltroInventario::filter() const
{
    CatalogueFilter f;
    f.line = txtLinha->text();
    f.reference = txtReferencia->text();
    f.brand = txtMarca->text();
    f.colour = txtCor->text();
    f.size = txtTamanho->text();
    f.department = txtDepartamento->text();
    f.sector = txtSetor->text();
    f.negatives = cbNegativos->isChecked();
    f.zeros = cbZerados->isChecked();
    f.positives = cbPositivos->isChecked();
    return f;
}

// Reads the catalogue with the fields as they stand and fills the grid in the order of qrCadastro.
// AddCurrent takes its record by that same index, so the grid must not be sorted or filtered on
// its own.
void TfrmFiltroInventario::Search()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    guarded([&] { m_inv.SearchCatalogueProducts(m_inv.currentCompany(), filter(), m_inv.currentDate()); });
    prompts::responder().closeWait();
    const QList<QSqlRecord>& rows = m_inv.qrCadastro();
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(rows[i].value(u"codprd"_s).toString()));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(rows[i].value(u"Produto"_s).toString()));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(qty(rows[i].value(u"Atual"_s))));
    }
    if (!rows.isEmpty())
        DBGrid1->selectRow(0);
    // Enter and F2 add products when they are pressed in the grid, so the focus goes there as soon
    // as the rows are shown.
    DBGrid1->setFocus();
}

void TfrmFiltroInventario::AddCurrent()
{
    const int row = DBGrid1->currentRow();
    // The row is checked against the records and not the grid, because the record is what is read
    // next. With no row selected the index is -1 and nothing is asked.
    if (row < 0 || row >= m_inv.qrCadastro().size())
        return;
    if (!prompts::confirm(u"Deseja realmente Inserir este(s) Item(ns) para Contagem?"_s, u"Inclusão"_s, false))
        return;
    const QSqlRecord& r = m_inv.qrCadastro().at(row);
    // With a system quantity of 7, mode 1 starts the line at 7 and any other mode starts it at 0.
    const bool fromSystem = TdtmInventario::QuantityMode() == 1;
    // mode 0 starts the count at 0, mode 1 at the system quantity. The line
    // records the base inventory chosen on the counting screen, in either
    // mode, as a line read there or loaded by F2 does: an inventory taken
    // as its own base (or none) would show the product's difference in the
    // base as 0 and leave the inventory's lines with base inventories that
    // disagree, which its header cannot hold as one
    if (m_inv.AddCountedQuantity(m_inv.currentCompany(), m_inv.currentNumber(), m_base, r.value(u"codprd"_s).toString(),
                                 m_inv.currentDate(), fromSystem ? Money::fromDb(r.value(u"Atual"_s)) : Money())) {
        // The dialog stays open for more products, so the last one added is what the caller
        // receives and places its cursor on.
        m_chosen = r.value(u"codprd"_s).toString();
        // the counting screen behind shows it at once
        if (linesAdded)
            linesAdded(m_chosen);
    }
}

// The products are picked by giving filter() to m_inv, not by walking the rows of the grid, so no
// earlier search is needed for the loading itself. The quantity mode is the same one AddCurrent
// follows, here passed on as a number.
void TfrmFiltroInventario::AddAll()
{
    if (!prompts::confirm(u"Deseja realmente Inserir todos os Itens Listados na Contagem?"_s, u"Inclusão"_s, false))
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    guarded([&] {
        m_inv.LoadInventoryItems(m_inv.currentCompany(), m_inv.currentNumber(), m_base, filter(), m_inv.currentDate(),
                                 TdtmInventario::QuantityMode());
    });
    prompts::responder().closeWait();
    accept();
}

// Enter has two meanings: in the grid it adds the current product, on a sign box it searches. In
// "Setor" Esc is swallowed, while Enter and the rest pass on to the field. The first six fields
// are not watched here.
bool TfrmFiltroInventario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtSetor)
            return key == Qt::Key_Escape;
        if (watched == DBGrid1) {
            if (enter) {
                AddCurrent();
                return true;
            }
            if (key == Qt::Key_F2) {
                AddAll();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // An empty choice tells the caller that the clerk backed out. It affects the
                // cursor alone; products already added during this visit stay in the count.
                m_chosen.clear();
                reject();
                return true;
            }
        } else if (enter) {
            Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ list

namespace {
// The "Conf." mark of an inventory: open, confirmed or cancelled.
QString statusMark(int status)
{
    switch (status) {
    case 0:
        return u"○"_s;
    case 1:
        return u"✔"_s;
    case 2:
        return u"✘"_s;
    // A status outside 0 to 2 gets a blank mark, so it is not mistaken for one of the three known
    // states.
    default:
        return QString();
    }
}
} // namespace

TfrmListaInventario::TfrmListaInventario(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile,
                                         QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_inv(nucleo), m_system(system), m_user(user), m_profile(profile)
{
    setObjectName(u"TfrmListaInventario"_s);
    setWindowTitle(u"LISTA DE INVENTÁRIOS"_s);
    openFile = openOnDesktop;
    dbgrdListaInventarios =
        grid({u"Inventário"_s, u"Estabelecimento"_s, u"Data"_s, u"Itens"_s, u"Contado"_s, u"Sistema"_s, u"Diferença"_s,
              u"Responsavel"_s, u"Conf."_s, u"Inv. Anterior"_s, u"Dif. Anterior"_s, u"Dt Confirm."_s, u"Resp. Confirm"_s,
              u"Justificativa"_s},
             this);
    dbgrdListaInventarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdListaInventarios->installEventFilter(this);
    // a column title orders the list by its column
    connect(dbgrdListaInventarios->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmListaInventario::SetListOrder);
    dbgrdListaInventarios->horizontalHeader()->setSectionsClickable(true);
    lblFiltro = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"LISTA DE INVENTÁRIOS"_s, this));
    layout->addWidget(dbgrdListaInventarios);
    layout->addWidget(new QLabel(u"F2 - Editar   F4 - Confirmar   F5 - Pesquisa   F7 - Lista Cega   F8 - Gerar TXT   F9 - Gerar XLS   "
                                 "F10 - Estornar"_s,
                                 this));
    layout->addWidget(new QLabel(u"INS  - Inserir"_s, this));
    layout->addWidget(lblFiltro);
    // The state outlives this window, so it is set back at each opening before the first
    // RefreshList reads it. The company is the parameter's id behind "00": an id of 1 gives "001".
    ListState::instance().reset(m_nucleo.GetServerDate(), u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado());
    // There is no previous column at this point; -1 finds no header item, so nothing turns blue
    // and just the starting column turns red.
    stockui::paintSortTitle(dbgrdListaInventarios, -1, ListState::instance().sortColumn);
    // Kept as a member so that another way of choosing a file can be put in its place. It returns
    // an empty string when the clerk cancels, which F8 takes as "do nothing".
    chooseCountFile = [this] {
        return QFileDialog::getSaveFileName(this, u"Salvar Contagem do Inventário"_s, apppaths::dataFolder(),
                                            u"Arquivo de Texto (*.txt)"_s);
    };
    RefreshList();
    // the list's own size (its layout alone leaves the grid one row high),
    // inside the screen
    resize(1000, 600);
    screenfit::fitToScreen(this);
}

void TfrmListaInventario::SetListOrder(int column)
{
    ListState& s = ListState::instance();
    // Painted before sortColumn is overwritten, as the old value names the title to turn blue. A
    // second click on the same column paints it blue and then red, so it ends red.
    stockui::paintSortTitle(dbgrdListaInventarios, s.sortColumn, column);
    s.sortColumn = column;
    RefreshList();
}

// Selects the first row with that number, and with that company unless the company is empty. The
// number alone may not be enough because the list can hold several companies. Without a match the
// selection stays as it is.
void TfrmListaInventario::moveTo(const QString& number, const QString& company)
{
    const RowSet& rows = m_inv.qrListaInventario();
    for (int i = 0; i < rows.count(); ++i)
        if (rows.rows[i].value(u"C_Inv"_s).toString() == number && (company.isEmpty() || rows.rows[i].value(u"Codemp"_s).toString() == company)) {
            dbgrdListaInventarios->selectRow(i);
            return;
        }
}

// Opens the list again from ListState and puts the cursor back on the inventory it was on. It runs
// at the start, after a change of order and after the actions that may have altered an inventory
// or the filter.
void TfrmListaInventario::RefreshList()
{
    // the current inventory stays current
    const RowSet& before = m_inv.qrListaInventario();
    const int at = dbgrdListaInventarios->currentRow();
    // Copied into strings now, because before refers to the same row set that OpenInventoryList is
    // about to refill; after that call its rows are the new ones.
    const QString keepNumber = at >= 0 && at < before.count() ? before.rows[at].value(u"C_Inv"_s).toString() : QString();
    const QString keepCompany = at >= 0 && at < before.count() ? before.rows[at].value(u"Codemp"_s).toString() : QString();
    const ListState& s = ListState::instance();
    m_inv.OpenInventoryList(s);
    lblFiltro->setText(s.any() ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s);
    lblFiltro->setStyleSheet(s.any() ? u"color: red"_s : u"color: blue"_s);
    const RowSet& rows = m_inv.qrListaInventario();
    dbgrdListaInventarios->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        // Fourteen cells in the order of the captions. The confirmation date is tested for null so
        // that an open inventory shows a blank there.
        const QStringList cells{r.value(u"C_Inv"_s).toString(),
                                r.value(u"Empresa"_s).toString(),
                                dmy(db::toDate(r.value(u"DtaInv"_s))),
                                r.value(u"Itens"_s).toString(),
                                qty(r.value(u"Qtd"_s)),
                                qty(r.value(u"Qtd_Sis"_s)),
                                qty(r.value(u"QtdDif"_s)),
                                r.value(u"NomeResp"_s).toString(),
                                statusMark(r.value(u"Status"_s).toInt()),
                                r.value(u"idInvAnterior"_s).toString(),
                                qty(r.value(u"QtdDifAnterior"_s)),
                                r.value(u"dtaConfirmacao"_s).isNull() ? QString() : dmy(db::toDate(r.value(u"dtaConfirmacao"_s))),
                                r.value(u"RespConfirmacao"_s).toString(),
                                r.value(u"Justificativa"_s).toString()};
        for (int c = 0; c < cells.size(); ++c)
            dbgrdListaInventarios->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (rows.count() > 0) {
        // The first row is the fallback: when the kept inventory is no longer listed, moveTo
        // changes nothing and the cursor stays at the top.
        dbgrdListaInventarios->selectRow(0);
        if (!keepNumber.isEmpty())
            moveTo(keepNumber, keepCompany);
    }
}

// Asks for the user profile's right before an action. A refusal is shown here under the heading of
// the action and its key, so callers just stop on false.
bool TfrmListaInventario::allowed(const QString& right, const QString& heading)
{
    if (m_nucleo.conexao().CheckAccessRight(right, m_profile, true))
        return true;
    prompts::warning(heading + u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA."_s);
    return false;
}

void TfrmListaInventario::confirm(const QSqlRecord& r)
{
    const QString company = r.value(u"Codemp"_s).toString(), number = r.value(u"C_Inv"_s).toString();
    // When the parameter demands a justification, one divergent line without it is enough to stop
    // the confirmation, before any question is asked.
    if (m_nucleo.parametro().GetWJXInventarioExigeJustificativaparaDivergente() &&
        m_inv.CountUnjustifiedDivergences(company, number) > 0) {
        prompts::warning(texts::Unjustified);
        return;
    }
    // Two separate questions, the second asked after a yes to the first. Declining either one
    // leaves the inventory untouched.
    if (!prompts::confirm(texts::Question, texts::ConfirmTitle, false) || !prompts::confirm(texts::Careful, texts::CarefulTitle, false))
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    // The success message depends on the result, so a posting that throws shows its error and
    // nothing else. The row is the caller's copy, with the status already checked to be 0.
    const bool done = guarded([&] { m_inv.ConfirmInventory(company, number, m_system, m_user, db::toDate(r.value(u"DtaInv"_s))); });
    prompts::responder().closeWait();
    if (done)
        prompts::info(texts::Confirmed);
}

void TfrmListaInventario::reverse(const QSqlRecord& r)
{
    // Status 1 is the confirmed one, so an open (0) or cancelled (2) inventory is turned away
    // before the questions.
    if (r.value(u"Status"_s).toInt() != 1) {
        prompts::warning(texts::NotConfirmed);
        return;
    }
    if (!prompts::confirm(texts::Question, texts::ReverseTitle, false) || !prompts::confirm(texts::Careful, texts::CarefulTitle, false))
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    const bool done = guarded([&] {
        m_inv.ReverseInventory(r.value(u"Codemp"_s).toString(), r.value(u"C_Inv"_s).toString(), m_system, m_user,
                               db::toDate(r.value(u"DtaInv"_s)));
    });
    prompts::responder().closeWait();
    if (done)
        prompts::info(texts::Reversed);
}

// Runs the action of one key on the selected inventory. Insert, F5, F6 and Esc work with an empty
// list; the others need a row and do nothing without one. Actions that need a right check it
// before they open a window or write anything.
void TfrmListaInventario::keyAction(int key)
{
    RowSet& rows = m_inv.qrListaInventario();
    rows.current = dbgrdListaInventarios->currentRow();
    // The record is copied, not pointed to: the counting screen and RefreshList work on the same
    // m_inv, and a pointer into the row set would not survive a refill.
    const std::optional<QSqlRecord> row = rows.row() ? std::optional<QSqlRecord>(*rows.row()) : std::nullopt;
    switch (key) {
    case Qt::Key_Insert: {
        if (!allowed(rights::Insert, u"INSERÇÃO (INS)"_s))
            return;
        const QString company = u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado();
        const QString pending = m_inv.FindPendingInventory(company);
        // The same rule as in OpenInventory, applied before the screen is built. Here the cursor
        // also moves to the pending inventory, so the clerk can open it with F2.
        if (!pending.isEmpty() && !m_nucleo.parametro().GetWJXInventarioPermiteAbrirQuorvelInventario()) {
            prompts::warning(texts::Pending(pending, company));
            moveTo(pending, company);
            return;
        }
        // The empty number makes the counting screen take the next one. It works on this list's
        // m_inv, and that is one reason the list is read again afterwards.
        TfrmContaProdutos screen(m_nucleo, m_inv, m_system, m_user, company, QString(), this);
        screen.askPrintType = askPrintType;
        screen.exec();
        RefreshList();
        return;
    }
    case Qt::Key_F2:
        if (row && allowed(rights::Edit, u"EDIÇÃO (F2)"_s)) {
            // the inventory's lines are read behind the wait window
            std::unique_ptr<TfrmContaProdutos> screen;
            {
                prompts::responder().showWait(u"Aguarde..."_s);
                // The constructor reads the database and may throw, so the wait window is closed
                // by the guard on any way out of the block. The block ends before exec, otherwise
                // the wait would stand over the counting screen.
                const auto waited = qScopeGuard([] { prompts::responder().closeWait(); });
                screen = std::make_unique<TfrmContaProdutos>(m_nucleo, m_inv, m_system, m_user, row->value(u"Codemp"_s).toString(),
                                                             row->value(u"C_Inv"_s).toString(), this);
            }
            // the row's inventory is the one counted: its company and number stay
            screen->cbEmpresas->setEnabled(false);
            screen->edInventario->setEnabled(false);
            screen->askPrintType = askPrintType;
            screen->exec();
            RefreshList();
        }
        return;
    case Qt::Key_F4:
        if (!row || !allowed(rights::Confirm, u"CONFIRMAÇÃO (F4)"_s))
            return;
        // Just an open inventory can be confirmed; a status of 1 or 2 gets the message instead.
        if (row->value(u"Status"_s).toInt() != 0) {
            prompts::warning(texts::ListConfirmed);
            return;
        }
        confirm(*row);
        RefreshList();
        return;
    case Qt::Key_F7:
        if (row && allowed(rights::Print, u"LISTA CEGA (F7)"_s)) {
            // The rows are queried by company and number straight from the connection, so this
            // sheet does not depend on the row sets of m_inv or on the counting screen's filters.
            reportui::ReportPreview preview(
                inventoryprint::BlindSheet(inventoryprint::BlindSheetRows(m_nucleo.conexao().GetAdoConnection(),
                                                                          row->value(u"Codemp"_s).toString(),
                                                                          row->value(u"C_Inv"_s).toString()),
                                           row->value(u"C_Inv"_s).toString(), QDateTime::currentDateTime()),
                this);
            preview.setObjectName(u"TFrmRelInvCego"_s);
            preview.exec();
            RefreshList();
        }
        return;
    case Qt::Key_F8:
        if (row && allowed(rights::Print, u"GERAR TXT (F8)"_s)) {
            const QString file = chooseCountFile();
            if (file.isEmpty())
                return;
            if (guarded([&] {
                    m_inv.ExportCountList(row->value(u"Codemp"_s).toString(), row->value(u"C_Inv"_s).toString(), file + u".txt"_s);
                }))
                prompts::info(u"ARQUIVO GERADO COM SUCESSO!"_s);
            RefreshList();
        }
        return;
    case Qt::Key_F9:
        if (row && allowed(rights::Print, u"GERAR XLS (F9)"_s)) {
            const QString folder = apppaths::workFolder();
            QDir().mkpath(folder);
            // The number is part of the name, so inventory 12 gives INVENTARIO_12.XLSX and the
            // sheets of different inventories do not share a file. No line filter is passed here,
            // unlike the export of the counting screen.
            const QString path = QDir(folder).filePath(u"INVENTARIO_"_s + row->value(u"C_Inv"_s).toString() + u".XLSX"_s);
            if (guarded([&] {
                    m_inv.ExportInventorySheet(path, row->value(u"Codemp"_s).toString(), row->value(u"Empresa"_s).toString(),
                                               row->value(u"C_Inv"_s).toString());
                }))
                openSheet(openFile, path);
            RefreshList();
        }
        return;
    case Qt::Key_F5:
        if (allowed(rights::Search, u"PESQUISA (F5)"_s)) {
            std::unique_ptr<TfrmPesquisaInventarios> search;
            {
                prompts::responder().showWait(u"Aguarde..."_s);
                const auto waited = qScopeGuard([] { prompts::responder().closeWait(); });
                search = std::make_unique<TfrmPesquisaInventarios>(m_inv, ListState::instance(), this);
            }
            search->exec();
            // The search dialog has by now narrowed ListState to the chosen inventory's day, so
            // the refresh lists that day and the loop finds the inventory by number and company.
            // If the search was left without a choice, the list stays as it was.
            if (const auto chosen = search->chosen()) {
                RefreshList();
                const RowSet& list = m_inv.qrListaInventario();
                for (int i = 0; i < list.count(); ++i)
                    if (list.rows[i].value(u"C_Inv"_s) == chosen->value(u"C_Inv"_s) &&
                        list.rows[i].value(u"Codemp"_s) == chosen->value(u"Codemp"_s))
                        dbgrdListaInventarios->selectRow(i);
            }
        }
        return;
    case Qt::Key_F6:
        if (allowed(rights::Filter, u"FILTRO (F6)"_s)) {
            TfrmFiltroListaInventarios filter(m_nucleo, ListState::instance(), this);
            filter.exec();
            RefreshList();
        }
        return;
    case Qt::Key_F10:
        if (row && allowed(rights::Confirm, u"ESTORNAR (F10)"_s)) {
            reverse(*row);
            RefreshList();
        }
        return;
    case Qt::Key_Escape:
        accept();
        return;
    default:
        return;
    }
}

bool TfrmListaInventario::eventFilter(QObject* watched, QEvent* event)
{
    // A key has to be in this list to reach keyAction, so a new case there needs an entry here
    // too. Keys outside it go on to the table, which keeps the arrows working. Esc is included, so
    // keyAction closes the window with accept.
    static const QList<int> keys{Qt::Key_Insert, Qt::Key_F2, Qt::Key_F4, Qt::Key_F5,  Qt::Key_F6,
                                 Qt::Key_F7,     Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_Escape};
    return stockui::listKey(watched, dbgrdListaInventarios, event, keys, [this](int key) { keyAction(key); })
           || QDialog::eventFilter(watched, event);
}

// ================================================================ list dialogs

TfrmFiltroListaInventarios::TfrmFiltroListaInventarios(TNucleo& nucleo, ListState& state, QWidget* parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(u"TfrmFiltroListaInventarios"_s);
    setWindowTitle(u"FILTRO DE INVENTÁRIOS"_s);
    stockui::checkBoxes(this, {{&ckbCriacao, u"DATA CRIAÇÃO"_s},
                               {&ckbInventario, u"INVENTÁRIO"_s},
                               {&cbEmpresa, u"EMPRESA"_s},
                               {&cbConfirmada, u"CONFIRMADOS"_s},
                               {&ckbPendente, u"PENDENTES"_s},
                               {&ckbConfirmacao, u"DATA CONFIRMAÇÃO"_s},
                               {&ckbResponsavel, u"RESPONSÁVEL"_s}});
    edData1 = stockui::dateBox(this, u"edData1"_s, QString());
    edData2 = stockui::dateBox(this, u"edData2"_s, QString());
    edtInventario = new QLineEdit(this);
    edtResponsavel = new QLineEdit(this);
    cmbEmpresa = new QComboBox(this);
    for (const QSqlRecord& r :
         db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cmbEmpresa->addItem(r.value(1).toString(), r.value(0).toString());
    auto* type = new QGroupBox(u"TIPO"_s, this);
    auto* typeLayout = new QGridLayout(type);
    const QList<QCheckBox*> boxes{ckbCriacao, ckbInventario, cbEmpresa, cbConfirmada, ckbPendente, ckbConfirmacao, ckbResponsavel};
    // Four boxes to a row: index 3 lands in row 0, column 3, and index 5 in row 1, column 1.
    for (int i = 0; i < boxes.size(); ++i)
        typeLayout->addWidget(boxes[i], i / 4, i % 4);
    auto group = [this](const QString& title, std::initializer_list<QWidget*> widgets) {
        auto* g = new QGroupBox(title, this);
        auto* l = new QHBoxLayout(g);
        for (QWidget* w : widgets)
            l->addWidget(w);
        return g;
    };
    QGroupBox* period = group(u"PERÍODO"_s, {edData1, edData2});
    QGroupBox* number = group(u"INVENTÁRIO"_s, {edtInventario});
    QGroupBox* company = group(u"EMPRESA"_s, {cmbEmpresa});
    QGroupBox* responsible = group(u"RESPONSÁVEL"_s, {edtResponsavel});
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* cancel = new QPushButton(u"&CANCELAR"_s, this);
    ok->setObjectName(u"btnOK"_s);
    cancel->setObjectName(u"btnCancelar"_s);
    connect(ok, &QPushButton::clicked, this, &TfrmFiltroListaInventarios::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{type, period, number, company, responsible})
        layout->addWidget(w);
    layout->addLayout(buttons);

    // the two date kinds exclude each other; either opens the period
    const auto dateKind = [this, period](QCheckBox* box, QCheckBox* other) {
        connect(box, &QCheckBox::toggled, this, [this, box, other, period](bool on) {
            if (on)
                other->setChecked(false);
            // Both boxes are looked at, not just on. Ticking one unticks the other, whose handler
            // runs inside this one with on false; judged by on alone, that inner call would close
            // the period just opened. The dates are put back to the stored ones at each change.
            period->setEnabled(box->isChecked() || other->isChecked());
            inputboxes::show(edData1, m_state.from);
            inputboxes::show(edData2, m_state.to);
        });
    };
    dateKind(ckbCriacao, ckbConfirmacao);
    dateKind(ckbConfirmacao, ckbCriacao);
    const auto textBox = [this](QCheckBox* box, QGroupBox* g, QLineEdit* edit, const QString* value) {
        // The value is reached through a pointer, so it is read at the moment of ticking.
        // Unticking empties the field, and accept then stores an empty text, which is why it need
        // not test these two boxes.
        connect(box, &QCheckBox::toggled, this, [g, edit, value](bool on) {
            g->setEnabled(on);
            edit->setText(on ? *value : QString());
        });
    };
    textBox(ckbInventario, number, edtInventario, &m_state.number);
    textBox(ckbResponsavel, responsible, edtResponsavel, &m_state.responsible);
    connect(cbEmpresa, &QCheckBox::toggled, this, [this, company](bool on) {
        company->setEnabled(on);
        if (!on)
            m_state.company.clear();
    });

    inputboxes::show(edData1, state.from);
    inputboxes::show(edData2, state.to);
    // The range from 1900 to 2050 stands for "no period". Any other pair of dates means a period
    // was set, and its date kind is ticked again.
    const bool hasPeriod = state.from != u"01/01/1900"_s || state.to != u"31/12/2050"_s;
    // Disabled by hand first, because setChecked(false) on a box that is already clear emits no
    // toggled and the handler would not run. The number, responsible and company groups below need
    // the same.
    period->setEnabled(false);
    if (hasPeriod) {
        ckbCriacao->setChecked(state.byCreation);
        ckbConfirmacao->setChecked(state.byConfirmation);
    }
    number->setEnabled(false);
    responsible->setEnabled(false);
    company->setEnabled(false);
    // Copied before the boxes are set, since their handlers read the shared state and may change
    // it.
    const QString keepNumber = state.number, keepResponsible = state.responsible, keepCompany = state.company;
    ckbInventario->setChecked(!keepNumber.isEmpty());
    ckbResponsavel->setChecked(!keepResponsible.isEmpty());
    cbEmpresa->setChecked(!keepCompany.isEmpty());
    cmbEmpresa->setCurrentIndex(std::max(0, cmbEmpresa->findData(keepCompany)));
    cbConfirmada->setChecked(state.confirmed);
    ckbPendente->setChecked(state.pending);
    stockui::checkDatesOnLeaving(this, {edData1, edData2});
    formkeys::EnterMovesOn(this);
    screenfit::fitToScreen(this);
}

// Moves the whole dialog into the shared state before closing, so RefreshList finds it complete.
// The company needs the test of its box because the combo keeps an entry selected even while its
// group is disabled.
void TfrmFiltroListaInventarios::accept()
{
    m_state.from = inputboxes::dateText(edData1);
    m_state.to = inputboxes::dateText(edData2);
    m_state.number = edtInventario->text().trimmed();
    m_state.responsible = edtResponsavel->text().trimmed();
    m_state.company = cbEmpresa->isChecked() ? cmbEmpresa->currentData().toString() : QString();
    m_state.byCreation = ckbCriacao->isChecked();
    m_state.byConfirmation = ckbConfirmacao->isChecked();
    m_state.confirmed = cbConfirmada->isChecked();
    m_state.pending = ckbPendente->isChecked();
    QDialog::accept();
}

TfrmPesquisaInventarios::TfrmPesquisaInventarios(TdtmInventario& inventory, ListState& state, QWidget* parent)
    : QDialog(parent), m_inv(inventory), m_state(state)
{
    setObjectName(u"TfrmPesquisaInventarios"_s);
    setWindowTitle(u"PESQUISA DE INVENTÁRIOS"_s);
    edtInventario = new QLineEdit(this);
    edData = new QLineEdit(this);
    inputboxes::date(edData);
    edEmpresa = new QLineEdit(this);
    grid = new QTableWidget(0, 5, this);
    grid->setHorizontalHeaderLabels({u"INVENTÁRIO"_s, u"DATA"_s, u"EMPRESA"_s, u"RESPONSÁVEL"_s, u"ITENS"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->installEventFilter(this);
    lblTotal = new QLabel(this);
    auto* form = new QGridLayout;
    stockui::captionedFields(form, this, stockui::CaptionAt::Above,
                             {{0, 0, u"Inventário"_s, edtInventario}, {0, 1, u"Data"_s, edData}, {0, 2, u"Empresa"_s, edEmpresa}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid);
    layout->addWidget(lblTotal);
    stockui::statusBar(m_inv.nucleo(), this, layout);
    // Enter in the day box is judged there: a text that is no day keeps the cursor, an empty box
    // or a valid day moves on. Enter in the company box, watched just below, starts the search.
    stockui::searchDay(edData);
    edEmpresa->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    screenfit::fitToScreen(this);
}

// Looks up inventories by number, day and company and fills the grid and the total line. The
// records stay in m_rows in grid order, and the event filter takes the chosen one from there by
// its index.
void TfrmPesquisaInventarios::Search()
{
    const QString text = inputboxes::dateText(edData);
    // An empty box becomes the first day of 1900, so leaving it blank counts as "any day" and is
    // not refused as an invalid date. A text that is no date is checked here again, because the
    // search can start from another field.
    const QDate from = text.isEmpty() ? QDate(1900, 1, 1) : inputboxes::dateOf(text);
    if (!from.isValid()) {
        prompts::warning(u"Data Inválida !!!"_s);
        edData->setFocus();
        edData->selectAll();
        return;
    }
    m_rows = m_inv.SearchInventories(edtInventario->text().trimmed(), from, edEmpresa->text().trimmed());
    Money total;
    grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const QSqlRecord& r = m_rows[i];
        const QStringList cells{r.value(u"C_Inv"_s).toString(), dmy(db::toDate(r.value(u"DtaInv"_s))), r.value(u"Empresa"_s).toString(),
                                r.value(u"NomeResp"_s).toString(), r.value(u"Itens"_s).toString()};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
        // Adds up the items of the inventories found, which is a different figure from the number
        // of records beside it: two inventories with 3 and 5 items give 2 records and a total of
        // 8.
        total += Money::fromUnits(r.value(u"Itens"_s).toLongLong());
    }
    lblTotal->setText(u"Registros Encontrados: "_s + QString::number(m_rows.size()) + u" - "_s + u"Total Itens: "_s +
                      total.format(u"###,###,##0.00"));
    // With nothing found the focus stays in the fields, so the search can be changed at once.
    if (!m_rows.isEmpty()) {
        grid->setFocus();
        grid->selectRow(0);
    }
}

bool TfrmPesquisaInventarios::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edEmpresa && enter) {
        Search();
        return true;
    } else if (watched == grid && enter) {
        const int r = grid->currentRow();
        // Enter on a grid without a valid row is still used up, so it cannot fall through to the
        // dialog.
        if (r < 0 || r >= m_rows.size())
            return true;
        // the list narrows to that inventory's day, every company and state
        const QString day = dmy(db::toDate(m_rows[r].value(u"DtaInv"_s)));
        // The same day at both ends makes a period of one day, applied to the creation date. The
        // other conditions are emptied so that none left from an earlier filter can hide the
        // chosen inventory. All this is written before accept, because the list refreshes from the
        // state as soon as the dialog closes.
        m_state.from = m_state.to = day;
        m_state.number.clear();
        m_state.company.clear();
        m_state.responsible.clear();
        m_state.byCreation = true;
        m_state.byConfirmation = false;
        m_state.confirmed = m_state.pending = false;
        m_chosen = m_rows[r];
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
