/*
 * Works out the values a fiscal document carries and checks them: state codes, access keys, check
 * digits, XML text, tag lists, UTC offsets and state registrations. Most functions are pure: they
 * trim or reduce their input to digits and then walk a small table or a weighted sum. The state
 * tables feed the access key and municipal code checks, and the UTF-8 decoder feeds the accent and
 * XML text functions. The offset functions build on one another, from Easter to Carnival to the
 * summer time limits to the offset of a state. Two things outlast a call: the process-wide time
 * zone setting, whose mode has to be manual before an offset text is accepted, and a small
 * per-thread memory of CNPJ answers.
 */
#include "dfe/xml/fscAuxiliar.h"

#include "core/TaxIds.h"

#include "dfe/xml/DFeException.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace fscAuxiliar {

namespace {

// This list and kUFNames run in step: a code and its state stand at the same offset, entries being
// three characters wide. 12 and AC are both at 1, 35 and SP both at 73. Adding or moving an entry
// in one list requires the same change in the other. 90 and 91 also stand for DF, after its own
// 53.
constexpr std::string_view kUFCodes = ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.";
constexpr std::string_view kUFNames = ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.DF.DF.";
// Each state once, plus EX, which is accepted as a state here but has no entry in the two lists
// above and so no numeric code.
constexpr std::string_view kValidUFs = ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.";
// For each number under 100, the position of its entry in kUFCodes (-1: no
// state has it).
constexpr std::array<int, 100> kUFCodeEntry = [] {
    // Filled with -1 first, since a zero left by the initializer would pass for a position and
    // IsValidUFCode would accept every number from 10 to 99.
    std::array<int, 100> t{};
    for (int& v : t)
        v = -1;
    // Starts at 1 to skip the leading dot and steps over two digits and a dot at a time.
    for (size_t i = 1; i + 2 < kUFCodes.size(); i += 3) {
        const int code = (kUFCodes[i] - '0') * 10 + (kUFCodes[i + 1] - '0');
        if (t[size_t(code)] < 0)
            t[size_t(code)] = int(i);
    }
    return t;
}();

// Country codes of the Central Bank table accepted by the layout.
constexpr int kCountries[] = {
    132, 175, 230, 310, 370, 400, 418, 434, 477, 531, 590, 639, 647, 655, 698, 728, 736, 779, 809, 817,
    833, 850, 876, 884, 906, 930, 973, 981, 1015, 1058, 1082, 1112, 1155, 1198, 1279, 1376, 1414, 1457,
    1490, 1504, 1508, 1511, 1538, 1546, 1589, 1600, 1619, 1635, 1651, 1694, 1732, 1775, 1830, 1872,
    1902, 1937, 1953, 1961, 1988, 1996, 2291, 2321, 2356, 2399, 2402, 2437, 2445, 2453, 2461, 2470,
    2496, 2518, 2534, 2550, 2593, 2674, 2712, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050,
    3093, 3131, 3174, 3255, 3298, 3310, 3344, 3379, 3417, 3450, 3514, 3557, 3573, 3595, 3611, 3654,
    3697, 3727, 3751, 3794, 3832, 3867, 3913, 3964, 3999, 4030, 4111, 4200, 4235, 4260, 4278, 4316,
    4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 4723, 4740,
    4766, 4774, 4855, 4880, 4885, 4901, 4936, 4944, 4952, 4979, 4985, 4995, 5010, 5053, 5070, 5088,
    5118, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5452, 5487, 5517, 5568, 5665, 5738, 5754,
    5762, 5780, 5800, 5860, 5894, 5932, 5991, 6033, 6076, 6114, 6238, 6254, 6289, 6408, 6475, 6602,
    6653, 6700, 6750, 6769, 6777, 6781, 6858, 6874, 6904, 6912, 6955, 6971, 7005, 7056, 7102, 7153,
    7200, 7285, 7315, 7358, 7370, 7412, 7447, 7480, 7501, 7544, 7560, 7595, 7600, 7641, 7676, 7706,
    7722, 7765, 7803, 7820, 7838, 7889, 7919, 7951, 8001, 8052, 8109, 8150, 8206, 8230, 8249, 8273,
    8281, 8311, 8338, 8451, 8478, 8486, 8508, 8583, 8630, 8664, 8702, 8737, 8885, 8907, 8958, 9903,
    9946, 9950, 9970
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text does not count as digits, so text that passes can go to std::stoi without a separate
// test for empty; its length still has to fit the integer.
bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Neither the index nor the character is checked here: callers first make sure that the position
// exists and holds a digit.
int digitAt(std::string_view s, size_t i) { return s[i] - '0'; }

// 11 - (sum mod 11), 0 when the remainder is 0 or 1.
int mod11Low(int sum)
{
    // A remainder of 0 or 1 would give 11 or 10, which do not fit in one digit, hence the 0. A sum
    // of 24 leaves 2 and gives 9.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}


// Descending weights from `top` to 2 over the first n digits.
int descending(std::string_view digits, size_t n, int top)
{
    // With n = 8 and top = 9 the weights run 9, 8, ... 2. The text must hold at least n digits.
    int sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += digitAt(digits, i) * (top - int(i));
    return sum;
}

// Weights 2..9 repeating from the right end.
int mod11Right(std::string_view digits)
{
    // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, which leaves 5 and gives the digit 6. After 9 the
    // weight goes back to 2.
    int sum = 0, w = 2;
    // The index is unsigned, so it is tested before it is decremented; a condition such as i >= 0
    // would hold forever.
    for (size_t i = digits.size(); i-- > 0;) {
        sum += digitAt(digits, i) * w;
        w = w == 9 ? 2 : w + 1;
    }
    return mod11Low(sum);
}

// Reads the character at s[i] and moves i past it; i must be inside the text. On failure ok is
// false and i has still moved at least one byte, which is what lets the callers' loops end. The
// bytes C3 A7 give (3 << 6) | 27 hex = E7 hex, the letter ç.
uint32_t decodeUtf8(std::string_view s, size_t& i, bool& ok)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    ok = true;
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else { ok = false; ++i; return 0; }
    // A sequence cut off by the end of the text, or broken by a byte that is no continuation,
    // consumes just its first byte, so that the next call can pick up a good character right after
    // it.
    if (i + size_t(len) > s.size()) { ok = false; ++i; return 0; }
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) { ok = false; ++i; return 0; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    // Complete sequences can still be wrong: a character written in more bytes than it needs, one
    // beyond the Unicode range, or a surrogate half. These are refused after i has moved over the
    // whole sequence, so they count as one bad character, not several.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF
        || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        return 0;
    }
    return cp;
}


// Base letter of a Latin-1 accented letter, 0 when it has none.
char baseLetter(uint32_t cp)
{
    // Both tables hold 32 letters, indexed by the distance from C0 or E0 hex. The case of the
    // letter is kept, and Æ and æ become a single A or a.
    static const char* const upper = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"; // U+00C0..U+00DF
    static const char* const lower = "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // U+00E0..U+00FF
    if (cp >= 0xC0 && cp <= 0xDF) {
        const char c = upper[cp - 0xC0];
        // The x, T and s hold the places of the multiplication sign, thorn and sharp s, which have
        // no base letter; the lower table does the same with the slash for the division sign and t
        // for thorn.
        return (c == 'x' || c == 'T' || c == 's') ? 0 : c;
    }
    if (cp >= 0xE0 && cp <= 0xFF) {
        const char c = lower[cp - 0xE0];
        return (c == '/' || c == 't') ? 0 : c;
    }
    return 0;
}

// A character that an XML 1.0 document can carry.
constexpr bool xmlChar(uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF)
        || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// What each byte is to a text written into XML: 1, an ASCII character XML
// carries as it stands; 2, one that is not markup either (& < > " ').
constexpr std::array<unsigned char, 256> kXmlAscii = [] {
    // Bytes from 80 hex up stay 0, so a run stops at them and the caller decodes the whole
    // character.
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x80; ++c) {
        if (!xmlChar(uint32_t(c)))
            continue;
        const bool markup = c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
        // The value is a set of bits: plain characters get 3 (1 and 2 together), markup gets 1
        // alone. A mask of 2 therefore stops at markup while a mask of 1 lets it through.
        t[size_t(c)] = static_cast<unsigned char>(markup ? 1 : 3);
    }
    return t;
}();

// The run from `i` of bytes of `kind` in kXmlAscii added to `out` as it
// stands; where it ends.
size_t appendRun(std::string& out, std::string_view s, size_t i, unsigned char kind)
{
    // May append nothing, when the byte at i is not of that kind; the caller then has to deal with
    // that byte itself or its loop would not advance.
    const size_t from = i;
    while (i < s.size() && (kXmlAscii[static_cast<unsigned char>(s[i])] & kind))
        ++i;
    out.append(s, from, i - from);
    return i;
}

// One pass from left to right that does not look again at what it has put in. Four blanks replaced
// two by one therefore become two, not one; a caller that wants one has to repeat the call.
void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // Empty text is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

// ---- states ---------------------------------------------------------------------

std::string GetUFFromCode(int code)
{
    // The check also keeps the index inside the 100 entries of kUFCodeEntry. The position it gives
    // in kUFCodes is used unchanged in kUFNames: 35 leads to 73, where SP stands. Other codes give
    // empty text.
    if (!IsValidUFCode(code))
        return {};
    return std::string(kUFNames.substr(size_t(kUFCodeEntry[size_t(code)]), 2));
}

// Accepts blanks around the state and small letters. 0 stands for no code: an unknown state, or
// EX.
int GetCodeFromUF(std::string_view uf)
{
    const std::string u = UpperCase(Trim(uf));
    if (!IsValidUF(u) || u == "EX")
        return 0;
    // The dots around the state keep the search from matching letters of two neighbouring entries.
    // DF stands three times in the list and the first one is found, so its code is 53 and not 90
    // or 91.
    const size_t p = kUFNames.find("." + u + ".");
    if (p == std::string_view::npos)
        return 0;
    return std::stoi(std::string(kUFCodes.substr(p + 1, 2)));
}

bool IsValidUFCode(int code)
{
    // The range is tested before the table is read, so any integer can be asked about.
    return code >= 10 && code <= 99 && kUFCodeEntry[size_t(code)] >= 0;
}

bool IsValidUF(std::string_view uf)
{
    // Takes exactly two letters in either case, without trimming; a caller holding text with
    // blanks trims it first, as GetCodeFromUF does.
    if (uf.size() != 2)
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char a = upper(uf[0]), b = upper(uf[1]);
    // the list holds ".XY." for each: its letters stand at 1, 4, 7...
    for (size_t i = 1; i + 1 < kValidUFs.size(); i += 3)
        if (kValidUFs[i] == a && kValidUFs[i + 1] == b)
            return true;
    return false;
}

// ---- access key -------------------------------------------------------------------

namespace {
// The digits of a key: the key itself when it is digits alone (as this
// system writes its keys), else a copy of its digits.
struct KeyDigits {
    // When the key is digits alone nothing is copied and `digits` points into the caller's text,
    // which must outlive this object.
    explicit KeyDigits(std::string_view key)
    {
        if (allDigits(key)) {
            digits = key;
        } else {
            copy = OnlyDigits(key);
            digits = copy;
        }
    }
    // A copied object would have its `digits` pointing into the `copy` of the one it came from, so
    // copying is ruled out.
    KeyDigits(const KeyDigits&) = delete;
    KeyDigits& operator=(const KeyDigits&) = delete;
    std::string copy;
    std::string_view digits;
};
} // namespace

// Takes the 43 digits before the check digit, punctuation being dropped. With any other count it
// returns false and leaves 0 in `digit`, so the result has to be tested: 0 is also a real check
// digit.
bool ComputeKeyCheckDigit(std::string_view key43, int& digit)
{
    digit = 0;
    const KeyDigits d(key43);
    if (d.digits.size() != 43)
        return false;
    digit = mod11Right(d.digits);
    return true;
}

// Checks in turn the length, the check digit, the state (0-1), the year and month (2-5) and the
// issuer (6-19), positions counted from 0. The length comes first because every later step cuts at
// a fixed position.
bool ValidateAccessKey(std::string_view key)
{
    const std::string k = OnlyDigits(key);
    if (k.size() != 44)
        return false;
    int dv = 0;
    if (!ComputeKeyCheckDigit(k.substr(0, 43), dv) || dv != digitAt(k, 43))
        return false;
    if (!IsValidUFCode(std::stoi(k.substr(0, 2))))
        return false;
    if (!IsValidYearMonth(k.substr(2, 4)))
        return false;
    // Series 920 to 969 belong to issuers identified by a CPF. Its 11 digits fill the end of the
    // 14 issuer positions, so they start at 9 instead of 6.
    const int serie = std::stoi(k.substr(22, 3));
    if (serie >= 920 && serie <= 969)
        return IsValidCPF(k.substr(9, 11));
    return IsValidCNPJ(k.substr(6, 14));
}

// Unlike the other readers of a key below, this one validates the whole key first and gives empty
// text when that fails.
std::string GetModelFromKey(std::string_view key)
{
    const std::string k = OnlyDigits(key);
    if (!ValidateAccessKey(k))
        return {};
    return k.substr(20, 2);
}

namespace {
std::string_view keyModel(std::string_view k)
{
    // The key is not validated here. One too short to hold a model gives empty text, which differs
    // from "59", so the callers use the general layout.
    return k.size() >= 22 ? k.substr(20, 2) : std::string_view();
}
int numberAt(std::string_view k, size_t pos, size_t len)
{
    // substr throws when the start is past the end, so a short key is answered with 0 before it. A
    // key that ends inside the field gives the number formed by the digits it has.
    if (pos >= k.size())
        return 0;
    const std::string_view part = k.substr(pos, len);
    if (!allDigits(part))
        return 0;
    // The longest field asked for has 9 digits, which fits an int.
    return std::stoi(std::string(part));
}
} // namespace

int GetUFCodeFromKey(std::string_view key)
{
    // The temporary KeyDigits lives until the end of the full expression, so its view is still
    // good while numberAt reads it.
    return numberAt(KeyDigits(key).digits, 0, 2);
}

// Gives the 14 issuer positions as they stand. For a CPF issuer the number is the last 11 of them,
// and the three positions before it come along. A key of 6 digits or fewer gives empty text.
std::string GetIssuerIdFromKey(std::string_view key)
{
    const KeyDigits k(key);
    return k.digits.size() > 6 ? std::string(k.digits.substr(6, 14)) : std::string();
}

// Model 59 keeps nine digits from position 22 where the other models keep a series of three.
int GetSeriesFromKey(std::string_view key)
{
    const KeyDigits k(key);
    return keyModel(k.digits) == "59" ? numberAt(k.digits, 22, 9) : numberAt(k.digits, 22, 3);
}

// Six digits from 37 in model 59, eight from 35 in the others.
int GetNumericCodeFromKey(std::string_view key)
{
    const KeyDigits k(key);
    return keyModel(k.digits) == "59" ? numberAt(k.digits, 37, 6) : numberAt(k.digits, 35, 8);
}

// Model 59 has no emission type in its key: position 34 is part of another field there, so the
// answer is 0.
int GetEmissionTypeFromKey(std::string_view key)
{
    const KeyDigits k(key);
    return keyModel(k.digits) == "59" ? 0 : numberAt(k.digits, 34, 1);
}

// Returns the last digit as written and does not verify it, whatever the length of the key. Text
// without digits throws, since no number could be told apart from a real check digit.
int GetCheckDigitFromKey(std::string_view key)
{
    const KeyDigits k(key);
    if (k.digits.empty())
        throw std::invalid_argument("'' is not a valid integer value");
    return k.digits.back() - '0';
}

// ---- codes of the layout -------------------------------------------------------------

bool IsValidYearMonth(std::string_view text)
{
    // The text is YYMM, and any two digits do for the year: "2312" passes, "2313" does not.
    if (text.size() != 4 || !allDigits(text))
        return false;
    const int m = digitAt(text, 2) * 10 + digitAt(text, 3);
    return m >= 1 && m <= 12;
}

bool IsValidMunicipalCode(int code)
{
    // Accepted ahead of the other checks because 99 is no state code and would fail them.
    if (code == 9999999)
        return true;
    // seven digits; a code of the first six of one of the exceptions is
    // valid as that exception alone
    if (code < 1000000 || code > 9999999)
        return false;
    // Codes whose last digit does not follow the rule below: 2201919 adds up to 19, which asks for
    // 1, not 9. They are looked up by their first six digits, so 2201911, which the rule would
    // accept, is refused.
    static constexpr int exceptions[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};
    for (const int e : exceptions)
        if (code / 10 == e / 10)
            return code == e;
    // The range test above leaves exactly seven digits, so they fit. to_chars writes no
    // terminator, hence the view with an explicit length.
    char text[8];
    const auto written = std::to_chars(text, text + sizeof text, code);
    const std::string_view s(text, size_t(written.ptr - text));
    if (!IsValidUFCode(digitAt(s, 0) * 10 + digitAt(s, 1)))
        return false;
    if (s.substr(2, 4) == "0000")
        return false;
    // A product of two digits counts as the sum of its digits, and the weight 0 leaves the check
    // digit out. For 3550308: 3 + (10 gives 1) + 5 + 0 + 3 + 0 = 12, the remainder is 2 and the
    // digit is 8.
    static constexpr int weights[] = {1, 2, 1, 2, 1, 2, 0};
    int total = 0;
    for (size_t i = 0; i < 7; ++i) {
        const int p = digitAt(s, i) * weights[i];
        total += p / 10 + p % 10;
    }
    const int r = total % 10;
    const int dv = r == 0 ? 0 : 10 - r;
    return dv == digitAt(s, 6);
}

// Three answers: 1 for a code in the table, 0 for one outside it whose check digit still fits, -1
// for the rest. For 19, read as "0019", the sum is 1*2 = 2 and 11 - 2 gives 9, so the answer is 0.
int CheckCountryCode(int code)
{
    if (std::find(std::begin(kCountries), std::end(kCountries), code) != std::end(kCountries))
        return 1;
    if (code < 0 || code > 9999)
        return -1;
    // Padding to four digits gives small codes their leading zeros, so that each weight meets its
    // own position; the range test above keeps larger numbers from being cut.
    const std::string s = FormatIntZeroPadded(code, 4);
    const int sum = digitAt(s, 0) * 4 + digitAt(s, 1) * 3 + digitAt(s, 2) * 2;
    const int r = sum % 11;
    if (r < 2 && s[3] == '0')
        return 0;
    // With a remainder of 0 or 1 this compares "11" or "10" with a single character and cannot
    // match, which leaves 0 as the one check digit for those remainders.
    if (std::to_string(11 - r) == s.substr(3, 1))
        return 0;
    return -1;
}

bool IsValidServiceItem(int code)
{
    struct Range { int from, to; };
    // Both ends of a range are included. Numbers between ranges, such as 714, 715 and 1707, are
    // refused.
    static constexpr Range ranges[] = {
        {101, 108}, {201, 201}, {302, 305}, {401, 423}, {501, 509}, {601, 605}, {701, 713},
        {716, 722}, {801, 802}, {901, 903}, {1001, 1010}, {1101, 1104}, {1201, 1217},
        {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724},
        {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301},
        {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801}, {2901, 2901},
        {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401}, {3501, 3501},
        {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001}};
    for (const auto& r : ranges)
        if (code >= r.from && code <= r.to)
            return true;
    return false;
}

bool IsValidReferencedModel(int code, double layoutVersion)
{
    // Model 2 is accepted from layout 4 on, model 1 in every layout.
    if (layoutVersion >= 4)
        return code == 1 || code == 2;
    return code == 1;
}

bool IsValidSUFRAMA(std::string_view text)
{
    const std::string d = OnlyDigits(text);
    if (d.size() < 9)
        return false;
    // Weights 9 to 2 over the first eight digits; a result of 10 or 11 becomes 0. For 123456789
    // the sum is 156, the remainder 2 and the digit 9.
    const int sum = descending(d, 8, 9);
    int dv = 11 - sum % 11;
    if (dv > 9)
        dv = 0;
    return dv == digitAt(d, 8);
}

bool IsValidCNPJ(std::string_view text)
{
    // A shop's documents ask about the same few numbers (its own, its
    // software house's) on every note: the last answers are kept, a slot
    // for each of the last four numbers of this thread.
    struct Answer {
        std::string digits;
        // A slot with empty `digits` is one not used yet; the search below passes over it.
        bool valid = false;
    };
    // Each thread has its own slots, so they need no lock. A refused number is remembered like an
    // accepted one.
    thread_local std::array<Answer, 4> last;
    thread_local size_t next = 0;
    std::string digits = OnlyDigits(text);
    for (const Answer& a : last)
        if (!a.digits.empty() && a.digits == digits)
            return a.valid;
    const bool valid = taxids::ValidCNPJ(QString::fromStdString(digits));
    // Empty text would look like an unused slot, and the length limit keeps arbitrary long input
    // from being held in memory.
    if (!digits.empty() && digits.size() <= 14) {
        last[next] = Answer{std::move(digits), valid};
        // The slots are filled in a circle, so the oldest answer is the one replaced. A hit does
        // not renew a slot.
        next = (next + 1) % last.size();
    }
    return valid;
}

bool IsValidCPF(std::string_view text)
{
    return taxids::ValidCPF(QString::fromStdString(OnlyDigits(text)));
}

// Returns the message of the first check that fails, or empty text when the code is good.
std::string ValidateGTIN(std::string_view code)
{
    const std::string c = Trim(code);
    if (!allDigits(c))
        return "GTIN com caracteres inválidos";
    if (c.size() != 8 && c.size() != 12 && c.size() != 13 && c.size() != 14)
        return "GTIN com tamanho inválido";
    int sum = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        // Weights are counted from the right so that one rule serves all four lengths. For
        // 12345670 the sum is 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 60, and the check digit is 0.
        const size_t fromRight = c.size() - 1 - i; // 1 for the digit next to the check digit
        sum += digitAt(c, i) * ((fromRight % 2 == 1) ? 3 : 1);
    }
    // The outer remainder turns the 10 of a sum that is a multiple of ten into 0.
    const int dv = (10 - sum % 10) % 10;
    if (dv != digitAt(c, c.size() - 1))
        return "GTIN com dígito verificador inválido";
    return {};
}

bool IsNumeric(std::string_view text)
{
    return allDigits(text);
}

bool IsAcceptableNumericCode(int code, int documentNumber)
{
    // The codes are compared as numbers, so leading zeros are gone: 1234567 is the eight-digit
    // 01234567 and 0 is all zeros.
    static constexpr int forbidden[] = {0, 11111111, 22222222, 33333333, 44444444, 55555555,
                                        66666666, 77777777, 88888888, 99999999, 12345678,
                                        23456789, 34567890, 45678901, 56789012, 67890123,
                                        78901234, 89012345, 90123456, 1234567};
    if (code == documentNumber)
        return false;
    return std::find(std::begin(forbidden), std::end(forbidden), code) == std::end(forbidden);
}

// ---- text ----------------------------------------------------------------------------

std::string OnlyDigits(std::string_view text)
{
    // Reserves the full length once and cuts it at the end, so there is a single allocation at
    // most for any mix of digits and other bytes.
    std::string r(text.size(), '\0');
    size_t n = 0;
    for (const char c : text)
        if (isDigit(c))
            r[n++] = c;
    r.resize(n);
    return r;
}

std::string Trim(std::string_view text)
{
    return std::string(TrimmedView(text));
}

std::string UpperCase(std::string_view text)
{
    // Changes ASCII letters alone and ignores the locale, so the bytes of accented UTF-8 letters
    // come through as they are.
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return r;
}

std::string RemoveAccents(std::string_view text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        const size_t start = i;
        const uint32_t cp = decodeUtf8(text, i, ok);
        // Malformed bytes are dropped, not replaced; decodeUtf8 has already moved past them.
        if (!ok)
            continue;
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        // "São" becomes "Sao". A character without a base letter, such as the euro sign, is copied
        // with its own bytes.
        if (const char b = baseLetter(cp))
            out += b;
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

std::string EscapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // plain ASCII in runs
        i = appendRun(out, text, i, 2);
        if (i == text.size())
            break;
        bool ok = true;
        const size_t start = i;
        const uint32_t cp = decodeUtf8(text, i, ok);
        // Each malformed sequence, and each character XML cannot carry (a control character, for
        // one), becomes one blank, so the words on either side stay apart.
        if (!ok || !xmlChar(cp)) {
            out += ' ';
            continue;
        }
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string ReplaceInvalidXmlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Markup characters are part of the run here, unlike in EscapeXml, so text that already
        // holds tags or entities keeps them.
        i = appendRun(out, text, i, 1);
        if (i == text.size())
            break;
        bool ok = true;
        const size_t start = i;
        const uint32_t cp = decodeUtf8(text, i, ok);
        if (!ok || !xmlChar(cp))
            out += ' ';
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

std::string CleanXmlText(bool removeRepeatedBlanks, std::string_view text, bool removeAccents,
                         bool convertLineBreaks, std::string_view lineBreakReplacement)
{
    std::string s;
    // Folds the text down to printable ASCII and line breaks. Line breaks are kept for the
    // conversion further down; tabs and anything else without a base letter become blanks.
    if (removeAccents) {
        size_t i = 0;
        while (i < text.size()) {
            bool ok = true;
            const uint32_t cp = decodeUtf8(text, i, ok);
            if (!ok) {
                s += ' ';
            } else if (cp == '\n' || cp == '\r') {
                s += char(cp);
            } else if (cp >= 32 && cp <= 126) {
                s += char(cp);
            } else if (const char b = baseLetter(cp)) {
                s += b;
            } else {
                s += ' ';
            }
        }
    } else {
        s = std::string(text);
    }
    // Escaping also turns every character that XML cannot carry into a blank.
    s = EscapeXml(s);
    // Each pass about halves a run of blanks, so it is repeated until no pair is left: five blanks
    // become three, then two, then one.
    if (removeRepeatedBlanks) {
        while (s.find("  ") != std::string::npos)
            replaceAll(s, "  ", " ");
    }
    // This comes after the escaping, so the replacement is written exactly as given. Text made of
    // blanks and line breaks alone is left out, or it would turn into a row of separators instead
    // of empty text.
    if (convertLineBreaks && !Trim(s).empty()) {
        // The pair goes first: taken one by one, its two characters would give two replacements
        // for a single line break.
        replaceAll(s, "\r\n", "\n");
        replaceAll(s, "\r", "\n");
        replaceAll(s, "\n", lineBreakReplacement);
    }
    return Trim(s);
}

std::string DecodeXmlEntities(std::string_view text)
{
    std::string s(text);
    replaceAll(s, "&amp;", "&");
    replaceAll(s, "&lt;", "<");
    replaceAll(s, "&gt;", ">");
    replaceAll(s, "&quot;", "\"");
    replaceAll(s, "&#39;", "'");
    // Hexadecimal character references become the character they name.
    size_t from = 0;
    while (true) {
        const size_t p = s.find("&#x", from);
        if (p == std::string::npos)
            break;
        // A reference without its semicolon is taken to run to the end of the text.
        size_t end = s.find(';', p);
        const bool closed = end != std::string::npos;
        if (!closed)
            end = s.size();
        const std::string ref = s.substr(p, (closed ? end + 1 : end) - p);
        const std::string hex = s.substr(p + 3, end - p - 3);
        std::string replacement;
        // Six hexadecimal digits are at most 24 bits, so the sum below cannot overflow; xmlChar
        // then refuses what lies beyond the Unicode range.
        bool valid = !hex.empty() && hex.size() <= 6;
        uint32_t cp = 0;
        for (char c : hex) {
            int v;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else { valid = false; break; }
            cp = cp * 16 + uint32_t(v);
        }
        // Hexadecimal 41 becomes the letter A. A reference that names no character XML can carry
        // leaves its own digits in the text.
        if (valid && xmlChar(cp))
            AppendUtf8(replacement, cp);
        else
            replacement = hex;
        replaceAll(s, ref, replacement);
        // The search goes on after the replacement, so an ampersand that has just been decoded
        // does not start another reference.
        from = p + replacement.size();
    }
    return Trim(s);
}

// With `adjust`, "7" becomes "007" and "12" becomes "012". Longer numbers and text such as "12A"
// or "S/N" are just trimmed.
std::string AdjustAddressNumber(bool adjust, std::string_view number)
{
    std::string n = Trim(number);
    if (adjust && allDigits(n)) {
        if (n.size() == 1)
            n = "00" + n;
        else if (n.size() == 2)
            n = "0" + n;
    }
    return n;
}

// Writes exactly `width` characters and no terminator, so `to` must have room for them and width
// must lie between 0 and 64. A longer number loses its leading digits: 12345 in width 3 gives
// "345". The sign follows the zeros: -7 in width 4 gives "00-7".
void WriteIntZeroPadded(char* to, long long value, int width)
{
    // the last `width` characters of that many zeros and the number
    char buf[64];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool negative = value < 0;
    // The sign is changed in unsigned arithmetic, because the smallest long long has no positive
    // counterpart and negating it would overflow.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // The body runs once even for 0, which gives it its one digit.
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        *--p = '-';
    while (p > end - width)
        *--p = '0';
    std::memcpy(to, end - width, size_t(width));
}

std::string FormatIntZeroPadded(long long value, int width)
{
    // The usual widths need no intermediate string; wider ones are built below by the same rule.
    if (width >= 0 && width <= 32) {
        char buf[32];
        WriteIntZeroPadded(buf, value, width);
        return std::string(buf, size_t(width));
    }
    std::string s = std::string(size_t(width), '0') + std::to_string(value);
    return s.substr(s.size() - size_t(width));
}

std::string FormatDateTimeXml(const DateTime& dt)
{
    const auto inRange = [](int v, int most) { return v >= 0 && v <= most; };
    // The quick form writes two digits per field and four for the year, so every field must fit.
    // The ranges are about width, not about valid dates: month 0 or 99 goes through as it stands.
    if (inRange(dt.year, 9999) && inRange(dt.month, 99) && inRange(dt.day, 99) && inRange(dt.hour, 99)
        && inRange(dt.minute, 99) && inRange(dt.second, 99)) {
        char t[19];
        const auto two = [&](int at, int v) {
            t[at] = char('0' + v / 10);
            t[at + 1] = char('0' + v % 10);
        };
        two(0, dt.year / 100);
        two(2, dt.year % 100);
        t[4] = '-';
        two(5, dt.month);
        t[7] = '-';
        two(8, dt.day);
        t[10] = 'T';
        two(11, dt.hour);
        t[13] = ':';
        two(14, dt.minute);
        t[16] = ':';
        two(17, dt.second);
        // The array has no terminator, so the length is given. The UTC offset is not part of the
        // result; DocumentUTCOffset gives it separately.
        return std::string(t, sizeof t);
    }
    char buf[96];
    // Six integers of at most 11 characters and five separators take 71 characters, so any field
    // values fit.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    return buf;
}

namespace {

// The entries of a "|a|b|" list: the text between two bars, empty ones left
// out (and whatever stands before the first bar or after the last).
template <typename F>
void forEachEntry(std::string_view list, F&& f)
{
    // The callback returns true to stop the walk. For "|a||b|c" it gets a and then b: the empty
    // entry is passed over, and c has no closing bar.
    size_t pos = 0;
    while (pos < list.size() && list[pos] != '|')
        ++pos;
    while (pos < list.size()) {
        size_t next = pos + 1;
        while (next < list.size() && list[next] != '|')
            ++next;
        if (next >= list.size())
            break;
        // Leaving empty entries out is what allows entryAt and TagList to read entry[0] without a
        // test.
        if (next > pos + 1 && f(list.substr(pos + 1, next - pos - 1)))
            return;
        // The closing bar of one entry is the opening bar of the next.
        pos = next;
    }
}

bool entryAt(std::string_view tag, size_t from, std::string_view entry)
{
    // The entry has to match from that position but the tag may go on after it, so "ab" is found
    // at the start of "abc". The length test comes first and also covers a position at the very
    // end of the tag.
    return tag.size() - from >= entry.size() && tag[from] == entry[0] && tag.compare(from, entry.size(), entry) == 0;
}

bool tagHolds(std::string_view tag, size_t firstBar, std::string_view entry)
{
    // The tag may itself be several parts split by bars: "x|abc" holds the entry "ab", through its
    // second part.
    if (entryAt(tag, 0, entry))
        return true;
    for (size_t bar = firstBar; bar != std::string_view::npos; bar = tag.find('|', bar + 1))
        if (entryAt(tag, bar + 1, entry))
            return true;
    return false;
}

} // namespace

bool TagInList(std::string_view tag, std::string_view list)
{
    if (list.empty() || tag.empty())
        return false;
    const size_t firstBar = tag.find('|');
    bool held = false;
    // The assignment is also the value returned, so the walk stops at the first entry found.
    forEachEntry(list, [&](std::string_view entry) { return held = tagHolds(tag, firstBar, entry); });
    return held;
}

TagList::TagList(std::string_view list) : m_text(list)
{
    forEachEntry(m_text, [this](std::string_view entry) {
        // Entries are kept as offset and length, not as views, so they depend on the content of
        // m_text and not on where it is stored.
        m_entries.emplace_back(size_t(entry.data() - m_text.data()), entry.size());
        m_first[static_cast<unsigned char>(entry[0])] = true;
        // False keeps the walk going, so that every entry is recorded.
        return false;
    });
}

bool TagList::holds(std::string_view tag) const
{
    if (m_entries.empty() || tag.empty())
        return false;
    const size_t firstBar = tag.find('|');
    // a tag without bars can only begin with an entry
    if (firstBar == std::string_view::npos && !m_first[static_cast<unsigned char>(tag[0])])
        return false;
    const std::string_view text = m_text;
    // The same test as in TagInList, on a list already split, for a list that is asked about many
    // times.
    for (const auto& [at, size] : m_entries)
        if (tagHolds(tag, firstBar, text.substr(at, size)))
            return true;
    return false;
}

// ---- time zone -------------------------------------------------------------------------

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo)
{
    // Setting the same mode again changes nothing, so a manual offset already set survives it.
    if (modo == m_modo)
        return;
    m_modo = modo;
    // Leaving manual mode drops the offset. Entering it without one takes the system's, so that
    // manual mode has an offset from the start.
    if (m_modo != tzManual)
        m_tz.clear();
    else if (m_tz.empty())
        m_tz = GetSystemUTCOffset();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& text)
{
    if (text == m_tz)
        return;
    // Outside manual mode the text is not kept, so the mode has to be set before the offset.
    if (m_modo != tzManual) {
        m_tz.clear();
        return;
    }
    if (Trim(text).empty()) {
        m_tz = GetSystemUTCOffset();
        return;
    }
    // The exact length makes the fixed positions below valid. m_tz is assigned after the last
    // check, so a text that is refused leaves the previous offset in place.
    if (text.size() != 6)
        throw dfe::EFscDFeException("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (text[0] != '+' && text[0] != '-')
        throw dfe::EFscDFeException("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (text[3] != ':')
        throw dfe::EFscDFeException("Quarto caractere deve ser \":\". Ex: -03:00");
    const std::string h = text.substr(1, 2), m = text.substr(4, 2);
    if (!allDigits(h))
        throw dfe::EFscDFeException("Hora deve estar entre -11 a +14. Ex: -03:00");
    // The sign is applied before the range test because the limits differ on each side: "+14:00"
    // passes and "-12:00" does not.
    const int hour = (text[0] == '-' ? -1 : 1) * std::stoi(h);
    if (hour < -11 || hour > 14)
        throw dfe::EFscDFeException("Hora deve estar entre -11 a +14. Ex: -03:00");
    if (!allDigits(m) || std::stoi(m) > 59)
        throw dfe::EFscDFeException("Minuto deve estar entre 0 a 59. Ex: -03:00");
    m_tz = text;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& source)
{
    // Both fields are copied as they stand, without the checks and the system lookup of the two
    // setters.
    m_modo = source.m_modo;
    m_tz = source.m_tz;
}

TTimeZoneConf& GetTimeZoneConf()
{
    // One object for the whole process, built on first use; a change to it shows in the later
    // answers of GetUTCOffsetForUF and DocumentUTCOffset.
    static TTimeZoneConf conf;
    return conf;
}

std::string GetSystemUTCOffset()
{
    // The offset is the one in force now, so on a machine with summer time it changes through the
    // year.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    long minutes = local.tm_gmtoff / 60;
    const char sign = minutes < 0 ? '-' : '+';
    // The sign is taken out before the division, or both parts would come out negative: -210
    // minutes gives '-', 3 and 30, "-03:30".
    if (minutes < 0)
        minutes = -minutes;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, minutes / 60, minutes % 60);
    return buf;
}

std::string GetUTCOffsetForUF(std::string_view uf, const DateTime& dt)
{
    // The setting decides whether the state matters: in system and manual mode both `uf` and `dt`
    // are ignored.
    const TTimeZoneConf& conf = GetTimeZoneConf();
    switch (conf.ModoDeteccao()) {
    case tzSistema:
        return GetSystemUTCOffset();
    case tzManual:
        return conf.TimeZoneStr();
    case tzPCN:
        break;
    }
    return GetUTCOffsetForState(uf, dt);
}

std::string DocumentUTCOffset(const DateTime& dt, std::string_view uf)
{
    // The offset the document carries comes first, then a manual one, then the state's. System
    // mode has no effect here, unlike in GetUTCOffsetForUF.
    if (dt.utcOffset)
        return dt.offsetText();
    const TTimeZoneConf& conf = GetTimeZoneConf();
    if (conf.ModoDeteccao() == tzManual && !conf.TimeZoneStr().empty())
        return conf.TimeZoneStr();
    return GetUTCOffsetForState(uf, dt);
}

namespace {

// The clock `offset` minutes east of UTC reads at `instant`.
DateTime clockAt(std::int64_t instant, int offset)
{
    const std::int64_t local = instant + std::int64_t(offset) * 60;
    std::int64_t days = local / 86400, rest = local % 86400;
    // Division rounds toward zero, so a negative time needs a day borrowed. Instant 3600 at -180
    // minutes is -7200 seconds: day 0 and rest -7200 become day -1 and rest 79200, 22:00 of the
    // day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime d = DateTime::fromDayNumber(days);
    d.hour = int(rest / 3600);
    d.minute = int(rest % 3600 / 60);
    d.second = int(rest % 60);
    d.utcOffset = offset;
    return d;
}

} // namespace

DateTime DateTimeInZone(std::int64_t instant, std::string_view uf, const TTimeZoneConf& conf)
{
    switch (conf.ModoDeteccao()) {
    case tzSistema: {
        const std::time_t t = std::time_t(instant);
        std::tm local{};
        localtime_r(&t, &local);
        // Uses the machine's offset at that instant, which may differ from the present one that
        // GetSystemUTCOffset gives.
        return clockAt(instant, int(local.tm_gmtoff / 60));
    }
    case tzManual:
        // A manual offset that cannot be parsed falls through to the state's offset below.
        if (const std::optional<int> fixed = DateTime::parseOffset(conf.TimeZoneStr()))
            return clockAt(instant, *fixed);
        break;
    case tzPCN:
        break;
    }
    // the state's offset at its own clock: read once with its standard
    // offset, then with the one that clock gives (summer time)
    const std::optional<int> standard = DateTime::parseOffset(GetUTCOffsetForState(uf, clockAt(instant, -180)));
    // For SP at 15:00 UTC in January 2018 the clock at -180 reads 12:00, which is in summer time
    // and gives -02:00; the second reading, 13:00, confirms it. -180 also stands in when an offset
    // text cannot be parsed.
    const DateTime first = clockAt(instant, standard.value_or(-180));
    const std::optional<int> offset = DateTime::parseOffset(GetUTCOffsetForState(uf, first));
    return clockAt(instant, offset.value_or(-180));
}

namespace {

// Whether the two letters `code` stand as an entry of `list` (".AA.BB.").
bool listsState(std::string_view list, const char code[2])
{
    for (size_t i = 1; i + 2 < list.size(); i += 3)
        if (list[i] == code[0] && list[i + 1] == code[1])
            return true;
    return false;
}

// The states that changed their clocks. Each is also in one of the two offset lists of
// GetUTCOffsetForState; states outside this list keep one offset all year.
constexpr std::string_view kSummerStates = ".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.";

// Whether `dt` falls in the summer time of the states that had it.
bool inSummerTime(const DateTime& dt)
{
    // A season runs from one year into the next, so a month before October belongs to the one
    // begun the year before: January 2018 to 2017, December 2017 to 2017 as well.
    const int y = dt.month < 10 ? dt.year - 1 : dt.year;
    // No summer time has started since the one of 2018.
    if (y > LastSummerTimeStartYear)
        return false;
    const DateTime start = SummerTimeStart(y);
    const DateTime end = SummerTimeEnd(y + 1);
    return start <= dt && dt <= end;
}

bool asciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string GetUTCOffsetForState(std::string_view uf, const DateTime& dt)
{
    static constexpr std::string_view minus4 = ".AM.RR.RO.MT.MS.";
    static constexpr std::string_view minus3 = ".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.";
    // two letters, as a document gives its state: read where they stand
    if (uf.size() == 2 && asciiLetter(uf[0]) && asciiLetter(uf[1])) {
        // Clearing this bit turns a small ASCII letter into a capital. It would spoil other
        // characters, hence the letter test before it.
        const char code[2] = {char(uf[0] & ~0x20), char(uf[1] & ~0x20)};
        // A function and not a value, so the dates are worked out after the state has been found
        // in a list, and just for states that had summer time.
        const auto summer = [&] { return listsState(kSummerStates, code) && inSummerTime(dt); };
        if (listsState(minus4, code))
            return summer() ? "-03:00" : "-04:00";
        if (listsState(minus3, code))
            return summer() ? "-02:00" : "-03:00";
        if (code[0] == 'A' && code[1] == 'C')
            return "-05:00";
        // Two letters that are in no list get the offset of Brasília.
        return "-03:00";
    }
    // Everything else comes here: text with blanks around it, the codes 90 and 91, or no state at
    // all. The rules repeat those above, so a change to one path has to be made in the other.
    std::string u = UpperCase(Trim(uf));
    if (u.empty() || u == "90" || u == "91")
        u = "DF";
    const bool summer = IsSummerTime(u, dt);
    const std::string key = "." + u + ".";
    if (minus4.find(key) != std::string_view::npos)
        return summer ? "-03:00" : "-04:00";
    if (minus3.find(key) != std::string_view::npos)
        return summer ? "-02:00" : "-03:00";
    if (u == "AC")
        return "-05:00";
    return "-03:00";
}

DateTime EasterSunday(int year)
{
    // Gauss's method: `a` leads to the full moon and `b` to the Sunday after it. For 2018, a = 100
    // % 30 = 10 and b = 77 % 7 = 0, which gives 1 April.
    const int a = (19 * (year % 19) + 24) % 30;
    const int b = (2 * (year % 4) + 4 * (year % 7) + 6 * a + 5) % 7;
    // Sums below 10 fall from 22 to 31 March; larger ones go into April.
    if (a + b < 10)
        return DateTime(year, 3, a + b + 22);
    return DateTime(year, 4, a + b - 9);
}

DateTime CarnivalTuesday(int year)
{
    // Easter of 2018, 1 April, gives 13 February.
    return EasterSunday(year).addDays(-47);
}

DateTime FirstSundayOfMonth(int year, int month)
{
    // Seven days in a row hold one Sunday, so a valid year and month return from inside the loop.
    for (int d = 1; d <= 7; ++d) {
        const DateTime dt(year, month, d);
        if (dt.dayOfWeek() == 0)
            return dt;
    }
    return DateTime(year, month, 1);
}

DateTime ThirdSundayOfMonth(int year, int month)
{
    // The first Sunday is one of the days 1 to 7, so this one falls from 15 to 21.
    return FirstSundayOfMonth(year, month).addDays(14);
}

DateTime SummerTimeStart(int year)
{
    // The zero date means that no summer time began that year.
    if (year > LastSummerTimeStartYear)
        return DateTime::zero();
    // October for the years before 2018, November for 2018 itself.
    if (year < 2018)
        return ThirdSundayOfMonth(year, 10);
    return FirstSundayOfMonth(year, 11);
}

DateTime SummerTimeEnd(int year)
{
    // The season that ends in `year` began the year before, so it is that year which is compared.
    if (year - 1 > LastSummerTimeStartYear)
        return DateTime::zero();
    DateTime end = ThirdSundayOfMonth(year, 2);
    // When the third Sunday of February is the Sunday of Carnival, the end moves on a week. In
    // 2015 Carnival Tuesday was 17 February, so the end went from the 15th to the 22nd.
    if (end.dayNumber() == CarnivalTuesday(year).dayNumber() - 2)
        end = end.addDays(7);
    return end;
}

bool IsSummerTime(std::string_view uf, const DateTime& dt)
{
    const std::string u = UpperCase(Trim(uf));
    // The length is tested because a longer text such as "MT.MS" would also be found in the list.
    if (u.size() != 2 || kSummerStates.find("." + u + ".") == std::string_view::npos)
        return false;
    return inSummerTime(dt);
}

// ---- state registrations ---------------------------------------------------------------

bool IsValidIE(std::string_view registration, std::string_view uf)
{
    const std::string ie = Trim(registration);
    const std::string u = UpperCase(Trim(uf));
    // The word for an exempt taxpayer is accepted in any case and for any state, before the state
    // is looked at.
    if (UpperCase(ie) == "ISENTO")
        return true;
    if (ie.empty())
        return false;
    // Only digits and the usual punctuation; SP rural producers start with P.
    for (char c : ie)
        if (!isDigit(c) && c != '.' && c != '-' && c != '/' && c != ' ' && !(u == "SP" && (c == 'P' || c == 'p')))
            return false;
    // the per-state rules are the suite's one routine
    const std::string d = OnlyDigits(ie);
    // OnlyDigits has removed the P of a rural producer, so it is put back, as a capital, for the
    // SP rule to recognise the number.
    return taxids::ValidIE(QString::fromStdString(u == "SP" && !ie.empty() && (ie[0] == 'P' || ie[0] == 'p') ? "P" + d : d),
                           QString::fromStdString(u));
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    // Does not check the code point; the caller does, as DecodeXmlEntities does with xmlChar. It
    // is the reverse of decodeUtf8: E7 hex becomes the bytes C3 A7.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace fscAuxiliar
