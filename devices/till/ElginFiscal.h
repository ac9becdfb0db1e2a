#pragma once
// The driver of Elgin fiscal printers (model 6) over the maker's library
// layer. Success code 0. The subtotal discount goes through the sale
// screen's fiscal-printer component switched to FiscNET, the protocol the
// printer speaks on its serial line.

#include "devices/till/ElginDll.h"
#include "devices/till/FiscalDriver.h"

class TFscECF;

class ElginFiscal : public FiscalDriver {
public:
    // component: the sale screen's fiscal-printer component (FscECF1).
    ElginFiscal(FiscalContext& ctx, ElginDll& lib, TFscECF* component);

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

    bool CheckPrinterStatus();
    QString ReadSerialNumber();
    QString ReadModel();
    QString ReadPrinterDateTime();

    static QString quantityText(Money quantity);
    static QString priceText(Money price);

private:
    // 0 is "OK"; any other code stays as the result.
    void take(int code);
    // A text that must be a whole number; false (and "ERRO") when it is not.
    bool integerArgument(const QString& text, int& value);
    ElginDll& m_lib;
    TFscECF* m_component;
};
