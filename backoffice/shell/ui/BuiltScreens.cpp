/*
 * Fills the screen dispatcher with factories, so that a screen name from a menu row becomes a
 * window of the right class. A factory gets the owner widget and the row, builds the window on the
 * shared TNucleo, and connects the window's callbacks, several of them back to the dispatcher so
 * that one screen can open another by number. Program values and general settings are read inside
 * the factories and callbacks, not at registration, so a window gets the values current when it
 * opens. Besides the factories, the code fills some program-wide hooks through which dialogs reach
 * screens they do not build themselves. Dispatcher and core are held by reference throughout, so
 * both have to outlive the stored closures.
 */
#include "backoffice/shell/ui/BuiltScreens.h"

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/ui/CashBookWindows.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/finance/cashbook/ui/TfrmConciliarDinheiro.h"
#include "backoffice/finance/reports/ui/TfrmDRE.h"
#include "backoffice/finance/ui/PayablesWindows.h"
#include "backoffice/finance/ui/ReceivablesWindows.h"
#include "backoffice/finance/ui/SalesSettlementWindows.h"
#include "backoffice/finance/ui/CashSummaryWindow.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/ui/ExpensesWindow.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/reports/rankings/ui/RankingWindows.h"
#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "backoffice/reports/stock/ui/TfrmPesqCardex.h"
#include "backoffice/reports/rankings/ui/SalesRankingWindows.h"
#include "backoffice/shell/ui/GeneralSettings.h"

#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/ui/TfrmListaLog.h"
#include "core/Tconexao.h"
#include "core/access/ui/TfrmSenhasLista.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/school/ui/SchoolWindows.h"
#include "core/Tparametro.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/transfers/ui/TransferWindows.h"
#include "backoffice/reports/campaigns/ui/CampaignWindows.h"
#include "backoffice/reports/commissions/ui/CommissionDialogs.h"
#include "backoffice/stock/ui/InventoryWindows.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "backoffice/stock/ui/TfrmGradesdeProdutos.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"
#include "core/AppPaths.h"
#include "core/ui/Screens.h"
#include "backoffice/registers/ui/TfrmBancos.h"
#include "backoffice/registers/ui/TfrmEmpresa.h"
#include "backoffice/registers/ui/TfrmFabricantes.h"
#include "backoffice/registers/ui/TfrmcCargo.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/registers/ui/Tfrmcadfuncionarios.h"
#include "backoffice/registers/ui/Tfrmfornecedores.h"
#include "backoffice/registers/ui/TfrmTransportadora.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"
#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/catalogue/ui/TfrmCadastroProduto.h"

#include <QMenu>
#include <QScopeGuard>

#include <memory>

namespace {

// A register that takes the program's module name and the logged-in user for
// its audit entries before it is shown.
template <class Form>
void registerRegister(ScreenDispatcher& d, TNucleo& nucleo, const QString& className)
{
    // The factory outlives this call inside the dispatcher, so it holds d and nucleo by reference
    // and copies nothing of them. The row is ignored: these registers open the same way whatever
    // the menu row says.
    d.registerScreen(className, [&d, &nucleo](QWidget* owner, const menu::ScreenRow&) {
        auto* form = new Form(nucleo, owner);
        const ProgramValues& pv = ProgramValues::instance();
        // Has to come before the return, because the dispatcher receives a finished form and knows
        // nothing of the module and user. The openScreen test that follows is made at compile time
        // for each Form: a register without that member still compiles and simply gets no link to
        // the dispatcher.
        form->SetModuleAndUser(pv.systemName, pv.userName);
        // the "..." buttons open other screens through the dispatcher
        if constexpr (requires { form->openScreen; })
            form->openScreen = [&d](int number) { d.Abre_Tela(number); };
        // The form goes out as a plain pointer with owner given to its constructor. Nothing here
        // shows it or keeps a second reference to it.
        return form;
    });
}

// Who works, for the finance screens' rights and audit lines.
cashbook::Session financeSession()
{
    // Returns the cashbook kind of session. It is called when a window is built, so the user and
    // profile are those of that moment. RegisterBuiltScreens later declares a local lambda of the
    // same name that returns finance::Session and hides this function from that point on.
    const ProgramValues& pv = ProgramValues::instance();
    return {pv.systemName, pv.userName, pv.profileCode};
}

// A finance dialog with a finance module of its own, freed with it.
template <class Form>
QWidget* withFinance(TNucleo& nucleo, QWidget* owner)
{
    // One module per opened window: two finance dialogs open at once do not share their data
    // module. It is held by shared_ptr so that the closure connected below can keep it alive after
    // this function returns.
    auto finance = std::make_shared<TdmFinanceiro>(nucleo);
    auto* form = new Form(nucleo, *finance, financeSession(), owner);
    // The empty lambda exists for its capture. Once the local pointer is gone, the copy in this
    // connection is what owns the module. Qt emits destroyed and drops the connection in the
    // QObject destructor, after the form's own destructor has run, so the form can still use the
    // module while it cleans up. Without this line the module would be freed on return and the
    // form would be left with a dangling reference.
    QObject::connect(form, &QObject::destroyed, [finance] {});
    return form;
}

// The products list's options: what the start-up read and the login.
ProductRegister::Options productListOptions()
{
    // Merges two sources: the settings decide how the product screens behave, the program values
    // say who is working. The result is a snapshot, so a list that is already open keeps the
    // options it was built with. The products list, the item picker's list and the product
    // register opened from a purchase note all take their options from here, which keeps them
    // consistent.
    const ProgramValues& pv = ProgramValues::instance();
    const GeneralSettings& s = GeneralSettings::instance();
    ProductRegister::Options o;
    o.codebarKind = s.codebarKind;
    o.stockEditable = s.stockEditable;
    o.registerAllCodes = s.registerAllCodes;
    o.productSetting = s.product;
    o.segment = s.segment;
    o.system = pv.systemName;
    o.user = pv.userName;
    o.profile = pv.profileCode;
    return o;
}

// The label settings of the workstation, as the start-up read them.
LabelSettings labelSettings()
{
    // Builds a fresh copy per call for the label screen, the transfers list and the purchase
    // editor. A new label option belongs here, so that all of them receive it.
    const GeneralSettings& g = GeneralSettings::instance();
    LabelSettings s;
    s.destination = g.codebarPrintPath;
    // thermal printer or laser sheets: the label printer's model
    // (TP_PRINTER_CODEBAR), not the label print kind beside it
    s.printKind = g.labelPrinterModel;
    s.laserLayout = g.laserLabel;
    s.productCodeWidth = g.product;
    s.programFolder = apppaths::programFolder();
    return s;
}

} // namespace

// Registers factories and builds no window itself. The lambdas capture d and nucleo by reference,
// and those references bind to the caller's objects, not to this function's parameters, so they
// stay valid after the return. Helpers that are local lambdas are captured by copy for the
// opposite reason: they disappear when this function ends.
void RegisterBuiltScreens(ScreenDispatcher& d, TNucleo& nucleo)
{
    // the finance screens: the chart of accounts' picker first, which they share
    InstallChartAccountPicker();
    // withFinance gives this window a finance module of its own, as it does for the next one. The
    // cash-book screens after them take only a session.
    d.registerScreen(QStringLiteral("TfrmListaPlanoContas"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return withFinance<TfrmListaPlanoContas>(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmListaMovHistorico"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return withFinance<TfrmListaMovHistorico>(nucleo, owner); });
    // financeSession here is the file-level function with the cashbook session, since the local
    // lambda of that name is declared further down. Moving this registration below that lambda
    // would change the type passed to the constructor.
    d.registerScreen(QStringLiteral("TFrmListaMovCaixaEmpresa"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TFrmListaMovCaixaEmpresa(nucleo, financeSession(), owner);
    });
    d.registerScreen(QStringLiteral("TfrmConciliarDinheiro"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmConciliarDinheiro(nucleo, financeSession(), owner);
    });
    // "MOVIMENTAÇÃO DE NOTAS": modal, freed when closed
    d.registerScreen(QStringLiteral("TfrmListaNotas"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaNotas(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmDRE"), [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmDRE(nucleo, owner); });
    // the rankings: the group ranking takes its kind and title from the row
    d.registerScreen(QStringLiteral("TfrmRankVendedores"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new rankingui::TfrmRankVendedores(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmRankClientes"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new rankingui::TfrmRankClientes(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmRankProdutos"), [&nucleo](QWidget* owner, const menu::ScreenRow& row) {
        return new rankingui::TfrmRankProdutos(nucleo, row.openingMode, row.title, owner);
    });
    // the ranking runs its analyses on the module the start-up made
    d.registerScreen(QStringLiteral("TfrmdlgRankVendas"), [&nucleo](QWidget* owner, const menu::ScreenRow& row) -> QWidget* {
        // Looked up at each opening and not captured at registration, so the module may be created
        // after the screens are registered. If there is none, the factory returns null and no
        // window is built. The explicit QWidget* return type is required because the two returns,
        // nullptr and a class pointer, would otherwise deduce different types.
        TdmVestrane* analyses = TdmVestrane::instance();
        if (!analyses)
            return nullptr;
        return new rankingui::TfrmdlgRankVendas(nucleo, *analyses, row.openingMode, owner);
    });
    d.registerScreen(QStringLiteral("TfrmRankProdutosReposicao"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new rankingui::TfrmRankProdutosReposicao(nucleo, GeneralSettings::instance().centralStore, owner);
    });
    // the customer screens' F2 and F3 on a document: the sales screens' views
    InstallNoteViews(nucleo);
    registerRegister<TfrmcCargo>(d, nucleo, QStringLiteral("TfrmcCargo"));
    registerRegister<TfrmBancos>(d, nucleo, QStringLiteral("TfrmBancos"));
    registerRegister<Tfrmcadfuncionarios>(d, nucleo, QStringLiteral("Tfrmcadfuncionarios"));
    registerRegister<Tfrmfornecedores>(d, nucleo, QStringLiteral("Tfrmfornecedores"));
    registerRegister<TfrmTransportadora>(d, nucleo, QStringLiteral("TfrmTransportadora"));
    registerRegister<TfrmEmpresa>(d, nucleo, QStringLiteral("TfrmEmpresa"));
    registerRegister<TfrmFabricantes>(d, nucleo, QStringLiteral("TfrmFabricantes"));
    registerRegister<Tfrmcadauxiliares>(d, nucleo, QStringLiteral("Tfrmcadauxiliares"));
    d.registerScreen(QStringLiteral("TAboutMarlune"), [](QWidget* owner, const menu::ScreenRow&) { return new TAboutMarlune(owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogError"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogError(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogSistema"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogSistema(nucleo, owner); });
    // Not done through registerRegister, since this form is built on the database connection and
    // not on the core. The connection is fetched when the screen opens. Module and user are still
    // set before the form is handed out.
    d.registerScreen(QStringLiteral("TfrmSenhasLista"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        auto* form = new TfrmSenhasLista(nucleo.conexao().GetAdoConnection(), owner);
        const ProgramValues& pv = ProgramValues::instance();
        form->SetModuleAndUser(pv.systemName, pv.userName);
        return form;
    });
    // the customer register of the customer-form type, on the first customer
    d.registerScreen(QStringLiteral("OpenCustomerForm"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) -> QWidget* {
        // The dispatcher link is passed as an argument, because the form is built by
        // CreateCustomerForm and its class is not known here. The empty code means that no
        // particular customer is asked for.
        const ProgramValues& pv = ProgramValues::instance();
        return customerforms::CreateCustomerForm(nucleo, QString(), {pv.systemName, pv.userName, pv.profileCode}, owner,
                                                 [&d](int number) { d.Abre_Tela(number); });
    });
    // Shared by the menu entry and by the changed-prices list, so both get the same settings and
    // the same F5 search. It returns the concrete class and not QWidget*, because the
    // changed-prices list goes on to set the store and add products. Users capture it by copy, as
    // it is local to this function.
    const auto labelScreen = [&nucleo](QWidget* owner) {
        auto* form = new TfrmEtiquetaProdutos(nucleo, labelSettings(), owner);
        // F5: the detailed search of the label screen's store, in label mode
        form->productSearch = [&nucleo, form](const QString& store) {
            // Starts again from the program's settings at each search and then overrides two of
            // them, so the mode and store set here do not carry over to other searches. The form
            // is passed as the owner of the search window.
            productsearch::Settings settings = productsearch::Settings::fromProgram(nucleo);
            settings.operationMode = 3;
            settings.store = store;
            productsearchui::show(productsearchui::create(productsearch::Member::Detailed, nucleo, settings, form));
        };
        return form;
    };
    d.registerScreen(QStringLiteral("TfrmEtiquetaProdutos"), [labelScreen](QWidget* owner, const menu::ScreenRow&) {
        return labelScreen(owner);
    });
    // the stock tools: calculator (15), readjustment (16), rebuild (94),
    // stock listing (1203, 1204, 1206) and the changed-prices list (1207)
    d.registerScreen(QStringLiteral("TFrmInfPrecoCompra"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TFrmInfPrecoCompra(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TFrmReajustaPrecos"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        // The product setting and the user name are read as the window opens, so a later change
        // reaches the next window and not this one.
        return new TFrmReajustaPrecos(nucleo, GeneralSettings::instance().product, ProgramValues::instance().userName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmReprocessoMovimentacaoEstoq"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        return new TfrmReprocessoMovimentacaoEstoq(nucleo, pv.systemName, pv.userName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmdlgRelEstoque"), [&nucleo](QWidget* owner, const menu::ScreenRow& row) {
        // A row without a positive report kind falls back to 1: a stockReportKind of 0 or -1 opens
        // kind 1, while 4 opens kind 4.
        auto* dialog = new TfrmdlgRelEstoque(nucleo, row.stockReportKind > 0 ? row.stockReportKind : 1, owner);
        // The choice comes back through the shared PrintChoice instance and not as a return value,
        // so the setup has to be shown before kind is read. The changed-prices and inventory lists
        // use the same pair of steps.
        dialog->askPrintType = [dialog, &nucleo] {
            pickers::ShowPrintSetup(nucleo, dialog);
            return PrintChoice::instance().kind;
        };
        return dialog;
    });
    // production orders (1009), requisitions (37) and cargo manifests (47)
    d.registerScreen(QStringLiteral("TfrmListaOrdemProducao"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmListaOrdemProducao(nucleo, GeneralSettings::instance().product, ProgramValues::instance().userName, owner);
        // Answers with a number for the chosen column set: 0 for cost, 1 for sale, 2 for both, and
        // -1 when the menu is dismissed.
        list->askPrintColumns = [list] {
            QMenu menu(list);
            const QAction* cost = menu.addAction(QStringLiteral("Nota Somente Preço de Custo"));
            const QAction* sale = menu.addAction(QStringLiteral("Nota Somente com Preço de Venda"));
            const QAction* both = menu.addAction(QStringLiteral("Nota com Preço de Custo e Venda"));
            // Opens at the grid's top left corner and waits for the choice. exec returns null when
            // the user presses Escape or clicks elsewhere; null equals none of the three actions,
            // which leads to the -1 below. The actions belong to the menu, so the comparison has
            // to happen while the menu is still in scope.
            const QAction* chosen = menu.exec(list->grid->mapToGlobal(QPoint(0, 0)));
            return chosen == cost ? 0 : chosen == sale ? 1 : chosen == both ? 2 : -1;
        };
        return list;
    });
    d.registerScreen(QStringLiteral("TfrmListaRequisicao"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmListaRequisicao(nucleo, owner);
        // Translates the list's current record into the arguments of ShowNoteItems. The fields are
        // found by name, so the list's query has to keep these column names: QSqlRecord yields an
        // invalid value for an unknown name, which turns into an empty string or an invalid date
        // instead of stopping the call.
        list->showItems = [&nucleo](QWidget* parent, const QSqlRecord& r) {
            ShowNoteItems(parent, nucleo, ProgramValues::instance().userName, r.value(QStringLiteral("Numnfi")).toString(),
                          r.value(QStringLiteral("Codloj")).toString(), r.value(QStringLiteral("Dtanfi")).toDateTime(), 7,
                          r.value(QStringLiteral("Fornecedor")).toString(), r.value(QStringLiteral("Codcli")).toString());
        };
        return list;
    });
    // purchase orders (11, 1011)
    d.registerScreen(QStringLiteral("TfrmListaPedidosCompra"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        auto* list = new TfrmListaPedidosCompra(nucleo, GeneralSettings::instance().product, pv.userName, pv.profileCode, owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        // the size-grid dialog's "..." shows the size-grade register
        list->showSizeGrades = [&nucleo](QWidget* parent) {
            // On the stack on purpose: exec blocks until the register is closed, and the dialog is
            // destroyed right after, although it has a parent.
            TfrmGradesdeProdutos grades(nucleo, parent);
            grades.exec();
        };
        return list;
    });
    d.registerScreen(QStringLiteral("TfrmGradesdeProdutos"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmGradesdeProdutos(nucleo, owner);
    });
    // the stock card (1102)
    d.registerScreen(QStringLiteral("TfrmPesqCardex"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmPesqCardex(nucleo, owner);
    });
    // the price tables (1201), the customer and supplier lists (43, 44), the
    // taxes report (103), the inventory reports (1205)
    d.registerScreen(QStringLiteral("TfrmdlgRelTabelaPrecos"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmdlgRelTabelaPrecos(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmdlgRelacaoClientes"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmdlgRelacaoClientes(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmdlgRelInventario"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmdlgRelInventario(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmRelatoriosFiscais"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmRelatoriosFiscais(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmdlgRelacaoForncedor"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmdlgRelacaoForncedor(nucleo, owner);
    });
    // the fiscal documents (106)
    d.registerScreen(QStringLiteral("TfrmDlgRelDocCompras"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmDlgRelDocCompras(nucleo, owner);
    });
    // Only the list is registered here. Settling from the manifest editor goes through the static
    // hook assigned below, so it does not depend on how the editor was opened.
    d.registerScreen(QStringLiteral("TfrmListaManifestoCarga"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmListaManifestoCarga(nucleo, owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
    // F8 of the manifest editor: the settlement dialog in its manifest mode,
    // over the receivable's first instalment
    TfrmManifestoCarga::settlement() = [&nucleo](QWidget* parent, const QList<QSqlRecord>& rows) {
        // Everything below reads rows.first(), which is not allowed on an empty list, so a
        // manifest without instalments opens no dialog.
        if (rows.isEmpty())
            return;
        // Declared before the dialog that uses it. Locals are destroyed in reverse order, so the
        // dialog goes first and the module after it.
        TdmFinanceiro finance(nucleo);
        settlement::Context& c = settlement::Context::instance();
        // The context is one shared instance, so values from an earlier settlement are removed
        // before the new ones are set. Mode, open balance and due date have to be in place before
        // the dialog is constructed and shown.
        c.clear();
        c.mode = 3;
        c.open = Money::fromDb(rows.first().value(QStringLiteral("Saldo")));
        c.due = db::toDate(rows.first().value(QStringLiteral("Venc")));
        const ProgramValues& pv = ProgramValues::instance();
        // mid(0, 1) cuts the list down to its first record: with three instalments passed in, the
        // dialog receives one, the same record that supplied the balance and due date above.
        Tfrmdtcontpag dialog(nucleo, finance, finance::Session{pv.systemName, pv.userName, pv.profileCode}, rows.mid(0, 1), rows.first(),
                             false, parent);
        finui::show(dialog);
    };
    d.registerScreen(QStringLiteral("TfrmPrecosAlterados"), [&nucleo, labelScreen](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmPrecosAlterados(nucleo, true, owner);
        list->askPrintType = [list, &nucleo] {
            pickers::ShowPrintSetup(nucleo, list);
            return PrintChoice::instance().kind;
        };
        // "&Etiquetas": the label screen, modal, with the changed products
        list->openLabels = [labelScreen](QWidget* parent, const QString& company, const QList<QSqlRecord>& rows) {
            // Uses the concrete pointer from labelScreen to set the store and fill the list before
            // the window is shown. With no rows the label screen still opens, with nothing added
            // to it.
            TfrmEtiquetaProdutos* form = labelScreen(parent);
            form->SetStore(company);
            for (const QSqlRecord& r : rows) {
                // The text positions below depend on this exact format. For 5 March 2024 it gives
                // "05/03/2024"; mid(3, 2) is "03" and mid(6, 4) is "2024", so the second argument
                // becomes "032024". An invalid date gives an empty string, and both cuts of it are
                // empty too.
                const QString date = r.value(QStringLiteral("Data")).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
                form->AddProductToLabelList(r.value(QStringLiteral("CodBarra")).toString(), date.mid(3, 2) + date.mid(6, 4),
                                            Money::fromUnits(1), date);
            }
            coreui::runModalWindow(form);
        };
        return list;
    });
    // the product searches of the menu (1101 by tipoPesquisaProduto, 97)
    for (const auto& [cls, member] : QList<QPair<QString, productsearch::Member>>{
             {QStringLiteral("TfrmPesquisa"), productsearch::Member::Detailed},
             {QStringLiteral("TfrmPesquisaSuper"), productsearch::Member::Quick},
             {QStringLiteral("TfrmPesquisaParcial"), productsearch::Member::Partial},
             {QStringLiteral("TfrmPesquisaPecas"), productsearch::Member::Parts}})
        d.registerScreen(cls, [&nucleo, member](QWidget* owner, const menu::ScreenRow&) -> QWidget* {
            // Each closure has its own copy of member, so it stays correct once the loop and its
            // temporary list are gone. One window builder serves four screen names, and the search
            // settings are read again at each opening.
            return productsearchui::create(member, nucleo, productsearch::Settings::fromProgram(nucleo), owner);
        });
    // the transfers list (1007) and the inventory list (1008)
    d.registerScreen(QStringLiteral("TfrmListaTransferencia"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        auto* list = new TfrmListaTransferencia(nucleo, pv.systemName, pv.userName, pv.profileCode, owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        // The label settings are copied into the list as it opens, and the transfers list works
        // with that copy.
        list->labels = labelSettings();
        return list;
    });
    // the sales campaigns (2006)
    d.registerScreen(QStringLiteral("TfrmListaCampanhas"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        return new campaignsui::TfrmListaCampanhas(nucleo, pv.systemName, pv.profileCode, owner);
    });
    // the commission reports (40, 41, 64, 104)
    d.registerScreen(QStringLiteral("TfrmDlgComissao"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new commissionsui::TfrmDlgComissao(nucleo, ProgramValues::instance().companyName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmDlgComissaoExecutor"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new commissionsui::TfrmDlgComissaoExecutor(nucleo, ProgramValues::instance().companyName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmdlgComissaoEntregas"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new commissionsui::TfrmdlgComissaoEntregas(nucleo, ProgramValues::instance().companyName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmDlgComissaoCobrador"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new commissionsui::TfrmDlgComissaoCobrador(nucleo, ProgramValues::instance().companyName, owner);
    });
    d.registerScreen(QStringLiteral("TfrmListaInventario"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        const ProgramValues& pv = ProgramValues::instance();
        auto* list = new TfrmListaInventario(nucleo, pv.systemName, pv.userName, pv.profileCode, owner);
        // Same contract as the stock listing's print choice: show the setup first, then read the
        // shared kind.
        list->askPrintType = [list, &nucleo] {
            pickers::ShowPrintSetup(nucleo, list);
            return PrintChoice::instance().kind;
        };
        return list;
    });
    d.registerScreen(QStringLiteral("TfrmListaProdutos"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        // The same options function serves the item picker's list below, so a product screen
        // behaves alike from the menu and from a document.
        auto* list = new TfrmListaProdutos(nucleo, productListOptions(), owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
    // the item picker of the document screens offers the products list,
    // modally, when a searched product is not found
    ItemPickerProductList() = [&nucleo, &d](QWidget* parent) {
        // A hook and not a registered screen: the caller supplies the parent, and the list runs
        // modally over it instead of being opened by the dispatcher. It gets the same dispatcher
        // link as the menu's list, so it can open other screens from there.
        auto* list = new TfrmListaProdutos(nucleo, productListOptions(), parent);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        coreui::runModalWindow(list);
    };
    // The list opens the sale note; the note's "..." buttons open the
    // company and employee registers through the dispatcher.
    d.registerScreen(QStringLiteral("TfrmListaNotasdeVenda"), [&nucleo, &d](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmListaNotasdeVenda(nucleo, ProgramValues::instance().userName, owner);
        list->openSaleNote = [&nucleo, &d](QWidget* parent, int formMode, const QSqlRecord& current) {
            // The sale note takes its callbacks from program-wide slots and not from members, so
            // they are filled just before the note is shown. The inner [&d] binds to the
            // dispatcher itself, not to this closure's capture.
            saleNoteScreenOpener() = [&d](int number) { d.Abre_Tela(number); };
            // the size-grid item entry's "..." shows the size-grade register
            saleNoteSizeGrades() = [&nucleo](QWidget* p) {
                TfrmGradesdeProdutos grades(nucleo, p);
                grades.exec();
            };
            // Empties both slots when the scope ends, whether showSaleNote returns or throws. The
            // slots are therefore usable only while that call is running. The guard needs its
            // name: an unnamed temporary would clear them at once, before the note is shown.
            const auto reset = qScopeGuard([] {
                saleNoteScreenOpener() = nullptr;
                saleNoteSizeGrades() = nullptr;
            });
            showSaleNote(parent, nucleo, formMode, current);
        };
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
    // The purchase note in the editor of the product register type; the
    // "..." open the registers, F8 the product register; "&Imprimir" and the
    // grain dealers' "&Pagamento" are the editor library's own.
    const auto purchaseEditor = [&nucleo, &d](int mode, const QString& number, const QDate& date, const QString& store,
                                              QWidget* owner) -> TfrmNotasdeCompra* {
        // Options are built anew for each note, so it follows the current product mode and label
        // settings. This lambda makes both the menu's editor and the editors that the
        // purchase-notes list creates, so a callback added here reaches both.
        PurchaseEditorOptions options;
        options.productMode = GeneralSettings::instance().product;
        options.labels = labelSettings();
        TfrmNotasdeCompra* note = CreatePurchaseNoteEditor(nucleo, options, mode, number, date, store, owner);
        note->openScreen = [&d](int n) { d.Abre_Tela(n); };
        // Capturing note as a raw pointer is sound because the callback is stored in that same
        // note. The store and code come from the note when the register is asked for.
        note->openProductRegister = [&nucleo, &d, note](const QString& noteStore, const QString& code) {
            // the standard register, for the grain dealers' notes too: only
            // the products list opens the grain dealers' register
            TdtmProduto produto(nucleo);
            // The product module is a local declared before the form, so it is destroyed after the
            // form that uses it. The unique_ptr frees the form as soon as exec returns; deleting
            // it also removes it from its parent note, so it is not deleted twice. Without it,
            // registers would pile up as children of the note until the note closed.
            auto form = std::make_unique<TfrmCadastroProduto>(nucleo, produto, productListOptions(), note);
            form->openScreen = [&d](int n) { d.Abre_Tela(n); };
            // Store, code and mode are set before exec, which blocks until the register is closed.
            form->SetOpenMode(noteStore, code, 1);
            form->exec();
        };
        return note;
    };
    d.registerScreen(QStringLiteral("TfrmNotasdeCompra"), [purchaseEditor](QWidget* owner, const menu::ScreenRow&) -> QWidget* {
        // Opened from the menu there is no note to load, so the mode is 0 and number, date and
        // store are null.
        return purchaseEditor(0, QString(), QDate(), QString(), owner);
    });
    // "Entrada de Mercadorias": the purchase-notes list; its F9 starts the
    // supplier-XML importer beside this program as the dispatcher starts
    // programs.
    d.registerScreen(QStringLiteral("TfrmListaNotasdeCompra"), [&nucleo, &d, purchaseEditor](QWidget* owner, const menu::ScreenRow&) {
        // The list receives its own options, built the same way as those in purchaseEditor. A new
        // option has to be set in both places to reach the list and the editor.
        PurchaseEditorOptions options;
        options.productMode = GeneralSettings::instance().product;
        options.labels = labelSettings();
        auto* list = new TfrmListaNotasdeCompra(nucleo, options, owner);
        // The list keeps a copy of the editor lambda and calls it with the mode and the note's
        // key, so its notes have the same links as those from the menu.
        list->createEditor = purchaseEditor;
        // Copied only when the dispatcher has a launcher at the time the list opens; otherwise the
        // list's own startProgram is left as it is and not overwritten with an empty function.
        if (d.startProgram)
            list->startProgram = d.startProgram;
        list->programArguments = ScreenDispatcher::siblingArguments();
        return list;
    });

    // finance: the payables and receivables lists, and a customer's open
    // instalments from the customer screens
    const auto financeSession = [] {
        const ProgramValues& pv = ProgramValues::instance();
        return finance::Session{pv.systemName, pv.userName, pv.profileCode};
    };
    d.registerScreen(QStringLiteral("TfrmListaContasPagar"), [&nucleo, &d, financeSession](QWidget* owner, const menu::ScreenRow&) {
        auto* list = new TfrmListaContasPagar(nucleo, financeSession(), owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
    d.registerScreen(QStringLiteral("TfrmListaContasReceber"), [&nucleo, &d, financeSession](QWidget* owner, const menu::ScreenRow&) {
        // Settings become an options value when the list opens; an open list is not affected by
        // later changes. Of these, searchKind comes from the receivablesScreen setting.
        const GeneralSettings& g = GeneralSettings::instance();
        ReceivablesOptions o;
        o.paymentDateEditable = g.receivablePaymentDateEditable;
        o.segment = g.segment;
        o.searchKind = g.receivablesScreen;
        auto* list = new TfrmListaContasReceber(nucleo, financeSession(), o, owner);
        list->openScreen = [&d](int number) { d.Abre_Tela(number); };
        return list;
    });
    // a school's screen 60 and its student register (customer-form type 2)
    d.registerScreen(QStringLiteral("TfrmListaContasReceberEscola"), [&nucleo, financeSession](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmListaContasReceberEscola(nucleo, financeSession(), owner);
    });
    // Needs no captures because the core, code, operator and owner arrive as arguments from the
    // customer-form code.
    customerforms::schoolForm() = [](TNucleo& n, const QString& code, const customerforms::Operator& who, QWidget* owner) -> QDialog* {
        auto* form = new TfrmClienteEscola(n, {who.system, who.user, who.profile}, owner);
        form->SetCustomerCode(code);
        // Insert mode follows the program's opening mode at this moment: 0 turns it on, any other
        // value turns it off. It is set after the customer code, and both come before the dialog
        // is returned.
        form->SetInsertMode(ProgramValues::instance().openingMode == 0);
        return form;
    };
    // the settlement of the period's sales by payment type
    const QList<std::pair<QString, salesettlement::Kind>> settlements{{QStringLiteral("TfrmFechaCartao"), salesettlement::Kind::Card},
                                                                      {QStringLiteral("TfrmFechaCheque"), salesettlement::Kind::Cheque},
                                                                      {QStringLiteral("TfrmFechaCred"), salesettlement::Kind::StoreCredit},
                                                                      {QStringLiteral("TfrmFechaConv"), salesettlement::Kind::Agreement},
                                                                      {QStringLiteral("TfrmFechaDinheiro"), salesettlement::Kind::Cash}};
    d.registerScreen(QStringLiteral("TfrmResumoCaixa"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmResumoCaixa(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmResumoCaixaLojas"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmResumoCaixaLojas(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmResumoCaixaAnual"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmResumoCaixaAnual(nucleo, owner);
    });
    d.registerScreen(QStringLiteral("TfrmNotificacaoICMS"), [&nucleo, financeSession](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmNotificacaoICMS(nucleo, financeSession(), owner);
    });
    d.registerScreen(QStringLiteral("TfrmFaturaConvenio"), [&nucleo, financeSession](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmFaturaConvenio(nucleo, financeSession(), owner);
    });
    d.registerScreen(QStringLiteral("TfrmDlgRelatorioDespesas"), [&nucleo](QWidget* owner, const menu::ScreenRow&) {
        return new TfrmDlgRelatorioDespesas(nucleo, owner);
    });
    // the agreement lists by period and by due date
    for (const auto& [name, kind] : QList<std::pair<QString, agreements::ListKind>>{
             {QStringLiteral("TfrmListaComprasConvenio"), agreements::ListKind::Period},
             {QStringLiteral("TfrmListaConvFechado"), agreements::ListKind::Closed}})
        d.registerScreen(name, [&nucleo, kind](QWidget* owner, const menu::ScreenRow&) {
            // One class serves both agreement lists, with kind copied into the closure.
            // useSubstitutionBase is a member and not a constructor argument, so it is set before
            // the window is handed out.
            auto* w = new TfrmListaConvenio(nucleo, kind, owner);
            w->useSubstitutionBase = GeneralSettings::instance().useSubstitutionBase;
            return w;
        });
    for (const auto& [name, kind] : settlements)
        d.registerScreen(name, [&nucleo, financeSession, kind](QWidget* owner, const menu::ScreenRow&) {
            // kind is copied for each closure, because the table is local and gone once
            // registration ends. The session is built at opening, so it names the user working
            // then.
            return new TfrmFechaVendas(nucleo, financeSession(), kind, owner);
        });
    // Passes the function and not a session made now, so the openers can ask for the operator when
    // they need one. This has to be the local lambda, with its finance::Session.
    finui::InstallCustomerFinanceOpeners(nucleo, financeSession);
}
