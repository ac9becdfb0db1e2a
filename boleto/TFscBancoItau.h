#pragma once
// Itaú (341): own-number check digit, bar code, slip texts and the CNAB 400
// remittance (header, record "1" with its fine record "2" and guarantor
// record "5", or the record "61" with its message record "62" for the
// wallets that take it, and the trailer).

#include "boleto/TFscBancoClass.h"

namespace boleto {

class TFscBancoItau : public TFscBancoClass {
public:
    explicit TFscBancoItau(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;
    bool CarriesOccurrence(int kind) const override;

    // Record "62" with the first five message lines; empty without messages.
    QString BuildItauMessageRecord(const TFscTitulo& t, int sequence);
};

} // namespace boleto
