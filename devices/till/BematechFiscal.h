#pragma once
// The driver of Bematech fiscal printers (models 1 and 7) over the maker's
// library layer. Success code 1.

#include "devices/till/Bemafi32.h"
#include "devices/till/FiscalDriver.h"

class BematechFiscal : public FiscalDriver {
public:
    // model: 1 or 7 (7 runs the utility Y8000MF for complete readings,
    // 1 the utility LEITURA).
    BematechFiscal(FiscalContext& ctx, Bemafi32& lib, int model = 1);

    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void OpenCoupon(const QString& customerDocument, QString& result) override;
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
    void ReadCounters(PrinterCounters& counters, QString& result) override;
    void ReadRates(std::vector<PrinterRate>& rates, QString& result) override;
    void ReadCouponOpen(bool& open, QString& result) override;
    void ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void OpenDrawer(QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;
    void OpenPort(const QString& port) override;
    void ClosePort() override;

    // The return code of a printing call made during a card payment: true
    // when the printer is fit to go on.
    bool CheckTefPrinterReturn(int returnCode);

    void ReportReturnCode(const QString& code);

    // Argument texts the driver sends.
    static QString quantityType(Money quantity);
    static QString quantityText(Money quantity);
    static QString rateText(const QString& rate);

private:
    // Stores the code, "OK" for 1, otherwise reports it.
    void take(int code);
    void fullReading(const QString& first, const QString& last, QString& result);
    Bemafi32& m_lib;
    int m_model;
};
