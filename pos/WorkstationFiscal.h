#pragma once
// The workstation's fiscal printer for the programs that sell without the
// till's local database (the attendance, the clothing edition): one driver
// context filled from the workstation's parameters (till, store, ports,
// controlaECF), the lookups the drivers ask of the program (a payment
// type's name, the open shift's day of this till), every maker's driver
// over the simulated printer of the workstation, and the dispatcher by
// model every fiscal-printer operation goes through. The till's own
// (TillFiscal) adds the lookups of its local database.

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

private:
    FiscalContext m_ctx;
    std::unique_ptr<TillFiscalPrinters> m_printers;
    std::unique_ptr<RotinasECF> m_dispatcher;
};
