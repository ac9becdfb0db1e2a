#pragma once
// Typed field writer of every XML document of the electronic-document layer.
// Callers open and close groups and write leaf elements with a declared
// format, size range, occurrence and layout identifier; the writer formats
// the value, decides whether the element is written, escapes it and records
// every violation as an alert line instead of failing.

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/Decimal.h"
#include "dfe/xml/CanonicalText.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fscGerador {

enum TXmlFieldType : uint8_t {
    xfText, xfInteger, xfDate, xfDateTime, xfDigits, xfDecimal2, xfDecimal3, xfDecimal4,
    xfDecimal10, xfTime, xfDecimal6, xfDateCompact, xfTimeCompact, xfDateBR, xfDateTimeCompact,
    xfBoolean, xfRawText, xfNumericText
};

// A value handed to the writer: text, integer, money, exact decimal, real,
// date-time or boolean.
class FieldValue {
public:
    enum class Kind { Empty, Text, Integer, Real, Money, Decimal, DateTime, Boolean };

    FieldValue() = default;
    FieldValue(const char* s) : m_kind(Kind::Text), m_text(s ? s : "") {}
    FieldValue(std::string s) : m_kind(Kind::Text), m_text(std::move(s)) {}
    FieldValue(std::string_view s) : m_kind(Kind::Text), m_text(s) {}
    FieldValue(int v) : m_kind(Kind::Integer), m_int(v) {}
    FieldValue(long v) : m_kind(Kind::Integer), m_int(v) {}
    FieldValue(long long v) : m_kind(Kind::Integer), m_int(v) {}
    FieldValue(double v) : m_kind(Kind::Real), m_real(v) {}
    FieldValue(Money v) : m_kind(Kind::Money), m_dec(v.raw(), 4) {}
    FieldValue(dfe::Decimal v) : m_kind(Kind::Decimal), m_dec(v) {}
    FieldValue(const dfe::DateTime& v) : m_kind(Kind::DateTime), m_dt(v) {}
    FieldValue(bool v) : m_kind(Kind::Boolean), m_bool(v) {}

    Kind kind() const { return m_kind; }
    // The value as text, as the caller passed it.
    std::string asText() const;
    // The text of a text value, as passed (empty for other kinds).
    std::string_view text() const { return m_kind == Kind::Text ? std::string_view(m_text) : std::string_view(); }
    bool asInteger(long long& out) const;
    bool asDecimal(dfe::Decimal& out) const;
    dfe::DateTime asDateTime() const;
    bool asBoolean() const;

private:
    Kind m_kind = Kind::Empty;
    std::string m_text;
    long long m_int = 0;
    double m_real = 0;
    dfe::Decimal m_dec;
    dfe::DateTime m_dt;
    bool m_bool = false;
};

// The decimal places of a decimal field type (xfDecimal2 .. xfDecimal10), -1
// for any other type.
constexpr int DecimalsOf(TXmlFieldType type)
{
    switch (type) {
    case xfDecimal2: return 2;
    case xfDecimal3: return 3;
    case xfDecimal4: return 4;
    case xfDecimal6: return 6;
    case xfDecimal10: return 10;
    default: return -1;
    }
}

class TGeradorOpcoes {
public:
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    char DecimalChar = '.';
    std::string QuebraLinha;
    int NestingLevel = 0;
};

// The text a writer writes. It is kept in a string whose length runs ahead
// of the text (the string grows to twice its capacity, or what a write
// needs; the room past the text is filled a kilobyte at a time): an element
// is put at the end of the text without its room being filled first, as a
// string's resize would fill it for each. The string is cut to the text
// when it is read.
class XmlText {
public:
    XmlText() = default;
    XmlText(const XmlText&) = default;
    XmlText(XmlText&&) = default;
    XmlText& operator=(const XmlText&) = default;
    XmlText& operator=(XmlText&&) = default;
    // The string's room is kept for the next text written in this thread
    // (the next note's), which reserve() takes (TakeSpareText).
    ~XmlText();

    // The text written (a reference that holds it until the next write).
    const std::string& str() const
    {
        if (m_buffer.size() != m_size)
            m_buffer.resize(m_size);   // shorter: only the length is set
        return m_buffer;
    }
    std::string_view view() const { return std::string_view(m_buffer.data(), m_size); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_buffer.clear();
        m_size = 0;
    }
    void reserve(size_t n);

    // Room for `n` characters after the text, taken by add(n).
    char* room(size_t n)
    {
        if (m_buffer.size() - m_size < n)
            grow(n);
        return m_buffer.data() + m_size;
    }
    void add(size_t n) { m_size += n; }
    // The room after the text, and where it starts (to be taken by add(n)
    // when it is large enough).
    size_t spare() const { return m_buffer.size() - m_size; }
    char* end() { return m_buffer.data() + m_size; }

    XmlText& operator+=(std::string_view s);
    XmlText& operator+=(char c)
    {
        *room(1) = c;
        ++m_size;
        return *this;
    }

private:
    void grow(size_t n);
    mutable std::string m_buffer;
    size_t m_size = 0;
};

// The tag of a group written under a name known when the program is built:
// a plain name (letters, digits, "_", "." and "-", not starting with a
// digit), or "/" and one for the group's end. Its "<name>" or "</name>" is
// made once, and a name that is not plain does not build. A short tag is
// kept in a block of at least kGroupBlock bytes, copied whole where the
// group is written and recorded (what follows it covers the rest).
inline constexpr size_t kGroupBlock = 17;
template <size_t N>
struct GroupTag {
    char text[N + 1 < kGroupBlock ? kGroupBlock : N + 1] = {};   // "<name>" or "</name>"
    size_t size = 0;

    consteval GroupTag(const char (&name)[N])
    {
        const size_t length = N - 1;
        const size_t first = name[0] == '/' ? 1 : 0;
        if (length <= first || name[length] != '\0')
            throw "a group needs a name";
        for (size_t i = first; i < length; ++i) {
            const char c = name[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            if (!letter && (i == first || !((c >= '0' && c <= '9') || c == '.' || c == '-')))
                throw "a group's name of letters, digits, '_', '.' and '-', not starting with a digit";
        }
        text[0] = '<';
        for (size_t i = 0; i < length; ++i)
            text[i + 1] = name[i];
        text[length + 1] = '>';
        size = length + 2;
    }
};

// A group's tag put together by the caller ("<det nItem=\"3\">", as
// WriteGroupTag takes it), in room that can be read beyond it: a tag of
// fewer than sixteen characters is copied whole, as a GroupTag.
struct GroupTagBlock {
    char text[32] = {};
    size_t size = 0;
    std::string_view view() const { return std::string_view(text, size); }
};

// The tags of a field whose name is known when the program is built (a
// plain name of at most 13 characters, as of a group): "<name>" and
// "</name>" made once, each at the start of a block of sixteen bytes that
// is copied whole where the element is written (what is written after it
// covers the rest). The start tag's size is kept in its block's last byte,
// so that the two blocks take half a cache line. KnownTag<"cProd"> is the
// one of "cProd".
struct FieldTagText {
    char open[16] = {};
    char close[16] = {};
    size_t openSize() const { return static_cast<unsigned char>(open[15]); }
    size_t closeSize() const { return openSize() + 1; }
    std::string_view name() const { return std::string_view(open + 1, openSize() - 2); }
};

template <size_t N>
struct FieldTag {
    FieldTagText tag;

    consteval FieldTag(const char (&name)[N])
    {
        const size_t length = N - 1;
        if (length == 0 || name[length] != '\0' || length + 3 > sizeof tag.close)
            throw "a field needs a name of at most 13 characters";
        for (size_t i = 0; i < length; ++i) {
            const char c = name[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '.' || c == '-')))
                throw "a field's name of letters, digits, '_', '.' and '-', not starting with a digit";
        }
        tag.open[0] = '<';
        tag.close[0] = '<';
        tag.close[1] = '/';
        for (size_t i = 0; i < length; ++i) {
            tag.open[i + 1] = name[i];
            tag.close[i + 2] = name[i];
        }
        tag.open[length + 1] = '>';
        tag.close[length + 2] = '>';
        tag.open[15] = char(length + 2);
    }
};

template <FieldTag Name>
inline constexpr const FieldTagText& KnownTag = Name.tag;

// A text given as a template's argument (a field's identifier or
// description), kept in the argument itself.
template <size_t N>
struct FixedText {
    char text[N] = {};
    consteval FixedText(const char (&s)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
    constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

// Everything a field's call says of it but its value, when all of it is
// known when the program is built: the tags of its name, its identifier,
// least and greatest sizes, occurrence and description, in one constant a
// call passes as one address.
// KnownField<"cProd", "I02", 1, 60, 1, "Código do produto ou serviço">.
struct FieldRule {
    FieldTagText tag;
    std::string_view identifier;
    std::string_view description;
    int minSize = 0;
    int maxSize = 0;
    int occurrence = 0;
};

template <FieldTag Name, FixedText Identifier, int MinSize, int MaxSize, int Occurrence, FixedText Description>
inline constexpr FieldRule KnownField{Name.tag, Identifier.view(), Description.view(), MinSize, MaxSize, Occurrence};

class TGerador {
public:
    TGerador() = default;

    // The XML written; a reference to it holds the text until the writer
    // writes again.
    const std::string& ArquivoFormatoXML() const { return m_xml.str(); }
    // The XML written so far, as it stands (the same text, without cutting
    // the writer's string to it).
    std::string_view XmlView() const { return m_xml.view(); }
    size_t XmlSize() const { return m_xml.size(); }
    void ClearXml() { m_xml.clear(); }
    // Room for a document of `n` characters, made at once.
    void ReserveXml(size_t n) { m_xml.reserve(n); }

    std::string ArquivoFormatoTXT;
    std::string IDNivel;
    std::vector<std::string> ListaDeAlertas;
    std::vector<std::string> LayoutArquivoTXT;
    TGeradorOpcoes Opcoes;
    std::string Prefixo;

    // The groups open where the writer stands, as "<tag attributes>" each
    // (those of PathIgnoreList left out), as alerts quote them.
    const std::string& ElementPath();
    std::string PathIgnoreList;
    std::string IndentIgnoreList;

    void WriteText(const std::string& text);
    void WriteGroup(std::string_view tagText, std::string_view identifier = {}, bool adjustLevel = true);
    // The same, of a group whose name is known when the program is built
    // (WriteGroup<"ide">("B01"), WriteGroup<"/ide">()): its tag is written
    // as made, without the name being read again.
    template <GroupTag Tag>
    void WriteGroup(std::string_view identifier = {}, bool adjustLevel = true)
    {
        writeKnownGroupBlock(Tag.text, Tag.size, identifier, adjustLevel);
    }
    // The same, of a group given as its tag ("<name>" or "</name>"), made
    // once by the caller from a plain name, or a start tag of a plain name
    // and one attribute of a plain name and a value of digits alone
    // ("<det nItem=\"3\">"), which is its canonical form as well.
    void WriteGroupTag(std::string_view tag, std::string_view identifier = {}, bool adjustLevel = true)
    {
        writeKnownGroup(tag, identifier, adjustLevel);
    }
    void WriteGroupTag(const GroupTagBlock& tag, std::string_view identifier = {}, bool adjustLevel = true)
    {
        writeKnownGroupBlock(tag.text, tag.size, identifier, adjustLevel);
    }
    void WriteField(TXmlFieldType type, std::string_view identifier, std::string_view tag, int minSize,
                    int maxSize, int occurrence, const FieldValue& value, std::string_view description = {},
                    bool escape = true, std::string_view attribute = {});
    // A decimal field (xfDecimal2 .. xfDecimal10) of a decimal value: what
    // WriteField writes of it, without the generic value around it when the
    // number is written as it stands.
    void WriteDecimalField(TXmlFieldType type, std::string_view identifier, std::string_view tag, int minSize,
                           int maxSize, int occurrence, const dfe::Decimal& value, std::string_view description = {});
    // The same, of a field whose name is known when the program is built.
    void WriteDecimalField(TXmlFieldType type, std::string_view identifier, const FieldTagText& tag, int minSize,
                           int maxSize, int occurrence, const dfe::Decimal& value, std::string_view description = {});
    // The same, of a field whose rule is known when the program is built:
    // an optional zero that is left out is left out where it is called.
    [[gnu::always_inline]] void WriteDecimalField(TXmlFieldType type, const FieldRule& field, const dfe::Decimal& value)
    {
        if (!(value.isZero() && field.occurrence != 1 && optionalZeroLeftOut(type, field.minSize, field.maxSize)))
            writeDecimalField(type, field, value);
    }
    // An integer field (xfInteger) of a whole number: what WriteField
    // writes of it, without the generic value around it when its digits,
    // padded with zeros to the least size, are written at once.
    void WriteIntegerField(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                           int occurrence, long long value, std::string_view description = {});
    // A text field (xfText) of a text as it stands, without a copy of it.
    // An optional field left empty writes nothing and raises no alert.
    void WriteTextField(std::string_view identifier, std::string_view tag, int minSize, int maxSize, int occurrence,
                        std::string_view value, std::string_view description = {})
    {
        if (!value.empty() || occurrence == 1 || maxSize < 0 || !LayoutArquivoTXT.empty())
            writeText(identifier, tag, minSize, maxSize, occurrence, value, description);
    }
    // The same, of a field whose name is known when the program is built
    // (WriteTextField("I02", KnownTag<"cProd">, ...)): its tags are
    // written as made.
    void WriteTextField(std::string_view identifier, const FieldTagText& tag, int minSize, int maxSize,
                        int occurrence, std::string_view value, std::string_view description = {})
    {
        if (!value.empty() || occurrence == 1 || maxSize < 0 || !LayoutArquivoTXT.empty())
            writeText(tag, identifier, minSize, maxSize, occurrence, value, description);
    }
    // The same, of a field whose rule is known when the program is built
    // (WriteTextField(KnownField<"cProd", "I02", 1, 60, 1, "...">, value)).
    [[gnu::always_inline]] void WriteTextField(const FieldRule& field, std::string_view value)
    {
        if (!value.empty() || field.occurrence == 1 || field.maxSize < 0 || !LayoutArquivoTXT.empty())
            writeText(field, value);
    }
    // A digits field (xfDigits) of a text as it stands: written at once
    // when it is digits alone of an allowed size, else as WriteField writes
    // it, without the generic value around it.
    void WriteDigitsField(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                          int occurrence, std::string_view digits, std::string_view description = {});
    // The same, of a field whose rule is known when the program is built.
    void WriteDigitsField(const FieldRule& field, std::string_view digits);
    // The digits of a party's CNPJ or CPF as typed, the usual punctuation
    // (". / -" and blanks) taken out. Any other character (a letter of the
    // alphanumeric CNPJ, an accented letter, a symbol) refuses the number
    // with an alert naming whose number it is ("do emitente") and the layout
    // version, and gives nothing: its digits alone would be someone else's
    // number.
    std::optional<std::string> PartyNumber(const std::string& identifier, const std::string& number,
                                           std::string_view whose = {}, std::string_view layoutVersion = {});
    // A number PartyNumber refuses writes nothing.
    void WriteCNPJCPF(const std::string& idCNPJ, const std::string& idCPF, const std::string& number,
                      bool mandatory = true, bool zeroPad = true, std::string_view whose = {},
                      std::string_view layoutVersion = {});
    void WriteCNPJ(const std::string& identifier, const std::string& number, int countryCode, bool mandatory = true,
                   std::string_view whose = {}, std::string_view layoutVersion = {});
    void AddAlert(std::string_view identifier, std::string_view tag, std::string_view message,
                  std::string_view description);
    void FillTXTField(const std::string& tag, const std::string& value);
    void FinishTXT(const std::string& documentId);

    // The alert lines joined by line feeds.
    std::string AlertText() const;

    // Whether everything written since BeginCanonical() stands as its
    // canonical form (inclusive C14N 1.0) writes it: elements without
    // indentation, start tags of a name and at most one attribute of plain
    // characters, no empty-element tags, text of printable ASCII with no
    // references but &amp; &lt; &gt;, nothing written as given.
    void BeginCanonical() { m_canonical = true; }
    bool WrittenCanonical() const { return m_canonical; }

private:
    XmlText m_xml;
    bool m_canonical = true;
    // Marks the text written as not canonical unless it is.
    void checkCanonicalTag(std::string_view tagText);
    void checkCanonicalText(std::string_view text);

    // The groups written since the path was last made, one after the other
    // (each ends where m_groupEnds says), and the path made of those before.
    // Kept in the writer itself (a document's groups, most often), not
    // filled until written.
    static constexpr size_t kGroupsKept = 2048;
    static constexpr size_t kGroupEndsKept = 512;
    std::array<char, kGroupsKept> m_groups;
    size_t m_groupsUsed = 0;
    std::array<uint32_t, kGroupEndsKept> m_groupEnds;   // the first m_groupCount of them
    size_t m_groupCount = 0;
    std::string m_elementPath;
    void keepGroup(std::string_view tagText);
    // WriteGroup of a plain name, given as its tag ("<name>" or "</name>").
    void writeKnownGroup(std::string_view tag, std::string_view identifier, bool adjustLevel);
    // The same, of a tag at the start of kGroupBlock bytes that can be read
    // (of any size: one of sixteen or more is written as writeKnownGroup
    // writes it).
    void writeKnownGroupBlock(const char* tag, size_t size, std::string_view identifier, bool adjustLevel);
    // The same, when the group's record or the text has no room left for
    // it (or the output is not plain).
    [[gnu::noinline]] void writeKnownGroupMakingRoom(std::string_view tag, std::string_view identifier,
                                                     bool adjustLevel);
    // A value written as it stands when it is of minSize to maxSize
    // characters and needs no cleaning (or is not to be escaped); whether
    // it was.
    [[gnu::always_inline]] inline bool writeAsItStands(std::string_view tag, std::string_view attribute,
                                                       std::string_view text, int minSize, int maxSize, bool escape);
    // Whether `digits` are written as they stand: digits alone, of minSize
    // to maxSize of them, in plain output.
    [[gnu::always_inline]] inline bool digitsAsTheyStand(int minSize, int maxSize, std::string_view digits) const;
    // `digits` written under `tag` when they are digits alone, of minSize to
    // maxSize of them, and the output is plain; whether they were.
    [[gnu::always_inline]] inline bool writeDigits(std::string_view tag, int minSize, int maxSize,
                                                   std::string_view digits);
    // `number` under `tag`, its digits padded with zeros to minSize, when
    // the output is plain, the number is not below zero (nor zero in an
    // optional field) and its digits fit maxSize; whether it was.
    [[gnu::always_inline]] inline bool writeInteger(std::string_view tag, int minSize, int maxSize, int occurrence,
                                                    long long number);
    // Whether an optional zero of a decimal field is left out without an
    // alert: plain output, written with its decimals, and "0.00" (padded
    // to the least size) within the greatest.
    bool optionalZeroLeftOut(TXmlFieldType type, int minSize, int maxSize) const
    {
        const int places = DecimalsOf(type);
        return places >= 0 && plainOutput() && !Opcoes.SuprimirDecimais
            && std::max(places + 2, minSize + 1) <= maxSize + 1;
    }
    void writeDecimalField(TXmlFieldType type, const FieldRule& field, const dfe::Decimal& value);
    // What WriteField writes of a decimal not written as it stands.
    [[gnu::noinline]] void writeDecimalFormatted(TXmlFieldType type, const FieldRule& field, const dfe::Decimal& value);
    // A decimal field's value handed to `element` as the text written
    // when it is written as it stands, or left out when an optional zero
    // is; whether it was either (else WriteField writes it).
    template <typename Element>
    [[gnu::always_inline]] inline bool writeDecimal(TXmlFieldType type, int minSize, int maxSize, int occurrence,
                                                    const dfe::Decimal& value, Element element);
    void followPath(std::string_view tagText);
    // The TXT templates of a group and the first attribute's field.
    void selectTXTGroup(std::string_view tagText, std::string_view identifier);

    // The ignore lists read once, read again when changed.
    fscAuxiliar::TagList m_pathIgnore, m_indentIgnore;
    static const fscAuxiliar::TagList& current(fscAuxiliar::TagList& read, const std::string& list);

    std::string indent() const;
    // Elements written one after the other, without indentation, TXT or a
    // check-only run: a field that raises no alert is written at once.
    bool plainOutput() const { return !Opcoes.IdentarXML && !Opcoes.SomenteValidar && LayoutArquivoTXT.empty(); }
    // Whether a group's tag goes out as it stands: plain XML, no indenting
    // and no groups whose contents keep their own blanks.
    bool groupsAsTheyStand() const
    {
        return LayoutArquivoTXT.empty() && !Opcoes.IdentarXML && IndentIgnoreList.empty() && m_indentIgnore.text().empty();
    }
    // The checks of a formatted value and its element, common to every
    // type; an alert quotes the value given (`given`, or else `givenText`).
    void writeFormatted(std::string_view identifier, std::string_view tag, int minSize, int maxSize, bool mandatory,
                        std::string_view text, bool empty, std::string_view givenText, const FieldValue* given,
                        std::string_view description, bool escape, std::string_view attribute);
    std::vector<std::string> txtLines() const;
    void writeText(std::string_view identifier, std::string_view tag, int minSize, int maxSize, int occurrence,
                   std::string_view value, std::string_view description);
    void writeText(const FieldTagText& tag, std::string_view identifier, int minSize, int maxSize, int occurrence,
                   std::string_view value, std::string_view description);
    void writeText(const FieldRule& field, std::string_view value);
    // The text of a field of a known tag written between its tags when it
    // is written as it stands; whether it was.
    [[gnu::always_inline]] inline bool writeKnownText(const FieldTagText& tag, int minSize, int maxSize,
                                                      std::string_view value);
    // The same, when the text is not short and plain or the XML has no room
    // for it (the room is made, the text written as it stands or else
    // formatted).
    [[gnu::noinline]] void writeTextMakingRoom(const FieldRule& field, std::string_view value);
    // What writeText writes of a text that is not written as it stands.
    [[gnu::noinline]] void writeTextFormatted(std::string_view identifier, std::string_view tag, int minSize,
                                              int maxSize, int occurrence, std::string_view value,
                                              std::string_view description);
};

} // namespace fscGerador
