// Loading a stored document of the sales tables into the note being
// composed: a sale, a transfer, a return, a purchase or another outgoing
// movement, each row priced and taxed into the temporary item list.

#include "nfe/NFeConsole.h"
#include "nfe/NFeEntry.h"
#include "nfce/OrderSources.h"
#include "core/Db.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QDateTime>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

namespace nfe {

namespace {

// QSqlRecord::value yields an invalid QVariant for a column the query lacks, not an error, so the
// names passed here must match the query's columns.
Money num(const QSqlRecord& r, const char* column)
{
    return Money::fromDb(r.value(QString::fromLatin1(column)));
}

// NULL becomes empty text and padding is cut; the isEmpty tests and the comparisons with codes
// such as "60" rely on both.
QString txt(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString().trimmed();
}

Money r5(Money m)
{
    return nucleo::RoundDecimals(5, m);
}

// The quantity asked for (Qtdped), the item quantity when the row has none.
Money askedQuantity(const QSqlRecord& r)
{
    const Money q = num(r, "Qtdped");
    return q.isZero() ? num(r, "Quanti") : q;
}

// A price of the row per asked unit: price / (Quanti / Qtdped).
Money perAskedUnit(const QSqlRecord& r, Money price)
{
    const Money quantity = num(r, "Quanti");
    // Without a Qtdped this is Quanti itself, so the test for equal quantities below returns the
    // price untouched.
    const Money asked = askedQuantity(r);
    // the same quantity keeps the price as it stands (the product held at
    // four places first would round 0,25 x 2,0198 and give 2,02)
    if (quantity.isZero() || asked.isZero() || asked == quantity)
        return price;
    // Multiplying first keeps a rounded ratio out of the result. A price of 12 with Quanti 24 and
    // Qtdped 2 gives 12 x 2 / 24 = 1, so Quanti times the result equals Qtdped times the price.
    return price.mul(asked).div(quantity);
}

// The asked price (Prcped), the unit price when the row has none.
Money askedPrice(const QSqlRecord& r)
{
    const Money p = num(r, "Prcped");
    return p.isZero() ? perAskedUnit(r, num(r, "PRCVEN")) : p;
}

// The start shared by the three branches of LoadDocument: identity, codes and rates. Quantity,
// prices and discounts are left to the branch, which must set them before calling taxValues. The
// chosen CFOP is provisional, as a sale row replaces it with saleCfop.
TempItem baseRow(const QSqlRecord& r, const IssuerProfile& issuer, const DocumentRequest& req, int item)
{
    TempItem t;
    t.item = item;
    t.docEmit = issuer.cnpj;
    t.serie = req.series;
    t.numero = req.noteNumber;
    t.codigo = txt(r, "CODLIN");
    t.barras = txt(r, "Codprd");
    t.descricao = txt(r, "DESPRD");
    t.und = txt(r, "UND");
    t.ncm = txt(r, "NCM");
    t.cstOrigem = txt(r, "CSTORIGEM");
    t.cstIcms = txt(r, "CSTICMS");
    t.cstIpi = txt(r, "CSTIPI");
    t.cstPis = txt(r, "CSTPIS");
    t.cstCofins = txt(r, "CSTCOFINS");
    t.csosn = txt(r, "CSOSN");
    t.tpDesc = QStringLiteral("P");
    t.cfop = req.cfop.chosenCfop.trimmed();
    t.icms = num(r, "Icms");
    t.ipi = num(r, "Ipi");
    t.pis = num(r, "Pis");
    t.cofins = num(r, "Cofins");
    t.iss = num(r, "Iss");
    t.redBase = num(r, "RedBase");
    // A row with a zero RedBase is given 100 before its taxes are worked out.
    if (t.redBase.isZero())
        t.redBase = Money::fromUnits(100);
    // Default import dates, read once so both hold the same day even around midnight. Only a
    // purchase row with a diNumero replaces them and the "0" addition numbers.
    const QDate today = QDate::currentDate();
    t.diData = today;
    t.diDataDesembaraco = today;
    t.adiDI = QStringLiteral("0");
    t.seqadiDI = QStringLiteral("0");
    return t;
}

// The tax values of a row from its base.
void taxValues(TempItem& t, Money base) { ItemTaxValues(t, base, true); }

// The header's discount share of its table value (0 without one).
Money headerDiscountShare(const QSqlRecord& r)
{
    // A fraction, not a percentage: a discount of 10 on a table value of 200 gives 0,05. Requiring
    // both to be positive also rules out a division by zero.
    const Money table = num(r, "Vlrtab");
    const Money discount = num(r, "Descon");
    return table > Money() && discount > Money() ? discount.div(table) : Money();
}

// The CFOP a sale row starts from.
QString saleCfop(const QString& cst, const CfopContext& c)
{
    // The comparison ignores outer blanks but not letter case. A "60" row from SP to RJ starts as
    // 6404, within SP as 5405; codes other than the three tested keep the chosen CFOP.
    const bool sameState = c.issuerState.trimmed() == c.recipientState.trimmed();
    if (cst == u"00" || cst == u"20")
        return sameState ? QStringLiteral("5102") : QStringLiteral("6102");
    if (cst == u"60")
        return sameState ? QStringLiteral("5405") : QStringLiteral("6404");
    return c.chosenCfop.trimmed();
}

} // namespace

// Pads to at least six digits: " 42 " becomes "000042" and "1234567" stays whole. Empty,
// non-numeric and negative texts throw std::invalid_argument, so the caller must be ready to catch
// it.
QString NFeEntry::FormatDocumentNumber(const QString& typed)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw std::invalid_argument(("'" + typed + "' não é um número inteiro válido").toStdString());
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Turns the document's substitution ICMS into an amount per unit for each line, in the order of
// the input. Substituted lines share it by value, first as percentages, then as money per unit at
// two decimals, with a shortfall corrected after each rounding. Other lines stay at zero.
QList<Money> NFeEntry::SpreadSubstitutionIcms(const QList<Money>& lineValues, const QList<Money>& quantities,
                                              const QList<bool>& substituted, Money substitutionIcms)
{
    const qsizetype n = lineValues.size();
    QList<Money> perUnit(n);
    // Lists of unequal length would be indexed past their end below, so they yield zeros for every
    // line, as does a zero tax.
    if (substitutionIcms.isZero() || quantities.size() != n || substituted.size() != n)
        return perUnit;
    Money sum;
    for (qsizetype i = 0; i < n; ++i)
        if (substituted[i])
            sum += lineValues[i];
    // Protects the division by sum, and proves that at least one line is substituted, so largest
    // is a valid index after the loop.
    if (sum <= Money())
        return perUnit;
    QList<Money> share(n);
    Money shares;
    qsizetype largest = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (!substituted[i])
            continue;
        share[i] = lineValues[i].mul(Money::fromUnits(100)).div(sum).rounded(4, Money::Rounding::HalfAwayFromZero);
        shares += share[i];
        if (largest < 0 || share[i] > share[largest])
            largest = i;
    }
    // Three equal lines get 33,3333 each, 99,9999 together; the first then becomes 33,3334, since
    // the strict comparison keeps the earliest of equal shares.
    if (shares < Money::fromUnits(100))
        share[largest] += Money::fromUnits(100) - shares;
    Money spread;
    qsizetype biggest = -1;
    for (qsizetype i = 0; i < n; ++i) {
        // A line without a positive quantity cannot carry an amount per unit. Its part stays out
        // of spread and so falls into the remainder added below.
        if (!substituted[i] || quantities[i] <= Money())
            continue;
        perUnit[i] = share[i].divInt(100).mul(substitutionIcms).div(quantities[i]).round2();
        spread += perUnit[i].mul(quantities[i]);
        if (biggest < 0 || perUnit[i] > perUnit[biggest])
            biggest = i;
    }
    // The shortfall goes to the line with the highest amount per unit. With a tax of 10, equal
    // shares and quantities 6 and 1, the lines get 0,83 and 5,00, together 9,98; the second
    // becomes 5,02.
    if (biggest >= 0 && spread < substitutionIcms)
        perUnit[biggest] += (substitutionIcms - spread).div(quantities[biggest]).round2();
    return perUnit;
}

// Clears the note's items, fills the temporary list through the branch of the movement, then
// applies CFOPs and computes totals over that list. The clearing comes before the lookup, so a
// request that finds no document still discards what was composed. The recipient callbacks are
// optional and tested before use.
LoadedDocument NFeEntry::LoadDocument(const DocumentRequest& req)
{
    TdmNFe& d = dm();
    const IssuerProfile& issuer = m_console.issuer();
    Tparametro& par = m_console.nucleo().parametro();
    const bool truncate = par.GetGeralBalancaTruncarValor();
    d.CreateTempItems();
    d.DeleteStoredItems(issuer.cnpj, environmentText(m_console.environmentIndex()), req.series, req.noteNumber);

    LoadedDocument out;
    const QString m = MovementLetter(req.movement);
    // Once this branch is chosen the ordinary sale branch is not tried, even when the workshop has
    // no such note; kind then stays empty.
    if (m == u"V" && m_console.settings().aplicativo == 3) {
        // the workshop system's own note of series "001": each item's
        // discount, the last one what remains of the note's
        nfce::TdmOficina& workshop = m_console.workshop();
        // The lookup uses nine digits: 1234 is sought as "000001234".
        const QString note = QStringLiteral("%1").arg(req.number.trimmed().toLongLong(), 9, 10, QLatin1Char('0'));
        if (workshop.OpenNoteItems(note, QStringLiteral("001")) > 0) {
            out.kind = QStringLiteral("V");
            const RowSet& rows = workshop.qrItmVnd();
            const Money discountTotal = r5(num(rows.rows.first(), "DescontoTotal"));
            Money discounts;
            for (int i = 0; i < rows.count(); ++i) {
                const QSqlRecord& r = rows.rows[i];
                TempItem t = baseRow(r, issuer, req, i + 1);
                const Money priceTotal = r5(num(r, "PrecoTotal"));
                Money discount = num(r, "ValorDesc");
                // A discount above the row's value is replaced by PercDesc, used as a fraction:
                // 0,1 on a row of 50 gives 5.
                if (discount > priceTotal)
                    discount = r5(num(r, "PercDesc").mul(priceTotal));
                // Makes the discounts add up to DescontoTotal exactly: for 10 with 3,33 on each of
                // two earlier rows, the last takes 3,34. It overrides the row's own discount, so
                // it must follow the replacement above.
                if (i == rows.count() - 1)
                    discount = discountTotal - discounts;
                discounts += discount;
                t.qtd = r5(num(r, "Quanti"));
                t.valor = r5(num(r, "Prcven"));
                t.total = priceTotal;
                t.icms = r5(t.icms);
                t.ipi = r5(t.ipi);
                t.pis = r5(t.pis);
                t.cofins = r5(t.cofins);
                t.iss = r5(t.iss);
                t.percDesc = r5(num(r, "PercDesc"));
                t.valorDesc = discount;
                t.descontoTotal = discountTotal;
                // The taxes are based on the value after discount, while t.total keeps the value
                // before it.
                taxValues(t, priceTotal - discount);
                d.AddTempItem(t, truncate);
            }
            out.customerCode = QStringLiteral("%1").arg(txt(rows.rows.last(), "Codcli").toLongLong(), 6, 10, QLatin1Char('0'));
            if (req.loadWorkshopRecipient)
                req.loadWorkshopRecipient(out.customerCode);
        }
    } else if (m == u"V") {
        // This one parameter both leaves services out and sorts the rows by rising value. The row
        // of highest value then comes last and absorbs the remainders of discount and surcharge.
        const bool excludeServices = par.GetECFemitirServiconoCupomFiscal();
        QList<QSqlRecord> rows = d.DocumentItems(1, req.store, req.number, req.date, true, excludeServices);
        if (excludeServices)
            std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
                return askedQuantity(a).mul(askedPrice(a)) < askedQuantity(b).mul(askedPrice(b));
            });
        if (!rows.isEmpty()) {
            out.kind = QStringLiteral("V");
            const QSqlRecord& head = rows.first();
            // A copy, so the state found here serves the CFOPs of the rows. The recipient has to
            // be loaded before the loop because saleCfop compares the two states.
            DocumentRequest sale = req;
            if (req.loadRecipient && !txt(head, "Codcli").isEmpty()) {
                const QString state = req.loadRecipient(txt(head, "Codcli"));
                if (!state.isEmpty())
                    sale.cfop.recipientState = state;
            }
            // The rows' value before discount and surcharge, the divisor of both shares: on 200, a
            // discount of 5 gives 0,025 and a surcharge of 10 gives 0,05.
            Money outgoing;
            for (const QSqlRecord& r : rows)
                outgoing += num(r, "Quanti").mul(perAskedUnit(r, num(r, "PRCVEN")));
            const Money discountTotal = num(head, "Descon");
            const Money surchargeTotal = num(head, "Acrescimo");
            Money percDesc;
            if (outgoing.isZero())
                percDesc = Money::fromUnits(1);
            else if (discountTotal > Money() && outgoing > Money())
                percDesc = discountTotal.div(outgoing);
            const Money percSurcharge = surchargeTotal > Money() && outgoing > Money() ? surchargeTotal.div(outgoing) : Money();
            // Numbering continues from what the data module reports, unlike the other branches,
            // which count from 1.
            int item = d.NextItemNumber(issuer.cnpj, req.series, req.noteNumber);
            Money discounts, surcharges;
            for (int i = 0; i < rows.size(); ++i) {
                const QSqlRecord& r = rows[i];
                TempItem t = baseRow(r, issuer, req, item++);
                const Money priceTotal = askedQuantity(r).mul(askedPrice(r));
                // The discount is the row's own, but the surcharge is split by value. A surcharge
                // of 10 on rows of 60 and 140 gives 0,05 x 60 = 3 to the first and the remaining 7
                // to the last. A single row takes both document values whole.
                Money discount = r5(num(r, "DescItem"));
                Money surcharge = r5(percSurcharge.mul(priceTotal));
                if (i == rows.size() - 1) {
                    // the last row takes what remains of the document's values
                    discount = discountTotal - discounts;
                    surcharge = surchargeTotal - surcharges;
                }
                discounts += discount;
                surcharges += surcharge;
                t.cfop = saleCfop(t.cstIcms, sale.cfop);
                t.qtd = r5(num(r, "Quanti"));
                // Priced to go with Quanti, not Qtdped: for Quanti 24, Qtdped 2 and PRCVEN 12, 24
                // x 1 equals 2 x 12.
                t.valor = r5(perAskedUnit(r, num(r, "PRCVEN")));
                t.total = r5(priceTotal);
                t.icms = r5(t.icms);
                t.ipi = r5(t.ipi);
                t.pis = r5(t.pis);
                t.cofins = r5(t.cofins);
                t.iss = r5(t.iss);
                t.redBase = r5(t.redBase);
                t.percDesc = r5(percDesc);
                t.valorDesc = discount;
                t.valorAcrescimo = surcharge;
                t.descontoTotal = r5(discountTotal);
                taxValues(t, priceTotal - discount + surcharge);
                d.AddTempItem(t, truncate);
            }
            const QSqlRecord& last = rows.last();
            out.sellerCode = txt(last, "Codven");
            out.sellerName = txt(last, "Nomven");
            out.sellerCpf = txt(last, "CPFVendedor");
            out.resellerCnpj = txt(last, "CNPJRevendedor");
            out.customerCode = txt(last, "Codcli");
            out.carrierCode = txt(last, "Codtrans");
            // The columns are read by position, so the instalment query must keep its order of
            // text, amount and date.
            for (const QSqlRecord& p : d.SaleInstalments(req.store, req.number, req.date))
                out.instalments << SaleInstalment{p.value(0).toString().trimmed(), Money::fromDb(p.value(1)), db::toDate(p.value(2))};
        }
    } else if (m == u"T" || m == u"D" || m == u"C" || m == u"S") {
        // "D" covers both returns (status 6); "S" the other outgoing movements (status 4)
        const int status = m == u"T" ? 2 : m == u"D" ? 6 : m == u"C" ? 3 : 4;
        const QList<QSqlRecord> rows = d.DocumentItems(status, req.store, req.number, req.date, false, false);
        if (!rows.isEmpty()) {
            // An outgoing movement reports the same kind as a return; the caller must look at the
            // request to tell them apart.
            out.kind = m == u"S" ? QStringLiteral("D") : m;
            QList<Money> perUnitSt(rows.size());
            // The three lists are built from the same rows in the same order, so perUnitSt[i]
            // belongs to rows[i]. The first row's VICMSSUB is taken as the tax of the whole
            // document.
            if (m == u"C") {
                QList<Money> values, quantities;
                QList<bool> substituted;
                for (const QSqlRecord& r : rows) {
                    values << askedQuantity(r).mul(askedPrice(r));
                    quantities << askedQuantity(r);
                    substituted << (txt(r, "ItemCstIcms") == u"60");
                }
                perUnitSt = SpreadSubstitutionIcms(values, quantities, substituted, num(rows.first(), "VICMSSUB"));
            }
            for (int i = 0; i < rows.size(); ++i) {
                const QSqlRecord& r = rows[i];
                TempItem t = baseRow(r, issuer, req, i + 1);
                t.qtd = num(r, "Quanti");
                if (m == u"T") {
                    // a transferred row without its line takes the product's
                    if (t.codigo.isEmpty())
                        t.codigo = txt(r, "ProdCodlin");
                    t.valor = num(r, "Prcped");
                    t.total = askedQuantity(r).mul(askedPrice(r));
                    t.percDesc = headerDiscountShare(r);
                    t.valorDesc = num(r, "DescItem");
                    t.valorAcrescimo = num(r, "vlrAcrescimoItem");
                } else if (m == u"C") {
                    // The purchase item's own ICMS rate and code replace those set by baseRow,
                    // which must happen before taxValues reads them.
                    t.icms = num(r, "ItemIcms");
                    t.cstIcms = txt(r, "ItemCstIcms");
                    // The spread tax becomes part of the unit value, hence of the total and the
                    // tax base: a cost of 10 plus 0,50 for 4 units gives 42. The spread divided by
                    // the asked quantity, so the total multiplies by that same one.
                    t.valor = perAskedUnit(r, num(r, "prccus")) + perUnitSt[i];
                    t.total = t.valor.mul(askedQuantity(r));
                    t.percDesc = headerDiscountShare(r);
                    t.valorDesc = num(r, "DescItem");
                    t.valorAcrescimo = num(r, "vlrAcrescimoItem");
                } else {
                    t.valor = perAskedUnit(r, num(r, "PRCVEN"));
                    t.total = askedQuantity(r).mul(askedPrice(r));
                    t.percDesc = headerDiscountShare(r);
                    t.valorDesc = num(r, "DescItem");
                    // Twelve characters is the least that passes, so GTINs of 12, 13 and 14 digits
                    // are kept.
                    if (m == u"S" && t.barras.size() < 12)
                        t.barras = QStringLiteral("SEM GTIN");
                }
                if (m == u"C" && !txt(r, "diNumero").isEmpty()) {
                    // an imported purchase: its import declaration, the
                    // addition numbers in three digits without blanks
                    t.diNumero = txt(r, "diNumero");
                    t.diData = db::toDate(r.value(QStringLiteral("diData")));
                    t.diLocalDesembaraco = txt(r, "diLocalDesembaraco");
                    t.diDataDesembaraco = db::toDate(r.value(QStringLiteral("diDataDesembaraco")));
                    t.codfabDI = txt(r, "codfabDI");
                    const auto addition = [&](const char* column) {
                        // " 1 " becomes "001" and an empty column "000"; rightJustified does not
                        // cut a text longer than three.
                        return txt(r, column).remove(QLatin1Char(' ')).rightJustified(3, QLatin1Char('0'));
                    };
                    t.adiDI = addition("adiDI");
                    t.seqadiDI = addition("seqadiDI");
                }
                if (m == u"C")
                    t.vDescDI = num(r, "vDescDI");
                if (m == u"T" || m == u"C") {
                    // Holds the column itself, the one used above as the document's tax, not the
                    // row's spread amount.
                    t.vIcmsSub = num(r, "VICMSSUB");
                    t.vFrete = num(r, "VFrete");
                    t.vSeguro = num(r, "vseguro");
                    t.outDesp = num(r, "out_desp");
                    t.freteItem = num(r, "FreteItem");
                    t.seguroItem = num(r, "SeguroItem");
                    t.outDespItem = num(r, "OutDespItem");
                }
                // Must precede the valorIpi assignments, so that the transfer's zero and the
                // purchase's vtipi prevail over the IPI worked out here.
                taxValues(t, t.total);
                if (m == u"T")
                    t.valorIpi = Money();
                else if (m == u"C")
                    t.valorIpi = r5(num(r, "vtipi"));   // the purchase's whole IPI on every row
                d.AddTempItem(t, truncate);
            }
        }
    }

    // The CFOP and total steps and the final test follow this reopening, so they work on the rows
    // just added.
    d.ReopenTempItems();
    CfopContext cfop = req.cfop;
    // Only the two sale branches set customerCode, so the other movements keep the requested
    // state. An ordinary sale calls loadRecipient a second time here, with the last row's
    // customer.
    if (req.loadRecipient && !out.customerCode.isEmpty()) {
        const QString state = req.loadRecipient(out.customerCode);
        if (!state.isEmpty())
            cfop.recipientState = state;
    }
    // With no chosen CFOP this step is skipped and each row keeps what its branch gave it.
    if (!cfop.chosenCfop.trimmed().isEmpty())
        ApplyItemCfops(cfop);
    ComputeNoteTotals(req.movement);
    // Judged by the items in the temporary list, not by kind.
    out.found = !d.tempItems().isEmpty();
    return out;
}

} // namespace nfe
