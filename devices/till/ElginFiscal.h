#pragma once
// The driver of Elgin fiscal printers (model 6) over the maker's library
// layer. Success code 0; other codes stay the result, undecoded: a printer
// that refused an item, a payment or the closing is never answered "OK",
// since the sale would then go on and be registered with a coupon the
// printer never printed; the caller stops on the code as it does for every
// other maker. The subtotal discount goes through the sale screen's fiscal-printer component
// switched to FiscNET, the protocol the printer speaks on its serial line.

#include "devices/till/ElginDll.h"
#include "devices/till/MakerDriver.h"

class TFscECF;

class ElginFiscal : public MakerDriver {
public:
    // component: the sale screen's fiscal-printer component (FscECF1).
    ElginFiscal(FiscalContext& ctx, ElginDll& lib, TFscECF* component);

    // The status check and the date and clock rules; no day rules.
    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void SellItem(const QString& code, const QString& description, const QString& rate, const QString& unit,
                  Money grossTotal, Money unitPrice, Money quantity, QString& result) override;
    void DiscountLastItem(QString& result) override;
    void StartCouponClosing(Money discount, Money itemsGross, QString& result) override;
    void RegisterPayment(const QString& paymentTypeCode, Money value, QString& result) override;
    void CancelItem(const QString& itemNumber, QString& result) override;
    void ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;
    void ReadCouponOpen(bool& open, QString& result) override;

    bool CheckPrinterStatus();
    QString ReadSerialNumber();
    QString ReadModel();
    QString ReadPrinterDateTime();

    static QString quantityText(Money quantity);
    static QString priceText(Money price);

protected:
    int couponCounterCall(QString& coo) override { return m_lib.ContadorCupomFiscalMFD(coo); }
    int lastReductionCall(QString& data) override { return m_lib.DadosUltimaReducaoMFD(data); }
    int serialCall(QString& serial) override;

private:
    // A text that must be a whole number; false (and "ERRO") when it is not.
    bool integerArgument(const QString& text, int& value);
    ElginDll& m_lib;
    TFscECF* m_component;
};
