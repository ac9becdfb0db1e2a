#pragma once
// Our own layer with the functions of the Schalter fiscal printer library
// that the Schalter driver calls, over the simulated printer. Return 0 is
// success; the printer's own codes otherwise (4 off line, 70 invalid
// value, 81 paper, 87 coupon totalled, 88 no coupon, 90 coupon open,
// 108 previous day not closed, 114 day closed). The two status functions
// answer texts.

#include "devices/till/MakerCalls.h"
#include "devices/till/SimulatedPrinter.h"

class Dll32phi {
public:
    // readingFolder: where the fiscal-memory files are written.
    Dll32phi(SimulatedPrinter& printer, QString readingFolder)
        : m_printer(printer), m_folder(std::move(readingFolder)) {}
    MakerCallLog& log() { return m_log; }

    int ecfSelecionaPorta(int port);
    int ecfImpCab(int kind);
    QString ecfStatusCupom(int& kind);
    QString ecfStatusImp();
    // the programmed rates, the makers' listing ("Erro: 004" offline)
    QString ecfLeAliquotas();
    int ecfVenda_Item(const QString& code, const QString& description, const QString& quantity,
                      const QString& fraction, const QString& price, int rate);
    int ecfDescItem(int kind, const QString& text, const QString& value);
    int ecfCancAcresDescSubTotal(int kind, int mode, const QString& text, const QString& value);
    int ecfPagamento(int kind, const QString& form, const QString& value, int extra);
    int ecfFimTransVinc(const QString& message, const QString& form);
    int ecfLeituraX(const QString& operatorName);
    int ecfReducaoZ(const QString& operatorName);
    int ecfLeitMemFisc(int kind, const QString& firstDate, const QString& lastDate, int firstZ, int lastZ,
                       const QString& file);
    int ecfCancVenda(const QString& operatorName);
    int ecfAbreGaveta();
    int ecfCancItemDef(const QString& item, const QString& text);
    // The counters of the last reduction as a text: characters 1-4 the
    // reductions (CRZ), 5-8 the restarts (CRO), 9-14 the last coupon (COO),
    // 15-32 the grand total in cents, 33-38 the movement day it closed
    // ("ddmmyy"), 39-58 the serial number, 59-460 the reduction's
    // totalisers (makertexts::reductionTotalsText), 461-472 its date and
    // time ("ddmmyyHHmmss"); "Erro: " and the code otherwise.
    QString ecfDadosUltimaReducao();

private:
    int code(SimulatedPrinter::Error e) const;
    SimulatedPrinter& m_printer;
    QString m_folder;
    MakerCallLog m_log;
};
