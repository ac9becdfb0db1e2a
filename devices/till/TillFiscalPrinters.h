#pragma once
// Every maker's library layer and driver over one simulated fiscal printer,
// as a program links them: the dispatcher asks driverFor(model) for the
// configured model's driver.

#include "devices/till/Bemafi32.h"
#include "devices/till/BematechFiscal.h"
#include "devices/till/Convecf.h"
#include "devices/till/DarumaFiscal.h"
#include "devices/till/Daruma32.h"
#include "devices/till/DataregisFiscal.h"
#include "devices/till/Dll32phi.h"
#include "devices/till/Dtif32.h"
#include "devices/till/ElginDll.h"
#include "devices/till/ElginFiscal.h"
#include "devices/till/SchalterFiscal.h"
#include "devices/till/SimulatedPrinter.h"
#include "devices/till/SwedaMFD.h"

class TillFiscalPrinters {
public:
    // stateFile: the simulated printer's state; component: the sale
    // screen's fiscal-printer component (the Elgin subtotal discount).
    TillFiscalPrinters(FiscalContext& ctx, const QString& stateFile, TFscECF* component);

    // The sale screen's component as the sale forms keep it: model
    // FiscNET, the port searched at activation ("procurar"), no retry
    // question, long descriptions, price with two decimals, code page 850,
    // the FiscNET line (115200 baud, even parity, RTS/CTS), the bar-code
    // layout and the paper-roll layout of the sale forms. Its log is
    // "fsclog.txt" of the workstation's work folder (the program's folder
    // is read-only); each call sets its own model before it activates.
    static void ConfigureComponent(TFscECF& component, const QString& workFolder);

    // The driver of a model code (1 to 7), nullptr for the others.
    FiscalDriver* driverFor(int model);
    SimulatedPrinter& printer() { return m_printer; }

private:
    SimulatedPrinter m_printer;
    Bemafi32 m_bemafi;
    Convecf m_convecf;
    Daruma32 m_daruma;
    Dtif32 m_dtif;
    Dll32phi m_phi;
    ElginDll m_elgin;
    BematechFiscal m_bematech1, m_bematech7;
    SwedaMFD m_sweda;
    DarumaFiscal m_darumaDriver;
    DataregisFiscal m_dataregis;
    SchalterFiscal m_schalter;
    ElginFiscal m_elginDriver;
};
