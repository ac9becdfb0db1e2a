/*
 * Fills and sends out the lists of issued fiscal documents: the 40-column rolls are printed at
 * once, the sheets go to a preview. The public methods are one-line entries that pass a kind
 * number to one of two shared paths, roll or sheet. Each path picks the matching row set of the
 * fiscal module, lets cashlayouts build the layout over it, writes the heading texts by element
 * name and hands the result to docoutput. No query is opened here, so the caller must open the
 * right list first, and the dates given only label the paper.
 */
#include "backoffice/sales/cash/FiscalLists.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/sales/cash/CashLayouts.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

using report::Layout;
using rolldocs::RowSetData;

namespace cashreports {

namespace {

void setText(Layout& l, const QString& name, const QString& text)
{
    // A name the layout lacks is passed over without a word, so a renamed label leaves its heading
    // unfilled rather than failing.
    if (report::Element* e = l.find(name))
        e->text = text;
}

} // namespace

FiscalLists::FiscalLists(TNucleo& nucleo, const TdtmFiscal& fiscal) : m_nucleo(nucleo), m_fiscal(fiscal) {}

// kind 0 NFC-e, 1 NFC-e by payment, 2 NF-e
void FiscalLists::roll(int kind, const QString& startDate, const QString& endDate, const QString& store)
{
    const RowSet& rows = kind == 0 ? m_fiscal.qryRelNFCe() : kind == 1 ? m_fiscal.qryRelNFCePagamento() : m_fiscal.qryRelNFe();
    const RowSetData documents(rows);
    Layout l = cashlayouts::FiscalList40(documents, kind == 2, kind == 1);
    // The && binds before the ?:, so only the two NFC-e kinds turn a blank store into TODAS; kind
    // 2 writes the store as given, even when empty.
    setText(l, QStringLiteral("lblLoja"), kind != 2 && store.trimmed().isEmpty() ? QStringLiteral("TODAS") : store);
    setText(l, QStringLiteral("lblCabecalho"), m_nucleo.parametro().GetCompanyRazsoc());
    setText(l, QStringLiteral("lblPeriodo"), startDate + QStringLiteral(" a ") + endDate);
    try {
        // The composite takes the address of l, which therefore has to stay alive until PrintRoll
        // returns. A PrintError ends here as a reported failure, so the caller sees a normal
        // return.
        docoutput::PrintRoll(report::Composite({&l}));
    } catch (const docoutput::PrintError& e) {
        docoutput::ReportFailure(e);
    }
}

void FiscalLists::sheet(int kind, const QString& startDate, const QString& endDate)
{
    // The number comes from a SheetList value cast to int by the Preview methods, not from the 0
    // to 2 that roll uses.
    const auto which = cashlayouts::SheetList(kind);
    const RowSet& rows = which == cashlayouts::SheetList::Nfce          ? m_fiscal.qryRelNFCe()
                         : which == cashlayouts::SheetList::NfcePayment ? m_fiscal.qryRelNFCePagamento()
                         : which == cashlayouts::SheetList::NfceCfop    ? m_fiscal.qryRelNFCeCFOP()
                         : which == cashlayouts::SheetList::Nfe         ? m_fiscal.qryRelNFe()
                                                                        : m_fiscal.qryRelNFeCFOP();
    const RowSetData documents(rows);
    Layout l = cashlayouts::FiscalListSheet(documents, which);
    setText(l, QStringLiteral("lblLoja"), m_nucleo.parametro().GetCompanyRazsoc());
    setText(l, QStringLiteral("lblDI"), startDate);
    setText(l, QStringLiteral("lblDF"), endDate);
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void FiscalLists::PrintNfceList40(const QString& s, const QString& e, const QString& store) { roll(0, s, e, store); }
void FiscalLists::PrintNfcePaymentList40(const QString& s, const QString& e, const QString& store) { roll(1, s, e, store); }
void FiscalLists::PrintNfeList40(const QString& s, const QString& e, const QString& store) { roll(2, s, e, store); }
void FiscalLists::PreviewNfceList(const QString& s, const QString& e) { sheet(int(cashlayouts::SheetList::Nfce), s, e); }
void FiscalLists::PreviewNfcePaymentList(const QString& s, const QString& e) { sheet(int(cashlayouts::SheetList::NfcePayment), s, e); }
void FiscalLists::PreviewNfceCfopList(const QString& s, const QString& e) { sheet(int(cashlayouts::SheetList::NfceCfop), s, e); }
void FiscalLists::PreviewNfeList(const QString& s, const QString& e) { sheet(int(cashlayouts::SheetList::Nfe), s, e); }
void FiscalLists::PreviewNfeCfopList(const QString& s, const QString& e) { sheet(int(cashlayouts::SheetList::NfeCfop), s, e); }

}  // namespace cashreports
