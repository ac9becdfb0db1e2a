#pragma once
// Price information (TFrmInfPrecos), the second dialog of the price-
// formation family, without its widgets: the sale price comes from a markup
// over the acquisition price and the profit is what remains after taxes,
// supplier share, costs and a discount; a target profit is reached by
// searching for the markup. Every value is kept to four decimals.

#include "backoffice/stock/PriceFormation.h"

class PriceInformation {
public:
    // The percentages (p*) are edited; the rest is worked out.
    struct Fields {
        Money initialPrice;
        Money pDescComl, pCredIcms, pIncentivo, pCredPis, pCredCofins, pSuframa, pAntIcms, pIcmsSt, pFrete, pCustoFin;
        Money descComl, credIcms, incentivo, credPis, credCofins, inventoryPrice, suframa, antIcms, icmsSt, frete, custoFin;
        Money acquisition;                           // A
        Money pMargem, margin;                       // markup % and its value
        Money pIcms, pIss, pIpi, pPis, pCofins, pIrpj, pCssl, pSimples;
        Money vIcms, vIss, vIpi, vPis, vCofins, vIrpj, vCssl, vSimples;
        Money saleIcmsCredit, pSaleIcmsCredit, totalTaxes, pTotalTaxes, supplier, pSupplier;
        Money pComissao, comissao, pCustoAdm, custoAdm, pCartao, cartao, pDesconto, desconto, pLucro, lucro;
        Money salePrice;                             // "Preço sem Desconto"
        Money priceWithDiscount, priceWithoutProfit;
    };

    // The fields from the values, then both halves worked out.
    void open(const PriceFormationValues& v);
    Fields& fields() { return m_f; }
    const Fields& fields() const { return m_f; }

    void calculateAcquisition();
    void calculateSalePrice();
    void calculateSaleTaxes();
    // Enter in "Preço sem Desconto": the profit follows, the markup stays.
    void salePriceEntered();
    // Enter in the discount value.
    void discountValueEntered();
    // Leaving the profit %: the markup searched until the profit shown is
    // the target. Returns the rounds taken (at most MaxRounds).
    static constexpr int MaxRounds = 100;
    int targetProfit();
    // Enter in the profit % enables "&Alterar".
    void profitPercentEntered() { m_canConfirm = true; }
    bool canConfirm() const { return m_canConfirm; }
    // "&Alterar": the values written back (the confirmed flag untouched).
    void confirm(PriceFormationValues& v) const;

private:
    Fields m_f;
    bool m_canConfirm = false;
};
