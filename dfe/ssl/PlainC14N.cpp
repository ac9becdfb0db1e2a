/*
 * Reads a plain subset of XML in a single pass and, along the way, writes the inclusive canonical
 * form of the first element with the wanted name. ReadPlainDocument runs a Reader, whose run
 * method hands each piece at position p to startTag, endTag, cdata or text; a false from one of
 * them ends the reading with no result. The stack of open elements and the list of namespace
 * bindings grow and shrink together, while capturing tells whether what is read also goes to the
 * output. Stretches already canonical are remembered as offsets by keep and copied later, so flush
 * must run before anything is written to the output directly.
 */
#include "dfe/ssl/PlainC14N.h"

#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace FscDFeSSL {

namespace {

// The parser's own limits (without its "huge" option): past them the full
// parser decides.
constexpr size_t kMaxDepth = 256;
// Counted in bytes; run refuses a longer text before reading any of it.
constexpr size_t kMaxSize = 10'000'000;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What each byte is to the reader, looked up once per byte of the text.
enum : uint8_t { kNameStart = 1, kNameChar = 2, kPlainText = 4 };
// Names are ASCII without the colon, so a prefixed name stops at ':' and the caller sees it there.
// Tab and line feed are not plain text either: they take the slower path of text(), which still
// copies them unchanged.
constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool name = start || (c >= '0' && c <= '9') || c == '.' || c == '-';
        // character data copied as it stands: printable ASCII but for the
        // markup and the references
        const bool plain = c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '>';
        t[size_t(c)] = uint8_t((start ? kNameStart : 0) | (name ? kNameChar : 0) | (plain ? kPlainText : 0));
    }
    return t;
}();

bool isNameStart(char c)
{
    return (kClass[static_cast<unsigned char>(c)] & kNameStart) != 0;
}

bool isNameChar(char c)
{
    return (kClass[static_cast<unsigned char>(c)] & kNameChar) != 0;
}

// The characters XML 1.0 allows; surrogates, U+FFFE, U+FFFF and most control characters are
// refused even when written as references.
bool isXmlChar(uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
        || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Attribute values in canonical form.
void appendAttributeValue(std::string& out, std::string_view v)
{
    // '>' stays as it is in an attribute value, whereas appendText escapes it in character data.
    // Tab, line feed and carriage return can only come from references here, since attributeValue
    // turns the literal ones into spaces.
    for (char c : v) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#x9;"; break;
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        default: out += c;
        }
    }
}

void appendDeclaration(std::string& out, std::string_view prefix, std::string_view uri)
{
    out += prefix.empty() ? " xmlns" : " xmlns:";
    out += prefix;
    out += "=\"";
    appendAttributeValue(out, uri);
    out += '"';
}

// The name is a view into the text being read, but the value is a string of its own, because
// references and white space change it.
struct Attribute {
    std::string_view name;    // for a declaration, the prefix ("" the default)
    std::string value;
    bool declaration = false;
};

struct Binding {
    std::string_view prefix;
    std::string uri;
};

// The bindings count is what close cuts the list back to, which takes this element's declarations
// out of scope.
struct Open {
    std::string_view name;
    size_t bindings;   // count of bindings before this element's own
};

class Reader {
public:
    Reader(std::string_view text, std::string_view element, std::string_view attribute)
        : s(text), n(text.size()), wanted(element), wantedAttribute(attribute)
    {
        // the canonical text is about as long as the text read
        out.reserve(n + n / 8);
        stack.reserve(32);
    }

    bool run(PlainDocument& doc)
    {
        // The XML declaration is only looked for at offset 0; a text that begins with another "<?"
        // is refused.
        if (n > kMaxSize || !declaration())
            return false;
        skipSpaces();
        if (p >= n || s[p] != '<')
            return false;
        bool rootDone = false;
        while (p < n && !rootDone) {
            if (s[p] == '<') {
                if (p + 1 < n && s[p + 1] == '/') {
                    const size_t tagAt = p;
                    if (!endTag())
                        return false;
                    // Only an end tag can empty the stack here, because close refuses a root
                    // written as "<a/>". The offset noted is that of the "</" of the root.
                    if (stack.empty()) {
                        doc.rootEndTag = tagAt;
                        rootDone = true;
                    }
                } else if (p + 1 < n && s[p + 1] == '!' && s.compare(p, 9, "<![CDATA[") == 0) {
                    if (!cdata())
                        return false;
                } else if (!startTag(doc)) {
                    return false;
                }
            } else if (!text()) {
                return false;
            }
        }
        if (!rootDone)
            return false;
        skipSpaces();
        // Nothing but white space may follow the root, so even a comment there gives the document
        // up.
        if (p != n)
            return false;
        doc.found = found;
        // The last run may still be pending as offsets; without this flush it would be missing
        // from the canonical text.
        flush();
        doc.canonical = std::move(out);
        return true;
    }

private:
    std::string_view s;
    size_t n;
    size_t p = 0;
    std::string_view wanted, wantedAttribute;
    std::vector<Open> stack;
    std::vector<Binding> bindings;
    // The attributes of the tag being read: the first `attributeCount`,
    // their storage kept from tag to tag.
    std::vector<Attribute> attributes;
    size_t attributeCount = 0;
    // This list and the next hold pointers into bindings and attributes, so they are good only
    // within one call of render, which changes neither.
    std::vector<const Binding*> shown;
    std::vector<const Attribute*> plain;
    bool found = false;
    bool capturing = false;
    // Size of the stack before the wanted element is pushed; when close brings the stack back to
    // it, capturing ends. For an element directly under the root it is 1.
    size_t apexDepth = 0;
    std::string out;
    // Text read that is its own canonical form and still to be copied into
    // `out`: most of a document, copied in a few long runs.
    size_t keptFrom = 0, keptTo = 0;

    // Adds s[from, to) to the pending run, merging neighbours: keep(10, 20) then keep(20, 35)
    // leave one run 10 to 35, and keep(40, 50) copies that run out and starts another at 40.
    void keep(size_t from, size_t to)
    {
        if (keptTo != from) {
            flush();
            keptFrom = from;
        }
        keptTo = to;
    }

    void flush()
    {
        if (keptTo > keptFrom)
            out.append(s.data() + keptFrom, keptTo - keptFrom);
        keptFrom = keptTo = 0;
    }

    // `out`, with the text kept so far copied in first.
    std::string& emit()
    {
        flush();
        return out;
    }

    void skipSpaces()
    {
        while (p < n && isSpace(s[p]))
            ++p;
    }

    // Moves p only on a match, so a caller can try something else at the same place.
    bool literal(std::string_view t)
    {
        if (s.compare(p, t.size(), t) != 0)
            return false;
        p += t.size();
        return true;
    }

    // <?xml version="1.0" [encoding="..."] [standalone="yes|no"] ?>, only at
    // the very start; no declaration is fine too.
    bool declaration()
    {
        if (!literal("<?xml"))
            return s.compare(0, 2, "<?") != 0;
        // Reads one name="value" pair that must follow white space. When the name is not there p
        // goes back, so that an optional pair can be skipped and the next one tried.
        auto pseudo = [&](std::string_view name, std::string_view& value) {
            const size_t at = p;
            skipSpaces();
            if (p == at || !literal(name)) {
                p = at;
                return false;
            }
            skipSpaces();
            if (!literal("="))
                return false;
            skipSpaces();
            if (p >= n || (s[p] != '"' && s[p] != '\''))
                return false;
            const char q = s[p++];
            const size_t e = s.find(q, p);
            if (e == std::string_view::npos)
                return false;
            value = s.substr(p, e - p);
            p = e + 1;
            return true;
        };
        std::string_view v;
        if (!pseudo("version", v) || v != "1.0")
            return false;
        if (pseudo("encoding", v)) {
            if (v.empty() || !((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z')))
                return false;
            for (char c : v)
                if (!isNameChar(c))
                    return false;
        }
        if (pseudo("standalone", v) && v != "yes" && v != "no")
            return false;
        skipSpaces();
        return literal("?>");
    }

    bool name(std::string_view& out)
    {
        const size_t a = p;
        if (p >= n || !isNameStart(s[p]))
            return false;
        while (p < n && isNameChar(s[p]))
            ++p;
        out = s.substr(a, p - a);
        return true;
    }

    // One character (its UTF-8 bytes checked) or reference at p, decoded
    // into `cp`; `reference` says which it was.
    bool character(uint32_t& cp, bool& reference)
    {
        // Reads s[p] unchecked, so callers make sure p is below n. For the bytes C3 A7 the lead
        // gives 3 with one more byte to come, and (3 << 6) | 0x27 is 0xE7, "ç".
        const unsigned char c = static_cast<unsigned char>(s[p]);
        reference = false;
        if (c == '&')
            return entity(cp, reference);
        if (c < 0x80) {
            ++p;
            cp = c;
            return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        }
        int more;
        if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            more = 1;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            more = 2;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            more = 3;
        } else {
            return false;
        }
        if (p + size_t(more) >= n)
            return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned char d = static_cast<unsigned char>(s[p + size_t(i)]);
            if ((d >> 6) != 0x2)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The least value that needs 1, 2 or 3 further bytes. It refuses overlong forms: C0 80
        // decodes to 0, below 0x80.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more])
            return false;
        p += size_t(more) + 1;
        return isXmlChar(cp);
    }

    bool entity(uint32_t& cp, bool& reference)
    {
        reference = true;
        // The distance cap keeps a stray '&' from being paired with a far ';'. "&#x10FFFF;" has
        // its semicolon 9 after the '&', well inside; a reference padded with many zeros is
        // refused.
        const size_t semi = s.find(';', p);
        if (semi == std::string_view::npos || semi - p > 12)
            return false;
        const std::string_view e = s.substr(p + 1, semi - p - 1);
        p = semi + 1;
        if (e == "lt")
            cp = '<';
        else if (e == "gt")
            cp = '>';
        else if (e == "amp")
            cp = '&';
        else if (e == "quot")
            cp = '"';
        else if (e == "apos")
            cp = '\'';
        else if (e.size() > 1 && e[0] == '#') {
            // Only a lower-case x marks hexadecimal, as XML has it; in "&#X41;" the X is taken for
            // a digit and refused.
            const bool hex = e[1] == 'x';
            const std::string_view digits = e.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            cp = 0;
            for (char c : digits) {
                uint32_t d;
                if (c >= '0' && c <= '9')
                    d = uint32_t(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    d = uint32_t(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    d = uint32_t(c - 'A' + 10);
                else
                    return false;
                // "&#xE7;" gives 14, then 14 * 16 + 7 = 231. The bound is checked after each
                // digit, so the next multiplication cannot overflow 32 bits.
                cp = cp * (hex ? 16 : 10) + d;
                if (cp > 0x10FFFF)
                    return false;
            }
            return isXmlChar(cp);
        } else {
            return false;
        }
        return true;
    }

    // A quoted attribute value: literal white space becomes a space (a line
    // break read as one), references keep the character they name.
    bool attributeValue(std::string& value)
    {
        if (p >= n || (s[p] != '"' && s[p] != '\''))
            return false;
        // The value is appended to, so the caller clears it first. The closing quote has to be the
        // one that opened: the other kind is ordinary content.
        const char q = s[p++];
        while (p < n && s[p] != q) {
            const char c = s[p];
            if (c == '<')
                return false;
            if (c >= 0x20 && c != '&' && static_cast<unsigned char>(c) < 0x80) {
                value += c;
                ++p;
                continue;
            }
            uint32_t cp;
            bool reference;
            if (!character(cp, reference))
                return false;
            // A literal CR LF between a and b gives "a b" with one space, while "a&#xA;b" keeps
            // its line feed, later written as "&#xA;" again.
            if (!reference && (cp == '\t' || cp == '\n' || cp == '\r')) {
                if (cp == '\r' && p < n && s[p] == '\n')
                    ++p;
                cp = ' ';
            }
            fscAuxiliar::AppendUtf8(value, cp);
        }
        if (p >= n)
            return false;
        ++p;
        return true;
    }

    // Searches backwards from upTo, so the nearest declaration wins; passing an element's outer
    // count asks what its parent sees. Null means that the prefix was not declared, which differs
    // from a default namespace set to "".
    const std::string* lookup(std::string_view prefix, size_t upTo) const
    {
        for (size_t i = upTo; i-- > 0;)
            if (bindings[i].prefix == prefix)
                return &bindings[i].uri;
        return nullptr;
    }

    // Reads a start tag, brings its declarations into scope, records what the result needs of it,
    // renders it if capturing, and pushes it on the stack.
    bool startTag(PlainDocument& doc)
    {
        const size_t tagAt = p;
        ++p;
        std::string_view element;
        if (!name(element) || (p < n && s[p] == ':'))
            return false;
        attributeCount = 0;
        bool empty = false;
        // "<name>" as most tags stand: read as it is
        const bool bare = p < n && s[p] == '>';
        // The root and the wanted element need the bookkeeping further down, and a tag at the
        // depth limit is left to the check there that refuses it.
        if (bare && !stack.empty() && stack.size() < kMaxDepth && (found || element != wanted)) {
            // neither the root nor the element asked for, nothing declared:
            // its canonical form is its text
            ++p;
            if (element == "Signature")
                doc.hasSignature = true;
            if (capturing)
                keep(tagAt, p);
            // With nothing declared, the current count of bindings is already the one to return
            // to.
            stack.push_back({element, bindings.size()});
            return true;
        }
        for (;;) {
            const size_t before = p;
            skipSpaces();
            if (p >= n)
                return false;
            if (s[p] == '>') {
                ++p;
                break;
            }
            if (s[p] == '/') {
                if (!literal("/>"))
                    return false;
                empty = true;
                break;
            }
            // Attributes must be set apart by white space: in a="1"b="2" the second starts where
            // the first ended, and the tag is refused.
            if (p == before)
                return false;
            if (attributeCount == attributes.size())
                attributes.emplace_back();
            // Taken after the vector has grown, since growing could move its elements and leave
            // the reference dangling. The slot may hold an earlier tag's value, hence the
            // clearing.
            Attribute& a = attributes[attributeCount];
            a.value.clear();
            a.declaration = false;
            if (!name(a.name))
                return false;
            if (p < n && s[p] == ':') {
                if (a.name != "xmlns")
                    return false;   // prefixed attributes (xml:*, xsi:*) go the full way
                ++p;
                if (!name(a.name) || (p < n && s[p] == ':'))
                    return false;
                if (a.name == "xml" || a.name == "xmlns")
                    return false;
                a.declaration = true;
            } else if (a.name == "xmlns") {
                a.name = {};
                a.declaration = true;
            }
            skipSpaces();
            if (!literal("="))
                return false;
            skipSpaces();
            if (!attributeValue(a.value))
                return false;
            // xmlns="" may undo the default namespace, but namespaces in XML 1.0 do not allow a
            // prefix to be undone.
            if (a.declaration && !a.name.empty() && a.value.empty())
                return false;
            // The declaration flag is compared too, so xmlns:a and a plain attribute a can stand
            // in the same tag.
            for (size_t i = 0; i < attributeCount; ++i)
                if (attributes[i].declaration == a.declaration && attributes[i].name == a.name)
                    return false;
            ++attributeCount;
        }
        const auto tagAttributes = std::span<const Attribute>(attributes.data(), attributeCount);
        if (stack.size() >= kMaxDepth)
            return false;

        // Counted before this tag's own declarations are added, so that render can tell them from
        // the parent's and close can remove them.
        const size_t outer = bindings.size();
        for (const Attribute& a : tagAttributes)
            if (a.declaration)
                bindings.push_back({a.name, a.value});
        const bool root = stack.empty();
        if (root) {
            doc.rootName = std::string(element);
            for (const Attribute& a : tagAttributes)
                if (a.declaration)
                    appendDeclaration(doc.rootDeclarations, a.name, a.value);
        }
        // Goes by the name alone, at whatever depth and inside or outside the wanted element.
        if (element == "Signature")
            doc.hasSignature = true;
        bool apex = false;
        // Only the first element of that name is captured; found stays true, so a later or nested
        // one is handled like its neighbours.
        if (!found && element == wanted) {
            found = capturing = apex = true;
            apexDepth = stack.size();
            for (const Attribute& a : tagAttributes)
                if (!a.declaration && a.name == wantedAttribute)
                    doc.attribute = a.value;
        }
        if (capturing)
            render(element, outer, apex, bare ? tagAt : std::string_view::npos);
        // Pushed even when the tag closes itself, because close pops it. Passing npos makes close
        // write the end tag out, so "<a/>" becomes "<a></a>", as canonical form requires.
        stack.push_back({element, outer});
        if (empty)
            return close(std::string_view::npos);
        return true;
    }

    // The canonical start tag; `bareAt`, where the tag stands in the text
    // when it is "<name>" (npos else).
    void render(std::string_view element, size_t outer, bool apex, size_t bareAt)
    {
        // most elements carry neither attributes nor declarations
        if (!apex && attributeCount == 0 && outer == bindings.size()) {
            if (bareAt != std::string_view::npos) {
                keep(bareAt, p);
            } else {
                std::string& o = emit();
                o += '<';
                o += element;
                o += '>';
            }
            return;
        }
        shown.clear();
        if (apex) {
            // Every namespace in scope, the nearest declaration of a prefix.
            for (size_t i = bindings.size(); i-- > 0;) {
                const Binding& b = bindings[i];
                // The address is compared, not the value: a binding is skipped when a nearer one
                // has the same prefix, so each prefix appears once.
                if (lookup(b.prefix, bindings.size()) != &b.uri)
                    continue;
                if (b.prefix.empty() && b.uri.empty())
                    continue;
                shown.push_back(&b);
            }
        } else {
            // Only what changes the scope of the parent.
            for (size_t i = outer; i < bindings.size(); ++i) {
                const Binding& b = bindings[i];
                const std::string* parent = lookup(b.prefix, outer);
                // A declaration that repeats the parent's is dropped. Under xmlns="urn:a", a
                // child's xmlns="urn:a" disappears but xmlns="" stays, as it changes the scope;
                // with no default declared above, xmlns="" has nothing to undo and is dropped.
                if (parent ? *parent == b.uri : b.uri.empty())
                    continue;
                shown.push_back(&b);
            }
        }
        // Canonical order puts namespace declarations first, by prefix, then attributes by name.
        // The default namespace has an empty prefix and so leads.
        std::sort(shown.begin(), shown.end(), [](const Binding* a, const Binding* b) { return a->prefix < b->prefix; });
        plain.clear();
        for (size_t i = 0; i < attributeCount; ++i)
            if (!attributes[i].declaration)
                plain.push_back(&attributes[i]);
        std::sort(plain.begin(), plain.end(), [](const Attribute* a, const Attribute* b) { return a->name < b->name; });
        flush();
        out += '<';
        out += element;
        for (const Binding* b : shown)
            appendDeclaration(out, b->prefix, b->uri);
        for (const Attribute* a : plain) {
            out += ' ';
            out += a->name;
            out += "=\"";
            appendAttributeValue(out, a->value);
            out += '"';
        }
        out += '>';
    }

    bool endTag()
    {
        const size_t tagAt = p;
        p += 2;
        if (stack.empty())
            return false;
        const std::string_view open = stack.back().name;
        // "</name>" of the open element, as most end tags stand
        if (s.compare(p, open.size(), open) == 0 && p + open.size() < n && s[p + open.size()] == '>') {
            p += open.size() + 1;
            return close(tagAt);
        }
        std::string_view element;
        if (!name(element) || open != element)
            return false;
        skipSpaces();
        if (!literal(">"))
            return false;
        return close(std::string_view::npos);
    }

    // Closes the innermost element; `bareAt`, where its end tag stands in
    // the text when it is "</name>" (npos else).
    bool close(size_t bareAt)
    {
        // Copied before the pop, which destroys the entry; its name is a view into the text and
        // stays valid.
        const Open top = stack.back();
        stack.pop_back();
        bindings.resize(top.bindings);
        if (capturing) {
            if (bareAt != std::string_view::npos) {
                keep(bareAt, p);
            } else {
                std::string& o = emit();
                o += "</";
                o += top.name;
                o += '>';
            }
            // Tested after the end tag is written, so the wanted element's own end tag is part of
            // the output.
            if (stack.size() == apexDepth)
                capturing = false;
        }
        // An empty root has no end tag to write a signature before.
        return !stack.empty() || s.compare(p - 2, 2, "/>") != 0;
    }

    // A CDATA section is character data written as it stands.
    bool cdata()
    {
        if (stack.empty())
            return false;
        p += 9;
        const size_t end = s.find("]]>", p);
        if (end == std::string_view::npos)
            return false;
        while (p < end) {
            uint32_t cp;
            bool reference;
            // '&' is taken literally inside CDATA, so it must not reach character(), which would
            // read a reference. "<![CDATA[a&b]]>" comes out as a&amp;b, without the section's
            // markers.
            if (s[p] == '&') {
                cp = '&';
                ++p;
            } else if (!character(cp, reference)) {
                return false;
            }
            if (cp == '\r') {
                if (p < end && s[p] == '\n')
                    ++p;
                cp = '\n';
            }
            if (capturing)
                appendText(cp);
        }
        p = end + 3;
        return true;
    }

    void appendText(uint32_t cp)
    {
        // Text kept before this character must reach the output first, or the two would change
        // places.
        flush();
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Only "&#xD;" brings a carriage return this far: cdata and text turn a literal one into a
        // line feed before calling.
        case '\r': out += "&#xD;"; break;
        default: fscAuxiliar::AppendUtf8(out, cp);
        }
    }

    // Character data up to the next tag, in canonical form while capturing.
    bool text()
    {
        if (stack.empty())
            return false;
        // Start of the stretch not yet handed to keep. Characters that canonical form leaves alone
        // just move p on; one that it changes ends the stretch, is written by appendText, and a
        // new stretch starts after it.
        size_t run = p;
        auto flushRun = [&](size_t to) {
            if (capturing && to > run)
                keep(run, to);
        };
        while (p < n && s[p] != '<') {
            while (p < n && (kClass[static_cast<unsigned char>(s[p])] & kPlainText) != 0)
                ++p;
            if (p >= n || s[p] == '<')
                break;
            const char c = s[p];
            if (c == '&' || c == '>' || c == '\r') {
                flushRun(p);
                uint32_t cp;
                bool reference;
                // "]]>" may not stand in character data, so this '>' is refused instead of
                // escaped.
                if (c == '>' && p >= run + 2 && s[p - 1] == ']' && s[p - 2] == ']')
                    return false;
                if (!character(cp, reference))
                    return false;
                if (!reference && cp == '\r') {
                    if (p < n && s[p] == '\n')
                        ++p;
                    cp = '\n';
                }
                if (capturing)
                    appendText(cp);
                run = p;
                continue;
            }
            if (c >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
                ++p;
                continue;
            }
            uint32_t cp;
            bool reference;
            // Tab, line feed and UTF-8 sequences are checked and stepped over; run does not move,
            // so their bytes are copied as they stand.
            if (!character(cp, reference))
                return false;
        }
        flushRun(p);
        return true;
    }
};

} // namespace

// No result means that the text is outside the subset, not that it is malformed: a comment or a
// prefixed name is enough. A text that is read but lacks the element does give a result, with
// found false and an empty canonical text.
std::optional<PlainDocument> ReadPlainDocument(std::string_view xml, std::string_view element,
                                               std::string_view attribute)
{
    PlainDocument doc;
    Reader reader(xml, element, attribute);
    if (!reader.run(doc))
        return std::nullopt;
    return doc;
}

} // namespace FscDFeSSL
