/*
 * Turns the coded texts of CT-e documents into enumeration values, and writes the model and layout
 * version back as text or number. Most tables are built by codes(), which numbers the texts by
 * position, so a table and its enumeration must keep the same order. The StrTo functions hand
 * their table to the shared StrToEnumValue and cast its number to their own type. Event codes
 * carry positions of the shared event list instead, and RegisterEventConverter offers their
 * converter to the shared registry.
 */
#include "dfe/cte/fscteConversaoCTe.h"

#include <array>

namespace fscteConversaoCTe {

using fscConversao::CodePair;

namespace {

// Codes in the order of the values, value 0 first.
template <size_t N>
struct Codes {
    std::array<CodePair, N> pairs;
};
// One argument per value, so N follows from the call: codes("P", "T") gives {"P", 0} and {"T", 1}.
template <typename... S>
constexpr auto codes(S... s)
{
    Codes<sizeof...(S)> c{};
    // The comma fold below runs left to right, so i is the position of each text and the order of
    // the arguments is the mapping itself.
    int i = 0;
    ((c.pairs[size_t(i)] = CodePair{s, i}, ++i), ...);
    return c;
}

template <typename E, size_t N>
E fromStr(bool& ok, std::string_view s, const Codes<N>& table)
{
    // The cast checks no range, so a table must not have more entries than its enumeration.
    return E(fscConversao::StrToEnumValue(ok, s, table.pairs));
}

constexpr auto kForPag = codes("0", "1", "2");
constexpr auto kTpCTe = codes("0", "1", "2", "3");
// There is no "5": "6" stands at position 5 and gives tsTranspPessoas, so code and value differ
// from there on.
constexpr auto kTpServ = codes("0", "1", "2", "3", "4", "6", "7", "8");
constexpr auto kRetira = codes("0", "1");
constexpr auto kToma = codes("0", "1", "2", "3", "4");
constexpr auto kLota = codes("0", "1");
constexpr auto kDirec = codes("N", "L", "S", "O");
constexpr auto kTpTraf = codes("0", "1", "2", "3");
constexpr auto kTpPer = codes("0", "1", "2", "3", "4", "N");
constexpr auto kTpHor = codes("0", "1", "2", "3", "4", "N");
constexpr auto kTpDocOutros = codes("00", "10", "59", "65", "99");
constexpr auto kTpDocAnterior =
    codes("00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "99");
constexpr auto kTpProp = codes("P", "T");
constexpr auto kFerrovia = codes("1", "2");
constexpr auto kNegociavel = codes("0", "1");
constexpr auto kTpVeic = codes("0", "1");
constexpr auto kRespSeg = codes("0", "1", "2", "3", "4", "5");
constexpr auto kInfManuseio =
    codes("01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "99");
// Written as pairs because the position would be wrong for the last code: "99" comes tenth but
// must give im99, which is 15, and not 9, which is im10.
constexpr std::array<CodePair, 10> kInfManuseioV2{{{"1", im01}, {"2", im02}, {"3", im03}, {"4", im04},
                                                   {"5", im05}, {"6", im06}, {"7", im07}, {"8", im08},
                                                   {"9", im09}, {"99", im99}}};
constexpr auto kUniAP = codes("1", "2", "3", "4", "5");
constexpr auto kTpFretamento = codes("", "1", "2");

// CT-e event codes and their positions in the shared event list.
constexpr std::array<CodePair, 10> kEventos{{{"-99999", 0}, {"110110", 1}, {"110111", 2}, {"110113", 8},
                                             {"110160", 10}, {"110170", 33}, {"110180", 55}, {"110181", 56},
                                             {"610110", 32}, {"310610", 34}}};

} // namespace

std::string ModeloCTeToStr(TModeloCTe v) { return v == moCTeOS ? "67" : "57"; }

double VersaoCTeToDbl(TVersaoCTe v)
{
    switch (v) {
    case ve200: return 2;
    case ve300: return 3;
    }
    return 0;
}

TFormaPagamentoCTe StrToForPag(bool& ok, std::string_view s) { return fromStr<TFormaPagamentoCTe>(ok, s, kForPag); }
TTipoCTe StrToTpCTe(bool& ok, std::string_view s) { return fromStr<TTipoCTe>(ok, s, kTpCTe); }
TTipoServicoCTe StrToTpServ(bool& ok, std::string_view s) { return fromStr<TTipoServicoCTe>(ok, s, kTpServ); }
TRetiraCTe StrToRetira(bool& ok, std::string_view s) { return fromStr<TRetiraCTe>(ok, s, kRetira); }
TTomadorCTe StrToToma(bool& ok, std::string_view s) { return fromStr<TTomadorCTe>(ok, s, kToma); }
TLotacaoCTe StrToLota(bool& ok, std::string_view s) { return fromStr<TLotacaoCTe>(ok, s, kLota); }
TDirecaoCTe StrToDirec(bool& ok, std::string_view s) { return fromStr<TDirecaoCTe>(ok, s, kDirec); }
TTipoTrafegoCTe StrToTpTraf(bool& ok, std::string_view s) { return fromStr<TTipoTrafegoCTe>(ok, s, kTpTraf); }
TTipoPeriodoCTe StrToTpPer(bool& ok, std::string_view s) { return fromStr<TTipoPeriodoCTe>(ok, s, kTpPer); }
TTipoHorarioCTe StrToTpHor(bool& ok, std::string_view s) { return fromStr<TTipoHorarioCTe>(ok, s, kTpHor); }
TTipoDocOutrosCTe StrToTpDocOutros(bool& ok, std::string_view s)
{
    return fromStr<TTipoDocOutrosCTe>(ok, s, kTpDocOutros);
}
TTipoDocAnteriorCTe StrToTpDocAnterior(bool& ok, std::string_view s)
{
    return fromStr<TTipoDocAnteriorCTe>(ok, s, kTpDocAnterior);
}
TTipoProprietarioCTe StrToTpProp(bool& ok, std::string_view s) { return fromStr<TTipoProprietarioCTe>(ok, s, kTpProp); }
TFerroviaCTe StrToFerrovia(bool& ok, std::string_view s) { return fromStr<TFerroviaCTe>(ok, s, kFerrovia); }
TNegociavelCTe StrToIndNegociavel(bool& ok, std::string_view s) { return fromStr<TNegociavelCTe>(ok, s, kNegociavel); }
TTipoVeiculoCTe StrToTpVeic(bool& ok, std::string_view s) { return fromStr<TTipoVeiculoCTe>(ok, s, kTpVeic); }
TRespSeguroCTe StrToRespSeg(bool& ok, std::string_view s) { return fromStr<TRespSeguroCTe>(ok, s, kRespSeg); }
TInfManuseioCTe StrToInfManuseio(bool& ok, std::string_view s) { return fromStr<TInfManuseioCTe>(ok, s, kInfManuseio); }
// "1" is known here and "01" is not; in StrToInfManuseio it is the other way round, so the caller
// has to choose by layout version.
TInfManuseioCTe StrToInfManuseioV2(bool& ok, std::string_view s)
{
    return TInfManuseioCTe(fscConversao::StrToEnumValue(ok, s, kInfManuseioV2));
}
TUnidadePerigosoCTe StrToUniAP(bool& ok, std::string_view s) { return fromStr<TUnidadePerigosoCTe>(ok, s, kUniAP); }
TTipoFretamentoCTe StrToTpFretamento(bool& ok, std::string_view s)
{
    return fromStr<TTipoFretamentoCTe>(ok, s, kTpFretamento);
}

fscConversao::TfscTpEvento StrToTpEventoCTe(bool& ok, std::string_view s)
{
    // "110113" is fourth in kEventos yet gives 8: a change of order in the shared event list must
    // be carried into that table.
    return fscConversao::TfscTpEvento(fscConversao::StrToEnumValue(ok, s, kEventos));
}

void RegisterEventConverter() { fscConversao::IncluirConversorTpEvento(&StrToTpEventoCTe, "CTe"); }

} // namespace fscteConversaoCTe
