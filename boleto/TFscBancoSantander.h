#pragma once
// Santander (033). The slip program configures a one-digit wallet (4, 5 or
// 6); the bank knows the kind of collection by a three-digit code (102, 101,
// 201), which the printed own number and the bar code carry and the
// remittance maps back to the one digit.

#include "boleto/TFscBancoClass.h"

#include "core/Money.h"

namespace boleto {

class TFscBancoSantander : public TFscBancoClass {
public:
    explicit TFscBancoSantander(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    void GerarRemessa400(int number, QStringList& lines) override;
    void WriteDetail400(TFscTitulo& t, QStringList& lines) override;
    void WriteTrailer400(QStringList& lines) override;

    // The one-digit wallet number of a title: 101 gives 5, 201 gives 6,
    // 102 gives 4; a wallet that is not a number gives 0.
    static int64_t WalletNumber(const TFscTitulo& t);

private:
    // Sum of the document amounts of the remittance being written.
    Money m_total;
};

} // namespace boleto
