#pragma once
// The rules of the note being entered that need no window: the CFOP and
// ICMS rate of each item from the chosen operation, the item taxes, the
// note totals, the next note number and the sequence gap, the purpose
// texts, the colours of the lists and the codes typed in the entry form.

#include "core/Money.h"
#include "nfce/NFCeSale.h"
#include "nfe/TdmNFe.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace nfe {

// The totals of the items of a note (NoteTotals).
struct NoteTotals {
    Money products, services, discount, surchargeInsurance, otherExpenses, freight, noteTotal;
    Money icmsBase, icmsValue, stBase, stValue, issBase, issValue, ipi;
    Money pisGoods, cofinsGoods, pisServices, cofinsServices;
    int items = 0;
};

// The totals of the rows under the movement (the text of the movement box,
// "V - VENDA", "T - TRANSF.", "C - COMPRA", ...). A row whose ISS rate is
// above zero is a service. The IPI total is the IPI of the last goods row
// (a purchase carries its whole IPI on every row).
NoteTotals ComputeNoteTotals(const QList<TempItem>& rows, const QString& movement);

// Qtd x Valor rounded half up to two places: the item's Total and the
// note's vProd of the item, so the grid, the stored note and its XML agree.
Money ItemTotal(Money qtd, Money valor);

// The tax values of a row from its base B: ICMS B x RedBase/100 x Icms/100,
// IPI, PIS and COFINS (and ISS when asked) B x rate/100, each the exact
// product rounded once to the column's four places (the loaders, the
// product search and the item taxes all price a row this way).
void ItemTaxValues(TempItem& row, Money base, bool withIss);

// Total = ItemTotal; the ICMS, IPI, PIS and COFINS values from the base
// Total - ValorDesc + ValorAcrescimo. ValorIss stays as it is.
void ComputeItemTaxes(TempItem& row);

// The operation chosen for the note and where it goes.
struct CfopContext {
    QString chosenCfop;
    QString movement;        // text of the movement box
    QString issuerState;     // abbreviations ("SP")
    QString recipientState;
    QString issuerCode;      // the company code of the issuer profile
};

// The look-ups the rules read (the data module's, or a test's).
struct CfopLookups {
    std::function<Money(const QString& state)> internalRate;
    std::function<Money(const QString& from, const QString& to)> interstateRate;
    std::function<QString(const QString& issuer, const QString& cst)> cfopByCst;
    std::function<QString(const QString& issuer, const QString& cst, const QString& cfop)> findCfopByCst;
    static CfopLookups of(const TdmNFe& dm);
};

// The CFOP and ICMS rate of every row from the chosen operation, the
// movement and the issuer's CST table. A rate look-up that fails leaves
// every row as it was.
void ApplyItemCfops(QList<TempItem>& rows, const CfopContext& context, const CfopLookups& lookups);

// The number proposed after the last stored one: "000000001" after none,
// the next after a number, and the series after the next (three digits)
// with "000000001" after 999999999.
struct ProposedNumber {
    QString series;
    QString number;
};
ProposedNumber NextNumber(const QString& lastNumber, const QString& series);
// A number as nine digits.
QString NineDigits(qlonglong n);
// A typed number leaves a gap the tax authority would have to be told about:
// it is more than two above the last stored one (one skipped number is
// tolerated). No stored number: a first number above 2 leaves one.
bool IsSequenceGap(qlonglong typed, const QString& lastNumber);

// The movement letter (first character of the movement box) and its code
// (the first two characters, trimmed).
QString MovementLetter(const QString& movement);
QString MovementCode(const QString& movement);
// The purpose text stored for the first character of the purpose box:
// "NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUÇÃO"; empty for another.
QString StoredPurposeText(const QString& purpose);

// The colour of a note of the list: "VALIDADA" black, a situation whose
// first 24 characters are "Autorizado o uso da NF-e" green, any other red.
enum class Colour { Black, Green, Red };
Colour SituationColour(const QString& situation);
// The grid colour of an item: the NFC-e screens' routine.
using nfce::ItemDrawnRed;

// The text, upper-cased and trimmed, has "@" at its second position or
// later, and after the first "@" a text with "." at its third position or
// later.
bool IsValidEmail(const QString& text);

// The recipient code typed: the NFC-e screens' routine.
using nfce::RecipientCode;
// The carrier code typed, as three digits; none when it is not a number.
std::optional<QString> CarrierCode(const QString& typed);

} // namespace nfe
