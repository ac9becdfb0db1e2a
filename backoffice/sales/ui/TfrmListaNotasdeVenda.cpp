/*
 * Runs the sale-notes window: apart from Escape, each key bound in the constructor calls a method
 * here that opens a dialog or starts an operation and, where data may have changed, refreshes the
 * grid. The rows, the current row and the filter state live in m_rules, and m_operations works on
 * that same object, so both see one current note. Methods that open a window on a note first copy
 * its record. Calls that must come back to the same note store its key before the reload, because
 * a reload replaces the rows.
 */
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Caption, record field, cell kind and number format of the grid's columns. The field names must
// match those of the records in m_rules.rows(); "Numnfi", shown as Pedido, is also the number
// EditNote passes on.
const QList<NoteListWindow::Column> kColumns{{"Pedido", "Numnfi"},
                                             {"Data", "Dtanfi", NoteListWindow::Cell::Date},
                                             {"CFOP", "Codope"},
                                             {"Emitente", "Empresa"},
                                             {"Destinatário", "Cliente"},
                                             {"Valor", "Vlrnfi", NoteListWindow::Cell::Amount, u"###,###,##0.00"},
                                             {"CANC.", "Cancelado", NoteListWindow::Cell::Cancelled},
                                             {"CONF.", "Cupom", NoteListWindow::Cell::Confirmed}};

} // namespace

// m_operations keeps working on m_rules, so m_rules has to stay declared before it in the class:
// members are built in declaration order.
TfrmListaNotasdeVenda::TfrmListaNotasdeVenda(TNucleo& nucleo, const QString& user, QWidget* parent)
    : NoteListWindow(nucleo, u"frmListaNotasdeVenda"_s, salenotes::SaleNotesList::Caption(), salenotes::SaleNotesList::Title(), kColumns,
                     salenotes::SaleNotesList::HelpLines(), QString(), parent),
      m_user(user), m_rules(nucleo),
      m_operations(nucleo, m_rules, login::session().systemName, user, login::session().profileCode)
{
    grdNotas = grid();
    lblHint1 = hint(0);
    lblHint2 = hint(1);
    salenotes::NoteOperations::Hooks& hooks = m_operations.hooks();
    // Only the right's name comes from the operation; the two numbers are the same for all rights
    // asked from this window.
    hooks.askPermission = [](const QString& right) { return RequestAccessPermission(2, 7, right); };
    hooks.askReason = [this] { return notedialogs::AskCancellationReason(this); };
    // The origin is shared state that is set before the form opens, as in ShowPayments. The
    // amounts go by position: table value, surcharge, discount.
    hooks.openPaymentForm = [this](const QSqlRecord& note) {
        notepayments::PaymentScreenOrigin() = notepayments::Origin::SaleNotesList;
        notedialogs::ShowPaymentFormOnNote(this, m_nucleo,
                                           {salenotes::NumberOf(note), salenotes::StoreOf(note), salenotes::DateOf(note),
                                            salenotes::MoneyOf(note, u"Vlrtab"_s), salenotes::MoneyOf(note, u"Acrescimo"_s),
                                            salenotes::MoneyOf(note, u"Descon"_s)},
                                           note.value(u"Codcli"_s).toString(), Money());
    };
    // openScreen is read when the hook runs, not when it is installed, so a function assigned
    // after construction still reaches the dialog.
    hooks.openAgreementAdjustment = [this](const QSqlRecord& note) {
        TfrmAjustarNotadeVenda dialog(m_nucleo, note, this);
        dialog.openScreen = openScreen;
        pickers::shower()(dialog);
    };
    setKeys({{Qt::Key_Insert, [this] { InsertNote(); }}, {Qt::Key_F2, [this] { EditNote(); }}, {Qt::Key_F3, [this] { PrintList(); }},
             {Qt::Key_F5, [this] { SearchNotes(); }}, {Qt::Key_F6, [this] { FilterNotes(); }}, {Qt::Key_F4, [this] { ConfirmNote(); }},
             {Qt::Key_Delete, [this] { CancelNote(); }}, {Qt::Key_F7, [this] { ShowPayments(); }}, {Qt::Key_F8, [this] { ReprintNote(); }},
             {Qt::Key_F9, [this] { DeliveryPlace(); }}, {Qt::Key_F10, [this] { ReverseNote(); }},
             {Qt::Key_F11, [this] { AdjustAgreement(); }}, {Qt::Key_Escape, [this] { close(); }}});
}

// The key must be stored before Reload, while the current row is still the one the user was on.
void TfrmListaNotasdeVenda::reloadOnCurrent()
{
    m_rules.KeepCurrentKey();
    Reload();
}

void TfrmListaNotasdeVenda::InsertNote()
{
    if (!openSaleNote) {
        prompts::warning(u"A tela de nota de venda não está disponível neste programa."_s);
        return;
    }
    // back on the note that was last before the new one
    m_rules.KeepLastRowKey();
    // A new note has no source row, hence mode 0 and an empty record. Plain Reload follows, since
    // reloadOnCurrent would replace the key stored just above.
    openSaleNote(this, 0, QSqlRecord());
    Reload();
}

void TfrmListaNotasdeVenda::EditNote()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    // A copy, so that the values used below do not depend on the pointer staying valid while
    // another window is open.
    const QSqlRecord current = *row;
    // A closed note only has its items shown, so this branch works without openSaleNote; the check
    // for it belongs to the editing branch alone.
    if (m_rules.CurrentIsClosed()) {
        ShowNoteItems(this, m_nucleo, m_user, current.value(u"Numnfi"_s).toString(), current.value(u"Codloj"_s).toString(),
                      db::toDateTime(current.value(u"Dtanfi"_s)), current.value(u"Status"_s).toInt(),
                      current.value(u"Cliente"_s).toString(), current.value(u"Codcli"_s).toString());
    } else {
        if (!openSaleNote) {
            prompts::warning(u"A tela de nota de venda não está disponível neste programa."_s);
            return;
        }
        openSaleNote(this, 1, current);
    }
    reloadOnCurrent();
}

// Prints the rows already loaded, with the period of the current state, and runs no query of its
// own.
void TfrmListaNotasdeVenda::PrintList()
{
    salenotes::TfrmrelNotasdeVendaGeral layout;
    layout.title = u"DOCUMENTOS DE VENDA"_s;
    layout.periodStart = m_rules.state().from;
    layout.periodEnd = m_rules.state().to;
    layout.companyName = m_nucleo.parametro().GetCompanyRazsoc();
    QString printer;
    pickers::SelectPrinter(this, &printer);
    const report::Document doc = layout.Build(m_rules.rows(), QDateTime::currentDateTime());
    reportui::ReportPreview preview(doc, this);
    preview.setObjectName(u"TfrmrelNotasdeVendaGeral"_s);
    // The preview opens with whatever name SelectPrinter left, an empty one included.
    preview.setPrinterName(printer);
    pickers::shower()(preview);
}

void TfrmListaNotasdeVenda::SearchNotes()
{
    {
        // The dialog gets Reload as a callback, so it can refresh the list behind it while still
        // open. The inner block destroys the dialog before the final reload.
        TfrmPesquisaNotasdeVenda search(m_nucleo, [this] { Reload(); }, this);
        pickers::shower()(search);
    }
    // Without rows there is no current note whose key could be kept, so an empty list is reloaded
    // plainly.
    if (!m_rules.rows().isEmpty())
        reloadOnCurrent();
    else
        Reload();
}

void TfrmListaNotasdeVenda::FilterNotes()
{
    {
        TfrmFiltroNotasdeVenda filter(m_nucleo, this);
        pickers::shower()(filter);
    }
    // No key is stored first: the new filter may leave the former note out of the list.
    Reload();
}

void TfrmListaNotasdeVenda::ConfirmNote()
{
    // The operation acts on m_rules directly, so this method and the other three operation methods
    // call showRows and not Reload. The grid is redrawn whatever the operation's outcome.
    m_operations.Confirm();
    showRows();
}

void TfrmListaNotasdeVenda::CancelNote()
{
    // The date comes from the window's today(), not from a clock read here.
    m_operations.Cancel(today());
    showRows();
}

void TfrmListaNotasdeVenda::ReverseNote()
{
    m_operations.Reverse();
    showRows();
}

void TfrmListaNotasdeVenda::AdjustAgreement()
{
    m_operations.AdjustAgreement();
    showRows();
}

void TfrmListaNotasdeVenda::ShowPayments()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    notepayments::PaymentScreenOrigin() = notepayments::Origin::SaleNotesList;
    ShowNotePayments(this, m_nucleo, salenotes::NumberOf(note), salenotes::StoreOf(note), salenotes::DateOf(note),
                     salenotes::MoneyOf(note, u"Vlrtab"_s), salenotes::MoneyOf(note, u"Acrescimo"_s),
                     salenotes::MoneyOf(note, u"Descon"_s));
    reloadOnCurrent();
}

void TfrmListaNotasdeVenda::ReprintNote()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    // Store comes before number here, the reverse of ShowNotePayments; check the order when
    // copying a call. Nothing is reloaded after a reprint.
    notedialogs::ReprintDocument(this, m_nucleo, salenotes::StoreOf(note), salenotes::NumberOf(note), salenotes::DateOf(note),
                                 salenotes::StatusOf(note));
}

void TfrmListaNotasdeVenda::DeliveryPlace()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    {
        // This record takes number, date, store and status, an order that differs again from the
        // calls above. The block ends the dialog before the list is read anew.
        TfrmLocalEntregaCliente dialog(m_nucleo, login::session().systemName,
                                       {salenotes::NumberOf(note), salenotes::DateOf(note), salenotes::StoreOf(note),
                                        salenotes::StatusOf(note)},
                                       this);
        pickers::shower()(dialog);
    }
    reloadOnCurrent();
}
