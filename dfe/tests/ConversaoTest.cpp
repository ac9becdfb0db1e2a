// Every code table in both directions, with the fallbacks and tie-breaks.

#include "dfe/model/Decimal.h"
#include "dfe/model/fscConversao.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/xml/DFeException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fscConversao;
using namespace fscConversaoNFe;

namespace {

struct Table {
    const char* name;
    std::function<std::string(int)> toStr;
    std::function<int(bool&, std::string_view)> strTo;
    // Written code of each ordinal, in ordinal order.
    std::vector<std::string> codes;
    // Ordinal an unknown code reads as (the first pair's value).
    int fallback;
};

template <class E>
Table table(const char* name, std::string (*to)(E), E (*from)(bool&, std::string_view), std::vector<std::string> codes,
            int fallback = 0)
{
    return Table{name, [to](int v) { return to(static_cast<E>(v)); },
                 [from](bool& ok, std::string_view s) { return int(from(ok, s)); }, std::move(codes), fallback};
}

std::vector<Table> tables()
{
    return {
        table("TpAmb", TpAmbToStr, StrToTpAmb, {"1", "2"}),
        table("TpEmis", TpEmisToStr, StrToTpEmis, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
        table("TpImp", TpImpToStr, StrToTpImp, {"0", "1", "2", "3", "4", "5"}),
        table("IndPag", IndPagToStr, StrToIndPag, {"0", "1", "2", ""}),
        table("ProcEmi", ProcEmiToStr, StrToProcEmi, {"0", "1", "2", "3"}),
        table("TpNF", TpNFToStr, StrToTpNF, {"0", "1"}),
        table("IdDest", IdDestToStr, StrToIdDest, {"1", "2", "3"}),
        table("IndFinal", IndFinalToStr, StrToIndFinal, {"0", "1"}),
        table("IndPres", IndPresToStr, StrToIndPres, {"0", "1", "2", "3", "4", "5", "9"}),
        table("ECFModRef", ECFModRefToStr, StrToECFModRef, {"", "2B", "2C", "2D"}),
        table("TpAutor", TpAutorToStr, StrToTpAutor, {"1", "2", "3", "5", "6", "9"}),
        table("IndOp", IndOpToStr, StrToIndOp, {"1", "2", "3"}),
        table("Orig", OrigToStr, StrToOrig, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}),
        table("ModBC", ModBCToStr, StrToModBC, {"0", "1", "2", "3", ""}),
        table("ModBCST", ModBCSTToStr, StrToModBCST, {"0", "1", "2", "3", "4", "5", "6"}),
        table("MotDesICMS", MotDesICMSToStr, StrToMotDesICMS,
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"}),
        table("CSTIPI", CSTIPIToStr, StrToCSTIPI,
              {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"}),
        table("CSTPIS", CSTPISToStr, StrToCSTPIS,
              {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
               "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"}),
        table("CSTCOFINS", CSTCOFINSToStr, StrToCSTCOFINS,
              {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
               "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"}),
        table("CRT", CRTToStr, StrToCRT, {"1", "2", "3", "4"}, 2),
        table("IndTot", IndTotToStr, StrToIndTot, {"1", "0"}, 1),
        table("ISSQNcSitTrib", ISSQNcSitTribToStr, StrToISSQNcSitTrib, {"", "N", "R", "S", "I"}),
        table("CRegTrib", CRegTribToStr, StrToCRegTrib, {"1", "2", "3", "4", "5", "6", "0"}, 6),
        table("IndISS", IndISSToStr, StrToIndISS, {"1", "2", "3", "4", "5", "6", "7"}),
        table("IndIncentivo", IndIncentivoToStr, StrToIndIncentivo, {"1", "2"}),
        table("IndIEDest", IndIEDestToStr, StrToIndIEDest, {"1", "2", "9", ""}),
        table("TpViaTransp", TpViaTranspToStr, StrToTpViaTransp,
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}),
        table("TpIntermedio", TpIntermedioToStr, StrToTpIntermedio, {"1", "2", "3"}),
        table("TPag", TPagToStr, StrToTPag, {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "90", "99",
                                             "16", "17", "18", "19", "20", "21", "22"}),
        table("TBand", TBandToStr, StrToTBand, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "99", "10", "11",
                                                "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                                "23", "24", "25", "26", "27", ""}),
        table("TpIntegra", TpIntegraToStr, StrToTpIntegra, {"", "1", "2"}),
        table("IndProc", IndProcToStr, StrToIndProc, {"0", "1", "2", "3", "9", "4"}),
        table("FinNFe", FinNFeToStr, StrToFinNFe, {"1", "2", "3", "4", "5", "6"}),
        table("TpNFDebito", TpNFDebitoToStr, StrToTpNFDebito, {"01", "02", "03", "04", "05", "06", "07", "08", ""}),
        table("TpNFCredito", TpNFCreditoToStr, StrToTpNFCredito, {"01", "02", "03", "04", "05", ""}),
        table("TpEnteGov", TpEnteGovToStr, StrToTpEnteGov, {"1", "2", "3", "4", ""}),
        table("TpOperGov", TpOperGovToStr, StrToTpOperGov, {"1", "2"}),
        table("TpAto", TpAtoToStr, StrToTpAto, {"08", "10", "12", "14", "15", ""}),
        table("TpGuia", TpGuiaToStr, StrToTpGuia, {"1", "2", "3", "4", "5", "6", "7", ""}),
        table("ModFrete", ModFreteToStr, StrToModFrete, {"0", "1", "2", "3", "4", "9"}),
        table("TpOP", TpOPToStr, StrToTpOP, {"1", "2", "3", "0"}),
        table("CondVeic", CondVeicToStr, StrToCondVeic, {"1", "2", "3"}),
        table("TpArma", TpArmaToStr, StrToTpArma, {"0", "1"}),
        table("IndEscala", IndEscalaToStr, StrToIndEscala, {"S", "N", ""}),
        table("IndIntermed", IndIntermedToStr, StrToIndIntermed, {"0", "1", ""}),
    };
}

} // namespace

TEST(CodeTables, EveryValueWritesItsCodeAndReadsBack)
{
    for (const auto& t : tables()) {
        SCOPED_TRACE(t.name);
        for (size_t ord = 0; ord < t.codes.size(); ++ord) {
            EXPECT_EQ(t.toStr(int(ord)), t.codes[ord]) << "ordinal " << ord;
            bool ok = false;
            EXPECT_EQ(t.strTo(ok, t.codes[ord]), int(ord)) << "code '" << t.codes[ord] << "'";
            EXPECT_TRUE(ok);
        }
        // A value outside the enumeration writes nothing.
        EXPECT_EQ(t.toStr(int(t.codes.size())), "");
        EXPECT_EQ(t.toStr(200), "");
        EXPECT_EQ(t.toStr(-1), "");
        // An unknown code reads as the first pair's value, flagged.
        bool ok = true;
        EXPECT_EQ(t.strTo(ok, "ZZ"), t.fallback);
        EXPECT_FALSE(ok);
    }
}

TEST(CodeTables, EmptyCodeIsAnOrdinaryCode)
{
    bool ok = false;
    EXPECT_EQ(StrToTpAmb(ok, ""), taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndPag(ok, ""), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpIntegra(ok, ""), tiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, ""), crtRegimeNormal);
    EXPECT_TRUE(ok);
}

TEST(CodeTables, CodesCompareWithoutCase)
{
    bool ok = false;
    EXPECT_EQ(StrToECFModRef(ok, "2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToISSQNcSitTrib(ok, "r"), ISSQNcSitTribRETIDA);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "10PART"), cstPart10);
    EXPECT_TRUE(ok);
}

TEST(CodeTables, IcmsSituationWritesAndReadsDifferentCodes)
{
    struct Case {
        TfscCSTIcms value;
        const char* written;
        const char* read;
    };
    const Case cases[] = {
        {cstPart10, "10", "10part"}, {cstPart90, "90", "90part"}, {cstRep41, "41", "41rep"},
        {cstRep60, "60", "60rep"},   {cstICMSOutraUF, "90", "91"}, {cstICMSSN, "SN", "SN"},
        {cst45, "45", "45"},         {cst80, "80", "80"},          {cst81, "81", "81"},
        {cst02, "02", "02"},         {cst15, "15", "15"},          {cst53, "53", "53"},
        {cst61, "61", "61"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSTICMSToStr(c.value), c.written);
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, c.read), c.value) << c.read;
        EXPECT_TRUE(ok);
    }
    bool ok = false;
    EXPECT_EQ(StrToCSTICMS(ok, "90"), cst90);
    EXPECT_EQ(StrToCSTICMS(ok, "10"), cst10);
    EXPECT_EQ(StrToCSTICMS(ok, "60"), cst60);
    EXPECT_EQ(CSTICMSToStr(cstVazio), "");
    EXPECT_EQ(StrToCSTICMS(ok, ""), cst00);
    EXPECT_FALSE(ok);
    for (int v = 0; v <= cst90; ++v) {
        EXPECT_EQ(StrToCSTICMS(ok, CSTICMSToStr(TfscCSTIcms(v))), v);
        EXPECT_TRUE(ok);
    }
}

TEST(CodeTables, SimplifiedRegimeSituation)
{
    bool ok = true;
    EXPECT_EQ(CSOSNIcmsToStr(csosnVazio), "0");
    EXPECT_EQ(StrToCSOSNIcms(ok, "0"), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, ""), csosnVazio);
    EXPECT_TRUE(ok);
    const char* codes[] = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
    for (int v = 1; v <= 10; ++v) {
        EXPECT_EQ(CSOSNIcmsToStr(TfscCSOSNIcms(v)), codes[v - 1]);
        EXPECT_EQ(StrToCSOSNIcms(ok, codes[v - 1]), v);
        EXPECT_TRUE(ok);
    }
}

TEST(CodeTables, IcmsGroupNamesAndIdentifiers)
{
    const std::pair<TfscCSTIcms, const char*> ids[] = {
        {cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"}, {cst41, "06"},
        {cst50, "06"}, {cst51, "07"}, {cst60, "08"}, {cst70, "09"}, {cst80, "10"}, {cst81, "11"},
        {cst90, "12"}, {cstPart10, "10a"}, {cstPart90, "10a"}, {cstRep41, "10b"}, {cstRep60, "10b"},
        {cst45, ""}, {cstVazio, ""}, {cstICMSOutraUF, ""}, {cstICMSSN, ""}};
    for (const auto& [v, id] : ids)
        EXPECT_EQ(CSTICMSToGrupoId(v), id) << int(v);
    const std::tuple<TfscCSOSNIcms, const char*, const char*> sn[] = {
        {csosn101, "101", "10c"}, {csosn102, "102", "10d"}, {csosn103, "102", "10d"}, {csosn300, "102", "10d"},
        {csosn400, "102", "10d"}, {csosn201, "201", "10e"}, {csosn202, "202", "10f"}, {csosn203, "202", "10f"},
        {csosn500, "500", "10g"}, {csosn900, "900", "10h"}, {csosnVazio, "", ""}};
    for (const auto& [v, group, id] : sn) {
        EXPECT_EQ(CSOSNIcmsToGrupo(v), group);
        EXPECT_EQ(CSOSNIcmsToGrupoId(v), id);
    }
}

TEST(CodeTables, TieBreaksOfTheTablesWithRepeatedPairs)
{
    bool ok = true;
    EXPECT_EQ(CRTToStr(crtRegimeNormal), "3");
    EXPECT_EQ(StrToCRT(ok, "5"), crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndTot(ok, "1"), itSomaTotalNFe);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndTot(ok, "x"), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCRegTrib(ok, "7"), RTNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndPres(ok, "6"), pcNao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndIEDest(ok, "3"), inContribuinte);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTPag(ok, "1"), fpDinheiro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpAutor(ok, "4"), taEmpresaEmitente);
    EXPECT_FALSE(ok);
}

TEST(CodeTables, GenericLookupLastMatchWins)
{
    const CodePair t[] = {{"A", 5}, {"B", 7}, {"A", 9}, {"C", 7}};
    bool ok = false;
    EXPECT_EQ(StrToEnumValue(ok, "a", t), 9);
    EXPECT_TRUE(ok);
    EXPECT_EQ(EnumValueToStr(7, t), "C");
    EXPECT_EQ(StrToEnumValue(ok, "D", t), 5);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumValueToStr(1, t), "");
}

TEST(CodeTables, StateAbbreviations)
{
    EXPECT_EQ(CUFToUF(35), "SP");
    EXPECT_EQ(CUFToUF(12), "AC");
    EXPECT_EQ(CUFToUF(17), "TO");
    EXPECT_EQ(CUFToUF(99), "");
    EXPECT_EQ(CUFToUF(0), "");
}

TEST(CodeTables, ProcessAuthorityNames)
{
    EXPECT_EQ(IndProcToStr(ipOutros), "9");
    EXPECT_EQ(IndProcToTexto(ipOutros), "OUTROS");
    EXPECT_EQ(IndProcToTexto(ipJusticaFederal), "JUSTIÇA FEDERAL");
    EXPECT_EQ(IndProcToTexto(ipSecexRFB), "SECEX / RFB");
    EXPECT_EQ(IndProcToTexto(ipCONFAZ), "CONFAZ");
}

TEST(EventTypes, CodesNamesAndTheNFeConverter)
{
    EXPECT_EQ(TpEventoToStr(teCancelamentoPorSubstituicao), "110112");
    EXPECT_EQ(TpEventoToStr(teEncerramento), "110112");
    EXPECT_EQ(TpEventoToStr(teCodigo110115), "110115");
    EXPECT_EQ(TpEventoToStr(teNaoEmbarque), "110115");
    EXPECT_EQ(TpEventoToStr(teNaoMapeado), "-99999");
    EXPECT_EQ(TpEventoToNomeStr(teCCe), "CCe");
    EXPECT_EQ(TpEventoToNomeStr(teAlteracaoPoltrona), "AlteracaoPoltrona");
    EXPECT_EQ(TpEventoToNomeStr(teCodigo110181), "");
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110112", "nfe"), teCancelamentoPorSubstituicao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "NFe"), teCancelamento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, "999999", "NFe"), teNaoMapeado);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "CTe"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

namespace {
TfscTpEvento alwaysGTV(bool& ok, std::string_view)
{
    ok = true;
    return teGTV;
}
} // namespace

TEST(EventTypes, FirstRegistrationOfAKindStays)
{
    const int before = ConversoresTpEventoCount();
    IncluirConversorTpEvento(alwaysGTV, "NFE");
    EXPECT_EQ(ConversoresTpEventoCount(), before);
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "NFe"), teCCe);
    IncluirConversorTpEvento(alwaysGTV, "mdfe");
    EXPECT_EQ(StrToTpEventoDFe(ok, "whatever", "MDFe"), teGTV);
    EXPECT_TRUE(ok);
}

TEST(DistributionSchemas, NamesWithAndWithoutPrefix)
{
    EXPECT_EQ(StrToSchemaDFe("procNFe_v4.00.xsd"), schprocNFe);
    EXPECT_EQ(StrToSchemaDFe("schresEvento"), schresEvento);
    EXPECT_EQ(StrToSchemaDFe("RESNFE"), schresNFe);
    try {
        StrToSchemaDFe("SchresNFe_v1.01.xsd");
        FAIL() << "expected an error";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_STREQ(e.what(), "\"schSchresNFe\" não é um valor TSchemaDFe válido.");
    }
}

TEST(DistributionSchemas, SituationAndModal)
{
    bool ok = false;
    EXPECT_EQ(StrToCSitNFe(ok, "3"), csnCancelado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToModal(ok, "06"), mdMultimodal);
    EXPECT_EQ(StrToModal(ok, "6"), mdRodoviario);
    EXPECT_FALSE(ok);
}

TEST(NFeLayoutConversions, TableRuleAndVersions)
{
    bool ok = false;
    EXPECT_EQ(fscConversaoNFe::ServicoToLayOut(ok, "recepcaoevento"), fscConversaoNFe::LayNFeEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fscConversaoNFe::LayOutToServico(fscConversaoNFe::LayNFeCCe), "RecepcaoEvento");
    fscConversaoNFe::ServicoToLayOut(ok, "Inexistente");
    EXPECT_FALSE(ok);
    EXPECT_EQ(fscConversaoNFe::StrToTpOP(ok, "0"), fscConversaoNFe::toOutros);
    EXPECT_EQ(fscConversaoNFe::StrToModFrete(ok, "9"), fscConversaoNFe::mfSemFrete);
    EXPECT_EQ(fscConversaoNFe::StrToIndEscala(ok, ""), fscConversaoNFe::ieNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fscConversaoNFe::IndEscalaToStr(fscConversaoNFe::ieNenhum), "");
    EXPECT_EQ(fscConversaoNFe::SchemaEventoToStr(fscConversaoNFe::schEnvEventoCancNFe), "");
    EXPECT_EQ(fscConversaoNFe::SchemaEventoToStr(fscConversaoNFe::schcancNFe), "e110111");
    EXPECT_EQ(fscConversaoNFe::StrToTpEventoNFe(ok, "110113"), fscConversao::teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(int(fscConversaoNFe::StrToTpEventoNFe(ok, "110112")), 53);

    const std::pair<double, FscDFe::TfscVersaoDF> versions[] = {
        {1.1, FscDFe::ve200}, {3.09, FscDFe::ve300}, {3.1, FscDFe::ve310}, {4.5, FscDFe::ve400}};
    for (const auto& [number, version] : versions) {
        ok = false;
        EXPECT_EQ(FscDFe::DblToVersaoDF(ok, number), version) << number;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(FscDFe::VersaoDFToStr(FscDFe::ve310), "3.10");
    EXPECT_EQ(FscDFe::VersaoDFToDouble(FscDFe::TfscVersaoDF(7)), 0);
    EXPECT_EQ(FscDFe::ModeloDFToStr(FscDFe::moNFCe), "65");
    EXPECT_EQ(FscDFe::StrToModeloDF(ok, "55"), FscDFe::moNFe);
    EXPECT_EQ(FscDFe::VersaoQrCodeToStr(FscDFe::veqr200), "2");
    EXPECT_EQ(FscDFe::VersaoQrCodeToDbl(FscDFe::veqr000), 0);
    EXPECT_EQ(FscDFe::ModeloDFToPrefixo(FscDFe::moNFCe), "NFCe");
}

TEST(Decimal, FixedTextRoundsPadsAndKeepsOneDigitBeforeTheSeparator)
{
    struct Case {
        dfe::Decimal value;
        int places;
        char sep;
        const char* text;
    };
    const std::vector<Case> cases = {
        {dfe::Decimal(49900, 4), 2, '.', "4.99"},
        {dfe::Decimal(499, 2), 10, '.', "4.9900000000"},
        {dfe::Decimal(5, 2), 2, '.', "0.05"},
        {dfe::Decimal(5, 0), 3, ',', "5,000"},
        {dfe::Decimal(0, 4), 2, '.', "0.00"},
        {dfe::Decimal(0, 0), 0, '.', "0"},
        {dfe::Decimal(12345, 3), 0, '.', "12"},
        {dfe::Decimal(12500, 3), 0, '.', "13"},
        {dfe::Decimal(-12500, 3), 0, '.', "-13"},
        {dfe::Decimal(-125, 4), 2, '.', "-0.01"},
        {dfe::Decimal(-4, 3), 2, '.', "0.00"},
        {dfe::Decimal(-7, 0), 1, '.', "-7.0"},
        {dfe::Decimal(1, 18), 18, '.', "0.000000000000000001"},
        {dfe::Decimal(9223372036854775807LL, 0), 2, '.', "9223372036854775807.00"},
        {dfe::Decimal(-9223372036854775807LL - 1, 18), 18, '.', "-9.223372036854775808"},
        {dfe::Decimal(7, 2), -1, '.', "0"},
        {dfe::Decimal(7, 0), 30, '.', "7.000000000000000000"},
        // one to five places dropped, halves and just below them on both
        // signs, and the ends of the range
        {dfe::Decimal(12345, 4), 3, '.', "1.235"},
        {dfe::Decimal(-12345, 4), 3, '.', "-1.235"},
        {dfe::Decimal(-12344, 4), 3, '.', "-1.234"},
        {dfe::Decimal(12349, 4), 2, '.', "1.23"},
        {dfe::Decimal(12350, 4), 2, '.', "1.24"},
        {dfe::Decimal(-12350, 4), 2, '.', "-1.24"},
        {dfe::Decimal(1499, 4), 1, '.', "0.1"},
        {dfe::Decimal(1500, 4), 1, '.', "0.2"},
        {dfe::Decimal(-1500, 4), 1, '.', "-0.2"},
        {dfe::Decimal(4999, 4), 0, '.', "0"},
        {dfe::Decimal(-5000, 4), 0, '.', "-1"},
        {dfe::Decimal(150000, 5), 0, '.', "2"},
        {dfe::Decimal(-149999, 5), 0, '.', "-1"},
        {dfe::Decimal(9223372036854775807LL, 4), 2, '.', "922337203685477.58"},
        {dfe::Decimal(-9223372036854775807LL - 1, 4), 2, '.', "-922337203685477.58"},
        {dfe::Decimal(-9223372036854775807LL - 1, 4), 3, '.', "-922337203685477.581"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toFixed(c.places, c.sep), c.text)
            << c.value.mantissa() << "e-" << c.value.scale() << " to " << c.places;
        // written forwards in place, as the document writer puts amounts
        char text[dfe::Decimal::FixedTextSize];
        const char* const end = c.value.writeFixedAt(text, c.places, c.sep);
        EXPECT_EQ(std::string(text, size_t(end - text)), c.text)
            << c.value.mantissa() << "e-" << c.value.scale() << " to " << c.places << ", in place";
    }
}
