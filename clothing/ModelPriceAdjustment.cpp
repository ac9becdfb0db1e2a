/*
 * Fills the text fields of the price form from a stock row, recomputes a price or its margin when
 * its counterpart is left, and hands the result to the catalogue with an audit entry. The fields
 * stay text between these steps: each recomputation parses what it needs and writes formatted text
 * back. marginOf and priceOf are the two directions of one formula, with the purchase price as the
 * base for both retail and wholesale.
 */
#include "clothing/ModelPriceAdjustment.h"

#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "core/TdtmSistema.h"

using namespace Qt::StringLiterals;

namespace modelprices {

namespace {

// Empty text and text that cannot be parsed both give nullopt, so a caller can tell "nothing
// usable" from a typed 0.
std::optional<Money> number(const QString& text)
{
    return text.trimmed().isEmpty() ? std::nullopt : Money::parse(text.trimmed());
}
Money valueOr0(const QString& text) { return number(text).value_or(Money()); }
Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }

// (price - purchase) / purchase x 100; nullopt without a purchase price
std::optional<Money> marginOf(Money price, Money purchase)
{
    // Guards the division. RetailLeft and WholesaleLeft then leave the margin as it was, while
    // FromRow shows 0.
    if (purchase.isZero())
        return std::nullopt;
    // A purchase price of 40 and a price of 50 give 10 x 100 / 40 = 25.
    return (price - purchase).mul(Money::fromUnits(100)).div(purchase);
}
// The inverse of marginOf: 40 at a margin of 25 gives 40 + 40 x 25 / 100 = 50. A purchase price of
// 0 gives 0 at any margin.
Money priceOf(Money purchase, Money margin) { return purchase + purchase.mul(margin).div(Money::fromUnits(100)); }

} // namespace

// The retail margin is taken as stored in Margem, but the wholesale margin is worked out here from
// the two prices. allColours keeps its default, false.
Fields FromRow(const QSqlRecord& r, int mode)
{
    Fields f;
    const Money purchase = col(r, "PrecoCompra"), wholesale = col(r, "PrecoVenda2");
    f.purchase = purchase.format(u"0.0000");
    f.retail = col(r, "PrecoVenda").format(u"0.0000");
    f.wholesale = wholesale.format(u"0.0000");
    f.margin = col(r, "Margem").format(u"0.00");
    f.maximumDiscount = col(r, "DescMaximo").format(u"0.00");
    f.defaultDiscount = col(r, "DescPadrao").format(u"0.00");
    const std::optional<Money> wm = marginOf(wholesale, purchase);
    f.wholesaleMargin = wm ? wm->format(mode == 1 ? u"0.0000" : u"0.00") : Money().format(mode == 1 ? u"0.0000" : u"0.00");
    const auto text = [&r](const char* name) { return r.value(QString::fromLatin1(name)).toString(); };
    f.cstOrigin = text("CSTOrigem");
    f.cstIcms = text("CSTIcms");
    f.cstIpi = text("CSTIpi");
    f.cstPis = text("CSTPis");
    f.cstCofins = text("CSTCofins");
    f.csosn = text("Csosn");
    f.ncm = text("NCM");
    f.cest = text("CEST");
    const auto rate = [&r](const char* name) {
        const QVariant v = r.value(QString::fromLatin1(name));
        // A null rate becomes an empty box, which keeps it apart from a stored rate of 0.
        return v.isNull() ? QString() : Money::fromDb(v).format(u"0.##");
    };
    f.icms = rate("Icms");
    f.ii = rate("II");
    f.ipi = rate("Ipi");
    f.pis = rate("Pis");
    f.cofins = rate("Cofins");
    return f;
}

void MarginLeft(Fields& f)
{
    if (const std::optional<Money> m = number(f.margin))
        f.retail = priceOf(valueOr0(f.purchase), *m).format(u"0.0000");
}

// Four decimals keep the way back through MarginLeft close: 30 and 40 give 33.3333, which returns
// about 40, where 33.33 would return 39.999.
void RetailLeft(Fields& f)
{
    if (const std::optional<Money> p = number(f.retail))
        if (const std::optional<Money> m = marginOf(*p, valueOr0(f.purchase)))
            f.margin = m->format(u"0.0000");
}

void WholesaleMarginLeft(Fields& f)
{
    if (const std::optional<Money> m = number(f.wholesaleMargin))
        f.wholesale = priceOf(valueOr0(f.purchase), *m).format(u"0.0000");
}

void WholesaleLeft(Fields& f)
{
    if (const std::optional<Money> p = number(f.wholesale))
        if (const std::optional<Money> m = marginOf(*p, valueOr0(f.purchase)))
            f.wholesaleMargin = m->format(u"0.00");
}

// An empty box is accepted and stays empty. On false the text is left as typed.
bool DiscountLeft(QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<Money> v = Money::parse(text.trimmed());
    if (!v)
        return false;
    text = v->format(u"0.00");
    return true;
}

// The previous CEST is replaced in either case, so one typed by hand does not survive leaving the
// NCM.
void NcmLeft(TdtmProduto& produto, Fields& f)
{
    f.cest = produto.HasCestForNcm(f.ncm.trimmed()) ? produto.FindCestForNcm(f.ncm.trimmed()) : QString();
}

// Both separators come out as the one in use: with pointDecimal a typed "," becomes ".". A minus
// sign is dropped like any other character.
QChar Typed(QChar c, bool pointDecimal)
{
    if (c.isDigit())
        return c;
    if (c == u'.' || c == u',')
        return pointDecimal ? QChar(u'.') : QChar(u',');
    return QChar();
}

// Works on its own copy of the fields, so the caller's stay unchanged. Prices, margin and
// discounts go out as numbers, with empty or unreadable text as 0; tax codes and rates go out as
// text. The audit entry quotes the price texts and follows the catalogue call, so an exception
// there leaves no entry.
void Save(ClothingCatalogue& catalogue, TdtmSistema& log, const QString& line, const QString& model, Fields f, const QString& module,
          const QString& user, const QDateTime& now)
{
    if (!f.wholesale.trimmed().isEmpty())
        WholesaleLeft(f);
    ClothingCatalogue::ModelPrices p;
    p.line = line;
    p.model = model;
    p.cstOrigin = f.cstOrigin;
    p.cstIcms = f.cstIcms;
    p.cstIpi = f.cstIpi;
    p.cstPis = f.cstPis;
    p.cstCofins = f.cstCofins;
    p.csosn = f.csosn;
    p.ncm = f.ncm;
    p.cest = f.cest;
    p.icms = f.icms;
    p.ii = f.ii;
    p.ipi = f.ipi;
    p.pis = f.pis;
    p.cofins = f.cofins;
    p.module = module;
    p.user = user;
    p.date = now;
    p.purchasePrice = valueOr0(f.purchase);
    p.margin = valueOr0(f.margin);
    p.salePrice = valueOr0(f.retail);
    p.wholesalePrice = valueOr0(f.wholesale);
    p.maximumDiscount = valueOr0(f.maximumDiscount);
    p.defaultDiscount = valueOr0(f.defaultDiscount);
    p.allColours = f.allColours;
    catalogue.ApplyModelPricesAndTaxes(p);
    log.WriteSystemLog(module, user, u"Alterando Preço Modelo:"_s + model + u"; PrcCompra:"_s + f.purchase + u"; PrcVenda:"_s + f.retail);
}

} // namespace modelprices
