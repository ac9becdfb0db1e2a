/*
 * Builds item and document texts for two layouts: the A4 DANFE, which extends an item's
 * description with taxes and product details, and the DANFCe roll, which describes payments. The
 * base's GetProductDescription reaches the item texts through the overridden
 * GetAdditionalProductInfo, which joins them in a fixed order. Sets such as DetVeiculos and
 * DetRastros choose the members printed, and GetLineSeparator decides whether they stand on lines
 * of their own or are joined by " - ". The mode in m_tributosPercentual steers both the item tax
 * text and GetTaxPercentage, and its setter has to run before the one for the custom percentage.
 */
#include "dfe/danfe/FscNFeDANFEClass.h"

#include "dfe/danfe/PrintRoutines.h"
#include "dfe/model/fscDescricoes.h"

namespace fscDANFE {

using namespace fscConversao;
using namespace fscConversaoNFe;
using fscNFe::TNFe;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

bool validIndex(const TNFe& nfe, int index) { return index >= 0 && index < nfe.det.Count(); }

// A value with `places` decimals, "," as decimal and "." as thousands
// separator.
QString places(Money v, int n) {
    // With n = 3, 1234.5 prints as "1.234,500"; n = 0 needs its own mask so that no decimal point
    // is left in it.
    return FormatByMask(dfe::Decimal::fromMoney(v), n == 0 ? QStringLiteral(",0") : QStringLiteral(",0.") + QString(n, '0'));
}

// "CNPJ 99.999.999/9999-99" with 14 digits, else CPF 999.999.999-99.
QString documentText(const std::string& number) { return CnpjCpfText(number); }

}  // namespace

// ---- A4 DANFE --------------------------------------------------------------------------

void TFscNFeDANFEClass::SetTributosPercentual(TfscPercentualTributos value) {
    // The custom percentage is held only in mode ptPersonalizado; leaving that mode resets it to
    // zero, and coming back does not restore it.
    m_tributosPercentual = value;
    if (value != ptPersonalizado)
        m_tributosPercentualPersonalizado = Money();
}

void TFscNFeDANFEClass::SetTributosPercentualPersonalizado(Money value) {
    // In any other mode the value is dropped and zero stored, so
    // SetTributosPercentual(ptPersonalizado) has to be called first.
    m_tributosPercentualPersonalizado = m_tributosPercentual == ptPersonalizado ? value : Money();
}

QString TFscNFeDANFEClass::GetAdditionalProductInfo(const TNFe& nfe, int index) const {
    // The base call must stay qualified, or this override would call itself without end. Each text
    // brings its own leading separator and is empty for an item without that kind of data, so they
    // can be joined untested. ExibeInforAdicProduto governs only the base part; the taxes and
    // details are printed whatever it says.
    QString out = TFscDFeDANFeReport::GetAdditionalProductInfo(nfe, index) + GetItemTaxText(nfe, index);
    if (ImprimeDetalhamentoEspecifico)
        out += GetVehicleDetails(nfe, index) + GetMedicineDetails(nfe, index) + GetTraceabilityDetails(nfe, index)
            + GetWeaponDetails(nfe, index) + GetFuelDetails(nfe, index);
    return out;
}

// With QuebraLinhaEmDetalhamentos off, taxes of 30 on a vProd of 200 give " - Val Aprox Tributos:
// 30,00 (15,00%)".
QString TFscNFeDANFEClass::GetItemTaxText(const TNFe& nfe, int index) const {
    if (!ExibeTotalTributosItem || !validIndex(nfe, index))
        return QString();
    const auto& item = nfe.det[index];
    // A missing vTotTrib counts as zero, and zero taxes print nothing.
    const Money taxes = item.imposto.vTotTrib.value_or(Money());
    if (taxes == Money())
        return QString();
    const auto& p = item.prod;
    // Only ptValorNF widens the base by freight, other costs, insurance, IPI and ICMS ST; the
    // other modes measure against vProd, and ptPersonalizado does not bring its own percentage in
    // here.
    const Money base = m_tributosPercentual == ptValorNF
        ? p.vProd + p.vFrete + p.vOutro + p.vSeg + item.imposto.IPI.vIPI + item.imposto.ICMS.vICMSST
        : p.vProd;
    QString out = GetLineSeparator() + QStringLiteral("Val Aprox Tributos: ") + MoneyText(taxes);
    // The test keeps a zero base from being divided by; the amount is then printed without a
    // percentage. Multiplying by 100 first lets any rounding fall on the percentage rather than on
    // the much smaller ratio.
    if (base != Money())
        out += QStringLiteral(" (") + MoneyText((taxes * 100).div(base)) + QStringLiteral("%)");
    return out;
}

QString TFscNFeDANFEClass::GetVehicleDetails(const TNFe& nfe, int index) const {
    if (!validIndex(nfe, index))
        return QString();
    const auto& v = *nfe.det[index].prod.veicProd;
    // A filled chassi is what marks the item as a vehicle; without it no vehicle line is printed,
    // whatever else is filled.
    if (v.chassi.empty())
        return QString();
    const QString sep = GetLineSeparator();
    // One row for each printable member, in print order: the set member that switches it on, its
    // label and its text. The texts of all rows are worked out before DetVeiculos is looked at, so
    // each conversion must cope with members that are not filled.
    const struct {
        TDetVeiculo member;
        const char* label;
        std::string value;
    } lines[] = {
        {dv_tpOp, "TIPO DA OPERAÇÃO: ", SaleTypeToText(v.tpOp)},
        {dv_chassi, "CHASSI: ", v.chassi},
        {dv_cCor, "CÓDIGO DA COR: ", v.cCor},
        {dv_xCor, "NOME DA COR: ", v.xCor},
        {dv_pot, "POTÊNCIA DO MOTOR: ", v.pot},
        {dv_cilin, "CILINDRADAS: ", v.cilin},
        {dv_pesoL, "PESO LÍQUIDO: ", v.pesoL},
        {dv_pesoB, "PESO BRUTO: ", v.pesoB},
        {dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie},
        {dv_tpComb, "COMBUSTÍVEL: ", FuelToText(v.tpComb)},
        {dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor},
        {dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT},
        {dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist},
        {dv_anoMod, "ANO DO MODELO: ", std::to_string(v.anoMod)},
        {dv_anoFab, "ANO DE FABRICAÇÃO: ", std::to_string(v.anoFab)},
        {dv_tpPint, "TIPO DE PINTURA: ", v.tpPint},
        {dv_tpVeic, "TIPO DE VEÍCULO: ", VehicleTypeToText(v.tpVeic)},
        {dv_espVeic, "ESPÉCIE DO VEÍCULO: ", SpeciesToText(v.espVeic)},
        {dv_VIN, "VIN (CHASSI): ", VinToText(v.VIN)},
        {dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", ConditionToText(v.condVeic)},
        {dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod},
        {dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", ColourCodeToText(v.cCorDENATRAN)},
        {dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(v.lota)},
        {dv_tpRest, "RESTRIÇÃO: ", RestrictionToText(v.tpRest)},
    };
    QString out = sep;
    // A selected member is printed even when its value is empty, leaving the label alone on its
    // line. The labels are plain char text with accents, hence fromUtf8.
    for (const auto& line : lines)
        if (DetVeiculos.has(line.member))
            out += QString::fromUtf8(line.label) + q(line.value) + sep;
    return out;
}

// An item may hold several medicines; their lines follow one another in the order of the list,
// with no extra mark between them.
QString TFscNFeDANFEClass::GetMedicineDetails(const TNFe& nfe, int index) const {
    if (!validIndex(nfe, index))
        return QString();
    const auto& meds = nfe.det[index].prod.med;
    if (meds.Count() == 0)
        return QString();
    const QString sep = GetLineSeparator();
    // The version of the note's layout decides the form of every medicine line, so it is read
    // once, outside the loop.
    const bool v4 = nfe.infNFe.GetVersao() >= 4.0;
    QString out = sep;
    for (int i = 0; i < meds.Count(); ++i) {
        const auto& m = meds[i];
        // From version 4.0 on, a medicine is printed by its ANVISA code, whatever DetMedicamentos
        // holds, and the lots come from the rastro list in GetTraceabilityDetails. Earlier
        // versions carry lot, quantity and dates in the medicine itself.
        if (v4) {
            out += QStringLiteral("C.P. ANVISA ") + q(m.cProdANVISA) + sep;
        } else {
            if (DetMedicamentos.has(dm_nLote))
                out += QStringLiteral("LOTE: ") + q(m.nLote) + sep;
            if (DetMedicamentos.has(dm_qLote))
                out += QStringLiteral("QTD: ") + places(m.qLote, 3) + sep;
            if (DetMedicamentos.has(dm_dFab))
                out += QStringLiteral("FAB: ") + DateText(m.dFab) + sep;
            if (DetMedicamentos.has(dm_dVal))
                out += QStringLiteral("VAL: ") + DateText(m.dVal) + sep;
        }
        // Applies to both forms; a price of zero is left out rather than printed as "R$0,00".
        if (DetMedicamentos.has(dm_vPMC) && m.vPMC > Money())
            out += QStringLiteral("PMC: R$") + MoneyText(m.vPMC) + sep;
    }
    return out;
}

// Works like the medicine list: the selected members of each weapon in turn, each closed by the
// separator, after one leading separator for the whole block.
QString TFscNFeDANFEClass::GetWeaponDetails(const TNFe& nfe, int index) const {
    if (!validIndex(nfe, index))
        return QString();
    const auto& arms = nfe.det[index].prod.arma;
    if (arms.Count() == 0)
        return QString();
    const QString sep = GetLineSeparator();
    QString out = sep;
    for (int i = 0; i < arms.Count(); ++i) {
        const auto& a = arms[i];
        if (DetArmamentos.has(da_tpArma))
            out += QStringLiteral("TIPO DE ARMA: ") + q(WeaponUseToText(a.tpArma)) + sep;
        if (DetArmamentos.has(da_nSerie))
            out += QStringLiteral("No. SÉRIE ARMA: ") + q(a.nSerie) + sep;
        if (DetArmamentos.has(da_nCano))
            out += QStringLiteral("No. SÉRIE CANO: ") + q(a.nCano) + sep;
        if (DetArmamentos.has(da_descr))
            out += QStringLiteral("DESCRIÇÃO ARMA: ") + q(a.descr) + sep;
    }
    return out;
}

QString TFscNFeDANFEClass::GetFuelDetails(const TNFe& nfe, int index) const {
    if (!validIndex(nfe, index))
        return QString();
    const auto& c = *nfe.det[index].prod.comb;
    // A cProdANP above zero is what marks the item as a fuel.
    if (c.cProdANP <= 0)
        return QString();
    const QString sep = GetLineSeparator();
    QString out = sep;
    // Captures out by reference, so each call appends one closed line to the result.
    auto line = [&](const QString& text) { out += text + sep; };
    if (DetCombustiveis.has(dc_cProdANP))
        line(QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP));
    if (DetCombustiveis.has(dc_CODIF) && !c.CODIF.empty())
        line(QStringLiteral("AUTORIZAÇÃO/CODIF: ") + q(c.CODIF));
    if (DetCombustiveis.has(dc_qTemp) && c.qTemp > Money())
        line(QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + places(c.qTemp, 4));
    if (DetCombustiveis.has(dc_UFCons))
        line(QStringLiteral("UF DE CONSUMO: ") + q(c.UFCons));
    // The CIDE lines depend on a taxed quantity above zero as well as on their own members in
    // DetCombustiveis; without that quantity the rate and value are left out too.
    if (c.CIDE.qBCProd > Money()) {
        if (DetCombustiveis.has(dc_qBCProd))
            line(QStringLiteral("BASE DE CÁLCULO CIDE: ") + places(c.CIDE.qBCProd, 4));
        if (DetCombustiveis.has(dc_vAliqProd))
            line(QStringLiteral("ALÍQUOTA CIDE: ") + places(c.CIDE.vAliqProd, 4));
        if (DetCombustiveis.has(dc_vCIDE))
            line(QStringLiteral("VALOR CIDE: ") + MoneyText(c.CIDE.vCIDE));
    }
    const auto& e = c.encerrante;
    // The pump readings hang on nBico alone and are not switched by DetCombustiveis. A pump number
    // of zero is left out, while the tank and both readings are printed whenever there is a
    // nozzle.
    if (e.nBico > 0) {
        line(QStringLiteral("ENCERRANTE"));
        line(QStringLiteral("BICO: ") + QString::number(e.nBico));
        if (e.nBomba > 0)
            line(QStringLiteral("BOMBA: ") + QString::number(e.nBomba));
        line(QStringLiteral("TANQUE: ") + QString::number(e.nTanque));
        line(QStringLiteral("NO INÍCIO: ") + places(e.vEncIni, 3));
        line(QStringLiteral("NO FINAL: ") + places(e.vEncFin, 3));
    }
    return out;
}

QString TFscNFeDANFEClass::GetTraceabilityDetails(const TNFe& nfe, int index) const {
    // An empty DetRastros ends here, so that not even the leading separator is added to the
    // description.
    if (!validIndex(nfe, index) || DetRastros.empty())
        return QString();
    const auto& lots = nfe.det[index].prod.rastro;
    if (lots.Count() == 0)
        return QString();
    const QString sep = GetLineSeparator();
    QString out = sep;
    // Each lot repeats the selected members, so two lots with dr_nLote and dr_dVal give four
    // lines: LOTE, VAL, LOTE, VAL.
    for (int i = 0; i < lots.Count(); ++i) {
        const auto& r = lots[i];
        if (DetRastros.has(dr_nLote))
            out += QStringLiteral("LOTE: ") + q(r.nLote) + sep;
        if (DetRastros.has(dr_qLote))
            out += QStringLiteral("QTD: ") + MoneyText(r.qLote) + sep;
        if (DetRastros.has(dr_dFab))
            out += QStringLiteral("FAB: ") + DateText(r.dFab) + sep;
        if (DetRastros.has(dr_dVal))
            out += QStringLiteral("VAL: ") + DateText(r.dVal) + sep;
        if (DetRastros.has(dr_cAgreg))
            out += QStringLiteral("C.AGREGAÇÃO: ") + q(r.cAgreg) + sep;
    }
    return out;
}

// The result is an amount or a percentage depending on ImprimeDescPorPercentual, so the caller has
// to label it by the same setting. A vDesc of 5 on 5 units at 10 gives a gross of 50 and a result
// of 10 percent.
Money TFscNFeDANFEClass::GetItemDiscount(Money vDesc, const dfe::Decimal& vUnCom, Money qCom) const {
    if (!ImprimeDescPorPercentual)
        return vDesc;
    const Money unit = vUnCom.toMoney();
    // The unit value is tested after its conversion to Money, so one that becomes zero there gives
    // no percentage.
    if (vDesc <= Money() || unit <= Money() || qCom <= Money())
        return Money();
    const Money gross = unit.mul(qCom);
    // Two small positive factors can still multiply to a zero Money amount, which must not be
    // divided by.
    return gross > Money() ? (vDesc * 100).div(gross) : Money();
}

namespace {

// In an access key the state (2 digits), year and month (4) and CNPJ (14) fill the first 20
// positions, so the model stands at offset 20. A key shorter than 22 characters has no model and,
// like model 55, gets the NFe label; the length test also keeps substr from throwing.
QString referenceLabelByKey(const std::string& key) {
    const std::string model = key.size() >= 22 ? key.substr(20, 2) : std::string();
    if (model == "59")
        return QStringLiteral("CFe-SAT Ref.:");
    if (model == "65")
        return QStringLiteral("NFCe Ref.:");
    return QStringLiteral("NFe Ref.:");
}

// A label is written at its first use only: two NFe references and a CTe give "NFe Ref.:(A), (B),
// CTe Ref.:(C)".
void appendReference(QString& text, const QString& label, const QString& value) {
    if (text.isEmpty())
        text = label;
    else if (text.contains(label))
        text += QStringLiteral(", ");
    else
        text += QStringLiteral(", ") + label;
    text += '(' + value + ')';
}

QString inFours(const std::string& key) { return q(FscDFeUtil::FormatAccessKey(key)); }

}  // namespace

QString TFscNFeDANFEClass::GetReferencedDocuments(const TNFe& nfe) const {
    if (!ExibeDadosDocReferenciados || nfe.ide.NFref.Count() == 0)
        return QString();
    QString t;
    for (int i = 0; i < nfe.ide.NFref.Count(); ++i) {
        const auto& r = nfe.ide.NFref[i];
        // Each kind has its own sign of being filled: a key, an ECF model, a CNPJ or a number
        // above zero. The tests are independent, so an entry with more than one kind filled prints
        // each of them.
        if (!r.refNFe.empty())
            appendReference(t, referenceLabelByKey(r.refNFe), inFours(r.refNFe));
        if (!r.refCTe.empty())
            appendReference(t, QStringLiteral("CTe Ref.:"), inFours(r.refCTe));
        if (r.refECF.mod != ECFModRefVazio)
            appendReference(t, QStringLiteral("ECF Ref.:"),
                            QStringLiteral("modelo: ") + q(ECFModRefToStr(r.refECF.mod)) + QStringLiteral(" ECF: ")
                                + q(r.refECF.nECF) + QStringLiteral(" COO: ") + q(r.refECF.nCOO));
        if (!r.refNF.CNPJ.empty())
            appendReference(t, QStringLiteral("NF Ref.:"),
                            QStringLiteral("série: ") + QString::number(r.refNF.serie) + QStringLiteral(" número: ")
                                + QString::number(r.refNF.nNF) + QStringLiteral(" emit: ") + documentText(r.refNF.CNPJ)
                                + QStringLiteral(" modelo: ") + QString::number(r.refNF.mod));
        if (r.refNFP.nNF > 0)
            appendReference(t, QStringLiteral("NFP Ref.:"),
                            QStringLiteral("série: ") + QString::number(r.refNFP.serie) + QStringLiteral(" número: ")
                                + QString::number(r.refNFP.nNF) + QStringLiteral(" modelo: ") + q(r.refNFP.mod)
                                + QStringLiteral(" emit: ") + documentText(r.refNFP.CNPJCPF) + QStringLiteral(" IE: ")
                                + q(r.refNFP.IE) + QStringLiteral(" UF: ") + q(CUFToUF(r.refNFP.cUF)));
    }
    // The closing separator lets further text follow; without any reference the result stays
    // empty.
    return t.isEmpty() ? t : t + GetLineSeparator();
}

QString TFscNFeDANFEClass::GetContingencyText(const TNFe& nfe) const {
    switch (nfe.ide.tpEmis) {
    case teNormal: return QString();
    // Only this emission type prints the start time and reason of the contingency. A missing one
    // is replaced by a blank, so its label stays in place.
    case teDPEC:
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                              "BRASIL;DATA/HORA INÍCIO: ")
            + (nfe.ide.dhCont.isZero() ? QStringLiteral(" ") : DateTimeText(nfe.ide.dhCont))
            + QStringLiteral(";MOTIVO CONTINGÊNCIA: ")
            + (nfe.ide.xJust.empty() ? QStringLiteral(" ") : q(nfe.ide.xJust)) + ';';
    // Every emission type other than teNormal and teDPEC shares this general text.
    default: return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
}

// Works on the totals passed in: taxes of 30 on products of 200 give 15 with ptValorProdutos. A
// base of zero or less gives zero instead of a division, and ptPersonalizado returns the stored
// percentage without looking at the arguments.
Money TFscNFeDANFEClass::GetTaxPercentage(Money vNF, Money vProd, Money vTotTrib) const {
    switch (m_tributosPercentual) {
    case ptValorProdutos: return vProd > Money() ? (vTotTrib * 100).div(vProd) : Money();
    case ptValorNF: return vNF > Money() ? (vTotTrib * 100).div(vNF) : Money();
    case ptPersonalizado: return m_tributosPercentualPersonalizado;
    }
    // Reached only by a mode outside the listed ones.
    return Money();
}

bool TFscNFeDANFEClass::ShowItemDiscountSurcharge(Money value) const {
    switch (ImprimeDescAcrescItem) {
    case idaiSempre: return true;
    case idaiNunca: return false;
    // A negative value counts as none, like zero.
    case idaiComValor: return value > Money();
    }
    return true;
}

// ---- DANFCe roll -----------------------------------------------------------------------

QString TFscNFeDANFCEClass::GetPaymentDescription(const fscNFe::TpagCollectionItem& payment) const {
    QString brand, authorisation;
    // Brand and authorisation are filled only for credit or debit cards with integrated payment;
    // for any other payment both stay empty, even when selected in DescricaoPagamentos.
    if ((payment.tPag == fpCartaoCredito || payment.tPag == fpCartaoDebito) && payment.tpIntegra == tiPagIntegrado) {
        brand = q(CardBrandToDescription(payment.tBand));
        authorisation = QStringLiteral("- Aut: ") + q(payment.cAut);
    }
    QString out;
    // "Other" payments carry their own description.
    if (DescricaoPagamentos.has(icaTipo))
        out += (payment.tPag == fpOutro && !payment.xPag.empty() ? q(payment.xPag)
                                                                  : q(PaymentKindToDescription(payment.tPag)))
               + ' ';
    // The blank is added even when the brand is empty, so the text may end in blanks. With all
    // three parts selected, an integrated card payment reads as kind, brand and "- Aut: " with its
    // code.
    if (DescricaoPagamentos.has(icaBandeira))
        out += brand + ' ';
    if (DescricaoPagamentos.has(icaAutorizacao))
        out += authorisation;
    return out;
}

}  // namespace fscDANFE
