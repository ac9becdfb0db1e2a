#pragma once
// Bradesco (237): own-number check digit, bar code, slip texts and the CNAB
// 400 remittance (header, record "1" with the first message line, record "2"
// with the next four, trailer).

#include "boleto/TFscBancoClass.h"

namespace boleto {

class TFscBancoBradesco : public TFscBancoClass {
public:
    explicit TFscBancoBradesco(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;
    bool CarriesOccurrence(int kind) const override;

    // The values record "2" repeats from record "1".
    struct Shared {
        QString wallet, agency, account, accountDigit, ourNumber, ourNumberDigit;
    };
    // CR LF and record "2" with message lines 2 to 5; empty with fewer than
    // two message lines.
    QString BuildBradescoMessageRecord(const TFscTitulo& t, const Shared& s, int sequence);
};

} // namespace boleto
