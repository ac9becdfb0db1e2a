#pragma once
// Our own layer with the functions of the Elgin fiscal printer library that
// the Elgin driver calls, over the simulated printer. Return 0 is success;
// 1 execution error, 2 bad parameter, 3 communication failure; a failure
// set up on the printer answers its own code.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class ElginDll {
public:
    explicit ElginDll(SimulatedPrinter& printer) : m_printer(printer) {}
    MakerCallLog& log() { return m_log; }

    int Elgin_AbrePortaSerial();
    int Elgin_FechaPortaSerial();
    int Elgin_AbreCupom(const QString& document);
    int Elgin_NumeroCupom(QString& number);
    int Elgin_VendeItem(const QString& code, const QString& description, const QString& rate,
                        const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                        const QString& discountType, const QString& discount);
    int Elgin_EfetuaFormaPagamento(const QString& form, const QString& value);
    int Elgin_TerminaFechamentoCupom(const QString& message);
    int Elgin_VerificaEstadoImpressora(int& ack, int& st1, int& st2);
    int Elgin_RetornoAliquotas(QString& rates);
    // "1" with a coupon open, "0" without
    int Elgin_StatusCupomFiscal(QString& state);
    int Elgin_DataHoraImpressora(QString& date, QString& time);
    int Elgin_LeituraX();
    int Elgin_ReducaoZ(const QString& date, const QString& time);
    int Elgin_CancelaCupom();
    int Elgin_CancelaItemGenerico(const QString& item);
    int Elgin_AcionaGaveta();
    int Elgin_AbreRelatorioGerencial();
    int Elgin_RelatorioGerencial(const QString& line);
    int Elgin_FechaRelatorioGerencial();
    int Elgin_NumeroSerie(QString& serial);
    int Elgin_MarcaModeloTipoImpressoraMFD(QString& brand, QString& model, QString& type);
    // The counters: reductions (CRZ, 4 digits), restarts (CRO, 4 digits),
    // coupons (COO, 6 digits), the grand total in cents (18 digits) and the
    // record of the last reduction (its movement day at 596 to 601).
    int Elgin_NumeroReducoes(QString& number);
    int Elgin_NumeroIntervencoes(QString& number);
    int Elgin_ContadorCupomFiscalMFD(QString& number);
    int Elgin_GrandeTotal(QString& total);
    int Elgin_DadosUltimaReducaoMFD(QString& data);

private:
    int code(SimulatedPrinter::Error e) const;
    SimulatedPrinter& m_printer;
    MakerCallLog m_log;
};
