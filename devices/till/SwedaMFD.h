/*
 * Fits the till's general driver interface to one Convecf object and adds a few readings and text
 * helpers of its own. Outcomes travel through the FiscalContext given at construction, which the
 * methods share.
 */
#pragma once
// The driver of Sweda fiscal printers with detail memory (model 2) over the
// maker's library layer. Success code 1.

#include "devices/till/Convecf.h"
#include "devices/till/FiscalDriver.h"

// Keeps no coupon state of its own: numbers, discounts and notices live in the context.
class SwedaMFD : public FiscalDriver {
public:
    SwedaMFD(FiscalContext& ctx, Convecf& lib);

    // Can show several messages, and with withDayChecks it may also close a pending day.
    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void OpenCoupon(const QString& customerDocument, QString& result) override;
    // Stores the number in the context, not in a return value; also used after an opening and when
    // a coupon is found open.
    void ReadCouponNumber();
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
    void ReadDrawerState(QString& result) override;
    void ProgramTruncation(QString& result) override;
    void ProgramRounding(QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;
    // The counters of the last Z reduction.
    void ReadCounters(PrinterCounters& counters, QString& result) override;
    void ReadRates(std::vector<PrinterRate>& rates, QString& result) override;
    void ReadCouponOpen(bool& open, QString& result) override;
    void OpenPort(const QString& port) override;
    void ClosePort() override;

    // This and ReadModel return an empty text when there is nothing to tell, and leave the
    // context's result alone.
    QString ReadSerialNumber();
    QString ReadModel();
    // Expects the code as decimal text and replaces the context's result for the codes it knows.
    void ReportReturnCode(const QString& code);

    // Must be given the same rounded quantity as quantityText, or type and text could disagree.
    static QString quantityType(Money quantity);
    static QString quantityText(Money quantity);
    static QString rateText(const QString& rate);
    static QString amountText(Money amount);

private:
    // Passes a library code to the context and has it reported.
    void take(int code);
    // Held by reference, so the library object must outlive the driver.
    Convecf& m_lib;
};
