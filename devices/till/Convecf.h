#pragma once
// Our own layer with the functions of the Sweda fiscal printer library that
// the Sweda driver calls, over the simulated printer. Return 1 is success;
// 0 communication failure, -2 bad parameter, -27 the printer refused the
// command (its error number is then in ST3 of the next status reading); a
// failure set up on the printer answers its own code.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class Convecf {
public:
    explicit Convecf(SimulatedPrinter& printer) : m_printer(printer) {}
    MakerCallLog& log() { return m_log; }

    int ECF_AbrePortaSerial();
    int ECF_FechaPortaSerial();
    int ECF_AbreCupom(const QString& document);
    int ECF_NumeroCupom(QString& number);
    int ECF_VendeItem(const QString& code, const QString& description, const QString& rate,
                      const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                      const QString& discountType, const QString& discount);
    int ECF_DescontoSobreItemVendido(const QString& item, const QString& type, const QString& value);
    int ECF_IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value);
    int ECF_EfetuaFormaPagamento(const QString& form, const QString& value);
    int ECF_TerminaFechamentoCupom(const QString& message);
    int ECF_LeituraX();
    int ECF_FechamentoDoDia();
    int ECF_LeituraMemoriaFiscalData(const QString& first, const QString& last);
    int ECF_LeituraMemoriaFiscalReducao(const QString& first, const QString& last);
    int ECF_CancelaCupom();
    int ECF_CancelaItemGenerico(const QString& item);
    int ECF_AcionaGaveta();
    int ECF_VerificaEstadoGaveta(int& state);
    int ECF_ProgramaTruncamento();
    int ECF_ProgramaArredondamento();
    int ECF_NumeroSerieMFD(QString& serial);
    int ECF_VerificaModeloEcf();
    int ECF_AbreRelatorioGerencial();
    int ECF_EnviarTextoCNF(const QString& text);
    int ECF_FechaRelatorioGerencial();
    int ECF_DataMovimento(QString& date);
    int ECF_DataHoraImpressora(QString& date, QString& time);
    int ECF_StatusCupomFiscal(QString& state);
    int ECF_RetornoAliquotas(QString& rates);
    int ECF_StatusRelatorioGerencial(QString& state);
    int ECF_StatusComprovanteNaoFiscalVinculado(QString& state);
    int ECF_StatusComprovanteNaoFiscalNaoVinculado(QString& state);
    int ECF_VerificaZPendente(QString& state);
    int ECF_RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3);
    // The counters: reductions (CRZ, 4 digits), restarts (CRO, 4 digits),
    // coupons (COO, 6 digits), the grand total in cents (18 digits) and the
    // record of the last reduction (its movement day at 596 to 601).
    int ECF_NumeroReducoes(QString& number);
    int ECF_NumeroIntervencoes(QString& number);
    int ECF_ContadorCupomFiscalMFD(QString& number);
    int ECF_GrandeTotal(QString& total);
    int ECF_DadosUltimaReducaoMFD(QString& data);

private:
    int code(SimulatedPrinter::Error e);
    SimulatedPrinter& m_printer;
    MakerCallLog m_log;
    int m_st3 = 0;
};
