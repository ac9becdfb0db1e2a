#pragma once
// The attendance's fiscal printer: the workstation's printer on the port
// of config.ini CAIXA PORTAECF, the main screen's start-up step, the
// drawer of screen function 38 and the port closed when the program ends.
// Every operation goes through the till's dispatcher by model.

#include "pos/TillSale.h"
#include "pos/WorkstationFiscal.h"

#include <QString>

class TNucleo;

namespace attendance {

class AttendanceFiscal {
public:
    // printerPort: the fiscal printer's port (the settings' PORTAECF).
    AttendanceFiscal(TNucleo& nucleo, const QString& printerPort);

    RotinasECF& dispatcher() { return m_printer.dispatcher(); }
    WorkstationFiscal& workstation() { return m_printer; }
    // The fiscal menu's sale: the attendance keys no coupon on the
    // printer, so it never holds one open.
    TillSale& menuSale() { return m_menuSale; }

    // InitialiseFiscalPrinter: with a printer model (parameter ECF) the
    // printer is marked active, its port closed and reopened and printer
    // and day checked; with abriGaveta and the answer "OK" the drawer
    // opens; with modoCheckOut 0 the port is closed, reopened and checked
    // once more. Without a model the status is "OK". The status.
    QString InitialiseFiscalPrinter();
    // The answer of the last check ("OK" when the printer may be used).
    QString status() const { return m_status; }
    // Screen function 38: the drawer of the configured model; the driver
    // result.
    QString OpenDrawer();
    // Closing the program: with modoCheckOut 0 the port is closed.
    void ClosePort();

private:
    TNucleo& m_nucleo;
    WorkstationFiscal m_printer;
    TillSale m_menuSale;
    QString m_status = QStringLiteral("OK");
};

} // namespace attendance
