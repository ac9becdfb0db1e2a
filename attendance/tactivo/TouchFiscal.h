#pragma once
// The touch attendance's fiscal printer: the workstation's printer on the
// port of config.ini CAIXA PORTAECF, started when the pre-sale screen
// starts and its port closed when the program ends. Every operation goes
// through the till's dispatcher by model.

#include "pos/TillSale.h"
#include "pos/WorkstationFiscal.h"

#include <QString>

class TNucleo;

namespace tactivo {

class TouchFiscal {
public:
    TouchFiscal(TNucleo& nucleo, const QString& printerPort);

    RotinasECF& dispatcher() { return m_printer.dispatcher(); }
    WorkstationFiscal& workstation() { return m_printer; }
    // The fiscal functions menu's sale: the touch screen keys no coupon on
    // the printer, so it never holds one open.
    TillSale& menuSale() { return m_menuSale; }

    // StartFiscalPrinterAtScreenStart: with a printer model in the
    // parameter ECF, or in checkout mode (modoCheckOut 0) with a port other
    // than "NULO", the port is closed, opened and the printer's state read;
    // with abriGaveta on and the state "OK" the drawer opens. The state
    // read, empty when the printer was not started.
    QString StartAtScreenStart();
    // FechaPortaECF on leaving, in checkout mode with a port configured
    // (not "NULO"). True when the port was closed.
    bool ClosePortOnExit();
    // Screen function 38: the drawer of the configured model; the driver
    // result.
    QString OpenDrawer();

private:
    bool portConfigured();
    TNucleo& m_nucleo;
    WorkstationFiscal m_printer;
    TillSale m_menuSale;
};

} // namespace tactivo
