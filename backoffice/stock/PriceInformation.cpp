/*
 * Prices a product from its markup and treats profit as the remainder. The steps form a chain:
 * calculateAcquisition gives the cost, calculateSalePrice adds the markup and calls
 * salePriceEntered, which applies the discount and calls calculateSaleTaxes for the shares and the
 * profit %. All of them work on one Fields object that callers may edit directly before starting
 * the chain at the step that fits. targetProfit runs the chain repeatedly to find the markup for a
 * wanted profit.
 */
#include "backoffice/stock/PriceInformation.h"

namespace {

const Money kHundred = Money::fromUnits(100);

Money share(Money x, Money of)
{
    return of == Money() || x == Money() ? Money() : (x * 100).div(of);
}

} // namespace

void PriceInformation::open(const PriceFormationValues& v)
{
    // Starting from empty fields matters for the discount %, which is not loaded below and so
    // opens at 0.
    m_f = Fields();
    m_canConfirm = false;
    // as the opener writes them: "##0.00"
    const auto two = [](Money m) { return m.round2(); };
    Fields& f = m_f;
    f.initialPrice = two(v.initialPrice);
    f.pIncentivo = two(v.incentive);
    f.pDescComl = two(v.commercialDiscount);
    f.pCredIcms = two(v.icmsCredit);
    f.pCredPis = two(v.pisCredit);
    f.pCredCofins = two(v.cofinsCredit);
    f.pSuframa = two(v.suframaFee);
    f.pAntIcms = two(v.icmsAnticipation);
    f.pFrete = two(v.freight);
    f.pCustoFin = two(v.financialCost);
    f.pIcms = two(v.icms);
    f.pIss = two(v.iss);
    f.pIpi = two(v.ipi);
    f.pPis = two(v.pis);
    f.pCofins = two(v.cofins);
    f.pIrpj = two(v.irpj);
    f.pCssl = two(v.csll);
    f.pSimples = two(v.simples);
    f.pComissao = two(v.commission);
    f.pCustoAdm = two(v.administrativeCost);
    f.pCartao = two(v.cardCost);
    f.pLucro = two(v.profit);
    f.pMargem = two(v.markup);
    calculateAcquisition();
    calculateSalePrice();
}

void PriceInformation::calculateAcquisition()
{
    Fields& f = m_f;
    const Money pi = f.initialPrice;
    // Discount, credits and incentive all use the full initial price here, whereas the price
    // formation takes some of them after the discount.
    f.descComl = pi.percent(f.pDescComl);
    f.credIcms = pi.percent(f.pCredIcms);
    f.incentivo = pi.percent(f.pIncentivo);
    f.credPis = pi.percent(f.pCredPis);
    f.credCofins = pi.percent(f.pCredCofins);
    f.inventoryPrice = pi - f.descComl - f.credIcms - f.incentivo - f.credPis - f.credCofins;
    // Cleared on every run, so confirm hands back 0 as the ICMS-ST percentage.
    f.icmsSt = Money();
    f.pIcmsSt = Money();
    f.suframa = f.inventoryPrice.percent(f.pSuframa);
    f.antIcms = f.inventoryPrice.percent(f.pAntIcms);
    f.frete = f.inventoryPrice.percent(f.pFrete);
    f.custoFin = f.inventoryPrice.percent(f.pCustoFin);
    f.acquisition = f.inventoryPrice + f.suframa + f.antIcms + f.frete + f.custoFin;
    // Kept for the sale half, where it is deducted from the taxes due.
    f.saleIcmsCredit = f.credIcms + f.antIcms;
}

void PriceInformation::calculateSalePrice()
{
    Fields& f = m_f;
    f.margin = f.acquisition.percent(f.pMargem);
    f.salePrice = f.acquisition + f.margin;
    salePriceEntered();
}

void PriceInformation::salePriceEntered()
{
    Fields& f = m_f;
    const Money s = f.salePrice;
    f.pSaleIcmsCredit = s > Money() ? share(f.saleIcmsCredit, s) : Money();
    f.priceWithDiscount = s - s.percent(f.pDesconto);
    // Discount and profit are added, not compounded: 10 % and 20 % on 100 leave 70. This has to
    // come before the tax step, which replaces pLucro.
    f.priceWithoutProfit = s - s.percent(f.pDesconto + f.pLucro);
    calculateSaleTaxes();
}

void PriceInformation::calculateSaleTaxes()
{
    Fields& f = m_f;
    const Money s = f.salePrice;
    f.vIss = s.percent(f.pIss);
    f.vIcms = s.percent(f.pIcms);
    f.vIpi = s.percent(f.pIpi);
    f.vPis = s.percent(f.pPis);
    f.vCofins = s.percent(f.pCofins);
    f.vIrpj = s.percent(f.pIrpj);
    f.vCssl = s.percent(f.pCssl);
    f.vSimples = s.percent(f.pSimples);
    // The purchase credit is a fixed amount, so the total can be negative and its share of the
    // price changes with the price.
    f.totalTaxes = f.vIss + f.vIcms + f.vIpi + f.vPis + f.vCofins + f.vIrpj + f.vCssl + f.vSimples - f.saleIcmsCredit;
    f.pTotalTaxes = s == Money() ? Money() : (f.totalTaxes * 100).div(s);
    f.supplier = f.acquisition;
    f.pSupplier = share(f.acquisition, s);
    f.comissao = s.percent(f.pComissao);
    f.custoAdm = s.percent(f.pCustoAdm);
    f.cartao = s.percent(f.pCartao);
    f.desconto = s.percent(f.pDesconto);
    // Profit is what the other shares leave: taxes 10, supplier 60, commission 5 and discount 5
    // give 20. It goes negative when they pass 100.
    f.pLucro = kHundred - (f.pTotalTaxes + f.pSupplier + f.pComissao + f.pCustoAdm + f.pCartao + f.pDesconto);
    f.lucro = s.percent(f.pLucro);
}

void PriceInformation::discountValueEntered()
{
    Fields& f = m_f;
    f.pDesconto = share(f.desconto, f.salePrice);
    // The price is rebuilt from the markup, so a sale price entered by hand gives way to it.
    calculateSalePrice();
}

int PriceInformation::targetProfit()
{
    Fields& f = m_f;
    // Saved first because every calculateSalePrice run overwrites pLucro.
    const Money target = f.pLucro;
    const Money remembered = f.pSupplier;
    int rounds = 0;
    // One pass may not be enough, since the tax share moves with the price. The limit ends a
    // search that does not settle, so the profit can still be below the target on return.
    while (rounds < MaxRounds) {
        ++rounds;
        const Money wanted =
            kHundred - (f.pTotalTaxes + target + f.pComissao + f.pCustoAdm + f.pCartao + f.pDesconto);
        // no price gives a share of nothing, nor anything over no cost
        if (wanted <= Money() || f.acquisition == Money())
            break;
        if (wanted != remembered) {
            // The price at which the cost takes exactly the wanted share: cost 60 at 50 % gives
            // 120, a markup of 100 %.
            const Money price = (f.acquisition * 100).div(wanted);
            f.pMargem = ((price - f.acquisition) * 100).div(f.acquisition);
            f.pSupplier = wanted;
        }
        calculateSalePrice();
        if (f.pLucro >= target)
            break;
    }
    return rounds;
}

// Leaves the cash price, the regional freight and the total tax percentage as they were, because
// this dialog has no result of its own for them.
void PriceInformation::confirm(PriceFormationValues& v) const
{
    const Fields& f = m_f;
    v.initialPrice = f.initialPrice;
    v.purchasePrice = f.acquisition;
    v.acquisitionPrice = f.acquisition;
    v.commercialDiscount = f.pDescComl;
    v.icmsCredit = f.pCredIcms;
    v.incentive = f.pIncentivo;
    v.pisCredit = f.pCredPis;
    v.cofinsCredit = f.pCredCofins;
    v.suframaFee = f.pSuframa;
    v.icmsAnticipation = f.pAntIcms;
    v.freightSt = f.pIcmsSt;
    v.inventoryPrice = Money();
    v.freight = f.pFrete;
    v.financialCost = f.pCustoFin;
    v.icms = f.pIcms;
    v.iss = f.pIss;
    v.ipi = f.pIpi;
    v.pis = f.pPis;
    v.cofins = f.pCofins;
    v.irpj = f.pIrpj;
    v.csll = f.pCssl;
    v.simples = f.pSimples;
    v.commission = f.pComissao;
    v.administrativeCost = f.pCustoAdm;
    v.cardCost = f.pCartao;
    v.profit = f.pLucro;
    v.surcharge = f.pDesconto;
    v.salePrice = f.salePrice;
    v.markup = f.pMargem;
    // the price the customer pays, and the price without the profit
    v.priceWithProfit = f.priceWithDiscount;
    v.priceWithoutProfit = f.priceWithoutProfit;
}
