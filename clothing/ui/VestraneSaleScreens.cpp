/*
 * Puts the edition's behaviour onto the shared sale screens through process-wide switches, hooks
 * and the dispatcher's factories. Some screens are registered outright. The agreement list and the
 * sale-notes list are wrapped: the factory already in the dispatcher builds the window, and the
 * wrapper then adjusts it, so the shared factories must be registered beforehand. On the notes
 * list the addition is an event filter whose two keys act on the current row and then reload the
 * list. Several closures hold the nucleo by reference, so it must outlive them.
 */
#include "clothing/ui/VestraneSaleScreens.h"

#include "backoffice/finance/agreements/AgreementFiles.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/CustomerNoticeRules.h"
#include "backoffice/registers/TfrmCadastroSimplesClienteRules.h"
#include "clothing/NoteCoupon.h"
#include "clothing/PartyRates.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "clothing/ui/TfrmDlgRegistroPonto.h"
#include "clothing/ui/TfrmInfCompraValClienteVestrane.h"
#include "clothing/ui/TfrmLocalEntregaClienteVestrane.h"
#include "clothing/ui/TfrmRankProdutosVestrane.h"
#include "clothing/ui/TfrmdlgRelInventarioVestrane.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/WorkstationFiscal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {



// The edition's keys on the sale-notes list: F9 its delivery place, F12
// the current note's coupon.
class NoteListKeys : public QObject {
public:
    // The list is the QObject parent, so Qt deletes the filter with the window and m_list stays
    // valid for the filter's whole life.
    NoteListKeys(TNucleo& nucleo, TfrmListaNotasdeVenda* list) : QObject(list), m_nucleo(nucleo), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Returning true ends the key here, so neither the grid nor the list handles it again.
        // Other keys and events go on to the base class.
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_F12) {
                issue();
                return true;
            }
            if (key == Qt::Key_F9) {
                deliveryPlace();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void deliveryPlace()
    {
        const QSqlRecord* row = m_list->rules().currentRow();
        if (!row)
            return;
        // The values are copied out of the row, with number and store code trimmed, before the
        // form opens. With no current row the key does nothing.
        const vestrane::DeliveryNote note{row->value(u"Numnfi"_s).toString().trimmed(), db::toDate(row->value(u"Dtanfi"_s)),
                                          row->value(u"Codloj"_s).toString().trimmed(), row->value(u"Status"_s).toInt()};
        {
            // The inner block destroys the form before the list is read again.
            TfrmLocalEntregaClienteVestrane form(m_nucleo, note, login::session().systemName, m_nucleo.GetUserName(), m_list);
            finui::show(form);
        }
        m_list->Reload();
    }
    void issue()
    {
        const QSqlRecord* row = m_list->rules().currentRow();
        if (!row)
            return;
        // A copy, because the two closures below run while the coupon is being issued and must not
        // depend on the list's row pointer staying valid.
        const QSqlRecord note = *row;
        // the workstation's fiscal printer, kept in its state between coupons
        WorkstationFiscal printer(m_nucleo);
        // Declared after the printer whose dispatcher it is given, so it is destroyed first. The
        // hooks and the decimals are set before IssueNoteCoupon, which is the call that needs
        // them.
        NoteCoupon coupon(m_nucleo, printer.dispatcher());
        // a nota-fiscal note not yet printed: its items, then, sold on
        // credit, the nota-fiscal dialog
        coupon.showCouponBody = [this, note](const RowSet&) {
            ShowNoteItems(m_list, m_nucleo, m_nucleo.GetUserName(), note.value(u"Numnfi"_s).toString(), note.value(u"Codloj"_s).toString(),
                          db::toDateTime(note.value(u"Dtanfi"_s)), note.value(u"Status"_s).toInt(), note.value(u"Cliente"_s).toString(),
                          note.value(u"Codcli"_s).toString());
        };
        coupon.openInvoiceDialog = [this, note] { Tfrmdlgnotafiscal::IssueListNote(m_nucleo, note, m_list); };
        coupon.quantityDecimals = Settings::instance().quantityDecimals;
        coupon.IssueNoteCoupon(row->value(u"Numnfi"_s).toString().trimmed(), row->value(u"Codloj"_s).toString().trimmed(),
                               db::toDate(row->value(u"Dtanfi"_s)));
        // The reload does not depend on the outcome of the coupon.
        m_list->Reload();
    }
    TNucleo& m_nucleo;
    TfrmListaNotasdeVenda* m_list;
};

} // namespace

void RegisterSaleScreens(ScreenDispatcher& dispatcher, TNucleo& nucleo)
{
    // These are shared values reached by reference, so each assignment holds for the whole process
    // and not for one window.
    SaleState::instance().editionSalespersonCheck = true;
    birthdaynotice::editionPicture() = true;
    TfrmPesquisaListaNotas::platesShown() = false;
    TfrmCadastroSimplesClienteRules::editionBuild() = true;
    // the rate of a customer's sale, by the state of the party
    customerSaleRateRoutine() = [](const QString& customer, const QString& operation) {
        // The nucleo is looked up at each call instead of being captured. Without one the answer
        // is a rate of 18 units.
        TNucleo* n = TNucleo::instance();
        return n ? GetCustomerSaleRate(*n, customer, operation) : Money::fromUnits(18);
    };
    // the customer's purchases: the agreement and bonus instalments by month
    customerui::purchaseHistoryOpener() = [&nucleo](const QString& customer, const QString&, QWidget* parent) {
        TfrmInfCompraValClienteVestrane w(nucleo, customer, parent);
        finui::show(w);
    };
    dispatcher.registerScreen(u"TfrmDlgRegistroPonto"_s, [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmDlgRegistroPonto(nucleo, owner);
    });
    dispatcher.registerScreen(u"TfrmRankProdutos"_s, [&nucleo](QWidget* owner, const menu::ScreenRow& row) {
        // Mode and title come from the menu row, so one class serves several rankings: row 81
        // opens it with mode 3 and "RANK MARCAS", row 82 with mode 4.
        return new TfrmRankProdutosVestrane(nucleo, row.openingMode, row.title, owner);
    });
    dispatcher.registerScreen(u"TfrmdlgRelInventario"_s, [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmdlgRelInventarioVestrane(nucleo, owner);
    });
    // the agreement export takes the payments of the edition's agreement
    // payment form; the partner "VELTRA BRASIL LTDA" gets the payroll layout
    // "500" unless another name is set
    const ScreenDispatcher::Factory agreementsList = dispatcher.factory(u"TfrmListaComprasConvenio"_s);
    // The factory is fetched before the name is registered again, and the closure keeps that copy.
    // Looking it up inside the closure would find the wrapper itself and recurse. With no factory,
    // nothing is registered.
    if (agreementsList)
        dispatcher.registerScreen(u"TfrmListaComprasConvenio"_s, [agreementsList](QWidget* owner, const menu::ScreenRow& row) {
            QWidget* w = agreementsList(owner, row);
            if (auto* list = qobject_cast<TfrmListaConvenio*>(w)) {
                list->rules().setAgreementPaymentForm(Settings::instance().instalmentCode);
                list->rules().setMediaQuestion(u"Deseja Enviar Dados para Disquete Agora?"_s, u"QUORVEL Marlune"_s);
            }
            agreements::ExportSettings& s = agreements::ExportSettings::instance();
            // Runs at each opening but fills only an empty name, so a name set elsewhere is kept.
            if (s.partnerPayrollName.isEmpty())
                s.partnerPayrollName = u"VELTRA BRASIL LTDA"_s;
            return w;
        });
    const ScreenDispatcher::Factory notes = dispatcher.factory(u"TfrmListaNotasdeVenda"_s);
    if (notes)
        dispatcher.registerScreen(u"TfrmListaNotasdeVenda"_s, [notes, &nucleo](QWidget* owner, const menu::ScreenRow& row) {
            QWidget* w = notes(owner, row);
            // A window of another class gives null here and is returned as it was built.
            if (auto* list = qobject_cast<TfrmListaNotasdeVenda*>(w)) {
                auto* key = new NoteListKeys(nucleo, list);
                // An event filter sees only the events of the object it is installed on, and the
                // grid usually has the focus, so both the list and its grid get the same filter.
                list->installEventFilter(key);
                if (list->grdNotas)
                    list->grdNotas->installEventFilter(key);
            }
            return w;
        });
}

} // namespace vestrane
