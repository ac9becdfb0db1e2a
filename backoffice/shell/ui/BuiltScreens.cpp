#include "backoffice/shell/ui/BuiltScreens.h"

#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "core/TNucleo.h"
#include "core/ui/TfrmListaLog.h"
#include "core/Tconexao.h"
#include "core/access/ui/TfrmSenhasLista.h"
#include "backoffice/shell/ProgramValues.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "core/Tparametro.h"

void RegisterBuiltScreens(ScreenDispatcher& d, TNucleo& nucleo)
{
    d.registerScreen(QStringLiteral("TAboutMarlune"), [](QWidget* owner, const menu::ScreenRow&) { return new TAboutMarlune(owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogError"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogError(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogSistema"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogSistema(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmSenhasLista"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        auto* form = new TfrmSenhasLista(nucleo.conexao().GetAdoConnection(), owner);
        const ProgramValues& pv = ProgramValues::instance();
        form->SetModuleAndUser(pv.systemName, pv.userName);
        return form;
    });
    // the customer register of the customer-form type, on the first customer
    d.registerScreen(QStringLiteral("OpenCustomerForm"), [&nucleo](QWidget* owner, const menu::ScreenRow&) -> QWidget* {
        const ProgramValues& pv = ProgramValues::instance();
        if (nucleo.parametro().GetWJXClienteTipoCadastro() == 1) {
            auto* children = new TfrmClienteTDM(nucleo, pv.systemName, pv.userName, pv.profileCode, owner);
            children->SetMode(TfrmClienteVAREJORules::Mode::Show);
            return children;
        }
        auto* form = new TfrmClienteVAREJO(nucleo, pv.systemName, pv.userName, pv.profileCode, owner);
        form->SetCustomerCode(Tdmclientes(nucleo).GetFirstCustomerCode());
        form->SetMode(TfrmClienteVAREJORules::Mode::Show);
        return form;
    });
}
