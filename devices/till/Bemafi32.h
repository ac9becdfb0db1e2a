#pragma once
// Our own layer with the functions of the Bematech fiscal printer library
// that the Bematech driver calls, over the simulated printer. Texts in,
// integer return codes out: 1 success, 0 communication failure, -1
// execution error, -2 invalid parameter, -3 rate not programmed; a failure
// set up on the printer answers its own code. Each call is recorded as
// "Bematech_FI_" and its name.

#include "devices/till/MakerLibrary.h"

class Bemafi32 : public FiLibrary {
public:
    explicit Bemafi32(SimulatedPrinter& printer);

    using MakerLibrary::ContadorCupomFiscalMFD;
    using MakerLibrary::MarcaModeloTipoImpressoraMFD;

    int AcrescimoDescontoItemMFD(const QString& item, const QString& kind, const QString& type, const QString& value);
    int EfetuaFormaPagamentoDescricaoForma(const QString& form, const QString& value, const QString& description);
    int RetornoImpressora(int& ack, int& st1, int& st2);
    int FinalizaModoTEF();
    // with the last reduction's counter (4 digits) and the grand total in
    // cents (18 digits) in front
    int DadosUltimaReducao(QString& data);
    int NumeroSerieMFD(QString& serial) { return serialNumber(QStringLiteral("NumeroSerieMFD"), serial); }
};
