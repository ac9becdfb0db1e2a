/*
 * Runs the workstation's fiscal printer from screen start to program exit through one dispatcher.
 * Starting reopens the port, reads the printer's state and may open the drawer; closing depends on
 * checkout mode and a usable port.
 */
#include "attendance/tactivo/TouchFiscal.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "pos/TillParameters.h"

using namespace Qt::Literals::StringLiterals;

namespace tactivo {

TouchFiscal::TouchFiscal(TNucleo& nucleo, const QString& printerPort) : m_nucleo(nucleo), m_printer(nucleo, printerPort) {}

bool TouchFiscal::portConfigured()
{
    // An empty port, or "NULO" in upper or lower case, counts as none.
    const QString port = m_printer.context().settings.portaEcf.trimmed();
    return !port.isEmpty() && port.compare(u"NULO"_s, Qt::CaseInsensitive) != 0;
}

QString TouchFiscal::StartAtScreenStart()
{
    const bool checkout = m_nucleo.parametro().GetModoCheckOut() == 0;
    if (dispatcher().model() == 0 && !(checkout && portConfigured()))
        return QString();
    RotinasECF& ecf = dispatcher();
    // The port is closed first so that the opening starts from a closed one.
    ecf.FechaPortaECF();
    ecf.AbrePortaECF(m_printer.context().settings.portaEcf);
    QString state;
    ecf.CheckPrinterAndDay(1, state);
    // Also kept in the shared context, where other users of the workstation's printer can read it.
    m_printer.context().result = state;
    if (TillParameters(m_nucleo).GetAbriGaveta() && state == u"OK"_s)
        OpenDrawer();
    return state;
}

bool TouchFiscal::ClosePortOnExit()
{
    if (m_nucleo.parametro().GetModoCheckOut() != 0 || !portConfigured())
        return false;
    dispatcher().FechaPortaECF();
    return true;
}

QString TouchFiscal::OpenDrawer()
{
    QString result;
    dispatcher().OpenDrawer(result);
    return result;
}

} // namespace tactivo
