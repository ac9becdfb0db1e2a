#pragma once
// The driver of Bematech fiscal printers (models 1 and 7) over the maker's
// library layer. Success code 1. The item discount is granted apart, after
// the item.

#include "devices/till/Bemafi32.h"
#include "devices/till/MakerDriver.h"

#include <optional>

class BematechFiscal : public FiDriver {
public:
    // model: 1 or 7 (7 runs the utility Y8000MF for complete readings,
    // 1 the utility LEITURA).
    BematechFiscal(FiscalContext& ctx, Bemafi32& lib, int model = 1);

    void SellItem(const QString& code, const QString& description, const QString& rate, const QString& unit,
                  Money grossTotal, Money unitPrice, Money quantity, QString& result) override;
    void DiscountLastItem(QString& result) override;
    void RegisterPayment(const QString& paymentTypeCode, Money value, QString& result) override;
    // The X reading, then the cash summary when asked.
    void PrintXReading(bool withCashSummary, QString& result) override;
    // The drawer, then its pulse through the text-printer port.
    void OpenDrawer(QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;

    // The return code of a printing call made during a card payment: true
    // when the printer is fit to go on.
    bool CheckTefPrinterReturn(int returnCode);
    // The document number of a card request through the TEF manager's
    // fixed folders: the open coupon's number, its call checked as every
    // printing call of a card payment; nothing when the printer is unfit or
    // does not give it.
    std::optional<QString> TefDocumentNumber();

    void ReportReturnCode(const QString& code) override;

    // Argument texts the driver sends.
    static QString quantityType(Money quantity);
    static QString quantityText(Money quantity);

protected:
    int couponCounterCall(QString& coo) override { return m_lib.ContadorCupomFiscalMFD(coo); }
    int lastReductionCall(QString& data) override { return m_lib.DadosUltimaReducao(data); }
    int serialCall(QString& serial) override { return m_lib.NumeroSerieMFD(serial); }

private:
    Bemafi32& m_lib;
};
