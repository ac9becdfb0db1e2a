#pragma once
// The driver of Daruma fiscal printers (model 3) over the maker's library
// layer. Success code 1. The item discount travels inside the item.

#include "devices/till/Daruma32.h"
#include "devices/till/FiscalDriver.h"

class TFscECF;

class DarumaFiscal : public FiscalDriver {
public:
    // model: the configured model code (7 makes the complete readings run
    // the Bematech utility Y8000MF, 3 the utility LEITURA).
    // component: the sale screen's fiscal-printer component, through which
    // the serial number is read (null: the library's reading alone).
    DarumaFiscal(FiscalContext& ctx, Daruma32& lib, int model = 3, TFscECF* component = nullptr);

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

    QString WriteManagerialLine(const QString& text);
    QString CloseManagerialReport();
    QString ReadSerialNumber();
    void ReportReturnCode(const QString& code);

    static QString quantityType(Money quantity);
    static QString quantityText(Money quantity);
    static QString rateText(const QString& rate);

private:
    void take(int code);
    void fullReading(const QString& first, const QString& last, QString& result);
    Daruma32& m_lib;
    int m_model;
    TFscECF* m_component;
};
