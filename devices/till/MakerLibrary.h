#pragma once
// What the makers' library layers share over the simulated printer: the
// record of the calls, each maker's return codes and the calls that are
// alike in the libraries. A call is recorded under the maker's own function
// name, its prefix and the call's name ("Bematech_FI_AbreCupom",
// "Daruma_FI_AbreCupom", "Elgin_AbreCupom"), with each argument as the text
// it was given.
//
// The calls every library has are public here; those only some have are
// protected and each maker's layer publishes its own.

#include "devices/till/MakerCalls.h"
#include "devices/till/MakerTexts.h"
#include "devices/till/SimulatedPrinter.h"

#include <QString>
#include <QStringList>

class MakerLibrary {
public:
    MakerCallLog& log() { return m_log; }

    int AbrePortaSerial();
    int FechaPortaSerial();
    int AbreCupom(const QString& document);
    // the current coupon's number, 6 digits
    int NumeroCupom(QString& number);
    int TerminaFechamentoCupom(const QString& message);
    // the printer's status bytes; answers 1, or 0 when the printer does not
    // answer, in every library
    int VerificaEstadoImpressora(int& ack, int& st1, int& st2);
    int RetornoAliquotas(QString& rates);
    int LeituraX();
    int ReducaoZ(const QString& date, const QString& time);
    int CancelaCupom();
    int AcionaGaveta();
    int RelatorioGerencial(const QString& line);
    int FechaRelatorioGerencial();
    // the counters: reductions (CRZ, 4 digits), restarts (CRO, 4 digits)
    // and the grand total in cents (18 digits)
    int NumeroReducoes(QString& number);
    int NumeroIntervencoes(QString& number);
    int GrandeTotal(QString& total);

protected:
    // done: the call worked; offline: the printer does not answer; invalid:
    // a parameter out of its form; failure: any other execution error;
    // portClosed: the port could not be opened
    struct Codes {
        int done;
        int offline;
        int invalid;
        int failure;
        int portClosed;
    };
    // statusCouponBit: the status byte st1 carries 0x02 while a coupon is open
    MakerLibrary(SimulatedPrinter& printer, QString prefix, Codes codes, QString brand, bool statusCouponBit);

    int code(SimulatedPrinter::Error e) const;
    void record(const QString& name, const QStringList& args = {});
    // Records the call and answers from the printer's state; offline when it
    // is switched off.
    template <class F> int read(const QString& name, F text)
    {
        record(name);
        return makertexts::reading(m_printer, m_codes.done, m_codes.offline, text);
    }

    // "BEMATECH", "ELGIN": brand, model and type, 20 characters each
    int MarcaModeloTipoImpressoraMFD(QString& brand, QString& model, QString& type);
    // coupons (COO, 6 digits)
    int ContadorCupomFiscalMFD(QString& number);
    int NumeroSerie(QString& serial) { return serialNumber(QStringLiteral("NumeroSerie"), serial); }
    int serialNumber(const QString& name, QString& serial);
    // the record of the last reduction, its movement day at 596 to 601
    int lastReduction(const QString& name, QString& data);

    SimulatedPrinter& m_printer;
    const Codes m_codes;

private:
    const QString m_prefix;
    const QString m_brand;
    const bool m_statusCouponBit;
    MakerCallLog m_log;
};

// The calls of the "_FI_" libraries (Bematech and Daruma): amounts as texts
// with a decimal comma or in whole cents, dates as ddMMyy.
class FiLibrary : public MakerLibrary {
public:
    // the item: code up to 13 characters, description up to 29, quantity
    // "I" or "F" with 2 decimals, a discount in "$"; -3 without a rate
    int VendeItem(const QString& code, const QString& description, const QString& rate, const QString& quantityType,
                  const QString& quantity, int decimals, const QString& price, const QString& discountType,
                  const QString& discount);
    int IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value);
    int CancelaItemGenerico(const QString& item);
    int DataHoraImpressora(QString& date, QString& time);
    int DataMovimento(QString& date);
    // what is left to pay on the open coupon, in cents (14 digits)
    int SubTotal(QString& subtotal);
    int DataHoraReducao(QString& date, QString& time);
    int AberturaDoDia(const QString& value, const QString& form);
    int LeituraMemoriaFiscalData(const QString& first, const QString& last);
    int LeituraMemoriaFiscalReducao(const QString& first, const QString& last);

protected:
    FiLibrary(SimulatedPrinter& printer, QString prefix, QString brand);
    // a payment in cents, recorded with the call's own arguments
    int payInCents(const QString& name, const QStringList& args, const QString& form, const QString& value);
};
