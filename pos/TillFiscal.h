#pragma once
// The till's fiscal printers for the whole run: the one driver context the
// dispatcher, the sale flow and the drivers share, with the till's settings
// and the lookups the drivers ask of the program filled in (payment-type
// names of TDmCaixa.QTipoCred, the open shift's date, the cash summary of
// the X reading, the printer's unit codes of the local tbUnd, the work line
// of an item), every maker's driver over the simulated printer, and the
// dispatcher by model that every fiscal-printer operation of the till goes
// through.
//
// The makers' libraries do not exist here: the drivers talk to the
// simulated printer, whose state is the file ECFSimulado.json of the till's
// own folder (apppaths::tillFolder: one printer per till, kept between runs).

#include "devices/FscECF.h"
#include "devices/FscRFD.h"
#include "devices/till/FiscalDriver.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillFiscalPrinters.h"

#include <QString>

#include <memory>
#include <optional>

class TDmCaixa;
class TNucleo;
class TdmDataAccess;
struct TillSettings;

class TillFiscal {
public:
    // access: the program's data-access module (the cash summary query);
    // settings: the till's loaded settings (ports, printer id, delay,
    // terminal and session of the work lines).
    TillFiscal(TNucleo& nucleo, TDmCaixa& caixa, TdmDataAccess& access, const TillSettings& settings);
    ~TillFiscal();
    TillFiscal(const TillFiscal&) = delete;
    TillFiscal& operator=(const TillFiscal&) = delete;

    RotinasECF& dispatcher() { return *m_dispatcher; }
    // The driver of a printer model code (1 to 7), nullptr for the others.
    FiscalDriver* driverFor(int model) { return m_printers->driverFor(model); }
    FiscalContext& context() { return m_ctx; }
    SimulatedPrinter& printer() { return m_printers->printer(); }
    TFscECF& component() { return m_component; }
    // The daily fiscal record linked to the component (printers without
    // detail memory); its signing key is "fiscal.chaveEAD" of the secret store.
    TFscRFD& dailyRecord() { return m_rfd; }

    // The simulated printer's state file of the till.
    static QString printerStateFile(const QString& till);
    // The sale screen's component as the sale forms keep it
    // (TillFiscalPrinters::ConfigureComponent, its log in the work folder)
    // with its daily fiscal record linked: the signing key of the secret
    // store, the maker's tax id (parameter MFECNPJSH) and the SoftwareHouse
    // keys of config.ini.
    static void PrepareSaleComponent(TFscECF& component, TFscRFD& rfd, TNucleo& nucleo, const TillSettings& settings,
                                     const QString& workFolder);

    // The lookups, as the drivers call them.
    QString PaymentTypeName(const QString& code);
    QString OpenShiftDate();
    std::optional<CashSummary> ShiftCashSummary();
    QString UnitCode(const QString& unit);
    std::optional<SaleLine> WorkLine(const QString& item);
    // The printer's code of an ICMS rate (the local table Aliquota of the
    // rates programmed in the printer); nullopt when the printer has none.
    static std::optional<QString> RateCode(Money icms);
    // The local table Aliquota made the ICMS rates the printer holds, read
    // through its driver as the printer is opened: a rate programmed or
    // removed at the printer's intervention reaches the sale at once. A
    // workstation without a printer, or a printer that does not give its
    // rates, keeps the table as it is. The number of rates kept, or -1.
    static int KeepPrinterRates(RotinasECF& dispatcher);
    // Where a rate the printer lacks is registered (the refusal's last lines).
    static QString RateRegistrationText();

private:
    QString company() const;
    TNucleo& m_nucleo;
    TDmCaixa& m_caixa;
    TdmDataAccess& m_access;
    QString m_terminal;
    QString m_session;
    FiscalContext m_ctx;
    TFscECF m_component;
    TFscRFD m_rfd;
    std::unique_ptr<TillFiscalPrinters> m_printers;
    std::unique_ptr<RotinasECF> m_dispatcher;
};
