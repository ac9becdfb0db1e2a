#pragma once
// SICOOB (756), the one bank whose remittance is CNAB 240: file header,
// batch header, segments P, Q, R and S of each title, batch trailer and file
// trailer. 240 records keep the case of the texts they carry.

#include "boleto/TFscBancoClass.h"

#include <cstdint>

namespace boleto {

class TFscBancoob : public TFscBancoClass {
public:
    explicit TFscBancoob(TFscBanco& owner);

    QString NossoNumeroCheckDigit(TFscTitulo& t) override;
    QString BuildBarcode(TFscTitulo& t) override;
    QString SlipNossoNumeroText(TFscTitulo& t) override;
    QString SlipAccountText(TFscTitulo& t) override;
    QString GerarRemessa240(int number) override;
    QString WriteDetail240(TFscTitulo& t) override;
    QString WriteTrailer240(const QStringList& lines) override;

private:
    // Sequence number of the last segment written in the current batch.
    int64_t m_segments = 0;
};

} // namespace boleto
