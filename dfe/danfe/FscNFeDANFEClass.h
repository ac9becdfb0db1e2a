// The two abstract printouts between the DANFE base and the layouts: the A4
// DANFE of an NF-e (its settings and the texts printed under each item and
// in the additional information) and the DANFCe roll of an NFC-e (its roll
// settings and the payment line). Neither draws anything.
#pragma once

#include "dfe/danfe/FscDFeDANFeReport.h"

#include <cstdint>

namespace fscDANFE {

using fscConversao::TfscImprimeDescAcrescItem;
using fscConversao::TfscPercentualTributos;
using fscConversao::TImprimirUnidQtdeValor;

// Members of the detail sets, in bit order; a set is a mask of 1 << member.
enum TDetVeiculo {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor,
    dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod,
    dv_cCorDENATRAN, dv_lota, dv_tpRest, dv_Count
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC, dm_Count };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr, da_Count };
enum TDetCombustivel {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE, dc_Count
};
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg, dr_Count };

// A set of members of one of the enumerations above.
class TDetSet {
public:
    constexpr TDetSet() = default;
    constexpr explicit TDetSet(uint32_t mask) : m_mask(mask) {}
    static constexpr TDetSet all(int count) { return TDetSet((uint32_t(1) << count) - 1); }
    constexpr bool has(int member) const { return (m_mask >> member) & 1u; }
    constexpr uint32_t mask() const { return m_mask; }
    constexpr bool empty() const { return m_mask == 0; }
    void include(int member) { m_mask |= uint32_t(1) << member; }
    void exclude(int member) { m_mask &= ~(uint32_t(1) << member); }

private:
    uint32_t m_mask = 0;
};

class TFscNFeDANFEClass : public TFscDFeDANFeReport {
public:
    TFscNFeDANFEClass() = default;
    QString ClassName() const override { return QStringLiteral("TFscNFeDANFEClass"); }

    bool FormularioContinuo = false;
    TImprimirUnidQtdeValor ImprimeValor = fscConversao::iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TfscImprimeDescAcrescItem ImprimeDescAcrescItem = fscConversao::idaiSempre;
    fscConversao::TPosRecibo PosCanhoto = fscConversao::prCabecalho;
    fscConversao::TPosReciboLayout PosCanhotoLayout = fscConversao::prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    // Chassis, colour name, serial number, fuel, engine number, model year
    // and manufacture year.
    TDetSet DetVeiculos{26378};
    TDetSet DetMedicamentos = TDetSet::all(dm_Count);
    TDetSet DetArmamentos = TDetSet::all(da_Count);
    TDetSet DetCombustiveis = TDetSet::all(dc_Count);
    TDetSet DetRastros = TDetSet::all(dr_Count);

    TfscPercentualTributos TributosPercentual() const { return m_tributosPercentual; }
    // Any base but the custom one sets the custom percentage to 0.
    void SetTributosPercentual(TfscPercentualTributos value);
    Money TributosPercentualPersonalizado() const { return m_tributosPercentualPersonalizado; }
    // Kept only under the custom base; 0 otherwise.
    void SetTributosPercentualPersonalizado(Money value);

    // The base's text, the item's approximate taxes and, with
    // ImprimeDetalhamentoEspecifico, its vehicle, medicine, traceability,
    // weapon and fuel details.
    QString GetAdditionalProductInfo(const fscNFe::TNFe& nfe, int index) const override;
    virtual QString GetVehicleDetails(const fscNFe::TNFe& nfe, int index) const;
    virtual QString GetMedicineDetails(const fscNFe::TNFe& nfe, int index) const;
    virtual QString GetWeaponDetails(const fscNFe::TNFe& nfe, int index) const;
    virtual QString GetFuelDetails(const fscNFe::TNFe& nfe, int index) const;
    virtual QString GetTraceabilityDetails(const fscNFe::TNFe& nfe, int index) const;
    // The discount, or with ImprimeDescPorPercentual its percentage of
    // vUnCom × qCom (0 when any of the three is not above 0).
    virtual Money GetItemDiscount(Money vDesc, const dfe::Decimal& vUnCom, Money qCom) const;
    virtual QString GetReferencedDocuments(const fscNFe::TNFe& nfe) const;
    virtual QString GetContingencyText(const fscNFe::TNFe& nfe) const;
    // Approximate taxes as a percentage of the products, of the note or the
    // custom percentage.
    virtual Money GetTaxPercentage(Money vNF, Money vProd, Money vTotTrib) const;
    virtual QString GetItemTaxText(const fscNFe::TNFe& nfe, int index) const;
    bool ShowItemDiscountSurcharge(Money value) const;

private:
    TfscPercentualTributos m_tributosPercentual = fscConversao::ptValorProdutos;
    Money m_tributosPercentualPersonalizado;
};

enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

class TFscNFeDANFCEClass : public TFscDFeDANFeReport {
public:
    TFscNFeDANFCEClass() = default;
    QString ClassName() const override { return QStringLiteral("TFscNFeDANFCEClass"); }

    int LarguraBobina = 302;  // pixels at 96 per inch: 80 mm
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeCodigoItem = true;  // the product code before each item's description
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    TDetSet DescricaoPagamentos{(1u << icaTipo) | (1u << icaBandeira)};

    bool ViaDoConsumidor = false;
    Money ValorTroco;  // printed when the note's pag.vTroco is zero

    // Kind, brand and authorisation of one payment, as DescricaoPagamentos
    // asks.
    virtual QString GetPaymentDescription(const fscNFe::TpagCollectionItem& payment) const;
};

}  // namespace fscDANFE
