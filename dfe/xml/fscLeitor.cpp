/*
 * Cuts groups and leaf values out of an XML text by plain string search, with no parser behind it.
 * The text is put in Arquivo; ExtractGroup cuts a group out of the text one level up and leaves it
 * in Grupo, and the read methods look at Grupo alone. Parents must therefore be extracted before
 * children, and a group must be extracted again before more is read from it once another has been
 * cut. Absent values read as empty or zero, while malformed dates and times throw.
 */
#include "dfe/xml/fscLeitor.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace fscLeitor {

using namespace fscAuxiliar;
using namespace fscGerador;

namespace {

// The platform's strict integer conversion: digits only, or it throws.
int strictInt(const std::string& text, size_t pos, size_t len)
{
    // A text that ends too early is a conversion error: "2024-05-10" read as a date-time fails at
    // the hour, position 11.
    if (pos >= text.size())
        throw std::invalid_argument("'' is not a valid integer value");
    // substr stops at the end of the text, so the last number may be shorter than len: the time
    // "10:30:5" gives 5 seconds.
    const std::string part = text.substr(pos, len);
    if (part.empty() || !IsNumeric(Trim(part)))
        throw std::invalid_argument("'" + part + "' is not a valid integer value");
    return std::stoi(part);
}

dfe::DateTime checked(const dfe::DateTime& dt, const std::string& content)
{
    if (!dt.isValid())
        throw std::invalid_argument("'" + content + "' is not a valid date");
    return dt;
}

// The zone of an ISO date-time ("yyyy-mm-ddThh:mm:ss", optional fraction of
// a second, then nothing, "Z" or "+hh:mm"/"-hh:mm"): the instant the reply
// gives is kept with its offset; anything else is not a date-time.
std::optional<int> zoneOf(const std::string& content)
{
    // In "2024-05-10T14:30:00.123-03:00" the fraction moves p from 19 to 23, which leaves "-03:00"
    // as the zone; the fraction itself is dropped.
    size_t p = 19;
    if (p < content.size() && content[p] == '.') {
        ++p;
        const size_t digits = p;
        while (p < content.size() && content[p] >= '0' && content[p] <= '9')
            ++p;
        if (p == digits)
            throw std::invalid_argument("'" + content + "' is not a valid date");
    }
    // One-digit seconds make the text 18 characters long; min keeps the start inside it, because
    // substr throws std::out_of_range beyond the end.
    const std::string_view zone = std::string_view(content).substr(std::min(p, content.size()));
    if (zone.empty())
        return std::nullopt;
    if (zone == "Z")
        return 0;
    const auto offset = dfe::DateTime::parseOffset(zone);
    if (!offset)
        throw std::invalid_argument("'" + content + "' is not a valid date");
    return offset;
}

} // namespace

bool TLeitor::LoadFromFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + fileName + "\"");
    std::ostringstream ss;
    ss << in.rdbuf();
    Arquivo = ss.str();
    return true;
}

// Level n is searched in LevelTexts[n - 1] and stored in LevelTexts[n], so level 2 needs a
// successful level 1 first. A search that finds nothing returns empty text and empties Grupo but
// leaves LevelTexts[n] as it was: test the result before going deeper.
std::string TLeitor::ExtractGroup(int level, const std::string& startTagIn, const std::string& endTagIn,
                                  int occurrence)
{
    LevelTexts[0] = Arquivo;
    const std::string startTag = Trim(startTagIn);
    std::string endTag = Trim(endTagIn);
    if (endTag.empty())
        endTag = startTag;
    // The array has 11 slots: slot 0 is the whole text, which leaves 1 to 10 for groups.
    if (level < 1 || level > 10)
        return {};
    std::string work = LevelTexts[size_t(level - 1)];
    Grupo.clear();

    const std::string close = "</" + endTag + ">";
    const std::string closeNs = "</" + endTag + ":";
    // Earlier occurrences are skipped by their closing tags: for occurrence 3 the text is cut
    // after the second one. Both 0 and 1 mean the first.
    for (int i = 1; i < occurrence; ++i) {
        const size_t p = work.find(close);
        if (p != std::string::npos)
            work.erase(0, p + close.size());
        else
            work.erase(0, std::min(work.size(), endTag.size() + 2));
    }
    size_t p = work.find(close);
    if (p == std::string::npos)
        p = work.find(closeNs);
    if (p != std::string::npos)
        work = work.substr(0, std::min(work.size(), p + endTag.size() + 4));
    else
        work = work.substr(0, std::min(work.size(), endTag.size() + 3));

    // The bare tag is tried first, then one followed by a blank and attributes. Searching for the
    // character after the name too keeps "infNFe" from matching "infNFeSupl".
    size_t s = work.find("<" + startTag + ">");
    if (s == std::string::npos)
        s = work.find("<" + startTag + " ");
    if (s == std::string::npos)
        s = work.find("<" + startTag + ":");
    if (s == std::string::npos)
        return {};
    size_t e = work.find(close, s);
    size_t endPos;
    if (e != std::string::npos) {
        endPos = e + close.size();
    } else {
        e = work.find(closeNs, s);
        if (e == std::string::npos)
            return {};
        const size_t gt = work.find('>', e);
        if (gt == std::string::npos)
            return {};
        endPos = gt + 1;
    }
    std::string group = work.substr(s, endPos - s);
    while (!group.empty() && (group.back() == ' ' || group.back() == '\t' || group.back() == '\r' || group.back() == '\n'))
        group.pop_back();
    LevelTexts[size_t(level)] = group;
    Grupo = group;
    return group;
}

// The tag is found without regard to case: offsets come from an upper-cased copy and are then used
// on Grupo, so UpperCase must not change the text's length. An opening tag that carries attributes
// does not match and reads as absent.
FieldValue TLeitor::ReadField(TXmlFieldType type, const std::string& tagIn, const std::string& limitTag)
{
    const std::string tag = UpperCase(Trim(tagIn));
    const std::string upper = UpperCase(Grupo);
    const std::string open = "<" + tag + ">";
    const size_t p = upper.find(open);
    bool present = p != std::string::npos;
    const std::string limit = UpperCase(Trim(limitTag));
    // The field counts only if it starts before the first limit tag. With the limit "dest", a CNPJ
    // that stands after the opening of "dest" reads as absent.
    if (present && !limit.empty()) {
        const size_t q = upper.find("<" + limit + ">");
        if (q != std::string::npos && q < p)
            present = false;
    }
    std::string content;
    if (present) {
        const size_t start = p + open.size();
        const size_t end = upper.find("</" + tag + ">", start);
        if (end != std::string::npos)
            content = Trim(Grupo.substr(start, end - start));
    }
    // Tested before the empty content, so an unknown type throws even when the tag is absent.
    if (int(type) > 14)
        throw dfe::EFscDFeException("Tag <" + tag + "> com conteúdo inválido. " + content);
    // Empty dates and times leave here, before strictInt could throw on them.
    if (content.empty() && type != xfText && type != xfDigits)
        return FieldValue(0);
    switch (type) {
    case xfText:
        return FieldValue(DecodeXmlEntities(content));
    case xfDigits:
        return FieldValue(content);
    case xfInteger: {
        // Separators are dropped, so "1.234" gives 1234. Eighteen digits fit in a long long; a
        // longer number reads as 0.
        const std::string d = OnlyDigits(content);
        if (d.empty() || d.size() > 18)
            return FieldValue(0);
        return FieldValue(std::stoll(d));
    }
    case xfDate:
        return FieldValue(checked(dfe::DateTime(strictInt(content, 0, 4), strictInt(content, 5, 2),
                                                strictInt(content, 8, 2)), content));
    case xfDateTime:
        if (content.find('/') != std::string::npos)
            return FieldValue(checked(dfe::DateTime(strictInt(content, 6, 4), strictInt(content, 3, 2),
                                                    strictInt(content, 0, 2), strictInt(content, 11, 2),
                                                    strictInt(content, 14, 2), strictInt(content, 17, 2)),
                                      content));
    {
        dfe::DateTime dt = checked(dfe::DateTime(strictInt(content, 0, 4), strictInt(content, 5, 2),
                                                 strictInt(content, 8, 2), strictInt(content, 11, 2),
                                                 strictInt(content, 14, 2), strictInt(content, 17, 2)),
                                   content);
        dt.utcOffset = zoneOf(content);
        return FieldValue(dt);
    }
    case xfDecimal2:
    case xfDecimal3:
    case xfDecimal4:
    case xfDecimal6:
    case xfDecimal10: {
        // The decimal types share one conversion: the places named by the type are not applied,
        // and text that parse refuses reads as zero.
        const auto d = dfe::Decimal::parse(content);
        return FieldValue(d ? *d : dfe::Decimal());
    }
    case xfTime:
        return FieldValue(checked(dfe::DateTime(1899, 12, 30, strictInt(content, 0, 2), strictInt(content, 3, 2),
                                                strictInt(content, 6, 2)), content));
    case xfDateCompact:
        return FieldValue(checked(dfe::DateTime(strictInt(content, 0, 4), strictInt(content, 4, 2),
                                                strictInt(content, 6, 2)), content));
    case xfTimeCompact:
        return FieldValue(checked(dfe::DateTime(1899, 12, 30, strictInt(content, 0, 2), strictInt(content, 2, 2),
                                                strictInt(content, 4, 2)), content));
    case xfDateBR:
        return FieldValue(checked(dfe::DateTime(strictInt(content, 6, 4), strictInt(content, 3, 2),
                                                strictInt(content, 0, 2)), content));
    case xfDateTimeCompact:
        return FieldValue(checked(dfe::DateTime(strictInt(content, 0, 4), strictInt(content, 4, 2),
                                                strictInt(content, 6, 2), strictInt(content, 8, 2),
                                                strictInt(content, 10, 2), strictInt(content, 12, 2)),
                                  content));
    default:
        break;
    }
    return FieldValue(0);
}

std::string TLeitor::ReadAttribute(const std::string& attributeIn, const std::string& tag)
{
    const std::string attribute = Trim(attributeIn);
    if (attribute.empty())
        return {};
    // The name may come with its "=" or without. Without it "versao=" is tried first, then "versao
    // " for a blank before the sign.
    auto locate = [&](size_t from) {
        if (attribute.back() == '=')
            return std::make_pair(Grupo.find(attribute, from), attribute.size());
        size_t a = Grupo.find(attribute + "=", from);
        if (a == std::string::npos)
            a = Grupo.find(attribute + " ", from);
        return std::make_pair(a, attribute.size());
    };
    auto [pos, len] = locate(0);
    const size_t tagPos = tag.empty() ? std::string::npos : Grupo.find(tag);
    // A hit in front of the tag belongs to something earlier, so the search is repeated from the
    // tag on.
    if (tagPos != std::string::npos && pos != std::string::npos && pos < tagPos)
        std::tie(pos, len) = locate(tagPos);
    if (pos == std::string::npos)
        return {};
    const std::string rest = Trim(Grupo.substr(pos + len));
    const size_t dq = rest.find('"');
    const size_t sq = rest.find('\'');
    // Whichever quote comes first delimits the value, which may then contain the other one.
    const char quote = (sq != std::string::npos && (dq == std::string::npos || sq < dq)) ? '\'' : '"';
    const size_t open = rest.find(quote);
    if (open == std::string::npos)
        return {};
    const size_t close = rest.find(quote, open + 1);
    if (close == std::string::npos)
        return {};
    std::string value = rest.substr(open + 1, close - open - 1);
    size_t b = 0;
    while (b < value.size() && value[b] == ' ')
        ++b;
    // Entities are decoded after the closing quote was found, so an encoded quote cannot end the
    // value early.
    return DecodeXmlEntities(value.substr(b));
}

std::string TLeitor::ReadCNPJOrCPF(const std::string& limitTag)
{
    std::string v = ReadField(xfText, "CNPJ", limitTag).asText();
    if (Trim(v).empty())
        v = ReadField(xfText, "CPF", limitTag).asText();
    return v;
}

} // namespace fscLeitor
