#pragma once
// Our own layer with the functions of the Daruma fiscal printer library
// that the Daruma driver calls, over the simulated printer. Return 1 is
// success; 0 communication failure, -1 execution error, -2 bad parameter;
// a failure set up on the printer answers its own code.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class Daruma32 {
public:
    explicit Daruma32(SimulatedPrinter& printer) : m_printer(printer) {}
    MakerCallLog& log() { return m_log; }

    int Daruma_FI_AbrePortaSerial();
    int Daruma_FI_FechaPortaSerial();
    int Daruma_FI_AbreCupom(const QString& document);
    int Daruma_FI_NumeroCupom(QString& number);
    int Daruma_FI_VendeItem(const QString& code, const QString& description, const QString& rate,
                            const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                            const QString& discountType, const QString& discount);
    int Daruma_FI_IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value);
    int Daruma_FI_EfetuaFormaPagamento(const QString& form, const QString& value);
    int Daruma_FI_TerminaFechamentoCupom(const QString& message);
    int Daruma_FI_VerificaEstadoImpressora(int& ack, int& st1, int& st2);
    int Daruma_FI_RetornoAliquotas(QString& rates);
    int Daruma_FI_DataHoraImpressora(QString& date, QString& time);
    int Daruma_FI_DataMovimento(QString& date);
    int Daruma_FI_SubTotal(QString& subtotal);
    int Daruma_FI_DataHoraReducao(QString& date, QString& time);
    int Daruma_FI_DadosUltimaReducao(QString& data);
    int Daruma_FI_AberturaDoDia(const QString& value, const QString& form);
    int Daruma_FI_ReducaoZ(const QString& date, const QString& time);
    int Daruma_FI_LeituraX();
    int Daruma_FI_LeituraMemoriaFiscalData(const QString& first, const QString& last);
    int Daruma_FI_LeituraMemoriaFiscalReducao(const QString& first, const QString& last);
    int Daruma_FI_CancelaCupom();
    int Daruma_FI_CancelaItemGenerico(const QString& item);
    int Daruma_FI_AcionaGaveta();
    int Daruma_FI_RelatorioGerencial(const QString& line);
    int Daruma_FI_FechaRelatorioGerencial();
    int Daruma_FI_NumeroSerie(QString& serial);
    int Daruma_FI_NumeroReducoes(QString& number);
    int Daruma_FI_NumeroIntervencoes(QString& number);
    int Daruma_FI_GrandeTotal(QString& total);

private:
    int code(SimulatedPrinter::Error e) const;
    SimulatedPrinter& m_printer;
    MakerCallLog m_log;
};
