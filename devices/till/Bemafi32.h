#pragma once
// Our own layer with the functions of the Bematech fiscal printer library
// that the Bematech driver calls, over the simulated printer. Texts in,
// integer return codes out: 1 success, 0 communication failure, -1
// execution error, -2 invalid parameter, -3 rate not programmed; a failure
// set up on the printer answers its own code.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class Bemafi32 {
public:
    explicit Bemafi32(SimulatedPrinter& printer) : m_printer(printer) {}
    MakerCallLog& log() { return m_log; }

    int Bematech_FI_AbrePortaSerial();
    int Bematech_FI_FechaPortaSerial();
    int Bematech_FI_AbreCupom(const QString& document);
    int Bematech_FI_NumeroCupom(QString& number);
    int Bematech_FI_VendeItem(const QString& code, const QString& description, const QString& rate,
                              const QString& quantityType, const QString& quantity, int decimals,
                              const QString& price, const QString& discountType, const QString& discount);
    int Bematech_FI_AcrescimoDescontoItemMFD(const QString& item, const QString& kind, const QString& type,
                                             const QString& value);
    int Bematech_FI_IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value);
    int Bematech_FI_EfetuaFormaPagamentoDescricaoForma(const QString& form, const QString& value,
                                                       const QString& description);
    int Bematech_FI_TerminaFechamentoCupom(const QString& message);
    int Bematech_FI_CancelaCupom();
    int Bematech_FI_CancelaItemGenerico(const QString& item);
    int Bematech_FI_VerificaEstadoImpressora(int& ack, int& st1, int& st2);
    int Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2);
    int Bematech_FI_FinalizaModoTEF();
    int Bematech_FI_DataHoraImpressora(QString& date, QString& time);
    int Bematech_FI_DataMovimento(QString& date);
    int Bematech_FI_SubTotal(QString& subtotal);
    int Bematech_FI_DataHoraReducao(QString& date, QString& time);
    int Bematech_FI_DadosUltimaReducao(QString& data);
    int Bematech_FI_ReducaoZ(const QString& date, const QString& time);
    int Bematech_FI_AberturaDoDia(const QString& value, const QString& form);
    int Bematech_FI_LeituraX();
    int Bematech_FI_LeituraMemoriaFiscalData(const QString& first, const QString& last);
    int Bematech_FI_LeituraMemoriaFiscalReducao(const QString& first, const QString& last);
    int Bematech_FI_AcionaGaveta();
    int Bematech_FI_RelatorioGerencial(const QString& line);
    int Bematech_FI_FechaRelatorioGerencial();
    int Bematech_FI_MarcaModeloTipoImpressoraMFD(QString& brand, QString& model, QString& type);
    int Bematech_FI_NumeroSerieMFD(QString& serial);
    int Bematech_FI_NumeroReducoes(QString& number);
    int Bematech_FI_NumeroIntervencoes(QString& number);
    int Bematech_FI_GrandeTotal(QString& total);
    int Bematech_FI_ContadorCupomFiscalMFD(QString& number);
    int Bematech_FI_RetornoAliquotas(QString& rates);

private:
    int code(SimulatedPrinter::Error e) const;
    SimulatedPrinter& m_printer;
    MakerCallLog m_log;
};
