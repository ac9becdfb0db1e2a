/*
 * Works a sale price out in two halves held in one array of Money fields. calculateAcquisition
 * turns the initial price into the acquisition cost in ePrecoReal, calculateSalePrice turns that
 * cost into the cash and credit prices or a given cash price into its markup, and
 * calculateSaleTaxes splits the cash price into taxes, supplier share, costs and profit. The order
 * matters, because each step reads fields the one before has written. After open fills the array,
 * the handlers for left or entered fields rerun the part they affect, and confirm copies the
 * result back to the shared values.
 */
#include "backoffice/stock/PriceFormation.h"

using F = PriceFormation::Field;

namespace {

const Money kHundred = Money::fromUnits(100);

// x / y x 100, 0 when either is 0.
Money share(Money x, Money y)
{
    if (x == Money() || y == Money())
        return Money();
    return (x * 100).div(y);
}

} // namespace

PriceFormationValues& PriceFormationValues::instance()
{
    // Built on the first call and then shared: every caller edits the same object, so values left
    // by one dialog are still there for the next until something overwrites them.
    static PriceFormationValues v;
    return v;
}

bool PriceFormation::isAcquisitionField(Field f)
{
    switch (f) {
    case F::ePrecoInicial: case F::edtPDescComl: case F::edtPCredIcms: case F::edtPIncentivo: case F::edtPCredPis:
    case F::edtPCredCOFINS: case F::edtPSuframa: case F::edtPAntIcms: case F::edtPFrete: case F::edtPFreteST:
    case F::edtPFreteReg: case F::edtPCustoFin:
        return true;
    default:
        return false;
    }
}

bool PriceFormation::isSaleField(Field f)
{
    switch (f) {
    case F::edtPMargem: case F::edtPIcms: case F::edtPIss: case F::edtPIPI: case F::edtPPIS: case F::edtPCofins:
    case F::edtPIRPJ: case F::edtPCssl: case F::edtPSimples: case F::edtPComissao: case F::edtPCustoAdm:
    case F::edtPCartao: case F::edtPLucro:
        return true;
    default:
        return false;
    }
}

QString PriceFormation::text(Field f) const
{
    const Money v = value(f);
    switch (f) {
    case F::eDescComl: case F::eCreditoIcms: case F::eIncentivo: case F::eCredPis: case F::eCredCofins:
    case F::eSuframa: case F::eAntecipacaoIcms:
        return v.format(u"####,###,##0.00");
    case F::ePrecoInv:
        return v.format(u"######0.00");
    case F::eFrete: case F::eFreteST: case F::eFreteReg: case F::eCustoFin: case F::ePrecoReal:
        return v.format(u"#########0.00");
    default:
        break;
    }
    // Percentages reach this point because the switch above lists values. The surcharge % belongs
    // to neither group of fields, so it is named separately, and the remaining prices get the
    // plain mask below.
    if (isAcquisitionField(f) || isSaleField(f) || f == F::edtPAcrescimo)
        return v.format(u"##0.00");
    return v.format(u"0.00");
}

void PriceFormation::setText(Field f, const QString& text)
{
    // Parsing comes before the assignment, so a failure cannot leave a half-changed field. Nothing
    // is recalculated here; that is up to the handler called for the field.
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        throw PriceFormationError(QStringLiteral("'") + text + QStringLiteral("' não é um valor válido"));
    at(f) = *m;
}

void PriceFormation::showValues(const PriceFormationValues& v)
{
    // each written with "##0.00"
    const auto put = [this](Field f, Money m) { at(f) = m.round2(); };
    put(F::ePrecoInicial, v.initialPrice);
    put(F::edtPIncentivo, v.incentive);
    put(F::edtPDescComl, v.commercialDiscount);
    put(F::edtPCredIcms, v.icmsCredit);
    put(F::edtPCredPis, v.pisCredit);
    put(F::edtPCredCOFINS, v.cofinsCredit);
    put(F::edtPSuframa, v.suframaFee);
    put(F::edtPAntIcms, v.icmsAnticipation);
    put(F::edtPFreteST, v.freightSt);
    put(F::edtPFrete, v.freight);
    put(F::edtPFreteReg, v.regionalFreight);
    put(F::edtPCustoFin, v.financialCost);
    put(F::edtPIcms, v.icms);
    put(F::edtPIss, v.iss);
    put(F::edtPIPI, v.ipi);
    put(F::edtPPIS, v.pis);
    put(F::edtPCofins, v.cofins);
    put(F::edtPIRPJ, v.irpj);
    put(F::edtPCssl, v.csll);
    put(F::edtPSimples, v.simples);
    put(F::edtPComissao, v.commission);
    put(F::edtPCustoAdm, v.administrativeCost);
    put(F::edtPCartao, v.cardCost);
    put(F::edtPLucro, v.profit);
    // The surcharge % is derived from the two prices and not read from v.surcharge, which the
    // price information uses for its discount. A credit price of 110 over a cash price of 100
    // gives 10.
    put(F::edtPAcrescimo, v.salePrice != Money() && v.cashPrice != Money()
                              ? ((v.salePrice - v.cashPrice) * 100).div(v.cashPrice)
                              : Money());
    put(F::edtPMargem, v.markup);
}

void PriceFormation::open(const PriceFormationValues& v)
{
    m_fields.fill(Money());
    m_canConfirm = false;
    showValues(v);
    calculateAcquisition();
    // A stored cash price is kept and its markup derived from it; without one the price is built
    // from the percentages. Both ways need the acquisition cost, so the first half has already
    // run.
    if (v.cashPrice > Money())
        calculateSalePrice(v.cashPrice);
    else
        calculateSalePrice();
}

void PriceFormation::calculateAcquisition()
{
    const Money pi = value(F::ePrecoInicial);
    at(F::eDescComl) = pi.percent(value(F::edtPDescComl));
    // The ICMS, PIS and COFINS credits and the freights are taken on the price after the
    // commercial discount, while the incentive and the Suframa fee use the full initial price.
    // With 100 and a 10 % discount, a 10 % ICMS credit is 9, not 10.
    const Money b = pi - value(F::eDescComl);
    at(F::eCreditoIcms) = b.percent(value(F::edtPCredIcms));
    at(F::eIncentivo) = pi.percent(value(F::edtPIncentivo));
    at(F::eCredPis) = b.percent(value(F::edtPCredPis));
    at(F::eCredCofins) = b.percent(value(F::edtPCredCOFINS));
    const Money inventory = pi - value(F::eDescComl) - value(F::eCreditoIcms) - value(F::eIncentivo)
        - value(F::eCredPis) - value(F::eCredCofins);
    at(F::ePrecoInv) = inventory;
    at(F::eSuframa) = pi.percent(value(F::edtPSuframa));
    // Anticipation and financial cost use the inventory price, so it must be complete, with
    // discount, credits and incentive already taken off.
    at(F::eAntecipacaoIcms) = inventory.percent(value(F::edtPAntIcms));
    at(F::eFrete) = b.percent(value(F::edtPFrete)).round2();
    at(F::eFreteST) = b.percent(value(F::edtPFreteST)).round2();
    at(F::eFreteReg) = b.percent(value(F::edtPFreteReg)).round2();
    at(F::eCustoFin) = inventory.percent(value(F::edtPCustoFin)).round2();
    at(F::ePrecoReal) = (inventory + value(F::eSuframa) + value(F::eAntecipacaoIcms) + value(F::eFrete)
                         + value(F::eFreteST) + value(F::eFreteReg) + value(F::eCustoFin))
                            .round2();
}

void PriceFormation::calculateSalePrice(std::optional<Money> given)
{
    if (given && *given > Money()) {
        const Money v = *given;
        at(F::ePrecoaVista) = v;
        at(F::eAcrescimo) = v.percent(value(F::edtPAcrescimo));
        at(F::ePrecoaPrazo) = v + value(F::eAcrescimo);
        // With no acquisition cost, the initial price stands in for it. It is stored in the field,
        // so the tax step and confirm use the same cost.
        if (value(F::ePrecoReal) == Money())
            at(F::ePrecoReal) = value(F::ePrecoInicial);
        const Money a = value(F::ePrecoReal);
        // Markup is measured over the cost, not over the price: cost 80 and price 100 give 25 %,
        // which the next line turns back into 20.
        at(F::edtPMargem) = a > Money() ? ((v - a) * 100).div(a) : Money();
        at(F::eMargem) = a.percent(value(F::edtPMargem));
    } else {
        // The tax share is the one left by the last calculateSaleTaxes run, since taxes are worked
        // out from the very price this branch is about to compute.
        const Money divisor = value(F::edtPImpostos) + value(F::edtPLucro) + value(F::edtPComissao)
            + value(F::edtPCustoAdm) + value(F::edtPCartao);
        // Shares of 100 % or more leave nothing to cover the cost and would make the division
        // below impossible or negative. The profit is cleared and the earlier prices and taxes
        // stay as they were.
        if (divisor >= kHundred) {
            at(F::edtPLucro) = Money();
            return;
        }
        const Money a = value(F::ePrecoReal);
        // The cost must fill whatever the shares leave: cost 60 with shares of 40 % gives 6000 /
        // 60 = 100, of which 60 is the cost.
        const Money v = (a * 100).div(kHundred - divisor);
        at(F::ePrecoaVista) = v;
        at(F::edtPMargem) = a == Money() ? Money() : ((v - a) * 100).div(a);
        at(F::eMargem) = a.percent(value(F::edtPMargem));
        // This branch keeps the surcharge value, while the branch for a given price recalculates
        // it from the percentage.
        at(F::ePrecoaPrazo) = v + value(F::eAcrescimo);
    }
    calculateSaleTaxes();
}

void PriceFormation::calculateSaleTaxes()
{
    const Money v = value(F::ePrecoaVista);
    static constexpr std::pair<F, F> kTaxes[] = {
        {F::edtVSimples, F::edtPSimples}, {F::edtVIss, F::edtPIss}, {F::edtVIcms, F::edtPIcms},
        {F::edtVIpi, F::edtPIPI},         {F::edtVPIS, F::edtPPIS}, {F::edtVCofins, F::edtPCofins},
        {F::edtVIRPJ, F::edtPIRPJ},       {F::edtVCssl, F::edtPCssl},
    };
    Money total;
    for (const auto& [valueField, percentField] : kTaxes) {
        // Each tax is rounded before it is added, so the total equals the sum of the amounts
        // shown. The tax share can therefore differ slightly from the percentages: 1 % of 9.99
        // becomes 0.10, a share of about 1.001 %.
        at(valueField) = v.percent(value(percentField)).round2();
        total += value(valueField);
    }
    at(F::edtCredIcmsVenda) = Money();
    at(F::edtPCredIcmsVenda) = Money();
    at(F::edtVImpostos) = total;
    at(F::edtPImpostos) = share(total, v);
    const Money a = value(F::ePrecoReal);
    at(F::eFornecedor) = a.round2();
    at(F::edtPFornecedor) = share(a, v);
    at(F::eComissao) = v.percent(value(F::edtPComissao)).round2();
    at(F::eCustoAdm) = v.percent(value(F::edtPCustoAdm)).round2();
    at(F::eCartao) = v.percent(value(F::edtPCartao)).round2();
    // Needs ePrecoaPrazo to be set already; both callers write it before coming here.
    at(F::eAcrescimo) = (value(F::ePrecoaPrazo) - v).round2();
    at(F::eLucro) = v.percent(value(F::edtPLucro));
}

void PriceFormation::acquisitionFieldLeft(Field f)
{
    at(f) = value(f).round2();
    // The sale half is not run, so prices, taxes and profit keep their figures until a sale field
    // or the cash price is handled.
    calculateAcquisition();
}

void PriceFormation::saleFieldLeft(Field)
{
    calculateSalePrice();
}

void PriceFormation::cashPriceEntered()
{
    const Money v = value(F::ePrecoaVista);
    const Money a = value(F::ePrecoReal);
    Money p = v + value(F::eAcrescimo);
    at(F::ePrecoaPrazo) = p;
    at(F::eMargem) = v - a;
    at(F::edtPMargem) = a == Money() ? Money() : (value(F::eMargem) * 100).div(a);
    at(F::eAcrescimo) = p - v;
    at(F::edtPAcrescimo) = v == Money() ? Money() : ((p - v) * 100).div(v);
    // Must run before the profit, which is what remains after the supplier, tax and cost values
    // set there. It replaces the profit value that step wrote: price 100 less cost 60, taxes 10
    // and commission 5 leaves 25, or 25 %. The result is negative when the costs exceed the price.
    calculateSaleTaxes();
    at(F::eLucro) = v - (value(F::eFornecedor) + value(F::edtVImpostos) + value(F::eComissao) + value(F::eCustoAdm)
                         + value(F::eCartao));
    at(F::edtPLucro) = v == Money() ? Money() : (value(F::eLucro) * 100).div(v);
}

void PriceFormation::surchargePercentEntered()
{
    m_canConfirm = true;
    at(F::edtPAcrescimo) = value(F::edtPAcrescimo).round2();
    const Money v = value(F::ePrecoaVista);
    at(F::eAcrescimo) = value(F::edtPAcrescimo).div(kHundred).mul(v);
    // Taxes, costs and profit rest on the cash price, which does not change here, so they need no
    // new run.
    at(F::ePrecoaPrazo) = v + value(F::eAcrescimo);
}

void PriceFormation::surchargeValueEntered()
{
    const Money v = value(F::ePrecoaVista);
    at(F::edtPAcrescimo) = (v == Money() ? Money() : (value(F::eAcrescimo) * 100).div(v)).round2();
    at(F::ePrecoaPrazo) = v + value(F::eAcrescimo);
}

void PriceFormation::regionalFreightLeft()
{
    at(F::eFreteReg) = value(F::eFreteReg).round2();
    // The same base calculateAcquisition uses, so the percentage gives the typed value back: 5 on
    // a base of 200 is 2.5 %. The acquisition cost itself is not recalculated here.
    const Money b = value(F::ePrecoInicial) - value(F::eDescComl);
    at(F::edtPFreteReg) = value(F::eFreteReg) > Money() && b != Money() ? (value(F::eFreteReg) * 100).div(b) : Money();
}

void PriceFormation::confirm(PriceFormationValues& v) const
{
    const Money a = value(F::ePrecoReal);
    const Money p = value(F::ePrecoaPrazo);
    v.initialPrice = value(F::ePrecoInicial);
    v.purchasePrice = a;
    v.acquisitionPrice = a;
    v.incentive = value(F::edtPIncentivo);
    v.commercialDiscount = value(F::edtPDescComl);
    v.icmsCredit = value(F::edtPCredIcms);
    v.pisCredit = value(F::edtPCredPis);
    v.cofinsCredit = value(F::edtPCredCOFINS);
    v.suframaFee = value(F::edtPSuframa);
    v.icmsAnticipation = value(F::edtPAntIcms);
    v.freightSt = value(F::edtPFreteST);
    v.freight = value(F::edtPFrete);
    v.regionalFreight = value(F::edtPFreteReg);
    v.financialCost = value(F::edtPCustoFin);
    v.inventoryPrice = Money();
    v.icms = value(F::edtPIcms);
    v.iss = value(F::edtPIss);
    v.ipi = value(F::edtPIPI);
    v.pis = value(F::edtPPIS);
    v.cofins = value(F::edtPCofins);
    v.irpj = value(F::edtPIRPJ);
    v.csll = value(F::edtPCssl);
    v.simples = value(F::edtPSimples);
    v.totalTaxes = value(F::edtPImpostos);
    v.commission = value(F::edtPComissao);
    v.administrativeCost = value(F::edtPCustoAdm);
    v.cardCost = value(F::edtPCartao);
    v.profit = value(F::edtPLucro);
    v.surcharge = value(F::edtPAcrescimo);
    v.salePrice = p;
    v.priceWithProfit = p;
    v.priceWithoutProfit = p;
    v.cashPrice = value(F::ePrecoaVista);
    // Markup over the credit price, unlike edtPMargem, which compares the cash price: cost 80,
    // cash 100 and credit 110 store 37.5, not 25.
    v.markup = a == Money() ? Money() : ((p - a) * 100).div(a);
    v.confirmed = true;
}
