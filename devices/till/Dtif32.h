#pragma once
// Our own layer with the functions of the Dataregis fiscal printer library
// that the Dataregis driver calls, over the simulated printer. Return 0 is
// success; -1 no answer, -3 port closed, -4 bad parameters, -6 a coupon is
// open, -7 a Z reduction is due; a failure set up on the printer answers
// its own code. The printer opens the coupon with its first item and
// closes it with the payment that settles it.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class Dtif32 {
public:
    explicit Dtif32(SimulatedPrinter& printer) : m_printer(printer) {}
    MakerCallLog& log() { return m_log; }

    int IF_Abre_Porta(const QString& port);
    int IF_Fecha_Porta();
    // The coupon counters (90 characters): 8-13 the number the next coupon
    // takes (the open one's while a coupon is open), 15-18 the reductions
    // (CRZ), 20-23 the restarts (CRO), 25-30 the last coupon issued (COO),
    // 32-49 the grand total in cents, 51-56 the movement day the last
    // reduction closed ("ddmmyy"); in a block of 490 characters or more
    // also 57-76 the serial number, 77-478 the last reduction's totalisers
    // (makertexts::reductionTotalsText) and 479-490 its date and time.
    int IF_Le_ContFisc(QString& buffer, int size);
    int IF_Vende_Item(const QString& code, const QString& rate, const QString& quantity, const QString& price,
                      const QString& decimals, const QString& discount, const QString& unit, const QString& a1,
                      const QString& a2, const QString& description, const QString& blank);
    int IF_Imp_Finalizadora_Ad(const QString& form, const QString& value16, const QString& value14,
                               const QString& kind);
    int IF_Imp_Finalizadora(const QString& form, const QString& value);
    int IF_LeituraX();
    int IF_Leitura_Z();
    int IF_Le_Status(QString& buffer, int size);
    // the programmed rates, the makers' listing
    int IF_Le_Aliquotas(QString& buffer);
    int IF_Le_Param05(QString& buffer, int size);
    int IF_Le_MemoriaFiscal(char type, const QString& first, const QString& last, QString& buffer, int size);
    int IF_Le_MemFisZ_Simp(const QString& type, const QString& first, const QString& last, QString& buffer,
                           int size);
    int IF_Le_MemoriaFiscal_Arq(char type, const QString& first, const QString& last, int size);
    int IF_Cancela_Cupom();
    int IF_Cancela_Item(const QString& item, const QString& code, const QString& description, const QString& rate,
                        const QString& quantity, const QString& price, const QString& discount,
                        const QString& unit);
    int IF_Abre_Gaveta();

private:
    int code(SimulatedPrinter::Error e) const;
    SimulatedPrinter& m_printer;
    MakerCallLog m_log;
};
