#pragma once
// The one reading of a fiscal-printer day's coupons, for every writer of
// the day (the SPED's C405/C420/C490, the Sintegra's 60M/60A/60D/60I/60R):
// the store's coupon sales of one till, read once from the rows the till
// wrote, each line's money taken as below, and the check of those rows
// against the printer's own X and Z figures (the printer totals its day
// itself; the till keeps its Z, tbReducaoZ and tbReducaoZAliquota).
//
// Where a coupon's money is kept (the till's finalisation writes it,
// TillCart::RegisterSaleOrder):
//   - Iteven.PrecoTotal is the line's net: quantity x price, less its
//     discount, plus its increase. Iteven.DescItem is the line's discount:
//     the item discount given on it, or its share of the coupon discount
//     (the till spreads a coupon discount over the lines, Tdm2's
//     DistributeCouponDiscount); Iteven.vlrAcrescimoItem likewise its
//     increase or its share of the coupon's. The line's gross is
//     Quanti x Prcven = PrecoTotal + DescItem - vlrAcrescimoItem.
//   - Notven.Vlrtab is the coupon's gross, Notven.Descon all its discounts
//     and Notven.Acrescimo all its increases (those of the lines included),
//     Notven.Vlrnfi its net. A discount or increase of the header that the
//     lines do not carry (Descon above the lines' DescItem: a note written
//     with its discount on the header only) is spread here over the lines
//     by their net, the last line taking what is left; the till's coupons
//     carry theirs in the lines, so nothing is taken twice.
//   - An item cancelled on the coupon leaves no Iteven row, and a coupon
//     cancelled while open no Notven row: the printer's Z keeps them (its
//     cancellations). A coupon cancelled after its closing keeps its rows
//     with Notven.Cancelado = 1: its net counts as cancelled, its discounts
//     and increases as given.
//
// The selection: sale documents (Status 1) of the store in the period, not
// exchanges, with a fiscal number (the COO), of the till when one is named;
// a sale documented by an NFC-e (its fiscal number the note's, or in
// contingency "CT-" and the note's nine digits as the till writes it or
// their last six as the NFC-e console writes it), by an NF-e (the note's
// number, its tbNFe row of the sale's number) or by an MF-e (the CF-e's
// number, its tbFiscalMFe row authorised, "6000") is no coupon of the
// printer and is left out. Lines with a
// quantity of zero or below are in no total. The MF-e's own reading
// (SaleDocuments::Mfe) takes those sales alone, by the same columns: each
// "coupon" is then a CF-e, its number the CF-e's. An exchange sale makes no
// coupon on the printer, but the MF-e issues its CF-e: that reading takes
// it with the lines going out alone, each with what the CF-e took off and
// added to it (ExchangeShares).

#include "core/ZReading.h"
#include "sped/sintegra/SintegraRecords.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <vector>

namespace sintegra {

struct CouponLine {
    QString document;      // Numnfi
    qint64 coo = 0;        // the coupon's number (NumeroNF)
    int number = 0;        // the item's number in the coupon (Itens)
    QString product, description, unit, ncm;
    QString cst;           // the product's CST (or CSOSN), else the line's
    QString cfop;          // the item's CFOP (CouponItemCfop)
    Money rate;            // the ICMS rate it was sold at
    QString situation;     // "1800", "F", "I", "N" (TaxSituation)
    Money quantity, unitPrice;
    Money gross, discount, increase, net;
    Money icms;            // net x rate, to the cent, for a taxed situation
    bool cancelled = false;   // its coupon was cancelled after the closing
};

} // namespace sintegra
// moved as bytes when a day's lines grow (its texts and amounts are)
Q_DECLARE_TYPEINFO(sintegra::CouponLine, Q_RELOCATABLE_TYPE);
namespace sintegra {

struct CouponDay {
    QString till;
    QDate day;
    QList<CouponLine> lines;   // the coupons' lines in coupon and item order
    qint64 firstCoo = -1, lastCoo = -1;
    // What the rows say of the day: the live coupons' net by situation,
    // the cancelled coupons' net, the discounts and increases given.
    std::map<QString, Money> bySituation;
    Money cancelled, discounts, increases;
    Money net() const
    {
        Money t;
        for (const auto& [situation, value] : bySituation)
            t += value;
        return t;
    }
};

// Which sales a reading takes: the fiscal printer's coupons, or the sales
// documented by an authorised MF-e (CF-e).
enum class SaleDocuments { PrinterCoupons, Mfe };

// The CFOP of a coupon's item: a good whose ICMS was charged before by tax
// substitution (situation 60) is sold under 5405, any other under the
// sale's nature (its CFOP, Notven.Codope; 5102 when the sale keeps none).
// The CF-e the till issues gives each item this one, and the EFD books
// the CF-e's and the printer's lines by it.
QString CouponItemCfop(const QString& cst, const QString& saleCfop);

// The lines of an exchange sale (Notven.TROCA), in the sale's item order:
// the ones going out (Iteven.entsai "S") are what its CF-e sells, each at
// its value round2(Qtdped x Prcped); the ones coming back are not sold.
struct ExchangeLine {
    bool out = true;
    Money value;
};
// What the CF-e of an exchange sale takes off and adds to each line going
// out (the MF-e's rule): its value at the rates round2(Descon / Vlrtab)
// and round2(Acrescimo / Vlrtab) of the sale's header, kept to four places,
// the sale's last line what is left of the header's discount and increase;
// nothing for a line coming back.
struct ExchangeShare {
    Money discount, increase;
};
QList<ExchangeShare> ExchangeShares(const QList<ExchangeLine>& lines, Money gross, Money discount, Money increase);

// What a reading keeps of each line beyond its figures and tax: its
// description, unit and NCM; those of each till's day's first line of a
// product not cancelled alone (the Sintegra's record 75 takes them from the
// first of the period); or none
// (the EFD's analytic records and the check against the Z need no texts:
// the reading then joins neither the model nor the product line).
enum class CouponLineTexts { Read, FirstOfEachProduct, Left };

// The coupon days of the store in the period, of one till (empty: of every
// till), by day and till. Throws LayoutError for a coupon number that is
// not one, or a line whose tax situation cannot be told.
std::vector<CouponDay> ReadCouponDays(QSqlDatabase db, const QString& store, const QString& till, const QDate& from,
                                      const QDate& to, SaleDocuments which = SaleDocuments::PrinterCoupons,
                                      CouponLineTexts texts = CouponLineTexts::Read);

// The situations of the printer's partial totalisers, as TaxSituation
// names them ("1800", "F", "I", "N"; ISS rates as "ISS"), the zero ones
// left out.
std::map<QString, Money> SituationsOfZ(const ZTotals& z);

// The till's day as the refusals name it ("O dia 30/12/2026 do caixa 01").
QString TillDayText(const CouponDay& d);

// Refuses (LayoutError naming the till and the day, with each figure that
// differs) a day whose rows do not agree with its Z: the net of each
// situation in the live coupons against the printer's totaliser, and the
// Z's own arithmetic (gross - cancellations - discounts + increases = its
// partial totalisers).
void CheckAgainstZ(const CouponDay& rows, const ZTotals& z);

} // namespace sintegra
