/*
 * Shows the receivables screens and passes what is typed to rule objects, which decide, calculate
 * and store. The list window turns each function key into a right check, then an action or a child
 * window, then usually a reload and a redraw. The child windows share one pattern: lists are
 * opened and filled first, then the rules' starting values are put in the boxes, and on leaving a
 * box its text goes to the rules and the result is written back. A window closes with accept()
 * when its rules report success and otherwise stays open. The filter, the search and the list work
 * on shared list state, so a choice made in a child window shows once command() redraws the grid.
 */
#include "backoffice/finance/ui/ReceivablesWindows.h"

#include "backoffice/finance/payables/SettlementContext.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"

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
#include <QStackedWidget>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

using finui::button;
using finui::cell;
using finui::isEnter;
using finui::isKey;
using finui::readOnlyGrid;
using finui::serverToday;

namespace {

QString money(const QVariant& v) { return finui::moneyText(v); }

} // namespace

// ====================================================================== the list

QColor ReceivableRowColour(receivables::RowState state)
{
    // The row state becomes two flags, settled and overdue. A state that is neither passes false
    // for both, so it takes whatever colour StateColour gives a plain row.
    return finui::StateColour(state == receivables::RowState::Settled, state == receivables::RowState::Overdue);
}

// The widths in the braces go by position, nineteen of them, in the order of
// receivables::Columns(). A column added or moved there needs the same change here and in the
// index tests of showRows().
TfrmListaContasReceber::TfrmListaContasReceber(TNucleo& nucleo, finance::Session session, ReceivablesOptions options, QWidget* parent)
    : FinanceListWindow(nucleo, std::move(session), u"frmListaContasReceber"_s, receivables::ReceivablesList::Title(),
                        finui::titlesOf(receivables::Columns()), {70, 86, 86, 34, 200, 90, 90, 76, 64, 64, 64, 80, 80, 80, 76, 40, 40, 30, 200},
                        receivables::ReceivablesList::HelpLines(), parent)
    , m_options(options)
{
    grListaContasReceber = grid;
    // The callbacks below hold this reference and not a copy, so they are good for as long as
    // m_rules keeps the same object. Replacing that object later would leave them pointing at the
    // old one.
    receivables::ReceivablesList& r = *m_rules;
    ListWindow::Rules rules;
    rules.open = [&r](const QDate& day) { r.Open(day); };
    rules.reload = [&r] { r.Ativa_Consulta_ContaReceber(); };
    // The column is noted in the state before the rows are ordered. showRows() reads SortedColumn
    // from there when it draws the grid, so sorting without noting it would leave the previous
    // column marked.
    rules.sort = [&r](int column) {
        r.state().SortedColumn = column;
        r.Ordena_Lista(column);
    };
    rules.setCurrent = [&r](int row) { r.setCurrent(row); };
    rules.current = [&r] { return r.current(); };
    rules.count = [&r] { return r.rows().count(); };
    setRules(std::move(rules));
}

TfrmListaContasReceber::~TfrmListaContasReceber() = default;

void TfrmListaContasReceber::showRows()
{
    // the dates of due, issue and payment, the amounts from the value to
    // the balance, the days to the right
    QList<finui::GridColumn> columns;
    // The kind of cell is chosen by position and the first match wins, so the settled column is
    // tested before the number ranges. For example column 2 is drawn as a date, 7 to 13 as money,
    // 14 as a date again, 16 as right-aligned text, and column 4 falls through to plain text.
    for (int c = 0; c < receivables::ColumnCount; ++c) {
        const finui::Cell kind = c == receivables::ColSettled     ? finui::Cell::Tick
                                 : c == 1 || c == 2 || c == 14     ? finui::Cell::Date
                                 : c >= 7 && c <= 13               ? finui::Cell::Money
                                 : c == 16                         ? finui::Cell::Right
                                                                   : finui::Cell::Text;
        columns.append({receivables::Columns().at(c).field, kind});
    }
    // The day is taken once and captured by value, so the rows of one drawing are judged against
    // the same date even when midnight passes meanwhile.
    const QDate now = today();
    fillRows(
        m_rules->rows().rows, columns, [now](const QSqlRecord& row) { return ReceivableRowColour(receivables::StateOf(row, now)); },
        m_rules->current(), m_rules->state().SortedColumn, m_rules->state().FilterOn);
}

// Pops up the entries at the top left corner of the grid, with an empty string standing for a
// separator. The chosen entry is handed on by its visible text, so a caption changed in command()
// must be changed in printout() as well.
void TfrmListaContasReceber::menu(const QStringList& entries)
{
    QMenu m(this);
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            m.addSeparator();
        else
            m.addAction(entry);
    }
    // exec() waits for the choice and gives null when the menu is closed without one; nothing is
    // printed then.
    QAction* chosen = m.exec(grListaContasReceber->mapToGlobal(QPoint(0, 0)));
    if (chosen)
        printout(chosen->text());
}

// Picks the printout from the menu text. Three entries print the list as a whole; the rest are
// letters about the current row, told apart by how the text ends. "1o. Aviso - Carta de Cobraça
// Individual" gives the first letter, the one ending in "Unificado" the unified letter, and what
// is left, the "2o. Aviso", the protest notice.
void TfrmListaContasReceber::printout(const QString& entry)
{
    receivables::ReceivablesList& r = *m_rules;
    // The printouts object is made on first use and kept for later ones. receiptsReport() makes it
    // in the same way, so either can come first.
    if (!m_printouts)
        m_printouts = std::make_unique<receivables::ReceivablesPrintouts>(m_nucleo, r);
    receivables::ReceivablesPrintouts& p = *m_printouts;
    const QDate now = today();
    if (entry == u"Resumido"_s || entry == u"Detalhado"_s || entry == u"Cobrança"_s) {
        // The preparation can refuse, and then neither the preview nor the reload below takes
        // place.
        if (!p.PrepareListPrintout())
            return;
        // The collection entry has its own layout. The other two share one, where true asks for
        // the detailed form and false for the summary.
        const report::Layout l = entry == u"Cobrança"_s ? p.CollectionListLayout() : p.GeneralLayout(entry == u"Detalhado"_s);
        docoutput::PreviewSheets(l.render(), 1);
        r.Ativa_Consulta_ContaReceber();
        return;
    }
    // From here on a letter needs a current row, so an empty list ends here. The list printouts
    // above do not pass this test.
    if (!r.currentRow())
        return;
    const bool individual = entry.endsWith(u"Individual"_s), unified = entry.endsWith(u"Unificado"_s);
    // Personalised letters replace the first and the unified letter only. The protest notice has
    // both flags false, so it goes on to the standard letter even where personalised ones are in
    // use.
    if ((individual || unified) && p.PersonalisedLetters()) {
        // When the personalised letter cannot be opened the method still returns, so the standard
        // text is not sent in its place.
        if (p.OpenPersonalisedLetter(unified))
            docoutput::PreviewSheets(p.PersonalisedLetter(now).render(), 1);
        return;
    }
    const receivables::LetterKind kind = individual ? receivables::LetterKind::First
                                         : unified  ? receivables::LetterKind::Unified
                                                    : receivables::LetterKind::Protest;
    docoutput::PreviewSheets(p.StandardLetter(kind, now).render(), 1);
}

// F12: previews the receipts by account for the period held in the list's state. The same
// synthetic answer goes to the title, and to the layout, so that the heading agrees with the body.
void TfrmListaContasReceber::receiptsReport()
{
    receivables::ReceivablesList& r = *m_rules;
    if (!m_printouts)
        m_printouts = std::make_unique<receivables::ReceivablesPrintouts>(m_nucleo, r);
    // The question comes before the wait notice goes up, so the notice does not stand over it
    // while the user answers.
    const bool synthetic = finance::AskSynthetic();
    std::unique_ptr<finance::AccountReport> report;
    {
        // The inner block ends the notice's life as soon as the report is built. Without the block
        // it would stay up during the preview.
        prompts::WaitNotice wait;
        report = m_printouts->ReceiptsReport();
    }
    // The period comes from the list state and is written day first, as "dd/MM/yyyy A dd/MM/yyyy",
    // whatever date order the workstation uses.
    const ReceivablesListState& s = r.state();
    docoutput::PreviewSheets(report->Layout(receivables::ReceivablesPrintouts::ReceiptsTitle(synthetic),
                                            s.PeriodStart.toString(u"dd/MM/yyyy"_s) + u" A "_s + s.PeriodEnd.toString(u"dd/MM/yyyy"_s),
                                            m_printouts->ReceiptsCompanyText(), synthetic)
                                 .render(),
                             1);
}

// Runs one key of the list. A case that ends with break falls through to showRows() below the
// switch, while one that ends with return leaves the grid as drawn. A new case that changes rows
// therefore has to break, and reload first if the rules do not do it themselves.
void TfrmListaContasReceber::command(int key, Qt::KeyboardModifiers modifiers)
{
    receivables::ReceivablesList& r = *m_rules;
    // Checks one right for the session of the list. The names given as the first argument are the
    // keys the rights are looked up by, so they are not texts to reword. The reason has a default,
    // which F9 replaces with its own.
    auto allowed = [&](const char* right, const QString& label, const QString& reason = u"VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"_s) {
        return finance::CommandAllowed(m_nucleo, r.session(), QString::fromLatin1(right), label, reason);
    };
    switch (key) {
    case Qt::Key_Insert: {
        if (!allowed("WJXListaReceberInserir", u"INCLUSÃO (INS)"_s))
            return;
        {
            // The block destroys the entry window before the list is reloaded. The reload happens
            // whether or not a title was saved, since the outcome of the window is not looked at.
            Tfrmconreceber entry(m_nucleo, *m_finance, r.session(), m_options.segment, this);
            entry.openScreen = openScreen;
            finui::show(entry);
        }
        // The last row is remembered before the reload, because the reload renews the rows. F2
        // does the same with the current row.
        r.RememberLast();
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_Delete:
        if (!allowed("WJXListaReceberExcluir", u"EXCLUSÃO (DEL)"_s))
            return;
        r.DeleteCurrent();
        break;
    case Qt::Key_F2: {
        // The right is asked first and the row second, so a user without the right gets the
        // refusal even on an empty list. The row test also guards the currentRow() read just
        // below.
        if (!allowed("WJXListaReceberEditar", u"ALTERAÇÃO (F2)"_s) || !r.currentRow())
            return;
        // The editor has no instalment argument: it works on the one loaded into the shared
        // finance module here. Loading has to succeed before the window is made.
        if (m_finance->LoadInstallment(r.currentRow()->value(u"idxcr1"_s).toInt())) {
            TfrmParcelaReceber d(m_nucleo, *m_finance, r.session(), this);
            d.openScreen = openScreen;
            finui::show(d);
        }
        // The loaded instalment is released on both paths, after a closed editor and after a
        // failed load. By now the editor is gone, as its life ends with the block above.
        m_finance->FreeInstallmentObject();
        r.RememberCurrent();
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_F3:
        if (!allowed("WJXListaReceberImprimir", u"IMPRIMIR (F3)"_s))
            return;
        // The texts are matched word for word in printout(); the empty strings between them draw
        // the separators.
        menu({u"Resumido"_s, QString(), u"Detalhado"_s, QString(), u"Cobrança"_s});
        r.RememberCurrent();
        break;
    case Qt::Key_F4:
        // F4 with Shift, Alt or Ctrl is passed over before the right is asked. Alt+F4 in
        // particular is the usual key for closing a window and must not print a receipt.
        if (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
            return;
        if (!allowed("WJXListaReceberEmitirRecibo", u"RECIBO (F4)"_s) || !r.currentRow())
            return;
        docoutput::PreviewSheets(r.ReceiptDocument(today()), 1);
        r.RememberCurrent();
        return;
    case Qt::Key_F5:
        if (!allowed("WJXListaReceberPesquisar", u"PESQUISAR (F5)"_s))
            return;
        // The search gets the list's own rules object, and a choice there is made directly on it.
        // No reload follows; the redraw after the switch is enough to show the new current row.
        finui::open<TfrmPesquisaContasReceber>(m_nucleo, *m_finance, m_options.searchKind, r, this);
        break;
    case Qt::Key_F6:
        if (!allowed("WJXListaReceberFiltrar", u"FILTRAR (F6)"_s))
            return;
        finui::open<TfrmFiltroContasReceber>(m_nucleo, *m_finance, this);
        // The list is reloaded after the filter closes, confirmed or cancelled, so the rows match
        // the state the filter leaves behind.
        r.Ativa_Consulta_ContaReceber();
        break;
    case Qt::Key_F7:
        if (!allowed("WJXListaReceberEmitirRecibo", u"RECIBO (F4)"_s))
            return;
        menu({u"1o. Aviso - Carta de Cobraça Individual"_s, u"1o. Aviso - Carta de Cobraça Unificado"_s, QString(),
              u"2o. Aviso - Aviso de Protesto"_s});
        r.RememberCurrent();
        break;
    case Qt::Key_F8: {
        // The balance is tested before the right, so a row with nothing to settle ends here
        // without a refusal about rights.
        if (!r.CurrentHasBalance())
            return;
        if (!allowed("WJXListaReceberBaixar", u"BAIXAR PAGAMENTO (F8)"_s))
            return;
        // These numbers are positions in the rows loaded now. They are turned into records below
        // before any reload, after which the same numbers could mean other rows.
        const QList<int> rows = work();
        // If the preparation refuses the rows, no window opens and no reload is made; the grid is
        // only redrawn.
        if (r.PrepareSettlement(rows)) {
            QList<QSqlRecord> chosen;
            for (int i : rows)
                chosen << r.rows().rows.at(i);
            // This settlement window is shared with the payables. It takes copies of the chosen
            // records plus the current one, and the option that says whether the date of a
            // receivable may be typed.
            finui::open<Tfrmdtcontpag>(m_nucleo, *m_finance, r.session(), chosen, *r.currentRow(), m_options.paymentDateEditable, this);
            r.Ativa_Consulta_ContaReceber();
        }
        break;
    }
    case Qt::Key_F9:
        // Here a refusal reloads and redraws the list, while the refusals of the other keys return
        // without touching it.
        if (!allowed("WJXListaReceberEstornar", u"ESTORNO DE PAGAMENTO (F9)"_s, u"VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA."_s)) {
            r.Ativa_Consulta_ContaReceber();
            break;
        }
        r.ReverseReceipts(work());
        break;
    case Qt::Key_F10: {
        if (!r.ExtensionAllowed())
            return;
        if (!allowed("WJXListaReceberProrrogar", u"PRORROGAR RECEBIMENTO (F10)"_s))
            return;
        // The rows are taken before the window opens, so the new date goes to those chosen when
        // F10 was pressed. The old date shown in the window is that of the current row, even when
        // several rows are extended.
        const QList<int> rows = work();
        TfrmProrrogarTitulo d(db::toDate(r.currentRow()->value(u"venc"_s)), this);
        finui::show(d);
        if (d.confirmed()) {
            // read day first, as the dialog's box shows it
            const QDate due = inputboxes::dateOf(d.newDateText());
            // The window hands back whatever was typed, so the date is checked here. An empty or
            // impossible one gives the error and a reload, and no due date is changed.
            if (!due.isValid()) {
                prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
                r.Ativa_Consulta_ContaReceber();
            } else {
                r.ExtendDueDate(rows, due);
            }
        } else {
            r.Ativa_Consulta_ContaReceber();
        }
        break;
    }
    case Qt::Key_F11: {
        // The empty list is tested first, which protects the currentRow() read below. The window
        // then takes 0 for the payable and the instalment's key, the pair that means a receivable.
        if (r.rows().isEmpty() || !allowed("WJXListaReceberVerHistorico", u"HISTÓRICO DE PAGAMENTO (F11)\r\n"_s))
            return;
        finui::open<TfrmHistoricoPagto>(*m_finance, 0, r.currentRow()->value(u"idxcr1"_s).toInt(), this);
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_F12:
        if (!allowed("WJXListaReceberVerHistorico", u"RESUMO ANALÍTICO (F12)\r\n"_s))
            return;
        // The report is run first; the row is then remembered so the reload that follows can come
        // back to it.
        receiptsReport();
        r.RememberCurrent();
        r.Ativa_Consulta_ContaReceber();
        break;
    // Returning skips the redraw, which would be wasted on a closing window.
    case Qt::Key_Escape: reject(); return;
    default: return;
    }
    showRows();
}

// ====================================================================== the title entry

namespace {
// The instalment grid's titles: the card grid ends with the payment-form
// code, the cheque grid shows each cheque's number after the instalment.
// The amounts of the instalment grid are typed as in an amount box (the
// decimal key follows the workstation's separator); the other cells as text.
class InstalmentCellDelegate : public QStyledItemDelegate {
public:
    InstalmentCellDelegate(bool monthFirst, QObject* parent) : QStyledItemDelegate(parent), m_monthFirst(monthFirst) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The mark is set by showInstalments() on the amount cells it fills. Cells without it,
        // such as the due date, the days late and the cheque number, get the standard text editor.
        if (!index.data(Qt::UserRole + 1).toBool())
            return QStyledItemDelegate::createEditor(parent, option, index);
        QLineEdit* box = finui::amountBox(m_monthFirst);
        // An editor has to be a child of the widget the view passes in, or it would open as a
        // window of its own instead of inside the cell.
        box->setParent(parent);
        return box;
    }

private:
    bool m_monthFirst;
};

// The editable cells of a grid row, from the second column: the cheque
// number (cheque grid), the due date, the value, the interest (% and per
// day), the days late and the fine.
constexpr int kFirstEditable = 1;
// The cheque number takes column 1 in the cheque grid and pushes the others one place right. The
// fine is thus column 7 there and column 6 in the card grid, and it is the last one that can be
// typed.
int LastEditable(bool cheques) { return cheques ? 7 : 6; }

// Both forms have eleven columns. Their order has to agree with the order of the put() calls in
// showInstalments() and with the column numbers read in storeInstalmentRow().
QStringList InstalmentTitles(bool cheques)
{
    if (cheques)
        return {u"PARC."_s, u"CHEQUE"_s, u"VENC."_s, u"VALOR"_s, u"JUROS(%)"_s, u"JUROS DIA"_s, u"ATRAZO"_s, u"PROTESTO"_s,
                u"TOTAL"_s, u"PAGO"_s, u"PAG."_s};
    return {u"PARC."_s, u"VENC."_s, u"VALOR"_s, u"JUROS(%)"_s, u"JUROSDIA"_s, u"DIAS ATRASO"_s, u"PROTESTO"_s, u"TOTAL"_s, u"PAGO"_s,
            u"PAG."_s, u"F.PAG."_s};
}
} // namespace

// Builds the title entry and wires it, without loading data; opened() does that. The handlers
// follow one path: title() reads the boxes into a value, the rules correct that value in place,
// and showTitle() writes it back.
Tfrmconreceber::Tfrmconreceber(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, int segment, QWidget* parent)
    : FirstShowDialog(parent), m_nucleo(nucleo), m_finance(finance), m_rules(nucleo, finance, std::move(session), segment)
{
    const bool us = m_rules.monthFirst();
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmconreceber"_s, receivables::ReceivableEntry::Heading());
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one line with a list and a button that opens its register. The box is passed as a
    // reference to the pointer, because the widget is made here and stored in the member. The
    // button's own handler outlives this constructor, so it captures the screen number by value
    // and not the local grid or row.
    auto withButton = [&](const QString& caption, QComboBox*& box, int screen) {
        box = new QComboBox;
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        grid->addWidget(finui::registerButton(box,
                                              [this, screen] {
                                                  if (openScreen)
                                                      openScreen(screen);
                                                  // The lists are opened and filled again when the
                                                  // register closes, so a record just added can be
                                                  // chosen at once. openScreen may be unset, in which
                                                  // case only the refill happens.
                                                  m_rules.OpenLists();
                                                  fillLists();
                                              }),
                        row, 4);
        ++row;
    };
    withButton(u"EMPRESA"_s, cbemp, 1001);
    withButton(u"CLIENTE"_s, cbcli, 49);
    withButton(u"VENDEDOR"_s, cbcre, 58);
    withButton(u"CONTA"_s, cbConta, 63);
    cbCobrador = new QComboBox;
    grid->addWidget(new QLabel(u"COBRADOR"_s), row, 0);
    grid->addWidget(cbCobrador, row++, 1, 1, 3);
    txtnumtit = new QLineEdit;
    txtnumtit->setReadOnly(true);
    txtdtemissao = finui::dateBox();
    finui::addLine(grid, row, {{u"LANÇAMENTO"_s, txtnumtit}, {u"DATA"_s, txtdtemissao}});
    txtvlrtit = finui::amountBox(us);
    txtVlrdes = finui::amountBox(us);
    edPDesconto = finui::amountBox(us);
    finui::addLine(grid, row, {{u"VALOR"_s, txtvlrtit}, {u"DESCONTO"_s, txtVlrdes}, {u"(%)"_s, edPDesconto}});
    txtparc = new QLineEdit(u"1"_s);
    // Up to three digits can be typed. What a count such as 0 becomes is settled by LeaveCount(),
    // whose answer is written back to the box.
    txtparc->setValidator(new QIntValidator(0, 999, txtparc));
    cbcodope = new QComboBox;
    grid->addWidget(new QLabel(u"PARC."_s), row, 0);
    grid->addWidget(txtparc, row, 1);
    grid->addWidget(new QLabel(u"FORMA DE PAGAMENTO"_s), row, 2);
    grid->addWidget(cbcodope, row++, 3, 1, 3);
    txtObs = new QPlainTextEdit;
    txtObs->setMaximumHeight(50);
    // The filter turns Enter into a move to the next box; by itself this multi-line box would
    // start a new line.
    txtObs->installEventFilter(this);
    grid->addWidget(new QLabel(u"OBSERVAÇÃO"_s), row, 0);
    grid->addWidget(txtObs, row++, 1, 1, 5);
    edComissao = finui::amountBox(us);
    txtvlrtot = finui::amountBox(us);
    txtNumLote = finui::upperBox(10);
    finui::addLine(grid, row, {{u"COMISSÃO"_s, edComissao}, {u"LIQUÍDO"_s, txtvlrtot}});
    grid->addWidget(new QLabel(u"DOCUMENTO"_s), row, 0);
    grid->addWidget(txtNumLote, row++, 1);
    layout->addLayout(grid);

    // The two pages go by number: 0 is the card page and 1 the cheque page, in the order they are
    // added below. choosePaymentForm() and opened() rely on that order.
    panels = new QStackedWidget;
    auto* card = new QWidget;
    auto* cl = new QHBoxLayout(card);
    TXTDTVENC = finui::dateBox();
    TXTDTVENC->installEventFilter(this);
    // its Enter goes to "&Confirmar", or stays with a date refused
    formkeys::keepOnEnter(TXTDTVENC);
    cl->addWidget(new QLabel(u"1º VENC."_s));
    cl->addWidget(TXTDTVENC);
    cl->addStretch();
    panels->addWidget(card);
    auto* cheque = new QWidget;
    auto* chl = new QHBoxLayout(cheque);
    cbBanco = new QComboBox;
    edCheque = finui::upperBox(20);
    edVenc = finui::dateBox();
    edVenc->installEventFilter(this);
    // its Enter keys the cheque and puts the focus where that leaves it
    formkeys::keepOnEnter(edVenc);
    chl->addWidget(new QLabel(u"BANCO"_s));
    chl->addWidget(cbBanco);
    // the bank register, then the bank list again
    QPushButton* bankDots = finui::registerButton(cbBanco, [this] {
        if (openScreen)
            openScreen(61);
        m_rules.OpenLists();
        fillLists();
    });
    bankDots->setObjectName(u"btnBanco"_s);
    chl->addWidget(bankDots);
    chl->addWidget(new QLabel(u"CHEQUE"_s));
    chl->addWidget(edCheque);
    chl->addWidget(new QLabel(u"1º VENC."_s));
    chl->addWidget(edVenc);
    panels->addWidget(cheque);
    layout->addWidget(panels);
    GridCartao = readOnlyGrid(InstalmentTitles(false));
    GridCartao->setMaximumHeight(140);
    // the instalments just keyed are edited in place: due date, value,
    // interest, days late, fine and the cheque's number
    GridCartao->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    GridCartao->setItemDelegate(new InstalmentCellDelegate(nucleo.parametro().GetGeralPadraoConfigWin(), GridCartao));
    GridCartao->installEventFilter(this);
    // Storing redraws the grid and replaces its items, which must not happen while an item is
    // still reporting its change. The call is therefore queued, and it carries the row number
    // rather than the item pointer, since the item may be gone by the time it runs.
    connect(GridCartao, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        QMetaObject::invokeMethod(this, [this, row = item->row()] { storeInstalmentRow(row); }, Qt::QueuedConnection);
    });
    layout->addWidget(GridCartao);
    cmdsalvar = button(u"&Confirmar"_s);
    cmdcancel = button(u"Ca&ncelar"_s);
    finui::addConfirmAndClose(this, layout, cmdsalvar, cmdcancel, [this] { confirm(); });

    // The activated signal comes from a choice made by the user, not from setKey(). Writing the
    // form back in showTitle() therefore does not start this handler again.
    connect(cbcodope, &QComboBox::activated, this, &Tfrmconreceber::choosePaymentForm);
    connect(txtparc, &QLineEdit::editingFinished, this, [this] {
        auto t = title();
        m_rules.LeaveCount(t);
        txtparc->setText(t.count);
    });
    // The value and the percentage share one rule, while the discount amount below has its own.
    // That way the rules know which of the linked figures was typed and which are to be worked out
    // from it.
    for (QLineEdit* box : {txtvlrtit, edPDesconto})
        connect(box, &QLineEdit::editingFinished, this, [this] {
            auto t = title();
            m_rules.LeaveValueOrPercent(t);
            showTitle(t);
        });
    connect(txtVlrdes, &QLineEdit::editingFinished, this, [this] {
        auto t = title();
        m_rules.LeaveDiscount(t);
        showTitle(t);
    });
    // This covers leaving the date by Tab or mouse, where a refused date gets the focus back.
    // Enter is handled in eventFilter().
    connect(TXTDTVENC, &QLineEdit::editingFinished, this, [this] {
        if (!m_rules.CheckFirstDue(finui::dateText(TXTDTVENC), serverToday(m_nucleo)))
            TXTDTVENC->setFocus();
    });
    // Choosing a customer replaces the account with the one the rules give for that customer, even
    // if another was chosen before.
    connect(cbcli, &QComboBox::activated, this, [this] { finui::setKey(cbConta, m_rules.CustomerAccount(finui::keyOf(cbcli))); });
    connect(edCheque, &QLineEdit::editingFinished, this, [this] {
        // The signal comes both on Enter and on losing focus. The focus test limits the warning to
        // Enter, so a user can still leave an empty box by Tab or mouse.
        if (edCheque->text().trimmed().isEmpty() && edCheque->hasFocus()) {
            prompts::warning(u"Você precisa informar o Número do Cheque"_s, finance::Caption());
            edCheque->setFocus();
        }
    });
    // These lists are watched for Esc, which eventFilter() uses to clear a choice.
    for (QComboBox* box : {cbemp, cbcli, cbcre, cbConta, cbCobrador})
        box->installEventFilter(this);
    // every box as wide as what it holds
    const auto fits = [](QWidget* box, const QString& widest) {
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest + u"WW"_s));
    };
    for (QLineEdit* date : {txtdtemissao, TXTDTVENC, edVenc})
        fits(date, u"00/00/0000"_s);
    for (QLineEdit* amount : {txtvlrtit, txtVlrdes, edComissao, txtvlrtot})
        fits(amount, u"999.999.999,99"_s);
    fits(edPDesconto, u"100,00"_s);
    fits(txtparc, u"999"_s);
    fits(txtnumtit, u"0000000000"_s);
    fits(txtNumLote, u"WWWWWWWWWW"_s);
    fits(edCheque, u"00000000000000000000"_s);
    for (QComboBox* list : {cbemp, cbcli, cbcre, cbConta, cbCobrador, cbcodope})
        fits(list, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s);
    formkeys::EnterMovesOn(this);
    // the whole window within a 1366 x 768 screen
    resize(std::min(std::max(sizeHint().width(), 760), 1366), std::min(sizeHint().height(), 740));
}

// Fills the lists from the rules' open queries: the key column first, then the text shown.
// OpenLists() has to run before it.
void Tfrmconreceber::fillLists()
{
    finui::fill(cbemp, m_rules.companies(), u"CODEMP"_s, u"NOMFAN"_s);
    finui::fill(cbcli, m_rules.customers(), u"codcli"_s, u"nomcli"_s);
    finui::fill(cbcre, m_rules.sellers(), u"Codfun"_s, u"Nomabv"_s);
    finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Nome"_s);
    finui::fill(cbCobrador, m_rules.collectors(), u"Codfun"_s, u"Nomabv"_s);
    finui::fill(cbcodope, m_rules.paymentForms(), u"Codope"_s, u"Nome"_s);
    finui::fill(cbBanco, m_rules.banks(), u"Codban"_s, u"Desban"_s);
}

// Fills the window when it is first shown. The lists come before the title, because setKey() can
// only pick an entry that is already there, and the number is read after Prepare(). The wait
// notice is closed before the focus is set.
void Tfrmconreceber::opened()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    m_rules.OpenLists();
    fillLists();
    showTitle(m_rules.Prepare());
    txtnumtit->setText(m_rules.proposedNumber());
    panels->setCurrentIndex(0);
    showInstalments();
    prompts::responder().closeWait();
    cbemp->setFocus();
}

// Takes a snapshot of the boxes as typed, with the texts not yet converted or checked; that is
// left to the rules. A new box has to be read here and, if the rules may change it, written in
// showTitle().
receivables::ReceivableEntry::Title Tfrmconreceber::title() const
{
    receivables::ReceivableEntry::Title t;
    t.company = finui::keyOf(cbemp);
    t.customer = finui::keyOf(cbcli);
    t.seller = finui::keyOf(cbcre);
    t.account = finui::keyOf(cbConta);
    t.collector = finui::keyOf(cbCobrador);
    t.paymentForm = finui::keyOf(cbcodope);
    t.bank = finui::keyOf(cbBanco);
    t.emission = finui::dateText(txtdtemissao);
    t.value = txtvlrtit->text();
    t.discount = txtVlrdes->text();
    t.discountPercent = edPDesconto->text();
    t.count = txtparc->text();
    t.commission = edComissao->text();
    t.net = txtvlrtot->text();
    t.note = txtObs->toPlainText();
    t.document = txtNumLote->text();
    t.firstDue = finui::dateText(TXTDTVENC);
    return t;
}

// Writes back what the rules may have changed. The bank and the note are read by title() but not
// written here, so they keep what the user entered. Setting the texts does not raise
// editingFinished, so the handlers that call this are not started again.
void Tfrmconreceber::showTitle(const receivables::ReceivableEntry::Title& t)
{
    finui::setKey(cbemp, t.company);
    finui::setKey(cbcli, t.customer);
    finui::setKey(cbcre, t.seller);
    finui::setKey(cbConta, t.account);
    finui::setKey(cbCobrador, t.collector);
    finui::setKey(cbcodope, t.paymentForm);
    const QList<std::pair<QLineEdit*, QString>> texts{{txtdtemissao, t.emission}, {txtvlrtit, t.value},    {txtVlrdes, t.discount},
                                                      {edPDesconto, t.discountPercent}, {txtparc, t.count}, {edComissao, t.commission},
                                                      {txtvlrtot, t.net},              {txtNumLote, t.document}, {TXTDTVENC, t.firstDue}};
    for (const auto& [box, text] : texts)
        box->setText(text);
}

// Rebuilds the grid from the stored instalments. Before the title is stored its key is not above
// zero, and the grid is emptied. A redraw discards unsaved cell text, which is why
// storeInstalmentRow() stores first and calls this afterwards.
void Tfrmconreceber::showInstalments()
{
    const QList<QSqlRecord> rows = m_rules.storedKeys().titleId > 0 ? m_finance.TitleInstalments(m_rules.storedKeys().titleId)
                                                                    : QList<QSqlRecord>();
    // the card grid or the cheque grid, after the payment form's kind
    const bool cheques = m_rules.chequeForm();
    const QStringList titles = InstalmentTitles(cheques);
    // Filling cells would raise itemChanged, and the handler would store each row and redraw the
    // grid, which fills the cells again. Blocking the signals for this method breaks that circle.
    const QSignalBlocker quiet(GridCartao);
    GridCartao->setColumnCount(int(titles.size()));
    GridCartao->setHorizontalHeaderLabels(titles);
    GridCartao->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& i = rows.at(r);
        int c = 0;
        // Puts a text in the next column and moves on, so the order of the calls is the order of
        // the columns. Columns 1 to 6, or 1 to 7 with cheques, can be typed in; the number, total,
        // paid amount and payment columns are locked.
        const auto put = [&](const QString& text, bool right = false, bool amount = false) {
            QTableWidgetItem* item = cell(text, right);
            if (c >= kFirstEditable && c <= LastEditable(cheques))
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            else
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setData(Qt::UserRole + 1, amount);
            GridCartao->setItem(r, c++, item);
        };
        put(i.value(u"NumParc"_s).toString());
        // The instalment's key travels hidden in the first cell. storeInstalmentRow() reads it
        // from there, so a row is stored by key and not by its place in the grid.
        GridCartao->item(r, 0)->setData(Qt::UserRole, i.value(u"idxcr1"_s).toInt());
        if (cheques)
            put(i.value(u"NumLote"_s).toString());
        put(finance::DateText(db::toDate(i.value(u"Venc"_s)), m_rules.monthFirst()));
        for (const char* column : {"Valor", "Juros", "JurosDia"})
            put(finance::AmountText(Money::fromDb(i.value(QString::fromLatin1(column)))), true, true);
        put(QString::number(i.value(u"DiasAtrazo"_s).toInt()), true);
        put(finance::AmountText(Money::fromDb(i.value(u"Protesto"_s))), true, true);
        for (const char* column : {"Vlrtot", "Vlrpag"})
            put(money(i.value(QString::fromLatin1(column))), true);
        put(finance::ShortDate(i.value(u"Dtapag"_s)));
        if (!cheques)
            put(i.value(u"Codpag"_s).toString());
    }
    // Once instalments exist, the count and the document follow them: with three stored the count
    // box shows 3, and the document is that of the first. With none, what was typed stays.
    if (!rows.isEmpty()) {
        txtparc->setText(QString::number(rows.size()));
        txtNumLote->setText(rows.first().value(u"NumLote"_s).toString());
    }
}

// Lets the rules react to the chosen form. When they refuse, the boxes and the page stay as they
// are.
void Tfrmconreceber::choosePaymentForm()
{
    auto t = title();
    if (!m_rules.ChoosePaymentForm(t))
        return;
    showTitle(t);
    panels->setCurrentIndex(m_rules.chequeForm() ? 1 : 0);
    // On the cheque page the due date is the one the rules propose; it is written in the
    // workstation's date order.
    if (m_rules.chequeForm())
        edVenc->setText(finance::DateText(m_rules.chequeDue(), m_rules.monthFirst()));
}

// Translates the field names used by the rules into boxes. The names have to match the text in an
// outcome's focus exactly; a field added to the rules needs its line here.
void Tfrmconreceber::focusOn(const QString& field)
{
    finui::focusField({{u"company"_s, cbemp},     {u"customer"_s, cbcli}, {u"paymentForm"_s, cbcodope},
                      {u"account"_s, cbConta},   {u"commission"_s, edComissao}, {u"net"_s, txtvlrtot},
                      {u"count"_s, txtparc},     {u"emission"_s, txtdtemissao}, {u"firstDue"_s, TXTDTVENC},
                      {u"chequeNumber"_s, edCheque}, {u"chequeDue"_s, edVenc}},
                      field);
}

void Tfrmconreceber::confirm()
{
    // The rules decide both whether the title is complete and what comes next. If the window stays
    // open, the focus goes to the field they name.
    const auto o = m_rules.Confirm(title());
    if (o.closes) {
        accept();
        return;
    }
    focusOn(o.focus);
}

// Stores one cheque and gets ready for the next, with the number cleared and the next due date
// proposed. Being stored and closing are separate answers: a cheque can be stored with the window
// left open for more, so the two are tested one after the other.
void Tfrmconreceber::keyCheque()
{
    const auto o = m_rules.KeyCheque(title(), edCheque->text(), finui::dateText(edVenc));
    if (o.stored) {
        showInstalments();
        // The title's number is now read from the stored keys and no longer from the number
        // proposed when the window opened.
        txtnumtit->setText(m_rules.storedKeys().titleNumber);
        edCheque->clear();
        edVenc->setText(finance::DateText(m_rules.chequeDue(), m_rules.monthFirst()));
    }
    if (o.closes) {
        accept();
        return;
    }
    focusOn(o.focus);
}

// Sends one grid row to the rules and shows the stored result. It is reached after a cell edit,
// through the queue, and by Enter on the grid.
void Tfrmconreceber::storeInstalmentRow(int row)
{
    // Enter with no current row gives -1, and a queued call can arrive after the grid has been
    // refilled with fewer rows. Both end here, as does a row with no first cell to give its key.
    if (row < 0 || row >= GridCartao->rowCount() || !GridCartao->item(row, 0))
        return;
    const bool cheques = m_rules.chequeForm();
    // One place is added for the cheque column. The value is thus read from column 2 in the card
    // grid and from column 3 in the cheque grid, and the fine from 6 or 7.
    const int o = cheques ? 1 : 0;
    const auto text = [&](int column) { return GridCartao->item(row, column) ? GridCartao->item(row, column)->text() : QString(); };
    receivables::ReceivableEntry::GridRow r;
    r.instalmentId = GridCartao->item(row, 0)->data(Qt::UserRole).toInt();
    // In the cheque grid column 1 is the cheque number. In the card grid it is the due date, so
    // the loop below puts the stored document there instead.
    r.cheque = text(1);
    if (!cheques) {
        // the card grid does not show the document: it stays as stored
        for (const QSqlRecord& i : m_finance.TitleInstalments(m_rules.storedKeys().titleId))
            if (i.value(u"idxcr1"_s).toInt() == r.instalmentId)
                r.cheque = i.value(u"NumLote"_s).toString();
    }
    r.due = text(1 + o);
    r.value = text(2 + o);
    r.monthlyRate = text(3 + o);
    r.dailyInterest = text(4 + o);
    r.daysLate = text(5 + o);
    r.fine = text(6 + o);
    m_rules.StoreGridRow(r);
    // The grid is read again from what is stored, so the row shows what the rules kept and the
    // totals as they now stand. The row is then made current again, at its first column.
    showInstalments();
    GridCartao->setCurrentCell(row, 0);
}

// Handles the keys that differ from the usual movement between boxes. Returning true ends the key
// here; without it Enter would also reach the box or the dialog and act a second time.
bool Tfrmconreceber::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == GridCartao && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // instalments are not deleted here
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
        // Enter on the grid itself stores the current row even if no cell was changed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            storeInstalmentRow(GridCartao->currentRow());
            return true;
        }
    }
    if (watched == edVenc && isEnter(e)) {
        keyCheque();
        return true;
    }
    if (watched == TXTDTVENC && isEnter(e)) {
        // With a good date the focus goes to the confirm button, so a second Enter saves. With a
        // refused one it stays in the box.
        if (m_rules.CheckFirstDue(finui::dateText(TXTDTVENC), serverToday(m_nucleo)))
            cmdsalvar->setFocus();
        return true;
    }
    // After the note, the next box depends on the form: the bank for cheques, the document for the
    // others.
    if (watched == txtObs && isEnter(e)) {
        (m_rules.chequeForm() ? static_cast<QWidget*>(cbBanco) : txtNumLote)->setFocus();
        return true;
    }
    if (isKey(e, Qt::Key_Escape)) {
        // Esc clears a list's choice; in a list with nothing chosen it
        // closes the window, as it does from the other boxes
        if (auto* box = qobject_cast<QComboBox*>(watched)) {
            if (finui::keyOf(box).isEmpty()) {
                reject();
                return true;
            }
            finui::setKey(box, QString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the instalment editor

TfrmParcelaReceber::TfrmParcelaReceber(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QWidget* parent)
    : FirstShowDialog(parent), m_rules(nucleo, finance, std::move(session))
{
    const bool us = nucleo.parametro().GetGeralPadraoConfigWin();
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmParcelaReceber"_s, receivables::InstalmentEditor::Heading());
    auto* form = new QFormLayout;
    edtTitulo = new QLineEdit;
    edtPrc = new QLineEdit;
    edtdtVenc = new QLineEdit;
    // The title, the instalment number and the due date are shown for reference. The due date is
    // changed by the extension window, not here.
    for (QLineEdit* box : {edtTitulo, edtPrc, edtdtVenc})
        box->setReadOnly(true);
    edtVlrtit = finui::amountBox(us);
    edtVlrJur = finui::amountBox(us);
    edtVlrJur->setReadOnly(true);
    edtVlrCar = finui::amountBox(us);
    edtVlrdes = finui::amountBox(us);
    cbConta = new QComboBox;
    cbCobrador = new QComboBox;
    cbCobrador->installEventFilter(this);
    mmoOBS = new QLineEdit;
    mmoOBS->setMaxLength(250);
    ckbTodasParcelas = new QCheckBox(u"Editar em todas as parcelas abertas"_s);
    ckbTodasParcelas->hide();
    form->addRow(u"Título"_s, edtTitulo);
    form->addRow(u"Prc."_s, edtPrc);
    form->addRow(u"Vencimeto"_s, edtdtVenc);
    form->addRow(u"Valor"_s, edtVlrtit);
    form->addRow(u"Juros"_s, edtVlrJur);
    form->addRow(u"Cartório"_s, edtVlrCar);
    form->addRow(u"Desconto"_s, edtVlrdes);
    {
        auto* account = new QHBoxLayout;
        account->addWidget(cbConta, 1);
        // The last argument runs when the account list needs renewing: it opens the lists again
        // and refills this box alone.
        cmdConta = finui::chartAccountButton(
            m_rules.finance(), cbConta,
            finui::opening(openScreen, 63),
            [this] {
                m_rules.OpenLists();
                finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Nome"_s);
            });
        account->addWidget(cmdConta);
        form->addRow(u"Conta"_s, account);
    }
    form->addRow(u"Cobrador"_s, cbCobrador);
    form->addRow(u"Observação"_s, mmoOBS);
    form->addRow(QString(), ckbTodasParcelas);
    layout->addLayout(form);
    cmdSalvar = button(u"&Salvar"_s);
    cmdFechar = button(u"&Fechar"_s);
    finui::addConfirmAndClose(this, layout, cmdSalvar, cmdFechar, [this] { save(); });
    formkeys::EnterMovesOn(this);
}

// Loads the lists, then the instalment that the caller placed in the finance module before making
// this window. The lists come first so that setKey() finds the account and the collector.
void TfrmParcelaReceber::opened()
{
    m_rules.OpenLists();
    finui::fill(cbConta, m_rules.accounts(), u"Codigo"_s, u"Nome"_s);
    finui::fill(cbCobrador, m_rules.collectors(), u"codfun"_s, u"nomfun"_s);
    const receivables::InstalmentEditor::Fields f = m_rules.Load();
    edtTitulo->setText(f.title);
    edtPrc->setText(f.instalment);
    edtdtVenc->setText(f.due);
    edtVlrtit->setText(f.value);
    edtVlrJur->setText(f.interest);
    edtVlrCar->setText(f.fine);
    edtVlrdes->setText(f.discount);
    finui::setKey(cbConta, f.account);
    finui::setKey(cbCobrador, f.collector);
    mmoOBS->setText(f.note);
    // An instalment the rules mark as not editable can still be viewed. Text boxes turn read-only,
    // which keeps their text easy to read and copy; the lists have no such mode and are disabled,
    // together with the account button.
    for (QLineEdit* box : {edtVlrtit, edtVlrCar, edtVlrdes})
        box->setReadOnly(!f.editable);
    for (QWidget* w : std::initializer_list<QWidget*>{cbConta, cmdConta, cbCobrador})
        w->setEnabled(f.editable);
    mmoOBS->setReadOnly(!f.editable);
}

void TfrmParcelaReceber::save()
{
    // Starts from freshly loaded fields and replaces those that have a box to type or choose in,
    // plus the interest shown. The title, the number and the due date thus go back as loaded. If
    // Save() refuses, the window stays open with the typed text.
    receivables::InstalmentEditor::Fields f = m_rules.Load();
    f.value = edtVlrtit->text();
    f.interest = edtVlrJur->text();
    f.fine = edtVlrCar->text();
    f.discount = edtVlrdes->text();
    f.account = finui::keyOf(cbConta);
    f.collector = finui::keyOf(cbCobrador);
    f.note = mmoOBS->text();
    if (m_rules.Save(f, ckbTodasParcelas->isChecked()))
        accept();
}

bool TfrmParcelaReceber::eventFilter(QObject* watched, QEvent* e)
{
    // Esc clears the collector and goes no further, so the window stays open even if the list was
    // already empty.
    if (watched == cbCobrador && isKey(e, Qt::Key_Escape)) {
        finui::setKey(cbCobrador, QString());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the due-date extension

TfrmProrrogarTitulo::TfrmProrrogarTitulo(const QDate& current, QWidget* parent)
    : PeriodDialog(u"frmProrrogarTitulo"_s, u"PRORROGAÇÃO\nDE TÍTULOS"_s, u"Venc.Atual"_s, finui::dateBox(), u"Novo Venc."_s, finui::dateBox(),
                   parent)
{
    // The first box shows the present due date and is disabled, so only the new date can be typed.
    edMI->setText(current.toString(u"dd/MM/yyyy"_s));
    edMI->setEnabled(false);
    // The button is enabled once the new date has been left, whatever was typed there. Whether it
    // is a real date is checked by command() after the window closes.
    connect(edMF, &QLineEdit::editingFinished, this, [this] { btnSalvar->setEnabled(true); });
    edMF->setFocus();
}

QString TfrmProrrogarTitulo::newDateText() const { return finui::dateText(edMF); }

// ====================================================================== the filter

TfrmFiltroContasReceber::TfrmFiltroContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent)
    : TfrmFiltroContasReceber(nucleo, finance, ReceivablesListState::instance(), parent)
{
}

// Builds the filter, fills it from the rules' starting values, and only then connects the
// handlers. The list state is passed in here; the shorter constructor hands over the shared
// instance.
TfrmFiltroContasReceber::TfrmFiltroContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state, QWidget* parent)
    : FilterWindow(m_rules, parent), m_rules(nucleo, finance, state)
{
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmFiltroContasReceber"_s, receivables::ReceivablesFilter::Heading());
    // Makes the tick boxes and stores them through the addresses given. It has to run before
    // ticks(), groups() or a connect, which use those members.
    layout->addWidget(finui::tickGroup(
        {{&ckVenc, u"DT. VENC."_s},    {&ckEmis, u"DT.EMIS."_s},      {&ckPag, u"DT.PAG."_s},          {&ckAberto, u"EM ABERTO"_s},
         {&ckRecebidas, u"RECEBIDAS"_s}, {&ckTpPag, u"TP. PAG"_s},      {&ckCliente, u"CLIENTE"_s},      {&ckEmpresa, u"EMPRESA"_s},
         {&ckVendedor, u"VENDEDOR"_s},  {&ckCobrador, u"COBRADOR"_s},  {&ckDocumento, u"DOCUMENTO"_s},  {&ckConta, u"CONTA"_s}},
        6));
    auto group = [&](const QString& caption, std::initializer_list<std::pair<QString, QWidget*>> widgets) {
        return finui::addGroup(layout, caption, widgets);
    };
    edVencimento1 = finui::dateBox();
    edVencimento2 = finui::dateBox();
    grpPeriodo = group(u"PERÍODO"_s, {{QString(), edVencimento1}, {QString(), edVencimento2}});
    edOperacao = finui::upperBox(60);
    grpTpPag = group(u"TIPO DO PAGAMENTO"_s, {{QString(), edOperacao}});
    edtCodCliente = finui::upperBox(10);
    edtDocCliente = finui::upperBox(18);
    edCliente = finui::upperBox(100);
    grpCliente = group(u"CLIENTE"_s, {{u"Código"_s, edtCodCliente}, {u"CPF/CNPJ"_s, edtDocCliente}, {u"Nome"_s, edCliente}});
    cmbEmpresa = new QComboBox;
    grpEmpresa = group(u"EMPRESA"_s, {{QString(), cmbEmpresa}});
    edVendedor = finui::upperBox(50);
    grpVendedor = group(u"VENDEDOR"_s, {{QString(), edVendedor}});
    edtCobrador = finui::upperBox(50);
    grpCobrador = group(u"COBRADOR"_s, {{QString(), edtCobrador}});
    edDocumento = finui::upperBox(100);
    grpDocumento = group(u"DOCUMENTO"_s, {{QString(), edDocumento}});
    cbConta1 = new QComboBox;
    cbConta2 = new QComboBox;
    grpConta = group(u"CONTAS (INTERVALO)"_s, {{QString(), cbConta1}, {QString(), cbConta2}});
    btnOK = button(u"&OK"_s);
    btnCancelar = button(u"&CANCELAR"_s);
    finui::addConfirmAndClose(this, layout, btnOK, btnCancelar, [this] { ok(); });

    m_rules.OpenLists();
    finui::fill(cmbEmpresa, m_rules.companies(), u"Codemp"_s, u"Empresa"_s);
    finui::fill(cbConta1, m_rules.accounts(), u"Conta"_s, u"Descricao"_s);
    finui::fill(cbConta2, m_rules.accounts(), u"Conta"_s, u"Descricao"_s);
    receivables::ReceivablesFilter::Boxes b;
    receivables::ReceivablesFilter::Values v;
    // The starting ticks and values are taken after the lists are filled, as the company and the
    // accounts are then chosen by key.
    m_rules.Initial(b, v);
    finui::showTicks(ticks(b));
    edVencimento1->setText(v.periodStart);
    edVencimento2->setText(v.periodEnd);
    edOperacao->setText(v.paymentForm);
    edtCodCliente->setText(v.customerCode);
    edtDocCliente->setText(v.customerDocument);
    edCliente->setText(v.customerName);
    finui::setKey(cmbEmpresa, v.company);
    edVendedor->setText(v.seller);
    edtCobrador->setText(v.collector);
    edDocumento->setText(v.document);
    finui::setKey(cbConta1, v.accountFrom);
    finui::setKey(cbConta2, v.accountTo);
    // No handler is connected yet, so setting the ticks has not enabled or disabled the groups.
    // This call does it for the starting state.
    enableGroups();

    // The connections start here on purpose. Had they been made before the ticks were set, each
    // change would have run its handler and replaced the starting values just loaded, for example
    // by clearing the seller.
    watchDates({ckVenc, ckEmis, ckPag}, edVencimento1, edVencimento2);
    // Ticking brings back the customer last held in the list state; unticking blanks the three
    // boxes without changing that state here. The company and the payment form work in the same
    // way.
    connect(ckCliente, &QCheckBox::toggled, this, [this](bool on) {
        const ReceivablesListState& s = ReceivablesListState::instance();
        edtCodCliente->setText(on ? s.CustomerCode : QString());
        edtDocCliente->setText(on ? s.CustomerDocument : QString());
        edCliente->setText(on ? s.CustomerName : QString());
        enableGroups();
    });
    connect(ckEmpresa, &QCheckBox::toggled, this, [this](bool on) {
        finui::setKey(cmbEmpresa, on ? ReceivablesListState::instance().CompanyCode : QString());
        enableGroups();
    });
    connect(ckTpPag, &QCheckBox::toggled, this, [this](bool on) {
        edOperacao->setText(on ? ReceivablesListState::instance().PaymentFormText : QString());
        enableGroups();
    });
    // The seller and the collector are cleared on both changes, so ticking them starts from an
    // empty box and not from the stored text.
    for (auto [box, edit] : {std::pair{ckVendedor, edVendedor}, {ckCobrador, edtCobrador}})
        connect(box, &QCheckBox::toggled, this, [this, edit](bool) {
            edit->clear();
            enableGroups();
        });
    connect(ckDocumento, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            edDocumento->setText(ReceivablesListState::instance().DocumentNumber);
        } else {
            // Unticking the document also tells the rules, besides clearing the box.
            m_rules.DocumentUnticked();
            edDocumento->clear();
        }
        enableGroups();
    });
    connect(ckConta, &QCheckBox::toggled, this, [this](bool on) {
        // The rules are told first, since the lists are then set from the state in both cases and
        // have to show what is in it after the unticking.
        if (!on)
            m_rules.AccountUnticked();
        finui::setKey(cbConta1, ReceivablesListState::instance().AccountFrom);
        finui::setKey(cbConta2, ReceivablesListState::instance().AccountTo);
        enableGroups();
    });
    for (QLineEdit* box : {edVencimento1, edVencimento2})
        finui::checkOnLeaving(box, [this](const QString& text) { return m_rules.CheckPeriodText(text); });
    formkeys::EnterMovesOn(this);
}

// Pairs each tick with its flag in the given boxes. The same table serves showTicks() when the
// window is built and readTicks() in ok(), so a tick left out would be neither shown nor applied.
// The pointers lead into b, which has to outlive the result.
QList<std::pair<QCheckBox*, bool*>> TfrmFiltroContasReceber::ticks(receivables::ReceivablesFilter::Boxes& b) const
{
    return {{ckVenc, &b.dueDate},       {ckEmis, &b.emissionDate}, {ckPag, &b.paymentDate},
            {ckAberto, &b.open},        {ckRecebidas, &b.settled}, {ckTpPag, &b.paymentForm},
            {ckCliente, &b.customer},   {ckEmpresa, &b.company},   {ckVendedor, &b.seller},
            {ckCobrador, &b.collector}, {ckDocumento, &b.document}, {ckConta, &b.account}};
}

// Pairs the groups that depend on a single tick. The period is missing because three ticks share
// it; enableGroups() deals with it.
QList<std::pair<QGroupBox*, QCheckBox*>> TfrmFiltroContasReceber::groups() const
{
    return {{grpTpPag, ckTpPag},       {grpCliente, ckCliente},   {grpEmpresa, ckEmpresa}, {grpVendedor, ckVendedor},
            {grpCobrador, ckCobrador}, {grpDocumento, ckDocumento}, {grpConta, ckConta}};
}

// the period group follows the date ticks with the others
void TfrmFiltroContasReceber::enableGroups()
{
    // One of the three date ticks is enough to open the period, and it closes when the last is
    // removed.
    grpPeriodo->setEnabled(ckVenc->isChecked() || ckEmis->isChecked() || ckPag->isChecked());
    FilterWindow::enableGroups();
}

// Gives the period of the list state as text in the workstation's date order, so it can go
// straight into the date boxes.
std::pair<QString, QString> TfrmFiltroContasReceber::storedPeriod() const
{
    const ReceivablesListState& s = ReceivablesListState::instance();
    return {finance::DateText(s.PeriodStart, m_rules.monthFirst()), finance::DateText(s.PeriodEnd, m_rules.monthFirst())};
}

// Hands over the ticks and the values together, including boxes whose tick is off; Apply() sorts
// out what counts. The window stays open when it refuses.
void TfrmFiltroContasReceber::ok()
{
    receivables::ReceivablesFilter::Boxes b;
    finui::readTicks(ticks(b));
    receivables::ReceivablesFilter::Values v;
    v.periodStart = finui::dateText(edVencimento1);
    v.periodEnd = finui::dateText(edVencimento2);
    v.paymentForm = edOperacao->text();
    v.customerCode = edtCodCliente->text();
    v.customerDocument = edtDocCliente->text();
    v.customerName = edCliente->text();
    v.company = finui::keyOf(cmbEmpresa);
    v.seller = edVendedor->text();
    v.collector = edtCobrador->text();
    v.document = edDocumento->text();
    v.accountFrom = finui::keyOf(cbConta1);
    v.accountTo = finui::keyOf(cbConta2);
    if (m_rules.Apply(b, v))
        accept();
}

// ====================================================================== the search

TfrmPesquisaContasReceber::TfrmPesquisaContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, int kind, receivables::ReceivablesList& list,
                                                     QWidget* parent)
    : QDialog(parent), m_rules(nucleo, finance, kind), m_list(list)
{
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmPesquisaContasReceber"_s, receivables::ReceivablesSearch::Heading());
    edTitulo = finui::upperBox(100);
    edVencimento = finui::dateBox();
    edCliente = finui::upperBox(100);
    finui::captionedBoxes(layout, {{u"Título"_s, edTitulo}, {u"Vencimento"_s, edVencimento}, {u"Cliente"_s, edCliente}}, this);
    grdPesquisa = readOnlyGrid({u"TÍTULO"_s, u"CLIENTE"_s, u"VENC."_s, u"VALOR"_s, u"BANCO"_s, u"DT.PAG."_s});
    // The grid is watched so that eventFilter() can offer its keys to choiceKeys(), which makes
    // the choice.
    grdPesquisa->installEventFilter(this);
    layout->addWidget(grdPesquisa, 1);
    resize(760, 420);
}

// Leads Enter through the window: title, due date, customer, then the search, with the focus
// ending in the grid. The search therefore runs only from the customer box.
bool TfrmPesquisaContasReceber::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edVencimento && isEnter(e)) {
        // A refused date keeps the focus and is selected, so typing replaces it.
        if (m_rules.CheckDueDate(finui::dateText(edVencimento)))
            edCliente->setFocus();
        else
            edVencimento->selectAll();
        return true;
    }
    if (watched == edTitulo && isEnter(e)) {
        edVencimento->setFocus();
        return true;
    }
    if (watched == edCliente && isEnter(e)) {
        m_rules.Search(edTitulo->text(), finui::dateText(edVencimento), edCliente->text());
        const QList<QSqlRecord>& rows = m_rules.rows();
        finui::fillGrid(grdPesquisa, rows,
                        {{u"Numlote"_s}, {u"nomcli"_s}, {u"venc"_s, finui::Cell::Date}, {u"valor"_s, finui::Cell::Money}, {u"Desban"_s},
                         {u"dtapag"_s, finui::Cell::Date}});
        // The first hit is made current, so the choice keys have a row to act on straight away.
        // With no hits the grid still gets the focus, but no row is current.
        if (!rows.isEmpty())
            grdPesquisa->setCurrentCell(0, 0);
        grdPesquisa->setFocus();
        return true;
    }
    // The choice is made on the list that opened the search, by the row's position in the latest
    // result. The callback's answer tells choiceKeys() whether the choice was accepted.
    if (finui::choiceKeys(this, grdPesquisa, watched, e, [this](int row) { return m_rules.Choose(row, m_list); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== the instalment receipt

TfrmPagarTitulo::TfrmPagarTitulo(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows, int mode,
                                 QWidget* parent)
    : SettlementWindow(nucleo, parent), m_rules(nucleo, finance, std::move(session), std::move(rows), mode)
{
    const bool us = nucleo.parametro().GetGeralPadraoConfigWin();
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmPagarTitulo"_s, receivables::InstalmentSettlement::Heading());
    grdVenc = readOnlyGrid({u"Doc."_s, u"Venc."_s, u"Dias"_s, u"Valor"_s, u"Juros"_s, u"Protesto"_s, u"Desconto"_s, u"Vlr Aberto"_s,
                            u"Vlr Pago"_s});
    grdVenc->setMaximumHeight(150);
    layout->addWidget(grdVenc);
    auto* grid = new QGridLayout;
    eddtPag = finui::dateBox();
    // The payment date is shown but not typed; opened() takes it from the rules.
    eddtPag->setReadOnly(true);
    edTxJurosMes = finui::amountBox(us);
    edtVlrJurosTotal = finui::amountBox(us);
    edtVlrJurosTotal->setReadOnly(true);
    edVlrCartorio = finui::amountBox(us);
    edVlrDesconto = finui::amountBox(us);
    cmbPagto = new QComboBox;
    edtDoc1 = finui::upperBox(10);
    edVlrPago = finui::amountBox(us);
    edObs = finui::upperBox(150);
    lblVlrOriginal1 = new QLabel;
    lblVlrOriginal = new QLabel;
    lblVlrTotal = new QLabel;
    lblVlrDiferenca = new QLabel;
    const QList<std::pair<QString, QWidget*>> cells{
        {u"DATA"_s, eddtPag},           {u"MÊS(%)"_s, edTxJurosMes},   {u"ORIGINAL"_s, lblVlrOriginal1},  {u"ABERTO"_s, lblVlrOriginal},
        {u"JUROS"_s, edtVlrJurosTotal}, {u"CARTÓRIO"_s, edVlrCartorio}, {u"DESCONTO(R$)"_s, edVlrDesconto}, {u"FINAL"_s, lblVlrTotal},
        {u"PAGAMENTO"_s, cmbPagto},     {u"DOCUMENTO"_s, edtDoc1},     {u"VALOR PAGO"_s, edVlrPago},      {u"OBSERVAÇÃO"_s, edObs},
        {u"SALDO:"_s, lblVlrDiferenca}};
    finui::labelledCells(grid, cells, 2);
    layout->addLayout(grid);
    addOkCancel(layout);
    // The rules call this when they need someone's permission for the receipt, so they do not
    // depend on a window themselves.
    m_rules.requestAuthorisation = [] { return RequestAccessPermission(2, 6, u"GeralClienteRegistarRecebimento"_s); };

    // The rate, the fine and the discount work alike: the text goes to the rules, which work out
    // the figures, and showValues() rewrites them all. Changing one box can therefore change the
    // totals beside it.
    connect(edTxJurosMes, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveRate(edTxJurosMes->text());
        showValues();
    });
    connect(edVlrCartorio, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveFine(edVlrCartorio->text());
        showValues();
    });
    connect(edVlrDesconto, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveDiscount(edVlrDesconto->text());
        showValues();
    });
    // every leaving of the box with a card or debit form notes the customer
    finui::onLeaving(cmbPagto, cmdcancel, [this] {
        // The note is passed in a local copy that the rules may add to, and then written back.
        // Text already typed by the user goes in with it.
        QString note = edObs->text();
        m_rules.LeavePaymentForm(finui::keyOf(cmbPagto), note);
        edObs->setText(note);
        return true;
    });
    finui::onEntering(edVlrPago, [this] { return m_rules.EnterReceived(); });
    connect(edVlrPago, &QLineEdit::editingFinished, this, [this] {
        m_rules.LeaveReceived(edVlrPago->text());
        // Whether OK can be pressed is asked again each time the received amount is left, because
        // that amount is part of the decision.
        cmdok->setEnabled(m_rules.okEnabled());
        showValues();
    });
    formkeys::EnterMovesOn(this);
}

// Starts the receipt on the server's date, so a wrong clock on the workstation does not affect the
// interest. Open() runs first, since the forms, the rows, the rate and the date below are read
// from the rules.
void TfrmPagarTitulo::opened()
{
    m_rules.Open(serverToday(m_nucleo));
    finui::fill(cmbPagto, m_rules.paymentForms(), u"Codope"_s, u"Descricao"_s, false);
    finui::setKey(cmbPagto, u"001"_s);
    const QList<QSqlRecord>& rows = m_rules.rows();
    grdVenc->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        grdVenc->setItem(r, 0, cell(row.value(u"NumLote"_s).toString()));
        grdVenc->setItem(r, 1, cell(finance::ShortDate(row.value(u"venc"_s))));
        grdVenc->setItem(r, 2, cell(row.value(u"Dias"_s).toString(), true));
        // The six amounts fill columns 3 to 8 in this order: "Valor" goes to 3 + 0 and "Vlrpag" to
        // 3 + 5. The order has to follow the titles given when the grid was made.
        const QStringList amounts{u"Valor"_s, u"TotJuros"_s, u"Protesto"_s, u"Desconto"_s, u"saldo"_s, u"Vlrpag"_s};
        for (int c = 0; c < amounts.size(); ++c)
            grdVenc->setItem(r, 3 + c, cell(money(row.value(amounts.at(c))), true));
    }
    // The monthly rate can be typed only where the rules allow it; the total interest is read-only
    // in either case.
    edTxJurosMes->setReadOnly(!m_rules.rateEditable());
    eddtPag->setText(finance::DateText(m_rules.paymentDate(), m_nucleo.parametro().GetGeralPadraoConfigWin()));
    showValues();
    eddtPag->setFocus();
}

// Writes the rules' figures over the boxes, so after each change the window shows what was
// accepted and not merely what was typed.
void TfrmPagarTitulo::showValues()
{
    finui::showAmounts({{edTxJurosMes, m_rules.rate()},
                        {edtVlrJurosTotal, m_rules.interest()},
                        {edVlrCartorio, m_rules.fine()},
                        {edVlrDesconto, m_rules.discount()},
                        {edVlrPago, m_rules.received()}});
    finui::showTotals({{lblVlrOriginal1, m_rules.face()},
                       {lblVlrOriginal, m_rules.open()},
                       {lblVlrTotal, m_rules.finalAmount()},
                       {lblVlrDiferenca, m_rules.remaining()}});
}

void TfrmPagarTitulo::ok()
{
    // The button is off while the receipt is confirmed, so a second press cannot book it twice. It
    // comes back only when the confirmation is refused; after a success the window closes.
    cmdok->setEnabled(false);
    if (m_rules.Confirm(finui::keyOf(cmbPagto), edtDoc1->text(), edObs->text()))
        accept();
    else
        cmdok->setEnabled(true);
}

// ====================================================================== a customer's open instalments

TfrmInfVencCliente::TfrmInfVencCliente(TNucleo& nucleo, finance::Session session, const QString& customer, QWidget* parent)
    : FirstShowDialog(parent), m_nucleo(nucleo), m_session(session), m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_rules(std::make_unique<receivables::CustomerOpenInstalments>(nucleo, *m_finance, session, customer))
{
    // The window has a finance module of its own, which its rules use, so it can be opened from a
    // customer screen without the receivables list.
    setObjectName(u"frmInfVencCliente"_s);
    setWindowTitle(finance::Caption());
    resize(1100, 600);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(receivables::CustomerOpenInstalments::Heading()));
    ckCrediario = new QCheckBox(u"SOMENTE VENDAS NO CREDIÁRIO"_s);
    layout->addWidget(ckCrediario);
    grdVenc = new finui::SelectionGrid;
    const QStringList titles{u"Local"_s,     u"Doc."_s,  u"Operac."_s,  u"Pcl."_s,       u"Venc."_s,           u"Dias"_s,
                             u"Valor"_s,     u"Juros"_s, u"Desconto"_s, u"Protesto"_s,   u"Vlr Pago"_s,        u"Vlr Aberto"_s,
                             u"Juros Vlr Aberto"_s, u"Total Aberto"_s};
    grdVenc->setColumnCount(int(titles.size()));
    grdVenc->setHorizontalHeaderLabels(titles);
    grdVenc->installEventFilter(this);
    // Moving to another row shows the items of that instalment. The signal carries more arguments,
    // of which only the new row is used.
    connect(grdVenc, &QTableWidget::currentCellChanged, this, [this](int row) { showItems(row); });
    layout->addWidget(grdVenc, 2);
    GridItens = readOnlyGrid({u"Item"_s, u"E/S"_s, u"Codigo"_s, u"Cod.Barras"_s, u"Produto"_s, u"Qtd."_s, u"Und."_s, u"Preço"_s, u"Desc."_s,
                              u"Total"_s});
    layout->addWidget(GridItens, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(u"ESC - Fechar   F3 - Imprimir   F8 - Baixar"_s), 1);
    lblTotal = new QLabel;
    lblMedia = new QLabel;
    foot->addWidget(lblTotal);
    foot->addWidget(lblMedia);
    layout->addLayout(foot);
    // The same permission as in the receipt window is asked for here, but for the check the rules
    // make before that window opens.
    m_rules->requestAuthorisation = [] { return RequestAccessPermission(2, 6, u"GeralClienteRegistarRecebimento"_s); };
    connect(ckCrediario, &QCheckBox::toggled, this, &TfrmInfVencCliente::refresh);
}

TfrmInfVencCliente::~TfrmInfVencCliente() = default;

void TfrmInfVencCliente::opened()
{
    refresh();
}

// Loads the instalments again and redraws them with the totals. It runs on opening, when the
// credit sales tick changes, and after a settlement.
void TfrmInfVencCliente::refresh()
{
    m_rules->Refresh(ckCrediario->isChecked());
    const QList<QSqlRecord>& rows = m_rules->rows().rows;
    // While the grid is rebuilt its row changes are not reported, so the items are not queried for
    // half-filled rows. That is also why showItems() is called by hand at the end.
    const QSignalBlocker block(grdVenc);
    // Marked rows are kept by position, and the positions change with the new rows. Left in place,
    // the old marks could send other instalments to the settlement.
    grdVenc->clearOrder();
    grdVenc->setRowCount(int(rows.size()));
    const QDate now = serverToday(m_nucleo);
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const QColor colour = receivables::CustomerOpenInstalments::Overdue(row, now) ? QColor(Qt::red) : QColor(Qt::black);
        // The number beside each field picks its form: 0 is plain text, 1 a short date and 2 an
        // amount set to the right. The order matches the fourteen titles.
        const QList<std::pair<QString, int>> cols{{u"CodLoj"_s, 0},   {u"NumLote"_s, 0},   {u"DESCRI"_s, 0},      {u"Numparc"_s, 0},
                                                  {u"venc"_s, 1},     {u"Dias"_s, 0},      {u"Valor"_s, 2},       {u"TotJuros"_s, 2},
                                                  {u"Desconto"_s, 2}, {u"Protesto"_s, 2},  {u"Vlrpag"_s, 2},      {u"saldo"_s, 2},
                                                  {u"JurosAberto"_s, 2}, {u"TotalAberto"_s, 2}};
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = row.value(cols.at(c).first);
            QTableWidgetItem* item = cols.at(c).second == 1   ? cell(finance::ShortDate(v))
                                     : cols.at(c).second == 2 ? cell(money(v), true)
                                                              : cell(v.toString());
            item->setForeground(colour);
            grdVenc->setItem(r, c, item);
        }
    }
    lblTotal->setText(receivables::CustomerOpenInstalments::FooterTotal(m_rules->total()));
    lblMedia->setText(receivables::CustomerOpenInstalments::FooterAverage(m_rules->average()));
    // NoUpdate moves the current cell to the first row without selecting it. A refresh thus puts
    // no row into the selection that F8 would settle.
    if (!rows.isEmpty())
        grdVenc->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    // With no rows -1 is passed, and the item grid takes the size of whatever the rules return for
    // it.
    showItems(rows.isEmpty() ? -1 : 0);
}

// Shows the goods behind one instalment. The row is the position in the list last loaded by
// refresh(), so the two grids have to be filled from the same load.
void TfrmInfVencCliente::showItems(int row)
{
    const QList<QSqlRecord> items = m_rules->Items(row);
    GridItens->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const QSqlRecord& i = items.at(r);
        GridItens->setItem(r, 0, cell(Money::fromDb(i.value(u"itens"_s)).format(u"0")));
        GridItens->setItem(r, 1, cell(i.value(u"entsai"_s).toString()));
        GridItens->setItem(r, 2, cell(i.value(u"codprd"_s).toString()));
        GridItens->setItem(r, 3, cell(i.value(u"codigopadrao"_s).toString()));
        GridItens->setItem(r, 4, cell(i.value(u"desprd"_s).toString()));
        GridItens->setItem(r, 5, cell(Money::fromDb(i.value(u"qtdped"_s)).format(u"###,###,##0.###"), true));
        GridItens->setItem(r, 6, cell(i.value(u"undped"_s).toString()));
        GridItens->setItem(r, 7, cell(money(i.value(u"prcven"_s)), true));
        GridItens->setItem(r, 8, cell(money(i.value(u"descitem"_s)), true));
        GridItens->setItem(r, 9, cell(money(i.value(u"precototal"_s)), true));
    }
}

// Prints the list on the roll or previews it on A4. The choice is a shared object: it is filled
// with the configured kind and copies, the setup window can change it, and it is read again
// afterwards. Kinds other than 1 and 3 print nothing.
void TfrmInfVencCliente::print()
{
    PrintChoice& choice = PrintChoice::instance();
    choice.kind = m_nucleo.parametro().GetCheckoutTipoImpressao();
    choice.copies = m_nucleo.parametro().GetCopiasCupom();
    prompts::responder().showWait(u"Aguarde..."_s);
    pickers::ShowPrintSetup(m_nucleo, this);
    prompts::responder().closeWait();
    if (choice.kind == 1) {
        const report::Layout l = m_rules->DueDateList40();
        try {
            // At least one copy is printed: 0 copies gives one pass, 3 gives three. The try
            // encloses the loop, so a failing printer is reported once and the remaining copies
            // are dropped.
            for (int c = 0; c < std::max(1, choice.copies); ++c)
                docoutput::PrintRoll(report::Composite({&l}));
        } catch (const std::exception& e) {
            docoutput::ReportFailure(e);
        }
    } else if (choice.kind == 3) {
        const report::Layout l = m_rules->DueDateListA4(QDateTime::currentDateTime());
        docoutput::PreviewSheets(l.render(), choice.copies);
    }
}

void TfrmInfVencCliente::command(int key)
{
    switch (key) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F3: print(); return;
    case Qt::Key_F8: {
        const QList<int> selected = grdVenc->selectionOrder();
        // The rules judge the chosen rows before anything is opened, and a refusal leaves the list
        // and its marks unchanged.
        if (!m_rules->SettleAllowed(selected))
            return;
        // The mode is set in the shared context before the window is made, as the constructor call
        // below reads it from there. It stays at 2 after the window closes.
        settlement::Context::instance().mode = 2;
        {
            TfrmPagarTitulo d(m_nucleo, *m_finance, m_session, m_rules->SettlementRows(selected), settlement::Context::instance().mode, this);
            finui::show(d);
        }
        // The list is loaded again whether or not the receipt was confirmed. The window is already
        // destroyed by then, as its block has ended.
        refresh();
        return;
    }
    default: return;
    }
}

// Takes the three command keys while the grid has the focus, before the grid or the dialog can act
// on them. Returning true keeps Esc from being handled a second time.
bool TfrmInfVencCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdVenc && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F3 || key == Qt::Key_F8) {
            command(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

namespace finui {

// Gives the customer screens two functions that open these windows, so those screens need not know
// the window classes. It has to run before they are used. The core object is captured by reference
// and has to outlive both functions.
void InstallCustomerFinanceOpeners(TNucleo& nucleo, std::function<finance::Session()> session)
{
    customerui::purchaseHistoryOpener() = [&nucleo](const QString& customer, const QString& plate, QWidget* parent) {
        TfrmInfCompraValCliente w(nucleo, customer, plate, parent);
        show(w);
    };
    // The session is handed over as a function and called on each opening, so the window gets the
    // session of that moment and not the one at installation.
    customerui::dueInstalmentsOpener() = [&nucleo, session = std::move(session)](const QString& customer, QWidget* parent) {
        TfrmInfVencCliente w(nucleo, session(), customer, parent);
        show(w);
    };
}

} // namespace finui
