#pragma once
// Price formation of a product: the program-wide price-formation values the
// pricing dialogs exchange with their openers, and the rules of the dialog
// "FORMAÇÃO DE PREÇO DE VENDA" (TfrmFormaPrecoConstrucao) without its
// widgets. The dialog works in two halves: from the invoice price to the
// acquisition price, and from the acquisition price to the cash and credit
// prices.

#include "backoffice/stock/ProductError.h"
#include "core/Money.h"

#include <QString>

#include <array>
#include <optional>

// One program-wide set; every percentage is a Money (12.5 means 12.5 %).
struct PriceFormationValues {
    Money initialPrice;
    Money purchasePrice;        // the acquisition price, first place (Estoq.PrecoCompra)
    Money acquisitionPrice;     // the acquisition price, second place (Prodto.PrecoAquisicao)
    Money incentive, commercialDiscount, icmsCredit, icmsAnticipation;
    Money freightSt;            // ICMS-ST % in the price information
    Money inventoryPrice;
    Money freight, regionalFreight, financialCost;
    Money icms, iss, ipi, pis, cofins, irpj, csll;
    Money administrativeCost, cardCost, profit;
    Money surcharge;            // the discount % in the price information
    Money priceWithoutProfit, priceWithProfit;
    Money salePrice;            // the credit price
    Money cashPrice;
    Money markup;
    Money commission;
    Money pisCredit, cofinsCredit, suframaFee, simples, totalTaxes;
    bool confirmed = false;

    static PriceFormationValues& instance();
};

// A field whose text is not a number.
class PriceFormationError : public ProductError {
public:
    using ProductError::ProductError;
};

class PriceFormation {
public:
    // The dialog's fields, by the names of the screen.
    enum class Field {
        // acquisition half: values
        ePrecoInicial, eDescComl, eCreditoIcms, eIncentivo, eCredPis, eCredCofins, ePrecoInv, eSuframa,
        eAntecipacaoIcms, eFrete, eFreteST, eFreteReg, eCustoFin, ePrecoReal,
        // acquisition half: percentages
        edtPDescComl, edtPCredIcms, edtPIncentivo, edtPCredPis, edtPCredCOFINS, edtPSuframa, edtPAntIcms,
        edtPFrete, edtPFreteST, edtPFreteReg, edtPCustoFin,
        // margin
        eMargem, edtPMargem,
        // sale taxes
        edtVIcms, edtVIss, edtVIpi, edtVPIS, edtVCofins, edtVIRPJ, edtVCssl, edtVSimples,
        edtPIcms, edtPIss, edtPIPI, edtPPIS, edtPCofins, edtPIRPJ, edtPCssl, edtPSimples,
        edtCredIcmsVenda, edtPCredIcmsVenda, edtVImpostos, edtPImpostos, eFornecedor, edtPFornecedor,
        // costs and profit
        eComissao, edtPComissao, eCustoAdm, edtPCustoAdm, eCartao, edtPCartao, eLucro, edtPLucro,
        // prices
        ePrecoaVista, eAcrescimo, edtPAcrescimo, ePrecoaPrazo,
        Count
    };

    // Fills the fields from the values (the opener's ShowPriceFormationValues)
    // and works both halves out as the dialog does when it opens.
    void open(const PriceFormationValues& v);
    // Only the copy of the values into the fields, without working anything out.
    void showValues(const PriceFormationValues& v);

    Money value(Field f) const { return m_fields[static_cast<size_t>(f)]; }
    void set(Field f, Money m) { m_fields[static_cast<size_t>(f)] = m; }
    // The field's text with its mask.
    QString text(Field f) const;
    // Reads a typed text into the field; not a number: PriceFormationError,
    // the field keeps its value.
    void setText(Field f, const QString& text);

    // Leaving the initial price or an acquisition percentage: the field is
    // rewritten with two decimals and the acquisition half runs.
    void acquisitionFieldLeft(Field f);
    // Leaving the markup, a sale-tax percentage, the commission, the
    // administrative or the card cost, and Enter in the profit %.
    void saleFieldLeft(Field f);
    // Enter in "Preço a Vista".
    void cashPriceEntered();
    // Enter in the surcharge %: enables "&Alterar".
    void surchargePercentEntered();
    // Enter in the surcharge value.
    void surchargeValueEntered();
    // Leaving the regional freight value.
    void regionalFreightLeft();

    bool canConfirm() const { return m_canConfirm; }
    // "&Alterar": the values go back to the opener, confirmed.
    void confirm(PriceFormationValues& v) const;
    // "&Sair".
    static void leave(PriceFormationValues& v) { v.confirmed = false; }

    // The three steps of the dialog.
    void calculateAcquisition();
    void calculateSalePrice(std::optional<Money> given = std::nullopt);
    void calculateSaleTaxes();

    static bool isAcquisitionField(Field f);
    static bool isSaleField(Field f);

private:
    Money& at(Field f) { return m_fields[static_cast<size_t>(f)]; }

    std::array<Money, static_cast<size_t>(Field::Count)> m_fields{};
    bool m_canConfirm = false;
};
