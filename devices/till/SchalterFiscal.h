/*
 * Presents a fiscal printer through the FiscalDriver interface: coupon sale and closing,
 * cancellations, readings, the Z reduction, counters and the drawer. Most operations hand their
 * outcome back through a result text that the caller passes in, while the port calls return
 * nothing. The library layer comes in by reference at construction and is shared, not copied. The
 * static helpers turn payment codes, prices and quantities into text and need no driver instance.
 */
#pragma once
// The driver of Schalter fiscal printers (model 5) over the maker's library
// layer. Success code 0; the codes 100 and 124 count as done too.

#include "devices/till/Dll32phi.h"
#include "devices/till/FiscalDriver.h"

class SchalterFiscal : public FiscalDriver {
public:
    SchalterFiscal(FiscalContext& ctx, Dll32phi& lib);

    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void OpenCoupon(const QString& customerDocument, QString& result) override;
    QString ReadCouponNumber();
    QString ReadPrinterDateTime();
    void SellItem(const QString& code, const QString& description, const QString& rate, const QString& unit,
                  Money grossTotal, Money unitPrice, Money quantity, QString& result) override;
    void DiscountLastItem(QString& result) override;
    void StartCouponClosing(Money discount, Money itemsGross, QString& result) override;
    void RegisterPayment(const QString& paymentTypeCode, Money value, QString& result) override;
    void EndCouponClosing(const QString& footer, QString& result) override;
    void CancelCoupon(QString& result) override;
    void CancelItem(const QString& itemNumber, QString& result) override;
    void PrintXReading(bool withCashSummary, QString& result) override;
    void ReduceZ(QString& result) override;
    // The bounds arrive as text, dates here and reduction numbers in the ByReduction variants. The
    // private reading() takes Z numbers as integers, so textual numbers must be converted before
    // they reach it.
    void ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void OpenDrawer(QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;
    // The counters of the last Z reduction.
    void ReadCounters(PrinterCounters& counters, QString& result) override;
    void ReadRates(std::vector<PrinterRate>& rates, QString& result) override;
    void ReadCouponOpen(bool& open, QString& result) override;
    void OpenPort(const QString& port) override;
    void ClosePort() override;

    void ReportReturnCode(const QString& code);

    static QString paymentCode(const QString& code);
    static QString priceText(Money price);
    static QString wholeQuantity(Money quantity);
    static QString fractionQuantity(Money quantity);

private:
    void take(int code);
    // A reading: the wait notice around the call.
    void reading(int kind, const QString& firstDate, const QString& lastDate, int firstZ, int lastZ,
                 const QString& file, QString& result);
    // Held by reference and not owned: whoever builds the driver must keep the library layer alive
    // for as long as the driver is used.
    Dll32phi& m_lib;
};
