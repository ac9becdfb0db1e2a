#include "dfe/xml/fscGerador.h"

#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dfe {

namespace {

// The room of the texts this thread's writers let go (a note's text and its
// canonical form), for the next ones: a note written after another is
// about as long. Room of more than kKeptSize characters, or of fewer than
// kLeastSize, goes back to the allocator.
struct SpareTexts {
    static constexpr size_t kKept = 2, kLeastSize = 1024, kKeptSize = 256 * 1024;
    std::string room[kKept];
    ~SpareTexts();
};
thread_local bool t_spareTextsGone = false;
thread_local SpareTexts t_spareTexts;

SpareTexts::~SpareTexts()
{
    t_spareTextsGone = true;
}

} // namespace

std::string TakeSpareText(size_t n)
{
    std::string taken;
    if (t_spareTextsGone)
        return taken;
    std::string* best = nullptr;
    for (std::string& r : t_spareTexts.room)
        if (r.capacity() >= n && (!best || r.capacity() < best->capacity()))
            best = &r;
    if (best) {
        taken.swap(*best);
        taken.clear();
    }
    return taken;
}

void KeepSpareText(std::string&& text)
{
    const size_t size = text.capacity();
    if (t_spareTextsGone || size < SpareTexts::kLeastSize || size > SpareTexts::kKeptSize)
        return;
    // in place of the smallest kept
    std::string* smallest = &t_spareTexts.room[0];
    for (std::string& r : t_spareTexts.room)
        if (r.capacity() < smallest->capacity())
            smallest = &r;
    if (smallest->capacity() < size)
        smallest->swap(text);
}

} // namespace dfe

namespace fscGerador {

using dfe::Decimal;
using namespace fscAuxiliar;

namespace {

const std::string kPlaceholderMark = "\xC2\xA8"; // the "¨" of the TXT templates

// The characters of a UTF-8 text: its bytes but those that go on a
// character (10xxxxxx). Sixteen bytes at a time while they last, each
// counted in a byte of its own (up to 255 blocks, then added up).
int textLength(std::string_view s)
{
    const char* const p = s.data();
    const size_t size = s.size();
    size_t i = 0;
    long n = 0;
#if defined(__SSE2__)
    while (i + 16 <= size) {
        __m128i following = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && i + 16 <= size; ++blocks, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i top = _mm_and_si128(v, _mm_set1_epi8(char(0xC0)));
            following = _mm_sub_epi8(following, _mm_cmpeq_epi8(top, _mm_set1_epi8(char(0x80))));
        }
        const __m128i sums = _mm_sad_epu8(following, _mm_setzero_si128());
        n -= _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
    n += long(i);
#endif
    for (; i < size; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            ++n;
    return int(n);
}

// What each byte is to a text's length and cleaning: 1, the first byte of
// a character; 2, printable ASCII but for the markup characters and quotes;
// 4, a blank.
constexpr std::array<unsigned char, 256> kTextByte = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool first = (c & 0xC0) != 0x80;
        const bool plain = c >= 32 && c <= 126 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
        t[size_t(c)] = static_cast<unsigned char>((first ? 1 : 0) | (plain ? 2 : 0) | (c == ' ' ? 4 : 0));
    }
    return t;
}();

#if !defined(__SSE2__)
// Whether two blanks stand together in `s` (a byte at a time: the texts
// are short, and a search for the pair would call out for each blank).
bool doubledBlank(std::string_view s)
{
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == ' ' && s[i - 1] == ' ')
            return true;
    return false;
}
#endif

// `n` bytes, one to two words, copied as the word at each end.
template <typename Word>
void putEnds(char* o, const char* p, size_t n)
{
    Word a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + n - sizeof b, sizeof b);
    std::memcpy(o, &a, sizeof a);
    std::memcpy(o + n - sizeof b, &b, sizeof b);
}

// `n` bytes, fewer than sixteen, copied in one or two words.
[[gnu::always_inline]] inline void putShort(char* o, const char* p, size_t n)
{
    if (n >= 8) {
        putEnds<uint64_t>(o, p, n);
    } else if (n >= 4) {
        putEnds<uint32_t>(o, p, n);
    } else if (n > 0) {
        o[0] = p[0];
        o[n / 2] = p[n / 2];
        o[n - 1] = p[n - 1];
    }
}

// `s` copied to `o`; the end of the copy. Names and values are short: they
// are moved in a few words instead of a call.
[[gnu::always_inline]] inline char* put(char* o, std::string_view s)
{
    const size_t n = s.size();
    const char* p = s.data();
    if (n >= 16)
        std::memcpy(o, p, n);
    else
        putShort(o, p, n);
    return o + n;
}

#if defined(__SSE2__)
// Of sixteen bytes, a bit for each that is not plain text (below a blank
// as a signed byte: the controls and every byte outside ASCII; DEL, the
// markup characters and quotes) and one for each blank.
[[gnu::always_inline]] inline void classify16(__m128i v, unsigned& bad, unsigned& blank)
{
    const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    // one more than DEL and every byte outside ASCII is below zero, and one
    // more than a control below '!'; "&" and "'", "<" and ">" differ in one
    // bit alone
    __m128i b = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8('!'));
    b = _mm_or_si128(b, _mm_or_si128(is(_mm_or_si128(v, _mm_set1_epi8(1)), '\''), is(v, '"')));
    b = _mm_or_si128(b, is(_mm_or_si128(v, _mm_set1_epi8(2)), '>'));
    bad = unsigned(_mm_movemask_epi8(b));
    blank = unsigned(_mm_movemask_epi8(is(v, ' ')));
}

// Of a text of fewer than sixteen bytes at `p`: a bit for each byte that
// is not plain text, and one for each blank that follows another. It is
// read where it stands, in the words putShort moves it in (a word at each
// end, overlapping), gathered into one register: reading it back from
// where it was just put would wait for the stores of its copy to finish.
// A pair of neighbours lies whole in one of the words, so the pairs that
// straddle the two are left out.
struct ShortText {
    unsigned bad, doubled;
};
[[gnu::always_inline]] inline ShortText classifyShort(const char* p, size_t size)
{
    __m128i v;
    unsigned inText = 0, pairs = 0;
    if (size >= 8) {
        uint64_t a, b;
        std::memcpy(&a, p, sizeof a);
        std::memcpy(&b, p + size - sizeof b, sizeof b);
        v = _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
        inText = 0xFFFF;
        pairs = 0x7F7F;
    } else if (size >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, sizeof a);
        std::memcpy(&b, p + size - sizeof b, sizeof b);
        v = _mm_set_epi32(0, 0, static_cast<int>(b), static_cast<int>(a));
        inText = 0xFF;
        pairs = 0x77;
    } else if (size > 0) {
        // the first, middle and last bytes (some the same for one or two)
        const unsigned w = static_cast<unsigned char>(p[0]) | unsigned(static_cast<unsigned char>(p[size / 2])) << 8
            | unsigned(static_cast<unsigned char>(p[size - 1])) << 16;
        v = _mm_cvtsi32_si128(static_cast<int>(w));
        inText = 0x7;
        pairs = (1u << (size - 1)) - 1;
    } else {
        return {0, 0};
    }
    unsigned bad = 0, blank = 0;
    classify16(v, bad, blank);
    return {bad & inText, blank & (blank >> 1) & pairs};
}
#endif

// The characters of a text, and whether it is printable ASCII without
// markup characters or doubled blanks (the cleaning of such a text only
// trims it), in one reading: a text of printable ASCII has a character a
// byte, and two blanks together are two neighbouring bits of the blanks'
// mask. Sixteen bytes at a time; a shorter text as classifyShort reads it.
int textLength(std::string_view s, bool& plain)
{
#if defined(__SSE2__)
    const char* const p = s.data();
    const size_t size = s.size();
    unsigned bad = 0, doubled = 0;
    if (size < 16) {
        const ShortText t = classifyShort(p, size);
        bad = t.bad;
        doubled = t.doubled;
    } else {
        // a blank ending one block and one starting the next stand together
        unsigned carry = 0;
        size_t i = 0;
        for (; i + 16 <= size; i += 16) {
            unsigned b = 0, blank = 0;
            classify16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), b, blank);
            bad |= b;
            doubled |= blank & ((blank << 1) | carry);
            carry = blank >> 15;
        }
        if (i < size) {
            // the last sixteen bytes, over part of the block before: a pair
            // across their start lies in that block
            unsigned b = 0, blank = 0;
            classify16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size - 16)), b, blank);
            bad |= b;
            doubled |= blank & (blank << 1);
        }
    }
    if (bad != 0) {
        plain = false;
        return textLength(s);
    }
    plain = doubled == 0;
    return int(size);
#else
    unsigned all = 2, any = 0;
    for (const char c : s) {
        const unsigned t = kTextByte[static_cast<unsigned char>(c)];
        all &= t;
        any |= t;
    }
    if (all == 0) {
        plain = false;
        return textLength(s);
    }
    plain = (any & 4) == 0 || !doubledBlank(s);
    return int(s.size());
#endif
}

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

void replaceFirst(std::string& s, const std::string& from, const std::string& to)
{
    const size_t p = s.find(from);
    if (p != std::string::npos)
        s.replace(p, from.size(), to);
}

std::string pad2(int v)
{
    return FormatIntZeroPadded(v, 2);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

std::string joinCRLF(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

const char* const kNoValue = "Nenhum valor informado";

[[gnu::always_inline]] inline std::string_view trimmed(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return std::string_view(text.data() + b, e - b);   // b <= e <= size: no bounds to check
}

// "<tag attribute>text</tag>" added to `out` in one piece (in the writer's
// routines themselves: a call for each element costs as much as its copy).
[[gnu::always_inline]] inline void appendElement(XmlText& out, std::string_view tag, std::string_view attribute, std::string_view text)
{
    const size_t size = 2 * tag.size() + (attribute.empty() ? 0 : attribute.size() + 1) + text.size() + 5;
    char* o = out.room(size);
    out.add(size);
    *o++ = '<';
    o = put(o, tag);
    if (!attribute.empty()) {
        *o++ = ' ';
        o = put(o, attribute);
    }
    *o++ = '>';
    o = put(o, text);
    *o++ = '<';
    *o++ = '/';
    o = put(o, tag);
    *o = '>';
}

// What each byte is to a plain name: 1, it may start one (a letter or
// "_"); 2, it may stand in one (those, digits, "." and "-").
constexpr std::array<unsigned char, 256> kNameByte = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool first = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool inner = first || (c >= '0' && c <= '9') || c == '.' || c == '-';
        t[size_t(c)] = static_cast<unsigned char>((first ? 1 : 0) | (inner ? 2 : 0));
    }
    return t;
}();

// A name of letters, digits, "_", "." and "-", not starting with a digit.
bool plainName(std::string_view name)
{
    if (name.empty() || !(kNameByte[static_cast<unsigned char>(name[0])] & 1))
        return false;
    unsigned all = 2;
    for (const char c : name.substr(1))
        all &= kNameByte[static_cast<unsigned char>(c)];
    return all != 0;
}

// `name="value"` of a plain name (no namespace declaration) and a value of
// printable ASCII without markup characters or quotes: its canonical form.
bool canonicalAttribute(std::string_view a)
{
    const size_t eq = a.find('=');
    if (eq == std::string_view::npos || a.size() < eq + 3 || a[eq + 1] != '"' || a.back() != '"')
        return false;
    const std::string_view name = a.substr(0, eq);
    if (!plainName(name) || name.compare(0, 5, "xmlns") == 0)
        return false;
    for (const char c : a.substr(eq + 2, a.size() - eq - 3))
        if ((kTextByte[static_cast<unsigned char>(c)] & 2) == 0)
            return false;
    return true;
}

} // namespace

inline void TGerador::checkCanonicalTag(std::string_view tagText)
{
    if (!m_canonical)
        return;
    const bool closing = !tagText.empty() && tagText[0] == '/';
    const std::string_view rest = closing ? tagText.substr(1) : tagText;
    // the name, up to the first character that cannot stand in one
    if (rest.empty() || !(kNameByte[static_cast<unsigned char>(rest[0])] & 1)) {
        m_canonical = false;
        return;
    }
    size_t i = 1;
    while (i < rest.size() && (kNameByte[static_cast<unsigned char>(rest[i])] & 2))
        ++i;
    if (i == rest.size())
        return;
    m_canonical = !closing && rest[i] == ' ' && canonicalAttribute(rest.substr(i + 1));
}

void TGerador::checkCanonicalText(std::string_view text)
{
    if (!m_canonical)
        return;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (kTextByte[c] & 2)
            continue;
        if (c == '&') {
            const std::string_view rest = text.substr(i);
            if (rest.compare(0, 5, "&amp;") == 0 || rest.compare(0, 4, "&lt;") == 0 || rest.compare(0, 4, "&gt;") == 0)
                continue;
        } else if (c == '"' || c == '\'' || c == '\t') {
            continue;
        }
        // line breaks, other references, markup, controls, and the bytes
        // of characters outside ASCII
        m_canonical = false;
        return;
    }
}

// ---- FieldValue ----------------------------------------------------------------------

std::string FieldValue::asText() const
{
    switch (m_kind) {
    case Kind::Empty: return {};
    case Kind::Text: return m_text;
    case Kind::Integer: return std::to_string(m_int);
    case Kind::Real: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", m_real);
        return buf;
    }
    case Kind::Money:
    case Kind::Decimal: return m_dec.toString();
    case Kind::DateTime: return FormatDateTimeXml(m_dt);
    case Kind::Boolean: return m_bool ? "True" : "False";
    }
    return {};
}

bool FieldValue::asInteger(long long& out) const
{
    out = 0;
    switch (m_kind) {
    case Kind::Integer: out = m_int; return true;
    case Kind::Boolean: out = m_bool ? 1 : 0; return true;
    case Kind::Real:
        if (!std::isfinite(m_real))
            return false;
        out = static_cast<long long>(m_real);
        return true;
    case Kind::Money:
    case Kind::Decimal: out = m_dec.rescaled(0).mantissa(); return true;
    case Kind::Text: {
        const std::string t = Trim(m_text);
        if (t.empty())
            return false;
        size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (i == t.size() || t.size() - i > 18)
            return false;
        for (size_t k = i; k < t.size(); ++k)
            if (t[k] < '0' || t[k] > '9')
                return false;
        out = std::stoll(t);
        return true;
    }
    default: return false;
    }
}

bool FieldValue::asDecimal(Decimal& out) const
{
    out = Decimal();
    switch (m_kind) {
    case Kind::Money:
    case Kind::Decimal: out = m_dec; return true;
    case Kind::Integer: out = Decimal(m_int, 0); return true;
    case Kind::Real: {
        if (!std::isfinite(m_real) || std::fabs(m_real) > 9e7)
            return false;
        out = Decimal(std::llround(m_real * 1e10), 10).normalized();
        return true;
    }
    case Kind::Text: {
        const auto d = Decimal::parse(m_text);
        if (!d)
            return false;
        out = *d;
        return true;
    }
    default: return false;
    }
}

dfe::DateTime FieldValue::asDateTime() const
{
    return m_kind == Kind::DateTime ? m_dt : dfe::DateTime::zero();
}

bool FieldValue::asBoolean() const
{
    if (m_kind == Kind::Boolean)
        return m_bool;
    long long v = 0;
    return asInteger(v) && v != 0;
}

// ---- TGerador -----------------------------------------------------------------------------

XmlText::~XmlText()
{
    dfe::KeepSpareText(std::move(m_buffer));
}

void XmlText::reserve(size_t n)
{
    if (m_size == 0 && m_buffer.capacity() < n) {
        std::string kept = dfe::TakeSpareText(n);
        if (kept.capacity() >= n)
            m_buffer.swap(kept);
    }
    m_buffer.reserve(n);
}

void XmlText::grow(size_t n)
{
    // The string grows to twice its capacity, or what the write needs; its
    // length runs a kilobyte ahead of the text (a fill of a few vector
    // stores; a larger one is the processor's string store, slower to start).
    constexpr size_t kAhead = 1024;
    const size_t need = m_size + n;
    if (need > m_buffer.capacity()) {
        m_buffer.resize(m_size);   // the room past the text is not copied
        m_buffer.reserve(std::max(need, 2 * m_buffer.capacity()));
    }
    m_buffer.resize(std::min(m_buffer.capacity(), std::max(need, m_size + kAhead)));
}

XmlText& XmlText::operator+=(std::string_view s)
{
    if (s.empty())
        return *this;
    const std::less<const char*> before;
    if (!before(s.data(), m_buffer.data()) && before(s.data(), m_buffer.data() + m_buffer.size())) {
        // the text itself, or a part of it: the room made may move it
        const std::string copy(s);
        return *this += std::string_view(copy);
    }
    std::memcpy(room(s.size()), s.data(), s.size());
    m_size += s.size();
    return *this;
}

std::string TGerador::indent() const
{
    const int n = Opcoes.TamanhoIdentacao * Opcoes.NestingLevel;
    return std::string(size_t(n > 0 ? n : 0), ' ');
}

const TagList& TGerador::current(TagList& read, const std::string& list)
{
    if (read.text() != list)
        read = TagList(list);
    return read;
}

void TGerador::WriteText(const std::string& text)
{
    m_canonical = false;
    m_xml += text;
}

void TGerador::selectTXTGroup(std::string_view tagText, std::string_view identifier)
{
    IDNivel.assign(identifier);
    for (char& c : IDNivel)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!identifier.empty()) {
        const std::string key = "<" + IDNivel + ">";
        for (const auto& line : LayoutArquivoTXT)
            if (UpperCase(line).find(key) != std::string::npos)
                ArquivoFormatoTXT += line + "\r";
    }
    // The first attribute feeds the TXT.
    const size_t eq = tagText.find("=\"") != std::string_view::npos ? tagText.find("=\"") : tagText.find("= \"");
    if (eq != std::string_view::npos) {
        const size_t blank = tagText.find(' ');
        const size_t eqSign = blank != std::string_view::npos ? tagText.find('=', blank) : std::string_view::npos;
        const size_t q1 = tagText.find('"');
        const size_t q2 = q1 != std::string_view::npos ? tagText.find('"', q1 + 1) : std::string_view::npos;
        if (blank != std::string_view::npos && eqSign != std::string_view::npos && q2 != std::string_view::npos)
            FillTXTField(Trim(tagText.substr(blank + 1, eqSign - blank - 1)),
                         std::string(tagText.substr(q1 + 1, q2 - q1 - 1)));
    }
}

void TGerador::followPath(std::string_view tagText)
{
    if (current(m_pathIgnore, PathIgnoreList).holds(tagText))
        return;
    if (tagText.empty() || tagText[0] != '/') {
        m_elementPath += '<';
        m_elementPath += tagText;
        m_elementPath += '>';
        return;
    }
    const std::string_view name = tagText.substr(1);
    if (name.compare(0, 3, "det") == 0) {
        const size_t p = m_elementPath.find("<det");
        if (p != std::string::npos)
            m_elementPath.erase(p);
        return;
    }
    // the first "<name>" of the path, most often its end
    const size_t size = name.size() + 2;
    size_t p = m_elementPath.find('<');
    while (p != std::string::npos && p + size <= m_elementPath.size()
           && !(m_elementPath[p + size - 1] == '>' && m_elementPath.compare(p + 1, name.size(), name) == 0))
        p = m_elementPath.find('<', p + 1);
    if (p != std::string::npos && p + size <= m_elementPath.size())
        m_elementPath.erase(p, size);
}

const std::string& TGerador::ElementPath()
{
    const std::string_view log(m_groups.data(), m_groupsUsed);
    size_t at = 0;
    for (size_t i = 0; i < m_groupCount; ++i) {
        const uint32_t end = m_groupEnds[i];
        followPath(log.substr(at, end - at));
        at = end;
    }
    m_groupsUsed = 0;
    m_groupCount = 0;
    return m_elementPath;
}

[[gnu::always_inline]] inline void TGerador::keepGroup(std::string_view tagText)
{
    if (m_groupsUsed + tagText.size() > m_groups.size() || m_groupCount == m_groupEnds.size()) {
        ElementPath();
        if (tagText.size() > m_groups.size()) {
            followPath(tagText);
            return;
        }
    }
    put(m_groups.data() + m_groupsUsed, tagText);
    m_groupsUsed += tagText.size();
    m_groupEnds[m_groupCount++] = uint32_t(m_groupsUsed);
}

void TGerador::WriteGroup(std::string_view tagText, std::string_view identifier, bool adjustLevel)
{
    if (!LayoutArquivoTXT.empty())
        selectTXTGroup(tagText, identifier);
    // The groups are kept as written; the path an alert quotes is made of
    // them when one is raised.
    keepGroup(tagText);
    const bool closing = !tagText.empty() && tagText[0] == '/';
    if (closing && adjustLevel)
        --Opcoes.NestingLevel;
    if ((!IndentIgnoreList.empty() || !m_indentIgnore.text().empty())
        && current(m_indentIgnore, IndentIgnoreList).holds(tagText))
        --Opcoes.NestingLevel;
    if (Opcoes.IdentarXML) {
        m_canonical = false;
        m_xml += indent();
    }
    checkCanonicalTag(tagText);
    {
        char* o = m_xml.room(tagText.size() + 2);
        m_xml.add(tagText.size() + 2);
        *o++ = '<';
        o = put(o, tagText);
        *o = '>';
    }
    if (Opcoes.IdentarXML)
        m_xml += "\r\n";
    if (!closing && adjustLevel)
        ++Opcoes.NestingLevel;
}

void TGerador::writeKnownGroup(std::string_view tag, std::string_view identifier, bool adjustLevel)
{
    const size_t name = tag.size() - 2;
    if (groupsAsTheyStand() && tag.size() > 2 && tag.size() < 16 && m_groupsUsed + name <= m_groups.size()
        && m_groupCount < m_groupEnds.size() && m_xml.spare() >= tag.size()) {
        // what the lines below do when the group is kept and written
        // without making room first (nor any call on the way)
        putShort(m_groups.data() + m_groupsUsed, tag.data() + 1, name);
        m_groupsUsed += name;
        m_groupEnds[m_groupCount++] = uint32_t(m_groupsUsed);
        putShort(m_xml.end(), tag.data(), tag.size());
        m_xml.add(tag.size());
        if (adjustLevel)
            Opcoes.NestingLevel += tag[1] == '/' ? -1 : 1;
        return;
    }
    writeKnownGroupMakingRoom(tag, identifier, adjustLevel);
}

void TGerador::writeKnownGroupBlock(const char* tag, size_t size, std::string_view identifier, bool adjustLevel)
{
    if (groupsAsTheyStand() && size < 16 && m_groupsUsed + 16 <= m_groups.size() && m_groupCount < m_groupEnds.size()
        && m_xml.spare() >= 16) {
        // what writeKnownGroup does, the name (after its "<") recorded and
        // the tag written as their blocks of sixteen bytes
        std::memcpy(m_groups.data() + m_groupsUsed, tag + 1, 16);
        m_groupsUsed += size - 2;
        m_groupEnds[m_groupCount++] = uint32_t(m_groupsUsed);
        std::memcpy(m_xml.end(), tag, 16);
        m_xml.add(size);
        if (adjustLevel)
            Opcoes.NestingLevel += tag[1] == '/' ? -1 : 1;
        return;
    }
    writeKnownGroupMakingRoom(std::string_view(tag, size), identifier, adjustLevel);
}

void TGerador::writeKnownGroupMakingRoom(std::string_view tag, std::string_view identifier, bool adjustLevel)
{
    const std::string_view tagText = tag.substr(1, tag.size() - 2);
    if (!groupsAsTheyStand()) {
        WriteGroup(tagText, identifier, adjustLevel);
        return;
    }
    // What WriteGroup does without TXT, indentation or names whose level
    // is left alone; a plain name keeps the text in canonical form.
    keepGroup(tagText);
    const bool closing = tagText[0] == '/';
    if (closing && adjustLevel)
        --Opcoes.NestingLevel;
    put(m_xml.room(tag.size()), tag);
    m_xml.add(tag.size());
    if (!closing && adjustLevel)
        ++Opcoes.NestingLevel;
}

bool TGerador::digitsAsTheyStand(int minSize, int maxSize, std::string_view digits) const
{
    // digits of the right size (a CFOP, a CNPJ): nothing to check or clean
    return plainOutput() && !digits.empty() && int(digits.size()) >= minSize && int(digits.size()) <= maxSize
        && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TGerador::writeDigits(std::string_view tag, int minSize, int maxSize, std::string_view digits)
{
    if (!digitsAsTheyStand(minSize, maxSize, digits))
        return false;
    appendElement(m_xml, trimmed(tag), {}, digits);
    return true;
}

bool TGerador::writeAsItStands(std::string_view tag, std::string_view attribute, std::string_view text, int minSize,
                               int maxSize, bool escape)
{
    // a value of the right size that needs no cleaning, as it stands
    bool plain = false;
    const int len = textLength(text, plain);
    if (len < minSize || len > maxSize || !(plain || !escape))
        return false;
    if (!plain)
        checkCanonicalText(text);
    if (!attribute.empty() && m_canonical)
        m_canonical = canonicalAttribute(attribute);
    appendElement(m_xml, tag, attribute, escape ? trimmed(text) : text);
    return true;
}

bool TGerador::writeInteger(std::string_view tag, int minSize, int maxSize, int occurrence, long long number)
{
    // digits, padded with zeros to the least size: written at once when
    // they fit
    if (!plainOutput() || number < 0 || (number == 0 && occurrence != 1))
        return false;
    // the digits after twenty-four zeros, of which the padding is taken
    constexpr int kZeros = 24;
    char text[2 * kZeros];
    std::memset(text, '0', kZeros);
    const char* const end = std::to_chars(text + kZeros, text + sizeof text, number).ptr;
    const int len = std::max(int(end - (text + kZeros)), std::min(minSize, kZeros));
    if (len < minSize || len > maxSize)
        return false;
    appendElement(m_xml, trimmed(tag), {}, std::string_view(end - len, size_t(len)));
    return true;
}

void TGerador::WriteIntegerField(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                                 int occurrence, long long value, std::string_view description)
{
    if (!writeInteger(tag, minSize, maxSize, occurrence, value))
        WriteField(xfInteger, identifier, tag, minSize, maxSize, occurrence, FieldValue(value), description);
}

void TGerador::WriteDigitsField(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                                int occurrence, std::string_view digits, std::string_view description)
{
    if (!writeDigits(tag, minSize, maxSize, digits))
        WriteField(xfDigits, identifier, tag, minSize, maxSize, occurrence, FieldValue(digits), description);
}

void TGerador::WriteField(TXmlFieldType type, std::string_view identifierIn, std::string_view tagIn, int minSize,
                          int maxSize, int occurrence, const FieldValue& value, std::string_view description,
                          bool escape, std::string_view attributeIn)
{
    if (type == xfText && value.kind() == FieldValue::Kind::Text && attributeIn.empty() && escape) {
        WriteTextField(identifierIn, tagIn, minSize, maxSize, occurrence, value.text(), description);
        return;
    }
    if (type == xfText && !escape && value.kind() == FieldValue::Kind::Text && attributeIn.empty() && plainOutput()) {
        // a text given already escaped (a CDATA section, a URL): what the
        // lines below write of it, without copying it first
        const std::string_view text = trimmed(value.text());
        if (!text.empty() && writeAsItStands(trimmed(tagIn), {}, text, minSize, maxSize, false))
            return;
    }
    if (type == xfDigits && value.kind() == FieldValue::Kind::Text && attributeIn.empty()
        && writeDigits(tagIn, minSize, maxSize, trimmed(value.text())))
        return;
    long long number = 0;
    if (type == xfInteger && value.kind() == FieldValue::Kind::Integer && attributeIn.empty()
        && value.asInteger(number) && writeInteger(tagIn, minSize, maxSize, occurrence, number))
        return;
    if ((type == xfDate || type == xfDateCompact || type == xfDateBR) && occurrence != 1
        && value.kind() == FieldValue::Kind::DateTime && attributeIn.empty() && plainOutput()
        && value.asDateTime().isZeroDate()) {
        // an optional date left unset is left out, as below, when the text
        // of the zero date ("1899-12-30", "18991230") raises no alert
        const int zeroLength = type == xfDateCompact ? 8 : 10;
        if (zeroLength >= minSize && zeroLength <= maxSize)
            return;
    }
    const std::string_view identifier = trimmed(identifierIn);
    const std::string_view tag = trimmed(tagIn);
    const std::string_view attribute = trimmed(attributeIn);
    const bool mandatory = occurrence == 1;

    std::string text;
    bool empty = false;
    const int places = DecimalsOf(type);
    if (places >= 0) {
        Decimal d;
        if (!value.asDecimal(d))
            d = Decimal();
        empty = d.isZero() && !mandatory;
        if (empty && LayoutArquivoTXT.empty()) {
            // An optional zero is left out of the document: only its length
            // ("0.00", padded to the least size) could raise an alert.
            const int sizes = Opcoes.SuprimirDecimais ? 0 : 1;
            const int zeroLength = std::max(Opcoes.SuprimirDecimais ? 1 : places + 2, minSize + sizes);
            if (zeroLength <= maxSize + sizes)
                return;
        }
        if (Opcoes.SuprimirDecimais && d.isWhole()) {
            text = d.rescaled(0).toFixed(0);
        } else {
            text = d.toFixed(places, Opcoes.DecimalChar);
        }
        if (!Opcoes.SuprimirDecimais) {
            ++minSize;
            ++maxSize;
        }
        if (textLength(text) < minSize) {
            const bool neg = !text.empty() && text[0] == '-';
            const std::string body = neg ? text.substr(1) : text;
            text = (neg ? "-" : "") + std::string(size_t(minSize - textLength(text)), '0') + body;
        }
    } else {
        switch (type) {
        case xfText:
            text = Trim(value.asText());
            empty = text.empty();
            break;
        case xfRawText:
            text = value.asText();
            empty = text.empty();
            break;
        case xfInteger: {
            long long v = 0;
            if (!value.asInteger(v))
                v = 0;
            text = std::to_string(v);
            empty = v == 0 && !mandatory;
            if (textLength(text) < minSize)
                text = std::string(size_t(minSize - textLength(text)), '0') + text;
            break;
        }
        case xfNumericText:
            text = Trim(value.asText());
            empty = text.empty();
            if (!empty && textLength(text) < minSize)
                text = std::string(size_t(minSize - textLength(text)), '0') + text;
            break;
        case xfDigits: {
            const std::string raw = value.asText();
            text = Trim(raw);
            empty = raw.empty();
            if (!IsNumeric(text))
                AddAlert(identifier, tag, "Conteúdo inválido", description);
            break;
        }
        case xfDate:
        case xfDateCompact:
        case xfDateBR: {
            const dfe::DateTime dt = value.asDateTime();
            empty = dt.isZeroDate();
            const std::string y = FormatIntZeroPadded(dt.year, 4), m = pad2(dt.month), d = pad2(dt.day);
            text = type == xfDate ? y + "-" + m + "-" + d : type == xfDateCompact ? y + m + d : d + "/" + m + "/" + y;
            break;
        }
        case xfDateTime: {
            const dfe::DateTime dt = value.asDateTime();
            empty = dt.isZeroDate();
            text = FormatDateTimeXml(dt);
            break;
        }
        case xfTime:
        case xfTimeCompact: {
            const dfe::DateTime dt = value.asDateTime();
            empty = dt.timeIsZero();
            const std::string sep = type == xfTime ? ":" : "";
            text = pad2(dt.hour) + sep + pad2(dt.minute) + sep + pad2(dt.second);
            break;
        }
        case xfDateTimeCompact:
            text.clear();
            empty = false;
            break;
        case xfBoolean:
            text = value.asBoolean() ? "true" : "false";
            empty = false;
            break;
        default:
            break;
        }
    }

    if (!empty && plainOutput() && writeAsItStands(tag, attribute, text, minSize, maxSize, escape))
        return;
    writeFormatted(identifier, tag, minSize, maxSize, mandatory, text, empty, {}, &value, description, escape, attribute);
}

namespace {

// A trimmed text, not empty, of an allowed size, in plain output, written
// between the tags `open` and `close` put (of `tags` characters together)
// when it is plain. `slack`: the room the tags' copies take beyond their
// characters. Whether it was written.
template <typename Open, typename Close>
[[gnu::always_inline]] inline bool writePlainText(XmlText& xml, std::string_view text, size_t tags, size_t slack,
                                                  Open open, Close close)
{
    const size_t size = text.size();
#if defined(__SSE2__)
    if (size < 16) {
        const ShortText t = classifyShort(text.data(), size);
        if ((t.bad | t.doubled) != 0)
            return false;
        char* o = open(xml.room(tags + size + slack));
        o = put(o, text);
        close(o);
        xml.add(tags + size);
        return true;
    }
#endif
    bool plain = false;
    textLength(text, plain);
    if (!plain)
        return false;
    char* o = open(xml.room(tags + size + slack));
    o = put(o, text);
    close(o);
    xml.add(tags + size);
    return true;
}

} // namespace

void TGerador::writeText(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                         int occurrence, std::string_view value, std::string_view description)
{
    // a plain text has a character a byte: one of the wrong size is not
    // written as it stands
    const std::string_view text = trimmed(value);
    const size_t size = text.size();
    if (size != 0 && plainOutput() && int(size) >= minSize && int(size) <= maxSize) {
        const std::string_view name = trimmed(tag);
        const auto open = [name](char* o) {
            *o++ = '<';
            o = put(o, name);
            *o++ = '>';
            return o;
        };
        const auto close = [name](char* o) {
            *o++ = '<';
            *o++ = '/';
            o = put(o, name);
            *o = '>';
        };
        if (writePlainText(m_xml, text, 2 * name.size() + 5, 16, open, close))
            return;
    }
    writeTextFormatted(identifier, tag, minSize, maxSize, occurrence, value, description);
}

bool TGerador::writeKnownText(const FieldTagText& tag, int minSize, int maxSize, std::string_view value)
{
    const std::string_view text = trimmed(value);
    const size_t size = text.size();
    if (size == 0 || !plainOutput() || int(size) < minSize || int(size) > maxSize)
        return false;
    // each tag copied as its block, the text over the rest
    const size_t openSize = tag.openSize();
    const auto open = [&tag, openSize](char* o) {
        std::memcpy(o, tag.open, sizeof tag.open);
        return o + openSize;
    };
    const auto close = [&tag](char* o) { std::memcpy(o, tag.close, sizeof tag.close); };
    return writePlainText(m_xml, text, 2 * openSize + 1, sizeof tag.close, open, close);
}

void TGerador::writeText(const FieldTagText& tag, std::string_view identifier, int minSize, int maxSize,
                         int occurrence, std::string_view value, std::string_view description)
{
    if (!writeKnownText(tag, minSize, maxSize, value))
        writeTextFormatted(identifier, tag.name(), minSize, maxSize, occurrence, value, description);
}

void TGerador::writeText(const FieldRule& field, std::string_view value)
{
#if defined(__SSE2__)
    // What writeKnownText does of a short text when the XML has room for
    // it, without a call on the way (nor a register to keep for one).
    const std::string_view text = trimmed(value);
    const size_t size = text.size();
    if (size != 0 && size < 16 && plainOutput() && int(size) >= field.minSize && int(size) <= field.maxSize) {
        const FieldTagText& tag = field.tag;
        const size_t openSize = tag.openSize();
        const size_t tags = 2 * openSize + 1;
        if (m_xml.spare() >= tags + size + sizeof tag.close) {
            const ShortText t = classifyShort(text.data(), size);
            if ((t.bad | t.doubled) == 0) {
                char* const at = m_xml.end() + openSize;
                std::memcpy(m_xml.end(), tag.open, sizeof tag.open);
                putShort(at, text.data(), size);
                std::memcpy(at + size, tag.close, sizeof tag.close);
                m_xml.add(tags + size);
                return;
            }
        }
    }
#endif
    writeTextMakingRoom(field, value);
}

void TGerador::writeTextMakingRoom(const FieldRule& field, std::string_view value)
{
    if (!writeKnownText(field.tag, field.minSize, field.maxSize, value))
        writeTextFormatted(field.identifier, field.tag.name(), field.minSize, field.maxSize, field.occurrence, value,
                           field.description);
}

void TGerador::writeTextFormatted(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                                  int occurrence, std::string_view value, std::string_view description)
{
    const std::string_view text = trimmed(value);
    writeFormatted(trimmed(identifier), trimmed(tag), minSize, maxSize, occurrence == 1, text, text.empty(), value,
                   nullptr, description, true, {});
}

template <typename Element>
bool TGerador::writeDecimal(TXmlFieldType type, int minSize, int maxSize, int occurrence, const Decimal& value,
                            Element element)
{
    const int places = DecimalsOf(type);
    if (places >= 0 && plainOutput() && !Opcoes.SuprimirDecimais) {
        if (value.isZero() && occurrence != 1) {
            // an optional zero is left out when "0.00", padded to the least
            // size, raises no alert (as WriteField does)
            if (optionalZeroLeftOut(type, minSize, maxSize))
                return true;
        } else if (kTextByte[static_cast<unsigned char>(Opcoes.DecimalChar)] & 2) {
            // digits, the sign and the separator: plain text, of its length
            // in characters; the separator counts beyond the sizes
            if constexpr (requires { element.decimal(value, places, Opcoes.DecimalChar, minSize, maxSize); })
                return element.decimal(value, places, Opcoes.DecimalChar, minSize, maxSize);
            char digits[Decimal::FixedTextSize];
            char* const end = digits + sizeof digits;
            const char* const start = value.writeFixed(end, places, Opcoes.DecimalChar);
            const std::string_view text(start, size_t(end - start));
            const int len = int(text.size());
            if (len > minSize && len <= maxSize + 1 && text.front() != ' ' && text.back() != ' ') {
                element(text);
                return true;
            }
        }
    }
    return false;
}

void TGerador::WriteDecimalField(TXmlFieldType type, std::string_view identifier, std::string_view tag,
                                 int minSize, int maxSize, int occurrence, const Decimal& value,
                                 std::string_view description)
{
    if (!writeDecimal(type, minSize, maxSize, occurrence, value,
                      [&](std::string_view text) { appendElement(m_xml, trimmed(tag), {}, text); }))
        WriteField(type, identifier, tag, minSize, maxSize, occurrence, FieldValue(value), description);
}

namespace {

// What puts a decimal's text between the known tags `tag` in `xml`: each
// tag copied as its block, the text over the rest.
struct KnownElement {
    XmlText& xml;
    const FieldTagText& tag;
    [[gnu::always_inline]] void operator()(std::string_view text) const
    {
        const size_t openSize = tag.openSize();
        const size_t size = 2 * openSize + 1 + text.size();
        char* o = xml.room(size + sizeof tag.close);
        std::memcpy(o, tag.open, sizeof tag.open);
        o = put(o + openSize, text);
        std::memcpy(o, tag.close, sizeof tag.close);
        xml.add(size);
    }
    // A decimal's text written in place after the start tag (not moved
    // there from a copy, whose words would be read back before their bytes
    // are stored), and the element kept when its length, the separator
    // counted beyond the sizes, is one of minSize + 1 to maxSize + 1;
    // whether it was.
    [[gnu::always_inline]] bool decimal(const Decimal& value, int places, char sep, int minSize, int maxSize) const
    {
        const size_t openSize = tag.openSize();
        char* const o = xml.room(openSize + Decimal::FixedTextSize + sizeof tag.close);
        std::memcpy(o, tag.open, sizeof tag.open);
        char* const at = o + openSize;
        char* const end = value.writeFixedAt(at, places, sep);
        const int len = int(end - at);
        if (len <= minSize || len > maxSize + 1)
            return false;
        std::memcpy(end, tag.close, sizeof tag.close);
        xml.add(2 * openSize + 1 + size_t(len));
        return true;
    }
};

} // namespace

void TGerador::WriteDecimalField(TXmlFieldType type, std::string_view identifier, const FieldTagText& tag,
                                 int minSize, int maxSize, int occurrence, const Decimal& value,
                                 std::string_view description)
{
    if (!writeDecimal(type, minSize, maxSize, occurrence, value, KnownElement{m_xml, tag}))
        WriteField(type, identifier, tag.name(), minSize, maxSize, occurrence, FieldValue(value), description);
}

void TGerador::WriteDigitsField(const FieldRule& field, std::string_view digits)
{
    if (digitsAsTheyStand(field.minSize, field.maxSize, digits))
        KnownElement{m_xml, field.tag}(digits);
    else
        WriteField(xfDigits, field.identifier, field.tag.name(), field.minSize, field.maxSize, field.occurrence,
                   FieldValue(digits), field.description);
}

void TGerador::writeDecimalField(TXmlFieldType type, const FieldRule& field, const Decimal& value)
{
    if (!writeDecimal(type, field.minSize, field.maxSize, field.occurrence, value, KnownElement{m_xml, field.tag}))
        writeDecimalFormatted(type, field, value);
}

void TGerador::writeDecimalFormatted(TXmlFieldType type, const FieldRule& field, const Decimal& value)
{
    WriteField(type, field.identifier, field.tag.name(), field.minSize, field.maxSize, field.occurrence,
               FieldValue(value), field.description);
}

void TGerador::writeFormatted(std::string_view identifier, std::string_view tag, int minSize, int maxSize,
                              bool mandatory, std::string_view text, bool empty, std::string_view givenText,
                              const FieldValue* given, std::string_view description, bool escape,
                              std::string_view attribute)
{
    const char* message = nullptr;
    if (mandatory && empty && minSize > 0)
        message = kNoValue;
    bool plain = false;
    const int len = escape ? textLength(text, plain) : textLength(text);
    if (!message && !text.empty() && len < minSize)
        message = "Tamanho menor que o mínimo permitido";
    if (len > maxSize)
        message = "Tamanho maior que o máximo permitido";
    if (message) {
        std::string line = message;
        if (message != kNoValue && !empty) {
            line += " [";
            line += given ? given->asText() : std::string(givenText);
            line += ']';
        }
        AddAlert(identifier, tag, line, description);
    }

    if (Opcoes.SomenteValidar)
        return;

    if (!LayoutArquivoTXT.empty())
        FillTXTField(std::string(tag), empty ? std::string() : std::string(text));

    XmlText& out = m_xml;
    if (Opcoes.IdentarXML || (mandatory && empty && Opcoes.TagVaziaNoFormatoResumido))
        m_canonical = false;
    if (!attribute.empty() && m_canonical && (!empty || mandatory))
        m_canonical = canonicalAttribute(attribute);
    if (mandatory && empty) {
        if (Opcoes.IdentarXML) {
            out += indent();
            out += '<';
            out += tag;
            if (Opcoes.TagVaziaNoFormatoResumido) {
                out += "/>";
            } else {
                out += "></";
                out += tag;
                out += '>';
            }
            out += "\r\n";
        } else {
            out += '<';
            out += tag;
            if (!attribute.empty()) {
                out += ' ';
                out += attribute;
            }
            if (Opcoes.TagVaziaNoFormatoResumido) {
                out += "/>";
            } else {
                out += "></";
                out += tag;
                out += '>';
            }
        }
        return;
    }
    if (empty)
        return;
    if (Opcoes.IdentarXML)
        out += indent();
    if (!escape) {
        checkCanonicalText(text);
        appendElement(out, tag, attribute, text);
    } else if (plain) {
        appendElement(out, tag, attribute, trimmed(text));   // what the cleaning gives for plain text
    } else {
        const std::string cleaned = CleanXmlText(Opcoes.RetirarEspacos, text, Opcoes.RetirarAcentos, true, ";");
        checkCanonicalText(cleaned);
        appendElement(out, tag, attribute, cleaned);
    }
    if (Opcoes.IdentarXML)
        out += "\r\n";
}

namespace {

// Whether a typed number holds a letter: an ASCII one or a Latin letter in
// UTF-8 (U+00C0 to U+024F, but for the multiplication and division signs).
bool holdsLetter(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalpha(c))
            return true;
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const unsigned code = (unsigned(c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            if (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7)
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> TGerador::PartyNumber(const std::string& identifier, const std::string& numberIn,
                                                 std::string_view whose, std::string_view layoutVersion)
{
    const std::string given = Trim(numberIn);
    std::string digits;
    digits.reserve(given.size());
    bool other = false;
    for (const char c : given) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '.' && c != '/' && c != '-' && c != ' ')
            other = true;
    }
    if (!other)
        return digits;
    std::string party = "CNPJ";
    if (!whose.empty())
        party += " " + std::string(whose);
    const std::string layout =
        layoutVersion.empty() ? std::string("o leiaute em uso") : "o leiaute " + std::string(layoutVersion);
    AddAlert(identifier, "CNPJ",
             party + " \"" + given + "\" tem " + (holdsLetter(given) ? "letras" : "símbolos") + ": " + layout
                 + " só aceita números",
             "CNPJ");
    return std::nullopt;
}

void TGerador::WriteCNPJCPF(const std::string& idCNPJ, const std::string& idCPF, const std::string& numberIn,
                            bool mandatory, bool zeroPad, std::string_view whose, std::string_view layoutVersion)
{
    const std::optional<std::string> typed = PartyNumber(idCNPJ, numberIn, whose, layoutVersion);
    if (!typed)
        return;
    std::string number = *typed;
    size_t L = number.size();
    // A CNPJ that lost its leading zero (13 digits) gets it back, and a short
    // CPF is padded when the caller asks; a mandatory empty field becomes the
    // zero CNPJ the check below flags.
    if (zeroPad) {
        if ((L == 0 && mandatory) || L == 13) {
            number = std::string(14 - L, '0') + number;
            L = 14;
        } else if (L > 0 && L < 11) {
            number = std::string(11 - L, '0') + number;
            L = 11;
        }
    }
    // Any other length (12 digits may as well be a CPF with a digit too many,
    // more than 14 would have to be cut) is neither element: nothing is
    // written and the document does not leave with it.
    if (L != 0 && L != 11 && L != 14) {
        AddAlert(idCNPJ + "-" + idCPF, "CNPJ-CPF", "Conteúdo inválido", "CNPJ/CPF");
        return;
    }
    if (L == 11) {
        WriteTextField(idCPF, "CPF", 0, 11, mandatory ? 1 : 0, number);
        if (!IsValidCPF(number))
            AddAlert(idCPF, "CPF", "Conteúdo inválido", "CPF");
    } else {
        WriteTextField(idCNPJ, "CNPJ", 0, 14, mandatory ? 1 : 0, number);
        if (L > 0 && !IsValidCNPJ(number))
            AddAlert(idCNPJ, "CNPJ", "Conteúdo inválido", "CNPJ");
    }
}

void TGerador::WriteCNPJ(const std::string& identifier, const std::string& numberIn, int countryCode, bool mandatory,
                         std::string_view whose, std::string_view layoutVersion)
{
    if (countryCode == 1058) {
        const std::optional<std::string> typed = PartyNumber(identifier, numberIn, whose, layoutVersion);
        if (!typed)
            return;
        const std::string& number = *typed;
        WriteDigitsField(identifier, "CNPJ", 14, 14, mandatory ? 1 : 0, number, "CNPJ(MF)");
        if (!IsValidCNPJ(number))
            AddAlert(identifier, "CNPJ", "Conteúdo inválido", "CNPJ(MF)");
    } else {
        WriteField(xfText, identifier, "CNPJ", 0, 0, mandatory ? 1 : 0, std::string(), "", true);
    }
}

void TGerador::AddAlert(std::string_view identifier, std::string_view tag, std::string_view message,
                        std::string_view description)
{
    if (trimmed(message).empty())
        return;
    std::string line = Opcoes.FormatoAlerta;
    replaceAll(line, "%TAGNIVEL%", ElementPath());
    replaceAll(line, "%TAG%", std::string(tag));
    replaceAll(line, "%ID%", std::string(identifier));
    replaceAll(line, "%MSG%", std::string(message));
    replaceAll(line, "%DESCRICAO%", Trim(description));
    ListaDeAlertas.push_back(line);
}

std::vector<std::string> TGerador::txtLines() const
{
    return splitLines(ArquivoFormatoTXT);
}

void TGerador::FillTXTField(const std::string& tag, const std::string& value)
{
    if (LayoutArquivoTXT.empty())
        return;
    const std::string placeholder = "|" + UpperCase(Trim(tag)) + kPlaceholderMark;
    const std::string level = "<" + IDNivel + ">";
    std::vector<std::string> lines = txtLines();
    for (auto& line : lines) {
        if (line.find(level) != std::string::npos && UpperCase(line).find(placeholder) != std::string::npos)
            replaceFirst(line, placeholder, "|" + value);
    }
    ArquivoFormatoTXT = joinCRLF(lines);
}

void TGerador::FinishTXT(const std::string& documentId)
{
    if (LayoutArquivoTXT.empty())
        return;
    std::vector<std::string> out;
    for (const auto& line : txtLines()) {
        bool untouched = false;
        if (line.find(kPlaceholderMark) != std::string::npos)
            for (const auto& t : LayoutArquivoTXT)
                if (t == line) {
                    untouched = true;
                    break;
                }
        if (!untouched)
            out.push_back(line);
    }
    for (auto& line : out) {
        const size_t p = line.find("^ID^");
        if (p != std::string::npos && p > 0)
            line.replace(p, 4, documentId);
    }
    // Unfilled placeholders become empty fields.
    std::vector<std::string> placeholders;
    for (const auto& t : LayoutArquivoTXT) {
        size_t pos = 0;
        while ((pos = t.find('|', pos)) != std::string::npos) {
            const size_t end = t.find(kPlaceholderMark, pos);
            const size_t nextBar = t.find('|', pos + 1);
            if (end != std::string::npos && (nextBar == std::string::npos || end < nextBar))
                placeholders.push_back(t.substr(pos, end + kPlaceholderMark.size() - pos));
            ++pos;
        }
    }
    for (const auto& ph : placeholders)
        for (auto& line : out)
            replaceFirst(line, ph, "|");
    for (auto& line : out) {
        const size_t gt = line.find('>');
        if (gt == std::string::npos)
            continue;
        line = Trim(line.substr(gt + 1));
        const size_t bar = line.find('|');
        const std::string record = bar == std::string::npos ? line : line.substr(0, bar);
        if (record.size() > 2 && record != "NOTA FISCAL") {
            const char last = record.back();
            if (last >= 'A' && last <= 'Z')
                line[record.size() - 1] = char(last - 'A' + 'a');
        }
    }
    ArquivoFormatoTXT = joinCRLF(out);
}

std::string TGerador::AlertText() const
{
    std::string r;
    for (const auto& a : ListaDeAlertas)
        r += a + "\n";
    return r;
}

} // namespace fscGerador
