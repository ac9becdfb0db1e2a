#include "backoffice/shell/ui/BuiltScreens.h"

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/shell/ui/GeneralSettings.h"

#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "core/TNucleo.h"
#include "core/ui/TfrmListaLog.h"
#include "core/Tconexao.h"
#include "core/access/ui/TfrmSenhasLista.h"
#include "backoffice/shell/ProgramValues.h"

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
    d.registerScreen(QStringLiteral("TfrmListaProdutos"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        const GeneralSettings& s = GeneralSettings::instance();
        ProductRegister::Options o;
        o.codebarKind = s.codebarKind;
        o.stockEditable = s.stockEditable;
        o.registerAllCodes = s.registerAllCodes;
        o.productSetting = s.product;
        o.system = pv.systemName;
        o.user = pv.userName;
        o.profile = pv.profileCode;
        auto* list = new TfrmListaProdutos(nucleo, o, owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
}
