/*
 * Opens the windows that two attendance screens have in common and carries out the steps that
 * belong to them, such as asking for a right or putting the result into the sale.
 * OpenSharedFunction picks a window by function number; the other functions cover the customer's
 * name, returned items, the sale's vehicle and the update check. Each window is a local object
 * that lives for one modal call, so results are read, and callbacks into local variables run,
 * before the function returns. Repainting the screen is left to the caller.
 */
#include "attendance/ui/SharedFunctions.h"

#include "attendance/AttendanceScreenRules.h"
#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceVehicle.h"
#include "attendance/ui/AttendanceBoards.h"
#include "attendance/ui/SchoolListDialog.h"
#include "attendance/ui/TfrmPesquisaClienteVeiculo.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/shell/SelfUpdate.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/ui/CashListWindows.h"
#include "pos/ui/SaleScreenDialogs.h"

#include <QEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

// This list and the switch in OpenSharedFunction have to be changed together. A number missing
// here is refused before the switch is reached, and one listed here without a case would report
// success and open nothing.
bool IsSharedFunction(int n)
{
    switch (n) {
    case 1: case 9: case 13: case 18: case 22: case 24: case 26: case 31: case 34: case 35: case 36: case 40:
        return true;
    default:
        return false;
    }
}

// The return value says whether the number belongs here, not whether a window opened: 18 and 22
// return true even when the right was refused.
bool OpenSharedFunction(int n, const SharedFunctionContext& c)
{
    if (!IsSharedFunction(n))
        return false;
    auto show = [](QDialog& d) { pickers::shower()(d); };
    const QString system = login::session().systemName;
    switch (n) {
    case 1: {
        // the keys as this workstation maps them, as the till's help has them
        TFrmAjuda help(c.parent, attendance::AttendanceParameters(c.nucleo).FunctionKeyCaptions());
        show(help);
        break;
    }
    case 9: {
        TfrmCalendario calendar(c.parent);
        show(calendar);
        break;
    }
    case 13: {
        TAboutMarlune about(c.parent);
        show(about);
        break;
    }
    case 18:
        if (c.requestAccess(2, 8, u"GeralResumoCaixaDia"_s)) {
            TfrmResumoCaixaDia summary(c.nucleo, system, c.parent);
            show(summary);
        }
        break;
    case 22:
        if (c.requestAccess(2, 6, u"GeralRegistrarMovCaixa"_s)) {
            TfrmMovCaixaLoja movements(c.nucleo, c.finance, c.requestAccess, c.parent);
            show(movements);
        }
        break;
    case 24: {
        TfrmLocalEntregaCliente place(c.nucleo, system, salenotes::DeliveryKey{}, c.parent);
        show(place);
        break;
    }
    case 26: {
        TfrmListaEntregas board(c.nucleo, c.venda, c.parent);
        board.SetContext(system, c.nucleo.GetUserName());
        show(board);
        break;
    }
    case 31: {
        TfrmDlgPrnListaEscolar list(c.nucleo, c.parent);
        show(list);
        break;
    }
    case 34:
    case 35:
    case 36: {
        // One window serves three functions: 34 opens it for invoicing, 35 for slips and 36 for
        // issue.
        TfrmPedidosVenda orders(c.nucleo, n == 34 ? OrderScreen::Invoicing : n == 35 ? OrderScreen::Slips : OrderScreen::Issue, c.parent);
        show(orders);
        break;
    }
    case 40: {
        TfrmEntregaCliente delivery(c.nucleo, 0, system, c.nucleo.GetUserName(), salenotes::DeliveryKey{}, c.parent);
        show(delivery);
        break;
    }
    default:
        break;
    }
    return true;
}

bool AskCustomerName(attendance::AttendanceState& state, QWidget* parent)
{
    bool named = false;
    TfrmPedeNomeCliente name(parent);
    // The callback writes to the state and to a local variable by reference, which holds because
    // it runs while the modal window is open. If it never runs, the state keeps its name and the
    // result is false.
    name.rules().showCustomerName = [&](const QString& typed) {
        state.customer.name = typed.trimmed();
        named = true;
    };
    pickers::shower()(name);
    return named;
}

bool EnterReturnedItems(const SharedFunctionContext& c, bool askRight, std::function<void(const QString&)> enterReturned,
                        std::function<QString()> search)
{
    // With askRight false the right is not asked at all, for callers that need no authorisation at
    // this point.
    if (askRight && !c.requestAccess(2, 8, u"AtendimentoRegistrarTrocas"_s))
        return false;
    TfrmInformarItemDevolvido dialog(std::move(enterReturned), std::move(search), c.parent);
    pickers::shower()(dialog);
    return true;
}

bool ChooseSaleVehicle(TNucleo& nucleo, attendance::AttendanceScreenRules& rules, QWidget* parent)
{
    TdmVeiculo vehicles(nucleo);
    TfrmPesquisaClienteVeiculo search(vehicles, parent);
    pickers::shower()(search);
    // Both tests are needed: closing without saving must change nothing, and the vehicle pointer
    // is dereferenced just below.
    if (!search.saved() || !vehicles.Vehicle())
        return false;
    const QString owner = attendance::TakeVehicle(*vehicles.Vehicle(), rules.state());
    // The vehicle is in the sale by now, so the result is true even if it has no owner or the
    // owner cannot be loaded. Totals are recalculated only after a customer was loaded.
    if (!owner.isEmpty() && rules.totals().LoadCustomer(owner))
        rules.totals().RecalculateSaleTotals();
    return true;
}

void CheckForUpdateOnActivation(QWidget& screen, const QEvent* e, TNucleo& nucleo, const std::function<void()>& endProgram,
                                bool english)
{
    // ActivationChange arrives when the window gains and when it loses activation; isActiveWindow
    // keeps only the gain. Without a connection, or once the program is ending, no check is made.
    if (e->type() != QEvent::ActivationChange || !screen.isActiveWindow() || !nucleo.conexao().IsConnected()
        || nucleo.TerminationRequested())
        return;
    selfupdate::Environment env = selfupdate::ProgramEnvironment(
        nucleo.parametro().GetGeralAtualizaExePathServer(), [&screen] { screen.repaint(); },
        [&nucleo, endProgram] {
            // Termination is requested before the program is ended, so an activation event that
            // arrives during the closing stops at the guard above and starts no second check.
            nucleo.RequestTermination();
            endProgram();
        });
    if (english)
        env.texts = selfupdate::Texts::English();
    selfupdate::CheckForNewerExecutable(env);
}

} // namespace attendanceui
