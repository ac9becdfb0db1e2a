#pragma once
// The one place that chooses, by the configured printer model, the driver
// that performs a fiscal-printer operation. Models 0 (none), 8 (NFC-e) and
// 10 (MF-e) drive no printer and answer "OK" (the drawer then opens through
// the text-printer port). With controlaECF set and a sale-screen caption
// beginning with "##", the coupon operations answer "OK" and send nothing.
//
// Model codes (the parameter ECF, read through Tparametro::GetECF, masked
// with 0x7F): 1 and 7 Bematech, 2 Sweda, 3 Daruma, 4 Dataregis,
// 5 Schalter, 6 Elgin.

#include "devices/till/FiscalDriver.h"
#include "devices/till/ZDateDialogs.h"

#include <functional>

class Tparametro;

class RotinasECF {
public:
    // readModel gives the model code as the parameter object reads it;
    // driverFor gives the driver of a printer model (nullptr when the
    // program has none for it).
    RotinasECF(FiscalContext& ctx, std::function<int()> readModel,
               std::function<FiscalDriver*(int model)> driverFor);
    static std::function<int()> modelFromParameters(Tparametro& parametro);

    // The driver result of a coupon refused on a day closed by its Z.
    static QString DayClosedText() { return QStringLiteral("DIA JÁ ENCERRADO"); }

    int model() const;
    bool printerSwitchedOff() const;
    // A model that drives a fiscal printer (not none, NFC-e or MF-e).
    bool drivesPrinter() const { return !noPrinter(model()); }
    FiscalContext& context() { return m_ctx; }

    void AbrePortaECF(const QString& port);
    void FechaPortaECF();
    void ReducaoZECF(QString& result);
    // The counters of the last Z reduction; nullopt without a printer or
    // when the printer does not give them.
    std::optional<PrinterCounters> ReadCounters();
    // The rates programmed in the printer; nullopt without a printer or
    // when the printer does not give them.
    std::optional<std::vector<PrinterRate>> ReadRates();
    // Whether the printer itself holds a coupon open (the context's flag
    // follows it); nullopt without a printer, with the printer switched
    // off for the sale, or when it does not answer.
    std::optional<bool> PrinterCouponOpen();
    void LeituraMemoriaFiscalECF();
    void PrintPafIdentification(const QString& identification, QString& result);
    void CancelCoupon(QString& result);
    void CheckPrinterAndDay(int checkFlag, QString& result);
    void PrintXReading(int reportFlag, QString& result);
    void OpenCoupon(const QString& customerDocument, QString& result);
    void OpenDrawer(QString& result);
    void CheckDrawer(QString& result);
    void SellItem(const QString& code, const QString& description, const QString& rate, QString& result,
                  const QString& unit, Money itemTotal, Money unitPrice, Money quantity);
    void DiscountLastItem(QString& result);
    void StartCouponClosing(QString& result, Money discount, Money itemsGross);
    void CancelItem(const QString& itemNumber, QString& result);
    void FinishPaymentsStep(QString& payments);
    void RegisterPayment(const QString& paymentTypeCode, QString& result, Money value);
    void EndCouponClosing(const QString& footer, QString& result);
    void ProgramTruncation(QString& result);
    void ProgramRounding(QString& result);
    // The coupon opening of item entry. modoCaixa: the till's mode;
    // operatorName: the sale screen's operator.
    void OpenCouponFromSaleScreen(const QString& customerDocument, int modoCaixa, const QString& operatorName);

    // The reading request the fiscal-memory question leaves.
    const FiscalMemoryRequest& readingRequest() const { return m_request; }
    // Shown while the coupon opens; the sale screen draws its coupon header.
    std::function<void()> onCouponOpened;

private:
    bool noPrinter(int m) const { return m == 0 || m == 8 || m == 10; }
    // The driver of the model, or nullptr (and "ERRO" with a message) for
    // a model without one.
    FiscalDriver* driver(int m);
    // The driver of the configured model when it drives a printer.
    FiscalDriver* printerDriver();
    FiscalContext& m_ctx;
    std::function<int()> m_readModel;
    std::function<FiscalDriver*(int)> m_driverFor;
    FiscalMemoryRequest m_request;
};
