#pragma once
// The lists of the electronic fiscal documents a store issued in a period
// (UConstrutor_Rel_Win): NFC-e by number, by payment and by CFOP, NF-e by
// number and by CFOP, each with its totals, ICMS base and ICMS value by
// situation. The notes list opens the list's data set in its fiscal data
// module (TdtmFiscal: the NFC-e of whole days, the NF-e up to the start of
// the last day) and calls the roll routine
// for print types 0 and 1, the sheet routine for type 3. The payment lists
// group by the situation and the whole payment text on the roll, by its
// first seven characters on the sheet.

#include <QString>

class TNucleo;
class TdtmFiscal;

namespace cashreports {

class FiscalLists {
public:
    FiscalLists(TNucleo& nucleo, const TdtmFiscal& fiscal);

    // Printed once; the NFC-e lists write "TODAS" for an empty store.
    void PrintNfceList40(const QString& startDate, const QString& endDate, const QString& store);
    void PrintNfcePaymentList40(const QString& startDate, const QString& endDate, const QString& store);
    void PrintNfeList40(const QString& startDate, const QString& endDate, const QString& store);
    // Previewed after the printer choice.
    void PreviewNfceList(const QString& startDate, const QString& endDate);
    void PreviewNfcePaymentList(const QString& startDate, const QString& endDate);
    void PreviewNfceCfopList(const QString& startDate, const QString& endDate);
    void PreviewNfeList(const QString& startDate, const QString& endDate);
    void PreviewNfeCfopList(const QString& startDate, const QString& endDate);

private:
    void roll(int kind, const QString& startDate, const QString& endDate, const QString& store);
    void sheet(int kind, const QString& startDate, const QString& endDate);
    TNucleo& m_nucleo;
    const TdtmFiscal& m_fiscal;
};

}  // namespace cashreports
