#pragma once
// The workstation's fiscal printer as a program reaches it outside the
// till's sale screen (the clothing edition's coupons, the touch
// attendance): a driver context, every maker's driver over the
// workstation's simulated printer and the dispatcher by model. The printer
// keeps its state between uses.

#include <QString>

#include <memory>

class RotinasECF;
class TNucleo;
class TillFiscalPrinters;
struct FiscalContext;

class WorkstationPrinter {
public:
    explicit WorkstationPrinter(TNucleo& nucleo);
    ~WorkstationPrinter();
    WorkstationPrinter(const WorkstationPrinter&) = delete;
    WorkstationPrinter& operator=(const WorkstationPrinter&) = delete;

    RotinasECF& dispatcher() { return *m_dispatcher; }
    FiscalContext& context() { return *m_ctx; }

    // The printer's start when a sale screen starts: with a printer model
    // in the parameter ECF, or in checkout mode (modoCheckOut 0) with a
    // port other than "NULO", the port is closed, opened and the printer's
    // state read; with abriGaveta on and the state "OK" the drawer opens.
    // The state read, empty when the printer was not started.
    QString StartAtScreenStart(const QString& port);
    // FechaPortaECF on leaving a screen in checkout mode: the port closed
    // when one is configured (not "NULO"). True when it was closed.
    bool ClosePortOnExit(const QString& port);

private:
    TNucleo& m_nucleo;
    std::unique_ptr<FiscalContext> m_ctx;
    std::unique_ptr<TillFiscalPrinters> m_printers;
    std::unique_ptr<RotinasECF> m_dispatcher;
};
