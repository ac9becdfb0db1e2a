/*
 * Builds the fiscal printing of a till in layers: a driver context filled from the parameters and
 * two database lookups, then the drivers over that context, then the dispatcher that picks a
 * driver by model. An operation enters through the dispatcher, which calls back into this object
 * for the driver. The core object passed in is used by the lookups long after construction, so it
 * must outlive this one.
 */
#include "pos/WorkstationFiscal.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillSettings.h"

using namespace Qt::StringLiterals;

WorkstationFiscal::WorkstationFiscal(TNucleo& nucleo, const QString& printerPort)
{
    Tparametro& p = nucleo.parametro();
    TillFiscalSettings& s = m_ctx.settings;
    s.controlaECF = p.GetControlaECF();
    s.caixa = p.GetCaixa();
    s.idEstoqueAcabado = p.GetIdEstoqueAcabado();
    s.portaImpressora = p.GetPortaImpressora();
    // An empty port falls back to "1"; other text goes through as given.
    s.portaEcf = printerPort.isEmpty() ? u"1"_s : printerPort;
    s.programFolder = apppaths::programFolder();
    s.workFolder = apppaths::tillFolder(s.caixa);
    // The pause after each item is the till's own (its config.ini CUPOM
    // DELAY); these programs read no such key, so they sell without it.
    s.delaySeconds = 0;
    // Runs a query at each call. A code without a row, or with a blank name, comes back as the
    // code itself.
    m_ctx.paymentTypeName = [&nucleo](const QString& code) {
        const QString name =
            db::scalar(nucleo.conexao().GetAdoConnection(), u"SELECT NOMTIP FROM Tipcrd WHERE CODTIP = ?"_s, {code}).toString().trimmed();
        return name.isEmpty() ? code : name;
    };
    m_ctx.openShiftDate = [&nucleo] {
        Tparametro& par = nucleo.parametro();
        return tillcore::GetOpenShiftField(nucleo, 2, u"00"_s + par.GetIdEstoqueAcabado(), par.GetCaixa());
    };
    m_ctx.endProgram = [&nucleo] { nucleo.RequestTermination(); };
    // the SoftwareHouse keys of the program's own config.ini for the record
    TillSettings keys;
    tillconfig::ReadTillKeys(IniFile(TWinini::ResolveIniPath(u"config.ini"_s)), keys);
    // Prepared before the drivers receive the component's address in the next step.
    TillFiscal::PrepareSaleComponent(m_component, m_rfd, nucleo, keys, s.workFolder);
    m_printers = std::make_unique<TillFiscalPrinters>(m_ctx, TillFiscal::printerStateFile(s.caixa), &m_component);
    // The callback reads m_printers when a driver is asked for. Members are destroyed in reverse
    // order of declaration, so the dispatcher goes before the drivers it reaches.
    m_dispatcher = std::make_unique<RotinasECF>(m_ctx, RotinasECF::modelFromParameters(p),
                                                [this](int model) { return m_printers->driverFor(model); });
}

WorkstationFiscal::~WorkstationFiscal() = default;

QString WorkstationFiscal::ReopenAndCheck()
{
    m_dispatcher->FechaPortaECF();
    m_dispatcher->AbrePortaECF(m_ctx.settings.portaEcf);
    TillFiscal::KeepPrinterRates(*m_dispatcher);
    QString state;
    m_dispatcher->CheckPrinterAndDay(1, state);
    m_ctx.result = state;
    return state;
}

QString WorkstationFiscal::OpenDrawer()
{
    QString result;
    m_dispatcher->OpenDrawer(result);
    return result;
}
