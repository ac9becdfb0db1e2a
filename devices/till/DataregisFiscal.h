#pragma once
// The driver of Dataregis fiscal printers (model 4) over the maker's
// library layer. Success code 0. The coupon opens with its first item,
// item discounts travel inside the item (as a percentage) and the coupon
// ends with its last payment.

#include "devices/till/Dtif32.h"
#include "devices/till/FiscalDriver.h"

class DataregisFiscal : public FiscalDriver {
public:
    DataregisFiscal(FiscalContext& ctx, Dtif32& lib);

    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void OpenCoupon(const QString& customerDocument, QString& result) override;
    QString ReadCouponNumber();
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

    // Argument texts.
    static QString quantityText(Money quantity);
    static QString priceText(Money price);
    static QString rateText(const QString& rate);
    static QString discountPercentText(Money discount, Money unitPrice);
    static QString paymentCode(const QString& codtip);

private:
    void take(int code);
    Dtif32& m_lib;
};
