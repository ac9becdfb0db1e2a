#pragma once
// Caixa Econômica Federal (104). The wallets are the letters "RG"
// (registered) and "SR" (not registered); with who issues the slip they give
// the two digits that lead the 17-digit own number.

#include "boleto/TFscBancoClass.h"

namespace boleto {

class TFscCaixaEconomica : public TFscBancoClass {
public:
    explicit TFscCaixaEconomica(TFscBanco& owner);

    QString PaymentPlaceText() override;
    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;

    // "11"/"14" for RG, "21"/"24" for SR (bank / beneficiary issues).
    QString WalletEmissionCode(const TFscTitulo& t);
    // Wallet code + the own number in 15 digits.
    QString ComposeCefNossoNumero(const TFscTitulo& t);
    // Check digit of the beneficiary code.
    QString CefCodeCheckDigit();
    // Record "2" with the first six message lines; empty without messages.
    QString BuildCefMessageRecord(const TFscTitulo& t, const QString& walletCode, const QString& ourNumberField,
                                  int sequence);

private:
    // Weights 9 down to 2, modulus 11, the remainder itself (10 gives 0).
    QString CefDigit(const QString& digits);
};

} // namespace boleto
