/*
 * Wraps the workstation's fiscal printer for the attendance: start-up leaves the last check's
 * answer in m_status, while the drawer and port calls leave it unchanged.
 */
#include "attendance/AttendanceFiscal.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "pos/TillParameters.h"

using namespace Qt::StringLiterals;

namespace attendance {

AttendanceFiscal::AttendanceFiscal(TNucleo& nucleo, const QString& printerPort) : m_nucleo(nucleo), m_printer(nucleo, printerPort) {}

QString AttendanceFiscal::InitialiseFiscalPrinter()
{
    Tparametro& p = m_nucleo.parametro();
    if (dispatcher().model() == 0) {
        m_status = u"OK"_s;
        return m_status;
    }
    p.SetFiscalPrinterActivated(true);
    m_status = m_printer.ReopenAndCheck();
    if (TillParameters(m_nucleo).GetAbriGaveta() && m_status == u"OK"_s)
        OpenDrawer();
    // This second answer replaces the first, so the drawer above is decided on the first check and
    // the caller sees the last.
    if (p.GetModoCheckOut() == 0)
        m_status = m_printer.ReopenAndCheck();
    return m_status;
}

QString AttendanceFiscal::OpenDrawer() { return m_printer.OpenDrawer(); }

void AttendanceFiscal::ClosePort()
{
    if (m_nucleo.parametro().GetModoCheckOut() == 0)
        dispatcher().FechaPortaECF();
}

} // namespace attendance
