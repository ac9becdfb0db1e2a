#pragma once
// HSBC (399). Two kinds of wallet: "CSB", registered collection with a short
// own number, and "CNR", not registered, with a 13-digit own number and a
// check that takes the due date. Only registered titles go to the bank in a
// remittance.

#include "boleto/TFscBancoClass.h"

namespace boleto {

class TFscBancoHSBC : public TFscBancoClass {
public:
    explicit TFscBancoHSBC(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    int NossoNumeroMaxLength(const QString& wallet, const QString& digits, const QString& convenio) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;

    // Standard modulus 11 digit (11 - r, 0 for r of 0 or 1).
    QString HsbcModulus11(const QString& digits);
    // Day of the year (three digits) and the last digit of the year.
    static QString HsbcJulianDate(QDate d);
};

} // namespace boleto
