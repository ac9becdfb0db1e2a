#pragma once
// Our own layer with the functions of the Elgin fiscal printer library that
// the Elgin driver calls, over the simulated printer. Return 0 is success;
// 1 execution error, 2 bad parameter, 3 communication failure; a failure
// set up on the printer answers its own code. Amounts are whole numbers
// (cents, quantities in thousandths, discounts in hundredths of a per
// cent). Each call is recorded as "Elgin_" and its name.

#include "devices/till/MakerLibrary.h"

class ElginDll : public MakerLibrary {
public:
    explicit ElginDll(SimulatedPrinter& printer);

    using MakerLibrary::ContadorCupomFiscalMFD;
    using MakerLibrary::MarcaModeloTipoImpressoraMFD;
    using MakerLibrary::NumeroSerie;

    // quantity "F" with 7 digits, a discount in "%"
    int VendeItem(const QString& code, const QString& description, const QString& rate, const QString& quantityType,
                  const QString& quantity, int decimals, const QString& price, const QString& discountType,
                  const QString& discount);
    // a two-character form; the first payment starts the coupon's closing
    int EfetuaFormaPagamento(const QString& form, const QString& value);
    // "1" with a coupon open, "0" without
    int StatusCupomFiscal(QString& state);
    // the date as dd/MM/yy
    int DataHoraImpressora(QString& date, QString& time);
    int CancelaItemGenerico(const QString& item);
    int AbreRelatorioGerencial();
    int DadosUltimaReducaoMFD(QString& data) { return lastReduction(QStringLiteral("DadosUltimaReducaoMFD"), data); }
};
