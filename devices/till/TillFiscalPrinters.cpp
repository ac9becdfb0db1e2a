#include "devices/till/TillFiscalPrinters.h"

#include <QFileInfo>

TillFiscalPrinters::TillFiscalPrinters(FiscalContext& ctx, const QString& stateFile, TFscECF* component)
    : m_printer(stateFile),
      m_bemafi(m_printer),
      m_convecf(m_printer),
      m_daruma(m_printer),
      m_dtif(m_printer),
      m_phi(m_printer, ctx.settings.workFolder.isEmpty() ? QFileInfo(stateFile).path() : ctx.settings.workFolder),
      m_elgin(m_printer),
      m_bematech1(ctx, m_bemafi, 1),
      m_bematech7(ctx, m_bemafi, 7),
      m_sweda(ctx, m_convecf),
      m_darumaDriver(ctx, m_daruma, 3, component),
      m_dataregis(ctx, m_dtif),
      m_schalter(ctx, m_phi),
      m_elginDriver(ctx, m_elgin, component)
{
}

FiscalDriver* TillFiscalPrinters::driverFor(int model)
{
    switch (model) {
    case 1: return &m_bematech1;
    case 2: return &m_sweda;
    case 3: return &m_darumaDriver;
    case 4: return &m_dataregis;
    case 5: return &m_schalter;
    case 6: return &m_elginDriver;
    case 7: return &m_bematech7;
    default: return nullptr;
    }
}
