#pragma once
// The workstation's fiscal printer for the programs that sell without the
// till's local database (the attendance, the clothing edition): one driver
// context filled from the workstation's parameters (till, store, ports,
// controlaECF), the lookups the drivers ask of the program (a payment
// type's name, the open shift's day of this till), every maker's driver
// over the simulated printer of the workstation, and the dispatcher by
// model every fiscal-printer operation goes through, and the sale screen's
// fiscal-printer component with its daily record, as the till keeps them
// (the Elgin subtotal discount, the Daruma serial number). The till's own
// (TillFiscal) adds the lookups of its local database.

#include "devices/FscECF.h"
#include "devices/FscRFD.h"
#include "devices/till/FiscalDriver.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillFiscalPrinters.h"

#include <QString>

#include <memory>

class TNucleo;

class WorkstationFiscal {
public:
    // printerPort: the fiscal printer's port (config.ini CAIXA PORTAECF).
    explicit WorkstationFiscal(TNucleo& nucleo, const QString& printerPort = QStringLiteral("1"));
    ~WorkstationFiscal();
    WorkstationFiscal(const WorkstationFiscal&) = delete;
    WorkstationFiscal& operator=(const WorkstationFiscal&) = delete;

    RotinasECF& dispatcher() { return *m_dispatcher; }
    FiscalContext& context() { return m_ctx; }
    SimulatedPrinter& printer() { return m_printers->printer(); }
    TFscECF& component() { return m_component; }
    TFscRFD& dailyRecord() { return m_rfd; }

    // The port closed and opened again on the configured port, then the
    // printer and its day checked; the answer ("OK" when it may be used),
    // kept as the context's result too.
    QString ReopenAndCheck();
    // The drawer of the configured model; the driver result.
    QString OpenDrawer();

private:
    FiscalContext m_ctx;
    TFscECF m_component;
    TFscRFD m_rfd;
    std::unique_ptr<TillFiscalPrinters> m_printers;
    std::unique_ptr<RotinasECF> m_dispatcher;
};
