#pragma once
// Banco do Brasil (001). Almost everything depends on the length of the
// beneficiary's agreement number (Cedente.Convenio): up to four, five or six,
// or seven characters. The own number is composed from the agreement and the
// title's number, so the wallet must be set before the own number.

#include "boleto/TFscBancoClass.h"

namespace boleto {

class TFscBancoBrasil : public TFscBancoClass {
public:
    explicit TFscBancoBrasil(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    int NossoNumeroMaxLength(const QString& wallet, const QString& digits, const QString& convenio) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    QString SlipCarteiraText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;
    bool CarriesOccurrence(int kind) const override;

    // The own number as the bar code, the slip and the remittance carry it.
    QString ComposeBrasilNossoNumero(TFscTitulo& t);
};

} // namespace boleto
