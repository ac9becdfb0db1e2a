#pragma once
// Free routines of the document layer: states, access keys, check digits of
// the codes the layout carries, XML text cleaning and the UTC offsets that go
// into every XML date-time.

#include "dfe/model/DateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fscAuxiliar {

using dfe::DateTime;

// ---- states ------------------------------------------------------------------
std::string GetUFFromCode(int code);
int GetCodeFromUF(std::string_view uf);
bool IsValidUFCode(int code);
bool IsValidUF(std::string_view uf);

// ---- access key ----------------------------------------------------------------
bool ComputeKeyCheckDigit(std::string_view key43, int& digit);
bool ValidateAccessKey(std::string_view key);
std::string GetModelFromKey(std::string_view key);
int GetUFCodeFromKey(std::string_view key);
std::string GetIssuerIdFromKey(std::string_view key);
int GetSeriesFromKey(std::string_view key);
int GetNumericCodeFromKey(std::string_view key);
int GetEmissionTypeFromKey(std::string_view key);
// Throws std::invalid_argument when the key holds no digit.
int GetCheckDigitFromKey(std::string_view key);

// ---- codes of the layout --------------------------------------------------------
bool IsValidYearMonth(std::string_view text);
bool IsValidMunicipalCode(int code);
int CheckCountryCode(int code);
bool IsValidServiceItem(int code);
bool IsValidReferencedModel(int code, double layoutVersion);
bool IsValidSUFRAMA(std::string_view text);
bool IsValidCNPJ(std::string_view text);
bool IsValidCPF(std::string_view text);
bool IsValidIE(std::string_view registration, std::string_view uf);
// Empty text when the GTIN is valid, otherwise the reason.
std::string ValidateGTIN(std::string_view code);
bool IsNumeric(std::string_view text);
bool IsAcceptableNumericCode(int code, int documentNumber);

// ---- text ---------------------------------------------------------------------
std::string OnlyDigits(std::string_view text);
std::string Trim(std::string_view text);
// The same text where it stands, without a copy.
inline std::string_view TrimmedView(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}
std::string UpperCase(std::string_view text);
std::string CleanXmlText(bool removeRepeatedBlanks, std::string_view text, bool removeAccents,
                         bool convertLineBreaks, std::string_view lineBreakReplacement);
// The five XML characters escaped, nothing else changed; characters that XML
// cannot carry become blanks.
std::string EscapeXml(std::string_view text);
// Characters that XML cannot carry (and malformed UTF-8) become blanks.
std::string ReplaceInvalidXmlChars(std::string_view text);
std::string DecodeXmlEntities(std::string_view text);
std::string RemoveAccents(std::string_view text);
std::string AdjustAddressNumber(bool adjust, std::string_view number);
std::string FormatIntZeroPadded(long long value, int width);
// The same text of a width of 0 to 32, written at `to`.
void WriteIntZeroPadded(char* to, long long value, int width);
std::string FormatDateTimeXml(const DateTime& dt);
template <class T>
T ChooseVariant(bool condition, T ifTrue, T ifFalse) { return condition ? ifTrue : ifFalse; }
// Whether an entry of the "|a|b|" list begins the tag or follows a "|"
// inside it.
bool TagInList(std::string_view tag, std::string_view list);
// The entries of such a list read once, for a writer asking at every tag.
class TagList {
public:
    TagList() = default;
    explicit TagList(std::string_view list);
    bool holds(std::string_view tag) const;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    std::vector<std::pair<size_t, size_t>> m_entries;  // offset and size in m_text
    std::array<bool, 256> m_first{};                   // the entries' first letters
};

// ---- time zone -------------------------------------------------------------------
enum TTimeZoneModoDeteccao : unsigned char { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return m_modo; }
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);
    const std::string& TimeZoneStr() const { return m_tz; }
    // Throws dfe::EFscDFeException for a malformed offset in tzManual.
    void SetTimeZoneStr(const std::string& text);
    // Copies both settings as they stand, without the checks.
    void Assign(const TTimeZoneConf& source);

private:
    TTimeZoneModoDeteccao m_modo = tzSistema;
    std::string m_tz;
};

TTimeZoneConf& GetTimeZoneConf();
std::string GetUTCOffsetForUF(std::string_view uf, const DateTime& dt);
// The offset a document written in state `uf` gives a date-time: the one it
// carries; else the fixed one of the process-wide setting in tzManual; else
// the state's. The writer's date-times and the NFC-e's QR code both take it,
// so the two texts of one instant are the same.
std::string DocumentUTCOffset(const DateTime& dt, std::string_view uf);
// `instant` (seconds since 1970-01-01 UTC) as the clock of the zone the
// setting names reads it, with that zone's offset carried: the workstation's
// zone (tzSistema), the state's (tzPCN) or the fixed offset (tzManual).
DateTime DateTimeInZone(std::int64_t instant, std::string_view uf, const TTimeZoneConf& conf);
// The offset of the state's capital at that date and time, whatever the
// setting (summer time included up to its abolition).
std::string GetUTCOffsetForState(std::string_view uf, const DateTime& dt);
std::string GetSystemUTCOffset();
bool IsSummerTime(std::string_view uf, const DateTime& dt);
// The first day of the summer time that starts in year Y, or the zero date
// when no summer time starts that year.
DateTime SummerTimeStart(int year);
DateTime SummerTimeEnd(int year);
DateTime FirstSundayOfMonth(int year, int month);
DateTime ThirdSundayOfMonth(int year, int month);
DateTime CarnivalTuesday(int year);
DateTime EasterSunday(int year);
// Summer time was abolished: the period that began in November 2018 was the
// last one.
inline constexpr int LastSummerTimeStartYear = 2018;

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, uint32_t codePoint);

} // namespace fscAuxiliar
