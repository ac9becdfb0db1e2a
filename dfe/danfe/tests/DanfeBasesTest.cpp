// The DANFE bases: defaults, the not-implemented print operations and the
// texts printed for the model's fields.

#include "Fixtures.h"

#include "dfe/danfe/FscNFeDANFEClass.h"
#include "dfe/danfe/PrintRoutines.h"
#include "dfe/xml/DFeException.h"

#include <gtest/gtest.h>

using namespace fscDANFE;
using namespace fscConversao;
using namespace fscConversaoNFe;
using fixtures::m;
using fscNFe::TNFe;

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand where QString
// does, also in a Qt built inside a namespace. With it a failed comparison shows readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Runs the operation and gives back the message of the exception it raises. When nothing is raised
// the result is a text that matches no expected message, so the comparison fails; exceptions of
// other types pass through and fail the test.
QString raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const dfe::EFscNFeException& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(nothing raised)");
}

// A note of one item without taxes of its own.
TNFe& oneItem(TNFe& n, const char* price = "10.00", const char* qty = "1") {
    // Fills the caller's note and returns a reference to the same object, not a copy. With the
    // default price and quantity the item's product value is 10,00, on which the percentages
    // further down rest.
    fixtures::fillNFeHeader(n);
    fixtures::addItem(n, "001", price, qty);
    return n;
}

}  // namespace

TEST(DanfeBase, DefaultsOfANewPrintout) {
    // Pins the values a printout has before anything is set, as a changed default would alter the
    // receipts of callers that never touch the setting.
    TFscNFeDANFEClass d;
    EXPECT_EQ(d.TipoDANFE(), tiRetrato);
    EXPECT_EQ(d.ImprimeTributos, trbNormal);
    EXPECT_EQ(d.ExibeInforAdicProduto, infDescricao);
    EXPECT_TRUE(d.QuebraLinhaEmDetalhamentos);
    EXPECT_TRUE(d.ImprimeTotalLiquido);
    EXPECT_FALSE(d.ExibeTotalTributosItem || d.ImprimeCodigoEan || d.ImprimeNomeFantasia || d.ImprimeEmUmaLinha);
    EXPECT_FALSE(d.NFeCancelada);
    EXPECT_TRUE(d.ProtocoloNFe.isEmpty() && d.TextoFonteTributos.isEmpty());
    // Vehicles: chassis, colour name, serial number, fuel, engine number,
    // model year and manufacture year; every other detail set full.
    EXPECT_EQ(d.DetVeiculos.mask(), 26378u);
    for (int member : {dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab})
        EXPECT_TRUE(d.DetVeiculos.has(member)) << member;
    // Full sets have their lowest bits on without a gap: 0x1F is five members, 0xF four and 0xFF
    // eight.
    EXPECT_EQ(d.DetMedicamentos.mask(), 0x1Fu);
    EXPECT_EQ(d.DetArmamentos.mask(), 0xFu);
    EXPECT_EQ(d.DetCombustiveis.mask(), 0xFFu);
    EXPECT_EQ(d.DetRastros.mask(), 0x1Fu);
    EXPECT_EQ(d.TributosPercentual(), ptValorProdutos);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), Money());
    EXPECT_TRUE(d.ExibeCampoFatura && d.ExibeDadosDocReferenciados && d.ImprimeDetalhamentoEspecifico);
    EXPECT_FALSE(d.ExibeDadosISSQN || d.FormularioContinuo || d.ImprimeDescPorPercentual);

    TFscNFeDANFCEClass roll;
    // At 96 pixels per inch this is a roll of 80 mm.
    EXPECT_EQ(roll.LarguraBobina, 302);
    EXPECT_EQ(roll.EspacoFinal, 38);
    EXPECT_TRUE(roll.DescricaoPagamentos.has(icaTipo) && roll.DescricaoPagamentos.has(icaBandeira));
    EXPECT_FALSE(roll.DescricaoPagamentos.has(icaAutorizacao));
}

TEST(DanfeBase, PrintOperationsOfTheBaseAreNotImplemented) {
    TFscNFeDANFEClass d;
    // Each operation is paired with the name its message must carry. The lambdas hold the printout
    // by reference, so the calls all reach the same object.
    const std::pair<QString, std::function<void()>> ops[] = {
        {"ImprimirDANFE", [&] { d.ImprimirDANFE(); }},
        {"ImprimirDANFEResumido", [&] { d.ImprimirDANFEResumido(); }},
        {"ImprimirDANFEPDF", [&] { d.ImprimirDANFEPDF(); }},
        {"ImprimirDANFEResumidoPDF", [&] { d.ImprimirDANFEResumidoPDF(); }},
        {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(); }},
        {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(); }},
        {"ImprimirINUTILIZACAO", [&] { d.ImprimirINUTILIZACAO(); }},
        {"ImprimirINUTILIZACAOPDF", [&] { d.ImprimirINUTILIZACAOPDF(); }},
        // The cancelled printout goes through ImprimirDANFE.
        {"ImprimirDANFE", [&] { d.ImprimirDANFECancelada(); }},
    };
    for (const auto& [name, op] : ops)
        EXPECT_EQ(raised(op), name + " não implementado em: TFscNFeDANFEClass");
    // The last operation set the flag and then raised, so this proves that the flag is also
    // cleared when printing ends in an exception.
    EXPECT_FALSE(d.NFeCancelada);

    // A layout sees the flag while it prints; it is cleared afterwards.
    struct Layout : TFscNFeDANFEClass {
        // Records the flag from inside the print call, the one moment at which it should be set.
        bool seen = false;
        void ImprimirDANFE(const TNFe*) override { seen = NFeCancelada; }
    } layout;
    layout.ImprimirDANFECancelada();
    EXPECT_TRUE(layout.seen);
    EXPECT_FALSE(layout.NFeCancelada);
}

TEST(DanfeBase, FieldTexts) {
    TFscNFeDANFEClass d;
    EXPECT_EQ(d.GetLineSeparator(), CRLF);
    d.ImprimeCodigoEan = true;
    // Both codes come with blanks around them; the chosen one is printed without them.
    EXPECT_EQ(d.GetPrintedProductCode(" 7891234567895 ", " 001 "), "7891234567895");
    // "SEM GTIN" is the text a note carries for a product without a bar code, so the product code
    // is printed instead. A code of blanks only, as in the next check, counts as missing too.
    EXPECT_EQ(d.GetPrintedProductCode("SEM GTIN", " 001 "), "001");
    EXPECT_EQ(d.GetPrintedProductCode("   ", "001"), "001");
    d.ImprimeCodigoEan = false;
    EXPECT_EQ(d.GetPrintedProductCode("7891234567895", "001"), "001");

    EXPECT_EQ(d.GetPrintedIssuerName("RAZAO", "FANTASIA"), "RAZAO");
    d.ImprimeNomeFantasia = true;
    EXPECT_EQ(d.GetPrintedIssuerName("RAZAO", "FANTASIA"), "FANTASIA");
    // An empty trade name falls back to the company name even while trade names are asked for.
    EXPECT_EQ(d.GetPrintedIssuerName("RAZAO", ""), "RAZAO");

    // The commercial and the taxable unit go on two lines. When the second is blank, its line
    // break is left out as well.
    EXPECT_EQ(d.GetPrintedUnits(" UN ", " CX "), "UN" + CRLF + "CX");
    EXPECT_EQ(d.GetPrintedUnits("UN", " "), "UN");
    // Quantities always with their decimals; the taxable one only above 0.
    EXPECT_EQ(d.GetPrintedQuantities(m("3"), Money()), "3,00");
    EXPECT_EQ(d.GetPrintedQuantities(m("3"), m("0.25")), "3,00" + CRLF + "0,25");
    EXPECT_EQ(d.GetPrintedUnitValues(fixtures::d("1234.5"), dfe::Decimal()), "1.234,50");

    // Amounts in whole currency units: with the net total on, 100 less 10 prints 90,00; with it
    // off, the full 100,00.
    struct {
        int vDesc, vProd;
        bool net;
        const char* printed;
    } totals[] = {{10, 100, true, "90,00"}, {10, 100, false, "100,00"}, {0, 1234, true, "1.234,00"}};
    for (const auto& t : totals) {
        d.ImprimeTotalLiquido = t.net;
        EXPECT_EQ(d.GetPrintedItemTotal(Money::fromUnits(t.vDesc), Money::fromUnits(t.vProd)), t.printed);
    }
    EXPECT_EQ(d.GetPrintedItemTotal(Money(), m("1234.5")), "1.234,50");
    // While the item's taxes are switched off the field prints as zero, not as an empty text.
    EXPECT_EQ(d.GetPrintedItemTaxTotal(m("1.50")), "0,00");
    d.ExibeTotalTributosItem = true;
    EXPECT_EQ(d.GetPrintedItemTaxTotal(m("1.50")), "1,50");

    // The issuer's tax regime picks the code: under Simples Nacional the CSOSN is printed, under
    // the normal regime the CST. The other one is ignored.
    EXPECT_EQ(d.GetPrintedTaxSituation(crtSimplesNacional, csosn102, cst00), "102");
    EXPECT_EQ(d.GetPrintedTaxSituation(crtRegimeNormal, csosn102, cst60), "60");

    EXPECT_EQ(d.GetDocumentIdText(""), "");
    // Fourteen digits are printed as a CNPJ. The texts start with a blank so that they can follow
    // a name directly.
    EXPECT_EQ(d.GetDocumentIdText("11222333000181"), " CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(d.GetDocumentIdText("52998224725"), " CPF: 529.982.247-25");
    // Nine digits are filled with zeros on the left to the eleven of a CPF: 998224725 becomes
    // 00998224725.
    EXPECT_EQ(d.GetDocumentIdText("998224725"), " CPF: 009.982.247-25");
}

TEST(DanfeBase, AdditionalInformationTexts) {
    TFscNFeDANFEClass d;
    TNFe n;
    oneItem(n);
    auto& adic = n.infAdic;
    // The tax authority's text is followed by the complementary one, so it gets "; " at its end
    // only if it lacks a ";" and the other text isn't empty. An empty text stays empty.
    struct {
        const char* fisco;
        const char* cpl;
        const char* expected;
    } fiscoCases[] = {{"FISCO;", "CPL", "FISCO;"}, {"FISCO", "CPL", "FISCO; "}, {"FISCO", "", "FISCO"}, {"", "CPL", ""}};
    for (const auto& c : fiscoCases) {
        adic.infAdFisco = c.fisco;
        adic.infCpl = c.cpl;
        EXPECT_EQ(d.GetTaxAuthorityInfo(n), c.expected) << c.fisco << "|" << c.cpl;
    }
    EXPECT_EQ(d.GetComplementaryInfo(n), "CPL");

    EXPECT_EQ(d.GetContributorObservations(n), "");
    // Three entries show both separators: ";" between entries and "; " after the last.
    for (const char* f : {"A", "B", "C"}) {
        auto& o = adic.obsCont.New();
        o.xCampo = f;
        o.xTexto = std::string("t") + f;
    }
    EXPECT_EQ(d.GetContributorObservations(n), "A: tA;B: tB;C: tC; ");
    auto& fisco = adic.obsFisco.New();
    fisco.xCampo = "F";
    fisco.xTexto = "x";
    EXPECT_EQ(d.GetTaxAuthorityObservations(n), "F: x; ");

    // The origin is printed by name from its code, and the entries are joined in the same way as
    // the observations.
    auto& p1 = adic.procRef.New();
    p1.nProc = "123";
    p1.indProc = ipJusticaFederal;
    auto& p2 = adic.procRef.New();
    p2.nProc = "9";
    p2.indProc = ipOutros;
    EXPECT_EQ(d.GetProcessReferences(n), "PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: JUSTIÇA FEDERAL;"
                                         "PROCESSO OU ATO CONCESSÓRIO Nº: 9 - ORIGEM: OUTROS; ");

    // The item's own information after its description, ";" a line break.
    n.det[0].prod.xProd = "CAMISA";
    // The blanks at both ends are to be trimmed, and the ";" in the middle is to become a
    // separator.
    n.det[0].infAdProd = " COR AZUL;TAM M ";
    EXPECT_EQ(d.GetProductDescription(n, 0), "CAMISA" + CRLF + "COR AZUL" + CRLF + "TAM M");
    // Without line breaks the same places are filled with " - ".
    d.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(d.GetProductDescription(n, 0), "CAMISA - COR AZUL - TAM M");
    // Information shown separately must not appear in the description as well.
    d.ExibeInforAdicProduto = infSeparadamente;
    EXPECT_EQ(d.GetProductDescription(n, 0), "CAMISA");
    // The note has one item, so index 1 is past its end. This and the negative index below give an
    // empty text and no exception.
    EXPECT_EQ(d.GetProductDescription(n, 1), "");
    EXPECT_EQ(d.GetAdditionalProductInfo(n, -1), "");
}

TEST(DanfeClass, CustomTaxPercentageIsKeptOnlyUnderItsBase) {
    TFscNFeDANFEClass d;
    // The base has to be chosen before the custom percentage: under another base the 5 is dropped
    // and the value stays zero.
    d.SetTributosPercentual(ptValorNF);
    d.SetTributosPercentualPersonalizado(Money::fromUnits(5));
    EXPECT_EQ(d.TributosPercentualPersonalizado(), Money());
    d.SetTributosPercentual(ptPersonalizado);
    d.SetTributosPercentualPersonalizado(Money::fromUnits(5));
    EXPECT_EQ(d.TributosPercentualPersonalizado(), Money::fromUnits(5));
    // The custom percentage is returned as it is; the amounts play no part.
    EXPECT_EQ(d.GetTaxPercentage(m("100"), m("50"), m("10")), Money::fromUnits(5));
    // Leaving the custom base sets the stored percentage back to zero.
    d.SetTributosPercentual(ptValorProdutos);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), Money());
    // The arguments are the note's total, its products and its taxes. On the products the taxes
    // are 10 / 50 = 20 %; on the note's total, in the last check, 10 / 100 = 10 %.
    EXPECT_EQ(d.GetTaxPercentage(m("100"), m("50"), m("10")), Money::fromUnits(20));
    // A base of zero gives zero, not a division by it.
    EXPECT_EQ(d.GetTaxPercentage(m("100"), Money(), m("10")), Money());
    d.SetTributosPercentual(ptValorNF);
    EXPECT_EQ(d.GetTaxPercentage(m("100"), m("50"), m("10")), Money::fromUnits(10));
}

TEST(DanfeClass, ItemTaxesDiscountAndSurcharge) {
    TFscNFeDANFEClass d;
    TNFe n;
    oneItem(n);
    n.det[0].imposto.vTotTrib = m("1.50");
    EXPECT_EQ(d.GetItemTaxText(n, 0), "");
    d.ExibeTotalTributosItem = true;
    // 1,50 on a product value of 10,00 is 15 %.
    EXPECT_EQ(d.GetItemTaxText(n, 0), CRLF + "Val Aprox Tributos: 1,50 (15,00%)");
    // With no product value there is nothing to take a percentage of, so only the bracket is left
    // out; the amount is still printed.
    n.det[0].prod.vProd = Money();
    EXPECT_EQ(d.GetItemTaxText(n, 0), CRLF + "Val Aprox Tributos: 1,50");
    // Without a tax amount the whole text goes, its line break included.
    n.det[0].imposto.vTotTrib = Money();
    EXPECT_EQ(d.GetItemTaxText(n, 0), "");

    EXPECT_EQ(d.GetItemDiscount(m("5"), fixtures::d("10"), m("2")), m("5"));
    d.ImprimeDescPorPercentual = true;
    // A discount of 5 on 2 units at 10 each is 5 / 20 = 25 %.
    EXPECT_EQ(d.GetItemDiscount(m("5"), fixtures::d("10"), m("2")), Money::fromUnits(25));
    // A quantity of zero makes the gross value zero, and the result is zero too.
    EXPECT_EQ(d.GetItemDiscount(m("5"), fixtures::d("10"), Money()), Money());

    // The always and never modes ignore the amount, shown by a 0 that prints and a 5 that doesn't;
    // the third mode prints from the smallest amount above zero, 0,01.
    const struct {
        TfscImprimeDescAcrescItem when;
        const char* value;
        bool shown;
    } shows[] = {{idaiSempre, "0", true}, {idaiNunca, "5", false}, {idaiComValor, "0", false}, {idaiComValor, "0.01", true}};
    for (const auto& s : shows) {
        d.ImprimeDescAcrescItem = s.when;
        EXPECT_EQ(d.ShowItemDiscountSurcharge(m(s.value)), s.shown) << int(s.when) << " " << s.value;
    }
}

TEST(DanfeClass, VehicleMedicineWeaponFuelAndLotDetails) {
    TFscNFeDANFEClass d;
    // With line breaks off the details are joined by " - ", which keeps each expected text on one
    // line.
    d.QuebraLinhaEmDetalhamentos = false;
    TNFe n;
    oneItem(n);
    auto& p = n.det[0].prod;
    p.veicProd->xCor = "AZUL";
    EXPECT_EQ(d.GetVehicleDetails(n, 0), "");  // no chassis, no lines
    p.veicProd->chassi = "9BWZZZ377VT004251";
    p.veicProd->nSerie = "S1";
    // The fuel is stored as a code only; its name is added when printed, as "02-GASOLINA".
    p.veicProd->tpComb = "02";
    p.veicProd->nMotor = "M1";
    p.veicProd->anoMod = 2024;
    p.veicProd->anoFab = 2023;
    EXPECT_EQ(d.GetVehicleDetails(n, 0), " - CHASSI: 9BWZZZ377VT004251 - NOME DA COR: AZUL - NÚMERO DE SÉRIE: S1 - "
                                         "COMBUSTÍVEL: 02-GASOLINA - NÚMERO DO MOTOR: M1 - ANO DO MODELO: 2024 - "
                                         "ANO DE FABRICAÇÃO: 2023 - ");

    auto& med = p.med.New();
    med.cProdANVISA = "1234567890123";
    med.nLote = "L1";
    med.vPMC = m("12.5");
    // The layout version decides which medicine fields are printed. Under 4.0 these are the ANVISA
    // code and the maximum price; the lot is filled in as well but must not appear.
    n.infNFe.versao = 4.0;
    EXPECT_EQ(d.GetMedicineDetails(n, 0), " - C.P. ANVISA 1234567890123 - PMC: R$12,50 - ");
    // Under 3.1 the same entry prints lot, quantity and dates, and its ANVISA code is left out.
    n.infNFe.versao = 3.1;
    med.qLote = m("2");
    med.dFab = dfe::DateTime(2024, 1, 5);
    med.dVal = dfe::DateTime(2026, 1, 5);
    EXPECT_EQ(d.GetMedicineDetails(n, 0), " - LOTE: L1 - QTD: 2,000 - FAB: 05/01/2024 - VAL: 05/01/2026 - PMC: R$12,50 - ");

    auto& arma = p.arma.New();
    arma.tpArma = taUsoRestrito;
    arma.nSerie = "A1";
    arma.nCano = "C1";
    arma.descr = "PISTOLA";
    // The barrel number is filled in above but taken out of the set, so "C1" must be missing from
    // the text.
    d.DetArmamentos.exclude(da_nCano);
    EXPECT_EQ(d.GetWeaponDetails(n, 0).toStdString(), " - TIPO DE ARMA: 1-USO RESTRITO - No. SÉRIE ARMA: A1 - DESCRIÇÃO ARMA: PISTOLA - ");

    // Without an ANP product code the item has no fuel details.
    EXPECT_EQ(d.GetFuelDetails(n, 0), "");
    p.comb->cProdANP = 320102001;
    p.comb->UFCons = "SP";
    p.comb->encerrante.nBico = 3;
    p.comb->encerrante.nTanque = 1;
    // The pump readings are printed with three decimals, so 140.5 becomes 140,500.
    p.comb->encerrante.vEncIni = m("100");
    p.comb->encerrante.vEncFin = m("140.5");
    EXPECT_EQ(d.GetFuelDetails(n, 0), " - CÓD. PRODUTO ANP: 320102001 - UF DE CONSUMO: SP - ENCERRANTE - BICO: 3 - "
                                      "TANQUE: 1 - NO INÍCIO: 100,000 - NO FINAL: 140,500 - ");

    auto& lot = p.rastro.New();
    lot.nLote = "R1";
    // Lot quantities have two decimals, 3,00, where the medicine's had three.
    lot.qLote = m("3");
    lot.dFab = dfe::DateTime(2024, 2, 1);
    lot.dVal = dfe::DateTime(2025, 2, 1);
    lot.cAgreg = "AG";
    EXPECT_EQ(d.GetTraceabilityDetails(n, 0), " - LOTE: R1 - QTD: 3,00 - FAB: 01/02/2024 - VAL: 01/02/2025 - C.AGREGAÇÃO: AG - ");
    // The lot is still in the note; an empty set alone suppresses the text.
    d.DetRastros = TDetSet();
    EXPECT_EQ(d.GetTraceabilityDetails(n, 0), "");
    // This switch overrules the sets of the single details: vehicle, medicine, weapon and fuel are
    // still filled in, and nothing is printed.
    d.ImprimeDetalhamentoEspecifico = false;
    EXPECT_EQ(d.GetAdditionalProductInfo(n, 0), "");
}

TEST(DanfeClass, ReferencedDocumentsAndContingency) {
    TFscNFeDANFEClass d;
    TNFe n;
    oneItem(n);
    EXPECT_EQ(d.GetReferencedDocuments(n), "");
    const std::string nfe1 = "35240311222333000181550010000000011000000010";
    const std::string nfe2 = "35240311222333000181550010000000021000000020";
    const std::string cte = "35240311222333000181570010000000011000000019";
    n.ide.NFref.New().refNFe = nfe1;
    n.ide.NFref.New().refNFe = nfe2;
    n.ide.NFref.New().refCTe = cte;
    // Builds the expected keys with the formatter that the printouts share, so this test checks
    // labels and order and not the grouping of digits.
    auto four = [](const std::string& k) { return QString::fromStdString(FscDFeUtil::FormatAccessKey(k)); };
    // Neighbouring references of the same kind share one label; a change of kind starts a new one.
    EXPECT_EQ(d.GetReferencedDocuments(n), "NFe Ref.:(" + four(nfe1) + "), (" + four(nfe2) + "), CTe Ref.:(" + four(cte)
                                               + ")" + CRLF);
    d.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(d.GetReferencedDocuments(n), "");
    d.ExibeDadosDocReferenciados = true;

    const std::pair<const char*, const char*> labels[] = {{"65", "NFCe Ref.:"}, {"59", "CFe-SAT Ref.:"}, {"55", "NFe Ref.:"}};
    for (const auto& [model, label] : labels) {
        TNFe r;
        oneItem(r);
        // The label depends on the model inside the key, its digits 21 and 22. The 20 digits
        // before it and the 22 after it make up the 44 of a key.
        r.ide.NFref.New().refNFe = "35240311222333000181" + std::string(model) + "0010000000011000000010";
        EXPECT_TRUE(d.GetReferencedDocuments(r).startsWith(label)) << model;
    }

    TNFe other;
    oneItem(other);
    // Each of the three references fills another group of the entry, and the filled group decides
    // how the entry is printed.
    auto& ecf = other.ide.NFref.New();
    ecf.refECF.mod = ECFModRef2D;
    ecf.refECF.nECF = "001";
    ecf.refECF.nCOO = "000123";
    auto& paper = other.ide.NFref.New();
    paper.refNF.CNPJ = "11222333000181";
    paper.refNF.serie = 1;
    paper.refNF.nNF = 77;
    paper.refNF.mod = 1;
    auto& producer = other.ide.NFref.New();
    producer.refNFP.nNF = 5;
    producer.refNFP.serie = 2;
    producer.refNFP.mod = "04";
    producer.refNFP.CNPJCPF = "52998224725";
    producer.refNFP.IE = "123";
    // The state is stored by its number, 35, and printed by its letters, SP.
    producer.refNFP.cUF = 35;
    EXPECT_EQ(d.GetReferencedDocuments(other),
              "ECF Ref.:(modelo: 2D ECF: 001 COO: 000123), NF Ref.:(série: 1 número: 77 emit: 11.222.333/0001-81 "
              "modelo: 1), NFP Ref.:(série: 2 número: 5 modelo: 04 emit: 529.982.247-25 IE: 123 UF: SP)"
                  + CRLF);

    n.ide.tpEmis = teNormal;
    EXPECT_EQ(d.GetContingencyText(n), "");
    // These forms of issue share one fixed text, which needs neither a start time nor a reason.
    for (TfscTipoEmissao form : {teContingencia, teSCAN, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine}) {
        n.ide.tpEmis = form;
        EXPECT_EQ(d.GetContingencyText(n), "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
    // Neither start time nor reason is set yet; their labels are printed all the same, with
    // nothing after them.
    n.ide.tpEmis = teDPEC;
    EXPECT_EQ(d.GetContingencyText(n), "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA "
                                       "FEDERAL DO BRASIL;DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;");
    // The same form with both values present; only the end of the text is compared, as the start
    // was checked above.
    n.ide.dhCont = dfe::DateTime(2024, 3, 15, 9, 0, 0);
    n.ide.xJust = "SEFAZ FORA DO AR";
    EXPECT_TRUE(d.GetContingencyText(n).endsWith("DATA/HORA INÍCIO: 15/03/2024 09:00:00;MOTIVO CONTINGÊNCIA: SEFAZ FORA "
                                                 "DO AR;"));
}

TEST(DanfceClass, PaymentLine) {
    TFscNFeDANFCEClass d;
    fscNFe::TpagCollectionItem cash;
    cash.tPag = fpDinheiro;
    // Brand and authorisation are empty for cash, but the blanks that part them remain, hence the
    // two at the end.
    EXPECT_EQ(d.GetPaymentDescription(cash), "Dinheiro  ");
    fscNFe::TpagCollectionItem card;
    card.tPag = fpCartaoCredito;
    // Brand and authorisation are printed only for a payment integrated with the till, so this
    // field is needed for the texts that follow.
    card.tpIntegra = tiPagIntegrado;
    card.tBand = bcMasterCard;
    card.cAut = "A1B2";
    EXPECT_EQ(d.GetPaymentDescription(card), "Cartão de Crédito MasterCard ");
    // The authorisation isn't in the default set, so "A1B2" was missing before this line although
    // the card had it.
    d.DescricaoPagamentos.include(icaAutorizacao);
    EXPECT_EQ(d.GetPaymentDescription(card), "Cartão de Crédito MasterCard - Aut: A1B2");
    card.tpIntegra = tiPagNaoIntegrado;  // not integrated: no brand, no authorisation
    EXPECT_EQ(d.GetPaymentDescription(card), "Cartão de Crédito  ");
}
