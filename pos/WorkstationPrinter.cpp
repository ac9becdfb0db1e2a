/*
 * Starts and closes the workstation's fiscal printer around a screen, with the drivers and the
 * dispatcher built over one context in the constructor. Starting closes the port, opens it, checks
 * the printer and stores the answer in the context. Both operations read the parameters anew at
 * each call, through the core object kept by reference, which must therefore outlive this one.
 */
#include "pos/WorkstationPrinter.h"

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillFiscalPrinters.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillParameters.h"

using namespace Qt::Literals::StringLiterals;

WorkstationPrinter::WorkstationPrinter(TNucleo& nucleo) : m_nucleo(nucleo), m_ctx(std::make_unique<FiscalContext>())
{
    Tparametro& p = nucleo.parametro();
    m_ctx->settings.programFolder = apppaths::programFolder();
    m_ctx->settings.caixa = p.GetCaixa();
    m_ctx->settings.idEstoqueAcabado = p.GetIdEstoqueAcabado();
    // what the drivers ask of the program: a payment type's name and the
    // open shift's day of this till
    m_ctx->paymentTypeName = [&nucleo](const QString& code) {
        const QString name =
            db::scalar(nucleo.conexao().GetAdoConnection(), u"SELECT NOMTIP FROM Tipcrd WHERE CODTIP = ?"_s, {code}).toString().trimmed();
        return name.isEmpty() ? code : name;
    };
    m_ctx->openShiftDate = [&nucleo] {
        Tparametro& par = nucleo.parametro();
        return tillcore::GetOpenShiftField(nucleo, 2, u"00"_s + par.GetIdEstoqueAcabado(), par.GetCaixa());
    };
    // No fiscal component is handed to the drivers here, hence the null pointer.
    m_printers = std::make_unique<TillFiscalPrinters>(*m_ctx, TillFiscal::printerStateFile(), nullptr);
    m_dispatcher = std::make_unique<RotinasECF>(*m_ctx, RotinasECF::modelFromParameters(p),
                                                [this](int model) { return m_printers->driverFor(model); });
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
WorkstationPrinter::~WorkstationPrinter() = default;

namespace {

bool portConfigured(const QString& port)
{
    // Spaces and letter case don't matter: " nulo " counts as no port, just like an empty text.
    const QString p = port.trimmed();
    return !p.isEmpty() && p.compare(u"NULO"_s, Qt::CaseInsensitive) != 0;
}

bool checkoutMode(TNucleo& nucleo)
{
    return nucleo.parametro().GetModoCheckOut() == 0;
}

} // namespace

QString WorkstationPrinter::StartAtScreenStart(const QString& port)
{
    const bool model = m_dispatcher->model() != 0;
    // A nonzero model is enough by itself, whatever the port says; with model 0 both checkout mode
    // and a configured port are needed.
    if (!model && !(checkoutMode(m_nucleo) && portConfigured(port)))
        return QString();
    m_dispatcher->FechaPortaECF();
    m_dispatcher->AbrePortaECF(port);
    QString state;
    m_dispatcher->CheckPrinterAndDay(1, state);
    m_ctx->result = state;
    if (TillParameters(m_nucleo).GetAbriGaveta() && state == u"OK") {
        QString drawer;
        m_dispatcher->OpenDrawer(drawer);
    }
    return state;
}

bool WorkstationPrinter::ClosePortOnExit(const QString& port)
{
    // The model is not consulted here, unlike at the start.
    if (!checkoutMode(m_nucleo) || !portConfigured(port))
        return false;
    m_dispatcher->FechaPortaECF();
    return true;
}
