// Auxiliary routines: states, access keys, code checks, text cleaning, time
// zones; the DFe utilities; the signature block and the nfeProc wrapper.

#include "dfe/xml/DFeException.h"
#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscSignature.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace fscAuxiliar;
using dfe::DateTime;

namespace {

// Restores the process-wide time-zone setting after a test.
struct TimeZoneGuard {
    // This is a copy of the settings, not a reference, because the tests change the shared object
    // while the guard is alive.
    TTimeZoneConf saved;
    TimeZoneGuard() { saved.Assign(GetTimeZoneConf()); }
    // The destructor puts the copy back on any way out of the test, including an early return from
    // a failed ASSERT or an exception. Declare the guard before the first change to the settings,
    // or it will save the changed state.
    ~TimeZoneGuard() { GetTimeZoneConf().Assign(saved); }
};

// Writes a small input file for a test and returns its path. The process id in the name keeps
// parallel runs apart, but two calls with the same name in one process overwrite each other. The
// caller removes the file.
std::string tempFile(const std::string& name, const std::string& content)
{
    const auto path = std::filesystem::temp_directory_path() / ("dfe_test_" + std::to_string(::getpid()) + "_" + name);
    // The unnamed stream is destroyed at the end of this statement, so the content is flushed and
    // closed before the path is handed out. Binary mode keeps line breaks as they were given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

} // namespace

// Checks the state table in both directions and also its gaps. DF answers to three codes, 53, 90
// and 91, but the way back from the abbreviation gives 53.
TEST(States, CodesAndAbbreviations)
{
    EXPECT_EQ(GetUFFromCode(35), "SP");
    EXPECT_EQ(GetUFFromCode(90), "DF");
    EXPECT_EQ(GetUFFromCode(91), "DF");
    EXPECT_EQ(GetUFFromCode(99), "");
    EXPECT_EQ(GetCodeFromUF("SP"), 35);
    // EX passes IsValidUF below and yet has no code, so a 0 from GetCodeFromUF does not by itself
    // mean that the abbreviation is unknown.
    EXPECT_EQ(GetCodeFromUF("EX"), 0);
    EXPECT_EQ(GetCodeFromUF("XX"), 0);
    EXPECT_TRUE(IsValidUF("EX"));
    EXPECT_FALSE(IsValidUF("S"));
    EXPECT_TRUE(IsValidUFCode(91));
    EXPECT_FALSE(IsValidUFCode(10));
    // every state's code and its abbreviation, both ways
    const std::pair<int, const char*> states[] = {
        {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"}, {22, "PI"},
        {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"},
        {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"}};
    // Counting the accepted codes from -1 to 100 catches an extra code that slipped into the
    // lookup, which the loop over the known states below could not notice.
    int valid = 0;
    for (int code = -1; code <= 100; ++code)
        valid += IsValidUFCode(code) ? 1 : 0;
    EXPECT_EQ(valid, 29);   // the 27 states, and 90 and 91 for DF
    for (const auto& [code, uf] : states) {
        EXPECT_TRUE(IsValidUFCode(code)) << code;
        EXPECT_EQ(GetUFFromCode(code), uf) << code;
        EXPECT_EQ(GetCodeFromUF(uf), code) << uf;
    }
}

TEST(AccessKey, CheckDigitByTheModulus11Rule)
{
    // 3524031122233300018155001000001234112345678 weighted 4,3,2,9,...,2 from
    // the left (2..9 repeating from the right) sums to 494; 494 mod 11 = 10,
    // so the digit is 11 - 10 = 1.
    int dv = -1;
    // The function reports success in its return value and the digit through dv. dv starts at -1,
    // so the 1 expected next must have been written by this call.
    EXPECT_TRUE(ComputeKeyCheckDigit("3524031122233300018155001000001234112345678", dv));
    EXPECT_EQ(dv, 1);
    // With 42 digits instead of 43 the call fails and also sets dv to 0, so the 1 from the call
    // before does not linger.
    EXPECT_FALSE(ComputeKeyCheckDigit("352403112223330001815500100000123411234567", dv));
    EXPECT_EQ(dv, 0);
    // Remainders 0 and 1 both give 0.
    EXPECT_TRUE(ComputeKeyCheckDigit(std::string(43, '0'), dv));
    EXPECT_EQ(dv, 0);
    // Subtracting from 11 would give 11 for remainder 0 and 10 for remainder 1. Neither fits in
    // one digit, hence the 0.
    EXPECT_TRUE(ComputeKeyCheckDigit(std::string(42, '0') + "6", dv)); // 6 x 2 = 12, remainder 1
    EXPECT_EQ(dv, 0);
}

TEST(AccessKey, ValidationAndParts)
{
    // The 44 digits split into state 35, year and month 2403, issuer 11222333000181, model 55,
    // series 001, number 000001234, emission type 1, numeric code 12345678 and check digit 1. The
    // getters below are checked against these parts.
    const std::string key = "35240311222333000181550010000012341123456781";
    EXPECT_TRUE(ValidateAccessKey(key));
    EXPECT_TRUE(ValidateAccessKey("NFe" + key));
    // The first 43 digits are unchanged and the final 1 becomes 2, so the check digit alone causes
    // the refusal.
    EXPECT_FALSE(ValidateAccessKey(key.substr(0, 43) + "2"));
    // the parts read alike from the key as written and from its digits
    // among other characters (its Id, groups of four as printed)
    std::string grouped;
    // Eleven groups of four with a blank between them. The test on i keeps a blank from being put
    // in front of the first group.
    for (size_t i = 0; i < key.size(); i += 4)
        grouped += (i ? " " : "") + key.substr(i, 4);
    for (const std::string& spelling : {key, "NFe" + key, grouped}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(GetModelFromKey(spelling), "55");
        EXPECT_EQ(GetUFCodeFromKey(spelling), 35);
        EXPECT_EQ(GetIssuerIdFromKey(spelling), "11222333000181");
        EXPECT_EQ(GetSeriesFromKey(spelling), 1);
        EXPECT_EQ(GetNumericCodeFromKey(spelling), 12345678);
        EXPECT_EQ(GetEmissionTypeFromKey(spelling), 1);
        EXPECT_EQ(GetCheckDigitFromKey(spelling), 1);
    }
    // A text too short for the part is handled in two ways: the check digit getter throws, while
    // the numeric code getter on the next line returns 0. A caller must be ready for both.
    EXPECT_THROW(GetCheckDigitFromKey("abc"), std::invalid_argument);
    EXPECT_EQ(GetNumericCodeFromKey("3524"), 0);   // too short to hold one
    // Series 920 to 969: positions 10-20 must hold a valid CPF.
    int numeric = 87654321;
    const std::string cpfKey = FscDFeUtil::GenerateAccessKey(35, "52998224725", 920, DateTime(2024, 3, 1), 5, 1, numeric, 55);
    // The issuer part starts after the two state digits and the four of year and month. An
    // 11-digit CPF is filled up to 14 with three zeros on the left.
    EXPECT_EQ(cpfKey.substr(6, 14), "00052998224725");
    EXPECT_TRUE(ValidateAccessKey(cpfKey));
    // The variable is set again because the generator can write to it, so that both keys start
    // from the same numeric code.
    numeric = 87654321;
    // The last CPF digit is 6 instead of 5. The key's own check digit is computed over that wrong
    // CPF and is therefore right, so the refusal comes from the CPF check that applies to this
    // series range.
    const std::string badCpf = FscDFeUtil::GenerateAccessKey(35, "52998224726", 920, DateTime(2024, 3, 1), 5, 1, numeric, 55);
    EXPECT_FALSE(ValidateAccessKey(badCpf));
}

TEST(AccessKey, GeneratedKeyAndNumericCode)
{
    int numeric = 12345678;
    // The marks in the issuer number are dropped and the time of day leaves no trace in the key.
    // The day does not appear either: 15 March 2024 contributes 2403.
    EXPECT_EQ(FscDFeUtil::GenerateAccessKey(35, "11.222.333/0001-81", 1, DateTime(2024, 3, 15, 10, 30), 1234, 1,
                                            numeric, 55),
              "35240311222333000181550010000012341123456781");
    // each part at its place and size: the issuer's digits padded or cut to
    // 14, a number too long for its part keeps its last digits, a negative
    // one its sign (and the key no check digit)
    struct Case {
        int cUF;
        const char* issuer;
        int serie;
        DateTime emission;
        int nNF, tpEmis, code, model;
        const char* key;
    };
    // Worked examples: number 1234567890 keeps its last nine digits, 234567890, and code 123456789
    // becomes 23456789. State 135 becomes 35, series 1000 becomes 000, emission type 10 becomes 0
    // and model 100 becomes 00. Month 13 goes in as it stands. In the negative case series -1
    // gives 0-1 and number -7 gives 0000000-7, while code -5 leaves eight zeros, followed by a
    // final 0.
    const Case cases[] = {
        {35, "123", 1, DateTime(2024, 3, 15), 1, 1, 12345678, 65, "35240300000000000123650010000000011123456784"},
        {35, "1122233300018199", 1, DateTime(2024, 3, 15), 1, 1, 12345678, 65,
         "35240311222333000181650010000000011123456788"},
        {35, "", 999, DateTime(2031, 12, 1), 999999999, 9, 1, 55, "35311200000000000000559999999999999000000019"},
        {35, "11222333000181", 1, DateTime(2024, 3, 15), 1234567890, 1, 123456789, 65,
         "35240311222333000181650012345678901234567895"},
        {-3, "11222333000181", -1, DateTime(2024, 3, 15), -7, 1, -5, 65, "-3240311222333000181650-10000000-71000000000"},
        {135, "52998224725", 1000, DateTime(2124, 13, 15), 12, 10, 87654321, 100,
         "35241300052998224725000000000000120876543210"},
    };
    for (const Case& c : cases) {
        // The cases are const and the generator needs a variable it can write to, so each round
        // works on its own copy.
        int code = c.code;
        EXPECT_EQ(FscDFeUtil::GenerateAccessKey(c.cUF, c.issuer, c.serie, c.emission, c.nNF, c.tpEmis, code, c.model),
                  c.key)
            << c.issuer << " " << c.nNF;
    }
    // The numeric code goes in as 0 with otherwise fixed input. After each call the variable must
    // hold an acceptable code, and the same one must stand in the key.
    for (int i = 0; i < 200; ++i) {
        int code = 0;
        const std::string k = FscDFeUtil::GenerateAccessKey(35, "11222333000181", 1, DateTime(2024, 3, 15), 23456789, 1,
                                                            code, 55);
        EXPECT_TRUE(IsAcceptableNumericCode(code, 23456789));
        EXPECT_EQ(GetNumericCodeFromKey(k), code);
        EXPECT_TRUE(ValidateAccessKey(k));
    }
    // Refused although it differs from document number 1; written with eight digits it is the run
    // 01234567. The next two lines show the other rule: a code equal to the document number is
    // refused, and the same code with another number is accepted.
    EXPECT_FALSE(IsAcceptableNumericCode(1234567, 1));
    EXPECT_FALSE(IsAcceptableNumericCode(55, 55));
    EXPECT_TRUE(IsAcceptableNumericCode(55, 56));
}

TEST(LayoutCodes, MunicipalityCountryServiceSuframa)
{
    // The seventh digit checks the first six. For 355030 the weights 1,2,1,2,1,2 give 3, 10, 5, 0,
    // 3, 0; adding the digits of each product makes 12, and 8 is missing to 20. That is why
    // 3550309 fails below.
    EXPECT_TRUE(IsValidMunicipalCode(3550308));
    // By the same sum 220191 would end in 1, since 2+4+0+2+9+2 is 19. So 2201919 is accepted as an
    // exception to the rule, as is 9999999 below, whose first six digits would call for a 6.
    EXPECT_TRUE(IsValidMunicipalCode(2201919));
    EXPECT_FALSE(IsValidMunicipalCode(2201910));
    EXPECT_TRUE(IsValidMunicipalCode(9999999));
    EXPECT_FALSE(IsValidMunicipalCode(3550309));
    EXPECT_FALSE(IsValidMunicipalCode(0));
    // The answer is 1 or -1 rather than a bool. Both are nonzero, so using the result directly as
    // a condition would accept unknown codes as well.
    EXPECT_EQ(CheckCountryCode(1058), 1);
    EXPECT_EQ(CheckCountryCode(2496), 1);
    EXPECT_EQ(CheckCountryCode(249), -1);
    EXPECT_EQ(CheckCountryCode(9999), -1);
    // Items are passed as numbers without the dot, so 1401 stands for 14.01 and 101 for 1.01. 714
    // and 1707 have the same shape and are still refused, so the shape alone is not enough.
    EXPECT_TRUE(IsValidServiceItem(1401));
    EXPECT_TRUE(IsValidServiceItem(101));
    EXPECT_FALSE(IsValidServiceItem(714));
    EXPECT_FALSE(IsValidServiceItem(1707));
    // Four characters, year then month: 2413 fails on month 13 and 240 on its length.
    EXPECT_TRUE(IsValidYearMonth("2403"));
    EXPECT_FALSE(IsValidYearMonth("2413"));
    EXPECT_FALSE(IsValidYearMonth("240"));
    // Whether a model may be referenced depends on the layout version too: model 2 is accepted
    // under 4.0 and refused under 3.1.
    EXPECT_TRUE(IsValidReferencedModel(2, 4.0));
    EXPECT_FALSE(IsValidReferencedModel(2, 3.1));
    // The last digit is a modulo 11 check. Weights 9 down to 2 over 20040002 give 18+24+4 = 46,
    // the remainder is 2, and 11 - 2 = 9.
    EXPECT_TRUE(IsValidSUFRAMA("200400029"));
    EXPECT_FALSE(IsValidSUFRAMA("200400028"));
}

TEST(LayoutCodes, DocumentNumbers)
{
    EXPECT_TRUE(IsValidCNPJ("11.222.333/0001-81"));
    EXPECT_FALSE(IsValidCNPJ("11222333000182"));
    // Fourteen zeros satisfy the check digit arithmetic, because a sum of 0 gives the digit 0, so
    // this number has to be refused by a separate rule.
    EXPECT_FALSE(IsValidCNPJ("00000000000000"));
    EXPECT_TRUE(IsValidCPF("529.982.247-25"));
    // The same holds here. The first weighted sum of the repeated ones is 54 and the second is 65;
    // both leave remainder 10 and so give the digit 1, which matches the number.
    EXPECT_FALSE(IsValidCPF("11111111111"));
    // The result is an error message, and an empty text means valid. Here the digits weighted
    // 1,3,1,3 and so on sum to 73, so 7 completes 80 and matches the last digit.
    EXPECT_EQ(ValidateGTIN("7891000315507"), "");
    EXPECT_EQ(ValidateGTIN("96385074"), "");
    EXPECT_NE(ValidateGTIN("96385075"), "");
    EXPECT_NE(ValidateGTIN("123"), "");
    // The text used for goods without a number gets a message like any other non-number, so a
    // caller that permits it must test for it beforehand.
    EXPECT_NE(ValidateGTIN("SEM GTIN"), "");
}

// The answers kept for the last numbers asked about are those of the
// numbers themselves: more numbers than are kept, asked about again in
// another order and written another way.
TEST(LayoutCodes, CnpjAnswersStayThoseOfTheirNumbers)
{
    // Near misses are included on purpose: the last number appears with 14 digits and also with
    // one digit fewer and one more, so an answer kept for one length must not be given to another.
    const std::vector<std::pair<std::string, bool>> numbers = {
        {"11222333000181", true},  {"11222333000182", false}, {"12345678000195", true},
        {"98765432000198", true},  {"98765432000189", false}, {"00000001000136", true},
        {"00000000000000", false}, {"45032999000199", true},  {"4503299900019", false},
        {"", false},               {"450329990001990", false},
    };
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The step is 1, 2 and 3 in the three rounds, and the second round starts 1, 3, 5, 7,
            // 9, 0. With 11 entries each round still visits all of them; a list length divisible
            // by 2 or 3 would make a round skip some.
            const auto& [number, valid] = numbers[(i * (round + 1) + round) % numbers.size()];
            EXPECT_EQ(IsValidCNPJ(number), valid) << number << ", round " << round;
            // the same digits with the marks of a written CNPJ
            if (number.size() == 14) {
                // This is done just for texts of 14 characters, as cutting at position 12 would
                // throw for the empty one. The marked spelling is asked right after the plain one
                // and must get the same answer.
                const std::string marked = number.substr(0, 2) + "." + number.substr(2, 3) + "." + number.substr(5, 3)
                    + "/" + number.substr(8, 4) + "-" + number.substr(12);
                EXPECT_EQ(IsValidCNPJ(marked), valid) << marked;
            }
        }
}

TEST(LayoutCodes, StateRegistrations)
{
    struct Case {
        const char* uf;
        const char* ie;
        bool valid;
    };
    // Some states have more than one form: SP has 12 digits or a P in front of 12 others, BA has 8
    // or 9 digits. For SP the last digit comes from the eleven before it, weighted
    // 3,2,10,9,8,7,6,5,4,3,2: 11004249011 gives 125, remainder 4, so the ending 5 is refused.
    // ISENTO passes, an empty number and an unknown state do not.
    const Case cases[] = {
        {"SP", "110.042.490.114", true},  {"SP", "110042490115", false}, {"SP", "P-01100424.3/002", true},
        {"MG", "062.307.904/0081", true}, {"MG", "0623079040082", false}, {"RJ", "99.999.99-3", true},
        {"PR", "123.45678-50", true},     {"PR", "1234567851", false},   {"RS", "224/3658792", true},
        {"SC", "251.040.852", true},      {"BA", "123456-63", true},     {"BA", "1000003-06", true},
        {"GO", "10.987.654-7", true},     {"DF", "07300001001-09", true}, {"PE", "0321418-40", true},
        {"CE", "06000001-5", true},       {"ES", "99999999-0", true},    {"AC", "01.004.823/001-12", true},
        {"AM", "99.999.999-0", true},     {"RO", "0000000062521-3", true}, {"RR", "24006628-1", true},
        {"TO", "29010227836", true},      {"MT", "0013000001-9", true},  {"MS", "28.312.357-5", true},
        {"RN", "20.040.040-1", true},     {"PA", "15-999999-5", true},   {"AL", "240000048", true},
        {"AP", "030123459", true},        {"MA", "120000385", true},     {"PB", "06000001-5", true},
        {"PI", "012345679", true},        {"SE", "27123456-3", true},    {"SP", "ISENTO", true},
        {"SP", "", false},                {"XX", "123", false},
    };
    // The function takes the number first and the state second, the reverse of the order in the
    // struct. Both are plain texts, so the compiler would not notice a swap.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidIE(c.ie, c.uf), c.valid) << c.uf << " " << c.ie;
}

TEST(Text, CleaningAndEntities)
{
    // Several steps act together: accents go, runs of blanks shrink to one, the ends are trimmed
    // and the ampersand is escaped. The pair of carriage return and line feed gives one semicolon,
    // not two.
    EXPECT_EQ(CleanXmlText(true, "  Ação  &  Cia\r\nLinha\rdois ", true, true, ";"), "Acao &amp; Cia;Linha;dois");
    EXPECT_EQ(CleanXmlText(false, "a  b", false, false, ";"), "a  b");
    // The euro sign has no plain letter to turn into, so it is dropped without a substitute.
    EXPECT_EQ(CleanXmlText(true, "Çé€", true, false, ";"), "Ce");
    // Decoding is done once: the doubly escaped ampersand comes out as an entity, not as a bare
    // character. A reference with invalid hex digits loses its frame and leaves ZZ in the text.
    EXPECT_EQ(DecodeXmlEntities(" &lt;a&gt; &amp;amp; &quot;&#39; &#x41;&#xE9; &#xZZ; "), "<a> &amp; \"' Aé ZZ");
    // Padding to three digits applies when the trimmed text is a pure number and the flag is set;
    // 7A and S/N come back unchanged.
    EXPECT_EQ(AdjustAddressNumber(true, " 7 "), "007");
    EXPECT_EQ(AdjustAddressNumber(true, "42"), "042");
    EXPECT_EQ(AdjustAddressNumber(true, "7A"), "7A");
    EXPECT_EQ(AdjustAddressNumber(true, "S/N"), "S/N");
    EXPECT_EQ(AdjustAddressNumber(false, "7"), "7");
    // A number wider than the field loses its leading digits instead of widening the text, and
    // width 0 gives an empty text. Callers that must not lose digits have to check the range
    // first.
    EXPECT_EQ(FormatIntZeroPadded(123456, 3), "456");
    EXPECT_EQ(FormatIntZeroPadded(5, 3), "005");
    EXPECT_EQ(FormatIntZeroPadded(12345678, 8), "12345678");
    EXPECT_EQ(FormatIntZeroPadded(0, 0), "");
    EXPECT_EQ(FormatDateTimeXml(DateTime(999, 12, 31, 23, 59, 58)), "0999-12-31T23:59:58");
    EXPECT_EQ(FormatDateTimeXml(DateTime(2024, 1, 2, 3, 4, 5)), "2024-01-02T03:04:05");
    // The tag matches the entry Reference URI although its value follows. A closing tag is a
    // separate entry with its slash, as the next two checks show.
    EXPECT_TRUE(TagInList("Reference URI=\"#x\"", "|Reference URI|SignatureMethod|"));
    EXPECT_FALSE(TagInList("/Reference", "|Reference URI|"));
    EXPECT_TRUE(TagInList("/Reference", "|/Reference|"));
    EXPECT_EQ(ChooseVariant(true, 1, 2), 1);
}

TEST(TimeZone, OffsetsByStateWithTheCurrentRule)
{
    TimeZoneGuard guard;
    // In this mode the offset follows from the state and the date. The guard already holds the
    // former mode at this point.
    GetTimeZoneConf().SetModoDeteccao(tzPCN);
    struct Case {
        const char* uf;
        DateTime when;
        const char* offset;
    };
    // Both ends of summer time are covered to the minute. It holds from 4 November 2018 at 00:00,
    // and at 00:00 on 17 February 2019 it still holds, but at 00:01 it does not. States such as
    // AM, AC and BA keep their offset throughout. The code 91 counts as DF, while an empty or
    // unknown state gets -03:00 without summer time.
    const Case cases[] = {
        // Summer time while it existed.
        {"SP", DateTime(2018, 1, 15, 12), "-02:00"},
        {"SP", DateTime(2018, 3, 15, 12), "-03:00"},
        {"MT", DateTime(2018, 1, 15, 12), "-03:00"},
        {"MT", DateTime(2018, 6, 15, 12), "-04:00"},
        {"SP", DateTime(2018, 11, 10, 12), "-02:00"},
        {"SP", DateTime(2019, 2, 10, 12), "-02:00"},
        {"SP", DateTime(2019, 2, 18, 12), "-03:00"},
        // Abolished since 2019: no summer time from November 2019 on.
        {"SP", DateTime(2019, 11, 10, 12), "-03:00"},
        {"SP", DateTime(2020, 1, 15, 12), "-03:00"},
        {"RS", DateTime(2024, 12, 20, 12), "-03:00"},
        {"MS", DateTime(2025, 1, 10, 12), "-04:00"},
        {"DF", DateTime(2030, 1, 10, 12), "-03:00"},
        {"AM", DateTime(2018, 1, 15, 12), "-04:00"},
        {"AC", DateTime(2024, 1, 15, 12), "-05:00"},
        {"BA", DateTime(2018, 1, 15, 12), "-03:00"},
        {"", DateTime(2024, 1, 15, 12), "-03:00"},
        {"91", DateTime(2018, 1, 15, 12), "-02:00"},
        {"ZZ", DateTime(2018, 1, 15, 12), "-03:00"},
        // The days it started and ended, in any case of letters and blanks.
        {"sp", DateTime(2018, 11, 4), "-02:00"},
        {"Sp", DateTime(2018, 11, 3, 23, 59), "-03:00"},
        {" SP ", DateTime(2018, 11, 4), "-02:00"},
        {"ms", DateTime(2017, 10, 15), "-03:00"},
        {"MS", DateTime(2017, 10, 14, 23, 59), "-04:00"},
        {"rj", DateTime(2019, 2, 17), "-02:00"},
        {"RJ", DateTime(2019, 2, 17, 0, 1), "-03:00"},
        {"go", DateTime(2012, 2, 19, 12), "-02:00"},
        {"GO", DateTime(2012, 2, 26, 12), "-03:00"},
        {"am", DateTime(2018, 11, 4), "-04:00"},
        {"ac", DateTime(2018, 11, 4), "-05:00"},
        {"ba", DateTime(2018, 11, 4), "-03:00"},
        {"zz", DateTime(2018, 11, 4), "-03:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUTCOffsetForUF(c.uf, c.when), c.offset) << c.uf << " " << FormatDateTimeXml(c.when);
    EXPECT_FALSE(IsSummerTime("SP", DateTime(2019, 12, 1)));
    // The zero date stands for a year in which no summer time begins, so callers must test for it
    // before comparing dates.
    EXPECT_EQ(SummerTimeStart(2019), DateTime::zero());
    // The rule changed between these years: 2018 starts on the first Sunday of November, 2017 on
    // the third Sunday of October.
    EXPECT_EQ(SummerTimeStart(2018), DateTime(2018, 11, 4));
    EXPECT_EQ(SummerTimeStart(2017), DateTime(2017, 10, 15));
}

TEST(TimeZone, CalendarHelpers)
{
    EXPECT_EQ(EasterSunday(2024), DateTime(2024, 3, 31));
    EXPECT_EQ(EasterSunday(2012), DateTime(2012, 4, 8));
    // Carnival Tuesday is 47 days before Easter: from 8 April 2012 back across the 29 days of
    // February to the 21st.
    EXPECT_EQ(CarnivalTuesday(2012), DateTime(2012, 2, 21));
    // The 2011/2012 summer time: third Sunday of February 2012 is Carnival
    // Sunday, so it ends a week later.
    EXPECT_EQ(SummerTimeEnd(2012), DateTime(2012, 2, 26));
    // In 2019 Carnival falls in March, so the third Sunday of February stands without the extra
    // week.
    EXPECT_EQ(SummerTimeEnd(2019), DateTime(2019, 2, 17));
    // The month begins on a Sunday, so the first day itself must be returned and not the 8th.
    EXPECT_EQ(FirstSundayOfMonth(2024, 9), DateTime(2024, 9, 1));
    EXPECT_EQ(ThirdSundayOfMonth(2017, 10), DateTime(2017, 10, 15));
}

TEST(TimeZone, ManualSettingChecks)
{
    TimeZoneGuard guard;
    TTimeZoneConf& tz = GetTimeZoneConf();
    tz.SetModoDeteccao(tzSistema);
    // Outside manual mode the text is ignored without an error, and the stored value stays empty.
    tz.SetTimeZoneStr("-03:00");
    EXPECT_EQ(tz.TimeZoneStr(), "");
    // Entering manual mode fills the value with the system's offset, so it is usable before a text
    // is set. The mode must therefore be set first and the text second.
    tz.SetModoDeteccao(tzManual);
    EXPECT_EQ(tz.TimeZoneStr(), GetSystemUTCOffset());
    tz.SetTimeZoneStr("+05:30");
    EXPECT_EQ(tz.TimeZoneStr(), "+05:30");
    // A manual offset overrides the state: SP would otherwise give -03:00 on this date.
    EXPECT_EQ(GetUTCOffsetForUF("SP", DateTime(2024, 1, 1)), "+05:30");
    // Each text breaks one rule: length, sign, colon, hour range, minute range. The message is
    // compared word for word, so changing its wording in the program means changing it here.
    const std::pair<const char*, const char*> bad[] = {
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03.00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const auto& [text, msg] : bad) {
        try {
            tz.SetTimeZoneStr(text);
            ADD_FAILURE() << text;
        } catch (const dfe::EFscDFeException& e) {
            EXPECT_STREQ(e.what(), msg);
        }
        // A refused text must leave the previous value in place, so the check happens before
        // anything is stored.
        EXPECT_EQ(tz.TimeZoneStr(), "+05:30");
    }
    // Leaving manual mode clears the stored offset, so an old value cannot come back into use.
    tz.SetModoDeteccao(tzPCN);
    EXPECT_EQ(tz.TimeZoneStr(), "");
    const std::string sys = GetSystemUTCOffset();
    EXPECT_EQ(sys.size(), 6u);
    EXPECT_TRUE(sys[0] == '+' || sys[0] == '-');
}

TEST(DFeUtil, DocumentNumberChecks)
{
    // The number checks compare the year inside a number with the current one. Fixing it at 2024
    // keeps the results the same whatever the day of the run.
    FscDFeUtil::SetCurrentYearForTests(2024);
    EXPECT_TRUE(FscDFeUtil::IsValidImportDocument("240000000001"));
    // The number differs from the accepted one in its first two digits, 20 instead of 24, which
    // puts its year too far from 2024.
    EXPECT_FALSE(FscDFeUtil::IsValidImportDocument("200000000001"));
    const std::string base = "2240000001";
    // The check digit is computed here with the program's own function, so this tests the shape
    // and the year and not the digit arithmetic itself.
    const std::string withDv = base + std::to_string(FscDFeUtil::Modulo11(base));
    EXPECT_TRUE(FscDFeUtil::IsValidImportDocumentDV(withDv));
    EXPECT_FALSE(FscDFeUtil::IsValidImportDocumentDV("3" + withDv.substr(1)));
    EXPECT_TRUE(FscDFeUtil::IsValidRENumber("240000000001"));
    // The year is fine, but a sequence made of zeros is refused.
    EXPECT_FALSE(FscDFeUtil::IsValidRENumber("240000000000"));
    const std::string draw8 = "24123456";
    const std::string draw = draw8 + std::to_string(FscDFeUtil::Modulo11(draw8));
    EXPECT_TRUE(FscDFeUtil::IsValidDrawback(draw));
    // The same number is accepted with a two-digit and with a four-digit year. The check digit is
    // the one computed for the short form.
    EXPECT_TRUE(FscDFeUtil::IsValidDrawback("20" + draw));
    // The check digit added below is right, so the refusal is due to the year 27, three years
    // after the fixed 2024.
    const std::string far8 = "27123456";
    EXPECT_FALSE(FscDFeUtil::IsValidDrawback(far8 + std::to_string(FscDFeUtil::Modulo11(far8))));
    std::string recopi = "123456789012345678";
    recopi += std::to_string(FscDFeUtil::Modulo11(recopi, 1, 18));
    // The second check digit covers 19 digits, the first check digit included, so the two must be
    // appended in this order.
    recopi += std::to_string(FscDFeUtil::Modulo11(recopi, 1, 19));
    EXPECT_TRUE(FscDFeUtil::IsValidRECOPI(recopi));
    // Adding one modulo 10 turns a 9 into a 0, so the altered character stays a digit and the test
    // fails on the check digit, not on the format.
    EXPECT_FALSE(FscDFeUtil::IsValidRECOPI(recopi.substr(0, 19) + char('0' + (recopi[19] - '0' + 1) % 10)));
    EXPECT_TRUE(FscDFeUtil::IsValidNVE("AB1234"));
    EXPECT_FALSE(FscDFeUtil::IsValidNVE("A12345"));
    // The year is held outside this test, so it is set back for the tests that run later in the
    // same process.
    FscDFeUtil::SetCurrentYearForTests(0);
}

TEST(DFeUtil, SignatureTemplateUriAndSigned)
{
    // An empty identifier gives an empty URI, which in XML signatures means the whole document. A
    // non-empty one is written with a leading # as below.
    const std::string t = FscDFeUtil::MakeSignatureTemplate("", true, "", FscDFeUtil::dgstSHA1);
    EXPECT_NE(t.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_NE(t.find("xmldsig#rsa-sha1\" />"), std::string::npos);
    EXPECT_NE(t.find("<X509Data><X509Certificate></X509Certificate></X509Data>"), std::string::npos);
    // MD5 gets the SHA-1 identifiers instead of an error.
    EXPECT_NE(FscDFeUtil::MakeSignatureTemplate("x", false, "", FscDFeUtil::dgstMD5).find("xmldsig#sha1"),
              std::string::npos);
    // The attribute text is inserted right after the namespace as it stands, so the caller must
    // supply the leading blank.
    const std::string sha256 = FscDFeUtil::MakeSignatureTemplate("NFe1", false, " Id=\"s\"", FscDFeUtil::dgstSHA256);
    EXPECT_NE(sha256.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"s\">"), std::string::npos);
    EXPECT_NE(sha256.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(sha256.find("xmlenc#sha256"), std::string::npos);
    EXPECT_NE(sha256.find("URI=\"#NFe1\""), std::string::npos);
    EXPECT_EQ(sha256.find("X509Data"), std::string::npos);
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(t));

    EXPECT_EQ(FscDFeUtil::ExtractURI("<NFe><infNFe versao=\"4.00\" Id=\"NFe123\">", "infNFe"), "NFe123");
    EXPECT_EQ(FscDFeUtil::ExtractURI("<NFe><infNFe versao=\"4.00\">", "infNFe"), "");
    // A missing Id gives an empty text, but one whose quote is not closed throws, so broken XML is
    // not mistaken for an element without an Id.
    EXPECT_THROW(FscDFeUtil::ExtractURI("<a Id=\"abc", "a"), dfe::EFscDFeException);
    EXPECT_TRUE(FscDFeUtil::XmlIsSigned("<NFe><Signature xmlns=\"\"/></NFe>"));
    EXPECT_FALSE(FscDFeUtil::XmlIsSigned("<NFe/>"));
    // A SHA-1 hash has 20 bytes, and base64 turns those into 28 characters.
    EXPECT_EQ(FscDFeUtil::CalcHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697").size(),
              28u);
}

// The empty signature, element by element in the order of the signature
// schema the layout ships (SignedInfo, Reference, Transforms, KeyInfo); the
// SHA-1 identifiers are the values that schema fixes.
TEST(DFeUtil, SignatureTemplateHoldsTheSchemasElementsInOrder)
{
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    // Builds the whole expected block so that it is compared character by character, including the
    // blank before each closing slash. The URI is inserted as given, so the caller adds the #.
    const auto expected = [&](const std::string& uri, const std::string& sig, const std::string& dig, bool cert) {
        return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"ass1\"><SignedInfo>"
               "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />"
               "<SignatureMethod Algorithm=\"" + sig + "\" />"
               "<Reference URI=\"" + uri + "\"><Transforms>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
               "<Transform Algorithm=\"" + c14n + "\" /></Transforms>"
               "<DigestMethod Algorithm=\"" + dig + "\" />"
               "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>"
               + std::string(cert ? "<X509Data><X509Certificate></X509Certificate></X509Data>" : "")
               + "</KeyInfo></Signature>";
    };
    struct Case {
        FscDFeUtil::TSSLDgst digest;
        const char* signature;
        const char* digestMethod;
    };
    const Case cases[] = {
        {FscDFeUtil::dgstSHA1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
        {FscDFeUtil::dgstMD5, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
        {FscDFeUtil::dgstSHA256, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"},
        {FscDFeUtil::dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512"},
    };
    for (const Case& c : cases)
        for (bool cert : {true, false}) {
            // The trace names the algorithm and the certificate setting, since the compared texts
            // are long and differ in few places.
            SCOPED_TRACE(std::string(c.signature) + (cert ? " with certificate" : ""));
            EXPECT_EQ(FscDFeUtil::MakeSignatureTemplate("NFe35", cert, " Id=\"ass1\"", c.digest),
                      expected("#NFe35", c.signature, c.digestMethod, cert));
        }
    EXPECT_EQ(FscDFeUtil::MakeSignatureTemplate("", true, " Id=\"ass1\"", FscDFeUtil::dgstSHA1),
              expected("", cases[0].signature, cases[0].digestMethod, true));
}

TEST(DFeUtil, MunicipalityFiles)
{
    const auto dir = std::filesystem::temp_directory_path() / ("dfe_mun_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file is chosen by state code, 35 for SP, and each line holds a code, a blank and a name.
    // The line ends with a carriage return too, which must not become part of the name returned
    // below.
    std::ofstream(dir / "MunIBGE-UF35.txt") << "3550308 São Paulo\r\n3509502 Campinas\r\n";
    EXPECT_EQ(FscDFeUtil::GetMunicipalityName("SP", 3509502, dir.string()), "Campinas");
    // The name is found without its accent and in lower case, so both sides are brought to a
    // common form before comparing.
    EXPECT_EQ(FscDFeUtil::GetMunicipalityCode("sao paulo", "SP", dir.string()), 3550308);
    EXPECT_EQ(FscDFeUtil::GetMunicipalityCode("Recife", "SP", dir.string()), 0);
    // There is no file for RJ in the folder, and that gives an empty name instead of an exception.
    EXPECT_EQ(FscDFeUtil::GetMunicipalityName("RJ", 3304557, dir.string()), "");
    std::filesystem::remove_all(dir);
}

TEST(SignatureBlock, EmptyValuesAndAssign)
{
    fscDFe::TSignature s;
    s.URI = "#NFe1";
    // Empty values are no error here: the elements are written without content, so the block can
    // be filled in later.
    EXPECT_TRUE(s.GerarXml());
    const std::string& x = s.Gerador.ArquivoFormatoXML();
    EXPECT_NE(x.find("<DigestValue></DigestValue>"), std::string::npos);
    EXPECT_NE(x.find("<SignatureValue></SignatureValue>"), std::string::npos);
    EXPECT_NE(x.find("<X509Certificate></X509Certificate>"), std::string::npos);
    EXPECT_NE(x.find("<Reference URI=\"#NFe1\">"), std::string::npos);
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(x));
    fscDFe::TSignature copy;
    s.DigestValue = "d";
    copy.Assign(s);
    EXPECT_EQ(copy.DigestValue, "d");
    EXPECT_EQ(copy.URI, "#NFe1");

    fscDFe::TSignature big;
    // A digest value of 1000 characters makes the generation report failure in its return value
    // instead of passing unnoticed.
    big.DigestValue = std::string(1000, 'A');
    EXPECT_FALSE(big.GerarXml());

    fscDFe::TSignature indented;
    indented.Gerador.Opcoes.IdentarXML = true;
    indented.GerarXml();
    // The nesting level must be back at 0 when generation ends, or the next block written by the
    // same generator would start indented.
    EXPECT_EQ(indented.Gerador.Opcoes.NestingLevel, 0);
    EXPECT_NE(indented.Gerador.ArquivoFormatoXML().find("\r\n   <SignedInfo>"), std::string::npos);
}

TEST(ProtocolWrapper, FromTextsFilesAndFields)
{
    TimeZoneGuard guard;
    GetTimeZoneConf().SetModoDeteccao(tzPCN);
    // The text starts with an XML declaration. It must be gone once the NFe is placed inside the
    // wrapper, because a declaration in the middle of a document is not well formed; the check for
    // the two tags side by side covers this.
    const std::string nfe = "<?xml version=\"1.0\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
                            "Id=\"NFe35240311222333000181550010000012341123456781\"/></NFe>";
    const std::string nfePath = tempFile("nfe.xml", nfe);

    fscDFe::TProcNFe p;
    p.Versao = "4.00";
    p.XmlNFe = nfe;
    p.XmlProt = "<protNFe versao=\"4.00\"/>";
    EXPECT_TRUE(p.GerarXml());
    EXPECT_NE(p.Gerador.ArquivoFormatoXML().find("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns"),
              std::string::npos);
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(p.Gerador.ArquivoFormatoXML()));

    // The second way in: no protocol text is given, so it is built from the fields. The access key
    // is not set and must come from the Id in the file without its NFe prefix.
    fscDFe::TProcNFe f;
    f.NFeFilePath = nfePath;
    f.Versao = "4.00";
    f.verAplic = "SP_NFE_PL009";
    // The number already carries the ID prefix, which must not be doubled in the attribute.
    // Further down the plain 135 gets the prefix added.
    f.nProt = "ID135240000000001";
    f.tpAmb = fscConversao::taHomologacao;
    // No offset is set on this time, so the one of the issuing state applies: the key begins with
    // 35, SP, which gives -03:00 in March 2024.
    f.dhRecbto = DateTime(2024, 3, 15, 10, 31, 2);
    f.cStat = 100;
    // The ampersand and the angle brackets must be escaped on the way out, or the check for
    // well-formed XML below would fail.
    f.xMotivo = "Autorizado o uso da NF-e & <ok>";
    EXPECT_TRUE(f.GerarXml()) << f.Gerador.AlertText();
    EXPECT_EQ(f.chNFe, "35240311222333000181550010000012341123456781");
    EXPECT_NE(f.XmlProt.find("<infProt Id=\"ID135240000000001\">"), std::string::npos);
    EXPECT_NE(f.XmlProt.find("<dhRecbto>2024-03-15T10:31:02-03:00</dhRecbto>"), std::string::npos);
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(f.Gerador.ArquivoFormatoXML()));
    // A time read from the reply keeps the offset it came with.
    fscDFe::TProcNFe amazon;
    amazon.NFeFilePath = nfePath;
    amazon.Versao = "4.00";
    amazon.verAplic = "SP_NFE_PL009";
    amazon.nProt = "135240000000001";
    amazon.dhRecbto = DateTime(2024, 3, 15, 9, 31, 2);
    // The offset is counted in minutes, so -240 is written as -04:00 although the state in the key
    // would give -03:00.
    amazon.dhRecbto.utcOffset = -240;
    EXPECT_TRUE(amazon.GerarXml()) << amazon.Gerador.AlertText();
    EXPECT_NE(amazon.XmlProt.find("<dhRecbto>2024-03-15T09:31:02-04:00</dhRecbto>"), std::string::npos)
        << amazon.XmlProt;

    fscDFe::TProcNFe old;
    old.NFeFilePath = nfePath;
    // Under version 2.00 the time is written without an offset, even though the time-zone mode is
    // the same as above.
    old.Versao = "2.00";
    old.nProt = "135";
    old.dhRecbto = DateTime(2024, 3, 15, 10, 31, 2);
    EXPECT_TRUE(old.GerarXml());
    EXPECT_NE(old.XmlProt.find("<dhRecbto>2024-03-15T10:31:02</dhRecbto>"), std::string::npos);
    EXPECT_NE(old.XmlProt.find("Id=\"ID135\""), std::string::npos);

    // The reply holds two protocols, the authorization numbered 1 and the cancellation numbered 2.
    // With status 101 the wrapper takes number and time from the cancellation.
    const std::string situation = tempFile(
        "sit.xml", "<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>Cancelado</xMotivo>"
                   "<chNFe>35240311222333000181550010000012341123456781</chNFe>"
                   "<infProt><nProt>1</nProt><dhRecbto>2024-01-01T00:00:00-03:00</dhRecbto></infProt>"
                   "<infCanc><nProt>2</nProt><dhRecbto>2024-02-02T00:00:00-03:00</dhRecbto></infCanc></retConsSitNFe>");
    fscDFe::TProcNFe s;
    s.NFeFilePath = nfePath;
    s.SituationReplyFilePath = situation;
    s.Versao = "4.00";
    EXPECT_TRUE(s.GerarXml()) << s.Gerador.AlertText();
    EXPECT_NE(s.XmlProt.find("<nProt>2</nProt>"), std::string::npos);
    EXPECT_NE(s.XmlProt.find("<dhRecbto>2024-02-02T00:00:00-03:00</dhRecbto>"), std::string::npos);

    // The first protocol belongs to another key and has an empty number. The right one must be
    // picked by the key of the NFe, not by its position.
    const std::string receipt = tempFile(
        "rec.xml", "<retConsReciNFe><protNFe versao=\"4.00\"><infProt><chNFe>999</chNFe><nProt></nProt></infProt></protNFe>"
                   "<protNFe versao=\"4.00\"><infProt><chNFe>35240311222333000181550010000012341123456781</chNFe>"
                   "<nProt>135</nProt></infProt></protNFe></retConsReciNFe>");
    fscDFe::TProcNFe r;
    r.NFeFilePath = nfePath;
    r.ReceiptReplyFilePath = receipt;
    r.Versao = "4.00";
    EXPECT_TRUE(r.GerarXml()) << r.Gerador.AlertText();
    EXPECT_EQ(r.nProt, "135");
    // The protocol from the reply must stand directly before the closing tag of the wrapper, with
    // nothing between them.
    EXPECT_NE(r.Gerador.ArquivoFormatoXML().find("<nProt>135</nProt></infProt></protNFe></nfeProc>"), std::string::npos);

    fscDFe::TProcNFe missing;
    missing.NFeFilePath = "/nonexistent/nfe.xml";
    EXPECT_FALSE(missing.GerarXml());
    // An unreadable file is reported through the return value and the alerts, not by an exception.
    // Two alerts are the least expected, so further ones do not break the test.
    EXPECT_GE(missing.Gerador.ListaDeAlertas.size(), 2u);

    fscDFe::TProcNFe both;
    both.NFeFilePath = nfePath;
    both.ReceiptReplyFilePath = receipt;
    both.SituationReplyFilePath = situation;
    EXPECT_TRUE(both.GerarXml());
    // With both reply files set the call returns true but leaves the text empty, so true alone
    // does not prove that a document was made.
    EXPECT_EQ(both.Gerador.ArquivoFormatoXML(), "");

    for (const auto& path : {nfePath, situation, receipt})
        std::filesystem::remove(path);
}

TEST(Auxiliar, EscapingAndInvalidCharactersAroundPlainRuns)
{
    struct Case {
        std::string in, escaped, replaced;
    };
    // Some literals are split, as in the one ending in car, because a hex escape would otherwise
    // take the following c and a as further hex digits. Bad bytes are replaced one for one by
    // blanks: the two bytes of the cut-off sequence give two blanks. DEL is kept.
    const std::vector<Case> cases = {
        {"", "", ""},
        {"PRODUTO 101", "PRODUTO 101", "PRODUTO 101"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f", "a&b<c>d\"e'f"},
        {"&", "&amp;", "&"},
        {"CAF\xC3\x89 com a\xC3\xA7\xC3\xBA" "car", "CAF\xC3\x89 com a\xC3\xA7\xC3\xBA" "car", "CAF\xC3\x89 com a\xC3\xA7\xC3\xBA" "car"},
        // controls but tab and line breaks, a broken sequence, a lone continuation byte
        {"a\x01" "b\tc\r\nd\x7F", "a b\tc\r\nd\x7F", "a b\tc\r\nd\x7F"},
        {"x\xC3(y\x80z", "x (y z", "x (y z"},
        {"fim\xE2\x82", "fim  ", "fim  "},
    };
    for (const auto& c : cases) {
        // Escaping also replaces the invalid characters, so a text need not go through both
        // functions.
        EXPECT_EQ(EscapeXml(c.in), c.escaped) << c.in;
        EXPECT_EQ(ReplaceInvalidXmlChars(c.in), c.replaced) << c.in;
    }
}

TEST(Auxiliar, OnlyDigitsKeepsTheDigitsInTheirOrder)
{
    // The last case shows that digits from unrelated parts are joined without a separator, so a
    // field with mixed content gives one long number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"SEM GTIN", ""},
        {"5.102", "5102"},
        {"11.222.333/0001-81", "11222333000181"},
        {" CEP 01001-000 S\xC3\xA3o Paulo, fone (11) 3333-4444 ramal 12 ", "01001000113333444412"},
    };
    for (const auto& [in, digits] : cases)
        EXPECT_EQ(OnlyDigits(in), digits) << in;
}

TEST(Auxiliar, TrimmedViewIsTheTrimmedTextWhereItStands)
{
    // The bytes trimmed at the ends include control characters such as 0x01 and 0x1F, not just
    // blanks; blanks inside the text stay.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"   ", ""}, {"\t\r\n", ""}, {"ISENTO", "ISENTO"}, {" ISENTO\t", "ISENTO"},
        {"a  b", "a  b"}, {"\x01x\x1F", "x"}, {" S\xC3\xA3o ", "S\xC3\xA3o"},
    };
    for (const auto& [in, trimmed] : cases) {
        const std::string_view view = TrimmedView(in);
        EXPECT_EQ(view, trimmed) << in;
        EXPECT_EQ(Trim(in), trimmed) << in;
        // The view must point into the original text and not at a copy, so it is valid no longer
        // than that text. An empty view may point anywhere.
        EXPECT_TRUE(view.empty() || (view.data() >= in.data() && view.data() + view.size() <= in.data() + in.size()))
            << in;
    }
}

TEST(DFeUtil, AMunicipalityNamedWholeWinsOverOneItBegins)
{
    const auto dir = std::filesystem::temp_directory_path() / ("dfe_mun2_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The longer name comes first in the file. Without accents GUARA is the beginning of GUARACAI,
    // so a search that stopped at the first partial match would return 3517307.
    std::ofstream(dir / "MunIBGE-UF35.txt") << "3517307 Guaraçaí\r\n3517406 Guará\r\n";
    EXPECT_EQ(FscDFeUtil::GetMunicipalityCode("GUARA", "SP", dir.string()), 3517406);
    EXPECT_EQ(FscDFeUtil::GetMunicipalityCode("Guaraçaí", "SP", dir.string()), 3517307);
    // An empty name is the beginning of any name, so it has to be turned away before the search by
    // prefix.
    EXPECT_EQ(FscDFeUtil::GetMunicipalityCode("", "SP", dir.string()), 0);
    std::filesystem::remove_all(dir);
}
