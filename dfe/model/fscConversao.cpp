/*
 * Translates the enumerations of the fiscal documents to and from the codes written in them, by
 * way of constant tables. FSC_ROUTINES turns a table into a writer and a reader; readers report
 * through `ok` and hand back the table's first value when a code is unknown. Event codes depend on
 * the document kind, so they are read through converters kept in a registry under a mutex, where
 * the NF-e converter from the second namespace is entered first. That namespace adds the NF-e
 * tables and the links between layouts, services and schemas.
 */
#include "dfe/model/fscConversao.h"

#include "dfe/xml/DFeException.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace fscConversao {

namespace {

// Changes ASCII letters only, whatever the locale; bytes of accented characters pass unchanged.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Lengths must agree, so "10" does not match "10part" in the ICMS table.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// Makes the keys of the converter registry, so "nfe" and "NFe" name the same kind.
std::string upperText(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

template <class E, size_t N>
std::string toStr(E v, const std::array<CodePair, N>& t)
{
    return EnumValueToStr(static_cast<int>(v), t);
}

// When no code matches, the result is the table's first value and `ok` is false; callers must look
// at `ok` before they use it.
template <class E, size_t N>
E fromStr(bool& ok, std::string_view s, const std::array<CodePair, N>& t)
{
    return static_cast<E>(StrToEnumValue(ok, s, t));
}

// Tables whose codes stand one per ordinal, in ordinal order: each value
// stands once, at its own index, so its code is read there instead of
// searched for (the writer asks for several of them every item).
template <size_t N>
struct OrdinalCodes : std::array<CodePair, N> {};

// The position of a code becomes its value, so the codes must follow the declaration order of the
// enumeration. A code inserted in the middle shifts the meaning of those after it.
template <size_t N>
constexpr OrdinalCodes<N> ordinalTable(const std::array<std::string_view, N>& codes)
{
    OrdinalCodes<N> t{};
    for (size_t i = 0; i < N; ++i)
        t[i] = CodePair{codes[i], int(i)};
    return t;
}

// Preferred over the array overload for an OrdinalCodes table, since that one needs a conversion
// to the base class. A negative value becomes a huge index here and gives empty text, like one
// past the end.
template <class E, size_t N>
std::string toStr(E v, const OrdinalCodes<N>& t)
{
    const auto i = static_cast<size_t>(static_cast<int>(v));
    return i < N ? std::string(t[i].code) : std::string();
}

// The table takes its size from the list, so a new code needs no count to be changed.
#define FSC_CODES(name, ...) \
    constexpr auto name = ordinalTable(std::to_array<std::string_view>({__VA_ARGS__}))

FSC_CODES(kTpAmb, "1", "2");
FSC_CODES(kTpEmis, "1", "2", "3", "4", "5", "6", "7", "8", "9");
FSC_CODES(kTpImp, "0", "1", "2", "3", "4", "5");
// The empty code is a real entry here: empty text reads as ordinal 3 with `ok` true, and ordinal 3
// is written as empty text.
FSC_CODES(kIndPag, "0", "1", "2", "");
FSC_CODES(kProcEmi, "0", "1", "2", "3");
FSC_CODES(kTpNF, "0", "1");
FSC_CODES(kIdDest, "1", "2", "3");
FSC_CODES(kIndFinal, "0", "1");
// Codes may skip numbers while ordinals do not: "9" is ordinal 6.
FSC_CODES(kIndPres, "0", "1", "2", "3", "4", "5", "9");
// Letter case is ignored on reading, so "2b" gives ordinal 1, which is written back as "2B".
FSC_CODES(kECFModRef, "", "2B", "2C", "2D");

FSC_CODES(kTpAutor, "1", "2", "3", "5", "6", "9");
FSC_CODES(kIndOp, "1", "2", "3");
FSC_CODES(kCSitNFe, "1", "2", "3", "4");
FSC_CODES(kModal, "01", "02", "03", "04", "05", "06");

FSC_CODES(kOrig, "0", "1", "2", "3", "4", "5", "6", "7", "8");
FSC_CODES(kModBC, "0", "1", "2", "3", "");
FSC_CODES(kModBCST, "0", "1", "2", "3", "4", "5", "6");
// The last two codes leave the run: ordinal 12 is "16" and ordinal 13 is "90".
FSC_CODES(kMotDesICMS, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90");
// The order is that of the enumeration, not of the numbers: "01" is ordinal 4, after "99".
FSC_CODES(kCSTIpi, "00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55");
// Serves both TfscCSTPis and TfscCSTCofins, so the two enumerations must keep the same order of
// members.
FSC_CODES(kCSTPisCofins, "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51",
          "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71",
          "72", "73", "74", "75", "98", "99");
FSC_CODES(kISSQNcSitTrib, "", "N", "R", "S", "I");
FSC_CODES(kIndISS, "1", "2", "3", "4", "5", "6", "7");
FSC_CODES(kIndIncentivo, "1", "2");
// The codes run against the ordinals: ordinal 0 is written "1" and ordinal 1 is written "0".
// Casting the enumeration to a number in place of calling the routine would swap the answers.
FSC_CODES(kIndicadorSimNao, "1", "0");

FSC_CODES(kIndIEDest, "1", "2", "9", "");
FSC_CODES(kTpViaTransp, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13");
FSC_CODES(kTpIntermedio, "1", "2", "3");
// "16" and the codes after it follow "99", so "99" is ordinal 12 and "16" is ordinal 13. Sorting
// the list would change what stored ordinals mean.
FSC_CODES(kTPag, "01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "90", "99", "16", "17", "18",
          "19", "20", "21", "22");
// "99" fills ordinal 9, which leaves "10" to "27" at the ordinals of the same number; the empty
// code closes the table at ordinal 28.
FSC_CODES(kTBand, "01", "02", "03", "04", "05", "06", "07", "08", "09", "99", "10", "11", "12", "13", "14", "15",
          "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "");
FSC_CODES(kTpIntegra, "", "1", "2");
// "4" comes after "9", so their ordinals are 5 and 4.
FSC_CODES(kIndProc, "0", "1", "2", "3", "9", "4");

// ICMS situation: the written code and the code read differ for six values.
constexpr std::array<CodePair, 25> kCSTIcmsWrite{{
    {"", cstVazio}, {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
    {"41", cst41}, {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70},
    {"80", cst80}, {"81", cst81}, {"90", cst90}, {"90", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"10", cstPart10}, {"90", cstPart90}, {"41", cstRep41}, {"60", cstRep60},
    {"02", cst02}, {"15", cst15}, {"53", cst53}, {"61", cst61},
}};
// Several values share a written code ("90" stands for cst90, cstICMSOutraUF and cstPart90), so
// reading needs texts of its own to tell them apart, such as "90part" and "91". A written code
// read back can therefore give another value: cstPart10 is written "10", which reads as cst10.
// Empty text is not in this table and fails.
constexpr std::array<CodePair, 24> kCSTIcmsRead{{
    {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40}, {"41", cst41},
    {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80},
    {"81", cst81}, {"90", cst90}, {"91", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"10part", cstPart10}, {"90part", cstPart90}, {"41rep", cstRep41}, {"60rep", cstRep60},
    {"02", cst02}, {"15", cst15}, {"53", cst53}, {"61", cst61},
}};
// Differs from the reading table in ordinal 0 alone: it is written "0" but read from empty text.
// The other entries must stay equal and in the same order in both.
FSC_CODES(kCSOSNWrite, "0", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900");
FSC_CODES(kCSOSNRead, "", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900");

// crtRegimeNormal stands twice. Reading accepts both empty text and "3" for it; writing searches
// from the end and so gives "3". Being first, it is also the value returned, with `ok` false, for
// an unknown code.
constexpr std::array<CodePair, 5> kCRT{{{"", crtRegimeNormal}, {"1", crtSimplesNacional},
                                        {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal},
                                        {"4", crtSimplesNacionalMEI}}};
constexpr std::array<CodePair, 2> kIndTot{{{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}}};
// Empty text is not listed, so it reads as RTNenhum with `ok` false, while "0" gives the same
// value with `ok` true.
constexpr std::array<CodePair, 7> kCRegTrib{{{"0", RTNenhum}, {"1", RTMicroempresaMunicipal},
                                             {"2", RTEstimativa}, {"3", RTSociedadeProfissionais},
                                             {"4", RTCooperativa}, {"5", RTMicroempresarioIndividual},
                                             {"6", RTMicroempresarioEmpresaPP}}};

// Indexed by the ordinal of TfscTpEvento. Codes repeat between document kinds, for example
// "110112" at ordinals 7 and 53, so this table serves writing, and reading goes through the
// converter of the kind.
constexpr std::array<std::string_view, TpEventoCount> kTpEventoCodes{
    "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113",
    "110114", "110160", "310620", "510620", "110140", "610600", "610501", "610550", "610601",
    "610611", "990900", "111500", "111501", "111502", "111503", "411500", "411501", "411502",
    "411503", "610500", "990910", "000000", "610610", "610110", "110170", "310610", "110115",
    "310611", "610614", "610510", "610514", "610554", "610615", "790700", "240130", "240131",
    "240140", "240150", "240160", "240170", "440130", "440140", "440150", "440160", "110112",
    "110116", "110180", "110181", "110115"};
// Follows the same ordinal order as the codes above: ordinal 7 is "110112" there and
// "Encerramento" here.
FSC_CODES(kTpEventoNomes, "NaoMapeado", "CCe", "Cancelamento", "ManifDestConfirmacao",
          "ManifDestCiencia", "ManifDestDesconhecimento", "ManifDestOperNaoRealizada",
          "Encerramento", "EPEC", "InclusaoCondutor", "MultiModal", "RegistroPassagem",
          "RegistroPassagemBRId", "EPECNFe", "RegistroCTe", "RegistroPassagemNFeCancelado",
          "RegistroPassagemNFeRFID", "CTeCancelado", "MDFeCancelado", "VistoriaSuframa",
          "PedProrrog1", "PedProrrog2", "CanPedProrrog1", "CanPedProrrog2", "EventoFiscoPP1",
          "EventoFiscoPP2", "EventoFiscoCPP1", "EventoFiscoCPP2", "RegistroPassagemNFe",
          "ConfInternalizacao", "CTeAutorizado", "MDFeAutorizado", "PrestDesacordo", "GTV",
          "MDFeAutorizado2", "NaoEmbarque", "MDFeCancelado2", "MDFeAutorizadoComCTe",
          "RegPasNfeProMDFe", "RegPasNfeProMDFeCte", "RegPasAutMDFeComCte",
          "CancelamentoMDFeAutComCTe", "AverbacaoExportacao", "AutCteComplementar",
          "CancCteComplementar", "CTeSubstituicao", "CTeAnulacao", "LiberacaoEPEC",
          "LiberacaoPrazoCanc", "AutorizadoRedespacho", "AutorizadoRedespIntermed",
          "AutorizadoSubcontratacao", "AutorizadoServMultimodal", "CancelamentoPorSubstituicao",
          "AlteracaoPoltrona");

// The index is the ordinal of TSchemaDFe. StrToSchemaDFe relies on the names starting with "sch",
// as it adds that prefix when the text lacks it.
constexpr std::array<std::string_view, 14> kSchemaNames{
    "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe",
    "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe",
    "schresBPe", "schprocBPe", "schprocEventoBPe"};

struct StateCode {
    int code;
    std::string_view uf;
};
constexpr std::array<StateCode, 27> kCUFSearch{{
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"},
}};

// Converter registry, filled at start-up by each document kind.
std::mutex& registryMutex()
{
    // Built on first use, so a registration made while other static objects are being initialised
    // finds the mutex ready. The registry list below works the same way.
    static std::mutex m;
    return m;
}
// Hands out the list itself, so callers must hold the registry mutex for as long as they use the
// reference.
std::vector<TStrToTpEventoDFe>& registry()
{
    static std::vector<TStrToTpEventoDFe> r;
    return r;
}

// The caller must already hold the registry mutex. The first converter of a kind stays: a second
// one for the same key is dropped without notice, which keeps at most one entry per kind.
void addConverterLocked(TStrToTpEventoConverter converter, std::string_view documentKind)
{
    const std::string key = upperText(documentKind);
    for (const auto& e : registry())
        if (e.documentKind == key)
            return;
    registry().push_back(TStrToTpEventoDFe{converter, key});
}

// The NF-e kind registers itself before any other registration or lookup.
void ensureBuiltInKinds()
{
    // Runs once, on the first call. It uses addConverterLocked because its callers hold the mutex
    // already; going through IncluirConversorTpEvento would lock the same non-recursive mutex
    // twice.
    static const bool done = [] {
        addConverterLocked(&fscConversaoNFe::StrToTpEventoNFe, "NFe");
        return true;
    }();
    (void)done;
}

} // namespace

// Looks through the whole table without regard to letter case, and the last match wins. `ok` is
// set on both outcomes, so several reads sharing one flag must be checked one by one, or a later
// success hides an earlier failure.
int StrToEnumValue(bool& ok, std::string_view code, std::span<const CodePair> table)
{
    // -1 marks "not found", so a table must not use it as a value.
    int result = -1;
    for (const auto& p : table)
        if (sameText(code, p.code))
            result = p.value;
    if (result == -1) {
        ok = false;
        // Gives the caller a value to hold even on failure, which makes the choice of a table's
        // first entry matter.
        return table.empty() ? 0 : table.front().value;
    }
    ok = true;
    return result;
}

// The search order decides for values listed more than once: crtRegimeNormal meets "3" before it
// meets the empty code. A value missing from the table gives empty text.
std::string EnumValueToStr(int value, std::span<const CodePair> table)
{
    // the last entry of that value
    for (auto p = table.rbegin(); p != table.rend(); ++p)
        if (p->value == value)
            return std::string(p->code);
    return {};
}

// An unknown number gives empty text: 35 gives "SP", 99 gives "".
std::string CUFToUF(int cUF)
{
    for (const auto& s : kCUFSearch)
        if (s.code == cUF)
            return std::string(s.uf);
    return {};
}

// toStr, fromStr and the table are named without a namespace, so an expansion takes the helpers of
// the namespace it stands in. This is how the NF-e part below can use the same macro.
#define FSC_ROUTINES(Enum, ToStr, StrTo, table)                                                  \
    std::string ToStr(Enum v) { return toStr(v, table); }                                        \
    Enum StrTo(bool& ok, std::string_view s) { return fromStr<Enum>(ok, s, table); }

// Expands to TpAmbToStr and StrToTpAmb; with kTpAmb, ordinal 1 is written "2", and "2" reads back
// as ordinal 1.
FSC_ROUTINES(TfscTipoAmbiente, TpAmbToStr, StrToTpAmb, kTpAmb)
FSC_ROUTINES(TfscTipoEmissao, TpEmisToStr, StrToTpEmis, kTpEmis)
FSC_ROUTINES(TfscTipoImpressao, TpImpToStr, StrToTpImp, kTpImp)
FSC_ROUTINES(TfscIndPag, IndPagToStr, StrToIndPag, kIndPag)
FSC_ROUTINES(TfscProcEmi, ProcEmiToStr, StrToProcEmi, kProcEmi)
FSC_ROUTINES(TfscTpNF, TpNFToStr, StrToTpNF, kTpNF)
FSC_ROUTINES(TfscIdDest, IdDestToStr, StrToIdDest, kIdDest)
FSC_ROUTINES(TfscIndFinal, IndFinalToStr, StrToIndFinal, kIndFinal)
FSC_ROUTINES(TfscIndPres, IndPresToStr, StrToIndPres, kIndPres)
FSC_ROUTINES(TfscECFModRef, ECFModRefToStr, StrToECFModRef, kECFModRef)
FSC_ROUTINES(TfscTpAutor, TpAutorToStr, StrToTpAutor, kTpAutor)
FSC_ROUTINES(TfscIndOp, IndOpToStr, StrToIndOp, kIndOp)
FSC_ROUTINES(TfscOrig, OrigToStr, StrToOrig, kOrig)
FSC_ROUTINES(TfscModBC, ModBCToStr, StrToModBC, kModBC)
FSC_ROUTINES(TfscModBCST, ModBCSTToStr, StrToModBCST, kModBCST)
FSC_ROUTINES(TfscMotDesICMS, MotDesICMSToStr, StrToMotDesICMS, kMotDesICMS)
FSC_ROUTINES(TfscCSTIpi, CSTIPIToStr, StrToCSTIPI, kCSTIpi)
FSC_ROUTINES(TfscCSTPis, CSTPISToStr, StrToCSTPIS, kCSTPisCofins)
FSC_ROUTINES(TfscCSTCofins, CSTCOFINSToStr, StrToCSTCOFINS, kCSTPisCofins)
FSC_ROUTINES(TfscCRT, CRTToStr, StrToCRT, kCRT)
FSC_ROUTINES(TfscIndTot, IndTotToStr, StrToIndTot, kIndTot)
FSC_ROUTINES(TfscISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, kISSQNcSitTrib)
FSC_ROUTINES(TfscCRegTrib, CRegTribToStr, StrToCRegTrib, kCRegTrib)
FSC_ROUTINES(TfscIndISS, IndISSToStr, StrToIndISS, kIndISS)
FSC_ROUTINES(TfscIndIncentivo, IndIncentivoToStr, StrToIndIncentivo, kIndIncentivo)
FSC_ROUTINES(TfscIndicadorSimNao, IndicadorSimNaoToStr, StrToIndicadorSimNao, kIndicadorSimNao)
FSC_ROUTINES(TfscIndIEDest, IndIEDestToStr, StrToIndIEDest, kIndIEDest)
FSC_ROUTINES(TfscTpViaTransp, TpViaTranspToStr, StrToTpViaTransp, kTpViaTransp)
FSC_ROUTINES(TfscTpIntermedio, TpIntermedioToStr, StrToTpIntermedio, kTpIntermedio)
FSC_ROUTINES(TfscTPag, TPagToStr, StrToTPag, kTPag)
FSC_ROUTINES(TfscTBand, TBandToStr, StrToTBand, kTBand)
FSC_ROUTINES(TfscTpIntegra, TpIntegraToStr, StrToTpIntegra, kTpIntegra)
FSC_ROUTINES(TfscIndProc, IndProcToStr, StrToIndProc, kIndProc)

TfscCSitNFe StrToCSitNFe(bool& ok, std::string_view s) { return fromStr<TfscCSitNFe>(ok, s, kCSitNFe); }
TfscModal StrToModal(bool& ok, std::string_view s) { return fromStr<TfscModal>(ok, s, kModal); }

// Writing and reading take different tables here and for CSOSN, which is why these four are
// written out instead of made by FSC_ROUTINES.
std::string CSTICMSToStr(TfscCSTIcms v) { return toStr(v, kCSTIcmsWrite); }
TfscCSTIcms StrToCSTICMS(bool& ok, std::string_view s) { return fromStr<TfscCSTIcms>(ok, s, kCSTIcmsRead); }
std::string CSOSNIcmsToStr(TfscCSOSNIcms v) { return toStr(v, kCSOSNWrite); }
TfscCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s) { return fromStr<TfscCSOSNIcms>(ok, s, kCSOSNRead); }

// Works from the enumeration value and not from its written code, because values with the same
// code belong to different groups: cst90 gives "12", cstPart90 gives "10a", and both are written
// "90". Values without a case, such as cstVazio, give empty text.
std::string CSTICMSToGrupoId(TfscCSTIcms v)
{
    switch (v) {
    case cst00: return "02";
    case cst02: return "02a";
    case cst10: return "03";
    case cst15: return "03a";
    case cst20: return "04";
    case cst30: return "05";
    case cst40: case cst41: case cst50: return "06";
    case cst51: return "07";
    case cst53: return "07a";
    case cst60: return "08";
    case cst61: return "08a";
    case cst70: return "09";
    case cst80: return "10";
    case cst81: return "11";
    case cst90: return "12";
    case cstPart10: case cstPart90: return "10a";
    case cstRep41: case cstRep60: return "10b";
    default: return {};
    }
}

// Several situations share a group and take the number of one of them: 103, 300 and 400 all give
// "102", and 203 gives "202".
std::string CSOSNIcmsToGrupo(TfscCSOSNIcms v)
{
    switch (v) {
    case csosn101: return "101";
    case csosn102: case csosn103: case csosn300: case csosn400: return "102";
    case csosn201: return "201";
    case csosn202: case csosn203: return "202";
    case csosn500: return "500";
    case csosn900: return "900";
    default: return {};
    }
}

// Joins the situations exactly as CSOSNIcmsToGrupo does; a situation moved to another group there
// must move here too.
std::string CSOSNIcmsToGrupoId(TfscCSOSNIcms v)
{
    switch (v) {
    case csosn101: return "10c";
    case csosn102: case csosn103: case csosn300: case csosn400: return "10d";
    case csosn201: return "10e";
    case csosn202: case csosn203: return "10f";
    case csosn500: return "10g";
    case csosn900: return "10h";
    default: return {};
    }
}

std::string IndProcToTexto(TfscIndProc v)
{
    switch (v) {
    case ipSEFAZ: return "SEFAZ";
    case ipJusticaFederal: return "JUSTIÇA FEDERAL";
    case ipJusticaEstadual: return "JUSTIÇA ESTADUAL";
    case ipSecexRFB: return "SECEX / RFB";
    case ipOutros: return "OUTROS";
    case ipCONFAZ: return "CONFAZ";
    }
    // Reached by a value outside the cases above.
    return {};
}

std::string TpEventoToStr(TfscTpEvento v)
{
    const int i = int(v);
    // The test is made on the signed number, so a negative value is refused before it becomes an
    // index.
    if (i < 0 || i >= TpEventoCount)
        return {};
    return std::string(kTpEventoCodes[size_t(i)]);
}

std::string TpEventoToNomeStr(TfscTpEvento v)
{
    // kTpEventoNomes is an ordinal table, so the bounds check is the one in toStr.
    return toStr(v, kTpEventoNomes);
}

void IncluirConversorTpEvento(TStrToTpEventoConverter converter, std::string_view documentKind)
{
    std::lock_guard lock(registryMutex());
    // Comes before the new entry, so the built-in NF-e converter takes its key first and a
    // registration for "NFe" cannot replace it.
    ensureBuiltInKinds();
    addConverterLocked(converter, documentKind);
}

// Finds the converter of the document kind and lets it read the code. "110112" with kind "nfe"
// gives teCancelamentoPorSubstituicao; "110114", which the NF-e table lacks, gives teNaoMapeado
// with `ok` false.
TfscTpEvento StrToTpEventoDFe(bool& ok, std::string_view eventCode, std::string_view documentKind)
{
    std::vector<TStrToTpEventoDFe> entries;
    {
        std::lock_guard lock(registryMutex());
        ensureBuiltInKinds();
        // The list is copied so that the converter runs with the mutex released. A converter that
        // registers or looks up another kind would otherwise lock the mutex while it is held.
        entries = registry();
    }
    const std::string key = upperText(documentKind);
    TfscTpEvento result = teNaoMapeado;
    bool found = false;
    // Needs no early exit, because a kind has at most one entry.
    for (const auto& e : entries) {
        if (e.documentKind == key) {
            result = e.converter(ok, eventCode);
            found = true;
        }
    }
    // no converter for the kind: the code is not read (an `ok` left as the
    // caller had it would pass an unknown code as read)
    if (!found)
        ok = false;
    return result;
}

int ConversoresTpEventoCount()
{
    std::lock_guard lock(registryMutex());
    // Makes the count include the NF-e converter even when nothing has been registered yet, so the
    // result is at least 1.
    ensureBuiltInKinds();
    return int(registry().size());
}

TSchemaDFe StrToSchemaDFe(std::string_view schemaText)
{
    // Keeps what stands before the first underscore, or the whole text when there is none.
    // "procNFe_v4.00.xsd" becomes "procNFe", then "schprocNFe", which is ordinal 2.
    std::string part(schemaText.substr(0, schemaText.find('_')));
    if (part.compare(0, 3, "sch") != 0)
        part = "sch" + part;
    for (size_t i = 0; i < kSchemaNames.size(); ++i)
        if (sameText(part, kSchemaNames[i]))
            return static_cast<TSchemaDFe>(i);
    // Unlike the readers with an `ok` flag, an unknown name raises an exception, so callers must
    // be ready for it. Empty text ends here too, as "sch".
    throw dfe::EFscDFeException("\"" + part + "\" não é um valor TSchemaDFe válido.");
}

std::string SchemaDFeToName(TSchemaDFe v)
{
    const size_t i = size_t(v);
    return i < kSchemaNames.size() ? std::string(kSchemaNames[i]) : std::string();
}

} // namespace fscConversao

namespace fscConversaoNFe {

using fscConversao::CodePair;

namespace {

constexpr std::array<CodePair, 6> kFinNFe{{{"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste}, {"4", fnDevolucao},
                                           {"5", fnNotaCredito}, {"6", fnNotaDebito}}};
// The empty code means that the field was not given: it reads as tdNenhum with `ok` true. An
// unknown code gives the first entry with `ok` false, so the two cases can be told apart.
constexpr std::array<CodePair, 9> kTpNFDebito{{{"01", tdTransferenciaCreditoCooperativa}, {"02", tdAnulacaoCredito},
                                               {"03", tdDebitoNaoProcessado}, {"04", tdMultaJuros},
                                               {"05", tdTransferenciaCreditoSucessao}, {"06", tdPagamentoAntecipado},
                                               {"07", tdPerdaEstoque}, {"08", tdDesenquadramentoSN}, {"", tdNenhum}}};
constexpr std::array<CodePair, 6> kTpNFCredito{{{"01", tcMultaJuros}, {"02", tcApropriacaoCreditoPresumido},
                                                {"03", tcRetornoRecusaEntrega}, {"04", tcReducaoValores},
                                                {"05", tcTransferenciaCreditoSucessao}, {"", tcNenhum}}};
constexpr std::array<CodePair, 5> kTpEnteGov{{{"1", tegUniao}, {"2", tegEstados}, {"3", tegDistritoFederal},
                                              {"4", tegMunicipios}, {"", tegNenhum}}};
// Has no empty entry, so empty text fails and leaves togFornecimento as the result.
constexpr std::array<CodePair, 2> kTpOperGov{{{"1", togFornecimento}, {"2", togRecebimentoPagamento}}};
constexpr std::array<CodePair, 6> kTpAto{{{"08", tpaTermoAcordo}, {"10", tpaRegimeEspecial},
                                          {"12", tpaAutorizacaoEspecifica}, {"14", tpaAjusteSINIEF},
                                          {"15", tpaConvenioICMS}, {"", tpaNenhum}}};
constexpr std::array<CodePair, 8> kTpGuia{{{"1", tgGTA}, {"2", tgTTA}, {"3", tgDTA}, {"4", tgATV}, {"5", tgPTV},
                                           {"6", tgGTV}, {"7", tgGuiaFlorestal}, {"", tgNenhum}}};
constexpr std::array<CodePair, 6> kModFrete{{{"0", mfContaEmitente}, {"1", mfContaDestinatario},
                                             {"2", mfContaTerceiros}, {"3", mfProprioRemetente},
                                             {"4", mfProprioDestinatario}, {"9", mfSemFrete}}};
// "0" stands last, so an unknown code falls back to toVendaConcessionaria and not to toOutros.
constexpr std::array<CodePair, 4> kTpOp{{{"1", toVendaConcessionaria}, {"2", toFaturamentoDireto},
                                         {"3", toVendaDireta}, {"0", toOutros}}};
constexpr std::array<CodePair, 3> kCondVeic{{{"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}}};
constexpr std::array<CodePair, 2> kTpArma{{{"0", taUsoPermitido}, {"1", taUsoRestrito}}};
// Empty text reads as ieNenhum with `ok` true, but an unknown letter gives ieRelevante with `ok`
// false.
constexpr std::array<CodePair, 3> kIndEscala{{{"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}}};
constexpr std::array<CodePair, 3> kIndIntermed{{{"0", iiSemIntermediador}, {"1", iiComIntermediador},
                                                {"", iiIntermedNaoInformado}}};

using fscConversao::TfscTpEvento;
// teNaoMapeado must stay first, as it is the result for a code that is not listed. A code is
// unique within this table, while the table of all kinds repeats some, so "110112" has one meaning
// here.
constexpr std::array<CodePair, 16> kEventosNFe{{
    {"-99999", fscConversao::teNaoMapeado}, {"110110", fscConversao::teCCe},
    {"110111", fscConversao::teCancelamento}, {"110112", fscConversao::teCancelamentoPorSubstituicao},
    {"110140", fscConversao::teEPECNFe}, {"111500", fscConversao::tePedProrrog1},
    {"111501", fscConversao::tePedProrrog2}, {"111502", fscConversao::teCanPedProrrog1},
    {"111503", fscConversao::teCanPedProrrog2}, {"210200", fscConversao::teManifDestConfirmacao},
    {"210210", fscConversao::teManifDestCiencia}, {"210220", fscConversao::teManifDestDesconhecimento},
    {"210240", fscConversao::teManifDestOperNaoRealizada}, {"610600", fscConversao::teRegistroCTe},
    {"610614", fscConversao::teMDFeAutorizadoComCTe}, {"790700", fscConversao::teAverbacaoExportacao},
}};

// The FSC_ROUTINES expansions of this namespace use this helper. Its code tables hold explicit
// pairs, so no overload for ordinal tables is needed.
template <class E, size_t N>
std::string toStr(E v, const std::array<CodePair, N>& t)
{
    return fscConversao::EnumValueToStr(static_cast<int>(v), t);
}
template <class E, size_t N>
E fromStr(bool& ok, std::string_view s, const std::array<CodePair, N>& t)
{
    return static_cast<E>(fscConversao::StrToEnumValue(ok, s, t));
}

} // namespace

FSC_ROUTINES(TfscFinNFe, FinNFeToStr, StrToFinNFe, kFinNFe)
FSC_ROUTINES(TfscModFrete, ModFreteToStr, StrToModFrete, kModFrete)
FSC_ROUTINES(TfscTpOp, TpOPToStr, StrToTpOP, kTpOp)
FSC_ROUTINES(TfscCondVeic, CondVeicToStr, StrToCondVeic, kCondVeic)
FSC_ROUTINES(TfscTpArma, TpArmaToStr, StrToTpArma, kTpArma)
FSC_ROUTINES(TfscIndEscala, IndEscalaToStr, StrToIndEscala, kIndEscala)
FSC_ROUTINES(TfscIndIntermed, IndIntermedToStr, StrToIndIntermed, kIndIntermed)
FSC_ROUTINES(TfscTpNFDebito, TpNFDebitoToStr, StrToTpNFDebito, kTpNFDebito)
FSC_ROUTINES(TfscTpNFCredito, TpNFCreditoToStr, StrToTpNFCredito, kTpNFCredito)
FSC_ROUTINES(TfscTpEnteGov, TpEnteGovToStr, StrToTpEnteGov, kTpEnteGov)
FSC_ROUTINES(TfscTpOperGov, TpOperGovToStr, StrToTpOperGov, kTpOperGov)
FSC_ROUTINES(TfscTpAto, TpAtoToStr, StrToTpAto, kTpAto)
FSC_ROUTINES(TfscTpGuia, TpGuiaToStr, StrToTpGuia, kTpGuia)

TfscTpEvento StrToTpEventoNFe(bool& ok, std::string_view eventCode)
{
    // Entered in the registry by ensureBuiltInKinds, so this also answers StrToTpEventoDFe for the
    // NF-e kind.
    return fromStr<TfscTpEvento>(ok, eventCode, kEventosNFe);
}

namespace {
// Ties a layout to its service name and to the schema of its message; the three lookups below read
// the same rows.
struct LayoutRow {
    TLayOutNFe layout;
    const char* service;
    TSchemaNFe schema;
};
// A layout stands in one row, but a service name may repeat: three layouts share "RecepcaoEvento".
// The order of those rows decides which of them ServicoToLayOut returns.
constexpr LayoutRow kLayouts[] = {
    {LayNfeRecepcao, "NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, "RecepcaoEvento", schenvEvento},
    {LayNFeEvento, "RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, "EventoEPEC", scheventoEPEC},
};
// Indexed directly by TSchemaNFe, so the names must follow the order of the enumeration, with
// "Erro" at 0.
constexpr const char* kSchemaNames[] = {
    "Erro", "Nfe", "cancNFe", "InutNFe", "EnvCCe", "EnvEventoCancNFe", "EnvConfRecebto", "EnvEPEC",
    "consReciNFe", "consSitNFe", "consStatServ", "consCad", "envEvento", "consNFeDest", "downloadNFe",
    "retEnviNFe", "admCscNFCe", "distDFeInt", "eventoEPEC", "CancSubst", "PedProrrog1", "PedProrrog2",
    "CanPedProrrog1", "CanPedProrrog2", "ManifDestConfirmacao", "ManifDestCiencia",
    "ManifDestDesconhecimento", "ManifDestOperNaoRealizada"};
} // namespace

std::string LayOutToServico(TLayOutNFe v)
{
    // Stays empty when the layout has no row.
    std::string result;
    for (const auto& row : kLayouts)
        if (row.layout == v)
            result = row.service;
    return result;
}

TLayOutNFe ServicoToLayOut(bool& ok, std::string_view s)
{
    // The table rule: letter case ignored, the last match wins.
    ok = false;
    // The result when no service matches; `ok` remains false in that case.
    TLayOutNFe result = LayNfeRecepcao;
    // The comparison takes the ends of both texts, so a mere prefix of a service name does not
    // match. The casts to unsigned char are needed because tolower is undefined for negative
    // values, which accented bytes can be.
    for (const auto& row : kLayouts)
        if (std::equal(s.begin(), s.end(), row.service, row.service + std::strlen(row.service),
                       [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); })) {
            ok = true;
            // The loop goes on after a match: "recepcaoevento" passes LayNFeCCe and LayNFeEvento
            // and ends as LayNFeEventoAN. The layout to service direction therefore cannot be
            // undone for the first two.
            result = row.layout;
        }
    return result;
}

// Leaves at the first match, which is enough because a layout has a single row. A layout without a
// row gives schErro.
TSchemaNFe LayOutToSchema(TLayOutNFe v)
{
    for (const auto& row : kLayouts)
        if (row.layout == v)
            return row.schema;
    return schErro;
}

std::string SchemaNFeToStr(TSchemaNFe v)
{
    // The conversion to size_t makes a negative value huge, so one comparison covers both ends of
    // the table.
    return size_t(v) < std::size(kSchemaNames) ? kSchemaNames[v] : std::string();
}

// Gives "e" followed by the event code, the same codes that kEventosNFe reads: schCancSubst gives
// "e110112", and "110112" reads as teCancelamentoPorSubstituicao. A new event needs its code in
// both places.
std::string SchemaEventoToStr(TSchemaNFe v)
{
    switch (v) {
    case schEnvCCe: return "e110110";
    case schcancNFe: return "e110111";
    case schCancSubst: return "e110112";
    case schEnvEPEC: return "e110140";
    case schPedProrrog1: return "e111500";
    case schPedProrrog2: return "e111501";
    case schCanPedProrrog1: return "e111502";
    case schCanPedProrrog2: return "e111503";
    case schManifDestConfirmacao: return "e210200";
    case schManifDestCiencia: return "e210210";
    case schManifDestDesconhecimento: return "e210220";
    case schManifDestOperNaoRealizada: return "e210240";
    // Schemas that are not single events, such as schNfe, give empty text.
    default: return {};
    }
}

} // namespace fscConversaoNFe
