#pragma once
// The driver of Daruma fiscal printers (model 3) over the maker's library
// layer. Success code 1. The item discount travels inside the item.

#include "devices/till/Daruma32.h"
#include "devices/till/MakerDriver.h"

class TFscECF;

class DarumaFiscal : public FiDriver {
public:
    // model: the configured model code (7 makes the complete readings run
    // the Bematech utility Y8000MF, 3 the utility LEITURA).
    // component: the sale screen's fiscal-printer component, through which
    // the serial number is read (null: the library's reading alone).
    DarumaFiscal(FiscalContext& ctx, Daruma32& lib, int model = 3, TFscECF* component = nullptr);

    void SellItem(const QString& code, const QString& description, const QString& rate, const QString& unit,
                  Money grossTotal, Money unitPrice, Money quantity, QString& result) override;
    void DiscountLastItem(QString& result) override;
    void RegisterPayment(const QString& paymentTypeCode, Money value, QString& result) override;
    void PrintPafIdentification(const QString& identificationFile, QString& result) override;

    QString WriteManagerialLine(const QString& text);
    QString CloseManagerialReport();
    QString ReadSerialNumber();
    void ReportReturnCode(const QString& code) override;

    static QString quantityType(Money quantity);
    static QString quantityText(Money quantity);

protected:
    int couponCounterCall(QString& coo) override { return m_lib.NumeroCupom(coo); }
    int lastReductionCall(QString& data) override { return m_lib.DadosUltimaReducao(data); }
    int serialCall(QString& serial) override { return m_lib.NumeroSerie(serial); }

private:
    Daruma32& m_lib;
    TFscECF* m_component;
};
