#pragma once
// Field readers of the electronic documents over libxml2 nodes: every value
// is read as the document says or refused. A failure names the element and
// the text (dfe::EFscDFeException), and the caller's whole read fails.

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/Decimal.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace dfe::xmlfields {

using namespace dfe::xmlnode;
using dfe::DateTime;
using dfe::Decimal;

// Every value is read as the document says or refused: a failure names the
// element and the text, and the whole read fails.
[[noreturn]] inline void refuse(xmlNodePtr n, const char* tag, const std::string& what, const std::string& value)
{
    throw dfe::EFscDFeException(what + " em " + name(n) + "/" + tag + ": \"" + value + "\"");
}

inline int64_t toInt64(xmlNodePtr n, const char* tag, const std::string& s, int64_t max)
{
    const std::string t = fscAuxiliar::Trim(s);
    bool digits = !t.empty();
    for (char c : t)
        if (c < '0' || c > '9')
            digits = false;
    if (!digits)
        refuse(n, tag, "Número inválido", s);
    int64_t v = 0;
    for (char c : t) {
        if (v > max / 10)
            refuse(n, tag, "Número fora do limite", s);
        v = v * 10 + (c - '0');
        if (v > max)
            refuse(n, tag, "Número fora do limite", s);
    }
    return v;
}

inline int toInt(xmlNodePtr n, const char* tag, const std::string& s)
{
    return int(toInt64(n, tag, s, std::numeric_limits<int>::max()));
}

// A decimal with at most `places` significant decimals.
inline Decimal toDecimal(xmlNodePtr n, const char* tag, const std::string& s, int places)
{
    const auto d = Decimal::parse(s);
    if (!d)
        refuse(n, tag, "Número inválido ou fora do limite", s);
    const Decimal v = d->normalized();
    if (v.scale() > places)
        refuse(n, tag, "Número com mais casas decimais do que o campo comporta", s);
    return v;
}

inline Money toMoney(xmlNodePtr n, const char* tag, const std::string& s)
{
    try {
        return toDecimal(n, tag, s, 4).toMoney();
    } catch (const Money::Overflow&) {
        refuse(n, tag, "Número fora do limite", s);
    }
}

// "YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss" with or without a zone offset, "hh:mm:ss".
inline DateTime toDateTime(xmlNodePtr n, const char* tag, const std::string& raw)
{
    const std::string s = fscAuxiliar::Trim(raw);
    auto num = [&](size_t p, size_t len) {
        if (p + len > s.size())
            return -1;
        int v = 0;
        for (size_t i = p; i < p + len; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    DateTime dt;
    bool ok = false;
    if (s.size() == 8 && s[2] == ':' && s[5] == ':') {
        dt.hour = num(0, 2);
        dt.minute = num(3, 2);
        dt.second = num(6, 2);
        ok = dt.isValid();
    } else if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        dt = DateTime(num(0, 4), num(5, 2), num(8, 2));
        ok = dt.isValid();
    } else if ((s.size() == 19 || s.size() == 25) && s[4] == '-' && s[7] == '-' && s[10] == 'T' && s[13] == ':'
               && s[16] == ':') {
        dt = DateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
        ok = dt.isValid();
        if (ok && s.size() == 25) {
            dt.utcOffset = DateTime::parseOffset(std::string_view(s).substr(19));
            ok = dt.utcOffset.has_value();
        }
    }
    if (!ok)
        refuse(n, tag, "Data inválida", raw);
    return dt;
}

template <class E, class F>
void code(xmlNodePtr n, const char* tag, E& out, F conv)
{
    if (!has(n, tag))
        return;
    bool ok = false;
    const std::string t = text(n, tag);
    const E v = conv(ok, t);
    if (!ok)
        refuse(n, tag, "Código desconhecido", t);
    out = v;
}

// A code whose table keeps a value for "not informed" (the empty code): an
// element that is there must hold one of the real codes, and a required one
// must be there.
template <class E, class F>
void givenCode(xmlNodePtr n, const char* tag, E& out, F conv, E none, bool required = false)
{
    if (!has(n, tag)) {
        if (required)
            refuse(n, tag, "Elemento obrigatório ausente", "");
        return;
    }
    code(n, tag, out, conv);
    if (out == none)
        refuse(n, tag, "Código desconhecido", text(n, tag));
}

// The elements a group cannot be without.
inline void required(xmlNodePtr n, std::initializer_list<const char*> tags)
{
    for (const char* tag : tags)
        if (!has(n, tag))
            refuse(n, tag, "Elemento obrigatório ausente", "");
}

inline void str(xmlNodePtr n, const char* tag, std::string& out)
{
    if (has(n, tag))
        out = text(n, tag);
}
inline void integer(xmlNodePtr n, const char* tag, int& out)
{
    if (has(n, tag))
        out = toInt(n, tag, text(n, tag));
}
// Counts of up to 15 digits.
inline void integer(xmlNodePtr n, const char* tag, int64_t& out)
{
    if (has(n, tag))
        out = toInt64(n, tag, text(n, tag), 999999999999999);
}
inline void money(xmlNodePtr n, const char* tag, Money& out)
{
    if (has(n, tag))
        out = toMoney(n, tag, text(n, tag));
}
inline void money(xmlNodePtr n, const char* tag, std::optional<Money>& out)
{
    if (has(n, tag))
        out = toMoney(n, tag, text(n, tag));
}
inline void decimal(xmlNodePtr n, const char* tag, Decimal& out)
{
    if (has(n, tag))
        out = toDecimal(n, tag, text(n, tag), 10);
}
inline void date(xmlNodePtr n, const char* tag, DateTime& out)
{
    if (has(n, tag))
        out = toDateTime(n, tag, text(n, tag));
}

// A CNPJ of 14 digits (an empty one where the layout lets it be) or a CPF
// of 11: a number of another length is refused, since the model keeps both
// in one field and writes it back under the tag its length gives.
inline std::string cnpjOrCpf(xmlNodePtr n)
{
    auto digits = [](const std::string& t, size_t count) {
        return t.size() == count && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (has(n, "CNPJ")) {
        const std::string t = text(n, "CNPJ");
        if (!t.empty() && !digits(t, 14))
            refuse(n, "CNPJ", "CNPJ deve ter 14 dígitos", t);
        return t;
    }
    const std::string t = text(n, "CPF");
    if (has(n, "CPF") && !digits(t, 11))
        refuse(n, "CPF", "CPF deve ter 11 dígitos", t);
    return t;
}

template <class T>
inline void moneyFields(xmlNodePtr n, T& obj, std::initializer_list<std::pair<const char*, Money T::*>> fields)
{
    for (const auto& [tag, member] : fields)
        money(n, tag, obj.*member);
}

} // namespace dfe::xmlfields
